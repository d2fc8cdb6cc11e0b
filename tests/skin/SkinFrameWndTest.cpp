// The skinned frame window: its frame geometry and band, system commands through WM_COMMAND,
// and the caption's double clicks.
#include "uikit/KWTFrameWnd.h"

#include "SkinTestSupport.h"
#include "base/SystemHelpers.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skintest;

namespace {

struct Logged {
    UINT message;
    WPARAM wp;
    LPARAM lp;
};

class CLogFrame : public CKWTFrameWnd {
public:
    // The tests keep the frame on the stack, so it must not delete itself when its window is
    // destroyed.
    CLogFrame() { m_bAutoDelete = FALSE; }
    // Destroying the window here, while the object is still a CLogFrame with its log alive, lets
    // the last messages reach the override below.
    ~CLogFrame() override
    {
        if (IsWindow())
            DestroyWindow();
    }
    // System commands and closes are recorded and swallowed. The frame therefore is not minimised,
    // maximised or closed by the test's own input, and the same window serves the next step.
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_SYSCOMMAND || message == WM_CLOSE) {
            log.push_back({message, wp, lp});
            return 0;
        }
        return CKWTFrameWnd::WindowProc(message, wp, lp);
    }
    BOOL Make()
    {
        return CreateEx(0, nullptr, L"Frame", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr);
    }
    std::vector<Logged> log;
};

} // namespace

TEST(SkinFrameWndTest, FrameGeometryBandAndCommands)
{
    qytest::TempFolder temp;
    const std::wstring skin = temp.Path() + L"Skin\\";
    CreateDirectoryW(skin.c_str(), nullptr);
    for (UINT id : {137u, 138u})
        WriteBmp(skin + L"KWFrame" + std::to_wstring(id) + L".bmp", 5, 1, [](int, int) { return RGB(0, 0, 0x90); });
    const std::wstring oldData = GetDataFolder();
    SetDataFolder(temp.Path().c_str());
    SetSkinFrameEnabled(TRUE);
    CLogFrame frame;
    // The frame copied the flag when it was made, so it stays skinned, as IsSkinOn confirms below,
    // and later objects are not affected.
    SetSkinFrameEnabled(FALSE);
    ASSERT_TRUE(frame.Make());
    frame.ShowWindow(SW_SHOW);
    Pump(300);
    ASSERT_TRUE(frame.IsSkinOn());
    // Make asks for WS_OVERLAPPEDWINDOW, which includes the caption, so the skinned frame must
    // have removed it.
    EXPECT_FALSE(frame.GetStyle() & WS_CAPTION);

    RECT rc;
    GetWindowRect(frame, &rc);
    const int W = rc.right - rc.left, H = rc.bottom - rc.top;
    POINT origin = {0, 0};
    ClientToScreen(frame, &origin);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(5, origin.x - rc.left);
    EXPECT_EQ(25, origin.y - rc.top);
    // What remains under the client is a 13-pixel band. In a 300-pixel window it starts at row
    // 287, so the colour check at H - 10, row 290, falls inside it.
    EXPECT_EQ(13, H - 25 - client.bottom);
    EXPECT_EQ(10, W - client.right);

    const qytest::TestImage shot = qytest::CaptureWindow(frame);
    EXPECT_TRUE(shot.IsColor(W / 2, H - 10, RGB(254, 55, 55))) << std::hex << shot.Pixel(W / 2, H - 10);
    EXPECT_TRUE(shot.IsColor(2, H / 2, RGB(0, 0, 0x90)));

    // A system-menu id as WM_COMMAND is posted on as WM_SYSCOMMAND at (17, 4).
    frame.SendMessage(WM_COMMAND, SC_MINIMIZE, 0);
    // The icon's double click closes; elsewhere on the caption it maximises.
    frame.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rc.left + 25, rc.top + 8));
    frame.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rc.left + 150, rc.top + 12));
    // The turned command is posted and not sent, so the queue must be pumped before the log is
    // read.
    Pump(100);
    ASSERT_EQ(3u, frame.log.size());
    EXPECT_EQ(UINT(WM_SYSCOMMAND), frame.log[0].message);
    EXPECT_EQ(WPARAM(SC_MINIMIZE), frame.log[0].wp);
    // The low word 0x11 is x = 17 and the high word is y = 4.
    EXPECT_EQ(LPARAM(0x00040011), frame.log[0].lp);
    EXPECT_EQ(UINT(WM_CLOSE), frame.log[1].message);
    EXPECT_EQ(UINT(WM_SYSCOMMAND), frame.log[2].message);
    EXPECT_EQ(WPARAM(SC_MAXIMIZE), frame.log[2].wp);
    EXPECT_EQ(25, CKWTFrameWnd::GetSystemMetrics(SM_CYCAPTION));
    frame.DestroyWindow();
    SetDataFolder(oldData.c_str());
}

TEST(SkinFrameWndTest, SkinOffKeepsTheStandardFrameAndTheCommandTurn)
{
    SetSkinFrameEnabled(FALSE);
    CLogFrame frame;
    ASSERT_TRUE(frame.Make());
    // WS_CAPTION is two style bits, one of them WS_BORDER, so a nonzero result would not prove a
    // caption; both must be set.
    EXPECT_TRUE((frame.GetStyle() & WS_CAPTION) == WS_CAPTION);
    frame.SendMessage(WM_COMMAND, SC_RESTORE, 0);
    // System command ids start at 0xF000, far above 1234, so the log must hold just the restore
    // command.
    frame.SendMessage(WM_COMMAND, 1234, 0); // an ordinary command is not turned
    Pump(50);
    ASSERT_EQ(1u, frame.log.size());
    EXPECT_EQ(WPARAM(SC_RESTORE), frame.log[0].wp);
}
