/*
 * Colours an edit control by answering its colour requests, and forces repaints where the control
 * might redraw only part of itself. SetColor and SetTransparent store what OnChildNotify hands
 * out. Selection, key, focus and mouse-button messages invalidate the edit before the default
 * processing, while scrolling invalidates the parent's area beneath it afterwards. The messages to
 * the parent carry no parameters, so they do not tell it which edit sent them.
 */
#include "uikit/ColorEdit.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CColorEdit, CKitControl)

BEGIN_MESSAGE_MAP(CColorEdit, CKitControl)
    ON_MESSAGE(WM_VSCROLL, &CColorEdit::OnVScroll)
    ON_MESSAGE(WM_MOUSEWHEEL, &CColorEdit::OnMouseWheel)
    ON_MESSAGE(EM_SETSEL, &CColorEdit::OnSetSel)
    ON_MESSAGE(WM_KEYDOWN, &CColorEdit::OnKeyDown)
    ON_MESSAGE(WM_SETFOCUS, &CColorEdit::OnSetFocus)
    ON_MESSAGE(WM_KILLFOCUS, &CColorEdit::OnKillFocus)
    ON_MESSAGE(WM_LBUTTONDOWN, &CColorEdit::OnLButtonDown)
    ON_MESSAGE(WM_LBUTTONUP, &CColorEdit::OnLButtonUp)
END_MESSAGE_MAP()

CColorEdit::CColorEdit() : m_brBackground(CreateSolidBrush(RGB(255, 255, 255))) {}

void CColorEdit::PreSubclassWindow()
{
    // The low word is the left margin and the high word the right, 3 pixels each.
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(3, 3));
}

void CColorEdit::SetColor(const wchar_t* key, COLORREF color)
{
    if (!key)
        return;
    // The comparison is case-sensitive, so "text" changes nothing.
    if (wcscmp(key, L"Text") == 0)
        m_crText = color;
    else if (wcscmp(key, L"Background") == 0)
        m_crBackground = color;
    else
        return;
    if (m_hWnd)
        Invalidate();
}

void CColorEdit::SetTransparent(BOOL transparent)
{
    m_bTransparent = transparent;
    if (m_hWnd)
        Invalidate();
}

BOOL CColorEdit::OnChildNotify(UINT message, WPARAM wp, LPARAM, LRESULT* result)
{
    // A read-only or disabled edit asks with WM_CTLCOLORSTATIC, so both messages are needed to
    // keep its colours.
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
        return FALSE;
    HDC dc = reinterpret_cast<HDC>(wp);
    ::SetTextColor(dc, m_crText);
    if (m_bTransparent) {
        SetBkMode(dc, TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    } else {
        // The edit paints with this brush after the call returns, so the member holds it until the
        // next opaque request replaces it.
        m_brBackground.Reset(CreateSolidBrush(m_crBackground));
        SetBkColor(dc, m_crBackground);
        *result = reinterpret_cast<LRESULT>(m_brBackground.Get());
    }
    return TRUE;
}

LRESULT CColorEdit::InvalidateAndDefault(UINT message, WPARAM wp, LPARAM lp)
{
    Invalidate();
    return DefWindowProc(message, wp, lp);
}

void CColorEdit::InvalidateParentUnder() const
{
    // A transparent edit is drawn over the parent: the parent has to paint there again.
    HWND parent = GetParent();
    if (!parent)
        return;
    // The transparency flag is not checked, so scrolling an opaque edit repaints the parent here
    // too.
    RECT rc = ChildRectInParent(m_hWnd);
    ::InvalidateRect(parent, &rc, FALSE);
}

bool CColorEdit::OnVScroll(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_VSCROLL, wp, lp);
    InvalidateParentUnder();
    return true;
}

bool CColorEdit::OnMouseWheel(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_MOUSEWHEEL, wp, lp);
    InvalidateParentUnder();
    return true;
}

bool CColorEdit::OnSetSel(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = InvalidateAndDefault(EM_SETSEL, wp, lp);
    return true;
}

bool CColorEdit::OnKeyDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // The default runs first, so a Delete or arrow key has taken effect when the parent hears of
    // it. A typed character comes later with WM_CHAR and is not in the text yet.
    result = InvalidateAndDefault(WM_KEYDOWN, wp, lp);
    ::SendMessageW(GetParent(), WM_COLOREDIT_KEYDOWN, 0, 0);
    return true;
}

bool CColorEdit::OnSetFocus(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = InvalidateAndDefault(WM_SETFOCUS, wp, lp);
    return true;
}

bool CColorEdit::OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // The notice to the parent is posted, so it is handled after this focus message has been dealt
    // with.
    result = InvalidateAndDefault(WM_KILLFOCUS, wp, lp);
    ::PostMessageW(GetParent(), WM_COLOREDIT_KILLFOCUS, 0, 0);
    return true;
}

bool CColorEdit::OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = InvalidateAndDefault(WM_LBUTTONDOWN, wp, lp);
    return true;
}

bool CColorEdit::OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = InvalidateAndDefault(WM_LBUTTONUP, wp, lp);
    return true;
}
