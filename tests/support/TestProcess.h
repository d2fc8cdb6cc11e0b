// Starting programs of the build under Wine, finding their windows, and running Unix tools
// (xdotool, pdftoppm) from inside the Wine process.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace qytest {

// Folder of the running test program (the program folder), with a trailing backslash.
std::wstring ProgramFolder();
// The build folder (QY_BUILD_DIR) as a Windows path with a trailing backslash; empty when unset.
std::wstring BuildFolder();
// Unix <-> Windows paths through Wine's own mapping.
std::wstring ToWindowsPath(const std::string& unixPath);
std::string ToUnixPath(const std::wstring& windowsPath);
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
// A fresh empty folder under the temporary folder, removed with its files by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::wstring& Path() const { return m_path; } // with a trailing backslash
    std::wstring File(const std::wstring& name) const { return m_path + name; }

private:
    std::wstring m_path;
};

// Dispatches this thread's messages for the time given.
void PumpMessages(DWORD ms);

// Polls the condition every stepMs until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs = 20);

// One argument quoted the way CommandLineToArgvW splits it back.
std::wstring QuoteArgument(const std::wstring& argument);

// A program started for a test; ended (if still running) when the object goes.
class TestProcess {
public:
    TestProcess() = default;
    ~TestProcess();
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // program: a path relative to the program folder (L"Quillory.exe") or an absolute one.
    bool Start(const std::wstring& program, const std::vector<std::wstring>& args = {},
               const std::wstring& workingFolder = L"");
    bool IsRunning() const;
    // TRUE when the program ended within the time; its exit code when asked.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Kill();
    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process; }

private:
    HANDLE m_process = nullptr;
    DWORD m_id = 0;
};

// While it lives, Wine reports another Windows version ("winxp", "win7", ...) to programs of this
// file name started from now on (HKCU\Software\Wine\AppDefaults\NAME.exe "Version").
class ScopedWindowsVersion {
public:
    ScopedWindowsVersion(const std::wstring& exeName, const std::wstring& version);
    ~ScopedWindowsVersion();
    ScopedWindowsVersion(const ScopedWindowsVersion&) = delete;
    ScopedWindowsVersion& operator=(const ScopedWindowsVersion&) = delete;
    bool Ok() const { return m_ok; }

private:
    std::wstring m_key;
    std::wstring m_previous;
    bool m_hadPrevious = false;
    bool m_ok = false;
};

struct WindowQuery {
    std::wstring title;      // empty: any title
    std::wstring className;  // empty: any class
    DWORD processId = 0;     // 0: any process
    bool exactTitle = true;  // false: the title contains the text
    bool visibleOnly = true;
};

// Top-level windows that match, in Z order.
std::vector<HWND> FindTopWindows(const WindowQuery& query);
// The first matching top-level window, polled for until the time is up; null when none came.
HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs = 10000);
bool WaitForWindowGone(HWND window, DWORD timeoutMs = 10000);
std::wstring WindowText(HWND window);
std::wstring WindowClass(HWND window);

// Runs a Unix program (argv[0] a path or a name on PATH) and waits for it. Returns its exit code,
// or -1 when it could not be started or did not end within the time. Its standard output goes
// to output when given.
int RunUnixCommand(const std::vector<std::string>& argv, std::string* output = nullptr,
                   DWORD timeoutMs = 60000);

// xdotool with these arguments, on the inherited DISPLAY; its exit code once it has ended.
int XdoTool(const std::vector<std::string>& args, std::string* output = nullptr);
// A user's click at a screen point, or at a point of a window's client area.
bool ClickScreen(int x, int y, int button = 1);
bool ClickWindow(HWND window, int clientX, int clientY, int button = 1);
// Typing as on the keyboard (xdotool type), and key combinations such as "Return" or "alt+F4".
bool TypeText(const std::string& text);
bool PressKeys(const std::string& keys);

} // namespace qytest
