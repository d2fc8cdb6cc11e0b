/*
 * Puts a rotate tracker on a page, then checks the whole-pixel frame, hit codes, angle and drawn
 * pixels it produces. Every test starts from PageTracker, so the expected numbers follow from an
 * 800 by 600 page. Movements are given as old position minus new, so a negative x moves things
 * right. Calls build on earlier ones: MoveHandle ends a drag by pulling stray edges back onto the
 * page, and Draw stores the zoom that later hit tests use.
 */
#include <gtest/gtest.h>

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "views/RotateTracker.h"

namespace {

RECT FrameOf(const CRotateTracker& tracker)
{
    RECT rect;
    tracker.GetRect(&rect);
    return rect;
}

// Right and bottom name the last pixel inside the frame, so on a page 800 wide the largest right
// is 799.
void ExpectFrame(const CRotateTracker& tracker, int l, int t, int r, int b)
{
    const RECT f = FrameOf(tracker);
    EXPECT_EQ(l, f.left);
    EXPECT_EQ(t, f.top);
    EXPECT_EQ(r, f.right);
    EXPECT_EQ(b, f.bottom);
}

CRotateTracker PageTracker()
{
    CRotateTracker tracker;
    // gtest's ASSERT macros need a void function, so a refused size is only recorded here and the
    // caller carries on.
    EXPECT_TRUE(tracker.SetBounds(800, 600, -1.0));
    return tracker;
}

} // namespace

TEST(RotateTracker, BoundsCentreAFrameAndRaiseTheRotationPoint)
{
    CRotateTracker tracker = PageTracker();
    ExpectFrame(tracker, 225, 125, 574, 474);
    POINT rotation;
    tracker.GetRotationPoint(&rotation);
    EXPECT_EQ(399, rotation.x);
    EXPECT_EQ(169, rotation.y);
    EXPECT_FALSE(tracker.SetBounds(-1, 600, -1.0));
    EXPECT_FALSE(tracker.SetBounds(800, 0, -1.0));
}

TEST(RotateTracker, HitCodes)
{
    CRotateTracker tracker = PageTracker();
    // Code 0 is the top left handle, 2 the bottom right, 4 to 7 the top, right, bottom and left
    // sides, 9 the inside and -1 a miss. The frame line itself counts as outside unless the grip
    // catches it: at x 312 with grip 0, y 125 misses and y 126 gives 9, but grip 2 turns y 126
    // into 4.
    struct Case {
        int x, y, grip, expected;
    } cases[] = {
        {229, 129, 2, 0},     // within 5 of handle 0
        {574, 474, 2, 2},     // handle 2
        {399, 474, 2, 6},     // handle 6 (bottom middle)
        {312, 126, 2, 4},     // top edge between two handles
        {225, 300, 2, 7},     // left edge
        {574, 300, 2, 5},     // right edge
        {312, 125, 0, -1},    // on the top line without edge grip
        {312, 126, 0, 9},     // just inside
        {225, 200, 0, -1},    // exactly on the left line: outside
        {400, 300, 0, 9},     // centre
        {100, 100, 2, -1},    // far outside
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tracker.SetEdgeGrip(c.grip));
        EXPECT_EQ(c.expected, tracker.HitTest(c.x, c.y)) << c.x << "," << c.y << " grip " << c.grip;
    }
    EXPECT_FALSE(tracker.SetEdgeGrip(11));
    EXPECT_FALSE(tracker.SetHandleSize(0));
}

TEST(RotateTracker, ZoomOfTheLastDrawingNarrowsTheTolerance)
{
    CRotateTracker tracker = PageTracker();
    tracker.SetEdgeGrip(0);
    EXPECT_EQ(0, tracker.HitTest(228, 128));
    CScopedMemDC dc(CreateCompatibleDC(nullptr));
    CScopedBitmap bitmap(CreateDIB32(dc, 64, 64));
    // Locals are destroyed in reverse order, so the selection ends before the bitmap goes; GDI
    // does not delete a bitmap that is still selected into a DC.
    CScopedSelect select(dc, bitmap);
    tracker.Draw(dc, 0, 0, 200, 0, 0, 64, 64);
    EXPECT_DOUBLE_EQ(2.0, tracker.GetZoomFactor());
    // Tolerance 5 / 2 = 2: one pixel off still hits, three do not.
    EXPECT_EQ(0, tracker.HitTest(226, 126));
    EXPECT_EQ(9, tracker.HitTest(228, 128));
}

TEST(RotateTracker, OffsetKeepsTheFrameInThePage)
{
    CRotateTracker tracker = PageTracker();
    ASSERT_TRUE(tracker.SetRect(5, 100, 105, 200));
    // 5 - 10 would put left at -5, so the whole frame is shifted back to 0 and keeps its width of
    // 100.
    tracker.Offset(10.0, 0.0);
    ExpectFrame(tracker, 0, 100, 100, 200);
    tracker.Offset(-1000.0, -20.0);
    ExpectFrame(tracker, 699, 120, 799, 220);
    tracker.Offset(0.0, -1000.0);
    ExpectFrame(tracker, 699, 499, 799, 599);
}

TEST(RotateTracker, FreeDragMovesOnlyTheHandlesEdges)
{
    CRotateTracker tracker = PageTracker();
    tracker.SetRect(100, 100, 300, 200);
    // Handle 5 is the right edge, so only x counts: 300 + 30 = 330, and the -40 is ignored.
    tracker.DragHandle(-30.0, -40.0, 5);
    ExpectFrame(tracker, 100, 100, 330, 200);
    // Fractions of a movement are dropped, not rounded: 10.7 and 10.2 both move their edge by 10.
    tracker.DragHandle(10.7, 10.2, 0);
    ExpectFrame(tracker, 90, 90, 330, 200);
    EXPECT_FALSE(tracker.DragHandle(1.0, 1.0, 8));
    // The end of the drag clamps an edge pushed past the page.
    tracker.SetRect(100, 100, 300, 200);
    tracker.DragHandle(-600.0, 0.0, 5);
    tracker.MoveHandle(5, 0);
    ExpectFrame(tracker, 100, 100, 799, 200);
}

TEST(RotateTracker, FixedRatioCornerDragFollowsTheWidth)
{
    CRotateTracker tracker = PageTracker();
    tracker.SetAspectRatio(0.5);
    tracker.SetRect(100, 100, 300, 200);
    // The ratio is height over width: 220 wide gives 220 * 0.5 = 110 high, so bottom becomes 210.
    tracker.DragHandle(-20.0, 0.0, 2);
    ExpectFrame(tracker, 100, 100, 320, 210);
    // Edge handles of a fixed ratio narrow the other axis around its middle.
    tracker.SetRect(100, 100, 299, 199);
    tracker.DragHandle(0.0, 50.0, 6);
    ExpectFrame(tracker, 150, 100, 249, 149);
}

TEST(RotateTracker, ResizeAboutCentreKeepsTheCentre)
{
    CRotateTracker tracker = PageTracker();
    tracker.SetResizeAboutCentre(TRUE);
    tracker.SetRect(100, 100, 200, 200);
    // The pull of 10 is shared by both sides: left goes out by 5 and right by 6, which holds the
    // middle to within half a pixel.
    tracker.DragHandle(-10.0, 0.0, 5);
    ExpectFrame(tracker, 95, 100, 206, 200);
}

TEST(RotateTracker, CircleAndRotationHandleMakeACentredSquare)
{
    for (int which = 0; which < 2; ++which) {
        CRotateTracker tracker = PageTracker();
        if (which == 0)
            tracker.SetCircle(TRUE);
        else
            tracker.SetRotationHandle(TRUE);
        ExpectFrame(tracker, 200, 100, 599, 499);
        EXPECT_DOUBLE_EQ(1.0, tracker.GetAspectRatio());
    }
}

TEST(RotateTracker, FixedRatioEndOfDragRestoresTheRatioInsideThePage)
{
    CRotateTracker tracker = PageTracker();
    tracker.SetAspectRatio(1.0);
    tracker.SetRect(500, 100, 899, 499);
    // Right is cut from 899 to 799, leaving 300 pixels, and ratio 1.0 then brings the height down
    // to 300 as well.
    tracker.MoveHandle(2, 0);
    ExpectFrame(tracker, 500, 100, 799, 399);
    // A frame inside the page is left alone whatever its shape.
    tracker.SetRect(10, 10, 110, 60);
    tracker.MoveHandle(2, 0);
    ExpectFrame(tracker, 10, 10, 110, 60);
}

TEST(RotateTracker, RotationHandleTurnsTowardsTheMouse)
{
    CRotateTracker tracker = PageTracker();
    EXPECT_FALSE(tracker.RotateTo(1.0, 1.0));
    tracker.SetRotationHandle(TRUE);
    POINT rotation;
    tracker.GetRotationPoint(&rotation);
    EXPECT_EQ(399, rotation.x);
    EXPECT_EQ(150, rotation.y);
    EXPECT_EQ(8, tracker.HitTest(399, 150));
    // Mouse moved to the right of the centre: the handle points right (angle 0).
    ASSERT_TRUE(tracker.RotateTo(-100.0, -149.0));
    EXPECT_NEAR(0.0, tracker.GetAngle(), 1e-9);
    tracker.GetRotationPoint(&rotation);
    EXPECT_EQ(548, rotation.x);
    EXPECT_EQ(299, rotation.y);
}

TEST(RotateTracker, DrawsFrameAndHandlesInTheFrameColour)
{
    CRotateTracker tracker = PageTracker();
    tracker.SetRect(20, 20, 120, 80);
    CScopedMemDC dc(CreateCompatibleDC(nullptr));
    void* bits = nullptr;
    CScopedBitmap bitmap(CreateDIB32(dc, 200, 120, &bits));
    CScopedSelect select(dc, bitmap);
    RECT all = {0, 0, 200, 120};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ penBefore = GetCurrentObject(dc, OBJ_PEN);
    // The origin of 10, 10 is subtracted, so the frame from 20, 20 to 120, 80 appears at 10, 10 to
    // 110, 70.
    tracker.Draw(dc, 10, 10, 100, 0, 0, 200, 120);
    EXPECT_EQ(penBefore, GetCurrentObject(dc, OBJ_PEN));
    // The mask drops the fourth byte of each 32-bit pixel, which holds no colour.
    auto pixel = [&](int x, int y) { return static_cast<DWORD*>(bits)[y * 200 + x] & 0xFFFFFF; };
    // COLORREF 0xC80000 is blue 0xC8; a 2-pixel pen may fall either side of the line.
    auto blueNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(x + dx, y + dy) == 0x0000C8u)
                    return true;
        return false;
    };
    // The frame lies 10 pixels up and left of its canvas place.
    EXPECT_TRUE(blueNear(40, 10)) << "top edge";
    EXPECT_TRUE(blueNear(110, 60)) << "right edge";
    EXPECT_TRUE(blueNear(5, 12)) << "left side of handle 0";
    EXPECT_EQ(0xFFFFFFu, pixel(60, 40)) << "inside stays";
    EXPECT_EQ(0xFFFFFFu, pixel(150, 100)) << "outside stays";
}
