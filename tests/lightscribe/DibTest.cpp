// Label bitmaps: the section's layout, copies in both row orders, and the BMP reader's refusals.
#include <cstring>

#include "lightscribe/LsFixture.h"
#include "output/DibStatic.h"

TEST(Dib, SectionLayoutAndTheFourValuesForThePrintManager)
{
    // Rows are padded to four bytes: 1 pixel at 24 bits takes 3 bytes and gives a stride of 4, 3
    // pixels take 9 and give 12, while 2336 pixels take 7008 and need no padding. The height of -4
    // asks for a top-down section: its sign must survive in the header, while the image size
    // counts 4 rows.
    struct Case {
        int width, height, bits, stride;
    } cases[] = {{1, 1, 24, 4}, {3, 2, 24, 12}, {5, -4, 32, 20}, {2336, 2336, 24, 7008}};
    for (const Case& c : cases) {
        CDib dib;
        ASSERT_TRUE(dib.Create(c.width, c.height, c.bits)) << c.width;
        EXPECT_EQ(dib.GetStride(), c.stride) << c.width;
        EXPECT_EQ(dib.GetAbsHeight(), c.height < 0 ? -c.height : c.height);
        EXPECT_EQ(dib.GetImageSize(), c.stride * dib.GetAbsHeight());
        // The 40-byte header plus the one 4-byte colour entry that BITMAPINFO declares.
        EXPECT_EQ(dib.GetInfoSize(), 44);
        const BITMAPINFOHEADER& h = dib.GetInfo()->bmiHeader;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(h.biHeight, c.height);
        EXPECT_NE(dib.GetBits(), nullptr);
    }
    EXPECT_TRUE(CDib().IsKindOf(RUNTIME_CLASS(CDib)));
    EXPECT_STREQ(CDib().GetRuntimeClass()->m_lpszClassName, "CDib");
}

TEST(Dib, CreateAgainReplacesTheSectionAndRefusesEmptySizes)
{
    CDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 24));
    // The resolution marks the first section's header: reading 0 after the second Create shows
    // that the header was built afresh.
    dib.SetResolution(23740, 23740);
    ASSERT_TRUE(dib.Create(8, 2, 32));
    EXPECT_EQ(dib.GetWidth(), 8);
    EXPECT_EQ(dib.GetInfo()->bmiHeader.biXPelsPerMeter, 0);
    // A refused Create also drops the 8 x 2 section made before it, so the old image does not
    // survive the failure.
    EXPECT_FALSE(dib.Create(0, 5, 24));
    EXPECT_EQ(dib.GetBitmap(), nullptr);
}

// A drawing copied into a bottom-up and a top-down section keeps its top at the top.
TEST(Dib, CopyFromKeepsTheOrientationOfBothRowOrders)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a 1 x 1 monochrome bitmap, and one
    // compatible with that would lose the red.
    HBITMAP source = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, source);
    RECT all = {0, 0, 20, 20}, top = {0, 0, 20, 5};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &all, white);
    FillRect(memory, &top, red);
    for (int height : {20, -20}) {
        CDib dib;
        ASSERT_TRUE(dib.Create(20, height, 24));
        ASSERT_TRUE(dib.CopyFrom(memory, POINT{0, 0}, all));
        // Red covers rows 0 to 4. Were the copy upside down, y = 2 would show source row 17, which
        // is white, and y = 15 would show row 4, which is red.
        EXPECT_EQ(DibPixel(dib, 10, 2), (Rgb{255, 0, 0})) << height;
        EXPECT_EQ(DibPixel(dib, 10, 15), (Rgb{255, 255, 255})) << height;
    }
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(source);
    DeleteObject(white);
    DeleteObject(red);
    DeleteDC(memory);
}

TEST(Dib, StretchToScalesTheWholeImage)
{
    CDib dib;
    FillQuadrants(dib, 8);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    // The negative height makes the target top-down, so picture row y is memory row y. At 32 bits
    // a row is 40 * 4 = 160 bytes without padding, which the offset in the lambda below counts on.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, target);
    ASSERT_TRUE(dib.StretchTo(memory, RECT{0, 0, 8, 8}, RECT{0, 0, 40, 40}));
    // GDI may batch drawing calls; the flush completes the stretch before the section's memory is
    // read directly.
    GdiFlush();
    auto pixel = [&](int x, int y) {
        const BYTE* p = static_cast<BYTE*>(bits) + (y * 40 + x) * 4;
        return Rgb{p[2], p[1], p[0]};
    };
    // Each source pixel becomes a 5 x 5 block, so (5, 5) comes from source pixel (1, 1) and (35,
    // 35) from (7, 7), away from the borders between the quadrants.
    EXPECT_EQ(pixel(5, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(35, 5), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(5, 35), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(35, 35), (Rgb{255, 255, 255}));
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
}

class BmpReader : public testing::Test {
protected:
    // Turns a load into text: the exception's message, or an empty string when the file was
    // accepted. Each call overwrites the same file and loads into the same m_dib, so later checks
    // see the outcome of the last call.
    std::string LoadError(const std::vector<BYTE>& bytes)
    {
        const std::wstring path = m_folder.File(L"test.bmp");
        WriteBytes(path, bytes);
        try {
            m_dib.Load(path.c_str());
        } catch (const CBmpReadError& error) {
            return error.what();
        }
        return "";
    }
    qytest::TempFolder m_folder;
    CDib m_dib;
};

TEST_F(BmpReader, RefusesBrokenFilesWithTheirMessage)
{
    std::vector<BYTE> wrongMagic = MakeBmp(40, 2, 2, 24);
    wrongMagic[0] = 'X';
    std::vector<BYTE> shortOffset = MakeBmp(40, 2, 2, 24);
    // Byte 10 is the low byte of bfOffBits. The value 53 leaves 39 bytes for an info header that
    // needs 40.
    shortOffset[10] = 14 + 39; // bits offset inside the info header
    std::vector<BYTE> shortHeader = MakeBmp(40, 2, 2, 24);
    // The offset now claims a 108-byte header, but only 60 bytes follow the file header. The 2 x 2
    // image made a file of 70 bytes, so the resize to 74 adds four zeros.
    shortHeader[10] = 14 + 108; // more header than the file holds
    shortHeader.resize(14 + 60);
    std::vector<BYTE> thirteen = MakeBmp(40, 1, 1, 24);
    // One byte less than the 14-byte file header.
    thirteen.resize(13);
    std::vector<BYTE> truncated = MakeBmp(40, 4, 4, 24);
    // 54 header bytes and 4 rows of 12 make 102, so at 101 a single pixel byte is lacking.
    truncated.resize(truncated.size() - 1);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        const char* message;
    } cases[] = {
        {"13 bytes", thirteen, "Not a bitmap: wrong header size"},
        {"magic", wrongMagic, "Not a bitmap: wrong file magic number"},
        {"offset", shortOffset, "Header too short"},
        {"short header", shortHeader, "Header too short"},
        {"124-byte header", MakeBmp(124, 2, 2, 24), "Not a supported bitmap:  wrong header size"},
        {"planes", MakeBmp(40, 2, 2, 24, BI_RGB, 2), "Not a supported bitmap:  too many planes"},
        {"rle", MakeBmp(40, 2, 2, 8, BI_RLE8), "Unsupported compression option"},
        {"truncated bits", truncated, "incomplete bitmap"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.bytes), c.message) << c.name;
    // A refused file leaves no image behind.
    LoadError(truncated);
    EXPECT_EQ(m_dib.GetBitmap(), nullptr);
}

TEST_F(BmpReader, MissingFileFailsToOpen)
{
    // EXPECT_THROW would check the type alone; the catch also compares the message, and FAIL
    // covers a load that does not throw.
    try {
        m_dib.Load(m_folder.File(L"absent.bmp").c_str());
        FAIL() << "no exception";
    } catch (const CBmpReadError& error) {
        EXPECT_STREQ(error.what(), "File open failed");
    }
}

TEST_F(BmpReader, ReadsBitmapV4AndTopDownFilesWithRowsAsStored)
{
    for (int height : {3, -3}) {
        ASSERT_EQ(LoadError(MakeBmp(108, 1, height, 24)), "") << height;
        // The section keeps the file's 108-byte header, unlike the 44 bytes reported after Create.
        EXPECT_EQ(m_dib.GetInfoSize(), 108);
        EXPECT_EQ(m_dib.GetHeight(), height);
        EXPECT_EQ(m_dib.GetStride(), 4);
        EXPECT_EQ(m_dib.GetImageSize(), 12);
        // The file's rows land in the section's memory unchanged.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_dib.GetBits()[i * 4], i + 1) << height;
        // Top of the picture: the last stored row bottom-up, the first top-down.
        EXPECT_EQ(DibPixel(m_dib, 0, 0).b, height > 0 ? 3 : 1);
    }
}

TEST_F(BmpReader, ReadsWhatTheSectionItselfHolds)
{
    CDib source;
    // Six pixels take 18 bytes, padded to 20, so the round trip also covers rows with padding.
    FillQuadrants(source, 6);
    const std::wstring path = m_folder.File(L"section.bmp");
    WriteDibFile(path, source);
    ASSERT_NO_THROW(m_dib.Load(path.c_str()));
    EXPECT_EQ(DibPixel(m_dib, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(DibPixel(m_dib, 5, 5), (Rgb{255, 255, 255}));
}

TEST_F(BmpReader, DibStaticLoadPassesReadErrorsOn)
{
    CDibStatic picture;
    const std::wstring path = m_folder.File(L"bad.bmp");
    // Ten bytes are fewer than the file header needs. The same control then loads a good file from
    // the same path, so a failed load must leave it usable.
    WriteBytes(path, std::vector<BYTE>(10, 0));
    EXPECT_THROW(picture.Load(path.c_str()), CBmpReadError);
    WriteBytes(path, MakeBmp(40, 2, 2, 24));
    EXPECT_NO_THROW(picture.Load(path.c_str()));
    EXPECT_EQ(picture.GetDib().GetWidth(), 2);
}

// The picture control as the preview shows it: the whole image stretched over the control.
TEST_F(BmpReader, DibStaticPaintsTheImageOverItsClientArea)
{
    CDib source;
    FillQuadrants(source, 8);
    const std::wstring path = m_folder.File(L"quadrants.bmp");
    WriteDibFile(path, source);
    // The colours are read from the real screen, so the popup is topmost to stay above ordinary
    // windows. It has no frame, so its client area starts at (40, 40), the offset the lambda below
    // adds.
    HWND popup = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 120, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 120, 100, popup, nullptr, nullptr,
                                 nullptr);
    CDibStatic picture;
    ASSERT_TRUE(picture.SubclassWindow(child));
    ASSERT_NO_THROW(picture.Load(path.c_str()));
    RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    const DWORD until = GetTickCount() + 300;
    // Handles pending messages for about 300 ms, which gives the window time to reach the screen
    // before its pixels are read.
    while (GetTickCount() < until) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
    HDC screen = GetDC(nullptr);
    auto at = [&](int x, int y) {
        const COLORREF c = GetPixel(screen, 40 + x, 40 + y);
        return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    // The 8 x 8 image fills 120 x 100, so the quadrants meet at (60, 50), well away from the four
    // sampled points.
    EXPECT_EQ(at(10, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(110, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(10, 90), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(110, 90), (Rgb{255, 255, 255}));
    ReleaseDC(nullptr, screen);
    // Detached while the window still exists; destroying the popup destroys the child too.
    picture.UnsubclassWindow();
    DestroyWindow(popup);
}
