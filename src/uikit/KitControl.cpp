/*
 * Links an object to an existing dialog control and hands it the parent's messages about that
 * control. Set-up runs once per window, from SubclassWindow or from the first message that reaches
 * WindowProc, and ends by hooking the parent. ParentProc then offers the matching messages to
 * OnChildNotify. The hook carries the object's address, so it has to be gone before the object is.
 */
#include "uikit/KitControl.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CKitControl, CWnd)

CKitControl::~CKitControl()
{
    UnhookParent();
}

BOOL CKitControl::SubclassWindow(HWND wnd)
{
    if (!CWnd::SubclassWindow(wnd))
        return FALSE;
    EnsureSetUp();
    return TRUE;
}

BOOL CKitControl::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return item ? SubclassWindow(item) : FALSE;
}

void CKitControl::EnsureSetUp()
{
    if (m_bSetUp || !m_hWnd)
        return;
    // Set before the work below: style changes made in PreSubclassWindow send messages back
    // through WindowProc, which would otherwise start the set-up again.
    m_bSetUp = TRUE;
    PreSubclassWindow();
    HookParent();
}

LRESULT CKitControl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Clearing the flag lets the object take over another window later. WM_DESTROY is left out
    // below so that a dying window is not set up.
    if (message == WM_NCDESTROY) {
        UnhookParent();
        m_bSetUp = FALSE;
    } else if (message != WM_DESTROY) {
        EnsureSetUp();
    }
    return CWnd::WindowProc(message, wp, lp);
}

BOOL CKitControl::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

void CKitControl::HookParent()
{
    HWND parent = ::GetParent(m_hWnd);
    // For a popup GetParent gives the owner, so only a WS_CHILD window hooks it.
    if (!parent || !(GetStyle() & WS_CHILD))
        return;
    // comctl32's subclass chain lets every control on one parent hook it independently.
    if (SetWindowSubclass(parent, &CKitControl::ParentProc, reinterpret_cast<UINT_PTR>(this), 0))
        m_hHookedParent = parent;
}

void CKitControl::UnhookParent()
{
    if (m_hHookedParent && ::IsWindow(m_hHookedParent))
        RemoveWindowSubclass(m_hHookedParent, &CKitControl::ParentProc, reinterpret_cast<UINT_PTR>(this));
    m_hHookedParent = nullptr;
}

LRESULT CALLBACK CKitControl::ParentProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR)
{
    auto* self = reinterpret_cast<CKitControl*>(id);
    HWND from = nullptr;
    switch (message) {
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // For a menu hwndItem holds a menu handle, not a window.
        if (dis && dis->CtlType != ODT_MENU)
            from = dis->hwndItem;
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        from = reinterpret_cast<HWND>(lp);
        break;
    case WM_NOTIFY:
        if (lp)
            from = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(wnd, &CKitControl::ParentProc, id);
        self->m_hHookedParent = nullptr;
        return DefSubclassProc(wnd, message, wp, lp);
    default:
        break;
    }
    if (from && from == self->m_hWnd) {
        LRESULT result = 0;
        if (self->OnChildNotify(message, wp, lp, &result))
            return result;
    }
    return DefSubclassProc(wnd, message, wp, lp);
}

// Both corners are mapped in one call, as a rectangle, so left and right stay in order under a
// mirrored parent. Without a parent the result stays in screen coordinates.
RECT ChildRectInParent(HWND child)
{
    RECT rc = {};
    ::GetWindowRect(child, &rc);
    HWND parent = ::GetParent(child);
    if (parent)
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
