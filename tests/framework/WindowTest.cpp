// The window base under real windows: linking, message tables, commands, notifications, subclassing.
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends messages to live windows and judges the routing by two traces: the names that handlers
// push into a shared log, and the LRESULT that comes back to the sender. CTestWnd's table names
// CBaseTestWnd as its base, so an id listed in one table or in both shows which entry wins. The
// fixture gives each test a new window, while the lifetime tests create their own to control when
// the window and the object go. CFilterEdit puts an object in front of a system EDIT control, once
// by subclassing and once by creation.
constexpr UINT WM_TEST_HANDLED = WM_APP + 1;
// Listed in both tables: the derived handler declines it, then the base one answers.
constexpr UINT WM_TEST_DECLINED = WM_APP + 2;
// Listed in the base table alone, so an answer proves the lookup goes beyond the derived table.
constexpr UINT WM_TEST_BASEONLY = WM_APP + 3;

class CBaseTestWnd : public CWnd {
public:
    std::vector<std::wstring> log;
    bool sawEarlyMessage = false;
    // Becomes true only if m_hWnd was already null when PostNcDestroy ran.
    bool destroyedAfterWindow = false;

protected:
    // Returning true ends the lookup and hands result to the sender: a wp of 21 comes back as 42.
    bool OnBaseOnly(WPARAM wp, LPARAM, LRESULT& result)
    {
        log.push_back(L"base-only");
        result = static_cast<LRESULT>(wp) * 2;
        return true;
    }
    bool OnBaseDeclined(WPARAM, LPARAM, LRESULT& result)
    {
        log.push_back(L"base-declined");
        // Any nonzero value would do: default processing answers 0 for a private message, so 77
        // can only come from here.
        result = 77;
        return true;
    }
    void OnBaseCommand() { log.push_back(L"base-command"); }

    DECLARE_MESSAGE_MAP()
};

// Command 500 is also in the derived table and 501 is not, which lets one test see both overriding
// and inheriting.
BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
    ON_MESSAGE(WM_TEST_BASEONLY, &CBaseTestWnd::OnBaseOnly)
    ON_MESSAGE(WM_TEST_DECLINED, &CBaseTestWnd::OnBaseDeclined)
    ON_COMMAND(500, &CBaseTestWnd::OnBaseCommand)
    ON_COMMAND(501, &CBaseTestWnd::OnBaseCommand)
END_MESSAGE_MAP()

class CTestWnd : public CBaseTestWnd {
public:
    // Holds 0 or 1: whether m_hWnd was already set while WM_CREATE was being handled.
    int createdSeenHwnd = 0;
    UINT lastRangeId = 0;
    UINT lastNotifyCode = 0;
    HWND ncDestroyed = nullptr;
    bool* deletedFlag = nullptr;

    void PostNcDestroy() override { destroyedAfterWindow = m_hWnd == nullptr; }

protected:
    // The system sends this while CreateEx is still running, so the flag can be set only if the
    // object is already tied to the window.
    bool OnGetMinMax(WPARAM, LPARAM, LRESULT&)
    {
        sawEarlyMessage = true;
        return false;  // let the default fill it in
    }
    bool OnCreateMsg(WPARAM, LPARAM, LRESULT& result)
    {
        createdSeenHwnd = m_hWnd != nullptr;
        // WM_CREATE must answer 0 here; -1 would make the system destroy the window and fail the
        // creation.
        result = 0;
        return true;
    }
    bool OnHandled(WPARAM wp, LPARAM lp, LRESULT& result)
    {
        log.push_back(L"handled");
        result = static_cast<LRESULT>(wp + lp);
        return true;
    }
    // Leaves a trace and returns false, so the search goes on to the base table's entry for the
    // same message.
    bool OnDeclined(WPARAM, LPARAM, LRESULT&)
    {
        log.push_back(L"declined");
        return false;
    }
    void OnCommand500() { log.push_back(L"derived-command"); }
    // One handler serves ids 600 to 609, so it needs the id as an argument to tell them apart.
    void OnRange(UINT id)
    {
        lastRangeId = id;
        log.push_back(L"range");
    }
    void OnEditChange() { log.push_back(L"edit-change"); }
    // What is written through result becomes the return value of the WM_NOTIFY message.
    void OnTestNotify(NMHDR* hdr, LRESULT* result)
    {
        lastNotifyCode = hdr->code;
        *result = 1234;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CBaseTestWnd)
    ON_MESSAGE(WM_GETMINMAXINFO, &CTestWnd::OnGetMinMax)
    ON_MESSAGE(WM_CREATE, &CTestWnd::OnCreateMsg)
    ON_MESSAGE(WM_TEST_HANDLED, &CTestWnd::OnHandled)
    ON_MESSAGE(WM_TEST_DECLINED, &CTestWnd::OnDeclined)
    ON_COMMAND(500, &CTestWnd::OnCommand500)
    ON_COMMAND_RANGE(600, 609, &CTestWnd::OnRange)
    ON_CONTROL(EN_CHANGE, 700, &CTestWnd::OnEditChange)
    ON_NOTIFY(NM_CLICK, 800, &CTestWnd::OnTestNotify)
END_MESSAGE_MAP()

// A control routed through an object: counts the characters it is sent, swallows 'x'.
class CFilterEdit : public CWnd {
public:
    int chars = 0;

protected:
    // Counts before filtering, so a swallowed 'x' is included. Returning false passes the
    // character on to the EDIT control.
    bool OnChar(WPARAM wp, LPARAM, LRESULT& result)
    {
        ++chars;
        if (wp == L'x') {
            result = 0;
            return true;
        }
        return false;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFilterEdit, CWnd)
    ON_MESSAGE(WM_CHAR, &CFilterEdit::OnChar)
END_MESSAGE_MAP()

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test body be skipped, so the tests can use wnd.m_hWnd
        // without checking it.
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"Window test", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr));
    }
    // Runs while wnd is still a complete CTestWnd, so the PostNcDestroy override can still be
    // reached.
    void TearDown() override { wnd.DestroyWindow(); }
    CTestWnd wnd;
};

TEST_F(WindowTest, ObjectIsLinkedFromTheFirstMessage)
{
    EXPECT_TRUE(wnd.sawEarlyMessage);  // WM_GETMINMAXINFO comes before WM_NCCREATE
    EXPECT_EQ(1, wnd.createdSeenHwnd);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
}

TEST_F(WindowTest, TableHandlerAnswersTheSender)
{
    // SendMessageW to a window of the same thread returns after the handler has run, so the log
    // can be read at once without a message loop.
    EXPECT_EQ(30, SendMessageW(wnd.m_hWnd, WM_TEST_HANDLED, 10, 20));
    EXPECT_EQ(std::vector<std::wstring>{L"handled"}, wnd.log);
}

TEST_F(WindowTest, DeclinedMessageFallsToTheBaseClassEntry)
{
    EXPECT_EQ(77, SendMessageW(wnd.m_hWnd, WM_TEST_DECLINED, 0, 0));
    EXPECT_EQ((std::vector<std::wstring>{L"declined", L"base-declined"}), wnd.log);
}

TEST_F(WindowTest, BaseClassTableIsWalked)
{
    EXPECT_EQ(42, SendMessageW(wnd.m_hWnd, WM_TEST_BASEONLY, 21, 0));
}

TEST_F(WindowTest, UnknownMessageGetsDefaultProcessing)
{
    // Arrives as WM_SETTEXT, which neither table lists; the default procedure stores the text.
    SetWindowTextW(wnd.m_hWnd, L"Renamed");
    EXPECT_EQ(L"Renamed", wnd.GetWindowText());
    EXPECT_TRUE(wnd.log.empty());
}

TEST_F(WindowTest, CommandsGoToTheMostDerivedHandler)
{
    struct Case {
        UINT id;
        std::wstring expected;
    } cases[] = {{500, L"derived-command"}, {501, L"base-command"}, {600, L"range"}, {609, L"range"}};
    for (const Case& c : cases) {
        wnd.log.clear();
        // A zero high word and a zero lParam are the form of a menu command, with no control
        // behind it.
        SendMessageW(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        // Exactly one entry: for 500 the base handler must not run after the derived one.
        ASSERT_EQ(1u, wnd.log.size()) << c.id;
        EXPECT_EQ(c.expected, wnd.log[0]) << c.id;
    }
    // The last case was 609, the inclusive end of the range; 610 below is the first id outside it.
    EXPECT_EQ(609u, wnd.lastRangeId);
    wnd.log.clear();
    SendMessageW(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(610, 0), 0);
    EXPECT_TRUE(wnd.log.empty());
}

TEST_F(WindowTest, ControlNotificationsReachTheParentsTable)
{
    // For a child window the menu argument carries the control id, here the 700 of the ON_CONTROL
    // entry.
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, wnd.m_hWnd,
                                reinterpret_cast<HMENU>(700), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, edit);
    SetWindowTextW(edit, L"abc");  // the edit tells its parent with EN_CHANGE
    EXPECT_EQ(std::vector<std::wstring>{L"edit-change"}, wnd.log);

    NMHDR hdr = {edit, 800, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(1234, SendMessageW(wnd.m_hWnd, WM_NOTIFY, 800, reinterpret_cast<LPARAM>(&hdr)));
    EXPECT_EQ(static_cast<UINT>(NM_CLICK), wnd.lastNotifyCode);
    hdr.idFrom = 801;  // another control: not for this entry
    // With no matching entry the answer is the default 0, not the handler's 1234.
    EXPECT_EQ(0, SendMessageW(wnd.m_hWnd, WM_NOTIFY, 801, reinterpret_cast<LPARAM>(&hdr)));
}

TEST_F(WindowTest, SubclassedControlFiltersAndChains)
{
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, wnd.m_hWnd,
                                reinterpret_cast<HMENU>(701), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, edit);
    CFilterEdit filter;
    ASSERT_TRUE(filter.SubclassDlgItem(701, &wnd));
    EXPECT_EQ(&filter, CWnd::FromHandlePermanent(edit));
    // The characters are sent straight to the control, so the test needs neither focus nor a
    // keyboard.
    for (wchar_t c : std::wstring(L"axb"))
        SendMessageW(edit, WM_CHAR, c, 0);
    EXPECT_EQ(3, filter.chars);
    EXPECT_EQ(L"ab", filter.GetWindowText());  // the control's own procedure did the rest
    // The filter goes out of scope at the end of this body, but the edit lives until TearDown
    // destroys its parent, so the two are separated first.
    EXPECT_EQ(edit, filter.UnsubclassWindow());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
    // The same 'x' that was counted before must now leave the count at 3.
    SendMessageW(edit, WM_CHAR, L'x', 0);
    EXPECT_EQ(3, filter.chars);  // no longer routed
}

TEST(WindowLifetime, DestroyUnlinksBeforePostNcDestroy)
{
    CTestWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"Short-lived", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // Kept apart because m_hWnd is null after the destruction, and IsWindow needs the old value.
    HWND handle = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_TRUE(wnd.destroyedAfterWindow);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_FALSE(IsWindow(handle));
}

// No DestroyWindow call: leaving the inner scope is what must end the window.
TEST(WindowLifetime, ObjectGoingAwayDestroysItsWindow)
{
    HWND handle;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"Scoped", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        handle = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(handle));
}

// Here the object creates the EDIT itself instead of attaching to an existing one, and WM_CHAR
// must still pass through its table before the control inserts the letter.
TEST(WindowLifetime, SystemClassIsRoutedThroughTheObject)
{
    CFilterEdit edit;
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr));
    SendMessageW(edit.m_hWnd, WM_CHAR, L'q', 0);
    EXPECT_EQ(1, edit.chars);
    EXPECT_EQ(L"q", edit.GetWindowText());
}

} // namespace

TEST_F(WindowTest, CentringOverASmallOwnerAtTheScreenEdgeStaysOnTheScreen)
{
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    const RECT work = mi.rcWork;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, CWnd::DefaultClassName(), L"owner", WS_POPUP | WS_VISIBLE, work.left, work.top, 100,
                               80, nullptr, nullptr));
    // The owner is 100 x 80 at the corner of the work area. A 60 x 40 window gets offsets (100 -
    // 60) / 2 = 20 and (80 - 40) / 2 = 20. A 400 x 300 one would get -150 and -110, off the
    // screen, so it must end at the corner itself.
    const struct {
        int width, height;
        POINT expected;
    } cases[] = {
        {60, 40, {work.left + 20, work.top + 20}},  // smaller: centred over the owner
        {400, 300, {work.left, work.top}},          // larger: pushed back onto the screen
    };
    for (const auto& c : cases) {
        CWnd window;
        // Starts at 500, 500, away from the expected places, so a centring that moves nothing is
        // noticed.
        ASSERT_TRUE(window.CreateEx(0, CWnd::DefaultClassName(), L"centred", WS_POPUP, 500, 500, c.width, c.height,
                                    owner.m_hWnd, nullptr));
        window.CenterWindow(owner.m_hWnd);
        RECT rc = {};
        window.GetWindowRect(&rc);
        EXPECT_EQ(rc.left, c.expected.x) << c.width;
        EXPECT_EQ(rc.top, c.expected.y) << c.width;
        window.DestroyWindow();
    }
    owner.DestroyWindow();
}
