// Background thumbnail strips ("backgrounds\Cache<kind>.jpg", one per label kind): one row of
// 110 x 110 thumbnails, one per entry of the kind's background gallery, so the layout view loads
// one picture instead of every background. Cells of the online and the no-background entries stay
// white (the view draws those tiles itself); each picture is fitted keeping its aspect, on white,
// framed black, as the view draws it.
#include "Strips.h"

#include "ContentImages.h"
#include "project/LayoutTemplates.h"

#include <gdiplus.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kCell = 110;

// Document label kinds 0 to 6 and the background list each shows.
const int kBackgroundKind[7] = {10, 11, 2, 3, 4, 8, 8};

bool IsDiscKind(int labelKind) { return labelKind >= 2 && labelKind != 4; }

} // namespace

int MakeBackgroundStrips(const std::wstring& root)
{
    std::wstring folder = root + L"\\backgrounds";
    CLayoutTemplateManager layouts;
    int failures = 0;
    for (int labelKind = 0; labelKind < 7; ++labelKind) {
        std::vector<std::wstring> names;
        if (FAILED(layouts.ReadBackgroundNames(folder.c_str(), kBackgroundKind[labelKind], names)) || names.empty())
            continue;
        const int fixedTiles = IsDiscKind(labelKind) ? 2 : 1;
        const int entries = fixedTiles + static_cast<int>(names.size());
        Gdiplus::Bitmap strip(kCell * entries, kCell, PixelFormat32bppRGB);
        Gdiplus::Graphics g(&strip);
        g.Clear(Gdiplus::Color(255, 255, 255, 255));
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        Gdiplus::Pen frame(Gdiplus::Color(255, 0, 0, 0), 1.0f);
        for (size_t i = 0; i < names.size(); ++i) {
            std::wstring path = folder + L"\\" + names[i];
            Gdiplus::Bitmap picture(path.c_str());
            if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetWidth() == 0 || picture.GetHeight() == 0) {
                fwprintf(stderr, L"%ls: cannot be read for the thumbnail strip\n", path.c_str());
                ++failures;
                continue;
            }
            const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
            int boxW = kCell, boxH = kCell;
            if (w <= h)
                boxW = kCell * w / h;
            else
                boxH = kCell * h / w;
            const int x = kCell * (fixedTiles + static_cast<int>(i)) + (kCell - boxW) / 2;
            const int y = (kCell - boxH) / 2;
            g.DrawImage(&picture, x, y, boxW, boxH);
            g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
            g.DrawRectangle(&frame, x, y, boxW - 1, boxH - 1);
            g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        }
        Gdiplus::Rect all(0, 0, kCell * entries, kCell);
        Gdiplus::BitmapData data;
        if (strip.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok) {
            ++failures;
            continue;
        }
        std::vector<DWORD> pixels(static_cast<size_t>(kCell) * entries * kCell);
        for (int row = 0; row < kCell; ++row)
            memcpy(&pixels[static_cast<size_t>(row) * kCell * entries],
                   static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(row) * data.Stride,
                   static_cast<size_t>(kCell) * entries * 4);
        strip.UnlockBits(&data);
        wchar_t name[64];
        swprintf(name, 64, L"\\Cache%d.jpg", labelKind);
        std::wstring path = folder + name;
        if (FAILED(SavePixelsAsJpeg(pixels.data(), kCell * entries, kCell, 92, path.c_str()))) {
            fwprintf(stderr, L"%ls: the thumbnail strip could not be written\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
