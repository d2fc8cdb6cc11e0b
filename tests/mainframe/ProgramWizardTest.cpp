// Quillory.exe started from a copy of the program folder: the user clicks the task panel's
// steps and uses the bottom bar, and the window follows.
#include <gtest/gtest.h>

#include "../app/AppTestSupport.h"
#include "shell/InstanceGuard.h"
#include "support/TestProcess.h"

namespace {

// Where the panel lays out its items: margin, group caption, gap, then one row per item.
constexpr int kPanelMargin = 8;
constexpr int kCaptionHeight = 35;
constexpr int kItemHeight = 35;
constexpr int kGap = 4;

POINT ItemCentre(int index)
{
    const int top = kPanelMargin + kCaptionHeight + kGap + index * (kItemHeight + kGap);
    return {60, top + kItemHeight / 2};
}

HWND FindChildOfClass(HWND parent, const wchar_t* className)
{
    return FindDescendant(parent, [className](HWND w) { return WindowClass(w) == className; });
}

bool WaitForStep(HWND main, int step)
{
    return WaitForWizardStep(main, step);
}

TEST(ProgramWizardTest, TaskPanelClicksAndBottomBarSwitchTheSteps)
{
    TempProgramFolder folder;
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(folder.Exe()));
    HWND main = WaitForClass(quillory.Pid(), kMainWindowClass, 15000);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForStep(main, 1));
    HWND panel = nullptr;
    qytest::WaitUntil([&] { return (panel = FindChildOfClass(main, L"QyTaskPanel")) != nullptr; }, 5000);
    ASSERT_NE(panel, nullptr);
    RECT panelRect;
    GetWindowRect(panel, &panelRect);
    EXPECT_EQ(230, panelRect.right - panelRect.left);

    for (int index : {2, 3, 1}) {
        const POINT at = ItemCentre(index);
        ASSERT_TRUE(qytest::ClickWindow(panel, at.x, at.y));
        EXPECT_TRUE(WaitForStep(main, index + 1)) << "after clicking item " << index;
    }
    // Next and Back as the bottom bar sends them.
    PostMessageW(main, WM_COMMAND, 1006, 0);
    EXPECT_TRUE(WaitForStep(main, 3));
    PostMessageW(main, WM_COMMAND, 1002, 0);
    PostMessageW(main, WM_COMMAND, 1002, 0);
    EXPECT_TRUE(WaitForStep(main, 1)) << "nothing was edited: no question on the way back";

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(quillory.WaitExit(15000));
}

} // namespace
