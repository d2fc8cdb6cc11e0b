// The label layout model: set-up, item list and z-order, ids, view mappings and edits by id.
#include <gtest/gtest.h>

#include <vector>

#include "engine/DiscGeometry.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/TextItem.h"
#include "fixtures/EngineTestSupport.h"

namespace {

// Starts each test with an empty disc label layout that has a canvas. The disc is 12000 units wide
// with its centre at (6000, 6000), which many of the numbers below rely on.
class LabelLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dc = CreateCompatibleDC(nullptr);
        layout.SetLabelKind(kDiscLabel);
        // Has to come before Create, which returns E_HANDLE when the canvas has no size.
        ASSERT_EQ(layout.InitPageSize(), S_OK);
        ASSERT_EQ(layout.Create(m_dc, layout.GetPageWidth(), layout.GetPageHeight(), kDiscLabel), S_OK);
        picture = folder.File(L"square.bmp");
        ASSERT_TRUE(WriteSolidBmp(picture, 20, 20, RGB(200, 0, 0)));
    }
    void TearDown() override { DeleteDC(m_dc); }

    // Each call takes the next id, so after a reset the texts are numbered 0, 1, 2 and so on.
    BOOL AddText(const wchar_t* text = L"text")
    {
        RECT box = {1000, 1000, 5000, 2000};
        return layout.AddTextItem(text, &box, 12);
    }
    // A picture item covering the box (in layout units).
    BOOL AddPicture(RECT box) { return layout.AddImageItem(picture.c_str(), &box); }
    // Ids from the bottom item to the top one. Shapes without an id appear as -1.
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (int i = 0; i < layout.GetItemCount(); ++i)
            ids.push_back(layout.GetItemAt(i)->GetId());
        return ids;
    }
    // Dense means that an item's z-order equals its place in the list, with no gaps or repeats.
    void ExpectDenseZOrder() const
    {
        for (int i = 0; i < layout.GetItemCount(); ++i)
            EXPECT_EQ(layout.GetItemAt(i)->GetZOrder(), i);
    }
    // The cast is not checked, so pass only the id of an item known to be a text.
    CTextItem* Text(int id) { return static_cast<CTextItem*>(layout.FindItem(id)); }
    // Page pixels of a layout coordinate.
    int Px(int units) const { return static_cast<int>(units * layout.GetBaseScale()); }

    CLabelLayout layout;
    CTempFolder folder;
    std::wstring picture;
    HDC m_dc = nullptr;
};

} // namespace

TEST_F(LabelLayoutTest, CreateEmptiesTheLayoutAndSetsProvisionalRadii)
{
    ASSERT_TRUE(AddText());
    layout.SetSelectedItem(0);
    const int w = layout.GetPageWidth();
    ASSERT_EQ(layout.Create(m_dc, w, w, kDiscLabel), S_OK);
    EXPECT_EQ(layout.GetItemCount(), 0);
    EXPECT_EQ(layout.GetNextId(), 0);
    EXPECT_EQ(layout.GetSelectedItem(), -1);
    EXPECT_NE(layout.GetCanvas(), nullptr);
    RECT outer, hole;
    layout.GetOuterDiscRect(&outer, 2);
    layout.GetHoleRect(&hole, 2);
    // Until real radii are set, the page width in pixels serves as a measure in units: half of it
    // for the rim and a tenth for the hole.
    EXPECT_EQ(outer.right - 6000, w / 2);
    EXPECT_EQ(hole.right - 6000, w / 10);
}

TEST(LabelLayoutCreate, WithoutACanvasSizeFailsWithEHandleAndKeepsNoBitmap)
{
    CLabelLayout layout; // no InitPageSize: the canvas has no size
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(layout.Create(dc, 1620, 1620, kMiniDiscLabel), E_HANDLE);
    DeleteDC(dc);
    EXPECT_EQ(layout.GetCanvas(), nullptr);
    // Kind and page size are taken over even though Create fails, and the radii follow from them:
    // 1620 / 2 = 810 around the mini disc's centre at 4000.
    EXPECT_EQ(layout.GetLabelKind(), kMiniDiscLabel);
    EXPECT_EQ(layout.GetPageWidth(), 1620);
    RECT outer;
    layout.GetOuterDiscRect(&outer, 2);
    EXPECT_EQ(outer.left, 4000 - 810);
}

TEST_F(LabelLayoutTest, NewItemsGoOnTopWithDenseZOrders)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(AddText());
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
    ExpectDenseZOrder();
}

TEST_F(LabelLayoutTest, ChangeZOrderMovesAndRenumbers)
{
    // Steps of 1 and -1 move an item one place; 2 and -2 send it to the top or bottom. Sending the
    // top item to the top still returns TRUE and marks the layout, whereas a single step beyond
    // either end returns FALSE. Step 0, step 3 and unknown ids are refused.
    const struct {
        int id, step;
        BOOL result;
        std::vector<int> order;
    } cases[] = {
        {1, -2, TRUE, {1, 0, 2, 3}}, {1, 2, TRUE, {0, 2, 3, 1}},  {1, -1, TRUE, {1, 0, 2, 3}},
        {1, 1, TRUE, {0, 2, 1, 3}},  {3, 2, TRUE, {0, 1, 2, 3}},  {0, -2, TRUE, {0, 1, 2, 3}},
        {0, -1, FALSE, {0, 1, 2, 3}}, {3, 1, FALSE, {0, 1, 2, 3}}, {1, 3, FALSE, {0, 1, 2, 3}},
        {1, 0, FALSE, {0, 1, 2, 3}}, {9, 1, FALSE, {0, 1, 2, 3}}, {-1, 1, FALSE, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " step " << c.step);
        // The reset starts the ids at 0 again, so the ids in the table hold for every case.
        layout.ResetItems();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(AddText());
        // Adding items marks the layout as modified; cleared here so that the flag shows the
        // effect of ChangeZOrder alone.
        layout.SetModified(0);
        EXPECT_EQ(layout.ChangeZOrder(c.id, c.step), c.result);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(layout.IsModified(), c.result ? 1 : 0);
        ExpectDenseZOrder();
    }
}

TEST_F(LabelLayoutTest, InsertItemPlacesRecordsByTheirZOrder)
{
    const int zs[] = {5, 3, 7, 3, 0};
    for (int i = 0; i < 5; ++i) {
        auto* shape = new CShapeItem;
        // The blue part records the order of insertion, since shapes have no id to tell them
        // apart.
        shape->SetShape(kShapeRectangle, RGB(0, 0, i));
        // Returns the number of items after the insertion, not the position.
        EXPECT_EQ(layout.InsertItem(shape, zs[i]), i + 1);
    }
    // Equal z-orders keep their reading order.
    std::vector<COLORREF> colours;
    std::vector<int> z;
    for (int i = 0; i < layout.GetItemCount(); ++i) {
        colours.push_back(static_cast<CShapeItem*>(layout.GetItemAt(i))->GetColour());
        z.push_back(layout.GetItemAt(i)->GetZOrder());
    }
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0, 0, 4), RGB(0, 0, 1), RGB(0, 0, 3), RGB(0, 0, 0), RGB(0, 0, 2)}));
    // Insertion keeps the given z-orders, gaps and repeats included. RenumberZOrder then turns 0,
    // 3, 3, 5, 7 into 0 to 4.
    EXPECT_EQ(z, (std::vector<int>{0, 3, 3, 5, 7}));
    EXPECT_EQ(layout.RenumberZOrder(), 5);
    ExpectDenseZOrder();
    // Shapes have no id and cannot be addressed.
    EXPECT_EQ(layout.GetItemAt(0)->GetId(), -1);
    // -1 means "no id" and must not match the shapes that carry it.
    EXPECT_FALSE(layout.RemoveItem(-1));
}

TEST_F(LabelLayoutTest, IdsAreNeverReusedUntilReset)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(AddText());
    ASSERT_TRUE(layout.RemoveItem(1));
    EXPECT_FALSE(layout.RemoveItem(1));
    ASSERT_TRUE(AddText());
    EXPECT_EQ(Order(), (std::vector<int>{0, 2, 3}));

    // A picture that cannot be loaded uses up its id.
    RECT box = {};
    EXPECT_FALSE(layout.AddImageItem(folder.File(L"missing.png").c_str(), &box));
    EXPECT_FALSE(layout.AddImageItem(nullptr, &box));
    EXPECT_EQ(layout.GetItemCount(), 3);
    // The three texts and the one added after the removal used 0 to 3, and the two failed pictures
    // used 4 and 5, so 6 is next.
    EXPECT_EQ(layout.GetNextId(), 6);
    ASSERT_TRUE(AddPicture({0, 0, 100, 100}));
    EXPECT_EQ(layout.GetItemAt(3)->GetId(), 6);

    layout.ResetItems();
    EXPECT_EQ(layout.GetItemCount(), 0);
    ASSERT_TRUE(AddText());
    EXPECT_EQ(layout.GetItemAt(0)->GetId(), 0);
}

TEST_F(LabelLayoutTest, HitTestFromViewMapsCentredAndScaledViews)
{
    ASSERT_TRUE(AddPicture({5400, 5400, 6600, 6600})); // id 0 around the centre
    ASSERT_TRUE(AddPicture({6000, 6000, 7000, 7000})); // id 1 above it, lower right
    const int pw = layout.GetPageWidth();
    const int ph = layout.GetPageHeight();
    int out = 5;
    // A view twice the page size, centred: the view centre is the page centre, unscaled.
    EXPECT_EQ(layout.HitTestFromView(pw, ph, 2 * pw, 2 * ph, TRUE, &out), 1);
    EXPECT_EQ(out, -1);
    // 500 units up and left of the centre, at (5500, 5500), only the lower picture is hit.
    EXPECT_EQ(layout.HitTestFromView(pw - Px(500), ph - Px(500), 2 * pw, 2 * ph, TRUE, nullptr), 0);
    EXPECT_EQ(layout.HitTestFromView(pw / 2 + 10, ph / 2 + 10, 2 * pw, 2 * ph, TRUE, nullptr), -1);
    // The same view not centred scales: its centre is the page centre too, its corner the corner.
    EXPECT_EQ(layout.HitTestFromView(pw, ph, 2 * pw, 2 * ph, FALSE, nullptr), 1);
    // The view is scaled by 2 here, so the page position is doubled to get the same point.
    EXPECT_EQ(layout.HitTestFromView(2 * (pw / 2 - Px(500)), 2 * (ph / 2 - Px(500)), 2 * pw, 2 * ph, FALSE, nullptr), 0);
    // A view half the page size scales, centred or not.
    for (BOOL centred : {FALSE, TRUE}) {
        EXPECT_EQ(layout.HitTestFromView(pw / 4 - Px(250), ph / 4 - Px(250), pw / 2, ph / 2, centred, nullptr), 0);
        EXPECT_EQ(layout.HitTestFromView(10, 10, pw / 2, ph / 2, centred, nullptr), -1);
    }
    out = 5;
    EXPECT_EQ(layout.HitTestFromView(0, 0, pw, ph, FALSE, &out), -1);
    // A miss leaves the output untouched, while the hit on a picture above set it to -1.
    EXPECT_EQ(out, 5);
}

TEST(LabelLayoutViews, ZeroSizedPagesOrViewsFailInsteadOfDividing)
{
    CLabelLayout layout; // InitPageSize never ran: page 0 x 0
    // Holds an entry beforehand to show that a failing GetItemRegions still empties the list.
    std::vector<RECT> regions = {RECT{1, 2, 3, 4}};
    RECT r = {0, 0, 10, 10};
    int angle = 0, radius = 0;
    EXPECT_EQ(layout.HitTestFromView(5, 5, 100, 100, FALSE, nullptr), -1);
    EXPECT_EQ(layout.HitTestFromView(5, 5, 100, 100, TRUE, nullptr), -1);
    EXPECT_FALSE(layout.GetItemRegions(&regions, 100, 100, TRUE, FALSE));
    EXPECT_TRUE(regions.empty());
    EXPECT_FALSE(layout.GetItemRect(&r, 100, 100, 0, 0, FALSE));
    EXPECT_FALSE(layout.SetItemRect(0, &r, 100, 100));
    EXPECT_FALSE(layout.GetCurvedItemPosition(0, 0, &angle, &radius, 100, 0));
    EXPECT_FALSE(layout.SetCurvedItemPosition(0, 0, 900, 100, 100, 0));
}

TEST_F(LabelLayoutTest, ZeroSizedViewsFailOnAPage)
{
    ASSERT_TRUE(AddPicture({0, 0, 1000, 1000}));
    RECT r = {0, 0, 10, 10};
    EXPECT_EQ(layout.HitTestFromView(5, 5, 0, 0, FALSE, nullptr), -1);
    layout.SetModified(0);
    EXPECT_FALSE(layout.SetItemRect(0, &r, 0, 100));
    EXPECT_FALSE(layout.SetItemRect(0, &r, 100, 0));
    // The view size is checked before anything changes, so a refused rectangle neither marks the
    // layout nor moves the item.
    EXPECT_EQ(layout.IsModified(), 0);
    RECT box = static_cast<CImageItem*>(layout.FindItem(0))->GetBox();
    EXPECT_EQ(box.right, 1000);
}

TEST_F(LabelLayoutTest, OnlyTheFirstThreeBoundTextsOfAKindAreRemembered)
{
    BYTE a[kStyleBlockSizeA], b[kStyleBlockSizeB], c[kStyleBlockSizeC], d[kStyleBlockSizeD], e[kStyleBlockSizeE];
    // Nothing bound yet: no slot may be read.
    EXPECT_FALSE(layout.GetStyleByKind(kStyleTitle, a, b, c, d, e, 0));
    EXPECT_FALSE(layout.SetStyleByKind(kStyleTitle, a, b, c, d, e, 0));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(AddText(L"Album"));
        Text(i)->SetFieldKind(kCaptionTitle);
        // Takes the caption kind and an item id; the text is then found under the matching style
        // kind, by the order in which it was remembered.
        layout.RememberStyleKindItem(kCaptionTitle, i);
        if (i == 0) {
            EXPECT_TRUE(layout.GetStyleByKind(kStyleTitle, a, b, c, d, e, 0));
            EXPECT_FALSE(layout.GetStyleByKind(kStyleTitle, a, b, c, d, e, 1)); // at the counter
        }
    }
    // The fourth text is still counted though it has no slot, so the count can exceed the three
    // indexes that work. Do not use it alone as a loop limit.
    EXPECT_EQ(layout.GetStyleKindCount(kStyleTitle), 4);
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(layout.GetStyleByKind(kStyleTitle, a, b, c, d, e, index)) << index;
        EXPECT_TRUE(layout.SetStyleByKind(kStyleTitle, a, b, c, d, e, index)) << index;
    }
    EXPECT_FALSE(layout.GetStyleByKind(kStyleTitle, a, b, c, d, e, 3));
    EXPECT_FALSE(layout.SetStyleByKind(kStyleTitle, a, b, c, d, e, 3));
    EXPECT_FALSE(layout.GetStyleByKind(kStyleTitle, a, b, c, d, e, -1));
    EXPECT_FALSE(layout.GetStyleByKind(kStyleArtist, a, b, c, d, e, 0));
    // A remembered item that was removed is no item.
    ASSERT_TRUE(layout.RemoveItem(1));
    // Slot 1 still exists but its item is gone, so the call fails; slot 2 does not move up.
    EXPECT_FALSE(layout.GetStyleByKind(kStyleTitle, a, b, c, d, e, 1));
    EXPECT_EQ(layout.FindItemOfStyleKind(kStyleTitle), 0);
    EXPECT_EQ(layout.FindItemOfStyleKind(kStyleDate), -1);
    EXPECT_EQ(layout.FindItemOfStyleKind(7), -1);
    layout.ResetItems();
    EXPECT_EQ(layout.GetStyleKindCount(kStyleTitle), 0);
}

TEST_F(LabelLayoutTest, StylesOfAPictureAreZeroAndCannotBeSet)
{
    ASSERT_TRUE(AddPicture({0, 0, 100, 100}));
    BYTE a[kStyleBlockSizeA], b[kStyleBlockSizeB], c[kStyleBlockSizeC], d[kStyleBlockSizeD], e[kStyleBlockSizeE];
    // Filled with something other than zero so that the zeros found afterwards must come from the
    // call.
    memset(c, 0x55, sizeof(c));
    // Reading styles of a picture succeeds with zeros, whereas setting them fails. FALSE on
    // reading means that the id is unknown.
    EXPECT_TRUE(layout.GetItemStyles(0, a, b, c, d, e));
    for (BYTE v : c)
        ASSERT_EQ(v, 0);
    EXPECT_FALSE(layout.SetItemStyles(0, a, b, c, d, e));
    EXPECT_FALSE(layout.GetItemStyles(1, a, b, c, d, e));
}

TEST_F(LabelLayoutTest, NewTextsCarryTheGivenValues)
{
    RECT box = {1000, 2000, 9000, 3000};
    ASSERT_TRUE(layout.AddTextItem(L"Hello", &box, 12));
    ASSERT_TRUE(layout.AddCurvedTextItem(L"Round", 900, 3650, 12));
    // Both start as TRUE, so the FALSE results below are known to have been written by the call.
    BOOL curved = TRUE, rotated = TRUE;
    EXPECT_EQ(layout.GetItemType(0, &curved, &rotated), kItemText);
    EXPECT_FALSE(curved);
    EXPECT_FALSE(rotated);
    EXPECT_EQ(layout.GetItemType(1, &curved, nullptr), kItemText);
    EXPECT_TRUE(curved);
    // GetItemTypeAt takes a list position and GetItemType an id. They agree here just because
    // nothing has been removed or reordered.
    EXPECT_EQ(layout.GetItemTypeAt(1, &curved), kItemText);
    EXPECT_TRUE(curved);
    EXPECT_EQ(layout.GetItemType(5, &curved, nullptr), -1);
    EXPECT_EQ(layout.GetItemTypeAt(2, nullptr), -1);

    EXPECT_TRUE(EqualRect(&Text(0)->GetBox(), &box));
    EXPECT_EQ(Text(0)->GetPathMode(), kCurveStraight);
    EXPECT_EQ(Text(0)->GetMargins()[4], 100);
    // The box of a curved text is not a rectangle on the page: its top is the radius, 3650, and
    // left and right lie 250 on either side of the angle 900.
    const RECT band = {650, 3650, 1150, 4650};
    EXPECT_TRUE(EqualRect(&Text(1)->GetBox(), &band));
    EXPECT_EQ(Text(1)->GetPathMode(), kCurveArc);
    EXPECT_EQ(layout.IsModified(), 1);
}

TEST_F(LabelLayoutTest, TextsAreChangedByIdOrByTheirField)
{
    ASSERT_TRUE(AddText(L"free"));
    ASSERT_TRUE(AddText(L"old title"));
    ASSERT_TRUE(AddPicture({0, 0, 100, 100}));
    Text(1)->SetFieldKind(kCaptionTitle);
    int field = 9;
    EXPECT_EQ(layout.GetItemText(1, &field), L"old title");
    EXPECT_EQ(field, kCaptionTitle);
    EXPECT_EQ(layout.GetItemText(2, &field), L"");
    EXPECT_EQ(field, -1);

    EXPECT_TRUE(layout.SetItemText(L"changed", 0));
    // A text bound to a field refuses a change by id; its text is changed through SetFieldText,
    // which fails when no text carries that field.
    EXPECT_FALSE(layout.SetItemText(L"changed", 1)); // bound to the title
    EXPECT_FALSE(layout.SetItemText(L"changed", 2)); // a picture
    EXPECT_TRUE(layout.SetFieldText(L"New Album", kCaptionTitle));
    EXPECT_FALSE(layout.SetFieldText(L"Someone", kCaptionArtist));
    EXPECT_EQ(layout.GetItemText(0, nullptr), L"changed");
    EXPECT_EQ(layout.GetItemText(1, nullptr), L"New Album");
}

TEST_F(LabelLayoutTest, ItemKindsAndTheFirstText)
{
    int id = -5;
    EXPECT_FALSE(layout.FindFirstTextItem(&id));
    ASSERT_TRUE(AddPicture({0, 0, 100, 100}));
    auto* shape = new CShapeItem;
    layout.InsertItem(shape, 0);
    ASSERT_TRUE(AddText());
    EXPECT_TRUE(layout.FindFirstTextItem(&id));
    // The shape in between took no id, so the text follows the picture's 0 with 1.
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(layout.IsNonShapeItem(0));
    EXPECT_FALSE(layout.IsTextLikeItem(0));
    EXPECT_TRUE(layout.IsTextLikeItem(1));
    EXPECT_FALSE(layout.IsNonShapeItem(-1));
}

TEST_F(LabelLayoutTest, ItemRectanglesConvertBetweenViewAndLayout)
{
    ASSERT_TRUE(AddPicture({0, 0, 100, 100}));
    const int pw = layout.GetPageWidth();
    const int ph = layout.GetPageHeight();
    // A view of the page's own size: view pixels are page pixels.
    RECT view = {0, 0, pw, ph / 2};
    layout.SetModified(0);
    ASSERT_TRUE(layout.SetItemRect(0, &view, pw, ph));
    EXPECT_EQ(layout.IsModified(), 1);
    // A reference into the item, so the later checks see each new rectangle without another
    // lookup.
    const RECT& box = static_cast<CImageItem*>(layout.FindItem(0))->GetBox();
    EXPECT_EQ(box.right, 12000);
    EXPECT_EQ(box.bottom, 6000);
    // A view twice as large halves the units.
    RECT half = {0, 0, pw, ph};
    // The view is twice the page, so pw view pixels are half the page width: 6000 of 12000 units.
    ASSERT_TRUE(layout.SetItemRect(0, &half, 2 * pw, 2 * ph));
    EXPECT_EQ(box.right, 6000);
    RECT out;
    ASSERT_TRUE(layout.GetItemRect(&out, 2 * pw, 2 * ph, 0, 0, FALSE));
    EXPECT_NEAR(out.right, pw, 2);
    EXPECT_NEAR(out.bottom, ph, 2);
    // Centred in a larger view: page pixels, no move.
    ASSERT_TRUE(layout.GetItemRect(&out, 2 * pw, 2 * ph, 0, 0, TRUE));
    EXPECT_NEAR(out.right, pw / 2, 1);
    // GetItemRect does not add the centring offset; GetItemRegions does, as its own test shows.
    EXPECT_EQ(out.left, 0);
    EXPECT_FALSE(layout.GetItemRect(&out, pw, ph, 7, 0, FALSE));

    auto* shape = new CShapeItem;
    shape->SetId(50); // even a shape given an id does not take a rectangle
    layout.InsertItem(shape, 0);
    EXPECT_FALSE(layout.SetItemRect(50, &view, pw, ph));
}

TEST_F(LabelLayoutTest, CurvedPositionsOfStraightTextsFailButMarkTheLayout)
{
    ASSERT_TRUE(AddText());
    layout.SetModified(0);
    int angle = 0, radius = 0;
    EXPECT_FALSE(layout.GetCurvedItemPosition(0, 0, &angle, &radius, 800, 0));
    EXPECT_EQ(layout.IsModified(), 0);
    EXPECT_FALSE(layout.SetCurvedItemPosition(0, 0, 900, 100, 800, 0));
    // The flag is set once the item is found, before the call fails on the straight text. An
    // unknown id, tried next, leaves it alone.
    EXPECT_EQ(layout.IsModified(), 1);
    layout.SetModified(0);
    EXPECT_FALSE(layout.SetCurvedItemPosition(9, 0, 900, 100, 800, 0));
    EXPECT_EQ(layout.IsModified(), 0);
}

TEST_F(LabelLayoutTest, RegionsOfAllItemsOrTheSelection)
{
    ASSERT_TRUE(AddPicture({0, 0, 6000, 6000}));
    ASSERT_TRUE(AddPicture({6000, 6000, 12000, 12000}));
    const int pw = layout.GetPageWidth();
    const int ph = layout.GetPageHeight();
    std::vector<RECT> regions;
    EXPECT_FALSE(layout.GetItemRegions(&regions, pw, ph, FALSE, FALSE)); // nothing selected
    // At half scale the second picture runs from a quarter of the page width to half of it.
    ASSERT_TRUE(layout.GetItemRegions(&regions, pw / 2, ph / 2, TRUE, FALSE));
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_NEAR(regions[1].right, pw / 2, 1);
    EXPECT_NEAR(regions[1].left, pw / 4, 1);
    // Centred in a larger view: unscaled and moved into the middle.
    ASSERT_TRUE(layout.GetItemRegions(&regions, pw + 200, ph + 100, TRUE, TRUE));
    ASSERT_EQ(regions.size(), 2u);
    // Half of the spare 200 by 100 pixels. The count of 2 above also shows that the list is
    // refilled on each call, not extended.
    EXPECT_EQ(regions[0].left, 100);
    EXPECT_EQ(regions[0].top, 50);
    layout.SetSelectedItem(1);
    // Without the all-items flag the list holds just the selected item, unlike the first call,
    // which failed with nothing selected.
    ASSERT_TRUE(layout.GetItemRegions(&regions, pw, ph, FALSE, FALSE));
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_NEAR(regions[0].left, pw / 2, 1);
}

TEST(LabelLayoutDisc, RadiiAroundTheKindsCentre)
{
    CLabelLayout layout;
    layout.SetLabelKind(kMiniDiscLabel);
    layout.SetDiscRadii(3650, 2505);
    RECT outer, hole;
    layout.GetOuterDiscRect(&outer, 2);
    layout.GetHoleRect(&hole, 2);
    // The mini disc's centre is at 4000, so a radius of 3650 reaches from 350 to 7650.
    EXPECT_TRUE(SameRect(&outer, RECT{350, 350, 7650, 7650}));
    EXPECT_TRUE(SameRect(&hole, RECT{4000 - 2505, 4000 - 2505, 4000 + 2505, 4000 + 2505}));
    EXPECT_TRUE(layout.IsDiscLabel());

    layout.SetLabelKind(kDiscLabel);
    // Presets 0 and 3 give the same radii, the ones a LightScribe disc gets from
    // UpdateDiscGeometry.
    const struct {
        int preset, outer, hole;
    } presets[] = {{1, 3650, 3140}, {2, 3650, 2505}, {0, 5870, 2380}, {3, 5870, 2380}};
    for (const auto& p : presets) {
        layout.SetDiscRadiiPreset(p.preset);
        layout.GetOuterDiscRect(&outer, 2);
        layout.GetHoleRect(&hole, 2);
        EXPECT_EQ(outer.right - 6000, p.outer) << p.preset;
        EXPECT_EQ(hole.right - 6000, p.hole) << p.preset;
    }
    layout.SetDiscRadiiFromWidths(11000, 1, 3001, 1);
    layout.GetOuterDiscRect(&outer, 2);
    layout.GetHoleRect(&hole, 2);
    EXPECT_EQ(outer.left, 500);
    // Widths are halved as integers: 3001 gives a hole radius of 1500.
    EXPECT_EQ(hole.left, 6000 - 1500);
    layout.SetLabelKind(kInlay);
    EXPECT_FALSE(layout.IsDiscLabel());
}

TEST(LabelLayoutDisc, RectanglesInUnitsPagePixelsOrAtTheCurrentScale)
{
    CLabelLayout layout;
    layout.SetLabelKind(kDiscLabel);
    ASSERT_EQ(layout.InitPageSize(), S_OK);
    layout.SetDiscRadii(6000, 1500);
    // The last argument picks the measure: 2 for units, 1 for page pixels, 0 for the current
    // scale.
    RECT r;
    layout.GetOuterDiscRect(&r, 2);
    EXPECT_EQ(r.right, 12000);
    layout.GetOuterDiscRect(&r, 1);
    EXPECT_EQ(r.right, static_cast<LONG>(12000 * layout.GetBaseScale()));
    layout.SetCurrentScale(0.1);
    layout.GetHoleRect(&r, 0);
    // The hole spans 4500 to 7500 units, which a scale of 0.1 turns into 450 to 750.
    EXPECT_EQ(r.left, 450);
    EXPECT_EQ(r.right, 750);
    layout.GetHoleRect(&r, 1);
    EXPECT_EQ(r.left, static_cast<LONG>(4500 * layout.GetBaseScale()));
    layout.SetCurrentScale(1.0);
    layout.GetHoleRect(&r, 1); // a scale of exactly 1.0 gives units in every mode
    EXPECT_EQ(r.left, 4500);
    EXPECT_TRUE(SameRect(layout.ScaleRect(&r, 1, 2, 3, 4), RECT{1, 2, 3, 4}));
    layout.SetCurrentScale(0.5);
    // Fractions are cut toward zero: -1.5 becomes -1 and 3.5 becomes 3.
    EXPECT_TRUE(SameRect(layout.ScaleRect(&r, -3, 3, 5, 7), RECT{-1, 1, 2, 3}));
}

TEST_F(LabelLayoutTest, CurvedPositionsConvertRadiiToViewPixels)
{
    ASSERT_TRUE(layout.AddCurvedTextItem(L"Round", 900, 3650, 12));
    const int pw = layout.GetPageWidth();
    const double base = layout.GetBaseScale();
    int angle = 0, radius = 0;
    ASSERT_TRUE(layout.GetCurvedItemPosition(0, 0, &angle, &radius, pw, 0));
    EXPECT_EQ(angle, 900);
    EXPECT_EQ(radius, RoundToInt(3650 * base));
    ASSERT_TRUE(layout.GetCurvedItemPosition(0, 0, &angle, &radius, 2 * pw, 0));
    EXPECT_EQ(radius, RoundToInt(3650 * 2 * base));

    // Moved in a view twice the page: radius pixels / (2 x base) units.
    layout.SetModified(0);
    // The angle is stored as given, while the radius is converted back to units by dividing by the
    // view's scale.
    ASSERT_TRUE(layout.SetCurvedItemPosition(0, 0, 2700, 1000, 2 * pw, 0));
    EXPECT_EQ(layout.IsModified(), 1);
    ASSERT_TRUE(layout.GetCurvedItemPosition(0, 0, &angle, &radius, 2 * pw, 0));
    EXPECT_EQ(angle, 2700);
    // The radius is rounded to whole units and then back to pixels, so it may be one off.
    EXPECT_NEAR(radius, 1000, 1);
    EXPECT_EQ(Text(0)->GetBox().top, RoundToInt(1000 / (2 * base)));
    // Angles are in tenths of a degree and the rotation in whole degrees. 900 is the top of the
    // disc, so a text at 2700 sits at the bottom, turned by 180.
    EXPECT_EQ(Text(0)->GetRotation(), 180);
    EXPECT_FALSE(layout.SetCurvedItemPosition(0, 0, 900, 100, 0, 0)); // a view of no width
}

TEST_F(LabelLayoutTest, RemovingATrackListBlockLetsTheOthersShareAllTracks)
{
    CTrackListItem* blocks[3];
    for (int i = 0; i < 3; ++i) {
        blocks[i] = new CTrackListItem(layout.GetDefaultFaceName(), nullptr);
        blocks[i]->SetLayout(&layout);
        blocks[i]->SetBlockIndex(i);
        // Ids are given by hand because InsertItem assigns none; 10 to 12 keep them distinct from
        // the block indexes.
        blocks[i]->SetId(10 + i);
        // With this stacking the list runs from block 2 down to block 0, so renumbering by list
        // position instead of block index would give the wrong result below.
        layout.InsertItem(blocks[i], 2 - i); // stacked in the opposite order
    }
    // Inserting blocks directly does not set the count, which is therefore set here to match.
    layout.SetTrackListBlockCount(3);
    layout.SetTrackListDirty(0);
    ASSERT_TRUE(layout.RemoveItem(11));
    EXPECT_EQ(layout.GetTrackListBlockCount(), 2);
    EXPECT_EQ(blocks[0]->GetBlockIndex(), 0);
    // Block 2 moves up to close the gap and block 0 keeps its place. The dirty flag, cleared
    // above, is raised because the tracks must be shared out anew.
    EXPECT_EQ(blocks[2]->GetBlockIndex(), 1);
    EXPECT_EQ(layout.IsTrackListDirty(), 1);
    ASSERT_TRUE(layout.RemoveItem(10));
    ASSERT_TRUE(layout.RemoveItem(12));
    EXPECT_EQ(layout.GetTrackListBlockCount(), 0);
}
