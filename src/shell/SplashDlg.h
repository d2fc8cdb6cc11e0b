// The splash window: "Skin\Splash.png" fading in on a layered window, then shown for one second.
#pragma once
#include "framework/Dialog.h"

#include <atomic>
#include <string>

class CSplashDlg : public CDialog {
    DECLARE_DYNAMIC(CSplashDlg)
public:
    explicit CSplashDlg(CWnd* parent = nullptr);
    ~CSplashDlg() override;

    // Topmost and visible, unless the splash has already closed itself (no picture).
    void ShowTopmost();
    BOOL IsVisible() const;
    // Pumps this thread's messages until the splash has hidden itself, at most limitMs; a splash
    // still showing then is hidden, so start-up always goes on.
    void PumpUntilHidden(DWORD limitMs);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    BOOL IsFading() const { return m_pFadeThread != nullptr; }

    // The picture comes from the data folder (the program folder); display mode 2 takes the
    // "Skin\HighDPI\" one.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnTimer(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnClose(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnFadeDone(WPARAM wp, LPARAM lp, LRESULT& result);
    // Draws a frame the fade thread made, on the window's own thread.
    bool OnFadeFrame(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    static unsigned __stdcall FadeThreadProc(void* arg);
    void FadeIn();
    void StopFadeThread();

    HBITMAP m_hSplashBitmap = nullptr; // owned
    int m_nWidth = 400;
    int m_nHeight = 300;
    std::atomic<BOOL> m_bStop{FALSE};
    HANDLE m_pFadeThread = nullptr;
    BOOL m_bClosed = FALSE;
    CRITICAL_SECTION m_bitmapLock; // the picture is selected into one DC at a time

    DECLARE_MESSAGE_MAP()
};
