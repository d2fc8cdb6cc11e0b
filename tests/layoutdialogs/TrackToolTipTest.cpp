// The tracking balloon tip: one tracking tool for its owner with the text, width and title, shown
// at a screen point on top of other windows and hidden again.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "support/TestProcess.h"
#include "views/TrackToolTip.h"

TEST(TrackToolTip, ShowsItsTextAtThePointAndHides)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    {
        CTrackToolTip tip;
        ASSERT_TRUE(tip.Create(owner, L"Explained here", GetModuleHandleW(nullptr), TTS_NOPREFIX | TTS_BALLOON,
                               L"Title"));
        HWND wnd = tip.GetSafeHwnd();
        EXPECT_EQ(1, static_cast<int>(SendMessageW(wnd, TTM_GETTOOLCOUNT, 0, 0)));
        EXPECT_EQ(300, static_cast<int>(SendMessageW(wnd, TTM_GETMAXTIPWIDTH, 0, 0)));
        EXPECT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & TTS_BALLOON);
        EXPECT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & WS_POPUP);

        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        wchar_t text[80] = {};
        info.lpszText = text;
        ASSERT_TRUE(SendMessageW(wnd, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(reinterpret_cast<UINT_PTR>(owner), info.uId);
        EXPECT_EQ(static_cast<UINT>(TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT),
                  info.uFlags & (TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT));
        EXPECT_STREQ(L"Explained here", text);

        EXPECT_FALSE(IsWindowVisible(wnd));
        tip.TrackPosition(300, 260);
        tip.Activate(TRUE);
        qytest::PumpMessages(100);
        EXPECT_TRUE(IsWindowVisible(wnd));
        EXPECT_TRUE(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
        RECT rc;
        GetWindowRect(wnd, &rc);
        EXPECT_LE(rc.left, 300);
        EXPECT_GE(rc.right, 300);
        tip.Activate(FALSE);
        qytest::PumpMessages(50);
        EXPECT_FALSE(IsWindowVisible(wnd));
    }
    DestroyWindow(owner);
}
