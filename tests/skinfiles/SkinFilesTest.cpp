// The skin pictures the windows load from the program folder: present, readable, in the sizes
// the drawing code relies on, and the large set twice the normal size.
#include "imaging/Picture.h"
#include "support/TestProcess.h"
#include "uikit/SkinFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SkinFile {
    const wchar_t* name;
    int width;
    int height;
};

// Normal sizes; the frame pieces are drawn at these sizes without stretching, the buttons are
// strips of four equal frames, the rest is stretched or painted under its window.
const SkinFile kFiles[] = {
    {L"CommandBar.PNG", 2560, 72}, {L"BtnMouseOver.PNG", 48, 48}, {L"BtnMouseDown.PNG", 48, 48},
    {L"Btn_About2.png", 196, 56},  {L"Btn_About3.png", 196, 56},  {L"TaskGroup.PNG", 512, 1024},
    {L"TaskItem.png", 64, 24},     {L"ListHeader.bmp", 8, 24},
};

struct FramePiece {
    SkinPieceIds ids;
    int width;
    int height;
};

const FramePiece kPieces[] = {
    {kSkinCaptionMiddle, 4, 25}, {kSkinCaptionLeft, 10, 25}, {kSkinCaptionRight, 10, 25},
    {kSkinLeftEdge, 5, 1},       {kSkinRightEdge, 5, 1},     {kSkinBottomEdge, 1, 6},
    {kSkinBottomLeft, 5, 6},     {kSkinBottomRight, 5, 6},   {kSkinButtonStrips[0], 64, 16},
    {kSkinButtonStrips[1], 64, 16}, {kSkinButtonStrips[2], 64, 16}, {kSkinButtonStrips[3], 64, 16},
};

std::wstring SkinPath(bool large, const std::wstring& name)
{
    return qytest::ProgramFolder() + (large ? L"Skin\\HighDPI\\" : L"Skin\\") + name;
}

std::wstring PieceName(UINT id)
{
    return L"KWFrame" + std::to_wstring(id) + L".bmp";
}

void ExpectSize(const std::wstring& path, int width, int height)
{
    SCOPED_TRACE(qytest::ToUtf8(path));
    int w = 0, h = 0;
    ASSERT_TRUE(GetPictureFileSize(path.c_str(), &w, &h));
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
}

// The pixel colour of a bitmap file as the frame code loads it.
COLORREF PixelOf(const std::wstring& path, int x, int y)
{
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bmp)
        return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return colour;
}

} // namespace

TEST(SkinFiles, PicturesHaveTheirSizesInBothSets)
{
    for (const SkinFile& file : kFiles) {
        ExpectSize(SkinPath(false, file.name), file.width, file.height);
        ExpectSize(SkinPath(true, file.name), 2 * file.width, 2 * file.height);
    }
}

TEST(SkinFiles, FramePiecesHaveTheirSizesInBothSets)
{
    for (const FramePiece& piece : kPieces) {
        ExpectSize(SkinPath(false, PieceName(piece.ids.normal)), piece.width, piece.height);
        ExpectSize(SkinPath(true, PieceName(piece.ids.large)), 2 * piece.width, 2 * piece.height);
    }
}

TEST(SkinFiles, CaptionCornersAreRoundedWithTheKeyColour)
{
    for (bool large : {false, true}) {
        const int scale = large ? 2 : 1;
        const std::wstring left = SkinPath(large, PieceName(large ? kSkinCaptionLeft.large : kSkinCaptionLeft.normal));
        const std::wstring right =
            SkinPath(large, PieceName(large ? kSkinCaptionRight.large : kSkinCaptionRight.normal));
        // Outside the curve the window region cuts the corner away; inside it is caption.
        EXPECT_EQ(kSkinKeyColor, PixelOf(left, 0, 0));
        EXPECT_EQ(kSkinKeyColor, PixelOf(right, 10 * scale - 1, 0));
        EXPECT_NE(kSkinKeyColor, PixelOf(left, 9 * scale, 24 * scale));
        EXPECT_NE(kSkinKeyColor, PixelOf(right, 0, 24 * scale));
        EXPECT_NE(kSkinKeyColor, PixelOf(left, 0, 24 * scale));
    }
}

TEST(SkinFiles, ButtonFramesAreTransparentAroundTheGlyph)
{
    for (const SkinPieceIds& ids : kSkinButtonStrips) {
        const std::wstring path = SkinPath(false, PieceName(ids.normal));
        SCOPED_TRACE(qytest::ToUtf8(path));
        // Normal frame: key colour at the corner, a glyph pixel somewhere in its middle.
        EXPECT_EQ(kSkinKeyColor, PixelOf(path, 0, 0));
        bool glyph = false;
        for (int y = 2; y < 14 && !glyph; ++y)
            for (int x = 2; x < 14 && !glyph; ++x)
                glyph = PixelOf(path, x, y) != kSkinKeyColor;
        EXPECT_TRUE(glyph);
        // Hover frame: a filled face, not the key colour.
        EXPECT_NE(kSkinKeyColor, PixelOf(path, 16 + 2, 2));
    }
}
