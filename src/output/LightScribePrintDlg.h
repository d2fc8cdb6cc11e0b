// The modal paged dialog that burns the current label onto a LightScribe disc: options, a disc
// check behind a wait panel, the update offer, the burn with its progress, and the result.
#pragma once
#include <windows.h>

#include <memory>

#include "output/LightScribePages.h"

class CLightScribePrintDlg : public CPageDialog {
    DECLARE_DYNAMIC(CLightScribePrintDlg)
public:
    explicit CLightScribePrintDlg(CWnd* parent = nullptr);
    ~CLightScribePrintDlg() override;

    // Before DoModal.
    void SetManager(CLightScribeManager* manager, CQuilloryDoc* doc);
    BOOL OnInitDialog() override;

    // The print on the checked disc (on the dialog): override flag for the server's media check.
    void StartPrint(LONG overrideFlag);

    CLightScribeOptionsPage& GetOptionsPage() { return m_optionsPage; }
    CLightScribeProgressPage& GetProgressPage() { return m_progressPage; }
    CLightScribeDonePage& GetDonePage() { return m_donePage; }
    CLightScribeFailedPage& GetFailedPage() { return m_failedPage; }
    CLightScribeManager* GetManager() const { return m_pManager; }

protected:
    bool OnMediaCheckDone(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnShowWindowMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMoveMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroyDlg(WPARAM wp, LPARAM lp, LRESULT& result);
    void ShowDriveText();

    CWnd m_driveText;
    CLightScribeOptionsPage m_optionsPage;
    CLightScribeProgressPage m_progressPage;
    CLightScribeDonePage m_donePage;
    CLightScribeFailedPage m_failedPage;
    CShiftAwareButton m_cancelButton;
    CShiftAwareButton m_backButton;
    CLightScribeManager* m_pManager = nullptr;
    CQuilloryDoc* m_pDoc = nullptr;
    // The fonts of the rescale pass made when the dialog was last shown.
    std::unique_ptr<CDialogScaling> m_pShowScaling;

    DECLARE_MESSAGE_MAP()
};
