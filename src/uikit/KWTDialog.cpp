#include "uikit/KWTDialog.h"

#include "uikit/SkinEnvironment.h"

#include <windowsx.h>

IMPLEMENT_DYNAMIC(CKWTDialog, CDialog)

BEGIN_MESSAGE_MAP(CKWTDialog, CDialog)
    ON_MESSAGE(WM_NCPAINT, &CKWTDialog::OnNcPaint)
    ON_MESSAGE(WM_NCCALCSIZE, &CKWTDialog::OnNcCalcSize)
    ON_MESSAGE(WM_NCHITTEST, &CKWTDialog::OnNcHitTest)
    ON_MESSAGE(WM_NCMOUSEMOVE, &CKWTDialog::OnNcMouseMove)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CKWTDialog::OnNcLButtonDown)
    ON_MESSAGE(WM_LBUTTONUP, &CKWTDialog::OnLButtonUp)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, &CKWTDialog::OnNcLButtonDblClk)
    ON_MESSAGE(WM_NCACTIVATE, &CKWTDialog::OnNcActivate)
    ON_MESSAGE(WM_SETTEXT, &CKWTDialog::OnSetText)
    ON_MESSAGE(WM_SIZE, &CKWTDialog::OnSize)
    ON_MESSAGE(WM_GETMINMAXINFO, &CKWTDialog::OnGetMinMaxInfo)
    ON_MESSAGE(WM_SHOWWINDOW, &CKWTDialog::OnShowWindow)
END_MESSAGE_MAP()

namespace {

POINT PointOf(LPARAM lp)
{
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

void SkinGetMinMaxInfo(MINMAXINFO* info)
{
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const SIZE screen = {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    SkinMaxInfo(work, screen, info);
}

CKWTDialog::CKWTDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_bSkinOn(IsSkinFrameEnabled())
{
}

CKWTDialog::CKWTDialog(const wchar_t* templateName, CWnd* parent)
    : CDialog(templateName, parent), m_bSkinOn(IsSkinFrameEnabled())
{
}

CKWTDialog::~CKWTDialog() = default;

int CKWTDialog::GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CYCAPTION:
        return 25;
    case SM_CXFRAME:
        return 6;
    case SM_CYFRAME:
        return 5;
    default:
        return ::GetSystemMetrics(index);
    }
}

BOOL CKWTDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bSkinOn)
        InitSkin();
    m_scaling.ComputeFactors(m_hWnd, GetUiInterfaceScale());
    return TRUE;
}

void CKWTDialog::InitSkin()
{
    RECT client;
    GetClientRect(&client);
    ModifyStyle(WS_BORDER, 0);
    m_skin.LoadPieces();
    RECT rc;
    GetWindowRect(&rc);
    // The style change needs a new non-client calculation.
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The skin's caption and frame take other room than the system's: the window grows or
    // shrinks so that the template's client area stays whole, at any resolution and skin size.
    RECT skinned;
    GetClientRect(&skinned);
    GetWindowRect(&rc);
    const int dw = client.right - skinned.right;
    const int dh = client.bottom - skinned.bottom;
    if (dw || dh)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left + dw, rc.bottom - rc.top + dh,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    m_skin.MakeCaptionFont();
    m_skin.SetInitialised();
    GetWindowRect(&rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    // Two size changes build the region through the size handler.
    MoveWindow(0, 0, width, height + 1, FALSE);
    MoveWindow(0, 0, width, height, FALSE);
    CenterWindow();
}

bool CKWTDialog::OnNcPaint(WPARAM, LPARAM, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    m_skin.OnNcPaint(m_hWnd);
    result = 0;
    return true;
}

bool CKWTDialog::OnNcCalcSize(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    RECT* proposed = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
    m_skin.OnNcCalcSize(m_hWnd, proposed);
    result = DefWindowProc(WM_NCCALCSIZE, wp, lp);
    return true;
}

bool CKWTDialog::OnNcHitTest(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    result = m_skin.OnNcHitTest(m_hWnd, PointOf(lp), DefWindowProc(WM_NCHITTEST, wp, lp));
    return true;
}

bool CKWTDialog::OnNcMouseMove(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    m_skin.OnNcMouseMove(m_hWnd, PointOf(lp));
    result = DefWindowProc(WM_NCMOUSEMOVE, wp, lp);
    return true;
}

bool CKWTDialog::OnNcLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    // A press on a caption button is the window's own: the default would start moving the
    // window and swallow the release that the button waits for.
    if (m_skin.OnNcLButtonDown(m_hWnd, static_cast<UINT>(wp), PointOf(lp)) != kCaptionNone) {
        result = 0;
        return true;
    }
    result = DefWindowProc(WM_NCLBUTTONDOWN, wp, lp);
    return true;
}

bool CKWTDialog::OnLButtonUp(WPARAM, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.OnLButtonUp(m_hWnd, PointOf(lp)))
        return false;
    result = 0;
    return true;
}

bool CKWTDialog::OnNcLButtonDblClk(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = 0;
    if (m_bSkinOn && wp == HTCAPTION)
        if (const UINT command = m_skin.DoubleClickCommand(m_hWnd, PointOf(lp)))
            PostMessage(WM_SYSCOMMAND, command, 0);
    return true;
}

bool CKWTDialog::OnNcActivate(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    // The default draws the standard frame over the skin: paint the skin again afterwards.
    result = DefWindowProc(WM_NCACTIVATE, wp, lp);
    m_skin.OnNcPaint(m_hWnd);
    return true;
}

bool CKWTDialog::OnSetText(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    result = DefWindowProc(WM_SETTEXT, wp, lp);
    m_skin.OnNcPaint(m_hWnd);
    return true;
}

bool CKWTDialog::OnSize(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    m_skin.OnSize(m_hWnd, static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    result = DefWindowProc(WM_SIZE, wp, lp);
    return true;
}

bool CKWTDialog::OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    SkinGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
    result = DefWindowProc(WM_GETMINMAXINFO, wp, lp);
    return true;
}

bool CKWTDialog::OnShowWindow(WPARAM wp, LPARAM lp, LRESULT& result)
{
    m_scaling.OnShowWindow(m_hWnd, static_cast<BOOL>(wp), GetUiDisplayRatio(), GetUiInterfaceScale());
    result = DefWindowProc(WM_SHOWWINDOW, wp, lp);
    return true;
}
