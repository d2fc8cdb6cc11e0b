#include "GlyphRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Faces tried, in order, for characters the chosen face has no glyph for (CJK mostly).
const wchar_t* const kFallbackFaces[] = {
    L"MS UI Gothic", L"MS Gothic", L"Droid Sans Fallback", L"Noto Sans CJK JP",
    L"WenQuanYi Zen Hei", L"SimSun", L"Arial Unicode MS",
};

HFONT CreateReferenceFont(const LOGFONTW& base, const wchar_t* face)
{
    LOGFONTW lf = base;
    if (face)
        lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

}  // namespace

CGlyphFont::CGlyphFont()
{
    m_dc = CreateCompatibleDC(nullptr);
    if (m_dc) {
        SetMapMode(m_dc, MM_TEXT);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextAlign(m_dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    }
}

CGlyphFont::~CGlyphFont()
{
    Release();
    if (m_dc)
        DeleteDC(m_dc);
}

void CGlyphFont::Release()
{
    if (m_oldFont && m_dc)
        SelectObject(m_dc, m_oldFont);
    m_oldFont = nullptr;
    if (m_font)
        DeleteObject(m_font);
    if (m_fallback)
        DeleteObject(m_fallback);
    m_font = m_fallback = nullptr;
    m_fallbackTried = false;
    m_glyphs.clear();
}

bool CGlyphFont::Select(const TitleFontStyle& style)
{
    if (!m_dc)
        return false;
    LOGFONTW lf = {};
    lf.lfHeight = kReferenceCellHeight;  // positive: the cell height, so a line is exactly its size
    lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style.italic ? TRUE : FALSE;
    lf.lfCharSet = static_cast<BYTE>(style.charset > 0 && style.charset < 256 ? style.charset : DEFAULT_CHARSET);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    size_t n = 0;
    while (n < 31 && style.face[n])
        lf.lfFaceName[n] = style.face[n], ++n;
    lf.lfFaceName[n] = 0;
    if (!lf.lfFaceName[0])
        lstrcpyW(lf.lfFaceName, L"Arial");
    if (m_font && memcmp(&lf, &m_logFont, sizeof lf) == 0)
        return true;

    Release();
    m_logFont = lf;
    m_font = CreateFontIndirectW(&lf);
    if (!m_font)
        return false;
    m_oldFont = SelectObject(m_dc, m_font);
    GetTextMetricsW(m_dc, &m_metrics);
    OUTLINETEXTMETRICW otm = {};
    otm.otmSize = sizeof otm;
    if (GetOutlineTextMetricsW(m_dc, sizeof otm, &otm)) {
        m_underlinePos = otm.otmsUnderscorePosition;
        m_underlineSize = static_cast<int>(otm.otmsUnderscoreSize);
        m_strikePos = static_cast<int>(otm.otmsStrikeoutPosition);
        m_strikeSize = static_cast<int>(otm.otmsStrikeoutSize);
    } else {
        m_underlinePos = -m_metrics.tmDescent / 2;
        m_underlineSize = std::max(1L, m_metrics.tmHeight / 14);
        m_strikePos = m_metrics.tmAscent / 3;
        m_strikeSize = m_underlineSize;
    }
    if (m_underlineSize <= 0)
        m_underlineSize = std::max(1L, m_metrics.tmHeight / 14);
    if (m_strikeSize <= 0)
        m_strikeSize = m_underlineSize;
    return true;
}

HFONT CGlyphFont::FallbackFont()
{
    if (m_fallbackTried)
        return m_fallback;
    m_fallbackTried = true;
    for (const wchar_t* face : kFallbackFaces) {
        HFONT font = CreateReferenceFont(m_logFont, face);
        if (!font)
            continue;
        HGDIOBJ old = SelectObject(m_dc, font);
        wchar_t got[LF_FACESIZE] = {};
        GetTextFaceW(m_dc, LF_FACESIZE, got);
        WORD index = 0xFFFF;
        const wchar_t probe = 0x65E5;  // a common kanji
        GetGlyphIndicesW(m_dc, &probe, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
        SelectObject(m_dc, old);
        if (index != 0xFFFF && lstrcmpiW(got, face) == 0) {
            m_fallback = font;
            break;
        }
        DeleteObject(font);
    }
    SelectObject(m_dc, m_font);
    return m_fallback;
}

const CGlyphFont::Glyph& CGlyphFont::GetGlyph(wchar_t ch)
{
    auto found = m_glyphs.find(ch);
    if (found != m_glyphs.end())
        return found->second;
    if (m_glyphs.size() > 4096)
        m_glyphs.clear();
    Glyph& glyph = m_glyphs[ch];
    HFONT font = m_font;
    WORD index = 0;
    if (ch > 0x20 && GetGlyphIndicesW(m_dc, &ch, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
        index == 0xFFFF && FallbackFont())
        font = m_fallback;
    SelectObject(m_dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(m_dc, &ch, 1, &size);
    glyph.advance = size.cx;
    if (ch > 0x20) {
        BeginPath(m_dc);
        TextOutW(m_dc, 0, m_metrics.tmAscent, &ch, 1);
        EndPath(m_dc);
        const int count = GetPath(m_dc, nullptr, nullptr, 0);
        if (count > 0) {
            glyph.points.resize(count);
            glyph.types.resize(count);
            const int got = GetPath(m_dc, glyph.points.data(), glyph.types.data(), count);
            glyph.points.resize(std::max(0, got));
            glyph.types.resize(std::max(0, got));
        }
        AbortPath(m_dc);
    }
    SelectObject(m_dc, m_font);
    return glyph;
}

float CGlyphFont::Advance(const std::wstring& text)
{
    if (!m_font)
        return 0.0f;
    long total = 0;
    for (wchar_t ch : text)
        total += GetGlyph(ch).advance;
    return static_cast<float>(total);
}

void CGlyphFont::BuildPath(const std::wstring& text, BOOL underline, BOOL strikeout, GlyphPath& path)
{
    path.points.clear();
    path.types.clear();
    if (!m_font || text.empty())
        return;
    // GDI places the glyphs of a line by their advances without kerning, so a line is its
    // glyphs' outlines side by side; each outline is made once per font.
    int x = 0;
    for (wchar_t ch : text) {
        const Glyph& glyph = GetGlyph(ch);
        for (const POINT& pt : glyph.points)
            path.points.push_back({pt.x + x, pt.y});
        path.types.insert(path.types.end(), glyph.types.begin(), glyph.types.end());
        x += glyph.advance;
    }

    // GDI leaves underline and strikeout out of text paths.
    auto addBar = [&](int top, int height) {
        const POINT corners[4] = {{0, top}, {x, top}, {x, top + height}, {0, top + height}};
        for (int i = 0; i < 4; ++i) {
            path.points.push_back(corners[i]);
            path.types.push_back(i == 0 ? PT_MOVETO : (i == 3 ? (PT_LINETO | PT_CLOSEFIGURE) : PT_LINETO));
        }
    };
    if (underline && x > 0)
        addBar(m_metrics.tmAscent - m_underlinePos - m_underlineSize / 2, m_underlineSize);
    if (strikeout && x > 0)
        addBar(m_metrics.tmAscent - m_strikePos - m_strikeSize / 2, m_strikeSize);
}

namespace {

// Exact-area scanline accumulation: each edge adds its signed covered area to the cells it
// crosses, and a running sum along each row gives the coverage. Gives anti-aliased edges
// without supersampling.
class CAreaRasteriser {
public:
    // Edges are clipped to the w x h region; only the window's cells are kept.
    CAreaRasteriser(int w, int h, const RECT& window)
        : m_w(w), m_h(h), m_window(window), m_stride(window.right - window.left),
          m_acc(static_cast<size_t>(m_stride) * (window.bottom - window.top) + 2, 0.0f)
    {
    }

    void Line(float x0, float y0, float x1, float y1)
    {
        if (y0 == y1 || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
            return;
        float dir = 1.0f;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            dir = -1.0f;
        }
        const float dxdy = (x1 - x0) / (y1 - y0);
        const float maxX = m_w - 1.001f;
        float x = x0;
        if (y0 < 0.0f)
            x -= y0 * dxdy;
        const int yStart = std::max(0, static_cast<int>(std::floor(y0)));
        const int yEnd = std::min(m_h, static_cast<int>(std::ceil(y1)));
        for (int y = yStart; y < yEnd; ++y) {
            const float dy = std::min(static_cast<float>(y + 1), y1) - std::max(static_cast<float>(y), y0);
            const float xNext = x + dxdy * dy;
            const float d = dy * dir;
            float xa = std::clamp(std::min(x, xNext), 0.0f, maxX);
            float xb = std::clamp(std::max(x, xNext), 0.0f, maxX);
            const float xaFloor = std::floor(xa);
            const int xai = static_cast<int>(xaFloor);
            const float xbCeil = std::ceil(xb);
            const int xbi = static_cast<int>(xbCeil);
            // The caller's window holds all the ink; an edge outside it adds nothing there.
            if (y < m_window.top || y >= m_window.bottom || xai < m_window.left || xbi >= m_window.right) {
                x = xNext;
                continue;
            }
            float* row = m_acc.data() + static_cast<size_t>(y - m_window.top) * m_stride - m_window.left;
            if (xbi <= xai + 1) {
                const float xmf = 0.5f * (xa + xb) - xaFloor;
                row[xai] += d - d * xmf;
                row[xai + 1] += d * xmf;
            } else {
                const float s = 1.0f / (xb - xa);
                const float xaf = xa - xaFloor;
                const float a0 = 0.5f * s * (1.0f - xaf) * (1.0f - xaf);
                const float xbf = xb - xbCeil + 1.0f;
                const float am = 0.5f * s * xbf * xbf;
                row[xai] += d * a0;
                if (xbi == xai + 2) {
                    row[xai + 1] += d * (1.0f - a0 - am);
                } else {
                    const float a1 = s * (1.5f - xaf);
                    row[xai + 1] += d * (a1 - a0);
                    for (int xi = xai + 2; xi < xbi - 1; ++xi)
                        row[xi] += d * s;
                    const float a2 = a1 + (xbi - xai - 3) * s;
                    row[xbi - 1] += d * (1.0f - a2 - am);
                }
                row[xbi] += d * am;
            }
            x = xNext;
        }
    }

    void Output(std::vector<uint8_t>& coverage) const
    {
        for (int y = 0; y < m_window.bottom - m_window.top; ++y) {
            const float* row = m_acc.data() + static_cast<size_t>(y) * m_stride;
            uint8_t* out = coverage.data() + static_cast<size_t>(y) * m_stride;
            float acc = 0.0f;
            for (int x = 0; x < m_stride; ++x) {
                acc += row[x];
                // Overlapping contours of one direction count once.
                const float a = std::min(1.0f, std::fabs(acc));
                out[x] = static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
        }
    }

private:
    int m_w, m_h;
    RECT m_window;
    int m_stride;
    std::vector<float> m_acc;
};

}  // namespace

bool RasterisePath(const GlyphPath& path, const Affine& toMask, int w, int h, const RECT& window,
                   std::vector<uint8_t>& coverage)
{
    const int ww = window.right - window.left, wh = window.bottom - window.top;
    coverage.assign(static_cast<size_t>(std::max(0, ww)) * std::max(0, wh), 0);
    if (w <= 0 || h <= 0 || ww <= 0 || wh <= 0 || path.points.empty())
        return true;
    if (window.left < 0 || window.top < 0 || window.right > w || window.bottom > h)
        return false;
    if (static_cast<long long>(ww) * wh > 40LL * 1000 * 1000)
        return false;
    CAreaRasteriser raster(w, h, window);
    auto map = [&](size_t i, float* x, float* y) {
        const float px = static_cast<float>(path.points[i].x), py = static_cast<float>(path.points[i].y);
        *x = toMask.a * px + toMask.c * py + toMask.tx;
        *y = toMask.b * px + toMask.d * py + toMask.ty;
    };
    float startX = 0, startY = 0, curX = 0, curY = 0;
    bool open = false;
    const size_t n = path.points.size();
    for (size_t i = 0; i < n; ++i) {
        const BYTE type = path.types[i] & ~PT_CLOSEFIGURE;
        float x, y;
        map(i, &x, &y);
        if (type == PT_MOVETO) {
            if (open)
                raster.Line(curX, curY, startX, startY);
            startX = curX = x;
            startY = curY = y;
            open = true;
        } else if (type == PT_BEZIERTO && i + 2 < n) {
            float x2, y2, x3, y3;
            map(i + 1, &x2, &y2);
            map(i + 2, &x3, &y3);
            // Enough straight pieces that the error stays well below a pixel.
            const float length = std::hypot(x - curX, y - curY) + std::hypot(x2 - x, y2 - y) + std::hypot(x3 - x2, y3 - y2);
            const int pieces = std::clamp(static_cast<int>(std::sqrt(length) * 1.5f), 1, 64);
            float px = curX, py = curY;
            for (int j = 1; j <= pieces; ++j) {
                const float t = static_cast<float>(j) / pieces, u = 1.0f - t;
                const float bx = u * u * u * curX + 3 * u * u * t * x + 3 * u * t * t * x2 + t * t * t * x3;
                const float by = u * u * u * curY + 3 * u * u * t * y + 3 * u * t * t * y2 + t * t * t * y3;
                raster.Line(px, py, bx, by);
                px = bx, py = by;
            }
            curX = x3, curY = y3;
            if (path.types[i + 2] & PT_CLOSEFIGURE) {
                raster.Line(curX, curY, startX, startY);
                curX = startX, curY = startY;
            }
            i += 2;
            continue;
        } else {
            raster.Line(curX, curY, x, y);
            curX = x, curY = y;
        }
        if (path.types[i] & PT_CLOSEFIGURE) {
            raster.Line(curX, curY, startX, startY);
            curX = startX, curY = startY;
        }
    }
    if (open)
        raster.Line(curX, curY, startX, startY);
    raster.Output(coverage);
    return true;
}

namespace {

// One row or column of the squared Euclidean distance transform (Felzenszwalb and Huttenlocher).
void Distance1D(const float* f, float* d, int n, int* v, double* z)
{
    auto cut = [f](int q, int p) {
        return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -1e30;
    z[1] = 1e30;
    for (int q = 1; q < n; ++q) {
        double s = cut(q, v[k]);
        while (k > 0 && s <= z[k]) {
            --k;
            s = cut(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e30;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        const double dq = q - v[k];
        d[q] = static_cast<float>(dq * dq + f[v[k]]);
    }
}

}  // namespace

void GrowMask(const std::vector<uint8_t>& glyph, int w, int h, float radius, std::vector<uint8_t>& grown)
{
    grown = glyph;
    if (w <= 0 || h <= 0 || !(radius > 0.0f))
        return;
    // Only the ink and a radius around it can change.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = glyph.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            if (row[x] >= 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    }
    if (maxX < 0)
        return;
    const int reach = static_cast<int>(std::ceil(radius)) + 2;
    const int x0 = std::max(0, minX - reach), y0 = std::max(0, minY - reach);
    const int cw = std::min(w, maxX + reach + 1) - x0, ch = std::min(h, maxY + reach + 1) - y0;

    const float inf = 1e20f;
    const int n = std::max(cw, ch);
    std::vector<float> d(static_cast<size_t>(n));
    std::vector<double> z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    // Columns first, on a transposed copy so each run is contiguous.
    std::vector<float> cols(static_cast<size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y) {
        const uint8_t* row = glyph.data() + static_cast<size_t>(y0 + y) * w + x0;
        for (int x = 0; x < cw; ++x)
            cols[static_cast<size_t>(x) * ch + y] = row[x] >= 128 ? 0.0f : inf;
    }
    for (int x = 0; x < cw; ++x) {
        float* col = cols.data() + static_cast<size_t>(x) * ch;
        Distance1D(col, d.data(), ch, v.data(), z.data());
        std::copy(d.begin(), d.begin() + ch, col);
    }
    std::vector<float> row(static_cast<size_t>(cw));
    const float limit = (radius + 1.0f) * (radius + 1.0f);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x)
            row[x] = cols[static_cast<size_t>(x) * ch + y];
        Distance1D(row.data(), d.data(), cw, v.data(), z.data());
        uint8_t* out = grown.data() + static_cast<size_t>(y0 + y) * w + x0;
        for (int x = 0; x < cw; ++x) {
            if (d[x] >= limit)
                continue;
            const float cover = std::clamp(radius + 0.5f - std::sqrt(d[x]), 0.0f, 1.0f);
            out[x] = std::max(out[x], static_cast<uint8_t>(cover * 255.0f + 0.5f));
        }
    }
}

namespace {

// One box pass along each row, edges clamped.
void BoxRows(const uint8_t* src, uint8_t* dst, int w, int h, int radius)
{
    const int window = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = src + static_cast<size_t>(y) * w;
        uint8_t* out = dst + static_cast<size_t>(y) * w;
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += in[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            out[x] = static_cast<uint8_t>(sum / window);
            const int leave = x - radius, enter = x + radius + 1;
            sum += in[enter < w ? enter : w - 1] - in[leave > 0 ? leave : 0];
        }
    }
}

// One box pass down the columns, all columns at once so memory is read row by row.
void BoxColumns(const uint8_t* src, uint8_t* dst, int w, int h, int radius)
{
    const int window = 2 * radius + 1;
    std::vector<int> sums(static_cast<size_t>(w), 0);
    auto row = [&](int y) { return src + static_cast<size_t>(std::clamp(y, 0, h - 1)) * w; };
    for (int i = -radius; i <= radius; ++i) {
        const uint8_t* r = row(i);
        for (int x = 0; x < w; ++x)
            sums[x] += r[x];
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* out = dst + static_cast<size_t>(y) * w;
        const uint8_t* enter = row(y + radius + 1);
        const uint8_t* leave = row(y - radius);
        for (int x = 0; x < w; ++x) {
            out[x] = static_cast<uint8_t>(sums[x] / window);
            sums[x] += enter[x] - leave[x];
        }
    }
}

}  // namespace

void BlurMask(std::vector<uint8_t>& mask, int w, int h, int radius)
{
    if (radius <= 0 || w <= 0 || h <= 0)
        return;
    std::vector<uint8_t> tmp(mask.size());
    for (int pass = 0; pass < 3; ++pass) {
        BoxRows(mask.data(), tmp.data(), w, h, radius);
        BoxColumns(tmp.data(), mask.data(), w, h, radius);
    }
}

void SoftenMask(std::vector<uint8_t>& mask, int w, int h, int radius)
{
    if (radius < 3 || w < 4 || h < 4) {
        BlurMask(mask, w, h, radius);
        return;
    }
    // A wide blur loses nothing at half resolution and costs a quarter.
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    std::vector<uint8_t> half(static_cast<size_t>(hw) * hh);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x) {
            const int x0 = 2 * x, y0 = 2 * y, x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
            const int sum = mask[static_cast<size_t>(y0) * w + x0] + mask[static_cast<size_t>(y0) * w + x1] +
                            mask[static_cast<size_t>(y1) * w + x0] + mask[static_cast<size_t>(y1) * w + x1];
            half[static_cast<size_t>(y) * hw + x] = static_cast<uint8_t>((sum + 2) / 4);
        }
    BlurMask(half, hw, hh, radius / 2);
    // Bilinear back to full size; weights in quarters.
    std::vector<int> x0s(static_cast<size_t>(w)), x1s(static_cast<size_t>(w)), wx(static_cast<size_t>(w));
    // Full pixel x lies between half pixels x/2 - 1 and x/2 (even x, 3/4 of the latter) or
    // (x - 1)/2 and (x + 1)/2 (odd x, 1/4 of the latter).
    for (int x = 0; x < w; ++x) {
        if (x % 2 == 0) {
            x0s[x] = std::clamp(x / 2 - 1, 0, hw - 1);
            x1s[x] = std::clamp(x / 2, 0, hw - 1);
            wx[x] = 3;
        } else {
            x0s[x] = std::clamp((x - 1) / 2, 0, hw - 1);
            x1s[x] = std::clamp((x + 1) / 2, 0, hw - 1);
            wx[x] = 1;
        }
    }
    std::vector<int> rowMix(static_cast<size_t>(hw));
    for (int y = 0; y < h; ++y) {
        int y0, y1, wy;
        if (y % 2 == 0) {
            y0 = std::clamp(y / 2 - 1, 0, hh - 1), y1 = std::clamp(y / 2, 0, hh - 1), wy = 3;
        } else {
            y0 = std::clamp((y - 1) / 2, 0, hh - 1), y1 = std::clamp((y + 1) / 2, 0, hh - 1), wy = 1;
        }
        const uint8_t* r0 = half.data() + static_cast<size_t>(y0) * hw;
        const uint8_t* r1 = half.data() + static_cast<size_t>(y1) * hw;
        for (int x = 0; x < hw; ++x)
            rowMix[x] = r0[x] * (4 - wy) + r1[x] * wy;
        uint8_t* out = mask.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<uint8_t>((rowMix[x0s[x]] * (4 - wx[x]) + rowMix[x1s[x]] * wx[x] + 8) / 16);
    }
}
