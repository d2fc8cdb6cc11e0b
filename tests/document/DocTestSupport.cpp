#include "DocTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

#include "project/SystemHelpers.h"
#include "support/TestProcess.h"

const wchar_t kSettingsKey[] = L"Software\\Vantorel\\Quillory\\2.5";

namespace {

// The user's own settings: every value of the key as it was before the tests, put back after.
class SettingsKeyKeeper : public testing::Environment {
public:
    void SetUp() override
    {
        HKEY key = nullptr;
        m_existed = RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (!m_existed)
            return;
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            DWORD nameChars = 256;
            BYTE data[4096];
            DWORD bytes = sizeof(data);
            DWORD type = 0;
            if (RegEnumValueW(key, i, name, &nameChars, nullptr, &type, data, &bytes) != ERROR_SUCCESS)
                break;
            m_values.push_back({name, type, std::vector<BYTE>(data, data + bytes)});
        }
        RegCloseKey(key);
        SetMessageBoxCaption(TestBoxCaption().c_str());
    }
    void TearDown() override
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            std::vector<std::wstring> names;
            for (DWORD i = 0;; ++i) {
                wchar_t name[256];
                DWORD nameChars = 256;
                if (RegEnumValueW(key, i, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                    break;
                names.push_back(name);
            }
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

private:
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    bool m_existed = false;
    std::vector<Value> m_values;
};

testing::Environment* const g_keeper = testing::AddGlobalTestEnvironment(new SettingsKeyKeeper);

} // namespace

void ClearPrintSettingsValues()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    for (const wchar_t* name : {L"Printout", L"IsSystemDefault", L"CurrentLang", L"X_Offset", L"Y_Offset",
                                L"LightScribe_Drive_Index", L"LightScribe_Drive_Path", L"LightScribe_Print_Quality",
                                L"LightScribe_Label_Mode", L"Outline", L"HideTrack"})
        RegDeleteValueW(key, name);
    RegCloseKey(key);
}

void WriteUtf8File(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(text.size(), written);
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

const std::wstring& TestBoxCaption()
{
    static const std::wstring caption = L"Quillory document test " + std::to_wstring(GetCurrentProcessId());
    return caption;
}

CBoxAnswerer::CBoxAnswerer(int button, DWORD timeoutMs)
{
    SetMessageBoxCaption(TestBoxCaption().c_str());
    m_thread = std::thread([this, button, timeoutMs] {
        qytest::WindowQuery query;
        query.title = TestBoxCaption();
        query.className = L"#32770";
        query.processId = GetCurrentProcessId();
        HWND box = qytest::WaitForWindow(query, timeoutMs);
        if (!box)
            return;
        m_seen = true;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
}

CBoxAnswerer::~CBoxAnswerer()
{
    if (!m_joined)
        m_thread.join();
}

bool CBoxAnswerer::Seen()
{
    if (!m_joined) {
        m_thread.join();
        m_joined = true;
    }
    return m_seen;
}
