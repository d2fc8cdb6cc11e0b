// Rounding, circle cuts, fitting rectangles between rim and hole, and arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/DiscGeometry.h"

TEST(DiscGeometry, RoundToIntBreaksTiesUpwards)
{
    const struct {
        double value;
        int expected;
    } cases[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {2.4999, 2}, {0.5, 1}, {-0.5, 0}, {7.0, 7}, {-7.0, -7}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(DiscGeometry, RectFromCenterUsesTheRoundedRadius)
{
    RECT r;
    RectFromCenter(&r, 6000, 6000, 3650.5);
    EXPECT_EQ(r.left, 6000 - 3651);
    EXPECT_EQ(r.right, 6000 + 3651);
    EXPECT_EQ(r.top, 6000 - 3651);
}

TEST(DiscGeometry, LineCutsOfACircle)
{
    double low = 0, high = 0;
    ASSERT_TRUE(CutHorizontalLine(&low, &high, 100.0 + 60.0, 100.0, 100.0, 100.0));
    EXPECT_DOUBLE_EQ(low, 20.0);
    EXPECT_DOUBLE_EQ(high, 180.0);
    ASSERT_TRUE(CutVerticalLine(&low, &high, 100.0 - 80.0, 100.0, 100.0, 100.0));
    EXPECT_DOUBLE_EQ(low, 40.0);
    EXPECT_DOUBLE_EQ(high, 160.0);
    // Tangent: one point.
    ASSERT_TRUE(CutHorizontalLine(&low, &high, 200.0, 100.0, 100.0, 100.0));
    EXPECT_DOUBLE_EQ(low, high);
    EXPECT_FALSE(CutHorizontalLine(&low, &high, 200.5, 100.0, 100.0, 100.0));
    EXPECT_FALSE(CutVerticalLine(&low, &high, -0.5, 100.0, 100.0, 100.0));
}

namespace {

const RECT kOuter = {0, 0, 12000, 12000};  // radius 6000 around (6000, 6000)
const RECT kHole = {4000, 4000, 8000, 8000}; // radius 2000

double Distance(double x, double y)
{
    return std::hypot(x - 6000.0, y - 6000.0);
}

// Nearest distance of the disc centre to a rectangle (0 when it covers the centre).
double NearestDistance(const RECT& r)
{
    const double x = std::fmax(r.left, std::fmin(6000.0, r.right));
    const double y = std::fmax(r.top, std::fmin(6000.0, r.bottom));
    return Distance(x, y);
}

void ExpectInsideRimOutsideHole(const RECT& r)
{
    for (POINT p : {POINT{r.left, r.top}, POINT{r.right, r.top}, POINT{r.left, r.bottom}, POINT{r.right, r.bottom}})
        EXPECT_LE(Distance(p.x, p.y), 6001.0) << p.x << "," << p.y;
    EXPECT_GE(NearestDistance(r), 1999.0);
}

} // namespace

TEST(DiscGeometry, FitRectInDiscKeepsEachHalfBetweenRimAndHole)
{
    const int margins[4] = {100, 100, 100, 100};
    const RECT cases[] = {
        {300, 2000, 5500, 9000},  // left half, straddling the centre line
        {6500, 1000, 11800, 5000}, // right half, above the centre
        {2000, 200, 9000, 5800},   // top half
        {1500, 6100, 10500, 11900}, // bottom half
    };
    for (const RECT& rect : cases) {
        RECT out;
        EXPECT_TRUE(FitRectInDisc(&out, &rect, &kOuter, &kHole, margins, kFitInsideRim | kFitOutsideHole));
        SCOPED_TRACE(testing::Message() << out.left << "," << out.top << "," << out.right << "," << out.bottom);
        EXPECT_LT(out.left, out.right);
        EXPECT_GE(out.left, rect.left);
        EXPECT_LE(out.right, rect.right);
        ExpectInsideRimOutsideHole(out);
    }
}

TEST(DiscGeometry, FitRectInDiscOnlyMovesTheEdgesItIsAskedTo)
{
    const int margins[4] = {0, 0, 0, 0};
    const RECT left = {300, 2000, 5500, 9000};
    RECT rimOnly, holeOnly;
    FitRectInDisc(&rimOnly, &left, &kOuter, &kHole, margins, kFitInsideRim);
    FitRectInDisc(&holeOnly, &left, &kOuter, &kHole, margins, kFitOutsideHole);
    EXPECT_GT(rimOnly.left, left.left);
    EXPECT_EQ(rimOnly.right, left.right);
    EXPECT_EQ(holeOnly.left, left.left);
    EXPECT_EQ(holeOnly.right, 4000); // the hole's leftmost point
}

TEST(DiscGeometry, FitRectInDiscKeepsEachEdgeItsOwnMarginAway)
{
    // Margins left, top, right, bottom of different sizes: each fitted edge lies its own margin
    // inside the rim or outside the hole (the cut points worked out by hand from the circles).
    const int margins[4] = {10, 20, 30, 40};
    const struct {
        RECT rect, expected;
    } cases[] = {
        // left half: left edge 1527.86 + 10 in from the rim, right edge 30 short of the hole
        {{300, 2000, 5500, 9000}, {1538, 2000, 3970, 9000}},
        // right half: left edge 7732.05 + 10 beyond the hole, right edge 9316.63 - 30 from the rim
        {{6500, 1000, 11800, 5000}, {7742, 1000, 9287, 5000}},
        // top half: top edge 1527.86 + 20 below the rim, bottom edge 40 above the hole
        {{2000, 200, 9000, 5800}, {2000, 1548, 9000, 3960}},
        // bottom half: top edge 20 below the hole, bottom edge 9968.63 - 40 above the rim
        {{1500, 6100, 10500, 11900}, {1500, 8020, 10500, 9929}},
    };
    for (const auto& c : cases) {
        RECT out;
        ASSERT_TRUE(FitRectInDisc(&out, &c.rect, &kOuter, &kHole, margins, kFitInsideRim | kFitOutsideHole));
        EXPECT_EQ(c.expected.left, out.left) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(c.expected.top, out.top) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(c.expected.right, out.right) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(c.expected.bottom, out.bottom) << c.rect.left << "," << c.rect.top;
    }
}

TEST(DiscGeometry, FitRectInDiscLeavesARectangleOverTheCentreAlone)
{
    const int margins[4] = {50, 50, 50, 50};
    const RECT centre = {5000, 5000, 7000, 7000};
    for (int flags : {0, 1, 2, 3}) {
        RECT out;
        FitRectInDisc(&out, &centre, &kOuter, &kHole, margins, flags);
        EXPECT_TRUE(EqualRect(&out, &centre)) << flags;
    }
}

TEST(DiscGeometry, PointAtAngleCountsBothWays)
{
    POINT p;
    ASSERT_TRUE(PointAtAngle(&p, 6000, 6000, 1000.0, 900.0, 1));
    EXPECT_EQ(p.x, 6000);
    EXPECT_EQ(p.y, 5000); // top
    ASSERT_TRUE(PointAtAngle(&p, 6000, 6000, 1000.0, 900.0, 0));
    EXPECT_EQ(p.y, 7000); // bottom
    ASSERT_TRUE(PointAtAngle(&p, 6000, 6000, 1000.0, 0.0, 1));
    EXPECT_EQ(p.x, 5000);
    p = {-1, -1};
    EXPECT_FALSE(PointAtAngle(&p, 6000, 6000, 0.0, 900.0, 1));
    EXPECT_FALSE(PointAtAngle(&p, 6000, 6000, -5.0, 900.0, 1));
    EXPECT_EQ(p.x, -1);
}

TEST(DiscGeometry, SectorBoundsTakeTheTopOfTheArc)
{
    RECT r;
    ASSERT_TRUE(GetSectorBounds(&r, 6000, 6000, 5000.0, 3000.0, 600.0, 600.0, 1));
    EXPECT_EQ(r.top, 1000);            // r1 at 900
    // r1 at the ends (cos 60 degrees x 5000, truncated toward zero)
    EXPECT_NEAR(r.left, 6000 - 2500, 1);
    EXPECT_NEAR(r.right, 6000 + 2500, 1);
    EXPECT_EQ(r.bottom, 6000 - 2598);  // r2 at the ends (sin 60 degrees x 3000)
}

TEST(DiscGeometry, SectorBoundsIgnorePointsThatCouldNotBePlaced)
{
    RECT r;
    // An inner radius of 0 places no inner points: the box is the outer arc alone.
    ASSERT_TRUE(GetSectorBounds(&r, 6000, 6000, 5000.0, 0.0, 600.0, 600.0, 1));
    EXPECT_EQ(r.top, 1000);
    EXPECT_EQ(r.bottom, 6000 - 4330);
    EXPECT_FALSE(GetSectorBounds(&r, 6000, 6000, 0.0, -10.0, 600.0, 600.0, 1));
    EXPECT_EQ(r.left, 6000);
    EXPECT_EQ(r.right, 6000);
}
