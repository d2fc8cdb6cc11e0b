// The HTML control: creation inside a window with the browser's border outside the view, the
// default-browser decision, and new-window requests handed to the default browser.
#include "uikit/HtmlCtrl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TestProcess.h"

namespace {

// Runs the HTML control in a live parent window and checks how the default browser is found in the
// registry and started. The browser works through window messages, so the tests call Pump to
// dispatch them for a while; its unsigned tick subtraction stays right when the counter wraps. For
// the launch, the test program registers itself as the browser: the shell starts a second copy,
// which writes its command line to a marker file that the first copy polls. The registry value and
// the marker file are shared by the whole session, so these tests must not run side by side.
void Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// HKEY_CLASSES_ROOT\http\shell\open\command for the time of a test.
class ScopedBrowserCommand {
public:
    // Writes the key's unnamed default value. Ok() stays false if either the key or the value
    // can't be written, so a test that needs the command checks it first.
    explicit ScopedBrowserCommand(const std::wstring& command)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr) == ERROR_SUCCESS) {
            // The size is in bytes and includes the terminating null, as REG_SZ data requires.
            m_ok = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
            RegCloseKey(key);
        }
    }
    // Removes the value but leaves the key, so after the scope ends there is no browser command to
    // find.
    ~ScopedBrowserCommand()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, nullptr);
            RegCloseKey(key);
        }
    }
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// Both processes build the same path from the temp folder. GetTempPathW ends its result with a
// backslash, so the name can follow directly.
std::wstring MarkerFile()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"qy_fake_browser.txt";
}

// A file that isn't there yet gives no bytes, so a caller that polls simply doesn't find its URL
// and tries again.
std::wstring ReadMarker()
{
    std::ifstream in(qytest::ToUnixPath(MarkerFile()), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return qytest::FromUtf8(s.str());
}

class HtmlCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The browser is a COM object, so COM has to be up on this thread before a control is
        // created.
        CoInitialize(nullptr);
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"Html control test", WS_POPUP | WS_VISIBLE, 60, 60, 400, 300,
                                      nullptr, nullptr));
    }
    void TearDown() override
    {
        // The order matters: the window goes first, then the messages left behind are dispatched,
        // and only then is COM closed.
        m_parent.DestroyWindow();
        Pump(20);
        CoUninitialize();
    }
    CWnd m_parent;
};

} // namespace

// Started by the shell as the "default browser" of the tests below: notes the URL it was given.
TEST(DISABLED_FakeBrowser, NoteTheUrl)
{
    // Stores the whole command line, with the test switches in it, so the reader searches for the
    // URL instead of comparing the text.
    std::ofstream out(qytest::ToUnixPath(MarkerFile()), std::ios::binary);
    out << qytest::ToUtf8(GetCommandLineW());
}

TEST(HtmlCtrlBrowser, ProgramPathIsBetweenTheFirstTwoQuotes)
{
    // A path counts only with both quotes present: an unquoted command, a missing closing quote,
    // an empty string and null all give FALSE and an empty path.
    const struct {
        const wchar_t* command;
        BOOL found;
        const wchar_t* path;
    } cases[] = {
        {L"\"C:\\Program Files\\Web\\web.exe\" -url \"%1\"", TRUE, L"C:\\Program Files\\Web\\web.exe"},
        {L"\"C:\\web.exe\" \"%1\"", TRUE, L"C:\\web.exe"},
        {L"C:\\web.exe %1", FALSE, L""},
        {L"\"C:\\web.exe", FALSE, L""},
        {L"", FALSE, L""},
        {nullptr, FALSE, L""},
    };
    for (const auto& c : cases) {
        // The old content shows that a failed call clears the output instead of leaving it alone.
        std::wstring path = L"stale";
        EXPECT_EQ(c.found, CHtmlCtrl::BrowserPathFromCommand(c.command, path));
        EXPECT_EQ(c.path, path);
    }
}

TEST(HtmlCtrlBrowser, PresentOnlyWhenTheQuotedProgramExists)
{
    const std::wstring self = qytest::ProgramFolder() + L"test_htmlctrl.exe";
    {
        // Each command lives in its own block, so its value is removed before the next one is
        // written.
        ScopedBrowserCommand command(L"\"" + self + L"\" \"%1\"");
        ASSERT_TRUE(command.Ok());
        EXPECT_TRUE(CHtmlCtrl::IsDefaultBrowserPresent());
    }
    {
        // Properly quoted, but the file doesn't exist: parsing the command isn't enough.
        ScopedBrowserCommand command(L"\"" + qytest::ProgramFolder() + L"no-such-browser.exe\" \"%1\"");
        EXPECT_FALSE(CHtmlCtrl::IsDefaultBrowserPresent());
    }
    {
        ScopedBrowserCommand command(self + L" %1"); // no quotes
        EXPECT_FALSE(CHtmlCtrl::IsDefaultBrowserPresent());
    }
    EXPECT_FALSE(CHtmlCtrl::IsDefaultBrowserPresent()); // no value at all
}

TEST_F(HtmlCtrlTest, CreatesAHiddenChildWithTheBrowserBeyondItsBorder)
{
    CHtmlCtrl html;
    EXPECT_STREQ("CHtmlCtrl", html.GetRuntimeClass()->m_lpszClassName);
    // The view is 300 x 200, which the sizes checked further down build on.
    const RECT rc = {20, 30, 320, 230};
    ASSERT_TRUE(html.CreateFromStatic(rc, &m_parent));
    EXPECT_EQ(static_cast<int>(kHtmlCtrlId), GetDlgCtrlID(html));
    EXPECT_EQ(m_parent.m_hWnd, html.GetParent());
    EXPECT_FALSE(html.IsWindowVisible());
    EXPECT_TRUE(html.GetStyle() & WS_CHILD);
    ASSERT_NE(nullptr, html.GetBrowser());
    // Starts as true, so the false expected below has to come from the browser.
    VARIANT_BOOL drop = VARIANT_TRUE;
    ASSERT_EQ(S_OK, html.GetBrowser()->get_RegisterAsDropTarget(&drop));
    EXPECT_EQ(VARIANT_FALSE, drop);

    html.ShowWindow(SW_SHOW);
    // A blank page needs no network; the pumping after it gives the browser time to create its
    // window.
    EXPECT_TRUE(html.Navigate2(L"about:blank"));
    Pump(300);
    HWND browser = html.GetBrowserWindow();
    ASSERT_NE(nullptr, browser);
    {
        RECT inner;
        GetWindowRect(browser, &inner);
        // Treats the RECT as two points and turns both corners from screen into client coordinates
        // of the control.
        MapWindowPoints(nullptr, html, reinterpret_cast<POINT*>(&inner), 2);
        // The browser reaches 2 pixels past the view on each side: it starts at -2, and 300 + 2 +
        // 2 = 304 wide, 200 + 2 + 2 = 204 high. The control clips that rim away.
        EXPECT_EQ(-2, inner.left);
        EXPECT_EQ(-2, inner.top);
        EXPECT_EQ(304, inner.right - inner.left);
        EXPECT_EQ(204, inner.bottom - inner.top);
    }
    // A right click is swallowed before it reaches the page.
    EXPECT_EQ(MA_NOACTIVATEANDEAT,
              html.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent.m_hWnd),
                               MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)));
    // The left button must still get through, or links on the page could not be clicked.
    EXPECT_NE(MA_NOACTIVATEANDEAT,
              html.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent.m_hWnd),
                               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    // Keys are never the browser's accelerators.
    MSG key = {html.GetBrowserWindow() ? html.GetBrowserWindow() : html.m_hWnd, WM_KEYDOWN, VK_F5, 0};
    // False tells the message loop to go on and dispatch the key as usual.
    EXPECT_FALSE(html.PreTranslateMessage(&key));
    html.DestroyWindow();
    EXPECT_EQ(nullptr, html.GetBrowser());
}

TEST_F(HtmlCtrlTest, NewWindowRequestsAreCancelledAndGoToTheDefaultBrowser)
{
    CHtmlCtrl html;
    const RECT rc = {0, 0, 200, 100};
    ASSERT_TRUE(html.CreateFromStatic(rc, &m_parent));
    // Cancel starts as false, so a true result shows that the handler set it.
    auto raiseNewWindow = [&](const wchar_t* url) {
        VARIANT_BOOL cancel = VARIANT_FALSE;
        html.OnNewWindow3(url, &cancel);
        return cancel;
    };

    // A marker left by an earlier run would look like a launch.
    DeleteFileW(MarkerFile().c_str());
    // No default browser: cancelled, nothing opens.
    EXPECT_EQ(VARIANT_TRUE, raiseNewWindow(L"http://example.invalid/none"));
    // A launch would be asynchronous, so it gets time to leave its marker before the absence is
    // checked.
    Pump(500);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(MarkerFile().c_str()));

    // The default browser gets the URL.
    const std::wstring self = qytest::ProgramFolder() + L"test_htmlctrl.exe";
    // The fake browser is a disabled test, so normal runs skip it. The first switch allows it and
    // the filter keeps the second copy to that one test; without the filter it would run this test
    // again and start further copies.
    ScopedBrowserCommand command(L"\"" + self +
                                 L"\" --gtest_also_run_disabled_tests --gtest_filter=DISABLED_FakeBrowser.* \"%1\"");
    ASSERT_TRUE(command.Ok());
    // The request is cancelled in this case too: the page opens in the outside browser, not in a
    // new window of the control.
    EXPECT_EQ(VARIANT_TRUE, raiseNewWindow(L"http://example.invalid/promotion"));
    // The shell starts the program on its own time, so the marker is polled for up to 15 seconds.
    EXPECT_TRUE(qytest::WaitUntil([] { return ReadMarker().find(L"http://example.invalid/promotion") != std::wstring::npos; },
                                  15000));
    DeleteFileW(MarkerFile().c_str());

    // A page naming a local program or file opens nothing, browser or not.
    for (const wchar_t* url : {L"C:\\windows\\system32\\winver.exe", L"file:///C:/windows/system32/winver.exe"}) {
        // The browser command is still registered here, so a refusal is due to the URL and not to
        // a missing browser.
        VARIANT_BOOL cancel = VARIANT_FALSE;
        EXPECT_FALSE(html.OnNewWindow3(url, &cancel)) << testing::PrintToString(std::wstring(url));
        EXPECT_EQ(VARIANT_TRUE, cancel);
    }
}
