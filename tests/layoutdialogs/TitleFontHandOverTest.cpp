// The hand-over of an item's five style blocks to the title font library: the slots and their
// order through a recording stand-in, the straight-text flag, the resource path, a missing
// library, and a round trip through the real dialog driven like a user.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "LayoutDialogFixture.h"
#include "base/ValueWords.h"
#include "engine/LabelLayout.h"
#include "engine/TextItem.h"
#include "fake/FakeTyporel.h"
#include "project/LayoutRecords.h"
#include "support/TestLayout.h"
#include "support/TestProcess.h"
#include "views/TitleFontHandOver.h"

using namespace layouttest;

namespace {

// The Typorel project's own control ids.
constexpr int kFaceCombo = 1001;
constexpr int kSizeEdit = 1002;
constexpr int kBoldCheck = 1003;
constexpr int kItalicCheck = 1004;
constexpr int kShadowCheck = 1012;
constexpr int kAlignLeft = 1015;
constexpr int kAlignCentre = 1016;

enum ItemIds { kStraight = 0, kCurved = 1, kRotated = 2, kPicture = 3 };

TitleStyleSet StylesOf(const CLabelLayout& layout, int id)
{
    TitleStyleSet s = {};
    EXPECT_TRUE(layout.GetItemStyles(id, &s.border, &s.face, &s.font, &s.paragraph, &s.shadow));
    return s;
}

bool SameStyles(const TitleStyleSet& a, const TitleStyleSet& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

void Click(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class TitleFontHandOverTest : public LayoutDialogFixture {
protected:
    void SetUp() override
    {
        LayoutDialogFixture::SetUp();
        qytest::CreateLayoutCanvas(m_layout, kDiscLabel);
        RECT box = {1000, 2000, 9000, 3000};
        ASSERT_TRUE(m_layout.AddTextItem(L"Album", &box, 12));
        ASSERT_TRUE(m_layout.AddCurvedTextItem(L"Round", 900, 3650, 12));
        ASSERT_TRUE(m_layout.AddTextItem(L"Upright", &box, 12));
        static_cast<CTextItem*>(m_layout.FindItem(kRotated))->SetText(nullptr, 900, -1);
        const std::wstring picture = m_temp.File(L"p.bmp");
        qytest::WriteTestPicture(picture);
        RECT pictureBox = {3000, 3000, 5000, 4000};
        ASSERT_TRUE(m_layout.AddImageItem(picture.c_str(), &pictureBox));

        ContentInfo tracks;
        tracks.loading = 1;
        tracks.fields[0].type = 1;
        tracks.fields[0].width = 600;
        tracks.fields[1].type = 2;
        tracks.fields[1].width = 3000;
        tracks.text.curving = kCurveStraight;
        tracks.boxes[0].left = 1000;
        tracks.boxes[0].top = 7000;
        tracks.boxes[0].width = 4800;
        tracks.boxes[0].height = 3000;
        ASSERT_LE(0, m_layout.AddTrackListFromTemplate(&tracks));
        for (int id = 0; id < 20 && m_trackListId < 0; ++id)
            if (m_layout.GetItemType(id, nullptr, nullptr) == kItemTrackList)
                m_trackListId = id;
        ASSERT_LE(0, m_trackListId);

        m_fakeFolder = qytest::BuildFolder() + L"fake_typorel\\";
        // Held by the test too, so that its record outlives the program's FreeLibrary.
        m_fake = LoadLibraryW((m_fakeFolder + L"Typorel.dll").c_str());
        ASSERT_NE(nullptr, m_fake);
        m_setup = reinterpret_cast<FakeTyporelSetupProc>(GetProcAddress(m_fake, "FakeTyporelSetup"));
        m_getLog = reinterpret_cast<FakeTyporelGetLogProc>(GetProcAddress(m_fake, "FakeTyporelGetLog"));
        ASSERT_TRUE(m_setup && m_getLog);
    }
    void TearDown() override
    {
        if (m_fake)
            FreeLibrary(m_fake);
        LayoutDialogFixture::TearDown();
    }
    FakeTyporelLog Log() const
    {
        FakeTyporelLog log = {};
        m_getLog(&log);
        return log;
    }
    std::vector<int> Calls() const
    {
        const FakeTyporelLog log = Log();
        return std::vector<int>(log.calls, log.calls + log.callCount);
    }

    qytest::TempFolder m_temp;
    CLabelLayout m_layout;
    int m_trackListId = -1;
    std::wstring m_fakeFolder;
    HMODULE m_fake = nullptr;
    FakeTyporelSetupProc m_setup = nullptr;
    FakeTyporelGetLogProc m_getLog = nullptr;
};

TitleStyleSet Edited(TitleStyleSet s)
{
    wcscpy(s.font.face, L"Edited Face");
    s.font.pointSize = 31.5f;
    s.font.italic = TRUE;
    s.face.colour = s.face.colourCopy = RGB(10, 20, 30);
    s.border.enabled = TRUE;
    s.shadow.enabled = s.shadow.enabledCopy = TRUE;
    s.paragraph.horizontalAlign = kHostAlignRight;
    return s;
}

} // namespace

TEST_F(TitleFontHandOverTest, BlocksGoInAndComeBackThroughTheirSlotsInOrder)
{
    const TitleStyleSet before = StylesOf(m_layout, kStraight);
    const TitleStyleSet edited = Edited(before);
    m_setup(1, 1, &edited);
    HWND parent = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(kTitleFontApplied,
              RunTitleFontDialog(m_layout, kStraight, L"Lexivane\\ENU\\TyporelRes.dll", parent, m_fakeFolder.c_str()));
    EXPECT_EQ((std::vector<int>{1, 5, 4, 3, 8, 6, 25, 15, 18, 17, 16, 21, 19}), Calls());
    const FakeTyporelLog log = Log();
    EXPECT_STREQ(L"Lexivane\\ENU\\TyporelRes.dll", log.path);
    EXPECT_TRUE(SameStyles(before, log.received));
    EXPECT_EQ(1, log.straight);
    EXPECT_EQ(parent, log.parent);
    EXPECT_TRUE(SameStyles(edited, StylesOf(m_layout, kStraight)));
}

TEST_F(TitleFontHandOverTest, OnlyAStraightTextIsFlaggedStraight)
{
    const struct {
        int id;
        int straight;
    } cases[] = {{kStraight, 1}, {kCurved, 0}, {kRotated, 0}, {-1, 0}};
    for (const auto& c : cases) {
        const int id = c.id < 0 ? m_trackListId : c.id;
        const TitleStyleSet before = StylesOf(m_layout, id);
        m_setup(0, 1, nullptr);
        EXPECT_EQ(kTitleFontCancelled, RunTitleFontDialog(m_layout, id, L"", nullptr, m_fakeFolder.c_str()));
        EXPECT_EQ(c.straight, Log().straight) << "item " << id;
        // A cancelled dialog gives nothing back and changes nothing.
        EXPECT_EQ((std::vector<int>{1, 5, 4, 3, 8, 6, 25, 15}), Calls()) << "item " << id;
        EXPECT_TRUE(SameStyles(before, StylesOf(m_layout, id))) << "item " << id;
    }
}

TEST_F(TitleFontHandOverTest, APictureOpensNoDialog)
{
    m_setup(1, 1, nullptr);
    EXPECT_EQ(kTitleFontNotText, RunTitleFontDialog(m_layout, kPicture, L"", nullptr, m_fakeFolder.c_str()));
    EXPECT_EQ(kTitleFontNotText, RunTitleFontDialog(m_layout, 99, L"", nullptr, m_fakeFolder.c_str()));
    EXPECT_TRUE(Calls().empty());
    BOOL applied = TRUE;
    EXPECT_EQ(0, EditItemFontThroughLibrary(m_layout, kPicture, &applied));
    EXPECT_FALSE(applied);
}

TEST_F(TitleFontHandOverTest, TheResourcePathIsAFullBufferAndEmptyWithoutOne)
{
    m_setup(0, 1, nullptr);
    RunTitleFontDialog(m_layout, kStraight, nullptr, nullptr, m_fakeFolder.c_str());
    FakeTyporelLog log = Log();
    for (wchar_t ch : log.path)
        ASSERT_EQ(L'\0', ch);

    const std::wstring longPath(400, L'x');
    m_setup(0, 1, nullptr);
    RunTitleFontDialog(m_layout, kStraight, longPath.c_str(), nullptr, m_fakeFolder.c_str());
    log = Log();
    EXPECT_EQ(std::wstring(kTitleFontPathChars - 1, L'x'), std::wstring(log.path, wcsnlen(log.path, 260)));
}

TEST_F(TitleFontHandOverTest, AMissingLibraryOrObjectChangesNothing)
{
    const TitleStyleSet before = StylesOf(m_layout, kStraight);
    qytest::TempFolder empty;
    EXPECT_EQ(kTitleFontNoLibrary, RunTitleFontDialog(m_layout, kStraight, L"", nullptr, empty.Path().c_str()));
    EXPECT_TRUE(SameStyles(before, StylesOf(m_layout, kStraight)));

    const TitleStyleSet edited = Edited(before);
    m_setup(1, 0, &edited); // the export gives no object
    EXPECT_EQ(kTitleFontNoLibrary, RunTitleFontDialog(m_layout, kStraight, L"", nullptr, m_fakeFolder.c_str()));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(SameStyles(before, StylesOf(m_layout, kStraight)));
}

TEST_F(TitleFontHandOverTest, TheRealDialogEditsFaceSizeStylesAndAlignment)
{
    TitleStyleSet before = StylesOf(m_layout, kStraight);
    before.paragraph.horizontalAlign = kHostAlignLeft;
    before.font.italic = TRUE;
    ASSERT_TRUE(m_layout.SetItemStyles(kStraight, &before.border, &before.face, &before.font, &before.paragraph,
                                       &before.shadow));
    bool leftChecked = false, italicChecked = false, alignEnabled = false;
    std::wstring sizeShown;
    DialogDriver driver(L"Title Font");
    driver.Then([&](HWND d) {
        leftChecked = IsDlgButtonChecked(d, kAlignLeft) == BST_CHECKED;
        italicChecked = IsDlgButtonChecked(d, kItalicCheck) == BST_CHECKED;
        alignEnabled = IsWindowEnabled(GetDlgItem(d, kAlignCentre)) != FALSE;
        sizeShown = qytest::WindowText(GetDlgItem(d, kSizeEdit));
        SetDlgItemTextW(d, kFaceCombo, L"Courier New");
        SetDlgItemTextW(d, kSizeEdit, L"0"); // refused with a message
        Click(d, kBoldCheck);
        Click(d, kShadowCheck);
        Click(d, kAlignCentre);
        PostMessageW(d, WM_COMMAND, IDOK, 0);
    }).Then([&](HWND) {
        qytest::WindowQuery query;
        query.title = L"Error";
        query.processId = GetCurrentProcessId();
        const std::vector<HWND> boxes = qytest::FindTopWindows(query);
        ASSERT_EQ(1u, boxes.size()) << "the size was not refused";
        PostMessageW(boxes[0], WM_COMMAND, IDOK, 0);
    }).Then([&](HWND d) {
        ASSERT_TRUE(IsWindowVisible(d));
        SetDlgItemTextW(d, kSizeEdit, L"24.5");
        Click(d, IDOK);
    });
    driver.Start();
    EXPECT_EQ(kTitleFontApplied, RunTitleFontDialog(m_layout, kStraight, L"", nullptr, qytest::ProgramFolder().c_str()));
    EXPECT_TRUE(leftChecked);
    EXPECT_TRUE(italicChecked);
    EXPECT_TRUE(alignEnabled);
    EXPECT_EQ(L"12", sizeShown);

    const TitleStyleSet after = StylesOf(m_layout, kStraight);
    EXPECT_STREQ(L"Courier New", after.font.face);
    EXPECT_FLOAT_EQ(24.5f, after.font.pointSize);
    EXPECT_EQ(!before.font.bold, !!after.font.bold);
    EXPECT_TRUE(after.font.italic);
    EXPECT_EQ(!before.shadow.enabled, !!after.shadow.enabled);
    EXPECT_EQ(kHostAlignCentre, after.paragraph.horizontalAlign);
    EXPECT_EQ(!before.border.enabled, !after.border.enabled);
    EXPECT_EQ(before.face.colour, after.face.colour);
}

TEST_F(TitleFontHandOverTest, TheRealDialogTakesItsTemplateFromTheResourcePath)
{
    const struct {
        const wchar_t* path;
        const wchar_t* caption;
    } cases[] = {
        {L"Lexivane\\DEU\\TyporelRes.dll", L"Titelschrift"},
        {L"Lexivane\\ENU\\TyporelRes.dll", L"Title Font"},
        {L"Lexivane\\XXX\\Missing.dll", L"Title Font"},
        {L"", L"Title Font"},
    };
    for (const auto& c : cases) {
        const TitleStyleSet before = StylesOf(m_layout, kCurved);
        bool alignEnabled = true;
        DialogDriver driver(c.caption);
        driver.Then([&](HWND d) {
            alignEnabled = IsWindowEnabled(GetDlgItem(d, kAlignCentre)) != FALSE;
            Click(d, kBoldCheck);
            Click(d, IDCANCEL);
        });
        driver.Start();
        EXPECT_EQ(kTitleFontCancelled,
                  RunTitleFontDialog(m_layout, kCurved, c.path, nullptr, qytest::ProgramFolder().c_str()));
        EXPECT_TRUE(driver.SawDialog()) << qytest::ToUtf8(c.path);
        EXPECT_EQ(1u, driver.StepsRun()) << qytest::ToUtf8(c.path);
        // Text on an arc offers no alignment.
        EXPECT_FALSE(alignEnabled);
        EXPECT_TRUE(SameStyles(before, StylesOf(m_layout, kCurved)));
    }
}

TEST_F(TitleFontHandOverTest, TheViewsCommandRunsTheLibraryBesideTheProgram)
{
    DialogDriver driver(L"Title Font");
    driver.Then([](HWND d) { Click(d, IDCANCEL); });
    driver.Start();
    BOOL applied = TRUE;
    EXPECT_EQ(1, EditItemFontThroughLibrary(m_layout, m_trackListId, &applied));
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_FALSE(applied);
}
