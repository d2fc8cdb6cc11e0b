// What the main window shows on the screen: the skinned caption and frame with the skin frame
// setting on.
#include "MainFrameSupport.h"

#include "support/TestImage.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The frame made while the skin frame setting is on.
std::unique_ptr<FrameHarness> MakeSkinnedFrame()
{
    SetSkinFrameEnabled(TRUE);
    auto harness = std::make_unique<FrameHarness>();
    SetSkinFrameEnabled(FALSE);
    return harness;
}

} // namespace

TEST(MainFramePictureTest, SkinFrameSettingGivesTheMainWindowTheSkinnedFrame)
{
    auto harness = MakeSkinnedFrame();
    ASSERT_TRUE(harness->Ok());
    CQuilloryMainFrm* frame = harness->Frame();
    ASSERT_TRUE(frame->IsSkinOn());
    EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);
    Pump(200);

    RECT rc;
    GetWindowRect(*frame, &rc);
    const int W = rc.right - rc.left, H = rc.bottom - rc.top;
    POINT origin = {0, 0};
    ClientToScreen(*frame, &origin);
    RECT client;
    GetClientRect(*frame, &client);
    // The skinned caption is 25 pixels high; the menu bar is the client area's first bar.
    EXPECT_EQ(nullptr, GetMenu(*frame));
    CToolBar* menuBar = frame->GetCommandBars().GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_TRUE(menuBar->IsWindowVisible());
    RECT menuRect;
    menuBar->GetWindowRect(&menuRect);
    EXPECT_EQ(5, origin.x - rc.left);
    EXPECT_EQ(25, origin.y - rc.top);
    EXPECT_EQ(origin.y, menuRect.top);
    EXPECT_EQ(13, rc.bottom - origin.y - client.bottom);
    EXPECT_EQ(10, W - client.right);

    const qytest::TestImage shot = qytest::CaptureWindow(*frame);
    // The band above the bottom edge, the outer line of the left edge and the caption's dark face.
    EXPECT_TRUE(shot.IsColor(W / 2, H - 10, RGB(254, 55, 55))) << std::hex << shot.Pixel(W / 2, H - 10);
    EXPECT_TRUE(shot.IsColor(0, H / 2, RGB(0x1C, 0x1C, 0x1C))) << std::hex << shot.Pixel(0, H / 2);
    EXPECT_TRUE(shot.IsColor(W / 2, 14, RGB(0x3F, 0x3F, 0x3F), 12)) << std::hex << shot.Pixel(W / 2, 14);
    // The menu bar's buttons are the menu's popups, and each drops its popup down.
    HMENU menu = menuBar->GetMenuBarMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), menuBar->GetButtonCount());

    // The window region follows the rounded caption corners.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(*frame, region));
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, W / 2, 2));
    EXPECT_TRUE(PtInRegion(region, W / 2, H - 2));
    DeleteObject(region);
}
