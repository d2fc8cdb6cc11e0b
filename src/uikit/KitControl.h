// Base of the kit's controls that are laid over a control of a dialog template: set-up work when
// the control is subclassed, and the parent's messages about the control (owner drawing, colour
// queries, notifications) handed back to it, as the control classes expect.
#pragma once
#include "framework/Wnd.h"

class CKitControl : public CWnd {
    DECLARE_DYNAMIC(CKitControl)
public:
    CKitControl() = default;
    ~CKitControl() override;

    // Hide the base's so that the set-up runs at once; a control linked through the base's
    // (DDX_Control) is set up at its first message or operation instead.
    BOOL SubclassWindow(HWND wnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

protected:
    // The style changes a class makes to the control it takes over.
    virtual void PreSubclassWindow() {}
    // WM_DRAWITEM, WM_CTLCOLOR... and WM_NOTIFY the parent got from this control. TRUE when
    // handled; result is then the parent's answer.
    virtual BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    void EnsureSetUp();

private:
    void HookParent();
    void UnhookParent();
    static LRESULT CALLBACK ParentProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR data);

    BOOL m_bSetUp = FALSE;
    HWND m_hHookedParent = nullptr;
};

// The parent's rectangle under a child, in the parent's client coordinates.
RECT ChildRectInParent(HWND child);
