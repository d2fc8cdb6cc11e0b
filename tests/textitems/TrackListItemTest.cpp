// Track-list items: shares over blocks, column rows, wrapping inside the rim, paragraphs, arcs.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/LabelLayout.h"
#include "engine/TrackListItem.h"
#include "interfaces/TitleHost.h"
#include "project/TrackInfo.h"
#include "textitems/LabelCanvas.h"

namespace {

// Checks how a track list is split over blocks, turned into rows and drawn as columns, a flowing
// paragraph or concentric arcs. TrackCanvas inserts hand-made items into a LabelCanvas layout; the
// test then gives the layout its tracks, draws, and looks at the cached rows, the item's box and
// the ink. Blocks depend on one another through the layout's block count, so adding or removing
// one changes what the others show. Draw also writes the box back and keeps rows for later, and
// several tests therefore draw twice or at a second scale to see that neither leaks into the next
// drawing.
const COLORREF kWhite = RGB(255, 255, 255);

// lstrcpynW cuts longer text to kTrackTextChars - 1 characters plus the terminator, so a long
// title cannot overrun its array.
TrackInfo Track(const std::wstring& title, const std::wstring& artist = L"", const std::wstring& length = L"")
{
    TrackInfo t = {};
    lstrcpynW(t.title, title.c_str(), kTrackTextChars);
    lstrcpynW(t.artist, artist.c_str(), kTrackTextChars);
    lstrcpynW(t.length, length.c_str(), kTrackTextChars);
    return t;
}

// Numbers the titles from 1, as the rows do. The length uses i % 10 to stay one digit: track 7
// gets 3:07 and track 10 gets 3:00.
TrackList Tracks(int n, const std::wstring& stem = L"Track")
{
    TrackList list;
    for (int i = 1; i <= n; ++i)
        list.push_back(Track(stem + L" " + std::to_wstring(i), L"Artist", L"3:0" + std::to_wstring(i % 10)));
    return list;
}

// A LabelCanvas that can add track-list items with a number and a title column. It sets up each
// item by hand, so a test can choose the block index, the box and the break rule freely.
class TrackCanvas : public LabelCanvas {
public:
    // The item goes to the layout through InsertItem and is not deleted here; the returned pointer
    // is for the test's use.
    CTrackListItem* Add(int block, RECT box, int points = 10, int breakRule = kBreakByRow)
    {
        auto* item = new CTrackListItem(layout.GetDefaultFaceName(), layout.GetTitleHostLibrary());
        item->SetLayout(&layout);
        // Ids start at 1000 and rise with each item, which keeps them distinct within one canvas.
        item->SetId(1000 + m_added++);
        item->SetBlockIndex(block);
        item->SetBoxes(box, kHostAlignLeft, kHostAlignTop);
        item->SetPath(0, kCurveStraight);
        item->SetRules(1, breakRule, 0);
        item->AddColumn(kColumnNumber, 500, 100, 0);
        item->AddColumn(kColumnTitle, 5000, 100, 0);
        layout.InsertItem(item, kTopZOrder);
        // The share of each block is worked out from this count, so it must follow every added
        // item.
        layout.SetTrackListBlockCount(m_added);
        // Comes after InsertItem, because the layout looks the item up by its id.
        SetPoints(item, points);
        return item;
    }
    void SetPoints(CTrackListItem* item, float points, COLORREF colour = RGB(0, 0, 0))
    {
        // Reads the current styles before changing size and face, so the rest of each block goes
        // back as it was.
        TitleStyleSet set = {};
        layout.GetItemStyles(item->GetId(), &set.border, &set.face, &set.font, &set.paragraph, &set.shadow);
        set.font.pointSize = points;
        set.face.enabled = TRUE;
        set.face.colour = colour;
        layout.SetItemStyles(item->GetId(), &set.border, &set.face, &set.font, &set.paragraph, &set.shadow);
    }

private:
    int m_added = 0;
};

TEST(TrackShare, BlocksTakeTheirSharesInOrder)
{
    struct Case {
        int tracks, blocks;
        // The remainder goes to the first blocks, one track each: 10 over 3 is 3 each with 1 left,
        // hence 4, 3, 3; 7 over 4 gives 2, 2, 2, 1.
        std::vector<int> counts;
    } cases[] = {
        {10, 3, {4, 3, 3}}, {2, 3, {1, 1, 0}}, {7, 4, {2, 2, 2, 1}}, {0, 2, {0, 0}}, {5, 1, {5}}, {1, 4, {1, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.tracks << " over " << k.blocks);
        int expectedFirst = 0;
        for (int b = 0; b < k.blocks; ++b) {
            int first = -1, count = -1;
            CTrackListItem::GetShare(k.tracks, k.blocks, b, &first, &count);
            EXPECT_EQ(count, k.counts[b]);
            // An empty block has no meaningful first track, so just its count is checked.
            if (count > 0) {
                EXPECT_EQ(first, expectedFirst);
            }
            expectedFirst += count;
        }
    }
    // A block beyond the count (a removed sibling not yet recounted) takes nothing.
    int first = 0, count = 5;
    // count starts at 5, so the 0 expected below must have been written by the call.
    CTrackListItem::GetShare(10, 2, 3, &first, &count);
    EXPECT_EQ(count, 0);
}

TEST(TrackColumns, TenTracksOverThreeBlocksGiveFourThreeAndThreeRows)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = Tracks(10);
    CTrackListItem* blocks[3] = {c.Add(0, {1500, 2000, 10500, 5000}), c.Add(1, {1500, 5000, 10500, 8000}),
                                 c.Add(2, {1500, 8000, 10500, 11000})};
    c.layout.SetTrackData(&tracks);
    const size_t expected[3] = {4, 3, 3};
    for (int b = 0; b < 3; ++b) {
        // 0 is the result of a normal drawing here; an item without tracks returns 1.
        EXPECT_EQ(blocks[b]->Draw(c.Dc()), 0);
        EXPECT_EQ(blocks[b]->GetCachedRows().size(), expected[b]);
    }
    // Each cell is preceded by a space and the number cell ends in one: " " + "1 " + " " + "Track
    // 1". Numbers run on through the blocks, so the second block begins at 5 after the first one's
    // four.
    EXPECT_EQ(blocks[0]->GetCachedRows()[0], L" 1  Track 1");
    EXPECT_EQ(blocks[1]->GetCachedRows()[0], L" 5  Track 5");
    EXPECT_EQ(blocks[2]->GetCachedRows()[2], L" 10  Track 10");
    // Drawing the blocks also clears the layout's dirty mark.
    EXPECT_EQ(c.layout.IsTrackListDirty(), 0);
    // Ten rows of ink in three bands.
    const RECT ink = c.Ink(kWhite);
    EXPECT_GT(ink.bottom - ink.top, static_cast<LONG>(5000 * c.Scale()));
}

TEST(TrackColumns, RemovingABlockHandsItsShareToTheOthers)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = Tracks(10);
    CTrackListItem* first = c.Add(0, {1500, 2000, 10500, 5000});
    CTrackListItem* middle = c.Add(1, {1500, 5000, 10500, 8000});
    CTrackListItem* last = c.Add(2, {1500, 8000, 10500, 11000});
    c.layout.SetTrackData(&tracks);
    // The count drops to two and the last block moves up to second place, so 10 tracks now split 5
    // and 5, and it starts at track 6.
    ASSERT_TRUE(c.layout.RemoveItem(middle->GetId()));
    first->Draw(c.Dc());
    last->Draw(c.Dc());
    ASSERT_EQ(first->GetCachedRows().size(), 5u);
    ASSERT_EQ(last->GetCachedRows().size(), 5u);
    EXPECT_EQ(last->GetCachedRows()[0], L" 6  Track 6");
    EXPECT_EQ(last->GetCachedRows()[4], L" 10  Track 10");
}

TEST(TrackColumns, IgnoreModesFitTheBlockBetweenRimAndHole)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    // The outer radius is 5900 and the hole's 2050. The box from 200 to 5800 crosses both: its
    // left corners lie outside the rim and its right edge inside the hole.
    c.layout.SetDiscRadii(5900, 2050);
    CTrackListItem* item = c.Add(0, {200, 1500, 5800, 10500});
    RECT bounds, fitted;
    item->GetBounds(&bounds, TRUE, FALSE);
    item->GetDrawRect(&fitted, TRUE, FALSE);
    // Before the boundary modes are set, the drawing rectangle is simply the item's bounds.
    EXPECT_TRUE(EqualRect(&bounds, &fitted));
    item->SetBoundaryModes(kEdgeIgnore, kEdgeIgnore);
    item->GetDrawRect(&fitted, TRUE, FALSE);
    // Left of the centre: the left edge moves in from the rim, the right edge out of the hole.
    EXPECT_GT(fitted.left, bounds.left);
    EXPECT_LT(fitted.right, bounds.right);
    const double s = c.Scale(), centre = 6000 * s;
    // The two left corners are the points of the box furthest from the centre, so testing them is
    // enough for the rim. Two pixels are allowed for rounding.
    EXPECT_LE(std::hypot(fitted.left - centre, fitted.top - centre), 5900 * s + 2);
    EXPECT_LE(std::hypot(fitted.left - centre, fitted.bottom - centre), 5900 * s + 2);
    // 6000 - 2050 = 3950 units is the left edge of the hole at centre height; no part of the box
    // may go beyond it.
    EXPECT_LE(fitted.right, static_cast<LONG>(centre - 2050 * s) + 2);
}

TEST(TrackColumns, NoTracksDrawNothing)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    CTrackListItem* item = c.Add(0, {1500, 2000, 10500, 5000});
    // Drawn once with no list given and once more with an empty one; both must return 1 and leave
    // no ink.
    EXPECT_EQ(item->Draw(c.Dc()), 1);
    const TrackList none;
    c.layout.SetTrackData(&none);
    EXPECT_EQ(item->Draw(c.Dc()), 1);
    const RECT ink = c.Ink(kWhite);
    EXPECT_TRUE(IsRectEmpty(&ink));
}

TEST(TrackColumns, NumberingOffLeavesOnlyTheNumberColumnsSpace)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = {Track(L"First"), Track(L"Second")};
    CTrackListItem* item = c.Add(0, {1500, 2000, 10500, 5000});
    c.layout.SetTrackData(&tracks);
    c.layout.SetTrackNumbering(0);
    item->Draw(c.Dc());
    ASSERT_EQ(item->GetCachedRows().size(), 2u);
    // The number cell is empty but the space before each cell remains, so two spaces stand before
    // the title.
    EXPECT_EQ(item->GetCachedRows()[0], L"  First");
}

TEST(TrackColumns, TwoWordsWiderThanTheBoxWrapIntoTwoLines)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = {Track(L"Wonderful Wonderful")};
    CTrackListItem* item = c.Add(0, {3000, 3000, 6000, 8000}, 12);
    c.layout.SetTrackData(&tracks);
    c.layout.SetTrackNumbering(0);
    item->Draw(c.Dc());
    ASSERT_EQ(item->GetCachedRows().size(), 2u);
    // The break keeps the space after the first word, and the continued line gets no cell spacing
    // in front, so joining the rows gives back the full text.
    EXPECT_EQ(item->GetCachedRows()[0], L"  Wonderful ");
    EXPECT_EQ(item->GetCachedRows()[1], L"Wonderful");
    // Two lines drawn: the box grew to two and a half lines.
    const double line = 12 * 2540.0 / 72;
    // 12 pt is 423 units, so two and a half lines are about 1058, with a tenth of a line either
    // way.
    EXPECT_NEAR(item->GetBox().bottom - item->GetBox().top, 2.5 * line, 0.1 * line);
}

TEST(TrackColumns, JapaneseTitleBreaksBetweenAnyTwoCharacters)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = {Track(L"\x65E5\x672C\x8A9E\x306E\x9577\x3044\x66F2\x306E\x540D\x524D\x3067\x3059"
                                    L"\x3068\x3066\x3082\x9577\x3044\x3067\x3059")};
    // The title has no spaces, so a word-based break would find no place to wrap it in a box 3000
    // units wide.
    CTrackListItem* item = c.Add(0, {3000, 3000, 6000, 9000}, 12);
    c.layout.SetTrackData(&tracks);
    c.layout.SetTrackNumbering(0);
    item->Draw(c.Dc());
    const auto& rows = item->GetCachedRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(IsCJKChar(rows[0].back()));
    EXPECT_TRUE(IsCJKChar(rows[1].front()));
    std::wstring joined;
    for (const auto& r : rows)
        joined += r;
    // The joined rows must equal the title after its two cell spaces: no character is lost or
    // doubled at a break.
    EXPECT_EQ(joined, std::wstring(L"  ") + tracks[0].title);
}

TEST(TrackColumns, IsCJKCharRanges)
{
    // The first and last code points of the three accepted ranges.
    for (wchar_t ch : {L'\x3040', L'\x30FF', L'\x4E00', L'\x9FFF', L'\xAC00', L'\xD7A3'})
        EXPECT_TRUE(IsCJKChar(ch)) << static_cast<int>(ch);
    // Neighbours one step outside those ranges, plus a plain letter and a space.
    for (wchar_t ch : {L'A', L' ', L'\x303F', L'\x3100', L'\x4DFF', L'\xA000', L'\xD7A4'})
        EXPECT_FALSE(IsCJKChar(ch)) << static_cast<int>(ch);
}

// The parameter is the horizontal alignment of the block.
class TrackWrap : public testing::TestWithParam<int> {};

TEST_P(TrackWrap, RowsStayInsideTheRim)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    TrackList tracks;
    for (int i = 1; i <= 24; ++i)
        tracks.push_back(Track(L"A rather long song title that needs wrapping number " + std::to_wstring(i)));
    CTrackListItem* item = c.Add(0, {0, 0, 12000, 12000}, 14);
    // Add always aligns left, so the box is set again with the alignment under test.
    item->SetBoxes({0, 0, 12000, 12000}, GetParam(), kHostAlignTop);
    item->SetBoundaryModes(0, kEdgeWrap);
    c.layout.SetTrackData(&tracks);
    item->Draw(c.Dc());
    LabelCanvas::Flush();
    // The disc's radius in pixels, which is also its centre on both axes. Pixels are judged at
    // their middle, x + 0.5, so one on the border is not pushed out by half a pixel.
    const double s = c.Scale(), R = 6000 * s;
    int inside = 0, outside = 0;
    const int page = c.layout.GetPageWidth();
    for (int y = 0; y < page; ++y)
        for (int x = 0; x < page; ++x) {
            if (c.At(x, y) == kWhite)
                continue;
            (std::hypot(x + 0.5 - R, y + 0.5 - R) <= R ? inside : outside) += 1;
        }
    // Guards the check below, which an empty canvas would pass as well.
    EXPECT_GT(inside, 20000);
    EXPECT_EQ(outside, 0);
    // The rows reach well into the lower half of the disc.
    const RECT ink = c.Ink(kWhite);
    EXPECT_GT(ink.bottom, static_cast<LONG>(1.5 * R));
    // More rows than tracks shows that titles really wrapped.
    EXPECT_GT(item->GetCachedRows().size(), tracks.size());
}

// Left and right alignment push the rows against opposite sides of the rim.
INSTANTIATE_TEST_SUITE_P(Alignments, TrackWrap, testing::Values(kHostAlignLeft, kHostAlignRight));

TEST(TrackColumns, RowsWrappedAtAnotherScaleAreNotReused)
{
    // A thumbnail rounds the box to whole pixels; rows wrapped there must not be drawn at page scale.
    for (int width = 2600; width <= 4400; width += 45) {
        SCOPED_TRACE(width);
        TrackCanvas c;
        ASSERT_TRUE(c.ok);
        const TrackList tracks = {Track(L"Wonderful Wonderful World")};
        const RECT box = {1049, 3000, 1049 + width, 9000};
        CTrackListItem* thumb = c.Add(0, box, 12);
        c.layout.SetTrackData(&tracks);
        const double base = c.layout.GetBaseScale();
        // At 0.01 a box 2600 units wide is about 26 pixels, so rounding can move a line break. The
        // widths go up in steps of 45 units to meet cases where the two scales disagree.
        c.layout.SetCurrentScale(0.01);
        thumb->Draw(c.Dc());
        c.layout.SetCurrentScale(base);
        // This second draw must wrap the text anew, although rows from the small drawing are
        // cached.
        thumb->Draw(c.Dc());

        // The reference: the same block drawn at page scale alone, with no earlier rows to reuse.
        TrackCanvas fresh;
        CTrackListItem* page = fresh.Add(0, box, 12);
        fresh.layout.SetTrackData(&tracks);
        page->Draw(fresh.Dc());
        EXPECT_EQ(thumb->GetCachedRows(), page->GetCachedRows());
    }
}

TEST(TrackColumns, DrawingAtAnotherScaleKeepsTheBlockInPlace)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = Tracks(3);
    // 1549 and 3049 do not fall on whole pixels at a scale of 0.01. A top of 3049 would come back
    // as about 3000 if it were written back from there.
    CTrackListItem* item = c.Add(0, {1549, 3049, 9000, 9000}, 12);
    c.layout.SetTrackData(&tracks);
    item->Draw(c.Dc());
    const RECT atPage = item->GetBox();
    const double base = c.layout.GetBaseScale();
    c.layout.SetCurrentScale(0.01);
    item->Draw(c.Dc());
    c.layout.SetCurrentScale(base);
    EXPECT_EQ(item->GetBox().top, atPage.top);
    // The bottom follows the drawn rows and may round differently, so two units are allowed; the
    // top must be exact.
    EXPECT_NEAR(item->GetBox().bottom, atPage.bottom, 2);
}

TEST(TrackColumns, RedrawsAtPageScaleLeaveTheBlockInPlace)
{
    // Every copy of a print and every page-size redraw writes the box back from pixels: the
    // block must not creep up by a pixel each time.
    for (int breakRule : {kBreakByRow, kBreakByNature}) {
        for (LONG top : {3000, 3049, 3400, 3450, 5123}) {
            SCOPED_TRACE(testing::Message() << "break " << breakRule << ", top " << top);
            TrackCanvas c;
            ASSERT_TRUE(c.ok);
            const TrackList tracks = Tracks(4);
            CTrackListItem* item = c.Add(0, {1500, top, 10500, top + 3000}, 10, breakRule);
            c.layout.SetTrackData(&tracks);
            item->Draw(c.Dc());
            // The ink after the first drawing is the reference for the redraws.
            const LONG inkTop = c.Ink(kWhite).top;
            // Twenty rounds let a drift of one pixel per drawing add up to something plain.
            for (int i = 0; i < 20; ++i) {
                // Without wiping, the old ink would hide a block that moved downwards.
                c.Fill(kWhite);
                item->Draw(c.Dc());
            }
            EXPECT_EQ(item->GetBox().top, top);
            EXPECT_EQ(c.Ink(kWhite).top, inkTop);
        }
    }
}

TEST(TrackParagraph, TracksFlowAsOneText)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = Tracks(8, L"Song");
    CTrackListItem* item = c.Add(0, {2000, 3000, 10000, 9000}, 12, kBreakByNature);
    c.layout.SetTrackData(&tracks);
    EXPECT_EQ(item->Draw(c.Dc()), 0);
    const double s = c.Scale();
    const RECT ink = c.Ink(kWhite);
    ASSERT_FALSE(IsRectEmpty(&ink));
    EXPECT_GE(ink.left, static_cast<LONG>(2000 * s) - 2);
    EXPECT_LE(ink.right, static_cast<LONG>(10000 * s) + 2);
    EXPECT_GE(ink.top, static_cast<LONG>(3000 * s) - 2);
    // "1 Song 1 2 Song 2 ..." in 8 cm lines: more than one line and fewer than eight.
    const double line = 12 * 2540.0 / 72;
    // Whole lines in the box height, cut downwards. With one row per track there would be eight,
    // so fewer shows that the tracks share lines.
    const int lines = static_cast<int>((item->GetBox().bottom - item->GetBox().top) / line);
    EXPECT_GE(lines, 2);
    EXPECT_LT(lines, 8);
}

TEST(TrackParagraph, WrappedParagraphStaysInsideTheRim)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = Tracks(30, L"Paragraph song with a long name");
    // The box begins below the centre, where the disc grows narrower with every line, so each line
    // needs its own width.
    CTrackListItem* item = c.Add(0, {0, 6500, 12000, 12000}, 12, kBreakByNature);
    item->SetBoundaryModes(0, kEdgeWrap);
    c.layout.SetTrackData(&tracks);
    item->Draw(c.Dc());
    LabelCanvas::Flush();
    const double R = 6000 * c.Scale();
    int outside = 0, inside = 0;
    const int page = c.layout.GetPageWidth();
    for (int y = 0; y < page; ++y)
        for (int x = 0; x < page; ++x)
            if (c.At(x, y) != kWhite)
                (std::hypot(x + 0.5 - R, y + 0.5 - R) <= R ? inside : outside) += 1;
    // Makes sure that there was ink to judge before none is demanded outside.
    EXPECT_GT(inside, 5000);
    EXPECT_EQ(outside, 0);
}

TEST(TrackArcs, OneTrackPerArcOnTheChosenSide)
{
    for (int position : {900, 2700}) {
        SCOPED_TRACE(position);
        TrackCanvas c;
        ASSERT_TRUE(c.ok);
        const TrackList tracks = Tracks(3, L"Arc");
        // For an arc the box is polar: 650 to 1150 are tenths of a degree centred on 900, and the
        // top, 5200, is the radius.
        CTrackListItem* item = c.Add(0, {650, 5200, 1150, 5600}, 12);
        item->SetPath(-1, kCurveArc);
        ASSERT_TRUE(item->SetArcPosition(position, 5200));
        c.layout.SetTrackData(&tracks);
        item->Draw(c.Dc());
        const double centre = 6000 * c.Scale();
        const RECT ink = c.Ink(kWhite);
        ASSERT_FALSE(IsRectEmpty(&ink));
        if (position == 900) {
            // Position 900 is the top of the disc and pixel y grows downwards, so all ink lies
            // above the centre.
            EXPECT_LT(ink.bottom, centre);
        } else {
            EXPECT_GT(ink.top, centre);
        }
        // Three rows inward from the radius: deeper than one line.
        const double line = 12 * 2540.0 / 72 * c.Scale();
        EXPECT_GT(ink.bottom - ink.top, 2 * line);
        int angle = 0, radius = 0;
        ASSERT_TRUE(item->GetArcPosition(&angle, &radius));
        EXPECT_EQ(radius, 5200);
    }
}

TEST(TrackArcs, TracksReadDownwardsInTheirOrderOnBothArcs)
{
    // Titles of very different lengths tell the rows apart: on the upper arc the first track
    // takes the outermost row, on the lower arc the last one, so both read top to bottom in
    // track order.
    TrackList tracks;
    // Lengths of 2, 8 and 21 characters. The same text spans a wider angle on an inner row, so the
    // titles differ enough for length to outweigh that.
    for (const wchar_t* title : {L"Ab", L"Abcdefgh", L"Abcdefghijklmnopqrstu"})
        tracks.push_back(Track(title));
    for (int position : {900, 2700}) {
        SCOPED_TRACE(position);
        TrackCanvas c;
        ASSERT_TRUE(c.ok);
        CTrackListItem* item = c.Add(0, {650, 5200, 1150, 5600}, 12);
        item->SetPath(-1, kCurveArc);
        ASSERT_TRUE(item->SetArcPosition(position, 5200));
        c.layout.SetTrackData(&tracks);
        item->Draw(c.Dc());
        LabelCanvas::Flush();
        const double s = c.Scale(), centre = 6000 * s, outer = 5200 * s;
        const double line = 12 * 2540.0 / 72 * s;
        // The angle each row spans, rows counted inward from the radius; pixels near a row's
        // border are left out.
        double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
        const RECT ink = c.Ink(kWhite);
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) {
                if (c.At(x, y) == kWhite)
                    continue;
                // Distance inwards from the radius in line heights: ink one and a half lines in
                // has depth 1.5 and belongs to row 1, the middle one.
                const double depth = (outer - std::hypot(x + 0.5 - centre, y + 0.5 - centre)) / line;
                const int row = static_cast<int>(std::floor(depth));
                // Keeps the middle 60 per cent of a row, so ink from a neighbouring row does not
                // widen the span.
                if (row < 0 || row > 2 || depth - row < 0.2 || depth - row > 0.8)
                    continue;
                // y is flipped so that angles run upwards as in mathematics. The jump of atan2 at
                // pi is on the left of the disc, away from the middle of both arcs.
                const double angle = std::atan2(centre - (y + 0.5), x + 0.5 - centre);
                low[row] = std::min(low[row], angle);
                high[row] = std::max(high[row], angle);
            }
        double span[3];
        for (int row = 0; row < 3; ++row) {
            ASSERT_LT(low[row], high[row]) << "row " << row << " drew nothing";
            span[row] = high[row] - low[row];
        }
        // Outermost row first: the upper arc from the shortest title, the lower one from the longest.
        if (position == 900) {
            // On the upper arc the first and shortest title is outermost, so the spans grow
            // inwards.
            EXPECT_LT(span[0], span[1]);
            EXPECT_LT(span[1], span[2]);
        } else {
            // On the lower arc the outermost row is the lowest on the page and holds the last,
            // longest title.
            EXPECT_GT(span[0], span[1]);
            EXPECT_GT(span[1], span[2]);
        }
    }
}

TEST(TrackArcs, RowsStopWhenTheRadiusIsUsedUp)
{
    TrackCanvas c;
    ASSERT_TRUE(c.ok);
    const TrackList tracks = Tracks(12, L"Arc");
    // 24 pt rows are 847 units high: one row fits inside a radius of 1200, the second does not.
    CTrackListItem* item = c.Add(0, {650, 1200, 1150, 1600}, 24);
    item->SetPath(-1, kCurveArc);
    item->SetArcPosition(900, 1200);
    c.layout.SetTrackData(&tracks);
    // Running out of room is not reported: the result is 0, as for a complete drawing.
    EXPECT_EQ(item->Draw(c.Dc()), 0);
    LabelCanvas::Flush();
    const double s = c.Scale(), centre = 6000 * s, r = 1200 * s;
    const RECT ink = c.Ink(kWhite);
    ASSERT_FALSE(IsRectEmpty(&ink));
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            if (c.At(x, y) != kWhite) {
                // After the first row 1200 - 847 = 353 units remain, too few for another. Rows
                // drawn past the centre or outwards would show up here.
                ASSERT_LE(std::hypot(x - centre, y - centre), r + 3) << x << "," << y;
            }
    const double line = 24 * 2540.0 / 72;
    // The box takes the height of the one row that was drawn, not of the twelve tracks.
    EXPECT_NEAR(item->GetBox().bottom - item->GetBox().top, line, 0.05 * line);
}

TEST(TrackColumnsTable, AddColumnHoldsAtMostFour)
{
    CTrackListItem item(L"Arial", nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(item.AddColumn(i, 100, 10, 0), i);
    // A fifth column is refused with -1, while the first four return their index.
    EXPECT_EQ(item.AddColumn(1, 100, 10, 0), -1);
    EXPECT_EQ(item.SetNumbering(0), 4);
    const TrackList tracks = {Track(L"T", L"A", L"4:33")};
    const TrackColumn* columns = item.GetTemplateColumns();
    // The printed number is the argument 7 and the track is chosen by the separate index 0, so a
    // later block can number its rows on from the one before.
    EXPECT_EQ(CTrackListItem::GetCellText(&columns[0], 7, &tracks, 0), L"7 ");
    EXPECT_EQ(CTrackListItem::GetCellText(&columns[1], 7, &tracks, 0), L"T");
    EXPECT_EQ(CTrackListItem::GetCellText(&columns[2], 7, &tracks, 0), L"A");
    EXPECT_EQ(CTrackListItem::GetCellText(&columns[3], 7, &tracks, 0), L"4:33");
    EXPECT_EQ(CTrackListItem::GetCellText(nullptr, 7, &tracks, 0), L"");
    // The list has one track, so index 5 is past its end and gives an empty cell, as a null column
    // does.
    EXPECT_EQ(CTrackListItem::GetCellText(&columns[1], 7, &tracks, 5), L"");
    // A real DC is passed, so the missing host is what keeps the item from drawing.
    HDC dc = CreateCompatibleDC(nullptr);
    item.SetTracks(&tracks);
    EXPECT_EQ(item.Draw(dc), 0);  // no host: nothing drawn
    DeleteDC(dc);
}

}  // namespace
