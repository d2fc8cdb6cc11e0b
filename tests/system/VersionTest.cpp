/*
 * Covers the system helpers for version resources, Windows version names, screen and power
 * settings, window handles, 32-bit bitmaps and small text parsing. The tests depend on their
 * surroundings: Quillory.exe, test_system.exe and QyTestStrings.dll must lie in the program
 * folder, and the system must report itself as Windows 7 with Service Pack 1. Settings that reach
 * beyond a test, such as the screen saver, are put back at its end. Output variables are mostly
 * preset to a marker, so that a value left alone can be told from one that was cleared.
 */
#include "base/SystemHelpers.h"

#include <gtest/gtest.h>

#include "support/TestProcess.h"

TEST(FileVersion, OfTheProgramComesFromItsUsEnglishBlock)
{
    wchar_t version[32] = L"old";
    // An empty or null path means the application, not the running test program, whose own file
    // would give empty text here. The size is counted in characters.
    ASSERT_TRUE(GetFileVersionString(L"", version, 32));
    EXPECT_STREQ(L"2.5.0.1", version);
    wcscpy(version, L"old");
    ASSERT_TRUE(GetFileVersionString(nullptr, version, 32));
    EXPECT_STREQ(L"2.5.0.1", version);
    const std::wstring program = qytest::ProgramFolder() + L"Quillory.exe";
    ASSERT_TRUE(GetFileVersionString(program.c_str(), version, 32));
    EXPECT_STREQ(L"2.5.0.1", version);
    // A version that does not fit is refused whole: the result is FALSE and the old text is
    // cleared instead of holding a cut number.
    wchar_t small[7] = L"old";
    EXPECT_FALSE(GetFileVersionString(L"", small, 7)); // "2.5.0.1" needs 8
    EXPECT_STREQ(L"", small);
}

// Two kinds of absence are kept apart. A resource without the US English block is a success with
// empty text; a file without a resource, or no file at all, is a failure that keeps the caller's
// text.
TEST(FileVersion, MissingBlockGivesEmptyTextAndMissingResourceLeavesTheBuffer)
{
    const std::wstring self = qytest::ProgramFolder() + L"test_system.exe";
    wchar_t version[32] = L"old";
    // This program's version resource has only the language-neutral block.
    EXPECT_TRUE(GetFileVersionString(self.c_str(), version, 32));
    EXPECT_STREQ(L"", version);

    const std::wstring noResource = qytest::ProgramFolder() + L"QyTestStrings.dll";
    wcscpy(version, L"old");
    EXPECT_FALSE(GetFileVersionString(noResource.c_str(), version, 32));
    EXPECT_STREQ(L"old", version);
    EXPECT_FALSE(GetFileVersionString((qytest::ProgramFolder() + L"missing.exe").c_str(), version, 32));
    EXPECT_STREQ(L"old", version);
}

TEST(FileVersion, InfoReadsThroughTheFirstTranslation)
{
    CFileVersionInfo self;
    ASSERT_TRUE(self.Open((qytest::ProgramFolder() + L"test_system.exe").c_str()));
    // The class finds the block through the file's translation table, so it reads a version where
    // the fixed US English lookup gives none. Block names join a language and a code page in hex:
    // 0409 is US English, 0000 is neutral, and 04b0 is 1200, Unicode.
    EXPECT_EQ(L"9.8.7.6", self.GetFileVersion());
    EXPECT_EQ(L"", self.GetValue(L"CompanyName"));
    EXPECT_EQ(L"", self.GetBlockValue(L"040904b0", L"FileVersion"));

    CFileVersionInfo program;
    ASSERT_TRUE(program.Open((qytest::ProgramFolder() + L"Quillory.exe").c_str()));
    EXPECT_EQ(L"2.5.0.1", program.GetFileVersion());
    EXPECT_EQ(L"Vantorel", program.GetValue(L"CompanyName"));
    EXPECT_EQ(L"2.5.0.1", program.GetBlockValue(L"000004b0", L"FileVersion"));

    CFileVersionInfo none;
    EXPECT_FALSE(none.Open((qytest::ProgramFolder() + L"QyTestStrings.dll").c_str()));
    // After a failed Open the object stays usable and answers with empty text.
    EXPECT_EQ(L"", none.GetFileVersion());
    // 300 characters exceed MAX_PATH, which is 260; Open must report failure for such a path.
    EXPECT_FALSE(none.Open(std::wstring(300, L'a').c_str()));
}

TEST(OperatingSystem, TestPrefixIsWindows7)
{
    // These tests match one version exactly: Windows 7 does not also count as Vista or XP.
    EXPECT_TRUE(IsWindows7());
    EXPECT_FALSE(IsWindowsVista());
    EXPECT_FALSE(IsWindowsXP());
    EXPECT_TRUE(UsesGlobalNamespace());
    // The old text must be replaced, not added to.
    std::wstring name = L"stale";
    GetOSVersionName(name);
    // 6.1 has no name of its own: only the edition (Wine's Windows 7 says it is a server) and
    // the service pack.
    EXPECT_EQ(L"Server Service Pack 1", name);
}

TEST(OperatingSystem, VersionNamesOfEveryFamily)
{
    // With extended set, the edition comes from productType and suite; without it, NT takes the
    // edition from registryType. The pack text follows a space, so an empty one leaves a trailing
    // space in the expected name. On the Windows 9x rows the service text instead picks the
    // release: " C" gives OSR2 and " A " gives SE.
    struct Case {
        DWORD platform, major, minor;
        const wchar_t* service;
        BYTE productType;
        WORD suite;
        BOOL extended;
        const wchar_t* registryType;
        const wchar_t* expected;
    } cases[] = {
        {VER_PLATFORM_WIN32s, 3, 10, L"", 0, 0, FALSE, nullptr, L"Microsoft Win32s "},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, L" C", 0, 0, FALSE, nullptr, L"Microsoft Windows 95 OSR2 "},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, L"", 0, 0, FALSE, nullptr, L"Microsoft Windows 95 "},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, L" A ", 0, 0, FALSE, nullptr, L"Microsoft Windows 98 SE "},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, L"", 0, 0, FALSE, nullptr, L"Microsoft Windows Me "},
        {VER_PLATFORM_WIN32_NT, 4, 0, L"Service Pack 6", 0, 0, FALSE, L"LanmanNT",
         L"Microsoft Windows NT Server version 4.0 Service Pack 6"},
        {VER_PLATFORM_WIN32_NT, 4, 0, L"Service Pack 6", 0, 0, FALSE, L"WinNT",
         L"Microsoft Windows NT Professional version 4.0 Service Pack 6"},
        {VER_PLATFORM_WIN32_NT, 5, 0, L"Service Pack 4", VER_NT_SERVER, 0x80, TRUE, nullptr,
         L"Microsoft Windows 2000 DataCenter Server Service Pack 4"},
        {VER_PLATFORM_WIN32_NT, 5, 0, L"", VER_NT_SERVER, 0x2, TRUE, nullptr, L"Microsoft Windows 2000 Advanced Server "},
        {VER_PLATFORM_WIN32_NT, 5, 1, L"Service Pack 2", VER_NT_WORKSTATION, 0x200, TRUE, nullptr,
         L"Microsoft Windows XP Personal Service Pack 2"},
        {VER_PLATFORM_WIN32_NT, 5, 2, L"", VER_NT_WORKSTATION, 0, TRUE, nullptr,
         L"Windows XP Professional x64 Edition Professional "},
        {VER_PLATFORM_WIN32_NT, 6, 0, L"Service Pack 2", VER_NT_WORKSTATION, 0, TRUE, nullptr,
         L"Vista Professional Service Pack 2"},
        {VER_PLATFORM_WIN32_NT, 6, 1, L"", VER_NT_WORKSTATION, 0, TRUE, nullptr, L"Professional "},
    };
    for (const auto& c : cases) {
        // Passing the version in by hand lets one machine check the names of all these systems.
        OSVERSIONINFOEXW info = {};
        info.dwPlatformId = c.platform;
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        wcscpy(info.szCSDVersion, c.service);
        info.wProductType = c.productType;
        info.wSuiteMask = c.suite;
        EXPECT_EQ(std::wstring(c.expected), MakeOSVersionName(info, c.extended, c.registryType))
            << c.major << "." << c.minor;
    }
}

TEST(OperatingSystem, UsableScreenHeightAddsTheCaption)
{
    const int height = GetUsableScreenHeight();
    // SM_CYFULLSCREEN is the client height of a maximised window, without its caption, so the
    // caption height is added back.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION), height);
    // Catches metrics that come back as zero, which the sum above would accept.
    EXPECT_GT(height, GetSystemMetrics(SM_CYSCREEN) / 2);
}

TEST(OperatingSystem, ScreenSaverSwitchesAndIsRestored)
{
    // This is a setting of the whole user session. The checks use EXPECT, so the restore below is
    // reached even after one of them fails.
    const BOOL saved = GetScreenSaverActive();
    SetScreenSaverActive(TRUE);
    EXPECT_TRUE(GetScreenSaverActive());
    SetScreenSaverActive(FALSE);
    EXPECT_FALSE(GetScreenSaverActive());
    SetScreenSaverActive(saved);
    EXPECT_EQ(saved, GetScreenSaverActive());
}

TEST(OperatingSystem, KeepAwakeHoldsUntilReleased)
{
    // FALSE takes the hold and TRUE releases it. The state belongs to the calling thread, so it
    // must be read back on the same one.
    KeepSystemAwake(FALSE);
    // SetThreadExecutionState hands back the state it replaces.
    EXPECT_EQ(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED,
              SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED));
    KeepSystemAwake(TRUE);
    EXPECT_EQ(EXECUTION_STATE(ES_CONTINUOUS), SetThreadExecutionState(ES_CONTINUOUS));
}

namespace {
// Exposes its handle as a public member, the form MFC window objects have.
struct FrameworkLike { HWND m_hWnd; };
// Exposes its handle through a method only, so IsWndSafe must work without an m_hWnd member.
struct SafeHwndLike {
    HWND handle;
    HWND GetSafeHwnd() const { return handle; }
};
} // namespace

TEST(Windows, IsWndChecksTheObjectsHandle)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    FrameworkLike live{window};
    SafeHwndLike alsoLive{window};
    EXPECT_TRUE(IsWnd(window));
    EXPECT_TRUE(IsWnd(live));
    EXPECT_TRUE(IsWndSafe(&live));
    EXPECT_TRUE(IsWndSafe(&alsoLive));
    EXPECT_TRUE(IsWndSafe(&window));
    // IsWnd also takes a pointer variable, and a null one must give FALSE without being followed.
    FrameworkLike* pointer = &live;
    EXPECT_TRUE(IsWnd(pointer));
    pointer = nullptr;
    EXPECT_FALSE(IsWnd(pointer));
    DestroyWindow(window);
    // The object still holds the old handle value, so a test against null would pass; the system
    // has to be asked whether the window exists.
    EXPECT_FALSE(IsWnd(live));
    EXPECT_FALSE(IsWndSafe(&live));
    FrameworkLike none{nullptr};
    EXPECT_FALSE(IsWnd(none));
    // The casts give the null pointers a type, so the compiler can choose the overload.
    EXPECT_FALSE(IsWndSafe(static_cast<const FrameworkLike*>(nullptr)));
    EXPECT_FALSE(IsWndSafe(static_cast<const HWND*>(nullptr)));
    EXPECT_FALSE(IsWnd(HWND(nullptr)));
}

TEST(Dib32, TopDown32BitsAndNullForEmptySizes)
{
    for (auto size : {std::pair<int, int>{0, 5}, {5, 0}, {-1, 5}, {5, -3}}) {
        // A non-null start value shows that the pointer is cleared on failure, which spares the
        // caller a stale address.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(nullptr, CreateDIB32(nullptr, size.first, size.second, &bits)) << size.first << "x" << size.second;
        EXPECT_EQ(nullptr, bits);
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIB32(nullptr, 3, 2, &bits);
    ASSERT_NE(nullptr, bitmap);
    ASSERT_NE(nullptr, bits);
    DIBSECTION section = {};
    ASSERT_EQ(int(sizeof(section)), GetObjectW(bitmap, sizeof(section), &section));
    EXPECT_EQ(32, section.dsBm.bmBitsPixel);
    EXPECT_EQ(3, section.dsBm.bmWidth);
    // The height is reported as positive for either row order, so the order is tested through a
    // pixel below.
    EXPECT_EQ(2, section.dsBm.bmHeight);
    // The first row in memory is the top row.
    static_cast<DWORD*>(bits)[0] = 0x00FF0000;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A bitmap pixel is 0x00RRGGBB while COLORREF is 0x00BBGGRR, so 0x00FF0000 reads as pure red.
    // With the rows bottom-up the red would show at y = 1.
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 0, 0));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 0, 1));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(TextHelpers, StripMp3Extension)
{
    // One extension is removed per call, in any letter case, and only with its dot: "Song.mp3.mp3"
    // keeps one and "mp3" stays whole.
    struct Case { const wchar_t* title; const wchar_t* expected; } cases[] = {
        {L"Song.MP3", L"Song"}, {L"Song.mp3", L"Song"}, {L"Song.Mp3", L"Song"}, {L"Song.mp3x", L"Song.mp3x"},
        {L"Song.mp3.mp3", L"Song.mp3"}, {L".mp3", L""}, {L"mp3", L"mp3"}, {L"", L""}, {L"Song.wma", L"Song.wma"},
    };
    for (const auto& c : cases) {
        // The pointer form edits in place and needs a writable copy; the string form must give the
        // same result.
        wchar_t buffer[64];
        wcscpy(buffer, c.title);
        StripMp3Extension(buffer);
        EXPECT_STREQ(c.expected, buffer) << c.title;
        std::wstring text = c.title;
        StripMp3Extension(text);
        EXPECT_EQ(c.expected, text) << c.title;
    }
    // The pointer form accepts null and does nothing.
    StripMp3Extension(static_cast<wchar_t*>(nullptr));
}

TEST(TextHelpers, ParsePercentNumber)
{
    // One percent sign may follow the number directly; a space, a second sign or other text makes
    // the result FALSE. The number read so far is stored even then: "12.5x" yields 12.5 and "abc"
    // yields 0. Only empty text leaves the preset -1.
    struct Case { const wchar_t* text; BOOL ok; double value; } cases[] = {
        {L"12.5", TRUE, 12.5}, {L"12.5%", TRUE, 12.5}, {L"-3", TRUE, -3.0}, {L"0%", TRUE, 0.0},
        {L"12.5 %", FALSE, 12.5}, {L"12.5%%", FALSE, 12.5}, {L"12.5x", FALSE, 12.5}, {L"abc", FALSE, 0.0},
        {L"", FALSE, -1.0}, {L"%", FALSE, 0.0},
    };
    for (const auto& c : cases) {
        double value = -1.0;
        EXPECT_EQ(c.ok, ParsePercentNumber(c.text, &value)) << c.text;
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    }
}
