// The application object: resource handle, registry settings, recent-file list, command line,
// documents, and the message loop with idle-time updates. One per process.
#pragma once
#include "base/Scoped.h"
#include "framework/CmdTarget.h"
#include "framework/FrameworkIds.h"

#include <memory>
#include <string>

class CWnd;
class CDocument;
class CDocTemplate;
class CDocManager;
class CCommandLineInfo;
class CRecentFileList;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // appName null: the name is taken later (SetAppName, or string IDS_APP_TITLE at start).
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    // Start-up; FALSE ends the program (ExitInstance still runs).
    virtual BOOL InitInstance();
    // Closes the documents, frees the document manager and returns the exit code.
    virtual int ExitInstance();
    // The message loop; returns ExitInstance's code after WM_QUIT.
    virtual int Run();
    // Called while the queue is empty; count starts at 0. TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG count);
    // Offers a queued message to the windows from its target up to the top-level window.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // The document manager opens (or re-reads) the file; null on failure.
    virtual CDocument* OpenDocumentFile(const wchar_t* path, BOOL addToMru = TRUE);
    virtual void AddToRecentFileList(const wchar_t* path);
    // Asks every document whether it may be closed; FALSE when one refused.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    // The framework's file commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    BOOL OnOpenRecentFile(UINT id);
    // Closes the main window the way its close box does (saving is asked there).
    void OnAppExit();

    void SetAppName(const wchar_t* name) { m_strAppName = name ? name : L""; }
    const std::wstring& GetAppName() const { return m_strAppName; }
    // The settings live under HKEY_CURRENT_USER\Software\<key>\<application name>.
    void SetRegistryKey(const wchar_t* key);
    void SetRegistryKey(UINT stringId);
    std::wstring GetRegistryPath() const;  // "Software\<key>\<app>", empty before SetRegistryKey
    // Opens (creating) the application's key or one of its sections; an invalid key on failure.
    CScopedKey OpenAppKey(BOOL create) const;
    CScopedKey OpenSectionKey(const wchar_t* section, BOOL create) const;
    UINT GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue) const;
    BOOL WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) const;
    std::wstring GetProfileString(const wchar_t* section, const wchar_t* entry,
                                  const wchar_t* defaultValue = L"") const;
    // A null value deletes the entry.
    BOOL WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const;
    // The recent-file list of maxMru entries under "Recent File List" (0: none).
    void LoadStdProfileSettings(UINT maxMru = 4);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    void ParseCommandLine(CCommandLineInfo& info);
    // New document or the named file; FALSE when that failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Templates are owned by the document manager, which is made on first use when none was set.
    void AddDocTemplate(CDocTemplate* tmpl);
    CDocManager* GetDocManager() const { return m_pDocManager; }
    // Kept for start-up code written against frameworks that host controls; nothing to do here.
    void EnableControlContainer() {}

    // Printer choice of the print-setup command (global memory handles, owned; may be null).
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;

    HINSTANCE m_hInstance = nullptr;
    std::wstring m_strAppName;
    std::wstring m_strRegistryKey;
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    // Owned; an application may install its own (derived) manager before adding templates.
    CDocManager* m_pDocManager = nullptr;

protected:
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    int m_nExitCode = 0;

    DECLARE_MESSAGE_MAP()
};

// The application object, its main window, and the module whose resources the program uses.
CWinApp* GetApp();
CWnd* GetMainWnd();
HWND GetMainHwnd();
HINSTANCE GetInstanceHandle();
HINSTANCE GetResourceHandle();
void SetResourceHandle(HINSTANCE module);

// A string of the resource module (empty when absent).
std::wstring LoadResString(UINT id, HINSTANCE module = nullptr);
// Part index of a text split by sep (the framework's sub-string rule); FALSE when absent.
BOOL ExtractSubString(std::wstring& out, const std::wstring& text, int index, wchar_t sep = L'\n');
// Text after the first line feed, or the whole text when it has none.
std::wstring AfterFirstLineFeed(const std::wstring& text);

// The program's entry: InitInstance, then Run (or ExitInstance when start-up failed).
int RunApplication(HINSTANCE instance, int showCommand);
