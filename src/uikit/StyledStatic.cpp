#include "uikit/StyledStatic.h"

#include "uikit/DrawHelpers.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

UINT StyledStaticTextFormat(DWORD style, const std::wstring& text)
{
    UINT format;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format = DT_LEFT;
        break;
    default:
        format = DT_WORDBREAK;
        break;
    }
    if (text.find(L'\t') != std::wstring::npos)
        format |= DT_EXPANDTABS;
    if ((style & SS_CENTERIMAGE) && text.find(L"\r\n") == std::wstring::npos)
        format |= DT_VCENTER | DT_SINGLELINE;
    return format;
}

IMPLEMENT_DYNAMIC(CStyledStatic, CKitControl)

BEGIN_MESSAGE_MAP(CStyledStatic, CKitControl)
    ON_MESSAGE(WM_PAINT, &CStyledStatic::OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, &CStyledStatic::OnEraseBkgnd)
    ON_MESSAGE(WM_TIMER, &CStyledStatic::OnTimer)
    ON_MESSAGE(WM_LBUTTONDOWN, &CStyledStatic::OnLButtonDown)
    ON_MESSAGE(WM_SETCURSOR, &CStyledStatic::OnSetCursor)
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CStyledStatic::OnSysColorChange)
    ON_MESSAGE(WM_DESTROY, &CStyledStatic::OnDestroy)
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kFlashTimer = 1;
constexpr UINT kFlashMs = 500;

} // namespace

CStyledStatic::CStyledStatic()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_brFace(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)))
{
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(m_lf), &m_lf);
    RemakeFont();
}

CStyledStatic::~CStyledStatic() = default;

void CStyledStatic::PreSubclassWindow()
{
    HFONT font = GetFont();
    if (!font || !GetObjectW(font, sizeof(m_lf), &m_lf))
        GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(m_lf), &m_lf);
    RemakeFont();
}

void CStyledStatic::RemakeFont()
{
    m_font.Reset(CreateFontIndirectW(&m_lf));
}

void CStyledStatic::RedrawControl() const
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // A transparent control shows the parent: that has to be fresh under it.
    HWND parent = GetParent();
    if (parent) {
        RECT rc = ChildRectInParent(m_hWnd);
        ::InvalidateRect(parent, &rc, TRUE);
        ::UpdateWindow(parent);
    }
}

CStyledStatic& CStyledStatic::SetBackgroundColor(COLORREF color1, COLORREF color2, int gradientMode)
{
    m_crBack1 = color1;
    m_crBack2 = color2;
    m_nGradientMode = gradientMode;
    m_brBackground.Reset();
    if (gradientMode == 0)
        m_brBackground.Reset(CreateSolidBrush(color1));
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetTextColor(COLORREF color)
{
    m_crText = color;
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetText(const wchar_t* text)
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        SetWindowText(text ? text : L"");
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontBold(BOOL bold)
{
    EnsureSetUp();
    m_lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    RemakeFont();
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontName(const wchar_t* faceName, BYTE charSet)
{
    EnsureSetUp();
    // The face field holds 31 characters: a longer name is cut there.
    wcsncpy(m_lf.lfFaceName, faceName ? faceName : L"", LF_FACESIZE - 1);
    m_lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
    m_lf.lfCharSet = charSet;
    RemakeFont();
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontUnderline(BOOL underline)
{
    EnsureSetUp();
    m_lf.lfUnderline = underline ? TRUE : FALSE;
    RemakeFont();
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontItalic(BOOL italic)
{
    EnsureSetUp();
    m_lf.lfItalic = italic ? TRUE : FALSE;
    RemakeFont();
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontSize(int tenthsOfPoint)
{
    EnsureSetUp();
    // As a point font of the screen: height from the vertical resolution, width chosen by the mapper.
    CScopedWindowDC screen(nullptr);
    POINT pt = {0, MulDiv(GetDeviceCaps(screen, LOGPIXELSY), tenthsOfPoint, 720)};
    POINT origin = {0, 0};
    DPtoLP(screen, &pt, 1);
    DPtoLP(screen, &origin, 1);
    m_lf.lfHeight = -std::abs(pt.y - origin.y);
    m_lf.lfWidth = 0;
    RemakeFont();
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetSunken(BOOL sunken)
{
    if (m_hWnd)
        ModifyStyleEx(sunken ? 0 : WS_EX_STATICEDGE, sunken ? WS_EX_STATICEDGE : 0, SWP_FRAMECHANGED);
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetBorder(BOOL border)
{
    if (m_hWnd)
        ModifyStyle(border ? 0 : WS_BORDER, border ? WS_BORDER : 0, SWP_FRAMECHANGED);
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetTransparent(BOOL transparent)
{
    m_bTransparent = transparent;
    if (m_hWnd)
        ModifyStyleEx(0, WS_EX_TRANSPARENT);
    RedrawControl();
    return *this;
}

void CStyledStatic::StopFlashTimer()
{
    if (m_bTimerOn && m_hWnd)
        KillTimer(m_hWnd, kFlashTimer);
    m_bTimerOn = FALSE;
}

void CStyledStatic::StartFlashTimer(int mode)
{
    m_bFlashPhase = FALSE;
    m_bTimerOn = m_hWnd && SetTimer(m_hWnd, kFlashTimer, kFlashMs, nullptr) != 0;
    m_nFlashMode = mode;
}

CStyledStatic& CStyledStatic::FlashText(BOOL on)
{
    StopFlashTimer();
    if (on)
        StartFlashTimer(1);
    else
        m_nFlashMode = 0;
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::FlashBackground(BOOL on)
{
    StopFlashTimer();
    if (on)
        StartFlashTimer(2);
    else
        m_nFlashMode = 0;
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetLinkMode(int mode, BOOL on, BOOL notify)
{
    m_nLinkMode = on ? mode : 0;
    m_bNotify = notify;
    // Without SS_NOTIFY a static lets clicks through to its parent.
    if (m_hWnd)
        ModifyStyle(m_nLinkMode ? 0 : SS_NOTIFY, m_nLinkMode ? SS_NOTIFY : 0);
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetLink(BOOL on, BOOL notify)
{
    return SetLinkMode(1, on, notify);
}

CStyledStatic& CStyledStatic::SetMailLink(BOOL on, BOOL notify)
{
    return SetLinkMode(2, on, notify);
}

CStyledStatic& CStyledStatic::SetLinkCursor(HCURSOR cursor)
{
    m_hLinkCursor = cursor;
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetText3D(BOOL on, int type)
{
    m_bText3D = on;
    m_n3DType = type;
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetRotation(int degrees, BOOL on)
{
    EnsureSetUp();
    m_lf.lfEscapement = degrees * 10;
    m_lf.lfOrientation = degrees * 10;
    m_bRotated = on;
    RemakeFont();
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::Set3DColor(COLORREF color)
{
    m_cr3D = color;
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetLogFont(const LOGFONTW& logFont)
{
    EnsureSetUp();
    m_lf = logFont;
    RemakeFont();
    RedrawControl();
    return *this;
}

CStyledStatic& CStyledStatic::SetLinkTarget(const wchar_t* target)
{
    m_strLinkTarget = target ? target : L"";
    return *this;
}

void CStyledStatic::FillGradient(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2, int bands)
{
    const int width = rect.right - rect.left;
    int count = std::min(bands, width);
    if (count < 1)
        count = 1;
    // 8.8 fixed point per channel.
    int r = GetRValue(color1) << 8;
    int g = GetGValue(color1) << 8;
    int b = GetBValue(color1) << 8;
    const int stepR = (static_cast<int>(GetRValue(color2)) - GetRValue(color1)) * 256 / count;
    const int stepG = (static_cast<int>(GetGValue(color2)) - GetGValue(color1)) * 256 / count;
    const int stepB = (static_cast<int>(GetBValue(color2)) - GetBValue(color1)) * 256 / count;
    const int bandWidth = width / count;
    CScopedSelect pen(dc, GetStockObject(NULL_PEN));
    for (int i = 0; i < count; ++i) {
        const int left = rect.left + i * bandWidth;
        const int right = (i == count - 1) ? rect.right : left + bandWidth;
        CScopedBrush brush(CreateSolidBrush(RGB(r >> 8, g >> 8, b >> 8)));
        CScopedSelect selectBrush(dc, brush);
        // The null pen leaves out the right and bottom edge: one more each way fills the band.
        Rectangle(dc, left, rect.top, right + 1, rect.bottom + 1);
        r += stepR;
        g += stepG;
        b += stepB;
    }
}

bool CStyledStatic::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC paint(m_hWnd);
    RECT client;
    GetClientRect(&client);
    if (m_bTransparent) {
        Paint(paint, client);
    } else {
        CMemDC mem(paint, 0, 0, client.right, client.bottom);  // copied to the window when it goes
        Paint(mem, client);
    }
    result = 0;
    return true;
}

void CStyledStatic::Paint(HDC dc, const RECT& client)
{
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF textColor = ::IsWindowEnabled(m_hWnd) ? m_crText : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldColor = ::SetTextColor(dc, textColor);
    HGDIOBJ oldFont = SelectObject(dc, m_font);

    if (!m_bTransparent) {
        if (m_nGradientMode == 0) {
            FillRect(dc, &client, m_brBackground ? m_brBackground.Get() : m_brFace.Get());
        } else {
            FillGradient(dc, client, m_crBack1, m_crBack2, 100);
        }
    }

    if (m_nFlashMode == 1 && !m_bFlashPhase) {
        // The text takes the background's colour on this phase (black without an own brush).
        LOGBRUSH lb = {};
        if (m_brBackground)
            GetObjectW(m_brBackground, sizeof(lb), &lb);
        textColor = lb.lbColor;
        ::SetTextColor(dc, textColor);
    }

    const std::wstring text = GetWindowText();
    const UINT format = StyledStaticTextFormat(GetStyle(), text);

    if (!m_bRotated) {
        RECT rc = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
        if (m_bText3D) {
            const int shift = m_n3DType == 0 ? -1 : 1;
            OffsetRect(&rc, shift, shift);
            ::SetTextColor(dc, m_cr3D);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
        }
    } else {
        const UINT oldAlign = SetTextAlign(dc, TA_BASELINE);
        POINT oldOrigin;
        SetViewportOrgEx(dc, client.right / 2, client.bottom / 2, &oldOrigin);
        TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
        SetTextAlign(dc, oldAlign);
    }

    SelectObject(dc, oldFont);
    ::SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

bool CStyledStatic::OnEraseBkgnd(WPARAM, LPARAM, LRESULT& result)
{
    result = TRUE;
    return true;
}

bool CStyledStatic::OnTimer(WPARAM wp, LPARAM, LRESULT& result)
{
    result = 0;
    if (wp != kFlashTimer)
        return false;
    m_bFlashPhase = !m_bFlashPhase;
    RedrawControl();
    return true;
}

bool CStyledStatic::OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (m_bNotify) {
        NMHDR hdr = {};
        hdr.hwndFrom = m_hWnd;
        hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hWnd));
        hdr.code = kStyledStaticLinkClicked;
        ::SendMessageW(GetParent(), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    } else if (m_nLinkMode == 1) {
        const std::wstring target = m_strLinkTarget.empty() ? GetWindowText() : m_strLinkTarget;
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else if (m_nLinkMode == 2) {
        const std::wstring mail = L"mailto:" + GetWindowText();
        ShellExecuteW(nullptr, nullptr, mail.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    result = DefWindowProc(WM_LBUTTONDOWN, wp, lp);
    return true;
}

bool CStyledStatic::OnSetCursor(WPARAM, LPARAM, LRESULT& result)
{
    if (!m_hLinkCursor)
        return false;
    ::SetCursor(m_hLinkCursor);
    result = TRUE;
    return true;
}

bool CStyledStatic::OnSysColorChange(WPARAM wp, LPARAM lp, LRESULT& result)
{
    m_brFace.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    RedrawControl();
    result = DefWindowProc(WM_SYSCOLORCHANGE, wp, lp);
    return true;
}

bool CStyledStatic::OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result)
{
    StopFlashTimer();
    result = DefWindowProc(WM_DESTROY, wp, lp);
    return true;
}
