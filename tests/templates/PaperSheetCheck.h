// Reading the paper sheet's preview pixels.
#pragma once
#include "base/SystemHelpers.h"
#include "project/PaperSheet.h"

struct PreviewPixels {
    explicit PreviewPixels(const CPaperSheet& sheet)
        : bits(sheet.GetPreviewBits()), width(sheet.GetPreviewWidth()), height(sheet.GetPreviewHeight()) {}
    DWORD At(int x, int y) const
    {
        if (!bits || x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFF;
        // DIB pixels are BGR; the grey and magenta colours used here read the same either way,
        // but turn them into COLORREF order for the rest.
        DWORD v = bits[y * width + x];
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    }
    const DWORD* bits;
    int width;
    int height;
};

struct DiscProbe {
    int outerDiameter = 0; // black-outlined extent along the middle row
    int holeLeft = -1;     // first background pixel inside the ring
    int holeDiameter = 0;
};

// Walks the disc's middle row: from the outline's left edge to its right one, measuring the hole.
inline DiscProbe ProbeDisc(const PreviewPixels& pixels, int left, int top, int diameter)
{
    DiscProbe probe;
    const int y = top + diameter / 2;
    int first = -1, last = -1;
    for (int x = left - 2; x < left + diameter + 2; ++x) {
        if (pixels.At(x, y) == 0x000000) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    probe.outerDiameter = first < 0 ? 0 : last - first + 1;
    // The ring is filled; the hole is the run of non-ring pixels in its middle, outline included.
    const DWORD ring = pixels.At(left + 5, y);
    int x = left + 5;
    while (x < left + diameter && pixels.At(x, y) == ring)
        ++x;
    probe.holeLeft = x;
    int end = x;
    while (end < left + diameter && pixels.At(end, y) != ring)
        ++end;
    probe.holeDiameter = end - x;
    return probe;
}
