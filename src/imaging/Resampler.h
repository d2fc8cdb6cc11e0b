// Smooth resampling of 32-bit pixels (our top-down DIB sections): area averaging along a side
// that shrinks, bilinear along a side that grows, clamped at the source's edges, split over
// threads when the picture is large. GDI's HALFTONE stretch does the same far slower under Wine.
#pragma once
#include <windows.h>

// What the fourth byte of a pixel means to the averaging.
enum class ResampleAlpha {
    Channels,    // nothing: all four bytes are averaged alike (canvases, opaque pictures)
    Straight,    // straight alpha: colours weighted by it, result straight
    Premultiply, // straight alpha in, premultiplied out (what AlphaBlend takes)
};

// Rows of 32-bit pixels: bits is the top row, stride (in pixels) goes one row down; it is
// negative for a bitmap stored bottom-up.
struct PixelView {
    DWORD* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    explicit operator bool() const { return bits && width > 0 && height > 0 && (stride >= width || -stride >= width); }
    DWORD* Row(int y) const { return bits + static_cast<ptrdiff_t>(y) * stride; }
};

// The pixels of a 32-bit DIB section made top-down (CreateDIB32); empty for any other bitmap.
PixelView ViewOfDib(HBITMAP bitmap);
// The pixels of the 32-bit DIB section a memory context holds, whichever way its rows are
// stored (GDI does not say: the rows are told apart by reading a few pixels through the context).
PixelView ViewOfSelectedDib(HDC dc);

// Maps the source rectangle "from" onto the rectangle "place" of the target. place may reach
// beyond the target (a crop): only the target pixels inside it are written. FALSE when either
// rectangle is empty or from leaves the source.
BOOL ResamplePixels(const PixelView& source, const RECT& from, const PixelView& target, const RECT& place,
                    ResampleAlpha alpha = ResampleAlpha::Channels);

// The same between two of our DIB sections (GDI's pending drawing is flushed first).
BOOL ResampleBitmap(HBITMAP source, const RECT& from, HBITMAP target, const RECT& place,
                    ResampleAlpha alpha = ResampleAlpha::Channels);

// A new top-down DIB section of w x h holding the source rectangle resampled; null on failure.
HBITMAP CreateResampledDib(HBITMAP source, const RECT& from, int w, int h,
                           ResampleAlpha alpha = ResampleAlpha::Channels);

// The source rectangle of one of our DIB sections stretched smoothly onto any context: resampled
// into a bitmap of the target size and copied 1:1, so the context's clipping, mapping and driver
// apply as to any block copy. A source that is no DIB section of ours gets GDI's HALFTONE stretch.
BOOL StretchDibSmooth(HDC dc, int x, int y, int w, int h, HBITMAP source, const RECT& from);

// The same from pixels in memory (a bitmap of any row order).
BOOL StretchPixelsSmooth(HDC dc, int x, int y, int w, int h, const PixelView& source, const RECT& from);

// The same for what one memory context holds (the source rectangle in its pixels).
BOOL StretchBltSmooth(HDC dc, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh);
