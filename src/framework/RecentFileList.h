// The most-recently-used file list, kept in the registry under the application's key.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class CRecentFileList {
public:
    // The list lives in HKEY_CURRENT_USER\<keyPath>\<section> as entries "File1", "File2", ...
    CRecentFileList(std::wstring keyPath, std::wstring section, std::wstring entryFormat, int maxSize);

    int GetSize() const { return m_nMaxSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const std::wstring& operator[](int index) const { return m_files[static_cast<size_t>(index)]; }
    // Puts the path in front; the same file (any letter case) appears only once.
    void Add(const wchar_t* path);
    void Remove(int index);
    void ReadList();
    BOOL WriteList() const;
    // Fills the menu items from the first MRU command position of a popup menu on.
    void UpdateMenu(HMENU menu, UINT firstId) const;

private:
    std::wstring EntryName(int index) const;

    std::wstring m_keyPath;
    std::wstring m_section;
    std::wstring m_entryFormat;
    int m_nMaxSize;
    std::vector<std::wstring> m_files;
};
