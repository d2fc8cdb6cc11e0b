// What the main window shows on the screen: the skinned caption and frame with the skin frame
// setting on, and the pictures of the tool-bar buttons and of the task panel's steps.
#include "MainFrameSupport.h"

#include "shell/BaseStepView.h"
#include "shell/Resource.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "uikit/SkinEnvironment.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The frame made while the skin frame setting is on.
std::unique_ptr<FrameHarness> MakeSkinnedFrame()
{
    SetSkinFrameEnabled(TRUE);
    auto harness = std::make_unique<FrameHarness>();
    SetSkinFrameEnabled(FALSE);
    return harness;
}

// Keeps the shipped thumbnail strips of the label kinds: the layout step of the large interface
// rewrites them in its own thumbnail size.
class StripsKept {
public:
    StripsKept()
    {
        for (int kind = 0; kind < kStrips; ++kind) {
            m_paths[kind] = qytest::ProgramFolder() + L"backgrounds\\Cache" + std::to_wstring(kind) + L".jpg";
            m_kept[kind] = CopyFileW(m_paths[kind].c_str(), (m_paths[kind] + L".kept").c_str(), FALSE) != FALSE;
        }
    }
    ~StripsKept()
    {
        for (int kind = 0; kind < kStrips; ++kind)
            if (m_kept[kind])
                MoveFileExW((m_paths[kind] + L".kept").c_str(), m_paths[kind].c_str(), MOVEFILE_REPLACE_EXISTING);
    }

private:
    static constexpr int kStrips = 7;
    std::wstring m_paths[kStrips];
    bool m_kept[kStrips] = {};
};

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

namespace {

// A colour that covers a good part of a picture and is not the bar's or panel's own.
struct PictureColour {
    UINT id;
    COLORREF colour;
    double least; // share of the picture's area
};

} // namespace

TEST(MainFramePictureTest, ToolBarButtonsShowTheirPictures)
{
    FrameHarness harness;
    ASSERT_TRUE(harness.Ok());
    CToolBar* bar = harness.Frame()->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(42, bar->GetIconSize().cx);
    EXPECT_EQ(35, bar->GetIconSize().cy);
    Pump(200);
    bar->Invalidate(TRUE);
    bar->UpdateWindow();
    const qytest::TestImage shot = qytest::CaptureWindow(*bar, true);
    ASSERT_FALSE(shot.Empty());

    // New: the white page; Open: the yellow folder; Save and Save As: the blue disk; Options:
    // the grey wheel; Help and Upgrade: the blue and green round signs.
    const PictureColour cases[] = {
        {ID_FILE_NEW_STEP, RGB(0xF4, 0xF4, 0xF4), 0.25},  {ID_FILE_OPEN_STEP, RGB(0xF5, 0xC3, 0x5A), 0.15},
        {ID_FILE_SAVE_STEP, RGB(0x3D, 0x7E, 0xC9), 0.15}, {ID_FILE_SAVE_AS_STEP, RGB(0x3D, 0x7E, 0xC9), 0.1},
        {ID_OPTIONS_STEP, RGB(0xCF, 0xCF, 0xCF), 0.2},    {ID_HELP_STEP, RGB(0x3D, 0x7E, 0xC9), 0.3},
        {ID_UPGRADE_STEP, RGB(0x4C, 0xAF, 0x50), 0.2},
    };
    for (const PictureColour& c : cases) {
        SCOPED_TRACE(c.id);
        SIZE size = {};
        ASSERT_NE(bar->GetIcon(c.id, &size), nullptr);
        EXPECT_EQ(42, size.cx);
        EXPECT_EQ(35, size.cy);
        if (bar->IsButtonHidden(c.id))
            continue;
        RECT button = {};
        ASSERT_TRUE(bar->SendMessage(TB_GETRECT, c.id, reinterpret_cast<LPARAM>(&button)));
        // The picture is centred at the button's top, its caption under it.
        const int left = button.left + (button.right - button.left - 42) / 2;
        const RECT picture = {left, button.top + 3, left + 42, button.top + 3 + 35};
        EXPECT_GE(shot.Coverage(picture, c.colour, 10), c.least) << std::hex << shot.Pixel(left + 21, button.top + 20);
        // Not the colour of the bar itself.
        EXPECT_LT(shot.Coverage({button.left, button.bottom - 2, button.right, button.bottom}, c.colour, 10), 0.05);
    }

    // The about button: the disc and the white name over the theme's about width.
    SIZE logo = {};
    ASSERT_NE(bar->GetIcon(ID_APP_ABOUT, &logo), nullptr);
    EXPECT_EQ(180, logo.cx);
    RECT about = {};
    ASSERT_TRUE(bar->SendMessage(TB_GETRECT, ID_APP_ABOUT, reinterpret_cast<LPARAM>(&about)));
    EXPECT_EQ(196, about.right - about.left);
    EXPECT_GE(shot.Coverage(about, RGB(0xC8, 0xCD, 0xD2), 10), 0.02);
    EXPECT_GE(shot.Coverage(about, RGB(0xF4, 0xF4, 0xF4), 10), 0.04);
}

TEST(MainFramePictureTest, TaskPanelStepItemsShowTheirPictures)
{
    FrameHarness harness;
    ASSERT_TRUE(harness.Ok());
    CStepTaskPanel& panel = harness.Frame()->GetTaskPanel();
    Pump(200);
    panel.Invalidate(FALSE);
    panel.UpdateWindow();
    const qytest::TestImage shot = qytest::CaptureWindow(panel.m_hWnd, true);
    ASSERT_FALSE(shot.Empty());
    CTaskPanelGroup* group = panel.GetGroup(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(4, group->GetItemCount());

    // The disc with its blue band, the white track list, the palette and the grey printer.
    const PictureColour cases[] = {
        {1001, RGB(0x3D, 0x7E, 0xC9), 0.1},
        {1002, RGB(0xF4, 0xF4, 0xF4), 0.2},
        {1003, RGB(0xE8, 0xD8, 0xB8), 0.2},
        {1004, RGB(0xCF, 0xCF, 0xCF), 0.1},
    };
    for (int i = 0; i < 4; ++i) {
        const PictureColour& c = cases[i];
        CTaskPanelItem* item = group->GetItem(i);
        SCOPED_TRACE(item->GetID());
        ASSERT_EQ(c.id, item->GetID());
        EXPECT_EQ(i, item->GetIconIndex());
        RECT rc = item->GetRect();
        OffsetRect(&rc, 0, -panel.GetScrollOffset());
        const int top = rc.top + (rc.bottom - rc.top - 35) / 2;
        const RECT picture = {rc.left, top, rc.left + 35, top + 35};
        EXPECT_GE(shot.Coverage(picture, c.colour, 10), c.least) << std::hex << shot.Pixel(rc.left + 17, top + 17);
    }
}

TEST(MainFramePictureTest, PictureStripsOfBothDepthsCutIntoTransparentIcons)
{
    // The alpha strip and the masked one give the same Help picture on a white ground.
    for (UINT bitmap : {224u, 226u}) {
        SCOPED_TRACE(bitmap);
        HBITMAP strip = static_cast<HBITMAP>(
            LoadImageW(ResourceLibrary(), MAKEINTRESOURCEW(bitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(strip, nullptr);
        std::vector<HICON> icons = IconsFromStrip(strip, 8, {42, 35});
        DeleteObject(strip);
        ASSERT_EQ(8u, icons.size());
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP canvas = CreateCompatibleBitmap(screen, 42, 35);
        HGDIOBJ old = SelectObject(dc, canvas);
        RECT all = {0, 0, 42, 35};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawIconEx(dc, 0, 0, icons[5], 42, 35, 0, nullptr, DI_NORMAL);
        EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 1, 1) & 0xFFFFFF);
        EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 40, 33) & 0xFFFFFF);
        EXPECT_EQ(RGB(0x3D, 0x7E, 0xC9), GetPixel(dc, 10, 18) & 0xFFFFFF);
        SelectObject(dc, old);
        DeleteObject(canvas);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        for (HICON icon : icons)
            DestroyIcon(icon);
    }
}

TEST(MainFramePictureTest, LargeInterfaceShowsEveryStepWithTheLargePictures)
{
    // The large interface of a 144 dpi display, with the skinned frame, and the program's views.
    StripsKept strips;
    SetSkinFrameEnabled(TRUE);
    FrameHarness harness(true, 2);
    SetSkinFrameEnabled(FALSE);
    ASSERT_TRUE(harness.Ok());
    CQuilloryMainFrm* frame = harness.Frame();
    EXPECT_NE(GetClassLongPtrW(frame->m_hWnd, GCLP_HICON), 0u) << "the large program icon";

    // The tool bar takes the large strips: one and a half times each picture.
    CToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    SIZE size = {};
    ASSERT_NE(bar->GetIcon(ID_FILE_NEW_STEP, &size), nullptr);
    EXPECT_EQ(63, size.cx);
    EXPECT_EQ(53, size.cy);
    ASSERT_NE(bar->GetIcon(ID_APP_ABOUT, &size), nullptr);
    EXPECT_EQ(270, size.cx);

    for (int step = 0; step < kWizardStepCount; ++step) {
        SCOPED_TRACE(step);
        frame->SwitchToStep(step);
        Pump(150);
        ASSERT_TRUE(IsWindow(frame->m_hWnd));
        EXPECT_EQ(step, frame->GetCurrentStep());
        EXPECT_EQ(step, harness.VisibleStepIndex());
        HWND pane = harness.VisibleStepPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(IsWindowVisible(pane));
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(50);
    }
    frame->SwitchToStep(0);
    Pump(100);
    EXPECT_EQ(0, frame->GetCurrentStep());
}

TEST(MainFramePictureTest, StepPaneShowsTheBorderPictureAboveTheBottomBar)
{
    FrameHarness harness;
    ASSERT_TRUE(harness.Ok());
    CQuilloryMainFrm* frame = harness.Frame();
    frame->SwitchToStep(1);
    Pump(150);
    HWND pane = harness.VisibleStepPane();
    ASSERT_NE(pane, nullptr);
    CWizardStep* step = frame->GetStep(1);
    HWND view = step->GetView()->m_hWnd;
    HWND bar = step->GetBottomBar().m_hWnd;
    qytest::TestImage picture;
    ASSERT_TRUE(qytest::TestImage::LoadPng(qytest::ProgramFolder() + L"Skin\\ViewBottomBorder.PNG", picture));
    ASSERT_GT(picture.Height(), 0);
    ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(50);

    RECT paneRect, viewRect, barRect;
    GetWindowRect(pane, &paneRect);
    GetWindowRect(view, &viewRect);
    GetWindowRect(bar, &barRect);
    // The bottom bar keeps its 60 pixels; the border picture fills the gap above it.
    EXPECT_EQ(60, barRect.bottom - barRect.top);
    EXPECT_EQ(picture.Height(), barRect.top - viewRect.bottom);
    const qytest::TestImage shot = qytest::CaptureScreen(paneRect);
    const int x = (viewRect.left + viewRect.right) / 2 - paneRect.left;
    for (int y = 0; y < picture.Height(); ++y)
        EXPECT_TRUE(shot.IsColor(x, viewRect.bottom - paneRect.top + y, picture.Pixel(picture.Width() / 2, y), 4))
            << "row " << y << ": " << std::hex << shot.Pixel(x, viewRect.bottom - paneRect.top + y);
    // A black strip 2 pixels wide at the left of the view and of the bottom bar.
    EXPECT_EQ(2, viewRect.left - paneRect.left);
    EXPECT_EQ(2, barRect.left - paneRect.left);
    for (int y : {int(viewRect.top + 5 - paneRect.top), int(barRect.top + 30 - paneRect.top)})
        for (int sx = 0; sx < 2; ++sx)
            EXPECT_TRUE(shot.IsColor(sx, y, RGB(0, 0, 0), 2)) << sx << "," << y << ": " << std::hex << shot.Pixel(sx, y);
}

TEST(MainFramePictureTest, LargeSkinnedCaptionHoldsItsButtonsWhole)
{
    // Display mode 2 takes the large set, whose pieces are twice the size: the caption and its
    // buttons follow it, so the buttons are drawn whole and answer a click on their lower half.
    SetSkinFrameEnabled(TRUE);
    FrameHarness harness(nullptr, 2);
    SetSkinFrameEnabled(FALSE);
    ASSERT_TRUE(harness.Ok());
    CQuilloryMainFrm* frame = harness.Frame();
    ASSERT_TRUE(frame->IsSkinOn());
    qytest::TestImage middle, close;
    const std::wstring large = qytest::ProgramFolder() + L"Skin\\HighDPI\\";
    ASSERT_TRUE(qytest::TestImage::LoadPng(large + L"KWFrame300.bmp", middle));
    ASSERT_TRUE(qytest::TestImage::LoadPng(large + L"KWFrame306.bmp", close));
    const int caption = middle.Height();
    const int w = close.Width() / 4, h = close.Height();
    ASSERT_GT(caption, 25);

    RECT rc;
    GetWindowRect(*frame, &rc);
    POINT origin = {0, 0};
    ClientToScreen(*frame, &origin);
    EXPECT_EQ(caption, origin.y - rc.top);
    const int top = caption * 4 / 25;  // the buttons' distance from the top, in the set's size
    EXPECT_LE(top + h, caption) << "the buttons fit the caption";

    // The minimise button, third from the right, hit in its lower half (the press test reaches
    // down to the window's top plus the button's height).
    const POINT low = {rc.right - 2 * w - caption * 8 / 25 - w / 2, rc.top + h - 2};
    ASSERT_GT(low.y, rc.top + top + h / 2);
    EXPECT_EQ(HTCAPTION, frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(low.x, low.y)));
    SetForegroundWindow(*frame);
    Pump(100);
    ASSERT_EQ(0, qytest::XdoTool({"mousemove", "--sync", std::to_string(low.x), std::to_string(low.y)}));
    ASSERT_EQ(0, qytest::XdoTool({"click", "1"}));
    EXPECT_TRUE(qytest::WaitUntil([&] { return IsIconic(*frame) != FALSE; }, 5000)) << "the click minimises";
    frame->ShowWindow(SW_RESTORE);
    Pump(100);
}

namespace {

// Share of the bitmap's pixels that are not transparent.
double OpaqueShare(HBITMAP bitmap, SIZE* size)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info) || info.bmBitsPixel != 32)
        return 0.0;
    *size = {info.bmWidth, info.bmHeight};
    std::vector<DWORD> pixels(size_t(info.bmWidth) * info.bmHeight);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(bi.bmiHeader), info.bmWidth, -info.bmHeight, 1, 32};
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    size_t opaque = 0;
    for (DWORD p : pixels)
        opaque += (p >> 24) > 128;
    return double(opaque) / pixels.size();
}

} // namespace

TEST(MainFramePictureTest, MenuItemsShowTheirCommandsPictures)
{
    // Both resource libraries ship the 16 x 16 set and its large form.
    for (const wchar_t* name : {L"ENUQYRes.dll", L"DEUQYRes.dll"}) {
        HMODULE library = LoadLibraryExW((qytest::ProgramFolder() + name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(library, nullptr);
        for (auto [id, width, height] : {std::tuple{227, 128, 16}, {225, 128, 16}, {280, 192, 24}, {299, 192, 24}}) {
            HBITMAP strip = static_cast<HBITMAP>(
                LoadImageW(library, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            BITMAP info = {};
            ASSERT_TRUE(strip && GetObjectW(strip, sizeof(info), &info)) << "bitmap " << id;
            EXPECT_EQ(width, info.bmWidth) << id;
            EXPECT_EQ(height, info.bmHeight) << id;
            DeleteObject(strip);
        }
        FreeLibrary(library);
    }
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        FrameHarness harness(nullptr, mode);
        ASSERT_TRUE(harness.Ok());
        HMENU menu = harness.Frame()->GetCommandBars().GetMenu();
        ASSERT_NE(menu, nullptr);
        for (UINT id : {UINT(ID_FILE_NEW_STEP), UINT(ID_FILE_OPEN_STEP), UINT(ID_FILE_SAVE_STEP), UINT(ID_FILE_SAVE_AS_STEP),
                        ID_APP_ABOUT}) {
            MENUITEMINFOW item = {sizeof(item)};
            item.fMask = MIIM_BITMAP;
            ASSERT_TRUE(GetMenuItemInfoW(menu, id, FALSE, &item)) << "the menu has command " << id;
            SIZE size = {};
            EXPECT_GT(OpaqueShare(item.hbmpItem, &size), 0.25) << "command " << id << " shows its picture";
            EXPECT_EQ(mode == 2 ? 24 : 16, size.cx) << id;
        }
    }
}
