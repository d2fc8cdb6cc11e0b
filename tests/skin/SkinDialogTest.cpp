// The skinned dialog as a user meets it: caption, frame and buttons drawn from skin bitmaps in
// their places, caption buttons that hover, press and close, and a caption that drags.
#include "uikit/KWTDialog.h"

#include "SkinTestSupport.h"
#include "base/SystemHelpers.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>

using namespace skintest;

namespace {

// Each kind of frame part has a colour of its own, so a single captured pixel tells which picture
// was drawn there.
constexpr COLORREF kMiddle = RGB(0x20, 0x40, 0xC0);
constexpr COLORREF kCorner = RGB(0x20, 0xA0, 0x20);
constexpr COLORREF kEdge = RGB(0xA0, 0x20, 0xA0);
constexpr COLORREF kBottom = RGB(0xC0, 0x80, 0x20);
constexpr COLORREF kBottomCorner = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kButtonNormal = RGB(0xC8, 0x00, 0x00);
constexpr COLORREF kButtonHover = RGB(0x00, 0xC8, 0x00);
constexpr COLORREF kButtonPressed = RGB(0x00, 0x00, 0xC8);
// Pixels of this colour in the caption corners are expected to be cut out of the window's region.
constexpr COLORREF kKey = RGB(0xFF, 0xFF, 0x00);
constexpr int kButton = 16;
constexpr int kCornerWidth = 10;

class CTestDialog : public CKWTDialog {
public:
    // The id is 0 because the tests pass a template built in memory to CreateIndirect.
    CTestDialog() : CKWTDialog(static_cast<UINT>(0)) {}
    // The tests create the dialog modeless, so it is ended with DestroyWindow and not EndDialog.
    // The object outlives its window, so the count can still be read after closing, and it tells
    // one close from two.
    void OnCancel() override
    {
        ++cancelled;
        DestroyWindow();
    }
    int cancelled = 0;
};

// Writes the frame's skin into folder\Skin\ and points the program's data folder there.
void WriteSkin(const std::wstring& folder)
{
    // The folder must end with a backslash, since the subfolder's name is appended directly.
    const std::wstring skin = folder + L"Skin\\";
    CreateDirectoryW(skin.c_str(), nullptr);
    auto file = [&](UINT id) { return skin + L"KWFrame" + std::to_wstring(id) + L".bmp"; };
    auto solid = [](COLORREF c) { return [c](int, int) { return c; }; };
    // The middle piece is just 4 pixels wide, so finding its colour at both W - 100 and W - 62
    // shows that it is spread along the caption.
    WriteBmp(file(141), 4, 25, solid(kMiddle));
    // Rounded outer corners: a few key-colour pixels at the top.
    WriteBmp(file(140), kCornerWidth, 25, [](int x, int y) { return x + y < 3 ? kKey : kCorner; });
    // The right corner mirrors the left one: x is counted from the far side, so (9, 0) has the key
    // colour here as (0, 0) has there. The test x + y < 3 picks six pixels in a small triangle.
    WriteBmp(file(139), kCornerWidth, 25,
             [](int x, int y) { return (kCornerWidth - 1 - x) + y < 3 ? kKey : kCorner; });
    WriteBmp(file(137), 5, 1, solid(kEdge));
    WriteBmp(file(138), 5, 1, solid(kEdge));
    WriteBmp(file(134), 1, 6, solid(kBottom));
    WriteBmp(file(135), 5, 6, solid(kBottomCorner));
    WriteBmp(file(136), 5, 6, solid(kBottomCorner));
    const COLORREF frames[4] = {kButtonNormal, kButtonHover, kButtonPressed, RGB(0, 0, 0)};
    // Each button picture is a strip of four 16-pixel frames, 64 x 16 in total, and x / 16 picks
    // the frame: x = 20 falls in frame 1, the hover colour.
    for (UINT id : {132u, 130u, 133u, 131u})
        WriteBmp(file(id), kButton * 4, kButton, [&](int x, int) { return frames[x / kButton]; });
}

class SkinDialogFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The data folder outlives a single test, so the old one is kept here for TearDown to put
        // back.
        m_oldData = GetDataFolder();
        WriteSkin(m_temp.Path());
        SetDataFolder(m_temp.Path().c_str());
        SetUiMetrics(1.0, 1.0, 1);
        SetSkinFrameEnabled(TRUE);
        m_tmpl.Item(kStaticAtom, L"Body", SS_LEFT, 10, 10, 80, 10, 100);
    }
    void TearDown() override
    {
        // A test may have closed the dialog through OnCancel already, or may not have called Open
        // at all, which leaves the pointer null. The window goes first, then the object, and then
        // the shared settings are put back.
        if (m_pDlg && m_pDlg->IsWindow())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        SetSkinFrameEnabled(FALSE);
        SetDataFolder(m_oldData.c_str());
        Pump(50);
    }
    void Open()
    {
        // The skin flag is copied when the dialog object is made.
        m_pDlg = std::make_unique<CTestDialog>();
        ASSERT_TRUE(m_pDlg->CreateIndirect(m_tmpl.Get()));
        m_pDlg->ShowWindow(SW_SHOW);
        SetForegroundWindow(*m_pDlg);
        // Away from where the last test left the pointer: --sync waits for a real move.
        Move(POINT{3, 3}, false);
        // Gives the window time to appear and paint before a test captures it or moves the pointer
        // to it.
        Pump(300);
    }
    RECT Window() const
    {
        RECT rc;
        GetWindowRect(*m_pDlg, &rc);
        return rc;
    }
    // Screen coordinates of the close button's centre: 4 pixels in from the top and right plus
    // half of the 16-pixel button. With the window's right at 500 and top at 100 this is (488,
    // 112).
    POINT CloseCentre() const
    {
        const RECT rc = Window();
        return POINT{rc.right - kButton / 2 - 4, rc.top + 4 + kButton / 2};
    }
    // While a window holds the capture, --sync waits in vain for the pointer's report.
    static bool Move(POINT pt, bool sync = true)
    {
        if (!sync)
            return qytest::XdoTool({"mousemove", std::to_string(pt.x), std::to_string(pt.y)}) == 0;
        return qytest::XdoTool({"mousemove", "--sync", std::to_string(pt.x), std::to_string(pt.y)}) == 0;
    }
    // The action is a command name, "mousedown" or "mouseup"; 1 is the left button.
    static bool Button(const char* action) { return qytest::XdoTool({action, "1"}) == 0; }

    qytest::TempFolder m_temp;
    std::wstring m_oldData;
    TemplateBuilder m_tmpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 200, 100};
    std::unique_ptr<CTestDialog> m_pDlg;
};

} // namespace

TEST_F(SkinDialogFixture, CaptionFrameAndButtonsDrawnInTheirPlaces)
{
    Open();
    ASSERT_TRUE(m_pDlg->IsSkinOn());
    const RECT rc = Window();
    const int W = rc.right - rc.left, H = rc.bottom - rc.top;

    // The client starts under the 25-pixel caption, inside 5-pixel edges and a 6-pixel bottom.
    POINT origin = {0, 0};
    ClientToScreen(*m_pDlg, &origin);
    EXPECT_EQ(5, origin.x - rc.left);
    EXPECT_EQ(25, origin.y - rc.top);
    RECT client;
    GetClientRect(*m_pDlg, &client);
    // The width loses two 5-pixel edges, the height the 25-pixel caption and the 6-pixel bottom.
    EXPECT_EQ(W - 10, client.right);
    EXPECT_EQ(H - 31, client.bottom);

    // The picture covers the whole window, frame included, so the spots below are measured from
    // the window's corner and not from the client's.
    const qytest::TestImage shot = qytest::CaptureWindow(*m_pDlg);
    ASSERT_EQ(W, shot.Width());
    // The button centres lie 18 pixels apart: close at W - 12, maximise at W - 30 and minimise at
    // W - 48. The minimise button keeps its place although the maximise button is absent.
    struct Spot {
        int x, y;
        COLORREF color;
        const char* what;
    } spots[] = {
        {5, 12, kCorner, "left caption corner"},
        {W - 2, 22, kCorner, "right caption corner"},
        {W - 62, 12, kMiddle, "caption middle between text and buttons"},
        {W - 100, 2, kMiddle, "caption middle at the top"},
        {2, 40, kEdge, "left edge"},
        {W - 3, 40, kEdge, "right edge"},
        {W / 2, H - 3, kBottom, "bottom edge"},
        {2, H - 3, kBottomCorner, "bottom-left corner"},
        {W - 3, H - 3, kBottomCorner, "bottom-right corner"},
        {W - kButton / 2 - 4, 4 + kButton / 2, kButtonNormal, "close button"},
        {W - 3 * kButton - 8 + kButton / 2, 4 + kButton / 2, kButtonNormal, "minimise button"},
        // No WS_MAXIMIZEBOX: no maximise button, the caption shows through.
        {W - 2 * kButton - 6 + kButton / 2, 4 + kButton / 2, kMiddle, "no maximise button"},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(shot.IsColor(s.x, s.y, s.color)) << s.what << " at " << s.x << "," << s.y << ": "
                                                    << std::hex << shot.Pixel(s.x, s.y);
    // The caption text in white on the left of the caption.
    const RECT text = {15, 0, W - 70, 25};
    // The strokes of a short title fill little of the caption, so half a percent of white is
    // enough.
    EXPECT_GT(shot.Coverage(text, RGB(255, 255, 255), 40), 0.005);

    // The region cuts the key-colour corners away and keeps the body.
    CScopedRgn region(CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn copies into a region that must already exist, hence the empty one made above.
    // It returns ERROR when the window has no region set.
    ASSERT_NE(ERROR, GetWindowRgn(*m_pDlg, region));
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, W - 1, 0));
    // This point is still inside the corner picture, but 5 + 5 is not below 3, so it does not have
    // the key colour and must be kept.
    EXPECT_TRUE(PtInRegion(region, 5, 5));
    EXPECT_TRUE(PtInRegion(region, W / 2, 10));
    EXPECT_TRUE(PtInRegion(region, W / 2, H - 1));
    EXPECT_TRUE(PtInRegion(region, 0, H / 2));
}

TEST_F(SkinDialogFixture, SkinStaysAfterDeactivationAndTitleChange)
{
    Open();
    // The default activation drawing paints the standard frame; the skin is painted again.
    m_pDlg->SendMessage(WM_NCACTIVATE, FALSE, 0);
    // Changing the title of a captioned window makes the system redraw the caption too, a second
    // way for the standard frame to come through.
    m_pDlg->SetWindowText(L"A new title");
    Pump(100);
    const RECT rc = Window();
    const int W = rc.right - rc.left, H = rc.bottom - rc.top;
    const qytest::TestImage shot = qytest::CaptureWindow(*m_pDlg);
    EXPECT_TRUE(shot.IsColor(W - 62, 12, kMiddle));
    EXPECT_TRUE(shot.IsColor(2, 40, kEdge));
    EXPECT_TRUE(shot.IsColor(W / 2, H - 3, kBottom));
    EXPECT_TRUE(shot.IsColor(W - kButton / 2 - 4, 4 + kButton / 2, kButtonNormal));
}

TEST_F(SkinDialogFixture, CloseButtonHoversPressesAndClosesOnRelease)
{
    Open();
    const POINT close = CloseCentre();
    ASSERT_TRUE(Move(close));
    // The pointer is moved by another program, so its messages arrive some time later. The wait
    // pumps them until the skin reports the hover state, and the short pump after it leaves time
    // for painting.
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->GetSkin().GetHotCode() == kCaptionHoverClose; }, 3000));
    Pump(100);
    const RECT rc = Window();
    // The close point is in screen coordinates and the capture starts at the window's corner, so
    // the window's origin is subtracted.
    EXPECT_TRUE(qytest::CaptureWindow(*m_pDlg).IsColor(close.x - rc.left, close.y - rc.top, kButtonHover));

    ASSERT_TRUE(Button("mousedown"));
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->GetSkin().GetHotCode() == kCaptionClose; }, 3000));
    Pump(100);
    EXPECT_TRUE(qytest::CaptureWindow(*m_pDlg).IsColor(close.x - rc.left, close.y - rc.top, kButtonPressed));
    // The press alone must change just the button's look; closing waits for the release.
    EXPECT_EQ(0, m_pDlg->cancelled);

    ASSERT_TRUE(Button("mouseup"));
    EXPECT_TRUE(PumpUntil([&] { return m_pDlg->cancelled > 0; }, 3000));
    // Pumping on after the first cancel lets a second one arrive, which the exact count of 1 would
    // then reveal.
    Pump(100);
    EXPECT_EQ(1, m_pDlg->cancelled);
}

TEST_F(SkinDialogFixture, PressOnCloseReleasedElsewhereClosesNothing)
{
    Open();
    ASSERT_TRUE(Move(CloseCentre()));
    Pump(100);
    ASSERT_TRUE(Button("mousedown"));
    // The press must have been taken before the pointer leaves, or the release would not test a
    // press that began on the button.
    ASSERT_TRUE(PumpUntil([&] { return m_pDlg->GetSkin().GetHotCode() == kCaptionClose; }, 3000));
    const RECT rc = Window();
    ASSERT_TRUE(Move(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, false));
    Pump(200);
    ASSERT_TRUE(Button("mouseup"));
    Pump(400);
    EXPECT_EQ(0, m_pDlg->cancelled);
    EXPECT_TRUE(m_pDlg->IsWindow());
    // The release must also end the press state and give the capture back, or the dialog would go
    // on taking mouse input from elsewhere.
    EXPECT_EQ(0, m_pDlg->GetSkin().GetHotCode());
    EXPECT_NE(static_cast<HWND>(*m_pDlg), GetCapture());
}

TEST_F(SkinDialogFixture, DraggingTheCaptionMovesTheWindow)
{
    Open();
    const RECT before = Window();
    const POINT grip = {before.left + 60, before.top + 12};
    // WM_NCHITTEST takes screen coordinates. The grip, 60 pixels in and 12 down, lies in the
    // 25-pixel caption to the left of the buttons; HTCAPTION is what makes the system start a
    // move.
    EXPECT_EQ(HTCAPTION, SendMessageW(*m_pDlg, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)));
    // The move loop runs inside this thread's message pumping: the user's hand is another thread.
    std::atomic<bool> done{false};
    std::thread hand([&] {
        Move(grip);
        Sleep(100);
        Button("mousedown");
        Sleep(150);
        // Four steps of (10, 8) add up to the (40, 32) checked below.
        for (int step = 1; step <= 4; ++step) {
            Move(POINT{grip.x + 10 * step, grip.y + 8 * step});
            Sleep(60);
        }
        Button("mouseup");
        done = true;
    });
    // Pumping comes before the join: if this thread blocked in join first, the move loop could not
    // run and the window would not follow the pointer. The flag is set after the mouse button is
    // released.
    PumpUntil([&] { return done.load(); }, 20000);
    hand.join();
    Pump(300);
    const RECT after = Window();
    EXPECT_NEAR(before.left + 40, after.left, 2);
    EXPECT_NEAR(before.top + 32, after.top, 2);
    EXPECT_EQ(0, m_pDlg->cancelled);
}

TEST_F(SkinDialogFixture, MissingSkinPicturesLeaveAPlainFrame)
{
    // Without any skin file the frame keeps its geometry and draws no garbage.
    qytest::TempFolder empty;
    // SetUp has already turned the skin on and filled its own folder, so the empty folder must be
    // set before this dialog is created.
    const std::wstring oldData = GetDataFolder();
    SetDataFolder(empty.Path().c_str());
    TemplateBuilder tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU, 150, 80);
    CTestDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
    dlg.ShowWindow(SW_SHOW);
    Pump(300);
    RECT rc;
    GetWindowRect(dlg, &rc);
    POINT origin = {0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(25, origin.y - rc.top);
    // The width is 0 when there is no button picture to take it from, while the caption above
    // keeps its 25 pixels.
    EXPECT_EQ(0, dlg.GetSkin().GetButtonWidth());
    const qytest::TestImage shot = qytest::CaptureWindow(dlg);
    const RECT caption = {30, 2, rc.right - rc.left - 80, 24};
    // Dark caption with the white title only.
    EXPECT_GT(shot.Coverage(caption, RGB(0x42, 0x42, 0x42), 4), 0.6);
    dlg.DestroyWindow();
    SetDataFolder(oldData.c_str());
}

TEST(SkinOffTest, DialogLooksStandardButStillScales)
{
    // Must come before the dialog object is made, because the object copies the flag then.
    SetSkinFrameEnabled(FALSE);
    TemplateBuilder tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU, 150, 80);
    CTestDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
    EXPECT_FALSE(dlg.IsSkinOn());
    dlg.ShowWindow(SW_SHOW);
    Pump(200);
    RECT rc;
    GetWindowRect(dlg, &rc);
    POINT origin = {0, 0};
    ClientToScreen(dlg, &origin);
    // The system's caption and frame.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFIXEDFRAME), origin.y - rc.top);
    CScopedRgn region(CreateRectRgn(0, 0, 0, 0));
    // ERROR here means that no region was set: the window keeps its full rectangle.
    EXPECT_EQ(ERROR, GetWindowRgn(dlg, region));
    // Factors from the dialog font, and the show-time pass ran over its children.
    double fx = 0, fy = 0;
    dlg.GetScaleFactors(&fx, &fy);
    RECT units = {0, 0, 1000, 1000};
    // MapDialogRect turns dialog units into pixels with the dialog's own font. If 1000 units map
    // to 1500 x 1625 pixels, both factors are 1; a wider font that gives 1750 across makes fx 1500
    // / 1750, about 0.857.
    MapDialogRect(dlg, &units);
    EXPECT_DOUBLE_EQ(1.0 / (units.right / 1500.0), fx);
    EXPECT_DOUBLE_EQ(1.0 / (units.bottom / 1625.0), fy);
    EXPECT_FALSE(dlg.GetScaling().GetFonts().empty());
    dlg.DestroyWindow();
}

TEST(KWTDialogTest, SystemMetricsOfTheSkin)
{
    EXPECT_EQ(25, CKWTDialog::GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(6, CKWTDialog::GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(5, CKWTDialog::GetSystemMetrics(SM_CYFRAME));
    // An index without a skin value gets the system's answer; the unqualified call is the Windows
    // function.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), CKWTDialog::GetSystemMetrics(SM_CXSCREEN));
}
