/*
 * Builds the printable document that the print job tests share and measures what a job put on the
 * page. SetUp installs a printer that writes a PDF, then makes a disc label in one solid colour
 * and a sheet with two slots; a test adjusts the slot, the paper or the host's answers and runs a
 * job on them. Afterwards the label is found on the rendered page by its colour and compared in
 * millimetres with the place computed from the slot.
 */
#include "PrintJobFixture.h"

#include "support/TestFiles.h"
#include "support/TestLayout.h"

namespace printjob {

void PrintJobTest::SetUp()
{
    m_doc = std::make_unique<CQuilloryDoc>();
    // The document starts from the stored print settings; these tests start from none.
    m_doc->m_nOffsetX = m_doc->m_nOffsetY = 0;
    m_doc->m_nCopies = 1;
    ASSERT_TRUE(m_printer.Install(m_folder.File(L"out.pdf")));
    m_host.printer = m_printer.Name();

    CLabelLayout& layout = m_doc->m_Layout;
    m_doc->m_nLabelKind = kDiscLabel;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    // A disc that fills the whole 120 mm label, with a 15 mm hole.
    layout.SetDiscRadii(6000, 750);
    const std::wstring picture = m_folder.File(L"face.bmp");
    ASSERT_TRUE(qytest::WriteSolidBmp(picture, 64, 64, kLabelColour));
    HDC screen = GetDC(nullptr);
    const BOOL loaded = layout.LoadBackgroundImage(picture.c_str(), screen);
    // The screen DC is given back before the result is checked, since a failed ASSERT returns at
    // once.
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(loaded);
    UsePaper();
}

void PrintJobTest::TearDown()
{
    m_printer.Remove();
    // The document stores its print settings when it goes; leave none of this test's behind.
    m_doc->m_nOffsetX = m_doc->m_nOffsetY = 0;
    m_doc->m_nCopies = 1;
    m_doc.reset();
}

void PrintJobTest::UsePaper(int orientation)
{
    PaperInfo paper;
    ResetPaperInfo(paper);
    wcscpy(paper.name, L"Two discs on A4");
    paper.type = kPaperA4;
    paper.orientation = orientation;
    paper.width = 21000;
    paper.height = 29700;
    LabelInfo labels[2];
    for (int i = 0; i < 2; ++i) {
        labels[i].kind = 2; // DISK
        labels[i].outline = {kSlotLeft, kSlotTops[i], kSlotWidth, kSlotWidth, kMatrixEllipse, nullptr};
        // The hole is centred in the slot: 4100 + 3600 / 2 is 5900, half of the slot's 11800.
        labels[i].SetHole(4100, 4100, 3600, 3600, kMatrixEllipse);
        paper.labels[i] = &labels[i];
    }
    // The paper points at local labels that are destroyed before it, so the pointers are cleared
    // as soon as the call is over.
    ASSERT_EQ(S_OK, m_doc->m_PaperTemplates.SetPaper(paper));
    for (auto& label : paper.labels)
        label = nullptr;
    CPaperSheet& sheet = m_doc->m_PaperSheet;
    // The sheet needs its paper source and the kind of label before it is built, and a slot can be
    // selected only on a built sheet.
    sheet.SetPaperManager(m_doc->GetPaperTemplateManager());
    sheet.SetTargetKind(m_doc->m_nLabelKind);
    ASSERT_EQ(S_OK, sheet.BuildFromPaper());
    ASSERT_EQ(orientation, sheet.GetOrientation());
    SelectSlot(0);
}

// Relies on UsePaper having run in SetUp, because the sheet keeps the paper manager it was given
// there.
void PrintJobTest::UseSingleSlot(int labelKind, int paperKind, int left, int top, int width, int height)
{
    PaperInfo paper;
    ResetPaperInfo(paper);
    paper.type = kPaperA4;
    paper.width = 21000;
    paper.height = 29700;
    LabelInfo label;
    label.kind = paperKind;
    label.outline = {left, top, width, height, paperKind == 4 ? kMatrixRectangle : kMatrixEllipse, nullptr};
    paper.labels[0] = &label;
    ASSERT_EQ(S_OK, m_doc->m_PaperTemplates.SetPaper(paper));
    paper.labels[0] = nullptr;
    m_doc->m_nLabelKind = labelKind;
    CPaperSheet& sheet = m_doc->m_PaperSheet;
    sheet.SetTargetKind(labelKind);
    ASSERT_EQ(S_OK, sheet.BuildFromPaper());
    sheet.SelectSlot(0); // refused for a label the sheet cannot print on
}

void PrintJobTest::SelectSlot(int slot)
{
    ASSERT_TRUE(m_doc->m_PaperSheet.SelectSlot(slot));
}

int PrintJobTest::PageCount() const
{
    return qytest::FileExists(PdfPath()) ? qytest::PdfPageCount(PdfPath()) : 0;
}

MmRect PrintJobTest::LabelOnPage(int page, int dpi) const
{
    qytest::TestImage image;
    // ASSERT cannot be used in a function that returns a value; the empty rectangle lets the
    // comparison fail as well.
    if (!qytest::LoadPdfPage(PdfPath(), page, dpi, image)) {
        ADD_FAILURE() << "page " << page << " cannot be read";
        return {};
    }
    const RECT box = image.BoundsOf(kLabelColour, 48);
    // At 100 dpi one pixel is 0.254 mm, which limits how exact the result can be.
    const double mm = 25.4 / dpi;
    return {box.left * mm, box.top * mm, box.right * mm, box.bottom * mm};
}

MmRect PrintJobTest::ExpectedDisc(int slot, double dx, double dy)
{
    // 120 mm centred on the slot's 118 mm.
    const double left = kSlotLeft / 100.0 - 1.0 + dx;
    // For slot 1 this is 155 - 1 = 154 mm, so the disc reaches down to 274 mm.
    const double top = kSlotTops[slot] / 100.0 - 1.0 + dy;
    return {left, top, left + 120.0, top + 120.0};
}

void ExpectNear(const MmRect& actual, const MmRect& expected, double tolerance)
{
    EXPECT_NEAR(expected.left, actual.left, tolerance);
    EXPECT_NEAR(expected.top, actual.top, tolerance);
    EXPECT_NEAR(expected.right, actual.right, tolerance);
    EXPECT_NEAR(expected.bottom, actual.bottom, tolerance);
}

} // namespace printjob
