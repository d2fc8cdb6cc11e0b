// With Windows XP reported: the global instance name and the drive-check tool run.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "shell/DriveCheck.h"
#include "shell/InstanceGuard.h"

namespace {

TEST(WinXpTest, WineReportsXp)
{
    int code = 0;
    GetOSVersionCode(&code);
    ASSERT_EQ(code, 7);
}

TEST(WinXpTest, InstanceMutexTakesTheGlobalPrefix)
{
    EXPECT_EQ(MakeInstanceMutexName(TRUE), L"Global\\Vantorel_Quillory");
    EXPECT_FALSE(CreateInstanceMutex(TRUE));
    EXPECT_EQ(GetInstanceMutexName(), L"Global\\Vantorel_Quillory");
    CloseInstanceMutex();
}

TEST(WinXpTest, DriveCheckToolRunsBesideTheProgram)
{
    // The tool beside this test program has no settings: exit 0.
    DWORD code = 77;
    EXPECT_TRUE(RunDriveCheckTool(&code));
    EXPECT_EQ(code, 0u);
}

} // namespace

#include "support/TestProcess.h"
#include "shell/Resource.h"

namespace {

// Quillory.exe itself started with Windows XP reported.
class WinXpStartTest : public testing::Test {
protected:
    qytest::ScopedWindowsVersion m_xp{L"Quillory.exe", L"winxp"};
    TempProgramFolder m_folder;
};

TEST_F(WinXpStartTest, DriveCheckExitCode21WarnsAndStartUpGoesOn)
{
    ASSERT_TRUE(m_folder.Write(L"VTDrvChk.ini", "[VTDrvChk]\r\nExitCode=21\r\n"));
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND box = WaitForClass(quillory.Pid(), L"#32770", 15000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), EnglishString(IDS_DRIVE_CHECK_WARNING));
    // The program holds the global instance name on XP.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\Vantorel_Quillory");
    EXPECT_NE(mutex, nullptr);
    if (mutex)
        CloseHandle(mutex);
    CloseMessageBox(box);
    HWND main = WaitForClass(quillory.Pid(), kMainWindowClass, 15000);
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(quillory.WaitExit(15000));
}

TEST_F(WinXpStartTest, SlowDriveCheckIsAwaitedFiveSecondsOnly)
{
    ASSERT_TRUE(m_folder.Write(L"VTDrvChk.ini", "[VTDrvChk]\r\nExitCode=21\r\nDelayMs=6000\r\n"));
    ChildProcess quillory;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND main = WaitForClass(quillory.Pid(), kMainWindowClass, 20000);
    const DWORD elapsed = GetTickCount() - start;
    ASSERT_NE(main, nullptr);
    EXPECT_GE(elapsed, 5000u);
    EXPECT_LT(elapsed, 12000u);
    EXPECT_TRUE(ProcessWindows(quillory.Pid(), L"#32770").empty())
        << "a tool that ran too long gives no warning";
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(quillory.WaitExit(15000));
    Sleep(1500); // the tool ends on its own before the folder goes
}

} // namespace
