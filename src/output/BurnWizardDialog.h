// The modal wizard that burns the label handed to the LabelFlash driver onto a disc: information,
// options (speed, radii, level, preview), progress of the burn on a worker thread, and the result.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "output/BurnWizardIds.h"
#include "uikit/KWTDialog.h"

class CLabelFlashDriver;
class CBurnWizardDialog;

// Posted by the burn's worker thread when the burn ended; the wizard moves on as with Next.
constexpr UINT WM_BURN_FINISHED = WM_USER + 512;
constexpr int kBurnPageCount = 4;

// One page of the wizard: a child dialog made from its template on first show.
class CBurnPage : public CDialog {
    DECLARE_DYNAMIC(CBurnPage)
public:
    CBurnPage(UINT templateId, int index, CBurnWizardDialog* owner);
    ~CBurnPage() override;

    // The page is about to be shown; FALSE keeps the previous page.
    virtual BOOL OnActivate() { return TRUE; }
    // The page is about to be left; FALSE keeps it.
    virtual BOOL OnLeave() { return TRUE; }
    // Whether the dialog may close.
    virtual BOOL OnQueryCancel() { return TRUE; }
    virtual BOOL OnReserved() { return TRUE; }
    // The Preview button on this page.
    virtual BOOL OnPreview() { return TRUE; }

    // Creates the window (the wizard as parent) and gives it its rescale pass.
    BOOL CreatePage();

    // Enter and Escape inside a page never end it.
    void OnOK() override {}
    void OnCancel() override {}

    int GetIndex() const { return m_nIndex; }
    CBurnWizardDialog* GetOwner() const { return m_pOwner; }
    void GetScaleFactors(double* xFactor, double* yFactor) const { m_scaling.GetScaleFactors(xFactor, yFactor); }

protected:
    // The owner's driver, or null.
    CLabelFlashDriver* Driver() const;
    void SetItemText(int id, const std::wstring& text) const;

    UINT m_nTemplateId;
    int m_nIndex;
    CBurnWizardDialog* m_pOwner;
    CDialogScaling m_scaling;
};

class CBurnWizardDialog : public CKWTDialog {
    DECLARE_DYNAMIC(CBurnWizardDialog)
public:
    // The application's LabelFlash driver unless another is given.
    explicit CBurnWizardDialog(CWnd* parent = nullptr, CLabelFlashDriver* driver = nullptr);
    ~CBurnWizardDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    // An index outside 1 to 4 shows page 1. FALSE when the current page refused to be left or
    // the new one could not be created or activated.
    BOOL ShowPage(int index);

    CLabelFlashDriver* GetDriver() const { return m_pDriver; }
    int GetCurrentPageIndex() const { return m_nCurrentPage; }
    // Pages 1 to 4; null before the initialisation and after the window's end.
    CBurnPage* GetPage(int index) const;
    HRESULT GetBurnResult() const { return m_hrBurn; }
    BOOL HasSession() const { return m_bSession; }
    const RECT& GetPageRect() const { return m_rcPage; }
    HWND GetToolTip(int id) const { return id == IDC_BURN_PREVIEW ? m_hTipPreview : m_hTipNext; }

protected:
    void OnNext();
    // The page that follows the current one, as Next and the burn's end report move on.
    void Advance();
    void OnPreview();
    bool OnBurnFinished(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnShowWindowMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnPowerBroadcast(WPARAM wp, LPARAM lp, LRESULT& result);

    // Buttons, texts and tool tips for a page.
    void SetButtons(int index);
    // Session, media information and media question; TRUE to go on to the options.
    BOOL CheckMedia();
    // Ends the session opened by the media check and gives the drive back.
    void EndSessionAndRelease();
    HWND MakeToolTip(HWND button, const std::wstring& text);
    void SetToolTipText(HWND tip, HWND button, const std::wstring& text);

    CLabelFlashDriver* m_pDriver;
    std::unique_ptr<CBurnPage> m_pages[kBurnPageCount];
    RECT m_rcPage = {7, 7, 196, 155};
    HWND m_hTipPreview = nullptr;
    HWND m_hTipNext = nullptr;
    CWnd m_btnPreview;
    CWnd m_btnNext;
    int m_nCurrentPage = 0;
    BOOL m_bSession = FALSE;
    HRESULT m_hrBurn = E_NOTIMPL;
    // The first page had its own pass when it was made; the dialog's pass leaves it alone.
    HWND m_hNoRescale = nullptr;

    DECLARE_MESSAGE_MAP()
};

// A button text cut to 9 characters followed by "..." when it is longer.
std::wstring CutButtonText(const std::wstring& text);
