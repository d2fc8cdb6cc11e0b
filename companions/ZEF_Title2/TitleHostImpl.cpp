// ZEF_Title2.dll: the title host. Lines of text with one placement, measured and rendered
// through the glyph outlines of CGlyphFont.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "GlyphRaster.h"
#include "LineMaskCache.h"
#include "interfaces/TitleHost.h"

namespace {

constexpr float kPointsToUnits = 2540.0f / 72.0f;
constexpr float kMaxPixelHeight = 6000.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Defaults for the block values the layout files do not carry.
constexpr int kDefaultBorderWidth = 5;     // hundredths of the line height
constexpr int kDefaultShadowOffset = 7;
constexpr int kDefaultShadowSoftness = 4;
constexpr int kDefaultShadowOpacity = 60;  // percent

class CTitleHost final : public ITitleHost {
public:
    CTitleHost() { SetDefaults(); }
    ~CTitleHost() = default;

    int TITLEHOST_CALL AddLine() override
    {
        m_lines.emplace_back();
        return static_cast<int>(m_lines.size()) - 1;
    }

    void TITLEHOST_CALL Clear() override { m_lines.clear(); }

    int TITLEHOST_CALL InsertText(int line, int position, const wchar_t* text) override
    {
        if (!ValidLine(line) || !text)
            return -1;
        std::wstring& s = m_lines[line];
        size_t at = static_cast<size_t>(std::clamp(position, 0, static_cast<int>(s.size())));
        s.insert(at, text);
        return 0;
    }

    int TITLEHOST_CALL DeleteText(int line, int start, int count) override
    {
        if (!ValidLine(line) || count < 0)
            return -1;
        std::wstring& s = m_lines[line];
        if (start < 0 || static_cast<size_t>(start) >= s.size())
            return 0;
        s.erase(static_cast<size_t>(start), static_cast<size_t>(count));
        return 0;
    }

    int TITLEHOST_CALL SetStyleC(const TitleFontStyle* block) override { return Put(m_styles.font, block); }
    int TITLEHOST_CALL SetStyleB(const TitleFaceStyle* block) override { return Put(m_styles.face, block); }
    int TITLEHOST_CALL SetStyleA(const TitleBorderStyle* block) override { return Put(m_styles.border, block); }
    int TITLEHOST_CALL SetStyleE(const TitleShadowStyle* block) override { return Put(m_styles.shadow, block); }
    int TITLEHOST_CALL SetStyleD(const TitleParagraphStyle* block) override { return Put(m_styles.paragraph, block); }

    int TITLEHOST_CALL SetPlacement(const TitlePlacement* placement) override
    {
        if (!placement)
            return -1;
        m_placement = *placement;
        if (!std::isfinite(m_placement.x))
            m_placement.x = 0;
        if (!std::isfinite(m_placement.y))
            m_placement.y = 0;
        if (!std::isfinite(m_placement.rotation))
            m_placement.rotation = 0;
        return 0;
    }

    int TITLEHOST_CALL SetBox(const TitleBox* box) override
    {
        if (!box)
            return -1;
        m_box = *box;
        return 0;
    }

    int TITLEHOST_CALL Update(int) override { return m_font.Select(m_styles.font) ? 0 : -1; }
    int TITLEHOST_CALL Prepare() override { return m_font.Select(m_styles.font) ? 0 : -1; }

    int TITLEHOST_CALL GetStyleC(int, int, TitleFontStyle* block) override { return Get(m_styles.font, block); }
    int TITLEHOST_CALL GetStyleB(int, int, TitleFaceStyle* block) override { return Get(m_styles.face, block); }
    int TITLEHOST_CALL GetStyleA(int, int, TitleBorderStyle* block) override { return Get(m_styles.border, block); }
    int TITLEHOST_CALL GetStyleE(int, int, TitleShadowStyle* block) override { return Get(m_styles.shadow, block); }
    int TITLEHOST_CALL GetStyleD(int, int, TitleParagraphStyle* block) override { return Get(m_styles.paragraph, block); }

    int TITLEHOST_CALL GetPlacement(int line, TitlePlacement* placement) override
    {
        if (!placement)
            return -1;
        *placement = m_placement;
        if (line > 0 && ValidLine(line)) {
            // Lines below the first follow along the rotated vertical.
            const float down = LineTop(line);
            const float r = m_placement.rotation * kDegToRad;
            placement->x -= std::sin(r) * down / UnitX();
            placement->y += std::cos(r) * down / UnitY();
        }
        return 0;
    }

    int TITLEHOST_CALL GetBox(TitleBox* box) override
    {
        if (!box)
            return -1;
        *box = m_box;
        return 0;
    }

    int TITLEHOST_CALL GetLength(int line) override
    {
        return ValidLine(line) ? static_cast<int>(m_lines[line].size()) : 0;
    }

    int TITLEHOST_CALL GetMetrics(int line, TitleMetrics* metrics) override
    {
        if (!metrics)
            return -1;
        memset(metrics, 0, sizeof *metrics);
        if (!ValidLine(line) || !m_font.Select(m_styles.font))
            return -1;
        const float f = PixelFactor();
        metrics->y = LineTop(line);
        metrics->width = m_font.Advance(m_lines[line]) * f;
        metrics->height = m_font.CellHeight() * f;
        metrics->ascent = m_font.Ascent() * f;
        metrics->descent = m_font.Descent() * f;
        return 0;
    }

    int TITLEHOST_CALL GetOutline(int line, TitleQuad* quad) override
    {
        if (!quad)
            return -1;
        memset(quad, 0, sizeof *quad);
        TitleMetrics m;
        if (GetMetrics(line, &m) != 0)
            return -1;
        const Affine t = LineTransform(line, 1.0f);
        const float xs[4] = {0, m.width, m.width, 0};
        const float ys[4] = {0, 0, m.height, m.height};
        for (int i = 0; i < 4; ++i) {
            quad->pt[i].x = t.a * xs[i] + t.c * ys[i] + t.tx;
            quad->pt[i].y = t.b * xs[i] + t.d * ys[i] + t.ty;
        }
        return 0;
    }

    int TITLEHOST_CALL Render(void* pixels, float opacity) override
    {
        const int bw = static_cast<int>(std::lround(m_box.width));
        const int bh = static_cast<int>(std::lround(m_box.height));
        if (!pixels || bw <= 0 || bh <= 0)
            return -1;
        if (!std::isfinite(opacity) || opacity <= 0.0f)
            return 0;
        if (!m_font.Select(m_styles.font))
            return -1;
        int result = 0;
        for (int line = 0; line < static_cast<int>(m_lines.size()); ++line)
            if (!m_lines[line].empty() && !RenderLine(line, static_cast<uint32_t*>(pixels), bw, bh, std::min(opacity, 1.0f)))
                result = -1;
        return result;
    }

    int TITLEHOST_CALL Initialise(int) override
    {
        SetDefaults();
        return m_font.Select(m_styles.font) ? 0 : -1;
    }

private:
    template <class T>
    static int Put(T& dst, const T* src)
    {
        if (!src)
            return -1;
        dst = *src;
        return 0;
    }
    template <class T>
    static int Get(const T& src, T* dst)
    {
        if (!dst)
            return -1;
        *dst = src;
        return 0;
    }

    void SetDefaults()
    {
        m_lines.clear();
        memset(&m_styles, 0, sizeof m_styles);
        m_styles.border.width = kDefaultBorderWidth;
        m_styles.face.enabled = TRUE;
        m_styles.face.opacity = 100;
        lstrcpyW(m_styles.font.face, L"Arial");
        m_styles.font.pointSize = 24.0f;
        m_styles.shadow.offsetX = kDefaultShadowOffset;
        m_styles.shadow.offsetY = kDefaultShadowOffset;
        m_styles.shadow.softness = kDefaultShadowSoftness;
        m_styles.shadow.opacity = kDefaultShadowOpacity;
        memset(&m_placement, 0, sizeof m_placement);
        memset(&m_box, 0, sizeof m_box);
        m_box.unitX = m_box.unitY = 1.0f;
    }

    bool ValidLine(int line) const { return line >= 0 && line < static_cast<int>(m_lines.size()); }

    float UnitX() const { return std::isfinite(m_box.unitX) && m_box.unitX > 0 ? m_box.unitX : 1.0f; }
    float UnitY() const { return std::isfinite(m_box.unitY) && m_box.unitY > 0 ? m_box.unitY : 1.0f; }

    // The text is physical: P points are P x 2540 / 72 layout units high, and the unit factor is
    // 37.5 per pixel per layout unit.
    float PixelHeight() const
    {
        float points = m_styles.font.pointSize;
        if (!std::isfinite(points) || points <= 0.0f)
            points = 24.0f;
        const float px = points * kPointsToUnits * UnitY() / kTitleUnitFactorPerScale;
        return std::min(px, kMaxPixelHeight);
    }
    float PixelFactor() { return PixelHeight() / std::max(1.0f, m_font.CellHeight()); }

    float LineTop(int line)
    {
        if (!m_font.Select(m_styles.font))
            return 0;
        return static_cast<float>(line) * m_font.CellHeight() * PixelFactor();
    }

    // Line pixels (unrotated, origin at the cell's top left) to buffer pixels; scale 1 maps
    // pixels, PixelFactor() maps the reference outline.
    Affine LineTransform(int line, float scale)
    {
        const float r = m_placement.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        const float down = LineTop(line);
        const float ox = m_placement.x * UnitX() + m_box.offsetX - sn * down;
        const float oy = m_placement.y * UnitY() + m_box.offsetY + cs * down;
        return {cs * scale, sn * scale, -sn * scale, cs * scale, ox, oy};
    }

    // alpha256: 0 to 256, the layer's opacity.
    static inline void Composite(uint32_t* dst, uint8_t cover, COLORREF colour, int alpha256)
    {
        if (!cover)
            return;
        const int a = (cover * alpha256 + 128) >> 8;  // 0..255
        if (!a)
            return;
        const uint32_t p = *dst;
        const int b0 = p & 0xFF, g0 = (p >> 8) & 0xFF, r0 = (p >> 16) & 0xFF, a0 = p >> 24;
        const int b = b0 + ((GetBValue(colour) - b0) * a + 127) / 255;
        const int g = g0 + ((GetGValue(colour) - g0) * a + 127) / 255;
        const int r = r0 + ((GetRValue(colour) - r0) * a + 127) / 255;
        const int aa = a0 + ((255 - a0) * a + 127) / 255;
        *dst = static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(r) << 16) |
               (static_cast<uint32_t>(aa) << 24);
    }

    static void CompositeLayer(uint32_t* pixels, int bw, int rx0, int ry0, int rw, int rh,
                               const std::vector<uint8_t>& mask, COLORREF colour, float alpha)
    {
        const int alpha256 = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 256.0f));
        if (!alpha256)
            return;
        for (int y = 0; y < rh; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(ry0 + y) * bw + rx0;
            const uint8_t* m = mask.data() + static_cast<size_t>(y) * rw;
            for (int x = 0; x < rw; ++x)
                Composite(row + x, m[x], colour, alpha256);
        }
    }

    float BorderWidth(float h) const
    {
        if (!m_styles.border.enabled)
            return 0.0f;
        return h * (m_styles.border.width > 0 ? m_styles.border.width : kDefaultBorderWidth) / 100.0f;
    }

    // Shadow offset and blur radius in pixels for a line h pixels high.
    void ShadowGeometry(float h, float* sox, float* soy, float* blur) const
    {
        int ox = m_styles.shadow.offsetX, oy = m_styles.shadow.offsetY;
        if (ox == 0 && oy == 0)
            ox = oy = kDefaultShadowOffset;
        *sox = h * ox / 100.0f;
        *soy = h * oy / 100.0f;
        *blur = h * (m_styles.shadow.softness > 0 ? m_styles.shadow.softness : kDefaultShadowSoftness) / 100.0f;
    }

    LineMaskKey MaskKey(int line, int bw, int bh)
    {
        LineMaskKey key;
        memset(&key, 0, sizeof key);
        key.font = m_styles.font;
        key.border = m_styles.border.enabled != FALSE;
        key.borderWidth = m_styles.border.width;
        key.shadow = m_styles.shadow.enabled != FALSE;
        key.shadowOffsetX = m_styles.shadow.offsetX;
        key.shadowOffsetY = m_styles.shadow.offsetY;
        key.shadowSoftness = m_styles.shadow.softness;
        key.toBuffer = LineTransform(line, 1.0f);
        key.pixelFactor = PixelFactor();
        key.bufferWidth = bw;
        key.bufferHeight = bh;
        return key;
    }

    // The glyph, border and shadow coverage of a line, over the part of the buffer they can
    // reach. False when the masks cannot be made; an empty rectangle when nothing shows.
    bool MakeMasks(int line, int bw, int bh, LineMasks& masks)
    {
        const std::wstring& text = m_lines[line];
        const float f = PixelFactor();
        const float h = m_font.CellHeight() * f;
        const float w = m_font.Advance(text) * f;
        const bool border = m_styles.border.enabled != FALSE;
        const bool shadow = m_styles.shadow.enabled != FALSE;
        const float borderWidth = BorderWidth(h);
        float sox = 0, soy = 0, blur = 0;
        if (shadow)
            ShadowGeometry(h, &sox, &soy, &blur);

        // Region of the buffer the line can touch: the rotated cell, widened for italic
        // overhang, accents, the border and the shadow.
        const Affine toBuffer = LineTransform(line, 1.0f);
        const float padX = 0.3f * h + borderWidth + 1, padY = 0.15f * h + borderWidth + 1;
        const float xs[4] = {-padX, w + padX, w + padX, -padX};
        const float ys[4] = {-padY, -padY, h + padY, h + padY};
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int i = 0; i < 4; ++i) {
            const float x = toBuffer.a * xs[i] + toBuffer.c * ys[i] + toBuffer.tx;
            const float y = toBuffer.b * xs[i] + toBuffer.d * ys[i] + toBuffer.ty;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        if (shadow) {
            const float spread = 3 * blur + 1;
            minX = std::min(minX, minX + sox) - spread, maxX = std::max(maxX, maxX + sox) + spread;
            minY = std::min(minY, minY + soy) - spread, maxY = std::max(maxY, maxY + soy) + spread;
        }
        if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
            return false;
        const int rx0 = std::max(0, static_cast<int>(std::floor(minX)));
        const int ry0 = std::max(0, static_cast<int>(std::floor(minY)));
        const int rx1 = std::min(bw, static_cast<int>(std::ceil(maxX)));
        const int ry1 = std::min(bh, static_cast<int>(std::ceil(maxY)));
        if (rx1 <= rx0 || ry1 <= ry0)
            return true;
        const int regionW = rx1 - rx0, regionH = ry1 - ry0;

        GlyphPath path;
        m_font.BuildPath(text, m_styles.font.underline, m_styles.font.strikeout, path);
        if (path.points.empty())
            return true;
        Affine toMask = LineTransform(line, f);
        toMask.tx -= rx0;
        toMask.ty -= ry0;

        // The region is sized for the worst glyph; the masks need only the ink (the outline's
        // points bound its curves), the border round it and the shadow's offset and blur.
        // Everything outside that is zero, so only that window is made and drawn.
        float inkX0 = 1e30f, inkY0 = 1e30f, inkX1 = -1e30f, inkY1 = -1e30f;
        for (const POINT& pt : path.points) {
            const float px = static_cast<float>(pt.x), py = static_cast<float>(pt.y);
            const float x = toMask.a * px + toMask.c * py + toMask.tx;
            const float y = toMask.b * px + toMask.d * py + toMask.ty;
            inkX0 = std::min(inkX0, x), inkX1 = std::max(inkX1, x);
            inkY0 = std::min(inkY0, y), inkY1 = std::max(inkY1, y);
        }
        if (!std::isfinite(inkX0) || !std::isfinite(inkY0) || !std::isfinite(inkX1) || !std::isfinite(inkY1))
            return false;
        const float grow = std::ceil(borderWidth) + 2;
        float needX0 = inkX0 - grow, needY0 = inkY0 - grow, needX1 = inkX1 + grow, needY1 = inkY1 + grow;
        const int softness = std::max(1, static_cast<int>(std::lround(blur / 2)));
        const int dx = static_cast<int>(std::lround(sox)), dy = static_cast<int>(std::lround(soy));
        if (shadow) {
            // Three box passes reach three radii; the half-size blur a few pixels more.
            const float reach = 3.0f * softness + 4;
            needX0 = std::min(needX0, needX0 + dx - reach), needX1 = std::max(needX1, needX1 + dx + reach);
            needY0 = std::min(needY0, needY0 + dy - reach), needY1 = std::max(needY1, needY1 + dy + reach);
        }
        // An even step from the region's corner keeps the half-size blur on the same pixel pairs.
        RECT window;
        window.left = std::max(0, static_cast<int>(std::floor(needX0))) / 2 * 2;
        window.top = std::max(0, static_cast<int>(std::floor(needY0))) / 2 * 2;
        window.right = std::min(regionW, static_cast<int>(std::ceil(needX1)));
        window.bottom = std::min(regionH, static_cast<int>(std::ceil(needY1)));
        if (window.right <= window.left || window.bottom <= window.top)
            return true;
        const int rw = window.right - window.left, rh = window.bottom - window.top;

        std::vector<uint8_t>& glyph = masks.glyph;
        std::vector<uint8_t>& outline = masks.outline;
        if (!RasterisePath(path, toMask, regionW, regionH, window, glyph))
            return false;
        if (border)
            GrowMask(glyph, rw, rh, borderWidth, outline);

        if (shadow) {
            // The shadow of what is visible: the glyph, grown by the border when there is one.
            std::vector<uint8_t>& cast = masks.shadow;
            cast.assign(static_cast<size_t>(rw) * rh, 0);
            for (int y = 0; y < rh; ++y) {
                const int sy = y - dy;
                if (sy < 0 || sy >= rh)
                    continue;
                for (int x = 0; x < rw; ++x) {
                    const int sx = x - dx;
                    if (sx < 0 || sx >= rw)
                        continue;
                    const size_t s = static_cast<size_t>(sy) * rw + sx;
                    cast[static_cast<size_t>(y) * rw + x] = border ? std::max(glyph[s], outline[s]) : glyph[s];
                }
            }
            SoftenMask(cast, rw, rh, softness);
        }
        masks.x0 = rx0 + window.left, masks.y0 = ry0 + window.top, masks.w = rw, masks.h = rh;
        return true;
    }

    bool RenderLine(int line, uint32_t* pixels, int bw, int bh, float opacity)
    {
        const float h = m_font.CellHeight() * PixelFactor();
        if (h < 0.05f)
            return true;
        const bool border = m_styles.border.enabled != FALSE;
        const bool face = m_styles.face.enabled != FALSE;
        const bool shadow = m_styles.shadow.enabled != FALSE;
        if (!border && !face && !shadow)
            return true;

        const std::wstring& text = m_lines[line];
        const LineMaskKey key = MaskKey(line, bw, bh);
        const LineMasks* masks = m_masks.Find(text, key);
        if (!masks) {
            LineMasks made;
            if (!MakeMasks(line, bw, bh, made))
                return false;
            masks = m_masks.Add(text, key, std::move(made));
        }
        const int x0 = masks->x0, y0 = masks->y0, rw = masks->w, rh = masks->h;
        if (rw <= 0 || rh <= 0)
            return true;
        if (shadow) {
            const int pct = m_styles.shadow.opacity > 0 ? std::min(m_styles.shadow.opacity, 100) : kDefaultShadowOpacity;
            CompositeLayer(pixels, bw, x0, y0, rw, rh, masks->shadow, m_styles.shadow.colour, opacity * pct / 100.0f);
        }
        if (border)
            CompositeLayer(pixels, bw, x0, y0, rw, rh, masks->outline, m_styles.border.colour, opacity);
        if (face) {
            const int pct = m_styles.face.opacity > 0 ? std::min(m_styles.face.opacity, 100) : 100;
            CompositeLayer(pixels, bw, x0, y0, rw, rh, masks->glyph, m_styles.face.colour, opacity * pct / 100.0f);
        }
        return true;
    }

    std::vector<std::wstring> m_lines;
    TitleStyleSet m_styles;
    TitlePlacement m_placement;
    TitleBox m_box;
    CGlyphFont m_font;
    CLineMaskCache m_masks;
};

}  // namespace

extern "C" ITitleHost* TITLEHOST_CALL GetTitleHost()
{
    return new (std::nothrow) CTitleHost();
}

extern "C" void TITLEHOST_CALL ReleaseTitleHost(ITitleHost* host)
{
    delete static_cast<CTitleHost*>(host);
}
