// The registered print manager and the manager's drive list, selection and drive state.
#include "interfaces/LightScribeInterfaces.h"
#include "lightscribe/LsFixture.h"

TEST(LightScribeInstall, NotInstalledUntilTheServerIsRegistered)
{
    EXPECT_FALSE(g_lsInstalledBefore);
    // Registered for this run: machine-wide, naming the library beside the program.
    std::wstring path;
    ASSERT_TRUE(CLightScribeManager().IsLightScribeInstalled(&path));
    // The comparison ignores case, as Windows paths do.
    EXPECT_EQ(_wcsicmp(path.c_str(), (qytest::ProgramFolder() + L"LSPrintManager.dll").c_str()), 0);
    HKEY key = nullptr;
    // The machine-wide key is opened directly, because HKEY_CLASSES_ROOT would merge in a
    // registration made for the current user alone.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            L"Software\\Classes\\CLSID\\{5197646C-00EA-4307-A067-61319EBBE499}\\InprocServer32", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    if (key)
        RegCloseKey(key);
}

TEST_F(LightScribeTest, WithoutSettingsTheServerListsNoDrive)
{
    CLightScribeManager manager;
    // Starts at -1 so that the 0 below is known to be written. An empty list counts as success
    // here; the missing drive becomes an error only when a media check is started.
    int count = -1;
    EXPECT_EQ(manager.EnumDrives(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(manager.GetDrives().empty());
    EXPECT_EQ(manager.StartMediaCheck(0), QY_E_LS_NO_DRIVE);
}

TEST_F(LightScribeTest, ListsTwoDrivesWithTheirTexts)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    int count = 0;
    ASSERT_EQ(manager.EnumDrives(&count), S_OK);
    ASSERT_EQ(count, 2);
    const std::vector<LsDriveRecord> drives = manager.GetDrives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].ok, 1);
    EXPECT_EQ(drives[0].error, S_OK);
    EXPECT_EQ(drives[0].drivePath, L"E:\\");
    EXPECT_EQ(drives[0].displayName, L"Lumen DVD LS-1");
    EXPECT_EQ(drives[0].infoText1, L"Lumen");
    EXPECT_EQ(drives[0].infoText2, L"1.02");
    EXPECT_EQ(drives[0].driveIndex, 0);
    EXPECT_EQ(drives[1].drivePath, L"F:\\");
    EXPECT_EQ(drives[1].driveIndex, 1);
}

// A drive that fails validation keeps its place in the list: the count stays 2, and the second
// drive is still found at index 1. Callers therefore have to look at ok before they use a record's
// texts.
TEST_F(LightScribeTest, DriveThatFailsValidationKeepsItsCodeAndNoTexts)
{
    UseSettings(TwoDrives("ValidateError=0xC0040239\r\n"));
    CLightScribeManager manager;
    int count = 0;
    ASSERT_EQ(manager.EnumDrives(&count), S_OK);
    EXPECT_EQ(count, 2);
    const std::vector<LsDriveRecord> drives = manager.GetDrives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].ok, 0);
    EXPECT_EQ(drives[0].error, static_cast<HRESULT>(0xC0040239));
    EXPECT_TRUE(drives[0].drivePath.empty());
    EXPECT_TRUE(drives[0].displayName.empty());
    EXPECT_EQ(drives[0].driveIndex, 0);
    EXPECT_EQ(drives[1].ok, 1);
}

TEST_F(LightScribeTest, ListFailuresReturnTheirCodeWithAnEmptyList)
{
    for (const char* line : {"DriveListError=0xC0040301\r\n", "CountError=0xC0040301\r\n"}) {
        // The settings are put together by hand because the failing line belongs in the [Manager]
        // section, ahead of the drive's own section.
        UseSettings(std::string("[Manager]\r\nDrives=1\r\n") + line + "[Drive0]\r\nPath=E:\\\r\n");
        CLightScribeManager manager;
        // A wrong count beforehand shows that a failure resets it to 0 instead of leaving the
        // caller's value.
        int count = 5;
        EXPECT_EQ(manager.EnumDrives(&count), static_cast<HRESULT>(0xC0040301)) << line;
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(manager.GetDrives().empty());
    }
}

// The two kinds of bad index differ: -1 is refused and the earlier selection stays, while an index
// equal to the count is refused and clears both the selection and the session's path.
TEST_F(LightScribeTest, SelectDriveChecksTheIndex)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    int count = 0;
    ASSERT_EQ(manager.EnumDrives(&count), S_OK);
    // Gives the refused -1 a selection that it could disturb.
    manager.SetCurrentDrive(0, 'E');
    EXPECT_FALSE(manager.SelectDrive(-1));
    EXPECT_EQ(manager.GetCurrentDrive(), 0);
    char letter = 0;
    EXPECT_TRUE(manager.SelectDrive(1));
    EXPECT_EQ(manager.GetCurrentDrive(&letter), 1);
    EXPECT_EQ(letter, 'F');
    EXPECT_EQ(manager.GetSession()->GetCurrentPath(), L"F:\\");
    // The index equal to the count has no record.
    EXPECT_FALSE(manager.SelectDrive(2));
    EXPECT_EQ(manager.GetCurrentDrive(), -1);
    EXPECT_TRUE(manager.GetSession()->GetCurrentPath().empty());
}

TEST_F(LightScribeTest, SelectDriveByLetterNeedsLetterAndIndexToMatch)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    int count = 0;
    ASSERT_EQ(manager.EnumDrives(&count), S_OK);
    // Each row holds the index and letter passed in, then the index and letter expected. F belongs
    // to index 1, so {0, 'F'} selects nothing although both the index and the letter exist in the
    // list.
    const struct {
        int index;
        char letter;
        int expectIndex;
        char expectLetter;
    } cases[] = {{1, 'F', 1, 'F'}, {0, 'F', -1, 0}, {1, 0, -1, 0}, {5, 'G', -1, 0}, {0, 'E', 0, 'E'}};
    for (const auto& c : cases) {
        // Clears the result of the previous row, so a match cannot carry over. A refused row
        // therefore reads -1 and 0 whether the call clears the selection or leaves it.
        manager.SetCurrentDrive(-1, 0);
        manager.SelectDriveByLetter(c.index, c.letter);
        // Starts at 1 so that the expected 0 is known to be written when no drive is selected.
        char letter = 1;
        EXPECT_EQ(manager.GetCurrentDrive(&letter), c.expectIndex) << c.index << c.letter;
        EXPECT_EQ(letter, c.expectLetter);
    }
}

TEST_F(LightScribeTest, QueryDriveStateReadsTheMediaValues)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    int count = 0;
    ASSERT_EQ(manager.EnumDrives(&count), S_OK);
    LsDriveInfo info = {};
    EXPECT_EQ(manager.QueryDriveState(0, &info), S_OK);
    EXPECT_EQ(info.discPresent, 1);
    EXPECT_EQ(info.labelSideDown, 1);
    EXPECT_EQ(info.number, 7);
    // Beyond the list: 0 and the values untouched.
    LsDriveInfo untouched = {};
    // A marker value: an index past the list returns S_OK without filling the structure, so a
    // caller cannot tell from the return code and has to initialise the values itself.
    untouched.number = 42;
    EXPECT_EQ(manager.QueryDriveState(2, &untouched), S_OK);
    EXPECT_EQ(untouched.number, 42);
}

TEST_F(LightScribeTest, QueryDriveStateReturnsAccessAndMediaFailures)
{
    const struct {
        const char* line;
        unsigned code;
    } cases[] = {{"BeginAccessError=0xC0040220\r\n", 0xC0040220}, {"MediaError=0xC0040208\r\n", 0xC0040208}};
    for (const auto& c : cases) {
        // Each row needs fresh settings and a new manager. Listing the drives still succeeds with
        // either line; the code appears only once the state is queried.
        UseSettings(TwoDrives(c.line));
        CLightScribeManager manager;
        int count = 0;
        ASSERT_EQ(manager.EnumDrives(&count), S_OK);
        LsDriveInfo info = {};
        EXPECT_EQ(manager.QueryDriveState(0, &info), static_cast<HRESULT>(c.code)) << c.line;
    }
}

TEST(LightScribeCodes, MediaErrorsAndCircularTitles)
{
    for (unsigned code : {0xC0041012u, 0xC004023Du, 0xC0040208u, 0xC0040237u, 0xC0040209u, 0xC0040220u, 0xC004022Cu,
                          0xC004023Bu, 0xC004023Cu})
        EXPECT_TRUE(CLightScribeManager::IsMediaError(static_cast<HRESULT>(code))) << std::hex << code;
    // 0xC0040239, which a drive can report when it fails validation, is not counted as a media
    // error, and neither are success or the general E_FAIL.
    for (unsigned code : {0u, 0xC0040231u, 0xC0040239u, 0x80004005u})
        EXPECT_FALSE(CLightScribeManager::IsMediaError(static_cast<HRESULT>(code))) << std::hex << code;
    // Names are compared without regard to case. The common beginning "Disc_CircularTitle" alone
    // gives 0, as do an empty and a null name.
    const struct {
        const wchar_t* name;
        int mode;
    } designs[] = {{L"Disc_CircularTitleArtist", 1}, {L"disc_circulartitleartist", 1},
                   {L"DISC_CIRCULARTITLECONTENT", 2}, {L"Disc_CircularTitle", 0}, {L"", 0}, {nullptr, 0}};
    for (const auto& d : designs) {
        // 9 is none of the expected kinds, so a 0 proves that the mode is written even for a null
        // name.
        int mode = 9;
        CLightScribeManager::GetCircularTitleKind(&mode, d.name);
        EXPECT_EQ(mode, d.mode) << (d.name ? d.name : L"(null)");
    }
}

TEST_F(LightScribeTest, UpdateCommandEmptyStartsNothing)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    // TRUE asks for the command to run, so the refusal comes from the settings, which name no
    // command.
    EXPECT_FALSE(manager.RunUpdateCommand(TRUE));
}

TEST_F(LightScribeTest, UpdateCommandRunsWithTheShell)
{
    // A command that leaves a trace: cmd writes a file.
    const std::wstring marker = m_folder.File(L"updated.txt");
    // The path is quoted because the folder's name may hold spaces. The list has no drives, so
    // running the command does not depend on finding one.
    UseSettings("[Manager]\r\nDrives=0\r\nUpdateCommand=cmd.exe /c echo ok > \"" + qytest::ToUtf8(marker) + "\"\r\n");
    CLightScribeManager manager;
    EXPECT_FALSE(manager.RunUpdateCommand(FALSE));
    // The wait is expected to time out: with FALSE the configured command must not start, and 300
    // ms gives a wrongly started one some time to leave its file.
    EXPECT_FALSE(qytest::WaitUntil([&] { return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 300));
    EXPECT_TRUE(manager.RunUpdateCommand(TRUE));
    // The command runs in a process of its own, so the file may appear well after the call has
    // returned.
    EXPECT_TRUE(qytest::WaitUntil([&] { return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000));
}

TEST_F(LightScribeTest, LabelBitmapHasTheSizeAndResolutionOfTheSystem)
{
    CLightScribeManager manager;
    manager.CreatePreviewBitmap(nullptr);
    const CDib* label = manager.GetLabelBitmap();
    ASSERT_NE(label, nullptr);
    // Windows 7 in the test prefix.
    EXPECT_EQ(label->GetWidth(), 2800);
    // The absolute height is compared because a bitmap header stores a negative height for rows
    // kept from the top down.
    EXPECT_EQ(label->GetAbsHeight(), 2800);
    EXPECT_EQ(label->GetBitsPerPixel(), 24);
    // 23740 pixels per metre is about 603 dpi, so 2800 pixels cover about 118 mm.
    EXPECT_EQ(label->GetInfo()->bmiHeader.biXPelsPerMeter, 23740);
    EXPECT_EQ(label->GetInfo()->bmiHeader.biYPelsPerMeter, 23740);
}
