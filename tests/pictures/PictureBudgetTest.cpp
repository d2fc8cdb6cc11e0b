// JPEG, PNG and GIF headers checked against the budgets before their decoder runs, the memory a
// kept picture may take, and paths that name devices instead of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "base/GdiHandles.h"
#include "engine/LabelLayout.h"
#include "engine/fixtures/EngineTestSupport.h"
#include "imaging/Picture.h"
#include "support/TestFiles.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"

namespace {

// Most significant byte first, as PNG stores its numbers: 13 is written as 00 00 00 0D.
void Big32(std::string& out, unsigned long v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// Low byte first, as GIF stores its numbers: 4000 is 0x0FA0 and becomes A0 0F. Bits above the
// sixteenth are dropped.
void Little16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// A real small JPEG whose frame header is made to claim another size.
std::string JpegClaiming(int width, int height)
{
    qytest::TempFolder folder;
    const std::wstring path = folder.File(L"small.jpg");
    if (!WriteGdiplusPicture(path, L"image/jpeg", 64, 48, RGB(250, 150, 0)))
        return std::string();
    std::string bytes = qytest::ReadFileBytes(path);
    // Walks the segments from behind the two-byte start marker, with i on the 0xFF that opens each
    // one. The bound keeps i + 8, the last byte patched below, inside the string.
    for (size_t i = 2; i + 9 < bytes.size();) {
        const BYTE marker = static_cast<BYTE>(bytes[i + 1]);
        const size_t length = (static_cast<BYTE>(bytes[i + 2]) << 8) | static_cast<BYTE>(bytes[i + 3]);
        // C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Height comes before width, each high byte first, behind the segment length and the
            // sample precision. A height of 9000 is 0x2328, stored as 23 28. The coded pixels stay
            // those of 64 x 48; only the claim changes.
            bytes[i + 5] = static_cast<char>(height >> 8);
            bytes[i + 6] = static_cast<char>(height & 0xFF);
            bytes[i + 7] = static_cast<char>(width >> 8);
            bytes[i + 8] = static_cast<char>(width & 0xFF);
            return bytes;
        }
        // The length counts its own two bytes but not the marker, hence the extra 2.
        i += 2 + length;
    }
    return std::string();
}

std::string PngHeader(unsigned long width, unsigned long height, int depth, int type)
{
    std::string out = "\x89PNG\r\n\x1a\n";
    Big32(out, 13);
    out += "IHDR";
    Big32(out, width);
    Big32(out, height);
    out += static_cast<char>(depth);
    out += static_cast<char>(type);
    out += std::string(3, '\0');
    Big32(out, 0); // the CRC: never reached
    out += std::string(64, 'x');
    return out;
}

// A GIF whose screen and frames are as given; the frames carry no pixels.
std::string Gif(unsigned width, unsigned height, int frames, unsigned frameWidth, unsigned frameHeight)
{
    std::string out = "GIF89a";
    Little16(out, width);
    Little16(out, height);
    // Screen flags without a global colour table, background index and pixel ratio. The length is
    // given because a plain literal would end at its first zero.
    out += std::string("\0\0\0", 3);
    for (int i = 0; i < frames; ++i) {
        // One frame: separator, position 0, 0, its size, flags with no local table, an LZW code
        // size of 2 and the zero that ends the data at once.
        out += ',';
        Little16(out, 0);
        Little16(out, 0);
        Little16(out, frameWidth);
        Little16(out, frameHeight);
        out += '\0';
        out += '\2';
        out += '\0';
    }
    out += ';';
    return out;
}

struct Refusal {
    const char* name;
    std::string bytes;
    PictureError error;
};

} // namespace

TEST(PictureBudget, HeadersOverTheBudgetOrBrokenAreRefusedBeforeDecoding)
{
    const std::string huge = JpegClaiming(12000, 9000);
    ASSERT_FALSE(huge.empty());
    // Some cases single out one limit. The 100000 x 1 PNG has few pixels, so its long side must be
    // enough to refuse it. The nine GIF frames add up to 144 million pixels though one has 16
    // million, and the 65535 x 65535 screen counts although its frame is a single pixel.
    const std::vector<Refusal> cases = {
        {"JPEG of 12000 x 9000", huge, kPictureTooLarge},
        {"JPEG of 60000 x 60000", JpegClaiming(60000, 60000), kPictureTooLarge},
        {"JPEG of height 0", JpegClaiming(64, 0), kPictureBroken},
        {"JPEG without a frame", std::string("\xFF\xD8\xFF\xD9", 4), kPictureBroken},
        {"JPEG cut in its first segment", huge.substr(0, 10), kPictureBroken},
        {"PNG of 20000 x 20000", PngHeader(20000, 20000, 8, 6), kPictureTooLarge},
        {"PNG of 7000 x 7000 at 16 bits", PngHeader(7000, 7000, 16, 2), kPictureTooLarge},
        {"PNG of 100000 x 1", PngHeader(100000, 1, 8, 0), kPictureTooLarge},
        {"PNG of 0 x 10", PngHeader(0, 10, 8, 2), kPictureBroken},
        {"PNG of depth 3", PngHeader(10, 10, 3, 2), kPictureBroken},
        {"PNG of colour type 5", PngHeader(10, 10, 8, 5), kPictureBroken},
        {"GIF with nine 4000 x 4000 frames", Gif(4000, 4000, 9, 4000, 4000), kPictureTooLarge},
        {"GIF of one screen of 65535 x 65535", Gif(65535, 65535, 1, 1, 1), kPictureTooLarge},
        {"GIF without a frame", Gif(10, 10, 0, 0, 0), kPictureBroken},
        {"GIF of 0 x 0", Gif(0, 0, 1, 1, 1), kPictureBroken},
        {"TIFF", std::string("II*\0\x08\0\0\0", 8) + std::string(100, '\0'), kPictureUnknownFormat},
        {"icon", std::string("\0\0\1\0\1\0", 6) + std::string(100, '\0'), kPictureUnknownFormat},
        {"text", "just some words, no picture", kPictureUnknownFormat},
        {"nothing", "", kPictureUnknownFormat},
    };
    pictest::RefusalCheck check;
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        check.ExpectRefused(c.bytes, c.error);
    }
    printf("slowest refusal of a hostile JPEG, PNG or GIF: %lu ms\n", static_cast<unsigned long>(check.Slowest()));

    // The header still tells its size to those who only ask.
    qytest::TempFolder folder;
    const std::wstring path = folder.File(L"claims.jpg");
    qytest::WriteFileBytes(path, huge);
    int w = 0, h = 0;
    ASSERT_TRUE(GetPictureFileSize(path.c_str(), &w, &h));
    EXPECT_EQ(12000, w);
    EXPECT_EQ(9000, h);
}

TEST(PictureBudget, PicturesWithinTheirHeadersStillLoad)
{
    // The same small JPEG unpatched, a PNG with transparency and a one-colour GIF, from memory.
    const std::string jpeg = JpegClaiming(64, 48);
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromMemory(jpeg.data(), jpeg.size())) << picture.LastError();
    EXPECT_EQ(64, picture.Width());
    EXPECT_EQ(48, picture.Height());

    qytest::TempFolder folder;
    qytest::TestImage image(40, 30);
    // Left half red at half alpha, right half fully transparent. All rows are alike, so the checks
    // hold whichever row comes first in memory.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.At(x, y) = x < 20 ? 0x80FF0000u : 0x00000000u;
    ASSERT_TRUE(image.SavePng(folder.File(L"alpha.png")));
    const std::string png = qytest::ReadFileBytes(folder.File(L"alpha.png"));
    ASSERT_TRUE(picture.LoadFromMemory(png.data(), png.size())) << picture.LastError();
    // Pixel 5 lies in the left half. Red must still read 0xFF beside an alpha of 0x80, so the
    // colours are kept unpremultiplied; premultiplied red would be 0x80.
    EXPECT_EQ(0x80u, picture.Bits()[5] >> 24);
    EXPECT_EQ(0xFFu, (picture.Bits()[5] >> 16) & 0xFF);
    EXPECT_EQ(0u, picture.Bits()[35] >> 24);

    ASSERT_TRUE(WriteSolidGif(folder.File(L"one.gif"), 12, 10, RGB(20, 200, 60)));
    ASSERT_TRUE(picture.Load(folder.File(L"one.gif").c_str())) << picture.LastError();
    EXPECT_EQ(0xFF14C83Cu, picture.Bits()[0]);
}

TEST(PictureBudget, APictureKeptWholeIsBoundedAndALargerOneIsKeptScaledDown)
{
    // 5000 x 4000 at 1 bpp (2.5 MB): 80 MB kept at its own size, left white and right black.
    qytest::TempFolder folder;
    pictest::BmpFile f;
    f.width = 5000;
    f.height = 4000;
    f.bitsPerPixel = 1;
    f.palette = {0xFFFFFF, 0x000000};
    // 5000 pixels at one bit take 625 bytes, padded to 628 because BMP rows end on a multiple of
    // four.
    std::vector<BYTE> row(628, 0);
    // The highest bit of a byte is its leftmost pixel: x = 2500 falls in byte 312 with mask 0x08.
    // A set bit picks palette entry 1, black.
    for (int x = 2500; x < 5000; ++x)
        row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    for (int y = 0; y < 4000; ++y)
        f.pixels.insert(f.pixels.end(), row.begin(), row.end());
    const std::wstring path = folder.File(L"wide.bmp");
    qytest::WriteFileBytes(path, pictest::MakeBmp(f));

    CPicture whole;
    EXPECT_FALSE(whole.Load(path.c_str()));
    EXPECT_EQ(kPictureTooLarge, whole.LastError());

    // Started only now, so the pixel bytes the test itself holds belong to the baseline.
    pictest::MemoryWatch memory;
    CPicture scaled;
    ASSERT_TRUE(scaled.Load(path.c_str(), 2000, 2000)) << scaled.LastError();
    // The width is the tighter side: 2000 / 5000 = 0.4, and 4000 x 0.4 = 1600 keeps the
    // proportions.
    EXPECT_EQ(2000, scaled.Width());
    EXPECT_EQ(1600, scaled.Height());
    EXPECT_EQ(5000, scaled.SourceWidth());
    EXPECT_EQ(4000, scaled.SourceHeight());
    // Middle row, near the left and right edges, far from the colour change at column 1000 where
    // scaling may blend.
    EXPECT_EQ(0xFFFFFFFFu, scaled.Bits()[800 * 2000 + 10]);
    EXPECT_EQ(0xFF000000u, scaled.Bits()[800 * 2000 + 1990]);
    // The kept 12.8 MB and a few rows: the source is never held.
    EXPECT_LT(memory.Stop(), (12u << 20) + (8u << 20));

    void* bits = nullptr;
    CBitmapHandle exact(LoadScaledByBands(path.c_str(), 500, 400, &bits));
    ASSERT_TRUE(exact);
    EXPECT_EQ(0xFFFFFFFFu, static_cast<DWORD*>(bits)[200 * 500 + 5]);
    EXPECT_EQ(nullptr, LoadScaledByBands(path.c_str(), 6000, 400, nullptr)); // never enlarged
}

TEST(PicturePaths, DevicesPipesAndConsolesAreNeverOpened)
{
    // A pipe that would make a read wait for ever: no client may connect to it.
    const wchar_t* const pipeName = L"\\\\.\\pipe\\quillory-picture-test";
    // Overlapped, so that the wait for a client below returns at once instead of blocking the
    // test.
    HANDLE pipe = CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1, 4096, 4096,
                                   0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, pipe);
    OVERLAPPED connect = {};
    connect.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const BOOL connected = ConnectNamedPipe(pipe, &connect);
    // Pending means that the pipe is listening and nobody has connected yet; without this the
    // final check would prove nothing.
    ASSERT_TRUE(!connected && GetLastError() == ERROR_IO_PENDING);

    // Device names in the forms a picture path may carry: with a device prefix, bare, behind a
    // folder and with a picture's extension. The pipe is the one whose opening can be observed.
    const wchar_t* const paths[] = {
        L"\\\\.\\COM1", L"CON", L"\\\\.\\PhysicalDrive0", L"NUL", L"C:\\pictures\\nul.png", L"COM1.jpg",
        L"\\\\?\\GLOBALROOT\\Device\\Null", L"\\\\.\\C:", L"CONIN$", pipeName,
    };
    CLabelLayout layout;
    for (const wchar_t* path : paths) {
        SCOPED_TRACE(qytest::ToUtf8(path));
        const DWORD start = GetTickCount();
        // A new object for each path, so the error cannot be left over from the one before.
        CPicture picture;
        EXPECT_FALSE(picture.Load(path, 100, 100));
        EXPECT_EQ(kPicturePathRefused, picture.LastError());
        int w = 0, h = 0;
        EXPECT_FALSE(GetPictureFileSize(path, &w, &h));
        EXPECT_EQ(nullptr, LoadScaledByBands(path, 10, 10, nullptr));
        EXPECT_FALSE(layout.LoadBackgroundImage(path, nullptr));
        EXPECT_LT(GetTickCount() - start, 30000u); // a watchdog: a device read would hang
    }
    // A wait of zero only looks at the event, which a connecting client would have signalled. A
    // timeout means that no load in the loop reached the pipe.
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(connect.hEvent, 0)) << "the pipe was opened";
    CancelIo(pipe);
    CloseHandle(connect.hEvent);
    CloseHandle(pipe);
}
