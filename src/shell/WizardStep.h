// One step of the main frame's wizard: its view above a bottom bar with Back, Next and Print,
// inside a two-row pane splitter; and the main frame's two-column splitter.
#pragma once
#include "base/Scoped.h"
#include "framework/Dialog.h"
#include "framework/SplitterWnd.h"
#include "uikit/SkinButton.h"

class CBaseStepView;
struct CCreateContext;

// Sent to the owner of a step by the notifications of its view.
constexpr UINT WM_WIZARD_NOTIFY = WM_APP + 2584;

// Bottom-bar commands.
constexpr UINT ID_WIZARD_BACK = 1002;
constexpr UINT ID_WIZARD_NEXT = 1006;
constexpr UINT ID_WIZARD_PRINT = 1036;

// Steps, also the string ids of their titles.
constexpr int kStepChooseKind = 1001;
constexpr int kStepEditTracks = 1002;
constexpr int kStepLayout = 1003;
constexpr int kStepPrint = 1004;

// One bottom-bar button of a step. Only the tip is read; the rest describes the button's picture.
struct WizardButtonDef {
    UINT commandId;
    UINT bitmapId;
    UINT toolTipId;
    UINT reserved;
    const int* pair;
    wchar_t imagePath[260];
};
// Two per step and a spare pair.
extern const WizardButtonDef kWizardButtons[10];

class CWizardStepBase : public CCmdTarget {
    DECLARE_DYNAMIC(CWizardStepBase)
public:
    explicit CWizardStepBase(CWnd* owner = nullptr) : m_pOwner(owner) {}

    virtual BOOL Create(CSplitterWnd* parent, CCreateContext* context, UINT id);
    virtual CWnd* GetPane();
    virtual CBaseStepView* GetView();
    virtual int QueryReserved1();
    virtual BOOL QueryReserved2(int value);
    virtual int Activate(int stepId);
    virtual int Deactivate(int flag);
    virtual HRESULT Reserved1(int value);
    virtual LRESULT NotifyOwner();
    virtual LRESULT NotifyOwnerValue(int value);
    virtual LRESULT NotifyOwnerFlag(int value, BOOL flag);
    virtual HRESULT Reserved2(int value);
    virtual void SetReserved(int value);

    CWnd* GetOwner() const { return m_pOwner; }

protected:
    CWnd* m_pOwner;
    CWizardStepBase* m_pForward = nullptr;  // never set by the steps
};

// The bar under a step's view (template 111): its commands go to the view.
class CWizardBottomBar : public CDialog {
    DECLARE_DYNAMIC(CWizardBottomBar)
public:
    CWizardBottomBar();

    void SetCommandTarget(HWND target) { m_hTarget = target; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    // The dialog's OK and Cancel keys do not end a child bar.
    void OnOK() override {}
    void OnCancel() override {}

    QlrButton m_btnBack;
    QlrButton m_btnNext;
    QlrButton m_btnPrint;

protected:
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSize(WPARAM wp, LPARAM lp, LRESULT& result);
    void PlaceButtons();

    HWND m_hTarget = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The view above, the bottom bar (60 pixels) below, the border picture between them.
class CStepPaneSplitter : public CSplitterWnd {
    DECLARE_DYNAMIC(CStepPaneSplitter)
public:
    CStepPaneSplitter();
    void RecalcLayout() override;

protected:
    void OnDrawSplitter(HDC dc, ESplitType type, const RECT& rect) override;

    CScopedBitmap m_bmpBorder;
};

class CMainSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CMainSplitterWnd)
public:
    void RecalcLayout() override;
    // Shows the pane at the row and column, hiding the one there before.
    void ReplaceView(int row, int col, CWnd* pane);
    // The first entry's ideal size is cut so the others keep their minimum, then raised to its own.
    static void AdjustFirstIdeal(std::vector<RowColInfo>& infos);
};

class CWizardStep : public CWizardStepBase {
    DECLARE_DYNAMIC(CWizardStep)
public:
    CWizardStep(CWnd* owner, const CRuntimeClass* viewClass, int stepId, const WizardButtonDef* buttons);
    ~CWizardStep() override;

    BOOL Create(CSplitterWnd* parent, CCreateContext* context, UINT id) override;
    CWnd* GetPane() override;
    CBaseStepView* GetView() override { return m_pView; }
    int QueryReserved1() override;
    BOOL QueryReserved2(int value) override;
    int Activate(int stepId) override;
    int Deactivate(int flag) override;

    int GetStepId() const { return m_nStepId; }
    const std::wstring& GetTitle() const { return m_strTitle; }
    CWizardBottomBar& GetBottomBar() { return m_wndBottomBar; }

protected:
    int m_nStepId;
    const WizardButtonDef* m_pButtons;
    const CRuntimeClass* m_pViewClass;
    CBaseStepView* m_pView = nullptr;
    CWizardBottomBar m_wndBottomBar;
    CStepPaneSplitter m_wndPane;
    std::wstring m_strTitle;
};
