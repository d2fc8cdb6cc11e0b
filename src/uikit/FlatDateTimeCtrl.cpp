#include "uikit/FlatDateTimeCtrl.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"

#include <commctrl.h>

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CFlatDateTimeCtrl, CKitControl)

BEGIN_MESSAGE_MAP(CFlatDateTimeCtrl, CKitControl)
    ON_MESSAGE(WM_PAINT, &CFlatDateTimeCtrl::OnPaint)
    ON_MESSAGE(WM_SETFOCUS, &CFlatDateTimeCtrl::OnSetFocus)
    ON_MESSAGE(WM_KILLFOCUS, &CFlatDateTimeCtrl::OnKillFocus)
    ON_MESSAGE(WM_LBUTTONDOWN, &CFlatDateTimeCtrl::OnLButtonDown)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kFrameColor = RGB(126, 157, 185);

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

} // namespace

CFlatDateTimeCtrl::CFlatDateTimeCtrl() : m_bPlaceCalendar((IsWindowsVista() || IsWindows7()) ? FALSE : TRUE) {}

BOOL CFlatDateTimeCtrl::GetTime(SYSTEMTIME* time) const
{
    return time && SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)) == GDT_VALID;
}

BOOL CFlatDateTimeCtrl::SetTime(const SYSTEMTIME& time)
{
    return SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)) != 0;
}

void CFlatDateTimeCtrl::PreSubclassWindow()
{
    ModifyStyle(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME, 0);
    ModifyStyleEx(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
}

void CFlatDateTimeCtrl::DrawFrame() const
{
    CScopedWindowDC dc(m_hWnd);
    RECT rc;
    GetClientRect(&rc);
    CScopedBrush brush(CreateSolidBrush(kFrameColor));
    FrameRect(dc, &rc, brush);
}

void CFlatDateTimeCtrl::DrawDateText() const
{
    // The picker answers WM_GETTEXT with its date, but not necessarily WM_GETTEXTLENGTH.
    wchar_t buffer[128] = {};
    const int length = static_cast<int>(SendMessage(WM_GETTEXT, 128, reinterpret_cast<LPARAM>(buffer)));
    if (length <= 0)
        return;
    const std::wstring text(buffer, static_cast<size_t>(length < 127 ? length : 127));
    RECT rc;
    GetClientRect(&rc);
    // The drop-down button keeps the control's own drawing.
    rc.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    InflateRect(&rc, -1, -1);
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    CScopedWindowDC dc(m_hWnd);
    const BOOL enabled = ::IsWindowEnabled(m_hWnd);
    FillRect(dc, &rc, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    CScopedSelect selected(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    rc.left += 1;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool CFlatDateTimeCtrl::OnPaint(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_PAINT, wp, lp);
    // Wine's picker gives a one-digit day or month the width of two ("1 / 4 /2027"): while the
    // user is not editing its fields, the date is shown as the text it reads.
    if (::GetFocus() != m_hWnd)
        DrawDateText();
    DrawFrame();
    return true;
}

// The text is drawn one way while its fields are edited and another way after.
bool CFlatDateTimeCtrl::OnSetFocus(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_SETFOCUS, wp, lp);
    Invalidate();
    return true;
}

bool CFlatDateTimeCtrl::OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_KILLFOCUS, wp, lp);
    Invalidate();
    return true;
}

bool CFlatDateTimeCtrl::OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    SYSTEMTIME now = {};
    SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&now));
    m_timeAtPress = now;
    result = DefWindowProc(WM_LBUTTONDOWN, wp, lp);
    return true;
}

BOOL CFlatDateTimeCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lp, LRESULT* result)
{
    if (message != WM_NOTIFY)
        return FALSE;
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    if (hdr->code == DTN_DATETIMECHANGE) {
        SYSTEMTIME now = {};
        SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&now));
        if (!SameTime(now, m_timeAtPress))
            ::SendMessageW(GetParent(), WM_FLATDATETIME_CHANGED, 0, 0);
        *result = 0;
        return TRUE;
    }
    if (hdr->code == DTN_DROPDOWN && !m_bPlaceCalendar) {
        HWND calendar = reinterpret_cast<HWND>(SendMessage(DTM_GETMONTHCAL));
        // Only a calendar inside a drop-down window is placed: a calendar that is itself the
        // pop-up (older common controls, Wine) would be thrown to the screen's corner.
        if (calendar && (GetWindowLongPtrW(calendar, GWL_STYLE) & WS_CHILD)) {
            RECT rc;
            ::GetClientRect(calendar, &rc);
            ::SetWindowPos(calendar, nullptr, 0, static_cast<int>(rc.bottom * 0.15), rc.right + 10, rc.bottom,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
        *result = 0;
        return TRUE;
    }
    return FALSE;
}
