// Glyph outlines at a reference size and their rasterising into anti-aliased coverage masks.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "interfaces/TitleHost.h"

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
    struct Glyph {
        int advance = 0;
        std::vector<POINT> points;
        std::vector<BYTE> types;
    };
    void Release();
    // Advance and outline of one character, from the fallback face when the chosen face
    // has no glyph for it.
    const Glyph& GetGlyph(wchar_t ch);
    HFONT FallbackFont();

    std::unordered_map<wchar_t, Glyph> m_glyphs;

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

// Anti-aliased coverage (0..255, the exact covered area of each pixel) of the transformed
// path, filled by the non-zero rule, in a w x h mask, of which only the window is kept (a mask
// window.right - window.left wide); the window must hold all the ink inside the mask.
bool RasterisePath(const GlyphPath& path, const Affine& toMask, int w, int h, const RECT& window,
                   std::vector<uint8_t>& coverage);

// The mask grown by radius pixels with round corners (an exact distance transform, so the
// outer edge stays smooth); much faster than stroking the outline with a wide pen.
void GrowMask(const std::vector<uint8_t>& glyph, int w, int h, float radius, std::vector<uint8_t>& grown);

// Three box passes: close to a Gaussian of the radius.
void BlurMask(std::vector<uint8_t>& mask, int w, int h, int radius);

// The same softening for wide radii, done at half resolution.
void SoftenMask(std::vector<uint8_t>& mask, int w, int h, int radius);
