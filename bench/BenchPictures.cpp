/*
 * Draws synthetic pictures with GDI+ and writes them to files. The two photo writers paint in
 * layers from back to front on a 32-bit bitmap, take their variation from one seeded Random, then
 * add grain and save; the badge uses no random numbers. Since the drawing numbers of a photo form
 * a single sequence, adding, removing or reordering one draw changes what is painted after it.
 * Each Graphics lives in an inner block, so it is gone before the bitmap is locked or saved.
 * SaveBitmapAsPng brings an existing HBITMAP to the same SaveAs.
 */
#include "BenchPictures.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

#include <gdiplus.h>

#include "imaging/Picture.h"

namespace {

using namespace Gdiplus;

// Deterministic, so that every run benchmarks the same pictures.
class Random {
public:
    // Seed 0 is replaced by 1, so the two give the same sequence.
    explicit Random(unsigned seed) : m_state(seed ? seed : 1) {}
    // A linear congruential generator; the unsigned arithmetic wraps by definition. The lowest
    // eight bits, which repeat soonest in such a generator, are dropped. From state 1 the next
    // state is 1015568748, Next gives 3967065, and Unit would make about 0.236 of it.
    unsigned Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() & 0xFFFFFF) / 16777216.0f; }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    unsigned m_state;
};

// Without the limits a bright channel would wrap round to dark: 252 + 6 = 258 would be stored as
// 2, where this gives 255.
BYTE Clamp(int v)
{
    return static_cast<BYTE>(std::min(255, std::max(0, v)));
}

// Film grain: the same random offset on the three channels of a pixel (a change of brightness,
// not of colour), as a camera's sensor noise looks.
void AddGrain(Bitmap& bitmap, int amplitude, unsigned seed)
{
    const int w = static_cast<int>(bitmap.GetWidth());
    const int h = static_cast<int>(bitmap.GetHeight());
    Rect all(0, 0, w, h);
    BitmapData data = {};
    // The lock gives four bytes to a pixel in the order blue, green, red, alpha. If it fails the
    // picture simply stays without grain and the caller still saves it.
    if (bitmap.LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data) != Ok)
        return;
    Random random(seed);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which is in bytes and need not equal w * 4.
        BYTE* row = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (int x = 0; x < w; ++x) {
            // The sum of two uniform values: grain that clusters round zero.
            const int n = static_cast<int>((random.Unit() + random.Unit() - 1.0f) * amplitude);
            BYTE* p = row + x * 4;
            // The cast above cuts towards zero, so with amplitude 7 the offset runs from -7 to 6,
            // and anything smaller than one level becomes 0.
            p[0] = Clamp(p[0] + n);
            p[1] = Clamp(p[1] + n);
            p[2] = Clamp(p[2] + n);
            p[3] = 255;
        }
    }
    bitmap.UnlockBits(&data);
}

// The format follows the last four characters, ignoring case: "a.PNG" is saved as PNG, any other
// ending as JPEG. A name that is only ".png" has n = 4 and becomes a JPEG too.
BOOL SaveAs(Bitmap& bitmap, const std::wstring& path)
{
    const size_t n = path.size();
    const bool png = n > 4 && _wcsicmp(path.c_str() + n - 4, L".png") == 0;
    CLSID codec;
    if (GetEncoderClsid(png ? L"image/png" : L"image/jpeg", &codec) < 0)
        return FALSE;
    if (png)
        return bitmap.Save(path.c_str(), &codec, nullptr) == Ok;
    // The structure has room for one parameter built in, so nothing is allocated. Value only
    // points at quality, which therefore has to live until Save returns.
    EncoderParameters parameters = {};
    ULONG quality = 90;
    parameters.Count = 1;
    parameters.Parameter[0].Guid = EncoderQuality;
    parameters.Parameter[0].Type = EncoderParameterValueTypeLong;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Value = &quality;
    return bitmap.Save(path.c_str(), &codec, &parameters) == Ok;
}

void FillVerticalGradient(Graphics& g, const RectF& r, Color top, Color bottom)
{
    // One pixel taller on both sides: GDI+ repeats a linear gradient past its ends.
    LinearGradientBrush brush(PointF(0, r.Y - 1), PointF(0, r.Y + r.Height + 1), top, bottom);
    g.FillRectangle(&brush, r);
}

// A curtain of light: a band between two wavy lines, bright at its foot and fading upwards.
void DrawAuroraCurtain(Graphics& g, Random& random, float width, float baseY, float height, Color colour)
{
    const int steps = 12;
    std::vector<PointF> foot, crest;
    // A random start within one full turn, so that the curtains do not wave in step.
    float phase = random.Range(0, 6.28f);
    for (int i = 0; i <= steps; ++i) {
        const float x = width * i / steps;
        const float wave = std::sin(phase + i * 0.7f) * height * 0.25f;
        foot.emplace_back(x, baseY + wave);
        // The crest follows the foot's wave at 0.7 to 1.1 heights above it; y grows downwards,
        // hence the minus.
        crest.emplace_back(x, baseY + wave - height * random.Range(0.7f, 1.1f));
    }
    GraphicsPath path;
    path.AddCurve(foot.data(), static_cast<INT>(foot.size()));
    // The outline runs left to right along the foot, so the crest has to come back from right to
    // left. Unreversed, the joining line would cut across the band.
    std::reverse(crest.begin(), crest.end());
    path.AddCurve(crest.data(), static_cast<INT>(crest.size()));
    path.CloseFigure();
    // The same colour with alpha 0, so the fade changes only the opacity and not the hue.
    const Color clear(0, colour.GetR(), colour.GetG(), colour.GetB());
    LinearGradientBrush brush(PointF(0, baseY - height * 1.2f), PointF(0, baseY + height * 0.3f), clear, colour);
    g.FillPath(&brush, &path);
}

// A random walk of steps + 1 points from left to right, each at most one amplitude higher or lower
// than the last.
std::vector<PointF> Ridge(Random& random, float width, float baseY, float amplitude, int steps)
{
    std::vector<PointF> points;
    float y = baseY;
    for (int i = 0; i <= steps; ++i) {
        y += random.Range(-amplitude, amplitude);
        // Keeps the walk near its base: with baseY 600 and amplitude 20, y stays between 540 and
        // 640. As y grows downwards, peaks may rise further than dips may sink.
        y = std::min(baseY + amplitude * 2, std::max(baseY - amplitude * 3, y));
        points.emplace_back(width * i / steps, y);
    }
    return points;
}

// Closes the ridge into an area by adding the bottom right and then the bottom left corner, in the
// order that keeps the outline from crossing itself. The ridge must not be empty, as its first and
// last points are read.
void FillBelow(Graphics& g, const std::vector<PointF>& ridge, float bottom, const Brush& brush)
{
    std::vector<PointF> shape = ridge;
    shape.emplace_back(ridge.back().X, bottom);
    shape.emplace_back(ridge.front().X, bottom);
    g.FillPolygon(&brush, shape.data(), static_cast<INT>(shape.size()));
}

} // namespace

BOOL WriteNightSkyPhoto(const std::wstring& path, int width, int height, unsigned seed)
{
    Bitmap bitmap(width, height, PixelFormat32bppARGB);
    // The GDI+ constructor reports failure only through the status, for instance when there is no
    // memory for the size asked.
    if (bitmap.GetLastStatus() != Ok)
        return FALSE;
    Random random(seed);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float horizon = h * 0.66f;
    {
        Graphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // Sky: deep blue above, a faint teal glow towards the horizon.
        FillVerticalGradient(g, RectF(0, 0, w, horizon * 0.55f), Color(255, 6, 10, 30), Color(255, 14, 30, 64));
        // Starts in the colour the upper band ends with, so no seam shows between them; the extra
        // pixel runs under the top of the lake.
        FillVerticalGradient(g, RectF(0, horizon * 0.55f, w, horizon * 0.45f + 1), Color(255, 14, 30, 64),
                             Color(255, 34, 86, 104));
        // Stars, denser and brighter high up.
        for (int i = 0; i < width * height / 2500; ++i) {
            const float x = random.Range(0, w);
            // The second random factor pulls the stars towards the top. Only the position depends
            // on it; radius and opacity are drawn independently of y.
            const float y = random.Range(0, horizon) * random.Unit();
            const float r = random.Range(0.8f, 2.6f);
            const BYTE a = static_cast<BYTE>(random.Range(90, 255));
            SolidBrush star(Color(a, 235, 240, 255));
            g.FillEllipse(&star, x - r, y - r, 2 * r, 2 * r);
        }
        SolidBrush moonGlow(Color(40, 220, 230, 255));
        g.FillEllipse(&moonGlow, w * 0.78f, h * 0.06f, h * 0.16f, h * 0.16f);
        SolidBrush moon(Color(255, 242, 244, 232));
        // Concentric with the glow: both centres lie 0.08 h to the right of 0.78 w and 0.14 h
        // down. Sizes are taken from h in both directions, which keeps the discs round.
        g.FillEllipse(&moon, w * 0.78f + h * 0.035f, h * 0.095f, h * 0.09f, h * 0.09f);
        // The aurora: green curtains with a violet fringe.
        DrawAuroraCurtain(g, random, w, horizon * 0.62f, h * 0.30f, Color(150, 70, 255, 160));
        DrawAuroraCurtain(g, random, w, horizon * 0.72f, h * 0.22f, Color(170, 90, 250, 190));
        DrawAuroraCurtain(g, random, w, horizon * 0.48f, h * 0.18f, Color(90, 170, 110, 255));
        // Mountains: a far blue ridge and a near black one.
        SolidBrush farRidge(Color(255, 22, 40, 66));
        // The fill goes two pixels past the horizon; the lake painted afterwards covers the
        // excess, so no sky shows between them.
        FillBelow(g, Ridge(random, w, horizon - h * 0.06f, h * 0.025f, 40), horizon + 2, farRidge);
        SolidBrush nearRidge(Color(255, 8, 12, 22));
        FillBelow(g, Ridge(random, w, horizon - h * 0.015f, h * 0.012f, 60), horizon + 2, nearRidge);
        // The lake mirrors the glow in streaks.
        FillVerticalGradient(g, RectF(0, horizon, w, h - horizon), Color(255, 18, 52, 66), Color(255, 4, 8, 18));
        for (int i = 0; i < 70; ++i) {
            const float y = random.Range(horizon + 4, h);
            const float x = random.Range(-w * 0.1f, w);
            const float length = random.Range(w * 0.05f, w * 0.4f);
            // The opacity falls with the distance from the horizon: nearly 60 just below it, 30
            // halfway down and towards 0 at the lower edge.
            const BYTE a = static_cast<BYTE>(60.0f * (1.0f - (y - horizon) / (h - horizon)));
            SolidBrush streak(Color(a, 110, 240, 180));
            g.FillRectangle(&streak, x, y, length, random.Range(1.5f, 5.0f));
        }
    }
    // Runs only after the Graphics is gone, because it locks the bitmap. The changed seed gives
    // the grain a sequence of its own instead of repeating the one that placed the stars.
    AddGrain(bitmap, 7, seed ^ 0x5A5A5A5Au);
    return SaveAs(bitmap, path);
}

BOOL WriteStagePhoto(const std::wstring& path, int width, int height, unsigned seed)
{
    Bitmap bitmap(width, height, PixelFormat32bppARGB);
    if (bitmap.GetLastStatus() != Ok)
        return FALSE;
    Random random(seed);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    {
        Graphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        FillVerticalGradient(g, RectF(0, 0, w, h), Color(255, 20, 12, 40), Color(255, 60, 24, 50));
        // Spotlight cones from above.
        const Color beams[] = {Color(90, 255, 60, 170), Color(90, 255, 190, 60), Color(90, 60, 150, 255),
                               Color(80, 255, 255, 255)};
        for (int i = 0; i < 4; ++i) {
            const float x = w * (0.15f + 0.23f * i);
            // Braced initialisers are evaluated from left to right, so the right foot of the cone
            // takes the first random number and the left foot the second.
            PointF cone[] = {PointF(x - w * 0.02f, 0), PointF(x + w * 0.02f, 0),
                             PointF(x + random.Range(0.08f, 0.16f) * w, h * 0.85f),
                             PointF(x - random.Range(0.08f, 0.16f) * w, h * 0.85f)};
            // The beam dims to alpha 10 at its foot, and the gradient reaches one pixel past the
            // cone at both ends so that it does not repeat there.
            LinearGradientBrush beam(PointF(0, -1), PointF(0, h * 0.85f + 1), beams[i],
                                     Color(10, beams[i].GetR(), beams[i].GetG(), beams[i].GetB()));
            g.FillPolygon(&beam, cone, 4);
        }
        // The stage floor and four players in silhouette.
        SolidBrush floor(Color(255, 24, 14, 20));
        // Painted after the cones, so it hides their last part between 0.8 h and 0.85 h.
        g.FillRectangle(&floor, 0.0f, h * 0.8f, w, h * 0.2f);
        SolidBrush figure(Color(255, 6, 4, 10));
        for (int i = 0; i < 4; ++i) {
            const float cx = w * (0.18f + 0.22f * i) + random.Range(-10, 10);
            const float top = h * random.Range(0.36f, 0.44f);
            g.FillEllipse(&figure, cx - h * 0.05f, top, h * 0.1f, h * 0.11f);
            // The body starts 0.01 h below the head. Its start and height add up to 0.97 h
            // whatever top is, so the four players stand on one line although their heads differ.
            g.FillRectangle(&figure, cx - h * 0.08f, top + h * 0.12f, h * 0.16f, h * 0.85f - top);
        }
        SolidBrush glow(Color(120, 255, 230, 200));
        for (int i = 0; i < 30; ++i) {
            const float r = random.Range(2, 7);
            g.FillEllipse(&glow, random.Range(0, w), random.Range(0, h * 0.15f), r, r);
        }
    }
    AddGrain(bitmap, 14, seed ^ 0x3C3C3C3Cu);
    return SaveAs(bitmap, path);
}

BOOL WriteBadgeLogo(const std::wstring& path, int size)
{
    Bitmap bitmap(size, size, PixelFormat32bppARGB);
    if (bitmap.GetLastStatus() != Ok)
        return FALSE;
    const float s = static_cast<float>(size);
    {
        Graphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        g.Clear(Color(255, 12, 44, 58));
        // A record: black disc, grooves, amber centre label.
        SolidBrush vinyl(Color(255, 10, 10, 14));
        g.FillEllipse(&vinyl, s * 0.08f, s * 0.08f, s * 0.84f, s * 0.84f);
        Pen groove(Color(255, 50, 56, 64), s * 0.006f);
        // r is a fraction of s: rings at 0.40, 0.365, 0.33, 0.295, 0.26 and 0.225. The loop ends
        // before 0.19, the radius of the amber label drawn next.
        for (float r = 0.40f; r > 0.20f; r -= 0.035f)
            g.DrawEllipse(&groove, s * (0.5f - r), s * (0.5f - r), s * 2 * r, s * 2 * r);
        SolidBrush label(Color(255, 240, 170, 60));
        g.FillEllipse(&label, s * 0.31f, s * 0.31f, s * 0.38f, s * 0.38f);
        Pen rim(Color(255, 245, 245, 240), s * 0.025f);
        g.DrawEllipse(&rim, s * 0.05f, s * 0.05f, s * 0.9f, s * 0.9f);
        FontFamily family(L"Arial");
        StringFormat centred;
        centred.SetAlignment(StringAlignmentCenter);
        centred.SetLineAlignment(StringAlignmentCenter);
        // UnitPixel ties the letters to s; a size in points would depend on the bitmap's
        // resolution.
        Font big(&family, s * 0.15f, FontStyleBold, UnitPixel);
        SolidBrush ink(Color(255, 12, 44, 58));
        g.DrawString(L"AQ", -1, &big, RectF(0, s * 0.36f, s, s * 0.2f), &centred, &ink);
        Font small(&family, s * 0.045f, FontStyleBold, UnitPixel);
        g.DrawString(L"HARBOUR", -1, &small, RectF(0, s * 0.55f, s, s * 0.06f), &centred, &ink);
        SolidBrush hole(Color(255, 12, 44, 58));
        // Centred at 0.35 s, above the lettering that takes up the middle of the label.
        g.FillEllipse(&hole, s * 0.485f, s * 0.335f, s * 0.03f, s * 0.03f);
    }
    return SaveAs(bitmap, path);
}

BOOL SaveBitmapAsPng(HBITMAP bitmap, const std::wstring& path)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return FALSE;
    const int w = info.bmWidth;
    const int h = std::abs(info.bmHeight);
    std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height asks for rows from the top down, matching the positive stride given to the
    // Bitmap below.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    // GDI requires that the bitmap is not selected into a device context during this call. The
    // result is the number of rows copied, so fewer than h counts as a failure.
    const int rows = GetDIBits(screen, bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != h)
        return FALSE;
    // No alpha in a label: 24-bit pixels keep the file small.
    Bitmap picture(w, h, w * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.data()));
    // The Bitmap uses the pixels vector in place without copying it. The vector is declared
    // earlier and so outlives it.
    if (picture.GetLastStatus() != Ok)
        return FALSE;
    // SaveAs still goes by the name, so path has to end in .png to give a PNG.
    return SaveAs(picture, path);
}
