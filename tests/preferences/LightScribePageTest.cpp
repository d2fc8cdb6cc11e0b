// The LightScribe drive page of the preferences over the simulated print manager (registered for
// this program's run): its tab, the drives it lists, the details of the chosen drive with the
// LabelFlash driver's record of the same letter, and the drive that OK makes current.
#include "preferences/PreferencesSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "lightscribe/LsFixture.h"
#include "shell/PreferencesIds.h"

namespace {

// E and F as the LabelFlash driver lists them, neither able to burn LabelFlash; F is busy.
const char* const kPlainDrives =
    "[Zarn]\r\n"
    "[Drive1]\r\nLetter=E\r\nVendor=LUMEN\r\nProduct=DVD LS-1\r\nRevision=1.05\r\nLabelFlash=0\r\n"
    "[Drive2]\r\nLetter=F\r\nVendor=LUMEN\r\nProduct=DVD LS-2\r\nRevision=2.3\r\nLabelFlash=0\r\nStatus=2\r\n";

// E also burns LabelFlash.
const char* const kLabelFlashE =
    "[Zarn]\r\n"
    "[Drive1]\r\nLetter=E\r\nVendor=LUMEN\r\nProduct=DVD LS-1\r\nRevision=1.05\r\n";

const int kDetailIds[] = {IDC_PREF_VENDOR, IDC_PREF_PRODUCT, IDC_PREF_REVISION, IDC_PREF_MEDIA_NUMBER,
                          IDC_PREF_LS_VERSION};

std::vector<std::wstring> Details(HWND page)
{
    std::vector<std::wstring> texts;
    for (int id : kDetailIds)
        texts.push_back(ItemText(page, id));
    return texts;
}

using Texts = std::vector<std::wstring>;

} // namespace

TEST_F(PreferencesTest, LightScribeTabShowsTheDrivesAndOkMakesTheChosenOneCurrent)
{
    UseLightScribeSettings(TwoDrives());
    UseDriverSettings(kPlainDrives);
    StartFrame();
    CLightScribeManager& manager = Doc()->m_LightScribe;
    char letter = 0;
    ASSERT_EQ(0, manager.GetCurrentDrive(&letter));
    ASSERT_EQ('E', letter);
    const bool ran = RunOptions([&](HWND dialog) {
        const Texts tabs = TabTexts(dialog);
        ASSERT_EQ(4u, tabs.size());
        EXPECT_EQ(ResString(IDS_PREF_TAB_LIGHTSCRIBE), tabs[3]);
        EXPECT_EQ(nullptr, FindPage(dialog, IDC_PREF_LF_PICTURE));
        HWND page = FindPage(dialog, IDC_PREF_LS_PICTURE);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ((Texts{L"E:\\ Lumen DVD LS-1", L"F:\\ Lumen DVD LS-2"}), ComboTexts(page, IDC_PREF_DRIVES));
        EXPECT_EQ(0, SendDlgItemMessageW(page, IDC_PREF_DRIVES, CB_GETCURSEL, 0, 0));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_PREF_DRIVES)));

        // Selecting the tab shows the drive's details: the print manager's texts, the LabelFlash
        // driver's firmware revision of that letter and the disc's number.
        ClickTab(dialog, 3);
        EXPECT_TRUE(IsWindowVisible(page));
        EXPECT_EQ((Texts{L"Lumen", L"1.02", L"1.05", L"7", L"--"}), Details(page));
        // F is busy for the LabelFlash driver: its disc is not asked for.
        ChooseComboEntry(page, IDC_PREF_DRIVES, 1);
        EXPECT_EQ((Texts{L"Lumen", L"2.00", L"2.3", L"--", L"--"}), Details(page));
        EXPECT_EQ(0, manager.GetCurrentDrive());
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(1, manager.GetCurrentDrive(&letter));
    EXPECT_EQ('F', letter);

    EndFrame();
    DWORD value = 0;
    ASSERT_TRUE(ReadDword(L"LightScribe_Drive_Index", &value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(ReadDword(L"LightScribe_Drive_Path", &value));
    EXPECT_EQ(static_cast<DWORD>('F'), value);
}

TEST_F(PreferencesTest, CancelKeepsTheLightScribeDrive)
{
    UseLightScribeSettings(TwoDrives());
    UseDriverSettings(kPlainDrives);
    StartFrame();
    const bool ran = RunOptions([&](HWND dialog) {
        HWND page = FindPage(dialog, IDC_PREF_LS_PICTURE);
        ASSERT_NE(page, nullptr);
        ClickTab(dialog, 3);
        ChooseComboEntry(page, IDC_PREF_DRIVES, 1);
        Click(dialog, IDCANCEL);
    });
    ASSERT_TRUE(ran);
    char letter = 0;
    EXPECT_EQ(0, Doc()->m_LightScribe.GetCurrentDrive(&letter));
    EXPECT_EQ('E', letter);
}

TEST_F(PreferencesTest, ADriveThatFailsValidationIsListedAsNotUsable)
{
    UseLightScribeSettings(TwoDrives("", "ValidateError=0xC004022B\r\n"));
    UseDriverSettings(kPlainDrives);
    StartFrame();
    BoxWatcher dialogs;
    const bool ran = RunOptions([&](HWND dialog) {
        HWND page = FindPage(dialog, IDC_PREF_LS_PICTURE);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ((Texts{L"E:\\ Lumen DVD LS-1", ResString(IDS_PREF_LS_DRIVE_UNUSABLE)}),
                  ComboTexts(page, IDC_PREF_DRIVES));
        ClickTab(dialog, 3);
        ChooseComboEntry(page, IDC_PREF_DRIVES, 1);
        EXPECT_EQ((Texts{L"--", L"--", L"--", L"--", L"--"}), Details(page));
        Click(dialog, IDCANCEL);
    });
    ASSERT_TRUE(ran);
    // The code asks for newer LightScribe software: offered at most once per listing (the
    // resource library may lack the offer's dialog, which then does not appear).
    EXPECT_LE(dialogs.DialogCaptions().size(), 1u);
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(PreferencesTest, BothBurnersGiveFiveTabs)
{
    UseLightScribeSettings(TwoDrives());
    UseDriverSettings(kLabelFlashE);
    StartFrame();
    const bool ran = RunOptions([&](HWND dialog) {
        EXPECT_EQ((Texts{ResString(IDS_PREF_TAB_OFFSET), ResString(IDS_PREF_TAB_OPTIONS),
                         ResString(IDS_PREF_TAB_LANGUAGE), ResString(IDS_PREF_TAB_LIGHTSCRIBE),
                         ResString(IDS_PREF_TAB_LABELFLASH)}),
                  TabTexts(dialog));
        HWND lightScribe = FindPage(dialog, IDC_PREF_LS_PICTURE);
        HWND labelFlash = FindPage(dialog, IDC_PREF_LF_PICTURE);
        ASSERT_TRUE(lightScribe && labelFlash);
        ClickTab(dialog, 4);
        EXPECT_TRUE(IsWindowVisible(labelFlash));
        EXPECT_FALSE(IsWindowVisible(lightScribe));
        ClickTab(dialog, 3);
        EXPECT_TRUE(IsWindowVisible(lightScribe));
        EXPECT_FALSE(IsWindowVisible(labelFlash));
        EXPECT_EQ(L"Lumen", ItemText(lightScribe, IDC_PREF_VENDOR));
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(ran);
    char letter = 0;
    EXPECT_EQ(0, Doc()->m_LightScribe.GetCurrentDrive(&letter));
    EXPECT_EQ('E', letter);
    EXPECT_EQ(0, App().m_labelFlashDriver.GetCurrentDrive());
}
