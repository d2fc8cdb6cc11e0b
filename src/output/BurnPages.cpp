/*
 * Runs the pages of the LabelFlash burn wizard: an introduction, the print options, the burn
 * itself and its result. The options page corrects what the user typed and stores speed, radii and
 * level in the shared driver object, both on leaving and, except for the speed, before a preview.
 * The progress page then prints on a worker thread, while the sink turns the driver's reports into
 * a bar and a time estimate. The end of a burn is recorded in the progress page and announced to
 * the wizard window by a posted WM_BURN_FINISHED. A worker must be waited for before its page,
 * sink or thread handle is reused or destroyed.
 */
#include "output/BurnPages.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "output/BurnPreviewDialog.h"
#include "uikit/ErrorMessageDlg.h"

namespace {

// Failures of the wizard itself.
constexpr HRESULT kBadRadii = static_cast<HRESULT>(0xA0000001);
constexpr HRESULT kNoWorker = static_cast<HRESULT>(0xA0000002);
// The driver's "no disc" answer, explained by a text of its own.
constexpr HRESULT kNoDisc = static_cast<HRESULT>(0xEB020B8E);
// Same value as kLabelFlashStateBurning and must stay equal to it, since OnProgress drops reports
// of every other state.
constexpr int kBurningState = 64;
constexpr int kDefaultLevel = 15;

void ShowBurnError(HRESULT code)
{
    CErrorMessageDlg dialog;
    dialog.Show(code, FALSE, FALSE);
}

// One decimal, so 24.96 becomes "25.0". ReadRadii parses this text again, so the rounded value is
// the one that reaches the driver.
std::wstring FormatRadius(double radius)
{
    wchar_t text[32] = {};
    swprintf(text, 32, L"%.1f", radius);
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBurnInfoPage, CBurnPage)

CBurnInfoPage::CBurnInfoPage(CBurnWizardDialog* owner) : CBurnPage(IDD_BURN_INFO_PAGE, 1, owner)
{
}

BOOL CBurnInfoPage::OnInitDialog()
{
    CBurnPage::OnInitDialog();
    SetItemText(IDC_BURN_PAGE_TEXT, LoadResString(IDS_BURN_INFO));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBurnOptionsPage, CBurnPage)

BEGIN_MESSAGE_MAP(CBurnOptionsPage, CBurnPage)
    ON_CONTROL(EN_KILLFOCUS, IDC_BURN_INNER, &CBurnOptionsPage::OnRadiusKillFocus)
    ON_CONTROL(EN_KILLFOCUS, IDC_BURN_OUTER, &CBurnOptionsPage::OnRadiusKillFocus)
    ON_CONTROL(EN_KILLFOCUS, IDC_BURN_LEVEL, &CBurnOptionsPage::OnLevelKillFocus)
END_MESSAGE_MAP()

CBurnOptionsPage::CBurnOptionsPage(CBurnWizardDialog* owner) : CBurnPage(IDD_BURN_OPTIONS_PAGE, 2, owner)
{
}

BOOL CBurnOptionsPage::OnInitDialog()
{
    CBurnPage::OnInitDialog();
    SetItemText(IDC_BURN_PAGE_TEXT, LoadResString(IDS_BURN_OPTIONS));
    SetItemText(IDC_BURN_LEVEL, L"15");
    ::SendDlgItemMessageW(m_hWnd, IDC_BURN_LEVEL, EM_LIMITTEXT, 3, 0);
    // The spin control is what ReadLevel asks for the level; the edit field is its buddy. Three
    // characters are enough for the top of the range, 100.
    const HWND spin = GetDlgItem(IDC_BURN_LEVEL_SPIN);
    ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(IDC_BURN_LEVEL)), 0);
    ::SendMessageW(spin, UDM_SETRANGE32, 1, 100);
    ::SendMessageW(spin, UDM_SETPOS32, 0, kDefaultLevel);
    return TRUE;
}

BOOL CBurnOptionsPage::OnActivate()
{
    CLabelFlashDriver* driver = Driver();
    if (!driver)
        return TRUE;
    const HWND list = GetDlgItem(IDC_BURN_SPEED);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // A position in the list, -1 while nothing has been added. Speeds of 1000, 1500 and 1200 rpm
    // leave the 1500 entry selected, and an empty list gets no selection.
    int best = -1;
    double bestRpm = 0.0;
    for (int i = 0; i < driver->GetSpeedCount(); ++i) {
        LabelFlashSpeed speed = {};
        if (FAILED(driver->GetSpeed(i, &speed)))
            continue;
        wchar_t text[32] = {};
        swprintf(text, 32, L"%.0f rpm", speed.dRpm);
        const LRESULT item = ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Of equal speeds the last.
        if (item >= 0 && (best < 0 || speed.dRpm >= bestRpm)) {
            best = static_cast<int>(item);
            bestRpm = speed.dRpm;
        }
    }
    if (best >= 0)
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(best), 0);
    // A radius still at zero after the call counts as not given, and its field keeps the text it
    // has.
    double inner = 0.0, outer = 0.0;
    driver->GetRadii(&inner, &outer);
    if (inner != 0.0)
        SetItemText(IDC_BURN_INNER, FormatRadius(inner));
    if (outer != 0.0)
        SetItemText(IDC_BURN_OUTER, FormatRadius(outer));
    return TRUE;
}

// Always works from the two edit fields and forces them into the allowed range with inner below
// outer. An empty or unreadable field parses as 0 and so rises to the smallest radius. Either
// pointer may be null.
void CBurnOptionsPage::ReadRadii(double* inner, double* outer) const
{
    auto read = [this](int id) {
        wchar_t text[64] = {};
        GetDlgItemTextW(m_hWnd, id, text, 64);
        return wcstod(text, nullptr);
    };
    double in = read(IDC_BURN_INNER);
    double out = read(IDC_BURN_OUTER);
    // These limits stand when there is no driver to ask.
    double smallest = 25.0, largest = 58.0;
    if (CLabelFlashDriver* driver = Driver())
        driver->GetRadiusRange(&smallest, &largest);
    in = std::max(in, smallest);
    out = std::max(out, smallest);
    // The lower limit is applied first and a bad pair is opened upwards: 40 and 30 become 40 and
    // 40.1. That step can pass the upper limit, so both are capped next and a pair that then meets
    // is opened downwards: with a limit of 58, 60 and 70 become 57.9 and 58.
    if (!(in < out))
        out = in + 0.1;
    in = std::min(in, largest);
    out = std::min(out, largest);
    if (!(in < out))
        in = out - 0.1;
    if (inner)
        *inner = in;
    if (outer)
        *outer = out;
}

void CBurnOptionsPage::WriteRadii(double inner, double outer) const
{
    SetItemText(IDC_BURN_INNER, FormatRadius(inner));
    SetItemText(IDC_BURN_OUTER, FormatRadius(outer));
}

int CBurnOptionsPage::ReadLevel() const
{
    const LRESULT pos = ::SendDlgItemMessageW(m_hWnd, IDC_BURN_LEVEL_SPIN, UDM_GETPOS32, 0, 0);
    return std::clamp(static_cast<int>(pos), 1, 100);
}

// Writes the corrected pair back, so leaving one field can also change the other.
void CBurnOptionsPage::OnRadiusKillFocus()
{
    double inner = 0.0, outer = 0.0;
    ReadRadii(&inner, &outer);
    WriteRadii(inner, outer);
}

void CBurnOptionsPage::OnLevelKillFocus()
{
    // The spin control reports text that is no number or lies out of range through this flag; the
    // level then returns to the default.
    BOOL invalid = FALSE;
    ::SendDlgItemMessageW(m_hWnd, IDC_BURN_LEVEL_SPIN, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&invalid));
    if (invalid)
        ::SendDlgItemMessageW(m_hWnd, IDC_BURN_LEVEL_SPIN, UDM_SETPOS32, 0, kDefaultLevel);
}

// The driver object keeps these settings for the later Print call. Refused radii are reported and
// end the method with FALSE before the level is stored.
BOOL CBurnOptionsPage::OnLeave()
{
    CLabelFlashDriver* driver = Driver();
    if (!driver)
        return TRUE;
    const LRESULT selected = ::SendDlgItemMessageW(m_hWnd, IDC_BURN_SPEED, CB_GETCURSEL, 0, 0);
    if (FAILED(driver->SelectSpeed(static_cast<int>(selected))))
        driver->SelectSpeed(0);
    double inner = 0.0, outer = 0.0;
    ReadRadii(&inner, &outer);
    if (FAILED(driver->SetRadii(inner, outer))) {
        ShowBurnError(kBadRadii);
        return FALSE;
    }
    driver->m_nLevel = ReadLevel();
    return TRUE;
}

BOOL CBurnOptionsPage::OnPreview()
{
    CLabelFlashDriver* driver = Driver();
    if (!driver)
        return TRUE;
    double inner = 0.0, outer = 0.0;
    ReadRadii(&inner, &outer);
    driver->SetRadii(inner, outer);
    double fx = 1.0, fy = 1.0;
    GetScaleFactors(&fx, &fy);
    // The smaller factor sizes both sides, so the bitmap stays square: factors of 1.25 and 1.5
    // give 450 pixels.
    const int side = static_cast<int>(std::lround(std::min(fx, fy) * 360.0));
    driver->m_nLevel = ReadLevel();
    HBITMAP bitmap = nullptr;
    {
        CScopedWindowDC dc(m_hWnd);
        driver->CreatePreviewBitmap(dc, &bitmap, side, side);
    }
    // Declared before the dialog and so destroyed after it: the bitmap's owner outlives the
    // preview that shows it.
    CScopedBitmap owned(bitmap);
    CBurnPreviewDialog preview(owned, m_pOwner);
    preview.DoModal();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

BOOL CBurnProgressSink::OnProgress(float percent, int state)
{
    if (state != kBurningState)
        return TRUE;
    // Stays 0 until there is a reference point, and ShowProgress then leaves the time out. The
    // first report above 2 percent becomes that point; later ones extrapolate from it. With 4
    // percent as reference and 14 percent reached 60 seconds later, 60 * 86 / 10 gives 516
    // seconds. Requiring progress beyond the reference also keeps the divisor above zero.
    double remaining = 0.0;
    const clock_t now = m_pfnClock();
    if (m_fFirstPercent > 2.0f && percent > m_fFirstPercent) {
        remaining = static_cast<double>(now - m_firstClock) / CLOCKS_PER_SEC * (100.0 - percent) /
                    (percent - m_fFirstPercent);
    } else if (m_fFirstPercent < 1.0f && percent > 2.0f) {
        m_fFirstPercent = percent;
        m_firstClock = now;
    }
    m_pPage->ShowProgress(percent, remaining);
    return TRUE;
}

// The result is stored before the message goes out, so its handler can already read it. Posting
// rather than sending keeps the worker from waiting on the wizard's thread.
void CBurnProgressSink::OnDone(HRESULT result)
{
    m_bDone = true;
    m_pPage->m_hrResult = result;
    if (result == S_OK)
        m_pPage->ShowProgress(100.0, 0.0);
    if (CBurnWizardDialog* owner = m_pPage->GetOwner())
        ::PostMessageW(owner->m_hWnd, WM_BURN_FINISHED, 0, 0);
}

// A first percent of 0 marks the estimate as not started. Must run while no worker is using the
// sink.
void CBurnProgressSink::Reset()
{
    m_fFirstPercent = 0.0f;
    m_firstClock = m_pfnClock();
    m_bDone = false;
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBurnProgressPage, CBurnPage)

BEGIN_MESSAGE_MAP(CBurnProgressPage, CBurnPage)
    ON_MESSAGE(WM_DESTROY, &CBurnProgressPage::OnDestroyMsg)
END_MESSAGE_MAP()

CBurnProgressPage::CBurnProgressPage(CBurnWizardDialog* owner) : CBurnPage(IDD_BURN_PROGRESS_PAGE, 3, owner)
{
}

// The worker holds a plain pointer to this page, so the page may not go before it. After an
// earlier wait this returns at once.
CBurnProgressPage::~CBurnProgressPage()
{
    WaitForWorker();
}

BOOL CBurnProgressPage::OnInitDialog()
{
    CBurnPage::OnInitDialog();
    ::SendDlgItemMessageW(m_hWnd, IDC_BURN_PROGRESS, PBM_SETRANGE32, 0, 100);
    ShowProgress(0.0, 0.0);
    return TRUE;
}

// Also reached from the worker through the sink. 42 percent with 3725 seconds left reads "42 %
// (01:02:05)". The bar cuts fractions off while the text rounds them.
void CBurnProgressPage::ShowProgress(double percent, double remainingSeconds) const
{
    ::SendDlgItemMessageW(m_hWnd, IDC_BURN_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(static_cast<int>(percent)), 0);
    wchar_t text[64] = {};
    if (remainingSeconds > 1.0) {
        const int seconds = static_cast<int>(remainingSeconds);
        swprintf(text, 64, L"%.0f %% (%02d:%02d:%02d)", percent, seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        swprintf(text, 64, L"%.0f %%", percent);
    }
    SetDlgItemTextW(m_hWnd, IDC_BURN_PERCENT, text);
}

// FALSE only when no thread could be created; a print that fails later is reported through the
// sink.
BOOL CBurnProgressPage::OnActivate()
{
    if (!StartBurn()) {
        ShowBurnError(kNoWorker);
        return FALSE;
    }
    return TRUE;
}

BOOL CBurnProgressPage::StartBurn()
{
    // A worker of an earlier burn has only its last steps left.
    WaitForWorker();
    m_sink.Reset();
    ShowProgress(0.0, 0.0);
    // Created suspended so that the handle, the running flag and the saved screen saver state are
    // set before the worker uses them. A worker failing at once could otherwise clear m_bRunning
    // before it is set here, leaving it TRUE for good.
    HANDLE thread = CreateThread(nullptr, 0, &CBurnProgressPage::BurnThread, this, CREATE_SUSPENDED, nullptr);
    if (!thread)
        return FALSE;
    m_hThread = thread;
    m_bRunning = TRUE;
    m_bScreenSaverActive = GetScreenSaverActive();
    SetScreenSaverActive(FALSE);
    ResumeThread(thread);
    return TRUE;
}

DWORD WINAPI CBurnProgressPage::BurnThread(void* param)
{
    auto* self = static_cast<CBurnProgressPage*>(param);
    self->m_hrResult = E_NOTIMPL;
    // The system keeps a thread's awake request for that thread alone: the thread that asks is
    // the one that gives it back.
    KeepSystemAwake(FALSE);
    CLabelFlashDriver* driver = self->Driver();
    const HRESULT hr = driver ? driver->Print(&self->m_sink) : E_POINTER;
    // Print can fail without having reported an end, and a missing driver never reports one. The
    // end is then announced here, or the wizard would get no WM_BURN_FINISHED; the check prevents
    // a second one.
    if (FAILED(hr) && !self->m_sink.HasReportedEnd())
        self->m_sink.OnDone(hr);
    self->m_bRunning = FALSE;
    SetScreenSaverActive(self->m_bScreenSaverActive);
    KeepSystemAwake(TRUE);
    return 0;
}

void CBurnProgressPage::WaitForWorker()
{
    if (!m_hThread)
        return;
    // The worker sends to this thread's windows (the progress controls, the setting change of
    // the screen saver): those messages are answered while waiting.
    while (MsgWaitForMultipleObjects(1, &m_hThread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        // Peeking delivers the waiting sent messages as a side effect; nothing is removed, so
        // posted messages stay queued for the normal loop.
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(m_hThread);
    // The null handle makes further calls return at once, so leaving, destroying and the
    // destructor can each wait.
    m_hThread = nullptr;
}

// The end is announced before the worker has restored the screen saver, so it may still be running
// here.
BOOL CBurnProgressPage::OnLeave()
{
    WaitForWorker();
    return TRUE;
}

bool CBurnProgressPage::OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // A burn still running when the wizard goes is stopped before its page is.
    if (m_bRunning) {
        if (CLabelFlashDriver* driver = Driver())
            driver->CancelPrint();
    }
    // Waits while the child controls still exist, because the worker may be updating them until it
    // ends.
    WaitForWorker();
    result = DefWindowProc(WM_DESTROY, wp, lp);
    return true;
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBurnResultPage, CBurnPage)

CBurnResultPage::CBurnResultPage(CBurnWizardDialog* owner) : CBurnPage(IDD_BURN_RESULT_PAGE, 4, owner)
{
}

// Only S_OK counts as success; another success code such as S_FALSE gets the failure text with
// 0x00000001.
std::wstring CBurnResultPage::ResultText(HRESULT result)
{
    if (result == S_OK)
        return LoadResString(IDS_BURN_SUCCEEDED);
    std::wstring text = LoadResString(IDS_BURN_FAILED);
    if (result == kNoDisc)
        return text + L"\n\n" + LoadResString(IDS_BURN_NO_DISC);
    wchar_t code[40] = {};
    swprintf(code, 40, L"\n\nErrorCode = 0x%08x", static_cast<unsigned>(result));
    return text + code;
}

BOOL CBurnResultPage::OnActivate()
{
    SetItemText(IDC_BURN_PAGE_TEXT, ResultText(m_pOwner ? m_pOwner->GetBurnResult() : E_NOTIMPL));
    return TRUE;
}
