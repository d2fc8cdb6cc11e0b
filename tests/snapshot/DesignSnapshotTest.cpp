// The design snapshot: a 378 x 378 PNG of a rendered area, masked from a caller's folder.
#include "engine/DesignSnapshot.h"
#include "engine/LabelLayout.h"
#include "project/LayoutRecords.h"
#include "imaging/Picture.h"
#include "support/TestFiles.h"
#include "support/TestImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qytest::TestImage;

namespace {

std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

using qytest::FilesIn;
using qytest::ReadFileBytes;
using qytest::WriteFileBytes;

void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

const COLORREF kRed = RGB(220, 0, 0);
const COLORREF kBlue = RGB(0, 0, 200);
const COLORREF kGreen = RGB(0, 200, 0);
const COLORREF kMagenta = RGB(255, 0, 255);

// A rendered label: a 1000 x 1000 area at (300, 200) of a green 1400 x 1300 bitmap, red on its
// left half and blue on its right, with a magenta band across the middle of the left half.
class RenderedLabel {
public:
    RenderedLabel()
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, 1400, 1300);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill({0, 0, 1400, 1300}, kGreen);
        Fill({300, 200, 800, 1200}, kRed);
        Fill({800, 200, 1300, 1200}, kBlue);
        Fill({300, 650, 800, 750}, kMagenta);
    }
    ~RenderedLabel()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    RECT Area() const { return {300, 200, 1300, 1200}; }

private:
    void Fill(RECT r, COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
    }
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

class Snapshot : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AcquireGdiplus());
        m_folder = TempFolder() + L"qy_snapshot_" + std::to_wstring(GetCurrentProcessId());
        RemoveTree(m_folder);
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
        m_out = m_folder + L"\\out";
        ASSERT_TRUE(CreateDirectoryW(m_out.c_str(), nullptr));
    }
    void TearDown() override
    {
        RemoveTree(m_folder);
        ReleaseGdiplus();
    }
    // A caller folder whose mask is transparent on its top half, opaque magenta on the bottom
    // half, with an opaque black frame 10 pixels wide; the "transparent" picture is a white of
    // alpha 0x40 on its left half and fully transparent on its right.
    std::wstring MakeCallerFolder(bool withTransparent = true)
    {
        const std::wstring caller = m_folder + L"\\caller";
        const std::wstring dialogs = caller + L"\\Image\\Dialogs\\SnapshotDlg";
        CreateDirectoryW(caller.c_str(), nullptr);
        CreateDirectoryW((caller + L"\\Image").c_str(), nullptr);
        CreateDirectoryW((caller + L"\\Image\\Dialogs").c_str(), nullptr);
        CreateDirectoryW(dialogs.c_str(), nullptr);
        TestImage mask(kSnapshotSize, kSnapshotSize);
        TestImage transparent(kSnapshotSize, kSnapshotSize);
        for (int y = 0; y < kSnapshotSize; ++y) {
            for (int x = 0; x < kSnapshotSize; ++x) {
                const bool frame = x < 10 || y < 10 || x >= kSnapshotSize - 10 || y >= kSnapshotSize - 10;
                mask.At(x, y) = frame ? 0xFF000000u : y < kSnapshotSize / 2 ? 0x00000000u : 0xFFFF00FFu;
                transparent.At(x, y) = x < kSnapshotSize / 2 ? 0x40FFFFFFu : 0x00000000u;
            }
        }
        EXPECT_TRUE(mask.SavePng(dialogs + L"\\snapshot_mask.png"));
        if (withTransparent) {
            EXPECT_TRUE(transparent.SavePng(dialogs + L"\\transparent.png"));
        }
        return caller;
    }
    std::wstring m_folder;
    std::wstring m_out;
};

} // namespace

TEST_F(Snapshot, PlainSnapshotIsTheAreaShrunkTo378Opaque)
{
    RenderedLabel label;
    const std::wstring path = m_out + L"\\design.png";
    ASSERT_EQ(S_OK, SaveDesignSnapshot(label.Dc(), label.Area(), nullptr, path.c_str()));
    TestImage image;
    ASSERT_TRUE(TestImage::LoadPng(path, image));
    ASSERT_EQ(kSnapshotSize, image.Width());
    ASSERT_EQ(kSnapshotSize, image.Height());
    // Read from the area's origin: nothing of the green outside it.
    EXPECT_TRUE(image.IsColor(5, 5, kRed, 24));
    EXPECT_TRUE(image.IsColor(kSnapshotSize - 5, 5, kBlue, 24));
    EXPECT_TRUE(image.IsColor(5, kSnapshotSize - 5, kRed, 24));
    EXPECT_TRUE(image.IsColor(kSnapshotSize - 5, kSnapshotSize - 5, kBlue, 24));
    EXPECT_EQ(0.0, image.Coverage({0, 0, kSnapshotSize, kSnapshotSize}, kGreen, 24));
    // The design's own magenta stays opaque, and so does everything else.
    EXPECT_TRUE(image.IsColor(90, kSnapshotSize / 2, kMagenta, 24));
    for (int y = 0; y < kSnapshotSize; y += 7) {
        for (int x = 0; x < kSnapshotSize; x += 7) {
            ASSERT_EQ(0xFFu, image.At(x, y) >> 24) << x << "," << y;
        }
    }
    EXPECT_EQ(std::vector<std::wstring>{L"design.png"}, FilesIn(m_out));
}

TEST_F(Snapshot, AlphaFollowsTheCallersMask)
{
    RenderedLabel label;
    const std::wstring caller = MakeCallerFolder();
    const std::wstring path = m_out + L"\\masked.png";
    ASSERT_EQ(S_OK, SaveDesignSnapshot(label.Dc(), label.Area(), caller.c_str(), path.c_str()));
    TestImage image;
    ASSERT_TRUE(TestImage::LoadPng(path, image));
    ASSERT_EQ(kSnapshotSize, image.Width());
    ASSERT_EQ(kSnapshotSize, image.Height());
    const int half = kSnapshotSize / 2;
    // Top half: the design, opaque, including its magenta band (which touches the top half).
    EXPECT_EQ(0xFFu, image.At(60, 60) >> 24);
    EXPECT_TRUE(image.IsColor(60, 60, kRed, 24));
    EXPECT_TRUE(image.IsColor(300, 60, kBlue, 24));
    EXPECT_EQ(0xFFu, image.At(90, half - 4) >> 24);
    EXPECT_TRUE(image.IsColor(90, half - 4, kMagenta, 24));
    // The frame: opaque black.
    EXPECT_EQ(0xFF000000u, image.At(3, 100));
    EXPECT_EQ(0xFF000000u, image.At(200, kSnapshotSize - 3));
    // Bottom half: the transparent picture's pixels, alpha 0x40 left and 0 right.
    for (int y = half + 4; y < kSnapshotSize - 12; y += 9) {
        for (int x = 12; x < kSnapshotSize - 12; x += 9) {
            const uint32_t alpha = image.At(x, y) >> 24;
            if (x < half)
                ASSERT_NEAR(0x40, static_cast<int>(alpha), 2) << x << "," << y;
            else
                ASSERT_EQ(0u, alpha) << x << "," << y;
        }
    }
    EXPECT_EQ(std::vector<std::wstring>{L"masked.png"}, FilesIn(m_out));
}

TEST_F(Snapshot, PathsOutsideTheRulesAreRefusedAndNoFileAppears)
{
    RenderedLabel label;
    CreateDirectoryW((m_out + L"\\folder.png").c_str(), nullptr);
    const std::wstring refused[] = {
        L"relative.png",
        L"out\\relative.png",
        m_out + L"\\design.bmp",
        m_out + L"\\design.png.exe",
        m_out + L"\\missing\\design.png",
        m_out + L"\\folder.png",
        m_out + L"\\design.txt:stream.png",
        m_out + L"\\.png",
        m_out + L"\\wild*.png",
        L"\\\\?\\" + m_out + L"\\long.png",
        L"\\\\.\\nul.png",
        m_out + L"\\" + std::wstring(300, L'a') + L".png",
    };
    for (const std::wstring& path : refused) {
        EXPECT_FALSE(IsSnapshotPathAcceptable(path.c_str())) << path.c_str();
        EXPECT_EQ(E_INVALIDARG, SaveDesignSnapshot(label.Dc(), label.Area(), nullptr, path.c_str())) << path.c_str();
    }
    EXPECT_TRUE(FilesIn(m_out).empty());
    EXPECT_TRUE(IsSnapshotPathAcceptable((m_out + L"\\Design.PNG").c_str()));
    // No path: nothing to do.
    EXPECT_EQ(S_FALSE, SaveDesignSnapshot(label.Dc(), label.Area(), nullptr, nullptr));
    EXPECT_TRUE(FilesIn(m_out).empty());
}

TEST_F(Snapshot, FailuresAreReportedAndLeaveTheOldFile)
{
    RenderedLabel label;
    const std::wstring path = m_out + L"\\old.png";
    const std::string old = "not really a picture";
    WriteFileBytes(path, old);

    // A caller folder without its "transparent" picture.
    const std::wstring caller = MakeCallerFolder(false);
    EXPECT_NE(S_OK, SaveDesignSnapshot(label.Dc(), label.Area(), caller.c_str(), path.c_str()));
    EXPECT_EQ(old, ReadFileBytes(path));
    // An empty area.
    EXPECT_EQ(E_INVALIDARG, SaveDesignSnapshot(label.Dc(), RECT{300, 200, 300, 900}, nullptr, path.c_str()));
    EXPECT_EQ(old, ReadFileBytes(path));
    // A read-only target.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(FAILED(SaveDesignSnapshot(label.Dc(), label.Area(), nullptr, path.c_str())));
    EXPECT_EQ(old, ReadFileBytes(path));
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(std::vector<std::wstring>{L"old.png"}, FilesIn(m_out));

    // A writable one is replaced by a complete picture.
    ASSERT_EQ(S_OK, SaveDesignSnapshot(label.Dc(), label.Area(), nullptr, path.c_str()));
    TestImage image;
    ASSERT_TRUE(TestImage::LoadPng(path, image));
    EXPECT_EQ(kSnapshotSize, image.Width());
    EXPECT_EQ(std::vector<std::wstring>{L"old.png"}, FilesIn(m_out));
}

TEST_F(Snapshot, EncoderLookup)
{
    CLSID clsid = {};
    EXPECT_GE(GetEncoderClsid(L"image/png", &clsid), 0);
    EXPECT_NE(CLSID{}, clsid);
    EXPECT_EQ(-1, GetEncoderClsid(L"image/x-nothing", &clsid));
    EXPECT_EQ(-1, GetEncoderClsid(nullptr, &clsid));
}

TEST_F(Snapshot, RenderedDiscDesignGivesA378PictureOfTheDisc)
{
    CLabelLayout layout;
    layout.SetLabelKind(kDiscLabel);
    ASSERT_EQ(S_OK, layout.InitPageSize(kDiscLabel));
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(S_OK, layout.Create(screen, layout.GetPageWidth(), layout.GetPageHeight(), kDiscLabel));
    // A red square over the whole page: the disc mask leaves it only on the disc.
    DecorationInfo square;
    square.shape = kShapeRectangle;
    square.color = 0xFF0000;
    square.box.width = 12000;
    square.box.height = 12000;
    ASSERT_LE(0, layout.AddShapeFromTemplate(&square));

    // The label rendered into a 600 x 600 area at (150, 90) of a green picture.
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 900, 800);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 900, 800};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(dc, &all, green);
    DeleteObject(green);
    const RECT area = {150, 90, 750, 690};
    ASSERT_TRUE(layout.Draw(dc, area, TRUE, TRUE));

    const std::wstring path = m_out + L"\\disc.png";
    EXPECT_EQ(S_OK, SaveDesignSnapshot(dc, area, nullptr, path.c_str()));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    TestImage image;
    ASSERT_TRUE(TestImage::LoadPng(path, image));
    ASSERT_EQ(kSnapshotSize, image.Width());
    ASSERT_EQ(kSnapshotSize, image.Height());
    const int c = kSnapshotSize / 2;
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    // The red disc sits in the middle of the picture with its white hole, white around it, and
    // nothing of the green outside the area.
    const RECT disc = image.BoundsOf(red, 24);
    ASSERT_LT(disc.left, disc.right);
    EXPECT_NEAR(c, (disc.left + disc.right) / 2, 3);
    EXPECT_NEAR(c, (disc.top + disc.bottom) / 2, 3);
    EXPECT_NEAR(disc.right - disc.left, disc.bottom - disc.top, 3);
    EXPECT_TRUE(image.IsColor(c, c, white, 24));
    EXPECT_TRUE(image.IsColor(c, (disc.top + c) / 2 - 2, red, 24));
    EXPECT_TRUE(image.IsColor(2, 2, white, 24));
    EXPECT_TRUE(image.IsColor(kSnapshotSize - 3, kSnapshotSize - 3, white, 24));
    EXPECT_EQ(0.0, image.Coverage({0, 0, kSnapshotSize, kSnapshotSize}, kGreen, 24));
}
