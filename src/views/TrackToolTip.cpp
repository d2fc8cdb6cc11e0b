#include "views/TrackToolTip.h"

#include <commctrl.h>

CTrackToolTip::~CTrackToolTip()
{
    Destroy();
}

void CTrackToolTip::Destroy()
{
    if (m_hTip && ::IsWindow(m_hTip))
        ::DestroyWindow(m_hTip);
    m_hTip = nullptr;
}

void CTrackToolTip::FillToolInfo(TOOLINFOW& info) const
{
    info = {};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
    info.hwnd = m_hOwner;
    info.uId = reinterpret_cast<UINT_PTR>(m_hOwner);
    info.hinst = m_hInstance;
    info.lpszText = const_cast<wchar_t*>(m_strText.c_str());
}

BOOL CTrackToolTip::Create(HWND owner, const wchar_t* text, HINSTANCE instance, DWORD styles, const wchar_t* title)
{
    Destroy();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    m_hOwner = owner;
    m_hInstance = instance;
    m_strText = text ? text : L"";
    m_hTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | styles, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    if (!m_hTip)
        return FALSE;
    TOOLINFOW info;
    FillToolInfo(info);
    SendMessageW(m_hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(m_hTip, TTM_SETMAXTIPWIDTH, 0, 300);
    if (title && *title)
        SendMessageW(m_hTip, TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(title));
    return TRUE;
}

void CTrackToolTip::TrackPosition(int x, int y) const
{
    if (!m_hTip)
        return;
    SendMessageW(m_hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    SetWindowPos(m_hTip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CTrackToolTip::Activate(BOOL on) const
{
    if (!m_hTip)
        return;
    TOOLINFOW info;
    FillToolInfo(info);
    SendMessageW(m_hTip, TTM_TRACKACTIVATE, on ? TRUE : FALSE, reinterpret_cast<LPARAM>(&info));
}
