// The splash window: "Skin\Splash.png" fading in on a layered window, then shown for one second.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

class CSplashDlg {
public:
    explicit CSplashDlg(HWND parent = nullptr);
    CSplashDlg(const CSplashDlg&) = delete;
    CSplashDlg& operator=(const CSplashDlg&) = delete;
    virtual ~CSplashDlg();

    // Modeless from dialog template 103 of the resource module. displayMode 2 takes the
    // "Skin\HighDPI\" picture. GDI+ must be running.
    BOOL Create(UINT templateId, HMODULE resources, const std::wstring& programFolder, int displayMode);
    // Topmost and visible, unless the splash has already closed itself (no picture).
    void ShowTopmost();
    BOOL IsVisible() const;
    HWND GetSafeHwnd() const { return m_hWnd; }
    void DestroyWindow();

    // Pumps this thread's messages until the splash has hidden itself, at most limitMs; a splash
    // still showing then is hidden, so start-up always goes on.
    void PumpUntilHidden(DWORD limitMs);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    BOOL IsFading() const { return m_pFadeThread != nullptr; }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnDestroy();
    virtual void OnOK();
    void OnFadeDone();

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
    static unsigned __stdcall FadeThreadProc(void* arg);
    void FadeIn();
    void StopFadeThread();

    HWND m_hWnd = nullptr;
    HWND m_parent = nullptr;
    std::wstring m_programFolder;
    int m_displayMode = 1;
    HBITMAP m_hSplashBitmap = nullptr; // owned; also m_bmpSplash of the design
    int m_nWidth = 400;
    int m_nHeight = 300;
    std::atomic<BOOL> m_bStop{FALSE};
    HANDLE m_pFadeThread = nullptr;
    BOOL m_bClosed = FALSE;
    CRITICAL_SECTION m_bitmapLock; // the picture is selected into one DC at a time
};
