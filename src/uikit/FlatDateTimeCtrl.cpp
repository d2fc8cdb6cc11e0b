#include "uikit/FlatDateTimeCtrl.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"

#include <commctrl.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CFlatDateTimeCtrl, CKitControl)

BEGIN_MESSAGE_MAP(CFlatDateTimeCtrl, CKitControl)
    ON_MESSAGE(WM_PAINT, &CFlatDateTimeCtrl::OnPaint)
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

bool CFlatDateTimeCtrl::OnPaint(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_PAINT, wp, lp);
    DrawFrame();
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
