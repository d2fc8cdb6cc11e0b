// The pages of the LightScribe print dialog: options (drive, quality, help, preview), progress
// of the burn, and the success and failure pages.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "output/LsPrintSession.h"
#include "uikit/BitmapStatic.h"
#include "uikit/HtmlCtrlPanel.h"
#include "uikit/PageDialog.h"
#include "uikit/ShiftAwareControls.h"

class CLightScribeManager;
class CQuilloryDoc;

// Templates and controls of the language resource library.
constexpr UINT IDD_LS_PRINT = 238;
constexpr UINT IDD_LS_OPTIONS = 237;
constexpr UINT IDD_LS_PROGRESS = 232;
constexpr UINT IDD_LS_DONE = 235;
constexpr UINT IDD_LS_FAILED = 236;
constexpr int IDC_LS_DRIVE_TEXT = 1124;
constexpr int IDC_LS_PICTURE = 1095;
constexpr int IDC_LS_DRIVE_CAPTION = 1166;
constexpr int IDC_LS_DRIVE_COMBO = 1122;
constexpr int IDC_LS_QUALITY_COMBO = 1121;
constexpr int IDC_LS_HELP = 1140;
constexpr int IDC_LS_STAGE1_TIME = 1063;
constexpr int IDC_LS_STAGE1_BAR = 1062;
constexpr int IDC_LS_STAGE2_TIME = 1067;
constexpr int IDC_LS_STAGE2_BAR = 1064;
constexpr UINT IDB_LS_PICTURE = 192;
constexpr UINT IDB_LS_PICTURE_LARGE = 290;

constexpr UINT IDS_LS_TIP_QUALITY = 20001;
constexpr UINT IDS_LS_TIP_DRIVE = 20002;
constexpr UINT IDS_LS_NEEDS_UPDATE = 20008;
constexpr UINT IDS_LS_CANCEL_ASK = 31269;
constexpr UINT IDS_LS_DRIVE_BUSY = 31294;
constexpr UINT IDS_LS_OVERRIDE_ASK = 31295;
constexpr UINT IDS_LS_PREVIEW = 31296;
constexpr UINT IDS_LS_QUALITY_FIRST = 31297; // 31297 to 31299: qualities 0 to 2
constexpr UINT IDS_LS_TITLE = 31309;
constexpr UINT IDS_LS_PREVIEW_UPDATE = 31313;
constexpr UINT IDS_LS_PREVIEW_ANYWAY = 31315;
constexpr UINT IDS_LS_DRIVE_OPEN_FAILED = 31327;

// "Printing" title of the error-message dialog.
constexpr UINT IDS_LS_PRINTING_TITLE = 31254;
// The media needs the print to ignore its check.
constexpr HRESULT QY_E_LS_PREVIEW_ONLY = static_cast<HRESULT>(0xC0041012);

// The LabelFlash driver's hold on the LightScribe drive: both programs' drivers see one drive.
BOOL OpenLabelFlashDrive(char letter);
void CloseLabelFlashDrive();
// The media-check thread's abort check: the LabelFlash driver has media in the drive.
void LabelFlashAbortCheck(CLightScribeManager* manager, int* abort);
// The drive record the LabelFlash driver keeps for the letter (status and media refreshed).
BOOL FindLabelFlashRecord(char letter, ULONG* status, ULONG* media);
// The end of a burn: once the print thread has finished the job, the drive's print, attempt and
// access brackets close (report: failures of the last two are shown), with closeLabelFlash the
// LabelFlash driver gives the drive back, the thread is stopped and the screen saver and power
// settings come back.
void EndLsBurn(CLightScribeManager* manager, BOOL report, BOOL closeLabelFlash = FALSE);
// Whether one of the codes that ask for a LightScribe software update.
BOOL IsLsUpdateCode(HRESULT code);
// "title - #0xCODE".
std::wstring LsCodeTitle(UINT titleId, HRESULT code);

class CLightScribeOptionsPage : public CScaledDialog {
    DECLARE_DYNAMIC(CLightScribeOptionsPage)
public:
    CLightScribeOptionsPage();
    ~CLightScribeOptionsPage() override;

    void SetManager(CLightScribeManager* manager, CQuilloryDoc* doc)
    {
        m_pManager = manager;
        m_pDoc = doc;
    }
    BOOL OnInitDialog() override;
    // Burn attempt (Next) and preview (Back); both stay on the page.
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

    // The wait panel while the disc is checked: ended with 2 when the result has come.
    CPanelDialog* GetWaitPanel() const { return m_pWaitPanel.get(); }
    void EndWaitPanel();
    CAutoWidthComboBox& GetQualityCombo() { return m_qualityCombo; }
    CAutoWidthComboBox& GetDriveCombo() { return m_driveCombo; }
    CShiftAwareButton& GetHelpButton() { return m_helpButton; }
    HWND GetToolTip() const { return m_hToolTip; }

protected:
    void FillDrives();
    void RunWaitPanel();
    void OnQualityChange();
    void OnDriveChange();
    void OnHelp();
    bool OnMediaCheckDone(WPARAM wp, LPARAM lp, LRESULT& result);
    void HandlePreviewResult(HRESULT code);
    bool OnDestroyPage(WPARAM wp, LPARAM lp, LRESULT& result);

    CBitmapStatic m_picture;
    CWnd m_driveCaption;
    CAutoWidthComboBox m_driveCombo;
    CAutoWidthComboBox m_qualityCombo;
    CShiftAwareButton m_helpButton;
    HWND m_hToolTip = nullptr;
    std::unique_ptr<CPanelDialog> m_pWaitPanel;
    std::vector<LsDriveRecord> m_drives;
    CLightScribeManager* m_pManager = nullptr;
    CQuilloryDoc* m_pDoc = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CLightScribeProgressPage : public CScaledDialog, public CLsProgressTarget {
    DECLARE_DYNAMIC(CLightScribeProgressPage)
public:
    CLightScribeProgressPage();
    ~CLightScribeProgressPage() override;

    void SetManager(CLightScribeManager* manager) { m_pManager = manager; }
    BOOL OnInitDialog() override;
    BOOL OnQueryCancel() override;
    LRESULT OnWizardNext() override;

    void ShowStageProgress(int stage, int percent, int remainingSeconds) override;
    void OnBurnSucceeded() override;
    void OnBurnFailed(HRESULT code) override;

    BOOL Succeeded() const { return m_bSuccess; }
    HRESULT GetFailure() const { return m_hrFailure; }
    // Waits for the failure's clean-up thread (it shows the code and then cancels the dialog).
    void WaitForFailureThread();
    // The time text as the page writes it.
    static std::wstring FormatTime(int seconds);

protected:
    bool OnProgressMessage(WPARAM wp, LPARAM lp, LRESULT& result);
    void SetBar(int barId, int& remembered, int percent);
    void SetTimeText(int textId, const std::wstring& text);
    static DWORD WINAPI FailureThread(void* page);

    int m_nPercent[2] = {-1, -1};
    BOOL m_bStageOneCompleted = FALSE;
    BOOL m_bSuccess = FALSE;
    HRESULT m_hrFailure = S_OK;
    HANDLE m_hFailureThread = nullptr;
    HWND m_hDialog = nullptr;
    CLightScribeManager* m_pManager = nullptr;
    UINT m_nEventMessage;

    DECLARE_MESSAGE_MAP()
};

// The success and failure pages: the picture only.
class CLightScribeResultPage : public CScaledDialog {
    DECLARE_DYNAMIC(CLightScribeResultPage)
public:
    explicit CLightScribeResultPage(UINT templateId);
    void SetManager(CLightScribeManager* manager) { m_pManager = manager; }
    BOOL OnInitDialog() override;

protected:
    CBitmapStatic m_picture;
    CLightScribeManager* m_pManager = nullptr;
};

class CLightScribeDonePage : public CLightScribeResultPage {
public:
    CLightScribeDonePage() : CLightScribeResultPage(IDD_LS_DONE) {}
    // Another disc: back to the options.
    LRESULT OnWizardNext() override { return IDD_LS_OPTIONS; }
};

class CLightScribeFailedPage : public CLightScribeResultPage {
public:
    CLightScribeFailedPage() : CLightScribeResultPage(IDD_LS_FAILED) {}
};
