/*
 * Turns the labels of the template manager's current paper into a list of slots, lets one be
 * picked and paints the sheet in memory for display. BuildFromPaper has to succeed first: it fills
 * m_slots and creates the bitmap that painting needs. HitTest turns a view position into a slot
 * index, which SelectSlot accepts if that slot's kind matches the target kind. Painting reads
 * m_currentSlot as it stands, so GetCurrentSlot has to run before a default choice is highlighted.
 * Draw repaints the bitmap before it copies, so it shows the latest choice and colour.
 */
#include "project/PaperSheet.h"

#include "base/SystemHelpers.h"
#include "project/PaperTemplates.h"

namespace {

// A COLORREF has red in its lowest byte (0xBBGGRR). These four have equal red and blue, so the
// order does not show; it will for other colours.
constexpr COLORREF kBackgroundColor = 0xFFFFFF;
constexpr COLORREF kDisabledColor = 0x7F7F7F;
constexpr COLORREF kEnabledColor = 0xB4B4B4;
constexpr COLORREF kCurrentColor = 0xFF00FF;

// Selects a GDI object for the length of a scope, then puts the previous one back. Nested
// selections unwind in reverse order. A pen or brush must be out of the DC before it is deleted,
// so declare the owner of a temporary object before its CScopedSelect.
class CScopedSelect {
public:
    CScopedSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~CScopedSelect()
    {
        if (m_old && m_old != HGDI_ERROR)
            SelectObject(m_dc, m_old);
    }
    CScopedSelect(const CScopedSelect&) = delete;
    CScopedSelect& operator=(const CScopedSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

class CScreenDC {
public:
    CScreenDC() : m_dc(GetDC(nullptr)) {}
    ~CScreenDC()
    {
        if (m_dc)
            ReleaseDC(nullptr, m_dc);
    }
    CScreenDC(const CScreenDC&) = delete;
    CScreenDC& operator=(const CScreenDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

} // namespace

CPaperSheet::CPaperSheet() = default;

CPaperSheet::~CPaperSheet() = default;

void CPaperSheet::SetTargetKind(int labelKind)
{
    // An unknown label kind keeps the earlier target. The current slot is not touched here;
    // GetCurrentSlot drops it when its kind no longer matches.
    switch (labelKind) {
    case kFrontCover:
    case kRearCover:
        m_targetKind = kPaperKindCoverOrInside;
        break;
    case kDiscLabel:
        m_targetKind = kPaperKindDisk;
        break;
    case kMiniDiscLabel:
        m_targetKind = kPaperKindMiniDisk;
        break;
    case kInlay:
        m_targetKind = kPaperKindInlay;
        break;
    case kLightScribeDisc:
    case kLabelFlashDisc:
        m_targetKind = kPaperKindLightScribeDisk;
        break;
    default:
        break;
    }
}

void CPaperSheet::FreePreview()
{
    // The bitmap is selected only inside PaintPreview and Draw, so it is free to be deleted here.
    // The pixel pointer belongs to the bitmap and must not outlive it.
    m_previewDC.reset();
    m_previewBitmap.reset();
    m_previewBits = nullptr;
}

HRESULT CPaperSheet::BuildFromPaper()
{
    if (!m_paperManager)
        return E_FAIL;
    PaperInfo* paper = nullptr;
    m_paperManager->GetPaper(&paper);
    if (!paper)
        return E_FAIL;
    m_orientation = paper->orientation;

    // From here on the old sheet is gone: a failure below leaves no slots and no preview, while
    // the two failures above keep the previous sheet.
    m_slots.clear();
    m_currentSlot = -1;
    m_nextIndex = 0;
    FreePreview();
    // A sheet 21000 hundredths wide gives 210 pixels; a remainder below a full millimetre is cut
    // off.
    m_previewWidth = paper->width / 100;
    m_previewHeight = paper->height / 100;
    {
        CScreenDC screen;
        if (!screen.Get())
            return E_FAIL;
        m_previewDC.reset(CreateCompatibleDC(screen.Get()));
        void* bits = nullptr;
        m_previewBitmap.reset(CreateDIB32(screen.Get(), m_previewWidth, m_previewHeight, &bits));
        m_previewBits = static_cast<DWORD*>(bits);
    }
    if (!m_previewDC || !m_previewBitmap) {
        FreePreview();
        return E_FAIL;
    }
    // Lets the label's fill show through the gaps of the dotted fold lines.
    SetBkMode(m_previewDC.get(), TRANSPARENT);
    if (!m_outlinePen)
        m_outlinePen.reset(CreatePen(PS_SOLID, 1, 0));
    if (!m_nullPen)
        m_nullPen.reset(CreatePen(PS_NULL, 1, 0));
    // Created only when absent, so a colour given to SetBrushColor survives a change of paper.
    if (!m_backgroundBrush)
        m_backgroundBrush.reset(CreateSolidBrush(kBackgroundColor));
    if (!m_disabledBrush)
        m_disabledBrush.reset(CreateSolidBrush(kDisabledColor));
    if (!m_enabledBrush)
        m_enabledBrush.reset(CreateSolidBrush(kEnabledColor));
    if (!m_currentBrush)
        m_currentBrush.reset(CreateSolidBrush(kCurrentColor));

    for (int position = 0; position < kMaxPaperLabels; ++position) {
        LabelInfo* label = nullptr;
        if (FAILED(m_paperManager->GetLabel(position, &label)) || !label)
            continue;
        // Zeroed, so kinds that do not set enabled below (wallet disc, spine, other) are painted
        // as disabled and cannot be selected.
        LabelSlot slot = {};
        slot.kind = label->kind;
        slot.left = label->outline.left;
        slot.top = label->outline.top;
        slot.width = label->outline.width;
        slot.height = label->outline.height;
        const int holeLeft = label->HasHole() ? label->hole.left : 0;
        switch (label->kind) {
        case kPaperKindBooklet:
        case kPaperKindCoverOrInside:
            slot.shape = kSlotRectangle;
            slot.enabled = 1;
            break;
        case kPaperKindDisk:
        case kPaperKindMiniDisk:
        case kPaperKindLightScribeDisk:
            slot.shape = kSlotDisc;
            slot.extra1 = holeLeft;
            slot.enabled = 1;
            break;
        case kPaperKindInlay:
            slot.shape = kSlotRectangle;
            // A set owner marks a fold as present. Without one the offset becomes 0, which
            // PaintPreview takes as no fold.
            slot.extra1 = label->folds[0].owner ? label->folds[0].offset : 0;
            slot.extra2 = label->folds[1].owner ? label->folds[1].offset : 0;
            slot.enabled = 1;
            break;
        case kPaperKindWalletDisk:
            slot.shape = kSlotDisc;
            slot.extra1 = holeLeft;
            break;
        case kPaperKindSpine:
            slot.shape = kSlotRectangle;
            break;
        case kPaperKindOther:
            if (label->outline.shape == kMatrixRectangle) {
                slot.shape = kSlotRectangle;
            } else if (label->outline.shape == kMatrixEllipse) {
                slot.shape = kSlotDisc;
                slot.extra1 = holeLeft;
            } else {
                continue;
            }
            break;
        default:
            continue;
        }
        // Numbers run over the kept slots only: if the label at position 1 is skipped, the one at
        // position 2 gets index 1. Do not pass a slot index to GetLabel.
        slot.index = m_nextIndex++;
        m_slots.push_back(slot);
    }
    return 0;
}

RECT CPaperSheet::PixelRect(const LabelSlot& slot) const
{
    RECT rect;
    // Position and size are cut to pixels separately, so labels of equal size stay equal wherever
    // they lie. Left 1250 and width 12050 give 12 to 132, although the true edge, 13300, would
    // give 133.
    rect.left = slot.left / 100;
    rect.top = slot.top / 100;
    rect.right = rect.left + slot.width / 100;
    rect.bottom = rect.top + slot.height / 100;
    return rect;
}

const LabelSlot* CPaperSheet::FindSlot(int index) const
{
    for (const LabelSlot& slot : m_slots) {
        if (slot.index == index)
            return &slot;
    }
    return nullptr;
}

BOOL CPaperSheet::IsSelectable(const LabelSlot& slot) const
{
    return slot.enabled && slot.kind == m_targetKind;
}

int CPaperSheet::HitTest(int x, int y, int viewWidth, int viewHeight) const
{
    if (viewWidth <= 0 || viewHeight <= 0)
        return -1;
    // Scales from the view to the preview: x 100 in a view 420 wide over a 210 pixel preview
    // becomes 50. The test uses the bounding rectangle, so a disc's corners and hole count as
    // hits, and where slots overlap the first one wins. Disabled slots are returned too;
    // SelectSlot refuses them.
    POINT point = {MulDiv(x, m_previewWidth, viewWidth), MulDiv(y, m_previewHeight, viewHeight)};
    for (const LabelSlot& slot : m_slots) {
        RECT rect = PixelRect(slot);
        if (PtInRect(&rect, point))
            return slot.index;
    }
    return -1;
}

BOOL CPaperSheet::SelectSlot(int index)
{
    const LabelSlot* slot = FindSlot(index);
    if (!slot || !IsSelectable(*slot))
        return FALSE;
    m_currentSlot = index;
    return TRUE;
}

int CPaperSheet::GetCurrentSlot()
{
    // A slot the user picked stays current while it can still be printed on.
    const LabelSlot* current = FindSlot(m_currentSlot);
    if (current && IsSelectable(*current))
        return m_currentSlot;
    // Only the first slot of the target kind is considered; with none the result is -1.
    m_currentSlot = -1;
    for (const LabelSlot& slot : m_slots) {
        if (slot.kind != m_targetKind)
            continue;
        if (slot.enabled)
            m_currentSlot = slot.index;
        break;
    }
    return m_currentSlot;
}

void CPaperSheet::GetSlotRect(RECT* rect, int mode) const
{
    if (!rect)
        return;
    SetRectEmpty(rect);
    // Takes the stored choice without looking for a default, so the rectangle stays empty until
    // SelectSlot or GetCurrentSlot has set one.
    const LabelSlot* slot = FindSlot(m_currentSlot);
    if (!slot)
        return;
    if (mode == 0) {
        *rect = PixelRect(*slot);
    } else {
        rect->left = slot->left;
        rect->top = slot->top;
        rect->right = slot->left + slot->width;
        rect->bottom = slot->top + slot->height;
    }
}

void CPaperSheet::GetSlotRects(std::vector<RECT>& rects, int* hasDisc) const
{
    int disc = 0;
    for (const LabelSlot& slot : m_slots) {
        if (slot.kind != m_targetKind)
            continue;
        // Appends, so entries already in the caller's vector stay.
        rects.push_back(PixelRect(slot));
        if (slot.shape == kSlotDisc)
            disc = 1;
    }
    if (hasDisc)
        *hasDisc = disc;
}

BOOL CPaperSheet::PaintPreview()
{
    if (!m_previewDC || !m_previewBitmap)
        return FALSE;
    HDC dc = m_previewDC.get();
    CScopedSelect bitmap(dc, m_previewBitmap.get());
    RECT whole = {0, 0, m_previewWidth, m_previewHeight};
    FillRect(dc, &whole, m_backgroundBrush.get());
    CScopedSelect pen(dc, m_outlinePen.get());
    for (const LabelSlot& slot : m_slots) {
        HBRUSH fill = !slot.enabled ? m_disabledBrush.get()
            : slot.index == m_currentSlot ? m_currentBrush.get() : m_enabledBrush.get();
        RECT rect = PixelRect(slot);
        CScopedSelect brush(dc, fill);
        if (slot.shape == kSlotDisc) {
            Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
            // A disc 120 pixels wide with a hole distance of 5100 gives r = 51 and a hole of 120 -
            // 102 = 18 pixels.
            const int r = slot.extra1 / 100;
            if (r > 0) {
                // Always concentric and round, whatever the hole's own size says.
                const int diameter = (rect.right - rect.left) - 2 * r;
                CScopedSelect hole(dc, m_backgroundBrush.get());
                Ellipse(dc, rect.left + r, rect.top + r, rect.left + r + diameter, rect.top + r + diameter);
            }
        } else {
            Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
            // The pen is declared before its selection, so it is deselected first and deleted
            // after that.
            PaperSheetGdi<HPEN> dotted(CreatePen(PS_DOT, 1, 0));
            CScopedSelect dots(dc, dotted.get());
            for (int offset : {slot.extra1, slot.extra2}) {
                if (offset == 0)
                    continue;
                const int x = rect.left + offset / 100;
                MoveToEx(dc, x, rect.top, nullptr);
                LineTo(dc, x, rect.bottom);
            }
        }
    }
    // GDI may batch drawing calls; callers of GetPreviewBits read the pixels directly, so the
    // batch has to be finished first.
    GdiFlush();
    return TRUE;
}

void CPaperSheet::Draw(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc || !PaintPreview())
        return;
    // PaintPreview has deselected the bitmap on return, so it is selected again as the source of
    // the copy.
    CScopedSelect bitmap(m_previewDC.get(), m_previewBitmap.get());
    // At its own size (how the print view shows it) a plain copy; HALFTONE is slow under Wine.
    if (right - left == m_previewWidth && bottom - top == m_previewHeight) {
        BitBlt(dc, left, top, m_previewWidth, m_previewHeight, m_previewDC.get(), 0, 0, SRCCOPY);
        return;
    }
    SetStretchBltMode(dc, HALFTONE);
    // HALFTONE mode requires the brush origin to be set again after SetStretchBltMode, or the
    // brush pattern can be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, left, top, right - left, bottom - top, m_previewDC.get(), 0, 0, m_previewWidth,
        m_previewHeight, SRCCOPY);
}

BOOL CPaperSheet::SetBrushColor(COLORREF color)
{
    // The new brush is made first, so a failure keeps the old colour. It also paints the holes of
    // discs.
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return FALSE;
    m_backgroundBrush.reset(brush);
    return TRUE;
}
