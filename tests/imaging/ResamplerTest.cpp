// The resampler: what shrinking, enlarging, edges, alpha and cropping give on pictures made
// here, and the shipped photos resampled as GDI's HALFTONE stretch resamples them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "base/GdiHandles.h"
#include "base/SystemHelpers.h"
#include "imaging/Picture.h"
#include "imaging/Resampler.h"
#include "support/TestProcess.h"

namespace {

// Pixels in memory, 0xAARRGGBB.
struct Pixels {
    Pixels(int w, int h, DWORD fill = 0) : width(w), height(h), data(size_t(w) * h, fill) {}
    Pixels(int w, int h, const std::function<DWORD(int, int)>& colour) : Pixels(w, h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = colour(x, y);
    }
    DWORD& At(int x, int y) { return data[size_t(y) * width + x]; }
    DWORD At(int x, int y) const { return data[size_t(y) * width + x]; }
    PixelView View() { return {data.data(), width, height, width}; }
    int width, height;
    std::vector<DWORD> data;
};

int Channel(DWORD pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

Pixels Resampled(Pixels& source, int w, int h, ResampleAlpha alpha = ResampleAlpha::Channels)
{
    Pixels target(w, h, 0xDEADBEEF);
    EXPECT_TRUE(ResamplePixels(source.View(), {0, 0, source.width, source.height}, target.View(), {0, 0, w, h}, alpha));
    return target;
}

} // namespace

TEST(Resampler, TheSameSizeIsAnExactCopy)
{
    Pixels source(37, 23, [](int x, int y) { return DWORD(0x80000000 | (x * 7 << 16) | (y * 11 << 8) | (x ^ y)); });
    const Pixels copy = Resampled(source, 37, 23);
    EXPECT_EQ(source.data, copy.data);
}

TEST(Resampler, ShrinkingAveragesTheAreaEachPixelCovers)
{
    // One-pixel black and white stripes: any point sampling gives black or white, an area
    // average grey; a third gives two parts of one colour and one of the other.
    Pixels stripes(12, 6, [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    const Pixels half = Resampled(stripes, 6, 3);
    for (DWORD pixel : half.data)
        EXPECT_NEAR(Channel(pixel, 8), 128, 1) << std::hex << pixel;
    Pixels thirds(9, 3, [](int x, int) { return x % 3 == 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    const Pixels third = Resampled(thirds, 3, 1);
    for (DWORD pixel : third.data)
        EXPECT_NEAR(Channel(pixel, 16), 85, 1) << std::hex << pixel;
    // A shrink by a fraction weighs the pixels cut at a target pixel's edge by their share.
    Pixels ramp(3, 1, [](int x, int) { return DWORD(0xFF000000 | (x * 90) << 16); });
    const Pixels two = Resampled(ramp, 2, 1);
    EXPECT_NEAR(Channel(two.At(0, 0), 16), (0 * 1.0 + 90 * 0.5) / 1.5, 1);
    EXPECT_NEAR(Channel(two.At(1, 0), 16), (90 * 0.5 + 180 * 1.0) / 1.5, 1);
}

TEST(Resampler, EnlargingBlendsNeighboursAndHoldsTheEdges)
{
    Pixels two(2, 1, [](int x, int) { return x ? 0xFFC80000u : 0xFF000000u; });
    const Pixels eight = Resampled(two, 8, 1);
    // The outer pixels are the edge pixels' own colours; in between it rises evenly.
    EXPECT_EQ(0, Channel(eight.At(0, 0), 16));
    EXPECT_EQ(0, Channel(eight.At(1, 0), 16));
    EXPECT_EQ(200, Channel(eight.At(6, 0), 16));
    EXPECT_EQ(200, Channel(eight.At(7, 0), 16));
    for (int x = 1; x < 7; ++x)
        EXPECT_LE(Channel(eight.At(x, 0), 16), Channel(eight.At(x + 1, 0), 16)) << x;
    // A picture of one colour stays that colour to its last pixel, whatever the size.
    Pixels solid(5, 3, 0xFF2040C0u);
    for (const SIZE size : {SIZE{13, 7}, SIZE{2, 1}, SIZE{5, 11}, SIZE{1, 1}}) {
        const Pixels scaled = Resampled(solid, size.cx, size.cy);
        for (DWORD pixel : scaled.data)
            ASSERT_EQ(0xFF2040C0u, pixel) << size.cx << " x " << size.cy;
    }
}

TEST(Resampler, TransparentPixelsGiveNoColour)
{
    // Left half transparent red, right half opaque blue.
    Pixels source(4, 2, [](int x, int) { return x < 2 ? 0x00FF0000u : 0xFF0000FFu; });
    for (const SIZE size : {SIZE{3, 2}, SIZE{9, 2}, SIZE{1, 1}}) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        const Pixels straight = Resampled(source, size.cx, size.cy, ResampleAlpha::Straight);
        const Pixels premultiplied = Resampled(source, size.cx, size.cy, ResampleAlpha::Premultiply);
        for (size_t i = 0; i < straight.data.size(); ++i) {
            EXPECT_EQ(0, Channel(straight.data[i], 16)) << "no red in " << std::hex << straight.data[i];
            const int alpha = Channel(premultiplied.data[i], 24);
            EXPECT_EQ(0, Channel(premultiplied.data[i], 16));
            EXPECT_LE(Channel(premultiplied.data[i], 0), alpha);
            EXPECT_EQ(Channel(straight.data[i], 24), alpha);
            if (alpha > 0) {
                EXPECT_EQ(255, Channel(straight.data[i], 0)) << "opaque colour kept where any is left";
            }
        }
    }
    // Channels alone: the hidden red is averaged in, as GDI does.
    const Pixels plain = Resampled(source, 1, 1);
    EXPECT_NEAR(Channel(plain.At(0, 0), 16), 128, 1);
}

TEST(Resampler, APlacementPastTheTargetWritesOnlyItsVisiblePartAndLargeOnesSplitAlike)
{
    Pixels photo(1800, 1200, [](int x, int y) {
        return DWORD(0xFF000000 | ((x * 31 + y * 7) % 251) << 16 | ((x * x + y) % 241) << 8 | ((y * 13) % 239));
    });
    // The whole picture at 1000 x 700, against its four quarters each placed on their own
    // (different work sizes, so different thread splits, and placements past the target).
    Pixels whole(1000, 700);
    ASSERT_TRUE(ResamplePixels(photo.View(), {0, 0, 1800, 1200}, whole.View(), {0, 0, 1000, 700}));
    Pixels quarters(500, 350, 0x12345678u);
    for (const POINT at : {POINT{0, 0}, POINT{-500, 0}, POINT{0, -350}, POINT{-500, -350}}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        ASSERT_TRUE(ResamplePixels(photo.View(), {0, 0, 1800, 1200}, quarters.View(),
                                   {at.x, at.y, at.x + 1000, at.y + 700}));
        int differ = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 500; ++x)
                differ += quarters.At(x, y) != whole.At(x - at.x, y - at.y);
        EXPECT_EQ(0, differ);
    }
    // Nothing outside the target is touched and a placement wholly outside writes nothing.
    Pixels small(10, 10, 0x11111111u);
    EXPECT_TRUE(ResamplePixels(photo.View(), {0, 0, 1800, 1200}, small.View(), {20, 0, 40, 10}));
    for (DWORD pixel : small.data)
        ASSERT_EQ(0x11111111u, pixel);
    // A source rectangle leaving the picture, or empty rectangles, are refused.
    EXPECT_FALSE(ResamplePixels(photo.View(), {0, 0, 1801, 10}, small.View(), {0, 0, 10, 10}));
    EXPECT_FALSE(ResamplePixels(photo.View(), {5, 5, 5, 10}, small.View(), {0, 0, 10, 10}));
    EXPECT_FALSE(ResamplePixels(photo.View(), {0, 0, 10, 10}, small.View(), {0, 0, 0, 10}));
}

namespace {

// The mean difference of two pictures' colours where the second is moved by (dx, dy).
double MeanDifference(const PixelView& a, const PixelView& b, int dx, int dy)
{
    double sum = 0;
    long long count = 0;
    for (int y = 4; y < a.height - 4; ++y) {
        for (int x = 4; x < a.width - 4; ++x) {
            const DWORD p = a.Row(y)[x], q = b.Row(y + dy)[x + dx];
            for (int shift : {0, 8, 16})
                sum += std::abs(Channel(p, shift) - Channel(q, shift));
            count += 3;
        }
    }
    return count ? sum / count : 0;
}

// GDI's HALFTONE stretch of a rectangle of one DIB section into another.
bool HalftoneStretch(HBITMAP source, const RECT& part, HBITMAP target, int w, int h)
{
    CMemoryDC from(nullptr), to(nullptr);
    CSelectObject selectFrom(from.Get(), source), selectTo(to.Get(), target);
    SetStretchBltMode(to.Get(), HALFTONE);
    SetBrushOrgEx(to.Get(), 0, 0, nullptr);
    const BOOL ok = StretchBlt(to.Get(), 0, 0, w, h, from.Get(), part.left, part.top, part.right - part.left,
                               part.bottom - part.top, SRCCOPY);
    GdiFlush();
    return ok != FALSE;
}

// The exact average of the area each target pixel covers, one channel, in floating point.
double AreaAverage(const PixelView& source, double x0, double y0, double x1, double y1, int shift)
{
    double sum = 0, weight = 0;
    for (int y = int(y0); y < int(std::ceil(y1)); ++y) {
        for (int x = int(x0); x < int(std::ceil(x1)); ++x) {
            const double w = (std::min(x1, x + 1.0) - std::max(x0, double(x))) *
                             (std::min(y1, y + 1.0) - std::max(y0, double(y)));
            sum += w * Channel(source.Row(y)[x], shift);
            weight += w;
        }
    }
    return sum / weight;
}

} // namespace

std::vector<std::wstring> ShippedPhotos()
{
    const std::wstring folder = qytest::ProgramFolder();
    std::vector<std::wstring> paths;
    for (const wchar_t* name : {L"backgrounds\\Disc_Forest03.jpg", L"backgrounds\\Disc_Graphite04.jpg",
                                L"backgrounds\\Inlay_Ocean01.jpg", L"designs\\Cover Circle.jpg"})
        paths.push_back(folder + name);
    return paths;
}

// The shipped photos resampled as a label's background is for printing and previews: what our
// resampler gives differs little from GDI's HALFTONE, and nothing moves (the two match best
// without a shift). Wine's HALFTONE is bilinear and aligns the pictures' corners rather than
// their pixels' centres, which moves its own picture by (scale - 1) / 2 pixels: it is compared
// where that stays well under a pixel.
TEST(Resampler, ShippedPhotosComeOutAsHalftoneGivesThem)
{
    for (const std::wstring& path : ShippedPhotos()) {
        CPicture picture;
        ASSERT_TRUE(picture.Load(path.c_str())) << "missing shipped picture";
        // The middle of the photo (HALFTONE takes Wine half a microsecond a pixel).
        const int sw = std::min(picture.Width(), 640), sh = std::min(picture.Height(), 640);
        const int left = (picture.Width() - sw) / 2, top = (picture.Height() - sh) / 2;
        const RECT part = {left, top, left + sw, top + sh};
        for (const double factor : {0.71, 1.37}) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(path) << " at " << factor);
            const int w = int(sw * factor), h = int(sh * factor);
            CBitmapHandle ours(CreateDIB32(nullptr, w, h)), gdi(CreateDIB32(nullptr, w, h));
            ASSERT_TRUE(ours && gdi);
            ASSERT_TRUE(ResampleBitmap(picture.Bitmap(), part, ours.Get(), {0, 0, w, h}));
            ASSERT_TRUE(HalftoneStretch(picture.Bitmap(), part, gdi.Get(), w, h));
            const PixelView a = ViewOfDib(ours.Get()), b = ViewOfDib(gdi.Get());
            const double same = MeanDifference(a, b, 0, 0);
            EXPECT_LT(same, 3.0);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx || dy) {
                        EXPECT_LT(same, MeanDifference(a, b, dx, dy)) << "moved by " << dx << ", " << dy;
                    }
                }
            }
        }
    }
}

// A sharp edge a third of the way across stays a third of the way across at any size, placed
// whole or cropped: the black it leaves in a row adds up to exactly that far.
TEST(Resampler, EdgesStayWhereTheScalePutsThem)
{
    Pixels edge(300, 4, [](int x, int) { return x < 100 ? 0xFF000000u : 0xFFFFFFFFu; });
    for (const int width : {37, 113, 299, 411, 777}) {
        for (const int crop : {0, width / 5}) {
            SCOPED_TRACE(testing::Message() << width << " wide, " << crop << " cut off on the left");
            Pixels target(width - crop, 3, 0xFF808080u);
            ASSERT_TRUE(ResamplePixels(edge.View(), {0, 0, 300, 4}, target.View(), {-crop, 0, width - crop, 3}));
            for (int y = 0; y < 3; ++y) {
                double black = crop; // the columns cut off lie left of the edge
                for (int x = 0; x < target.width; ++x)
                    black += (255 - Channel(target.At(x, y), 8)) / 255.0;
                EXPECT_NEAR(width / 3.0, black, 0.05) << "row " << y;
            }
        }
    }
}

// Shrunk to preview and thumbnail sizes, where HALFTONE under Wine skips pixels: each pixel is
// the average of the area it covers.
TEST(Resampler, ShippedPhotosShrunkAreTheAverageOfWhatEachPixelCovers)
{
    for (const std::wstring& path : ShippedPhotos()) {
        CPicture picture;
        ASSERT_TRUE(picture.Load(path.c_str())) << "missing shipped picture";
        const int sw = picture.Width(), sh = picture.Height();
        const PixelView source = ViewOfDib(picture.Bitmap());
        for (const double factor : {0.3, 0.11}) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(path) << " at " << factor);
            const int w = std::max(8, int(sw * factor)), h = std::max(8, int(sh * factor));
            CBitmapHandle ours(CreateDIB32(nullptr, w, h));
            ASSERT_TRUE(ResampleBitmap(picture.Bitmap(), {0, 0, sw, sh}, ours.Get(), {0, 0, w, h}));
            const PixelView out = ViewOfDib(ours.Get());
            double difference = 0;
            int worst = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const double expected = AreaAverage(source, x * double(sw) / w, y * double(sh) / h,
                                                        (x + 1) * double(sw) / w, (y + 1) * double(sh) / h, 8);
                    const double got = Channel(out.Row(y)[x], 8);
                    difference += std::fabs(expected - got);
                    worst = std::max(worst, int(std::lround(std::fabs(expected - got))));
                }
            }
            EXPECT_LT(difference / (w * h), 0.6);
            EXPECT_LE(worst, 2);
        }
    }
}

TEST(Resampler, StretchingOntoAContextHonoursItsClipAndTellsRowOrderApart)
{
    // A bottom-up section read through its context comes out upright.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4; // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    CBitmapHandle upsideDown(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(upsideDown && bits);
    auto* rows = static_cast<DWORD*>(bits);
    for (int i = 0; i < 16; ++i)
        rows[i] = i < 8 ? 0x00C80000u : 0x000000C8u; // stored rows 0-1 (the bottom) red, the top blue
    CMemoryDC source(nullptr);
    CSelectObject selectSource(source.Get(), upsideDown.Get());
    void* targetBits = nullptr;
    CBitmapHandle target(CreateDIB32(nullptr, 8, 8, &targetBits));
    CMemoryDC targetDc(nullptr);
    CSelectObject selectTarget(targetDc.Get(), target.Get());
    PatBlt(targetDc.Get(), 0, 0, 8, 8, WHITENESS);
    // Only the left half may be drawn.
    CRegionHandle clip(CreateRectRgn(0, 0, 4, 8));
    SelectClipRgn(targetDc.Get(), clip.Get());
    ASSERT_TRUE(StretchBltSmooth(targetDc.Get(), 0, 0, 8, 8, source.Get(), 0, 0, 4, 4));
    GdiFlush();
    const auto* out = static_cast<const DWORD*>(targetBits);
    EXPECT_EQ(0xC8u, out[0] & 0xFFFFFF) << "top row blue";
    EXPECT_EQ(0xC80000u, out[7 * 8] & 0xFFFFFF) << "bottom row red";
    EXPECT_EQ(0xFFFFFFu, out[7] & 0xFFFFFF) << "right half outside the clip";
}

namespace {

// Pictures made here as a user's are: a photo's smooth shades with fine grain, shapes with hard
// edges, and text; top-down DIB sections, drawn by GDI where GDI draws them.
enum class Made { Photo, Shapes, Text };

CBitmapHandle MakePicture(Made kind, int w, int h)
{
    void* bits = nullptr;
    CBitmapHandle dib(CreateDIB32(nullptr, w, h, &bits));
    if (!dib || !bits)
        return dib;
    auto* p = static_cast<DWORD*>(bits);
    if (kind == Made::Photo) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double u = double(x) / w, v = double(y) / h;
                DWORD hash = DWORD(x) * 73856093u ^ DWORD(y) * 19349663u;
                hash ^= hash >> 13;
                hash *= 0x5BD1E995u;
                const int grain = int((hash >> 15) % 13) - 6;
                const int r = int(128 + 100 * std::sin(u * 5.0 + v * 2.0)) + grain;
                const int g = int(120 + 90 * std::cos(v * 4.0 - u * 1.5)) + grain;
                const int b = int(60 + 180 * u * v) + grain;
                p[size_t(y) * w + x] = 0xFF000000u | DWORD(std::clamp(r, 0, 255)) << 16 |
                                       DWORD(std::clamp(g, 0, 255)) << 8 | DWORD(std::clamp(b, 0, 255));
            }
        }
        return dib;
    }
    CMemoryDC dc(nullptr);
    CSelectObject select(dc.Get(), dib.Get());
    PatBlt(dc.Get(), 0, 0, w, h, WHITENESS);
    if (kind == Made::Shapes) {
        PatBlt(dc.Get(), w / 4, 0, w / 4, h, BLACKNESS); // the vertical edges the test follows
        CBrushHandle red(CreateSolidBrush(RGB(200, 0, 0)));
        CSelectObject selectRed(dc.Get(), red.Get());
        Ellipse(dc.Get(), w / 2 + 10, h / 4, w - 10, h - h / 4);
        CBrushHandle blue(CreateSolidBrush(RGB(0, 0, 180)));
        RECT band = {0, h * 3 / 4, w, h * 3 / 4 + 12};
        FillRect(dc.Get(), &band, blue.Get());
    } else {
        CGdiHandle<HFONT> font(CreateFontW(-h / 8, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                     NONANTIALIASED_QUALITY, 0, L"Tahoma"));
        CSelectObject selectFont(dc.Get(), font.Get());
        SetBkMode(dc.Get(), TRANSPARENT);
        const wchar_t* lines[] = {L"Quillory 1234567890", L"The quick brown fox", L"jumps over the lazy",
                                  L"dog: sharp glyphs."};
        for (int i = 0; i < 4; ++i)
            TextOutW(dc.Get(), 8, 8 + i * h / 5, lines[i], int(wcslen(lines[i])));
    }
    GdiFlush();
    // GDI leaves the fourth byte as it was: opaque, as a picture read from a file.
    for (size_t i = 0; i < size_t(w) * h; ++i)
        p[i] |= 0xFF000000u;
    return dib;
}

// Where a row's dark run starting left of x = from crosses half-way back to light, to a fraction
// of a pixel.
double EdgeAfter(const PixelView& view, int y, int from)
{
    const DWORD* row = view.Row(y);
    for (int x = from; x + 1 < view.width; ++x) {
        const int a = Channel(row[x], 8), b = Channel(row[x + 1], 8);
        if (a < 128 && b >= 128)
            return x + 0.5 + (128.0 - a) / (b - a);
    }
    return -1;
}

double BorderDifference(const PixelView& a, const PixelView& b)
{
    double sum = 0;
    int count = 0;
    auto add = [&](int x, int y) {
        for (int shift : {0, 8, 16})
            sum += std::abs(Channel(a.Row(y)[x], shift) - Channel(b.Row(y)[x], shift));
        count += 3;
    };
    for (int x = 0; x < a.width; ++x) {
        add(x, 0);
        add(x, a.height - 1);
    }
    for (int y = 0; y < a.height; ++y) {
        add(0, y);
        add(a.width - 1, y);
    }
    return sum / count;
}

} // namespace

// Each made picture shrunk and enlarged by our resampler and by GDI's HALFTONE: the two differ
// little inside and along the picture's own edges, and neither is moved against the other; the
// shapes' edges land where the scale puts them. (Wine's HALFTONE lines up the pictures' corners,
// which moves its picture by (scale - 1) / 2 pixels: the scales keep that under a third of one.)
TEST(Resampler, MadePicturesComeOutAsHalftoneGivesThem)
{
    constexpr int kWidth = 480, kHeight = 320;
    struct Case {
        Made kind;
        const char* name;
        double meanLimit;
    } cases[] = {{Made::Photo, "photo", 2.0}, {Made::Shapes, "shapes", 2.0}, {Made::Text, "text", 6.0}};
    for (const Case& c : cases) {
        CBitmapHandle picture = MakePicture(c.kind, kWidth, kHeight);
        ASSERT_TRUE(picture);
        for (const double factor : {0.62, 0.8, 1.25, 1.6}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << factor);
            const int w = int(kWidth * factor), h = int(kHeight * factor);
            CBitmapHandle ours(CreateDIB32(nullptr, w, h)), gdi(CreateDIB32(nullptr, w, h));
            ASSERT_TRUE(ours && gdi);
            ASSERT_TRUE(ResampleBitmap(picture.Get(), {0, 0, kWidth, kHeight}, ours.Get(), {0, 0, w, h}));
            ASSERT_TRUE(HalftoneStretch(picture.Get(), {0, 0, kWidth, kHeight}, gdi.Get(), w, h));
            const PixelView a = ViewOfDib(ours.Get()), b = ViewOfDib(gdi.Get());
            const double same = MeanDifference(a, b, 0, 0);
            EXPECT_LT(same, c.meanLimit);
            EXPECT_LT(BorderDifference(a, b), c.meanLimit * 2);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx || dy) {
                        EXPECT_LT(same, MeanDifference(a, b, dx, dy)) << "moved by " << dx << ", " << dy;
                    }
                }
            }
            if (c.kind == Made::Shapes) {
                // The black band's right edge, at half its height.
                const double expected = kWidth / 2 * double(w) / kWidth;
                const double mine = EdgeAfter(a, h / 8, 1), theirs = EdgeAfter(b, h / 8, 1);
                EXPECT_NEAR(expected, mine, 0.25);
                EXPECT_NEAR(theirs, mine, 0.5);
            }
        }
    }
}

// A logo on a transparent ground keeps its transparency at any size: its alpha comes out as
// HALFTONE resamples the same mask drawn in grey, and the hidden colour of the ground never tints
// the shapes' rims.
TEST(Resampler, MadePicturesKeepTheirAlpha)
{
    constexpr int kWidth = 480, kHeight = 320;
    CBitmapHandle picture = MakePicture(Made::Shapes, kWidth, kHeight);
    CBitmapHandle mask(CreateDIB32(nullptr, kWidth, kHeight));
    ASSERT_TRUE(picture && mask);
    PixelView view = ViewOfDib(picture.Get()), grey = ViewOfDib(mask.Get());
    // The white ground becomes transparent green (a colour no shape has); the mask is white where
    // the logo is opaque.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool ground = (view.Row(y)[x] & 0xFFFFFF) == 0xFFFFFF;
            if (ground)
                view.Row(y)[x] = 0x0000FF00u;
            grey.Row(y)[x] = ground ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    for (const double factor : {0.62, 1.6}) {
        SCOPED_TRACE(factor);
        const int w = int(kWidth * factor), h = int(kHeight * factor);
        CBitmapHandle ours(CreateDIB32(nullptr, w, h)), gdi(CreateDIB32(nullptr, w, h));
        ASSERT_TRUE(ResampleBitmap(picture.Get(), {0, 0, kWidth, kHeight}, ours.Get(), {0, 0, w, h},
                                   ResampleAlpha::Straight));
        ASSERT_TRUE(HalftoneStretch(mask.Get(), {0, 0, kWidth, kHeight}, gdi.Get(), w, h));
        const PixelView a = ViewOfDib(ours.Get()), b = ViewOfDib(gdi.Get());
        double alphaDifference = 0;
        int greenTint = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                alphaDifference += std::abs(Channel(a.Row(y)[x], 24) - Channel(b.Row(y)[x], 8));
                if (Channel(a.Row(y)[x], 24) > 0)
                    greenTint += Channel(a.Row(y)[x], 8) > 8;
            }
        }
        EXPECT_LT(alphaDifference / (w * h), 3.0);
        EXPECT_EQ(0, greenTint) << "pixels with the ground's hidden green";
        EXPECT_EQ(255, Channel(a.Row(h / 8)[w * 3 / 8], 24)) << "inside the black band";
        EXPECT_EQ(0, Channel(a.Row(h / 8)[w * 7 / 8], 24)) << "the ground";
    }
}
