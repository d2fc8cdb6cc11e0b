// The print step as the user meets it: entering it on a document, choosing the paper, the slot,
// the printer and the copies, printing on a real printer, and the preview it draws.
#include "PrintViewFixture.h"

#include <cmath>

#include "project/QuilloryDoc.h"
#include "support/TestFiles.h"

namespace printview {
namespace {

constexpr wchar_t kTwoDiscPaper[] = L"Avery L6015 - CD-DVD 117 mm, 2 per A4, 41 mm hole";
constexpr COLORREF kOutlineGreen = RGB(0x00, 0xFF, 0x04);
constexpr COLORREF kOrientationBlue = RGB(0x3A, 0x7B, 0xD5); // the arrow of Skin\PrintOrient.PNG

struct Centre {
    double x, y;
};

Centre CentreOf(const RECT& r)
{
    return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
}

RECT Inside(const RECT& outer, const RECT& inner)
{
    RECT r;
    IntersectRect(&r, &outer, &inner);
    return r;
}

// The part of the captured view under a rectangle of the view, in captured pixels.
qytest::TestImage Crop(const qytest::TestImage& image, const RECT& r)
{
    qytest::TestImage out(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.At(x, y) = image.At(r.left + x, r.top + y);
    return out;
}

} // namespace

TEST_F(PrintViewTest, EnteringTheStepFillsTheListsFromTheDocument)
{
    EnterPrintStep();
    CPrintView* view = View();
    // The printer of the document, and every printer of the machine.
    HWND printers = Control(IDC_PRINT_PRINTER_LIST);
    EXPECT_TRUE(IsWindowVisible(printers));
    EXPECT_TRUE(IsWindowEnabled(printers));
    EXPECT_EQ(m_printer.Name(), view->GetSelectedPrinter());
    // The papers of a disc label, the document's choice selected.
    HWND papers = Control(IDC_PRINT_PAPER_LIST);
    EXPECT_TRUE(IsWindowVisible(papers));
    const int count = static_cast<int>(SendMessageW(papers, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(static_cast<int>(m_doc->m_ContentManager.GetPapers().size()), count);
    EXPECT_GE(count, 3);
    EXPECT_EQ(L"1", qytest::WindowText(Control(IDC_PRINT_COPIES)));
    EXPECT_EQ(ResString(IDS_PRINT_BANNER), qytest::WindowText(Control(IDC_PRINT_BANNER)));
    // The print target is always the paper printer: its radio pair stays hidden.
    EXPECT_FALSE(IsWindowVisible(Control(IDC_PRINT_TARGET_PAPER)));
    EXPECT_FALSE(IsWindowVisible(Control(IDC_PRINT_TARGET_DRIVE)));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(view->m_hWnd, IDC_PRINT_TARGET_PAPER));
    // The album texts reached the label: an empty date became today's.
    EXPECT_NE(L'\0', m_doc->m_szDate[0]);

    // Leaving the step stores the choices.
    ChooseInList(IDC_PRINT_PAPER_LIST, PaperIndex(kTwoDiscPaper));
    SetWindowTextW(Control(IDC_PRINT_COPIES), L"3");
    m_frame->SwitchToStep(2);
    EXPECT_STREQ(kTwoDiscPaper, m_doc->m_szPaperName);
    EXPECT_EQ(3, m_doc->m_nCopies);
    EXPECT_EQ(m_printer.Name(), std::wstring(m_doc->m_szPrinterName));
    EXPECT_TRUE(m_doc->m_bEdited);
}

TEST_F(PrintViewTest, BackInTheBottomBarGoesOneStepBack)
{
    EnterPrintStep();
    CWizardBottomBar& bar = m_frame->GetStep(3)->GetBottomBar();
    SendMessageW(bar.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_WIZARD_BACK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(bar.m_btnBack.m_hWnd));
    Pump(200);
    EXPECT_EQ(2, m_frame->GetCurrentStep());
    EXPECT_EQ(3, m_doc->m_nStep);
}

TEST_F(PrintViewTest, AStoredPaperNotOfferedFallsBackToThePlainPaperOfItsSize)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* chosen;
    } const cases[] = {
        {kTwoDiscPaper, kTwoDiscPaper},
        {L"Plain Paper Letter (Inlay)", L"Plain Paper Letter (Disc)"},
        {L"Some A4 sheet", L"Plain Paper A4 (Disc)"},
        {L"Nothing known", L"Plain Paper A4 (Disc)"},
    };
    for (const Case& c : cases) {
        // Set while the step is not current: leaving it stores the list's choice.
        m_frame->SwitchToStep(2);
        lstrcpynW(m_doc->m_szPaperName, c.stored, kDocTextChars);
        EnterPrintStep();
        const int selected = static_cast<int>(SendMessageW(Control(IDC_PRINT_PAPER_LIST), CB_GETCURSEL, 0, 0));
        EXPECT_EQ(PaperIndex(c.chosen), selected) << qytest::ToUtf8(c.stored);
    }
}

TEST_F(PrintViewTest, CopiesStayBetweenOneAndNinetyNine)
{
    EnterPrintStep();
    HWND copies = Control(IDC_PRINT_COPIES);
    EXPECT_EQ(2, static_cast<int>(SendMessageW(copies, EM_GETLIMITTEXT, 0, 0)));
    struct Case {
        const wchar_t* typed;
        const wchar_t* kept;
        int read;
    } const cases[] = {{L"0", L"1", 1}, {L"", L"1", 1}, {L"99", L"99", 99}, {L"7", L"7", 7}};
    for (const Case& c : cases) {
        SetFocus(copies);
        SetWindowTextW(copies, c.typed);
        SetFocus(Control(IDC_PRINT_PRINTER_LIST)); // the edit loses the focus
        Pump(50);
        EXPECT_EQ(c.kept, qytest::WindowText(copies)) << qytest::ToUtf8(c.typed);
        EXPECT_EQ(c.read, View()->GetCopies());
    }
}

TEST_F(PrintViewTest, ClickingASlotOnTheSheetChoosesIt)
{
    lstrcpynW(m_doc->m_szPaperName, kTwoDiscPaper, kDocTextChars);
    EnterPrintStep();
    CPaperSheet& sheet = m_doc->m_PaperSheet;
    ASSERT_EQ(0, sheet.GetCurrentSlot());
    m_doc->m_bEdited = FALSE;

    // Outside every slot: nothing changes.
    const RECT& r = View()->GetSheetRect();
    ClickView({r.left + 1, r.top + 1});
    EXPECT_EQ(0, sheet.GetCurrentSlot());
    EXPECT_FALSE(m_doc->m_bEdited);

    ClickView(SlotPoint(1));
    EXPECT_EQ(1, sheet.GetCurrentSlot());
    EXPECT_TRUE(m_doc->m_bEdited);
    m_frame->SwitchToStep(2);
    EXPECT_EQ(1, m_doc->m_nTargetLabel);

    // A stored slot that cannot be printed on leaves the first one of the kind.
    m_doc->m_nTargetLabel = 7;
    EnterPrintStep();
    EXPECT_EQ(0, sheet.GetCurrentSlot());
}

TEST_F(PrintViewTest, ThePreviewShowsTheLabelAndTheSheetWithTheChosenSlot)
{
    lstrcpynW(m_doc->m_szPaperName, kTwoDiscPaper, kDocTextChars);
    EnterPrintStep();
    CPrintView* view = View();
    RECT client;
    GetClientRect(view->m_hWnd, &client);

    // The label fills its disc in the preview; the corners outside the disc show the skin.
    const RECT preview = view->GetPreviewRect();
    EXPECT_GT(preview.right - preview.left, 200);
    EXPECT_LE(preview.right, client.right - 210);
    qytest::TestImage shot = CaptureView();
    ASSERT_FALSE(shot.Empty());
    const Centre c = CentreOf(preview);
    const double radius = (preview.right - preview.left) / 2.0;
    const RECT ring = {LONG(c.x + radius * 0.55), LONG(c.y - 10), LONG(c.x + radius * 0.85), LONG(c.y + 10)};
    EXPECT_GT(shot.Coverage(ring, kLabelColour, 24), 0.5);
    const RECT corner = {preview.left, preview.top, preview.left + 12, preview.top + 12};
    EXPECT_LT(shot.Coverage(corner, kLabelColour, 24), 0.05);

    // The sheet, turned so that the paper's top is at the left: the slots outlined in green, the
    // label in the first slot, then in the second once that is clicked.
    const RECT sheetRect = Inside(view->GetSheetRect(), client);
    ASSERT_GT(sheetRect.right - sheetRect.left, 40);
    qytest::TestImage sheet = Crop(shot, sheetRect);
    EXPECT_GT(sheet.Coverage({0, 0, sheet.Width(), sheet.Height()}, kOutlineGreen, 40), 0.01);
    // Beside it the picture of the paper's way into the printer.
    EXPECT_GT(Crop(shot, view->GetOrientationRect()).Coverage({0, 0, 40, 96}, kOrientationBlue, 24), 0.02);
    const RECT first = sheet.BoundsOf(kLabelColour, 40);
    ASSERT_FALSE(IsRectEmpty(&first));
    EXPECT_LT(CentreOf(first).x, sheet.Width() / 2.0);

    ClickView(SlotPoint(1));
    shot = CaptureView();
    sheet = Crop(shot, sheetRect);
    const RECT second = sheet.BoundsOf(kLabelColour, 40);
    ASSERT_FALSE(IsRectEmpty(&second));
    EXPECT_GT(CentreOf(second).x, sheet.Width() / 2.0);
}

TEST_F(PrintViewTest, AStepUpdateDrawsTheLabelAgain)
{
    EnterPrintStep();
    constexpr COLORREF kOther = RGB(0xD0, 0x30, 0x30);
    const std::wstring picture = m_folder.File(L"other.bmp");
    ASSERT_TRUE(qytest::WriteSolidBmp(picture, 64, 64, kOther));
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(m_doc->m_Layout.LoadBackgroundImage(picture.c_str(), screen));
    ReleaseDC(nullptr, screen);
    const RECT preview = View()->GetPreviewRect();
    const Centre c = CentreOf(preview);
    const double radius = (preview.right - preview.left) / 2.0;
    const RECT ring = {LONG(c.x + radius * 0.55), LONG(c.y - 10), LONG(c.x + radius * 0.85), LONG(c.y + 10)};
    EXPECT_GT(CaptureView().Coverage(ring, kLabelColour, 24), 0.5); // still the picture drawn before

    SendMessageW(View()->m_hWnd, WM_STEP_UPDATE, 0, 0);
    EXPECT_GT(CaptureView().Coverage(ring, kOther, 24), 0.5);
}

TEST_F(PrintViewTest, PrintingPutsTheLabelIntoTheChosenSlotOfThePage)
{
    lstrcpynW(m_doc->m_szPaperName, kTwoDiscPaper, kDocTextChars);
    EnterPrintStep();
    ClickView(SlotPoint(1));
    ASSERT_EQ(1, m_doc->m_PaperSheet.GetCurrentSlot());
    RECT slot = {};
    m_doc->m_PaperSheet.GetSlotRect(&slot, 1);
    SetWindowTextW(Control(IDC_PRINT_COPIES), L"2");

    const std::vector<std::wstring> boxes = PressPrint();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(ResString(IDS_PRINT_CONFIRM), boxes[0]);
    EXPECT_EQ(ResString(IDS_PRINT_DONE), boxes[1]);

    ASSERT_TRUE(qytest::FileExists(PdfPath()));
    qytest::TempFolder pages;
    std::vector<std::wstring> pngs;
    ASSERT_TRUE(qytest::PdfToPng(PdfPath(), 20, pages.File(L"p"), &pngs));
    // One page per copy, each with the disc of the paper's label centred on its slot.
    ASSERT_EQ(2u, pngs.size());
    constexpr int dpi = 100;
    const double mm = 25.4 / dpi;
    for (int number = 1; number <= 2; ++number) {
        qytest::TestImage page;
        ASSERT_TRUE(qytest::LoadPdfPage(PdfPath(), number, dpi, page));
        const RECT disc = page.BoundsOf(kLabelColour, 48);
        ASSERT_FALSE(IsRectEmpty(&disc)) << "page " << number;
        EXPECT_NEAR((slot.right - slot.left) / 100.0, (disc.right - disc.left) * mm, 1.5);
        EXPECT_NEAR((slot.left + slot.right) / 200.0, CentreOf(disc).x * mm, 1.5);
        EXPECT_NEAR((slot.top + slot.bottom) / 200.0, CentreOf(disc).y * mm, 1.5);
    }

    // The printer's settings are kept for the next print until another printer is chosen.
    EXPECT_FALSE(View()->GetPrintJob()->GetDevMode().empty());
    m_doc->m_bEdited = FALSE;
    ChooseInList(IDC_PRINT_PRINTER_LIST,
                 static_cast<int>(SendMessageW(Control(IDC_PRINT_PRINTER_LIST), CB_GETCURSEL, 0, 0)));
    EXPECT_TRUE(View()->GetPrintJob()->GetDevMode().empty());
    EXPECT_TRUE(m_doc->m_bEdited);
}

TEST_F(PrintViewTest, BurntLabelsUseTheWholeWidthForThePreview)
{
    for (int kind : {kLightScribeDisc, kLabelFlashDisc}) {
        m_doc->m_nLabelKind = kind;
        EnterPrintStep();
        CPrintView* view = View();
        RECT client;
        GetClientRect(view->m_hWnd, &client);
        const RECT& preview = view->GetPreviewRect();
        EXPECT_NEAR(client.right / 2.0, CentreOf(preview).x, 1.0) << kind;
        const int hidden[] = {IDC_PRINT_PRINTER_LIST, IDC_PRINT_PAPER_LIST, IDC_PRINT_SETUP, IDC_PRINT_COPIES,
                              IDC_PRINT_COPIES_SPIN, IDC_PRINT_PRINTER_CAPTION, IDC_PRINT_PAPER_CAPTION};
        for (int id : hidden)
            EXPECT_FALSE(IsWindowVisible(Control(id))) << kind << " control " << id;
        const UINT banner = kind == kLightScribeDisc ? IDS_PRINT_BANNER_LIGHTSCRIBE : IDS_PRINT_BANNER_LABELFLASH;
        EXPECT_EQ(ResString(banner), qytest::WindowText(Control(IDC_PRINT_BANNER)));
    }
}

TEST_F(PrintViewTest, MiniDiscAndInlayPreviewsKeepTheirProportions)
{
    m_doc->m_nLabelKind = kMiniDiscLabel;
    EnterPrintStep();
    RECT mini = View()->GetPreviewRect();
    m_doc->m_nLabelKind = kDiscLabel;
    EnterPrintStep();
    const RECT disc = View()->GetPreviewRect();
    const int side = disc.right - disc.left;
    EXPECT_NEAR(side - 2 * ((side / 3) / 2), mini.right - mini.left, 1);
    EXPECT_NEAR(CentreOf(disc).x, CentreOf(mini).x, 1.0);
    EXPECT_NEAR(CentreOf(disc).y, CentreOf(mini).y, 1.0);

    m_doc->m_nLabelKind = kInlay;
    EnterPrintStep();
    const RECT inlay = View()->GetPreviewRect();
    const CLabelLayout& layout = m_doc->m_Layout;
    ASSERT_GT(layout.GetPageWidth(), layout.GetPageHeight());
    EXPECT_EQ(side, inlay.right - inlay.left);
    EXPECT_NEAR(double(side) * layout.GetPageHeight() / layout.GetPageWidth(), inlay.bottom - inlay.top, 1.0);
    EXPECT_NEAR(CentreOf(disc).y, CentreOf(inlay).y, 1.0);
}

TEST_F(PrintViewTest, PreviewKeepsClearOfThePaneEdges)
{
    // At the main window's design size the disc would be as wide as the room left of the panel
    // and lose its rim to the edges.
    for (int kind : {kDiscLabel, kLabelFlashDisc}) {
        m_doc->m_nLabelKind = kind;
        EnterPrintStep();
        CPrintView* view = View();
        RECT client;
        GetClientRect(view->m_hWnd, &client);
        const int room = client.right - (kind == kDiscLabel ? 210 : 0);
        const RECT preview = view->GetPreviewRect();
        EXPECT_GE(preview.left, 4) << kind;
        EXPECT_LE(preview.right, room - 4) << kind;
        EXPECT_LE(preview.bottom, client.bottom - 4) << kind;
    }
}

} // namespace printview
