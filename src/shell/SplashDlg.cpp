#include "shell/SplashDlg.h"

#include <objidl.h>
#include <gdiplus.h>
#include <process.h>

#include "base/SystemHelpers.h"
#include "shell/DriveCheck.h"
#include "shell/QuilloryApp.h"
#include "shell/Resource.h"

namespace {

// Posted by the fade thread: the timer must be set by the thread that owns the window.
const UINT kFadeDoneMessage = WM_APP + 0x107;
// Sent by the fade thread with each frame: Wine's X11 driver switches the window's visual and
// surface on the first layered update, and doing that from a second thread while the window's
// own thread shows or hides it freed the surface twice.
const UINT kFadeFrameMessage = WM_APP + 0x108;
const UINT_PTR kHideTimer = 1;
const DWORD kFadeStepMs = 40;

struct FadeFrame {
    HDC screen;
    HDC picture;
    SIZE size;
    BLENDFUNCTION blend;
};

class CDCSelect {
public:
    CDCSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~CDCSelect() { SelectObject(m_dc, m_old); }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

class CMemoryDC {
public:
    explicit CMemoryDC(HDC reference) : m_dc(CreateCompatibleDC(reference)) {}
    ~CMemoryDC()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
};

class CLockHold {
public:
    explicit CLockHold(CRITICAL_SECTION* lock) : m_lock(lock) { EnterCriticalSection(m_lock); }
    ~CLockHold() { LeaveCriticalSection(m_lock); }

private:
    CRITICAL_SECTION* m_lock;
};

} // namespace

IMPLEMENT_DYNAMIC(CSplashDlg, CDialog)

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
    ON_MESSAGE(WM_PAINT, &CSplashDlg::OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, &CSplashDlg::OnEraseBkgnd)
    ON_MESSAGE(WM_TIMER, &CSplashDlg::OnTimer)
    ON_MESSAGE(WM_DESTROY, &CSplashDlg::OnDestroy)
    ON_MESSAGE(WM_CLOSE, &CSplashDlg::OnClose)
    ON_MESSAGE(kFadeDoneMessage, &CSplashDlg::OnFadeDone)
    ON_MESSAGE(kFadeFrameMessage, &CSplashDlg::OnFadeFrame)
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg(CWnd* parent) : CDialog(IDD_SPLASH, parent)
{
    InitializeCriticalSection(&m_bitmapLock);
}

CSplashDlg::~CSplashDlg()
{
    // Destroyed here, not by the base, so the fade thread is stopped before the window goes.
    DestroyWindow();
    StopFadeThread();
    if (m_hSplashBitmap)
        DeleteObject(m_hSplashBitmap);
    DeleteCriticalSection(&m_bitmapLock);
}

void CSplashDlg::ShowTopmost()
{
    if (!m_hWnd || m_bClosed)
        return;
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(SW_SHOW);
    UpdateWindow();
}

BOOL CSplashDlg::IsVisible() const
{
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

void CSplashDlg::PumpUntilHidden(DWORD limitMs)
{
    const DWORD start = GetTickCount();
    while (IsVisible() && GetTickCount() - start < limitMs) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (IsVisible()) {
        KillTimer(m_hWnd, kHideTimer);
        ShowWindow(SW_HIDE);
    }
}

BOOL CSplashDlg::OnInitDialog()
{
    const CQuilloryApp* app = GetQuilloryApp();
    wchar_t relative[MAX_PATH] = {};
    GetSkinImagePath(L"Skin\\Splash.png", app && app->m_nDisplayMode == 2, relative, MAX_PATH);
    const std::wstring path = GetDataFolder() + relative;
    HBITMAP bitmap = nullptr;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        Gdiplus::Bitmap picture(path.c_str());
        if (picture.GetLastStatus() == Gdiplus::Ok &&
            picture.GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &bitmap) != Gdiplus::Ok)
            bitmap = nullptr;
    }
    if (!bitmap) {
        SendMessage(WM_CLOSE);
        return FALSE;
    }
    m_hSplashBitmap = bitmap;
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    m_nWidth = info.bmWidth;
    m_nHeight = info.bmHeight;

    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(GetDesktopWindow());
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    int version = 8;
    GetOSVersionCode(&version);
    if (version != 1 && version != 2 && version != 3) {
        ModifyStyleEx(0, WS_EX_LAYERED);
        m_bStop = FALSE;
        m_pFadeThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, FadeThreadProc, this, 0, nullptr));
        if (!m_pFadeThread) {
            ModifyStyleEx(WS_EX_LAYERED, 0);
            SetTimer(m_hWnd, kHideTimer, 1000, nullptr);
        }
    } else {
        SetTimer(m_hWnd, kHideTimer, 1000, nullptr);
    }
    return TRUE;
}
unsigned __stdcall CSplashDlg::FadeThreadProc(void* arg)
{
    static_cast<CSplashDlg*>(arg)->FadeIn();
    return 0;
}

void CSplashDlg::FadeIn()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    const HWND window = m_hWnd;
    const int width = m_nWidth, height = m_nHeight;

    HDC screen = GetDC(nullptr);
    {
        CMemoryDC target(screen), source(screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = width * height * 4;
        info.bmiHeader.biXPelsPerMeter = 100;
        info.bmiHeader.biYPelsPerMeter = 100;
        void* bits = nullptr;
        HBITMAP frame = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (frame && target && source) {
            CDCSelect frameSelect(target, frame);
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};
            int percent = 0;
            while (!m_bStop) {
                {
                    CLockHold hold(&m_bitmapLock);
                    CDCSelect pictureSelect(source, m_hSplashBitmap);
                    BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
                }
                percent = percent + 4 > 100 ? 100 : percent + 4;
                blend.SourceConstantAlpha = static_cast<BYTE>(percent * 255 * 0.01);
                FadeFrame step = {screen, target, SIZE{width, height}, blend};
                ::SendMessageW(window, kFadeFrameMessage, 0, reinterpret_cast<LPARAM>(&step));
                if (percent >= 100)
                    break;
                Sleep(kFadeStepMs);
            }
        }
        if (frame)
            DeleteObject(frame);
    }
    ReleaseDC(nullptr, screen);
    if (!m_bStop)
        ::PostMessageW(window, kFadeDoneMessage, 0, 0);
}

bool CSplashDlg::OnFadeDone(WPARAM, LPARAM, LRESULT& result)
{
    StopFadeThread();
    SetTimer(m_hWnd, kHideTimer, 1000, nullptr);
    result = 0;
    return true;
}

bool CSplashDlg::OnFadeFrame(WPARAM, LPARAM lp, LRESULT& result)
{
    result = 0;
    const auto* frame = reinterpret_cast<const FadeFrame*>(lp);
    if (!frame || m_bStop)
        return true;
    RECT rect;
    ::GetWindowRect(m_hWnd, &rect);
    POINT position = {rect.left, rect.top}, origin = {0, 0};
    SIZE size = frame->size;
    BLENDFUNCTION blend = frame->blend;
    UpdateLayeredWindow(m_hWnd, frame->screen, &position, &size, frame->picture, &origin, 0, &blend, ULW_ALPHA);
    return true;
}

void CSplashDlg::StopFadeThread()
{
    if (!m_pFadeThread)
        return;
    m_bStop = TRUE;
    // Until it has ended: it draws with the window, the picture and the lock that go after this
    // (a starved thread outlived a bounded wait on a loaded machine and drew into freed objects).
    // Its window calls may need this thread's messages, so they are served meanwhile; each of its
    // steps is short and it looks at the stop flag after every one.
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjects(1, &m_pFadeThread, FALSE, 50, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0 || result == WAIT_FAILED)
            break;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(m_pFadeThread);
    m_pFadeThread = nullptr;
}

bool CSplashDlg::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (m_hSplashBitmap) {
        CMemoryDC buffer(dc), source(dc);
        HBITMAP offscreen = CreateCompatibleBitmap(dc, m_nWidth, m_nHeight);
        if (offscreen) {
            {
                CDCSelect offscreenSelect(buffer, offscreen);
                {
                    CLockHold hold(&m_bitmapLock);
                    CDCSelect pictureSelect(source, m_hSplashBitmap);
                    BitBlt(buffer, 0, 0, m_nWidth, m_nHeight, source, 0, 0, SRCCOPY);
                }
                BitBlt(dc, 0, 0, m_nWidth, m_nHeight, buffer, 0, 0, SRCCOPY);
            }
            DeleteObject(offscreen);
        }
    }
    EndPaint(m_hWnd, &paint);
    result = 0;
    return true;
}

bool CSplashDlg::OnEraseBkgnd(WPARAM, LPARAM, LRESULT& result)
{
    result = TRUE;
    return true;
}

bool CSplashDlg::OnTimer(WPARAM wp, LPARAM, LRESULT& result)
{
    if (wp != kHideTimer)
        return false;
    KillTimer(m_hWnd, kHideTimer);
    OnOK();
    result = 0;
    return true;
}

void CSplashDlg::OnOK()
{
    // A modeless dialog's OK only hides it; the start-up pump watches for that.
    ShowWindow(SW_HIDE);
}

void CSplashDlg::OnCancel()
{
    // Also what WM_CLOSE becomes: a splash without its picture closes itself for good.
    m_bClosed = TRUE;
    ShowWindow(SW_HIDE);
}

bool CSplashDlg::OnClose(WPARAM, LPARAM, LRESULT& result)
{
    // At once: the dialog manager would only post the cancel, after the splash was shown.
    OnCancel();
    result = 0;
    return true;
}

bool CSplashDlg::OnDestroy(WPARAM, LPARAM, LRESULT&)
{
    KillTimer(m_hWnd, kHideTimer);
    StopFadeThread();
    return false; // the default destroy handling runs too
}
