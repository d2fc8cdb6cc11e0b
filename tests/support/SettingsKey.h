// The program's per-user settings key in tests that make documents (which read the print
// settings when made and write them when destroyed).
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qytest {

extern const wchar_t kSettingsKey[]; // "Software\Vantorel\Quillory\2.5" under HKEY_CURRENT_USER

// The user's own settings: every value of the key as it was before the tests, put back after.
// A test program registers one with testing::AddGlobalTestEnvironment.
class SettingsKeyKeeper : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    bool m_existed = false;
    std::vector<Value> m_values;
};

// Removes the print settings values so that a new document starts from the defaults.
void ClearPrintSettingsValues();

} // namespace qytest
