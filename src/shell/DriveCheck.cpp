/*
 * Classifies the running Windows into a small code and uses it to decide whether a helper program
 * beside the executable is started. The helper runs hidden, with a bounded wait, and its exit code
 * goes back to the caller. A failure on the way, from an unknown version to a missing file, ends
 * as FALSE.
 */
#include "shell/DriveCheck.h"

#include <vector>

int OSVersionCodeFrom(DWORD platformId, DWORD major, DWORD minor)
{
    if (platformId == VER_PLATFORM_WIN32_WINDOWS && major == 4) {
        if (minor == 0)
            return 1;
        if (minor == 10)
            return 2;
        if (minor == 90)
            return 3;
    }
    if (platformId == VER_PLATFORM_WIN32_NT) {
        if (major == 3 && minor == 51)
            return 4;
        if (major == 4 && minor == 0)
            return 5;
        if (major == 5 && minor == 0)
            return 6;
        if (major == 5 && minor == 1)
            return 7;
    }
    // Every pair not matched exactly ends here, including later NT versions: 5.1 gives 7, but 5.2
    // and 6.1 give 8.
    return 8;
}

BOOL GetOSVersionCode(int* code)
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL ok = GetVersionExW(&info);
#pragma GCC diagnostic pop
    // A failed query is reported as 8 through the pointer, together with a FALSE return.
    const int result = ok ? OSVersionCodeFrom(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion) : 8;
    if (code)
        *code = result;
    return ok;
}

std::wstring GetDriveCheckToolPath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD len = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off. The empty string returned here is refused
    // by RunDriveCheckToolAt.
    if (len == 0 || len >= MAX_PATH)
        return {};
    std::wstring folder(path, len);
    const size_t slash = folder.find_last_of(L'\\');
    // The backslash is kept, so "C:\App\Main.exe" leaves "C:\App\" for the tool's name to follow.
    folder.resize(slash == std::wstring::npos ? 0 : slash + 1);
    return folder + L"VTDrvChk" + L".exe";
}

BOOL RunDriveCheckToolAt(const std::wstring& path, DWORD timeoutMs, DWORD* exitCode)
{
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    // The path goes in as the application name, and quoted as the command line, so a folder
    // with blanks can neither split it nor start another program.
    std::wstring commandLine = L"\"" + path + L"\"";
    // CreateProcessW may write into its command line, so it needs a modifiable, terminated buffer.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &process))
        return FALSE;
    // The thread handle isn't needed, while the process handle stays open for the wait and the
    // exit code.
    CloseHandle(process.hThread);
    BOOL obtained = FALSE;
    // On a timeout the result stays FALSE and exitCode is not written.
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        obtained = GetExitCodeProcess(process.hProcess, &code);
        if (obtained && exitCode)
            *exitCode = code;
    }
    CloseHandle(process.hProcess);
    return obtained;
}

BOOL RunDriveCheckTool(DWORD* exitCode)
{
    int code = 8;
    GetOSVersionCode(&code);
    // Codes 4 to 7 pass. As 8 is also the starting value, a failed query counts as an unknown
    // system and nothing is run.
    if (code == 1 || code == 2 || code == 3 || code == 8)
        return FALSE;
    return RunDriveCheckToolAt(GetDriveCheckToolPath(), 5000, exitCode);
}
