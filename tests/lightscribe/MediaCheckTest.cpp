// The media check on its worker thread and the result it posts to the owner window.
#include "lightscribe/LsFixture.h"
#include "support/TestFiles.h"

namespace {

int g_abortCalls = 0;
void RefuseDrive(CLightScribeManager*, int* abort)
{
    ++g_abortCalls;
    *abort = 1;
}

} // namespace

class MediaCheck : public LightScribeTest {
protected:
    // Starts the check on drive 0 with the test window as owner; the posted result.
    HRESULT Check(CLightScribeManager& manager, int index = 0)
    {
        manager.SetOwnerWindow(&m_window);
        Window();
        const HRESULT started = manager.StartMediaCheck(index);
        if (FAILED(started))
            return started;
        WPARAM code = 0xDEAD;
        EXPECT_TRUE(WaitForMessage(WM_LS_MEDIACHECK_DONE, &code));
        EXPECT_TRUE(manager.WaitForMediaCheck(5000));
        return static_cast<HRESULT>(code);
    }
    // Media queries made on the session's drive object so far (its fourth value).
    LONG QueriesMade(CLightScribeManager& manager)
    {
        ILabelBurnDrive* drive = manager.GetSession()->GetCurrentDriveObject();
        if (!drive)
            return -1;
        LsDriveInfo info = {};
        drive->GetMediaInfo(1, &info);
        return info.more[0];
    }
};

TEST_F(MediaCheck, ReadyDiscGivesZeroAfterOneQuery)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    manager.GetSession()->SetPrintQuality(2);
    EXPECT_EQ(Check(manager), S_OK);
    EXPECT_EQ(QueriesMade(manager), 1);
    // The check resets the print parameters and ends its access.
    EXPECT_EQ(manager.GetSession()->GetPrintQuality(), 0);
    EXPECT_EQ(manager.GetSession()->GetLabelMode(), 0);
    LsDriveInfo info = {};
    manager.GetSession()->GetCurrentDriveObject()->GetMediaInfo(1, &info);
    EXPECT_EQ(info.more[1], 0) << "accesses still open";
}

TEST_F(MediaCheck, DiscThatNeverGetsReadyStillGivesZeroAfterTenQueries)
{
    UseSettings(TwoDrives("ReadyAfter=1000\r\n"));
    CLightScribeManager manager;
    EXPECT_EQ(Check(manager), S_OK);
    EXPECT_EQ(QueriesMade(manager), 10);
}

TEST_F(MediaCheck, DiscReadyAtTheFourthQueryStopsThere)
{
    UseSettings(TwoDrives("ReadyAfter=3\r\n"));
    CLightScribeManager manager;
    EXPECT_EQ(Check(manager), S_OK);
    EXPECT_EQ(QueriesMade(manager), 4);
}

TEST_F(MediaCheck, AbortCheckRefusesTheDriveWithoutAQuery)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    g_abortCalls = 0;
    manager.SetAbortCheck(&RefuseDrive);
    EXPECT_EQ(Check(manager), QY_E_LS_ABORTED);
    EXPECT_EQ(g_abortCalls, 1);
    EXPECT_EQ(QueriesMade(manager), 0);
}

TEST_F(MediaCheck, NoUsableDriveIsRefusedWithoutAThread)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    manager.SetOwnerWindow(&m_window);
    Window();
    EXPECT_EQ(manager.StartMediaCheck(-1), QY_E_LS_NO_DRIVE);
    EXPECT_EQ(manager.StartMediaCheck(2), QY_E_LS_NO_DRIVE);
    UseSettings("[Manager]\r\nDrives=0\r\n");
    EXPECT_EQ(manager.StartMediaCheck(0), QY_E_LS_NO_DRIVE);
    UseSettings("[Manager]\r\nDriveListError=0xC0040301\r\n");
    EXPECT_EQ(manager.StartMediaCheck(0), static_cast<HRESULT>(0xC0040301));
    EXPECT_FALSE(WaitForMessage(WM_LS_MEDIACHECK_DONE, nullptr, 300));
}

// Failures the server injects reach the caller with their own codes.
TEST_F(MediaCheck, InjectedFailuresGiveTheirCodes)
{
    const struct {
        const char* line;
        unsigned code;
        bool posted;    // through the worker's message, else from StartMediaCheck
        bool keepsDrive;
    } cases[] = {
        {"MediaError=0xC0040237\r\n", 0xC0040237, true, true},
        {"MediaError=0xC0041012\r\n", 0xC0041012, true, true},
        {"BeginAccessError=0xC0040220\r\n", 0xC0040220, false, false},
        {"ValidateError=0xC0040239\r\n", 0xC0040239, false, false},
        // The override code keeps the drive object for the print that overrides it.
        {"ValidateError=0xC004022C\r\n", 0xC004022C, false, true},
    };
    for (const auto& c : cases) {
        UseSettings(TwoDrives(c.line));
        CLightScribeManager manager;
        manager.SetOwnerWindow(&m_window);
        Window();
        const HRESULT started = manager.StartMediaCheck(0);
        HRESULT result = started;
        if (SUCCEEDED(started)) {
            WPARAM code = 0;
            EXPECT_TRUE(WaitForMessage(WM_LS_MEDIACHECK_DONE, &code)) << c.line;
            result = static_cast<HRESULT>(code);
            EXPECT_TRUE(manager.WaitForMediaCheck(5000));
        }
        EXPECT_EQ(SUCCEEDED(started), c.posted) << c.line;
        EXPECT_EQ(result, static_cast<HRESULT>(c.code)) << c.line;
        EXPECT_EQ(manager.GetSession()->GetCurrentDriveObject() != nullptr, c.keepsDrive) << c.line;
    }
}

TEST_F(MediaCheck, ManagerGoingDuringACheckWaitsForIt)
{
    // Ten slow queries: the check is still running when the manager goes.
    const std::wstring log = m_folder.File(L"calls.log");
    UseSettings(TwoDrives("ReadyAfter=1000\r\nMediaDelay=40\r\nCallLog=" + qytest::ToUtf8(log) + "\r\n"));
    {
        CLightScribeManager manager;
        ASSERT_EQ(manager.StartMediaCheck(0), S_OK);
        // No owner: nothing is posted, and the destructor must not free the session under it.
    }
    // By the time the destructor returned, the check had asked all its questions and ended its
    // access on the drive object it was given.
    const std::string calls = qytest::ReadFileBytes(log);
    size_t queries = 0;
    for (size_t at = calls.find("E GetMediaInfo 0"); at != std::string::npos; at = calls.find("E GetMediaInfo 0", at + 1))
        ++queries;
    EXPECT_EQ(queries, 10u) << calls;
    const size_t end = calls.rfind("E EndAccess");
    ASSERT_NE(end, std::string::npos) << calls;
    EXPECT_GT(end, calls.rfind("E GetMediaInfo 0")) << calls;
}
