// Small content folders made by the tests themselves.
#pragma once
#include <windows.h>

#include <string>

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }
    // Writes the bytes as they are (index files are 8-bit text).
    bool Write(const std::wstring& name, const std::string& bytes) const;
    // Stores the plain text scrambled, as template files are kept.
    bool WriteScrambled(const std::wstring& name, const std::string& plain) const;
    bool MakeFolder(const std::wstring& name) const;
    bool Exists(const std::wstring& name) const;
    std::string Read(const std::wstring& name) const;

private:
    std::wstring m_path;
};
