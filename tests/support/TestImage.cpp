/*
 * Moves pixels between the screen, picture files and a 32-bit buffer in memory, and answers colour
 * questions about that buffer. A capture or load builds its own image and hands it over once it
 * has worked; on failure the caller gets an empty one. The colour checks share one comparison,
 * channel by channel, that leaves alpha out. GDI+ is started by the first PNG save or load and
 * then kept for the process. BMP writing needs neither the buffer nor GDI+.
 */
#include "TestImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <gdiplus.h>

#include "base/SystemHelpers.h"
#include "imaging/Picture.h"

namespace qytest {

namespace {

// Statics hold the outcome between calls: a success is remembered, a failed start is tried again
// next time.
bool StartGdiplus()
{
    static ULONG_PTR token = 0;
    static bool started = false;
    if (!started) {
        Gdiplus::GdiplusStartupInput input;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }
    return started;
}

// Red sits in bits 16 to 23 of a pixel but in the low byte of a COLORREF, so the channels are
// split before comparing. Pixel 0xFF336699 against RGB(0x30, 0x66, 0x99) is 3 off in red: a match
// at tolerance 3, not at 2.
bool Near(uint32_t pixel, COLORREF color, int tolerance)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return std::abs(r - GetRValue(color)) <= tolerance && std::abs(g - GetGValue(color)) <= tolerance &&
           std::abs(b - GetBValue(color)) <= tolerance;
}

} // namespace

// Reorders the channels, so 0xFF336699 comes back as 0x00996633. The point must lie inside the
// image, as At does no range check.
COLORREF TestImage::Pixel(int x, int y) const
{
    const uint32_t p = At(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool TestImage::IsColor(int x, int y, COLORREF color, int tolerance) const
{
    // A point outside the image counts as a mismatch, which also keeps At within the buffer.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return Near(At(x, y), color, tolerance);
}

double TestImage::Coverage(const RECT& area, COLORREF color, int tolerance) const
{
    // The share is taken over the clipped area. {-10, 0, 10, 10} on a 100 x 100 image is measured
    // over 100 pixels, not 200.
    const int left = std::max<int>(0, area.left), top = std::max<int>(0, area.top);
    const int right = std::min<int>(m_width, area.right), bottom = std::min<int>(m_height, area.bottom);
    if (left >= right || top >= bottom)
        return 0.0;
    size_t hits = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            hits += Near(At(x, y), color, tolerance);
    return double(hits) / (double(right - left) * (bottom - top));
}

RECT TestImage::BoundsOf(COLORREF color, int tolerance) const
{
    // Starts inside out, so the first match sets all four edges and no match leaves left >= right.
    // Right and bottom are exclusive: a single hit at (5, 7) gives {5, 7, 6, 8}.
    RECT bounds{m_width, m_height, 0, 0};
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Near(At(x, y), color, tolerance)) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    if (bounds.left >= bounds.right)
        return RECT{0, 0, 0, 0};
    return bounds;
}

bool TestImage::SavePng(const std::wstring& path) const
{
    if (Empty() || !StartGdiplus())
        return false;
    CLSID png;
    if (GetEncoderClsid(L"image/png", &png) < 0)
        return false;
    // The bitmap works directly on m_pixels without a copy, so the vector must stay unchanged
    // until Save is done.
    Gdiplus::Bitmap bitmap(m_width, m_height, m_width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(const_cast<uint32_t*>(m_pixels.data())));
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool TestImage::LoadPng(const std::wstring& path, TestImage& image)
{
    // Emptied first, so a failed load cannot leave the caller looking at older pixels.
    image = TestImage();
    if (!StartGdiplus())
        return false;
    Gdiplus::Bitmap bitmap(path.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0)
        return false;
    TestImage loaded(bitmap.GetWidth(), bitmap.GetHeight());
    Gdiplus::Rect rect(0, 0, loaded.Width(), loaded.Height());
    // With the user-buffer flag, LockBits converts into the memory described here, so size, stride
    // and Scan0 have to be set beforehand.
    Gdiplus::BitmapData data = {};
    data.Width = loaded.Width();
    data.Height = loaded.Height();
    data.Stride = loaded.Width() * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = loaded.Data();
    if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                        PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    bitmap.UnlockBits(&data);
    image = std::move(loaded);
    return true;
}

bool WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fileHeader = {};
    BITMAPINFOHEADER info = {};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof(fileHeader) + sizeof(info);
    fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(stride) * height;
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = -height; // top-down, so rows go out in order
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    bool ok = fwrite(&fileHeader, sizeof(fileHeader), 1, file) == 1 && fwrite(&info, sizeof(info), 1, file) == 1;
    // One buffer serves all rows; its padding bytes stay zero because the loop writes just the
    // first width * 3.
    std::vector<BYTE> row(stride, 0);
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
        ok = fwrite(row.data(), stride, 1, file) == 1;
    }
    // The file is closed whatever happened before, and the close counts too, since buffered bytes
    // may fail to reach the disk at that point.
    return fclose(file) == 0 && ok;
}

TestImage CaptureScreen(const RECT& area)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return TestImage();
    TestImage image(width, height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIB32(screen, width, height, &bits);
    bool ok = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != FALSE;
        // GDI may batch calls, so the blit has to be finished before the bits are read through the
        // pointer.
        GdiFlush();
        // The bitmap must be out of the DC before DeleteObject can free it.
        SelectObject(memory, old);
        if (ok) {
            // One copy is enough as long as the DIB has the layout of TestImage: 4 bytes a pixel,
            // top row first.
            memcpy(image.Data(), bits, size_t(width) * height * 4);
            for (int i = 0; i < width * height; ++i)
                image.Data()[i] |= 0xFF000000u; // the screen has no alpha
        }
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok ? image : TestImage();
}

TestImage CaptureWindow(HWND window, bool clientOnly)
{
    RECT rect;
    if (clientOnly) {
        if (!GetClientRect(window, &rect))
            return TestImage();
        // Both corners are mapped as two points from client to screen coordinates, which is what
        // CaptureScreen expects. Anything covering the window ends up in the picture.
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    } else if (!GetWindowRect(window, &rect)) {
        return TestImage();
    }
    return CaptureScreen(rect);
}

} // namespace qytest
