// Small geometry of round labels: rounding, circle cuts, fitting between rim and hole, arcs.
// Values are in layout units (or pixels), angles in tenths of a degree.
#pragma once
#include <windows.h>

// The nearer of floor and ceiling; a tie (exactly .5) goes to the ceiling.
int RoundToInt(double value);
// The square around (cx, cy) with the half side RoundToInt(r).
void RectFromCenter(RECT* out, int cx, int cy, double r);
// Where the line x = const meets the circle: low and high y. FALSE when it misses.
BOOL CutVerticalLine(double* low, double* high, double x, double cx, double cy, double r);
// Where the line y = const meets the circle: low and high x. FALSE when it misses.
BOOL CutHorizontalLine(double* low, double* high, double y, double cx, double cy, double r);
// Move one edge of rect so that it clears the circle inscribed in the square circle by margin.
void FitLeftEdge(RECT* rect, const RECT* circle, int margin);
void FitRightEdge(RECT* rect, const RECT* circle, int margin);
void FitTopEdge(RECT* rect, const RECT* circle, int margin);
void FitBottomEdge(RECT* rect, const RECT* circle, int margin);

enum : int { kFitInsideRim = 1, kFitOutsideHole = 2 };
// The rectangle narrowed to stay inside the rim (flag 1) and outside the hole (flag 2); margins
// are left, top, right, bottom. Always TRUE.
BOOL FitRectInDisc(RECT* out, const RECT* rect, const RECT* outer, const RECT* hole, const int margins[4], int flags);
// The point at the angle on the circle; the flag counts the angle the other way round. FALSE
// (out untouched) when r is 0 or less.
BOOL PointAtAngle(POINT* out, int cx, int cy, double r, double angle, int flag);
// Bounding box of the ring sector between r1 and r2 from start over span. Radii of 0 or less
// contribute no points; FALSE (out emptied) when no point could be placed.
BOOL GetSectorBounds(RECT* out, int cx, int cy, double r1, double r2, double start, double span, int flag);
