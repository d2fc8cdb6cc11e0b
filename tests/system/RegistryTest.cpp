/*
 * Checks the registry helpers against the live registry, working inside a scratch key that the
 * fixture creates before a test and deletes afterwards. Values with unusual types or sizes are
 * planted through the raw API and then read back through the wrapper classes. The tests fix what a
 * caller sees on failure: the return value, the error code and what is left in the output buffer.
 * In the calls to Open, mode 0 gives a key that can be written and mode 1 one that can only be
 * read. One test also writes under HKEY_LOCAL_MACHINE, so the process needs the rights for that.
 */
#include "base/SystemHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A private key under HKCU\Software (and HKLM\Software for the machine-wide fallback), removed after.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two runs at the same time from sharing, and deleting, one key.
        m_path = L"Software\\QuilloryTest-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, m_path.c_str()));
    }
    void TearDown() override
    {
        // RegDeleteKeyW refuses a key that still has subkeys, so the tree is emptied first.
        // Results are ignored because the machine-wide key exists only after a test that wrote
        // there.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, m_path.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.c_str());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, m_path.c_str());
    }
    // Writes a value of any type and size straight through the API.
    void SetRaw(HKEY root, const wchar_t* name, DWORD type, const void* data, DWORD bytes)
    {
        HKEY key = nullptr;
        // Opens the key if it exists and creates it otherwise, which is how the machine-wide key
        // comes into being. A failed ASSERT in this helper ends the helper only; the calling test
        // runs on.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                                 nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes));
        RegCloseKey(key);
    }
    void SetText(HKEY root, const wchar_t* name, const wchar_t* text)
    {
        // The registry counts bytes and expects the terminator to be included: "OEM" gives (3 + 1)
        // * 2 = 8.
        SetRaw(root, name, REG_SZ, text, DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    std::wstring m_path;
};

} // namespace

TEST_F(RegistryTest, OpenOfAMissingKeyLeavesTheObjectClosed)
{
    CRegistryKey key;
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, (m_path + L"\\Missing").c_str(), 1));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.LastError());
    // 77 and "keep" are markers: a query without an open key must leave the caller's defaults
    // alone, yet still report an error, here the same code as the failed Open.
    DWORD value = 77;
    LONG error = 0;
    EXPECT_FALSE(key.QueryDword(L"Any", &value, &error));
    EXPECT_EQ(77u, value);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error);
    wchar_t text[8] = L"keep";
    EXPECT_FALSE(key.QueryString(L"Any", text, sizeof(text)));
    EXPECT_STREQ(L"keep", text); // untouched without an open key
    EXPECT_FALSE(key.SetDword(L"Any", 1));
    EXPECT_FALSE(key.Close());
}

TEST_F(RegistryTest, CloseReportsWhetherAKeyWasOpen)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, m_path.c_str(), 0));
    EXPECT_TRUE(key.Close());
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.Close());
    // A second Open closes the first key itself.
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, m_path.c_str(), 0));
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, L"Software", 1));
    EXPECT_TRUE(key.IsOpen());
}

TEST_F(RegistryTest, SetStringStoresTheTextWithItsTerminator)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, m_path.c_str(), 0));
    // Starts at a value that is not success, so the check below proves that SetString wrote the
    // code.
    LONG error = -1;
    ASSERT_TRUE(key.SetString(L"CurrentLang", L"ENU", &error));
    EXPECT_EQ(ERROR_SUCCESS, error);
    DWORD type = 0, size = 0;
    // A null data pointer asks for the type and size alone, bypassing the wrapper's own reading.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key.Handle(), L"CurrentLang", nullptr, &type, nullptr, &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    // Three letters and the terminator, two bytes apiece.
    EXPECT_EQ(8u, size);
    wchar_t text[16];
    ASSERT_TRUE(key.QueryString(L"CurrentLang", text, sizeof(text)));
    EXPECT_STREQ(L"ENU", text);
    // An empty string is a stored value, so reading it succeeds, unlike reading a missing name.
    ASSERT_TRUE(key.SetString(L"Empty", L""));
    ASSERT_TRUE(key.QueryString(L"Empty", text, sizeof(text)));
    EXPECT_STREQ(L"", text);
}

TEST_F(RegistryTest, DwordsReadBackAndOtherTypesReadAsAbsent)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, m_path.c_str(), 0));
    // As a signed number this is -10; a negative offset must come back bit for bit.
    ASSERT_TRUE(key.SetDword(L"X_Offset", 0xFFFFFFF6u));
    DWORD value = 0;
    ASSERT_TRUE(key.QueryDword(L"X_Offset", &value));
    EXPECT_EQ(0xFFFFFFF6u, value);

    // The planted values differ from a DWORD in type, in size or in both. FourBinary has the right
    // four bytes and fails on its type alone, so a size check would not be enough.
    const unsigned long long wide = 5;
    const BYTE twoBytes[2] = {1, 2};
    SetText(HKEY_CURRENT_USER, L"Text", L"12");
    SetRaw(HKEY_CURRENT_USER, L"Short", REG_BINARY, twoBytes, 2);
    SetRaw(HKEY_CURRENT_USER, L"FourBinary", REG_BINARY, "\x01\x02\x03\x04", 4);
    SetRaw(HKEY_CURRENT_USER, L"Qword", REG_QWORD, &wide, 8);
    for (const wchar_t* name : {L"Text", L"Short", L"FourBinary", L"Qword", L"Missing"}) {
        // Set again for each name, so a value written by one failed query cannot hide in the next
        // round.
        value = 1234;
        LONG error = 0;
        EXPECT_FALSE(key.QueryDword(name, &value, &error)) << name;
        EXPECT_EQ(1234u, value) << name;
        EXPECT_NE(ERROR_SUCCESS, error) << name;
    }
}

TEST_F(RegistryTest, StringsAreTerminatedWholeAndOfTextType)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, m_path.c_str(), 0));
    // Stored without its terminator, as other programs may write it.
    SetRaw(HKEY_CURRENT_USER, L"Bare", REG_SZ, L"ABCD", 8);
    // Five bytes are two characters and half of a third. The stray byte has to be dropped, leaving
    // "AB".
    SetRaw(HKEY_CURRENT_USER, L"Odd", REG_SZ, L"AB", 5);
    SetText(HKEY_CURRENT_USER, L"Long", L"0123456789");
    const DWORD number = 7;
    SetRaw(HKEY_CURRENT_USER, L"Number", REG_DWORD, &number, 4);
    // 14 bytes are six characters and the terminator. This type also counts as text, and the
    // variable is handed back unexpanded.
    SetRaw(HKEY_CURRENT_USER, L"Expand", REG_EXPAND_SZ, L"%TEMP%", 14);

    // Ten bytes: "ABCD" fits exactly once the missing terminator has been added.
    wchar_t text[5];
    ASSERT_TRUE(key.QueryString(L"Bare", text, sizeof(text)));
    EXPECT_STREQ(L"ABCD", text);
    ASSERT_TRUE(key.QueryString(L"Odd", text, sizeof(text)));
    EXPECT_STREQ(L"AB", text);
    EXPECT_FALSE(key.QueryString(L"Expand", text, sizeof(text))); // 6 characters do not fit
    wchar_t wide[16];
    ASSERT_TRUE(key.QueryString(L"Expand", wide, sizeof(wide)));
    EXPECT_STREQ(L"%TEMP%", wide);

    // The byte count is what the query is told, not the real size of the buffer, so small buffers
    // can be tried on one array.
    struct Case { const wchar_t* name; DWORD bytes; } failures[] = {
        {L"Bare", 8},   // exactly the text, no room for the terminator
        {L"Long", sizeof(text)},
        {L"Number", sizeof(text)},
        {L"Missing", sizeof(text)},
        {L"Bare", 1},
    };
    for (const auto& c : failures) {
        // With an open key a failed query empties the buffer, where a closed key leaves it
        // untouched. At a size of one byte not even a terminator fits, so the text is not checked
        // then.
        wcscpy(text, L"old");
        LONG error = ERROR_SUCCESS;
        EXPECT_FALSE(key.QueryString(c.name, text, c.bytes, &error)) << c.name << " " << c.bytes;
        EXPECT_NE(ERROR_SUCCESS, error) << c.name;
        if (c.bytes >= sizeof(wchar_t)) {
            EXPECT_STREQ(L"", text) << c.name;
        }
    }
}

TEST_F(RegistryTest, ReadModeCannotWrite)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, m_path.c_str(), 1));
    LONG error = 0;
    EXPECT_FALSE(key.SetDword(L"Outline", 1, &error));
    // The refusal reaches the caller both ways, through the out parameter and through LastError.
    EXPECT_EQ(ERROR_ACCESS_DENIED, error);
    EXPECT_EQ(ERROR_ACCESS_DENIED, key.LastError());
}

TEST_F(RegistryTest, CreateRegistryKeyMakesNestedKeysAndAcceptsExistingOnes)
{
    const std::wstring nested = m_path + L"\\Quillory\\2.5";
    // One call creates both missing levels. The second call finds them present and must still
    // succeed, here without a class name.
    EXPECT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, nested.c_str(), L"Class"));
    EXPECT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, nested.c_str()));
    CRegistryKey key;
    EXPECT_TRUE(key.Open(HKEY_CURRENT_USER, nested.c_str(), 1));
}

TEST_F(RegistryTest, RegistryValueReadsOwnRootFirstThenMachineWide)
{
    SetText(HKEY_CURRENT_USER, L"Both", L"user");
    SetText(HKEY_LOCAL_MACHINE, L"Both", L"machine");
    SetText(HKEY_LOCAL_MACHINE, L"MachineOnly", L"OEM");
    const DWORD number = 1;
    SetRaw(HKEY_CURRENT_USER, L"WrongType", REG_DWORD, &number, 4);
    SetText(HKEY_LOCAL_MACHINE, L"WrongType", L"text");

    // Each case reads through a fresh object. A miss must give an empty string from GetData, not a
    // null pointer.
    struct Case { const wchar_t* name; BOOL found; const wchar_t* data; } cases[] = {
        {L"Both", TRUE, L"user"},
        {L"MachineOnly", TRUE, L"OEM"},
        {L"WrongType", TRUE, L"text"}, // a number under the user's key reads as absent
        {L"Nowhere", FALSE, L""},
    };
    for (const auto& c : cases) {
        CRegistryValue value(HKEY_CURRENT_USER, m_path.c_str(), c.name);
        EXPECT_EQ(c.found, value.Read()) << c.name;
        EXPECT_STREQ(c.data, value.GetData()) << c.name;
    }
}

TEST_F(RegistryTest, RegistryValueRefusesWhatDoesNotFit)
{
    // 1024 characters do not fit the value's data with its terminator: absent, never cut.
    const std::wstring big(1024, L'x');
    SetText(HKEY_CURRENT_USER, L"Big", big.c_str());
    CRegistryValue bigValue(HKEY_CURRENT_USER, m_path.c_str(), L"Big");
    EXPECT_FALSE(bigValue.Read());
    EXPECT_STREQ(L"", bigValue.GetData());
    // 1023 characters and the terminator fill 1024 places, the longest text that still reads.
    const std::wstring fits(1023, L'y');
    SetText(HKEY_CURRENT_USER, L"Fits", fits.c_str());
    CRegistryValue fitsValue(HKEY_CURRENT_USER, m_path.c_str(), L"Fits");
    EXPECT_TRUE(fitsValue.Read());
    EXPECT_EQ(fits, fitsValue.GetData());

    // A cut value name would read another value.
    SetText(HKEY_CURRENT_USER, std::wstring(127, L'n').c_str(), L"short name");
    // This name has 128 characters. Cut to 127 it would match the value just stored and wrongly
    // succeed.
    CRegistryValue longName(HKEY_CURRENT_USER, m_path.c_str(), (std::wstring(127, L'n') + L"Z").c_str());
    EXPECT_FALSE(longName.Read());
    // Registry key names end at 255 characters, so a part of 600 cannot exist; the read has to
    // fail cleanly on such a path.
    const std::wstring longPath = m_path + L"\\" + std::wstring(600, L'k');
    CRegistryValue longKey(HKEY_CURRENT_USER, longPath.c_str(), L"Both");
    EXPECT_FALSE(longKey.Read());
}
