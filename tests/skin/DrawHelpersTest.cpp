// Premultiplied alpha, alpha drawing and the off-screen context, checked on small bitmaps.
#include "uikit/DrawHelpers.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A top-down 32-bit DIB section filled with the given 0xAARRGGBB pixels.
HBITMAP MakeBitmap32(int width, int height, const std::vector<uint32_t>& pixels)
{
    // If CreateDIB32 gives no bitmap or no pixel address, nothing is copied and the handle goes
    // back as it is, so callers check it with ASSERT_TRUE. The caller owns the handle and puts it
    // in a CScopedBitmap.
    void* bits = nullptr;
    HBITMAP bmp = CreateDIB32(nullptr, width, height, &bits);
    if (bmp && bits)
        memcpy(bits, pixels.data(), pixels.size() * 4);
    GdiFlush();
    return bmp;
}

// GetDIBits converts the bitmap's own rows to the layout asked for here, so the pixel at (x, y) is
// at out[y * width + x] whatever the source's row order.
std::vector<uint32_t> ReadBitmap32(HBITMAP bmp, int width, int height)
{
    std::vector<uint32_t> out(size_t(width) * height);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // The negative height asks for top-down rows. With a positive one the bottom row would come
    // first and the 3 x 2 test would compare swapped rows.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    CScopedWindowDC screen(nullptr);
    GetDIBits(screen, bmp, 0, height, out.data(), &bi, DIB_RGB_COLORS);
    return out;
}

// A second statement of the expected rule, apart from PremultiplyAlpha: alpha is kept and each
// colour byte is scaled by it. For 0x80FF8001, alpha is 128, red 255*128/255 = 0x80, green
// 128*128/255 = 0x40 and blue 0, which gives 0x80804000.
uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    // The product is at most 255 * 255 = 65025, so it cannot overflow, and the quotient is at most
    // 255, so it stays in its own byte when shifted back.
    auto ch = [&](int shift) { return (((argb >> shift) & 0xFF) * a / 255) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

} // namespace

TEST(PremultiplyAlphaTest, ChannelsBecomeByteTimesAlphaOver255Truncated)
{
    const std::vector<uint32_t> pixels = {
        0xFFFFFFFF, // alpha 255: unchanged
        0x00FFFFFF, // alpha 0: black
        0x80FF8001, // 255*128/255=128, 128*128/255=64 (64.25), 1*128/255=0
        0x7F030201, // 3*127/255=1 (1.49), 2*127/255=0, 1*127/255=0
        0xC8C8C8C8, // 200*200/255=156 (156.86, truncated not rounded)
        0x01FFFFFF, // 255*1/255=1
    };
    // MakeBitmap32 copies as many pixels as the vector holds, so width times height must match its
    // size: 3 x 2 for six pixels.
    CScopedBitmap bmp(MakeBitmap32(3, 2, pixels));
    ASSERT_TRUE(bmp);
    PremultiplyAlpha(bmp);
    const auto out = ReadBitmap32(bmp, 3, 2);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
    EXPECT_EQ(out[1], 0x00000000u);
    EXPECT_EQ(out[2], 0x80804000u);
    EXPECT_EQ(out[3], 0x7F010000u);
    EXPECT_EQ(out[4], 0xC89C9C9Cu);
    EXPECT_EQ(out[5], 0x01010101u);
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(out[i], Premultiplied(pixels[i])) << i;
}

TEST(PremultiplyAlphaTest, RowOrderKeptForBottomUpBitmaps)
{
    // A bottom-up DIB section: the first row in memory is the bottom row.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 1;
    // A positive height makes the section bottom-up.
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    CScopedBitmap bmp(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bmp);
    auto* px = static_cast<uint32_t*>(bits);
    // The two rows get different results, so a swap would show: half transparent white becomes
    // 255*128/255 = 0x80 in each channel, the opaque row stays as it is.
    px[0] = 0x80FFFFFF;
    px[1] = 0xFF102030;
    PremultiplyAlpha(bmp);
    // GDI may batch its calls, so they are flushed before the pixel memory is read directly.
    GdiFlush();
    EXPECT_EQ(px[0], 0x80808080u);
    EXPECT_EQ(px[1], 0xFF102030u);
}

TEST(PremultiplyAlphaTest, TwentyFourBitBitmapUnchanged)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    CScopedBitmap bmp(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bmp);
    // Two 3-byte pixels take 6 bytes and a DIB row is padded to a multiple of 4, so the row has 8
    // bytes and the comparison covers the padding too.
    const BYTE pattern[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    memcpy(bits, pattern, 8);
    PremultiplyAlpha(bmp);
    GdiFlush();
    EXPECT_EQ(0, memcmp(bits, pattern, 8));
    PremultiplyAlpha(nullptr); // nothing to do, nothing reported
}

TEST(DrawAlphaBitmapTest, BlendsPremultipliedPixelsOverTheTarget)
{
    // Target: 4 x 1 of 0x204060 (COLORREF order blue 0x60, green 0x40, red 0x20).
    CScopedBitmap target(MakeBitmap32(4, 1, {0x00204060, 0x00204060, 0x00204060, 0x00204060}));
    CScopedBitmap source(MakeBitmap32(2, 1, {0xFFFF0000, 0x80FFFFFF}));
    ASSERT_TRUE(target && source);
    PremultiplyAlpha(source);
    {
        // The scope ends the DC before the bitmap is read: GetDIBits requires that the bitmap is
        // not selected into a DC.
        CBitmapDC dc(nullptr, target);
        // Drawn at x = 1 and two pixels wide, the picture covers columns 1 and 2, which leaves one
        // untouched column on each side to show any spill.
        ASSERT_TRUE(DrawAlphaBitmap(dc, 1, 0, source));
        GdiFlush();
    }
    const auto out = ReadBitmap32(target, 4, 1);
    EXPECT_EQ(out[0] & 0xFFFFFF, 0x204060u); // left of the picture: untouched
    EXPECT_EQ(out[1] & 0xFFFFFF, 0xFF0000u); // opaque red replaces
    // Half transparent white: 128 + c x (255 - 128) / 255, within rounding.
    const uint32_t p = out[2];
    // Worked out, red is 128 + 15 = 143, green 128 + 31 = 159 and blue 128 + 47 = 175.
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128 + 0x20 * 127 / 255, 1);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 128 + 0x40 * 127 / 255, 1);
    EXPECT_NEAR(int(p & 0xFF), 128 + 0x60 * 127 / 255, 1);
    EXPECT_EQ(out[3] & 0xFFFFFF, 0x204060u); // right of the picture: untouched
}

TEST(MemDCTest, CopiesBackOnlyItsRectangleAtTheSamePlace)
{
    CScopedBitmap target(MakeBitmap32(8, 8, std::vector<uint32_t>(64, 0x00112233)));
    ASSERT_TRUE(target);
    {
        CBitmapDC dc(nullptr, target);
        {
            // The nested scopes fix the order: mem is destroyed before the dc it was built on, and
            // both are gone before the target is read.
            CMemDC mem(dc, 2, 3, 6, 7);
            ASSERT_TRUE(mem.GetSafeHdc());
            // Fill the whole off-screen bitmap; only (2,3)-(6,7) may reach the target.
            RECT all = {0, 0, 8, 8};
            CScopedBrush brush(CreateSolidBrush(RGB(0xAA, 0xBB, 0xCC)));
            FillRect(mem, &all, brush);
        }
        GdiFlush();
    }
    const auto out = ReadBitmap32(target, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Right and bottom are exclusive, so 4 x 4 = 16 of the 64 pixels change. RGB() puts
            // red in the low byte but a 32-bit DIB pixel has it in bits 16 to 23, hence 0xAABBCC
            // here.
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
            EXPECT_EQ(out[size_t(y) * 8 + x] & 0xFFFFFF, inside ? 0xAABBCCu : 0x112233u) << x << "," << y;
        }
}
