/*
 * Computes where lines cut circles, moves rectangle edges clear of a disc's rim or hole, and
 * places points and boxes on arcs. FitRectInDisc decides from the rectangle's position which edges
 * to move, the four edge methods describe their edge to FitEdge, and that gets its candidates from
 * the two line cuts. GetSectorBounds builds its box from points placed by PointAtAngle. Fitting
 * works in double and is rounded once per edge by RoundToInt. Nothing is kept between calls.
 */
#include "engine/DiscGeometry.h"

#include <algorithm>
#include <cmath>

int RoundToInt(double value)
{
    const double low = std::floor(value);
    const double high = std::ceil(value);
    // Ties go up, so -2.5 gives -2 and 2.5 gives 3.
    return static_cast<int>(value - low < high - value ? low : high);
}

void RectFromCenter(RECT* out, int cx, int cy, double r)
{
    if (!out)
        return;
    // The radius is rounded once, so the square stays symmetric: 10.4 gives a half side of 10 and
    // a width of 20.
    const int half = RoundToInt(r);
    *out = {cx - half, cy - half, cx + half, cy + half};
}

// With centre (0, 0), radius 5 and x = 3 the root is sqrt(25 - 9) = 4, so low is -4 and high is 4.
// A tangent line counts as a hit with low equal to high. Either output may be null, and a miss
// writes neither.
BOOL CutVerticalLine(double* low, double* high, double x, double cx, double cy, double r)
{
    if (x < cx - r || x > cx + r)
        return FALSE;
    const double square = r * r - (x - cx) * (x - cx);
    // Rounding can push the difference just below zero at the very edge, where sqrt would give
    // NaN.
    if (square < 0.0)
        return FALSE;
    const double s = std::sqrt(square);
    if (low)
        *low = cy - s;
    if (high)
        *high = cy + s;
    return TRUE;
}

BOOL CutHorizontalLine(double* low, double* high, double y, double cx, double cy, double r)
{
    if (y < cy - r || y > cy + r)
        return FALSE;
    const double square = r * r - (y - cy) * (y - cy);
    if (square < 0.0)
        return FALSE;
    const double s = std::sqrt(square);
    if (low)
        *low = cx - s;
    if (high)
        *high = cx + s;
    return TRUE;
}

namespace {

struct Circle {
    double cx, cy, r;
};

// Takes the radius from the width alone, so the rectangle is expected to be square. Dividing by
// 2.0 keeps the half unit of an odd size.
Circle CircleOf(const RECT* square)
{
    return {(square->left + square->right) / 2.0, (square->top + square->bottom) / 2.0,
            (square->right - square->left) / 2.0};
}

// True only when the centre lies strictly between a and b; an end exactly on the centre gives a
// product of 0 and does not count.
bool Straddles(double a, double b, double centre)
{
    return (a - centre) * (b - centre) < 0.0;
}

bool Within(double v, double lo, double hi)
{
    return v >= lo && v <= hi;
}

// One edge moved by the cut points of the two perpendicular edge lines; grow picks points
// beyond the candidate in the edge's direction (greater for left/top, smaller for right/bottom).
double FitEdge(double candidate, double lo, double hi, double line1, double line2, double c1, double c2,
               double r, double widest, double margin, bool horizontalLines, bool grow, bool straddles)
{
    for (double line : {line1, line2}) {
        double a = 0.0, b = 0.0;
        // c1 is the centre along the axis the edge moves on and c2 the centre across it, hence the
        // swapped arguments for vertical lines.
        const BOOL cut = horizontalLines ? CutHorizontalLine(&a, &b, line, c1, c2, r)
                                         : CutVerticalLine(&a, &b, line, c2, c1, r);
        if (!cut)
            continue;
        for (double p : {a, b}) {
            const double v = grow ? p + margin : p - margin;
            if ((grow ? v > candidate : v < candidate) && Within(v, lo, hi))
                candidate = v;
        }
    }
    // When the rectangle spans the centre line, the circle reaches further between the two edge
    // lines than on them, so its outermost point decides. For a rim that point lies on the far
    // side, beyond lo or hi, and Within drops it.
    if (straddles) {
        const double v = grow ? widest + margin : widest - margin;
        if (Within(v, lo, hi))
            candidate = v;
    }
    return candidate;
}

} // namespace

// For the circle 0..200, a rectangle (0, 20, 90, 60) and margin 5, the line y = 20 cuts at 40 and
// 160. 45 is taken, 165 lies past the right edge, and y = 60 offers only about 13, so left becomes
// 45.
void FitLeftEdge(RECT* rect, const RECT* circle, int margin)
{
    if (!rect || !circle)
        return;
    const Circle c = CircleOf(circle);
    const double v = FitEdge(rect->left, rect->left, rect->right, rect->top, rect->bottom, c.cx, c.cy, c.r,
                             c.cx + c.r, margin, true, true, Straddles(rect->top, rect->bottom, c.cy));
    rect->left = RoundToInt(v);
}

// For a hole centred on (100, 100) with radius 20, a rectangle (0, 90, 95, 110) and margin 2, the
// cuts give about 80.7. The rectangle spans the centre, so the hole's leftmost point wins and
// right becomes 78.
void FitRightEdge(RECT* rect, const RECT* circle, int margin)
{
    if (!rect || !circle)
        return;
    const Circle c = CircleOf(circle);
    const double v = FitEdge(rect->right, rect->left, rect->right, rect->top, rect->bottom, c.cx, c.cy, c.r,
                             c.cx - c.r, margin, true, false, Straddles(rect->top, rect->bottom, c.cy));
    rect->right = RoundToInt(v);
}

void FitTopEdge(RECT* rect, const RECT* circle, int margin)
{
    if (!rect || !circle)
        return;
    const Circle c = CircleOf(circle);
    const double v = FitEdge(rect->top, rect->top, rect->bottom, rect->left, rect->right, c.cy, c.cx, c.r,
                             c.cy + c.r, margin, false, true, Straddles(rect->left, rect->right, c.cx));
    rect->top = RoundToInt(v);
}

void FitBottomEdge(RECT* rect, const RECT* circle, int margin)
{
    if (!rect || !circle)
        return;
    const Circle c = CircleOf(circle);
    const double v = FitEdge(rect->bottom, rect->top, rect->bottom, rect->left, rect->right, c.cy, c.cx, c.r,
                             c.cy - c.r, margin, false, false, Straddles(rect->left, rect->right, c.cx));
    rect->bottom = RoundToInt(v);
}

BOOL FitRectInDisc(RECT* out, const RECT* rect, const RECT* outer, const RECT* hole, const int margins[4], int flags)
{
    if (!out || !rect || !outer || !hole)
        return TRUE;
    static const int kNoMargins[4] = {};
    const int* m = margins ? margins : kNoMargins;
    const int cx = (outer->left + outer->right) / 2;
    const int cy = (outer->top + outer->bottom) / 2;
    // Working on a copy lets out and rect be the same rectangle.
    RECT r = *rect;
    const bool rim = (flags & kFitInsideRim) != 0;
    const bool inner = (flags & kFitOutsideHole) != 0;
    // Left or right half is tried first, then top or bottom; a rectangle crossing both centre
    // lines is returned unchanged. The second fit in a branch sees the edge the first one moved.
    if (r.left < cx && r.right <= cx) {
        if (rim)
            FitLeftEdge(&r, outer, m[0]);
        if (inner)
            FitRightEdge(&r, hole, m[2]);
    } else if (r.left >= cx && r.right > cx) {
        if (inner)
            FitLeftEdge(&r, hole, m[0]);
        if (rim)
            FitRightEdge(&r, outer, m[2]);
    } else if (r.top < cy && r.bottom <= cy) {
        if (rim)
            FitTopEdge(&r, outer, m[1]);
        if (inner)
            FitBottomEdge(&r, hole, m[3]);
    } else if (r.top >= cy && r.bottom > cy) {
        if (inner)
            FitTopEdge(&r, hole, m[1]);
        if (rim)
            FitBottomEdge(&r, outer, m[3]);
    }
    *out = r;
    return TRUE;
}

BOOL PointAtAngle(POINT* out, int cx, int cy, double r, double angle, int flag)
{
    if (r <= 0.0 || !out)
        return FALSE;
    // Angle 0 is the leftmost point either way. At 900 the point is at the bottom without the flag
    // and at the top with it, since y grows downwards.
    double a = flag ? 1800.0 - angle : angle + 1800.0;
    // Tenths of a degree to radians, pi / 1800.
    a *= 0.0017453292519943296;
    out->x = cx + static_cast<LONG>(std::trunc(std::cos(a) * r));
    out->y = cy + static_cast<LONG>(std::trunc(-(std::sin(a) * r)));
    return TRUE;
}

BOOL GetSectorBounds(RECT* out, int cx, int cy, double r1, double r2, double start, double span, int flag)
{
    if (!out)
        return FALSE;
    // Room for four corners and three extremes.
    POINT points[7];
    int count = 0;
    const double end = start + span;
    // Only points PointAtAngle really placed take part (a radius of 0 or less places none).
    auto add = [&](double r, double angle) {
        if (PointAtAngle(&points[count], cx, cy, r, angle, flag))
            ++count;
    };
    add(r1, start);
    add(r1, end);
    add(r2, start);
    add(r2, end);
    // An arc can bulge past its end points where it crosses an axis, so those angles join in when
    // strictly inside the span. For centre (100, 100), radii 50 and 20, start 0, span 900 and the
    // flag set, the corners alone give (50, 50, 100, 100).
    for (double extreme : {900.0, 1800.0, 0.0}) {
        if (start < extreme && extreme < end)
            add(r1, extreme);
    }
    if (count == 0) {
        *out = {cx, cy, cx, cy};
        return FALSE;
    }
    RECT box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    *out = box;
    return TRUE;
}
