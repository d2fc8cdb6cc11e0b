/* Keeps Wine's desktop process company during a test run: it starts it with output going
   nowhere, so test programs whose output is piped never wait for it. */
#include <windows.h>

static LRESULT CALLBACK KeeperProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(wnd, msg, wp, lp);
}

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE prev, LPWSTR cmd, int show)
{
    (void)prev; (void)cmd; (void)show;
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = KeeperProc;
    wc.hInstance = inst;
    wc.lpszClassName = L"QyKeeper";
    RegisterClassW(&wc);
    CreateWindowExW(0, L"QyKeeper", L"QyKeeper", WS_POPUP, 0, 0, 1, 1, NULL, NULL, inst, NULL);
    HANDLE ready = CreateFileW(L"C:\\qy-keeper.ready", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
