/*
 * Tells whether the LightScribe COM server is registered with a file that exists, and creates its
 * manager object. The check reads only the registry and file attributes and loads nothing, so
 * creation can still fail after it returned TRUE.
 */
#include "output/LightScribeServer.h"

#include <string>

namespace {

// Closes its registry key on each way out of the function. Call Open once per object, as it
// overwrites the handle.
class CKey {
public:
    ~CKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    bool Open(HKEY root, const wchar_t* path)
    {
        return RegOpenKeyExW(root, path, 0, KEY_READ, &m_key) == ERROR_SUCCESS;
    }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

BOOL IsLabelBurnManagerPresent(std::wstring* serverPath)
{
    if (serverPath)
        serverPath->clear();
    // Each key on the way must open: CLSID, the class, its InprocServer32.
    CKey classes, entry, server;
    if (!classes.Open(HKEY_CLASSES_ROOT, L"CLSID") ||
        !entry.Open(classes.Get(), L"{5197646C-00EA-4307-A067-61319EBBE499}") ||
        !server.Open(entry.Get(), L"InprocServer32"))
        return FALSE;
    wchar_t value[MAX_PATH * 2] = {};
    DWORD type = 0;
    // Registry strings may lack a terminator, so one wchar_t is held back: of 1040 bytes at most
    // 1038 are read, and the terminator's index below is at most 519. A longer value fails the
    // query.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegQueryValueExW(server.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return FALSE;
    value[size / sizeof(wchar_t)] = L'\0';
    std::wstring path = value;
    if (type == REG_EXPAND_SZ) {
        wchar_t expanded[MAX_PATH * 2];
        const DWORD n = ExpandEnvironmentStringsW(value, expanded, MAX_PATH * 2);
        // The count includes the terminator; above 520 the buffer was too small and its text can't
        // be used.
        if (n == 0 || n > MAX_PATH * 2)
            return FALSE;
        path = expanded;
    }
    // A registered path may be quoted.
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    if (path.empty())
        return FALSE;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    if (serverPath)
        *serverPath = path;
    return TRUE;
}

// COM must be initialised on the calling thread. On success the caller owns the reference and must
// release it.
HRESULT CreateLabelBurnManager(ILabelBurnManager** manager)
{
    if (!manager)
        return E_POINTER;
    *manager = nullptr;
    return CoCreateInstance(CLSID_LabelBurnManager, nullptr, kLabelBurnClassContext, IID_ILabelBurnManager,
                            reinterpret_cast<void**>(manager));
}
