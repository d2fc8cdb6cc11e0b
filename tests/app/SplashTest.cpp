// The splash window on the real screen: it fades in, shows its picture, hides itself, and
// never holds up start-up.
#include <gtest/gtest.h>

#include <objidl.h>
#include <gdiplus.h>
#include <tlhelp32.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "shell/Resource.h"
#include "shell/SplashDlg.h"

namespace {

// Runs a CSplashDlg inside the test process and judges it by its window styles, its pixels on the
// screen, the elapsed ticks and the state of its fade thread. The fixture starts GDI+ and sets the
// resource library and data folder before a test creates its dialog, and each test ends its dialog
// before TearDown takes them away. The dialog belongs to the test thread, so its timer advances
// only while PumpFor or PumpUntilHidden handles messages. The fade itself runs on a second thread,
// which the closing tests use to check that the window does not go before it.
class SplashTest : public testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
        m_resources = LoadLibraryW((TestProgramFolder() + L"ENUQYRes.dll").c_str());
        ASSERT_NE(m_resources, nullptr);
        SetResourceHandle(m_resources);
        SetDataFolder(TestProgramFolder().c_str());
    }
    void TearDown() override
    {
        // The handle is cleared before the library is unloaded, so that no later lookup reads from
        // an unmapped module.
        SetResourceHandle(nullptr);
        FreeLibrary(m_resources);
        Gdiplus::GdiplusShutdown(m_token);
    }
    // Yellow needs strong red and green with little blue: (255, 210, 0) passes, while white fails
    // on its blue of 255.
    static bool IsDiscYellow(BYTE r, BYTE g, BYTE b) { return r > 200 && g > 160 && b < 80; }

    ULONG_PTR m_token = 0;
    HMODULE m_resources = nullptr;
};

std::set<DWORD> ThreadsOfThisProcess()
{
    std::set<DWORD> ids;
    // A thread snapshot covers the whole system whatever process id is given, hence the owner
    // check in the loop below.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the structure's size is filled in first.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.insert(entry.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
}

TEST_F(SplashTest, FadesInShowsThePictureCentredAndHidesItself)
{
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create(IDD_SPLASH));
    // The clock starts before the splash is shown, so the limits at the end cover fade and stay
    // together.
    const DWORD start = GetTickCount();
    splash.ShowTopmost();
    ASSERT_TRUE(splash.IsVisible());
    EXPECT_TRUE(GetWindowLongW(splash.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(GetWindowLongW(splash.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    RECT rect;
    GetWindowRect(splash.GetSafeHwnd(), &rect);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    EXPECT_NEAR((rect.left + rect.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);

    // Wait for the fade to end (the timer then runs on this thread), and look at the screen.
    while (splash.IsFading() && GetTickCount() - start < 4000)
        PumpFor(20);
    EXPECT_FALSE(splash.IsFading());
    PumpFor(100);
    ASSERT_TRUE(splash.IsVisible()) << "it stays for a second after the fade";
    // This part of the picture is 100 by 40 pixels, 4000 in all, so more than 2000 yellow ones
    // means over half of it.
    RECT disc = {rect.left + 150, rect.top + 60, rect.left + 250, rect.top + 100};
    EXPECT_GT(CountScreenPixels(disc, IsDiscYellow), 2000) << "the picture is on the screen";

    splash.PumpUntilHidden(10000);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_FALSE(splash.IsVisible());
    EXPECT_GE(elapsed, 1800u);
    // Staying below 5000 shows that the pump returned because the splash hid, not because its
    // limit of 10000 ran out.
    EXPECT_LT(elapsed, 5000u);
}

TEST_F(SplashTest, MissingPictureNeverShowsAndDoesNotHoldUpStartUp)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Remove(L"Skin\\Splash.png"));
    SetDataFolder(folder.Path().c_str());
    CSplashDlg splash;
    // The result is not asserted: what counts is that nothing becomes visible and that the pump
    // below returns at once.
    splash.Create(IDD_SPLASH);
    splash.ShowTopmost();
    EXPECT_FALSE(splash.IsVisible());
    const DWORD start = GetTickCount();
    splash.PumpUntilHidden(10000);
    EXPECT_LT(GetTickCount() - start, 500u);
}

TEST_F(SplashTest, PumpIsBoundedEvenWhenTheSplashStays)
{
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create(IDD_SPLASH));
    splash.ShowTopmost();
    const DWORD start = GetTickCount();
    splash.PumpUntilHidden(300); // shorter than fade and stay
    EXPECT_LT(GetTickCount() - start, 1000u);
    // Running out of time also leaves the splash hidden, so it cannot cover the window that comes
    // next.
    EXPECT_FALSE(splash.IsVisible());
}

TEST_F(SplashTest, ClosingWhileFadingStopsTheFadeFirst)
{
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create(IDD_SPLASH));
    splash.ShowTopmost();
    PumpFor(120);
    ASSERT_TRUE(splash.IsFading());
    const DWORD start = GetTickCount();
    splash.DestroyWindow();
    EXPECT_LT(GetTickCount() - start, 500u);
    EXPECT_FALSE(splash.IsFading());
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

// On a loaded machine the fade thread (below normal priority) may not run for seconds: closing
// must still wait for it, since it draws with the window's picture and lock that go next.
TEST_F(SplashTest, ClosingWaitsForAFadeThreadThatIsNotScheduled)
{
    // Taken before the dialog exists: the fade thread is recognised as the one id that is new
    // afterwards.
    const std::set<DWORD> before = ThreadsOfThisProcess();
    auto splash = std::make_unique<CSplashDlg>();
    ASSERT_TRUE(splash->Create(IDD_SPLASH));
    ASSERT_TRUE(splash->IsFading());
    std::vector<DWORD> started;
    for (DWORD id : ThreadsOfThisProcess())
        if (!before.count(id))
            started.push_back(id);
    // With two new threads the wrong one might be suspended, and the test would then prove
    // nothing.
    if (started.size() != 1)
        GTEST_SKIP() << started.size() << " threads started with the splash; the fade thread is not known";
    // Waiting needs SYNCHRONIZE, and suspending and resuming need the other right. The open handle
    // also stays valid after the thread has ended.
    HANDLE fade = OpenThread(SYNCHRONIZE | THREAD_SUSPEND_RESUME, FALSE, started[0]);
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(SuspendThread(fade), static_cast<DWORD>(-1));
    // Held past any bounded wait a close might give it.
    std::thread resume([fade] {
        Sleep(4000);
        ResumeThread(fade);
    });
    // Blocks this thread until the fade thread ends, which is why the resume has to come from a
    // helper thread.
    splash.reset();
    // A timeout of zero only asks whether the thread has already ended at this moment.
    EXPECT_EQ(WaitForSingleObject(fade, 0), WAIT_OBJECT_0) << "the splash was gone before its fade thread ended";
    resume.join();
    WaitForSingleObject(fade, INFINITE);
    CloseHandle(fade);
}

} // namespace
