// Rendering of the label: background fitted by the fill mode, items, guides, the mask outside a
// round label, and the copy to a screen, preview or printer context.
#include <algorithm>

#include "base/GdiHandles.h"
#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "imaging/Picture.h"

namespace {

// A background never needs more pixels than this on a side: the largest page is 3560 wide, and
// a cropped picture keeps some room to spare.
constexpr int kMaxBackgroundPixels = 4096;
// MaskBlt: the source where the mask is white, the destination where it is black.
constexpr DWORD kCopyWhereMaskIsWhite = 0xAACC0020;

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

void FillWhite(HDC dc, const RECT& rect)
{
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

BOOL StretchOrQuadrants(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh)
{
    if (StretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY))
        return TRUE;
    return StretchBltQuadrants(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
}

void SetHalftone(HDC dc)
{
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
}

// Work bitmaps are 32-bit DIB sections: they can be selected next to a screen, memory or printer
// context alike, which a bitmap compatible with one context cannot.
HBITMAP CreateWorkBitmap(HDC dc, int w, int h)
{
    return CreateDIB32(dc, w, h);
}

} // namespace

BOOL StretchBltQuadrants(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD)
{
    const int w1 = w / 2, h1 = h / 2, sw1 = sw / 2, sh1 = sh / 2;
    BOOL ok = StretchBlt(dst, x, y, w1, h1, src, sx, sy, sw1, sh1, SRCCOPY);
    ok = StretchBlt(dst, x + w1, y, w - w1, h1, src, sx + sw1, sy, sw - sw1, sh1, SRCCOPY) && ok;
    ok = StretchBlt(dst, x, y + h1, w1, h - h1, src, sx, sy + sh1, sw1, sh - sh1, SRCCOPY) && ok;
    ok = StretchBlt(dst, x + w1, y + h1, w - w1, h - h1, src, sx + sw1, sy + sh1, sw - sw1, sh - sh1, SRCCOPY) && ok;
    return ok;
}

BOOL DrawBitmapInRegion(HDC dc, int x, int y, int w, int h, HRGN region, HBITMAP picture)
{
    if (!dc || !region || !picture || w <= 0 || h <= 0)
        return FALSE;
    const SIZE size = BitmapSize(picture);
    CScreenDC screen;
    CBitmapHandle stretched(CreateWorkBitmap(screen.Get(), w, h));
    CBitmapHandle mask(CreateBitmap(w, h, 1, 1, nullptr));
    CMemoryDC pictureDc(screen.Get()), stretchedDc(screen.Get()), maskDc(screen.Get());
    if (!stretched || !mask || !pictureDc || !stretchedDc || !maskDc)
        return FALSE;
    CSelectObject selectPicture(pictureDc.Get(), picture);
    CSelectObject selectStretched(stretchedDc.Get(), stretched.Get());
    CSelectObject selectMask(maskDc.Get(), mask.Get());
    SetHalftone(stretchedDc.Get());
    if (!StretchBlt(stretchedDc.Get(), 0, 0, w, h, pictureDc.Get(), 0, 0, size.cx, size.cy, SRCCOPY))
        return FALSE;
    PatBlt(maskDc.Get(), 0, 0, w, h, BLACKNESS);
    FillRgn(maskDc.Get(), region, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return MaskBlt(dc, x, y, w, h, stretchedDc.Get(), 0, 0, mask.Get(), 0, 0, kCopyWhereMaskIsWhite);
}

BOOL CLabelLayout::LoadBackgroundImage(const wchar_t* path, HDC dc)
{
    std::wstring file;
    if (path)
        file = path;
    else if (m_backgroundColour == CLR_INVALID)
        file = m_backgroundPath;
    if (file.empty())
        return FALSE;
    CScreenDC screen;
    if (!dc)
        dc = screen.Get();

    if (!(file == m_backgroundPath && m_backgroundBitmap)) {
        // Loaded aside and swapped in only once it worked, so a bad file keeps the old picture.
        CPicture picture;
        if (!picture.Load(file.c_str(), kMaxBackgroundPixels, kMaxBackgroundPixels))
            return FALSE;
        m_backgroundBitmap.Reset(picture.Detach());
    }
    wcsncpy(m_backgroundPath, file.c_str(), 259);
    m_backgroundPath[259] = L'\0';
    m_backgroundColour = CLR_INVALID;
    SetBackgroundBitmap(m_backgroundBitmap.Get(), dc);
    return TRUE;
}

HRESULT CLabelLayout::SetFillMode(int mode)
{
    if (mode == m_fillMode)
        return S_FALSE;
    m_fillMode = mode;
    if (m_backgroundColour != CLR_INVALID || !m_backgroundPath[0])
        return S_OK;
    CScreenDC screen;
    return LoadBackgroundImage(nullptr, screen.Get()) ? S_OK : E_FAIL;
}

BOOL CLabelLayout::SetBackgroundBitmap(HBITMAP picture, HDC dc)
{
    InitPageSize();
    const int pw = m_pageWidth;
    const int ph = m_pageHeight;
    const SIZE size = BitmapSize(picture);
    const int bw = size.cx;
    const int bh = size.cy;
    CScreenDC screen;
    if (!dc)
        dc = screen.Get();
    CBitmapHandle scaled(CreateWorkBitmap(dc, pw, ph));
    CMemoryDC pageDc(dc), pictureDc(dc);
    if (!scaled || !pageDc || !pictureDc) {
        m_scaledBackground.Reset();
        m_previewBackground.Reset();
        m_previewBackgroundSize = {0, 0};
        return TRUE;
    }
    CSelectObject selectPage(pageDc.Get(), scaled.Get());
    CSelectObject selectPicture(pictureDc.Get(), picture);
    SetHalftone(pageDc.Get());
    const RECT page = {0, 0, pw, ph};
    HDC to = pageDc.Get();
    HDC from = pictureDc.Get();
    switch (m_fillMode) {
    case kFillStretch:
        StretchOrQuadrants(to, 0, 0, pw, ph, from, 0, 0, bw, bh);
        break;
    case kFillFit:
    case kFillCrop: {
        FillWhite(to, page);
        if (bw <= 0 || bh <= 0 || pw <= 0 || ph <= 0)
            break;
        const double rx = static_cast<double>(bw) / pw;
        const double ry = static_cast<double>(bh) / ph;
        const bool fullWidth = m_fillMode == kFillFit ? rx > ry : rx < ry;
        if (fullWidth) {
            const int height = MulDiv(bh, pw, bw);
            StretchOrQuadrants(to, 0, ph / 2 - height / 2, pw, height, from, 0, 0, bw, bh);
        } else {
            const int width = MulDiv(bw, ph, bh);
            StretchOrQuadrants(to, pw / 2 - width / 2, 0, width, ph, from, 0, 0, bw, bh);
        }
        break;
    }
    case kFillTile:
        if (bw <= 0 || bh <= 0)
            break;
        for (int y = 0; y < ph; y += bh) {
            for (int x = 0; x < pw; x += bw)
                BitBlt(to, x, y, bw, bh, from, 0, 0, SRCCOPY);
        }
        break;
    default:
        FillWhite(to, page);
        BitBlt(to, pw / 2 - bw / 2, ph / 2 - bh / 2, bw, bh, from, 0, 0, SRCCOPY);
        break;
    }
    m_scaledBackground = std::move(scaled);
    m_previewBackground.Reset();
    m_previewBackgroundSize = {0, 0};
    return TRUE;
}

void CLabelLayout::RenderItems(HDC canvasDc, const RECT& area, BOOL stretchBackground)
{
    if (m_backgroundColour == CLR_INVALID && m_backgroundPath[0] && m_scaledBackground) {
        CMemoryDC backgroundDc(canvasDc);
        CSelectObject select(backgroundDc.Get(), m_scaledBackground.Get());
        const int w = area.right - area.left;
        const int h = area.bottom - area.top;
        if (stretchBackground || (w == m_pageWidth && h == m_pageHeight)) {
            BitBlt(canvasDc, 0, 0, m_pageWidth, m_pageHeight, backgroundDc.Get(), 0, 0, SRCCOPY);
        } else {
            // A preview redraws often at one size: the background is resampled once for it.
            if (!m_previewBackground || m_previewBackgroundSize.cx != w || m_previewBackgroundSize.cy != h) {
                m_previewBackground.Reset(CreateDIB32(canvasDc, w, h));
                m_previewBackgroundSize = {0, 0};
                CMemoryDC previewDc(canvasDc);
                CSelectObject selectPreview(previewDc.Get(), m_previewBackground.Get());
                SetHalftone(previewDc.Get());
                if (m_previewBackground && selectPreview.Selected() &&
                    StretchBlt(previewDc.Get(), 0, 0, w, h, backgroundDc.Get(), 0, 0, m_pageWidth, m_pageHeight,
                               SRCCOPY))
                    m_previewBackgroundSize = {w, h};
            }
            if (m_previewBackgroundSize.cx == w && m_previewBackgroundSize.cy == h) {
                CMemoryDC previewDc(canvasDc);
                CSelectObject selectPreview(previewDc.Get(), m_previewBackground.Get());
                BitBlt(canvasDc, area.left, area.top, w, h, previewDc.Get(), 0, 0, SRCCOPY);
            } else {
                SetHalftone(canvasDc);
                StretchBlt(canvasDc, area.left, area.top, w, h, backgroundDc.Get(), 0, 0, m_pageWidth,
                           m_pageHeight, SRCCOPY);
            }
        }
    } else {
        // Only the area is copied out, so only the area needs filling.
        FillWhite(canvasDc, area);
    }
    for (auto& item : m_items)
        item->Draw(canvasDc);
    if (m_outline) {
        CSelectObject pen(canvasDc, m_solidPen.Get());
        CSelectObject brush(canvasDc, m_hollowBrush.Get());
        if (IsDiscLabel()) {
            RECT r;
            GetOuterDiscRect(&r, 0);
            Ellipse(canvasDc, r.left, r.top, r.right, r.bottom);
            GetHoleRect(&r, 0);
            Ellipse(canvasDc, r.left, r.top, r.right, r.bottom);
        } else {
            FrameRect(canvasDc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
}

BOOL CLabelLayout::MaskOutsideDisc(HDC canvasDc, HDC, BOOL whiteOutside)
{
    if (!IsDiscLabel())
        return TRUE;
    // The part outside the disc and inside the hole as one region, filled with the outside
    // colour: what a mask of the page and a masked copy give, without touching the disc's
    // pixels (a full-page mask costs far more than a screen redraw may take).
    RECT r;
    GetOuterDiscRect(&r, 0);
    CRegionHandle outside(CreateRectRgn(0, 0, m_pageWidth, m_pageHeight));
    CRegionHandle disc(CreateEllipticRgn(r.left, r.top, r.right + 1, r.bottom + 1));
    GetHoleRect(&r, 0);
    // With the guides on, the hole's guide circle lies on the hole's edge; the mask stays
    // inside it so that the circle is not masked away.
    if (m_outline)
        InflateRect(&r, -1, -1);
    CRegionHandle hole(CreateEllipticRgn(r.left, r.top, r.right, r.bottom));
    if (!outside || !disc || !hole)
        return FALSE;
    if (CombineRgn(outside.Get(), outside.Get(), disc.Get(), RGN_DIFF) == ERROR ||
        CombineRgn(outside.Get(), outside.Get(), hole.Get(), RGN_OR) == ERROR)
        return FALSE;
    CBrushHandle brush(CreateSolidBrush(whiteOutside ? RGB(255, 255, 255) : RGB(0xF0, 0xF0, 0xF0)));
    return brush && FillRgn(canvasDc, outside.Get(), brush.Get());
}

BOOL CLabelLayout::Draw(HDC dc, const RECT& target, BOOL stretch, BOOL whiteOutside)
{
    // Without a canvas (Create failed) there is nothing to draw into.
    if (!dc || !m_canvas || m_pageWidth <= 0 || m_pageHeight <= 0)
        return FALSE;
    CMemoryDC canvasDc(dc);
    if (!canvasDc)
        return FALSE;
    CSelectObject selectCanvas(canvasDc.Get(), m_canvas.Get());
    CSelectObject selectPen(canvasDc.Get(), m_dashedPen.Get());
    CSelectObject selectBrush(canvasDc.Get(), m_whiteBrush.Get());
    const double savedScale = m_currentScale;
    const int W = target.right - target.left;
    const int H = target.bottom - target.top;
    const int pw = m_pageWidth;
    const int ph = m_pageHeight;
    const bool atTargetSize = !stretch && W <= pw && H <= ph && W > 0 && H > 0;
    RECT area = {0, 0, pw, ph};
    if (atTargetSize) {
        m_currentScale = static_cast<double>(W) / pw * savedScale;
        area = {0, 0, W, H};
    }
    RenderItems(canvasDc.Get(), area, stretch);
    MaskOutsideDisc(canvasDc.Get(), dc, whiteOutside);
    m_canvasAtPageSize = !atTargetSize;

    BOOL ok;
    if (stretch) {
        SetHalftone(dc);
        ok = StretchOrQuadrants(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, pw, ph);
    } else if (atTargetSize) {
        ok = BitBlt(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, SRCCOPY);
    } else {
        ok = BitBlt(dc, target.left + (W - pw) / 2, target.top + (H - ph) / 2, pw, ph, canvasDc.Get(), 0, 0, SRCCOPY);
    }
    m_currentScale = savedScale;
    return ok;
}

BOOL CLabelLayout::DrawForPrint(HDC dc, const RECT& target, BOOL redraw, BOOL whiteOutside, BOOL halftone)
{
    if (!dc || !m_canvas || m_pageWidth <= 0 || m_pageHeight <= 0)
        return FALSE;
    CMemoryDC canvasDc(dc);
    if (!canvasDc)
        return FALSE;
    CSelectObject selectCanvas(canvasDc.Get(), m_canvas.Get());
    CSelectObject selectPen(canvasDc.Get(), m_dashedPen.Get());
    CSelectObject selectBrush(canvasDc.Get(), m_whiteBrush.Get());
    const int pw = m_pageWidth;
    const int ph = m_pageHeight;
    // A canvas last drawn at a preview's size is not what goes to the printer.
    if (redraw || !m_canvasAtPageSize) {
        RenderItems(canvasDc.Get(), {0, 0, pw, ph}, TRUE);
        m_canvasAtPageSize = true;
    }
    MaskOutsideDisc(canvasDc.Get(), dc, whiteOutside);
    if (halftone)
        SetHalftone(dc);
    const int W = target.right - target.left;
    const int H = target.bottom - target.top;
    return StretchOrQuadrants(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, pw, ph);
}
