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
