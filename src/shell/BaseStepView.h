// The base of the wizard's step views: a form view on the skin background with the interface
// font, whose commands go first to the wizard step that owns it, and the step protocol through
// which the main frame says that the step is entered or left.
#pragma once
#include "base/Scoped.h"
#include "framework/FormView.h"

class CWizardStepBase;

class CBaseStepView : public CFormView {
    DECLARE_DYNAMIC(CBaseStepView)
public:
    explicit CBaseStepView(UINT templateId);
    ~CBaseStepView() override;

    // The step became current: reload everything shown from the document.
    virtual int OnEnterStep(int stepId);
    // The step is about to be left (or the document saved or closed): store the fields into the
    // document. A negative answer keeps the wizard on the step.
    virtual int OnLeaveStep(int flag);
    virtual int QueryReserved1();
    virtual BOOL QueryReserved2(int value);
    LRESULT NotifyFrame();
    LRESULT NotifyFrameValue(int value);

    void SetStepTarget(CWizardStepBase* target) { m_pStepTarget = target; }
    CWizardStepBase* GetStepTarget() const { return m_pStepTarget; }
    HFONT GetViewFont() const { return m_font; }

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    static void DeleteBitmapObject(CScopedBitmap* bitmap);
    static void ShowControls(HWND parent, const UINT* ids, int count, int showCommand);
    static void EnableControls(HWND parent, const UINT* ids, int count, BOOL enable);
    static void SetControlsText(HWND parent, const UINT* ids, int count, const wchar_t* text);
    static int AddComboString(HWND combo, const wchar_t* text);
    static int AddComboItem(HWND combo, const wchar_t* text, DWORD_PTR data);

protected:
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);

    CWizardStepBase* m_pStepTarget = nullptr;
    CScopedBitmap m_bmpBackground;
    CScopedFont m_font;

    DECLARE_MESSAGE_MAP()
};

// A plain view with the same command routing; no step uses it.
class CBaseTaskView : public CView {
    DECLARE_DYNCREATE(CBaseTaskView)
public:
    CBaseTaskView() = default;
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    void OnDraw(HDC) override {}

    CCmdTarget* m_pCmdTarget = nullptr;
};

// floor(height / display ratio x interface scale) of a font height.
LONG ScaleFontHeight(LONG height);
