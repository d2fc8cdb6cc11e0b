#include "uikit/SkinButton.h"

#include "uikit/DialogScaling.h"
#include "uikit/DrawHelpers.h"
#include "uikit/SkinEnvironment.h"

#include <windowsx.h>

#include <cwchar>

IMPLEMENT_DYNCREATE(QlrButton, CKitControl)

BEGIN_MESSAGE_MAP(QlrButton, CKitControl)
    ON_MESSAGE(WM_MOUSEMOVE, &QlrButton::OnMouseMove)
    ON_MESSAGE(WM_MOUSELEAVE, &QlrButton::OnMouseLeave)
    ON_MESSAGE(WM_LBUTTONDOWN, &QlrButton::OnLButtonDown)
    ON_MESSAGE(WM_LBUTTONUP, &QlrButton::OnLButtonUp)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &QlrButton::OnLButtonDblClk)
    ON_MESSAGE(WM_ERASEBKGND, &QlrButton::OnEraseBkgnd)
    ON_MESSAGE(WM_DESTROY, &QlrButton::OnDestroy)
END_MESSAGE_MAP()

namespace {

void InterfaceScale(double* displayRatio, double* interfaceScale)
{
    *displayRatio = GetUiDisplayRatio();
    *interfaceScale = GetUiInterfaceScale();
}

} // namespace

QlrButton::QlrButton()
{
    LOGFONTW lf = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    double ratio = 1.0;
    double scale = 1.0;
    InterfaceScale(&ratio, &scale);
    lf.lfHeight = ScaledFontHeight(lf.lfHeight, ratio, scale);
    m_font.Reset(CreateFontIndirectW(&lf));
}

QlrButton::~QlrButton()
{
    if (m_hToolTip && ::IsWindow(m_hToolTip))
        ::DestroyWindow(m_hToolTip);
}

void QlrButton::PreSubclassWindow()
{
    ModifyStyle(0, BS_OWNERDRAW);
}

void QlrButton::LoadStrip(const wchar_t* path)
{
    m_pStrip.reset();
    m_nFrameWidth = 0;
    m_nFrameHeight = 0;
    if (!path || !*path)
        return;
    std::unique_ptr<Gdiplus::Bitmap> strip(Gdiplus::Bitmap::FromFile(path));
    if (!strip || strip->GetLastStatus() != Gdiplus::Ok)
        return;
    m_nFrameWidth = static_cast<int>(strip->GetWidth()) / 4;
    m_nFrameHeight = static_cast<int>(strip->GetHeight());
    m_pStrip = std::move(strip);
}

void QlrButton::SetImage(const wchar_t* path)
{
    LoadStrip(path);
}

void QlrButton::SetProperty(const wchar_t* key, const wchar_t* value)
{
    if (!key || !value)
        return;
    const bool isTrue = wcscmp(value, L"TRUE") == 0;
    const bool isFalse = wcscmp(value, L"FALSE") == 0;
    if (wcscmp(key, L"Check") == 0) {
        if (!isTrue && !isFalse)
            return;
        const BOOL checked = isTrue ? TRUE : FALSE;
        if (checked != m_bChecked) {
            m_bChecked = checked;
            if (m_hWnd)
                Invalidate();
        }
    } else if (wcscmp(key, L"BtnEnable") == 0) {
        if (!isTrue && !isFalse)
            return;
        const BOOL disabled = isFalse ? TRUE : FALSE;
        if (disabled != m_bDisabled) {
            m_bDisabled = disabled;
            if (m_hWnd)
                Invalidate();
        }
    } else if (wcscmp(key, L"ToolTip") == 0) {
        EnsureToolTip();
        if (!m_hToolTip)
            return;
        TTTOOLINFOW ti = {};
        ti.cbSize = sizeof(ti);
        ti.uFlags = 0;  // the button relays the mouse itself (PreTranslateMessage)
        ti.hwnd = m_hWnd;
        ti.uId = 0;
        GetClientRect(&ti.rect);
        ti.lpszText = const_cast<wchar_t*>(value);
        // A second tip replaces the first: one tool per button.
        ::SendMessageW(m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageW(m_hToolTip, TTM_ACTIVATE, TRUE, 0);
    } else if (wcscmp(key, L"ImageName") == 0) {
        LoadStrip(value);
        if (m_hWnd)
            Invalidate();
    }
}

void QlrButton::EnsureToolTip()
{
    if (m_hToolTip || !m_hWnd)
        return;
    m_hToolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
}

void QlrButton::SetColor(const wchar_t* key, COLORREF color)
{
    if (key && wcscmp(key, L"Background") == 0)
        m_crBackground = color;
}

void QlrButton::SnapshotBackground(int x, int y, HDC dc)
{
    if (x != m_ptSnapshot.x || y != m_ptSnapshot.y) {
        m_ptSnapshot = {x, y};
        if (m_hWnd && ::IsWindow(m_hWnd))
            MoveWindow(x, y, m_nFrameWidth, m_nFrameHeight, TRUE);
    }
    if (!dc || m_nFrameWidth <= 0 || m_nFrameHeight <= 0)
        return;
    if (!m_bmpSnapshot) {
        CScopedWindowDC screen(nullptr);
        m_bmpSnapshot.Reset(CreateCompatibleBitmap(screen, m_nFrameWidth, m_nFrameHeight));
    }
    CBitmapDC mem(dc, m_bmpSnapshot);
    BitBlt(mem, 0, 0, m_nFrameWidth, m_nFrameHeight, dc, x, y, SRCCOPY);
}

void QlrButton::DrawFrame(HDC dc, int frame) const
{
    if (!m_pStrip)
        return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_pStrip.get(), Gdiplus::Rect(0, 0, m_nFrameWidth, m_nFrameHeight),
                       frame * m_nFrameWidth, 0, m_nFrameWidth, m_nFrameHeight, Gdiplus::UnitPixel);
}

BOOL QlrButton::OnChildNotify(UINT message, WPARAM, LPARAM lp, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    *result = TRUE;
    return TRUE;
}

void QlrButton::DrawItem(const DRAWITEMSTRUCT& dis)
{
    if (!m_pStrip || m_nFrameWidth <= 0 || m_nFrameHeight <= 0)
        return;
    CScopedBitmap canvas(CreateCompatibleBitmap(dis.hDC, m_nFrameWidth, m_nFrameHeight));
    CBitmapDC mem(dis.hDC, canvas);
    if (m_bmpSnapshot) {
        CBitmapDC snap(dis.hDC, m_bmpSnapshot);
        BitBlt(mem, 0, 0, m_nFrameWidth, m_nFrameHeight, snap, 0, 0, SRCCOPY);
    } else {
        CScopedBrush brush(CreateSolidBrush(m_crBackground));
        RECT all = {0, 0, m_nFrameWidth, m_nFrameHeight};
        FillRect(mem, &all, brush);
    }
    int frame = 0;
    if (m_bDisabled)
        frame = 3;
    else if ((dis.itemState & ODS_SELECTED) || m_bChecked)
        frame = 2;
    else if (m_bHovering)
        frame = 1;
    DrawFrame(mem, frame);

    const std::wstring text = GetWindowText();
    if (!text.empty()) {
        CScopedSelect selectFont(mem, m_font);
        ::SetTextColor(mem, RGB(255, 255, 255));
        SetBkMode(mem, TRANSPARENT);
        const int inset = static_cast<int>(3 * GetUiInterfaceScale() + 0.5);
        RECT rc = {0, inset, m_nFrameWidth, m_nFrameHeight - inset};
        DrawTextW(mem, text.c_str(), static_cast<int>(text.size()), &rc, DT_CENTER);
    }
    BitBlt(dis.hDC, 0, 0, m_nFrameWidth, m_nFrameHeight, mem, 0, 0, SRCCOPY);
}

bool QlrButton::OnMouseMove(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bHovering) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_bHovering = TrackMouseEvent(&tme);
        if (m_bHovering && !m_bDisabled && !m_bChecked)
            Invalidate();
    }
    result = DefWindowProc(WM_MOUSEMOVE, wp, lp);
    return true;
}

bool QlrButton::OnMouseLeave(WPARAM wp, LPARAM lp, LRESULT& result)
{
    m_bHovering = FALSE;
    if (!m_bDisabled && !m_bChecked)
        Invalidate();
    result = DefWindowProc(WM_MOUSELEAVE, wp, lp);
    return true;
}

bool QlrButton::OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // A disabled or latched button takes no press, so it never sends BN_CLICKED.
    if (m_bDisabled || m_bChecked) {
        result = 0;
        return true;
    }
    Invalidate();
    result = DefWindowProc(WM_LBUTTONDOWN, wp, lp);
    return true;
}

bool QlrButton::OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bDisabled && !m_bChecked)
        Invalidate();
    result = DefWindowProc(WM_LBUTTONUP, wp, lp);
    return true;
}

bool QlrButton::OnLButtonDblClk(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // A fast second click is a second press, not a double click the button would ignore.
    if (!m_bDisabled && !m_bChecked)
        return OnLButtonDown(wp, lp, result);
    return OnMouseMove(wp, lp, result);
}

bool QlrButton::OnEraseBkgnd(WPARAM wp, LPARAM, LRESULT& result)
{
    DrawFrame(reinterpret_cast<HDC>(wp), 3);
    result = TRUE;
    return true;
}

bool QlrButton::OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (m_hToolTip && ::IsWindow(m_hToolTip))
        ::DestroyWindow(m_hToolTip);
    m_hToolTip = nullptr;
    result = DefWindowProc(WM_DESTROY, wp, lp);
    return true;
}

BOOL QlrButton::PreTranslateMessage(MSG* msg)
{
    if (m_hToolTip && ::IsWindow(m_hToolTip))
        ::SendMessageW(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return CKitControl::PreTranslateMessage(msg);
}

IMPLEMENT_DYNAMIC(CImageButton, CKitControl)

BEGIN_MESSAGE_MAP(CImageButton, CKitControl)
    ON_MESSAGE(WM_ERASEBKGND, &CImageButton::OnEraseBkgnd)
    ON_MESSAGE(WM_PAINT, &CImageButton::OnPaint)
    ON_MESSAGE(WM_LBUTTONDOWN, &CImageButton::OnLButtonDown)
    ON_MESSAGE(WM_MOUSEMOVE, &CImageButton::OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, &CImageButton::OnLButtonUp)
    ON_MESSAGE(WM_ENABLE, &CImageButton::OnEnable)
    ON_MESSAGE(WM_KILLFOCUS, &CImageButton::OnKillFocus)
    ON_MESSAGE(WM_UPDATEUISTATE, &CImageButton::OnSwallow)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &CImageButton::OnSwallow)
    ON_MESSAGE(WM_KEYDOWN, &CImageButton::OnKey)
    ON_MESSAGE(WM_KEYUP, &CImageButton::OnKey)
    ON_MESSAGE(WM_CHAR, &CImageButton::OnKey)
    ON_MESSAGE(WM_DESTROY, &CImageButton::OnDestroy)
END_MESSAGE_MAP()

CImageButton::~CImageButton()
{
    if (m_hToolTip && ::IsWindow(m_hToolTip))
        ::DestroyWindow(m_hToolTip);
}

void CImageButton::PreSubclassWindow()
{
    ModifyStyle(0, WS_CHILD | WS_VISIBLE);
}

void CImageButton::SetImageShape(int x, int y, HBITMAP strip, int frameWidth, int frameHeight, int initialState,
                                 const POINT* points, int pointCount, BOOL toggle)
{
    EnsureSetUp();
    m_nFrameWidth = frameWidth;
    m_nFrameHeight = frameHeight;
    m_bToggle = toggle;

    // A private copy: the caller may release its strip.
    m_bmpStrip.Reset();
    BITMAP bm = {};
    if (strip && GetObjectW(strip, sizeof(bm), &bm)) {
        CScopedWindowDC screen(nullptr);
        m_bmpStrip.Reset(CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight));
        CBitmapDC src(screen, strip);
        CBitmapDC dst(screen, m_bmpStrip);
        BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    }
    m_nState = initialState;
    m_x = x;
    m_y = y;
    m_nWidth = frameWidth;
    m_nHeight = frameHeight;

    HRGN shape;
    if (pointCount == 0)
        shape = CreateRectRgn(0, 0, m_nWidth, m_nHeight);
    else if (pointCount == -1)
        shape = CreateEllipticRgn(0, 0, m_nWidth, m_nHeight);
    else
        shape = (points && pointCount > 0) ? CreatePolygonRgn(points, pointCount, WINDING)
                                           : CreateRectRgn(0, 0, 0, 0);
    m_rgnHit.Reset(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(m_rgnHit, shape, nullptr, RGN_COPY);
    if (m_hWnd)
        SetWindowRgn(m_hWnd, shape, TRUE);  // the window owns it from here
    else
        DeleteObject(shape);

    if (m_hWnd) {
        SetWindowPos(HWND_TOP, x, y, m_nWidth, m_nHeight, SWP_SHOWWINDOW);
        const DWORD style = GetStyle();
        // BS_CENTER holds both the left and the right bit: it centres.
        UINT format = 0;
        if ((style & BS_CENTER) == BS_LEFT)
            format |= DT_LEFT;
        else if ((style & BS_CENTER) == BS_RIGHT)
            format |= DT_RIGHT;
        else
            format |= DT_CENTER;
        if ((style & BS_VCENTER) == BS_BOTTOM)
            format |= DT_BOTTOM;
        else if ((style & BS_VCENTER) != BS_TOP)
            format |= DT_VCENTER;
        if (!(style & BS_MULTILINE))
            format |= DT_SINGLELINE;
        m_nTextFormat = format;
    }
    m_bSetUpShape = TRUE;
}

void CImageButton::SetToggleState(int checked)
{
    if (!m_bToggle || (checked != 0 && checked != 1))
        return;
    m_bChecked = checked;
    if (m_nState != 3)
        m_nState = checked ? 2 : 0;
    if (m_hWnd)
        Invalidate();
}

void CImageButton::Repaint() const
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CImageButton::RelayToToolTip(UINT message, WPARAM wp, LPARAM lp) const
{
    if (!m_hToolTip)
        return;
    MSG msg = {m_hWnd, message, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
    GetCursorPos(&msg.pt);
    ::SendMessageW(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

bool CImageButton::OnEraseBkgnd(WPARAM wp, LPARAM, LRESULT& result)
{
    HDC dc = reinterpret_cast<HDC>(wp);
    // Wine does not clip a child's painting to its window region: the shape is clipped here too.
    CScopedSaveDC saved(dc);
    if (m_rgnHit)
        ExtSelectClipRgn(dc, m_rgnHit, RGN_AND);
    if (m_bmpStrip) {
        CBitmapDC mem(dc, m_bmpStrip);
        BitBlt(dc, 0, 0, m_nFrameWidth, m_nFrameHeight, mem, m_nState * m_nFrameWidth, 0, SRCCOPY);
    }
    const std::wstring text = GetWindowText();
    if (!text.empty()) {
        CScopedSelect selectFont(dc, GetStockObject(DEFAULT_GUI_FONT));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = ::SetTextColor(dc, m_nState == 3 ? RGB(0x74, 0x78, 0x81) : RGB(255, 255, 255));
        RECT rc;
        GetClientRect(&rc);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, m_nTextFormat);
        ::SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }
    result = TRUE;
    return true;
}

bool CImageButton::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC paint(m_hWnd);  // the picture was drawn by the erase
    result = 0;
    return true;
}

bool CImageButton::OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    RelayToToolTip(WM_LBUTTONDOWN, wp, lp);
    result = 0;
    if (m_nState == 3)
        return true;
    SetCapture(m_hWnd);
    m_nState = 2;
    Repaint();
    return true;
}

bool CImageButton::OnMouseMove(WPARAM wp, LPARAM lp, LRESULT& result)
{
    RelayToToolTip(WM_MOUSEMOVE, wp, lp);
    result = 0;
    if (m_nState == 3)
        return true;
    POINT pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(m_hWnd, &pt);
    const bool leftDown = (wp & MK_LBUTTON) != 0;
    if (WindowFromPoint(pt) != m_hWnd) {
        if (!leftDown && GetCapture() == m_hWnd)
            ReleaseCapture();
        const int resting = RestingState();
        if (m_nState != resting) {
            m_nState = resting;
            Repaint();
        }
    } else if (!leftDown) {
        if (m_nState == 0) {
            SetCapture(m_hWnd);
            m_nState = 1;
            Repaint();
        }
    } else if (GetCapture() == m_hWnd && m_nState != 2) {
        m_nState = 2;
        Repaint();
    }
    return true;
}

bool CImageButton::OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result)
{
    RelayToToolTip(WM_LBUTTONUP, wp, lp);
    result = 0;
    if (m_nState == 3 || !m_bSetUpShape)
        return true;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    const POINT pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (m_nState == 2 && m_rgnHit && PtInRegion(m_rgnHit, pt.x, pt.y)) {
        if (!m_bToggle) {
            m_nState = 0;
        } else {
            m_bChecked = !m_bChecked;
            m_nState = m_bChecked ? 2 : 0;
        }
        Repaint();
        const UINT id = static_cast<UINT>(GetDlgCtrlID(m_hWnd));
        ::PostMessageW(GetParent(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        if (m_bFocusOnClick)
            SetFocus(m_hWnd);
    } else {
        m_nState = RestingState();
        Repaint();
    }
    return true;
}

bool CImageButton::OnEnable(WPARAM wp, LPARAM, LRESULT& result)
{
    m_nState = wp ? RestingState() : 3;
    Repaint();
    result = 0;
    return true;
}

bool CImageButton::OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_KILLFOCUS, wp, lp);
    if (m_nState != 3)
        m_nState = RestingState();
    Repaint();
    return true;
}

bool CImageButton::OnSwallow(WPARAM, LPARAM, LRESULT& result)
{
    result = 0;
    return true;
}

bool CImageButton::OnKey(WPARAM wp, LPARAM, LRESULT& result)
{
    if (wp != VK_SPACE && wp != L' ')
        return false;
    result = 0;
    return true;
}

bool CImageButton::OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result)
{
    m_bmpStrip.Reset();
    m_rgnHit.Reset();
    if (m_hToolTip && ::IsWindow(m_hToolTip))
        ::DestroyWindow(m_hToolTip);
    m_hToolTip = nullptr;
    result = DefWindowProc(WM_DESTROY, wp, lp);
    return true;
}
