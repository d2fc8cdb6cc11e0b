#include "output/LightScribeInterfaces.h"

#include <string>

const CLSID CLSID_LabelBurnManager = {0x5197646C, 0x00EA, 0x4307, {0xA0, 0x67, 0x61, 0x31, 0x9E, 0xBB, 0xE4, 0x99}};
const IID IID_ILabelBurnManager = {0x39658004, 0xA44E, 0x4F68, {0x8F, 0x79, 0xE1, 0xBC, 0xA9, 0xE8, 0x4C, 0x0C}};
const IID IID_ILabelBurnDriveList = {0x47A7B1CB, 0x6970, 0x495D, {0x94, 0x6B, 0xDF, 0xA8, 0x3F, 0x70, 0xFE, 0x77}};
const IID IID_ILabelBurnDrive = {0x5EBF23F2, 0x1E21, 0x4E63, {0x88, 0x2C, 0xD4, 0x84, 0x6B, 0xAF, 0x6B, 0x34}};
const IID IID_ILabelBurnJob = {0x9661AADE, 0x8468, 0x43C7, {0xBC, 0xC4, 0x7E, 0x16, 0x87, 0xF3, 0xD2, 0xEB}};
const IID IID_ILabelBurnJobOptions = {0x0923A5B6, 0xDF36, 0x4C5A, {0xAC, 0xA3, 0x46, 0x4C, 0xB1, 0xB7, 0x5A, 0x0E}};
const IID IID_ILabelBurnEvents = {0xE785F58A, 0x5FC7, 0x4E65, {0x8F, 0xDE, 0xE4, 0x79, 0x9C, 0x44, 0xE2, 0x69}};

namespace {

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

HRESULT CreateLabelBurnManager(ILabelBurnManager** manager)
{
    if (!manager)
        return E_POINTER;
    *manager = nullptr;
    return CoCreateInstance(CLSID_LabelBurnManager, nullptr, kLabelBurnClassContext, IID_ILabelBurnManager,
                            reinterpret_cast<void**>(manager));
}
