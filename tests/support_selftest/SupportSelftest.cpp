/*
 * Tries the test support on the real system: Unix commands, path mapping, started programs, a
 * window that is clicked and typed into, and a printer that writes PDF. The window tests start a
 * program through TestProcess, poll for its window because it runs in its own process, act on it,
 * and then read the exit code. The selftest window reports back through its colour, title and exit
 * code, so an input is confirmed by something other than the call that sent it. Scoped helpers
 * change the Wine version and the default printer, and two tests check that the earlier state is
 * back once the scope closes.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "support/TestImage.h"
#include "support/TestPrinter.h"
#include "support/TestProcess.h"

using namespace qytest;

namespace {

// The window program has its own copies of these two colours, so a change there must be made here
// as well.
const COLORREF kIdleColor = RGB(200, 30, 40);
const COLORREF kClickedColor = RGB(20, 180, 60);

// The process id keeps a window search by exact title from matching a window left by another run.
std::wstring UniqueTitle(const wchar_t* base)
{
    return std::wstring(base) + L" " + std::to_wstring(GetCurrentProcessId());
}

} // namespace

TEST(SupportSelftest, UnixCommandsGiveExitCodeAndOutput)
{
    std::string output;
    EXPECT_EQ(0, RunUnixCommand({"/bin/echo", "a b", "it's"}, &output));
    EXPECT_EQ("a b it's\n", output);
    EXPECT_EQ(3, RunUnixCommand({"/bin/sh", "-c", "exit 3"}));
    // A program that does not exist shows up as 127, the shell's convention for a command not
    // found, and so differs from the -1 of a timeout.
    EXPECT_EQ(127, RunUnixCommand({"/no/such/program"}));
    EXPECT_EQ(-1, RunUnixCommand({"/bin/sleep", "5"}, nullptr, 300)); // the time is up first
}

TEST(SupportSelftest, PathsMapBetweenUnixAndWindows)
{
    const std::wstring windows = ToWindowsPath("/tmp");
    // Only the round trip is compared, because the Windows form depends on how Wine maps its
    // drives.
    EXPECT_EQ("/tmp", ToUnixPath(windows));
    EXPECT_FALSE(BuildFolder().empty()) << "QY_BUILD_DIR is set by the test run";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((ProgramFolder() + L"test_support_selftest.exe").c_str()));
}

TEST(SupportSelftest, StartsAToolOfTheBuildAndFindsItsHiddenWindow)
{
    TestProcess keeper;
    ASSERT_TRUE(keeper.Start(BuildFolder() + L"tools\\QyKeeper.exe"));
    WindowQuery query;
    query.className = L"QyKeeper";
    query.processId = keeper.Id();
    // WindowQuery skips invisible windows by default, so without this the wait would run out.
    query.visibleOnly = false;
    HWND window = WaitForWindow(query, 10000);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(L"QyKeeper", WindowText(window));
    PostMessageW(window, WM_CLOSE, 0, 0);
    // Starting at 99 keeps an exit code that was not filled in from passing as the expected 0.
    DWORD code = 99;
    ASSERT_TRUE(keeper.WaitForExit(10000, &code));
    EXPECT_EQ(0u, code);
}

TEST(SupportSelftest, AProgramCanBeStartedSeeingWindowsXp)
{
    DWORD code = 0;
    {
        // The version applies to programs started while this object lives, so it has to come
        // before Start. The program returns major x 100 + minor: 5.1 gives 501.
        ScopedWindowsVersion xp(L"QySelftestWindow.exe", L"winxp");
        ASSERT_TRUE(xp.Ok());
        TestProcess program;
        ASSERT_TRUE(program.Start(L"QySelftestWindow.exe", {L"--version"}));
        ASSERT_TRUE(program.WaitForExit(10000, &code));
        EXPECT_EQ(501u, code);
    }
    // The same program is started again after the scope has closed; 6.1 gives 601, which shows
    // that the override is gone.
    TestProcess program;
    ASSERT_TRUE(program.Start(L"QySelftestWindow.exe", {L"--version"}));
    ASSERT_TRUE(program.WaitForExit(10000, &code));
    EXPECT_EQ(601u, code); // the prefix's own Windows 7 again
}

TEST(SupportSelftest, ClicksTypesAndCapturesARealWindow)
{
    const std::wstring title = UniqueTitle(L"QySelftest");
    TestProcess program;
    ASSERT_TRUE(program.Start(L"QySelftestWindow.exe", {title, L"240", L"180"}));
    WindowQuery query;
    query.title = title;
    query.className = L"QySelftestWindow";
    HWND window = WaitForWindow(query, 10000);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(program.IsRunning());

    RECT client;
    GetClientRect(window, &client);
    // A window can be found before it has painted, so one pixel is polled before the whole client
    // area is measured.
    ASSERT_TRUE(WaitUntil([&] { return CaptureWindow(window, true).IsColor(client.right / 2, client.bottom / 2, kIdleColor); },
                          5000));
    TestImage before = CaptureWindow(window, true);
    EXPECT_GT(before.Coverage(RECT{0, 0, before.Width(), before.Height()}, kIdleColor), 0.99);

    ASSERT_TRUE(ClickWindow(window, client.right / 2, client.bottom / 2));
    // The closing bar matters: "|clicks=1" alone would also match 10 or more clicks.
    EXPECT_TRUE(WaitUntil([&] { return WindowText(window).find(L"|clicks=1|") != std::wstring::npos; }, 5000))
        << ToUtf8(WindowText(window));
    // The title changes at once, but the new colour comes with a later WM_PAINT, so it needs its
    // own wait.
    ASSERT_TRUE(WaitUntil([&] { return CaptureWindow(window, true).IsColor(10, 10, kClickedColor); }, 5000));

    // Typed keys go to the window with the focus, which this one took when it was clicked; the
    // click must come first.
    ASSERT_TRUE(TypeText("ok 42"));
    EXPECT_TRUE(WaitUntil([&] { return WindowText(window) == title + L"|clicks=1|typed=ok 42"; }, 5000))
        << ToUtf8(WindowText(window));

    // A capture saved as PNG reads back with the same pixels.
    TempFolder temp;
    TestImage after = CaptureWindow(window, true);
    ASSERT_TRUE(after.SavePng(temp.File(L"shot.png")));
    TestImage loaded;
    ASSERT_TRUE(TestImage::LoadPng(temp.File(L"shot.png"), loaded));
    ASSERT_EQ(after.Width(), loaded.Width());
    ASSERT_EQ(after.Height(), loaded.Height());
    EXPECT_EQ(after.Pixel(5, 5), loaded.Pixel(5, 5));
    EXPECT_EQ(kClickedColor, loaded.Pixel(loaded.Width() - 3, loaded.Height() - 3));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForWindowGone(window, 5000));
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, &code));
    // The exit code is the click count, so 1 also shows that the click was not delivered twice.
    EXPECT_EQ(1u, code);
}

TEST(SupportSelftest, PrintedRectangleLandsAtItsMillimetres)
{
    TempFolder temp;
    TestPrinter printer;
    ASSERT_TRUE(printer.Install(temp.File(L"page.pdf")));
    HDC dc = printer.OpenDC(DMPAPER_A4);
    ASSERT_NE(nullptr, dc);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // Device coordinates start at the corner of the printable area, not of the sheet, so the
    // offset is taken off. At 600 dpi with an offset of 100, 30 mm is 709 dots from the sheet's
    // edge and 609 in the device context.
    const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX), offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    // A4 is 210 x 297 mm.
    EXPECT_NEAR(210.0, GetDeviceCaps(dc, PHYSICALWIDTH) * 25.4 / dpiX, 1.0);
    EXPECT_NEAR(297.0, GetDeviceCaps(dc, PHYSICALHEIGHT) * 25.4 / dpiY, 1.0);

    DOCINFOW doc = {};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = L"Selftest";
    ASSERT_GT(StartDocW(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // 40 x 25 mm, its corner 30 mm from the left edge and 50 mm from the top of the sheet.
    auto toX = [&](double mm) { return int(mm * dpiX / 25.4 + 0.5) - offsetX; };
    auto toY = [&](double mm) { return int(mm * dpiY / 25.4 + 0.5) - offsetY; };
    RECT box{toX(30), toY(50), toX(70), toY(75)};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // At 100 dpi a pixel is 0.254 mm, so the 0.6 mm allowed below is a little over two pixels.
    const int dpi = 100;
    TestImage page;
    ASSERT_TRUE(LoadPdfPage(printer.PdfPath(), 1, dpi, page));
    EXPECT_NEAR(210.0, page.Width() * 25.4 / dpi, 1.0);
    EXPECT_NEAR(297.0, page.Height() * 25.4 / dpi, 1.0);
    const RECT found = page.BoundsOf(RGB(0, 0, 255), 40);
    auto mm = [&](LONG px) { return px * 25.4 / dpi; };
    EXPECT_NEAR(30.0, mm(found.left), 0.6);
    EXPECT_NEAR(50.0, mm(found.top), 0.6);
    EXPECT_NEAR(70.0, mm(found.right), 0.6);
    EXPECT_NEAR(75.0, mm(found.bottom), 0.6);
    EXPECT_GT(page.Coverage(found, RGB(0, 0, 255), 40), 0.98);
}

TEST(SupportSelftest, TestPrinterCanBeTheDefaultForAWhile)
{
    wchar_t before[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    // Having no default printer is a valid state too, and it must come back just the same.
    const bool hadDefault = GetDefaultPrinterW(before, &size) != FALSE;
    TempFolder temp;
    {
        TestPrinter printer;
        ASSERT_TRUE(printer.Install(temp.File(L"default.pdf")));
        ASSERT_TRUE(printer.MakeDefault());
        wchar_t now[MAX_PATH] = {};
        // GetDefaultPrinterW writes the length it used into size, so the full buffer size is set
        // again before the next call.
        size = MAX_PATH;
        ASSERT_TRUE(GetDefaultPrinterW(now, &size));
        EXPECT_EQ(printer.Name(), now);
    }
    wchar_t after[MAX_PATH] = {};
    size = MAX_PATH;
    EXPECT_EQ(hadDefault, GetDefaultPrinterW(after, &size) != FALSE);
    if (hadDefault) {
        EXPECT_STREQ(before, after);
    }
}
