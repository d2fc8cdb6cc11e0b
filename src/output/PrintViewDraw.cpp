// The print view's control layout, its label and sheet pictures, and its painting.
#include "output/PrintView.h"

#include <algorithm>
#include <vector>

#include "base/SystemHelpers.h"
#include "engine/DiscGeometry.h"
#include "engine/LabelLayout.h"
#include "project/PaperSheet.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/SkinPicture.h"
#include "uikit/DrawHelpers.h"

namespace {

constexpr int kCaptionHeight = 24;
// In real pixels, unlike the caption height and the preview margin, which go through ScaleByDpi.
constexpr int kSlotPreviewSide = 160;
constexpr COLORREF kSlotOutline = RGB(0x00, 0xFF, 0x04);
constexpr COLORREF kShadowColour = RGB(0xB4, 0xB4, 0xB4);
constexpr COLORREF kSeparatorColour = RGB(0x9B, 0x9B, 0x9B);
constexpr int kPreviewMargin = 6;

// A null handle is skipped, so the layout code can name controls that have not been created.
void Place(HWND control, int x, int y, int width, int height)
{
    if (control)
        ::MoveWindow(control, x, y, width, height, TRUE);
}

// The w x h pixels at the top left of a 32-bit DIB turned a quarter turn counter-clockwise into
// another (h x w at its top left).
void TurnCounterClockwise(HBITMAP source, int w, int h, HBITMAP target)
{
    // GetObjectW fills in bmBits only for a DIB section, so a plain device bitmap is refused here
    // along with other colour depths.
    DIBSECTION from = {}, to = {};
    if (!GetObjectW(source, sizeof(from), &from) || !GetObjectW(target, sizeof(to), &to) || !from.dsBm.bmBits ||
        !to.dsBm.bmBits || from.dsBm.bmBitsPixel != 32 || to.dsBm.bmBitsPixel != 32)
        return;
    // The target needs h columns and w rows, hence the crossed comparison of its width and height.
    if (w > from.dsBm.bmWidth || h > from.dsBm.bmHeight || h > to.dsBm.bmWidth || w > to.dsBm.bmHeight)
        return;
    // GDI may still hold drawing calls in a batch; they must reach the bitmap before its memory is
    // read directly.
    GdiFlush();
    const auto* src = static_cast<const DWORD*>(from.dsBm.bmBits);
    auto* dst = static_cast<DWORD*>(to.dsBm.bmBits);
    // At 32 bits a row has no padding, so the width in pixels is also the step from row to row in
    // DWORDs. With w = 3, source pixel (2, 0) lands in row 0, column 0 of the target, and (0, 0)
    // in row 2, column 0.
    const int srcStride = from.dsBm.bmWidth;
    const int dstStride = to.dsBm.bmWidth;
    // Both are top-down: the source's right column becomes the target's top row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst[size_t(w - 1 - x) * dstStride + y] = src[size_t(y) * srcStride + x];
}

// A skin picture with its transparency (its colours premultiplied), stretched over the rectangle.
void BlendPicture(HDC dc, HBITMAP picture, const RECT& r)
{
    BITMAP bm = {};
    if (!picture || !GetObjectW(picture, sizeof(bm), &bm))
        return;
    CScopedMemDC source(CreateCompatibleDC(dc));
    CScopedSelect select(source, picture);
    // The constant alpha of 255 leaves the blending to the picture's own alpha channel.
    // AC_SRC_ALPHA expects colours already multiplied by it, or half-transparent edges come out
    // too bright.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, bm.bmWidth, bm.bmHeight, blend);
}

} // namespace

// Computes the preview, orientation and sheet rectangles that drawing and painting rely on, and
// moves the controls to match. The pictures are redrawn last, because their sizes come from these
// rectangles.
void CPrintView::LayoutControls(int cx, int cy)
{
    if (!m_hWnd || !m_pLayout)
        return;
    const BOOL burn = IsBurnKind();
    // Burn kinds have no printer panel, so the preview gets the whole width.
    const int panel = burn ? 0 : m_nPanelWidth;
    const int caption = ScaleByDpi(kCaptionHeight);
    Place(m_wndBanner.m_hWnd, 0, 0, cx - 1, caption);

    const int W = cx - panel;
    const int H = cy - caption;
    // A margin round the preview: a disc as wide as its pane loses its rim to the pane's edges.
    const int margin = ScaleByDpi(kPreviewMargin);
    // The side is the shorter pane edge less both margins, held between 0 and 1000 pixels. A 500 x
    // 400 pane with a margin of 6 gives 388.
    int side = std::min(W, H) - 2 * margin;
    if (side >= 1001)
        side = 1000;
    if (side < 0)
        side = 0;
    const int pageWidth = m_pLayout->GetPageWidth();
    const int pageHeight = m_pLayout->GetPageHeight();
    // Only a page wider than high gets a reduced height: with a side of 600, a 1200 x 900 page
    // gives 450. Any other page keeps the full square.
    int height = side;
    if (pageWidth > pageHeight && pageWidth > 0)
        height = MulDiv(side, pageHeight, pageWidth);
    // Centring uses the square side, not the height, so a flat page starts at the top of the
    // square until the inlay case below moves it.
    m_rcPreview.left = (W - side) / 2;
    m_rcPreview.top = caption + (H - side) / 2;
    m_rcPreview.right = m_rcPreview.left + side;
    m_rcPreview.bottom = m_rcPreview.top + height;
    const int kind = LabelKind();
    if (kind == kMiniDiscLabel) {
        // Takes a sixth off at each edge: a side of 600 gives an inset of 100 and leaves 400, the
        // same two thirds as an 8 cm disc beside a 12 cm one.
        const int inset = (side / 3) / 2;
        InflateRect(&m_rcPreview, -inset, -inset);
    } else if (kind == kInlay) {
        // Half of the unused height moves the inlay to the middle: side 600 and height 450 give
        // 75.
        OffsetRect(&m_rcPreview, 0, (side - height) / 2);
    }

    if (!burn) {
        const int X = W + ScaleByDpi(1);
        const int s8 = ScaleByDpi(8);
        Place(m_wndPrinterCaption.m_hWnd, X, ScaleByDpi(25), panel - ScaleByDpi(2), caption);
        Place(Item(IDC_PRINT_TARGET_PAPER), X + s8, ScaleByDpi(55), ScaleByDpi(112), ScaleByDpi(22));
        Place(m_wndTargetLabel.m_hWnd, X + s8, ScaleByDpi(55), ScaleByDpi(112), ScaleByDpi(22));
        Place(m_wndPrinterList.m_hWnd, X + s8, ScaleByDpi(81), panel - ScaleByDpi(16), ScaleByDpi(200));
        Place(m_btnSetup.m_hWnd, cx - ScaleByDpi(120), ScaleByDpi(111), ScaleByDpi(112), ScaleByDpi(21));
        // The label ends before the copies edit beside it: 141 wide it would lie under the edit.
        const int copiesLabelWidth = std::min(ScaleByDpi(141), cx - ScaleByDpi(120) - (X + s8) - ScaleByDpi(4));
        Place(m_wndCopiesLabel.m_hWnd, X + s8, ScaleByDpi(137), copiesLabelWidth, ScaleByDpi(22));
        Place(Item(IDC_PRINT_COPIES), cx - ScaleByDpi(120), ScaleByDpi(141), ScaleByDpi(55), ScaleByDpi(17));
        Place(Item(IDC_PRINT_COPIES_SPIN), X + ScaleByDpi(146), ScaleByDpi(141), ScaleByDpi(19), ScaleByDpi(17));
        Place(Item(IDC_PRINT_TARGET_DRIVE), X + s8, ScaleByDpi(183), ScaleByDpi(112), ScaleByDpi(22));
        Place(m_wndPaperCaption.m_hWnd, X, caption + H / 2, panel - ScaleByDpi(2), caption);
        // Low screens use their own set of offsets for the orientation picture and the paper list.
        const BOOL small = GetUsableScreenHeight() < m_nScreenThreshold;
        m_rcOrientation.left = X + ScaleByDpi(5);
        m_rcOrientation.top = H / 2 + (small ? m_nOrientTopSmall : m_nOrientTop);
        m_rcOrientation.right = m_rcOrientation.left + ScaleByDpi(40);
        m_rcOrientation.bottom = m_rcOrientation.top + ScaleByDpi(96);
        // SizeSheetPicture derives the other three edges from this one and from m_rcOrientation,
        // so both must be set before the call.
        m_rcSheet.left = m_rcOrientation.right;
        SizeSheetPicture();
        Place(m_wndPaperList.m_hWnd, X + s8, m_rcOrientation.bottom + (small ? m_nListGapSmall : m_nListGap),
              panel - ScaleByDpi(16), ScaleByDpi(200));
    }
    RedrawPreview(TRUE, TRUE);
}

// The long side always becomes the width, whichever way the sheet lies; RedrawPreview turns the
// picture where that is needed. A 297 x 210 preview with divisor 2 becomes 148 x 105 before DPI
// scaling.
void CPrintView::SizeSheetPicture()
{
    if (!m_pSheet)
        return;
    const int w = m_pSheet->GetPreviewWidth();
    const int h = m_pSheet->GetPreviewHeight();
    const int longSide = std::max(w, h);
    const int shortSide = std::min(w, h);
    m_nSheetDivisor = longSide <= m_nLongSideLimit ? 2 : 3;
    m_rcSheet.right = m_rcSheet.left + ScaleByDpi(longSide / m_nSheetDivisor);
    const int height = ScaleByDpi(shortSide / m_nSheetDivisor);
    // Centred on the orientation picture, 96 high.
    m_rcSheet.top = m_rcOrientation.top + ScaleByDpi(48) - height / 2;
    m_rcSheet.bottom = m_rcSheet.top + height;
}

// Renews the stored bitmaps and leaves the window alone; PaintView later copies them. The label
// flag covers the large preview and the back buffer, the sheet flag the small paper picture.
void CPrintView::RedrawPreview(BOOL label, BOOL sheet)
{
    if (!m_memDC || !m_pLayout)
        return;
    if (label && m_bmpLabel) {
        const int w = m_rcPreview.right - m_rcPreview.left;
        const int h = m_rcPreview.bottom - m_rcPreview.top;
        if (w > 0 && h > 0) {
            CScopedSelect select(m_memDC, m_bmpLabel.Get());
            // The validity flag is shared with DrawLabelInSlot: the first of the two to draw
            // passes TRUE as third argument, and later draws pass FALSE until the flag is cleared.
            m_pLayout->DrawForPrint(m_memDC, RECT{0, 0, w, h}, !m_bPreviewValid, TRUE, TRUE);
            m_bPreviewValid = TRUE;
        }
        RECT client;
        GetClientRect(&client);
        if (client.right > m_sizeBackBuffer.cx || client.bottom > m_sizeBackBuffer.cy) {
            HDC screen = ::GetDC(nullptr);
            // The buffer never shrinks, and each dimension grows by itself: 800 x 600 with a 700 x
            // 650 client becomes 800 x 650.
            const SIZE size = {std::max(client.right, m_sizeBackBuffer.cx), std::max(client.bottom, m_sizeBackBuffer.cy)};
            m_bmpBackBuffer.Reset(CreateCompatibleBitmap(screen, size.cx, size.cy));
            ::ReleaseDC(nullptr, screen);
            // After a failure the size is zero, so OnPaint draws straight to the window and the
            // next label redraw tries again.
            m_sizeBackBuffer = m_bmpBackBuffer ? size : SIZE{0, 0};
        }
    }
    if (!sheet || !m_pSheet || !m_bmpSheet || IsBurnKind())
        return;
    // The cap matches the 480 x 480 bitmap used for turning, so the picture fits it either way
    // round.
    const int w = std::min(m_pSheet->GetPreviewWidth(), 480);
    const int h = std::min(m_pSheet->GetPreviewHeight(), 480);
    const int pictureWidth = m_rcSheet.right - m_rcSheet.left;
    const int pictureHeight = m_rcSheet.bottom - m_rcSheet.top;
    if (w <= 0 || h <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return;
    {
        // The block ends this selection so that m_bmpSheet can be selected into the source context
        // further down. Inside it the order counts: the outlines come last and stay visible on top
        // of the label.
        CScopedSelect select(m_memDC, m_bmpSheet.Get());
        m_pSheet->Draw(m_memDC, 0, 0, w, h);
        DrawLabelInSlot(m_memDC);
        DrawSlotOutlines(m_memDC);
    }
    HDC screen = ::GetDC(nullptr);
    // Made anew each time because the picture's size follows the layout. If it cannot be made,
    // PaintView leaves the sheet out.
    m_bmpSheetView.Reset(CreateDIB32(screen, pictureWidth, pictureHeight));
    ::ReleaseDC(nullptr, screen);
    if (!m_bmpSheetView)
        return;
    CScopedMemDC source(CreateCompatibleDC(m_memDC));
    // Declared before selectSource, so the selection ends before the bitmap is deleted.
    CScopedBitmap turned;
    HBITMAP shown = m_bmpSheet.Get();
    int shownWidth = w, shownHeight = h;
    // Orientation 0 is shown turned. A 297 x 420 picture then fills 420 x 297 pixels of the turned
    // bitmap, hence the swap. Without memory for the turn, the unturned picture is stretched
    // instead.
    if (m_pSheet->GetOrientation() == 0) {
        turned.Reset(CreateDIB32(m_memDC, 480, 480));
        if (turned) {
            TurnCounterClockwise(m_bmpSheet.Get(), w, h, turned.Get());
            shown = turned.Get();
            std::swap(shownWidth, shownHeight);
        }
    }
    CScopedSelect selectSource(source, shown);
    CScopedSelect selectTarget(m_memDC, m_bmpSheetView.Get());
    SetStretchBltMode(m_memDC, HALFTONE);
    // HALFTONE stretching needs the brush origin set after the mode, or its dither pattern can be
    // misaligned.
    SetBrushOrgEx(m_memDC, 0, 0, nullptr);
    StretchBlt(m_memDC, 0, 0, pictureWidth, pictureHeight, source, 0, 0, shownWidth, shownHeight, SRCCOPY);
}

// Draws the label at a fixed small size and stretches it into the current slot of the sheet. A
// negative slot number means there is nothing to draw.
void CPrintView::DrawLabelInSlot(HDC dc)
{
    if (!m_pSheet || !m_pLayout || m_pSheet->GetCurrentSlot() < 0)
        return;
    RECT slot = {};
    m_pSheet->GetSlotRect(&slot, 1);
    const int kind = LabelKind();
    if (kind == kDiscLabel || kind == kMiniDiscLabel) {
        // A disc gets its nominal size around the slot's centre, whatever the slot measures. In
        // hundredths of a millimetre, a slot from 500 to 12300 has its centre at 6400 and becomes
        // 400 to 12400.
        const int side = kind == kDiscLabel ? 12000 : 8000;
        const int cx = (slot.left + slot.right) / 2;
        const int cy = (slot.top + slot.bottom) / 2;
        slot = {cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2};
    }
    // One pixel of the sheet picture stands for one millimetre, so 400 to 12400 becomes 4 to 124.
    const RECT mm = {RoundToInt(slot.left * 0.01), RoundToInt(slot.top * 0.01), RoundToInt(slot.right * 0.01),
                     RoundToInt(slot.bottom * 0.01)};
    CScopedMemDC label(CreateCompatibleDC(dc));
    CScopedBitmap bitmap(CreateDIB32(dc, kSlotPreviewSide, kSlotPreviewSide));
    if (!label || !bitmap)
        return;
    CScopedSelect select(label, bitmap.Get());
    m_pLayout->DrawForPrint(label, RECT{0, 0, kSlotPreviewSide, kSlotPreviewSide}, !m_bPreviewValid, TRUE, TRUE);
    m_bPreviewValid = TRUE;
    // A disc leaves the sheet around it as it is.
    CScopedRgn clip(m_pLayout->IsDiscLabel() ? CreateEllipticRgn(mm.left, mm.top, mm.right + 1, mm.bottom + 1)
                                             : nullptr);
    // Saved before the clip is set, so the clip ends with this method and cannot cut off the
    // outlines drawn next.
    CScopedSaveDC saved(dc);
    if (clip)
        SelectClipRgn(dc, clip);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, mm.left, mm.top, mm.right - mm.left, mm.bottom - mm.top, label, 0, 0, kSlotPreviewSide,
               kSlotPreviewSide, SRCCOPY);
}

// One round flag holds for all slots of a sheet, so they are outlined either all as ellipses or
// all as rectangles. The hollow brush keeps the label inside visible.
void CPrintView::DrawSlotOutlines(HDC dc)
{
    if (!m_pSheet)
        return;
    std::vector<RECT> rects;
    int round = 0;
    m_pSheet->GetSlotRects(rects, &round);
    CScopedPen pen(CreatePen(PS_SOLID, 4, kSlotOutline));
    CScopedSelect selectPen(dc, pen.Get());
    CScopedSelect selectBrush(dc, GetStockObject(HOLLOW_BRUSH));
    for (RECT rect : rects) {
        InflateRect(&rect, 1, 1);
        if (round)
            Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
        else
            Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
}

// Returns the area the label may cover in window coordinates. The caller owns the region and must
// delete it. It can be null when GDI fails, and PaintView then draws without a clip.
HRGN CPrintView::MakeLabelRegion() const
{
    const RECT& r = m_rcPreview;
    const int kind = LabelKind();
    if (kind == kLightScribeDisc) {
        // The ring is cut at 31 percent from each edge: a width of 600 gives an inset of 186 and a
        // hole 228 wide.
        const int inset = (r.right - r.left) * 31 / 100;
        HRGN outer = CreateEllipticRgn(r.left, r.top, r.right + 1, r.bottom + 1);
        CScopedRgn inner(CreateEllipticRgn(r.left + inset, r.top + inset, r.right - inset + 1, r.bottom - inset + 1));
        // If the inner region could not be made, the full disc is returned without a hole.
        if (outer && inner)
            CombineRgn(outer, outer, inner, RGN_DIFF);
        return outer;
    }
    if (m_pLayout && m_pLayout->IsDiscLabel()) {
        HRGN outer = CreateEllipticRgn(r.left, r.top, r.right + 1, r.bottom + 1);
        RECT hole = {};
        // The hole in layout units, over the page's width in the same units.
        m_pLayout->GetHoleRect(&hole, 2);
        const double scale = m_pLayout->GetBaseScale();
        // Dividing by the scale turns pixels back into layout units; a scale of 0 gives width 0,
        // which leaves the hole uncut.
        const int pageWidth = scale > 0 ? RoundToInt(m_pLayout->GetPageWidth() / scale) : 0;
        const int previewWidth = r.right - r.left;
        if (outer && pageWidth > 0 && hole.right > hole.left) {
            // The hole is scaled to the preview and made 4 pixels narrower: 1500 units of a 12000
            // unit page in a 400 pixel preview give 50, less 4 makes 46.
            const int holeWidth = MulDiv(hole.right - hole.left, previewWidth, pageWidth) - 4;
            const int cx = (r.left + r.right) / 2;
            const int cy = (r.top + r.bottom) / 2;
            if (holeWidth > 0) {
                CScopedRgn inner(CreateEllipticRgn(cx - holeWidth / 2, cy - holeWidth / 2, cx + holeWidth / 2 + 1,
                                                   cy + holeWidth / 2 + 1));
                if (inner)
                    CombineRgn(outer, outer, inner, RGN_DIFF);
            }
        }
        return outer;
    }
    return CreateRectRgnIndirect(&r);
}

// Paints back to front into whichever context OnPaint passes, the buffer or the window itself, so
// it must cover the whole client area.
void CPrintView::PaintView(HDC dc, const RECT& client)
{
    // The skin everywhere, then the label over its own area only.
    StretchSkinPicture(dc, m_bmpBackground, client);
    if (!m_bmpBackground)
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    if (m_bmpLabel) {
        CScopedRgn area(MakeLabelRegion());
        // The saved state ends with this block; otherwise the label's clip would also cut off the
        // orientation picture, the sheet and the separator.
        CScopedSaveDC saved(dc);
        if (area)
            SelectClipRgn(dc, area);
        CScopedMemDC label(CreateCompatibleDC(dc));
        CScopedSelect select(label, m_bmpLabel.Get());
        // Copied one to one, so m_bmpLabel must have been redrawn since m_rcPreview last changed
        // size.
        BitBlt(dc, m_rcPreview.left, m_rcPreview.top, m_rcPreview.right - m_rcPreview.left,
               m_rcPreview.bottom - m_rcPreview.top, label, 0, 0, SRCCOPY);
    }
    if (IsBurnKind())
        return;
    BlendPicture(dc, m_bmpOrientation, m_rcOrientation);
    if (m_bEpsonPaper) {
        if (!m_bEpsonLoaded) {
            m_bmpEpson.Reset(LoadSkinPicture(L"Skin\\EpsonPrinter.PNG"));
            if (m_bmpEpson)
                PremultiplyAlpha(m_bmpEpson);
            // Set even when loading failed, so the file is not looked for at each paint;
            // BlendPicture skips a null picture.
            m_bEpsonLoaded = TRUE;
        }
        const int x = m_rcSheet.left + ScaleByDpi(10);
        const RECT epson = {x, m_rcSheet.top, x + ScaleByDpi(107), m_rcSheet.top + ScaleByDpi(105)};
        BlendPicture(dc, m_bmpEpson, epson);
    } else if (m_bmpSheetView) {
        // Painted before the sheet, which then covers all of it but a strip 4 pixels wide at the
        // right and 3 high at the bottom.
        RECT shadow = m_rcSheet;
        OffsetRect(&shadow, 4, 3);
        CScopedBrush shadowBrush(CreateSolidBrush(kShadowColour));
        FillRect(dc, &shadow, shadowBrush);
        CScopedMemDC sheet(CreateCompatibleDC(dc));
        CScopedSelect select(sheet, m_bmpSheetView.Get());
        BitBlt(dc, m_rcSheet.left, m_rcSheet.top, m_rcSheet.right - m_rcSheet.left, m_rcSheet.bottom - m_rcSheet.top,
               sheet, 0, 0, SRCCOPY);
        FrameRect(dc, &m_rcSheet, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    const int x = client.right - m_nPanelWidth;
    CScopedPen pen(CreatePen(PS_SOLID, 1, kSeparatorColour));
    CScopedSelect selectPen(dc, pen.Get());
    MoveToEx(dc, x, ScaleByDpi(kCaptionHeight), nullptr);
    LineTo(dc, x, client.bottom);
}

bool CPrintView::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    // The paint context must be opened on both paths: it validates the update region, and without
    // it Windows would keep sending WM_PAINT.
    CScopedPaintDC paint(m_hWnd);
    RECT client;
    GetClientRect(&client);
    // A buffer larger than the client is fine, as only the client's part is copied; a smaller one
    // would leave areas unpainted.
    if (m_bmpBackBuffer && m_sizeBackBuffer.cx >= client.right && m_sizeBackBuffer.cy >= client.bottom) {
        CScopedMemDC buffer(CreateCompatibleDC(paint));
        CScopedSelect select(buffer, m_bmpBackBuffer.Get());
        PaintView(buffer, client);
        BitBlt(paint, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    } else {
        PaintView(paint, client);
    }
    result = 0;
    return true;
}

bool CPrintView::OnSize(WPARAM wp, LPARAM lp, LRESULT&)
{
    const int cx = LOWORD(lp);
    const int cy = HIWORD(lp);
    // Minimising, empty sizes and repeats of the last size are ignored. Without a layout the size
    // is not recorded either, so the same size still counts later.
    if ((wp == SIZE_RESTORED || wp == SIZE_MAXIMIZED) && m_hWnd && m_pLayout && cx > 0 && cy > 0 &&
        (cx != m_sizeLastClient.cx || cy != m_sizeLastClient.cy)) {
        m_sizeLastClient = {cx, cy};
        LayoutControls(cx, cy);
        // No erase is needed because PaintView fills the whole client area; erasing first would
        // flicker.
        Invalidate(FALSE);
    }
    return false;
}
