/*
 * Takes a LightScribe burn from the finished media check to the progress page, and stops it if the
 * dialog is destroyed midway. SetManager hands the manager and document in first, and the pages
 * work on the same manager. When WM_LS_MEDIACHECK_DONE arrives, the HRESULT it carries decides
 * whether the burn starts, the user is asked first, or the failure is reported and the LabelFlash
 * driver's hold on the drive ends. StartPrint passes the document's settings to the manager before
 * it starts the print and switches the page. The remaining handlers keep the drive text, scaling
 * and page in step with the window.
 */
#include "output/LightScribePrintDlg.h"

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "output/LightScribeManager.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "uikit/ErrorMessageDlg.h"
#include "uikit/SkinEnvironment.h"

IMPLEMENT_DYNAMIC(CLightScribePrintDlg, CPageDialog)


BEGIN_MESSAGE_MAP(CLightScribePrintDlg, CPageDialog)
    ON_MESSAGE(WM_LS_MEDIACHECK_DONE, &CLightScribePrintDlg::OnMediaCheckDone)
    ON_MESSAGE(WM_SHOWWINDOW, &CLightScribePrintDlg::OnShowWindowMsg)
    ON_MESSAGE(WM_MOVE, &CLightScribePrintDlg::OnMoveMsg)
    ON_MESSAGE(WM_DESTROY, &CLightScribePrintDlg::OnDestroyDlg)
END_MESSAGE_MAP()

CLightScribePrintDlg::CLightScribePrintDlg(CWnd* parent) : CPageDialog(IDD_LS_PRINT, parent)
{
    // The order of these calls fixes the page indexes: StartPrint opens the progress page as index
    // 1, so a page inserted before it would be shown instead.
    AddPage(&m_optionsPage, IDD_LS_OPTIONS);
    AddPage(&m_progressPage, IDD_LS_PROGRESS);
    AddPage(&m_donePage, IDD_LS_DONE);
    AddPage(&m_failedPage, IDD_LS_FAILED);
}

CLightScribePrintDlg::~CLightScribePrintDlg()
{
    // The failure thread works on m_progressPage, so it must have ended before the members are
    // destroyed.
    m_progressPage.WaitForFailureThread();
}

// Both pointers are borrowed: the dialog doesn't delete them, so they must outlive it. Either may
// be null; the handlers below test the manager, and StartPrint has defaults for a missing
// document.
void CLightScribePrintDlg::SetManager(CLightScribeManager* manager, CQuilloryDoc* doc)
{
    m_pManager = manager;
    m_pDoc = doc;
    m_optionsPage.SetManager(manager, doc);
    m_progressPage.SetManager(manager);
    m_donePage.SetManager(manager);
    m_failedPage.SetManager(manager);
}

BOOL CLightScribePrintDlg::OnInitDialog()
{
    CPageDialog::OnInitDialog();
    m_cancelButton.SubclassDlgItem(IDCANCEL, this);
    m_backButton.SubclassDlgItem(kIdWizardBack, this);
    // The tab targets are given as functions rather than window handles, because the options page
    // may have no window yet; the lookup then yields null.
    auto optionsItem = [this](int id) -> HWND { return m_optionsPage.IsWindow() ? m_optionsPage.GetDlgItem(id) : nullptr; };
    m_cancelButton.SetTabTargets([optionsItem] { return optionsItem(IDC_LS_QUALITY_COMBO); }, nullptr);
    m_backButton.SetTabTargets(nullptr, [optionsItem] { return optionsItem(IDC_LS_HELP); });
    if (GetDlgItem(IDC_LS_DRIVE_TEXT))
        m_driveText.SubclassDlgItem(IDC_LS_DRIVE_TEXT, this);
    ShowDriveText();
    return TRUE;
}

// Hides the text when the feature flag for two drive combo boxes is set or no drive is listed. An
// index out of range or a drive whose record isn't ok leaves the text empty but visible.
void CLightScribePrintDlg::ShowDriveText()
{
    if (!m_driveText.IsWindow())
        return;
    const CQuilloryApp* app = GetQuilloryApp();
    const BOOL dual = app && app->GetFeatures().dualLsDriveComboBox;
    const std::vector<LsDriveRecord> drives = m_pManager ? m_pManager->GetDrives() : std::vector<LsDriveRecord>();
    if (dual || drives.empty()) {
        m_driveText.ShowWindow(SW_HIDE);
        return;
    }
    char letter = 0;
    // The manager can't be null here: without one the list is empty and the method has already
    // returned.
    const int current = m_pManager->GetCurrentDrive(&letter);
    std::wstring text;
    if (current >= 0 && current < static_cast<int>(drives.size()) && drives[current].ok) {
        const std::wstring letterText(1, static_cast<wchar_t>(static_cast<unsigned char>(letter)));
        text = FormatMessageText(L"%s:\\ %s", {letterText, drives[current].displayName});
    }
    m_driveText.SetWindowText(text.c_str());
}

bool CLightScribePrintDlg::OnShowWindowMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // wp is nonzero when the window is being shown; hiding leaves the scaling and its fonts as
    // they are.
    if (wp) {
        // A fresh pass each time the dialog is shown; the options page rescales itself.
        auto scaling = std::make_unique<CDialogScaling>();
        scaling->ComputeFactors(m_hWnd, GetUiInterfaceScale());
        std::vector<HWND> skip;
        if (m_optionsPage.IsWindow())
            skip.push_back(m_optionsPage.m_hWnd);
        scaling->ScaleWindow(m_hWnd, GetUiDisplayRatio(), GetUiInterfaceScale(), &skip);
        // The fonts of the last pass go only now that no control uses them.
        m_pShowScaling = std::move(scaling);
    }
    result = DefWindowProc(WM_SHOWWINDOW, wp, lp);
    return true;
}

bool CLightScribePrintDlg::OnMoveMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // Windows sends no WM_MOVE to a child whose position within its parent is unchanged, so the
    // active page is told here. The coordinates passed on are the dialog's, not the page's.
    if (CScaledDialog* page = GetActivePage())
        if (page->IsWindow())
            page->SendMessage(WM_MOVE, wp, lp);
    result = DefWindowProc(WM_MOVE, wp, lp);
    return true;
}

bool CLightScribePrintDlg::OnDestroyDlg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // Ended from outside while the disc burns (the print view does so when the drive goes):
    // the burn is stopped with the dialog; the manager waits for the server aside, so the
    // window goes at once.
    if (m_pManager && m_pManager->GetJobState() == kLsJobPrinting) {
        m_pManager->SetJobState(kLsJobEnded);
        m_pManager->SetOverride(0);
        CloseLabelFlashDrive();
        m_pManager->StopBurn();
    }
    // Done on each destruction, whether or not a burn was running, so the application's flag can't
    // outlast the dialog.
    if (CQuilloryApp* app = GetQuilloryApp())
        app->SetFlags(0, kAppFlagBurning);
    return CPageDialog::OnDestroyMsg(wp, lp, result);
}

// Receives the media check's HRESULT in wp. Exactly S_OK starts the burn; another success code
// such as S_FALSE would go down the reporting path. The wait panel is ended first, before a
// message box or the progress page appears. Outcomes that start no burn close the LabelFlash
// drive, while StartPrint leaves it held for the burn.
bool CLightScribePrintDlg::OnMediaCheckDone(WPARAM wp, LPARAM, LRESULT& result)
{
    result = 0;
    m_optionsPage.EndWaitPanel();
    if (!m_pManager)
        return true;
    const HRESULT code = static_cast<HRESULT>(wp);
    if (code == S_OK) {
        OutputDebugStringW(L"LightScribe media is ok.\r\n");
        StartPrint(0);
        return true;
    }
    const std::wstring title = LsCodeTitle(IDS_LS_TITLE, code);
    if (code == QY_E_LS_OVERRIDE) {
        const std::wstring message = LoadResString(IDS_LS_OVERRIDE_ASK);
        CErrorMessageDlg dialog(message.c_str(), title.c_str(), TRUE, TRUE, FALSE, TRUE);
        const INT_PTR answer = dialog.DoModal();
        // The second button burns despite the check, with override flag 1; the first runs the
        // update command and any other answer just gives up.
        if (answer == kErrorButton2Result) {
            StartPrint(1);
            return true;
        }
        if (answer == kErrorButton1Result)
            m_pManager->RunUpdateCommand(TRUE);
        CloseLabelFlashDrive();
        return true;
    }
    m_pManager->EndAttempt(FALSE);
    if (IsLsUpdateCode(code)) {
        const std::wstring message = LoadResString(IDS_LS_NEEDS_UPDATE);
        CErrorMessageDlg dialog(message.c_str(), title.c_str(), TRUE, FALSE, FALSE, TRUE);
        if (dialog.DoModal() == kErrorButton1Result)
            m_pManager->RunUpdateCommand(TRUE);
    } else {
        ShowLsErrorCode(code, TRUE);
    }
    CloseLabelFlashDrive();
    return true;
}

// Needs a manager, which OnMediaCheckDone has checked. Quality, label mode and override are set
// before BeginPrint so that the print starts with them. Without a document, quality 1 and label
// mode 0 are used.
void CLightScribePrintDlg::StartPrint(LONG overrideFlag)
{
    m_pManager->BeginAccess();
    m_pManager->SetPrintQuality(m_pDoc ? m_pDoc->m_nLsPrintQuality : 1);
    m_pManager->SetLabelMode(m_pDoc ? m_pDoc->m_nLsLabelMode : 0);
    m_pManager->SetOverride(overrideFlag);
    m_pManager->BeginPrint(FALSE);
    m_pManager->SetJobState(kLsJobPrinting);
    SetActivePage(1);
}
