// Drive-check tool: no window. Its outcome comes from "VTDrvChk.ini" beside it:
//   [VTDrvChk]
//   ExitCode=21     exit code to report (default 0)
//   DelayMs=6000    time to take before ending (default 0, at most 10 minutes)
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD len = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (len == 0 || len >= MAX_PATH)
        return 0;
    std::wstring settings(path, len);
    const size_t slash = settings.find_last_of(L'\\');
    settings.resize(slash == std::wstring::npos ? 0 : slash + 1);
    settings += L"VTDrvChk.ini";

    const UINT exitCode = GetPrivateProfileIntW(L"VTDrvChk", L"ExitCode", 0, settings.c_str());
    UINT delay = GetPrivateProfileIntW(L"VTDrvChk", L"DelayMs", 0, settings.c_str());
    if (delay > 600000)
        delay = 600000;
    if (delay)
        Sleep(delay);
    return static_cast<int>(exitCode);
}
