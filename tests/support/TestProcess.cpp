/*
 * Starts programs and Unix commands for tests, finds and waits for windows, and sends real mouse
 * and keyboard input. A Windows program is followed through its process handle, a Unix command
 * through files in a temporary folder. The input helpers are xdotool calls on top of
 * RunUnixCommand and succeed when the tool exits with 0. Longer waits for windows and files go
 * through WaitUntil, which keeps the calling thread's messages moving. Temporary folders, started
 * processes and registry changes are undone by destructors, so their scope sets how long they
 * last.
 */
#include "TestProcess.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdio>

namespace qytest {

namespace {

using UnixToDos = WCHAR*(CDECL*)(const char*);
using DosToUnix = char*(CDECL*)(const WCHAR*);

std::wstring WithBackslash(std::wstring path)
{
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path;
}

// Works depth first, since a folder must be empty before it can be removed. The path must end in a
// backslash because names are appended directly. What could not be deleted further down shows up
// as failure to remove the folder itself.
bool RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + L"\\");
            } else {
                // DeleteFileW refuses read-only files, so the attribute is cleared first.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

// Unix words for sh: single quotes, with a quote itself as '\''.
std::string ShellQuote(const std::string& word)
{
    // The word it's becomes 'it'\''s': the string is closed, an escaped quote added and a new
    // string opened.
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

} // namespace

std::string ToUtf8(const std::wstring& text)
{
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return std::string();
    // The first call measures, the second fills. With an explicit length the count has no closing
    // null in it, so the result holds the text alone.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], n, nullptr, nullptr);
    return result;
}

std::wstring FromUtf8(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], n);
    return result;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring folder(path, n);
    // The trailing backslash stays, as TestProcess::Start appends a program name directly.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring ToWindowsPath(const std::string& unixPath)
{
    // Wine exports the mapping from kernel32; without it, Z: is the Unix root.
    static const auto convert =
        reinterpret_cast<UnixToDos>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name"));
    if (convert) {
        // The string comes from the process heap, so it is copied and then given back with
        // HeapFree.
        if (WCHAR* dos = convert(unixPath.c_str())) {
            std::wstring result = dos;
            HeapFree(GetProcessHeap(), 0, dos);
            return result;
        }
    }
    std::wstring result = L"Z:" + FromUtf8(unixPath);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    return result;
}

// There is no fallback in this direction: without the Wine export, or when it finds no mapping,
// the result is empty and callers have to check for that.
std::string ToUnixPath(const std::wstring& windowsPath)
{
    static const auto convert =
        reinterpret_cast<DosToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (convert) {
        if (char* unix = convert(windowsPath.c_str())) {
            std::string result = unix;
            HeapFree(GetProcessHeap(), 0, unix);
            return result;
        }
    }
    return std::string();
}

std::wstring BuildFolder()
{
    wchar_t value[MAX_PATH * 4];
    const DWORD n = GetEnvironmentVariableW(L"QY_BUILD_DIR", value, MAX_PATH * 4);
    // When the buffer is too small the call returns the size it needs, so a large n means the
    // value was not delivered.
    if (n == 0 || n >= MAX_PATH * 4)
        return std::wstring();
    std::wstring path(value, n);
    // A leading slash marks a Unix path, which is converted; others are taken as Windows paths.
    if (path[0] == L'/')
        path = ToWindowsPath(ToUtf8(path));
    return WithBackslash(path);
}

TempFolder::TempFolder()
{
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH, temp);
    // CreateDirectoryW fails on a name that exists, so success means the folder is new and belongs
    // to this object. If all 1000 tries fail, the path stays empty, which users must check.
    for (unsigned i = 0; i < 1000 && m_path.empty(); ++i) {
        const std::wstring candidate = WithBackslash(temp) + L"qytest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(GetTickCount() % 100000) + L"-" + std::to_wstring(i);
        if (CreateDirectoryW(candidate.c_str(), nullptr))
            m_path = candidate + L"\\";
    }
}

TempFolder::~TempFolder()
{
    // The check matters: with an empty path RemoveTree would search "*" in the current folder.
    if (!m_path.empty())
        RemoveTree(m_path);
}

void PumpMessages(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    // The body runs before the clock is checked, so even 0 ms handles the messages already
    // waiting.
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount64() < end);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        // The condition comes before the deadline, so it is tested at least once with a timeout of
        // 0 and once more after the final sleep.
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return false;
        // Keep this thread's own windows (a message box under test) answering.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(stepMs);
    }
}

// Quotes so that the usual Windows argument parsing gives back the same text. Backslashes are
// special there just in front of a quote, so a run of them is held back until the next character
// is known. The argument a"b becomes "a\"b", while an empty one becomes a pair of quotes and so
// isn't lost.
std::wstring QuoteArgument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

TestProcess::~TestProcess()
{
    Kill();
}

bool TestProcess::Start(const std::wstring& program, const std::vector<std::wstring>& args,
                        const std::wstring& workingFolder)
{
    // One object follows one process, so an earlier one is ended first.
    Kill();
    std::wstring path = program;
    // A drive letter or a leading double backslash counts as absolute. Other names are looked up
    // beside the test program.
    const bool absolute = path.size() > 1 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'));
    if (!absolute)
        path = ProgramFolder() + path;
    std::wstring commandLine = QuoteArgument(path);
    for (const auto& arg : args)
        commandLine += L" " + QuoteArgument(arg);
    std::wstring folder = workingFolder;
    if (folder.empty())
        folder = path.substr(0, path.find_last_of(L'\\') + 1);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_id = info.dwProcessId;
    return true;
}

bool TestProcess::IsRunning() const
{
    // A timeout of 0 asks for the state without waiting.
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

// On a timeout the process keeps running and exitCode is left as it was. After success the handle
// stays open until Kill, so asking again works.
bool TestProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode)
{
    if (!m_process)
        return false;
    if (WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode)
        GetExitCodeProcess(m_process, exitCode);
    return true;
}

void TestProcess::Kill()
{
    if (!m_process)
        return;
    if (IsRunning()) {
        TerminateProcess(m_process, 255);
        // TerminateProcess returns before the process is gone. The wait gives it up to 5 seconds
        // to let go of its files.
        WaitForSingleObject(m_process, 5000);
    }
    CloseHandle(m_process);
    m_process = nullptr;
    m_id = 0;
}

ScopedWindowsVersion::ScopedWindowsVersion(const std::wstring& exeName, const std::wstring& version)
    : m_key(L"Software\\Wine\\AppDefaults\\" + exeName)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    wchar_t previous[64];
    // One character is held back for the null added below, since registry strings may be stored
    // without one. Of 64 characters at most 63 are read, so the index stays in range.
    DWORD size = sizeof(previous) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, L"Version", nullptr, &type, reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        previous[size / sizeof(wchar_t)] = L'\0';
        m_previous = previous;
        m_hadPrevious = true;
    }
    // The byte count includes the closing null: "win10" takes 12 bytes.
    m_ok = RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                          DWORD((version.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
}

ScopedWindowsVersion::~ScopedWindowsVersion()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    // The earlier value is written back if there was one; otherwise the added value is removed.
    if (m_hadPrevious)
        RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_previous.c_str()),
                       DWORD((m_previous.size() + 1) * sizeof(wchar_t)));
    else
        RegDeleteValueW(key, L"Version");
    RegCloseKey(key);
    if (!m_hadPrevious)
        RegDeleteKeyW(HKEY_CURRENT_USER, m_key.c_str()); // only when nothing else is left in it
}

// Text beyond 1023 characters is cut off. The buffer starts zeroed, so a failed call gives an
// empty string.
std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring WindowClass(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

namespace {

// Carries the query and the results through the callback's single LPARAM. The pointer is good for
// as long as EnumWindows runs, which is until it returns.
struct FindState {
    const WindowQuery* query;
    std::vector<HWND> found;
};

// Returns TRUE for rejected windows too, because FALSE would end the enumeration. A filter left
// empty or zero is not applied.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param)
{
    auto* state = reinterpret_cast<FindState*>(param);
    const WindowQuery& q = *state->query;
    if (q.visibleOnly && !IsWindowVisible(window))
        return TRUE;
    if (q.processId) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != q.processId)
            return TRUE;
    }
    if (!q.className.empty() && WindowClass(window) != q.className)
        return TRUE;
    if (!q.title.empty()) {
        const std::wstring title = WindowText(window);
        if (q.exactTitle ? title != q.title : title.find(q.title) == std::wstring::npos)
            return TRUE;
    }
    state->found.push_back(window);
    return TRUE;
}

} // namespace

std::vector<HWND> FindTopWindows(const WindowQuery& query)
{
    FindState state{&query, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs)
{
    HWND window = nullptr;
    WaitUntil(
        [&] {
            const auto found = FindTopWindows(query);
            // Written on each poll, so after a timeout it is null and that is what the caller
            // gets.
            window = found.empty() ? nullptr : found.front();
            return window != nullptr;
        },
        timeoutMs);
    return window;
}

// A hidden window counts as gone even if its handle still exists.
bool WaitForWindowGone(HWND window, DWORD timeoutMs)
{
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

int RunUnixCommand(const std::vector<std::string>& argv, std::string* output, DWORD timeoutMs)
{
    if (argv.empty())
        return -1;
    // The folder is deleted on return, so output and exit code are read into memory before that.
    TempFolder temp;
    if (temp.Path().empty())
        return -1;
    const std::wstring outFile = temp.File(L"out.txt");
    const std::wstring rcFile = temp.File(L"rc.txt");
    const std::string outUnix = ToUnixPath(outFile);
    const std::string rcUnix = ToUnixPath(rcFile);
    if (outUnix.empty() || rcUnix.empty())
        return -1;
    // Wine starts a Unix program but hands back no process handle, so the shell reports the
    // exit code through a file that appears (by rename) only once the program has ended.
    const std::string pidUnix = rcUnix + ".pid";
    // The program runs in the background so that its id can be written down for a later kill, and
    // wait then fetches its exit code. Its input is empty and its error output is dropped. The
    // code is written to a ".part" file first, so rc.txt cannot be seen half written.
    std::string script = "exec 2>/dev/null </dev/null; \"$@\" >" + ShellQuote(outUnix) + " & echo $! >" +
                         ShellQuote(pidUnix) + "; wait $!; echo $? >" + ShellQuote(rcUnix + ".part") + "; mv " +
                         ShellQuote(rcUnix + ".part") + " " + ShellQuote(rcUnix);
    // The last "sh" fills $0, so argv starts at $1 and "$@" passes it on word for word. The
    // arguments therefore need quoting for the Windows command line but not for the shell.
    std::wstring commandLine = L"/bin/sh -c " + QuoteArgument(FromUtf8(script)) + L" sh";
    for (const auto& arg : argv)
        commandLine += L" " + QuoteArgument(FromUtf8(arg));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    if (info.hThread)
        CloseHandle(info.hThread);
    if (info.hProcess)
        CloseHandle(info.hProcess);
    if (!WaitUntil([&] { return GetFileAttributesW(rcFile.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs, 10)) {
        // Nothing of it may outlive the test.
        const std::string pid = ReadFileBytes(temp.File(L"rc.txt.pid"));
        // An empty or missing id file gives 0, and kill with 0 would signal a whole process group,
        // so just positive ids are used.
        if (atoi(pid.c_str()) > 0)
            RunUnixCommand({"/bin/kill", std::to_string(atoi(pid.c_str()))}, nullptr, 5000);
        // Gives the shell up to 2 seconds to finish its files before the folder is deleted. The
        // result stays -1 even if it does.
        WaitUntil([&] { return GetFileAttributesW(rcFile.c_str()) != INVALID_FILE_ATTRIBUTES; }, 2000, 10);
        return -1;
    }
    const std::string rc = ReadFileBytes(rcFile);
    if (output)
        *output = ReadFileBytes(outFile);
    // A shell exit code lies between 0 and 255, so -1 cannot be mistaken for one.
    return rc.empty() ? -1 : atoi(rc.c_str());
}

int XdoTool(const std::vector<std::string>& args, std::string* output)
{
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunUnixCommand(argv, output, 30000);
}

bool ClickScreen(int x, int y, int button)
{
    // "mousemove --sync" waits for a motion event, which never comes when the pointer is
    // already there.
    POINT cursor{};
    if (GetCursorPos(&cursor) && cursor.x == x && cursor.y == y)
        return XdoTool({"click", std::to_string(button)}) == 0;
    return XdoTool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", std::to_string(button)}) == 0;
}

// The click goes to a place on the screen, so the window must be uncovered there to receive it.
bool ClickWindow(HWND window, int clientX, int clientY, int button)
{
    POINT point{clientX, clientY};
    if (!ClientToScreen(window, &point))
        return false;
    return ClickScreen(point.x, point.y, button);
}

// The text is one argument, spaces included, and goes to whatever has the keyboard focus.
bool TypeText(const std::string& text)
{
    return XdoTool({"type", "--delay", "30", text}) == 0;
}

// Takes one combination in xdotool's notation, such as ctrl+s.
bool PressKeys(const std::string& keys)
{
    return XdoTool({"key", keys}) == 0;
}

} // namespace qytest
