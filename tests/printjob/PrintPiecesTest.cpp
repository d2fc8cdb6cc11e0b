// The parts of the print job that need no printer: placement on the sheet, the progress window
// and the device names handed to the setup dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <commdlg.h>

#include "PrintJobFixture.h"
#include "output/PrintProgressDlg.h"

namespace printjob {
namespace {

struct PlacementCase {
    const char* what;
    int labelKind, paperKind;
    RECT slot; // left, top, width, height in hundredths of a millimetre
    POINT physical;
    POINT position;
    SIZE size;
};

class PlacementTest : public PrintJobTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, LabelIsPlacedOnTheSlotInTenthsOfAMillimetre)
{
    const PlacementCase& c = GetParam();
    UseSingleSlot(c.labelKind, c.paperKind, c.slot.left, c.slot.top, c.slot.right, c.slot.bottom);
    CPaperPrintJob job(m_doc.get(), &m_host);
    POINT position = {};
    SIZE size = {};
    job.GetLabelPlacement(c.physical, &position, &size);
    EXPECT_EQ(c.position.x, position.x);
    EXPECT_EQ(c.position.y, position.y);
    EXPECT_EQ(c.size.cx, size.cx);
    EXPECT_EQ(c.size.cy, size.cy);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, PlacementTest,
    testing::Values(
        // A disc in a 130 mm slot moves 5 mm right and down from the slot's corner.
        PlacementCase{"wide disc slot", kDiscLabel, 2, {1000, 2000, 13000, 13000}, {0, 0}, {150, -250}, {1200, -1200}},
        // In a slot narrower than the disc it moves left and up.
        PlacementCase{"narrow disc slot", kDiscLabel, 2, {1000, 2000, 11000, 11000}, {0, 0}, {50, -150}, {1200, -1200}},
        PlacementCase{"mini disc", kMiniDiscLabel, 3, {1000, 2000, 7600, 7600}, {0, 0}, {80, -180}, {800, -800}},
        // Covers and inlays fill their slot, as the sheet preview shows them.
        PlacementCase{"inlay in its slot", kInlay, 4, {3000, 4000, 15100, 11750}, {0, 0}, {300, -400}, {1510, -1175}},
        PlacementCase{"cover in its slot", kFrontCover, 7, {4500, 1000, 12000, 12000}, {0, 0}, {450, -100}, {1200, -1200}},
        PlacementCase{"small cover slot", kRearCover, 7, {4500, 2950, 11950, 11950}, {0, 0}, {450, -295}, {1195, -1195}},
        // Hundredths become the nearest tenths; a disc is centred on its slot to the tenth.
        PlacementCase{"odd hundredths", kInlay, 4, {3009, 4004, 15100, 11750}, {0, 0}, {301, -400}, {1510, -1175}},
        PlacementCase{"odd disc slot", kDiscLabel, 2, {1191, 1588, 11748, 11748}, {0, 0}, {107, -146}, {1200, -1200}},
        // The printable area starts 3 mm right and 4 mm down: the page's origin is there.
        PlacementCase{"printer margins", kDiscLabel, 2, {1000, 2000, 13000, 13000}, {30, -40}, {120, -210}, {1200, -1200}}),
    [](const testing::TestParamInfo<PlacementCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(PrintJobTest, NoSlotToPrintOnPrintsNothing)
{
    UseSingleSlot(kDiscLabel, 5, 1000, 2000, 12000, 12000); // a wallet disc: never printable
    HDC dc = m_printer.OpenDC();
    ASSERT_NE(nullptr, dc);
    CPaperPrintJob job(m_doc.get(), &m_host);
    EXPECT_EQ(E_FAIL, job.PrintLabelPages(dc, 1));
    DeleteDC(dc);
    EXPECT_EQ(0, PageCount());
}

class ProgressTest : public testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
    }
    static int Position(const CPrintProgressDlg& dlg)
    {
        return int(SendDlgItemMessageW(dlg.GetSafeHwnd(), kPrintProgressBarId, PBM_GETPOS, 0, 0));
    }
};

TEST_F(ProgressTest, WithoutAWindowNothingHappens)
{
    CPrintProgressDlg dlg;
    EXPECT_FALSE(dlg.Start(2));
    EXPECT_FALSE(dlg.Step());
    EXPECT_FALSE(dlg.Hide());
}

TEST_F(ProgressTest, CountsUpToTheRangeAndNoFurther)
{
    CPrintProgressDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless());
    ASSERT_TRUE(dlg.Start(2));
    EXPECT_TRUE(IsWindowVisible(dlg.GetSafeHwnd()));
    PBRANGE range = {};
    SendDlgItemMessageW(dlg.GetSafeHwnd(), kPrintProgressBarId, PBM_GETRANGE, FALSE, LPARAM(&range));
    EXPECT_EQ(0, range.iLow);
    EXPECT_EQ(2, range.iHigh);
    EXPECT_EQ(0, Position(dlg));
    EXPECT_TRUE(dlg.Step());
    EXPECT_EQ(1, Position(dlg));
    EXPECT_TRUE(dlg.Step());
    EXPECT_EQ(2, Position(dlg));
    EXPECT_FALSE(dlg.Step());
    EXPECT_EQ(2, Position(dlg));
    EXPECT_TRUE(dlg.Hide());
    EXPECT_FALSE(IsWindowVisible(dlg.GetSafeHwnd()));
}

TEST(DevNamesTest, PrinterNameIsTheDeviceWithEmptyDriverAndOutput)
{
    HGLOBAL block = CPaperPrintJob::BuildDevNames(L"Office Laser");
    ASSERT_NE(nullptr, block);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(block));
    ASSERT_NE(nullptr, names);
    EXPECT_NE(static_cast<const void*>(block), static_cast<const void*>(names)); // movable
    const auto* text = reinterpret_cast<const wchar_t*>(names);
    EXPECT_EQ(sizeof(DEVNAMES) / sizeof(wchar_t), names->wDriverOffset);
    EXPECT_STREQ(L"", text + names->wDriverOffset);
    EXPECT_STREQ(L"Office Laser", text + names->wDeviceOffset);
    EXPECT_STREQ(L"", text + names->wOutputOffset);
    EXPECT_GE(GlobalSize(block), (names->wOutputOffset + 1u) * sizeof(wchar_t));
    GlobalUnlock(block);
    GlobalFree(block);
}

} // namespace
} // namespace printjob
