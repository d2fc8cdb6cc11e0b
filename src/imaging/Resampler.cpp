/*
 * Resizes 32-bit pixels in two passes, along the rows and then down the columns, averaging when
 * shrinking and blending the two nearest pixels when enlarging. ResamplePixels clips the placement
 * to the target, has BuildAxis work out the weights of each side, and runs one CResampleJob over
 * bands of rows, on several threads when the work is large. The bitmap and device context
 * functions turn their arguments into pixel views for that core. StretchDibSmooth and
 * StretchBltSmooth fall back to GDI's halftone stretching when there is no usable view or the
 * smooth path fails.
 */
#include "imaging/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "base/GdiHandles.h"
#include "base/SystemHelpers.h"

namespace {

// Weights are 14-bit fixed point; pixel values in the passes are up to 255 x 255, so a sum of
// weighted values stays within 31 bits.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kWeightRound = kWeightOne / 2;
// Below this many weighted samples one thread is quicker than starting more.
constexpr long long kThreadedWork = 400000;
constexpr unsigned kMaxThreads = 8;

// The source pixels one target pixel is made of, along one side.
struct Taps {
    // Counted from the start of the source, not from the axis's low.
    int first = 0;
    int count = 0;
    int offset = 0; // into the axis's weights
};

// The filter for one side. The taps share one weights array, each finding its own run by offset,
// and low and high let the job convert just the part of a source row that is used.
struct Axis {
    std::vector<Taps> taps; // one per target index written
    std::vector<int> weights;
    int maxCount = 0;
    int low = 0, high = 0; // the source indices used, [low, high)
};

// Target indices [v0, v1) of the placement [p0, p1) taken from the source span [f0, f1).
void BuildAxis(int f0, int f1, int p0, int p1, int v0, int v1, Axis& axis)
{
    // Taken from the whole placement, not from its visible part, so clipping does not change the
    // scale. Placing 100 source pixels on 40 gives 2.5. The placement must not be empty, or this
    // divides by zero.
    const double step = static_cast<double>(f1 - f0) / (p1 - p0); // source pixels per target pixel
    axis.taps.assign(static_cast<size_t>(v1 - v0), Taps());
    axis.weights.clear();
    axis.maxCount = 0;
    // The range starts inside out, so the first target pixel sets both ends and later ones widen
    // it.
    axis.low = f1;
    axis.high = f0;
    std::vector<double> w;
    for (int t = v0; t < v1; ++t) {
        const double i = t - p0;
        int first = 0;
        w.clear();
        if (step > 1.0) {
            // Shrinking: the average of the source span the target pixel covers.
            const double a = f0 + i * step;
            // With a step of 2.5 and f0 at 0, target pixel 1 covers 2.5 to 5.0: source pixels 2, 3
            // and 4 with weights 0.5, 1 and 1.
            const double b = a + step;
            first = std::max(f0, static_cast<int>(std::floor(a)));
            const int last = std::min(f1 - 1, static_cast<int>(std::ceil(b)) - 1);
            for (int k = first; k <= last; ++k)
                w.push_back(std::max(0.0, std::min(b, k + 1.0) - std::max(a, static_cast<double>(k))));
        } else {
            // Enlarging: between the two nearest pixel centres, the edge pixels held at the edges.
            const double u = f0 + (i + 0.5) * step - 0.5;
            // Enlarging 2 pixels to 4 gives a step of 0.5. Target pixel 1 lands on 0.25 and mixes
            // pixels 0 and 1 as 0.75 and 0.25; target pixel 0 lands on -0.25, where both
            // neighbours clamp to pixel 0 and one weight is enough. At a step of exactly 1 each
            // target pixel gets a single source pixel, a plain copy.
            int k0 = static_cast<int>(std::floor(u));
            const double frac = u - k0;
            int k1 = k0 + 1;
            k0 = std::min(std::max(k0, f0), f1 - 1);
            k1 = std::min(std::max(k1, f0), f1 - 1);
            first = k0;
            if (k0 == k1 || frac < 1e-9) {
                // One tap of full weight, also when both neighbours are the same edge pixel.
                w.push_back(1.0);
            } else if (frac > 1.0 - 1e-9) {
                first = k1;
                w.push_back(1.0);
            } else {
                w.push_back(1.0 - frac);
                w.push_back(frac);
            }
        }
        // Zero weights at the ends cost time and change nothing.
        size_t begin = 0, end = w.size();
        // Both loops stop while one weight is left, because the code below writes to this pixel's
        // first weight even if the sum is zero.
        while (begin + 1 < end && w[begin] < 1e-9)
            ++begin;
        while (end > begin + 1 && w[end - 1] < 1e-9)
            --end;
        double sum = 0;
        for (size_t k = begin; k < end; ++k)
            sum += w[k];
        Taps& taps = axis.taps[static_cast<size_t>(t - v0)];
        taps.first = first + static_cast<int>(begin);
        taps.count = static_cast<int>(end - begin);
        taps.offset = static_cast<int>(axis.weights.size());
        // largest is an index into axis.weights. It names this pixel's first weight, which is
        // pushed before the comparison below reads it.
        int total = 0, largest = taps.offset;
        for (size_t k = begin; k < end; ++k) {
            const int value = sum > 0 ? static_cast<int>(std::lround(w[k] / sum * kWeightOne)) : 0;
            axis.weights.push_back(value);
            total += value;
            if (value > axis.weights[static_cast<size_t>(largest)])
                largest = static_cast<int>(axis.weights.size()) - 1;
        }
        if (sum <= 0) {
            axis.weights[static_cast<size_t>(taps.offset)] = kWeightOne;
        } else {
            // The weights must add up to exactly kWeightOne, or flat areas would change shade.
            // Weights 0.5, 1 and 1 become 3277, 6554 and 6554, which is 16385, so the largest
            // loses 1; there the error shows least.
            axis.weights[static_cast<size_t>(largest)] += kWeightOne - total; // rounding left over
        }
        axis.maxCount = std::max(axis.maxCount, taps.count);
        axis.low = std::min(axis.low, taps.first);
        axis.high = std::max(axis.high, taps.first + taps.count);
    }
}

// Values inside the passes: colours (premultiplied when alpha counts) and alpha, 255 x 255 full.
inline unsigned Div255(unsigned x)
{
    // Divides by 255 with rounding, using shifts alone, and takes 0..65025 back to 0..255: 65025
    // gives 255 and 32640 gives 128.
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Keeps references to the views and axes, so these must outlive every Run. Run is const and its
// working buffers are local, so threads can share one job as long as their row ranges do not
// overlap.
class CResampleJob {
public:
    CResampleJob(const PixelView& source, const PixelView& target, ResampleAlpha alpha, const Axis& xs,
                 const Axis& ys, int targetLeft, int targetTop)
        : m_source(source), m_target(target), m_alpha(alpha), m_xs(xs), m_ys(ys), m_left(targetLeft),
          m_top(targetTop)
    {
    }

    // Target rows [begin, end) of the rows written (indices into the y axis).
    void Run(int begin, int end) const
    {
        const int columns = static_cast<int>(m_xs.taps.size());
        const int sourceColumns = m_xs.high - m_xs.low;
        // Horizontally filtered rows are kept in a ring as long as the longest vertical tap list,
        // so the consecutive source rows of one target row never share a slot. With 3 slots, rows
        // 4, 5 and 6 go to slots 1, 2 and 0, and row 7 replaces row 4.
        const int ring = std::max(1, m_ys.maxCount);
        std::vector<uint16_t> converted(static_cast<size_t>(sourceColumns) * 4);
        std::vector<uint16_t> rows(static_cast<size_t>(ring) * columns * 4);
        // Source row numbers are never negative, so -1 marks an empty slot.
        std::vector<int> rowHeld(static_cast<size_t>(ring), -1);
        std::vector<int32_t> sums(static_cast<size_t>(columns) * 4);
        for (int r = begin; r < end; ++r) {
            const Taps& vertical = m_ys.taps[static_cast<size_t>(r)];
            std::fill(sums.begin(), sums.end(), 0);
            for (int k = 0; k < vertical.count; ++k) {
                const int sy = vertical.first + k;
                const size_t slot = static_cast<size_t>(sy % ring);
                uint16_t* row = &rows[slot * columns * 4];
                // Neighbouring target rows often need the same source row; it is filtered again
                // only if its slot has since been taken.
                if (rowHeld[slot] != sy) {
                    FilterRow(sy, converted.data(), row);
                    rowHeld[slot] = sy;
                }
                const int32_t weight = m_ys.weights[static_cast<size_t>(vertical.offset + k)];
                int32_t* s = sums.data();
                // The weights add up to 16384 and the values reach 65025 at most, so a sum stays
                // at or below 1065369600 and fits in 32 bits.
                for (int j = 0; j < columns * 4; ++j)
                    s[j] += weight * row[j];
            }
            // r counts from the first row written; m_top and m_left move it to its place on the
            // target.
            Store(sums.data(), m_target.Row(m_top + r) + m_left, columns);
        }
    }

private:
    void FilterRow(int sy, uint16_t* converted, uint16_t* out) const
    {
        const BYTE* in = reinterpret_cast<const BYTE*>(m_source.Row(sy) + m_xs.low);
        const int n = m_xs.high - m_xs.low;
        // All four bytes are filtered alike. Multiplying by 255 puts them on the same scale as
        // colour times alpha, so both passes work the same way in every mode.
        if (m_alpha == ResampleAlpha::Channels) {
            for (int i = 0; i < n * 4; ++i)
                converted[i] = static_cast<uint16_t>(in[i] * 255);
        } else {
            // Weighting colour by alpha keeps the hidden colour of transparent pixels from
            // bleeding into their neighbours. A colour of 200 at alpha 128 becomes 25600, and its
            // alpha 32640.
            for (int i = 0; i < n; ++i, in += 4, converted += 4) {
                const unsigned a = in[3];
                converted[0] = static_cast<uint16_t>(in[0] * a);
                converted[1] = static_cast<uint16_t>(in[1] * a);
                converted[2] = static_cast<uint16_t>(in[2] * a);
                converted[3] = static_cast<uint16_t>(a * 255);
            }
            // The loop moved the pointer past the row, and the taps below count from its start.
            converted -= n * 4;
        }
        const int columns = static_cast<int>(m_xs.taps.size());
        for (int j = 0; j < columns; ++j) {
            const Taps& taps = m_xs.taps[static_cast<size_t>(j)];
            // The converted row begins at source column low, while taps count from column 0.
            const uint16_t* p = converted + (taps.first - m_xs.low) * 4;
            const int* w = &m_xs.weights[static_cast<size_t>(taps.offset)];
            // Starting at one half makes the shift below round to nearest instead of down.
            int32_t s0 = kWeightRound, s1 = kWeightRound, s2 = kWeightRound, s3 = kWeightRound;
            for (int k = 0; k < taps.count; ++k, p += 4) {
                s0 += w[k] * p[0];
                s1 += w[k] * p[1];
                s2 += w[k] * p[2];
                s3 += w[k] * p[3];
            }
            out[j * 4 + 0] = static_cast<uint16_t>(s0 >> kWeightBits);
            out[j * 4 + 1] = static_cast<uint16_t>(s1 >> kWeightBits);
            out[j * 4 + 2] = static_cast<uint16_t>(s2 >> kWeightBits);
            out[j * 4 + 3] = static_cast<uint16_t>(s3 >> kWeightBits);
        }
    }

    // Finishes the vertical pass by rounding the sums back to the 0..65025 scale, then turns them
    // into bytes as the alpha mode asks.
    void Store(const int32_t* sums, DWORD* out, int columns) const
    {
        BYTE* o = reinterpret_cast<BYTE*>(out);
        for (int j = 0; j < columns; ++j, sums += 4, o += 4) {
            const unsigned v0 = static_cast<unsigned>(sums[0] + kWeightRound) >> kWeightBits;
            const unsigned v1 = static_cast<unsigned>(sums[1] + kWeightRound) >> kWeightBits;
            const unsigned v2 = static_cast<unsigned>(sums[2] + kWeightRound) >> kWeightBits;
            const unsigned v3 = static_cast<unsigned>(sums[3] + kWeightRound) >> kWeightBits;
            switch (m_alpha) {
            case ResampleAlpha::Channels:
                o[0] = static_cast<BYTE>(Div255(v0));
                o[1] = static_cast<BYTE>(Div255(v1));
                o[2] = static_cast<BYTE>(Div255(v2));
                o[3] = static_cast<BYTE>(Div255(v3));
                break;
            case ResampleAlpha::Straight:
                // Nothing visible went into this pixel; its colour cannot be recovered by dividing
                // by zero, so all of it is cleared.
                if (v3 == 0) {
                    o[0] = o[1] = o[2] = o[3] = 0;
                } else {
                    // Takes the alpha back out of the colour: 25600 * 255 / 32640 is 200 again.
                    // Adding v3 / 2 rounds to nearest, and the limit catches a colour that
                    // rounding in the passes left slightly above its alpha.
                    o[0] = static_cast<BYTE>(std::min(255u, (v0 * 255 + v3 / 2) / v3));
                    o[1] = static_cast<BYTE>(std::min(255u, (v1 * 255 + v3 / 2) / v3));
                    o[2] = static_cast<BYTE>(std::min(255u, (v2 * 255 + v3 / 2) / v3));
                    o[3] = static_cast<BYTE>(Div255(v3));
                }
                break;
            case ResampleAlpha::Premultiply: {
                const unsigned a = Div255(v3);
                // A premultiplied colour may not exceed its alpha, and filtering rounds the two
                // separately, so the colour is capped.
                o[0] = static_cast<BYTE>(std::min(a, Div255(v0)));
                o[1] = static_cast<BYTE>(std::min(a, Div255(v1)));
                o[2] = static_cast<BYTE>(std::min(a, Div255(v2)));
                o[3] = static_cast<BYTE>(a);
                break;
            }
            }
        }
    }

    const PixelView& m_source;
    const PixelView& m_target;
    ResampleAlpha m_alpha;
    const Axis& m_xs;
    const Axis& m_ys;
    int m_left, m_top;
};

// Each band starts with an empty ring and filters again the source rows it shares with its
// neighbour, so bands are kept to about 8 rows or more. On 16 processors, 40 rows get 5 threads.
unsigned ThreadCount(long long work, int rows)
{
    if (work < kThreadedWork || rows < 16)
        return 1;
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is not known.
    n = std::max(1u, std::min(n, kMaxThreads));
    return std::min<unsigned>(n, static_cast<unsigned>(rows / 8));
}

// A DIB pixel has blue in its low byte and a COLORREF has red there. The alpha byte is dropped, so
// the result can be compared with what GetPixel returns.
COLORREF ColourOf(DWORD pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

} // namespace

// Gives an empty view for anything but a 32-bit DIB section; for other bitmaps GetObjectW fills in
// less than a DIBSECTION. The view borrows the bitmap's memory, so the bitmap must outlive it, and
// its rows are in memory order whichever way up the picture is.
PixelView ViewOfDib(HBITMAP bitmap)
{
    DIBSECTION dib = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits ||
        dib.dsBm.bmBitsPixel != 32)
        return {};
    PixelView view;
    view.bits = static_cast<DWORD*>(dib.dsBm.bmBits);
    view.width = dib.dsBm.bmWidth;
    view.height = dib.dsBm.bmHeight < 0 ? -dib.dsBm.bmHeight : dib.dsBm.bmHeight;
    // Counted in pixels, not bytes.
    view.stride = dib.dsBm.bmWidthBytes / 4;
    return view;
}

// Like ViewOfDib, but with the rows turned to match what the context shows. It samples a 5 by 5
// grid, comparing each point with the pixel in memory read from the top and from the bottom.
PixelView ViewOfSelectedDib(HDC dc)
{
    PixelView view = dc ? ViewOfDib(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP))) : PixelView();
    if (!view)
        return {};
    // GDI may still hold drawing calls in its batch, and the memory is current only after they are
    // carried out.
    GdiFlush();
    // A few pixels read through the context and from memory tell which row is on top.
    int topMisses = 0, bottomMisses = 0;
    const int w = view.width, h = view.height;
    const int xs[] = {0, w / 3, w / 2, w - 1 - w / 5, w - 1};
    const int ys[] = {0, h / 7, h / 3, h - 1 - h / 4, h - 1};
    for (int y : ys) {
        for (int x : xs) {
            const COLORREF seen = GetPixel(dc, x, y);
            // GetPixel fails for points outside the clipping region, and then the row order cannot
            // be told.
            if (seen == CLR_INVALID)
                return {};
            topMisses += ColourOf(view.bits[static_cast<size_t>(y) * view.stride + x]) != seen;
            bottomMisses += ColourOf(view.bits[static_cast<size_t>(h - 1 - y) * view.stride + x]) != seen;
        }
    }
    if (topMisses == 0)
        return view;
    if (bottomMisses == 0) {
        // The rows lie bottom-up: begin at the last row in memory and step backwards, so row 0 is
        // the top one.
        view.bits += static_cast<size_t>(h - 1) * view.stride;
        view.stride = -view.stride;
        return view;
    }
    // Neither order matches, for example because the context maps its coordinates differently, so
    // the caller has to use GDI.
    return {};
}

// The source rectangle must lie wholly inside the source, while the placement may hang over the
// target's edges.
BOOL ResamplePixels(const PixelView& source, const RECT& from, const PixelView& target, const RECT& place,
                    ResampleAlpha alpha)
{
    if (!source || !target)
        return FALSE;
    if (from.left < 0 || from.top < 0 || from.right > source.width || from.bottom > source.height ||
        from.right <= from.left || from.bottom <= from.top || place.right <= place.left || place.bottom <= place.top)
        return FALSE;
    // Only what lies on the target is worked out.
    const int x0 = std::max<int>(0, place.left), x1 = std::min<int>(target.width, place.right);
    const int y0 = std::max<int>(0, place.top), y1 = std::min<int>(target.height, place.bottom);
    // Having nothing visible to draw counts as success.
    if (x1 <= x0 || y1 <= y0)
        return TRUE;
    Axis xs, ys;
    BuildAxis(from.left, from.right, place.left, place.right, x0, x1, xs);
    BuildAxis(from.top, from.bottom, place.top, place.bottom, y0, y1, ys);
    const CResampleJob job(source, target, alpha, xs, ys, x0, y0);
    const int rows = y1 - y0;
    // Estimates the source pixels read by the first pass plus the weighted samples of the second.
    // Shrinking 1000 x 1000 to 100 x 100 gives 1000000 + 100 * 100 * 10 = 1100000, enough for
    // threads.
    const long long work = static_cast<long long>(xs.high - xs.low) * (ys.high - ys.low) +
                           static_cast<long long>(x1 - x0) * rows * std::max(1, ys.maxCount);
    const unsigned threads = ThreadCount(work, rows);
    if (threads <= 1) {
        job.Run(0, rows);
        return TRUE;
    }
    std::vector<std::thread> workers;
    int begin = 0;
    for (unsigned i = 0; i < threads; ++i) {
        // Multiplying before dividing makes the bands meet without gaps and the last one end at
        // rows: 100 rows on 8 threads end at 12, 25, 37, 50, 62, 75, 87 and 100.
        const int end = static_cast<int>(static_cast<long long>(rows) * (i + 1) / threads);
        if (i + 1 == threads) {
            job.Run(begin, end); // this thread takes the last share
        } else {
            // An exception leaving this loop would destroy threads not yet joined, which ends the
            // process.
            try {
                workers.emplace_back([&job, begin, end] { job.Run(begin, end); });
            } catch (...) {
                job.Run(begin, end); // no thread to be had: done here
            }
        }
        begin = end;
    }
    // The workers use job and the axes on this stack frame, so they must finish before it returns.
    for (std::thread& worker : workers)
        worker.join();
    return TRUE;
}

BOOL ResampleBitmap(HBITMAP source, const RECT& from, HBITMAP target, const RECT& place, ResampleAlpha alpha)
{
    const PixelView in = ViewOfDib(source);
    const PixelView out = ViewOfDib(target);
    if (!in || !out)
        return FALSE;
    // Drawing still waiting in GDI's batch must reach both bitmaps before their memory is touched
    // directly.
    GdiFlush();
    return ResamplePixels(in, from, out, place, alpha);
}

// Returns a new w x h bitmap that the caller owns, or null on failure.
HBITMAP CreateResampledDib(HBITMAP source, const RECT& from, int w, int h, ResampleAlpha alpha)
{
    if (w <= 0 || h <= 0)
        return nullptr;
    CBitmapHandle result(CreateDIB32(nullptr, w, h));
    if (!result || !ResampleBitmap(source, from, result.Get(), RECT{0, 0, w, h}, alpha))
        return nullptr;
    return result.Detach();
}

namespace {

BOOL HalftoneStretch(HDC dc, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh)
{
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT origin = {};
    // HALFTONE mode needs the brush origin set after it, or the brush pattern may be misaligned.
    // Both settings are put back afterwards, as the context belongs to the caller.
    SetBrushOrgEx(dc, 0, 0, &origin);
    const BOOL ok = StretchBlt(dc, x, y, w, h, source, sx, sy, sw, sh, SRCCOPY);
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    // Zero means the mode was never changed.
    if (oldMode)
        SetStretchBltMode(dc, oldMode);
    return ok;
}

} // namespace

// Resamples into a temporary bitmap of the final size, then copies it one to one, so GDI does no
// scaling of its own.
BOOL StretchPixelsSmooth(HDC dc, int x, int y, int w, int h, const PixelView& view, const RECT& from)
{
    if (!dc || w <= 0 || h <= 0)
        return FALSE;
    void* bits = nullptr;
    CBitmapHandle scaled(CreateDIB32(nullptr, w, h, &bits));
    CMemoryDC scaledDc(dc);
    if (!scaled || !bits || !scaledDc)
        return FALSE;
    // Rows of 32-bit pixels need no padding, so the stride equals the width.
    const PixelView out = {static_cast<DWORD*>(bits), w, h, w};
    if (!ResamplePixels(view, from, out, RECT{0, 0, w, h}))
        return FALSE;
    // Declared last, so it is destroyed before the context and the bitmap it ties together.
    CSelectObject select(scaledDc.Get(), scaled.Get());
    return select.Selected() && BitBlt(dc, x, y, w, h, scaledDc.Get(), 0, 0, SRCCOPY);
}

BOOL StretchDibSmooth(HDC dc, int x, int y, int w, int h, HBITMAP source, const RECT& from)
{
    if (!dc || !source)
        return FALSE;
    const PixelView view = ViewOfDib(source);
    // Zero or negative sizes skip the smooth path and go to StretchBlt, which takes a negative
    // size as mirroring.
    if (view && w > 0 && h > 0) {
        GdiFlush();
        if (StretchPixelsSmooth(dc, x, y, w, h, view, from))
            return TRUE;
    }
    // GDI lets a bitmap be selected into one context at a time, so this path fails if the source
    // is already selected elsewhere.
    CMemoryDC sourceDc(dc);
    CSelectObject select(sourceDc.Get(), source);
    if (!select.Selected())
        return FALSE;
    return HalftoneStretch(dc, x, y, w, h, sourceDc.Get(), from.left, from.top, from.right - from.left,
                           from.bottom - from.top);
}

BOOL StretchBltSmooth(HDC dc, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh)
{
    if (!dc || !source)
        return FALSE;
    // Equal sizes need no filtering, so the pixel probing is skipped too.
    if (w == sw && h == sh)
        return BitBlt(dc, x, y, w, h, source, sx, sy, SRCCOPY);
    if (w > 0 && h > 0 && sw > 0 && sh > 0) {
        const PixelView view = ViewOfSelectedDib(source);
        // A source rectangle reaching outside the bitmap is refused by ResamplePixels and ends up
        // in the halftone call below.
        if (view && StretchPixelsSmooth(dc, x, y, w, h, view, RECT{sx, sy, sx + sw, sy + sh}))
            return TRUE;
    }
    return HalftoneStretch(dc, x, y, w, h, source, sx, sy, sw, sh);
}
