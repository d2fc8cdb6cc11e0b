// Drive lists, selection, media information, radii and the driver's failures.
#include <cstdio>

#include "labelflash/LabelFlashFixture.h"

namespace {

std::string Speeds(int count)
{
    std::string text = "Speeds=";
    for (int i = 0; i < count; ++i) {
        char number[16];
        snprintf(number, sizeof(number), "%s%d", i ? "," : "", 1000 + 100 * i);
        text += number;
    }
    return text + "\r\n";
}

} // namespace

TEST_F(LabelFlashTest, WithoutSettingsThereAreNoDrives)
{
    // The shipped program folder has no settings file: like a machine without LabelFlash.
    const std::wstring beside = qytest::ProgramFolder() + L"Zarn.ini";
    ASSERT_EQ(GetFileAttributesW(beside.c_str()), INVALID_FILE_ATTRIBUTES);
    SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
    CLabelFlashDriver driver;
    OpenDriver(driver);
    EXPECT_EQ(driver.GetDriveCount(), 0);
    EXPECT_EQ(driver.GetAllDriveCount(), 0);
    EXPECT_EQ(driver.SelectDrive(0), -1);
    EXPECT_EQ(driver.OpenDrive(), E_INVALIDARG);
    LabelFlashDriveRecord record;
    EXPECT_EQ(driver.GetDrive(0, &record), E_INVALIDARG);
    EXPECT_EQ(driver.QueryDrive(0, &record), E_INVALIDARG);
    EXPECT_EQ(driver.FindDriveByLetter(L"E", &record), E_FAIL);
}

TEST_F(LabelFlashTest, ListsDrivesWithLettersAndTexts)
{
    UseSettings(kTwoDrives);
    CLabelFlashDriver driver;
    OpenDriver(driver);
    ASSERT_EQ(driver.GetDriveCount(), 1);
    ASSERT_EQ(driver.GetAllDriveCount(), 2);

    LabelFlashDriveRecord record;
    ASSERT_EQ(driver.GetDrive(0, &record), S_OK);
    EXPECT_EQ(record.nDeviceIndex, 0);
    EXPECT_EQ(record.chLetter, L'E');
    EXPECT_STREQ(record.szVendor, L"VANTOREL");
    EXPECT_STREQ(record.szProduct, L"LF-DVD RW 2000");
    EXPECT_STREQ(record.szRevision, L"1.05");
    EXPECT_EQ(record.nCapability, 1u);
    EXPECT_EQ(driver.GetDrive(1, &record), E_INVALIDARG);
    EXPECT_EQ(driver.GetDrive(-1, &record), E_INVALIDARG);

    ASSERT_EQ(driver.QueryDrive(1, &record), S_OK);
    EXPECT_EQ(record.nDeviceIndex, 1);
    EXPECT_EQ(record.chLetter, L'F');
    EXPECT_STREQ(record.szVendor, L"GENERIC");
    EXPECT_STREQ(record.szProduct, L"DVD-ROM 16X");
    EXPECT_STREQ(record.szRevision, L"0.9");

    // Status and media value are read when asked for.
    ASSERT_EQ(driver.QueryDrive(0, &record), S_OK);
    EXPECT_EQ(record.nStatus, 2u);
    EXPECT_EQ(record.nMedia, 7u);
    ASSERT_EQ(driver.FindDriveByLetter(L"e", &record), S_OK);
    EXPECT_EQ(record.chLetter, L'E');
    EXPECT_EQ(record.nStatus, 2u);
    EXPECT_EQ(driver.FindDriveByLetter(L"E:", &record), E_FAIL);
    EXPECT_EQ(driver.FindDriveByLetter(L"G", &record), E_FAIL);
}

TEST_F(LabelFlashTest, SelectDriveKeepsIndexesInsideTheTable)
{
    UseSettings(kTwoDrives);
    CLabelFlashDriver driver;
    OpenDriver(driver);
    struct Case {
        int index;
        int current;
    } cases[] = {{0, 0}, {-1, -1}, {1, -1}, {0, 0}, {-2, -1}, {26, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(driver.SelectDrive(c.index), c.current) << c.index;
    EXPECT_EQ(driver.GetCurrentDrive(), -1);
}

TEST_F(LabelFlashTest, SpeedsAndRadiusRangeOfTheOpenedDrive)
{
    UseSettings(kTwoDrives);
    CLabelFlashDriver driver;
    OpenDriver(driver);
    double inner = 0, outer = 0;
    driver.GetRadiusRange(&inner, &outer);
    EXPECT_DOUBLE_EQ(inner, 25.0);
    EXPECT_DOUBLE_EQ(outer, 58.0);

    EXPECT_EQ(driver.LoadMediaInfo(), E_POINTER); // no drive opened
    ASSERT_EQ(driver.SelectDrive(0), 0);
    ASSERT_EQ(driver.OpenDrive(), S_OK);
    EXPECT_EQ(driver.GetOpenedDrive(), 0);
    ASSERT_EQ(driver.BeginSession(), S_OK);
    ASSERT_EQ(driver.LoadMediaInfo(), S_OK);
    EXPECT_TRUE(driver.CheckMedia());

    ASSERT_EQ(driver.GetSpeedCount(), 3);
    const double rpm[] = {1200, 1600, 2000};
    for (int i = 0; i < 3; ++i) {
        LabelFlashSpeed speed = {};
        ASSERT_EQ(driver.GetSpeed(i, &speed), S_OK);
        EXPECT_DOUBLE_EQ(speed.dRpm, rpm[i]);
    }
    LabelFlashSpeed speed;
    EXPECT_EQ(driver.GetSpeed(3, &speed), E_INVALIDARG);
    EXPECT_EQ(driver.SelectSpeed(3), E_INVALIDARG);
    EXPECT_EQ(driver.SelectSpeed(-1), E_INVALIDARG);
    EXPECT_EQ(driver.SelectSpeed(2), S_OK);
    EXPECT_EQ(driver.GetSelectedSpeed(), 2);

    driver.GetRadiusRange(&inner, &outer);
    EXPECT_DOUBLE_EQ(inner, 23.5);
    EXPECT_DOUBLE_EQ(outer, 58.0);
    driver.GetRadii(&inner, &outer);
    EXPECT_DOUBLE_EQ(inner, 23.5);
    EXPECT_DOUBLE_EQ(outer, 58.0);

    EXPECT_EQ(driver.SetDriveState(kLabelFlashDriveStateReady), S_OK);
    EXPECT_EQ(driver.EndSession(), S_OK);
    EXPECT_EQ(driver.CloseDrive(), S_OK);
    EXPECT_EQ(driver.GetOpenedDrive(), -1);
    EXPECT_EQ(driver.SetDriveState(kLabelFlashDriveStateIdle), E_POINTER);
}

TEST_F(LabelFlashTest, KeepsAtMostTenSpeeds)
{
    UseSettings("[Drive1]\r\nLetter=G\r\n" + Speeds(12));
    CLabelFlashDriver driver;
    OpenDriver(driver);
    ASSERT_EQ(driver.SelectDrive(0), 0);
    ASSERT_EQ(driver.OpenDrive(), S_OK);
    ASSERT_EQ(driver.LoadMediaInfo(), S_OK);
    EXPECT_EQ(driver.GetSpeedCount(), 10);
    LabelFlashSpeed speed = {};
    ASSERT_EQ(driver.GetSpeed(9, &speed), S_OK);
    EXPECT_DOUBLE_EQ(speed.dRpm, 1900.0);
    EXPECT_EQ(driver.GetSpeed(10, &speed), E_INVALIDARG);
}

TEST_F(LabelFlashTest, SetRadiiClampsToTheRange)
{
    CLabelFlashDriver driver; // range 25 to 58 until a driver reports one
    struct Case {
        double inner, outer;
        HRESULT hr;
        double wantInner, wantOuter;
    } cases[] = {
        {30.0, 50.0, S_OK, 30.0, 50.0}, {0.0, 0.0, S_OK, 25.0, 58.0},        {30.0, 30.0, E_INVALIDARG, 25.0, 58.0},
        {10.0, 70.0, S_OK, 25.0, 58.0}, {40.0, 35.0, E_INVALIDARG, 25.0, 58.0}, {-5.0, 57.5, S_OK, 25.0, 57.5},
        {60.0, 0.0, E_INVALIDARG, 25.0, 57.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(driver.SetRadii(c.inner, c.outer), c.hr) << c.inner << " " << c.outer;
        double inner = 0, outer = 0;
        driver.GetRadii(&inner, &outer);
        EXPECT_DOUBLE_EQ(inner, c.wantInner);
        EXPECT_DOUBLE_EQ(outer, c.wantOuter);
    }
}

TEST_F(LabelFlashTest, WithoutTheLibraryEveryCallAnswersMissingPointers)
{
    CLabelFlashDriver driver;
    EXPECT_EQ(driver.EnumDrives(), E_POINTER);
    EXPECT_EQ(driver.BeginSession(), E_POINTER);
    EXPECT_EQ(driver.EndSession(), E_POINTER);
    EXPECT_EQ(driver.CancelPrint(), E_POINTER);
    EXPECT_EQ(driver.SetDriveState(0), E_POINTER);
    EXPECT_EQ(driver.AttachDrive(0), E_POINTER);
    EXPECT_EQ(driver.Print(nullptr), E_POINTER);
    EXPECT_EQ(driver.PrepareLabelData(), E_POINTER);
    EXPECT_FALSE(driver.CheckMedia());
    EXPECT_EQ(driver.OpenDrive(), E_INVALIDARG);
    EXPECT_EQ(driver.GetLevel(), 15);
}

// Failures the library reports, and what the program makes of them.
TEST_F(LabelFlashTest, DriveFailuresReachTheCaller)
{
    UseSettings("[Drive1]\r\nLetter=H\r\nFailObject=0x80070015\r\n"
                "[Drive2]\r\nLetter=I\r\nFailAttach=0x80070005\r\n"
                "[Drive3]\r\nLetter=J\r\nFailCapability=0x80004005\r\nStatus=4\r\n"
                "[Drive4]\r\nLetter=K\r\nFailSession=0x8007001F\r\nFailMediaValue=0x80004005\r\nMediaValue=9\r\n"
                "Status=3\r\n"
                "[Drive5]\r\nLetter=L\r\nFailSpeeds=0x80070490\r\n"
                "[Drive6]\r\nLetter=M\r\nFailRange=0x8007000D\r\n");
    CLabelFlashDriver driver;
    OpenDriver(driver);
    // H cannot be reached; I and J are listed but cannot burn labels.
    ASSERT_EQ(driver.GetAllDriveCount(), 5);
    ASSERT_EQ(driver.GetDriveCount(), 3);
    LabelFlashDriveRecord record;
    const wchar_t letters[] = L"KLM";
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(driver.GetDrive(i, &record), S_OK);
        EXPECT_EQ(record.chLetter, letters[i]);
    }
    // Table position 1 is J, the driver's drive 2: its own status comes back.
    ASSERT_EQ(driver.QueryDrive(1, &record), S_OK);
    EXPECT_EQ(record.chLetter, L'J');
    EXPECT_EQ(record.nDeviceIndex, 2);
    EXPECT_EQ(record.nStatus, 4u);
    // A failing media value reads as 0.
    ASSERT_EQ(driver.FindDriveByLetter(L"K", &record), S_OK);
    EXPECT_EQ(record.nStatus, 3u);
    EXPECT_EQ(record.nMedia, 0u);

    ASSERT_EQ(driver.SelectDrive(0), 0);
    ASSERT_EQ(driver.OpenDrive(), S_OK);
    EXPECT_EQ(driver.BeginSession(), static_cast<HRESULT>(0x8007001F));
    ASSERT_EQ(driver.SelectDrive(1), 1);
    ASSERT_EQ(driver.OpenDrive(), S_OK);
    EXPECT_EQ(driver.LoadMediaInfo(), static_cast<HRESULT>(0x80070490));
    ASSERT_EQ(driver.SelectDrive(2), 2);
    ASSERT_EQ(driver.OpenDrive(), S_OK);
    EXPECT_EQ(driver.LoadMediaInfo(), static_cast<HRESULT>(0x8007000D));
    EXPECT_EQ(driver.CloseDrive(), S_OK);

    // The attach failure itself, through the LightScribe dialog's way in.
    EXPECT_EQ(driver.AttachDrive(1), static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(driver.AttachDrive(0), E_FAIL);
    EXPECT_EQ(driver.AttachDrive(3), S_OK);
    EXPECT_EQ(driver.DetachDrive(), S_OK);
}

TEST_F(LabelFlashTest, DeviceFailuresLeaveTheDriverWithoutDrives)
{
    struct Case {
        const char* setting;
        HRESULT open;
        HRESULT enumerate;
    } cases[] = {
        {"FailDevice=0x80004005", E_FAIL, E_POINTER},
        {"FailInterface=0x80004002", E_FAIL, E_POINTER},
        {"FailInitialize=0x80004005", S_OK, E_FAIL},
        {"FailCount=0x8007001F", S_OK, E_FAIL},
    };
    for (const Case& c : cases) {
        UseSettings(std::string("[Zarn]\r\n") + c.setting + "\r\n[Drive1]\r\nLetter=E\r\n");
        CLabelFlashDriver driver;
        EXPECT_EQ(driver.Open(), c.open) << c.setting;
        EXPECT_EQ(driver.EnumDrives(), c.enumerate) << c.setting;
        EXPECT_EQ(driver.GetDriveCount(), 0);
        EXPECT_EQ(driver.GetAllDriveCount(), 0);
    }
}

TEST_F(LabelFlashTest, BadSettingsAreSkippedWithoutHarm)
{
    struct Case {
        const char* name;
        std::string text;
        int drives;
    } cases[] = {
        {"binary", std::string("\x00\xff\xfe[[[\x01\x02=\r\n\x00garbage", 20), 0},
        {"bad letters",
         "[Drive1]\r\nLetter=\r\n[Drive2]\r\nLetter=EF\r\n[Drive3]\r\nLetter=7\r\n[Drive4]\r\nLetter=g\r\n"
         "[Drive5]\r\nLetter=G\r\n",
         1},
        {"bad numbers",
         "[Zarn]\r\nBurnMilliseconds=soon\r\n[Drive1]\r\nLetter=E\r\nSpeeds=fast,,-3\r\nInnerRadius=60\r\n"
         "OuterRadius=x\r\nMedia=9\r\nFailAttach=sometimes\r\nVendor=A vendor name far too long\r\n",
         1},
        {"no drive sections", "[Zarn]\r\nBurnFolder=burnt\r\n[Other]\r\nLetter=E\r\n", 0},
    };
    for (const Case& c : cases) {
        UseSettings(c.text);
        CLabelFlashDriver driver;
        OpenDriver(driver);
        EXPECT_EQ(driver.GetDriveCount(), c.drives) << c.name;
        if (c.drives != 1)
            continue;
        LabelFlashDriveRecord record;
        ASSERT_EQ(driver.GetDrive(0, &record), S_OK);
        EXPECT_LE(wcslen(record.szVendor), 8u);
        ASSERT_EQ(driver.SelectDrive(0), 0);
        ASSERT_EQ(driver.OpenDrive(), S_OK);
        ASSERT_EQ(driver.LoadMediaInfo(), S_OK);
        // Speeds and radii that make no sense take the library's defaults.
        EXPECT_EQ(driver.GetSpeedCount(), 1);
        double inner = 0, outer = 0;
        driver.GetRadiusRange(&inner, &outer);
        EXPECT_LT(inner, outer);
    }
}
