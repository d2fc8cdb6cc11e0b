// Quillory.exe started as a user starts it, from a private copy of the program folder.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "shell/InstanceGuard.h"
#include "shell/Resource.h"
#include "support/TestProcess.h"

namespace {

// Starts the real program as a child process and watches it from outside, through its windows,
// message boxes, exit code and registry values. Most tests follow one path: change the private
// program folder if needed, start the program, wait for a window of that process, check it, and
// close it by message. Tests with two processes check what a second start does while the first one
// runs. The windows belong to other processes, so their state is polled with time limits rather
// than read once.
const wchar_t kResourceMissingText[] = L"The resource DLL is missing.\r\nPlease reinstall Quillory.";

// Looks only among the windows of the given process, so with two instances running each one is
// asked for its own window. Null means that none came in time.
HWND WaitForMainWindow(DWORD pid, DWORD timeoutMs = 15000)
{
    return WaitForClass(pid, kMainWindowClass, timeoutMs);
}

// #32770 is the system's class for dialogs as well as message boxes. The class alone therefore
// does not tell which box was found, and the tests go on to compare its text.
HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs = 15000)
{
    return WaitForClass(pid, L"#32770", timeoutMs);
}

bool WaitHidden(HWND window)
{
    // Looks up to 100 times with 50 ms between, so about 5 seconds at most. A window that has been
    // destroyed counts as hidden.
    for (int i = 0; i < 100 && IsWindow(window) && IsWindowVisible(window); ++i)
        Sleep(50);
    return !IsWindow(window) || !IsWindowVisible(window);
}

// Ends a started program the way a user does: closing its main window.
bool CloseProgram(ChildProcess& process, HWND mainWindow)
{
    // Posted rather than sent, so the test does not hang if the program answers the close with a
    // question. In that case WaitExit runs out and the result is false.
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    return process.WaitExit(15000);
}

// A box a start shows before it has a window of its own must be seen: in front of every window.
void ExpectInFront(HWND box)
{
    EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Activation in another process takes effect some time after the box appears, so the
    // foreground window is polled.
    EXPECT_TRUE(qytest::WaitUntil([&] { return GetForegroundWindow() == box; }, 5000));
}

// The test framework builds a new fixture object for each test, so each one gets its own m_folder,
// and a file removed or written there does not reach the next test.
class StartupGuiTest : public testing::Test {
protected:
    // Starts the program (a first instance) and waits for its main window.
    HWND StartFirst(ChildProcess& process)
    {
        // Null stands for both a failed start and a main window that did not come in time; callers
        // assert on it.
        return process.Start(m_folder.Exe()) ? WaitForMainWindow(process.Pid()) : nullptr;
    }
    TempProgramFolder m_folder;
};

TEST_F(StartupGuiTest, OpensItsMainWindowAndClosesCleanly)
{
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND main = WaitForMainWindow(quillory.Pid());
    ASSERT_NE(main, nullptr);
    EXPECT_NE(WindowText(main).find(L"Quillory"), std::wstring::npos);
    EXPECT_TRUE(CloseProgram(quillory, main));
    EXPECT_EQ(quillory.ExitCode(), 0u);
}

TEST_F(StartupGuiTest, SplashShowsFirstAndHidesBeforeTheMainWindow)
{
    ChildProcess quillory;
    // Taken before the process is created, so the time checked at the end includes loading the
    // program as well as the splash.
    const DWORD start = GetTickCount();
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    // The splash has the same class as every other dialog, so its size of 400 by 300 is what
    // identifies it.
    HWND splash = WaitForWindow(quillory.Pid(),
                                [](HWND w) {
                                    RECT r;
                                    GetWindowRect(w, &r);
                                    return WindowClass(w) == L"#32770" && r.right - r.left == 400 &&
                                           r.bottom - r.top == 300;
                                },
                                10000);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(GetWindowLongW(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(ProcessWindows(quillory.Pid(), kMainWindowClass).empty()) << "no main window while the splash shows";
    HWND main = WaitForMainWindow(quillory.Pid());
    ASSERT_NE(main, nullptr);
    // Holds whether the splash was only hidden or already destroyed, since IsWindowVisible is
    // false for a handle that is no longer a window.
    EXPECT_FALSE(IsWindowVisible(splash));
    EXPECT_GE(GetTickCount() - start, 1500u) << "fade and one second of splash";
    EXPECT_TRUE(CloseProgram(quillory, main));
}

TEST_F(StartupGuiTest, WithoutTheLanguageLibraryEndsSilently)
{
    ASSERT_TRUE(m_folder.Remove(L"Lexivane\\Lexivane.dll"));
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    // Remembers a window seen in any round: once it is true it stays true, even if the window is
    // gone by the next look 20 ms later.
    bool sawWindow = false;
    const DWORD start = GetTickCount();
    while (quillory.IsRunning() && GetTickCount() - start < 10000) {
        sawWindow = sawWindow || !ProcessWindows(quillory.Pid()).empty();
        Sleep(20);
    }
    EXPECT_FALSE(quillory.IsRunning());
    EXPECT_FALSE(sawWindow);
}

TEST_F(StartupGuiTest, LanguageLibraryFromTheProgramFolderNotTheCurrentDirectory)
{
    // Started from another folder (a user's documents), the program still finds its libraries.
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe(), L"", L"C:\\"));
    HWND main = WaitForMainWindow(quillory.Pid());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(CloseProgram(quillory, main));
}

TEST_F(StartupGuiTest, WithoutTheResourceLibraryShowsTheBuiltInErrorAndEnds)
{
    ASSERT_TRUE(m_folder.Remove(L"ENUQYRes.dll"));
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND box = WaitForMessageBox(quillory.Pid());
    ASSERT_NE(box, nullptr);
    PumpFor(300); // let it paint its icon
    // The expected text is a constant of this test, because the program has no resource library
    // here to load a string from.
    EXPECT_EQ(MessageBoxText(box), kResourceMissingText);
    EXPECT_EQ(MessageBoxIcon(box), BoxIcon::Error);
    // Checked while the box is still open, the point at which the start is held up.
    EXPECT_TRUE(ProcessWindows(quillory.Pid(), kMainWindowClass).empty());
    CloseMessageBox(box);
    EXPECT_TRUE(quillory.WaitExit(10000));
}

TEST_F(StartupGuiTest, ResourceLibraryOutsideTheProgramFolderIsRefused)
{
    // A language list that points the resource library elsewhere: the program treats it as missing.
    ASSERT_TRUE(m_folder.Write(L"Lexivane\\MUIResource.xml",
                               "<Languages><Language code=\"ENU\" langid=\"0x0409\" name=\"English\" "
                               "library=\"..\\Elsewhere\\ENUQYRes.dll\"/></Languages>"));
    // The folder path ends with a backslash, so this names a sibling of the program folder, the
    // same place the list entry above leads to.
    const std::wstring elsewhere = m_folder.Path() + L"..\\Elsewhere\\";
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    // A real copy of the library is put there, so the refusal can only come from its location and
    // not from a missing file.
    CopyFileW((m_folder.Path() + L"ENUQYRes.dll").c_str(), (elsewhere + L"ENUQYRes.dll").c_str(), FALSE);
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND box = WaitForMessageBox(quillory.Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), kResourceMissingText);
    CloseMessageBox(box);
    EXPECT_TRUE(quillory.WaitExit(10000));
    // This directory lies outside m_folder and is removed by hand. The file goes first, since
    // RemoveDirectoryW takes only an empty directory, and both wait until the program has ended.
    DeleteFileW((elsewhere + L"ENUQYRes.dll").c_str());
    RemoveDirectoryW(elsewhere.c_str());
}

TEST_F(StartupGuiTest, SecondStartShowsAlreadyRunningAndLeavesTheFirstWindowAlone)
{
    ChildProcess first;
    ASSERT_TRUE(first.Start(m_folder.Exe()));
    HWND main = WaitForMainWindow(first.Pid());
    ASSERT_NE(main, nullptr);
    // Gives the first window time to settle, so that a late move or title change of its own is not
    // blamed on the second start.
    PumpFor(300);
    RECT before;
    GetWindowRect(main, &before);
    const std::wstring titleBefore = WindowText(main);

    ChildProcess second;
    ASSERT_TRUE(second.Start(m_folder.Exe()));
    HWND box = WaitForMessageBox(second.Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), EnglishString(IDS_ALREADY_RUNNING));
    EXPECT_EQ(MessageBoxIcon(box), BoxIcon::Warning);
    ExpectInFront(box);
    // The second process must stop at its box, without a main window behind it.
    EXPECT_TRUE(ProcessWindows(second.Pid(), kMainWindowClass).empty());
    CloseMessageBox(box);
    EXPECT_TRUE(second.WaitExit(10000));

    RECT after;
    GetWindowRect(main, &after);
    // Position, title, visibility and minimised state are compared one by one, since a second
    // start could disturb any of them.
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(WindowText(main), titleBefore);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(IsIconic(main));
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(CloseProgram(first, main));
}

TEST_F(StartupGuiTest, SecondStartWithAProjectHandsItToTheRunningWindowWithoutABox)
{
    ChildProcess first;
    HWND main = StartFirst(first);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(m_folder.Write(L"Summer Mix.qyp", "<PROJECT version=\"1.0.00\"/>"));

    // Started from the project's folder with its name only, as a double click in a folder does.
    ChildProcess second;
    // The name is quoted because it contains a space. The running instance does not share this
    // working directory, so the bare name has to become a full path before it is handed over.
    ASSERT_TRUE(second.Start(m_folder.Exe(), L"\"Summer Mix.qyp\"", m_folder.Path()));
    bool sawWindow = false;
    // Each poll does two things: it records whether the second process shows any window, and it
    // asks whether that process has ended.
    const bool ended = qytest::WaitUntil(
        [&] {
            sawWindow = sawWindow || !ProcessWindows(second.Pid()).empty();
            return !second.IsRunning();
        },
        20000);
    // If the second start did not end, a box is probably holding it. Closing the box lets that
    // process go before the expectations below report the failure.
    if (HWND box = ended ? nullptr : WaitForMessageBox(second.Pid(), 1000))
        CloseMessageBox(box);
    EXPECT_TRUE(ended) << "the second start ends by itself";
    EXPECT_FALSE(sawWindow) << "no box, no window";
    // The project's name in a title of the first process is the visible proof that the file was
    // opened there.
    EXPECT_NE(WaitForWindow(first.Pid(), [](HWND w) { return WindowText(w).find(L"Summer Mix") != std::wstring::npos; },
                            15000),
              nullptr)
        << qytest::ToUtf8(WindowText(main));
    EXPECT_TRUE(qytest::WaitUntil([&] { return GetForegroundWindow() == main; }, 5000)) << "and comes to the front";
    EXPECT_TRUE(CloseProgram(first, main));
}

TEST_F(StartupGuiTest, SecondStartWhoseProjectTheBusyInstanceCannotTakeSaysSoInFront)
{
    ChildProcess first;
    HWND main = StartFirst(first);
    ASSERT_NE(main, nullptr);
    // The about box runs modally in the running instance: it takes no project meanwhile.
    PostMessageW(main, WM_COMMAND, 57664, 0);
    HWND about = WaitForWindow(first.Pid(), [](HWND w) { return WindowText(w) == EnglishString(IDS_ABOUT_CAPTION); },
                               10000);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(m_folder.Write(L"Summer Mix.qyp", "<PROJECT version=\"1.0.00\"/>"));

    ChildProcess second;
    // The full path is given here, so a failed hand-over cannot be put down to an unresolved name.
    ASSERT_TRUE(second.Start(m_folder.Exe(), L"\"" + m_folder.Path() + L"Summer Mix.qyp\""));
    HWND box = WaitForMessageBox(second.Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), EnglishString(IDS_ALREADY_RUNNING));
    ExpectInFront(box);
    CloseMessageBox(box);
    EXPECT_TRUE(second.WaitExit(10000));
    // The refused project must not have been opened behind the about box either.
    EXPECT_EQ(WindowText(main).find(L"Summer Mix"), std::wstring::npos);
    // The about box is closed before the main window, since an open modal box would stand in the
    // way of the close.
    SendMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitHidden(about));
    EXPECT_TRUE(CloseProgram(first, main));
}

TEST_F(StartupGuiTest, ProjectHandedOverByWmCopyDataOpensInTheRunningWindow)
{
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND main = WaitForMainWindow(quillory.Pid());
    ASSERT_NE(main, nullptr);
    const std::wstring project = m_folder.Path() + L"Summer Mix.qyp";
    ASSERT_TRUE(m_folder.Write(L"Summer Mix.qyp", "<PROJECT version=\"1.0.00\"/>"));

    // Without its terminating zero the path is not taken.
    COPYDATASTRUCT cut = {0, static_cast<DWORD>(project.size() * sizeof(wchar_t)), const_cast<wchar_t*>(project.c_str())};
    // Starts at a value other than the expected 0, so the check below cannot pass on the initial
    // value.
    DWORD_PTR answer = 1;
    // WM_COPYDATA has to be sent, not posted, because the data is available to the receiver only
    // during the call. The time limit keeps a hung program from blocking the test.
    SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cut), SMTO_ABORTIFHUNG, 5000, &answer);
    EXPECT_EQ(answer, 0u);
    // Leaves time for a wrongly accepted project to show in the title before its absence is
    // checked.
    PumpFor(300);
    EXPECT_EQ(WindowText(main).find(L"Summer Mix"), std::wstring::npos);

    // The same path through the program's own sender, which has to deliver it in the form the
    // window accepts.
    ASSERT_TRUE(SendFileToInstance(main, project));
    EXPECT_NE(WaitForWindow(quillory.Pid(),
                            [](HWND w) { return WindowText(w).find(L"Summer Mix") != std::wstring::npos; }, 5000),
              nullptr)
        << "title: " << std::string(WindowText(main).begin(), WindowText(main).end());
    EXPECT_TRUE(CloseProgram(quillory, main));

    // The opened project heads the recent-file list under the program's registry key.
    wchar_t recent[MAX_PATH] = {};
    // The size is in bytes, 520 for 260 wide characters, and the call overwrites it with the
    // length it found.
    DWORD size = sizeof(recent);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Vantorel\\Quillory\\Recent File List", L"File1", RRF_RT_REG_SZ,
                           nullptr, recent, &size),
              ERROR_SUCCESS);
    // Compared without regard to case, as Windows does with paths. The value is read only after
    // the program has ended.
    EXPECT_EQ(lstrcmpiW(recent, project.c_str()), 0);
}

TEST_F(StartupGuiTest, HandOverFileThatDoesNotExistStartsOnTheFirstStep)
{
    ChildProcess quillory;
    // A missing hand-over file is no error to the user: the program opens on step 1 as it would
    // without the switch.
    ASSERT_TRUE(quillory.Start(m_folder.Exe(), L"/I:Jobs\\nosuch.ini"));
    HWND main = WaitForMainWindow(quillory.Pid());
    ASSERT_NE(main, nullptr);
    PumpFor(200);
    EXPECT_TRUE(WaitForWizardStep(main, 1));
    EXPECT_TRUE(CloseProgram(quillory, main));
}

TEST_F(StartupGuiTest, HandOverFileOpensOnTheLayoutStepWithItsTitle)
{
    // As the burning application starts it: a hand-over file relative to the program folder.
    ASSERT_TRUE(CreateDirectoryW((m_folder.Path() + L"Jobs").c_str(), nullptr));
    ASSERT_TRUE(m_folder.Write(L"Jobs\\handover.ini", "[GENERAL]\r\nPrintout=DISC_LABEL\r\nTitle=Summer Songs\r\n"
                                                       "TrackNumber=1\r\n[TRACK.1]\r\nName=One\r\n"));
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe(), L"/I:Jobs\\handover.ini", L"C:\\"));
    HWND main = WaitForMainWindow(quillory.Pid());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForWizardStep(main, 3)) << "the layout step";
    // The track editor shows the job's album title.
    PostMessageW(main, WM_USER + 769, 1, 0);
    ASSERT_TRUE(WaitForWizardStep(main, 2));
    HWND album = nullptr;
    EXPECT_TRUE(qytest::WaitUntil(
        [&] {
            // Searched for again in each round, because the step's controls may not exist yet. A
            // null result just ends that round.
            album = FindDescendant(main, 1010);
            wchar_t text[64] = {};
            DWORD_PTR got = 0;
            // Another process's edit tells its text only when asked.
            return album && SendMessageTimeoutW(album, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                                                SMTO_ABORTIFHUNG, 2000, &got) &&
                   std::wstring(text) == L"Summer Songs";
        },
        5000));
    // A handed-over job is modified: closing asks to save it.
    PostMessageW(main, WM_CLOSE, 0, 0);
    // CloseProgram is not used here: it would only wait for the exit while this question keeps the
    // program open.
    HWND ask = WaitForClass(quillory.Pid(), L"#32770", 5000);
    ASSERT_NE(ask, nullptr);
    // Answering No discards the job, so no save dialog follows and the program can end.
    SendMessageW(GetDlgItem(ask, IDNO), BM_CLICK, 0, 0);
    EXPECT_TRUE(quillory.WaitExit(15000));
}

TEST_F(StartupGuiTest, AboutCommandShowsTheAboutBox)
{
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND main = WaitForMainWindow(quillory.Pid());
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_COMMAND, 57664, 0);
    // Class and caption are both checked, so neither the splash nor another dialog of the program
    // is taken for the about box.
    HWND about = WaitForWindow(quillory.Pid(),
                               [](HWND w) { return WindowClass(w) == L"#32770" && WindowText(w) == EnglishString(IDS_ABOUT_CAPTION); },
                               5000);
    ASSERT_NE(about, nullptr);
    // Being owned by the main window keeps the box above it.
    EXPECT_EQ(GetWindow(about, GW_OWNER), main);
    SendMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitHidden(about));
    EXPECT_TRUE(CloseProgram(quillory, main));
}

// The language choice lives in the user's registry, not in the private folder, so it would reach
// the starts of later tests. The key is therefore cleared before the test and both values are
// removed after it. This SetUp and TearDown replace the fixture's own, while m_folder and
// StartFirst are inherited.
class LanguageRegistryTest : public StartupGuiTest {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vantorel\\Quillory\\2.5"); }
    void TearDown() override
    {
        HKEY key;
        // If the key was never created, opening it fails and there is nothing to remove.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Vantorel\\Quillory\\2.5", 0, KEY_ALL_ACCESS, &key) == 0) {
            RegDeleteValueW(key, L"IsSystemDefault");
            RegDeleteValueW(key, L"CurrentLang");
            RegCloseKey(key);
        }
    }
};

TEST_F(LanguageRegistryTest, ChosenLanguageMakesTheNextStartUseItsResourceLibrary)
{
    // Zero means that the user chose a language; without it CurrentLang would be ignored.
    const DWORD zero = 0;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Vantorel\\Quillory\\2.5", L"IsSystemDefault", REG_DWORD,
                              &zero, sizeof(zero)),
              ERROR_SUCCESS);
    // The size is in bytes: three letters and the closing zero, at two bytes each, make 8.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Vantorel\\Quillory\\2.5", L"CurrentLang", REG_SZ, L"DEU",
                              8),
              ERROR_SUCCESS);
    // Without the English library the German one must be the one loaded.
    ASSERT_TRUE(m_folder.Remove(L"ENUQYRes.dll"));
    ChildProcess first;
    ASSERT_TRUE(first.Start(m_folder.Exe()));
    HWND main = WaitForMainWindow(first.Pid());
    ASSERT_NE(main, nullptr);
    // The main window alone does not show which library was loaded. The text of the second start's
    // warning does, since it must come out in German.
    ChildProcess second;
    ASSERT_TRUE(second.Start(m_folder.Exe()));
    HWND box = WaitForMessageBox(second.Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Quillory wird bereits ausgeführt.");
    CloseMessageBox(box);
    EXPECT_TRUE(second.WaitExit(10000));
    EXPECT_TRUE(CloseProgram(first, main));
}

} // namespace
