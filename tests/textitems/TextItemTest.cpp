// Straight and curved text items drawn through the real title host onto a label canvas.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>

#include "engine/LabelLayout.h"
#include "engine/TextItem.h"
#include "interfaces/TitleHost.h"
#include "textitems/LabelCanvas.h"

namespace {

// Draws text items on a white LabelCanvas and measures the pixels that are no longer white,
// comparing them with the disc geometry and with the box the item reports afterwards. Curved items
// use polar boxes: left and right are tenths of a degree, and top is the radius in layout units.
// Layout units are hundredths of a millimetre with the disc's centre at 6000, 6000, so pixel
// checks multiply by the canvas scale first. The tests add an item through the layout, fetch it by
// its id, draw, and then look at ink, box and hit box; a few work on a bare item to check state
// without drawing.
const COLORREF kWhite = RGB(255, 255, 255);

// Summary of one drawing. An upright L has its foot in the bottom fifth, so comparing the two
// widths tells which way up the text stands, without knowing its glyph shapes exactly.
struct InkStats {
    RECT box;
    double centroidX;
    int topRowsWidth;     // ink columns in the top fifth of the box
    int bottomRowsWidth;  // ink columns in the bottom fifth
};

// Walks the ink box column by column. Each non-white pixel weighs the same in the centroid,
// however pale its antialiasing, and a column counts at most once per fifth.
InkStats Stats(LabelCanvas& c)
{
    LabelCanvas::Flush();
    InkStats s = {c.Ink(kWhite), 0, 0, 0};
    double sum = 0, mass = 0;
    // A box under five rows high makes h / 5 zero, and both widths then stay 0.
    const int h = s.box.bottom - s.box.top;
    for (int x = s.box.left; x < s.box.right; ++x) {
        bool top = false, bottom = false;
        for (int y = s.box.top; y < s.box.bottom; ++y) {
            if (c.At(x, y) == kWhite)
                continue;
            sum += x, mass += 1;
            top |= y < s.box.top + h / 5;
            bottom |= y >= s.box.bottom - h / 5;
        }
        // The bool adds 1 for a column with ink in the top fifth.
        s.topRowsWidth += top;
        s.bottomRowsWidth += bottom;
    }
    // Without ink the mass is 0, and the centroid is reported as 0 instead of dividing by it.
    s.centroidX = mass > 0 ? sum / mass : 0;
    return s;
}

// Adds the item at 900, the top of the disc, and then moves it, so a position of 2700 is reached
// through SetArcPosition. A failed add is recorded but does not stop the helper.
int AddCurved(LabelCanvas& c, const wchar_t* text, int position, int radius, int points)
{
    EXPECT_TRUE(c.layout.AddCurvedTextItem(text, 900, radius, points));
    const int id = c.LastId();
    c.Text(id)->SetArcPosition(position, radius);
    return id;
}

TEST(CurvedText, PositionsBelowAndAboveTheCentreReadUpright)
{
    // "LW": the L shows which way up the text is, the wide W on the right that it reads left to right.
    for (int position : {900, 2700}) {
        SCOPED_TRACE(position);
        LabelCanvas c;
        ASSERT_TRUE(c.ok);
        const int id = AddCurved(c, L"LW", position, 4000, 36);
        c.Text(id)->Draw(c.Dc());
        const InkStats s = Stats(c);
        ASSERT_FALSE(IsRectEmpty(&s.box));
        const double centre = 6000 * c.Scale();
        if (position == 2700) {
            // Pixel y grows downwards, so text at 2700, the bottom of the disc, has its ink at
            // larger y than the centre.
            EXPECT_GT(s.box.top, centre);
        } else {
            EXPECT_LT(s.box.bottom, centre);
        }
        EXPECT_NEAR((s.box.left + s.box.right) / 2.0, centre, 0.1 * centre);
        EXPECT_GT(s.bottomRowsWidth, s.topRowsWidth) << "upright: the foot of the L is at the bottom";
        EXPECT_GT(s.centroidX, (s.box.left + s.box.right) / 2.0) << "the W follows the L to the right";
        int angle = 0, radius = 0;
        // Asked after Draw, which rewrites the box: the position that was set must survive that.
        ASSERT_TRUE(c.Text(id)->GetArcPosition(&angle, &radius));
        EXPECT_EQ(angle, position);
        EXPECT_EQ(radius, 4000);
    }
}

TEST(CurvedText, TextFollowsTheCircleAtItsRadius)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    const int id = AddCurved(c, L"AROUND THE RIM OF THE DISC", 900, 5000, 14);
    CTextItem* item = c.Text(id);
    item->Draw(c.Dc());
    LabelCanvas::Flush();
    const double s = c.Scale(), cx = 6000 * s, r = 5000 * s;
    // The box height is the thickness of the text band. Letters reach inwards from the radius, so
    // ink belongs between r - h and r, with two pixels allowed for antialiasing and rounding.
    const double h = (item->GetBox().bottom - item->GetBox().top) * s;
    int inside = 0, outside = 0;
    const RECT ink = c.Ink(kWhite);
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            if (c.At(x, y) == kWhite)
                continue;
            // cx serves for y as well, since the centre has the same coordinate on both axes.
            const double d = std::hypot(x - cx, y - cx);
            (d <= r + 2 && d >= r - h - 2 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
    // The band is re-centred on what was drawn and the hit box covers the ring sector.
    EXPECT_EQ((item->GetBox().left + item->GetBox().right) / 2, 900);
    EXPECT_GT(item->GetBox().right - item->GetBox().left, 500);
    // The point straight above the centre, half a letter height inside the radius, is in the
    // middle of the band.
    EXPECT_EQ(item->HitTest(static_cast<int>(cx), static_cast<int>(cx - r + h / 2)), id);
    // The disc's centre is far inside the ring and must miss, although a plain bounding circle
    // would contain it.
    EXPECT_EQ(item->HitTest(static_cast<int>(cx), static_cast<int>(cx)), -1);
    int angle = 0;
    item->GetArcPosition(&angle, nullptr);
    EXPECT_EQ(angle, 900);
}

TEST(CurvedText, LettersHaveTheirPhysicalSizeOnEveryKind)
{
    // 12 pt is 423 units high on the full disc, the mini disc and the inlay alike.
    for (int kind : {2, 3, 4}) {
        SCOPED_TRACE(kind);
        LabelCanvas c(kind);
        ASSERT_TRUE(c.ok);
        ASSERT_TRUE(c.layout.AddCurvedTextItem(L"Size", 900, 2500, 12));
        CTextItem* item = c.Text(c.LastId());
        item->Draw(c.Dc());
        // 12 / 72 inch times 2540 units is 423.3. The box is in layout units, so the same number
        // is expected whatever scale the kind uses.
        EXPECT_NEAR(item->GetBox().bottom - item->GetBox().top, 423, 15);
    }
}

TEST(CurvedText, NeverDrawnTextIsNeverHit)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    const int id = AddCurved(c, L"Title", 900, 3650, 12);
    const double s = c.Scale();
    // 6000 - 3650 = 2350 puts the point on the text's radius straight above the centre. It still
    // misses because the item has no hit area before its first Draw.
    EXPECT_EQ(c.Text(id)->HitTest(static_cast<int>(6000 * s), static_cast<int>(2350 * s)), -1);
}

TEST(CurvedText, LettersTallerThanTheRadiusDrawNothing)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    // 72 pt letters are 2540 units high: no room on a circle of radius 300.
    const int id = AddCurved(c, L"BIG", 900, 300, 72);
    CTextItem* item = c.Text(id);
    // A copy, because Draw may rewrite the item's own box and the comparison below needs the old
    // values.
    const RECT before = item->GetBox();
    EXPECT_EQ(item->Draw(c.Dc()), 0);
    const RECT ink = c.Ink(kWhite);
    EXPECT_TRUE(IsRectEmpty(&ink));
    EXPECT_TRUE(EqualRect(&before, &item->GetBox()));
    // A refused draw leaves the hit box empty, so text that is not visible cannot be picked.
    EXPECT_TRUE(IsRectEmpty(&item->GetHitBox()));
}

TEST(CurvedText, WideLettersOnASmallCircleStayFinite)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    // A 40 pt W is wider than the room left inside a radius of 1600: the angle is capped.
    const int id = AddCurved(c, L"WWW", 900, 1600, 40);
    CTextItem* item = c.Text(id);
    item->Draw(c.Dc());
    const RECT box = item->GetBox();
    // 1800 is half a turn, so the band may reach at most half a turn to either side of its centre
    // at 900. A 40 pt letter is 1411 units high, which leaves about 189 units of radius at its
    // inner edge.
    EXPECT_GE(box.left, 900 - 1800);
    EXPECT_LE(box.right, 900 + 1800);
    EXPECT_LE(box.right - box.left, 3600);
    EXPECT_GT(box.bottom, box.top);
    const RECT hit = item->GetHitBox();
    // The page ends near 12000, so a bound of 20000 catches coordinates that ran away because of a
    // broken angle.
    EXPECT_LT(std::abs(hit.left), 20000);
    EXPECT_LT(std::abs(hit.bottom), 20000);
}

TEST(CurvedText, MoreThanAFullTurnGivesABandOf3600)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    const int id = AddCurved(c, L"A very long text that goes all the way around the small circle and more", 900, 1500, 12);
    c.Text(id)->Draw(c.Dc());
    // The circle is about 9425 units round and the text needs more, so the width stops at one full
    // turn, 3600.
    EXPECT_EQ(c.Text(id)->GetBox().right - c.Text(id)->GetBox().left, 3600);
}

TEST(CurvedText, ArcPositionTable)
{
    // The box centre is 1800 - angle on the upper half and angle - 1800 on the lower one. So 900
    // gives 900, or 650 to 1150 at a width of 500; 0 gives 1800; and 1801 gives 1, or -249 to 251.
    // The switch comes just after 1800, which still counts as upper.
    struct Case {
        int angle, radius, left, right, rotation;
    } cases[] = {
        {2700, 3000, 650, 1150, 180},
        {1800, 3650, -250, 250, 0},
        {900, 4000, 650, 1150, 0},
        {1801, 4000, -249, 251, 180},
        {0, 4000, 1550, 2050, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        CTextItem item(L"Arial", nullptr);
        // The item is made an arc first, since a straight one refuses SetArcPosition, as checked
        // at the end.
        item.SetText(L"x", 0, kCurveArc);
        item.SetRect({650, 3650, 1150, 4650});
        ASSERT_TRUE(item.SetArcPosition(k.angle, k.radius));
        EXPECT_EQ(item.GetBox().left, k.left);
        EXPECT_EQ(item.GetBox().right, k.right);
        EXPECT_EQ(item.GetBox().top, k.radius);
        // The radius replaces the top and the bottom moves along, so the height of 1000 given in
        // SetRect is kept.
        EXPECT_EQ(item.GetBox().bottom - item.GetBox().top, 1000);
        // 900 and 2700 share the box centre 900. The rotation of 0 or 180 is what lets
        // GetArcPosition tell them apart.
        EXPECT_EQ(item.GetRotation(), k.rotation);
        int angle = -1;
        ASSERT_TRUE(item.GetArcPosition(&angle, nullptr));
        EXPECT_EQ(angle, k.angle);
    }
    CTextItem straight(L"Arial", nullptr);
    straight.SetText(L"x", 0, kCurveStraight);
    EXPECT_FALSE(straight.SetArcPosition(900, 3000));
    EXPECT_FALSE(straight.GetArcPosition(nullptr, nullptr));
}

TEST(CurvedText, GlyphMarginGrowsWithTheEffectsAndTheSize)
{
    ItemStyleBlocks blocks = {};
    TitleFontStyle font = {};
    font.pointSize = 18;
    font.italic = TRUE;
    memcpy(blocks.c, &font, sizeof font);
    EXPECT_FLOAT_EQ(CurvedGlyphMargin(blocks), 20.0f);
    font.pointSize = 36;
    // The blocks hold a copy of the style, so a changed size counts after it is copied in again.
    // Doubling 18 pt to 36 pt doubles the italic margin from 20 to 40.
    memcpy(blocks.c, &font, sizeof font);
    EXPECT_FLOAT_EQ(CurvedGlyphMargin(blocks), 40.0f);
    TitleShadowStyle shadow = {};
    shadow.enabled = TRUE;
    memcpy(blocks.e, &shadow, sizeof shadow);
    TitleBorderStyle border = {};
    border.enabled = TRUE;
    memcpy(blocks.a, &border, sizeof border);
    font.bold = TRUE;
    font.pointSize = 12;
    memcpy(blocks.c, &font, sizeof font);
    // Shadow, border, bold and italic together need 60 at 12 pt, more than italic alone at three
    // times the size.
    EXPECT_FLOAT_EQ(CurvedGlyphMargin(blocks), 60.0f);
}

TEST(CurvedText, GlyphAngleIsClampedAndNeverNaN)
{
    // The sine is the first argument over the difference of the other two: 50 / (110 - 10) = 0.5,
    // which is 30 degrees.
    EXPECT_NEAR(GlyphAngle(50, 10, 110), 30.0, 1e-4);
    // 500 / 100 would be 5, outside the domain of asin, and is cut to 1. The factor is a rounded
    // 180 / pi, so the result is a hair under 90 and is compared through the same factor.
    EXPECT_DOUBLE_EQ(GlyphAngle(500, 10, 110), std::asin(1.0) * 57.2957763671875);
    // No radius left, or a negative one, gives 0 instead of a division by zero or a negative
    // angle.
    EXPECT_EQ(GlyphAngle(5, 100, 100), 0.0);
    EXPECT_EQ(GlyphAngle(5, 200, 100), 0.0);
}

// One rotation and alignment with the place where the ink should land; tall says that the ink must
// be higher than wide.
struct StraightCase {
    int rotation;
    int align;
    // Expected ink centre as a fraction of the box (x, y); -1 = not checked.
    double fx, fy;
    bool tall;
};

class StraightText : public testing::TestWithParam<StraightCase> {};

TEST_P(StraightText, PlacedByRotationAndAlignment)
{
    const StraightCase k = GetParam();
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    const bool vertical = k.rotation == 90 || k.rotation == 270 || k.rotation == -90 || k.rotation == -270;
    // The long side of 10000 units follows the reading direction, so left, centre and right end up
    // clearly apart, while the 2000-unit side shows the placement across the text.
    RECT box = vertical ? RECT{5000, 1000, 7000, 11000} : RECT{1000, 5000, 11000, 7000};
    ASSERT_TRUE(c.layout.AddTextItem(L"Side", &box, 20));
    const int id = c.LastId();
    ASSERT_TRUE(c.SetColours(id, RGB(0, 0, 0), FALSE, 0, FALSE, 0, k.align));
    // A null text and a mode of -1 keep what the item has; just the rotation changes.
    c.Text(id)->SetText(nullptr, k.rotation, -1);
    EXPECT_EQ(c.Text(id)->Draw(c.Dc()), 1);
    RECT bounds;
    // These bounds are in pixels, ready to compare with the ink.
    c.Text(id)->GetBounds(&bounds, TRUE);
    LabelCanvas::Flush();
    const RECT ink = c.Ink(kWhite);
    ASSERT_FALSE(IsRectEmpty(&ink));
    EXPECT_GE(ink.left, bounds.left);
    EXPECT_GE(ink.top, bounds.top);
    EXPECT_LE(ink.right, bounds.right);
    EXPECT_LE(ink.bottom, bounds.bottom);
    const double w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (k.fx >= 0) {
        // Fractions make one table serve both box shapes: 0.5 is the middle, and 0.95 means that
        // the short word sits against the right or bottom edge.
        EXPECT_NEAR(((ink.left + ink.right) / 2.0 - bounds.left) / w, k.fx, 0.08);
    }
    if (k.fy >= 0) {
        EXPECT_NEAR(((ink.top + ink.bottom) / 2.0 - bounds.top) / h, k.fy, 0.08);
    }
    if (k.tall) {
        EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
    } else {
        EXPECT_GT(ink.right - ink.left, ink.bottom - ink.top);
    }
}

// At 90 left-aligned text starts at the top of the box (y 0.03), at 270 at the bottom (0.97).
// Negative turns equal their positive partners: -270 behaves like 90, -90 like 270 and -180 like
// 180. That is why right-aligned text at -90 also ends at the top.
INSTANTIATE_TEST_SUITE_P(
    Rotations, StraightText,
    testing::Values(StraightCase{0, kHostAlignLeft, 0.05, 0.5, false}, StraightCase{0, kHostAlignCentre, 0.5, 0.5, false},
                    StraightCase{0, kHostAlignRight, 0.95, 0.5, false}, StraightCase{90, kHostAlignLeft, 0.82, 0.03, true},
                    StraightCase{90, kHostAlignCentre, 0.82, 0.5, true}, StraightCase{-270, kHostAlignRight, 0.82, 0.97, true},
                    StraightCase{270, kHostAlignLeft, 0.18, 0.97, true},
                    // Centred at 270 is centred, not placed like left-aligned text.
                    StraightCase{270, kHostAlignCentre, 0.18, 0.5, true}, StraightCase{-90, kHostAlignRight, 0.18, 0.03, true},
                    // Upside down: placed by the alignment like the other quarter turns.
                    StraightCase{180, kHostAlignCentre, 0.5, 0.5, false}, StraightCase{180, kHostAlignLeft, 0.95, 0.5, false},
                    StraightCase{-180, kHostAlignRight, 0.05, 0.5, false}));

TEST(StraightTextDrawing, UpsideDownTextIsTurned)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    RECT box = {1000, 5000, 11000, 7000};
    ASSERT_TRUE(c.layout.AddTextItem(L"L", &box, 40));
    const int id = c.LastId();
    c.Text(id)->Draw(c.Dc());
    const InkStats upright = Stats(c);
    // The first drawing has to go, or its ink would be measured together with the turned one.
    c.Fill(kWhite);
    c.Text(id)->SetText(nullptr, 180, -1);
    c.Text(id)->Draw(c.Dc());
    const InkStats turned = Stats(c);
    EXPECT_GT(upright.bottomRowsWidth, upright.topRowsWidth);
    EXPECT_GT(turned.topRowsWidth, turned.bottomRowsWidth);
}

TEST(StraightTextDrawing, SpiralAndUnknownModesDrawNothing)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    RECT box = {1000, 5000, 11000, 7000};
    ASSERT_TRUE(c.layout.AddTextItem(L"Spiral", &box, 20));
    for (int mode : {static_cast<int>(kCurveSpiral), 0, 7}) {
        // Here -1 in the rotation's place keeps the rotation while the mode changes.
        c.Text(c.LastId())->SetText(nullptr, -1, mode);
        EXPECT_EQ(c.Text(c.LastId())->Draw(c.Dc()), 0);
    }
    // One look after the loop covers the three modes, since the canvas is not wiped in between.
    const RECT ink = c.Ink(kWhite);
    EXPECT_TRUE(IsRectEmpty(&ink));
}

TEST(StraightTextDrawing, EmptyTextAndEmptyBoxDrawNothing)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    RECT empty = {3000, 3000, 3000, 3000};
    ASSERT_TRUE(c.layout.AddTextItem(L"Nothing", &empty, 20));
    // A box without area returns 1 and an empty text below returns 0. Neither leaves ink, so the
    // return value alone does not tell whether something was drawn.
    EXPECT_EQ(c.Text(c.LastId())->Draw(c.Dc()), 1);
    RECT box = {1000, 5000, 11000, 7000};
    ASSERT_TRUE(c.layout.AddTextItem(L"", &box, 20));
    EXPECT_EQ(c.Text(c.LastId())->Draw(c.Dc()), 0);
    const RECT ink = c.Ink(kWhite);
    EXPECT_TRUE(IsRectEmpty(&ink));
}

TEST(TextStyles, SetStylesTakesOnlyTheListedValues)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    RECT box = {1000, 5000, 11000, 7000};
    ASSERT_TRUE(c.layout.AddTextItem(L"Styles", &box, 20));
    CTextItem* item = c.Text(c.LastId());
    // Holds the item's own values, against which the fields that SetStyles passes over are
    // compared.
    TitleStyleSet before = {};
    item->GetStyles(&before.border, &before.face, &before.font, &before.paragraph, &before.shadow);

    // Each block also carries values that must not get through, such as a shadow offset of 55,
    // underline and strikeout.
    TitleStyleSet in = {};
    in.border = {TRUE, 77, RGB(1, 2, 3), 0, {9, 9, 9}};
    in.face = {TRUE, RGB(4, 5, 6), 0, 33, {9, 9}};
    lstrcpyW(in.font.face, L"Liberation Serif");
    in.font.pointSize = 31.5f;
    in.font.bold = TRUE;
    in.font.italic = TRUE;
    in.font.underline = TRUE;
    in.font.strikeout = TRUE;
    in.paragraph.horizontalAlign = kHostAlignRight;
    in.paragraph.verticalAlign = kHostAlignBottom;
    in.shadow.enabled = TRUE;
    in.shadow.colour = RGB(7, 8, 9);
    in.shadow.offsetX = 55;
    item->SetStyles(&in.border, &in.face, &in.font, &in.paragraph, &in.shadow);

    TitleStyleSet out = {};
    item->GetStyles(&out.border, &out.face, &out.font, &out.paragraph, &out.shadow);
    EXPECT_TRUE(out.border.enabled);
    EXPECT_EQ(out.border.colour, RGB(1, 2, 3));
    EXPECT_EQ(out.border.colourCopy, RGB(1, 2, 3));
    EXPECT_EQ(out.border.width, before.border.width);
    EXPECT_EQ(out.face.colour, RGB(4, 5, 6));
    EXPECT_EQ(out.face.colourCopy, RGB(4, 5, 6));
    EXPECT_EQ(out.face.opacity, before.face.opacity);
    EXPECT_STREQ(out.font.face, L"Liberation Serif");
    EXPECT_FLOAT_EQ(out.font.pointSize, 31.5f);
    EXPECT_TRUE(out.font.bold);
    EXPECT_TRUE(out.font.italic);
    EXPECT_FALSE(out.font.underline);
    EXPECT_FALSE(out.font.strikeout);
    EXPECT_EQ(out.paragraph.horizontalAlign, kHostAlignRight);
    EXPECT_EQ(out.paragraph.verticalAlign, before.paragraph.verticalAlign);
    EXPECT_TRUE(out.shadow.enabled);
    // The caller sets enabled and colour and leaves the copies at zero, so the item must fill the
    // copies itself.
    EXPECT_TRUE(out.shadow.enabledCopy);
    EXPECT_EQ(out.shadow.colourCopy, RGB(7, 8, 9));
    EXPECT_EQ(out.shadow.offsetX, before.shadow.offsetX);
}

TEST(TextWithoutHost, ItemWithoutLibraryDrawsNothing)
{
    CTextItem item(nullptr, nullptr);
    EXPECT_EQ(item.GetHost(), nullptr);
    item.SetText(L"Hello", 0, kCurveStraight);
    item.SetRect({0, 0, 100, 100});
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(item.Draw(dc), 0);
    // The arc path is tried as well, because it must also cope with a missing host.
    item.SetText(nullptr, 0, kCurveArc);
    EXPECT_EQ(item.Draw(dc), 0);
    DeleteDC(dc);
    TitleStyleSet set;
    // Filled with a nonzero pattern, so the zeros read back show that GetStyles wrote them even
    // though there is no host.
    memset(&set, 0xAB, sizeof set);
    item.GetStyles(&set.border, &set.face, &set.font, &set.paragraph, &set.shadow);
    EXPECT_EQ(set.font.pointSize, 0.0f);
    EXPECT_EQ(set.face.enabled, 0);
}

}  // namespace
