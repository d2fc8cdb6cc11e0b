// Quillory on a screen too low for it. Its own program: finding windows on another Wine desktop
// changes this process's desktop for good.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "base/SystemHelpers.h"
#include "shell/InstanceGuard.h"
#include "shell/Resource.h"
#include "shell/StartupSupport.h"

namespace {

// A screen of 800 x 400 pixels: a Wine desktop of that size holds the program. Its windows are
// found from a thread attached to that desktop.
class SmallScreenTest : public testing::Test {
protected:
    // Wine's small desktop leaves its screen size to every later program of the session. A
    // process that never saw that desktop brings the real screen back with the default display
    // settings: this program again, running only the helper below.
    void TearDown() override
    {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        SetEnvironmentVariableW(L"QY_APP_RESET_DISPLAY", L"1");
        ChildProcess reset;
        const bool started = reset.Start(self, L"--gtest_filter=DisplayResetHelper.*");
        SetEnvironmentVariableW(L"QY_APP_RESET_DISPLAY", nullptr);
        ASSERT_TRUE(started);
        ASSERT_TRUE(reset.WaitExit(30000));
        EXPECT_EQ(reset.ExitCode(), 0u) << "the real screen is back";
    }

    TempProgramFolder m_folder;
    struct Search {
        const wchar_t* desktop;
        const wchar_t* className;
        HWND found;
    };
    static BOOL CALLBACK MatchWindow(HWND w, LPARAM lp)
    {
        auto* s = reinterpret_cast<Search*>(lp);
        if (IsWindowVisible(w) && WindowClass(w) == s->className) {
            s->found = w;
            return FALSE;
        }
        return TRUE;
    }
    static DWORD WINAPI SearchThread(void* arg)
    {
        auto* s = static_cast<Search*>(arg);
        HDESK desktop = OpenDesktopW(s->desktop, 0, FALSE, GENERIC_ALL);
        if (desktop && SetThreadDesktop(desktop))
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(s));
        if (desktop)
            CloseDesktop(desktop);
        return 0;
    }
    static HWND WaitOnDesktop(const wchar_t* desktopName, const wchar_t* className, DWORD timeoutMs)
    {
        const DWORD start = GetTickCount();
        do {
            Search search{desktopName, className, nullptr};
            HANDLE thread = CreateThread(nullptr, 0, SearchThread, &search, 0, nullptr);
            WaitForSingleObject(thread, 5000);
            CloseHandle(thread);
            if (search.found)
                return search.found;
            Sleep(50);
        } while (GetTickCount() - start < timeoutMs);
        return nullptr;
    }
};

TEST_F(SmallScreenTest, LowScreenWarnsAndStartUpGoesOn)
{
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring desktopName = L"QySmall" + std::to_wstring(GetCurrentProcessId());
    ChildProcess desktop;
    ASSERT_TRUE(desktop.Start(std::wstring(windows) + L"\\explorer.exe",
                              L"/desktop=" + desktopName + L",800x400 \"" + m_folder.Exe() + L"\""));
    HWND box = WaitOnDesktop(desktopName.c_str(), L"#32770", 15000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), EnglishString(IDS_SCREEN_TOO_SMALL));
    CloseMessageBox(box);
    HWND main = WaitOnDesktop(desktopName.c_str(), kMainWindowClass, 15000);
    ASSERT_NE(main, nullptr) << "start-up goes on after the warning";
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    PostMessageW(main, WM_CLOSE, 0, 0);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process) {
        EXPECT_EQ(WaitForSingleObject(process, 15000), WAIT_OBJECT_0);
        CloseHandle(process);
    }
    desktop.WaitExit(5000);
    desktop.Kill();
}

TEST(DisplayResetHelper, RestoresTheRealScreen)
{
    if (!GetEnvironmentVariableW(L"QY_APP_RESET_DISPLAY", nullptr, 0))
        GTEST_SKIP() << "run by the small-screen test after it";
    ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_FALSE(IsScreenTooLow(GetUsableScreenHeight()));
}

} // namespace
