/*
 * Detects an earlier running instance and hands it the foreground or a file. There are two
 * separate means: a named mutex whose existence marks a running instance, and a named 4-byte
 * mapping holding the main window's handle. The first instance publishes its window; a later one
 * reads the handle with ActivateFirstInstance and can pass it to SendFileToInstance. Both names
 * last as long as some process keeps a handle open.
 */
#include "shell/InstanceGuard.h"

const wchar_t kMainWindowClass[] = L"{2E269FB2-2C5F-476a-9EE8-814500E4DE58}";

namespace {

const wchar_t kMutexBaseName[] = L"Vantorel_Quillory";

// Owned by this module and held open to keep the name alive; the mutex itself is never waited on.
HANDLE g_instanceMutex = nullptr;
std::wstring g_instanceMutexName;

// Holds the window share's own lock for one access of the mapped handle.
class CLockHold {
public:
    explicit CLockHold(HANDLE lock) : m_lock(lock)
    {
        if (m_lock)
            WaitForSingleObject(m_lock, INFINITE);
    }
    ~CLockHold()
    {
        if (m_lock)
            ReleaseMutex(m_lock);
    }

private:
    HANDLE m_lock;
};

class CMappedView {
public:
    // A null mapping or a failed map leaves the view null, so callers test Get() before using it.
    explicit CMappedView(HANDLE mapping)
        : m_view(mapping ? MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(DWORD)) : nullptr)
    {
    }
    ~CMappedView()
    {
        if (m_view)
            UnmapViewOfFile(m_view);
    }
    DWORD* Get() const { return static_cast<DWORD*>(m_view); }

private:
    void* m_view;
};

} // namespace

BOOL VersionTakesGlobalPrefix(DWORD platformId, DWORD major, DWORD minor)
{
    if (platformId != VER_PLATFORM_WIN32_NT)
        return FALSE;
    // Names under "Global\" are shared by all sessions, so the mutex is also found from another
    // user's session.
    return (major == 5 && minor == 1) || major >= 6;
}

std::wstring MakeInstanceMutexName(BOOL useGlobalPrefix)
{
    BOOL global = FALSE;
    if (useGlobalPrefix) {
        OSVERSIONINFOEXW info = {};
        info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // If the query fails, the plain name is used.
        if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
#pragma GCC diagnostic pop
            global = VersionTakesGlobalPrefix(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
    }
    return global ? std::wstring(L"Global\\") + kMutexBaseName : std::wstring(kMutexBaseName);
}

BOOL CreateInstanceMutex(BOOL useGlobalPrefix)
{
    g_instanceMutexName = MakeInstanceMutexName(useGlobalPrefix);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, g_instanceMutexName.c_str());
    if (!mutex)
        return TRUE;
    // CreateMutexW also succeeds when the name exists, and just the last error tells the cases
    // apart. It is read at once, before another call can change it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return TRUE;
    }
    // An earlier handle is released after the new mutex exists. Calling again with the same name
    // while it is held finds this process's own mutex and returns TRUE.
    CloseInstanceMutex();
    g_instanceMutex = mutex;
    return FALSE;
}

void CloseInstanceMutex()
{
    if (g_instanceMutex) {
        CloseHandle(g_instanceMutex);
        g_instanceMutex = nullptr;
    }
}

std::wstring GetInstanceMutexName()
{
    return g_instanceMutexName;
}

CInstanceWindowShare::CInstanceWindowShare(const wchar_t* name)
    : m_strName(name ? name : L""), m_lock(CreateMutexW(nullptr, FALSE, nullptr))
{
}

CInstanceWindowShare::~CInstanceWindowShare()
{
    if (m_hMapping)
        CloseHandle(m_hMapping);
    if (m_lock)
        CloseHandle(m_lock);
}

BOOL CInstanceWindowShare::IsFirstInstance()
{
    // Finding the mapping is the whole test, so ask before PublishMainWindow; afterwards the
    // object would find its own.
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, m_strName.c_str());
    if (!mapping)
        return TRUE;
    CloseHandle(mapping);
    return FALSE;
}

void CInstanceWindowShare::PublishMainWindow(HWND mainWindow)
{
    // The handle stays in the member because the named mapping vanishes with its last handle.
    // Later calls reuse it and overwrite the value. A new mapping is zero-filled, so an early
    // reader gets a null window.
    if (!m_hMapping)
        m_hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                        m_strName.c_str());
    if (!m_hMapping)
        return;
    CMappedView view(m_hMapping);
    if (!view.Get())
        return;
    CLockHold hold(m_lock);
    *view.Get() = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(mainWindow));
}

HWND CInstanceWindowShare::ActivateFirstInstance()
{
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, m_strName.c_str());
    if (!mapping)
        return nullptr;
    HWND window = nullptr;
    {
        CMappedView view(mapping);
        if (view.Get()) {
            CLockHold hold(m_lock);
            // Window handles have 32 significant bits, so a DWORD carries them.
            window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(*view.Get()));
        }
    }
    // The inner block has already released the lock and unmapped the view here.
    CloseHandle(mapping);
    if (window && IsWindow(window)) {
        // If a modal dialog is open over the main window, that popup is brought forward instead of
        // the window it blocks.
        HWND popup = GetLastActivePopup(window);
        if (IsIconic(window))
            ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(popup ? popup : window);
    }
    // The stored handle is returned even if its window is gone; SendFileToInstance checks it
    // again.
    return window;
}

BOOL SendFileToInstance(HWND window, const std::wstring& path, UINT timeoutMs)
{
    // The length limit matches the one in GetCopyDataProjectPath, so a longer path is refused
    // before it is sent.
    if (!window || !IsWindow(window) || path.empty() || path.size() >= MAX_PATH)
        return FALSE;
    // The share names a window handle only; it may have been reused by another program's window.
    wchar_t className[64] = {};
    if (!GetClassNameW(window, className, 64) || lstrcmpW(className, kMainWindowClass) != 0)
        return FALSE;
    COPYDATASTRUCT data = {};
    data.dwData = 0;
    // The size is in bytes and includes the terminator, which the receiver insists on: 10
    // characters give 22 bytes.
    data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    DWORD_PTR result = 0;
    // Two conditions must hold: the call returned in time, and the window answered nonzero. The
    // path stays valid throughout, as the send waits for the answer.
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &result) != 0 &&
           result != 0;
}
