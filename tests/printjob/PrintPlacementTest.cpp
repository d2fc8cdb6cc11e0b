// Where the label lands on the printed paper: slots, calibration offsets, printer margins and a
// printer that can only copy blocks unscaled.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "support/TestPrinter.h"

#include "PrintJobFixture.h"

namespace printjob {
namespace {

TEST_F(PrintJobTest, DiscLabelLandsInTheChosenSlotOfTheSheet)
{
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        SelectSlot(slot);
        m_host.messages.clear();
        CPaperPrintJob job(m_doc.get(), &m_host);
        ASSERT_EQ(S_OK, job.PrintToPaper());
        ASSERT_EQ(2u, m_host.messages.size());
        EXPECT_EQ(UINT(kPrintConfirmMessage), m_host.messages[0].id);
        EXPECT_EQ(UINT(MB_OKCANCEL | MB_ICONINFORMATION), m_host.messages[0].type);
        EXPECT_EQ(UINT(kPrintDoneMessage), m_host.messages[1].id);
        ASSERT_EQ(1, PageCount());
        ExpectNear(LabelOnPage(1), ExpectedDisc(slot));
    }
}

// The label goes to the printer at the pixels it covers there, 120 mm at the device's own
// resolution, and still lands exactly in its slot.
class ResolutionTest : public PrintJobTest, public testing::WithParamInterface<int> {};

TEST_P(ResolutionTest, LabelIsSentAtThePrintersOwnResolution)
{
    const int dpi = GetParam();
    HDC dc = m_printer.OpenDC(DMPAPER_A4, short(dpi));
    ASSERT_NE(nullptr, dc);
    const int deviceDpi = GetDeviceCaps(dc, LOGPIXELSX);
    CPaperPrintJob job(m_doc.get(), &m_host);
    const HRESULT hr = job.PrintLabelPages(dc, 1);
    DeleteDC(dc);
    if (deviceDpi != dpi)
        GTEST_SKIP() << "the driver prints at " << deviceDpi << " dpi, not " << dpi;
    ASSERT_EQ(S_OK, hr);
    std::vector<qytest::PdfImage> images;
    ASSERT_TRUE(qytest::ListPdfImages(PdfPath(), &images));
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ(MulDiv(1200, dpi, 254), images[0].width);
    EXPECT_EQ(MulDiv(1200, dpi, 254), images[0].height);
    EXPECT_NEAR(dpi, images[0].xPpi, 1);
    EXPECT_NEAR(dpi, images[0].yPpi, 1);
    ExpectNear(LabelOnPage(1, 300), ExpectedDisc(0), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ResolutionTest, testing::Values(300, 600));

struct OffsetCase {
    int orientation;
    bool stretch;         // the printer's own stretching, or block copies of the label's size
    int offsetX, offsetY; // tenths of a millimetre
    double dx, dy;        // expected move on the page, millimetres (y down)
};

class CalibrationTest : public PrintJobTest, public testing::WithParamInterface<OffsetCase> {};

TEST_P(CalibrationTest, OffsetsMoveTheLabelOnThePage)
{
    const OffsetCase& c = GetParam();
    UsePaper(c.orientation);
    CapsJob job(m_doc.get(), &m_host);
    if (!c.stretch)
        job.rasterCaps = RC_BITBLT;
    // The print without offsets is the same for every case of one sheet and transfer: made once.
    static std::map<std::pair<int, bool>, MmRect> plains;
    const auto key = std::make_pair(c.orientation, c.stretch);
    if (!plains.count(key)) {
        ASSERT_EQ(S_OK, job.PrintToPaper());
        plains[key] = LabelOnPage(1);
    }
    const MmRect plain = plains[key];
    ExpectNear(plain, ExpectedDisc(0));
    m_doc->m_nOffsetX = c.offsetX;
    m_doc->m_nOffsetY = c.offsetY;
    ASSERT_EQ(S_OK, job.PrintToPaper());
    // Against the print without offsets, so only the move itself is measured.
    ExpectNear(LabelOnPage(1), {plain.left + c.dx, plain.top + c.dy, plain.right + c.dx, plain.bottom + c.dy}, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Offsets, CalibrationTest,
                         testing::Values(OffsetCase{0, true, 20, 0, 2.0, 0}, OffsetCase{0, false, -35, 0, -3.5, 0},
                                         OffsetCase{0, false, 0, 20, 0, 2.0},
                                         OffsetCase{0, false, 15, -25, 1.5, -2.5},
                                         // A landscape sheet: X moves the label up, Y moves it right.
                                         OffsetCase{1, false, 10, 0, 0, -1.0}, OffsetCase{1, true, 0, 10, 1.0, 0}));

// A printer whose printable area starts inside the paper still gets the label at the paper's place.
TEST_F(PrintJobTest, PrinterMarginsDoNotMoveTheLabelOnThePaper)
{
    HDC dc = m_printer.OpenDC(DMPAPER_A4SMALL);
    ASSERT_NE(nullptr, dc);
    const int marginX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int marginY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    CPaperPrintJob job(m_doc.get(), &m_host);
    const HRESULT hr = job.PrintLabelPages(dc, 1);
    DeleteDC(dc);
    if (marginX == 0 || marginY == 0)
        GTEST_SKIP() << "the printer gives this paper no margins";
    ASSERT_EQ(S_OK, hr);
    ExpectNear(LabelOnPage(1), ExpectedDisc(0));
}

TEST_F(PrintJobTest, PrinterWithoutStretchingGetsTheLabelAtItsSize)
{
    HDC dc = m_printer.OpenDC();
    ASSERT_NE(nullptr, dc);
    CapsJob job(m_doc.get(), &m_host);
    job.rasterCaps = RC_BITBLT;
    EXPECT_EQ(S_OK, job.PrintLabelPages(dc, 1));
    DeleteDC(dc);
    ExpectNear(LabelOnPage(1), ExpectedDisc(0));
}

TEST_F(PrintJobTest, DeviceThatIsNoRasterPrinterIsRefused)
{
    struct Case {
        int technology, rasterCaps;
    } cases[] = {{DT_PLOTTER, -1}, {-1, 0}};
    for (const Case& c : cases) {
        HDC dc = m_printer.OpenDC();
        ASSERT_NE(nullptr, dc);
        CapsJob job(m_doc.get(), &m_host);
        job.technology = c.technology;
        job.rasterCaps = c.rasterCaps;
        EXPECT_EQ(E_HANDLE, job.PrintLabelPages(dc, 1));
        DeleteDC(dc);
    }
    EXPECT_EQ(0, PageCount());
}

} // namespace
} // namespace printjob
