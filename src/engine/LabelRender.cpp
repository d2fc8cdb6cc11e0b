// Rendering of the label: background fitted by the fill mode, items, guides, the mask outside a
// round label, and the copy to a screen, preview or printer context.
#include <algorithm>
#include <cmath>

#include "base/GdiHandles.h"
#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "imaging/Picture.h"
#include "imaging/Resampler.h"

namespace {

// Pictures up to this many pixels are held whole (64 MB) and fitted from memory; larger ones are
// fitted from their file, read by bands, and only a copy of this size is kept for previews.
constexpr long long kWholeBackgroundPixels = 16LL * 1024 * 1024;
constexpr int kKeptBackgroundSide = 2048;
// The background resampled for a screen preview is kept for the next redraws; larger renderings
// (printing) resample it when they draw.
constexpr int kMaxKeptPreviewSide = 1200;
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

bool FileStamp(const wchar_t* path, FILETIME* written, ULONGLONG* bytes)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return false;
    *written = data.ftLastWriteTime;
    *bytes = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

// A context whose pixels may be written straight into its bitmap: no mapping, origin or clip.
bool IsPlainContext(HDC dc)
{
    POINT viewport = {}, window = {};
    GetViewportOrgEx(dc, &viewport);
    GetWindowOrgEx(dc, &window);
    CRegionHandle clip(CreateRectRgn(0, 0, 0, 0));
    return GetMapMode(dc) == MM_TEXT && !viewport.x && !viewport.y && !window.x && !window.y && clip &&
           GetClipRgn(dc, clip.Get()) == 0;
}

// Copies a bitmap's pixels into the target at (x, y), clipped to it.
void CopyPixelsTo(const PixelView& from, const PixelView& to, int x, int y)
{
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(to.width, x + from.width), y1 = std::min(to.height, y + from.height);
    for (int ty = y0; ty < y1; ++ty)
        std::copy(from.Row(ty - y) + (x0 - x), from.Row(ty - y) + (x1 - x), to.Row(ty) + x0);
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
    if (!StretchBltSmooth(stretchedDc.Get(), 0, 0, w, h, pictureDc.Get(), 0, 0, size.cx, size.cy))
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

    FILETIME written = {};
    ULONGLONG bytes = 0;
    const bool stamped = FileStamp(file.c_str(), &written, &bytes);
    // The same file as loaded last (a file that went since keeps its picture).
    const bool same = file == m_backgroundPath && m_backgroundBitmap &&
                      (!stamped || (CompareFileTime(&written, &m_backgroundWritten) == 0 && bytes == m_backgroundBytes));
    if (!same) {
        int sw = 0, sh = 0;
        const bool large =
            GetPictureFileSize(file.c_str(), &sw, &sh) && static_cast<long long>(sw) * sh > kWholeBackgroundPixels;
        // Loaded aside and swapped in only once it worked, so a bad file keeps the old picture.
        CPicture picture;
        const int keep = large ? kKeptBackgroundSide : 0;
        if (!picture.Load(file.c_str(), keep, keep))
            return FALSE;
        m_backgroundFromFile = picture.Width() != picture.SourceWidth() || picture.Height() != picture.SourceHeight();
        m_backgroundBitmap.Reset(picture.Detach());
        m_backgroundWritten = written;
        m_backgroundBytes = bytes;
        if (++m_backgroundSerial == 0)
            m_backgroundSerial = 1;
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

void CLabelLayout::ForgetBackgroundFit()
{
    m_fitted = BackgroundFit();
    m_backgroundFromFile = false;
}

BOOL CLabelLayout::FitFromFile(const RECT& place, HBITMAP page)
{
    int sw = 0, sh = 0;
    if (!GetPictureFileSize(m_backgroundPath, &sw, &sh))
        return FALSE;
    const PixelView to = ViewOfDib(page);
    if (!to)
        return FALSE;
    RECT visible = {};
    const RECT all = {0, 0, to.width, to.height};
    if (!IntersectRect(&visible, &place, &all))
        return TRUE;
    // The part of the picture behind the visible part of the placement, in whole pixels.
    const double fx = static_cast<double>(sw) / (place.right - place.left);
    const double fy = static_cast<double>(sh) / (place.bottom - place.top);
    RECT part = {static_cast<LONG>(std::floor((visible.left - place.left) * fx + 1e-6)),
                 static_cast<LONG>(std::floor((visible.top - place.top) * fy + 1e-6)),
                 static_cast<LONG>(std::ceil((visible.right - place.left) * fx - 1e-6)),
                 static_cast<LONG>(std::ceil((visible.bottom - place.top) * fy - 1e-6))};
    part.left = std::max<LONG>(0, part.left);
    part.top = std::max<LONG>(0, part.top);
    part.right = std::min<LONG>(sw, std::max(part.right, part.left + 1));
    part.bottom = std::min<LONG>(sh, std::max(part.bottom, part.top + 1));
    void* bits = nullptr;
    const int vw = visible.right - visible.left, vh = visible.bottom - visible.top;
    CBitmapHandle band(LoadScaledByBands(m_backgroundPath, vw, vh, &bits, &part));
    if (!band || !bits) {
        // Enlarged (bands are only read to shrink): the picture is read whole for this fitting.
        CPicture whole;
        return whole.Load(m_backgroundPath) &&
               ResampleBitmap(whole.Bitmap(), RECT{0, 0, whole.Width(), whole.Height()}, page, place);
    }
    GdiFlush();
    CopyPixelsTo(PixelView{static_cast<DWORD*>(bits), vw, vh, vw}, to, visible.left, visible.top);
    return TRUE;
}

BOOL CLabelLayout::SetBackgroundBitmap(HBITMAP picture, HDC dc)
{
    InitPageSize();
    const int pw = m_pageWidth;
    const int ph = m_pageHeight;
    // The picture of this layout is fitted once per picture, fill mode and page size.
    const bool ours = picture && picture == m_backgroundBitmap.Get();
    if (ours && m_scaledBackground && m_fitted.picture == m_backgroundSerial && m_fitted.fillMode == m_fillMode &&
        m_fitted.width == pw && m_fitted.height == ph)
        return TRUE;
    const SIZE size = BitmapSize(picture);
    const bool fromFile = ours && m_backgroundFromFile;
    int bw = size.cx;
    int bh = size.cy;
    // A picture read again from its file is fitted by the file's own size.
    if (fromFile && !GetPictureFileSize(m_backgroundPath, &bw, &bh)) {
        bw = size.cx;
        bh = size.cy;
    }
    CScreenDC screen;
    if (!dc)
        dc = screen.Get();
    CBitmapHandle scaled(CreateWorkBitmap(dc, pw, ph));
    CMemoryDC pageDc(dc), pictureDc(dc);
    m_fitted = BackgroundFit();
    m_previewBackground.Reset();
    m_previewBackgroundSize = {0, 0};
    if (!scaled || !pageDc || !pictureDc) {
        m_scaledBackground.Reset();
        return TRUE;
    }
    CSelectObject selectPage(pageDc.Get(), scaled.Get());
    CSelectObject selectPicture(pictureDc.Get(), picture);
    const RECT page = {0, 0, pw, ph};
    HDC to = pageDc.Get();
    HDC from = pictureDc.Get();
    // The picture into the rectangle (which may reach past the page), by the smoothest way there.
    auto fit = [&](const RECT& place) {
        if (place.right <= place.left || place.bottom <= place.top)
            return;
        if (fromFile && FitFromFile(place, scaled.Get()))
            return;
        if (ResampleBitmap(picture, RECT{0, 0, size.cx, size.cy}, scaled.Get(), place))
            return;
        SetHalftone(to);
        StretchOrQuadrants(to, place.left, place.top, place.right - place.left, place.bottom - place.top, from, 0, 0,
                           size.cx, size.cy);
    };
    switch (m_fillMode) {
    case kFillStretch:
        fit(page);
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
            fit(RECT{0, ph / 2 - height / 2, pw, ph / 2 - height / 2 + height});
        } else {
            const int width = MulDiv(bw, ph, bh);
            fit(RECT{pw / 2 - width / 2, 0, pw / 2 - width / 2 + width, ph});
        }
        break;
    }
    case kFillTile:
        if (bw <= 0 || bh <= 0)
            break;
        for (int y = 0; y < ph; y += bh) {
            for (int x = 0; x < pw; x += bw) {
                if (fromFile)
                    fit(RECT{x, y, x + bw, y + bh});
                else
                    BitBlt(to, x, y, bw, bh, from, 0, 0, SRCCOPY);
            }
        }
        break;
    default:
        FillWhite(to, page);
        if (fromFile)
            fit(RECT{pw / 2 - bw / 2, ph / 2 - bh / 2, pw / 2 - bw / 2 + bw, ph / 2 - bh / 2 + bh});
        else
            BitBlt(to, pw / 2 - bw / 2, ph / 2 - bh / 2, bw, bh, from, 0, 0, SRCCOPY);
        break;
    }
    GdiFlush();
    m_scaledBackground = std::move(scaled);
    if (ours)
        m_fitted = {m_backgroundSerial, m_fillMode, pw, ph};
    return TRUE;
}

void CLabelLayout::DrawBackgroundAt(HDC canvasDc, const RECT& area)
{
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    const RECT page = {0, 0, m_pageWidth, m_pageHeight};
    if (w <= kMaxKeptPreviewSide && h <= kMaxKeptPreviewSide) {
        // A preview redraws often at one size: the background is resampled once for it.
        if (!m_previewBackground || m_previewBackgroundSize.cx != w || m_previewBackgroundSize.cy != h) {
            m_previewBackground.Reset(CreateResampledDib(m_scaledBackground.Get(), page, w, h));
            m_previewBackgroundSize = m_previewBackground ? SIZE{w, h} : SIZE{0, 0};
        }
        if (m_previewBackground) {
            CMemoryDC previewDc(canvasDc);
            CSelectObject selectPreview(previewDc.Get(), m_previewBackground.Get());
            if (selectPreview.Selected() &&
                BitBlt(canvasDc, area.left, area.top, w, h, previewDc.Get(), 0, 0, SRCCOPY))
                return;
        }
    } else if (IsPlainContext(canvasDc)) {
        // Printing sizes: straight into the bitmap being drawn.
        const PixelView target = ViewOfSelectedDib(canvasDc);
        const PixelView source = ViewOfDib(m_scaledBackground.Get());
        if (target && source && ResamplePixels(source, page, target, area))
            return;
    }
    StretchDibSmooth(canvasDc, area.left, area.top, w, h, m_scaledBackground.Get(), page);
}

void CLabelLayout::RenderItems(HDC canvasDc, const RECT& area, BOOL stretchBackground)
{
    if (m_backgroundColour == CLR_INVALID && m_backgroundPath[0] && m_scaledBackground) {
        const int w = area.right - area.left;
        const int h = area.bottom - area.top;
        if (stretchBackground || (w == m_pageWidth && h == m_pageHeight)) {
            CMemoryDC backgroundDc(canvasDc);
            CSelectObject select(backgroundDc.Get(), m_scaledBackground.Get());
            BitBlt(canvasDc, 0, 0, m_pageWidth, m_pageHeight, backgroundDc.Get(), 0, 0, SRCCOPY);
        } else {
            DrawBackgroundAt(canvasDc, area);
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

BOOL CLabelLayout::MaskOutsideDisc(HDC canvasDc, const RECT& area, BOOL whiteOutside)
{
    if (!IsDiscLabel())
        return TRUE;
    // The part outside the disc and inside the hole as one region, filled with the outside
    // colour: what a mask of the page and a masked copy give, without touching the disc's
    // pixels (a full-page mask costs far more than a screen redraw may take).
    RECT r;
    GetOuterDiscRect(&r, 0);
    CRegionHandle outside(
        CreateRectRgn(0, 0, std::max<int>(m_pageWidth, area.right), std::max<int>(m_pageHeight, area.bottom)));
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
    MaskOutsideDisc(canvasDc.Get(), area, whiteOutside);
    m_canvasAtPageSize = !atTargetSize;

    BOOL ok;
    if (stretch) {
        SetHalftone(dc);
        ok = StretchBltSmooth(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, pw, ph) ||
             StretchBltQuadrants(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, pw, ph);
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
    const RECT page = {0, 0, pw, ph};
    // A canvas last drawn at a preview's size is not what goes to the printer.
    if (redraw || !m_canvasAtPageSize) {
        RenderItems(canvasDc.Get(), page, TRUE);
        m_canvasAtPageSize = true;
    }
    MaskOutsideDisc(canvasDc.Get(), page, whiteOutside);
    const int W = target.right - target.left;
    const int H = target.bottom - target.top;
    if (!halftone)
        return StretchOrQuadrants(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, pw, ph);
    SetHalftone(dc);
    return StretchBltSmooth(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, pw, ph) ||
           StretchBltQuadrants(dc, target.left, target.top, W, H, canvasDc.Get(), 0, 0, pw, ph);
}

BOOL CLabelLayout::DrawAtSize(HDC dc, int w, int h, BOOL whiteOutside)
{
    const int pw = m_pageWidth;
    const int ph = m_pageHeight;
    if (!dc || !m_canvas || pw <= 0 || ph <= 0 || w <= 0 || h <= 0)
        return FALSE;
    // Proportions that differ from the page's by more than half a pixel: drawn at the page's
    // proportions, large enough to cover w x h, then resampled.
    const double sx = static_cast<double>(w) / pw;
    const double sy = static_cast<double>(h) / ph;
    int rw = w, rh = h;
    if (std::fabs(sx - sy) * std::max(pw, ph) > 0.5) {
        const double s = std::max(sx, sy);
        rw = std::max(1, static_cast<int>(std::lround(pw * s)));
        rh = std::max(1, static_cast<int>(std::lround(ph * s)));
    }
    const bool resample = rw != w || rh != h;
    const double savedScale = m_currentScale;
    m_currentScale = static_cast<double>(rw) / pw * savedScale;
    const RECT area = {0, 0, rw, rh};
    // Where the drawing happens: the canvas, the caller's bitmap, or a work bitmap.
    HDC drawDc = nullptr;
    CMemoryDC canvasDc(dc);
    CMemoryDC workDc(dc);
    CBitmapHandle work;
    HBITMAP target = m_canvas.Get();
    if (rw <= m_canvasWidth && rh <= m_canvasHeight) {
        drawDc = canvasDc.Get();
    } else if (!resample) {
        drawDc = dc;
        target = nullptr;
    } else {
        work.Reset(CreateWorkBitmap(dc, rw, rh));
        target = work.Get();
        drawDc = workDc.Get();
    }
    BOOL ok = FALSE;
    if (drawDc) {
        CSelectObject selectTarget(target ? drawDc : nullptr, target);
        CSelectObject selectPen(drawDc, m_dashedPen.Get());
        CSelectObject selectBrush(drawDc, m_whiteBrush.Get());
        if (!target || selectTarget.Selected()) {
            RenderItems(drawDc, area, FALSE);
            MaskOutsideDisc(drawDc, area, whiteOutside);
            if (target == m_canvas.Get())
                m_canvasAtPageSize = rw == pw && rh == ph;
            if (drawDc == dc)
                ok = TRUE;
            else if (resample)
                ok = StretchBltSmooth(dc, 0, 0, w, h, drawDc, 0, 0, rw, rh);
            else
                ok = BitBlt(dc, 0, 0, w, h, drawDc, 0, 0, SRCCOPY);
        }
    }
    m_currentScale = savedScale;
    return ok;
}
