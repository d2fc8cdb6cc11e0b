// Glyph outlines at a reference size and their rasterising into anti-aliased coverage masks.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TitleHost.h"

// Outlines and advances come from one large reference font so that measurements scale
// linearly to any pixel size (no hinting steps at small sizes) and never pass through a
// rotated device context.
constexpr int kReferenceCellHeight = 1024;

struct GlyphPath {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

class CGlyphFont {
public:
    CGlyphFont();
    ~CGlyphFont();
    CGlyphFont(const CGlyphFont&) = delete;
    CGlyphFont& operator=(const CGlyphFont&) = delete;

    // Recreates the fonts when face, weight, slant or charset changed.
    bool Select(const TitleFontStyle& style);
    bool IsValid() const { return m_font != nullptr; }

    // Reference-size values.
    float Advance(const std::wstring& text);
    float CellHeight() const { return static_cast<float>(m_metrics.tmHeight); }
    float Ascent() const { return static_cast<float>(m_metrics.tmAscent); }
    float Descent() const { return static_cast<float>(m_metrics.tmDescent); }

    // Outline of the text at the reference size, origin at the top left of the cell; underline
    // and strikeout as rectangles of the font's own position and thickness.
    void BuildPath(const std::wstring& text, BOOL underline, BOOL strikeout, GlyphPath& path);

private:
    struct Run {
        size_t start;
        size_t length;
        bool fallback;
    };
    void Release();
    void SplitRuns(const std::wstring& text, std::vector<Run>& runs);
    HFONT FallbackFont();

    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HFONT m_fallback = nullptr;
    bool m_fallbackTried = false;
    HGDIOBJ m_oldFont = nullptr;
    LOGFONTW m_logFont = {};
    TEXTMETRICW m_metrics = {};
    int m_underlinePos = 0, m_underlineSize = 0, m_strikePos = 0, m_strikeSize = 0;
};

// device = (a x + c y + tx, b x + d y + ty)
struct Affine {
    float a, b, c, d, tx, ty;
};

// Coverage (0..255) of the transformed path in a w x h mask, sampled k x k per pixel. With a
// stroke width above 0 the outline is stroked that wide (round joins) and filled as well.
bool RasterisePath(const GlyphPath& path, const Affine& toMask, int w, int h, int k,
                   float strokeWidth, std::vector<uint8_t>& coverage);

// Three box passes: close to a Gaussian of the radius.
void BlurMask(std::vector<uint8_t>& mask, int w, int h, int radius);
