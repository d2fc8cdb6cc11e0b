// Where the kind buttons go: rows for five, six and seven buttons, three rows in a narrow and high
// view, and a scrolled strip when seven do not fit.
#include "kindview/KindViewFixture.h"

#include <set>

namespace {

// The height of a caption static in these cases; T, a button with its caption, is 170.
constexpr int kCaption = 20;
constexpr int kT = kCaption + 150;

struct PlaceCase {
    const char* name;
    int count, cx, cy;
    std::vector<std::pair<LONG, LONG>> expected;
    bool scrolling;
};

using Cells = std::vector<std::pair<LONG, LONG>>;

Cells Points(const KindButtonPlacement& p, int count)
{
    Cells cells;
    for (int i = 0; i < count; ++i)
        cells.emplace_back(p.topLeft[i].x, p.topLeft[i].y);
    return cells;
}

} // namespace

TEST(KindPlacementTest, RowsFollowTheNumberOfButtonsAndTheSpace)
{
    // 5 in 550 x 400: g = (376 - 340) / 3 = 12; rows at 36 and 218; gaps 66 and 5.
    // 6 in 700 x 480: g = (456 - 340) / 3 = 38; rows at 62 and 270; gap 43.
    // 7 in 800 x 480: gaps (800 - 704) / 5 = 19 and (800 - 528) / 4 = 68.
    // 7 in 700 x 600: three rows, gap 43, g = (576 - 510) / 4 = 16: rows 40, 226, 412.
    // 7 in 700 x 500: scrolled, rows with g = (476 - 340) / 3 = 45: 69 and 284.
    const PlaceCase cases[] = {
        {"five", 5, 550, 400, {{66, 36}, {308, 36}, {5, 218}, {186, 218}, {367, 218}}, false},
        {"six", 6, 700, 480, {{43, 62}, {262, 62}, {481, 62}, {43, 270}, {262, 270}, {481, 270}}, false},
        {"seven wide", 7, 800, 480,
         {{19, 62}, {214, 62}, {409, 62}, {604, 62}, {68, 270}, {312, 270}, {556, 270}}, false},
        {"seven narrow and high", 7, 700, 600,
         {{43, 40}, {262, 40}, {481, 40}, {481, 226}, {43, 226}, {262, 226}, {262, 412}}, false},
        {"seven narrow and low", 7, 700, 500,
         {{44, 69}, {264, 69}, {484, 69}, {704, 69}, {99, 284}, {374, 284}, {649, 284}}, true},
    };
    for (const PlaceCase& c : cases) {
        const KindButtonPlacement p = CChooseObjectView::PlaceButtons(c.count, c.cx, c.cy, c.cy, kCaption, 0);
        EXPECT_EQ(c.expected, Points(p, c.count)) << c.name;
        EXPECT_EQ(c.scrolling, p.scrolling != FALSE) << c.name;
    }
}

TEST(KindPlacementTest, ScrolledStripMovesWithTheScrollPosition)
{
    const KindButtonPlacement p = CChooseObjectView::PlaceButtons(7, 700, 483, 500, kCaption, 224);
    EXPECT_TRUE(p.scrolling);
    const int xs[] = {44, 264, 484, 704, 99, 374, 649};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(xs[i] - 224, p.topLeft[i].x) << i;
}

TEST(KindPlacementTest, ThreeRowsDependOnTheHeightWithoutTheScrollBar)
{
    // The client is lower by the bar while it shows; the rows must not flip back and forth.
    const KindButtonPlacement p = CChooseObjectView::PlaceButtons(7, 700, 522 - 17, 522, kCaption, 0);
    EXPECT_FALSE(p.scrolling);
}

class KindWindowLayoutTest : public KindViewTest {
protected:
    std::set<LONG> RowTops()
    {
        std::set<LONG> tops;
        for (int i = 0; i < view->GetVisibleCount(); ++i)
            tops.insert(ChildRectInParent(view->GetVisibleButton(i)->m_hWnd).top);
        return tops;
    }
};

TEST_F(KindWindowLayoutTest, SevenButtonsInANarrowViewTakeThreeRowsWhenHighAndScrollWhenLow)
{
    Make(kDiscLabel, {true, true}, 700, 600);
    EXPECT_EQ(7, view->GetVisibleCount());
    EXPECT_FALSE(view->IsScrolling());
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(3u, RowTops().size());
    // The seventh button sits alone in the middle column of the last row.
    const RECT last = ButtonRect(IDC_KIND_INLAY);
    const RECT first = ButtonRect(IDC_KIND_LIGHTSCRIBE);
    EXPECT_GT(last.top, first.top);
    EXPECT_EQ(ButtonRect(IDC_KIND_LABELFLASH).left, last.left);

    Resize(700, 500);
    EXPECT_TRUE(view->IsScrolling());
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(2u, RowTops().size());
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(view->m_hWnd, SB_HORZ, &info));
    EXPECT_EQ(0, info.nMin);
    EXPECT_EQ(923, info.nMax);
    EXPECT_EQ(700u, info.nPage);
    EXPECT_EQ(44, ButtonRect(IDC_KIND_LIGHTSCRIBE).left);
    EXPECT_EQ(704, ButtonRect(IDC_KIND_MINI_DISC_LABEL).left);

    // Scrolled to the end, the last button of the first row ends inside the view.
    view->SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    Pump(40);
    EXPECT_EQ(224, GetScrollPos(view->m_hWnd, SB_HORZ));
    EXPECT_EQ(704 - 224, ButtonRect(IDC_KIND_MINI_DISC_LABEL).left);
    view->SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    Pump(40);
    EXPECT_EQ(204, GetScrollPos(view->m_hWnd, SB_HORZ));
    EXPECT_EQ(44 - 204, ButtonRect(IDC_KIND_LIGHTSCRIBE).left);

    // High enough again: the bar goes and the rows come back, unscrolled.
    Resize(700, 600);
    EXPECT_FALSE(view->IsScrolling());
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(3u, RowTops().size());
    EXPECT_GE(ButtonRect(IDC_KIND_LIGHTSCRIBE).left, 0);
}

TEST_F(KindWindowLayoutTest, FiveButtonsNeverScroll)
{
    Make(kDiscLabel, {}, 560, 420);
    EXPECT_FALSE(view->IsScrolling());
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(2u, RowTops().size());
}

TEST_F(KindWindowLayoutTest, LargeInterfaceTakesTheLargePicturesAndScalesTheGrid)
{
    displayMode = 2;
    Make(kDiscLabel, {}, 1000, 800);
    for (int i = 0; i < view->GetVisibleCount(); ++i) {
        const RECT rc = ChildRectInParent(view->GetVisibleButton(i)->m_hWnd);
        EXPECT_EQ(264, rc.right - rc.left) << i;
        EXPECT_EQ(225, rc.bottom - rc.top) << i;
        EXPECT_GE(rc.top, 36) << "below the step caption";
    }
    EXPECT_EQ(36, ChildRectInParent(view->GetDlgItem(IDC_KIND_STEP_CAPTION)).bottom);
    EXPECT_EQ(2u, RowTops().size());
}
