#include "framework/WinApp.h"

#include "framework/CommandLineInfo.h"
#include "framework/DocManager.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/RecentFileList.h"
#include "framework/Wnd.h"

#include <commdlg.h>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resource = nullptr;

} // namespace

CWinApp* GetApp()
{
    return g_app;
}

CWnd* GetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HWND GetMainHwnd()
{
    CWnd* wnd = GetMainWnd();
    return wnd ? wnd->m_hWnd : nullptr;
}

HINSTANCE GetInstanceHandle()
{
    if (g_app && g_app->m_hInstance)
        return g_app->m_hInstance;
    return GetModuleHandleW(nullptr);
}

HINSTANCE GetResourceHandle()
{
    return g_resource ? g_resource : GetInstanceHandle();
}

void SetResourceHandle(HINSTANCE module)
{
    g_resource = module;
}

std::wstring LoadResString(UINT id, HINSTANCE module)
{
    if (!module)
        module = GetResourceHandle();
    // With a zero length LoadString hands out a pointer into the resource itself (no size limit).
    const wchar_t* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || !text)
        return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

BOOL ExtractSubString(std::wstring& out, const std::wstring& text, int index, wchar_t sep)
{
    out.clear();
    if (index < 0)
        return FALSE;
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t next = text.find(sep, start);
        if (next == std::wstring::npos)
            return FALSE;
        start = next + 1;
    }
    const size_t end = text.find(sep, start);
    out = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    return TRUE;
}

std::wstring AfterFirstLineFeed(const std::wstring& text)
{
    std::wstring part;
    if (ExtractSubString(part, text, 1))
        return part;
    return text;
}

CWinApp::CWinApp(const wchar_t* appName)
{
    if (appName)
        m_strAppName = appName;
    g_app = this;
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    m_pDocManager = nullptr;
    if (m_hDevMode)
        GlobalFree(m_hDevMode);
    if (m_hDevNames)
        GlobalFree(m_hDevNames);
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // Documents may hold GDI and GDI+ objects: they go now, while the application still stands.
    if (m_pDocManager) {
        m_pDocManager->CloseAllDocuments(TRUE);
        delete m_pDocManager;
        m_pDocManager = nullptr;
    }
    return m_nExitCode;
}

namespace {

// Messages that do not mean the user did something: no new idle round after them.
bool IsIdleMessage(const MSG& msg)
{
    static POINT lastPos = {-1, -1};
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (msg.pt.x == lastPos.x && msg.pt.y == lastPos.y)
            return false;
        lastPos = msg.pt;
        return true;
    }
    return msg.message != WM_PAINT && msg.message != 0x0118 /* caret blink */;
}

} // namespace

int CWinApp::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    MSG msg;
    for (;;) {
        while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got <= 0) {
                m_nExitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
                return ExitInstance();
            }
            if (!PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (IsIdleMessage(msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count == 0 && m_pMainWnd && m_pMainWnd->IsWindow()) {
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    for (HWND wnd = msg->hwnd; wnd; wnd = ::GetParent(wnd)) {
        CWnd* object = CWnd::FromHandlePermanent(wnd);
        if (object && object->PreTranslateMessage(msg))
            return TRUE;
        if (!(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD))
            break;  // never into an owner window
    }
    return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(const wchar_t* path, BOOL addToMru)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path, addToMru) : nullptr;
}

void CWinApp::AddToRecentFileList(const wchar_t* path)
{
    if (m_pRecentFileList && path && *path) {
        m_pRecentFileList->Add(path);
        m_pRecentFileList->WriteList();
    }
}

BOOL CWinApp::SaveAllModified()
{
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup()
{
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = GetMainHwnd();
    pd.Flags = PD_PRINTSETUP;
    pd.hDevMode = m_hDevMode;
    pd.hDevNames = m_hDevNames;
    PrintDlgW(&pd);
    // The dialog may replace the handles, also when it is cancelled.
    m_hDevMode = pd.hDevMode;
    m_hDevNames = pd.hDevNames;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->IsWindow())
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return FALSE;
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return FALSE;
    const std::wstring path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path.c_str())) {
        // A file that no longer opens leaves the list only when it is gone.
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            m_pRecentFileList->Remove(index);
            m_pRecentFileList->WriteList();
        }
    }
    return TRUE;
}

void CWinApp::SetRegistryKey(const wchar_t* key)
{
    m_strRegistryKey = key ? key : L"";
}

void CWinApp::SetRegistryKey(UINT stringId)
{
    m_strRegistryKey = LoadResString(stringId);
}

std::wstring CWinApp::GetRegistryPath() const
{
    if (m_strRegistryKey.empty() || m_strAppName.empty())
        return std::wstring();
    return L"Software\\" + m_strRegistryKey + L"\\" + m_strAppName;
}

CScopedKey CWinApp::OpenAppKey(BOOL create) const
{
    CScopedKey key;
    const std::wstring path = GetRegistryPath();
    if (path.empty())
        return key;
    if (create)
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        key.Receive(), nullptr);
    else
        RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive());
    return key;
}

CScopedKey CWinApp::OpenSectionKey(const wchar_t* section, BOOL create) const
{
    CScopedKey key;
    CScopedKey app = OpenAppKey(create);
    if (!app || !section)
        return key;
    if (create)
        RegCreateKeyExW(app, section, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key.Receive(), nullptr);
    else
        RegOpenKeyExW(app, section, 0, KEY_READ, key.Receive());
    return key;
}

UINT CWinApp::GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue) const
{
    CScopedKey key = OpenSectionKey(section, FALSE);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    if (key && RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(value))
        return value;
    return static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) const
{
    CScopedKey key = OpenSectionKey(section, TRUE);
    const DWORD v = static_cast<DWORD>(value);
    return key && RegSetValueExW(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v)) ==
                      ERROR_SUCCESS;
}

std::wstring CWinApp::GetProfileString(const wchar_t* section, const wchar_t* entry,
                                       const wchar_t* defaultValue) const
{
    CScopedKey key = OpenSectionKey(section, FALSE);
    const std::wstring fallback = defaultValue ? defaultValue : L"";
    if (!key)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fallback;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &bytes) != ERROR_SUCCESS)
        return fallback;
    text.resize(wcsnlen(text.c_str(), bytes / sizeof(wchar_t)));
    return text;
}

BOOL CWinApp::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const
{
    CScopedKey key = OpenSectionKey(section, TRUE);
    if (!key)
        return FALSE;
    if (!value) {
        const LONG rc = RegDeleteValueW(key, entry);
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT maxMru)
{
    m_pRecentFileList.reset();
    if (maxMru == 0)
        return;
    if (maxMru > ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1)
        maxMru = ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1;
    m_pRecentFileList = std::make_unique<CRecentFileList>(GetRegistryPath(), L"Recent File List", L"File%d",
                                                          static_cast<int>(maxMru));
    m_pRecentFileList->ReadList();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    info.ParseCommandLineText(GetCommandLineW());
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!m_pDocManager)
            return FALSE;
        OnFileNew();
        // The new document needs its frame; without both start-up cannot go on.
        return m_pDocManager->GetOpenDocumentCount() > 0 && m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::FileNothing:
    default:
        return TRUE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(tmpl);
}

int RunApplication(HINSTANCE instance, int showCommand)
{
    CWinApp* app = GetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_nCmdShow = showCommand;
    if (app->m_strAppName.empty()) {
        app->m_strAppName = LoadResString(IDS_APP_TITLE);
    }
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->IsWindow())
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
