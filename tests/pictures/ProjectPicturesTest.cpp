// Projects whose pictures name devices, are broken or are missing open with those pictures left
// out, tell them in one message, and open promptly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "base/FilePaths.h"
#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/PictureFailureReport.h"
#include "imaging/Picture.h"
#include "project/QuilloryDoc.h"
#include "support/MessageBoxWatcher.h"
#include "support/NoShippedContent.h"
#include "support/SettingsKey.h"
#include "support/TestFiles.h"
#include "support/TestLayout.h"
#include "support/TestProcess.h"

namespace {

// Documents read the per-user print settings when made and write them when destroyed.
testing::Environment* const g_keeper = testing::AddGlobalTestEnvironment(new qytest::SettingsKeyKeeper);
// Registered after the keeper and before the texts: googletest sets environments up in this order
// and tears them down in reverse. It also owns and deletes them, so the pointers serve only to run
// the registration at start-up.
testing::Environment* const g_noContent = testing::AddGlobalTestEnvironment(new qytest::NoShippedContent);

// The program's English texts, as the messages show them.
class EnglishTexts : public testing::Environment {
public:
    void SetUp() override
    {
        // Mapped as data only: its string resources can be read without running any of its code.
        m_library = LoadLibraryExW((qytest::ProgramFolder() + L"ENUQYRes.dll").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, m_library);
        SetResourceModule(m_library);
    }
    void TearDown() override
    {
        // Taken out of use before the library is freed, so that no text is looked up in an
        // unloaded module.
        SetResourceModule(nullptr);
        // Still null when the load in SetUp failed, as teardown runs then too.
        if (m_library)
            FreeLibrary(m_library);
    }

private:
    HMODULE m_library = nullptr;
};
testing::Environment* const g_texts = testing::AddGlobalTestEnvironment(new EnglishTexts);

// The path goes into the attribute as it is, so it must hold no ampersand, angle bracket or quote.
// Callers pass different left values to set the pictures apart.
std::string Image(const std::wstring& path, int left)
{
    return "<IMAGE background=\"" + qytest::ToUtf8(path) + "\"><BOUNDBOX left=\"" + std::to_string(left) +
           "\" top=\"500\" width=\"2000\" height=\"1000\" z_order=\"0\" align=\"\" valign=\"\"/></IMAGE>";
}

// Each test gets its own folder with one good picture, so a project can show that good pictures
// survive beside bad ones.
class ProjectPictures : public testing::Test {
protected:
    void SetUp() override
    {
        m_picture = m_folder.File(L"good.bmp");
        qytest::WriteTestPicture(m_picture);
    }
    // Every call writes to the same name, so a new project replaces the one before: open one
    // before building the next.
    std::wstring Project(const std::string& images)
    {
        const std::wstring path = m_folder.File(L"pictures.qyp");
        qytest::WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PROJECT version=\"1.0.00\">"
                                     "<LAYOUT version=\"1.0\">" +
                                         images + "</LAYOUT></PROJECT>");
        return path;
    }
    // The expected text for a single failure: the resource string with the quoted path straight
    // behind it.
    static std::wstring SingleMessage(const std::wstring& path)
    {
        return LoadStringFromResource(kPictureLoadFailedMessage) + L"\"" + path + L"\"";
    }
    // Opens the project; the time until the open returned, message boxes closed as they come.
    DWORD Open(CQuilloryDoc& doc, const std::wstring& project, std::vector<std::wstring>* messages)
    {
        // Must exist before the load: a message box is modal, and with nobody to close it
        // LoadProject would not return.
        qytest::MessageBoxWatcher watcher;
        const DWORD start = GetTickCount();
        // Pictures left out do not make the open itself fail.
        EXPECT_EQ(S_OK, doc.LoadProject(project.c_str()));
        const DWORD took = GetTickCount() - start;
        *messages = watcher.Texts(500);
        // The box is waited for in the open: count the time until it appeared.
        return watcher.FirstBoxAfter() ? watcher.FirstBoxAfter() : took;
    }
    qytest::TempFolder m_folder;
    std::wstring m_picture;
};

} // namespace

TEST_F(ProjectPictures, APictureNamingADeviceIsLeftOutAndTheDeviceIsNeverOpened)
{
    // An empty resource text would reduce the message comparisons below to the path alone.
    ASSERT_FALSE(LoadStringFromResource(kPictureLoadFailedMessage).empty());
    for (const wchar_t* device : {L"\\\\.\\COM1", L"CON", L"\\\\.\\PhysicalDrive0"}) {
        SCOPED_TRACE(qytest::ToUtf8(device));
        // The helper every picture goes through refuses it before anything is opened.
        SetLastError(0);
        // The last error was cleared just above, so the code checked next cannot be left over from
        // an earlier call.
        EXPECT_EQ(INVALID_HANDLE_VALUE, OpenPlainFileForRead(device));
        EXPECT_EQ(static_cast<DWORD>(ERROR_BAD_PATHNAME), GetLastError());
        CPicture picture;
        EXPECT_FALSE(picture.Load(device));
        EXPECT_EQ(kPicturePathRefused, picture.LastError());

        // The good picture stands beside the device, so a count of one below, with the good path,
        // means that only the device was dropped.
        const std::wstring project = Project(Image(m_picture, 100) + Image(device, 3000));
        CQuilloryDoc doc;
        std::vector<std::wstring> messages;
        const DWORD took = Open(doc, project, &messages);
        printf("project with the picture %s opened in %lu ms\n", qytest::ToUtf8(device).c_str(),
               static_cast<unsigned long>(took));
        EXPECT_LT(took, 30000u); // a watchdog: a device read would hang the open
        // Asserted rather than expected, because the next step takes item 0 from the layout.
        ASSERT_EQ(1, doc.m_Layout.GetItemCount());
        const CImageItem* kept = dynamic_cast<const CImageItem*>(doc.m_Layout.GetItemAt(0));
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(m_picture, kept->GetPath());
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(SingleMessage(device), messages[0]);
    }
}

TEST_F(ProjectPictures, ABrokenPictureIsLeftOutWithItsMessage)
{
    // An RLE8 BMP whose run writes past its row.
    pictest::BmpFile broken;
    broken.width = 4;
    broken.height = 2;
    broken.bitsPerPixel = 8;
    broken.compression = 1;
    broken.palette = {0xFF0000, 0x00FF00};
    // A run of 200 pixels of colour 1 in a row only 4 wide, then 0 1, which ends the bitmap.
    broken.pixels = {200, 1, 0, 1};
    const std::wstring bad = m_folder.File(L"broken.bmp");
    qytest::WriteFileBytes(bad, pictest::MakeBmp(broken));
    CQuilloryDoc doc;
    std::vector<std::wstring> messages;
    // The broken picture comes first here, so its failure must not stop the good one behind it
    // from loading.
    Open(doc, Project(Image(bad, 100) + Image(m_picture, 3000)), &messages);
    ASSERT_EQ(1, doc.m_Layout.GetItemCount());
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(SingleMessage(bad), messages[0]);
}

TEST_F(ProjectPictures, AThousandMissingPicturesGiveOneMessageAndOpenPromptly)
{
    std::string images = Image(m_picture, 100);
    // The folder "gone" is not created, so all of these paths miss. With the good picture the
    // project names 1001 pictures, of which one may stay.
    for (int i = 0; i < 1000; ++i)
        images += Image(m_folder.File(L"gone\\picture" + std::to_wstring(i) + L".jpg"), 200 + i);
    const std::wstring project = Project(images);
    CQuilloryDoc doc;
    std::vector<std::wstring> messages;
    const DWORD took = Open(doc, project, &messages);
    printf("project with 1000 missing pictures opened in %lu ms\n", static_cast<unsigned long>(took));
    EXPECT_LT(took, 30000u); // a watchdog; the figure above is the measurement
    EXPECT_EQ(1, doc.m_Layout.GetItemCount());
    ASSERT_EQ(1u, messages.size());
    const std::wstring& text = messages[0];
    // Position 0: the message has to open with the count.
    EXPECT_EQ(0u, text.find(L"1000 pictures could not be loaded")) << qytest::ToUtf8(text);
    // The first few by name, the rest counted.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(std::wstring::npos, text.find(L"\\picture" + std::to_wstring(i) + L".jpg\"")) << i;
    // Numbering starts at 0, so picture5 is the sixth and the first one left to the count: 1000 -
    // 5 = 995. The extension and quote in the search text keep picture1 from matching a name such
    // as picture10.
    EXPECT_EQ(std::wstring::npos, text.find(L"\\picture5.jpg\""));
    EXPECT_NE(std::wstring::npos, text.find(L"and 995 more")) << qytest::ToUtf8(text);
}

TEST_F(ProjectPictures, AReportTellsOnePictureAsTheSingleMessageAndCanBeDropped)
{
    {
        // Add is static and reaches this report without being handed it. The enclosing block ends
        // the report's life before the last part of the test, which needs none to be collecting.
        CPictureFailureReport report;
        CPictureFailureReport::Add(L"C:\\a.jpg");
        EXPECT_EQ(SingleMessage(L"C:\\a.jpg"), report.Text());
        CPictureFailureReport::Add(L"C:\\b.jpg");
        const std::wstring two = report.Text();
        EXPECT_NE(std::wstring::npos, two.find(L"2 pictures")) << qytest::ToUtf8(two);
        EXPECT_NE(std::wstring::npos, two.find(L"\"C:\\b.jpg\""));
        // Two failures are both told by name, so no remainder is counted.
        EXPECT_EQ(std::wstring::npos, two.find(L"more"));
        // Empties the report before the block ends, so neither failure is left to mix with the
        // message watched below.
        report.Discard();
        EXPECT_EQ(0u, report.Count());
    }
    // A failure while no report collects: its own message at once.
    qytest::MessageBoxWatcher watcher;
    // The watcher is already in place, since the box is raised from this call.
    CPictureFailureReport::Add(L"C:\\c.jpg");
    const std::vector<std::wstring> messages = watcher.Texts(500);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(SingleMessage(L"C:\\c.jpg"), messages[0]);
}
