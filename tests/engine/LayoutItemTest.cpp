// Shapes and pictures: bounds at the layout's scale, drawing, hits, regions and picture boxes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "imaging/Picture.h"
#include "fixtures/EngineTestSupport.h"
#include "support/TestProcess.h"

namespace {

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace

TEST(ShapeItem, EllipseAtAQuarterScaleFillsItsPixelBounds)
{
    CLabelLayout layout;
    layout.SetCurrentScale(0.25);
    CShapeItem shape;
    shape.SetLayout(&layout);
    shape.SetBox({0, 0, 100, 100}, 0, 0);
    shape.SetShape(kShapeEllipse, RGB(0, 0, 255));
    RECT bounds;
    shape.GetBounds(&bounds);
    EXPECT_TRUE(SameRect(&bounds, RECT{0, 0, 25, 25}));

    CTestCanvas drawn(40, 40);
    CTestCanvas expected(40, 40);
    ASSERT_EQ(shape.Draw(drawn.Dc()), 0);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(expected.Dc(), brush);
    HGDIOBJ oldPen = SelectObject(expected.Dc(), GetStockObject(NULL_PEN));
    // With the null pen GDI leaves out the last row and column of the figure, so 26 is passed to
    // fill the 25 x 25 bounds, which come from 100 * 0.25.
    Ellipse(expected.Dc(), 0, 0, 26, 26);
    SelectObject(expected.Dc(), oldPen);
    // The inner call puts the old brush back and returns the blue one, which can then be deleted,
    // as it is no longer selected.
    DeleteObject(SelectObject(expected.Dc(), oldBrush));
    int blue = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(drawn.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
            blue += drawn.Pixel(x, y) == RGB(0, 0, 255);
        }
    }
    EXPECT_GT(blue, 400); // about pi x 12.5^2
    EXPECT_EQ(drawn.Pixel(12, 12), RGB(0, 0, 255));
    EXPECT_EQ(drawn.Pixel(27, 12), RGB(255, 255, 255));
}

TEST(ShapeItem, RectangleCoversItsBoundsAndUnknownShapesDrawNothing)
{
    CShapeItem shape; // no layout: the box is in pixels as it is
    shape.SetBox({8, 8, 40, 20}, 6, 8);
    shape.SetShape(kShapeRectangle, RGB(0, 128, 0));
    CTestCanvas canvas(50, 30);
    ASSERT_EQ(shape.Draw(canvas.Dc()), 0);
    EXPECT_EQ(canvas.Pixel(8, 8), RGB(0, 128, 0));
    EXPECT_EQ(canvas.Pixel(39, 19), RGB(0, 128, 0));
    EXPECT_EQ(canvas.Pixel(7, 8), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(41, 21), RGB(255, 255, 255));
    EXPECT_EQ(shape.GetHorzAlign(), 6);

    // The cast gives the list a single element type, int. For a kind that cannot be drawn, Draw
    // returns 1 instead of 0 and leaves the canvas alone.
    for (int kind : {static_cast<int>(kShapeNone), 3, -1}) {
        CTestCanvas blank(50, 30);
        shape.SetShape(kind, RGB(0, 128, 0));
        EXPECT_EQ(shape.Draw(blank.Dc()), 1) << kind;
        EXPECT_EQ(blank.CountPixels(RGB(255, 255, 255)), 50 * 30) << kind;
    }
}

TEST(ShapeItem, IsNeverHitAndHasNoRegions)
{
    CShapeItem shape;
    shape.SetBox({0, 0, 100, 100}, 0, 0);
    shape.SetShape(kShapeRectangle, 0);
    std::vector<RECT> regions;
    // The point is inside the box, yet the answer is -1, the same as for a miss, so a shape cannot
    // be picked.
    EXPECT_EQ(shape.HitTest(50, 50), -1);
    EXPECT_FALSE(shape.GetRegions(&regions, 1.0, 1.0));
    EXPECT_TRUE(regions.empty());
    EXPECT_EQ(shape.GetId(), -1);
}

TEST(LayoutItemBounds, LeftAndTopRoundDownRightAndBottomUp)
{
    RECT out;
    ScaleBoxOutward({3, 3, 10, 10}, 0.5, &out);
    EXPECT_TRUE(SameRect(&out, RECT{1, 1, 5, 5}));
    // The negative edge shows that left goes down, not towards zero: -3 * 0.5 = -1.5 becomes -2.
    // Right goes up, 9 * 0.5 = 4.5 to 5, so the result covers the whole scaled box.
    ScaleBoxOutward({-3, 3, 9, 10}, 0.5, &out);
    EXPECT_TRUE(SameRect(&out, RECT{-2, 1, 5, 5}));
    ScaleBoxOutward({3, 3, 10, 10}, 1.0, &out);
    EXPECT_TRUE(SameRect(&out, RECT{3, 3, 10, 10}));
    const RECT scaled = ScaleRegion({10, 10, 21, 21}, 0.5, 1.0);
    EXPECT_TRUE(SameRect(&scaled, RECT{5, 10, 11, 21})); // 10.5 rounds up
}

class ImageItemTest : public testing::Test {
protected:
    std::wstring Bmp(const wchar_t* name, int w, int h, COLORREF colour = RGB(10, 200, 30))
    {
        const std::wstring path = folder.File(name);
        EXPECT_TRUE(WriteSolidBmp(path, w, h, colour));
        return path;
    }
    CTempFolder folder;
};

TEST_F(ImageItemTest, BoxesSizedFromThePictureStayWithin12000Units)
{
    // The box starts at the given corner with 8 units a pixel. 1000 x 100 gives 8000 x 800 and
    // from 5000 would end at 13000, so it moves left to 4000. 2000 x 1000 gives 16000 x 8000, too
    // wide at any position, so both sides shrink by 0.75 to 12000 x 6000.
    const struct {
        int w, h;
        RECT start, expected;
    } cases[] = {
        {2000, 1000, {100, 4000, 100, 4000}, {0, 4000, 12000, 10000}}, // too wide: fitted
        {100, 50, {500, 600, 500, 600}, {500, 600, 1300, 1000}},       // 8 units a pixel
        {1000, 100, {5000, 100, 5000, 100}, {4000, 100, 12000, 900}},  // shifted left
        {100, 1000, {100, 5000, 100, 5000}, {100, 4000, 900, 12000}},  // shifted up
        {1000, 3000, {0, 0, 0, 0}, {0, 0, 3999, 12000}},               // too tall: fitted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const std::wstring path = Bmp(L"p.bmp", c.w, c.h);
        CImageItem item;
        item.SetBox(c.start, 0, 0);
        ASSERT_TRUE(item.Load(path.c_str(), TRUE));
        const RECT& box = item.GetBox();
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.top, c.expected.top);
        // Fitting may round a side down, as with the expected 3999 for 4000, so right and bottom
        // may be off by 1.
        EXPECT_NEAR(box.right, c.expected.right, 1);
        EXPECT_NEAR(box.bottom, c.expected.bottom, 1);
    }
}

TEST_F(ImageItemTest, LoadingWithoutSizingKeepsTheBoxAndFailuresKeepThePath)
{
    const std::wstring path = Bmp(L"small.bmp", 30, 20);
    CImageItem item;
    item.SetBox({10, 20, 30, 40}, 0, 0);
    ASSERT_TRUE(item.Load(path.c_str(), FALSE));
    EXPECT_TRUE(SameRect(&item.GetBox(), RECT{10, 20, 30, 40}));
    EXPECT_EQ(item.GetPicture().Width(), 30);

    const std::wstring missing = folder.File(L"none.jpg");
    // A failed load still records the path asked for but drops the picture held before. A layout's
    // background does the opposite and keeps the old path and picture.
    EXPECT_FALSE(item.Load(missing.c_str(), TRUE));
    EXPECT_EQ(item.GetPath(), missing);
    EXPECT_FALSE(item.HasPicture());
    EXPECT_EQ(item.Draw(CTestCanvas(10, 10).Dc()), E_FAIL);
    EXPECT_FALSE(item.Load(nullptr, TRUE));
    EXPECT_TRUE(item.GetPath().empty());

    const std::wstring broken = folder.File(L"broken.png");
    FILE* f = _wfopen(broken.c_str(), L"wb");
    // The file begins with the real PNG signature, so a check of the first bytes would accept it
    // and the failure has to come from decoding.
    fputs("\x89PNG\r\n\x1a\n not really", f);
    fclose(f);
    EXPECT_FALSE(item.Load(broken.c_str(), TRUE));
}

TEST_F(ImageItemTest, EveryPictureFormatLoadsAt32Bits)
{
    const struct {
        const wchar_t* name;
        const wchar_t* mime;
        // JPEG is lossy, so its colour may be off by 8 in each channel; the other formats must
        // return it exactly.
        int tolerance;
    } formats[] = {
        {L"a.png", L"image/png", 0}, {L"a.jpg", L"image/jpeg", 8}, {L"a.gif", L"image/gif", 0}, {L"a.bmp", L"image/bmp", 0},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.mime);
        const std::wstring path = folder.File(f.name);
        if (wcscmp(f.mime, L"image/gif") == 0)
            ASSERT_TRUE(WriteSolidGif(path, 64, 48, RGB(200, 40, 90)));
        else
            ASSERT_TRUE(WriteGdiplusPicture(path, f.mime, 64, 48, RGB(200, 40, 90)));
        int w = 0, h = 0;
        EXPECT_TRUE(GetPictureFileSize(path.c_str(), &w, &h));
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
        CPicture picture;
        ASSERT_TRUE(picture.Load(path.c_str()));
        EXPECT_EQ(picture.Width(), 64);
        EXPECT_EQ(picture.Height(), 48);
        // The middle pixel: row 24 times 64 pixels, plus 32. Bits has blue in the low byte where
        // COLORREF has red, so the channels are taken apart and put together again.
        const DWORD pixel = picture.Bits()[48 / 2 * 64 + 32];
        const COLORREF colour = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        EXPECT_TRUE(Near(colour, RGB(200, 40, 90), f.tolerance)) << std::hex << pixel;
    }
}

TEST_F(ImageItemTest, DrawsStretchedIntoItsBoundsAndHitsThere)
{
    const std::wstring path = Bmp(L"red.bmp", 10, 10, RGB(220, 0, 0));
    CLabelLayout layout;
    layout.SetCurrentScale(0.25);
    CImageItem item;
    item.SetLayout(&layout);
    item.SetId(7);
    // At scale 0.25 this box becomes 20, 10 to 120, 60 in pixels, which makes 100 x 50 painted
    // pixels. Hits are asked for in the same pixels.
    item.SetBox({80, 40, 480, 240}, 0, 0);
    ASSERT_TRUE(item.Load(path.c_str(), FALSE));
    CTestCanvas canvas(200, 100);
    ASSERT_EQ(item.Draw(canvas.Dc()), 0);
    EXPECT_EQ(canvas.Pixel(20, 10), RGB(220, 0, 0));
    EXPECT_EQ(canvas.Pixel(119, 59), RGB(220, 0, 0));
    EXPECT_EQ(canvas.Pixel(19, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(120, 30), RGB(255, 255, 255));
    EXPECT_EQ(canvas.CountPixels(RGB(220, 0, 0)), 100 * 50);

    EXPECT_EQ(item.HitTest(20, 10), 7);
    EXPECT_EQ(item.HitTest(119, 59), 7);
    EXPECT_EQ(item.HitTest(120, 59), -1); // right and bottom edges are outside
    EXPECT_EQ(item.HitTest(20, 60), -1);
    std::vector<RECT> regions;
    // The factors apply on top of the layout's scale: 20 to 120 across doubles to 40 to 240, while
    // 10 to 60 down stays.
    ASSERT_TRUE(item.GetRegions(&regions, 2.0, 1.0));
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_TRUE(SameRect(&regions[0], RECT{40, 10, 240, 60}));

    // A box that is empty at this scale gives no region.
    item.SetBox({80, 40, 80, 240}, 0, 0);
    EXPECT_FALSE(item.GetRegions(&regions, 1.0, 1.0));
    // The failed call leaves the region from the call before in the vector.
    EXPECT_EQ(regions.size(), 1u);
}

namespace {

// Expects a file of 8700 x 5800 pixels, one colour above and another below. The picture is held
// smaller, while its source size and the box still follow the file.
void ExpectScaledPhoto(const wchar_t* path, COLORREF top, COLORREF bottom, int tolerance)
{
    CImageItem item;
    // A box 12000 wide leaves no room for the 500, so left becomes 0 while top stays at 700; the
    // height is 12000 * 5800 / 8700 = 8000.
    item.SetBox({500, 700, 500, 700}, 0, 0);
    ASSERT_TRUE(item.Load(path, TRUE));
    const CPicture& picture = item.GetPicture();
    EXPECT_EQ(picture.SourceWidth(), 8700);
    EXPECT_EQ(picture.SourceHeight(), 5800);
    const int limit = CImageItem::MaxPicturePixels();
    EXPECT_EQ(picture.Width(), limit);
    EXPECT_NEAR(picture.Height(), limit * 5800 / 8700, 1);
    // The box follows the file's size in units, fitted to 12000 wide.
    EXPECT_TRUE(SameRect(&item.GetBox(), RECT{0, 700, 12000, 700 + 8000}));
    const DWORD* bits = picture.Bits();
    auto colourAt = [&](int x, int y) {
        const DWORD v = bits[static_cast<size_t>(y) * picture.Width() + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    EXPECT_TRUE(Near(colourAt(picture.Width() / 2, 0), top, tolerance));
    EXPECT_TRUE(Near(colourAt(picture.Width() / 2, picture.Height() - 1), bottom, tolerance));
    CTestCanvas canvas(300, 200);
    CLabelLayout layout;
    // At 0.02 the box is 240 x 160 pixels from row 14 on, so 120, 15 lies just below the middle of
    // its top edge.
    layout.SetCurrentScale(0.02);
    item.SetLayout(&layout);
    EXPECT_EQ(item.Draw(canvas.Dc()), 0);
    EXPECT_TRUE(Near(canvas.Pixel(120, 15), top, tolerance + 10));
}

} // namespace

TEST_F(ImageItemTest, APhotoTooLargeToHoldLoadsScaledDown)
{
    EXPECT_EQ(CImageItem::MaxPicturePixels(), 5669);
    // 8700 x 5800 pixels (50 megapixels), written a row at a time: red above, blue below.
    const std::wstring path = folder.File(L"large.bmp");
    ASSERT_TRUE(WriteBmp(path, 8700, 5800, [](int, int y) { return y < 2900 ? RGB(255, 0, 0) : RGB(0, 0, 255); }));
    ExpectScaledPhoto(path.c_str(), RGB(255, 0, 0), RGB(0, 0, 255), 0);
}

TEST_F(ImageItemTest, ACameraSizedJpegLoadsScaledDown)
{
    const std::wstring build = qytest::BuildFolder();
    const std::wstring path = build + L"testdata\\large-photo.jpg";
    // The test does not write this JPEG itself, so a missing folder or file skips it rather than
    // failing.
    if (build.empty())
        GTEST_SKIP() << "no build folder given";
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no large JPEG was made for this build";
    ExpectScaledPhoto(path.c_str(), RGB(255, 0, 0), RGB(0, 0, 255), 12);
}

TEST_F(ImageItemTest, APictureClaimingAnImpossibleSizeFailsCleanly)
{
    // A small JPEG whose frame header claims 60000 x 60000 pixels.
    const std::wstring path = folder.File(L"claims.jpg");
    ASSERT_TRUE(WriteGdiplusPicture(path, L"image/jpeg", 64, 48, RGB(250, 150, 0)));
    FILE* f = _wfopen(path.c_str(), L"r+b");
    ASSERT_NE(f, nullptr);
    std::vector<BYTE> data(64 * 1024);
    data.resize(fread(data.data(), 1, data.size(), f));
    bool patched = false;
    // Starts after the two bytes that open a JPEG and walks from segment to segment. The length
    // counts its own two bytes but not the marker's two, hence i + 2 + length. The bound i + 9
    // keeps the four bytes to be overwritten inside the data.
    for (size_t i = 2; i + 9 < data.size() && !patched;) {
        const BYTE marker = data[i + 1];
        const size_t length = (data[i + 2] << 8) | data[i + 3];
        // C0 to CF are frame headers apart from C4, C8 and CC, which have other uses.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            const BYTE size[4] = {0xEA, 0x60, 0xEA, 0x60};
            // Marker, length and one byte of precision take five bytes; height and width follow,
            // two bytes each, high byte first, and 0xEA60 is 60000. C also requires a seek when a
            // stream goes from reading to writing.
            fseek(f, static_cast<long>(i + 5), SEEK_SET);
            fwrite(size, 1, 4, f);
            patched = true;
        }
        i += 2 + length;
    }
    fclose(f);
    ASSERT_TRUE(patched);
    int w = 0, h = 0;
    // The size can still be read from the header, so the failures below come from loading: 60000 x
    // 60000 pixels at 4 bytes each would take 14.4 billion bytes.
    ASSERT_TRUE(GetPictureFileSize(path.c_str(), &w, &h));
    EXPECT_EQ(w, 60000);
    CImageItem item;
    EXPECT_FALSE(item.Load(path.c_str(), TRUE));
    CPicture whole;
    EXPECT_FALSE(whole.Load(path.c_str()));
}
