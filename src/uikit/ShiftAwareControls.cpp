#include "uikit/ShiftAwareControls.h"

#include <algorithm>
#include <cwchar>
#include <vector>

IMPLEMENT_DYNAMIC(CShiftAwareButton, CWnd)

BEGIN_MESSAGE_MAP(CShiftAwareButton, CWnd)
    ON_MESSAGE(WM_KILLFOCUS, &CShiftAwareButton::OnKillFocus)
    ON_MESSAGE(WM_GETDLGCODE, &CShiftAwareButton::OnGetDlgCode)
    ON_MESSAGE(WM_KEYDOWN, &CShiftAwareButton::OnKeyDown)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CAutoWidthComboBox, CWnd)

BEGIN_MESSAGE_MAP(CAutoWidthComboBox, CWnd)
    ON_MESSAGE(WM_KILLFOCUS, &CAutoWidthComboBox::OnKillFocus)
    ON_MESSAGE(WM_GETDLGCODE, &CAutoWidthComboBox::OnGetDlgCode)
    ON_MESSAGE(WM_KEYDOWN, &CAutoWidthComboBox::OnKeyDown)
    ON_MESSAGE(WM_CTLCOLORLISTBOX, &CAutoWidthComboBox::OnCtlColorListBox)
END_MESSAGE_MAP()

namespace {

BOOL ShiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}

// The two controls answer the dialog manager the same way.
bool TabDlgCode(CWnd& control, const CTabWrap& wrap, WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = control.DefWindowProc(WM_GETDLGCODE, wp, lp);
    if (wrap.WantsTab(reinterpret_cast<const MSG*>(lp)))
        result |= DLGC_WANTTAB;
    return true;
}

bool TabKeyDown(CWnd& control, const CTabWrap& wrap, WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (wrap.OnKeyDown(control.m_hWnd, wp)) {
        result = 0;
        return true;
    }
    result = control.DefWindowProc(WM_KEYDOWN, wp, lp);
    return true;
}

} // namespace

HWND CTabWrap::TargetFor(bool shift) const
{
    const Target& target = shift ? m_previous : m_next;
    HWND window = target ? target() : nullptr;
    return window && IsWindowVisible(window) && IsWindowEnabled(window) ? window : nullptr;
}

bool CTabWrap::WantsTab(const MSG* msg) const
{
    return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && TargetFor(ShiftDown() != FALSE);
}

bool CTabWrap::OnKeyDown(HWND control, WPARAM key) const
{
    if (key != VK_TAB)
        return false;
    HWND target = TargetFor(ShiftDown() != FALSE);
    if (!target)
        return false;
    SendMessageW(GetAncestor(control, GA_ROOT), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
    return true;
}

bool CShiftAwareButton::OnGetDlgCode(WPARAM wp, LPARAM lp, LRESULT& result)
{
    return TabDlgCode(*this, m_tabWrap, wp, lp, result);
}

bool CShiftAwareButton::OnKeyDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    return TabKeyDown(*this, m_tabWrap, wp, lp, result);
}

bool CAutoWidthComboBox::OnGetDlgCode(WPARAM wp, LPARAM lp, LRESULT& result)
{
    return TabDlgCode(*this, m_tabWrap, wp, lp, result);
}

bool CAutoWidthComboBox::OnKeyDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    return TabKeyDown(*this, m_tabWrap, wp, lp, result);
}

bool CShiftAwareButton::OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result)
{
    m_bShiftOnKillFocus = ShiftDown();
    result = DefWindowProc(WM_KILLFOCUS, wp, lp);
    return true;
}

void CAutoWidthComboBox::SetProperty(const wchar_t* key, const wchar_t* value)
{
    if (!key || !value || _wcsicmp(key, L"Align") != 0)
        return;
    if (_wcsicmp(value, L"Right") == 0)
        m_nAlign = 0;
    else if (_wcsicmp(value, L"Left") == 0)
        m_nAlign = 1;
}

void CAutoWidthComboBox::ResetContent()
{
    m_nListWidth = 0;
    SendMessage(CB_RESETCONTENT);
}

int CAutoWidthComboBox::AddString(const wchar_t* text) const
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

std::wstring CAutoWidthComboBox::GetItemText(int index) const
{
    const LRESULT length = SendMessage(CB_GETLBTEXTLEN, index);
    if (length == CB_ERR)
        return std::wstring();
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
    SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

bool CAutoWidthComboBox::OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result)
{
    m_bShiftOnKillFocus = ShiftDown();
    result = DefWindowProc(WM_KILLFOCUS, wp, lp);
    return true;
}

int CAutoWidthComboBox::MeasureListWidth(HWND list) const
{
    RECT own = {};
    GetWindowRect(&own);
    int width = own.right - own.left;
    HDC listDC = ::GetDC(list);
    HDC memory = CreateCompatibleDC(listDC);
    HGDIOBJ oldFont = SelectObject(memory, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const std::wstring text = GetItemText(i);
        SIZE size = {};
        GetTextExtentPoint32W(memory, text.c_str(), static_cast<int>(text.size()), &size);
        // Room for the list's frame and a scroll bar when there is one.
        const int needed = size.cx + 2 * ::GetSystemMetrics(SM_CXEDGE) + 6;
        if (needed > width)
            width = needed;
    }
    SelectObject(memory, oldFont);
    DeleteDC(memory);
    ::ReleaseDC(list, listDC);
    return width;
}

bool CAutoWidthComboBox::OnCtlColorListBox(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_CTLCOLORLISTBOX, wp, lp);
    HWND list = reinterpret_cast<HWND>(lp);
    if (m_nListWidth != 0 || !list)
        return true;
    m_nListWidth = MeasureListWidth(list);
    RECT own = {}, rect = {};
    GetWindowRect(&own);
    ::GetWindowRect(list, &rect);
    int left = m_nAlign == 1 ? own.left : own.right - m_nListWidth;
    int width = m_nListWidth;
    // A list wider than the room beside it stays on the screen, so its items' beginnings (a
    // sheet's maker and code) can be read.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        width = std::min<int>(width, work.right - work.left);
        left = std::max<int>(work.left, std::min<int>(left, work.right - width));
    }
    ::MoveWindow(list, left, rect.top, width, rect.bottom - rect.top, TRUE);
    return true;
}
