/*
 * Holds a label as 24-bit pixels and converts it between GDI bitmaps, cut or resampled copies and
 * the packed DIB that gets printed. Pixels come in through ConvertFromDdb, are changed in place by
 * Greyscale and AdjustDarkness, and leave through ToPackedDib or ToDdb. FillInfo describes the
 * same bottom-up layout that Pixel addresses, so a change to one needs the same change in the
 * other.
 */
#include "output/LabelFlashBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The source span [first, last) that one target pixel covers; at least one pixel.
void SpanOf(int target, int targetSize, int sourceSize, int& first, int& last)
{
    // Shrinking 10 pixels to 3 gives the spans 0-3, 3-6 and 6-10, so neighbours share no pixel and
    // none is lost. Enlarging 2 to 4 makes the first span 0-0, which is then widened to 0-1.
    first = static_cast<int>(static_cast<long long>(target) * sourceSize / targetSize);
    last = static_cast<int>(static_cast<long long>(target + 1) * sourceSize / targetSize);
    if (last <= first)
        last = first + 1;
    last = std::min(last, sourceSize);
    first = std::min(first, last - 1);
}

} // namespace

BOOL CLabelFlashBitmap::Create(int width, int height)
{
    // Freed first, so a refused size or a failed allocation leaves an empty bitmap instead of the
    // previous label.
    Free();
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
        return FALSE;
    // DIB rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and get a stride of
    // 16.
    const int stride = (width * 3 + 3) & ~3;
    try {
        m_bits.assign(size_t(stride) * height, 0xFF);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_width = width;
    m_height = height;
    m_stride = stride;
    return TRUE;
}

void CLabelFlashBitmap::Free()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<BYTE>().swap(m_bits);
    m_width = m_height = m_stride = 0;
}

void CLabelFlashBitmap::FillInfo(BITMAPINFOHEADER& header) const
{
    header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = m_width;
    header.biHeight = m_height; // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(m_bits.size());
}

// GetDIBits requires that the bitmap is not selected into a device context during this call.
BOOL CLabelFlashBitmap::ConvertFromDdb(HDC dc, HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info) || info.bmWidth <= 0 ||
        info.bmHeight <= 0)
        return FALSE;
    if (!Create(info.bmWidth, info.bmHeight))
        return FALSE;
    BITMAPINFO bmi = {};
    FillInfo(bmi.bmiHeader);
    HDC screen = dc ? nullptr : GetDC(nullptr);
    const int lines = GetDIBits(dc ? dc : screen, bitmap, 0, m_height, m_bits.data(), &bmi, DIB_RGB_COLORS);
    if (screen)
        ReleaseDC(nullptr, screen);
    // A partly read label is dropped, since its missing rows would stay white.
    if (lines != m_height) {
        Free();
        return FALSE;
    }
    return TRUE;
}

BOOL CLabelFlashBitmap::CopyRect(int x, int y, int width, int height, CLabelFlashBitmap& target) const
{
    // Subtracting the size on the right avoids an overflow of x + width.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > m_width - width || y > m_height - height)
        return FALSE;
    // Creating the target discards its pixels, so it must be a different bitmap from this one.
    if (!target.Create(width, height))
        return FALSE;
    for (int row = 0; row < height; ++row)
        memcpy(target.Pixel(0, row), Pixel(x, y + row), size_t(width) * 3);
    return TRUE;
}

BOOL CLabelFlashBitmap::ResampleInto(CLabelFlashBitmap& target) const
{
    if (!IsAllocated() || !target.IsAllocated())
        return FALSE;
    // The column spans are the same for each row, so they are worked out once.
    std::vector<int> xFirst(target.m_width), xLast(target.m_width);
    for (int x = 0; x < target.m_width; ++x)
        SpanOf(x, target.m_width, m_width, xFirst[x], xLast[x]);
    for (int y = 0; y < target.m_height; ++y) {
        int yFirst, yLast;
        SpanOf(y, target.m_height, m_height, yFirst, yLast);
        for (int x = 0; x < target.m_width; ++x) {
            unsigned sum[3] = {0, 0, 0};
            for (int sy = yFirst; sy < yLast; ++sy) {
                const BYTE* p = Pixel(xFirst[x], sy);
                for (int sx = xFirst[x]; sx < xLast[x]; ++sx, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            const unsigned count = unsigned(yLast - yFirst) * unsigned(xLast[x] - xFirst[x]);
            BYTE* out = target.Pixel(x, y);
            // Adding half the count rounds to the nearest value: a sum of 7 over 2 pixels gives 4.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<BYTE>((sum[c] + count / 2) / count);
        }
    }
    return TRUE;
}

void CLabelFlashBitmap::Greyscale(int red, int green, int blue)
{
    for (int y = 0; y < m_height; ++y) {
        BYTE* p = Pixel(0, y);
        for (int x = 0; x < m_width; ++x, p += 3) {
            // With the weights 299, 587 and 114, pure red gives (76245 + 500) / 1000 = 76. The
            // clamp only matters for negative weights or a total above 1000.
            const int grey = std::clamp((p[2] * red + p[1] * green + p[0] * blue + 500) / 1000, 0, 255);
            p[0] = p[1] = p[2] = static_cast<BYTE>(grey);
        }
    }
}

void CLabelFlashBitmap::AdjustDarkness(int amount)
{
    amount = std::clamp(amount, -1000, 1000);
    if (amount == 0)
        return;
    // Amount -500 turns 55 into 255 - 100 = 155, while +500 turns 200 into 100.
    BYTE table[256];
    for (int v = 0; v < 256; ++v) {
        // A lighter burn keeps that share of each pixel's darkness (its distance from white); a
        // darker one moves the same share of what is left towards black.
        const int adjusted = amount < 0 ? 255 - (255 - v) * (1000 + amount) / 1000 : v - v * amount / 1000;
        table[v] = static_cast<BYTE>(std::clamp(adjusted, 0, 255));
    }
    for (BYTE& b : m_bits)
        b = table[b];
}

// The caller owns the block and releases it with GlobalFree. A 24-bit DIB needs no colour table,
// so the pixels follow the header directly.
HGLOBAL CLabelFlashBitmap::ToPackedDib() const
{
    if (!IsAllocated())
        return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + m_bits.size());
    if (!memory)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(memory));
    if (!p) {
        GlobalFree(memory);
        return nullptr;
    }
    BITMAPINFOHEADER header;
    FillInfo(header);
    memcpy(p, &header, sizeof(header));
    memcpy(p + sizeof(header), m_bits.data(), m_bits.size());
    GlobalUnlock(memory);
    return memory;
}

HBITMAP CLabelFlashBitmap::ToDdb(HDC dc) const
{
    if (!IsAllocated())
        return nullptr;
    HDC screen = dc ? nullptr : GetDC(nullptr);
    HDC use = dc ? dc : screen;
    // The context decides the format: a fresh memory context would yield a monochrome bitmap. The
    // caller deletes the result with DeleteObject.
    HBITMAP bitmap = CreateCompatibleBitmap(use, m_width, m_height);
    if (bitmap) {
        BITMAPINFO bmi = {};
        FillInfo(bmi.bmiHeader);
        if (SetDIBits(use, bitmap, 0, m_height, m_bits.data(), &bmi, DIB_RGB_COLORS) != m_height) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    return bitmap;
}
