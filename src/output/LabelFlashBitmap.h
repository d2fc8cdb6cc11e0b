// The label bitmap of the LabelFlash driver: 24 bits per pixel, kept as the rows of a bottom-up
// DIB so that the packed DIB the driver reads is a plain copy.
#pragma once
#include <windows.h>

#include <vector>

class CLabelFlashBitmap {
public:
    CLabelFlashBitmap() = default;
    CLabelFlashBitmap(const CLabelFlashBitmap&) = delete;
    CLabelFlashBitmap& operator=(const CLabelFlashBitmap&) = delete;

    // White pixels; FALSE (and empty) when the size is not positive or cannot be allocated.
    BOOL Create(int width, int height);
    void Free();
    BOOL IsAllocated() const { return !m_bits.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }

    // The device-dependent bitmap converted to 24 bits per pixel (dc null: the screen's).
    BOOL ConvertFromDdb(HDC dc, HBITMAP bitmap);
    // The rectangle copied into target; FALSE when it does not lie inside this bitmap.
    BOOL CopyRect(int x, int y, int width, int height, CLabelFlashBitmap& target) const;
    // This bitmap averaged (or spread) into target's size, which must be allocated.
    BOOL ResampleInto(CLabelFlashBitmap& target) const;
    // Weights in thousandths of red, green and blue.
    void Greyscale(int red, int green, int blue);
    // Darkness of the burn from -1000 (nothing burnt: white) through 0 (the label as it is) to
    // +1000 (black).
    void AdjustDarkness(int amount);
    // A packed DIB (BITMAPINFOHEADER and bits) in movable global memory; null when out of memory.
    HGLOBAL ToPackedDib() const;
    // A device-dependent bitmap for the context (null: the screen's); null on failure.
    HBITMAP ToDdb(HDC dc) const;

    // Pixel (x, y) counted from the top: blue, green, red.
    BYTE* Pixel(int x, int y) { return &m_bits[size_t(m_height - 1 - y) * m_stride + size_t(x) * 3]; }
    const BYTE* Pixel(int x, int y) const
    {
        return &m_bits[size_t(m_height - 1 - y) * m_stride + size_t(x) * 3];
    }

private:
    void FillInfo(BITMAPINFOHEADER& header) const;

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<BYTE> m_bits;
};
