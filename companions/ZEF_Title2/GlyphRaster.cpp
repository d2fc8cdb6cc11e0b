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

void CGlyphFont::SplitRuns(const std::wstring& text, std::vector<Run>& runs)
{
    runs.clear();
    if (text.empty())
        return;
    std::vector<WORD> indices(text.size(), 0);
    SelectObject(m_dc, m_font);
    if (GetGlyphIndicesW(m_dc, text.c_str(), static_cast<int>(text.size()), indices.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        std::fill(indices.begin(), indices.end(), 0);
    bool anyMissing = false;
    for (size_t i = 0; i < text.size(); ++i)
        if (indices[i] == 0xFFFF && text[i] > 0x20)
            anyMissing = true;
    HFONT fallback = anyMissing ? FallbackFont() : nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        bool useFallback = fallback && indices[i] == 0xFFFF && text[i] > 0x20;
        if (!runs.empty() && runs.back().fallback == useFallback)
            ++runs.back().length;
        else
            runs.push_back({i, 1, useFallback});
    }
}

float CGlyphFont::Advance(const std::wstring& text)
{
    if (!m_font || text.empty())
        return 0.0f;
    std::vector<Run> runs;
    SplitRuns(text, runs);
    long total = 0;
    for (const Run& run : runs) {
        SelectObject(m_dc, run.fallback ? m_fallback : m_font);
        SIZE size = {};
        GetTextExtentPoint32W(m_dc, text.c_str() + run.start, static_cast<int>(run.length), &size);
        total += size.cx;
    }
    SelectObject(m_dc, m_font);
    return static_cast<float>(total);
}

void CGlyphFont::BuildPath(const std::wstring& text, BOOL underline, BOOL strikeout, GlyphPath& path)
{
    path.points.clear();
    path.types.clear();
    if (!m_font || text.empty())
        return;
    std::vector<Run> runs;
    SplitRuns(text, runs);
    BeginPath(m_dc);
    int x = 0;
    for (const Run& run : runs) {
        SelectObject(m_dc, run.fallback ? m_fallback : m_font);
        TextOutW(m_dc, x, m_metrics.tmAscent, text.c_str() + run.start, static_cast<int>(run.length));
        SIZE size = {};
        GetTextExtentPoint32W(m_dc, text.c_str() + run.start, static_cast<int>(run.length), &size);
        x += size.cx;
    }
    EndPath(m_dc);
    SelectObject(m_dc, m_font);
    int count = GetPath(m_dc, nullptr, nullptr, 0);
    if (count > 0) {
        path.points.resize(count);
        path.types.resize(count);
        count = GetPath(m_dc, path.points.data(), path.types.data(), count);
        if (count < 0)
            count = 0;
        path.points.resize(count);
        path.types.resize(count);
    }
    AbortPath(m_dc);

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

bool RasterisePath(const GlyphPath& path, const Affine& toMask, int w, int h, int k,
                   float strokeWidth, std::vector<uint8_t>& coverage)
{
    coverage.assign(static_cast<size_t>(std::max(0, w)) * std::max(0, h), 0);
    if (w <= 0 || h <= 0 || path.points.empty())
        return true;
    // Keep the supersampled mask within reason for very large text.
    while (k > 1 && static_cast<long long>(w) * h * k * k > 24LL * 1000 * 1000)
        --k;
    if (static_cast<long long>(w) * h > 24LL * 1000 * 1000)
        return false;
    const int sw = w * k, sh = h * k;

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = sw;
    bi.bmiHeader.biHeight = -sh;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        DeleteDC(dc);
        return false;
    }
    memset(bits, 0, static_cast<size_t>(sw) * sh * 4);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetPolyFillMode(dc, WINDING);

    std::vector<POINT> pts(path.points.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const float x = static_cast<float>(path.points[i].x), y = static_cast<float>(path.points[i].y);
        pts[i].x = lroundf((toMask.a * x + toMask.c * y + toMask.tx) * k);
        pts[i].y = lroundf((toMask.b * x + toMask.d * y + toMask.ty) * k);
    }
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HPEN pen = nullptr;
    HGDIOBJ oldPen = nullptr;
    if (strokeWidth > 0) {
        LOGBRUSH lb = {BS_SOLID, RGB(255, 255, 255), 0};
        int width = std::max(1, static_cast<int>(lroundf(strokeWidth * k)));
        pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, width, &lb, 0, nullptr);
        if (pen)
            oldPen = SelectObject(dc, pen);
    }
    BeginPath(dc);
    PolyDraw(dc, pts.data(), path.types.data(), static_cast<int>(pts.size()));
    EndPath(dc);
    if (pen)
        StrokeAndFillPath(dc);
    else
        FillPath(dc);
    GdiFlush();

    const uint32_t* px = static_cast<const uint32_t*>(bits);
    const int area = k * k;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int j = 0; j < k; ++j) {
                const uint32_t* row = px + static_cast<size_t>(y * k + j) * sw + x * k;
                for (int i = 0; i < k; ++i)
                    sum += row[i] & 0xFF;
            }
            coverage[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(sum / area);
        }
    }

    if (oldPen)
        SelectObject(dc, oldPen);
    if (pen)
        DeleteObject(pen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return true;
}

namespace {

void BoxPass(const uint8_t* src, uint8_t* dst, int count, int stride, int radius)
{
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += src[static_cast<size_t>(std::clamp(i, 0, count - 1)) * stride];
    for (int i = 0; i < count; ++i) {
        dst[static_cast<size_t>(i) * stride] = static_cast<uint8_t>(sum / window);
        const int out = std::clamp(i - radius, 0, count - 1);
        const int in = std::clamp(i + radius + 1, 0, count - 1);
        sum += src[static_cast<size_t>(in) * stride] - src[static_cast<size_t>(out) * stride];
    }
}

}  // namespace

void BlurMask(std::vector<uint8_t>& mask, int w, int h, int radius)
{
    if (radius <= 0 || w <= 0 || h <= 0)
        return;
    std::vector<uint8_t> tmp(mask.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            BoxPass(mask.data() + static_cast<size_t>(y) * w, tmp.data() + static_cast<size_t>(y) * w, w, 1, radius);
        for (int x = 0; x < w; ++x)
            BoxPass(tmp.data() + x, mask.data() + x, h, w, radius);
    }
}
