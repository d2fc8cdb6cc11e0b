// Settings the update tests point at their local server: the parser library's service address
// and the installation's parameter text, both per user and removed again after each test.
#pragma once
#include <windows.h>

#include <string>

namespace updtest {

const wchar_t kUlvaneKey[] = L"Software\\Vantorel\\Ulvane";
const wchar_t kProductKey[] = L"Software\\Vantorel\\Quillory\\2.5";

inline void SetUserString(const wchar_t* keyPath, const wchar_t* name, const std::wstring& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

inline void DeleteUserValue(const wchar_t* keyPath, const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

std::wstring ProgramFolder();

} // namespace updtest
