/*
 * Runs the main frame in the test process and works its print step through the window messages a
 * user's actions would cause. SetUp installs the test printer, builds the frame with
 * BurningPrintView as step 3 and fills the document; EnterPrintStep must follow before a helper
 * that needs the view is called. Results of a burn come back through the static members of
 * BurningPrintView, because the frame creates the view and the test never holds it as that type.
 * TearDown takes things down in the reverse sense: document settings, frame, printer, then
 * environment variables.
 */
#include "PrintViewFixture.h"

#include "project/QuilloryDoc.h"
#include "support/PlaceholderStepViews.h"
#include "support/TestFiles.h"

namespace printview {

// Lets the frame create the view from the runtime class that SetUp passes in its table.
IMPLEMENT_DYNCREATE(BurningPrintView, CPrintView)

int BurningPrintView::s_nBurns = 0;
// Starts as a failure code, so a burn that never ran cannot be taken for S_OK.
HRESULT BurningPrintView::s_hrBurn = E_NOTIMPL;
bool BurningPrintView::s_bRealWizard = false;

namespace {

// Keeps the outcome reported at the end of a print; it stays E_NOTIMPL if OnDone is never called.
class DoneSink : public CLabelFlashProgressSink {
public:
    void OnDone(HRESULT hr) override { result = hr; }
    HRESULT result = E_NOTIMPL;
};

} // namespace

void BurningPrintView::RunBurnWizard(CLabelFlashDriver& driver)
{
    // Counted before the branch, so the program's own wizard counts as a burn run too, even if it
    // is cancelled.
    ++s_nBurns;
    if (s_bRealWizard) {
        CPrintView::RunBurnWizard(driver);
        return;
    }
    DoneSink sink;
    // The wizard's strongest level: the burnt grey is then the label's own.
    driver.m_nLevel = 100;
    // Each step runs only if the one before succeeded, so s_hrBurn keeps the first failure. When
    // Print itself succeeds, the result given to the sink replaces its return value; OnDone must
    // therefore have been called by the time Print returns. EndSession runs in either case.
    s_hrBurn = driver.BeginSession();
    if (SUCCEEDED(s_hrBurn))
        s_hrBurn = driver.LoadMediaInfo();
    if (SUCCEEDED(s_hrBurn))
        s_hrBurn = driver.Print(&sink);
    if (SUCCEEDED(s_hrBurn))
        s_hrBurn = sink.result;
    driver.EndSession();
}

void PrintViewTest::SetUp()
{
    ASSERT_TRUE(m_printer.Install(m_folder.File(L"out.pdf")));
    // The position in the table is the step number: the print view must stay at index 3, which
    // EnterPrintStep, View and PressPrint use.
    static const CRuntimeClass* const views[kWizardStepCount] = {
        RUNTIME_CLASS(CChooseKindStepView), RUNTIME_CLASS(CTrackStepView), RUNTIME_CLASS(CLayoutStepView),
        RUNTIME_CLASS(BurningPrintView)};
    m_harness = std::make_unique<FrameHarness>(views);
    ASSERT_TRUE(m_harness->Ok());
    m_frame = m_harness->Frame();
    m_doc = m_harness->Doc();
    ASSERT_NE(m_doc, nullptr);
    // The label: one colour all over, from a background picture.
    const std::wstring picture = m_folder.File(L"face.bmp");
    ASSERT_TRUE(qytest::WriteSolidBmp(picture, 64, 64, kLabelColour));
    lstrcpynW(m_doc->m_szBackgroundName, picture.c_str(), kDocTextChars);
    m_doc->m_nFillMode = 0;
    lstrcpynW(m_doc->m_szPrinterName, m_printer.Name().c_str(), kDocTextChars);
    m_doc->m_nCopies = 1;
    m_doc->m_nOffsetX = m_doc->m_nOffsetY = 0;
    // Static members outlive a test, so each test starts by clearing what the last one left.
    BurningPrintView::s_nBurns = 0;
    BurningPrintView::s_hrBurn = E_NOTIMPL;
    BurningPrintView::s_bRealWizard = false;
}

void PrintViewTest::TearDown()
{
    // TearDown also runs when an assertion ended SetUp early, and then there may be no document.
    if (m_doc) {
        // The document stores its print settings when it goes; leave none of this test's behind.
        m_doc->m_nOffsetX = m_doc->m_nOffsetY = 0;
        m_doc->m_nCopies = 1;
    }
    m_harness.reset();
    m_printer.Remove();
    for (const std::wstring& variable : m_variables)
        SetEnvironmentVariableW(variable.c_str(), nullptr);
}

void PrintViewTest::EnterPrintStep()
{
    m_frame->SwitchToStep(2);
    m_frame->SwitchToStep(3);
    ASSERT_EQ(3, m_frame->GetCurrentStep());
    ASSERT_NE(View(), nullptr);
    Pump(100);
}

CPrintView* PrintViewTest::View() const
{
    // Gives null when the step is absent or its view is of another type.
    CWizardStep* step = m_frame->GetStep(3);
    return step ? dynamic_cast<CPrintView*>(step->GetView()) : nullptr;
}

HWND PrintViewTest::Control(int id) const
{
    return GetDlgItem(View()->m_hWnd, id);
}

void PrintViewTest::ChooseInList(int id, int index)
{
    HWND list = Control(id);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so without the message below the view
    // would not learn of the choice.
    SendMessageW(list, CB_SETCURSEL, index, 0);
    SendMessageW(View()->m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    Pump(50);
}

int PrintViewTest::PaperIndex(const std::wstring& name) const
{
    const auto& papers = m_doc->m_ContentManager.GetPapers();
    for (size_t i = 0; i < papers.size(); ++i)
        if (papers[i] == name)
            return static_cast<int>(i);
    return -1;
}

POINT PrintViewTest::SlotPoint(int slot) const
{
    const CPaperSheet& sheet = m_doc->m_PaperSheet;
    const LabelSlot* found = nullptr;
    for (const LabelSlot& s : sheet.GetSlots())
        if (s.index == slot)
            found = &s;
    if (!found) {
        ADD_FAILURE() << "no slot " << slot;
        return {};
    }
    // Slots are in hundredths of a millimetre; the centre is turned into millimetres to be scaled
    // against the preview size.
    const double mx = (found->left + found->width / 2) / 100.0;
    const double my = (found->top + found->height / 2) / 100.0;
    const double pw = sheet.GetPreviewWidth(), ph = sheet.GetPreviewHeight();
    const RECT& r = View()->GetSheetRect();
    const double w = r.right - r.left, h = r.bottom - r.top;
    // Shown a quarter turn counter-clockwise: the paper's top edge is the picture's left edge.
    if (sheet.GetOrientation() == 0)
        return {r.left + LONG(my / ph * w), r.top + LONG(h - mx / pw * h)};
    return {r.left + LONG(mx / pw * w), r.top + LONG(my / ph * h)};
}

void PrintViewTest::ClickView(POINT point)
{
    ASSERT_TRUE(qytest::ClickWindow(View()->m_hWnd, point.x, point.y));
    Pump(300);
}

std::vector<std::wstring> PrintViewTest::PressPrint(int boxes)
{
    // The last box comes when the pages are printed, which takes a busy machine minutes: the
    // wait is for the boxes, and its limit only ends a print that never reports.
    constexpr DWORD kBoxesLimitMs = 300000;
    // Must exist before the command is sent, as a box may open during SendMessage and hold it
    // until answered.
    BoxAnswerer answerer(IDOK, kBoxesLimitMs, boxes);
    CWizardBottomBar& bar = m_frame->GetStep(3)->GetBottomBar();
    SendMessageW(bar.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_WIZARD_PRINT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(bar.m_btnPrint.m_hWnd));
    const DWORD start = GetTickCount();
    // With boxes at 0 this loop ends at once. The unsigned difference stays right when the tick
    // count wraps round.
    while (answerer.Answered() < boxes && GetTickCount() - start < kBoxesLimitMs)
        Pump(50);
    answerer.Finish();
    Pump(100);
    return answerer.Texts();
}

void PrintViewTest::UseSettingsFile(const wchar_t* variable, const wchar_t* fileName, const char* text)
{
    const std::wstring path = m_folder.File(fileName);
    qytest::WriteFileBytes(path, text);
    SetEnvironmentVariableW(variable, path.c_str());
    // Remembered so that TearDown can remove the variable and the next test does not read this
    // one's settings.
    m_variables.push_back(variable);
}

qytest::TestImage PrintViewTest::CaptureView()
{
    RedrawWindow(m_frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(100);
    return qytest::CaptureWindow(View()->m_hWnd, true);
}

} // namespace printview
