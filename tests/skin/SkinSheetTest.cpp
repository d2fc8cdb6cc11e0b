// The skinned property sheet: its frame geometry, the close button as its only caption button,
// and system commands through WM_COMMAND.
#include "uikit/KWTPropertySheet.h"

#include "SkinTestIds.h"
#include "SkinTestSupport.h"
#include "base/SystemHelpers.h"
#include "support/TestProcess.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skintest;

namespace {

class CLogSheet : public CKWTPropertySheet {
public:
    CLogSheet() : CKWTPropertySheet(31303)
    {
        AddPage(IDD_TEST_PAGE1);
        AddPage(IDD_TEST_PAGE2);
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_SYSCOMMAND) {
            commands.push_back(static_cast<UINT>(wp & 0xFFF0));
            return 0;
        }
        return CKWTPropertySheet::WindowProc(message, wp, lp);
    }
    std::vector<UINT> commands;
};

} // namespace

TEST(SkinSheetTest, FrameGeometryAndTheCloseButtonOnly)
{
    qytest::TempFolder temp;
    const std::wstring skin = temp.Path() + L"Skin\\";
    CreateDirectoryW(skin.c_str(), nullptr);
    for (UINT id : {132u, 130u, 133u, 131u})
        WriteBmp(skin + L"KWFrame" + std::to_wstring(id) + L".bmp", 64, 16, [](int, int) { return RGB(200, 0, 0); });
    const std::wstring oldData = GetDataFolder();
    SetDataFolder(temp.Path().c_str());
    SetSkinFrameEnabled(TRUE);
    CLogSheet sheet;
    SetSkinFrameEnabled(FALSE);
    ASSERT_TRUE(sheet.Create());
    sheet.ShowWindow(SW_SHOW);
    Pump(200);
    EXPECT_EQ(L"Start", sheet.GetWindowText());
    EXPECT_FALSE(sheet.GetStyle() & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));

    RECT rc, client;
    GetWindowRect(sheet, &rc);
    GetClientRect(sheet, &client);
    POINT origin = {0, 0};
    ClientToScreen(sheet, &origin);
    EXPECT_EQ(24, origin.y - rc.top);
    EXPECT_EQ(4, origin.x - rc.left);
    EXPECT_EQ(5, (rc.bottom - rc.top) - 24 - client.bottom);

    const int y = rc.top + 12;
    auto click = [&](int x) {
        sheet.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(x, y));
        POINT pt = {x, y};
        ScreenToClient(sheet, &pt);
        sheet.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    click(rc.right - 54); // where minimise would be: nothing
    click(rc.right - 32); // where maximise would be: nothing
    click(rc.right - 12); // close
    sheet.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rc.left + 60, y));
    sheet.SendMessage(WM_COMMAND, SC_MOVE, 0);
    Pump(50);
    // A press away from close is an ordinary caption press (the default starts a move); only the
    // close button gives a command of its own.
    const std::vector<UINT> expected = {SC_MOVE, SC_MOVE, SC_CLOSE, SC_MOVE};
    EXPECT_EQ(expected, sheet.commands);
    sheet.DestroyWindow();
    SetDataFolder(oldData.c_str());
}
