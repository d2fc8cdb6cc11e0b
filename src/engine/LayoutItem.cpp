/*
 * Supplies the default behaviour of a layout item and two concrete kinds, filled shapes and
 * pictures. Boxes are kept in layout units; GetBounds turns them into pixels at the owner's
 * current scale, and drawing, hit tests and regions start from that result. An item without a
 * layout works at scale 1.0, so its units and pixels coincide. Loading a picture can also resize
 * its box.
 */
#include "engine/LayoutItem.h"

#include <cmath>

#include "base/GdiHandles.h"
#include "engine/DiscGeometry.h"
#include "engine/LabelLayout.h"

CLayoutItem::~CLayoutItem() = default;

void CLayoutItem::SetLayout(CLabelLayout* layout)
{
    m_layout = layout;
}

// An item kind that overrides nothing draws nothing and returns 0; its regions and hit test
// likewise give FALSE and -1. CShapeItem keeps the last two defaults, so a shape is not hit and
// adds no region.
int CLayoutItem::Draw(HDC)
{
    return 0;
}

BOOL CLayoutItem::GetRegions(std::vector<RECT>*, double, double)
{
    return FALSE;
}

int CLayoutItem::HitTest(int, int)
{
    return -1;
}

int CLayoutItem::GetZOrder() const
{
    return m_zOrder;
}

void CLayoutItem::SetZOrder(int zOrder)
{
    m_zOrder = zOrder;
}

double CLayoutItem::CurrentScale() const
{
    return m_layout ? m_layout->GetCurrentScale() : 1.0;
}

void ScaleBoxOutward(const RECT& box, double scale, RECT* out)
{
    if (!out)
        return;
    if (scale == 1.0) {
        *out = box;
        return;
    }
    // Rounding outward keeps partly covered pixels: at scale 0.5 the edges 101 and 203 become 50.5
    // and 101.5, stored as 50 and 102.
    out->left = static_cast<LONG>(std::floor(box.left * scale));
    out->top = static_cast<LONG>(std::floor(box.top * scale));
    out->right = static_cast<LONG>(std::ceil(box.right * scale));
    out->bottom = static_cast<LONG>(std::ceil(box.bottom * scale));
}

RECT ScaleRegion(const RECT& rect, double sx, double sy)
{
    RECT out = rect;
    if (sx != 1.0) {
        out.left = RoundToInt(rect.left * sx);
        out.right = RoundToInt(rect.right * sx);
    }
    if (sy != 1.0) {
        out.top = RoundToInt(rect.top * sy);
        out.bottom = RoundToInt(rect.bottom * sy);
    }
    return out;
}

// Shapes

CShapeItem::CShapeItem()
{
    m_type = kItemShape;
}

CShapeItem::~CShapeItem() = default;

void CShapeItem::SetShape(int shape, COLORREF colour)
{
    m_shape = shape;
    m_colour = colour;
}

void CShapeItem::SetBox(const RECT& box, int horzAlign, int vertAlign)
{
    m_box = box;
    m_horzAlign = horzAlign;
    m_vertAlign = vertAlign;
}

void CShapeItem::GetBounds(RECT* out) const
{
    ScaleBoxOutward(m_box, m_layout ? CurrentScale() : 1.0, out);
}

int CShapeItem::Draw(HDC dc)
{
    if (!dc)
        return 1;
    // Locals are destroyed in reverse order, so the selections end before the pen and brush they
    // refer to. Keep the handles declared first.
    CPenHandle pen(CreatePen(PS_NULL, 1, m_colour));
    CBrushHandle brush(CreateSolidBrush(m_colour));
    CSelectObject penSelection(dc, pen.Get());
    CSelectObject brushSelection(dc, brush.Get());
    RECT bounds;
    GetBounds(&bounds);
    // A null pen leaves the right and bottom edge out.
    bounds.right += 1;
    bounds.bottom += 1;
    switch (m_shape) {
    case kShapeEllipse:
        Ellipse(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        return 0;
    case kShapeRectangle:
        Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        return 0;
    default:
        return 1;
    }
}

// Pictures

CImageItem::CImageItem()
{
    m_type = kItemPicture;
}

CImageItem::~CImageItem() = default;

void CImageItem::SetBox(const RECT& box, int horzAlign, int vertAlign)
{
    m_box = box;
    m_horzAlign = horzAlign;
    m_vertAlign = vertAlign;
}

int CImageItem::MaxPicturePixels()
{
    // A picture box never exceeds 12000 units (120 mm); at 1200 dpi that is 5669 pixels, and
    // more can never reach the paper.
    return MulDiv(kPictureBoxLimit, 1200, 2540);
}

BOOL CImageItem::Load(const wchar_t* path, BOOL sizeFromPicture)
{
    if (!path) {
        m_path.clear();
        return FALSE;
    }
    // Whatever a file holds, a failure is FALSE here: nothing is thrown past the item.
    try {
        // Stored before the picture is read, so the item still names its file when loading fails.
        m_path = path;
    } catch (...) {
        m_picture.Free();
        return FALSE;
    }
    const int limit = MaxPicturePixels();
    if (!m_picture.Load(path, limit, limit))
        return FALSE;
    if (!sizeFromPicture)
        return TRUE;

    // The box follows the file's own size, whatever resolution was kept in memory; in 64 bits,
    // since the box's corner comes from a file.
    const long long x0 = m_box.left;
    const long long y0 = m_box.top;
    const long long limitUnits = kPictureBoxLimit;
    long long left = x0;
    long long top = y0;
    long long right = x0 + static_cast<long long>(m_picture.SourceWidth()) * m_unitsPerPixel;
    long long bottom = y0 + static_cast<long long>(m_picture.SourceHeight()) * m_unitsPerPixel;
    // Taken before any clamping, so both passes below keep the picture's proportions. 2000 x 1000
    // pixels at the origin give 16000 x 8000 units and ratio 2, cut to 12000 x 6000.
    const double ratio = static_cast<double>(right - left) / static_cast<double>(bottom - top);
    if (right > limitUnits) {
        if (right - left > limitUnits) {
            left = 0;
            right = limitUnits;
            bottom = y0 + static_cast<long long>(std::trunc(limitUnits / ratio));
        } else {
            // The box fits but lies too far right, so it moves and keeps its size: 5000..13000
            // becomes 4000..12000.
            const long long shift = right - limitUnits;
            left -= shift;
            right -= shift;
        }
    }
    if (bottom > limitUnits) {
        // Works on the result of the width pass. A 2000 x 4000 picture at the origin is first
        // 12000 x 24000, then 6000 x 12000; the width can only shrink here, so the right limit
        // still holds.
        if (bottom - top > limitUnits) {
            top = 0;
            bottom = limitUnits;
            right = left + static_cast<long long>(std::trunc(limitUnits * ratio));
        } else {
            const long long shift = bottom - limitUnits;
            top -= shift;
            bottom -= shift;
        }
    }
    m_box = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    return TRUE;
}

void CImageItem::GetBounds(RECT* out) const
{
    ScaleBoxOutward(m_box, m_layout ? CurrentScale() : 1.0, out);
}

int CImageItem::Draw(HDC dc)
{
    if (!m_picture.IsLoaded() || !dc)
        return E_FAIL;
    RECT bounds;
    GetBounds(&bounds);
    return m_picture.Paint(dc, bounds, SRCCOPY) ? 0 : E_FAIL;
}

int CImageItem::HitTest(int x, int y)
{
    RECT bounds;
    GetBounds(&bounds);
    // Right and bottom are exclusive, so an empty box is not hit. An item whose id is still -1
    // answers like a miss.
    if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
        return m_id;
    return -1;
}

// A null list is allowed and just asks whether the picture covers any pixels.
BOOL CImageItem::GetRegions(std::vector<RECT>* list, double sx, double sy)
{
    RECT bounds;
    GetBounds(&bounds);
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return FALSE;
    if (list)
        list->push_back(ScaleRegion(bounds, sx, sy));
    return TRUE;
}
