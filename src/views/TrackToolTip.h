// A tracking balloon tip shown at a screen point on request (the layout view's hints, the
// gallery's explanation of the online-service tile).
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>

class CTrackToolTip {
public:
    CTrackToolTip() = default;
    CTrackToolTip(const CTrackToolTip&) = delete;
    CTrackToolTip& operator=(const CTrackToolTip&) = delete;
    ~CTrackToolTip();

    // One tracking tool for the owner window with the text; title null or empty: no title.
    BOOL Create(HWND owner, const wchar_t* text, HINSTANCE instance, DWORD styles, const wchar_t* title = nullptr);
    // The tip's point in screen coordinates; the tip is kept on top of other windows.
    void TrackPosition(int x, int y) const;
    void Activate(BOOL on) const;
    void Destroy();

    HWND GetSafeHwnd() const { return m_hTip; }
    const std::wstring& GetText() const { return m_strText; }

private:
    void FillToolInfo(TOOLINFOW& info) const;

    HWND m_hTip = nullptr;
    HWND m_hOwner = nullptr;
    std::wstring m_strText;
    HINSTANCE m_hInstance = nullptr;
};
