/*
 * Provides GDI helpers for off-screen and alpha-blended drawing. CMemDC collects drawing in a
 * bitmap and copies it to the target in its destructor, so the target DC must outlive it. A 32-bit
 * bitmap with plain colours goes through PremultiplyAlpha once, then DrawAlphaBitmap can blend it
 * any number of times through a temporary CBitmapDC.
 */
#include "uikit/DrawHelpers.h"

#include <vector>

CMemDC::CMemDC(HDC target, int left, int top, int right, int bottom)
    : m_target(target), m_rect{left, top, right, bottom}
{
    m_hDC = CreateCompatibleDC(target);
    if (!m_hDC)
        return;
    // The bitmap reaches from the origin to right and bottom, so drawing uses the target's
    // coordinates: (10, 20, 110, 70) makes 110 x 70 pixels, of which 100 x 50 are copied. It is
    // created from the target because a new memory DC is monochrome.
    m_bitmap = CreateCompatibleBitmap(target, right > 0 ? right : 1, bottom > 0 ? bottom : 1);
    if (m_bitmap)
        m_oldBitmap = SelectObject(m_hDC, m_bitmap);
}

CMemDC::~CMemDC()
{
    if (!m_hDC)
        return;
    if (m_bitmap) {
        BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_hDC,
               m_rect.left, m_rect.top, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a DC.
        SelectObject(m_hDC, m_oldBitmap);
        DeleteObject(m_bitmap);
    }
    DeleteDC(m_hDC);
}

CBitmapDC::CBitmapDC(HDC compatibleWith, HBITMAP bitmap)
{
    m_hDC = CreateCompatibleDC(compatibleWith);
    // Selecting fails if the bitmap is already in another DC. It remains the caller's and is not
    // deleted here.
    if (m_hDC && bitmap)
        m_old = SelectObject(m_hDC, bitmap);
}

CBitmapDC::~CBitmapDC()
{
    if (!m_hDC)
        return;
    if (m_old)
        SelectObject(m_hDC, m_old);
    DeleteDC(m_hDC);
}

void PremultiplyAlpha(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info) || info.bmBitsPixel != 32)
        return;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = info.bmWidth;
    // The bitmap's own row order: a DIB section keeps its direction, a device bitmap reads bottom-up.
    bi.bmiHeader.biHeight = info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding.
    const size_t bytes = static_cast<size_t>(info.bmWidth) * 4 * static_cast<size_t>(info.bmHeight);
    std::vector<BYTE> pixels;
    try {
        pixels.resize(bytes);
    } catch (...) {
        // If memory runs out, the bitmap stays unchanged.
        return;
    }
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    const int rows = info.bmHeight;
    if (GetDIBits(screen, bitmap, 0, rows, pixels.data(), &bi, DIB_RGB_COLORS) == rows) {
        for (size_t i = 0; i + 3 < bytes; i += 4) {
            const unsigned alpha = pixels[i + 3];
            // Alpha 255 keeps a colour, 0 turns it black, and 200 at alpha 128 gives 25600 / 255 =
            // 100.
            for (size_t c = 0; c < 3; ++c)
                pixels[i + c] = static_cast<BYTE>(pixels[i + c] * alpha / 255);
        }
        // Reading and writing share one header, so each row returns to its place.
        SetDIBits(screen, bitmap, 0, rows, pixels.data(), &bi, DIB_RGB_COLORS);
    }
    ReleaseDC(nullptr, screen);
}

BOOL DrawAlphaBitmap(HDC dc, int x, int y, HBITMAP bitmap)
{
    BITMAP info = {};
    if (!dc || !bitmap || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info))
        return FALSE;
    CBitmapDC source(dc, bitmap);
    if (!source.GetSafeHdc())
        return FALSE;
    // A constant alpha of 255 leaves the blending to each pixel's own alpha.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight, blend);
}

void FillClientArea(HWND window, HDC dc, COLORREF colour)
{
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}
