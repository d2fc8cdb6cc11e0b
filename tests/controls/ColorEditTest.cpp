// The colour edit and the flat date picker on a real dialog, typed into and clicked as a user does:
// their colours and frame, and the messages they send their parent.
#include "ControlsTestSupport.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "uikit/ColorEdit.h"
#include "uikit/FlatDateTimeCtrl.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

using namespace controlstest;

namespace {

constexpr WORD kEditId = 1501;
constexpr WORD kOtherEditId = 1502;
constexpr WORD kDateId = 1503;
// Both colours differ from the dialog's RGB(40, 90, 200), so a pixel count tells whether the edit
// or its parent painted a spot.
constexpr COLORREF kEditBack = RGB(0, 100, 0);
constexpr COLORREF kEditText = RGB(255, 255, 0);

class ColorEditTest : public testing::Test {
protected:
    // The dialog starts hidden and init runs inside OnInitDialog, right after the subclassing, so
    // colours set there are in place before the first show. The callback returns void because
    // ASSERT_TRUE leaves with a plain return.
    void Open(const std::function<void(CColorEdit&)>& init = nullptr)
    {
        TemplateBuilder t(L"Colour Edit Test", 200, 100);
        t.Item(kEditAtom, L"", ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 120, 14, kEditId);
        // Second edit, needed as a place to move the focus to.
        t.Item(kEditAtom, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 40, 120, 14, kOtherEditId);
        ASSERT_TRUE(m_dialog.Open(t, [&](TestDialog& dlg) {
            ASSERT_TRUE(m_edit.SubclassDlgItem(kEditId, &dlg));
            if (init)
                init(m_edit);
        }));
    }
    RECT Client() const
    {
        RECT rc;
        GetClientRect(m_edit.m_hWnd, &rc);
        return rc;
    }
    TestDialog m_dialog;
    CColorEdit m_edit;
};

TEST_F(ColorEditTest, PaintsItsOwnColoursWithMargins)
{
    Open([](CColorEdit& e) {
        e.SetColor(L"Background", kEditBack);
        e.SetColor(L"Text", kEditText);
        e.SetColor(L"Border", RGB(255, 0, 0));  // not a key: ignored
        e.SetWindowText(L"WWWWWW");
    });
    // EM_GETMARGINS packs the left margin in the low word and the right one in the high word, so 3
    // and 3 read as 0x00030003.
    EXPECT_EQ(MAKELONG(3, 3), static_cast<LONG>(SendMessageW(m_edit.m_hWnd, EM_GETMARGINS, 0, 0)));
    // Not focused, so no selection is drawn over the text.
    SetFocus(GetDlgItem(m_dialog.m_hWnd, kOtherEditId));
    // Painting happens while messages run, so the picture is taken again until it fits. Text
    // covers few pixels, hence the low 0.005; red must be exactly 0, since the unknown key may not
    // colour anything.
    EXPECT_TRUE(PumpUntil([&] {
        qytest::TestImage shot = qytest::CaptureWindow(m_edit.m_hWnd, true);
        return shot.Coverage(Client(), kEditBack) > 0.5 && shot.Coverage(Client(), kEditText) > 0.005 &&
               shot.Coverage(Client(), RGB(255, 0, 0)) == 0.0;
    }));
    // The text starts behind the left margin.
    qytest::TestImage shot = qytest::CaptureWindow(m_edit.m_hWnd, true);
    EXPECT_GE(shot.BoundsOf(kEditText).left, 3);
}

TEST_F(ColorEditTest, TransparentEditShowsTheParent)
{
    // A background colour is set as well, to show that transparency wins over it.
    Open([](CColorEdit& e) {
        e.SetColor(L"Background", kEditBack);
        e.SetTransparent(TRUE);
    });
    // TRUE asks for an erase, which makes the dialog fill itself with its solid colour again in
    // WM_ERASEBKGND.
    InvalidateRect(m_dialog.m_hWnd, nullptr, TRUE);
    EXPECT_TRUE(PumpUntil([&] {
        qytest::TestImage shot = qytest::CaptureWindow(m_edit.m_hWnd, true);
        return shot.Coverage(Client(), m_dialog.background) > 0.9 && shot.Coverage(Client(), kEditBack) == 0.0;
    }));
}

TEST_F(ColorEditTest, TellsTheParentOfEachKeyAndOfTheFocusLoss)
{
    Open();
    qytest::ClickWindow(m_edit.m_hWnd, 10, 5);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == m_edit.m_hWnd; }));
    // Drops what opening and focusing sent, so the counts below start at zero.
    m_dialog.received.clear();
    qytest::TypeText("abc");
    ASSERT_TRUE(PumpUntil([&] { return m_edit.GetWindowText() == L"abc"; }));
    // Time for a surplus message to arrive; without it the exact count of three, one for each
    // letter, could pass too early.
    Pump(100);
    EXPECT_EQ(3u, m_dialog.Count(WM_USER + 239));
    EXPECT_EQ(0u, m_dialog.Count(WM_USER + 238));

    HWND other = GetDlgItem(m_dialog.m_hWnd, kOtherEditId);
    qytest::ClickWindow(other, 10, 5);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == other; }));
    EXPECT_TRUE(PumpUntil([&] { return m_dialog.Count(WM_USER + 238) == 1; }));
    Pump(100);
    // Counted again after the wait: leaving the edit reports once, and adds no key message to the
    // three.
    EXPECT_EQ(1u, m_dialog.Count(WM_USER + 238));
    EXPECT_EQ(3u, m_dialog.Count(WM_USER + 239));
    for (const Received& r : m_dialog.received) {
        // The edits' ordinary WM_COMMAND notifications are recorded in the same list and do carry
        // parameters, so they are passed over.
        if (r.message == WM_USER + 238 || r.message == WM_USER + 239) {
            EXPECT_EQ(0u, r.wp);
            EXPECT_EQ(0, r.lp);
        }
    }
}

class FlatDateTimeTest : public testing::Test {
protected:
    // A failed ASSERT in SetUp, also one in the callback, keeps googletest from running the test
    // body. The fixed date, 14 May 2024, makes the tests independent of today.
    void SetUp() override
    {
        TemplateBuilder t(L"Flat Date Test", 200, 120);
        t.Item(DATETIMEPICK_CLASSW, L"", WS_BORDER | WS_TABSTOP | DTS_SHORTDATEFORMAT, 10, 10, 100, 14, kDateId);
        t.Item(kEditAtom, L"", WS_BORDER | WS_TABSTOP, 10, 60, 100, 14, kOtherEditId);
        ASSERT_TRUE(m_dialog.Open(t, [&](TestDialog& dlg) {
            ASSERT_TRUE(m_date.SubclassDlgItem(kDateId, &dlg));
            SYSTEMTIME st = {};
            st.wYear = 2024;
            st.wMonth = 5;
            st.wDay = 14;
            ASSERT_TRUE(m_date.SetTime(st));
        }));
        Pump(100);
    }
    // Sends the parent the notification a picker sends on a change, filled with the date the
    // control holds now. SendMessageW returns after the handling is done, so callers can count at
    // once without pumping, and the structure on the stack outlives its use.
    void SendChange()
    {
        NMDATETIMECHANGE change = {};
        change.nmhdr.hwndFrom = m_date.m_hWnd;
        change.nmhdr.idFrom = kDateId;
        change.nmhdr.code = DTN_DATETIMECHANGE;
        // GDT_VALID says that st holds a date, as opposed to GDT_NONE for an empty picker.
        change.dwFlags = GDT_VALID;
        m_date.GetTime(&change.st);
        SendMessageW(m_dialog.m_hWnd, WM_NOTIFY, kDateId, reinterpret_cast<LPARAM>(&change));
    }
    TestDialog m_dialog;
    CFlatDateTimeCtrl m_date;
};

TEST_F(FlatDateTimeTest, LosesItsBorderAndDrawsAThinFrame)
{
    EXPECT_FALSE(m_date.GetStyle() & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME));
    EXPECT_FALSE(m_date.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
    RECT window;
    RECT client;
    GetWindowRect(m_date.m_hWnd, &window);
    GetClientRect(m_date.m_hWnd, &client);
    // Equal widths mean that no non-client border is left at the sides; client.left is 0, so
    // client.right is the width.
    EXPECT_EQ(window.right - window.left, client.right);
    const COLORREF frame = RGB(126, 157, 185);
    // Samples the middle of the left, right, top and bottom edges. The right and bottom of a RECT
    // are exclusive, hence the - 1.
    EXPECT_TRUE(PumpUntil([&] {
        return ScreenPixel(m_date.m_hWnd, 0, client.bottom / 2) == frame &&
               ScreenPixel(m_date.m_hWnd, client.right - 1, client.bottom / 2) == frame &&
               ScreenPixel(m_date.m_hWnd, client.right / 2, 0) == frame &&
               ScreenPixel(m_date.m_hWnd, client.right / 2, client.bottom - 1) == frame;
    }));
}

TEST_F(FlatDateTimeTest, DateReadsAsItsTextWithoutGapsWhileNotEdited)
{
    // One-digit day and month: Wine's picker gives each the room of two ("5 / 4 /2024").
    SYSTEMTIME st = {};
    st.wYear = 2024;
    st.wMonth = 5;
    st.wDay = 4;
    ASSERT_TRUE(m_date.SetTime(st));
    // The focus goes to the other edit, because the compact drawing is expected while the date is
    // not being edited.
    SetFocus(GetDlgItem(m_dialog.m_hWnd, kOtherEditId));
    m_date.Invalidate();
    m_date.UpdateWindow();
    Pump(100);
    wchar_t text[64] = {};
    m_date.SendMessage(WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    ASSERT_GT(wcslen(text), 0u);
    // Measures the text in the control's own font, as the yardstick for the drawn width. The old
    // font goes back into the DC before it is released.
    HDC dc = GetDC(m_date.m_hWnd);
    HGDIOBJ old = SelectObject(dc, m_date.GetFont());
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(m_date.m_hWnd, dc);

    const qytest::TestImage shot = qytest::CaptureWindow(m_date.m_hWnd, true);
    ASSERT_FALSE(shot.Empty());
    // The dark pixels of the text, left of the drop-down button and inside the frame.
    int left = shot.Width(), right = -1;
    for (int y = 2; y < shot.Height() - 2; ++y)
        for (int x = 2; x < shot.Width() - GetSystemMetrics(SM_CXVSCROLL) - 2; ++x) {
            const COLORREF p = shot.Pixel(x, y);
            // Dark means a channel sum below 300: black gives 0, while the frame's 126 + 157 + 185
            // = 468 stays out.
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(right, left) << "the date is drawn";
    // Both end columns count, hence + 1: dark pixels from 6 to 65 are 60 wide. Two pixels are
    // allowed beyond the measured text.
    EXPECT_LE(right - left + 1, size.cx + 2) << "\"" << qytest::ToUtf8(text) << "\" is " << size.cx
                                             << " pixels wide but spreads over " << right - left + 1;
}

TEST_F(FlatDateTimeTest, KeyboardChangeOfTheDateTellsTheParent)
{
    // The first field is the month (short date); a click there and the up key change it.
    qytest::ClickWindow(m_date.m_hWnd, 6, 7);
    Pump(150);
    qytest::PressKeys("Up");
    // At least one, as the number of reports for a key press is not fixed here.
    EXPECT_TRUE(PumpUntil([&] { return m_dialog.Count(WM_USER + 47) >= 1; }));
    SYSTEMTIME st = {};
    ASSERT_TRUE(m_date.GetTime(&st));
    // Checks that the date moved, without saying to which value.
    EXPECT_FALSE(st.wYear == 2024 && st.wMonth == 5 && st.wDay == 14);
    // The picker's own notification stays with it.
    EXPECT_EQ(0u, m_dialog.Count(WM_NOTIFY, DTN_DATETIMECHANGE));
}

// A change notification is passed on as WM_USER + 47 when the date differs from the recorded one:
// 14 May 2024 again gives nothing, 2 January 2025 gives one message.
TEST_F(FlatDateTimeTest, SameDateAgainSendsNothing)
{
    qytest::ClickWindow(m_date.m_hWnd, 6, 7);  // the time at the press is recorded
    Pump(150);
    m_dialog.received.clear();
    SendChange();
    EXPECT_EQ(0u, m_dialog.Count(WM_USER + 47));

    SYSTEMTIME st = {};
    st.wYear = 2025;
    st.wMonth = 1;
    st.wDay = 2;
    m_date.SetTime(st);
    SendChange();
    // Exactly one, so SetTime by itself may not report anything.
    EXPECT_EQ(1u, m_dialog.Count(WM_USER + 47));
    EXPECT_EQ(0u, m_dialog.Count(WM_NOTIFY, DTN_DATETIMECHANGE));
}

TEST_F(FlatDateTimeTest, DropDownCalendarOpensBesideThePicker)
{
    RECT client;
    GetClientRect(m_date.m_hWnd, &client);
    // The drop-down button at the right end.
    qytest::ClickWindow(m_date.m_hWnd, client.right - 6, client.bottom / 2);
    HWND calendar = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        // DTM_GETMONTHCAL gives a null handle while no calendar is dropped down, so this polls
        // until there is one and it is visible. The handle is kept for the checks below.
        calendar = reinterpret_cast<HWND>(SendMessageW(m_date.m_hWnd, DTM_GETMONTHCAL, 0, 0));
        return calendar && IsWindowVisible(calendar);
    }));
    RECT picker;
    RECT cal;
    GetWindowRect(m_date.m_hWnd, &picker);
    GetWindowRect(calendar, &cal);
    // A calendar that is the pop-up itself stays under the picker.
    EXPECT_LT(std::abs(cal.top - picker.bottom), 40);
    // Loose limits in pixels: beside the picker is enough, the exact place is left open.
    EXPECT_LT(std::abs(cal.left - picker.left), 200);
    // Closes the calendar before the fixture takes the dialog down.
    qytest::PressKeys("Escape");
    Pump(200);
}

} // namespace
