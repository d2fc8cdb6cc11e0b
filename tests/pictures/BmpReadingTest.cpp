// Our own BMP reader: every variant the files use decodes to the right pixels, and broken or
// oversized files are refused from their headers, fast and without memory growing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "imaging/Picture.h"
#include "support/TestFiles.h"
#include "support/TestProcess.h"

using pictest::BmpFile;
using pictest::MakeBmp;
using pictest::PackRows;

namespace {

// The odd width leaves part-filled bytes and rows that need padding: five pixels take 2.5 bytes at
// 4 bpp, and 15 bytes at 24 bpp, stored as 16.
constexpr int kW = 5;
constexpr int kH = 3;
// Channels of 0 or 255 only, so that 5- and 6-bit fields give them back exactly.
const DWORD kColours[16] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF,
                            0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0xC0C0C0, 0x404040};

// The pattern steps by 3 across and 5 down, so a flipped picture or a shifted row shows up as
// wrong colours. Pixel (2, 1) gives 11 of 16 colours, or 3 of 8.
int IndexAt(int x, int y, int colours)
{
    return (x * 3 + y * 5) % colours;
}

// count may be at most 16, the size of kColours.
std::vector<DWORD> Palette(int count)
{
    return std::vector<DWORD>(kColours, kColours + count);
}

// Rows of indices packed at bpp bits, high bits first.
std::vector<std::vector<BYTE>> IndexRows(int bpp, int colours)
{
    std::vector<std::vector<BYTE>> rows;
    for (int y = 0; y < kH; ++y) {
        // Rounds up to whole bytes: 5 pixels take 1 byte at 1 bpp, 3 at 4 bpp and 5 at 8 bpp.
        // Padding to four bytes is left to PackRows.
        std::vector<BYTE> row((kW * bpp + 7) / 8, 0);
        for (int x = 0; x < kW; ++x) {
            const int bit = x * bpp;
            // At 4 bpp, pixel 0 is shifted by 4 into the high half and pixel 1 by 0 into the low
            // half of the same byte. The OR relies on the row starting out as zeros.
            row[bit / 8] |= static_cast<BYTE>(IndexAt(x, y, colours) << (8 - bpp - bit % 8));
        }
        rows.push_back(row);
    }
    return rows;
}

// Rows of direct colours, each pixel written by put.
std::vector<std::vector<BYTE>> ColourRows(const std::function<void(std::vector<BYTE>&, DWORD, int)>& put,
                                          int colours = 8)
{
    std::vector<std::vector<BYTE>> rows;
    for (int y = 0; y < kH; ++y) {
        // The row starts empty and put appends as many bytes as its format needs. It also gets x,
        // from which some formats make a fourth byte.
        std::vector<BYTE> row;
        for (int x = 0; x < kW; ++x)
            put(row, kColours[IndexAt(x, y, colours)], x);
        rows.push_back(row);
    }
    return rows;
}

// Keeps the low eight bits of each value, so wider pixels must be split by the caller, low byte
// first.
void Bytes(std::vector<BYTE>& row, std::initializer_list<DWORD> values)
{
    for (DWORD v : values)
        row.push_back(static_cast<BYTE>(v));
}

// Colours are written as 0xRRGGBB, so red is in bits 16 to 23.
DWORD R(DWORD c)
{
    return (c >> 16) & 0xFF;
}
DWORD G(DWORD c)
{
    return (c >> 8) & 0xFF;
}
DWORD B(DWORD c)
{
    return c & 0xFF;
}

// Lists the pixels top row first with full alpha, whatever order the file stores its rows in. It
// uses the same IndexAt as the row builders, so both sides agree on the pattern.
std::vector<DWORD> Expected(int colours)
{
    std::vector<DWORD> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            out.push_back(0xFF000000u | kColours[IndexAt(x, y, colours)]);
    return out;
}

// The size checks come first because a failed ASSERT leaves this function before the loop can
// index past either buffer. It does not end the calling test, which goes on with its next
// statement.
void ExpectPixels(const CPicture& picture, const std::vector<DWORD>& expected, int width, int height)
{
    ASSERT_EQ(width, picture.Width());
    ASSERT_EQ(height, picture.Height());
    // Rows in Bits() follow each other without a gap, so pixel (x, y) is at y * width + x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(expected[y * width + x], picture.Bits()[y * width + x]) << std::hex << x << "," << y;
}

struct Variant {
    const char* name;
    BmpFile file;
    std::vector<DWORD> expected;
    int width = kW;
    int height = kH;
};

BmpFile Indexed(int bpp, int colours, bool topDown = false)
{
    BmpFile f;
    f.width = kW;
    // A negative height marks a file stored top row first. PackRows gets the same flag, and the
    // two must agree or the picture comes out upside down.
    f.height = topDown ? -kH : kH;
    f.bitsPerPixel = static_cast<WORD>(bpp);
    f.palette = Palette(colours);
    // 0 means a full table of 2 to the power of bpp entries, so the callers pass 2 colours for 1
    // bpp and 16 for 4 bpp.
    f.coloursUsed = bpp == 8 ? colours : 0; // a short table for 8 bits
    f.pixels = PackRows(IndexRows(bpp, colours), topDown);
    return f;
}

BmpFile Direct(int bpp, const std::function<void(std::vector<BYTE>&, DWORD, int)>& put, bool topDown = false)
{
    BmpFile f;
    f.width = kW;
    f.height = topDown ? -kH : kH;
    f.bitsPerPixel = static_cast<WORD>(bpp);
    f.pixels = PackRows(ColourRows(put), topDown);
    return f;
}

// A 5 x 3 RLE picture of the 16 colours from its codes.
BmpFile Rle(int bpp, std::vector<BYTE> codes)
{
    BmpFile f;
    f.width = kW;
    f.height = kH;
    f.bitsPerPixel = static_cast<WORD>(bpp);
    // Compression 1 is RLE8 and 2 is RLE4.
    f.compression = bpp == 8 ? 1 : 2;
    f.palette = Palette(16);
    f.pixels = std::move(codes);
    // Taken from f.pixels, because codes has been moved from by now.
    f.imageSize = static_cast<DWORD>(f.pixels.size());
    return f;
}

// Rows are given top first, the reverse of the order in which the RLE codes write them.
std::vector<DWORD> FromIndices(const std::vector<std::vector<int>>& rows)
{
    std::vector<DWORD> out;
    for (const auto& row : rows)
        for (int index : row)
            out.push_back(0xFF000000u | kColours[index]);
    return out;
}

std::vector<Variant> Variants()
{
    std::vector<Variant> v;
    v.push_back({"1 bpp", Indexed(1, 2), Expected(2)});
    v.push_back({"4 bpp", Indexed(4, 16), Expected(16)});
    v.push_back({"8 bpp, 16 colours", Indexed(8, 16), Expected(16)});
    v.push_back({"8 bpp top-down", Indexed(8, 16, true), Expected(16)});
    const auto bgr = [](std::vector<BYTE>& row, DWORD c, int) { Bytes(row, {B(c), G(c), R(c)}); };
    v.push_back({"24 bpp", Direct(24, bgr), Expected(8)});
    v.push_back({"24 bpp top-down", Direct(24, bgr, true), Expected(8)});
    // The fourth byte of plain 32-bit rows is not alpha.
    v.push_back({"32 bpp", Direct(32, [](std::vector<BYTE>& row, DWORD c, int x) { Bytes(row, {B(c), G(c), R(c), x * 40u}); }),
                 Expected(8)});
    v.push_back({"16 bpp 5-5-5", Direct(16, [](std::vector<BYTE>& row, DWORD c, int) {
                     // Yellow, 0xFFFF00, becomes 31 in both the red and the green field: 0x7FE0,
                     // stored as E0 7F.
                     const DWORD p = ((R(c) >> 3) << 10) | ((G(c) >> 3) << 5) | (B(c) >> 3);
                     Bytes(row, {p & 0xFF, p >> 8});
                 }),
                 Expected(8)});
    {
        BmpFile f = Direct(16, [](std::vector<BYTE>& row, DWORD c, int) {
            // Green keeps six bits here, so yellow becomes 0xFFE0.
            const DWORD p = ((R(c) >> 3) << 11) | ((G(c) >> 2) << 5) | (B(c) >> 3);
            Bytes(row, {p & 0xFF, p >> 8});
        });
        // Compression 3 means that the masks say where each channel lies.
        f.compression = 3;
        f.masks[0] = 0xF800;
        f.masks[1] = 0x07E0;
        f.masks[2] = 0x001F;
        v.push_back({"16 bpp 5-6-5 bit fields after the header", f, Expected(8)});
        // The list holds a copy of f, so the variant added above keeps its own header size.
        f.headerSize = 52;
        v.push_back({"16 bpp 5-6-5 bit fields in a 52-byte header", f, Expected(8)});
    }
    {
        // Red in the low byte: the masks decide, not the byte order.
        BmpFile f = Direct(32, [](std::vector<BYTE>& row, DWORD c, int) { Bytes(row, {R(c), G(c), B(c), 0}); });
        f.compression = 3;
        f.masks[0] = 0x000000FF;
        f.masks[1] = 0x0000FF00;
        f.masks[2] = 0x00FF0000;
        v.push_back({"32 bpp bit fields, red first", f, Expected(8)});
    }
    {
        // Alpha grows with x: 0, 0x30, 0x60, 0x90 and 0xC0.
        BmpFile f = Direct(32, [](std::vector<BYTE>& row, DWORD c, int x) { Bytes(row, {B(c), G(c), R(c), 0x30u * x}); });
        f.headerSize = 124;
        f.compression = 3;
        f.masks[0] = 0x00FF0000;
        f.masks[1] = 0x0000FF00;
        f.masks[2] = 0x000000FF;
        f.masks[3] = 0xFF000000;
        std::vector<DWORD> expected;
        // The colour is expected unchanged beside its alpha, not multiplied by it: pixel (2, 0) is
        // 0x60FF00FF, and a fully transparent pixel keeps its colour.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                expected.push_back((0x30u * x << 24) | kColours[IndexAt(x, y, 8)]);
        v.push_back({"32 bpp with alpha, version 5 header", f, expected});
    }
    {
        BmpFile f = Direct(24, bgr);
        f.headerSize = 108;
        v.push_back({"24 bpp, version 4 header", f, Expected(8)});
        f.headerSize = 12;
        v.push_back({"24 bpp, OS/2 header", f, Expected(8)});
        BmpFile i = Indexed(8, 16);
        i.headerSize = 12;
        i.coloursUsed = 0;
        i.palette = Palette(16); // three bytes an entry, 16 of 256: the rest of the table is black
        v.push_back({"8 bpp, OS/2 header", i, Expected(16)});
    }
    // Bottom row first: a literal run, a line end, a run, a line end, three short runs, the end.
    v.push_back({"RLE8", Rle(8, {0, 5, 5, 6, 7, 8, 9, 0, 0, 0, 5, 4, 0, 0, 3, 1, 1, 2, 1, 3, 0, 1}),
                 FromIndices({{1, 1, 1, 2, 3}, {4, 4, 4, 4, 4}, {5, 6, 7, 8, 9}})});
    {
        // A delta skips to the next row; the end code leaves the rest: the first colour of the table.
        BmpFile f = Rle(8, {2, 5, 0, 2, 2, 1, 1, 6, 0, 1});
        f.imageSize = 0; // the rest of the file
        // A background other than black tells pixels filled from the table apart from memory that
        // is merely zero.
        f.palette[0] = 0x123456;
        const DWORD bg = 0xFF123456;
        const DWORD c5 = 0xFF000000u | kColours[5], c6 = 0xFF000000u | kColours[6];
        v.push_back({"RLE8 with a delta and an early end", f,
                     {bg, bg, bg, bg, bg, bg, bg, bg, bg, c6, c5, c5, bg, bg, bg}});
    }
    // RLE4 runs alternate between two colours: 5, 0x12 gives 1 2 1 2 1. The literal of three
    // pixels fills two bytes, 0x34 and 0x50, whose last half is unused; two bytes are even
    // already, so no padding follows.
    v.push_back({"RLE4", Rle(4, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0x66, 0, 0, 5, 0x77, 0, 1}),
                 FromIndices({{7, 7, 7, 7, 7}, {3, 4, 5, 6, 6}, {1, 2, 1, 2, 1}})});
    return v;
}

} // namespace

TEST(BmpReading, EveryVariantDecodesToItsPixels)
{
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        const std::string bytes = MakeBmp(v.file);
        CPicture picture;
        // A failed load ends the whole test here, as later checks would have no picture to look
        // at.
        ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size())) << picture.LastError();
        ExpectPixels(picture, v.expected, v.width, v.height);
        // The source height is positive for top-down files too.
        EXPECT_EQ(kW, picture.SourceWidth());
        EXPECT_EQ(kH, picture.SourceHeight());
    }
}

TEST(BmpReading, AFileReadsAsItsBytesDoAcrossManyBuffers)
{
    // 700 x 300 RLE8 of literal runs and runs, read through the file in many pieces.
    const int w = 700, h = 300;
    BmpFile f;
    f.width = w;
    f.height = h;
    f.bitsPerPixel = 8;
    f.compression = 1;
    f.palette = Palette(16);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w;) {
            // Runs are 200 or 7 pixels long, cut at the end of the row, so a count fits into one
            // byte.
            const int n = std::min(w - x, (x + y) % 2 ? 200 : 7);
            // Literals need at least three pixels: after a zero byte, the counts 0, 1 and 2 mean
            // line end, end of picture and delta. Shorter pieces are therefore written as runs.
            if (n >= 3 && (x / 7 + y) % 3) {
                f.pixels.push_back(0);
                f.pixels.push_back(static_cast<BYTE>(n));
                for (int i = 0; i < n; ++i)
                    f.pixels.push_back(static_cast<BYTE>((x + i + y) % 16));
                // Pads an odd literal to an even number of bytes; without it the reader would take
                // the next code from the wrong position.
                if (n & 1)
                    f.pixels.push_back(0);
            } else {
                f.pixels.push_back(static_cast<BYTE>(n));
                f.pixels.push_back(static_cast<BYTE>(y % 16));
            }
            x += n;
        }
        // Ends the row. No end-of-picture code follows the last one, so the data simply stops
        // after the final line end, and the file must still load.
        f.pixels.push_back(0);
        f.pixels.push_back(0);
    }
    const std::string bytes = MakeBmp(f);
    ASSERT_GT(bytes.size(), 128u * 1024); // more than two of the reader's buffers
    qytest::TempFolder folder;
    const std::wstring path = folder.File(L"big.bmp");
    qytest::WriteFileBytes(path, bytes);
    CPicture fromFile, fromMemory;
    ASSERT_TRUE(fromFile.Load(path.c_str())) << fromFile.LastError();
    ASSERT_TRUE(fromMemory.LoadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(w, fromFile.Width());
    ASSERT_EQ(h, fromFile.Height());
    // The two loads are compared byte for byte, four bytes a pixel.
    EXPECT_EQ(0, memcmp(fromFile.Bits(), fromMemory.Bits(), static_cast<size_t>(w) * h * 4));
    // The file's last row is the top one and starts with a literal (299 + 0) % 16; its first row
    // is the bottom one and starts with a run of colour 0.
    EXPECT_EQ(0xFF000000u | kColours[299 % 16], fromFile.Bits()[0]);
    EXPECT_EQ(0xFF000000u | kColours[0], fromFile.Bits()[static_cast<size_t>(h - 1) * w]);
    // Decoded scaled down from the file, each target pixel the average of its source box.
    CPicture scaled;
    // A tenth of the size each way, so a target pixel covers a box of 10 x 10 source pixels.
    // SourceWidth still reports the file's 700.
    ASSERT_TRUE(scaled.Load(path.c_str(), 70, 30));
    EXPECT_EQ(70, scaled.Width());
    EXPECT_EQ(30, scaled.Height());
    EXPECT_EQ(w, scaled.SourceWidth());
}

namespace {

struct Hostile {
    const char* name;
    std::string bytes;
    PictureError error;
};

BmpFile Rle8(std::vector<BYTE> codes)
{
    return Rle(8, std::move(codes));
}

// The number of pixel bytes is chosen apart from the size, so a header can claim far more than the
// file holds. Depths up to 8 bits get a table of two colours.
BmpFile Plain(LONG width, LONG height, WORD bpp, size_t pixelBytes)
{
    BmpFile f;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = bpp;
    if (bpp <= 8)
        f.palette = Palette(2);
    f.pixels.assign(pixelBytes, 0x5A);
    return f;
}

std::vector<Hostile> HostileBmps()
{
    std::vector<Hostile> h;
    // One pixel more than the row of five holds.
    h.push_back({"RLE8 run past the row", MakeBmp(Rle8({6, 1, 0, 1})), kPictureBroken});
    h.push_back({"RLE8 literal past the row", MakeBmp(Rle8({3, 1, 0, 3, 1, 2, 3, 0, 0, 1})), kPictureBroken});
    // After one pixel in the bottom row, the delta goes up five rows in a picture of three.
    h.push_back({"RLE8 delta past the image", MakeBmp(Rle8({1, 1, 0, 2, 0, 5, 1, 1, 0, 1})), kPictureBroken});
    h.push_back({"RLE8 delta past the row", MakeBmp(Rle8({0, 2, 6, 0, 0, 1})), kPictureBroken});
    // Three full rows, each with its line end, and then one more pixel for a fourth row.
    h.push_back({"RLE8 writing above the last row",
                 MakeBmp(Rle8({5, 1, 0, 0, 5, 1, 0, 0, 5, 1, 0, 0, 1, 1, 0, 1})), kPictureBroken});
    // Two of the three rows, and the data stops without an end code.
    h.push_back({"RLE8 ending before its last row", MakeBmp(Rle8({5, 1, 0, 0, 5, 2})), kPictureBroken});
    {
        BmpFile f = Rle8({5, 1, 0, 1});
        f.imageSize = 5000; // more than the file holds
        h.push_back({"RLE8 data larger than the file", MakeBmp(f), kPictureBroken});
        // Set back to 0 so that the data size is no longer at fault and the negative height is
        // left as the reason.
        f.imageSize = 0;
        f.height = -kH;
        h.push_back({"RLE8 top-down", MakeBmp(f), kPictureBroken});
    }
    // 5 x 3 at 24 bits needs 3 rows of 16 bytes: two are there.
    h.push_back({"short 24-bit", MakeBmp(Plain(kW, kH, 24, 32)), kPictureBroken});
    // 65536 x 65536 is 2 to the power of 32, which becomes 0 in 32-bit arithmetic.
    h.push_back({"65536 x 65536 at 1 bpp", MakeBmp(Plain(65536, 65536, 1, 4096)), kPictureTooLarge});
    // The rows would need only about 50 MB in the file, but 400 million pixels take 1.6 GB at four
    // bytes each.
    h.push_back({"20000 x 20000 at 1 bpp", MakeBmp(Plain(20000, 20000, 1, 4096)), kPictureTooLarge});
    h.push_back({"8388640 x 16 at 24 bpp", MakeBmp(Plain(8388640, 16, 24, 4096)), kPictureTooLarge});
    // INT_MIN has no positive counterpart in an int, so it cannot simply be negated to get the
    // number of rows.
    h.push_back({"height INT_MIN", MakeBmp(Plain(1, INT_MIN, 24, 64)), kPictureTooLarge});
    h.push_back({"width 0", MakeBmp(Plain(0, 1, 24, 64)), kPictureBroken});
    h.push_back({"height 0", MakeBmp(Plain(1, 0, 24, 64)), kPictureBroken});
    // One field of a good 5 x 3 24-bit file changed at a time.
    const struct {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(BmpFile&);
    } changes[] = {
        {"pixels inside the header", [](BmpFile& f) { f.bitsOffset = 20; }},
        {"unknown header size", [](BmpFile& f) { f.headerSize = 64; }},
        {"two planes", [](BmpFile& f) { f.planes = 2; }},
        {"a PNG inside", [](BmpFile& f) { f.compression = 5; }},
        {"a JPEG inside", [](BmpFile& f) { f.compression = 4; }},
        {"2 bits per pixel", [](BmpFile& f) { f.bitsPerPixel = 2; }},
        {"a mask in two pieces",
         [](BmpFile& f) {
             f.bitsPerPixel = 32;
             f.compression = 3;
             // The set bits form two groups with a gap between them, so they do not describe one
             // channel value.
             f.masks[0] = 0x00FF00FF;
             f.masks[1] = 0x0000FF00;
         }},
        {"a 16-bit mask above 16 bits",
         [](BmpFile& f) {
             f.bitsPerPixel = 16;
             f.compression = 3;
             // Bits 16 to 20 lie outside a 16-bit pixel.
             f.masks[0] = 0x001F0000;
         }},
    };
    for (const auto& c : changes) {
        // A new file for each change, so the changes do not add up. 48 bytes are three rows of 16,
        // just what the size needs.
        BmpFile f = Plain(kW, kH, 24, 48);
        c.change(f);
        h.push_back({c.name, MakeBmp(f), kPictureBroken});
    }
    {
        BmpFile f = Plain(kW, kH, 24, 48);
        f.bitsOffset = 1 << 20;
        std::string beyond = MakeBmp(f);
        // Cuts the file to 200 bytes, far short of the pixel offset of 1048576.
        beyond.resize(200);
        h.push_back({"pixels past the end", beyond, kPictureBroken});
    }
    // Headers of small mutated files that once escaped the loader as exceptions, wrote past a
    // buffer or took hundreds of megabytes: huge sizes over a few bytes of pixels.
    const auto sized = [](BmpFile f, LONG width, LONG height) {
        // f is a copy, so the size can be changed here without touching the caller's file.
        f.width = width;
        f.height = height;
        return MakeBmp(f);
    };
    // The width is 2 to the power of 30 plus 16; four bytes a pixel would wrap to a row of only 64
    // bytes in 32 bits.
    h.push_back({"RLE8 of 1073741840 x 8", sized(Rle8({5, 1, 0, 1}), 1073741840, 8), kPictureTooLarge});
    h.push_back({"RLE8 of 134217744 x 8", sized(Rle8({5, 1, 0, 1}), 134217744, 8), kPictureTooLarge});
    h.push_back({"RLE4 of 8388624 x 8", sized(Rle(4, {5, 0x12, 0, 1}), 8388624, 8), kPictureTooLarge});
    h.push_back({"RLE4 of 536870928 x 520", sized(Rle(4, {5, 0x12, 0, 1}), 536870928, 520), kPictureTooLarge});
    // 32 bytes a row times 134217736 rows wraps to 256 in 32 bits, exactly the number of pixel
    // bytes given, so a wrapped size would seem to fit. The 32 bpp case below does the same with
    // 512.
    h.push_back({"16 bpp of 16 x 134217736", sized(Plain(1, 1, 16, 256), 16, 134217736), kPictureTooLarge});
    h.push_back({"32 bpp of 16 x -134217736", sized(Plain(1, 1, 32, 512), 16, -134217736), kPictureTooLarge});
    h.push_back({"1 bpp of 16777232 x -8", sized(Plain(1, 1, 1, 32), 16777232, -8), kPictureTooLarge});
    h.push_back({"32 bpp of 3473424 x -8", sized(Plain(1, 1, 32, 70000), 3473424, -8), kPictureTooLarge});
    {
        BmpFile f = Rle8({5, 1, 0, 1});
        // The colour count is as false as the size: at four bytes an entry the table alone would
        // take over 1 GB.
        f.coloursUsed = 268435472;
        h.push_back({"RLE8 of 524304 x 524296 claiming 268435472 colours", sized(f, 524304, 524296), kPictureTooLarge});
        BmpFile masks = Plain(1, 1, 32, 512);
        masks.compression = 3;
        // The masks are valid, which leaves the size as the reason for refusal.
        masks.masks[0] = 0x00FF0000;
        masks.masks[1] = 0x0000FF00;
        masks.masks[2] = 0x000000FF;
        h.push_back({"32 bpp bit fields of 16711696 x 8", sized(masks, 16711696, 8), kPictureTooLarge});
    }
    const std::string good = MakeBmp(Plain(kW, kH, 24, 48));
    // One byte short of the 14-byte file header. The next two stop right after it and 16 bytes
    // into the 40-byte info header.
    h.push_back({"13 bytes", good.substr(0, 13), kPictureBroken});
    h.push_back({"a file header only", good.substr(0, 14), kPictureBroken});
    h.push_back({"half an info header", good.substr(0, 30), kPictureBroken});
    return h;
}

} // namespace

TEST(BmpReading, BrokenAndOversizedFilesAreRefusedFastWithoutMemoryGrowing)
{
    // One checker serves all the files, so that Slowest covers the whole list.
    pictest::RefusalCheck check;
    for (const Hostile& h : HostileBmps()) {
        SCOPED_TRACE(h.name);
        check.ExpectRefused(h.bytes, h.error);
    }
    printf("slowest refusal of a hostile BMP: %lu ms\n", static_cast<unsigned long>(check.Slowest()));
}
