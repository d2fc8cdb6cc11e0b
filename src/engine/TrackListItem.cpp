#include "engine/TrackListItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DiscGeometry.h"
#include "engine/LabelLayout.h"
#include "interfaces/TitleHost.h"
#include "project/TrackInfo.h"

namespace {

// Fixed margin passed for each glyph on an arc; it is not worked out from the style blocks as
// CurvedGlyphMargin does.
constexpr float kArcGlyphMargin = 10.0f;

// A rectangle of page pixels at the current scale: v / base x current, rounded half up.
LONG PageToCurrent(LONG v, double base, double current)
{
    // Equal scales skip the arithmetic so the value comes back exact, and a base of zero or less
    // would make the division meaningless.
    if (base == current || base <= 0.0)
        return v;
    // With base 2 and current 1, 101 becomes 50.5 and rounds to 51, while -101 becomes -50.5 and
    // rounds to -50: halves go towards the larger value, not away from zero.
    return static_cast<LONG>(std::floor(v / base * current + 0.5));
}

// The box top for a text top drawn at pixel y and scale s. A top that still gives that pixel is
// kept: pixels / s truncated lies below the top, the next draw rounds it down a pixel again, and
// the block would creep up with every page-size redraw and every printed copy.
LONG BoxTopForPixel(LONG top, double y, double s)
{
    // With top 101 and s 0.3 the text falls on pixel 30; if y is also in pixel 30, the stored 101
    // stays untouched.
    if (std::floor(top * s) == std::floor(y))
        return top;
    // Rounding up keeps the pixel for scales up to 1: y 40 at s 0.3 gives 133.3, stored as 134,
    // which draws at 40.2. A stored 133 would draw at 39.9, one pixel higher.
    return static_cast<LONG>(std::ceil(y / s));
}

RECT PageRectToCurrent(const RECT& r, double base, double current)
{
    return {PageToCurrent(r.left, base, current), PageToCurrent(r.top, base, current),
            PageToCurrent(r.right, base, current), PageToCurrent(r.bottom, base, current)};
}

// Splits a text into words: a word ends after a space or after a CJK character (which may be
// broken anywhere), or at the end of the text.
std::vector<std::wstring> SplitWords(const std::wstring& text)
{
    // The space stays at the end of its word, so joining the pieces gives the text back: "My Song"
    // becomes "My " and "Song". No piece is empty, and an empty text gives an empty list.
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t ch : text) {
        word += ch;
        if (ch == L' ' || IsCJKChar(ch)) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Replaces everything in the host with one line. The callers address that line as index 0, so the
// Clear must come first.
void SetHostLine(ITitleHost* host, const std::wstring& text)
{
    host->Clear();
    const int line = host->AddLine();
    host->InsertText(line, 0, text.c_str());
}

float MeasureLine(ITitleHost* host, float* height = nullptr)
{
    TitleMetrics m = {};
    host->GetMetrics(0, &m);
    if (height)
        *height = m.height;
    return m.width;
}

// Reads the placement before writing it, so that only the position is zeroed and the other fields
// keep their values.
void ResetPlacement(ITitleHost* host)
{
    TitlePlacement p;
    host->GetPlacement(0, &p);
    p.x = p.y = 0.0f;
    host->SetPlacement(&p);
}

// The drawing routines call this before their first measurement, so that line widths and heights
// belong to the scale being drawn. They pass 0.00625 of the disc radius in pixels, which makes the
// text grow with the disc.
void SetUnits(ITitleHost* host, float unit)
{
    TitleBox box;
    host->GetBox(&box);
    box.unitX = box.unitY = unit;
    box.offsetX = box.offsetY = 0.0f;
    host->SetBox(&box);
    host->Prepare();
}

// Half the chord of a circle of squared radius k that a line from y to y + h keeps clear of:
// the chord at the edge of the line farther from the centre, 0 where there is none.
float ChordHalf(float R, float k, float y, float h)
{
    // Above the centre the top edge is the farther one, below it the bottom edge. With R 100, k
    // 9000, y 40 and h 10 the distances are 60 and 50, so the result is the root of 9000 - 3600,
    // about 73.5. Clamping at 0 keeps the root from turning into NaN outside the circle.
    const float d = std::max(std::fabs(R - y), std::fabs(R - (y + h)));
    return std::sqrt(std::max(0.0f, k - d * d));
}

}  // namespace

// The host's own blocks become the starting styles. The host is null when the library or its
// export is missing, and Draw then returns without drawing.
CTrackListItem::CTrackListItem(const wchar_t* /*defaultFace*/, HMODULE hostLibrary) : m_hostLibrary(hostLibrary)
{
    m_type = kItemTrackList;
    m_host = CreateItemHost(hostLibrary, &m_styles);
}

// The host is given back through the library that made it, so that library must still be loaded
// when the item dies.
CTrackListItem::~CTrackListItem()
{
    ReleaseItemHost(m_hostLibrary, m_host);
    m_host = nullptr;
}

void CTrackListItem::SetLayout(CLabelLayout* layout)
{
    CLayoutItem::SetLayout(layout);
}

void CTrackListItem::SetRules(int loading, int breakRule, int rowSpacing)
{
    m_loadingRule = loading;
    m_breakRule = breakRule;
    m_rowSpacing = rowSpacing;
    ClearCachedRows();
}

// Passing -1 leaves that value alone, so angle and mode can be set separately.
void CTrackListItem::SetPath(int angle, int mode)
{
    if (angle != -1)
        m_angle = angle;
    if (mode != -1)
        m_pathMode = mode;
}

void CTrackListItem::SetMargins(int left, int top, int right, int bottom, int lineSpacing)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    m_margins[4] = lineSpacing;
    ClearCachedRows();
}

// Both boxes start out equal, but drawing later adjusts m_box to the text while m_limitBox keeps
// the box given here. DrawColumns needs the latter to know where to stop.
void CTrackListItem::SetBoxes(const RECT& box, int horzCode, int vertCode)
{
    m_box = box;
    m_limitBox = box;
    m_horzCode = horzCode;
    m_vertCode = vertCode;
    ClearCachedRows();
}

void CTrackListItem::ClearBoundary()
{
    m_holeMode = 0;
    m_edgeMode = 0;
    ClearCachedRows();
}

// Adds to the template and, while there is room, to the active columns that Draw uses. Returns the
// index of the new template column, or -1 when the template is full.
int CTrackListItem::AddColumn(int kind, int width, int rightSpacing, BYTE fixedWidth)
{
    if (m_templateColumnCount >= kMaxTrackColumns)
        return -1;
    const TrackColumn column = {kind, width, rightSpacing, fixedWidth};
    m_templateColumns[m_templateColumnCount] = column;
    if (m_columnCount < kMaxTrackColumns)
        m_columns[m_columnCount++] = column;
    ClearCachedRows();
    return m_templateColumnCount++;
}

// New styles can change glyph widths, so rows wrapped with the old ones must go.
void CTrackListItem::SetStyles(const void* a, const void* b, const void* c, const void* d, const void* e)
{
    CopySelectedStyles(&m_styles, a, b, c, d, e);
    ClearCachedRows();
}

// Null targets are skipped; the others must have room for the whole block, whose size is the
// matching kStyleBlockSize constant.
void CTrackListItem::GetStyles(void* a, void* b, void* c, void* d, void* e) const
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

// Only the pointer is kept: the caller owns the list and must keep it alive as long as this item
// may draw.
void CTrackListItem::SetTracks(const TrackList* tracks)
{
    m_tracks = tracks;
    ClearCachedRows();
}

int CTrackListItem::SetNumbering(int flag)
{
    if (flag != m_numbering) {
        m_numbering = flag;
        ClearCachedRows();
    }
    // The active columns are reset from the template on each call, even when the flag is
    // unchanged, so differences between the two lists are lost here.
    m_columnCount = m_templateColumnCount;
    memcpy(m_columns, m_templateColumns, sizeof m_columns);
    return m_columnCount;
}

// Empty rows are enough to make DrawColumns wrap again; the scale of 0 cannot match either, since
// nothing is drawn at that scale.
void CTrackListItem::ClearCachedRows()
{
    m_rows.clear();
    m_rowsSource.clear();
    m_rowsScale = 0.0;
}

BOOL CTrackListItem::GetArcPosition(int* angle, int* radius) const
{
    if (m_pathMode != kCurveArc)
        return FALSE;
    // In arc mode the box is not a rectangle: left and right are angles in tenths of a degree, and
    // top is the outer radius. Left 100 and right 300 give c 200, reported as 2000 on side 0 and
    // as 1600 on the other side.
    const int c = (m_box.left + m_box.right) / 2;
    if (angle)
        *angle = m_arcSide == 0 ? c + 1800 : 1800 - c;
    if (radius)
        *radius = m_box.top;
    return TRUE;
}

BOOL CTrackListItem::SetArcPosition(int angle, int radius)
{
    if (m_pathMode != kCurveArc)
        return FALSE;
    // The inverse of GetArcPosition, keeping the angular width. With a width of 200, angle 2000
    // picks side 0 and angle 1600 side 1; both give left 100 and right 300.
    const int half = (m_box.right - m_box.left) / 2;
    if (angle >= 1800) {
        m_arcSide = 0;
        m_box.left = angle - half - 1800;
        m_box.right = angle + half - 1800;
    } else {
        m_arcSide = 1;
        m_box.left = 1800 - half - angle;
        m_box.right = 1800 + half - angle;
    }
    // The bottom must be moved while top still holds the old radius, or the radial depth is lost.
    // Top 5000, bottom 5600 and radius 4000 give bottom 4600, then top 4000.
    m_box.bottom = m_box.bottom - m_box.top + radius;
    m_box.top = radius;
    return TRUE;
}

void CTrackListItem::GetBounds(RECT* out, BOOL useBaseScale, BOOL useLimitBox) const
{
    if (!out)
        return;
    // An item without a layout reports its bounds in unscaled layout units.
    const double s = !m_layout ? 1.0 : (useBaseScale ? m_layout->GetBaseScale() : m_layout->GetCurrentScale());
    RECT r = useLimitBox ? m_limitBox : m_box;
    if (m_pathMode == kCurveArc) {
        RECT sector;
        // Rows run inwards from the top radius although bottom is the larger number, so the depth
        // is mirrored: top 5000 and bottom 5600 give an inner radius of 4400.
        GetSectorBounds(&sector, 6000, 6000, r.top, 2.0 * r.top - r.bottom, r.left, r.right - r.left, m_arcSide);
        r = sector;
    }
    ScaleBoxOutward(r, s, out);
}

void CTrackListItem::GetDrawRect(RECT* out, BOOL useBaseScale, BOOL useLimitBox) const
{
    if (!out)
        return;
    RECT bounds;
    GetBounds(&bounds, useBaseScale, useLimitBox);
    *out = bounds;
    if (!m_layout || m_pathMode == kCurveArc || !m_layout->IsDiscLabel())
        return;
    // Only kEdgeIgnore asks for the rectangle itself to be fitted to the disc. For kEdgeWrap it
    // stays as it is, and the drawing routines fit each line to the circle instead.
    const int flags = (m_edgeMode == kEdgeIgnore ? kFitInsideRim : 0) | (m_holeMode == kEdgeIgnore ? kFitOutsideHole : 0);
    if (!flags)
        return;
    const double base = m_layout->GetBaseScale(), current = m_layout->GetCurrentScale();
    RECT outer, hole;
    m_layout->GetOuterDiscRect(&outer, useBaseScale ? 1 : 0);
    m_layout->GetHoleRect(&hole, useBaseScale ? 1 : 0);
    int margins[4];
    for (int i = 0; i < 4; ++i) {
        // Margins are rounded to page pixels first and then converted, the same two steps
        // DrawColumns applies to its rectangle, so both pick up the same rounding.
        LONG v = RoundToInt(m_margins[i] * base);
        if (!useBaseScale)
            v = PageToCurrent(v, base, current);
        margins[i] = v;
    }
    FitRectInDisc(out, &bounds, &outer, &hole, margins, flags);
}

// The point is expected in base-scale pixels. PtInRect leaves out the right and bottom edges, and
// a miss returns -1.
int CTrackListItem::HitTest(int x, int y)
{
    RECT bounds;
    GetBounds(&bounds, TRUE, FALSE);
    const POINT pt = {x, y};
    return PtInRect(&bounds, pt) ? m_id : -1;
}

// Appends to the list without clearing it. An empty box adds nothing and returns FALSE.
BOOL CTrackListItem::GetRegions(std::vector<RECT>* list, double sx, double sy)
{
    if (!list || IsRectEmpty(&m_box))
        return FALSE;
    RECT bounds;
    GetBounds(&bounds, TRUE, FALSE);
    list->push_back(ScaleRegion(bounds, sx, sy));
    return TRUE;
}

std::wstring CTrackListItem::GetCellText(const TrackColumn* column, int number, const TrackList* tracks, int track)
{
    if (!column)
        return std::wstring();
    // A missing list or an index out of range leaves info null: text columns then give an empty
    // string, while the number column still works.
    const TrackInfo* info = tracks && track >= 0 && track < static_cast<int>(tracks->size()) ? &(*tracks)[track] : nullptr;
    // Reading stops at kTrackTextChars even if a field is filled to its end without a terminator.
    auto field = [](const wchar_t* text) { return std::wstring(text, wcsnlen(text, kTrackTextChars)); };
    switch (column->kind) {
    case kColumnNumber:
        return std::to_wstring(number) + L" ";
    case kColumnTitle:
        return info ? field(info->title) : std::wstring();
    case kColumnArtist:
        return info ? field(info->artist) : std::wstring();
    case kColumnLength:
        return info ? field(info->length) : std::wstring();
    default:
        return std::wstring();
    }
}

void CTrackListItem::GetShare(int trackCount, int blocks, int blockIndex, int* first, int* count)
{
    int start = 0, take = 0;
    if (trackCount > 0 && blocks > 0 && blockIndex >= 0 && blockIndex < blocks) {
        int remaining = trackCount;
        for (int k = 0; k <= blockIndex; ++k) {
            // Divides what is left by the blocks still to come, rounding up, so earlier blocks
            // take the surplus. Ten tracks in three blocks give 4, 3 and 3, starting at 0, 4 and
            // 7.
            take = (remaining + (blocks - k) - 1) / (blocks - k);
            if (k < blockIndex) {
                remaining -= take;
                start += take;
            }
        }
    } else if (trackCount > 0) {
        // An invalid block index gets an empty share placed after the last track, so it draws
        // nothing.
        start = trackCount;
    }
    if (first)
        *first = start;
    if (count)
        *count = take;
}

int CTrackListItem::Draw(HDC dc)
{
    // A result of 1 means there are no tracks to show; the other paths return 0, including the one
    // for a missing host or context.
    if (!m_tracks || m_tracks->empty())
        return 1;
    if (!m_host || !dc)
        return 0;
    m_host->Clear();
    // SetStyles only stores bytes in the item; this is where they reach the host, so it has to
    // come before any measuring.
    PushStylesToHost(m_host, m_styles);
    int first = 0, count = 0, blocks = 1, rank = 0;
    EffectiveBlock(&blocks, &rank);
    GetShare(static_cast<int>(m_tracks->size()), blocks, rank, &first, &count);
    RECT rect;
    GetDrawRect(&rect, TRUE, FALSE);
    ResetPlacement(m_host);

    if (m_pathMode == kCurveArc) {
        DrawArcs(dc, first, count);
        return 0;
    }
    // The arc and paragraph modes show just the active column at index 1 and put the number in
    // front themselves. Without such a column the cell text is empty.
    const TrackColumn* second = m_columnCount > 1 ? &m_columns[1] : nullptr;
    std::vector<std::wstring> rows;
    if (m_breakRule == kBreakByNature) {
        for (int k = 0; k < count; ++k) {
            std::wstring cell = GetCellText(second, first + k + 1, m_tracks, first + k);
            rows.push_back(m_numbering == 1 ? std::to_wstring(first + k + 1) + L" " + cell : cell);
        }
        DrawParagraph(dc, rows, rect);
        return 0;
    }
    for (int k = 0; k < count; ++k) {
        std::wstring row;
        for (int c = 0; c < m_columnCount; ++c) {
            // The space is added before the number column is skipped, so a row starts with a space
            // either way. Number and title columns with track 3 "Intro" give " 3  Intro" when
            // numbered and "  Intro" when not.
            row += L" ";
            if (m_numbering == 0 && m_columns[c].kind == kColumnNumber)
                continue;
            row += GetCellText(&m_columns[c], first + k + 1, m_tracks, first + k);
        }
        rows.push_back(row);
    }
    DrawColumns(dc, rows, rect);
    return 0;
}

void CTrackListItem::EffectiveBlock(int* blocks, int* rank) const
{
    *blocks = 1;
    *rank = 0;
    if (!m_layout)
        return;
    // The blocks actually present share the tracks: a removed sibling must not keep its share
    // (the tracks would go unseen) nor leave a gap in the numbering.
    int present = 0, below = 0, mine = -1;
    // The position in the layout's list is needed first, because it breaks ties between blocks
    // that share an index.
    for (int i = 0; i < m_layout->GetItemCount(); ++i)
        if (m_layout->GetItemAt(i) == this)
            mine = i;
    for (int i = 0; i < m_layout->GetItemCount(); ++i) {
        const CLayoutItem* item = m_layout->GetItemAt(i);
        if (!item || item->GetType() != kItemTrackList)
            continue;
        ++present;
        const int index = static_cast<const CTrackListItem*>(item)->m_blockIndex;
        // Counting the blocks ahead closes gaps: if blocks 0 and 2 remain, they get ranks 0 and 1
        // of 2. The tie rule gives two blocks with the same index different ranks, so they do not
        // show the same tracks.
        if (item != this && (index < m_blockIndex || (index == m_blockIndex && i < mine)))
            ++below;
    }
    if (mine < 0) {
        // Not (yet) in the layout's list: the layout's own count decides.
        *blocks = std::max(1, m_layout->GetTrackListBlockCount());
        *rank = m_blockIndex;
        return;
    }
    *blocks = present;
    *rank = below;
}

// Takes the height of an empty line and leaves the host cleared, so call it before placing text
// that is still needed.
float CTrackListItem::LineHeight()
{
    SetHostLine(m_host, L"");
    float h = 0.0f;
    MeasureLine(m_host, &h);
    m_host->Clear();
    return h;
}

float CTrackListItem::AvailableWidth(float y, float lineHeight, float textLeft, float textRight, float R) const
{
    if (m_edgeMode != kEdgeWrap)
        return textRight - textLeft;
    // Each line is fitted at its own height, at its edge nearer the rim.
    const float q = ChordHalf(R, 0.9f * R * R, y, lineHeight);
    if (m_horzCode == kHostAlignLeft)
        return std::min(textRight, R + q) - (R - q);
    return (R + q) - std::max(textLeft, R - q);
}

void CTrackListItem::WrapRows(const std::vector<std::wstring>& rows, float textTop, float textLeft, float textRight,
                              float R)
{
    m_rows.clear();
    const float h = LineHeight();
    float y = textTop;
    for (const std::wstring& row : rows) {
        float available = AvailableWidth(y, h, textLeft, textRight, R);
        std::wstring line;
        SetHostLine(m_host, L"");
        for (const std::wstring& word : SplitWords(row)) {
            // The word goes in before measuring, so after a failed test the host holds one word
            // too many, while line holds only accepted words. The SetHostLine below puts the two
            // back in step.
            m_host->InsertText(0, m_host->GetLength(0), word.c_str());
            // A line keeps its first word even when it is too wide, rather than leaving an empty line.
            if (line.empty() || MeasureLine(m_host) <= available) {
                line += word;
                continue;
            }
            m_rows.push_back(line);
            y += h;
            // The chord changes with height, so each continued line gets its own width.
            available = AvailableWidth(y, h, textLeft, textRight, R);
            line = word;
            SetHostLine(m_host, line);
        }
        // A row without words still adds an empty line and so keeps its height in the block.
        m_rows.push_back(line);
        // The next row starts below this one and is fitted at its own height.
        y += h;
        m_host->Clear();
    }
}

int CTrackListItem::DrawColumns(HDC dc, const std::vector<std::wstring>& rows, const RECT& rect)
{
    const double s = CurrentScale();
    const double base = m_layout ? m_layout->GetBaseScale() : 1.0;
    // Written as a negation so that a NaN scale is turned away as well.
    if (!(s > 0.0) || rows.empty())
        return 0;
    const float R = static_cast<float>(6000.0 * s);
    const RECT text = PageRectToCurrent(rect, base, s);
    RECT limitPage;
    GetDrawRect(&limitPage, TRUE, TRUE);
    const RECT limit = PageRectToCurrent(limitPage, base, s);
    SetUnits(m_host, R * 0.00625f);
    const float left = static_cast<float>(text.left), right = static_cast<float>(text.right);
    const float top = static_cast<float>(text.top), textWidth = right - left;

    // Wrapping measures the line again for each word, so the result is reused while scale, row
    // texts and rectangle match. Whatever else affects wrapping has to call ClearCachedRows.
    if (m_rows.empty() || m_rowsScale != s || m_rowsSource != rows || !EqualRect(&m_rowsRect, &text)) {
        WrapRows(rows, top, left, right, R);
        m_rowsScale = s;
        m_rowsSource = rows;
        m_rowsRect = text;
    }

    const float h = LineHeight();
    float y = top;
    int drawn = 0;
    const float k = 0.9f * R * R;
    for (const std::wstring& line : m_rows) {
        SetHostLine(m_host, line);
        ResetPlacement(m_host);
        const float w = MeasureLine(m_host);
        float x;
        if (m_edgeMode == kEdgeWrap) {
            const float q = ChordHalf(R, k, y, h);
            x = m_horzCode == kHostAlignLeft ? R - q : R + q - w;
        } else if (m_horzCode == kHostAlignCentre) {
            x = left + (textWidth - w) / 2;
        } else if (m_horzCode == kHostAlignRight) {
            x = right - w;
        } else {
            x = left;
        }
        // The box is at least as wide as the text area, and wider for a line whose single word
        // exceeds it. Rounding outwards keeps fractions of a pixel from cutting glyphs.
        const RECT box = {static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(y)),
                          static_cast<LONG>(std::floor(x + std::max(textWidth, w))) + 1,
                          static_cast<LONG>(std::ceil(y + h))};
        RenderHostToDC(dc, m_host, box);
        ++drawn;
        y += h;
        // Tested after drawing, so the first line appears even in a box that is too low. With top
        // 20, h 30 and limit 100, lines are drawn at 20 and 50; the next would end at 110, so the
        // loop stops.
        if (y + h > limit.bottom)
            break;
    }
    m_host->Clear();
    // A thumbnail or print at another scale must not move the block by its rounding.
    if (!m_layout || s == base)
        m_box.top = BoxTopForPixel(m_box.top, top, s);
    // Converts back to layout units with half a line to spare: 3 lines of 20 pixels at scale 0.5
    // make a height of 140.
    m_box.bottom = m_box.top + static_cast<LONG>((drawn + 0.5) * h / s);
    if (m_layout)
        m_layout->SetTrackListDirty(0);
    return 0;
}

// Returns TRUE when the word did not fit. The host then holds the finished line without it, and
// m_paragraphY has already moved to the next line. The first word of a line is accepted whatever
// its width, so every word finds a place.
BOOL CTrackListItem::AppendWord(const std::wstring& word, float width)
{
    const int length = m_host->GetLength(0);
    m_host->InsertText(0, length, word.c_str());
    float h = 0.0f;
    const float w = MeasureLine(m_host, &h);
    if (w < width || length == 0) {
        if (length == 0)
            ResetPlacement(m_host);
        return FALSE;
    }
    m_host->DeleteText(0, length, static_cast<int>(word.size()));
    m_paragraphY += h;
    return TRUE;
}

int CTrackListItem::DrawParagraph(HDC dc, const std::vector<std::wstring>& lines, const RECT& rect)
{
    const double s = CurrentScale();
    const double base = m_layout ? m_layout->GetBaseScale() : 1.0;
    if (!(s > 0.0) || lines.empty())
        return 0;
    const float R = static_cast<float>(6000.0 * s);
    const float k95 = 0.95f * R * 0.95f * R;
    const RECT text = PageRectToCurrent(rect, base, s);
    SetUnits(m_host, R * 0.00625f);
    const bool wrap = m_edgeMode == kEdgeWrap;
    const float h0 = LineHeight();

    float x, y;
    if (!wrap) {
        x = static_cast<float>(text.left);
        y = static_cast<float>(text.top);
    } else if (text.top < R && text.bottom < R) {
        // A box wholly above the centre ignores its own top and starts near the rim. With x at
        // 0.826 R, half the chord is 0.174 R and y comes to about 0.066 R, the height where the
        // circle of 0.95 R is that wide.
        x = 0.826f * R;
        y = R - std::sqrt(std::fabs(k95 - (R - x) * (R - x)));
    } else {
        y = static_cast<float>(text.top);
        x = R - ChordHalf(R, k95, y, h0);
    }
    if (!m_layout || s == base)
        m_box.top = BoxTopForPixel(m_box.top, y, s);
    m_paragraphY = y;
    auto lineWidth = [&](float at) {
        return wrap ? 2.0f * ChordHalf(R, k95, at, h0) : static_cast<float>(text.right - text.left);
    };

    std::vector<std::wstring> words;
    for (const std::wstring& line : lines) {
        std::vector<std::wstring> parts = SplitWords(line);
        // The rows run on as one text, so a row ending without a space gets one: "1 Intro" and "2
        // Outro" become "1 Intro 2 Outro ". After a CJK character none is needed.
        if (!parts.empty() && parts.back().back() != L' ' && !IsCJKChar(parts.back().back()))
            parts.back() += L' ';
        words.insert(words.end(), parts.begin(), parts.end());
    }

    SetHostLine(m_host, L"");
    ResetPlacement(m_host);
    int rendered = 0;
    float h = h0;
    bool ended = false;
    for (const std::wstring& word : words) {
        if (!AppendWord(word, lineWidth(m_paragraphY)))
            continue;
        float w = MeasureLine(m_host, &h);
        const float yy = m_paragraphY;
        // AppendWord has already moved m_paragraphY below this line, so the line lies between yy -
        // h and yy.
        const RECT box = {static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(yy - h)),
                          static_cast<LONG>(std::ceil(x + w)) + 1, static_cast<LONG>(std::ceil(yy))};
        ResetPlacement(m_host);
        RenderHostToDC(dc, m_host, box);
        ++rendered;
        if (text.bottom < yy + h) {
            // Set when the next line would pass the bottom. It also stops the code after the loop
            // from drawing the finished line a second time.
            ended = true;
            break;
        }
        // The rejected word opens the next line, and x follows the chord at that line's height.
        SetHostLine(m_host, word);
        ResetPlacement(m_host);
        x = wrap ? R - ChordHalf(R, k95, yy, h0) : static_cast<float>(text.left);
    }
    // The last line never overflowed, so it is still in the host and m_paragraphY is its top, not
    // its bottom as in the loop.
    if (!ended && m_host->GetLength(0) > 0) {
        float w = MeasureLine(m_host, &h);
        const float yy = m_paragraphY;
        const RECT box = {static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(yy)),
                          static_cast<LONG>(std::ceil(x + w)) + 1, static_cast<LONG>(std::ceil(yy + h))};
        if (!IsRectEmpty(&box)) {
            ResetPlacement(m_host);
            RenderHostToDC(dc, m_host, box);
            ++rendered;
        }
    }
    m_host->Clear();
    m_box.bottom = m_box.top + static_cast<LONG>((rendered + 0.5) * h / s);
    return 0;
}

int CTrackListItem::DrawArcs(HDC dc, int first, int count)
{
    const double s = CurrentScale();
    if (!(s > 0.0) || count <= 0)
        return 0;
    RECT square;
    RectFromCenter(&square, 6000, 6000, m_box.top);
    RECT circle;
    ScaleBoxOutward(square, s, &circle);
    double r = (circle.right - circle.left) * 0.5;
    const double cx = 6000.0 * s, cy = 6000.0 * s;
    SetUnits(m_host, static_cast<float>(cx * 0.00625));
    const int sign = m_arcSide == 1 ? 1 : -1;
    // Tenths of a degree become whole degrees, cut towards zero, and the sign mirrors them for the
    // lower arc: 905 gives 90 or -90.
    const int a1 = (m_box.left * sign) / 10, a2 = (m_box.right * sign) / 10;
    const TrackColumn* second = m_columnCount > 1 ? &m_columns[1] : nullptr;

    std::vector<std::wstring> rows(count);
    for (int k = 0; k < count; ++k) {
        const std::wstring cell = GetCellText(second, first + k + 1, m_tracks, first + k);
        const std::wstring row = m_numbering == 1 ? std::to_wstring(first + k + 1) + L" " + cell : cell;
        // Rows are drawn from the outside in. On the lower arc the inner row is the higher one, so
        // the order is reversed to keep the first track on top: of three rows, track 0 goes to
        // slot 2.
        rows[sign > 0 ? k : count - 1 - k] = row;
    }

    double lastTotal = 0.0;
    for (const std::wstring& row : rows) {
        m_host->Clear();
        std::vector<double> angles(row.size(), 0.0);
        double total = 0.0, h = 0.0;
        for (size_t i = 0; i < row.size(); ++i) {
            const wchar_t ch[2] = {row[i], 0};
            SetHostLine(m_host, ch);
            TitleMetrics m = {};
            m_host->GetMetrics(0, &m);
            h = m.height;
            // Angles are measured at this row's radius, since the same glyph takes a larger angle
            // farther in. The total must be known before drawing, because a row anchored at its
            // end starts that far back.
            angles[i] = GlyphAngle(m.width, m.height, r);
            total += angles[i];
        }
        // An empty row has no glyph to supply a height, so an empty line does, and the next row
        // still moves inwards.
        if (row.empty()) {
            SetHostLine(m_host, L"");
            TitleMetrics m = {};
            m_host->GetMetrics(0, &m);
            h = m.height;
        }
        m_host->Clear();
        // No room left inside this radius: the remaining rows are not drawn.
        if (!(r - h > 0.0))
            break;
        // Block 0 ends at a2, the others start at a1. On the upper arc, a2 30 and total 40 start
        // at -10 and run up to 30; on the lower arc, a2 -30 starts at 10 and runs down to -30.
        double theta = m_blockIndex == 0 ? (sign > 0 ? a2 - total : a2 + total) : a1;
        for (size_t i = 0; i < row.size(); ++i) {
            const wchar_t ch[2] = {row[i], 0};
            SetHostLine(m_host, ch);
            RenderCurvedGlyph(dc, m_host, cx, cy, r, h, theta, sign, kArcGlyphMargin);
            theta += sign * angles[i];
        }
        lastTotal = total;
        if (h < r) {
            r -= h;
            m_box.bottom = m_box.top + static_cast<LONG>(h / s);
        } else {
            break;
        }
    }
    m_host->Clear();
    // The anchored side of the box stays and the other follows the text, in tenths of a degree:
    // right 300 with a total of 40 degrees gives left -100.
    if (m_blockIndex == 0)
        m_box.left = m_box.right - static_cast<LONG>(10.0 * lastTotal);
    else
        m_box.right = m_box.left + static_cast<LONG>(10.0 * lastTotal);
    return 0;
}

// Covers Hiragana and Katakana, the main block of unified ideographs, and the Hangul syllables.
// SplitWords allows a line break after each of these.
BOOL IsCJKChar(wchar_t c)
{
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}
