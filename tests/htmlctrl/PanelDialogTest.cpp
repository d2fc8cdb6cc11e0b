// The panel dialog: no system menu, centred over its owner.
#include "uikit/HtmlCtrlPanel.h"

#include <gtest/gtest.h>

#include "framework/WinApp.h"

// Creates the panel over a visible owner and compares the midpoints of both window rectangles,
// here around 400, 280. The resource handle is set before Create, which takes a template id; one
// pixel of tolerance absorbs the rounding of halves.
TEST(PanelDialog, HasNoSystemMenuAndCentresOverItsOwner)
{
    SetResourceHandle(GetModuleHandleW(nullptr));
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, 100, 80, 600, 400, nullptr, nullptr));
    CPanelDialog panel(&owner);
    ASSERT_TRUE(panel.Create(IDD_PANEL_DIALOG, &owner));
    EXPECT_FALSE(panel.GetStyle() & WS_SYSMENU);
    RECT rc, area;
    panel.GetWindowRect(&rc);
    owner.GetWindowRect(&area);
    EXPECT_NEAR((area.left + area.right) / 2, (rc.left + rc.right) / 2, 1);
    EXPECT_NEAR((area.top + area.bottom) / 2, (rc.top + rc.bottom) / 2, 1);
    panel.DestroyWindow();
    owner.DestroyWindow();
}
