// A window to drive in the support's own test: filled with one colour until it is clicked, then
// with another; clicks and typed characters show in its title; the exit code is the number of clicks.
//   QySelftestWindow.exe TITLE X Y
//   QySelftestWindow.exe --version     exits with the Windows version Wine reports (major x 100 + minor)
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

const COLORREF kIdleColor = RGB(200, 30, 40);
const COLORREF kClickedColor = RGB(20, 180, 60);
std::wstring g_title = L"QySelftest";
std::wstring g_typed;
int g_clicks = 0;

void UpdateTitle(HWND window)
{
    std::wstring title = g_title;
    if (g_clicks || !g_typed.empty())
        title += L"|clicks=" + std::to_wstring(g_clicks) + L"|typed=" + g_typed;
    SetWindowTextW(window, title.c_str());
}

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(g_clicks ? kClickedColor : kIdleColor);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        ++g_clicks;
        SetFocus(window);
        UpdateTitle(window);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_CHAR:
        if (wp >= 0x20) {
            g_typed += static_cast<wchar_t>(wp);
            UpdateTitle(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(g_clicks);
        return 0;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    if (__argc > 1 && wcscmp(__wargv[1], L"--version") == 0) {
        OSVERSIONINFOW info = {};
        info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExW(&info);
#pragma GCC diagnostic pop
        return static_cast<int>(info.dwMajorVersion * 100 + info.dwMinorVersion);
    }
    int x = 100, y = 100;
    if (__argc > 1)
        g_title = __wargv[1];
    if (__argc > 3) {
        x = _wtoi(__wargv[2]);
        y = _wtoi(__wargv[3]);
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"QySelftestWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, g_title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 320,
                                  240, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 100;
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
