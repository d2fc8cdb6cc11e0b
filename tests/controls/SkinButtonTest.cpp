// Skinned buttons on a real dialog: the frame drawn for each state, clicks by the mouse, and the
// properties that latch or disable them.
#include "ControlsTestSupport.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "uikit/SkinButton.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <objidl.h>

#include <gdiplus.h>

using namespace controlstest;

namespace {

constexpr WORD kSkinId = 1201;
constexpr WORD kOtherId = 1202;
constexpr int kFrameW = 40;
constexpr int kFrameH = 24;
// In the order of the strip: normal, hot, pressed, disabled. Any two differ by far more than 12 in
// some channel, so the tolerance in FaceIs cannot mix them up.
const COLORREF kFrames[4] = {RGB(220, 30, 30), RGB(30, 200, 30), RGB(30, 30, 220), RGB(230, 200, 20)};

// EnumThreadWindows callback: lp points to an HWND that receives the first tooltip window. FALSE
// ends the search; with no match the caller's value stays as it was.
BOOL CALLBACK FindToolTip(HWND w, LPARAM lp)
{
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0) {
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

// Keeps GDI+ running for its own lifetime, so it has to be created before, and destroyed after,
// whatever uses GDI+.
class GdiplusScope {
public:
    GdiplusScope()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    ~GdiplusScope() { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

// Lays a QlrButton over a template button and gives it a strip whose frames have 6 transparent
// columns at their left, for the tests of what shows through.
class QlrButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_strip = m_folder.File(L"strip.png");
        ASSERT_TRUE(MakeStripPng(m_strip, kFrameW, kFrameH, kFrames, 6));
        TemplateBuilder t(L"QlrButton Test", 200, 100);
        t.Item(kButtonAtom, L"", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 40, 20, kSkinId);
        t.Item(kButtonAtom, L"Other", BS_PUSHBUTTON | WS_TABSTOP, 120, 60, 50, 14, kOtherId);
        ASSERT_TRUE(m_dialog.Open(t, [this](TestDialog& dlg) {
            ASSERT_TRUE(m_button.SubclassDlgItem(kSkinId, &dlg));
            m_button.SetImage(m_strip.c_str());
            m_button.SetColor(L"Background", RGB(250, 0, 250));
            // Puts the button at (20, 20) in the size of a frame. Without a picture of the parent,
            // the background colour set above shows in the transparent columns.
            m_button.SnapshotBackground(20, 20, nullptr);
        }));
        Pump(100);
        // Park the pointer away from the button.
        MouseMoveTo(m_dialog.m_hWnd, 300, 140);
        Pump(100);
    }

    // The colour of the middle of the button's opaque part, as on the screen.
    COLORREF Face() const { return ScreenPixel(m_button.m_hWnd, 20, kFrameH / 2); }
    // Waits up to two seconds for the face to come within 11 of the colour in every channel; for a
    // red of 220 that is 209 to 231.
    bool FaceIs(COLORREF color) const
    {
        return PumpUntil([&] {
            const COLORREF c = Face();
            return abs(GetRValue(c) - GetRValue(color)) < 12 && abs(GetGValue(c) - GetGValue(color)) < 12 &&
                   abs(GetBValue(c) - GetBValue(color)) < 12;
        }, 2000);
    }
    // WM_COMMAND carries the control's ID in the low word of wp and the notification code in the
    // high word; both are checked, so the other button does not count.
    size_t Clicks() const
    {
        size_t n = 0;
        for (const Received& r : m_dialog.received)
            if (r.message == WM_COMMAND && LOWORD(r.wp) == kSkinId && HIWORD(r.wp) == BN_CLICKED)
                ++n;
        return n;
    }
    // A whole click by the mouse, after which the pointer leaves so that the hot frame does not
    // linger.
    void Click()
    {
        qytest::ClickWindow(m_button.m_hWnd, 20, kFrameH / 2);
        Pump(250);
        MouseMoveTo(m_dialog.m_hWnd, 300, 140);
        Pump(100);
    }

    // Declared first, so GDI+ starts before the members below are built and stops after they are
    // destroyed.
    GdiplusScope m_gdiplus;
    qytest::TempFolder m_folder;
    std::wstring m_strip;
    TestDialog m_dialog;
    QlrButton m_button;
};

TEST_F(QlrButtonTest, TakesItsFrameSizeAndPlaceFromTheStrip)
{
    // The strip is 160 by 24 pixels; a quarter of its width makes the frame 40 by 24, and the size
    // given in the template is dropped.
    EXPECT_EQ(kFrameW, m_button.GetFrameWidth());
    EXPECT_EQ(kFrameH, m_button.GetFrameHeight());
    EXPECT_TRUE(m_button.GetStyle() & BS_OWNERDRAW);
    RECT rc = ChildRectInParent(m_button.m_hWnd);
    EXPECT_EQ(20, rc.left);
    EXPECT_EQ(20, rc.top);
    EXPECT_EQ(kFrameW, rc.right - rc.left);
    EXPECT_EQ(kFrameH, rc.bottom - rc.top);
}

TEST_F(QlrButtonTest, DrawsNormalHotPressedAndDisabledFrames)
{
    // On failure the face is printed as a COLORREF in hex, blue first: RGB(220, 30, 30) reads
    // 1e1edc.
    EXPECT_TRUE(FaceIs(kFrames[0])) << std::hex << Face();
    // The transparent columns of the strip show the background colour (no snapshot taken).
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(m_button.m_hWnd, 2, 5) == RGB(250, 0, 250); }));

    MouseMoveTo(m_button.m_hWnd, 20, kFrameH / 2);
    EXPECT_TRUE(FaceIs(kFrames[1])) << std::hex << Face();

    MouseDown();
    EXPECT_TRUE(FaceIs(kFrames[2])) << std::hex << Face();
    MouseUp();
    EXPECT_TRUE(PumpUntil([&] { return Clicks() == 1; }));
    // The pointer has not moved since the press, so the release leads back to the hot frame and
    // not to the normal one.
    EXPECT_TRUE(FaceIs(kFrames[1])) << std::hex << Face();

    MouseMoveTo(m_dialog.m_hWnd, 300, 140);
    EXPECT_TRUE(FaceIs(kFrames[0])) << std::hex << Face();

    m_button.SetProperty(L"BtnEnable", L"FALSE");
    EXPECT_TRUE(FaceIs(kFrames[3])) << std::hex << Face();
}

TEST_F(QlrButtonTest, ClickSendsTheCommandWithTheButtonsWindow)
{
    Click();
    ASSERT_EQ(1u, Clicks());
    for (const Received& r : m_dialog.received) {
        if (r.message == WM_COMMAND) {
            // The sender is the window handle from lp, which a parent may use to tell its buttons
            // apart.
            EXPECT_EQ(m_button.m_hWnd, r.from);
        }
    }
}

TEST_F(QlrButtonTest, FastSecondClickIsASecondPress)
{
    POINT pt = {20, kFrameH / 2};
    ClientToScreen(m_button.m_hWnd, &pt);
    qytest::XdoTool({"mousemove", std::to_string(pt.x), std::to_string(pt.y)});
    Pump(100);
    // Two clicks 60 ms apart fall within the usual double-click time, where Windows can deliver
    // the second press as a double-click message. The button has to take that as a press of its
    // own.
    qytest::XdoTool({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(PumpUntil([&] { return Clicks() == 2; })) << Clicks();
    Pump(100);
    // Looked at again after a pause, to rule out a third command.
    EXPECT_EQ(2u, Clicks());
}

TEST(QlrButtonClass, IsMadeByItsRuntimeClassName)
{
    const CRuntimeClass* cls = RUNTIME_CLASS(QlrButton);
    EXPECT_STREQ("QlrButton", cls->m_lpszClassName);
    // CreateObject builds the object on the heap from its class record, without a window; the test
    // owns it and deletes it.
    CObject* made = cls->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    delete made;
}

TEST_F(QlrButtonTest, DisabledOrCheckedButtonSwallowsClicks)
{
    m_button.SetProperty(L"BtnEnable", L"FALSE");
    Click();
    EXPECT_EQ(0u, Clicks());
    m_button.SetProperty(L"BtnEnable", L"TRUE");
    m_button.SetProperty(L"Check", L"TRUE");
    // Checked, the button rests in the pressed frame although no mouse button is down.
    EXPECT_TRUE(FaceIs(kFrames[2])) << std::hex << Face();
    Click();
    EXPECT_EQ(0u, Clicks());
    // A latched button ignores hovering too.
    MouseMoveTo(m_button.m_hWnd, 20, kFrameH / 2);
    Pump(200);
    EXPECT_TRUE(FaceIs(kFrames[2])) << std::hex << Face();
    m_button.SetProperty(L"Check", L"FALSE");
    Click();
    // One in total, so none of the clicks swallowed before was merely delayed.
    EXPECT_EQ(1u, Clicks());
}

TEST_F(QlrButtonTest, PropertiesInvalidateOnlyOnChange)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        bool invalidates;
    };
    // The rows run in order on one button and build on each other: the first FALSE disables it and
    // repaints, the second finds nothing to change. Moving a row changes what the later ones must
    // expect.
    const Case cases[] = {
        {L"BtnEnable", L"FALSE", true}, {L"BtnEnable", L"FALSE", false}, {L"BtnEnable", L"maybe", false},
        {L"BtnEnable", L"false", false}, {L"BtnEnable", L"TRUE", true},  {L"Check", L"TRUE", true},
        {L"Check", L"TRUE", false},      {L"Check", L"1", false},         {L"Check", L"FALSE", true},
        {L"Colour", L"TRUE", false},
    };
    for (const Case& c : cases) {
        Pump(50);
        // Empties the update region after pending paints have run, so whatever is in it afterwards
        // comes from SetProperty.
        ValidateRect(m_button.m_hWnd, nullptr);
        const BOOL checked = m_button.IsChecked();
        const BOOL disabled = m_button.IsDisabled();
        m_button.SetProperty(c.key, c.value);
        // Asked before any message runs, since handling WM_PAINT would empty the region again. The
        // last FALSE keeps the query itself from erasing.
        EXPECT_EQ(c.invalidates, GetUpdateRect(m_button.m_hWnd, nullptr, FALSE) != FALSE)
            << qytest::ToUtf8(c.key) << "=" << qytest::ToUtf8(c.value);
        if (!c.invalidates) {
            EXPECT_EQ(checked, m_button.IsChecked());
            EXPECT_EQ(disabled, m_button.IsDisabled());
        }
    }
}

TEST_F(QlrButtonTest, ImageNameReplacesTheStripAndItsFrameSize)
{
    const std::wstring wide = m_folder.File(L"wide.png");
    const COLORREF other[4] = {RGB(0, 160, 160), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)};
    // 120 by 18 pixels in all, so a frame becomes 30 by 18. The three later frames are black, so
    // the colour looked for below can come from the first one alone.
    ASSERT_TRUE(MakeStripPng(wide, 30, 18, other));
    m_button.SetProperty(L"ImageName", wide.c_str());
    EXPECT_EQ(30, m_button.GetFrameWidth());
    EXPECT_EQ(18, m_button.GetFrameHeight());
    // Places the button again, now in the new frame size.
    m_button.SnapshotBackground(60, 20, nullptr);
    RECT rc = ChildRectInParent(m_button.m_hWnd);
    EXPECT_EQ(30, rc.right - rc.left);
    EXPECT_EQ(18, rc.bottom - rc.top);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(m_button.m_hWnd, 15, 9) == RGB(0, 160, 160); }));

    // A strip that cannot be loaded leaves no frame: nothing is drawn.
    m_button.SetProperty(L"ImageName", m_folder.File(L"missing.png").c_str());
    EXPECT_EQ(0, m_button.GetFrameWidth());
    EXPECT_EQ(0, m_button.GetFrameHeight());
}

TEST_F(QlrButtonTest, SnapshotShowsTheParentsPictureThroughTransparentPixels)
{
    // The parent's painted background: a green picture the caller hands over.
    HDC screen = GetDC(nullptr);
    HDC picture = CreateCompatibleDC(screen);
    // Made from the screen's DC: a fresh memory DC holds a monochrome bitmap, and one compatible
    // with it could not store the green.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 100);
    HGDIOBJ old = SelectObject(picture, bmp);
    RECT all = {0, 0, 200, 100};
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    FillRect(picture, &all, green);
    m_button.SnapshotBackground(50, 30, picture);
    m_button.Invalidate();  // as the owners do after taking the snapshot
    // The picture is destroyed before any message is pumped. The button paints later, so it must
    // have taken what it needs during SnapshotBackground.
    SelectObject(picture, old);
    DeleteObject(green);
    DeleteObject(bmp);
    DeleteDC(picture);
    ReleaseDC(nullptr, screen);

    RECT rc = ChildRectInParent(m_button.m_hWnd);
    EXPECT_EQ(50, rc.left);
    EXPECT_EQ(30, rc.top);
    // Column 2 lies within the 6 transparent ones. The fixture's magenta background colour must
    // give way to the snapshot there.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(m_button.m_hWnd, 2, 5) == RGB(0, 128, 0); }))
        << std::hex << ScreenPixel(m_button.m_hWnd, 2, 5);
    EXPECT_TRUE(FaceIs(kFrames[0]));
}

TEST_F(QlrButtonTest, TextIsDrawnInWhiteOverTheFrame)
{
    m_button.SetWindowText(L"WWW");
    m_button.Invalidate();
    ASSERT_TRUE(PumpUntil([&] {
        qytest::TestImage shot = qytest::CaptureWindow(m_button.m_hWnd, true);
        // The frame has 40 * 24 = 960 pixels, so 0.02 asks for at least 20 near white, enough to
        // tell letters from stray pixels.
        return !shot.Empty() && shot.Coverage({0, 0, kFrameW, kFrameH}, RGB(255, 255, 255), 40) > 0.02;
    }));
    qytest::TestImage shot = qytest::CaptureWindow(m_button.m_hWnd, true);
    const RECT white = shot.BoundsOf(RGB(255, 255, 255), 40);
    // Centred across the frame.
    EXPECT_NEAR(kFrameW / 2, (white.left + white.right) / 2, 3);
    EXPECT_GE(white.top, 3);
}

TEST_F(QlrButtonTest, ToolTipBecomesOneToolOfTheButton)
{
    m_button.SetProperty(L"ToolTip", L"Add a track");
    // The second text has to replace the first; a second tool would make the count below 2.
    m_button.SetProperty(L"ToolTip", L"Add tracks");
    HWND tip = nullptr;
    // A tooltip is a window of its own and no child of the button, so it is looked for among the
    // thread's windows.
    EnumThreadWindows(GetCurrentThreadId(), &FindToolTip, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    wchar_t text[80] = {};
    // A tool is identified by its window together with uId, so both must match what the button
    // registered. TTM_GETTEXTW writes into text, at most 80 characters.
    TTTOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_button.m_hWnd;
    ti.uId = 0;
    ti.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(L"Add tracks", text);
}

// Lays a CImageButton over a template button. Here the strip is a bitmap handle and not a file,
// and the shape and toggle behaviour are chosen when a test calls Open.
class CImageButtonTest : public testing::Test {
protected:
    static constexpr WORD kImageId = 1301;
    static constexpr int kW = 40;
    static constexpr int kH = 30;

    // pointCount picks the shape: 0 is the full rectangle and -1 the ellipse. A polygon needs
    // points, which are passed as null here, so that test does its own set-up.
    void Open(int pointCount, BOOL toggle, int initialState = 0)
    {
        m_strip = MakeStripBitmap(kW, kH, kFrames);
        ASSERT_NE(nullptr, m_strip);
        TemplateBuilder t(L"CImageButton Test", 200, 100);
        t.Item(kButtonAtom, L"", BS_PUSHBUTTON, 5, 5, 20, 10, kImageId);
        ASSERT_TRUE(m_dialog.Open(t, [&](TestDialog& dlg) {
            ASSERT_TRUE(m_button.SubclassDlgItem(kImageId, &dlg));
            m_button.SetImageShape(30, 20, m_strip, kW, kH, initialState, nullptr, pointCount, toggle);
        }));
        // The button keeps its own copy of the strip.
        DeleteObject(m_strip);
        m_strip = nullptr;
        MouseMoveTo(m_dialog.m_hWnd, 300, 150);
        Pump(150);
    }
    // Frees a strip still held when Open stopped early or when the polygon test made one; Open
    // clears the handle after deleting it, so it is not freed twice.
    void TearDown() override
    {
        if (m_strip)
            DeleteObject(m_strip);
    }

    // Compares exactly, without the tolerance FaceIs has: the frames are opaque and drawn in their
    // own size.
    bool ShowsFrame(int frame) const
    {
        return PumpUntil([&] { return ScreenPixel(m_button.m_hWnd, kW / 2, kH / 2) == kFrames[frame]; }, 2000);
    }
    size_t Commands() const
    {
        size_t n = 0;
        for (const Received& r : m_dialog.received)
            if (r.message == WM_COMMAND && LOWORD(r.wp) == kImageId && HIWORD(r.wp) == BN_CLICKED &&
                r.from == m_button.m_hWnd)
                ++n;
        return n;
    }
    // The centre lies in both the rectangle and the ellipse. It is on the slanted edge of the
    // triangle, so the polygon test clicks elsewhere.
    void ClickCentre()
    {
        qytest::ClickWindow(m_button.m_hWnd, kW / 2, kH / 2);
        Pump(250);
    }

    HBITMAP m_strip = nullptr;
    TestDialog m_dialog;
    CImageButton m_button;
};

TEST_F(CImageButtonTest, PlacedInFrameSizeAndDrawnByState)
{
    Open(0, FALSE);
    const RECT rc = ChildRectInParent(m_button.m_hWnd);
    EXPECT_EQ(30, rc.left);
    EXPECT_EQ(20, rc.top);
    EXPECT_EQ(kW, rc.right - rc.left);
    EXPECT_EQ(kH, rc.bottom - rc.top);
    EXPECT_TRUE(ShowsFrame(0));

    MouseMoveTo(m_button.m_hWnd, kW / 2, kH / 2);
    EXPECT_TRUE(ShowsFrame(1));
    EXPECT_EQ(1, m_button.GetState());
    MouseDown();
    EXPECT_TRUE(ShowsFrame(2));
    MouseUp();
    EXPECT_TRUE(PumpUntil([&] { return Commands() == 1; }));
    // Released: pushed no more (the pointer still over it makes it hot again).
    EXPECT_NE(2, m_button.GetState());
    // A click also gives the button the keyboard focus.
    EXPECT_EQ(m_button.m_hWnd, GetFocus());

    MouseMoveTo(m_dialog.m_hWnd, 300, 150);
    Pump(150);
    EXPECT_TRUE(ShowsFrame(0));
    // The mouse capture must be gone after the release, or other windows would get no mouse input.
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(CImageButtonTest, DisabledButtonShowsFrameThreeAndIgnoresTheMouse)
{
    Open(0, FALSE);
    // Disabled through the window itself, with no property involved. WM_ENABLE is sent during the
    // call, so the state can be read at once.
    EnableWindow(m_button.m_hWnd, FALSE);
    EXPECT_EQ(3, m_button.GetState());
    EXPECT_TRUE(ShowsFrame(3));
    ClickCentre();
    EXPECT_EQ(0u, Commands());
    EnableWindow(m_button.m_hWnd, TRUE);
    EXPECT_TRUE(ShowsFrame(0));
    ClickCentre();
    EXPECT_TRUE(PumpUntil([&] { return Commands() == 1; }));
}

TEST_F(CImageButtonTest, ReleaseOutsideTheEllipseSendsNothing)
{
    Open(-1, FALSE);
    // The corner of the rectangle is not part of the button: a click there reaches the dialog.
    qytest::ClickWindow(m_button.m_hWnd, 1, 1);
    Pump(200);
    EXPECT_EQ(0u, Commands());

    MouseMoveTo(m_button.m_hWnd, kW / 2, kH / 2);
    Pump(100);
    MouseDown();
    Pump(100);
    // Pressed inside and released outside: the press is given up without a command, and the state
    // must return to 0 although the pointer is no longer over the button.
    MouseMoveTo(m_button.m_hWnd, 1, 1);
    Pump(100);
    MouseUp();
    Pump(250);
    EXPECT_EQ(0u, Commands());
    EXPECT_EQ(0, m_button.GetState());

    ClickCentre();
    EXPECT_TRUE(PumpUntil([&] { return Commands() == 1; }));
}

TEST_F(CImageButtonTest, ToggleClickedTwiceEndsUncheckedWithTwoCommands)
{
    Open(0, TRUE);
    ClickCentre();
    EXPECT_TRUE(PumpUntil([&] { return Commands() == 1; }));
    EXPECT_TRUE(m_button.IsChecked());
    // Moved away first, so the frame seen is the resting one and not the hot one.
    MouseMoveTo(m_dialog.m_hWnd, 300, 150);
    EXPECT_TRUE(ShowsFrame(2));  // a checked toggle rests pressed
    ClickCentre();
    EXPECT_TRUE(PumpUntil([&] { return Commands() == 2; }));
    EXPECT_FALSE(m_button.IsChecked());
    MouseMoveTo(m_dialog.m_hWnd, 300, 150);
    EXPECT_TRUE(ShowsFrame(0));
}

TEST_F(CImageButtonTest, SetToggleStateTakesOnlyZeroOrOneOnToggles)
{
    Open(0, TRUE);
    // 2 is neither on nor off and must leave the button as it was.
    m_button.SetToggleState(2);
    EXPECT_FALSE(m_button.IsChecked());
    EXPECT_EQ(0, m_button.GetState());
    m_button.SetToggleState(1);
    EXPECT_TRUE(m_button.IsChecked());
    // Checked is kept as the pressed state, 2, so the resting frame follows from the state.
    EXPECT_EQ(2, m_button.GetState());
    EXPECT_TRUE(ShowsFrame(2));
    m_button.SetToggleState(0);
    EXPECT_EQ(0, m_button.GetState());
    EXPECT_TRUE(ShowsFrame(0));
}

TEST_F(CImageButtonTest, SetToggleStateDoesNothingOnAPushButton)
{
    Open(0, FALSE);
    // Even the valid value 1 must have no effect without the toggle option.
    m_button.SetToggleState(1);
    EXPECT_FALSE(m_button.IsChecked());
    EXPECT_EQ(0, m_button.GetState());
}

TEST_F(CImageButtonTest, PolygonRegionIsTheHitArea)
{
    m_strip = MakeStripBitmap(kW, kH, kFrames);
    TemplateBuilder t(L"CImageButton Polygon", 200, 100);
    t.Item(kButtonAtom, L"", BS_PUSHBUTTON, 5, 5, 20, 10, kImageId);
    // A triangle over the left half and the bottom edge.
    const POINT triangle[3] = {{0, 0}, {kW, kH}, {0, kH}};
    ASSERT_TRUE(m_dialog.Open(t, [&](TestDialog& dlg) {
        ASSERT_TRUE(m_button.SubclassDlgItem(kImageId, &dlg));
        // The strip stays in m_strip and is freed in TearDown.
        m_button.SetImageShape(30, 20, m_strip, kW, kH, 0, triangle, 3, FALSE);
    }));
    MouseMoveTo(m_dialog.m_hWnd, 300, 150);
    Pump(150);
    // Outside the triangle the dialog shows through and takes the click.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(m_button.m_hWnd, kW - 3, 3) == m_dialog.background; }))
        << std::hex << ScreenPixel(m_button.m_hWnd, kW - 3, 3);
    qytest::ClickWindow(m_button.m_hWnd, kW - 3, 3);
    Pump(250);
    EXPECT_EQ(0u, Commands());
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(m_button.m_hWnd, 4, kH - 4) == kFrames[0]; }));
    qytest::ClickWindow(m_button.m_hWnd, 4, kH - 4);
    EXPECT_TRUE(PumpUntil([&] { return Commands() == 1; }));
}

TEST_F(CImageButtonTest, SpaceKeyDoesNotPressIt)
{
    Open(0, FALSE);
    // The key goes to the focused window. A standard push button would take the space bar as a
    // click; this one must not.
    SetFocus(m_button.m_hWnd);
    Pump(100);
    qytest::PressKeys("space");
    // A command that must not come needs time in which it could, so this waits instead of polling.
    Pump(300);
    EXPECT_EQ(0u, Commands());
    EXPECT_EQ(0, m_button.GetState());
}

// DDX_Control attaches the object without the test calling SubclassDlgItem on it, so the button
// has to do its own set-up once messages reach it.
TEST(KitControlLinking, ButtonLinkedByDataExchangeIsSetUpAtItsFirstMessage)
{
    // The order of these locals matters: the last one built is destroyed first, so GDI+ outlives
    // the button and its image.
    GdiplusScope gdiplus;
    qytest::TempFolder folder;
    const std::wstring strip = folder.File(L"strip.png");
    ASSERT_TRUE(MakeStripPng(strip, kFrameW, kFrameH, kFrames));
    TestDialog dialog;
    QlrButton button;
    TemplateBuilder t(L"Data Exchange Link", 200, 100);
    t.Item(kButtonAtom, L"", BS_PUSHBUTTON, 10, 10, 40, 20, kSkinId);
    ASSERT_TRUE(dialog.Open(t, [&](TestDialog& dlg) {
        // FALSE means loading into the dialog, not saving from it.
        CDataExchange dx(&dlg, FALSE);
        DDX_Control(&dx, kSkinId, button);  // the framework's plain subclassing
        button.SetImage(strip.c_str());
        button.SnapshotBackground(20, 20, nullptr);
    }));
    // The template asked for a plain push button, so the owner-draw style comes from the button's
    // own set-up.
    EXPECT_TRUE(button.GetStyle() & BS_OWNERDRAW);
    // Owner drawing reaches the button through its parent.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(button.m_hWnd, 20, kFrameH / 2) == kFrames[0]; }));
}

} // namespace
