/*
 * Runs a four-page burn wizard on top of a LabelFlash driver. OnInitDialog prepares the page
 * objects and their common rectangle; Advance picks the next page from the current one and
 * ShowPage carries out the change, creating a page's window on first use. The driver session opens
 * on the way from page 1 to page 2 and ends after the burn, or in OnDestroyMsg if the window
 * closes earlier; m_bSession records whether one is open. Pages 1, 2 and 4 move on by the Next
 * button, page 3 by WM_BURN_FINISHED.
 */
#include "output/BurnWizardDialog.h"

#include <commctrl.h>

#include <cwchar>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "output/BurnPages.h"
#include "output/LabelFlashDriver.h"
#include "shell/QuilloryApp.h"
#include "uikit/ErrorMessageDlg.h"
#include "uikit/SkinEnvironment.h"

namespace {

// Button texts longer than this are cut and end in "...".
constexpr size_t kButtonTextChars = 9;

void ShowBurnError(HRESULT code)
{
    CErrorMessageDlg dialog;
    dialog.Show(code, FALSE, FALSE);
}

// Shows the wait cursor until the end of the enclosing block, then puts back the cursor that
// SetCursor returned as the previous one, so early returns need no cleanup.
class CScopedWaitCursor {
public:
    CScopedWaitCursor() : m_old(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CScopedWaitCursor() { SetCursor(m_old); }

private:
    HCURSOR m_old;
};

} // namespace

std::wstring CutButtonText(const std::wstring& text)
{
    if (text.size() <= kButtonTextChars)
        return text;
    // A text of 9 characters stays whole, while one of 10 keeps its first 9 and becomes 12 long
    // with the dots.
    return text.substr(0, kButtonTextChars) + L"...";
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBurnPage, CDialog)

CBurnPage::CBurnPage(UINT templateId, int index, CBurnWizardDialog* owner)
    : CDialog(templateId, owner), m_nTemplateId(templateId), m_nIndex(index), m_pOwner(owner)
{
}

CBurnPage::~CBurnPage() = default;

BOOL CBurnPage::CreatePage()
{
    if (!m_pOwner || !Create(m_nTemplateId, m_pOwner))
        return FALSE;
    m_scaling.ComputeFactors(m_hWnd, GetUiInterfaceScale());
    m_scaling.ScaleWindow(m_hWnd, GetUiDisplayRatio(), GetUiInterfaceScale());
    return TRUE;
}

CLabelFlashDriver* CBurnPage::Driver() const
{
    return m_pOwner ? m_pOwner->GetDriver() : nullptr;
}

void CBurnPage::SetItemText(int id, const std::wstring& text) const
{
    SetDlgItemTextW(m_hWnd, id, text.c_str());
}

// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBurnWizardDialog, CKWTDialog)

BEGIN_MESSAGE_MAP(CBurnWizardDialog, CKWTDialog)
    ON_MESSAGE(WM_DESTROY, &CBurnWizardDialog::OnDestroyMsg)
    ON_COMMAND(IDC_BURN_NEXT, &CBurnWizardDialog::OnNext)
    ON_COMMAND(IDC_BURN_PREVIEW, &CBurnWizardDialog::OnPreview)
    ON_MESSAGE(WM_BURN_FINISHED, &CBurnWizardDialog::OnBurnFinished)
    ON_MESSAGE(WM_SHOWWINDOW, &CBurnWizardDialog::OnShowWindowMsg)
    ON_MESSAGE(WM_POWERBROADCAST, &CBurnWizardDialog::OnPowerBroadcast)
END_MESSAGE_MAP()

CBurnWizardDialog::CBurnWizardDialog(CWnd* parent, CLabelFlashDriver* driver)
    : CKWTDialog(IDD_BURN_WIZARD, parent), m_pDriver(driver)
{
    // With neither a given driver nor an application object the pointer stays null, and
    // OnInitDialog then closes the dialog before any page exists.
    if (!m_pDriver) {
        if (CQuilloryApp* app = GetQuilloryApp())
            m_pDriver = &app->m_labelFlashDriver;
    }
}

CBurnWizardDialog::~CBurnWizardDialog() = default;

CBurnPage* CBurnWizardDialog::GetPage(int index) const
{
    // Pages count from 1, the array from 0. Index 0, the value of m_nCurrentPage before the first
    // page and after the window's end, gives null, so callers that can run then test the result.
    return index >= 1 && index <= kBurnPageCount ? m_pages[index - 1].get() : nullptr;
}

void CBurnWizardDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_BURN_PREVIEW, m_btnPreview);
    DDX_Control(dx, IDC_BURN_NEXT, m_btnNext);
}

BOOL CBurnWizardDialog::OnInitDialog()
{
    CKWTDialog::OnInitDialog();
    if (!m_pDriver) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    LabelFlashDriveRecord record = {};
    if (SUCCEEDED(m_pDriver->GetDrive(m_pDriver->GetCurrentDrive(), &record))) {
        wchar_t text[64] = {};
        swprintf(text, 64, L"%lc:\\ %8ls%16ls%5ls", static_cast<wint_t>(record.chLetter), record.szVendor,
                 record.szProduct, record.szRevision);
        SetDlgItemTextW(m_hWnd, IDC_BURN_DRIVE, text);
    }

    m_pages[0] = std::make_unique<CBurnInfoPage>(this);
    m_pages[1] = std::make_unique<CBurnOptionsPage>(this);
    m_pages[2] = std::make_unique<CBurnProgressPage>(this);
    m_pages[3] = std::make_unique<CBurnResultPage>(this);
    const std::wstring previewText = LoadResString(IDS_BURN_PREVIEW_BUTTON);
    m_hTipPreview = MakeToolTip(m_btnPreview.m_hWnd, previewText);
    m_hTipNext = MakeToolTip(m_btnNext.m_hWnd, LoadResString(IDS_BURN_NEXT_BUTTON));
    if (m_btnPreview.m_hWnd)
        m_btnPreview.SetWindowText(CutButtonText(previewText).c_str());

    // The page area from the rectangles the dialog will have after its own rescale pass.
    double fx = 1.0, fy = 1.0;
    GetScaleFactors(&fx, &fy);
    RECT client = {};
    GetClientRect(&client);
    RECT drive = client;
    // GetWindowRect gives screen coordinates, so both corners are converted to the dialog's client
    // coordinates before they are scaled.
    if (HWND driveText = GetDlgItem(IDC_BURN_DRIVE)) {
        ::GetWindowRect(driveText, &drive);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&drive), 2);
    }
    ScaleRect(client, fx, fy);
    ScaleRect(drive, fx, fy);
    const double s = GetUiInterfaceScale();
    // At an interface scale of 1.5 the margin of 7 becomes 10.5, which the cast cuts to 10, and
    // the area ends 3 pixels above the drive text.
    m_rcPage = RECT{static_cast<LONG>(client.left + 7 * s), static_cast<LONG>(client.top + 7 * s),
                    static_cast<LONG>(client.right - 7 * s), static_cast<LONG>(drive.top - 2 * s)};

    if (!ShowPage(1)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_hNoRescale = m_pages[0]->m_hWnd;
    return TRUE;
}

HWND CBurnWizardDialog::MakeToolTip(HWND button, const std::wstring& text)
{
    if (!button)
        return nullptr;
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    if (!tip)
        return nullptr;
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    // The system's modal loop never offers messages to the dialog's pre-translation, so the tip
    // watches its button itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = m_hWnd;
    info.uId = reinterpret_cast<UINT_PTR>(button);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return tip;
}

void CBurnWizardDialog::SetToolTipText(HWND tip, HWND button, const std::wstring& text)
{
    if (!tip || !button)
        return;
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    // The tool tip control finds the tool by the pair of hwnd and uId, so both have to match what
    // MakeToolTip registered.
    info.hwnd = m_hWnd;
    info.uId = reinterpret_cast<UINT_PTR>(button);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CBurnWizardDialog::SetButtons(int index)
{
    if (HWND ok = GetDlgItem(IDOK)) {
        const std::wstring text = LoadResString(index == 4 ? IDS_BURN_DONE_BUTTON : IDS_BURN_CLOSE_BUTTON);
        if (!text.empty())
            ::SetWindowTextW(ok, text.c_str());
        // Disabled by a cancel on the progress page.
        ::EnableWindow(ok, TRUE);
    }
    if (m_btnNext.m_hWnd) {
        const UINT id = index == 4 ? IDS_BURN_AGAIN_BUTTON : IDS_BURN_NEXT_BUTTON;
        const std::wstring text = LoadResString(id);
        // Hidden buttons are disabled too: the Enter key must not reach them.
        m_btnNext.ShowWindow(index == 3 ? SW_HIDE : SW_SHOW);
        m_btnNext.EnableWindow(index != 3);
        // Only page 4 cuts the text; the tool tip gets the uncut one.
        m_btnNext.SetWindowText((index == 4 ? CutButtonText(text) : text).c_str());
        SetToolTipText(m_hTipNext, m_btnNext.m_hWnd, text);
    }
    if (m_btnPreview.m_hWnd) {
        m_btnPreview.ShowWindow(index == 2 ? SW_SHOW : SW_HIDE);
        m_btnPreview.EnableWindow(index == 2);
    }
}

BOOL CBurnWizardDialog::ShowPage(int index)
{
    if (index < 1 || index > kBurnPageCount)
        index = 1;
    // Set before the page change is certain. After a refusal the buttons already fit the wrong
    // page, and Advance calls ShowPage again with the old index to restore them.
    SetButtons(index);
    CBurnPage* current = GetPage(m_nCurrentPage);
    if (current && current->IsWindow() && current->IsWindowVisible()) {
        // Shown again after a refused move: the page keeps what the user entered.
        if (index == m_nCurrentPage)
            return TRUE;
        if (!current->OnLeave())
            return FALSE;
        current->ShowWindow(SW_HIDE);
    }
    CBurnPage* page = GetPage(index);
    if (!page)
        return FALSE;
    if (!page->IsWindow() && !page->CreatePage())
        return FALSE;
    // Activation comes before the window is shown and before m_nCurrentPage changes. Code that
    // runs inside OnActivate still sees the old index, and a refusal leaves that index in place
    // with the old page hidden.
    if (!page->OnActivate())
        return FALSE;
    page->SetWindowPos(HWND_TOP, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                       m_rcPage.bottom - m_rcPage.top, SWP_SHOWWINDOW);
    page->ShowWindow(SW_SHOW);
    page->Invalidate();
    page->UpdateWindow();
    m_nCurrentPage = index;
    return TRUE;
}

void CBurnWizardDialog::EndSessionAndRelease()
{
    CScopedWaitCursor wait;
    m_pDriver->EndSession();
    m_pDriver->SetDriveState(1);
}

BOOL CBurnWizardDialog::CheckMedia()
{
    HRESULT hr = m_pDriver->BeginSession();
    if (FAILED(hr)) {
        // The session did not open, so only the drive state is set here. The message comes before
        // the wait cursor, which would otherwise show while the user reads it.
        ShowBurnError(hr);
        CScopedWaitCursor wait;
        m_pDriver->SetDriveState(1);
        return FALSE;
    }
    hr = m_pDriver->LoadMediaInfo();
    if (FAILED(hr)) {
        ShowBurnError(hr);
        EndSessionAndRelease();
        return FALSE;
    }
    // The question appears only when the driver's check returns FALSE, and OK goes on with the
    // disc all the same.
    if (!m_pDriver->CheckMedia() &&
        MessageBoxFromId(MB_OKCANCEL | MB_ICONQUESTION, IDS_BURN_MEDIA_QUESTION) != IDOK) {
        EndSessionAndRelease();
        return FALSE;
    }
    // Set only once the checks are through; the failing paths above have ended the session
    // themselves, so OnDestroyMsg must not end it again.
    m_bSession = TRUE;
    return TRUE;
}

void CBurnWizardDialog::OnNext()
{
    // The progress page moves on only when the burn reports its end.
    if (m_nCurrentPage != 3)
        Advance();
}

void CBurnWizardDialog::Advance()
{
    if (!m_pDriver)
        return;
    int target = m_nCurrentPage;
    switch (m_nCurrentPage) {
    case 1:
        m_pDriver->SetDriveState(0);
        if (CheckMedia())
            target = 2;
        break;
    case 2:
        // Clears the outcome of an earlier burn, so GetBurnResult does not report it while the new
        // one runs.
        m_hrBurn = E_NOTIMPL;
        target = 3;
        break;
    case 3:
        m_pDriver->SetDriveState(1);
        m_pDriver->EndSession();
        m_bSession = FALSE;
        // Stored before ShowPage runs below, so the outcome is ready when page 4 is activated.
        m_hrBurn = static_cast<CBurnProgressPage*>(GetPage(3))->GetResult();
        target = 4;
        break;
    case 4:
        // Back to page 1, so a further burn opens a new session and checks the disc again.
        target = 1;
        break;
    default:
        break;
    }
    // A failed media check leaves target unchanged and skips this. If the new page fails after the
    // old one was hidden, the second call activates and shows the old one again; if the old page
    // refused to be left, it is still visible and only its buttons are reset.
    if (target != m_nCurrentPage && !ShowPage(target))
        ShowPage(m_nCurrentPage);
}

bool CBurnWizardDialog::OnBurnFinished(WPARAM, LPARAM, LRESULT& result)
{
    // Only the end of a burn that the progress page runs moves the wizard on.
    if (m_nCurrentPage == 3)
        Advance();
    result = 0;
    return true;
}

void CBurnWizardDialog::OnPreview()
{
    if (CBurnPage* page = GetPage(m_nCurrentPage))
        page->OnPreview();
}

void CBurnWizardDialog::OnOK()
{
    // On page 3 the button asks the driver to cancel instead of closing. The dialog stays until
    // WM_BURN_FINISHED leads to page 4, where SetButtons enables the button again; until then the
    // user cannot repeat the request.
    if (m_nCurrentPage == 3) {
        if (m_pDriver)
            m_pDriver->CancelPrint();
        if (HWND ok = GetDlgItem(IDOK))
            ::EnableWindow(ok, FALSE);
        return;
    }
    EndDialog(IDOK);
}

void CBurnWizardDialog::OnCancel()
{
    CBurnPage* page = GetPage(m_nCurrentPage);
    // The progress page refuses while its burn runs, so Escape cannot close the dialog under the
    // worker thread. Without a current page nothing objects and the dialog closes.
    if (page && !page->OnQueryCancel())
        return;
    EndDialog(IDCANCEL);
}

bool CBurnWizardDialog::OnPowerBroadcast(WPARAM wp, LPARAM, LRESULT& result)
{
    // Only a suspend query during the progress page is denied, as it would interrupt the burn;
    // other events and pages get 0.
    result = (m_nCurrentPage == 3 && wp == PBT_APMQUERYSUSPEND) ? BROADCAST_QUERY_DENY : 0;
    return true;
}

bool CBurnWizardDialog::OnShowWindowMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    const std::vector<HWND> skip = {m_hNoRescale};
    m_scaling.OnShowWindow(m_hWnd, static_cast<BOOL>(wp), GetUiDisplayRatio(), GetUiInterfaceScale(),
                           m_hNoRescale ? &skip : nullptr);
    result = DefWindowProc(WM_SHOWWINDOW, wp, lp);
    return true;
}

bool CBurnWizardDialog::OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // Still set when the window goes after a passed media check but before a burn has finished,
    // such as a close on page 2.
    if (m_bSession && m_pDriver) {
        m_pDriver->EndSession();
        m_bSession = FALSE;
    }
    for (auto& page : m_pages) {
        if (page && page->IsWindow())
            page->DestroyWindow();
        page.reset();
    }
    // Matches the emptied page array: GetPage gives null from here on, and a late WM_BURN_FINISHED
    // no longer advances.
    m_nCurrentPage = 0;
    if (m_hTipPreview)
        ::DestroyWindow(m_hTipPreview);
    if (m_hTipNext)
        ::DestroyWindow(m_hTipNext);
    m_hTipPreview = m_hTipNext = nullptr;
    m_hNoRescale = nullptr;
    result = DefWindowProc(WM_DESTROY, wp, lp);
    return true;
}
