// Rendering of a label: fill modes, guides, the mask outside the disc, preview and print copies.
#include <gtest/gtest.h>

#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "fixtures/EngineTestSupport.h"

#include <cstdlib>
#include <memory>

namespace {

const COLORREF kRed = RGB(220, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kOutside = RGB(0xF0, 0xF0, 0xF0);

// The byte channels are promoted to int before the subtraction, so a negative difference reaches
// abs intact instead of wrapping round.
bool CloseTo(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Holds one layout, which a test readies with Start, fills with pictures written to the temporary
// folder, and then draws through Render or straight into a canvas of another size. Solid test
// colours let the checks count pixels exactly. pw and ph stay zero until Start has run.
class LabelRenderTest : public testing::Test {
protected:
    // InitPageSize has to come before Create, which is given the page size worked out there. An
    // ASSERT that fails here leaves Start but not the test, whose body carries on with pw and ph
    // still 0.
    void Start(int kind)
    {
        layout.SetLabelKind(kind);
        ASSERT_EQ(layout.InitPageSize(), S_OK);
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_EQ(layout.Create(dc, layout.GetPageWidth(), layout.GetPageHeight(), kind), S_OK);
        DeleteDC(dc);
        layout.SetDiscRadiiPreset(0);
        pw = layout.GetPageWidth();
        ph = layout.GetPageHeight();
    }
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and do not
    // compile in a function that returns a string.
    std::wstring Picture(const wchar_t* name, int w, int h, const std::function<COLORREF(int, int)>& colour)
    {
        const std::wstring path = folder.File(name);
        EXPECT_TRUE(WriteBmp(path, w, h, colour));
        return path;
    }
    std::wstring Solid(const wchar_t* name, int w, int h, COLORREF colour)
    {
        return Picture(name, w, h, [colour](int, int) { return colour; });
    }
    // The label drawn 1:1 into a page-sized bitmap.
    std::unique_ptr<CTestCanvas> Render(BOOL whiteOutside = TRUE)
    {
        // The canvas starts pure blue, so a pixel that Draw leaves untouched cannot pass for
        // white, red or grey.
        auto canvas = std::make_unique<CTestCanvas>(pw, ph, RGB(0, 0, 255));
        EXPECT_TRUE(layout.Draw(canvas->Dc(), {0, 0, pw, ph}, FALSE, whiteOutside));
        return canvas;
    }
    // Turns label units into page pixels and cuts off the fraction. Sums are made in units first,
    // as in Px(6000 + 4000), so that the result is cut once.
    int Px(int units) const { return static_cast<int>(units * layout.GetBaseScale()); }

    CLabelLayout layout;
    CTempFolder folder;
    int pw = 0, ph = 0;
};

} // namespace

TEST_F(LabelRenderTest, FitShowsAWidePictureWholeAndCropFillsThePage)
{
    Start(kFrontCover);
    const std::wstring wide = Solid(L"wide.bmp", 400, 200, kRed);
    layout.SetFillMode(kFillFit);
    ASSERT_TRUE(layout.LoadBackgroundImage(wide.c_str(), nullptr));
    // The picture is twice as wide as it is high, so fitting it to the page width gives a band
    // from ph / 4 to 3 * ph / 4. The probes at one eighth and seven eighths of the height lie in
    // the white above and below. The count may be off by four full rows.
    auto fit = Render();
    EXPECT_EQ(fit->Pixel(pw / 2, ph / 8), kWhite);
    EXPECT_EQ(fit->Pixel(pw / 2, ph / 2), kRed);
    EXPECT_EQ(fit->Pixel(0, ph / 2), kRed);
    EXPECT_EQ(fit->Pixel(pw - 1, ph / 2), kRed);
    EXPECT_EQ(fit->Pixel(pw / 2, ph - ph / 8), kWhite);
    EXPECT_NEAR(fit->CountPixels(kWhite), pw * ph / 2, pw * 4);

    // No reload is needed, as a new mode applies to the picture already held. Crop scales by the
    // height here, and half of the picture's width is cut off.
    EXPECT_EQ(layout.SetFillMode(kFillCrop), S_OK);
    auto crop = Render();
    EXPECT_EQ(crop->CountPixels(kRed), pw * ph);
}

TEST_F(LabelRenderTest, TileRepeatsThePictureUnscaledAndOtherModesCentreIt)
{
    Start(kFrontCover);
    // 1000 x 1000 green with a blue mark in its top-left corner: 3 x 3 tiles on the page.
    const std::wstring tile = Picture(L"tile.bmp", 1000, 1000,
                                      [](int x, int y) { return x < 10 && y < 10 ? RGB(0, 0, 200) : RGB(0, 150, 0); });
    layout.SetFillMode(kFillTile);
    ASSERT_TRUE(layout.LoadBackgroundImage(tile.c_str(), nullptr));
    auto tiled = Render();
    // Each probe looks 5 pixels into a tile, inside its 10 x 10 mark. Steps of 1000 give offsets
    // 0, 1000 and 2000 on each axis, hence nine probes, as long as the page is over 2000 and at
    // most 3000 pixels each way.
    int marks = 0;
    for (int y = 0; y < ph; y += 1000) {
        for (int x = 0; x < pw; x += 1000)
            marks += tiled->Pixel(x + 5, y + 5) == RGB(0, 0, 200);
    }
    EXPECT_EQ(marks, 9);
    EXPECT_EQ(tiled->Pixel(1500, 1500), RGB(0, 150, 0));
    EXPECT_EQ(tiled->CountPixels(RGB(0, 0, 200)), 9 * 100);

    const std::wstring small = Solid(L"small.bmp", 200, 100, kRed);
    // Mode 7 neither stretches nor repeats: the picture keeps its 200 x 100 pixels in the middle
    // of the page, so its left edge is at pw / 2 - 100 and the column before that is white.
    layout.SetFillMode(7);
    ASSERT_TRUE(layout.LoadBackgroundImage(small.c_str(), nullptr));
    auto centred = Render();
    EXPECT_EQ(centred->CountPixels(kRed), 200 * 100);
    EXPECT_EQ(centred->Pixel(pw / 2 - 100, ph / 2 - 50), kRed);
    EXPECT_EQ(centred->Pixel(pw / 2 - 101, ph / 2), kWhite);

    layout.SetFillMode(kFillStretch);
    auto stretched = Render();
    EXPECT_EQ(stretched->CountPixels(kRed), pw * ph);
}

TEST_F(LabelRenderTest, OutsideTheDiscAndInTheHoleIsGreyOrWhite)
{
    Start(kDiscLabel);
    layout.SetFillMode(kFillStretch);
    ASSERT_TRUE(layout.LoadBackgroundImage(Solid(L"red.bmp", 50, 50, kRed).c_str(), nullptr));
    for (BOOL white : {FALSE, TRUE}) {
        SCOPED_TRACE(white);
        auto canvas = Render(white);
        const COLORREF outside = white ? kWhite : kOutside;
        EXPECT_EQ(canvas->Pixel(0, 0), outside);
        EXPECT_EQ(canvas->Pixel(pw - 1, ph - 1), outside);
        EXPECT_EQ(canvas->Pixel(pw / 2, ph / 2), outside); // the hole
        // The disc's centre is at 6000 units. Red at 5800 units from it and the outside colour at
        // 5950 put the rim between the two; both are measured straight up, in rows Px(200) and
        // Px(50).
        EXPECT_EQ(canvas->Pixel(Px(6000 + 4000), ph / 2), kRed);
        EXPECT_EQ(canvas->Pixel(pw / 2, Px(6000 - 5800)), kRed);
        EXPECT_EQ(canvas->Pixel(pw / 2, Px(6000 - 5950)), outside);
    }
}

TEST_F(LabelRenderTest, GuidesDrawTheRimAndHoleOrAFrame)
{
    Start(kDiscLabel);
    layout.SetOutline(1);
    auto disc = Render();
    RECT outer;
    layout.GetOuterDiscRect(&outer, 0);
    int black = 0;
    // The line may fall on the rectangle's edge or a pixel to either side, so three rows are
    // searched and one black pixel is enough.
    for (int y = outer.top - 1; y <= outer.top + 1; ++y)
        black += disc->Pixel(pw / 2, y) == RGB(0, 0, 0);
    EXPECT_GE(black, 1);
    RECT hole;
    layout.GetHoleRect(&hole, 0);
    black = 0;
    for (int x = hole.left - 1; x <= hole.left + 1; ++x)
        black += disc->Pixel(x, ph / 2) == RGB(0, 0, 0);
    EXPECT_GE(black, 1);
    layout.SetOutline(0);
    EXPECT_EQ(Render()->CountPixels(RGB(0, 0, 0)), 0);

    CLabelLayout inlay;
    inlay.SetLabelKind(kInlay);
    ASSERT_EQ(inlay.InitPageSize(), S_OK);
    ASSERT_EQ(inlay.Create(nullptr, inlay.GetPageWidth(), inlay.GetPageHeight(), kInlay), S_OK);
    inlay.SetOutline(1);
    const int w = inlay.GetPageWidth(), h = inlay.GetPageHeight();
    CTestCanvas canvas(w, h);
    ASSERT_TRUE(inlay.Draw(canvas.Dc(), {0, 0, w, h}, FALSE, TRUE));
    EXPECT_EQ(canvas.Pixel(0, h / 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(w - 1, h / 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(w / 2, h / 2), kWhite);
}

TEST_F(LabelRenderTest, PreviewsAreCentredWhenLargerAndRedrawnWhenSmaller)
{
    Start(kFrontCover);
    RECT box = {5000, 5000, 7000, 7000};
    ASSERT_TRUE(layout.AddImageItem(Solid(L"item.bmp", 20, 20, kRed).c_str(), &box));
    const double scale = layout.GetCurrentScale();

    // A target larger than the page is not filled: the label is drawn 1:1 with half the spare size
    // on each side, 200 / 2 = 100 across and 100 / 2 = 50 down. Column 99 keeps the canvas's blue
    // and column 100 is the label's first.
    CTestCanvas large(pw + 200, ph + 100, RGB(0, 0, 255));
    ASSERT_TRUE(layout.Draw(large.Dc(), {0, 0, pw + 200, ph + 100}, FALSE, TRUE));
    EXPECT_EQ(large.Pixel(99, 50), RGB(0, 0, 255));
    EXPECT_EQ(large.Pixel(100, 50), kWhite);
    EXPECT_EQ(large.Pixel(100 + pw / 2, 50 + ph / 2), kRed);

    CTestCanvas small(pw / 4, ph / 4, RGB(0, 0, 255));
    ASSERT_TRUE(layout.Draw(small.Dc(), {0, 0, pw / 4, ph / 4}, FALSE, TRUE));
    // A small preview needs a smaller scale; the layout's own must be back afterwards, or later
    // bounds and hits would be worked out at preview size.
    EXPECT_EQ(layout.GetCurrentScale(), scale);
    EXPECT_EQ(small.Pixel(pw / 8, ph / 8), kRed);
    EXPECT_EQ(small.Pixel(pw / 8 - Px(1000) / 4 - 3, ph / 8), kWhite);
    EXPECT_EQ(small.CountPixels(RGB(0, 0, 255)), 0);
    // The item is a square with sides of Px(2000) / 4. The allowance equals its four sides added
    // up, so each edge may be off by about one pixel.
    EXPECT_NEAR(small.CountPixels(kRed), (Px(2000) / 4) * (Px(2000) / 4), Px(2000));

    // Stretched: the page scaled to the target.
    CTestCanvas stretched(pw / 2, ph / 2, RGB(0, 0, 255));
    ASSERT_TRUE(layout.Draw(stretched.Dc(), {0, 0, pw / 2, ph / 2}, TRUE, TRUE));
    EXPECT_EQ(stretched.Pixel(pw / 4, ph / 4), kRed);
    EXPECT_EQ(stretched.Pixel(5, 5), kWhite);
}

TEST_F(LabelRenderTest, PrintingRendersAtPageSizeEvenAfterASmallPreview)
{
    Start(kDiscLabel);
    RECT box = {5000, 1000, 7000, 3000};
    ASSERT_TRUE(layout.AddImageItem(Solid(L"item.bmp", 20, 20, kRed).c_str(), &box));
    CTestCanvas preview(pw / 4, ph / 4);
    ASSERT_TRUE(layout.Draw(preview.Dc(), {0, 0, pw / 4, ph / 4}, FALSE, TRUE));
    for (BOOL redraw : {FALSE, TRUE}) {
        SCOPED_TRACE(redraw);
        // The canvas is twice the page size, so positions are doubled: the item's middle at 2000
        // units is in row 2 * Px(2000), and column pw is the centre.
        CTestCanvas page(2 * pw, 2 * ph, RGB(0, 0, 255));
        ASSERT_TRUE(layout.DrawForPrint(page.Dc(), {0, 0, 2 * pw, 2 * ph}, redraw, FALSE, TRUE));
        EXPECT_EQ(page.Pixel(pw, 2 * Px(2000)), kRed);
        EXPECT_EQ(page.Pixel(pw, 2 * Px(3300)), kWhite); // between the item and the hole
        EXPECT_EQ(page.Pixel(3, 3), kOutside);
        EXPECT_EQ(page.Pixel(pw, ph), kOutside);
        EXPECT_EQ(page.CountPixels(RGB(0, 0, 255)), 0);
    }
}

TEST(LabelRenderFailures, DrawingWithoutACanvasFailsCleanly)
{
    CLabelLayout layout; // Create fails: no canvas size
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_EQ(layout.Create(dc, 2836, 2836, kDiscLabel), E_HANDLE);
    DeleteDC(dc);
    CTestCanvas canvas(100, 100, RGB(0, 0, 255));
    EXPECT_FALSE(layout.Draw(canvas.Dc(), {0, 0, 100, 100}, FALSE, TRUE));
    EXPECT_FALSE(layout.Draw(canvas.Dc(), {0, 0, 100, 100}, TRUE, TRUE));
    EXPECT_FALSE(layout.DrawForPrint(canvas.Dc(), {0, 0, 100, 100}, TRUE, TRUE, TRUE));
    EXPECT_EQ(canvas.CountPixels(RGB(0, 0, 255)), 100 * 100);
}

TEST_F(LabelRenderTest, ABackgroundThatCannotBeReadKeepsThePreviousOne)
{
    Start(kFrontCover);
    const std::wstring red = Solid(L"red.bmp", 30, 30, kRed);
    // S_FALSE reports that nothing changed, which also shows that a layout starts out in stretch
    // mode.
    EXPECT_EQ(layout.SetFillMode(kFillStretch), S_FALSE); // already the mode
    ASSERT_TRUE(layout.LoadBackgroundImage(red.c_str(), nullptr));
    const std::wstring broken = folder.File(L"broken.jpg");
    FILE* f = _wfopen(broken.c_str(), L"wb");
    fputs("not a picture", f);
    fclose(f);
    // Whether the content is wrong or the file does not exist, the path and the picture stay those
    // of the last good load.
    EXPECT_FALSE(layout.LoadBackgroundImage(broken.c_str(), nullptr));
    EXPECT_FALSE(layout.LoadBackgroundImage(folder.File(L"missing.png").c_str(), nullptr));
    EXPECT_EQ(std::wstring(layout.GetBackgroundPath()), red);
    EXPECT_EQ(Render()->CountPixels(kRed), pw * ph);
    // Changing the mode refits the same picture.
    EXPECT_EQ(layout.SetFillMode(kFillFit), S_OK);
    EXPECT_EQ(Render()->CountPixels(kRed), pw * ph);
    layout.ClearBackground();
    EXPECT_EQ(layout.SetFillMode(kFillTile), S_OK);
    EXPECT_EQ(Render()->CountPixels(kWhite), pw * ph);
}

TEST(LabelRenderHelpers, QuadrantsCopyLikeOneStretch)
{
    CTestCanvas source(10, 10);
    // The gradient gives each of the 100 source pixels its own colour, with channels up to 9 * 25
    // = 225, so a quadrant that is shifted or reads the wrong part shows up.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            SetPixel(source.Dc(), x, y, RGB(x * 25, y * 25, (x + y) * 10));
    }
    CTestCanvas one(20, 20), four(20, 20);
    // The stretch mode belongs to the DC, so it is set on both. COLORONCOLOR repeats source pixels
    // without blending, which lets the results be compared exactly, seams included.
    SetStretchBltMode(one.Dc(), COLORONCOLOR);
    SetStretchBltMode(four.Dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(one.Dc(), 0, 0, 20, 20, source.Dc(), 0, 0, 10, 10, SRCCOPY));
    ASSERT_TRUE(StretchBltQuadrants(four.Dc(), 0, 0, 20, 20, source.Dc(), 0, 0, 10, 10, NOTSRCCOPY));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(one.Pixel(x, y), four.Pixel(x, y)) << x << "," << y;
    }
}

TEST(LabelRenderHelpers, BitmapInRegionPaintsOnlyInsideTheRegion)
{
    CTestCanvas target(100, 100, RGB(0, 0, 255));
    CTestCanvas picture(10, 10, kRed);
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(picture.Dc(), OBJ_BITMAP));
    // The region is relative to the drawing's corner: drawn at 10, 10, the ellipse runs from 10 to
    // 90 on the target. Row 88 is red because of that shift, as an unshifted ellipse would end at
    // 80, and because the 10 x 10 picture is stretched over the box.
    HRGN region = CreateEllipticRgn(0, 0, 80, 80);
    // The picture must not be selected elsewhere while it is drawn.
    HBITMAP copy = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
    ASSERT_TRUE(DrawBitmapInRegion(target.Dc(), 10, 10, 80, 80, region, copy));
    EXPECT_EQ(target.Pixel(50, 50), kRed);
    EXPECT_EQ(target.Pixel(12, 12), RGB(0, 0, 255));
    EXPECT_EQ(target.Pixel(95, 50), RGB(0, 0, 255));
    EXPECT_EQ(target.Pixel(50, 88), kRed);
    DeleteObject(copy);
    DeleteObject(region);
}

TEST_F(LabelRenderTest, RepeatedPreviewsFollowANewBackgroundAndSize)
{
    Start(kFrontCover);
    ASSERT_TRUE(layout.LoadBackgroundImage(Solid(L"red.bmp", 40, 40, kRed).c_str(), nullptr));
    RECT box = {0, 0, 6000, 6000};
    ASSERT_TRUE(layout.AddImageItem(Solid(L"green.bmp", 300, 300, RGB(0, 160, 0)).c_str(), &box));
    // The second 200 may reuse an earlier result; the change to 300 may not.
    for (int size : {200, 200, 300}) {
        CTestCanvas preview(size, size);
        ASSERT_TRUE(layout.Draw(preview.Dc(), {0, 0, size, size}, FALSE, TRUE));
        EXPECT_EQ(preview.Pixel(size - 2, size - 2), kRed) << size;
        EXPECT_EQ(preview.Pixel(size / 4, size / 4), RGB(0, 160, 0)) << size;
        EXPECT_EQ(preview.Pixel(size / 2 + 2, size / 4), kRed) << size;
    }
    ASSERT_TRUE(layout.LoadBackgroundImage(Solid(L"blue.bmp", 40, 40, RGB(0, 0, 200)).c_str(), nullptr));
    // Same size as the preview before, so the new background is the one difference that must bring
    // about a new drawing.
    CTestCanvas preview(300, 300);
    ASSERT_TRUE(layout.Draw(preview.Dc(), {0, 0, 300, 300}, FALSE, TRUE));
    EXPECT_EQ(preview.Pixel(298, 298), RGB(0, 0, 200));
}

// The same picture is neither loaded nor fitted again (as when a step is entered); a new fill
// mode fits it again from what was loaded, and a file written anew is read again.
TEST_F(LabelRenderTest, ABackgroundIsFittedOncePerPictureModeAndPage)
{
    Start(kFrontCover);
    const std::wstring path = Solid(L"bg.bmp", 300, 200, kRed);
    layout.SetFillMode(kFillCrop);
    ASSERT_TRUE(layout.LoadBackgroundImage(path.c_str(), nullptr));
    // The handles serve as identity: an unchanged handle means that the bitmap was not made again.
    const HBITMAP fitted = layout.GetScaledBackground();
    const HBITMAP picture = layout.GetBackgroundBitmap();
    ASSERT_TRUE(fitted && picture);
    ASSERT_TRUE(layout.LoadBackgroundImage(path.c_str(), nullptr));
    ASSERT_TRUE(layout.LoadBackgroundImage(nullptr, nullptr));
    EXPECT_EQ(fitted, layout.GetScaledBackground());
    EXPECT_EQ(picture, layout.GetBackgroundBitmap());

    EXPECT_EQ(S_OK, layout.SetFillMode(kFillFit));
    EXPECT_NE(fitted, layout.GetScaledBackground());
    EXPECT_EQ(picture, layout.GetBackgroundBitmap());
    EXPECT_EQ(Render()->Pixel(pw / 2, 2), kWhite) << "fitted anew: white above the picture";

    // The width changes along with the colour, so the file also differs in length, even if both
    // writes fall within one tick of the file time.
    ASSERT_TRUE(WriteSolidBmp(path, 320, 200, RGB(0, 0, 200)));
    ASSERT_TRUE(layout.LoadBackgroundImage(path.c_str(), nullptr));
    EXPECT_NE(picture, layout.GetBackgroundBitmap());
    EXPECT_EQ(Render()->Pixel(pw / 2, ph / 2), RGB(0, 0, 200));
}

// A wide photo is fitted from its own pixels in one step: fine detail survives the crop's
// enlargement, where a picture first shrunk to a size limit and then enlarged loses it.
TEST_F(LabelRenderTest, CropFitsFromThePicturesOwnPixels)
{
    Start(kFrontCover);
    // 6000 x 1500 with stripes two pixels wide: crop enlarges it 1.89 times.
    const std::wstring path =
        Picture(L"stripes.bmp", 6000, 1500, [](int x, int) { return (x / 2) % 2 ? kWhite : RGB(0, 0, 0); });
    layout.SetFillMode(kFillCrop);
    ASSERT_TRUE(layout.LoadBackgroundImage(path.c_str(), nullptr));
    auto page = Render();
    // A stripe becomes about 2 * 1.89 = 3.8 page pixels wide. Interpolation leaves greys where
    // stripes meet, and values from 60 to 195 count as neither dark nor light. The picture has no
    // colour, so the green channel speaks for all three.
    int dark = 0, light = 0;
    for (int x = 0; x < pw; ++x) {
        const int value = GetGValue(page->Pixel(x, ph / 2));
        dark += value < 60;
        light += value > 195;
    }
    // Enlarged from the file's pixels a third of the row is dark and a third light; a picture
    // first held at 4096 pixels wide (shrunk 0.68 times, then enlarged 2.77) leaves less than a
    // quarter of each.
    EXPECT_GT(dark, pw * 3 / 10) << light;
    EXPECT_GT(light, pw * 3 / 10) << dark;
}

// A logo with transparent parts: where it is transparent the label below shows, whatever
// colour the transparent pixels hide; half-transparent parts blend; on screen and in print.
TEST_F(LabelRenderTest, TransparentPicturesShowWhatLiesBelowOnScreenAndInPrint)
{
    Start(kFrontCover);
    layout.SetFillMode(kFillStretch);
    ASSERT_TRUE(layout.LoadBackgroundImage(Solid(L"green.bmp", 40, 40, RGB(0, 160, 0)).c_str(), nullptr));
    // Three bands: hidden red (alpha 0), black at half alpha, opaque blue.
    qytest::TestImage logo(90, 30);
    // Values are 0xAARRGGBB. If the alpha were ignored, the first band would show its hidden red.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            logo.At(x, y) = x < 30 ? 0x00FF0000u : x < 60 ? 0x80000000u : 0xFF0000FFu;
    const std::wstring path = folder.File(L"logo.png");
    ASSERT_TRUE(logo.SavePng(path));
    // At 40 units a pixel the logo is 3600 x 1200 units. Each band is 1200 wide, with its middle
    // at 3600, 4800 or 6000 across and 3600 down.
    const RECT box = {3000, 3000, 3000 + 90 * 40, 3000 + 30 * 40};
    ASSERT_TRUE(layout.AddImageItem(path.c_str(), &box));
    struct Case {
        const char* what;
        int size;
        bool print;
    } cases[] = {{"screen", 600, false}, {"print at 300 dpi", 1417, true}, {"print past the canvas", 3700, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestCanvas target(c.size, c.size, RGB(255, 0, 255));
        if (c.print)
            ASSERT_TRUE(layout.DrawAtSize(target.Dc(), c.size, c.size, TRUE));
        else
            ASSERT_TRUE(layout.Draw(target.Dc(), {0, 0, c.size, c.size}, FALSE, TRUE));
        // The target's full width stands for 12000 units: at 600 pixels, unit 4800 is column 240
        // and the row is 180.
        auto at = [&](int units) { return target.Pixel(units * c.size / 12000, 3600 * c.size / 12000); };
        EXPECT_TRUE(CloseTo(at(3600), RGB(0, 160, 0), 2)) << std::hex << at(3600);
        // Black at alpha 0x80 lets 127 / 255 of the green 160 through, about 80.
        EXPECT_TRUE(CloseTo(at(4800), RGB(0, 80, 0), 6)) << std::hex << at(4800);
        EXPECT_TRUE(CloseTo(at(6000), RGB(0, 0, 255), 2)) << std::hex << at(6000);
        EXPECT_EQ(target.Pixel(c.size / 2, c.size - 2), RGB(0, 160, 0)) << "the label below the logo";
    }
}
