// Print on a LabelFlash disc: the label rendered by the view and burnt by the simulated drive.
#include "PrintViewFixture.h"

#include <cmath>
#include <thread>
#include <vector>

#include "project/QuilloryDoc.h"
#include "support/TestFiles.h"

namespace printview {
namespace {

// The single drive section has to match the count of 1 that UseDrives checks, and the BurnFolder
// value has to match the folder name in BurnFolder(), where the tests look for the burnt picture.
const char kOneDrive[] =
    "[Zarn]\r\n"
    "BurnMilliseconds=300\r\n"
    "BurnFolder=burnt\r\n"
    "[Drive1]\r\n"
    "Letter=E\r\n"
    "Vendor=VANTOREL\r\n"
    "Product=LF-DVD RW 2000\r\n"
    "Revision=1.05\r\n"
    "Speeds=1200,1600\r\n"
    "InnerRadius=23.5\r\n"
    "OuterRadius=58.0\r\n"
    "Status=2\r\n"
    "MediaValue=7\r\n";

// The folder must end with a backslash, because each name is appended to it directly. The
// extension is compared without regard to case, and the length test keeps the subtraction from
// going below zero for short names.
std::vector<std::wstring> BmpFiles(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    for (const std::wstring& name : qytest::FilesIn(folder))
        if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".bmp") == 0)
            files.push_back(folder + name);
    return files;
}

class LabelFlashPrintTest : public PrintViewTest {
protected:
    // Needs the frame that SetUp builds, as the driver belongs to its application object. The
    // settings must be in place before Open and EnumDrives, which are to find the drive described
    // there.
    void UseDrives(const char* settings)
    {
        UseSettingsFile(L"ZARN_SETTINGS", L"Zarn.ini", settings);
        CLabelFlashDriver& driver = m_harness->App().m_labelFlashDriver;
        ASSERT_EQ(S_OK, driver.Open());
        ASSERT_EQ(S_OK, driver.EnumDrives());
        ASSERT_EQ(1, driver.GetDriveCount());
    }
    std::wstring BurnFolder() const { return m_folder.File(L"burnt\\"); }
};

} // namespace

TEST_F(LabelFlashPrintTest, PrintBurnsTheLabelOntoTheDiscOfTheDrive)
{
    UseDrives(kOneDrive);
    m_doc->m_nLabelKind = kLabelFlashDisc;
    EnterPrintStep();
    // No message box is expected on this path, so PressPrint is told to wait for none.
    PressPrint(0);
    EXPECT_EQ(1, BurningPrintView::s_nBurns);
    EXPECT_EQ(S_OK, BurningPrintView::s_hrBurn);
    // The drive is given back and the label freed after the burn.
    EXPECT_EQ(-1, m_harness->App().m_labelFlashDriver.GetOpenedDrive());

    // The simulated drive keeps the burnt picture: the label's colour as a grey over the ring.
    const std::vector<std::wstring> burnt = BmpFiles(BurnFolder());
    ASSERT_EQ(1u, burnt.size());
    qytest::TestImage picture;
    ASSERT_TRUE(qytest::TestImage::LoadPng(burnt[0], picture));
    ASSERT_GT(picture.Width(), 100);
    // The weighted sum of the channels, rounded by the added 0.5. For the label colour (32, 64,
    // 192) it is 9.568 + 37.568 + 21.888 + 0.5 = 69.524, so the grey is 69.
    const int grey = int(0.299 * GetRValue(kLabelColour) + 0.587 * GetGValue(kLabelColour) +
                         0.114 * GetBValue(kLabelColour) + 0.5);
    const double c = picture.Width() / 2.0;
    int onLabel = 0, samples = 0;
    // Takes 36 samples on a circle at 80% of the way from the centre to the edge, clear of the
    // middle of the disc. The sine is subtracted because picture rows count downwards.
    for (int degrees = 0; degrees < 360; degrees += 10) {
        const double a = degrees * 3.14159265358979 / 180.0;
        const double r = c * 0.8;
        const COLORREF p = picture.Pixel(int(c + r * std::cos(a)), int(c - r * std::sin(a)));
        ++samples;
        if (std::abs(GetRValue(p) - grey) <= 4 && std::abs(GetGValue(p) - grey) <= 4 &&
            std::abs(GetBValue(p) - grey) <= 4)
            ++onLabel;
    }
    // More than half of the samples must match, so at least 19 of the 36, each within 4 levels in
    // every channel.
    EXPECT_GT(onLabel * 2, samples) << "grey " << grey;
}

TEST_F(LabelFlashPrintTest, PrintRunsTheBurnWizardOnTheOpenedDrive)
{
    UseDrives(kOneDrive);
    m_doc->m_nLabelKind = kLabelFlashDisc;
    EnterPrintStep();
    // Set after SetUp, which clears it, and before PressPrint, which leads to RunBurnWizard.
    BurningPrintView::s_bRealWizard = true;
    CLabelFlashDriver& driver = m_harness->App().m_labelFlashDriver;
    bool wizardShown = false;
    int openedWhileShown = -1;
    // The wizard has to be cancelled from a second thread, since the test's own thread is inside
    // PressPrint while it is up.
    std::thread user([&] {
        qytest::WindowQuery query;
        query.title = L"Burn LabelFlash Disc";
        query.className = L"#32770";
        query.processId = GetCurrentProcessId();
        if (HWND wizard = qytest::WaitForWindow(query, 20000)) {
            wizardShown = true;
            openedWhileShown = driver.GetOpenedDrive();
            PostMessageW(wizard, WM_COMMAND, IDCANCEL, 0);
        }
    });
    PressPrint(0);
    // The two results are plain variables written by the thread, so they may be read only after
    // the join.
    user.join();
    EXPECT_TRUE(wizardShown);
    EXPECT_GE(openedWhileShown, 0);
    // Cancelled before the burn: the drive is given back and nothing was burnt.
    EXPECT_EQ(-1, driver.GetOpenedDrive());
    EXPECT_TRUE(BmpFiles(BurnFolder()).empty());
}

TEST_F(LabelFlashPrintTest, WithoutADriveTheUserIsToldAndNothingBurns)
{
    // UseDrives is deliberately left out here: with no drive enumerated, printing ends in the one
    // message box waited for below.
    m_doc->m_nLabelKind = kLabelFlashDisc;
    EnterPrintStep();
    const std::vector<std::wstring> boxes = PressPrint(1);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(ResString(IDS_PRINT_NO_LABELFLASH_DRIVE), boxes[0]);
    EXPECT_EQ(0, BurningPrintView::s_nBurns);
}

} // namespace printview
