/*
 * Draws procedural pictures from one-line text recipes and writes pixels to image files through
 * GDI+. ParsePictureRecipe checks a line and fills the recipe; DrawPictureToJpeg then calls Shade
 * for each pixel, packs the colours and hands the buffer to SavePixelsAsJpeg. Shade mixes the
 * recipe's three colours with noise that depends only on position and fixed seeds, which is what
 * allows rows to be drawn in parallel. GDI+ must already be started when pictures are saved or
 * measured.
 */
#include "ContentImages.h"

#include "imaging/Picture.h"

#include <gdiplus.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool ParseColour(const std::wstring& text, COLORREF* colour)
{
    if (text.size() != 6)
        return false;
    wchar_t* end = nullptr;
    // The text is read as RRGGBB, but a COLORREF keeps red in its lowest byte, so the bytes are
    // taken apart and reordered: "FF8000" becomes red 255, green 128, blue 0.
    unsigned long value = wcstoul(text.c_str(), &end, 16);
    if (!end || *end)
        return false;
    *colour = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

// Value noise on an integer lattice, smoothly interpolated; deterministic so builds repeat.
double Hash(int x, int y, int seed)
{
    // Unsigned arithmetic wraps by definition, so negative lattice positions and large products
    // give the same result on every run; signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits are scaled to 0 to 1, both ends included.
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Blends the hashes of the four surrounding lattice points. floor matters for negative positions:
// -0.3 gives cell -1 and fraction 0.7, where a plain cast would give cell 0 and fraction -0.3. The
// cubic weights have no slope at cell borders, so the cells leave no visible creases.
double Noise(double x, double y, int seed)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = x - ix, fy = y - iy;
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sums five octaves, each about twice as fine and half as strong as the one before. The weights
// add up to 0.96875, so results stay just below 1 and gather around 0.48; the thresholds in Shade
// depend on that range. The factor 2.03 keeps the octaves' lattices from lining up away from the
// origin.
double Fbm(double x, double y, int seed)
{
    double sum = 0, amplitude = 0.5;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * Noise(x, y, seed + octave);
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum;
}

struct Rgb {
    double r, g, b;
};

Rgb FromColour(COLORREF c) { return {double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))}; }
// The weight is limited to 0 to 1, so callers may pass distances that run past the end of a blend.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::min(1.0, std::max(0.0, t));
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Rises from 0 at edge0 to 1 at edge1 with flat ends, and stays constant outside. The edges must
// differ, since their distance is the divisor. Smooth(0.3, 0.75, 0.525) has t = 0.5 and gives 0.5.
double Smooth(double edge0, double edge1, double x)
{
    const double t = std::min(1.0, std::max(0.0, (x - edge0) / (edge1 - edge0)));
    return t * t * (3 - 2 * t);
}

// One pixel of a style; u, v in 0..1 across the picture, aspect = width / height. Every style
// keeps its detail at the scale of a label (millimetres, not pixels), so a picture looks the same
// at any size it is drawn for.
Rgb Shade(const PictureRecipe& recipe, const Rgb c[3], double u, double v, double aspect, int px, int py)
{
    // Coordinates are centred and measured in picture heights, so circles stay round at any
    // aspect; y grows downward.
    double x = (u - 0.5) * aspect, y = v - 0.5;
    // 0.7071 is the distance from the centre to the corner of a square, where r becomes 1. Wider
    // pictures go beyond that: at aspect 2 the corner has r of about 1.58.
    double r = std::sqrt(x * x + y * y) / 0.7071;
    Rgb out;
    if (recipe.style == L"radial") {
        // Deep water: light from above, soft caustic ripples.
        const double depth = std::sqrt(x * x + (y + 0.35) * (y + 0.35)) / 0.95;
        // The light's centre lies at v = 0.15. Depth is 0 there, giving the second colour, and the
        // first colour takes over with distance.
        out = Mix(c[1], c[0], depth);
        // The fold peaks at 1 where the noise crosses 0.5. The sixth power thins that ridge to
        // fine lines: a ripple of 0.8 is already down to about 0.26.
        const double ripple = 1.0 - std::fabs(2.0 * Fbm(u * aspect * 5.0, v * 5.0, 11) - 1.0);
        out = Mix(out, c[2], 0.28 * std::pow(ripple, 6.0) * (1.0 - 0.6 * depth));
    } else if (recipe.style == L"linear") {
        // An evening sky: colour from the top down, the sun's glow low in the middle, thin clouds.
        out = Mix(c[0], c[1], Smooth(0.0, 1.0, v));
        // The glow is centred at v = 0.68 and is wider than it is high because of the larger
        // divisor under x.
        const double glow = std::exp(-((x * x) / 0.08 + (y - 0.18) * (y - 0.18) / 0.03));
        out = Mix(out, c[2], 0.85 * glow);
        const double cloud = Fbm(u * aspect * 2.0, v * 14.0, 23);
        out = Mix(out, c[2], 0.30 * Smooth(0.55, 0.8, cloud) * (1.0 - v));
    } else if (recipe.style == L"marble") {
        // Leaves in soft light: clouded greens with faint veins.
        double turbulence = Fbm(u * aspect * 3.0, v * 3.0, 7);
        // The sine passes through 0 along wavy lines bent by the turbulence. There 1 - vein
        // reaches 1, and the fifth power keeps just a narrow streak around each line.
        double vein = std::fabs(std::sin((u * aspect * 2.0 + v * 1.5 + turbulence * 4.0) * kPi));
        out = Mix(c[0], c[1], Smooth(0.3, 0.75, turbulence));
        out = Mix(out, c[2], 0.18 * std::pow(1.0 - vein, 5.0));
    } else if (recipe.style == L"dots") {
        // Graphite: a dark ground and a halftone screen that grows toward one corner.
        out = Mix(c[0], c[1], 0.35 * v + 0.25 * u);
        // The screen has 60 cells to the picture's height. Within a cell the offsets run from -0.5
        // to 0.5 and the radius from 0.08 to 0.40, so even the largest dots do not touch.
        const double period = 1.0 / 60.0;
        const double cu = std::fmod(u * aspect, period) / period - 0.5, cv = std::fmod(v, period) / period - 0.5;
        const double radius = 0.08 + 0.32 * Smooth(0.2, 1.2, u + v);
        if (cu * cu + cv * cv < radius * radius)
            out = Mix(out, c[2], 0.22);
    } else if (recipe.style == L"online") {
        // The online-content tile: a white download arrow on a round badge.
        out = Mix(c[0], c[1], r);
        bool badge = r < 0.62;
        // Inside the badge the blend runs the other way round from the background, which makes its
        // rim stand out.
        if (badge)
            out = Mix(c[1], c[0], r / 0.62);
        // Since y grows downward, the head narrows from a half-width of about 0.24 at y = 0.02 to
        // a point at y = 0.24, directly below the shaft.
        bool shaft = std::fabs(x) < 0.07 && y > -0.30 && y < 0.02;
        bool head = y >= 0.02 && y < 0.24 && std::fabs(x) < (0.24 - y) * 1.1;
        bool bar = y > 0.28 && y < 0.33 && std::fabs(x) < 0.26;
        if (badge && (shaft || head || bar))
            out = FromColour(recipe.colours[2]);
    } else if (recipe.style == L"aurora") {
        // Northern lights: curtains of light over a night sky with a few stars.
        out = Mix(c[0], Rgb{c[0].r * 0.4, c[0].g * 0.4, c[0].b * 0.4}, v);
        for (int band = 0; band < 2; ++band) {
            const double centre = 0.34 + 0.16 * band + 0.07 * std::sin(u * aspect * (3.0 + band) + band * 2.0) +
                                  0.05 * (Fbm(u * aspect * 2.0, band * 7.0, 31) - 0.5);
            // d is the signed distance from the band's wavy centre line in band widths, negative
            // above it. The extra damping below the line gives a sharp lower edge and a long
            // upward fade: before the streaks, d = -1 leaves about 0.37 of the light and d = 1
            // about 0.05.
            const double d = (v - centre) / (0.10 + 0.05 * band);
            const double streak = 0.55 + 0.45 * Fbm(u * aspect * 40.0, v * 2.0, 41 + band);
            const double light = std::exp(-d * d) * streak * (d < 0 ? 1.0 : std::exp(-2.0 * d));
            out = Mix(out, band == 0 ? c[1] : c[2], 0.9 * light);
        }
        // Integer division gives each block of 3 by 3 pixels one hash value, so a star fills a
        // whole block. About 1 block in 670 qualifies.
        if (Hash(px / 3, py / 3, 5) > 0.9985 && v < 0.8)
            out = Mix(out, Rgb{255, 255, 255}, 0.8);
    } else if (recipe.style == L"paper") {
        // Handmade paper: a warm ground, soft clouding, fibres and the odd fleck.
        out = Mix(c[0], c[1], 0.35 * Fbm(u * aspect * 3.0, v * 3.0, 51) + 0.5 * std::max(0.0, r - 0.65));
        const double fibre = std::fabs(std::sin((Fbm(u * aspect * 9.0, v * 9.0, 61) * 9.0) * kPi));
        out = Mix(out, c[1], 0.22 * std::pow(1.0 - fibre, 14.0));
        if (Hash(px / 4, py / 4, 71) > 0.9992)
            out = Mix(out, c[2], 0.6);
    } else { // rays
        // The whole number 18 makes the cosine meet itself where atan2 jumps from pi to -pi, so no
        // seam shows. The noise depends on r alone, which bends all rays alike without breaking
        // that join.
        double angle = std::atan2(y, x);
        double ray = 0.5 + 0.5 * std::cos(angle * 18.0 + 2.0 * Fbm(r * 3.0, 0.5, 81));
        out = Mix(c[0], c[1], 0.35 * ray + 0.65 * Smooth(0.0, 1.1, r));
        out = Mix(out, c[2], 0.5 * Smooth(0.75, 1.3, r));
    }
    // Fine grain so the pictures print as a texture, not as flat banding.
    double grain = (Hash(px, py, 99) - 0.5) * 6.0;
    // The same offset of -3 to 3 goes to all three channels, so it changes brightness but not
    // tint. Results may leave 0 to 255; Clamp brings them back when the pixel is packed.
    out.r += grain;
    out.g += grain;
    out.b += grain;
    return out;
}

// Adding 0.5 before the cast rounds to the nearest value instead of cutting: 127.6 becomes 128.
BYTE Clamp(double value) { return static_cast<BYTE>(std::min(255.0, std::max(0.0, value + 0.5))); }

} // namespace

// Returns false with a reason at the first fault found. The recipe may then be partly filled, so
// it must be used only after true.
bool ParsePictureRecipe(const std::wstring& line, PictureRecipe* recipe, std::wstring* reason)
{
    std::vector<std::wstring> fields;
    std::wstringstream stream(line);
    std::wstring field;
    // Empty fields between tabs are counted, but a single tab at the end of the line adds no
    // field, so seven fields with a trailing tab still pass as seven.
    while (std::getline(stream, field, L'\t'))
        fields.push_back(field);
    if (fields.size() != 7 && fields.size() != 8) {
        *reason = L"expected 7 or 8 tab-separated fields";
        return false;
    }
    recipe->name = fields[0];
    // Text that is not a number becomes 0, which the size check below refuses.
    recipe->width = _wtoi(fields[1].c_str());
    recipe->height = _wtoi(fields[2].c_str());
    recipe->style = fields[3];
    // At least one character must stand before the extension. The length test comes first so that
    // stepping back four characters stays inside the string.
    if (recipe->name.size() < 5 || _wcsicmp(recipe->name.c_str() + recipe->name.size() - 4, L".jpg") != 0) {
        *reason = L"the picture name must end with .jpg";
        return false;
    }
    if (recipe->width < 16 || recipe->height < 16 || recipe->width > 8000 || recipe->height > 8000) {
        *reason = L"width and height must be 16 to 8000 pixels";
        return false;
    }
    static const wchar_t* const kStyles[] = {L"radial", L"linear", L"marble", L"dots", L"rays", L"aurora", L"paper", L"online"};
    if (std::none_of(std::begin(kStyles), std::end(kStyles), [&](const wchar_t* style) { return recipe->style == style; })) {
        *reason = L"unknown style \"" + recipe->style + L"\"";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!ParseColour(fields[4 + i], &recipe->colours[i])) {
            *reason = L"colour \"" + fields[4 + i] + L"\" is not six hexadecimal digits";
            return false;
        }
    }
    recipe->grey = fields.size() == 8 && fields[7] == L"grey";
    if (fields.size() == 8 && !recipe->grey) {
        *reason = L"the last field may only be \"grey\"";
        return false;
    }
    return true;
}

HRESULT SavePixelsAsJpeg(const DWORD* pixels, int width, int height, int quality, const wchar_t* path)
{
    return SavePixels(pixels, width, height, L"image/jpeg", quality, path);
}

HRESULT SavePixels(const DWORD* pixels, int width, int height, const wchar_t* mimeType, int quality,
                   const wchar_t* path)
{
    CLSID encoder;
    if (GetEncoderClsid(mimeType, &encoder) < 0)
        return E_FAIL;
    // The bitmap uses the caller's memory without copying it, so the pixels must stay in place
    // until the save is done. The positive stride of four bytes per pixel means the top row comes
    // first.
    Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppRGB,
                           reinterpret_cast<BYTE*>(const_cast<DWORD*>(pixels)));
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return E_OUTOFMEMORY;
    Gdiplus::EncoderParameters parameters;
    ULONG value = static_cast<ULONG>(quality);
    // Quality is passed for JPEG alone; for other types the count of 0 makes the encoder ignore
    // the entry. The entry holds a pointer to value, which must therefore live until Save returns.
    parameters.Count = wcscmp(mimeType, L"image/jpeg") == 0 ? 1 : 0;
    parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
    parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Value = &value;
    // The picture is written beside its target and moved over it only when complete, so a failed
    // save leaves an existing file as it was.
    std::wstring temp = std::wstring(path) + L".new";
    if (bitmap.Save(temp.c_str(), &encoder, &parameters) != Gdiplus::Ok) {
        DeleteFileW(temp.c_str());
        return E_FAIL;
    }
    if (!MoveFileExW(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        // The error is read before the clean-up, because DeleteFileW may overwrite it.
        HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        DeleteFileW(temp.c_str());
        return hr;
    }
    return S_OK;
}

HRESULT DrawPictureToJpeg(const PictureRecipe& recipe, const wchar_t* path)
{
    std::vector<DWORD> pixels;
    try {
        // The widening comes before the multiplication. The largest recipe, 8000 by 8000, needs 64
        // million pixels or 256 MB, so a failed allocation is answered with a result code.
        pixels.resize(static_cast<size_t>(recipe.width) * recipe.height);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    Rgb colours[3] = {FromColour(recipe.colours[0]), FromColour(recipe.colours[1]), FromColour(recipe.colours[2])};
    double aspect = double(recipe.width) / recipe.height;
    // Draws every step-th row from first on. With four threads, share 1 takes rows 1, 5, 9 and so
    // on; no two shares write the same row, so no lock is needed.
    auto drawRows = [&](int first, int step) {
        for (int y = first; y < recipe.height; y += step) {
            double v = (y + 0.5) / recipe.height;
            DWORD* row = &pixels[static_cast<size_t>(y) * recipe.width];
            for (int x = 0; x < recipe.width; ++x) {
                Rgb c = Shade(recipe, colours, (x + 0.5) / recipe.width, v, aspect, x, y);
                if (recipe.grey) {
                    // The weights add up to 1, so white stays white and the brightness range is
                    // kept.
                    double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
                    c = {luma, luma, luma};
                }
                // The packed order is 0xAARRGGBB, with red and blue the other way round from a
                // COLORREF.
                row[x] = (DWORD(Clamp(c.r)) << 16) | (DWORD(Clamp(c.g)) << 8) | Clamp(c.b) | 0xFF000000u;
            }
        }
    };
    // Every pixel depends on its place alone: the rows are shared out between a few threads.
    const int threads = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::thread> workers;
    // The calling thread draws share 0 itself, so with a single thread no worker is started.
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(drawRows, t, threads);
    drawRows(0, threads);
    // All workers must finish before the buffer is saved; they also hold references to this
    // function's locals.
    for (std::thread& worker : workers)
        worker.join();
    return SavePixelsAsJpeg(pixels.data(), recipe.width, recipe.height, 88, path);
}

HRESULT ReadPictureSize(const wchar_t* path, int* width, int* height)
{
    // On failure the outputs are left untouched. GDI+ keeps the file open for the life of the
    // bitmap, which ends on return.
    Gdiplus::Bitmap bitmap(path);
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return E_FAIL;
    *width = static_cast<int>(bitmap.GetWidth());
    *height = static_cast<int>(bitmap.GetHeight());
    return S_OK;
}
