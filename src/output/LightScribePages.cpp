/*
 * Implements the pages of the LightScribe print dialog and the helpers that share a drive with the
 * LabelFlash driver. The options page stores print quality in the document and the drive in the
 * manager, then starts a media check whose result comes back as WM_LS_MEDIACHECK_DONE while a
 * modal wait panel runs. The progress page starts the print thread and hands its posted events to
 * the manager with itself as target. Its end handlers record the outcome, which picks the result
 * page. After a burn starts, EndLsBurn must run to undo the brackets and the power settings, on
 * the page's thread after success and on a separate thread after failure.
 */
#include "output/LightScribePages.h"

#include <commctrl.h>

#include <cwchar>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "output/LightScribeManager.h"
#include "output/ProgressCallback.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "uikit/ErrorMessageDlg.h"
#include "uikit/SkinEnvironment.h"

IMPLEMENT_DYNAMIC(CLightScribeOptionsPage, CScaledDialog)
IMPLEMENT_DYNAMIC(CLightScribeProgressPage, CScaledDialog)
IMPLEMENT_DYNAMIC(CLightScribeResultPage, CScaledDialog)

BEGIN_MESSAGE_MAP(CLightScribeOptionsPage, CScaledDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_LS_QUALITY_COMBO, &CLightScribeOptionsPage::OnQualityChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_LS_DRIVE_COMBO, &CLightScribeOptionsPage::OnDriveChange)
    ON_BN_CLICKED(IDC_LS_HELP, &CLightScribeOptionsPage::OnHelp)
    ON_MESSAGE(WM_LS_MEDIACHECK_DONE, &CLightScribeOptionsPage::OnMediaCheckDone)
    ON_MESSAGE(WM_DESTROY, &CLightScribeOptionsPage::OnDestroyPage)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLightScribeProgressPage, CScaledDialog)
    ON_MESSAGE(CProgressCallback::EventMessage(), &CLightScribeProgressPage::OnProgressMessage)
END_MESSAGE_MAP()

namespace {

// Codes answered with the update message instead of a looked-up error text. They include
// 0xC004022C, which is QY_E_LS_OVERRIDE.
constexpr unsigned kUpdateCodes[] = {0xC004022E, 0xC004022C, 0xC0040239, 0xC004022B, 0xC0040237, 0xC0040234};
constexpr int kQualityCount = 3;
constexpr int kToolTipWidth = 400;
constexpr ULONG kLabelFlashBusyStatus = 2;
// The print thread has only the job's end left to do once the result is posted; a cancelled
// burn ends at the print manager's next abort query.
constexpr DWORD kPrintEndWaitMs = 10000;

CLabelFlashDriver* AppLabelFlashDriver()
{
    CQuilloryApp* app = GetQuilloryApp();
    return app ? &app->m_labelFlashDriver : nullptr;
}

// The cast through unsigned char keeps a letter above 0x7F from being sign-extended where char is
// signed: 0xC4 becomes 0x00C4, not 0xFFC4.
std::wstring LetterText(char letter)
{
    return std::wstring(1, static_cast<wchar_t>(static_cast<unsigned char>(letter)));
}

BOOL DualDriveCombo()
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app && app->GetFeatures().dualLsDriveComboBox;
}

// The control is looked up first, so a template without a picture is simply left alone.
void SetLsPicture(CBitmapStatic& picture, CWnd* page)
{
    if (page->GetDlgItem(IDC_LS_PICTURE) && picture.SubclassDlgItem(IDC_LS_PICTURE, page))
        picture.SetBitmap(GetUiDisplayMode() == 2 ? IDB_LS_PICTURE_LARGE : IDB_LS_PICTURE);
}

// Gives null when the parent has no permanent CWnd or is another kind of window, so callers test
// the result before using it.
CPageDialog* PageDialogOf(const CWnd& page)
{
    return dynamic_cast<CPageDialog*>(CWnd::FromHandlePermanent(page.GetParent()));
}

// Another program, or a burn the server has not let go of yet, holds the drive.
void ShowDriveBusy()
{
    MessageBoxFormat(MB_ICONERROR, L"%s\r\n%s",
                     {LoadResString(IDS_LS_DRIVE_OPEN_FAILED), LoadResString(IDS_LS_DRIVE_BUSY)});
}

using HtmlHelpProc = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);
constexpr UINT kHhDisplayToc = 1;

} // namespace

// Takes the LabelFlash driver's hold on the drive with this letter; CloseLabelFlashDrive gives it
// back. FALSE covers both a letter the driver does not list and a failed attach, and OnWizardNext
// reports either one as a busy drive.
BOOL OpenLabelFlashDrive(char letter)
{
    CLabelFlashDriver* driver = AppLabelFlashDriver();
    if (!driver)
        return TRUE; // no application, no LabelFlash driver to share the drive with
    LabelFlashDriveRecord record = {};
    if (FAILED(driver->FindDriveByLetter(LetterText(letter).c_str(), &record)))
        return FALSE;
    return SUCCEEDED(driver->AttachDrive(record.nDeviceIndex));
}

void CloseLabelFlashDrive()
{
    if (CLabelFlashDriver* driver = AppLabelFlashDriver())
        driver->DetachDrive();
}

// Either output may be null. On FALSE the outputs are not written, so callers test the result
// before they read them.
BOOL FindLabelFlashRecord(char letter, ULONG* status, ULONG* media)
{
    CLabelFlashDriver* driver = AppLabelFlashDriver();
    LabelFlashDriveRecord record = {};
    if (!driver || FAILED(driver->FindDriveByLetter(LetterText(letter).c_str(), &record)))
        return FALSE;
    if (status)
        *status = record.nStatus;
    if (media)
        *media = record.nMedia;
    return TRUE;
}

// Runs on the media-check thread, so it takes the drive letter from the manager and touches no
// window. It writes *abort only to refuse, when the LabelFlash driver lists the drive with a
// non-zero media value; otherwise the caller's initial value stands.
void LabelFlashAbortCheck(CLightScribeManager* manager, int* abort)
{
    if (!manager || !abort)
        return;
    char letter = 0;
    manager->GetCurrentDrive(&letter);
    ULONG media = 0;
    if (FindLabelFlashRecord(letter, nullptr, &media) && media != 0)
        *abort = 1;
}

BOOL IsLsUpdateCode(HRESULT code)
{
    // HRESULT is signed and these failure codes are negative in it, so the comparison is made on
    // the unsigned value.
    for (unsigned c : kUpdateCodes)
        if (static_cast<unsigned>(code) == c)
            return TRUE;
    return FALSE;
}

// Closes what a burn opened, innermost first: print, attempt, then access to the drive. The wait
// comes first so that the print thread can finish the job before its brackets close; it is
// bounded, and the clean-up goes on when it runs out. The power settings come back last, so they
// cover the whole clean-up. It can block for kPrintEndWaitMs, which matters when it is called on
// the user-interface thread.
void EndLsBurn(CLightScribeManager* manager, BOOL report, BOOL closeLabelFlash)
{
    manager->WaitForPrintThread(kPrintEndWaitMs);
    manager->EndPrint(FALSE);
    manager->EndAttempt(report);
    manager->EndAccess(report);
    if (closeLabelFlash)
        CloseLabelFlashDrive();
    manager->StopPrintThread();
    manager->EndBurnPower();
}

// Appends the code as eight hex digits: 0xC004022C gives the title followed by " - #0xC004022C".
std::wstring LsCodeTitle(UINT titleId, HRESULT code)
{
    return LoadResString(titleId) + FormatMessageText(L" - #0x%.8X", {static_cast<unsigned>(code)});
}

// ---- Options page ----

CLightScribeOptionsPage::CLightScribeOptionsPage() : CScaledDialog(IDD_LS_OPTIONS) {}

CLightScribeOptionsPage::~CLightScribeOptionsPage() = default;

BOOL CLightScribeOptionsPage::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    SetLsPicture(m_picture, this);
    if (m_pManager)
        m_pManager->SetJobState(kLsJobOptions);
    m_qualityCombo.SubclassDlgItem(IDC_LS_QUALITY_COMBO, this);
    m_driveCombo.SubclassDlgItem(IDC_LS_DRIVE_COMBO, this);
    m_helpButton.SubclassDlgItem(IDC_LS_HELP, this);
    // The focus goes round between the page and the dialog's buttons.
    m_qualityCombo.SetTabTargets(nullptr, [this] { return ::GetDlgItem(GetParent(), IDCANCEL); });
    m_helpButton.SetTabTargets([this] { return ::GetDlgItem(GetParent(), kIdWizardBack); }, nullptr);
    m_qualityCombo.ResetContent();
    for (int i = 0; i < kQualityCount; ++i)
        m_qualityCombo.AddString(LoadResString(IDS_LS_QUALITY_FIRST + i).c_str());
    // The combo index is the stored quality value itself, so the order of the strings must match
    // the document's values. Without a document the second entry is selected.
    m_qualityCombo.SetCurSel(m_pDoc ? m_pDoc->m_nLsPrintQuality : 1);

    m_hToolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (m_hToolTip) {
        ::SendMessageW(m_hToolTip, TTM_SETMAXTIPWIDTH, 0, kToolTipWidth);
        const struct {
            int id;
            UINT text;
        } tools[] = {{IDC_LS_QUALITY_COMBO, IDS_LS_TIP_QUALITY}, {IDC_LS_DRIVE_COMBO, IDS_LS_TIP_DRIVE}};
        for (const auto& tool : tools) {
            std::wstring text = LoadResString(tool.text);
            TTTOOLINFOW info = {};
            info.cbSize = sizeof(info);
            // The tooltip subclasses the control, which relays its mouse moves.
            info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            info.hwnd = m_hWnd;
            info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(tool.id));
            info.lpszText = &text[0];
            ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        }
    }

    // With the feature off, m_drives stays empty and the manager's current drive is used as it is.
    if (DualDriveCombo()) {
        FillDrives();
    } else {
        ::ShowWindow(GetDlgItem(IDC_LS_DRIVE_CAPTION), SW_HIDE);
        m_driveCombo.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Leaves the list empty when the manager has no current drive letter. The records are a copy taken
// now, and OnDriveChange looks up its choice in this copy, so the combo and m_drives must be
// refilled together.
void CLightScribeOptionsPage::FillDrives()
{
    m_driveCombo.ResetContent();
    m_drives = m_pManager ? m_pManager->GetDrives() : std::vector<LsDriveRecord>();
    char letter = 0;
    if (m_pManager)
        m_pManager->GetCurrentDrive(&letter);
    if (!letter)
        return;
    // Only usable drives are listed; each item remembers its record.
    for (size_t i = 0; i < m_drives.size(); ++i) {
        const LsDriveRecord& record = m_drives[i];
        if (!record.ok)
            continue;
        const wchar_t driveLetter = record.drivePath.empty() ? L'?' : record.drivePath[0];
        const std::wstring text = FormatMessageText(L"%c:\\ %s", {static_cast<int>(driveLetter), record.displayName});
        const int item = m_driveCombo.AddString(text.c_str());
        // Skipped records make item and record positions differ: if record 0 is unusable and
        // record 1 is the first one listed, its item still carries 1.
        m_driveCombo.SendMessage(CB_SETITEMDATA, item, static_cast<LPARAM>(i));
        if (static_cast<char>(driveLetter) == letter)
            m_driveCombo.SetCurSel(item);
    }
}

// A missing selection (-1) or an unchanged value returns early, so reselecting the same quality
// does not mark the document as modified.
void CLightScribeOptionsPage::OnQualityChange()
{
    const int quality = m_qualityCombo.GetCurSel();
    if (!m_pDoc || quality < 0 || quality == m_pDoc->m_nLsPrintQuality)
        return;
    m_pDoc->m_nLsPrintQuality = quality;
    m_pDoc->MarkModified();
    m_pDoc->SetEdited(TRUE);
}

void CLightScribeOptionsPage::OnDriveChange()
{
    const int item = m_driveCombo.GetCurSel();
    if (item < 0 || !m_pManager)
        return;
    // A failed query returns CB_ERR (-1), which becomes the largest size_t and is caught by the
    // range check below.
    const size_t position = static_cast<size_t>(m_driveCombo.SendMessage(CB_GETITEMDATA, item));
    if (position >= m_drives.size())
        return;
    const LsDriveRecord& record = m_drives[position];
    const char letter = record.drivePath.empty() ? 0 : static_cast<char>(record.drivePath[0]);
    // The manager gets the record's own driveIndex, not its position in m_drives. Index and letter
    // are set together because LabelFlash look-ups go by letter and the media check by index.
    m_pManager->SetCurrentDrive(record.driveIndex, letter);
}

void CLightScribeOptionsPage::OnHelp()
{
    const CQuilloryApp* app = GetQuilloryApp();
    const std::wstring help = app ? app->GetNamedPath(L"Help") : std::wstring();
    if (help.empty())
        return;
    // HTML Help syntax: the help file, "::/" and the page, then ">" and the name of the window to
    // show it in.
    const std::wstring topic = help + L"::/creati24.htm>mainwin";
    // Loaded at the first request and not freed, because the help window runs code from this
    // library after the call returns. Without the library or its entry point the button does
    // nothing.
    static HMODULE library = LoadLibraryW(L"hhctrl.ocx");
    auto htmlHelp = library ? reinterpret_cast<HtmlHelpProc>(GetProcAddress(library, "HtmlHelpW")) : nullptr;
    if (htmlHelp)
        htmlHelp(m_hWnd, topic.c_str(), kHhDisplayToc, 0);
}

// Blocks in the panel's own message loop, which is what lets the media check's result be delivered
// meanwhile. The panel object is released here, after DoModal has returned, and not in
// EndWaitPanel, which runs while DoModal is still on the stack.
void CLightScribeOptionsPage::RunWaitPanel()
{
    // Owned by the print dialog, so that it outlives this page's window when the print starts.
    m_pWaitPanel = std::make_unique<CPanelDialog>(CWnd::FromHandlePermanent(GetParent()));
    m_pWaitPanel->DoModal();
    m_pWaitPanel.reset();
}

// Does nothing when no panel is up, as when the media check failed to start and its code was sent
// directly.
void CLightScribeOptionsPage::EndWaitPanel()
{
    if (m_pWaitPanel && m_pWaitPanel->IsWindow())
        ::EndDialog(m_pWaitPanel->m_hWnd, IDCANCEL);
}

// Starts the check that precedes a real print. It returns -1 on every path, because the outcome
// comes later as a message to the print dialog, which is made the owner window here. The
// LabelFlash hold is taken before the attempt begins, and a stop still pending short-circuits the
// test so that no hold is taken then.
LRESULT CLightScribeOptionsPage::OnWizardNext()
{
    if (!m_pManager)
        return -1;
    char letter = 0;
    const int drive = m_pManager->GetCurrentDrive(&letter);
    // A stopped burn the server has not let go of yet still uses the drive.
    if (m_pManager->IsStoppingBurn() || !OpenLabelFlashDrive(letter)) {
        ShowDriveBusy();
        return -1;
    }
    m_pManager->BeginAttempt(FALSE);
    m_pManager->SetJobState(kLsJobOptions);
    CWnd* dialog = CWnd::FromHandlePermanent(GetParent());
    m_pManager->SetOwnerWindow(dialog);
    m_pManager->SetAbortCheck(LabelFlashAbortCheck);
    const HRESULT started = m_pManager->StartMediaCheck(drive);
    // A check that could not start posts no result, so its code is sent to the same window by hand
    // and both cases end in one handler.
    if (FAILED(started))
        ::SendMessageW(GetParent(), WM_LS_MEDIACHECK_DONE, static_cast<WPARAM>(started), 0);
    else
        RunWaitPanel();
    return -1;
}

// Starts the check that precedes a preview. Unlike the print path it takes no LabelFlash hold and
// makes this page the owner window, so the result reaches OnMediaCheckDone.
LRESULT CLightScribeOptionsPage::OnWizardBack()
{
    if (!m_pManager)
        return -1;
    if (m_pManager->IsStoppingBurn()) {
        ShowDriveBusy();
        return -1;
    }
    m_pManager->BeginAttempt(FALSE);
    m_pManager->SetJobState(kLsJobOptions);
    char letter = 0;
    const int drive = m_pManager->GetCurrentDrive(&letter);
    ULONG status = 0;
    // When the LabelFlash driver reports the drive busy, no media check is started; the page sends
    // itself the preview-only code, which leads to the question in HandlePreviewResult.
    if (FindLabelFlashRecord(letter, &status, nullptr) && status == kLabelFlashBusyStatus) {
        m_pManager->SelectDrive(drive);
        SendMessage(WM_LS_MEDIACHECK_DONE, static_cast<WPARAM>(QY_E_LS_PREVIEW_ONLY), 0);
        return -1;
    }
    m_pManager->SetOwnerWindow(this);
    const HRESULT started = m_pManager->StartMediaCheck(drive);
    if (FAILED(started))
        SendMessage(WM_LS_MEDIACHECK_DONE, static_cast<WPARAM>(started), 0);
    else
        RunWaitPanel();
    return -1;
}

// The wait panel must be ended before the result is handled, since HandlePreviewResult may open a
// modal dialog of its own.
bool CLightScribeOptionsPage::OnMediaCheckDone(WPARAM wp, LPARAM, LRESULT& result)
{
    result = 0;
    EndWaitPanel();
    HandlePreviewResult(static_cast<HRESULT>(wp));
    return true;
}

// S_OK previews at once without override. Any other code asks first: the first button runs the
// update command and shows no preview, Cancel does nothing, and any other answer previews.
// QY_E_LS_OVERRIDE, for example, is an update code, so going on sets the override to 1; a code
// outside the update list sets it to 0.
void CLightScribeOptionsPage::HandlePreviewResult(HRESULT code)
{
    if (!m_pManager)
        return;
    if (code == S_OK) {
        m_pManager->SetOverride(0);
        m_pManager->ShowPreview(0);
        return;
    }
    const BOOL update = IsLsUpdateCode(code);
    const std::wstring okText = LoadResString(IDS_LS_PREVIEW);
    std::wstring message, title;
    if (update) {
        message = LoadResString(IDS_LS_PREVIEW_UPDATE);
        title = LsCodeTitle(IDS_LS_TITLE, code);
    } else {
        // Used only to look up the texts for the code; the dialog the user sees is the one built
        // below.
        CErrorMessageDlg lookup;
        std::wstring errorTitle, description;
        lookup.LookupErrorText(code, errorTitle, description);
        message = errorTitle + L"\r\n\r\n" + description + L"\r\n" + LoadResString(IDS_LS_PREVIEW_ANYWAY);
        title = LsCodeTitle(IDS_LS_PRINTING_TITLE, code);
    }
    CErrorMessageDlg dialog(message.c_str(), title.c_str(), update, FALSE, TRUE, TRUE, okText.c_str());
    const INT_PTR answer = dialog.DoModal();
    if (answer == kErrorButton1Result) {
        m_pManager->RunUpdateCommand(TRUE);
        return;
    }
    if (answer == IDCANCEL)
        return;
    m_pManager->SetOverride(update ? 1 : 0);
    m_pManager->ShowPreview(code == QY_E_LS_PREVIEW_ONLY ? 1 : 0);
}

bool CLightScribeOptionsPage::OnDestroyPage(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // The tooltip is a window of its own that would outlive the page's window.
    if (m_hToolTip)
        ::DestroyWindow(m_hToolTip);
    m_hToolTip = nullptr;
    return CScaledDialog::OnDestroyMsg(wp, lp, result);
}

// ---- Progress page ----

CLightScribeProgressPage::CLightScribeProgressPage()
    : CScaledDialog(IDD_LS_PROGRESS), m_nEventMessage(CProgressCallback::EventMessage())
{
}

// The failure thread works through a pointer to this page, so the page must not go away before
// that thread has ended.
CLightScribeProgressPage::~CLightScribeProgressPage()
{
    WaitForFailureThread();
}

BOOL CLightScribeProgressPage::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    // The remembered percentages must match the bars' starting position, because SetBar skips a
    // value equal to the remembered one.
    m_nPercent[0] = m_nPercent[1] = 0;
    m_bStageOneCompleted = FALSE;
    m_bSuccess = FALSE;
    m_hrFailure = S_OK;
    for (int bar : {IDC_LS_STAGE1_BAR, IDC_LS_STAGE2_BAR}) {
        ::SendMessageW(GetDlgItem(bar), PBM_SETRANGE32, 0, 100);
        ::SendMessageW(GetDlgItem(bar), PBM_SETPOS, 0, 0);
    }
    if (CQuilloryApp* app = GetQuilloryApp())
        app->SetFlags(kAppFlagBurning, 0);
    if (m_pManager) {
        // Taken before the print thread starts, so the whole burn is covered; EndLsBurn gives it
        // back on success and on failure, including a failed start.
        m_pManager->BeginBurnPower();
        // Without a print thread no end would ever come: the burn fails as it would later.
        if (!m_pManager->StartPrintThread(m_hWnd))
            OnBurnFailed(HRESULT_FROM_WIN32(ERROR_BUSY));
    }
    return TRUE;
}

bool CLightScribeProgressPage::OnProgressMessage(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = 0;
    if (m_pManager)
        m_pManager->OnProgressEvent(this, wp, lp);
    return true;
}

// Hours are padded with a space, minutes and seconds with a zero: 3725 seconds give " 1:02:05".
std::wstring CLightScribeProgressPage::FormatTime(int seconds)
{
    return FormatMessageText(L"%2d:%02d:%02d", {seconds / 3600, (seconds / 60) % 60, seconds % 60});
}

void CLightScribeProgressPage::SetBar(int barId, int& remembered, int percent)
{
    if (percent == remembered)
        return;
    remembered = percent;
    HWND bar = GetDlgItem(barId);
    ::SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    ::SendMessageW(bar, PBM_SETPOS, percent, 0);
}

// Rewrites the control only when the text differs, so repeated events with the same time cause no
// redraw.
void CLightScribeProgressPage::SetTimeText(int textId, const std::wstring& text)
{
    HWND control = GetDlgItem(textId);
    wchar_t current[64] = {};
    ::GetWindowTextW(control, current, 64);
    if (text != current)
        ::SetWindowTextW(control, text.c_str());
}

// The first stage 2 event also completes stage 1, whose last event need not have said 100. For
// example, stage 2 at 10 percent with 125 seconds left fills bar 1, sets its time to 0:00:00,
// moves bar 2 to 10 and shows " 0:02:05". A negative time leaves the time text as it was.
void CLightScribeProgressPage::ShowStageProgress(int stage, int percent, int remainingSeconds)
{
    if (stage == 2) {
        if (!m_bStageOneCompleted) {
            SetBar(IDC_LS_STAGE1_BAR, m_nPercent[0], 100);
            m_bStageOneCompleted = TRUE;
        }
        SetTimeText(IDC_LS_STAGE1_TIME, L"0:00:00");
    }
    const bool first = stage == 1;
    SetBar(first ? IDC_LS_STAGE1_BAR : IDC_LS_STAGE2_BAR, m_nPercent[first ? 0 : 1], percent);
    if (remainingSeconds >= 0)
        SetTimeText(first ? IDC_LS_STAGE1_TIME : IDC_LS_STAGE2_TIME, FormatTime(remainingSeconds));
}

void CLightScribeProgressPage::OnBurnSucceeded()
{
    if (!m_pManager)
        return;
    // The ended state is what makes OnQueryCancel allow the dialog to close.
    m_pManager->SetJobState(kLsJobEnded);
    m_pManager->SetOverride(0);
    m_bSuccess = TRUE;
    if (CPageDialog* dialog = PageDialogOf(*this)) {
        ::EnableWindow(dialog->GetDlgItem(IDCANCEL), FALSE);
        ::ShowWindow(dialog->GetDlgItem(kIdWizardNext), SW_SHOW);
        ::EnableWindow(dialog->GetDlgItem(kIdWizardNext), TRUE);
        dialog->Invalidate();
        // Painted at once, because EndLsBurn below can hold this thread while it waits for the
        // print thread.
        dialog->UpdateWindow();
    }
    // After a good burn the LightScribe drive is given up before the LabelFlash driver's hold.
    EndLsBurn(m_pManager, TRUE, TRUE);
}

// Also called from OnInitDialog when no print thread could be started. The code and the dialog
// handle are stored in the page first, because FailureThread reads them from there, and an earlier
// failure thread is waited for before its handle is replaced.
void CLightScribeProgressPage::OnBurnFailed(HRESULT code)
{
    if (!m_pManager)
        return;
    m_pManager->SetJobState(kLsJobEnded);
    m_pManager->SetOverride(0);
    m_bSuccess = FALSE;
    m_hrFailure = code;
    m_hDialog = GetParent();
    WaitForFailureThread();
    // The clean-up and the message run on their own thread, so the page answers at once.
    m_hFailureThread = CreateThread(nullptr, 0, FailureThread, this, CREATE_SUSPENDED, nullptr);
    // The new thread is created suspended so that the LabelFlash hold is released on this thread
    // before the clean-up begins.
    CloseLabelFlashDrive();
    if (m_hFailureThread)
        ResumeThread(m_hFailureThread);
}

DWORD WINAPI CLightScribeProgressPage::FailureThread(void* argument)
{
    auto* page = static_cast<CLightScribeProgressPage*>(argument);
    CLightScribeManager* manager = page->m_pManager;
    EndLsBurn(manager, FALSE);
    manager->ShowPrintFailure(page->m_hrFailure);
    // The page may have been left meanwhile; the dialog is still there.
    if (page->m_hDialog && ::IsWindow(page->m_hDialog))
        ::PostMessageW(page->m_hDialog, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

// Must not be called on the failure thread itself, which would wait for its own end. The wait has
// no limit and includes the time ShowPrintFailure takes. Clearing the handle makes a second call
// harmless.
void CLightScribeProgressPage::WaitForFailureThread()
{
    if (!m_hFailureThread)
        return;
    WaitForSingleObject(m_hFailureThread, INFINITE);
    CloseHandle(m_hFailureThread);
    m_hFailureThread = nullptr;
}

// While printing, the dialog stays open whatever the answer: Yes only requests the cancel, and
// closing has to wait until the burn reports its end. The Cancel button is then disabled so that
// the request is not repeated. Outside printing, closing is allowed only in the ended state, which
// a missing manager counts as.
BOOL CLightScribeProgressPage::OnQueryCancel()
{
    const int state = m_pManager ? m_pManager->GetJobState() : kLsJobEnded;
    if (state == kLsJobPrinting) {
        const int answer = MessageBoxFromId(MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND, IDS_LS_CANCEL_ASK);
        if (answer == IDYES) {
            m_pManager->RequestCancel();
            if (CPageDialog* dialog = PageDialogOf(*this))
                ::EnableWindow(dialog->GetDlgItem(IDCANCEL), FALSE);
        }
        return FALSE;
    }
    return state == kLsJobEnded;
}

// Returns the template id of the next page, chosen by the m_bSuccess that the burn's end handler
// left.
LRESULT CLightScribeProgressPage::OnWizardNext()
{
    return m_bSuccess ? IDD_LS_DONE : IDD_LS_FAILED;
}

// ---- Result pages ----

CLightScribeResultPage::CLightScribeResultPage(UINT templateId) : CScaledDialog(templateId) {}

// One class serves both result pages; the template id given to the constructor makes the
// difference.
BOOL CLightScribeResultPage::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    SetLsPicture(m_picture, this);
    return TRUE;
}
