#include "framework/RecentFileList.h"

#include "base/Scoped.h"

#include <algorithm>

CRecentFileList::CRecentFileList(std::wstring keyPath, std::wstring section, std::wstring entryFormat, int maxSize)
    : m_keyPath(std::move(keyPath)),
      m_section(std::move(section)),
      m_entryFormat(std::move(entryFormat)),
      m_nMaxSize(maxSize < 1 ? 1 : maxSize)
{
}

std::wstring CRecentFileList::EntryName(int index) const
{
    wchar_t name[64];
    _snwprintf(name, 63, m_entryFormat.c_str(), index + 1);
    name[63] = L'\0';
    return name;
}

void CRecentFileList::Add(const wchar_t* path)
{
    if (!path || !*path)
        return;
    const std::wstring file = path;
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [&](const std::wstring& f) { return _wcsicmp(f.c_str(), file.c_str()) == 0; }),
                  m_files.end());
    m_files.insert(m_files.begin(), file);
    if (m_files.size() > static_cast<size_t>(m_nMaxSize))
        m_files.resize(static_cast<size_t>(m_nMaxSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    if (m_keyPath.empty())
        return;
    CScopedKey key;
    const std::wstring path = m_keyPath + L"\\" + m_section;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < m_nMaxSize; ++i) {
        wchar_t buffer[MAX_PATH * 2] = {};
        DWORD type = 0;
        DWORD bytes = sizeof(buffer) - sizeof(wchar_t);
        if (RegQueryValueExW(key, EntryName(i).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        buffer[bytes / sizeof(wchar_t)] = L'\0';
        if (buffer[0] && std::none_of(m_files.begin(), m_files.end(), [&](const std::wstring& f) {
                return _wcsicmp(f.c_str(), buffer) == 0;
            }))
            m_files.push_back(buffer);
    }
}

BOOL CRecentFileList::WriteList() const
{
    if (m_keyPath.empty())
        return FALSE;
    CScopedKey key;
    const std::wstring path = m_keyPath + L"\\" + m_section;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key.Receive(),
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    BOOL ok = TRUE;
    for (int i = 0; i < m_nMaxSize; ++i) {
        const std::wstring name = EntryName(i);
        if (i < GetCount()) {
            const std::wstring& file = m_files[static_cast<size_t>(i)];
            const DWORD bytes = static_cast<DWORD>((file.size() + 1) * sizeof(wchar_t));
            if (RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()), bytes) !=
                ERROR_SUCCESS)
                ok = FALSE;
        } else {
            RegDeleteValueW(key, name.c_str());
        }
    }
    return ok;
}

void CRecentFileList::UpdateMenu(HMENU menu, UINT firstId) const
{
    if (!menu)
        return;
    // Find the first entry's place, then drop every entry item and put the current ones there.
    int position = -1;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id >= firstId && id < firstId + static_cast<UINT>(m_nMaxSize)) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return;
    if (m_files.empty()) {
        // The menu's own placeholder stays, greyed, to keep the place.
        for (int i = 1; i < m_nMaxSize; ++i)
            DeleteMenu(menu, firstId + static_cast<UINT>(i), MF_BYCOMMAND);
        EnableMenuItem(menu, firstId, MF_BYCOMMAND | MF_GRAYED);
        return;
    }
    for (int i = 0; i < m_nMaxSize; ++i)
        DeleteMenu(menu, firstId + static_cast<UINT>(i), MF_BYCOMMAND);
    for (int i = 0; i < GetCount(); ++i) {
        const std::wstring& file = m_files[static_cast<size_t>(i)];
        const size_t slash = file.find_last_of(L"\\/");
        std::wstring name = slash == std::wstring::npos ? file : file.substr(slash + 1);
        // A '&' in a file name is shown, not taken as a mnemonic.
        std::wstring escaped;
        for (wchar_t c : name) {
            if (c == L'&')
                escaped += L'&';
            escaped += c;
        }
        const std::wstring text = L"&" + std::to_wstring(i + 1) + L" " + escaped;
        InsertMenuW(menu, static_cast<UINT>(position + i), MF_BYPOSITION | MF_STRING, firstId + static_cast<UINT>(i),
                    text.c_str());
    }
}
