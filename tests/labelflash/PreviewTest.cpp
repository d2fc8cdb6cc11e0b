// The greyscale preview of the burnt label inside the printable ring.
#include "labelflash/LabelFlashFixture.h"

class LabelFlashPreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        HBITMAP label = MakeQuadrantLabel(580);
        ASSERT_NE(label, nullptr);
        HBITMAP handle = label;
        ASSERT_EQ(driver.SetLabelBitmap(nullptr, &handle), S_OK);
        DeleteObject(label);
    }
    HBITMAP Preview(int level, int side = 360)
    {
        driver.m_nLevel = level;
        HBITMAP preview = nullptr;
        HDC screen = GetDC(nullptr);
        const HRESULT hr = driver.CreatePreviewBitmap(screen, &preview, side, side);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(hr, S_OK);
        return preview;
    }

    void ExpectPlainPreview()
    {
        HBITMAP preview = Preview(100);
        ASSERT_NE(preview, nullptr);
        BITMAP bm = {};
        GetObjectW(preview, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, 360);
        EXPECT_EQ(bm.bmHeight, 360);
        // 45 mm of 58 is 140 pixels from the centre, about 99 along each axis.
        ExpectGrey(BitmapPixel(preview, 180 - 99, 180 - 99), 76, "red quadrant");
        ExpectGrey(BitmapPixel(preview, 180 + 99, 180 - 99), 150, "green quadrant");
        ExpectGrey(BitmapPixel(preview, 180 - 99, 180 + 99), 29, "blue quadrant");
        ExpectGrey(BitmapPixel(preview, 180 + 99, 180 + 99), 0, "black quadrant");
        // Inside the inner radius (25 mm: 77 pixels) the grey disc, its white centre a third across.
        ExpectGrey(BitmapPixel(preview, 180 + 68, 180), 0xB4, "disc between hub and ring");
        ExpectGrey(BitmapPixel(preview, 180, 180), 255, "centre");
        ExpectGrey(BitmapPixel(preview, 2, 2), 255, "outside the disc");
        DeleteObject(preview);
    }

    CLabelFlashDriver driver; // radii 25 and 58: no drive is needed for a preview
};

TEST_F(LabelFlashPreviewTest, PlainGreyscaleInsideTheRingAtLevel100)
{
    ExpectPlainPreview();
}

// Before Windows 2000 the ring is combined by three plain blits instead of one masked blit.
TEST(LabelFlashPreview, OlderWindowsGiveTheSamePreview)
{
    EXPECT_EQ(RunChildCopy(L"LabelFlashChildPreview.*", L"", L"win98"), 0u);
}

class LabelFlashChildPreview : public LabelFlashPreviewTest {};

TEST_F(LabelFlashChildPreview, PlainGreyscaleInsideTheRing)
{
    if (!IsChildCopy())
        GTEST_SKIP() << "runs in a copy of the program";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    OSVERSIONINFOW version = {sizeof(version)};
    ASSERT_TRUE(GetVersionExW(&version));
#pragma GCC diagnostic pop
    ASSERT_LT(version.dwMajorVersion, 5u);
    ExpectPlainPreview();
}

TEST_F(LabelFlashPreviewTest, HigherLevelsBurnDarkerAndRadiiMoveTheRing)
{
    // The level is the darkness the options page offers: each level keeps that share of a
    // pixel's darkness, so the default 15 gives a light label and 100 the label as it is.
    struct Case {
        int level;
        int red, black;
    } cases[] = {{1, 254, 253}, {15, 229, 217}, {50, 166, 128}, {100, 76, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        HBITMAP preview = Preview(c.level);
        ASSERT_NE(preview, nullptr);
        ExpectGrey(BitmapPixel(preview, 180 - 99, 180 - 99), c.red, "red quadrant");
        ExpectGrey(BitmapPixel(preview, 180 + 99, 180 + 99), c.black, "black quadrant");
        ExpectGrey(BitmapPixel(preview, 2, 2), 255, "outside the disc");
        DeleteObject(preview);
    }
    // A ring from 40 to 50 mm: 45 mm is label, 35 mm and 55 mm show the disc.
    ASSERT_EQ(driver.SetRadii(40.0, 50.0), S_OK);
    HBITMAP preview = Preview(100);
    ASSERT_NE(preview, nullptr);
    ExpectGrey(BitmapPixel(preview, 180 - 99, 180 - 99), 76, "ring");
    ExpectGrey(BitmapPixel(preview, 180 - 77, 180 - 77), 0xB4, "inside the ring");  // 35 mm
    ExpectGrey(BitmapPixel(preview, 180 - 121, 180 - 121), 0xB4, "outside the ring"); // 55 mm
    DeleteObject(preview);
}

TEST(LabelFlashPreview, NeedsALabelBitmap)
{
    CLabelFlashDriver driver;
    HBITMAP preview = reinterpret_cast<HBITMAP>(1);
    EXPECT_EQ(driver.CreatePreviewBitmap(nullptr, &preview, 100, 100), E_POINTER);
    EXPECT_EQ(preview, nullptr);
    HBITMAP label = MakeQuadrantLabel(50);
    HBITMAP handle = label;
    ASSERT_EQ(driver.SetLabelBitmap(nullptr, &handle), S_OK);
    DeleteObject(label);
    EXPECT_EQ(driver.CreatePreviewBitmap(nullptr, &preview, 0, 100), E_OUTOFMEMORY);
    EXPECT_EQ(driver.FreeLabelBitmap(), S_OK);
    EXPECT_EQ(driver.CreatePreviewBitmap(nullptr, &preview, 100, 100), E_POINTER);
}
