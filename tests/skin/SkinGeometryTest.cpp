// Caption-button tests, non-client insets, the maximised size and bitmap outlines, and the
// caption buttons' system commands driven by messages.
#include "uikit/KWTDialog.h"

#include "SkinTestSupport.h"
#include "base/SystemHelpers.h"
#include "support/TestProcess.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skintest;

namespace {

CaptionGeometry Geometry(DWORD style, BOOL maximised = FALSE)
{
    // A window at (100, 50)-(400, 250) with 16 x 16 buttons.
    return CaptionGeometry{{100, 50, 400, 250}, 16, 16, 16, 16, style, maximised};
}

// Button centres of that window: close x 380..396, maximise 358..378, minimise 336..356.
constexpr POINT kClose = {388, 62};
constexpr POINT kMax = {368, 62};
constexpr POINT kMin = {346, 62};

} // namespace

TEST(CaptionTest, PressCodesPerClassAndStyle)
{
    const DWORD both = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    struct Case {
        SkinWindowKind kind;
        DWORD style;
        BOOL maximised;
        POINT pt;
        int press;
        int hover;
    } cases[] = {
        {SkinWindowKind::Dialog, 0, FALSE, kClose, kCaptionClose, kCaptionHoverClose},
        {SkinWindowKind::Dialog, 0, FALSE, kMax, kCaptionNone, kCaptionNone},
        {SkinWindowKind::Dialog, 0, FALSE, kMin, kCaptionNone, kCaptionNone},
        {SkinWindowKind::Dialog, both, FALSE, kMax, kCaptionMaximize, kCaptionHoverMaximize},
        {SkinWindowKind::Dialog, both, TRUE, kMax, kCaptionRestore, kCaptionHoverRestore},
        {SkinWindowKind::Dialog, both, FALSE, kMin, kCaptionMinimize, kCaptionHoverMinimize},
        // The frame ignores the style; its icon sits at the caption's left.
        {SkinWindowKind::Frame, 0, FALSE, kMin, kCaptionMinimize, kCaptionHoverMinimize},
        {SkinWindowKind::Frame, 0, TRUE, kMax, kCaptionRestore, kCaptionHoverRestore},
        {SkinWindowKind::Frame, 0, FALSE, {125, 60}, kCaptionIcon, kCaptionNone},
        {SkinWindowKind::Dialog, 0, FALSE, {125, 60}, kCaptionNone, kCaptionNone},
        // The sheet presses only close, but hovers like the frame.
        {SkinWindowKind::Sheet, both, FALSE, kMin, kCaptionNone, kCaptionHoverMinimize},
        {SkinWindowKind::Sheet, 0, FALSE, kClose, kCaptionClose, kCaptionHoverClose},
        {SkinWindowKind::Sheet, 0, FALSE, {125, 60}, kCaptionNone, kCaptionNone},
        // Strict bounds: the edges themselves belong to no button.
        {SkinWindowKind::Dialog, 0, FALSE, {380, 62}, kCaptionNone, kCaptionNone},
        {SkinWindowKind::Dialog, 0, FALSE, {388, 54}, kCaptionNone, kCaptionNone},
        {SkinWindowKind::Dialog, 0, FALSE, {388, 66}, kCaptionNone, kCaptionNone},
        {SkinWindowKind::Dialog, 0, FALSE, {381, 55}, kCaptionClose, kCaptionHoverClose},
        // The dialog's hover rectangle excludes the last pixel the press still takes.
        {SkinWindowKind::Dialog, 0, FALSE, {395, 65}, kCaptionClose, kCaptionNone},
        {SkinWindowKind::Frame, 0, FALSE, {395, 65}, kCaptionClose, kCaptionHoverClose},
    };
    for (const Case& c : cases) {
        const CaptionGeometry g = Geometry(c.style, c.maximised);
        EXPECT_EQ(c.press, CaptionPressTest(c.kind, g, c.pt)) << int(c.kind) << " " << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(c.hover, CaptionHoverTest(c.kind, g, c.pt)) << int(c.kind) << " " << c.pt.x << "," << c.pt.y;
    }
}

TEST(CaptionTest, ButtonPlacesFollowTheSetSize)
{
    // 32 x 32 buttons: in the large set (unit 2) the gaps between them double as well.
    CaptionGeometry large{{100, 50, 400, 250}, 32, 32, 32, 32, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, FALSE};
    large.unit = 2.0;
    EXPECT_EQ(kCaptionClose, CaptionPressTest(SkinWindowKind::Dialog, large, POINT{362, 70}));
    EXPECT_EQ(kCaptionMaximize, CaptionPressTest(SkinWindowKind::Dialog, large, POINT{340, 70}));
    EXPECT_EQ(kCaptionNone, CaptionPressTest(SkinWindowKind::Dialog, large, POINT{362, 56})) << "above the buttons";
    EXPECT_EQ(kCaptionIcon, CaptionPressTest(SkinWindowKind::Frame, large, POINT{140, 70}));
    large.unit = 1.0;
    EXPECT_EQ(kCaptionMaximize, CaptionPressTest(SkinWindowKind::Dialog, large, POINT{362, 70}));
}

TEST(CaptionTest, NonClientInsets)
{
    const RECT m = {5, 5, 5, 5};
    struct Case {
        SkinWindowKind kind;
        DWORD style;
        RECT expected; // left, top, right, bottom
        double unit = 1.0;
    } cases[] = {
        {SkinWindowKind::Dialog, WS_THICKFRAME, {0, 21, 0, 2}},
        {SkinWindowKind::Dialog, 0, {2, 22, 2, 3}},
        {SkinWindowKind::Frame, 0, {0, 20, 0, 8}},
        {SkinWindowKind::Sheet, 0, {-1, 19, -1, 0}},
        // The large set, twice the size: the caption and frame take twice the room.
        {SkinWindowKind::Dialog, 0, {9, 49, 9, 11}, 2.0},
        {SkinWindowKind::Frame, 0, {5, 45, 5, 21}, 2.0},
    };
    for (const Case& c : cases) {
        const RECT r = SkinNonClientInsets(c.kind, c.style, m, c.unit);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << int(c.kind) << ": " << r.left << "," << r.top << "," << r.right
                                                << "," << r.bottom;
    }
}

TEST(CaptionTest, MaximisedSizeFromTheWorkArea)
{
    const SIZE screen = {1024, 768};
    struct Case {
        RECT work;
        POINT size, pos;
    } cases[] = {
        {{0, 0, 1024, 768}, {-1, 771}, {-1, -1}},   // hidden task bar: only the height
        {{40, 0, 1024, 768}, {992, -1}, {36, -1}},  // task bar on the left
        {{0, 30, 1024, 768}, {-1, 746}, {-1, 26}},  // at the top
        {{0, 0, 980, 768}, {988, -1}, {-1, -1}},    // on the right
        {{0, 0, 1024, 738}, {-1, 746}, {-1, -1}},   // at the bottom
    };
    for (const Case& c : cases) {
        MINMAXINFO info = {};
        info.ptMaxSize = {-1, -1};
        info.ptMaxPosition = {-1, -1};
        SkinMaxInfo(c.work, screen, &info);
        EXPECT_EQ(c.size.x, info.ptMaxSize.x) << c.work.left << "," << c.work.top;
        EXPECT_EQ(c.size.y, info.ptMaxSize.y) << c.work.left << "," << c.work.top;
        EXPECT_EQ(c.pos.x, info.ptMaxPosition.x) << c.work.left << "," << c.work.top;
        EXPECT_EQ(c.pos.y, info.ptMaxPosition.y) << c.work.left << "," << c.work.top;
    }
}

namespace {

HBITMAP MakeMask(int w, int h, const std::vector<const char*>& rows)
{
    // '#' shape pixels, '.' key colour.
    void* bits = nullptr;
    HBITMAP bmp = CreateDIB32(nullptr, w, h, &bits);
    auto* px = static_cast<DWORD*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * w + x] = rows[size_t(y)][x] == '#' ? 0x00204060 : 0x00FFFF00;
    GdiFlush();
    return bmp;
}

std::vector<std::string> Rasterise(HRGN rgn, int w, int h)
{
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += rgn && PtInRegion(rgn, x, y) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

} // namespace

TEST(RegionFromBitmapTest, OutlineOfACornerWithTheShiftedCopy)
{
    const std::vector<const char*> rows = {
        "...#####",
        "..######",
        ".#######",
        "########",
        "########",
    };
    CScopedBitmap bmp(MakeMask(8, 5, rows));
    CScopedRgn dialog(CreateRegionFromBitmap(bmp, RGB(0xFF, 0xFF, 0), TRUE));
    ASSERT_TRUE(dialog);
    // With the copy moved by (1, 1) the region covers the shape's pixels up to its right and
    // bottom boundary (only the outline's far top-right and bottom-left points stay out) and no
    // key pixel of the rounded edge.
    const std::vector<std::string> expected = {
        "...####.",
        "..######",
        ".#######",
        "########",
        ".#######",
    };
    EXPECT_EQ(expected, Rasterise(dialog, 8, 5));
    // Without it the right and bottom boundary pixels stay outside.
    CScopedRgn frame(CreateRegionFromBitmap(bmp, RGB(0xFF, 0xFF, 0), FALSE));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(PtInRegion(frame, 3, 0));
    EXPECT_FALSE(PtInRegion(frame, 7, 2));
    EXPECT_FALSE(PtInRegion(frame, 4, 4));
}

TEST(RegionFromBitmapTest, EdgeCasesEndWithoutHanging)
{
    CScopedBitmap allKey(MakeMask(3, 2, {"...", "..."}));
    EXPECT_EQ(nullptr, CreateRegionFromBitmap(allKey, RGB(0xFF, 0xFF, 0), TRUE));
    // One lone pixel: no neighbour to walk to.
    CScopedBitmap lone(MakeMask(3, 3, {"...", ".#.", "..."}));
    CScopedRgn one(CreateRegionFromBitmap(lone, RGB(0xFF, 0xFF, 0), TRUE));
    ASSERT_TRUE(one);
    EXPECT_TRUE(PtInRegion(one, 1, 1));
    EXPECT_FALSE(PtInRegion(one, 0, 0));
    // A one-pixel line walks there and back and ends.
    CScopedBitmap line(MakeMask(4, 1, {"####"}));
    CScopedRgn lineRgn(CreateRegionFromBitmap(line, RGB(0xFF, 0xFF, 0), TRUE));
    EXPECT_FALSE(lineRgn && PtInRegion(lineRgn, 0, 1));
    EXPECT_EQ(nullptr, CreateRegionFromBitmap(nullptr, RGB(0xFF, 0xFF, 0), TRUE));
}

namespace {

class CCommandLogDialog : public CKWTDialog {
public:
    CCommandLogDialog() : CKWTDialog(static_cast<UINT>(0)) {}
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_SYSCOMMAND) {
            commands.push_back(static_cast<UINT>(wp & 0xFFF0));
            return 0;
        }
        return CKWTDialog::WindowProc(message, wp, lp);
    }
    std::vector<UINT> commands;
};

void WriteButtonStrips(const std::wstring& folder)
{
    const std::wstring skin = folder + L"Skin\\";
    CreateDirectoryW(skin.c_str(), nullptr);
    for (UINT id : {132u, 130u, 133u, 131u})
        WriteBmp(skin + L"KWFrame" + std::to_wstring(id) + L".bmp", 64, 16,
                 [](int, int) { return RGB(200, 0, 0); });
}

} // namespace

TEST(CaptionButtonMessagesTest, PressAndReleaseSendTheSystemCommand)
{
    qytest::TempFolder temp;
    WriteButtonStrips(temp.Path());
    const std::wstring oldData = GetDataFolder();
    SetDataFolder(temp.Path().c_str());
    SetSkinFrameEnabled(TRUE);
    TemplateBuilder tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 200, 100);
    CCommandLogDialog dlg;
    SetSkinFrameEnabled(FALSE);
    ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
    dlg.ShowWindow(SW_SHOW);
    Pump(100);
    ASSERT_EQ(16, dlg.GetSkin().GetButtonWidth());

    RECT rc;
    GetWindowRect(dlg, &rc);
    auto click = [&](POINT down, POINT up) {
        dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(down.x, down.y));
        POINT client = up;
        ScreenToClient(dlg, &client);
        dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    };
    const int y = rc.top + 12;
    const POINT close = {rc.right - 12, y}, max = {rc.right - 32, y}, min = {rc.right - 54, y};
    click(close, close);
    click(close, POINT{rc.left + 50, rc.top + 60}); // released elsewhere: nothing
    click(max, max);
    click(min, min);
    click(min, max); // released over another button: nothing
    // Pressing maximise on a window that already has WS_MAXIMIZE restores.
    dlg.ModifyStyle(0, WS_MAXIMIZE);
    click(max, max);
    dlg.ModifyStyle(WS_MAXIMIZE, 0);
    const std::vector<UINT> expected = {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE};
    EXPECT_EQ(expected, dlg.commands);
    EXPECT_EQ(0, dlg.GetSkin().GetHotCode());
    EXPECT_EQ(nullptr, GetCapture());

    // A double click on the caption away from the buttons maximises (WS_MAXIMIZEBOX), on a
    // button does nothing.
    dlg.commands.clear();
    dlg.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rc.left + 60, y));
    dlg.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(close.x, close.y));
    Pump(50);
    EXPECT_EQ(std::vector<UINT>({SC_MAXIMIZE}), dlg.commands);
    dlg.DestroyWindow();
    SetDataFolder(oldData.c_str());
}

TEST(CaptionButtonMessagesTest, NarrowWindowStillGetsARegion)
{
    SetSkinFrameEnabled(TRUE);
    TemplateBuilder tmpl(WS_POPUP | WS_CAPTION, 4, 20);
    CCommandLogDialog dlg;
    SetSkinFrameEnabled(FALSE);
    ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
    dlg.ShowWindow(SW_SHOW);
    Pump(50);
    CScopedRgn region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_NE(ERROR, GetWindowRgn(dlg, region));
    dlg.DestroyWindow();
}
