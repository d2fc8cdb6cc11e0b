// Screenshots from the screen DC and PNG pictures as 32-bit pixels a test can look at.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qytest {

class TestImage {
public:
    TestImage() = default;
    TestImage(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    // 0xAARRGGBB, top-down rows.
    uint32_t& At(int x, int y) { return m_pixels[size_t(y) * m_width + x]; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    COLORREF Pixel(int x, int y) const;
    // Every channel within tolerance of the colour.
    bool IsColor(int x, int y, COLORREF color, int tolerance = 8) const;
    // Share (0..1) of the pixels inside the rectangle that have the colour.
    double Coverage(const RECT& area, COLORREF color, int tolerance = 8) const;
    // Smallest rectangle holding every pixel of the colour; empty when there is none.
    RECT BoundsOf(COLORREF color, int tolerance = 8) const;

    bool SavePng(const std::wstring& path) const;
    static bool LoadPng(const std::wstring& path, TestImage& image); // any GDI+ format

    uint32_t* Data() { return m_pixels.data(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// A 24-bit BMP written row by row (never held in memory), colour(x, y) per pixel.
bool WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int, int)>& colour);
inline bool WriteSolidBmp(const std::wstring& path, int width, int height, COLORREF colour)
{
    return WriteBmp(path, width, height, [colour](int, int) { return colour; });
}

// BitBlt from the screen DC (PrintWindow captures blank under Wine).
TestImage CaptureScreen(const RECT& area);
// The window's rectangle on the screen, frame included; client only when asked.
TestImage CaptureWindow(HWND window, bool clientOnly = false);

} // namespace qytest
