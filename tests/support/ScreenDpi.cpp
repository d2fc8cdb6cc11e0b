/*
 * Changes the per-user LogPixels value for the lifetime of an object and starts the running
 * executable again as a child process. A ScopedScreenDpi has to be alive when RunThisProgram is
 * called, so that the child starts with the changed value; its destructor puts the earlier state
 * back.
 */
#include "support/ScreenDpi.h"

#include "support/TestProcess.h"

#include <cstdio>

namespace qytest {

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

} // namespace

ScopedScreenDpi::ScopedScreenDpi(int dpi)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    DWORD size = sizeof(m_previous);
    DWORD type = 0;
    m_hadPrevious = RegQueryValueExW(key, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&m_previous),
                                     &size) == ERROR_SUCCESS &&
                    type == REG_DWORD;
    const DWORD value = static_cast<DWORD>(dpi);
    m_ok = RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
    RegCloseKey(key);
}

ScopedScreenDpi::~ScopedScreenDpi()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    // A value that was absent before is deleted rather than written as 0.
    if (m_hadPrevious)
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_previous),
                       sizeof(m_previous));
    else
        RegDeleteValueW(key, L"LogPixels");
    RegCloseKey(key);
}

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi;
}

int RunThisProgram(const std::vector<std::wstring>& args, DWORD timeoutMs)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = QuoteArgument(self);
    for (const auto& arg : args)
        commandLine += L" " + QuoteArgument(arg);
    // The child writes into this program's output, which ctest reads.
    HANDLE handles[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
    // The child can use these handles only if they are inheritable and CreateProcessW is told to
    // inherit, hence TRUE there.
    for (HANDLE h : handles)
        if (h && h != INVALID_HANDLE_VALUE)
            SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    // Flushed first, so that text buffered here appears ahead of the child's output.
    fflush(stdout);
    fflush(stderr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    if (!CreateProcessW(self, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    CloseHandle(info.hThread);
    // Stays -1 on a timeout: the 1 given to TerminateProcess is not read back.
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(info.hProcess, 1);
        // TerminateProcess returns before the process is gone, so its end is awaited for up to 5
        // seconds.
        WaitForSingleObject(info.hProcess, 5000);
    } else {
        GetExitCodeProcess(info.hProcess, &code);
    }
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

} // namespace qytest
