/*
 * Saves the values of the settings key in memory before the tests and writes them back afterwards.
 * ClearPrintSettingsValues deletes just the listed values in between, so a test can start from
 * defaults.
 */
#include "support/SettingsKey.h"

namespace qytest {

const wchar_t kSettingsKey[] = L"Software\\Vantorel\\Quillory\\2.5";

void SettingsKeyKeeper::SetUp()
{
    HKEY key = nullptr;
    m_existed = RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (!m_existed)
        return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // Reset on each round, because RegEnumValueW replaces it with the length of the name
        // found.
        DWORD nameChars = 256;
        BYTE data[4096];
        DWORD bytes = sizeof(data);
        DWORD type = 0;
        if (RegEnumValueW(key, i, name, &nameChars, nullptr, &type, data, &bytes) != ERROR_SUCCESS)
            break;
        m_values.push_back({name, type, std::vector<BYTE>(data, data + bytes)});
    }
    RegCloseKey(key);
}

void SettingsKeyKeeper::TearDown()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        // Names are gathered before anything is deleted, since deleting shifts the indexes: with
        // value 0 gone, the former value 1 becomes 0 and a loop going on to 1 would miss it.
        std::vector<std::wstring> names;
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            DWORD nameChars = 256;
            if (RegEnumValueW(key, i, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.push_back(name);
        }
        // Clearing everything first also removes values that the tests added.
        for (const std::wstring& name : names)
            RegDeleteValueW(key, name.c_str());
        for (const Value& value : m_values)
            RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                           static_cast<DWORD>(value.data.size()));
        RegCloseKey(key);
    }
    if (!m_existed)
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
}

void ClearPrintSettingsValues()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    // A name that is absent makes RegDeleteValueW fail, which is harmless here.
    for (const wchar_t* name : {L"Printout", L"IsSystemDefault", L"CurrentLang", L"X_Offset", L"Y_Offset",
                                L"LightScribe_Drive_Index", L"LightScribe_Drive_Path", L"LightScribe_Print_Quality",
                                L"LightScribe_Label_Mode", L"Outline", L"HideTrack"})
        RegDeleteValueW(key, name);
    RegCloseKey(key);
}

} // namespace qytest
