/*
 * Tests that a document's print settings pass through the registry to the next document.
 * Destroying a document writes them below kSettingsKey in HKEY_CURRENT_USER, and building one
 * reads them back, with defaults for missing values. The tests read and write the raw values
 * themselves, to pin down names and types as well as the round trip. The fixture clears the values
 * before and after each test.
 */
#include "output/LightScribeManager.h"
#include "project/QuilloryDoc.h"

#include <gtest/gtest.h>

#include <memory>

#include "DocTestSupport.h"

namespace {

struct RawValue {
    bool present = false;
    DWORD type = 0;
    DWORD dword = 0;
    std::wstring text;
};

RawValue ReadRaw(const wchar_t* name)
{
    RawValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    BYTE data[1024] = {};
    // Two bytes of the zeroed buffer are held back, so text stored without a terminator still ends
    // in a wide zero. A value over 1022 bytes fails the query and counts as not present.
    DWORD bytes = sizeof(data) - 2;
    if (RegQueryValueExW(key, name, nullptr, &value.type, data, &bytes) == ERROR_SUCCESS) {
        value.present = true;
        if (value.type == REG_DWORD)
            memcpy(&value.dword, data, sizeof(DWORD));
        else if (value.type == REG_SZ)
            value.text = reinterpret_cast<const wchar_t*>(data);
    }
    RegCloseKey(key);
    return value;
}

void WriteDword(const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &key, nullptr));
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

class PrintSettingsTest : public testing::Test {
protected:
    void SetUp() override { ClearPrintSettingsValues(); }
    void TearDown() override { ClearPrintSettingsValues(); }
};

TEST_F(PrintSettingsTest, DestroyedDocumentLeavesItsSettingsForTheNextOne)
{
    {
        // The inner block matters: the settings are written when doc is destroyed at its end,
        // before the checks below.
        CQuilloryDoc doc;
        doc.m_nLabelKind = kRearCover;
        doc.m_nOffsetX = -5;
        doc.m_nOffsetY = 17;
        doc.m_bOutline = TRUE;
        doc.m_bHideTrackList = TRUE;
        doc.m_nLsPrintQuality = 2;
        doc.m_nLsLabelMode = 1;
        lstrcpyW(doc.m_szCurrentLang, L"DEU");
        doc.m_bIsSystemDefault = FALSE;
    }
    struct Expect {
        const wchar_t* name;
        DWORD value;
    };
    // Negative numbers are stored as their 32-bit pattern: -5 becomes 0xFFFFFFFB, and 0xFFFFFFFF
    // is the drive index -1, meaning no drive.
    const Expect dwords[] = {
        {L"Printout", 1},        {L"IsSystemDefault", 0}, {L"X_Offset", 0xFFFFFFFB},
        {L"Y_Offset", 17},       {L"LightScribe_Drive_Index", 0xFFFFFFFF},
        {L"LightScribe_Print_Quality", 2}, {L"LightScribe_Label_Mode", 1},
        {L"LightScribe_Drive_Path", 0}, {L"Outline", 1}, {L"HideTrack", 1},
    };
    for (const Expect& e : dwords) {
        SCOPED_TRACE(testing::Message() << e.name);
        const RawValue raw = ReadRaw(e.name);
        ASSERT_TRUE(raw.present);
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), raw.type);
        EXPECT_EQ(e.value, raw.dword);
    }
    const RawValue lang = ReadRaw(L"CurrentLang");
    ASSERT_TRUE(lang.present);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), lang.type);
    EXPECT_EQ(L"DEU", lang.text);

    // Built while the first document's values are still stored, so what it holds was read from the
    // registry.
    CQuilloryDoc next;
    EXPECT_EQ(-5, next.m_nOffsetX);
    EXPECT_EQ(17, next.m_nOffsetY);
    EXPECT_TRUE(next.m_bOutline);
    EXPECT_TRUE(next.m_bHideTrackList);
    EXPECT_EQ(2, next.m_nLsPrintQuality);
    EXPECT_EQ(1, next.m_nLsLabelMode);
    // The kind comes from the burners present, not from the settings.
    EXPECT_EQ(kDiscLabel, next.m_nLabelKind);
}

TEST_F(PrintSettingsTest, MissingValuesKeepTheDefaults)
{
    // Just one value is stored, to show that its neighbours fall back on their own and not as a
    // group.
    WriteDword(L"X_Offset", 0xFFFFFFFB);
    CQuilloryDoc doc;
    EXPECT_EQ(-5, doc.m_nOffsetX);
    EXPECT_EQ(0, doc.m_nOffsetY);
    EXPECT_FALSE(doc.m_bOutline);
    EXPECT_FALSE(doc.m_bHideTrackList);
    EXPECT_EQ(0, doc.m_nLsPrintQuality);
}

TEST_F(PrintSettingsTest, ADriveNotPresentIsNotKept)
{
    // Drive F at index 1 from the settings; without LightScribe software there is no such drive.
    WriteDword(L"LightScribe_Drive_Index", 1);
    WriteDword(L"LightScribe_Drive_Path", 70);
    CQuilloryDoc doc;
    // Starts as something other than 0, so the check below proves that GetCurrentDrive wrote the
    // letter itself.
    char letter = 'x';
    EXPECT_EQ(-1, doc.m_LightScribe.GetCurrentDrive(&letter));
    EXPECT_EQ(0, letter);
}

} // namespace
