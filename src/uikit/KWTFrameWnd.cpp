#include "uikit/KWTFrameWnd.h"

#include "uikit/KWTDialog.h"
#include "uikit/SkinEnvironment.h"

#include <windowsx.h>

IMPLEMENT_DYNCREATE(CKWTFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CKWTFrameWnd, CFrameWnd)
    ON_MESSAGE(WM_NCPAINT, &CKWTFrameWnd::OnNcPaint)
    ON_MESSAGE(WM_NCCALCSIZE, &CKWTFrameWnd::OnNcCalcSize)
    ON_MESSAGE(WM_NCHITTEST, &CKWTFrameWnd::OnNcHitTest)
    ON_MESSAGE(WM_NCMOUSEMOVE, &CKWTFrameWnd::OnNcMouseMove)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CKWTFrameWnd::OnNcLButtonDown)
    ON_MESSAGE(WM_LBUTTONUP, &CKWTFrameWnd::OnLButtonUp)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, &CKWTFrameWnd::OnNcLButtonDblClk)
    ON_MESSAGE(WM_NCRBUTTONDOWN, &CKWTFrameWnd::OnNcRButtonDown)
    ON_MESSAGE(WM_NCACTIVATE, &CKWTFrameWnd::OnNcActivate)
    ON_MESSAGE(WM_SETTEXT, &CKWTFrameWnd::OnSetText)
    ON_MESSAGE(WM_SIZE, &CKWTFrameWnd::OnSizeSkin)
    ON_MESSAGE(WM_GETMINMAXINFO, &CKWTFrameWnd::OnGetMinMaxInfo)
END_MESSAGE_MAP()

namespace {

POINT PointOf(LPARAM lp)
{
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

CKWTFrameWnd::CKWTFrameWnd() : m_bSkinOn(IsSkinFrameEnabled())
{
}

CKWTFrameWnd::~CKWTFrameWnd() = default;

int CKWTFrameWnd::GetSystemMetrics(int index)
{
    return CKWTDialog::GetSystemMetrics(index);
}

int CKWTFrameWnd::OnCreate(const CREATESTRUCTW* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_bSkinOn)
        return 0;
    // The non-client area is the skin's alone; a menu bar belongs in the client area.
    if (HMENU menu = ::GetMenu(m_hWnd)) {
        ::SetMenu(m_hWnd, nullptr);
        DestroyMenu(menu);
    }
    ModifyStyle(WS_CAPTION, 0);
    RECT rc = {0, 0, 0, 0};
    AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    m_skin.m_rcMargins = RECT{-rc.left, -rc.top, rc.right, rc.bottom};
    // The pieces first: the icon takes the size of the set in use.
    m_skin.LoadPieces();
    if (!m_skin.LoadAppIcon())
        return -1;
    m_skin.MakeCaptionFont();
    m_skin.SetInitialised();
    GetWindowRect(&rc);
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return 0;
}

LRESULT CKWTFrameWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_COMMAND && HIWORD(wp) == 0 && LOWORD(wp) >= 0xF000) {
        PostMessage(WM_SYSCOMMAND, LOWORD(wp), 0x00040011);
        return 0;
    }
    return CFrameWnd::WindowProc(message, wp, lp);
}

void CKWTFrameWnd::ShowSystemMenu(POINT screen)
{
    HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (!menu)
        return;
    for (UINT id : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
        EnableMenuItem(menu, id, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    GetWindowPlacement(m_hWnd, &wp);
    if (wp.showCmd == SW_SHOWMAXIMIZED) {
        for (UINT id : {SC_MOVE, SC_SIZE, SC_MAXIMIZE})
            EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
    } else if (IsIconic(m_hWnd)) {
        for (UINT id : {SC_MOVE, SC_SIZE, SC_MINIMIZE})
            EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
    } else {
        EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    }
    TrackPopupMenu(menu, 0, screen.x, screen.y, 0, m_hWnd, nullptr);
    PostMessage(WM_NULL);
}

bool CKWTFrameWnd::OnNcPaint(WPARAM, LPARAM, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    m_skin.OnNcPaint(m_hWnd);
    result = 0;
    return true;
}

bool CKWTFrameWnd::OnNcCalcSize(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    RECT* proposed = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
    m_skin.OnNcCalcSize(m_hWnd, proposed);
    result = DefWindowProc(WM_NCCALCSIZE, wp, lp);
    return true;
}

bool CKWTFrameWnd::OnNcHitTest(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    result = m_skin.OnNcHitTest(m_hWnd, PointOf(lp), DefWindowProc(WM_NCHITTEST, wp, lp));
    return true;
}

bool CKWTFrameWnd::OnNcMouseMove(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    m_skin.OnNcMouseMove(m_hWnd, PointOf(lp));
    result = DefWindowProc(WM_NCMOUSEMOVE, wp, lp);
    return true;
}

bool CKWTFrameWnd::OnNcLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    result = 0;
    const int code = m_skin.OnNcLButtonDown(m_hWnd, static_cast<UINT>(wp), PointOf(lp));
    if (code == kCaptionIcon) {
        POINT origin = {0, 0};
        ClientToScreen(m_hWnd, &origin);
        ShowSystemMenu(origin);
        return true;
    }
    // As in the dialog: the default's move loop would swallow the button's release.
    if (code == kCaptionNone)
        result = DefWindowProc(WM_NCLBUTTONDOWN, wp, lp);
    return true;
}

bool CKWTFrameWnd::OnLButtonUp(WPARAM, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.OnLButtonUp(m_hWnd, PointOf(lp)))
        return false;
    result = 0;
    return true;
}

bool CKWTFrameWnd::OnNcLButtonDblClk(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = 0;
    if (wp != HTCAPTION)
        return true;
    const POINT pt = PointOf(lp);
    if (CaptionPressTest(SkinWindowKind::Frame, m_skin.Geometry(m_hWnd), pt) == kCaptionIcon) {
        PostMessage(WM_CLOSE);
        return true;
    }
    if (const UINT command = m_skin.DoubleClickCommand(m_hWnd, pt))
        PostMessage(WM_SYSCOMMAND, command, 0);
    return true;
}

bool CKWTFrameWnd::OnNcRButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    const POINT pt = PointOf(lp);
    if (wp == HTCAPTION && CaptionPressTest(SkinWindowKind::Frame, m_skin.Geometry(m_hWnd), pt) == kCaptionNone)
        ShowSystemMenu(pt);
    result = DefWindowProc(WM_NCRBUTTONDOWN, wp, lp);
    return true;
}

bool CKWTFrameWnd::OnNcActivate(WPARAM, LPARAM, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    result = TRUE;
    return true;
}

bool CKWTFrameWnd::OnSetText(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    result = DefWindowProc(WM_SETTEXT, wp, lp);
    m_skin.OnNcPaint(m_hWnd);
    return true;
}

void CKWTFrameWnd::SizeSkin(UINT type, int cx, int cy)
{
    if (m_bSkinOn)
        m_skin.OnSize(m_hWnd, type, cx, cy);
}

bool CKWTFrameWnd::OnSizeSkin(WPARAM wp, LPARAM lp, LRESULT& result)
{
    SizeSkin(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    return CFrameWnd::OnSizeMsg(wp, lp, result);
}

bool CKWTFrameWnd::OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    SkinGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
    result = DefWindowProc(WM_GETMINMAXINFO, wp, lp);
    return true;
}
