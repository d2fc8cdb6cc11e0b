// Helpers of the start-up tests: a private copy of the program folder, child processes, their
// windows and message boxes, and screen pixels.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

std::wstring TestProgramFolder(); // the folder of this test program (the built program folder)

// A copy of the program folder in the temporary folder, deleted again afterwards.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::wstring& Path() const { return m_path; } // with a trailing backslash
    std::wstring Exe() const { return m_path + L"Quillory.exe"; }
    bool Remove(const std::wstring& relative) const;
    bool Write(const std::wstring& relative, const std::string& content) const;

private:
    std::wstring m_path;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess(); // ends a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::wstring& exe, const std::wstring& arguments = L"", const std::wstring& currentDir = L"");
    bool WaitExit(DWORD timeoutMs);
    bool IsRunning() const;
    DWORD ExitCode() const;
    DWORD Pid() const { return m_info.dwProcessId; }
    void Kill();

private:
    PROCESS_INFORMATION m_info = {};
};

std::wstring WindowClass(HWND window);
std::wstring WindowText(HWND window);
// The wizard step (1 to 4) whose view shows in the main window, found by the view's step
// caption; 0 while none shows.
int VisibleWizardStep(HWND main);
// A visible descendant window that matches, or that has the control id (null for none).
HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& match);
HWND FindDescendant(HWND parent, int id);
// Polls until the main window shows that step.
bool WaitForWizardStep(HWND main, int step, DWORD timeoutMs = 5000);

// Visible top-level windows of a process, optionally of one class.
std::vector<HWND> ProcessWindows(DWORD pid, const wchar_t* className = nullptr);
// Polls until a visible top-level window of the process matches (null after the timeout).
HWND WaitForWindow(DWORD pid, const std::function<bool(HWND)>& match, DWORD timeoutMs);
HWND WaitForClass(DWORD pid, const wchar_t* className, DWORD timeoutMs);

// A message box: its text and the colours of its icon.
std::wstring MessageBoxText(HWND box);
enum class BoxIcon { None, Error, Warning, Other };
BoxIcon MessageBoxIcon(HWND box);
void CloseMessageBox(HWND box); // clicks its OK (or only) button

// Counts screen pixels of the rectangle (screen coordinates) that satisfy the test.
int CountScreenPixels(const RECT& rect, const std::function<bool(BYTE r, BYTE g, BYTE b)>& test);

// A string of the built English resource library.
std::wstring EnglishString(UINT id);

// Waits while pumping this thread's messages.
void PumpFor(DWORD ms);
