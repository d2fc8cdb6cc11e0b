// The title host library as the program loads it: from the program folder, by its exports.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/TitleHost.h"

namespace {

// Drives the title host directly through ITitleHost, without the label layout. The library is
// loaded once for the suite, and each test gets a host of its own from it. A test sets font and
// box, adds text with Line, and then either measures it or places it and renders into a Buffer
// whose pixels it counts. The scale here is about 0.236 pixels per layout unit, so a 12 pt line of
// 423.3 units is about 100 pixels high.
constexpr float kPageScale = 2836.0f / 12000.0f;

// The trailing backslash is kept so that a file name can be appended directly: C:\t\a.exe gives
// C:\t\. Without a backslash, npos + 1 wraps to 0 and the result is empty.
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path);
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

class TitleHostTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_library = LoadLibraryW((ProgramFolder() + kTitleHostLibraryName).c_str());
        ASSERT_NE(s_library, nullptr) << "ZEF_Title2.dll beside the test program";
        // A missing export gives a null pointer here, which SetUp catches at the start of each
        // test.
        s_get = reinterpret_cast<GetTitleHostFn>(GetProcAddress(s_library, kGetTitleHostExport));
        s_release = reinterpret_cast<ReleaseTitleHostFn>(GetProcAddress(s_library, kReleaseTitleHostExport));
    }
    static void TearDownTestSuite()
    {
        // The hosts run code from this library, so it may be unloaded only after the last TearDown
        // has released its host.
        if (s_library)
            FreeLibrary(s_library);
        s_library = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(s_get, nullptr);
        ASSERT_NE(s_release, nullptr);
        m_host = s_get();
        ASSERT_NE(m_host, nullptr);
        ASSERT_EQ(m_host->Initialise(1), 0);
    }
    void TearDown() override
    {
        // m_host is still null when SetUp stopped before getting one. A host goes back through the
        // library's own export, not through delete.
        if (m_host)
            s_release(m_host);
    }

    // Reads the style first so that fields not set here keep their values. Text already in the
    // host is restyled too: several tests change the font and measure the same line again.
    // lstrcpynW keeps at most 31 characters and the terminator.
    void SetFont(float points, BOOL bold = FALSE, BOOL underline = FALSE, const wchar_t* face = L"Arial")
    {
        TitleFontStyle c;
        ASSERT_EQ(m_host->GetStyleC(0, 0, &c), 0);
        lstrcpynW(c.face, face, 32);
        c.pointSize = points;
        c.bold = bold;
        c.underline = underline;
        ASSERT_EQ(m_host->SetStyleC(&c), 0);
    }
    // Render receives a pixel pointer and no dimensions, so tests that draw pass the size of their
    // Buffer here. Tests that only measure can leave it at zero.
    void SetScale(float scale, float width = 0, float height = 0)
    {
        TitleBox box;
        ASSERT_EQ(m_host->GetBox(&box), 0);
        box.unitX = box.unitY = scale * kTitleUnitFactorPerScale;
        box.offsetX = box.offsetY = 0;
        box.width = box.width2 = width;
        box.height = box.height2 = height;
        ASSERT_EQ(m_host->SetBox(&box), 0);
    }
    // Placement in pixels, converted to positions as the items do.
    void Place(float x, float y, float rotation)
    {
        TitleBox box;
        m_host->GetBox(&box);
        TitlePlacement p;
        m_host->GetPlacement(0, &p);
        p.x = x / box.unitX;
        p.y = y / box.unitY;
        p.rotation = rotation;
        ASSERT_EQ(m_host->SetPlacement(&p), 0);
        m_host->Update(0);
    }
    int Line(const wchar_t* text)
    {
        int line = m_host->AddLine();
        m_host->InsertText(line, 0, text);
        return line;
    }
    TitleMetrics Measure(int line)
    {
        TitleMetrics m = {};
        // ASSERT_EQ cannot be used in a function that returns a value. If the call fails, the test
        // is marked failed and goes on with the zeroed metrics.
        EXPECT_EQ(m_host->GetMetrics(line, &m), 0);
        return m;
    }
    void Colours(COLORREF face, BOOL border, COLORREF borderColour)
    {
        // Both styles hold their colour twice, and the two are kept equal. The face is enabled on
        // every call, while the border can be switched off.
        TitleFaceStyle b;
        m_host->GetStyleB(0, 0, &b);
        b.enabled = TRUE;
        b.colour = b.colourCopy = face;
        m_host->SetStyleB(&b);
        TitleBorderStyle a;
        m_host->GetStyleA(0, 0, &a);
        a.enabled = border;
        a.colour = a.colourCopy = borderColour;
        m_host->SetStyleA(&a);
    }

    static HMODULE s_library;
    static GetTitleHostFn s_get;
    static ReleaseTitleHostFn s_release;
    ITitleHost* m_host = nullptr;
};

HMODULE TitleHostTest::s_library = nullptr;
GetTitleHostFn TitleHostTest::s_get = nullptr;
ReleaseTitleHostFn TitleHostTest::s_release = nullptr;

// A top-down BGRA buffer as the items hand it to Render.
struct Buffer {
    Buffer(int w, int h, COLORREF fill) : w(w), h(h), px(static_cast<size_t>(w) * h, ToPixel(fill)) {}
    // COLORREF keeps red in the low byte and the pixel keeps blue there, so the two swap places
    // and alpha is set to 255. RGB(220, 0, 0) is 0x000000DC and becomes 0xFFDC0000.
    static uint32_t ToPixel(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
    static COLORREF ToColour(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
    // Coordinates are not checked, so callers must stay inside the buffer. Rows have no padding:
    // pixel (3, 2) in a buffer 600 wide is px[1203].
    COLORREF At(int x, int y) const { return ToColour(px[static_cast<size_t>(y) * w + x]); }
    static bool Near(COLORREF a, COLORREF b, int tolerance)
    {
        return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
               std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
    }
    int Count(COLORREF c, int tolerance = 8) const
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += Near(At(x, y), c, tolerance);
        return n;
    }
    // Bounding box of pixels that differ from the background.
    RECT Ink(COLORREF background) const
    {
        // Starts inside out so that the first differing pixel sets all four sides; one at (5, 7)
        // gives {5, 7, 6, 8}. With no such pixel, right stays at -1, below left, which a test can
        // check before it uses the rectangle.
        RECT r = {w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!Near(At(x, y), background, 0)) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    int w, h;
    std::vector<uint32_t> px;
};

TEST_F(TitleHostTest, WideLettersMeasureWiderThanNarrowOnes)
{
    SetFont(24);
    SetScale(kPageScale);
    const int ww = Line(L"WW"), ii = Line(L"ii");
    const TitleMetrics a = Measure(ww), b = Measure(ii);
    EXPECT_GT(a.width, 2.0f * b.width);
    EXPECT_FLOAT_EQ(a.height, b.height);
    EXPECT_EQ(m_host->GetLength(ww), 2);
}

TEST_F(TitleHostTest, LineHeightIsPhysicalAtEveryScale)
{
    // 12 pt = 4.23 mm = 423 layout units on the label, whatever the pixels per unit.
    for (float scale : {kPageScale, 0.05f, 0.3f, 1200.0f / 2540.0f}) {
        SCOPED_TRACE(scale);
        SetFont(12);
        SetScale(scale);
        // Drops the line of the previous pass. The font and box set just above must survive this,
        // since the new line is measured with them. At the last scale, 1200 pixels for 2540 units,
        // the height comes to about 200 pixels.
        m_host->Clear();
        const TitleMetrics m = Measure(Line(L"Album title"));
        EXPECT_NEAR(m.height / scale, 423.3f, 42.3f);
    }
}

TEST_F(TitleHostTest, WidthScalesLinearlyWithSize)
{
    SetScale(kPageScale);
    SetFont(10);
    const float small = Measure(Line(L"Track listing")).width;
    SetFont(40);
    const float large = Measure(0).width;
    EXPECT_NEAR(large / small, 4.0f, 0.08f);
}

TEST_F(TitleHostTest, BoldIsWiderThanRegular)
{
    SetScale(kPageScale);
    SetFont(20);
    const float regular = Measure(Line(L"Greatest Hits")).width;
    SetFont(20, TRUE);
    EXPECT_GT(Measure(0).width, regular * 1.03f);
}

TEST_F(TitleHostTest, OutlineQuadTurnsWithThePlacement)
{
    SetFont(24);
    SetScale(kPageScale, 1000, 1000);
    const int line = Line(L"Sample");
    const TitleMetrics m = Measure(line);
    for (float degrees : {0.0f, 30.0f, 90.0f, 180.0f, -90.0f, 217.5f}) {
        SCOPED_TRACE(degrees);
        Place(400, 300, degrees);
        TitleQuad q;
        ASSERT_EQ(m_host->GetOutline(line, &q), 0);
        EXPECT_NEAR(q.pt[0].x, 400, 0.5);
        EXPECT_NEAR(q.pt[0].y, 300, 0.5);
        // Comparing offsets instead of angles avoids any wrapping, so -90 and 217.5 need no
        // special case. At 90 degrees pt[1] lies m.width pixels straight below pt[0], and pt[3]
        // lies m.height pixels to its left.
        const float rad = degrees * 3.14159265f / 180.0f;
        // Along the line: (w, 0) turned clockwise on screen; down the line: (0, h) turned.
        EXPECT_NEAR(q.pt[1].x - q.pt[0].x, m.width * std::cos(rad), 0.5);
        EXPECT_NEAR(q.pt[1].y - q.pt[0].y, m.width * std::sin(rad), 0.5);
        EXPECT_NEAR(q.pt[3].x - q.pt[0].x, -m.height * std::sin(rad), 0.5);
        EXPECT_NEAR(q.pt[3].y - q.pt[0].y, m.height * std::cos(rad), 0.5);
        EXPECT_NEAR(q.pt[2].x, q.pt[1].x + q.pt[3].x - q.pt[0].x, 0.5);
    }
}

TEST_F(TitleHostTest, GlyphsTakeTheFaceColourAndTheBorderColourAroundThem)
{
    const COLORREF red = RGB(220, 0, 0), blue = RGB(0, 0, 230), white = RGB(255, 255, 255);
    SetFont(18);
    SetScale(kPageScale, 600, 200);
    Colours(red, TRUE, blue);
    Line(L"HIT");
    Place(20, 20, 0);
    Buffer buf(600, 200, white);
    ASSERT_EQ(m_host->Render(buf.px.data(), 1.0f), 0);
    const int facePixels = buf.Count(red), borderPixels = buf.Count(blue);
    EXPECT_GT(facePixels, 2000);
    EXPECT_GT(borderPixels, 500);
    // Every border pixel lies close to a face pixel, outside it.
    int stray = 0;
    for (int y = 0; y < buf.h; ++y)
        for (int x = 0; x < buf.w; ++x) {
            if (!Buffer::Near(buf.At(x, y), blue, 8))
                continue;
            bool nearFace = false;
            for (int dy = -12; dy <= 12 && !nearFace; ++dy)
                for (int dx = -12; dx <= 12 && !nearFace; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    // The range checks must come before At, which does not check its arguments.
                    // The search reaches 12 pixels each way, a square of 25 by 25.
                    nearFace = xx >= 0 && yy >= 0 && xx < buf.w && yy < buf.h && Buffer::Near(buf.At(xx, yy), red, 8);
                }
            stray += !nearFace;
        }
    EXPECT_EQ(stray, 0);
    // Without a border there is no blue at all.
    Colours(red, FALSE, blue);
    Buffer plain(600, 200, white);
    m_host->Render(plain.px.data(), 1.0f);
    // The wider tolerance makes this check stricter, as it also catches blue that is slightly
    // blended.
    EXPECT_EQ(plain.Count(blue, 40), 0);
    EXPECT_GT(plain.Count(red), 2000);
}

TEST_F(TitleHostTest, RenderLeavesTheBufferBetweenGlyphs)
{
    const COLORREF green = RGB(10, 160, 40), black = RGB(0, 0, 0);
    SetFont(24);
    SetScale(kPageScale, 700, 200);
    Colours(black, FALSE, 0);
    const int line = Line(L"I      I");
    Place(30, 30, 0);
    Buffer buf(700, 200, green);
    ASSERT_EQ(m_host->Render(buf.px.data(), 1.0f), 0);
    EXPECT_GT(buf.Count(black), 500);
    const TitleMetrics m = Measure(line);
    // The middle of the gap between the two bars and everything outside the line keep green.
    const int midX = static_cast<int>(30 + m.width / 2), midY = static_cast<int>(30 + m.height / 2);
    for (int dx = -20; dx <= 20; ++dx)
        EXPECT_EQ(buf.At(midX + dx, midY), green);
    EXPECT_EQ(buf.At(0, 0), green);
    EXPECT_EQ(buf.At(699, 199), green);
    EXPECT_EQ(buf.At(static_cast<int>(30 + m.width + 20), midY), green);
}

TEST_F(TitleHostTest, RotatedTextIsDrawnTurned)
{
    const COLORREF white = RGB(255, 255, 255);
    SetFont(16);
    SetScale(kPageScale, 400, 400);
    Colours(RGB(0, 0, 0), FALSE, 0);
    Line(L"Vertical text");
    Place(300, 20, 90);
    Buffer buf(400, 400, white);
    ASSERT_EQ(m_host->Render(buf.px.data(), 1.0f), 0);
    const RECT ink = buf.Ink(white);
    ASSERT_GT(ink.right, ink.left);
    EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
    // Turned clockwise around its origin: the text hangs down and to the left of x = 300.
    EXPECT_LE(ink.right, 302);
    EXPECT_GE(ink.top, 18);
}

TEST_F(TitleHostTest, SecondLineFollowsBelowTheFirst)
{
    SetFont(12);
    SetScale(kPageScale, 400, 400);
    Line(L"one");
    const int second = Line(L"two");
    Place(10, 10, 0);
    TitlePlacement p;
    ASSERT_EQ(m_host->GetPlacement(second, &p), 0);
    TitleBox box;
    m_host->GetBox(&box);
    EXPECT_NEAR(p.y * box.unitY, 10 + Measure(0).height, 0.5);
    TitleMetrics m = Measure(second);
    // m.y leaves the placement out: it counts from the top of the first line, so the 10 does not
    // appear.
    EXPECT_NEAR(m.y, Measure(0).height, 0.01);
}

TEST_F(TitleHostTest, ShadowFallsBelowAndRightInTheShadowColour)
{
    const COLORREF white = RGB(255, 255, 255), grey = RGB(90, 90, 90);
    SetFont(30);
    SetScale(kPageScale, 600, 300);
    Colours(RGB(255, 255, 255), FALSE, 0);  // white face: only the shadow shows on white
    TitleShadowStyle e;
    m_host->GetStyleE(0, 0, &e);
    e.enabled = e.enabledCopy = TRUE;
    e.colour = e.colourCopy = grey;
    m_host->SetStyleE(&e);
    Line(L"L");
    Place(50, 50, 0);
    Buffer buf(600, 300, white);
    ASSERT_EQ(m_host->Render(buf.px.data(), 1.0f), 0);
    const RECT ink = buf.Ink(white);
    const TitleMetrics m = Measure(0);
    ASSERT_GT(ink.right, ink.left);
    // 50 + ascent is the baseline, and an L has nothing under it, so ink lower down comes from the
    // shadow.
    EXPECT_GT(ink.bottom, 50 + m.ascent);
    // Soft: some pixels are between the shadow colour and white.
    int soft = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            const int r = GetRValue(buf.At(x, y));
            // Red is 90 in the shadow and 255 in white, so a value from 121 to 239 is a blend of
            // the two.
            soft += r > 120 && r < 240;
        }
    EXPECT_GT(soft, 20);
}

TEST_F(TitleHostTest, UnderlineAddsInkBelowTheBaseline)
{
    const COLORREF white = RGB(255, 255, 255);
    SetScale(kPageScale, 600, 200);
    Colours(RGB(0, 0, 0), FALSE, 0);
    Line(L"ooo");
    Place(10, 10, 0);
    SetFont(20);
    Buffer plain(600, 200, white);
    m_host->Render(plain.px.data(), 1.0f);
    // The same line is drawn again at the same place with only the underline flag changed, so any
    // lower ink comes from the underline.
    SetFont(20, FALSE, TRUE);
    Buffer under(600, 200, white);
    m_host->Render(under.px.data(), 1.0f);
    EXPECT_GT(under.Ink(white).bottom, plain.Ink(white).bottom);
}

TEST_F(TitleHostTest, BadArgumentsFailWithoutHarm)
{
    EXPECT_LT(m_host->InsertText(3, 0, L"x"), 0);
    const int line = Line(L"abc");
    EXPECT_LT(m_host->InsertText(line, 0, nullptr), 0);
    EXPECT_EQ(m_host->InsertText(line, 99, L"d"), 0);  // clamped to the end
    EXPECT_EQ(m_host->GetLength(line), 4);
    // The count is cut at the end of the line: "abcd" loses the three characters from index 1 on
    // and leaves "a".
    EXPECT_EQ(m_host->DeleteText(line, 1, 99), 0);
    EXPECT_EQ(m_host->GetLength(line), 1);
    EXPECT_EQ(m_host->GetLength(7), 0);
    TitleMetrics m;
    EXPECT_LT(m_host->GetMetrics(5, &m), 0);
    EXPECT_LT(m_host->Render(nullptr, 1.0f), 0);
    // A placement of NaN or a huge point size must not crash the renderer.
    SetScale(kPageScale, 50, 50);
    TitlePlacement p = {NAN, INFINITY, NAN, 0};
    m_host->SetPlacement(&p);
    SetFont(1e9f);
    Buffer buf(50, 50, RGB(1, 2, 3));
    // The result is not checked, since returning at all is the point. SetFont above does expect
    // the host to accept the huge size.
    m_host->Render(buf.px.data(), 1.0f);
    m_host->Clear();
    EXPECT_EQ(m_host->GetLength(0), 0);
}

TEST_F(TitleHostTest, ArialResolvesToItsMetricCompatibleFace)
{
    SetScale(kPageScale);
    const int line = Line(L"Metric compatible widths");
    SetFont(20, FALSE, FALSE, L"Arial");
    const float arial = Measure(line).width;
    SetFont(20, FALSE, FALSE, L"Liberation Sans");
    const float liberation = Measure(line).width;
    SetFont(20, FALSE, FALSE, L"Liberation Serif");
    const float serif = Measure(line).width;
    EXPECT_NEAR(arial, liberation, 0.5f);
    // Shows that the face name has an effect: if every name gave the same font, the check above
    // would pass for the wrong reason.
    EXPECT_GT(std::fabs(arial - serif), 2.0f);
}

TEST_F(TitleHostTest, MissingFaceFallsBackToAUsableFont)
{
    SetFont(20, FALSE, FALSE, L"No Such Face Anywhere");
    SetScale(kPageScale);
    // The width must be that of real glyphs, so a result of zero for an unknown face would fail.
    EXPECT_GT(Measure(Line(L"Hello")).width, 10.0f);
}

}  // namespace
