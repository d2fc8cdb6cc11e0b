// Single instance: the named instance mutex and the window share that carries the first
// instance's main window to a later start.
#pragma once
#include <windows.h>

#include <string>

// Main window class of the program; a second start only talks to a window of this class.
extern const wchar_t kMainWindowClass[];

// "Global\" on the NT family with version 5.1, or major version 6 and later; 5.0 and 5.2 use the
// plain name.
BOOL VersionTakesGlobalPrefix(DWORD platformId, DWORD major, DWORD minor);
std::wstring MakeInstanceMutexName(BOOL useGlobalPrefix);

// TRUE when another instance already holds the mutex or it cannot be created; FALSE when this
// process now holds it. The handle is process-wide until CloseInstanceMutex.
BOOL CreateInstanceMutex(BOOL useGlobalPrefix);
void CloseInstanceMutex();
// The name the last CreateInstanceMutex used.
std::wstring GetInstanceMutexName();

class CInstanceWindowShare {
public:
    explicit CInstanceWindowShare(const wchar_t* name);
    CInstanceWindowShare(const CInstanceWindowShare&) = delete;
    CInstanceWindowShare& operator=(const CInstanceWindowShare&) = delete;
    virtual ~CInstanceWindowShare();

    BOOL IsFirstInstance();
    // Writes the main window given (by default: the active window of this thread's application,
    // which the caller passes) into the shared 4 bytes.
    void PublishMainWindow(HWND mainWindow);
    HWND ActivateFirstInstance();

private:
    std::wstring m_strName;
    HANDLE m_hMapping = nullptr;
    HANDLE m_lock = nullptr; // unnamed mutex, not initially owned
};

// Sends a file path to a running instance's main window with WM_COPYDATA (wParam 0, dwData 0):
// only to a window of the main window class, the whole path with its terminating zero, and with a
// bounded wait so a hung first instance cannot hang this start. FALSE when the window did not
// take it (not delivered, or refused: a modal window runs there, or no project file of that name).
BOOL SendFileToInstance(HWND window, const std::wstring& path, UINT timeoutMs = 5000);
