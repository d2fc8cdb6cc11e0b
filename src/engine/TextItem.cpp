/*
 * Draws text items, straight or along a circle, with a title host obtained from a library, and
 * provides the host and style helpers such items build on. The constructor takes a host and its
 * default style blocks; the setters change the item's copies, and Draw pushes them to the host
 * before each drawing. Text is added to the host as lines, measured, placed, rendered over a copy
 * of the canvas and then cleared from the host. In arc mode m_box holds angles in tenths of a
 * degree and the radius instead of edges. DrawCurved writes the measured extent back into m_box
 * and m_hitBox, so hit tests and regions of curved text follow the last drawing.
 */
#include "engine/TextItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/GdiHandles.h"
#include "engine/DiscGeometry.h"
#include "engine/LabelLayout.h"
#include "interfaces/TitleHost.h"

namespace {

constexpr double kRadiansToDegrees = 57.2957763671875;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// Copying avoids reading a structure through a byte pointer, which may be misaligned and would
// break the aliasing rules. T has to be trivially copyable.
template <class T>
T ReadBlock(const BYTE* bytes)
{
    T block;
    memcpy(&block, bytes, sizeof block);
    return block;
}

template <class T>
void WriteBlock(BYTE* bytes, const T& block)
{
    memcpy(bytes, &block, sizeof block);
}

static_assert(sizeof(TitleBorderStyle) == kStyleBlockSizeA && sizeof(TitleFaceStyle) == kStyleBlockSizeB &&
                  sizeof(TitleFontStyle) == kStyleBlockSizeC && sizeof(TitleParagraphStyle) == kStyleBlockSizeD &&
                  sizeof(TitleShadowStyle) == kStyleBlockSizeE,
              "item blocks match the host's blocks");

// The host's unit factors for a drawing scale: the text keeps its physical size on the label.
float UnitFactorForScale(double scale)
{
    // The two constants make 37.5, so a scale of 0.08 pixels per unit gives a factor of 3.0.
    return static_cast<float>(scale * 6000.0 * 0.00625);
}

// Reads the box first so that fields not set here keep their values. Prepare comes after SetBox,
// as it does at the other places where the box is changed.
void SetHostUnits(ITitleHost* host, float unit)
{
    TitleBox box;
    host->GetBox(&box);
    box.unitX = box.unitY = unit;
    box.offsetX = box.offsetY = 0.0f;
    host->SetBox(&box);
    host->Prepare();
}

// Copies the rectangle of the context into a top-down 32-bit bitmap, lets the host draw over
// it and copies it back; the host's lines are removed in every case.
bool RenderIntoDC(HDC dc, ITitleHost* host, const RECT& rect)
{
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the first row in memory the top one.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biXPelsPerMeter = 100;
    bi.bmiHeader.biYPelsPerMeter = 100;
    void* bits = nullptr;
    CMemoryDC work(dc);
    CBitmapHandle bitmap(work ? CreateDIBSection(work.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr);
    if (!bitmap || !bits) {
        host->Clear();
        return false;
    }
    CSelectObject selection(work.Get(), bitmap.Get());
    // The canvas is copied in first so that the text is drawn over what is already there and the
    // copy back does not erase it.
    BitBlt(work.Get(), 0, 0, w, h, dc, rect.left, rect.top, SRCCOPY);
    // GDI may still hold the copy in its batch; it must be finished before the host writes to the
    // same pixels directly.
    GdiFlush();
    // No size goes along with the pixels. Callers must have set the host's box to the width and
    // height of rect before.
    host->Render(bits, 1.0f);
    host->Clear();
    BitBlt(dc, rect.left, rect.top, w, h, work.Get(), 0, 0, SRCCOPY);
    return true;
}

}  // namespace

// Returns null without a library, an export or a host, and then leaves blocks untouched. On
// success a non-null blocks receives the host's own default styles, which later setters modify
// field by field.
ITitleHost* CreateItemHost(HMODULE library, ItemStyleBlocks* blocks)
{
    if (!library)
        return nullptr;
    auto get = reinterpret_cast<GetTitleHostFn>(GetProcAddress(library, kGetTitleHostExport));
    auto release = reinterpret_cast<ReleaseTitleHostFn>(GetProcAddress(library, kReleaseTitleHostExport));
    // Without the release export a host could never be freed: take none.
    if (!get || !release)
        return nullptr;
    ITitleHost* host = get();
    if (!host)
        return nullptr;
    host->Initialise(1);
    if (blocks) {
        TitleBorderStyle a = {};
        TitleFaceStyle b = {};
        TitleFontStyle c = {};
        TitleParagraphStyle d = {};
        TitleShadowStyle e = {};
        host->GetStyleA(0, 0, &a);
        host->GetStyleB(0, 0, &b);
        host->GetStyleC(0, 0, &c);
        host->GetStyleD(0, 0, &d);
        host->GetStyleE(0, 0, &e);
        WriteBlock(blocks->a, a);
        WriteBlock(blocks->b, b);
        WriteBlock(blocks->c, c);
        WriteBlock(blocks->d, d);
        WriteBlock(blocks->e, e);
    }
    return host;
}

void ReleaseItemHost(HMODULE library, ITitleHost* host)
{
    if (!library || !host)
        return;
    // The export is looked up again at release time, so the library has to stay loaded as long as
    // any host from it is in use.
    auto release = reinterpret_cast<ReleaseTitleHostFn>(GetProcAddress(library, kReleaseTitleHostExport));
    if (release)
        release(host);
}

// For each non-null argument the stored block is read, a few fields are replaced and the block is
// written back; everything else in it stays. A null argument leaves its block alone.
void CopySelectedStyles(ItemStyleBlocks* blocks, const void* a, const void* b, const void* c, const void* d,
                        const void* e)
{
    if (!blocks)
        return;
    if (a) {
        const auto in = ReadBlock<TitleBorderStyle>(static_cast<const BYTE*>(a));
        auto out = ReadBlock<TitleBorderStyle>(blocks->a);
        out.enabled = in.enabled;
        // Colour and its copy are written together so that the two cannot differ; the face and
        // shadow blocks follow the same rule.
        out.colour = out.colourCopy = in.colour;
        WriteBlock(blocks->a, out);
    }
    if (b) {
        const auto in = ReadBlock<TitleFaceStyle>(static_cast<const BYTE*>(b));
        auto out = ReadBlock<TitleFaceStyle>(blocks->b);
        out.enabled = in.enabled;
        out.colour = out.colourCopy = in.colour;
        WriteBlock(blocks->b, out);
    }
    if (c) {
        const auto in = ReadBlock<TitleFontStyle>(static_cast<const BYTE*>(c));
        auto out = ReadBlock<TitleFontStyle>(blocks->c);
        memcpy(out.face, in.face, sizeof out.face);
        // Ends the name even when the caller's block holds no terminator, which limits it to 31
        // characters.
        out.face[31] = 0;
        out.pointSize = in.pointSize;
        out.bold = in.bold;
        out.italic = in.italic;
        WriteBlock(blocks->c, out);
    }
    if (d) {
        const auto in = ReadBlock<TitleParagraphStyle>(static_cast<const BYTE*>(d));
        auto out = ReadBlock<TitleParagraphStyle>(blocks->d);
        out.horizontalAlign = in.horizontalAlign;
        WriteBlock(blocks->d, out);
    }
    if (e) {
        const auto in = ReadBlock<TitleShadowStyle>(static_cast<const BYTE*>(e));
        auto out = ReadBlock<TitleShadowStyle>(blocks->e);
        out.enabled = out.enabledCopy = in.enabled;
        out.colour = out.colourCopy = in.colour;
        WriteBlock(blocks->e, out);
    }
}

void PushStylesToHost(ITitleHost* host, const ItemStyleBlocks& blocks)
{
    if (!host)
        return;
    const auto a = ReadBlock<TitleBorderStyle>(blocks.a);
    const auto b = ReadBlock<TitleFaceStyle>(blocks.b);
    const auto c = ReadBlock<TitleFontStyle>(blocks.c);
    const auto d = ReadBlock<TitleParagraphStyle>(blocks.d);
    const auto e = ReadBlock<TitleShadowStyle>(blocks.e);
    host->SetStyleA(&a);
    host->SetStyleB(&b);
    host->SetStyleC(&c);
    host->SetStyleD(&d);
    host->SetStyleE(&e);
}

// Extra pixels around a curved glyph for parts that reach past its outline. The sum grows with
// sizes above 18 points: italic with shadow at 36 points gives (20 + 30) * 36 / 18 = 100.
float CurvedGlyphMargin(const ItemStyleBlocks& blocks)
{
    const auto a = ReadBlock<TitleBorderStyle>(blocks.a);
    const auto c = ReadBlock<TitleFontStyle>(blocks.c);
    const auto e = ReadBlock<TitleShadowStyle>(blocks.e);
    float p = 0.0f;
    if (c.italic)
        p += 20.0f;
    if (e.enabled)
        p += 30.0f;
    if (a.enabled)
        p += 5.0f;
    if (c.bold)
        p += 5.0f;
    if (c.pointSize > 18.0f)
        p = p * c.pointSize / 18.0f;
    // The cap limits the bitmap made for each glyph, and an infinite point size ends as 0 instead
    // of reaching the integer cast in RenderCurvedGlyph.
    return std::isfinite(p) ? std::min(p, 2000.0f) : 0.0f;
}

// Degrees a glyph takes on the circle, measured at its inner edge r - h. With w 50, h 20 and r 120
// that is asin(50 / 100) = 30. Wider glyphs stop at 90 degrees.
double GlyphAngle(double w, double h, double r)
{
    const double room = r - h;
    // Written as negated comparisons so that a NaN also ends here with 0.
    if (!(room > 0.0) || !(w > 0.0))
        return 0.0;
    return std::asin(std::min(w / room, 1.0)) * kRadiansToDegrees;
}

// Angles start at the left of the circle and 90 is its top, since y grows downwards. The glyph is
// placed at its canvas position to learn its outline, then moved into a small bitmap that covers
// the outline plus the margin p.
int RenderCurvedGlyph(HDC dc, ITitleHost* host, double cx, double cy, double r, double h, double theta, int sign,
                      float p)
{
    const double t = theta * kDegreesToRadians;
    TitlePlacement placement;
    host->GetPlacement(0, &placement);
    float ox, oy;
    if (sign > 0) {
        placement.rotation = static_cast<float>(theta - 90.0);
        ox = static_cast<float>(cx - std::cos(t) * r);
        oy = static_cast<float>(cy - std::sin(t) * r);
    } else {
        // On the lower arc the glyph's top lies on the inner circle so it reads the right way up.
        placement.rotation = static_cast<float>(theta + 90.0);
        ox = static_cast<float>(cx - std::cos(t) * (r - h));
        oy = static_cast<float>(cy - std::sin(t) * (r - h));
    }
    placement.x = ox;
    placement.y = oy;
    host->SetPlacement(&placement);
    host->Update(0);
    TitleMetrics metrics;
    host->GetMetrics(0, &metrics);
    host->SetPlacement(&placement);
    host->Update(0);
    TitleQuad quad = {};
    host->GetOutline(0, &quad);
    // The host may count positions in its own units: the quad is anchored at the origin.
    const float dx = ox - quad.pt[0].x, dy = oy - quad.pt[0].y;
    // Starts inverted so that the first corner sets all four edges.
    RECT bounds = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (const TitlePoint& pt : quad.pt) {
        const float fx = pt.x + dx, fy = pt.y + dy;
        // Converting a non-finite or huge float to LONG is undefined, so such a glyph is dropped.
        // Its line is cleared, or it would still be in the host when the next one is added.
        if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e8f || std::fabs(fy) > 1e8f) {
            host->Clear();
            return 0;
        }
        const LONG x = static_cast<LONG>(fx), y = static_cast<LONG>(fy);
        bounds.left = std::min(bounds.left, x), bounds.top = std::min(bounds.top, y);
        bounds.right = std::max(bounds.right, x), bounds.bottom = std::max(bounds.bottom, y);
    }
    // From here the position is relative to the bitmap's corner and no longer to the canvas; p
    // shifts the glyph by the margin added to the bounds below.
    placement.x = ox - bounds.left + p;
    placement.y = oy - bounds.top + p;
    host->SetPlacement(&placement);
    host->Update(0);
    const int margin = static_cast<int>(p);
    InflateRect(&bounds, margin, margin);
    return RenderHostToDC(dc, host, bounds);
}

// The extremes of a ring sector lie at its four corners or where the outer arc crosses an axis.
// From 30 to 150 degrees the crossing at 90 is added, without which the top of the arc would be
// cut off.
RECT RingSectorBounds(double cx, double cy, double r, double h, double a, double b)
{
    const double lo = std::min(a, b), hi = std::max(a, b);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    auto add = [&](double theta, double radius) {
        const double t = theta * kDegreesToRadians;
        const double x = cx - std::cos(t) * radius, y = cy - std::sin(t) * radius;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    };
    // A full turn or more touches all four axis points, and its corners add nothing.
    if (hi - lo >= 360.0) {
        for (int k = 0; k < 4; ++k)
            add(k * 90.0, r);
    } else {
        const double inner = std::max(0.0, r - h);
        add(lo, r), add(hi, r), add(lo, inner), add(hi, inner);
        for (double k = std::ceil(lo / 90.0); k * 90.0 <= hi; k += 1.0)
            add(k * 90.0, r);
    }
    return {static_cast<LONG>(std::floor(minX)), static_cast<LONG>(std::floor(minY)),
            static_cast<LONG>(std::ceil(maxX)), static_cast<LONG>(std::ceil(maxY))};
}

// Expects the placement in pixels and converts it to host units. Returns 0 when drawn or when
// there is nothing to draw, and 1 when the bitmap cannot be made; DrawStraight reports the other
// way round.
int RenderHostToDC(HDC dc, ITitleHost* host, const RECT& rect)
{
    if (!host || IsRectEmpty(&rect))
        return 0;
    TitleBox box;
    host->GetBox(&box);
    TitlePlacement placement;
    host->GetPlacement(0, &placement);
    if (box.unitX > 0.0f)
        placement.x /= box.unitX;
    if (box.unitY > 0.0f)
        placement.y /= box.unitY;
    host->SetPlacement(&placement);
    host->Update(0);
    box.width = box.width2 = static_cast<float>(rect.right - rect.left);
    box.height = box.height2 = static_cast<float>(rect.bottom - rect.top);
    host->SetBox(&box);
    host->Prepare();
    return RenderIntoDC(dc, host, rect) ? 0 : 1;
}

CTextItem::CTextItem(const wchar_t* /*defaultFace*/, HMODULE hostLibrary) : m_hostLibrary(hostLibrary)
{
    // The face comes with the style blocks; the default face changes nothing here.
    m_type = kItemText;
    // May leave m_host null, for instance without a library. The item then still keeps its text
    // and box, but Draw returns at once.
    m_host = CreateItemHost(hostLibrary, &m_styles);
}

CTextItem::~CTextItem()
{
    ReleaseHost();
}

void CTextItem::ReleaseHost()
{
    ReleaseItemHost(m_hostLibrary, m_host);
    // Cleared so that a second call finds no host to release.
    m_host = nullptr;
}

void CTextItem::SetLayout(CLabelLayout* layout)
{
    CLayoutItem::SetLayout(layout);
}

void CTextItem::PushStylesToHost()
{
    ::PushStylesToHost(m_host, m_styles);
}

int CTextItem::Draw(HDC dc)
{
    if (m_text.empty())
        return 0;
    if (!m_host || !dc)
        return 0;
    // Lines left by an earlier draw that ended early must not be drawn again.
    m_host->Clear();
    // Setters change just the item's blocks, so the host gets them anew for each drawing.
    PushStylesToHost();
    if (m_pathMode == kCurveStraight) {
        SetHostUnits(m_host, UnitFactorForScale(CurrentScale()));
        return DrawStraight(dc, m_text.c_str(), m_rotation);
    }
    if (m_pathMode == kCurveArc)
        return DrawCurved(dc);
    return 0;
}

// Aligns one line within the item's box and returns 1 when it was rendered. The horizontal code of
// the paragraph style moves the text along its reading direction, for each of the four right
// angles.
int CTextItem::DrawStraight(HDC dc, const wchar_t* text, int rotation)
{
    if (!text || !*text || !m_host)
        return 1;
    const int line = m_host->AddLine();
    m_host->InsertText(line, 0, text);
    RECT bounds;
    GetBounds(&bounds, TRUE);
    if (IsRectEmpty(&bounds)) {
        m_host->Clear();
        return 1;
    }
    const float W = static_cast<float>(bounds.right - bounds.left);
    const float H = static_cast<float>(bounds.bottom - bounds.top);
    TitleMetrics metrics = {};
    m_host->GetMetrics(0, &metrics);
    const float w = metrics.width, h = metrics.height;
    TitleParagraphStyle paragraph = {};
    m_host->GetStyleD(0, 0, &paragraph);
    const int code = paragraph.horizontalAlign;
    TitlePlacement placement;
    m_host->GetPlacement(0, &placement);
    TitleBox box;
    m_host->GetBox(&box);

    // Back to pixels, the unit of the calculation below. A rotation that is no right angle keeps
    // this position and is not aligned.
    float x = placement.x * box.unitX, y = placement.y * box.unitY;
    switch (rotation) {
    case 0:
        y = (H - h) / 2;
        // For W 200 and w 80 a centred text starts at 60 and a right-aligned one at 120.
        x = code == kHostAlignCentre ? (W - w) / 2 : (code == kHostAlignRight ? W - w : 0.0f);
        break;
    case 90:
    case -270:
        // Reads downwards: the line starts at the right edge and its width w runs along the box
        // height H.
        x = W;
        y = code == kHostAlignCentre ? (H - w) / 2 : (code == kHostAlignRight ? H - w : 0.0f);
        break;
    case 270:
    case -90:
        // Reads upwards: the start is at the bottom.
        x = 0.0f;
        y = code == kHostAlignCentre ? (H + w) / 2 : (code == kHostAlignRight ? w : H);
        break;
    case 180:
    case -180:
        // Upside down: the start is at the right and the top of the glyphs at the bottom.
        y = (H + h) / 2;
        // The text runs to the left from its start: with W 200 and w 80 a centred line starts at
        // 140 and ends at 60.
        x = code == kHostAlignCentre ? (W + w) / 2 : (code == kHostAlignRight ? w : W);
        break;
    default:
        break;
    }
    placement.rotation = static_cast<float>(rotation);
    box.width = box.width2 = W;
    box.height = box.height2 = H;
    placement.x = box.unitX > 0.0f ? x / box.unitX : x;
    placement.y = box.unitY > 0.0f ? y / box.unitY : y;
    m_host->SetPlacement(&placement);
    m_host->Update(0);
    m_host->SetBox(&box);
    m_host->Prepare();
    return RenderIntoDC(dc, m_host, bounds) ? 1 : 0;
}

int CTextItem::DrawCurved(HDC dc)
{
    const double s = CurrentScale();
    // Also stops a NaN scale, and guards the divisions by s further down.
    if (!(s > 0.0))
        return 0;
    RECT square;
    // In arc mode m_box.top is the radius, not an edge.
    RectFromCenter(&square, m_centreX, m_centreY, m_box.top);
    RECT circle;
    ScaleBoxOutward(square, s, &circle);
    const double r = (circle.right - circle.left) * 0.5;
    const double cx = m_centreX * s, cy = m_centreY * s;
    // Physical size on every label kind (the unit factor follows the scale, not the centre).
    SetHostUnits(m_host, UnitFactorForScale(s));

    // Rotation 0 writes along the upper arc with growing angles; any other value uses the lower
    // arc, where the angles are negated and decrease.
    const int sign = m_rotation == 0 ? 1 : -1;
    const int a1 = (m_box.left * sign) / 10, a2 = (m_box.right * sign) / 10;
    const int mid = (m_box.left + m_box.right) / 2;

    const size_t n = m_text.size();
    // One line per character, so that each can be measured on its own before the starting angle is
    // known.
    for (size_t i = 0; i < n; ++i) {
        const int line = m_host->AddLine();
        const wchar_t ch[2] = {m_text[i], 0};
        m_host->InsertText(line, 0, ch);
    }
    std::vector<double> angles(n, 0.0);
    double total = 0.0, h = 0.0;
    for (size_t i = 0; i < n; ++i) {
        TitleMetrics m = {};
        m_host->GetMetrics(static_cast<int>(i), &m);
        h = m.height;
        angles[i] = GlyphAngle(m.width, m.height, r);
        total += angles[i];
    }
    m_host->Clear();
    // Letters taller than the radius have no room on the circle: nothing is drawn.
    if (!(r - h > 0.0)) {
        m_hitBox = {};
        return 0;
    }
    // Centres the text between the two angles. For 60 and 120 with a total of 40 the upper arc
    // runs from 70 to 110; the lower one sees -60 and -120 and runs from -70 to -110.
    const double start = sign > 0 ? (a1 + a2) * 0.5 - total * 0.5 : ((a1 + a2) + total) * 0.5;
    const float p = CurvedGlyphMargin(m_styles);

    double theta = start;
    int result = 0;
    for (size_t i = 0; i < n; ++i) {
        const int line = m_host->AddLine();
        const wchar_t ch[2] = {m_text[i], 0};
        m_host->InsertText(line, 0, ch);
        result = RenderCurvedGlyph(dc, m_host, cx, cy, r, h, theta, sign, p);
        theta += sign * angles[i];
    }

    // Five tenths on each side per degree: a total of 40 gives mid - 200 to mid + 200. The middle
    // is kept, so drawing again does not move the text.
    const int t = static_cast<int>(std::min(total, 360.0));
    m_box.left = mid - 5 * t;
    m_box.right = mid + 5 * t;
    if (s > 0.0)
        m_box.bottom = m_box.top + static_cast<int>(h / s);

    const RECT ring = RingSectorBounds(cx, cy, r, h, start, theta);
    // Divided by the scale because GetBounds multiplies by the current one, so the box remains
    // usable after a zoom.
    m_hitBox = {static_cast<LONG>(ring.left / s), static_cast<LONG>(ring.top / s), static_cast<LONG>(ring.right / s),
                static_cast<LONG>(ring.bottom / s)};
    return result;
}

BOOL CTextItem::GetRegions(std::vector<RECT>* list, double sx, double sy)
{
    // Unlike a picture, a text item needs a list; a null one gives FALSE.
    if (!list || IsRectEmpty(&m_box))
        return FALSE;
    RECT bounds;
    GetBounds(&bounds, TRUE);
    list->push_back(ScaleRegion(bounds, sx, sy));
    return TRUE;
}

int CTextItem::HitTest(int x, int y)
{
    RECT bounds;
    GetBounds(&bounds, TRUE);
    const POINT pt = {x, y};
    return PtInRect(&bounds, pt) ? m_id : -1;
}

// A null text and the value -1 each mean no change, so one property can be set without knowing the
// others. An empty string does replace the text.
void CTextItem::SetText(const wchar_t* text, int rotation, int mode)
{
    if (text)
        m_text = text;
    if (rotation != -1)
        m_rotation = rotation;
    if (mode != -1)
        m_pathMode = mode;
}

// The two alignment codes are dropped. DrawStraight takes the alignment from the paragraph style
// instead.
void CTextItem::SetRect(const RECT& box, int, int)
{
    m_box = box;
}

void CTextItem::SetMargins(int left, int top, int right, int bottom, int lineSpacing)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    m_margins[4] = lineSpacing;
}

void CTextItem::SetDefaultCentre()
{
    // Needs the layout to be set already; without one the centre is 6000, 6000, as for the kinds
    // not named here. The values are layout units, so 4000 is 40 mm.
    const int kind = m_layout ? m_layout->GetLabelKind() : -1;
    if (kind == 3) {
        m_centreX = m_centreY = 4000;
    } else if (kind == 4) {
        m_centreX = 7500;
        m_centreY = 6000;
    } else {
        m_centreX = m_centreY = 6000;
    }
}

void CTextItem::SetStyles(const void* a, const void* b, const void* c, const void* d, const void* e)
{
    CopySelectedStyles(&m_styles, a, b, c, d, e);
}

// Copies complete blocks, so each non-null buffer must have room for its whole style structure,
// although SetStyles takes over just parts of them.
void CTextItem::GetStyles(void* a, void* b, void* c, void* d, void* e) const
{
    if (a)
        memcpy(a, m_styles.a, sizeof(m_styles.a));
    if (b)
        memcpy(b, m_styles.b, sizeof(m_styles.b));
    if (c)
        memcpy(c, m_styles.c, sizeof(m_styles.c));
    if (d)
        memcpy(d, m_styles.d, sizeof(m_styles.d));
    if (e)
        memcpy(e, m_styles.e, sizeof(m_styles.e));
}

// Straight text uses its box. Curved text gives either the area covered at the last drawing or,
// without useHitBox, the square around the whole circle.
void CTextItem::GetBounds(RECT* out, BOOL useHitBox) const
{
    if (!out)
        return;
    RECT r = m_box;
    if (m_pathMode == kCurveArc) {
        if (useHitBox)
            r = m_hitBox;
        else
            RectFromCenter(&r, m_centreX, m_centreY, m_box.top);
    }
    ScaleBoxOutward(r, m_layout ? CurrentScale() : 1.0, out);
}

BOOL CTextItem::GetArcPosition(int* angle, int* radius) const
{
    if (m_pathMode != kCurveArc)
        return FALSE;
    const int c = (m_box.left + m_box.right) / 2;
    // Tenths of a degree counted from the right over the top: a middle of 900 gives 900, the top,
    // on the upper arc and 2700, the bottom, on the lower.
    if (angle)
        *angle = m_rotation == 0 ? 1800 - c : c + 1800;
    if (radius)
        *radius = m_box.top;
    return TRUE;
}

// Reverses GetArcPosition and keeps the angular width. Angle 600 with a half width of 200 gives
// 1000 to 1400 on the upper arc. Values above 1800 turn the text to the lower arc; 1800 itself
// stays on the upper.
BOOL CTextItem::SetArcPosition(int angle, int radius)
{
    if (m_pathMode != kCurveArc)
        return FALSE;
    const int half = (m_box.right - m_box.left) / 2;
    if (angle > 1800) {
        m_rotation = 180;
        m_box.left = angle - half - 1800;
        m_box.right = angle + half - 1800;
    } else {
        m_rotation = 0;
        m_box.left = 1800 - half - angle;
        m_box.right = 1800 + half - angle;
    }
    // Uses the old top and so must come before it is replaced: 5000 to 5300 with radius 4000
    // becomes 4000 to 4300.
    m_box.bottom = m_box.bottom - m_box.top + radius;
    m_box.top = radius;
    return TRUE;
}
