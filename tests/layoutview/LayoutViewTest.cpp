// The layout step as the user meets it in the main frame: entering on a new disc-label job,
// selecting, moving, sizing and turning items with the mouse, the editing commands, the drawn
// face with its selection frame, and what leaving the step stores in the document.
#include "LayoutViewSupport.h"

#include "base/ValueWords.h"
#include "engine/LabelLayout.h"
#include "project/ContentManager.h"
#include "project/QuilloryDoc.h"
#include "views/LayoutViewIds.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <array>
#include <cmath>
#include <vector>

#include "support/TestFiles.h"
#include "support/TestLayout.h"
#include "support/TestProcess.h"
#include "../layoutdialogs/DialogDriver.h"

namespace {

// Checks side by side, so that a failure names the side that is off. Tolerance 0 asks for the very
// same rectangle; 1 or 2 leaves room for rounding between layout units and pixels.
void ExpectNear(const RECT& expected, const RECT& actual, int tolerance)
{
    EXPECT_NEAR(expected.left, actual.left, tolerance);
    EXPECT_NEAR(expected.top, actual.top, tolerance);
    EXPECT_NEAR(expected.right, actual.right, tolerance);
    EXPECT_NEAR(expected.bottom, actual.bottom, tolerance);
}

RECT Shifted(RECT r, int dx, int dy)
{
    OffsetRect(&r, dx, dy);
    return r;
}

// Height over width, so 100 by 50 gives 0.5. The cast keeps the division from being cut to a whole
// number. The rectangle must have some width.
double Ratio(const RECT& r)
{
    return static_cast<double>(r.bottom - r.top) / (r.right - r.left);
}

} // namespace

TEST_F(LayoutViewTest, EnteringANewDiscLabelJobShowsItsDesignAndBackgrounds)
{
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    // The view edits the document's own layout and not a copy, so a change made through either is
    // seen through both.
    ASSERT_EQ(&doc->m_Layout, layout);
    EXPECT_GT(layout->GetItemCount(), 0);
    ASSERT_FALSE(view->GetDesignNames().empty());
    EXPECT_EQ(0, view->GetDesignIndex());
    const auto& backgrounds = view->GetBackgroundNames();
    ASSERT_GE(backgrounds.size(), 3u);
    // The first entry stands for the online download and the second, an empty name, for no
    // background. Ordinary pictures therefore start at index 2, while having no background chosen
    // is index -1 and not 1.
    EXPECT_NE(std::wstring::npos, backgrounds[0].find(L"Scenara_Download.jpg"));
    EXPECT_TRUE(backgrounds[1].empty());
    EXPECT_EQ(-1, view->GetBackgroundIndex());
    ASSERT_NE(view->GetBackgroundImageList(kDiscLabel), nullptr);
    // The image lists run parallel to the names, special entries included. An entry without its
    // thumbnail would shift the pictures of those behind it.
    EXPECT_EQ(static_cast<int>(backgrounds.size()), ImageList_GetImageCount(view->GetBackgroundImageList(kDiscLabel)));
    EXPECT_EQ(static_cast<int>(view->GetDesignNames().size()), ImageList_GetImageCount(view->GetDesignImageList()));
    EXPECT_NE(CB_ERR, SendDlgItemMessageW(view->m_hWnd, IDC_LAYOUT_PAPER, CB_GETCURSEL, 0, 0));
    const RECT& canvas = view->GetCanvasRect();
    EXPECT_GT(canvas.right - canvas.left, 200);
    EXPECT_EQ(canvas.right - canvas.left, canvas.bottom - canvas.top);
    // A freshly laid out design leaves -2 as the selected id; removing the selected item leaves -1
    // instead.
    EXPECT_EQ(-2, view->GetSelectedId());
    EXPECT_FALSE(view->GetItemRegions().empty());
}


TEST_F(LayoutViewTest, FirstPressSelectsSecondPressDrags)
{
    EnterLayoutStep();
    const int id = FirstStraightText();
    ASSERT_GE(id, 0);
    const RECT before = ItemRectInView(id);
    const POINT centre = CentreOf(before);
    // Cleared after entering, so that whatever the entry itself marked cannot be taken for an
    // effect of the drag.
    doc->ClearModified();
    doc->m_bEdited = FALSE;

    // The item is not selected yet, so this whole drag counts as the selecting click and must
    // leave the item where it is.
    Drag(centre, {centre.x + 30, centre.y + 20});
    EXPECT_EQ(id, view->GetSelectedId());
    ExpectNear(before, ItemRectInView(id), 0);
    EXPECT_FALSE(doc->IsModified());

    // A press and release on the same spot changes nothing either.
    Press(centre);
    Release(centre);
    ExpectNear(before, ItemRectInView(id), 0);
    EXPECT_FALSE(doc->IsModified());

    Drag(centre, {centre.x + 30, centre.y + 20});
    // The way from pixels to layout units and back may round, hence 2 pixels of slack on a move of
    // 30 by 20.
    ExpectNear(Shifted(before, 30, 20), ItemRectInView(id), 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->m_bEdited);
    EXPECT_EQ(id, view->GetSelectedId());
}

TEST_F(LayoutViewTest, SelectionFrameAndLabelAreDrawn)
{
    EnterLayoutStep();
    const int id = FirstStraightText();
    ASSERT_GE(id, 0);
    const POINT centre = CentreOf(ItemRectInView(id));
    Press(centre);
    Release(centre);
    // Lets the paint messages caused by the selection run before the picture of the window is
    // taken.
    Pump(50);
    const qytest::TestImage shot = CaptureView();
    ASSERT_FALSE(shot.Empty());
    RECT frame;
    view->GetTracker().GetRect(&frame);
    const RECT& canvas = view->GetCanvasRect();
    // The tracker works relative to the canvas, the captured picture relative to the view, so the
    // canvas origin is added before pixels are looked up.
    OffsetRect(&frame, canvas.left, canvas.top);
    // The tracker's colour (blue 0xC8) on the top edge between two handles.
    const int x = frame.left + (frame.right - frame.left) / 4;
    bool blue = false;
    // The line may fall a pixel above or below the rectangle's edge, so three rows are tried and
    // one blue pixel is enough.
    for (int dy = -1; dy <= 1; ++dy)
        blue = blue || shot.IsColor(x, frame.top + dy, RGB(0, 0, 0xC8), 16);
    EXPECT_TRUE(blue) << "frame at " << x << "," << frame.top;
    // The disc face is white where the design draws nothing; the skin shows round it.
    const int w = canvas.right - canvas.left;
    // A twelfth of the width in from the left, at half height, lies on the disc: 30 pixels in on a
    // canvas 360 wide. The point 2 pixels in from the corner lies outside the circle.
    EXPECT_TRUE(shot.IsColor(canvas.left + w / 12, (canvas.top + canvas.bottom) / 2, RGB(255, 255, 255)));
    EXPECT_FALSE(shot.IsColor(canvas.left + 2, canvas.top + 2, RGB(255, 255, 255)));
}

TEST_F(LayoutViewTest, CornerDragOfAPictureKeepsItsShapeAndAnEdgeDoesNot)
{
    qytest::TempFolder folder;
    const std::wstring picture = folder.File(L"photo.bmp");
    qytest::WriteTestPicture(picture);
    EnterLayoutStep();
    // In layout units, not pixels: 3000 wide and 1500 high.
    const RECT box = {3000, 7000, 6000, 8500};
    ASSERT_TRUE(view->GetLayout()->AddImageItem(picture.c_str(), &box));
    // New items take the next free id, so the one just added is one below the next.
    const int id = view->GetLayout()->GetNextId() - 1;
    // The item was added straight to the layout. The view has to work out its item regions again
    // before a press can find it.
    view->UpdateSelectionGeometry();
    const POINT centre = CentreOf(ItemRectInView(id));
    Press(centre);
    Release(centre);
    ASSERT_EQ(id, view->GetSelectedId());
    EXPECT_EQ(1, view->GetSelectionKindNow());

    const RECT before = ItemRectInView(id);
    // Goes 40 pixels right but only 3 down, to tell the two ways of sizing apart. A frame of 100
    // by 50 that keeps its shape becomes 140 by 70, ratio 0.5; one that followed the mouse both
    // ways would be 140 by 53, about 0.38, outside the tolerance of 0.05.
    Drag({before.right, before.bottom}, {before.right + 40, before.bottom + 3});
    const RECT corner = ItemRectInView(id);
    EXPECT_NEAR(before.right + 40, corner.right, 2);
    EXPECT_NEAR(Ratio(before), Ratio(corner), 0.05);

    // The right edge's handle, in the middle of the right side.
    Drag({corner.right, (corner.top + corner.bottom) / 2}, {corner.right + 40, (corner.top + corner.bottom) / 2});
    const RECT edge = ItemRectInView(id);
    // Compared with the rectangle after the corner drag, because that drag has already changed the
    // picture. The width follows the mouse here and the height stays.
    EXPECT_NEAR(corner.right + 40, edge.right, 2);
    EXPECT_NEAR(corner.bottom - corner.top, edge.bottom - edge.top, 2);
}

TEST_F(LayoutViewTest, AStillClickOnAHandleChangesNothing)
{
    qytest::TempFolder folder;
    const std::wstring picture = folder.File(L"photo.bmp");
    qytest::WriteTestPicture(picture);
    EnterLayoutStep();
    // A picture inside the page, and one that reaches past its right edge: ending a drag pulls a
    // frame into the page, which a click without a move must not do either.
    const RECT boxes[] = {{3000, 7000, 6000, 8500}, {9000, 3000, 12600, 5000}};
    // The first picture stays on the label during the second round. The boxes do not overlap, so a
    // press at the centre of one cannot take the other.
    for (const RECT& box : boxes) {
        SCOPED_TRACE(testing::Message() << "box from " << box.left << "," << box.top);
        ASSERT_TRUE(view->GetLayout()->AddImageItem(picture.c_str(), &box));
        const int id = view->GetLayout()->GetNextId() - 1;
        view->UpdateSelectionGeometry();
        const RECT start = ItemRectInView(id);
        Press(CentreOf(start));
        Release(CentreOf(start));
        ASSERT_EQ(id, view->GetSelectedId());
        // Adding and selecting come first and the flags are cleared after them, so the checks
        // below see the handle clicks alone.
        doc->ClearModified();
        doc->m_bEdited = FALSE;
        const RECT& canvas = view->GetCanvasRect();
        for (int handle = 0; handle < 8; ++handle) {
            SCOPED_TRACE(handle);
            const POINT h = view->GetTracker().GetHandle(handle);
            // Handles are given relative to the canvas; Press wants view coordinates.
            const POINT at = {canvas.left + h.x, canvas.top + h.y};
            if (!PtInRect(&canvas, at))
                continue; // no click reaches a handle off the canvas
            Press(at);
            Release(at);
            // Checked after each handle, so a shift by one click is pinned to that handle and
            // cannot be evened out by a later one.
            ExpectNear(start, ItemRectInView(id), 0);
            EXPECT_FALSE(doc->IsModified());
            EXPECT_FALSE(doc->m_bEdited);
            RECT frame;
            view->GetTracker().GetRect(&frame);
            OffsetRect(&frame, canvas.left, canvas.top);
            // The tracker keeps a rectangle of its own, which must still lie on the item after the
            // click. One pixel is allowed between the two.
            ExpectNear(start, frame, 1);
        }
    }
}

TEST_F(LayoutViewTest, TextOnAnArcTurnsByItsHandleOnly)
{
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    ASSERT_TRUE(layout->AddCurvedTextItem(L"Round and round", 900, 3650, 12));
    const int id = layout->GetNextId() - 1;
    // Laid out by its first drawing.
    view->RedrawLabel(TRUE, FALSE, FALSE);
    // Selected by id, since the middle of an arc's frame need not lie on its letters. Kind 2 is
    // text on an arc, where a picture gave 1.
    view->SelectItem(id, -1);
    ASSERT_EQ(2, view->GetSelectionKindNow());
    ASSERT_FALSE(view->GetSelectedRegions().empty());
    const RECT& canvas = view->GetCanvasRect();
    const int w = canvas.right - canvas.left;
    const int h = canvas.bottom - canvas.top;
    int angle0 = 0, radius0 = 0;
    ASSERT_TRUE(layout->GetCurvedItemPosition(id, -1, &angle0, &radius0, w, h));
    // Angles are tenths of a degree counted against the clock from the right: 900 is the top, 2700
    // the bottom.
    EXPECT_EQ(900, angle0);

    POINT rotation;
    view->GetTracker().GetRotationPoint(&rotation);
    const POINT middle = {canvas.left + w / 2, canvas.top + h / 2};
    // Turned to the right of the centre: angle 0; to below it: 2700 tenths of a degree.
    struct {
        POINT to;
        int expected;
    } turns[] = {{{middle.x + 100, middle.y}, 0}, {{middle.x, middle.y + 100}, 2700}};
    for (const auto& turn : turns) {
        // Read anew for each turn, because the turn before it has carried the handle to another
        // place.
        view->GetTracker().GetRotationPoint(&rotation);
        const POINT from = {canvas.left + rotation.x, canvas.top + rotation.y};
        Drag(from, turn.to);
        int angle = -1, radius = 0;
        ASSERT_TRUE(layout->GetCurvedItemPosition(id, -1, &angle, &radius, w, h));
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 3600);
        const int off = std::abs(angle - turn.expected);
        // Measures the shorter way round the circle. An angle of 3598 against an expected 0 gives
        // off = 3598, and min(3598, 2) = 2 passes, though the plain difference would not.
        EXPECT_LE(std::min(off, 3600 - off), 5) << "angle " << angle;
        // A turn changes the angle alone; the text must stay as far from the centre as it was.
        EXPECT_NEAR(radius0, radius, 2);
        EXPECT_EQ(id, view->GetSelectedId());
    }
    // A press inside the frame away from the handle moves nothing.
    int angle1 = 0, radius1 = 0;
    layout->GetCurvedItemPosition(id, -1, &angle1, &radius1, w, h);
    Drag({middle.x + 10, middle.y + 10}, {middle.x + 40, middle.y + 30});
    int angle2 = 0, radius2 = 0;
    layout->GetCurvedItemPosition(id, -1, &angle2, &radius2, w, h);
    // Compared without tolerance: a drag that is not taken up must not even write the position
    // back rounded.
    EXPECT_EQ(angle1, angle2);
    EXPECT_EQ(radius1, radius2);
}

TEST_F(LayoutViewTest, DeleteKeyWithoutASelectionRemovesNothing)
{
    EnterLayoutStep();
    const int count = view->GetLayout()->GetItemCount();
    doc->ClearModified();
    MSG key = {view->m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
    // Given to the program the way its message loop would, before any window sees it. A true
    // answer means the key was taken as a command and is not to be dispatched further.
    EXPECT_TRUE(harness->App().PreTranslateMessage(&key));
    Pump(50);
    EXPECT_EQ(count, view->GetLayout()->GetItemCount());
    // The command marks the document modified even when there was no item to remove, so the flag
    // does not tell whether something was deleted.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(LayoutViewTest, ToolbarFollowsTheSelectionAndDeletes)
{
    EnterLayoutStep();
    auto disabled = [&](UINT id) {
        HWND button = GetDlgItem(view->m_hWnd, static_cast<int>(id));
        // FromHandlePermanent finds just those windows that have a lasting C++ object. A missing
        // button, or one of another class, gives -1, which equals neither TRUE nor FALSE and so
        // fails both kinds of check.
        auto* object = dynamic_cast<QlrButton*>(CWnd::FromHandlePermanent(button));
        return object ? object->IsDisabled() : -1;
    };
    // These four need an item to work on; the insert buttons checked next do not and stay usable
    // without a selection.
    for (UINT id : {IDC_LAYOUT_DELETE, IDC_LAYOUT_MOVE_UP, IDC_LAYOUT_MOVE_DOWN, IDC_LAYOUT_EDIT_TEXT})
        EXPECT_EQ(TRUE, disabled(id)) << id;
    for (UINT id : {IDC_LAYOUT_INSERT_TEXT, IDC_LAYOUT_INSERT_CURVED, IDC_LAYOUT_INSERT_PICTURE})
        EXPECT_EQ(FALSE, disabled(id)) << id;
    const int id = FirstStraightText();
    ASSERT_GE(id, 0);
    const POINT centre = CentreOf(ItemRectInView(id));
    Press(centre);
    Release(centre);
    for (UINT button : {IDC_LAYOUT_DELETE, IDC_LAYOUT_MOVE_UP, IDC_LAYOUT_MOVE_DOWN, IDC_LAYOUT_EDIT_TEXT})
        EXPECT_EQ(FALSE, disabled(button)) << button;

    // BM_CLICK runs the button's own click handling, so the view gets the command as from a user.
    SendDlgItemMessageW(view->m_hWnd, IDC_LAYOUT_DELETE, BM_CLICK, 0, 0);
    Pump(20);
    EXPECT_EQ(nullptr, view->GetLayout()->FindItem(id));
    // With the item gone its id must not stay selected, or later commands would work on an id that
    // finds nothing.
    EXPECT_EQ(-1, view->GetSelectedId());
    EXPECT_EQ(TRUE, disabled(IDC_LAYOUT_DELETE));
}

TEST_F(LayoutViewTest, BringToFrontPutsTheItemOnTop)
{
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    const int id = FirstStraightText();
    ASSERT_GE(id, 0);
    const POINT centre = CentreOf(ItemRectInView(id));
    Press(centre);
    Release(centre);
    view->SendMessage(WM_COMMAND, ID_LAYOUT_TO_FRONT, 0);
    // Items are drawn in list order, so the last position is the top one. With five items the text
    // goes to index 4, and one step backward brings it to index 3.
    EXPECT_EQ(id, layout->GetItemAt(layout->GetItemCount() - 1)->GetId());
    view->SendMessage(WM_COMMAND, ID_LAYOUT_BACKWARD, 0);
    EXPECT_EQ(id, layout->GetItemAt(layout->GetItemCount() - 2)->GetId());
}

TEST_F(LayoutViewTest, BackgroundStepsSkipTheOnlineAndEmptyEntries)
{
    EnterLayoutStep();
    const int last = static_cast<int>(view->GetBackgroundNames().size()) - 1;
    // Index 2 is the first ordinary picture, so the steps below need at least three entries.
    ASSERT_GE(last, 2);
    auto click = [&](UINT id) { SendDlgItemMessageW(view->m_hWnd, static_cast<int>(id), BM_CLICK, 0, 0); };
    click(IDC_LAYOUT_BG_NEXT);
    // From -1 the next step lands on 2, past the online entry 0 and the empty entry 1.
    EXPECT_EQ(2, view->GetBackgroundIndex());
    EXPECT_EQ(view->GetBackgroundNames()[2], std::wstring(doc->m_szBackgroundName));
    EXPECT_TRUE(view->GetLayout()->GetBackgroundBitmap() != nullptr);
    click(IDC_LAYOUT_BG_PREV);
    // Stepping back from the first ordinary picture means no background, and the bitmap goes with
    // it. One more step back wraps round to the last entry.
    EXPECT_EQ(-1, view->GetBackgroundIndex());
    EXPECT_EQ(nullptr, view->GetLayout()->GetBackgroundBitmap());
    click(IDC_LAYOUT_BG_PREV);
    EXPECT_EQ(last, view->GetBackgroundIndex());
}

TEST_F(LayoutViewTest, LeavingStoresTheChoicesAndStylesInTheDocument)
{
    EnterLayoutStep();
    SendDlgItemMessageW(view->m_hWnd, IDC_LAYOUT_BG_NEXT, BM_CLICK, 0, 0);
    // Set on the layout alone; the document gets the mode when the step is left.
    view->GetLayout()->SetFillMode(2);
    const std::wstring background = view->GetBackgroundNames()[2];
    // Cleared here so that the check below proves that leaving the step stored the styles.
    doc->m_bStylesStored = FALSE;
    LeaveLayoutStep();
    EXPECT_EQ(2, doc->m_nFillMode);
    EXPECT_EQ(view->GetDesignNames()[0], std::wstring(doc->m_szDesignName));
    EXPECT_EQ(background, std::wstring(doc->m_szBackgroundName));
    EXPECT_TRUE(doc->m_bStylesStored);
    EXPECT_GE(doc->m_nTitleStyleCount, 1);
    EXPECT_LE(doc->m_nTitleStyleCount, 3);
    const int paper = static_cast<int>(SendDlgItemMessageW(view->m_hWnd, IDC_LAYOUT_PAPER, CB_GETCURSEL, 0, 0));
    ASSERT_GE(paper, 0);
    // The list's position serves as the index into the content manager's papers, so both must keep
    // the same order. The name stored is the manager's, whatever text the list shows.
    EXPECT_EQ(doc->m_ContentManager.GetPapers()[static_cast<size_t>(paper)], std::wstring(doc->m_szPaperName));

    // Back again with the same kind: the stored background is found in the list again.
    EnterLayoutStep();
    EXPECT_EQ(2, view->GetBackgroundIndex());
    EXPECT_EQ(2, view->GetLayout()->GetFillMode());
}

TEST_F(LayoutViewTest, NextDesignRebuildsTheLayoutAndClearsTheSelection)
{
    EnterLayoutStep();
    ASSERT_GE(view->GetDesignNames().size(), 2u);
    const int id = FirstStraightText();
    ASSERT_GE(id, 0);
    const POINT centre = CentreOf(ItemRectInView(id));
    Press(centre);
    Release(centre);
    // The items' places: two designs may hold as many items, never in the same places.
    auto places = [&] {
        std::vector<std::array<LONG, 4>> rects;
        // Goes by id and not by drawing order, so a mere change of order would leave the result
        // the same.
        for (int item = 0; item < view->GetLayout()->GetNextId(); ++item) {
            const RECT r = ItemRectInView(item);
            rects.push_back({r.left, r.top, r.right, r.bottom});
        }
        return rects;
    };
    const auto before = places();
    SendDlgItemMessageW(view->m_hWnd, IDC_LAYOUT_DESIGN_NEXT, BM_CLICK, 0, 0);
    EXPECT_EQ(1, view->GetDesignIndex());
    EXPECT_EQ(-2, view->GetSelectedId());
    EXPECT_EQ(view->GetDesignNames()[1], std::wstring(doc->m_szDesignName));
    // The vectors differ if the number of items differs or if a single side of one item has moved.
    EXPECT_NE(before, places());
    EXPECT_TRUE(doc->m_bEdited);
}

namespace {

// A folder of downloaded pictures under the program's download folder, removed afterwards with
// the download folder itself when the test made it.
class DownloadedSet {
public:
    DownloadedSet()
    {
        CContentManager content;
        wchar_t path[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
        PathRemoveBackslashW(path);
        // Cuts off the last part of the shared documents folder: C:\Users\Public\Documents becomes
        // C:\Users\Public.
        PathRemoveFileSpecW(path);
        m_root = std::wstring(path) + L"\\Vantorel";
        // CreateDirectoryW fails when the folder is already there, so the flag is true just when
        // this object made it. The destructor relies on that to leave an older folder alone.
        m_madeRoot = CreateDirectoryW(m_root.c_str(), nullptr) != FALSE;
        std::wstring found;
        content.GetDownloadFolder(found);
        m_root = found;
        m_folder = m_root + L"\\LayoutViewTest";
        CreateDirectoryW(m_folder.c_str(), nullptr);
        // The picture lies one level down, in a subfolder of the folder that is later named to the
        // view.
        CreateDirectoryW((m_folder + L"\\set").c_str(), nullptr);
        qytest::TestImage picture(32, 32);
        m_ok = !found.empty() && picture.SavePng(m_folder + L"\\set\\extra.jpg");
    }
    ~DownloadedSet()
    {
        // From the inside out, since RemoveDirectoryW takes empty folders only. For the same
        // reason a root that has other files in it stays.
        DeleteFileW((m_folder + L"\\set\\extra.jpg").c_str());
        RemoveDirectoryW((m_folder + L"\\set").c_str());
        RemoveDirectoryW(m_folder.c_str());
        if (m_madeRoot)
            RemoveDirectoryW(m_root.c_str());
    }
    bool Ok() const { return m_ok; }
    const std::wstring& Folder() const { return m_folder; }

private:
    std::wstring m_root;
    std::wstring m_folder;
    bool m_madeRoot = false;
    bool m_ok = false;
};

} // namespace

TEST_F(LayoutViewTest, ChangedKindRebuildsTheListsAndDownloadsJoinOnlyDiscKinds)
{
    EnterLayoutStep();
    // Taken before any download is offered, as the number that the two updates below are measured
    // against.
    const size_t discEntries = view->GetBackgroundNames().size();
    // A folder outside the download folder is not taken.
    qytest::TempFolder elsewhere;
    qytest::TestImage picture(32, 32);
    ASSERT_TRUE(picture.SavePng(elsewhere.File(L"other.jpg")));
    // The path travels as a bare pointer. SendMessage returns after the view has dealt with it, so
    // the string has to live just as long as this call.
    view->SendMessage(WM_STEP_UPDATE, 0x501, reinterpret_cast<LPARAM>(elsewhere.Path().c_str()));
    EXPECT_EQ(discEntries, view->GetBackgroundNames().size());

    DownloadedSet downloads;
    ASSERT_TRUE(downloads.Ok());
    view->SendMessage(WM_STEP_UPDATE, 0x501, reinterpret_cast<LPARAM>(downloads.Folder().c_str()));
    // One picture in the folder gives one more entry, and the image list has to grow with the
    // names.
    ASSERT_EQ(discEntries + 1, view->GetBackgroundNames().size());
    EXPECT_EQ(static_cast<int>(discEntries + 1), ImageList_GetImageCount(view->GetBackgroundImageList(kDiscLabel)));

    LeaveLayoutStep();
    // The kind is changed while the step is left; the view picks it up on the next entry.
    doc->m_nLabelKind = kInlay;
    doc->m_ContentManager.SetDesignApplied(FALSE);
    EnterLayoutStep();
    const auto& names = view->GetBackgroundNames();
    ASSERT_FALSE(names.empty());
    // This kind has no online entry, so the empty name stands at index 0 and not at 1 as in the
    // disc list.
    EXPECT_TRUE(names[0].empty());
    const RECT& canvas = view->GetCanvasRect();
    // The canvas takes the shape of the label: wider than high here, where the disc's was square.
    EXPECT_GT(canvas.right - canvas.left, canvas.bottom - canvas.top);
    const size_t inlayEntries = names.size();
    view->SendMessage(WM_STEP_UPDATE, 0x501, reinterpret_cast<LPARAM>(downloads.Folder().c_str()));
    // The same folder that added an entry for the disc adds none here.
    EXPECT_EQ(inlayEntries, view->GetBackgroundNames().size());
}

namespace {

// A dialog step that types a text into the text dialog and presses OK; seen keeps what it showed.
layouttest::DialogStep TypeText(const std::wstring& text, std::wstring* seen = nullptr)
{
    // The text is captured by value, because the step runs later, inside the dialog's message
    // loop, when the caller's temporary may be gone. The string behind seen is reached by pointer
    // and must outlive the dialog.
    return [text, seen](HWND dialog) {
        wchar_t shown[512] = {};
        GetDlgItemTextW(dialog, IDC_TEXT_INPUT_EDIT, shown, 512);
        if (seen)
            *seen = shown;
        SetDlgItemTextW(dialog, IDC_TEXT_INPUT_EDIT, text.c_str());
        // Posted and not sent, so the step returns before the dialog handles OK and closes.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
}

void Click(HWND parent, UINT id)
{
    // Does not return before the click is fully handled. If the click opens a modal dialog, that
    // lasts until the dialog closes, so a DialogDriver has to be started beforehand.
    SendDlgItemMessageW(parent, static_cast<int>(id), BM_CLICK, 0, 0);
}

} // namespace

TEST_F(LayoutViewTest, InsertTextPutsTheTypedTextOnTheLabel)
{
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    const int count = layout->GetItemCount();
    doc->ClearModified();
    std::wstring offered;
    layouttest::DialogDriver driver;
    driver.Then(TypeText(L"Side A", &offered)).Start();
    Click(view->m_hWnd, IDC_LAYOUT_INSERT_TEXT);
    EXPECT_TRUE(driver.SawDialog());
    // The box opens with the resource's stock text, which the typed text then replaces.
    EXPECT_EQ(ResString(IDS_NEW_TEXT), offered);
    ASSERT_EQ(count + 1, layout->GetItemCount());
    int field = -1;
    EXPECT_EQ(L"Side A", layout->GetItemText(layout->GetNextId() - 1, &field));
    // Field 0 marks a free text. A title's text reports field 1 and is tied to the document.
    EXPECT_EQ(0, field);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(LayoutViewTest, CancelledTextDialogAddsNothing)
{
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    const int count = layout->GetItemCount();
    layouttest::DialogDriver driver;
    driver.Then([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }).Start();
    // The command for text on an arc asks for its text in a dialog too, so Cancel is tried on that
    // way in.
    Click(view->m_hWnd, IDC_LAYOUT_INSERT_CURVED);
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_EQ(count, layout->GetItemCount());
}

TEST_F(LayoutViewTest, EditingATitleTextChangesTheAlbumTitleCutTo250)
{
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    const int title = layout->FindItemOfStyleKind(kStyleTitle);
    ASSERT_GE(title, 0);
    view->SelectItem(title, -1);
    // Longer than the limit on purpose: of 300 letters typed, 250 must arrive both in the
    // document's title and in the item on the label.
    const std::wstring typed(300, L'T');
    layouttest::DialogDriver driver;
    driver.Then(TypeText(typed)).Start();
    view->SendMessage(WM_COMMAND, ID_LAYOUT_EDIT_TEXT, 0);
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_EQ(std::wstring(250, L'T'), std::wstring(doc->m_szTitle));
    int field = -1;
    EXPECT_EQ(std::wstring(250, L'T'), layout->GetItemText(title, &field));
    EXPECT_EQ(1, field);
    EXPECT_TRUE(doc->m_bEdited);

    // A date item cannot be edited this way: no dialog comes.
    const int date = layout->FindItemOfStyleKind(kStyleDate);
    // Not every design has a date, so this part runs only where one is found.
    if (date >= 0) {
        view->SelectItem(date, -1);
        // The driver is armed even though no dialog is expected: should one come, it would be
        // answered and noticed instead of holding up the test.
        layouttest::DialogDriver none;
        none.Then(TypeText(L"never")).Start();
        view->SendMessage(WM_COMMAND, ID_LAYOUT_EDIT_TEXT, 0);
        Pump(200);
        EXPECT_FALSE(none.SawDialog());
    }
}

TEST_F(LayoutViewTest, FillModeDialogSetsTheModeAndCaption)
{
    EnterLayoutStep();
    layouttest::DialogDriver driver;
    // Two steps, so the choice is made in one turn of the dialog and confirmed in the next.
    driver.Then([](HWND dialog) { Click(dialog, IDC_FILL_CROP); })
        .Then([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); })
        .Start();
    Click(view->m_hWnd, IDC_LAYOUT_FILL_MODE);
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_EQ(2, view->GetLayout()->GetFillMode());
    wchar_t caption[128] = {};
    GetDlgItemTextW(view->m_hWnd, IDC_LAYOUT_BG_CAPTION, caption, 128);
    // The caption carries the mode's name in brackets, so it has to be written again once the
    // dialog closes with OK.
    EXPECT_NE(std::wstring::npos, std::wstring(caption).find(L"(" + ResString(IDS_FILL_CROP) + L")")) << caption;
    LeaveLayoutStep();
    EXPECT_EQ(2, doc->m_nFillMode);
}

TEST_F(LayoutViewTest, DesignGalleryAppliesTheChosenDesign)
{
    EnterLayoutStep();
    ASSERT_GE(view->GetDesignNames().size(), 2u);
    layouttest::DialogDriver driver(ResString(IDS_DESIGN_GALLERY_TITLE));
    driver.Then([](HWND dialog) {
              HWND list = GetDlgItem(dialog, IDC_GALLERY_LIST);
              // The macro takes the new state and then the mask of bits to change; both are needed
              // for the row to become selected. Row 1 differs from the design in use, so applying
              // it can be seen.
              ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          })
        .Then([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); })
        .Start();
    Click(view->m_hWnd, IDC_LAYOUT_DESIGN_GALLERY);
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_EQ(1, view->GetDesignIndex());
    EXPECT_EQ(view->GetDesignNames()[1], std::wstring(doc->m_szDesignName));
}

TEST_F(LayoutViewTest, EntryTipShowsOverTheFirstTextAndAPressHidesIt)
{
    EnterLayoutStep();
    ASSERT_NE(nullptr, view->GetTipHwnd());
    // A timer that is not 0 means the tip is still counting down; both ways of hiding it bring the
    // timer back to 0.
    EXPECT_NE(0u, view->GetTipTimer());
    Pump(50);
    EXPECT_TRUE(IsWindowVisible(view->GetTipHwnd()));
    const RECT& canvas = view->GetCanvasRect();
    // Three pixels in from the canvas corner is outside the disc, which shows that a press need
    // not hit an item to hide the tip.
    Press({canvas.left + 3, canvas.top + 3});
    Release({canvas.left + 3, canvas.top + 3});
    EXPECT_EQ(0u, view->GetTipTimer());
    Pump(50);
    EXPECT_FALSE(IsWindowVisible(view->GetTipHwnd()));
}

namespace {

// Reads the greyed commands of the context menu while it is open, then closes it.
struct MenuReader {
    // Static, because a timer callback gets no pointer of the caller's. Each use has to reset seen
    // first.
    static std::vector<UINT> greyed;
    static bool seen;
    static UINT_PTR timer;
    // An open menu runs a message loop of its own and holds up the test. That loop still
    // dispatches timer messages, which is how this gets to run meanwhile.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // #32768 is the system's window class for menus. Until such a window is visible the tick
        // does nothing and the next one tries again.
        HWND menuWindow = FindWindowW(L"#32768", nullptr);
        if (!menuWindow || !IsWindowVisible(menuWindow))
            return;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
        greyed.clear();
        // Runs through the command ids as one unbroken range, so the result is in rising order.
        // GetMenuState gives -1 for an id that is not in the menu, which has the grey bit set; an
        // absent command would therefore be listed as greyed.
        for (UINT id = ID_LAYOUT_INSERT_PICTURE; id <= ID_LAYOUT_EDIT_TEXT; ++id)
            if (menu && (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED))
                greyed.push_back(id);
        seen = true;
        // The timer stops before the menu closes, so no further tick can read another menu.
        // EndMenu then lets the call that opened the menu return.
        KillTimer(nullptr, timer);
        EndMenu();
    }
};
std::vector<UINT> MenuReader::greyed;
bool MenuReader::seen = false;
UINT_PTR MenuReader::timer = 0;

} // namespace

TEST_F(LayoutViewTest, ContextMenuGreysWhatTheSelectionCannotDo)
{
    qytest::TempFolder folder;
    const std::wstring picture = folder.File(L"photo.bmp");
    qytest::WriteTestPicture(picture);
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    const RECT box = {3000, 7000, 6000, 8500};
    ASSERT_TRUE(layout->AddImageItem(picture.c_str(), &box));
    const int pictureId = layout->GetNextId() - 1;
    int trackList = -1;
    // Looks for the track list by its type; the id stays -1 when the design has none. The out
    // parameters may be null here, as the curve and the rotation do not matter.
    for (int id = 0; id < layout->GetNextId(); ++id)
        if (layout->GetItemType(id, nullptr, nullptr) == kItemTrackList)
            trackList = id;
    const int text = FirstStraightText();
    ASSERT_GE(text, 0);
    // The ids must be listed in rising order, because they are compared as whole vectors with what
    // MenuReader collects.
    struct Case {
        int select;
        std::vector<UINT> greyed;
    } cases[] = {
        {-1, {ID_LAYOUT_DELETE, ID_LAYOUT_TO_FRONT, ID_LAYOUT_FORWARD, ID_LAYOUT_BACKWARD, ID_LAYOUT_TO_BACK,
              ID_LAYOUT_FONT, ID_LAYOUT_EDIT_TEXT}},
        {pictureId, {ID_LAYOUT_FONT, ID_LAYOUT_EDIT_TEXT}},
        {trackList, {ID_LAYOUT_EDIT_TEXT}},
        {text, {}},
    };
    for (const Case& c : cases) {
        // A design without a track list leaves that case out.
        if (&c != &cases[0] && c.select < 0)
            continue;
        // For the first case the -1 is meant: it takes the selection away, and the commands that
        // need an item must turn grey.
        view->SelectItem(c.select, -1);
        MenuReader::seen = false;
        // Without a window the system picks the timer's id, so the returned value has to be kept
        // for KillTimer.
        MenuReader::timer = SetTimer(nullptr, 0, 50, &MenuReader::Tick);
        const RECT& canvas = view->GetCanvasRect();
        // Comes back once Tick has closed the menu.
        view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(canvas.left + 5, canvas.top + 5));
        // Tick normally has stopped the timer already. This covers the case where no menu
        // appeared, so that no tick runs into the next case.
        KillTimer(nullptr, MenuReader::timer);
        ASSERT_TRUE(MenuReader::seen) << "item " << c.select;
        EXPECT_EQ(c.greyed, MenuReader::greyed) << "item " << c.select;
    }
}

TEST_F(LayoutViewTest, DoubleClickOpensTheFontDialogOfTextsOnly)
{
    qytest::TempFolder folder;
    const std::wstring picture = folder.File(L"photo.bmp");
    qytest::WriteTestPicture(picture);
    EnterLayoutStep();
    const int text = FirstStraightText();
    ASSERT_GE(text, 0);
    doc->ClearModified();
    layouttest::DialogDriver driver;
    driver.Then([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }).Start();
    const POINT centre = CentreOf(ItemRectInView(text));
    // The double click message comes alone, without a first click, so it has to select the text
    // itself before the dialog opens.
    Press(centre, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_EQ(text, view->GetSelectedId());
    // Cancel must leave no trace: opening the dialog alone does not count as a change.
    EXPECT_FALSE(doc->IsModified());

    const RECT box = {3000, 7000, 6000, 8500};
    ASSERT_TRUE(view->GetLayout()->AddImageItem(picture.c_str(), &box));
    const int pictureId = view->GetLayout()->GetNextId() - 1;
    view->UpdateSelectionGeometry();
    // A picture has no font, so the call answers 0 instead of opening the dialog.
    EXPECT_EQ(0, view->EditItemFont(pictureId));
}

TEST_F(LayoutViewTest, PaperChoiceSurvivesLeavingAndComingBack)
{
    EnterLayoutStep();
    HWND combo = GetDlgItem(view->m_hWnd, IDC_LAYOUT_PAPER);
    ASSERT_GE(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    doc->ClearModified();
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL does not notify the parent, so the notice that a user's choice would bring is
    // sent by hand.
    SendMessageW(view->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LAYOUT_PAPER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_TRUE(doc->IsModified());
    LeaveLayoutStep();
    // The paper's own name is kept, not the friendlier one the list shows.
    EXPECT_EQ(doc->m_ContentManager.GetPapers()[1], std::wstring(doc->m_szPaperName));
    EnterLayoutStep();
    EXPECT_EQ(1, SendMessageW(combo, CB_GETCURSEL, 0, 0));

    // A name no longer listed: its paper size decides against the first entry's.
    struct {
        // None of these names is in the list. The word Letter leads to entry 1 and A4 to entry 0;
        // a name that tells no size falls back to entry 0.
        const wchar_t* stored;
        LRESULT expected;
    } cases[] = {{L"Old Letter sheet", 1}, {L"Old A4 sheet", 0}, {L"Something else", 0}};
    for (const auto& c : cases) {
        // Back to the tracks: leaving the print step would store its own paper choice.
        frame->SwitchToStep(kLayoutStepIndex - 1);
        Pump(20);
        // Written after the layout step was left, since leaving it stores the view's own choice
        // and would overwrite this name.
        wcscpy(doc->m_szPaperName, c.stored);
        EnterLayoutStep();
        EXPECT_EQ(c.expected, SendMessageW(combo, CB_GETCURSEL, 0, 0)) << c.stored;
    }
}

TEST_F(LayoutViewTest, InsertPictureTakesTheChosenFileAtItsOwnSize)
{
    qytest::TempFolder folder;
    const std::wstring picture = folder.File(L"photo.bmp");
    qytest::WriteTestPicture(picture);
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    const int count = layout->GetItemCount();
    layouttest::DialogDriver driver;
    // The path is captured by value, as the step runs from inside the open dialog.
    driver.Then([picture](HWND dialog) {
        // The file name box of the open dialog, then Open.
        HWND name = GetDlgItem(dialog, 1148);
        // The common file dialog has its name box either as a combo box, id 1148, or as a plain
        // edit box, id 1152, depending on its style.
        if (!name)
            name = GetDlgItem(dialog, 1152);
        SetWindowTextW(name, picture.c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }).Start();
    Click(view->m_hWnd, IDC_LAYOUT_INSERT_PICTURE);
    EXPECT_TRUE(driver.SawDialog());
    ASSERT_EQ(count + 1, layout->GetItemCount());
    const int id = layout->GetNextId() - 1;
    EXPECT_EQ(kItemPicture, layout->GetItemType(id, nullptr, nullptr));
    EXPECT_TRUE(doc->m_bEdited);
    // Not selected by the insertion.
    EXPECT_NE(id, view->GetSelectedId());
}

TEST_F(LayoutViewTest, APictureThatCannotBeReadIsReportedAndChangesNothing)
{
    qytest::TempFolder folder;
    const std::wstring picture = folder.File(L"broken.png");
    // The name looks like a picture's but the bytes are plain text, so the file can be chosen and
    // fails on being read.
    qytest::WriteFileBytes(picture, "not a picture at all");
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    const int count = layout->GetItemCount();
    doc->ClearModified();
    doc->m_bEdited = FALSE;
    std::wstring boxText;
    layouttest::DialogDriver driver;
    // The first step answers the file dialog, the second the message box that reports the failure.
    // Both open within the one click below.
    driver
        .Then([picture](HWND dialog) {
            HWND name = GetDlgItem(dialog, 1148);
            if (!name)
                name = GetDlgItem(dialog, 1152);
            SetWindowTextW(name, picture.c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        })
        .Then([&boxText](HWND box) {
            wchar_t text[2048] = {};
            // 0xFFFF is the id of the static text in a system message box.
            GetDlgItemTextW(box, 0xFFFF, text, 2048);
            boxText = text;
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        })
        .Start();
    Click(view->m_hWnd, IDC_LAYOUT_INSERT_PICTURE);
    // Two steps run means that the message box really came; with the file dialog alone it would be
    // one.
    EXPECT_EQ(2u, driver.StepsRun());
    EXPECT_NE(std::wstring::npos, boxText.find(ResString(IDS_PICTURE_LOAD_FAILED))) << boxText;
    EXPECT_NE(std::wstring::npos, boxText.find(L"\"" + picture + L"\"")) << boxText;
    EXPECT_EQ(count, layout->GetItemCount());
    // A failed insertion must not leave the document asking to be saved.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->m_bEdited);
}

TEST_F(LayoutViewTest, AnOwnBackgroundPictureIsKeptAsTheUsersOwn)
{
    qytest::TempFolder folder;
    const std::wstring picture = folder.File(L"own.bmp");
    qytest::WriteTestPicture(picture);
    // Set before the step is entered, because the entry looks the stored name up among the
    // backgrounds.
    wcscpy(doc->m_szBackgroundName, picture.c_str());
    EnterLayoutStep();
    // A picture that is not among the shipped ones takes index 0, where a new disc job has the
    // online entry.
    EXPECT_EQ(0, view->GetBackgroundIndex());
    EXPECT_EQ(picture, view->GetBackgroundNames()[0]);
    EXPECT_NE(nullptr, view->GetLayout()->GetBackgroundBitmap());
    LeaveLayoutStep();
    EXPECT_EQ(picture, std::wstring(doc->m_szBackgroundName));
}

TEST_F(LayoutViewTest, AMissingBackgroundIsReportedAndDropped)
{
    qytest::TempFolder folder;
    const std::wstring missing = folder.File(L"gone.jpg");
    wcscpy(doc->m_szBackgroundName, missing.c_str());
    // Has to exist before the step is entered: the message box opens during the entry, which waits
    // until the box is answered.
    BoxAnswerer answer(IDOK);
    EnterLayoutStep();
    ASSERT_TRUE(answer.Finish());
    EXPECT_NE(std::wstring::npos, answer.Text().find(ResString(IDS_PICTURE_LOAD_FAILED)));
    EXPECT_NE(std::wstring::npos, answer.Text().find(L"\"" + missing + L"\""));
    EXPECT_EQ(-1, view->GetBackgroundIndex());
    // The name is cleared in the document as well, so the next entry has no missing file to look
    // for.
    EXPECT_EQ(L"", std::wstring(doc->m_szBackgroundName));
    EXPECT_EQ(nullptr, view->GetLayout()->GetBackgroundBitmap());
}

namespace {

// Puts the shipped thumbnail strip of a kind aside and back again.
class StripAside {
public:
    explicit StripAside(int kind)
    {
        m_path = qytest::ProgramFolder() + L"backgrounds\\Cache" + std::to_wstring(kind) + L".jpg";
        m_aside = m_path + L".aside";
        // Replacing lets the move succeed even if an earlier run was broken off and left its
        // .aside file behind.
        MoveFileExW(m_path.c_str(), m_aside.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    ~StripAside()
    {
        // Replaces whatever strip was written meanwhile, so the shipped one is back for the tests
        // that follow.
        MoveFileExW(m_aside.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
    std::wstring m_aside;
};

} // namespace

TEST_F(LayoutViewTest, AThumbnailStripOfTheWrongSizeIsRewrittenAndAMissingOneNotMade)
{
    StripAside strip(kDiscLabel);
    {
        EnterLayoutStep();
        // Entering without a strip still builds the thumbnails in memory but must not write a new
        // file.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(strip.Path().c_str()));
        LeaveLayoutStep();
    }
    // 20 by 10 does not fit a row of square thumbnails, so the program has to see that the file is
    // no use to it.
    qytest::TestImage small(20, 10);
    ASSERT_TRUE(small.SavePng(strip.Path()));
    // A fresh program makes its thumbnails again.
    TearDown();
    // Builds a second harness within the same test, since the view keeps its thumbnails while it
    // lives. The framework's own TearDown later takes down this one.
    SetUp();
    EnterLayoutStep();
    qytest::TestImage written;
    ASSERT_TRUE(qytest::TestImage::LoadPng(strip.Path(), written));
    // The strip is one row of square thumbnails, one for each background: five of 64 pixels would
    // make 320 by 64.
    EXPECT_EQ(view->GetThumbnailWidth() * static_cast<int>(view->GetBackgroundNames().size()), written.Width());
    EXPECT_EQ(view->GetThumbnailWidth(), written.Height());
}

TEST_F(LayoutViewTest, ReenteringWithTheSameKindKeepsTheThumbnails)
{
    EnterLayoutStep();
    HIMAGELIST before = view->GetBackgroundImageList(kDiscLabel);
    LeaveLayoutStep();
    EnterLayoutStep();
    // The same handle means that the image list was kept and not built again.
    EXPECT_EQ(before, view->GetBackgroundImageList(kDiscLabel));
}

TEST_F(LayoutViewTest, ARealClickTakesTheFocusSoTheDeleteKeyRemovesTheItem)
{
    EnterLayoutStep();
    // A real click goes to whatever window is on top at that point, so the frame is brought
    // forward first.
    SetForegroundWindow(frame->m_hWnd);
    Pump(100);
    const int id = FirstStraightText();
    ASSERT_GE(id, 0);
    const POINT centre = CentreOf(ItemRectInView(id));
    // Messages run as the program's own loop runs them: offered to the windows first.
    auto pumpAsProgram = [&](DWORD ms) {
        const DWORD start = GetTickCount();
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // A message that is taken here must not be dispatched as well. Delete reaches its
                // command this way, which plain dispatching would miss.
                if (!harness->App().PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            // Gives the system time to deliver input. The unsigned difference in the loop
            // condition stays right even when the tick count wraps.
            Sleep(10);
        } while (GetTickCount() - start < ms);
    };
    // The entry tip stands over the first text until its timer hides it.
    pumpAsProgram(2200);
    ASSERT_EQ(0u, view->GetTipTimer());
    ASSERT_TRUE(qytest::ClickWindow(view->m_hWnd, centre.x, centre.y));
    // The click arrives through this thread's queue, so the condition itself has to pump; waiting
    // without it would never see the selection.
    ASSERT_TRUE(qytest::WaitUntil([&] { pumpAsProgram(20); return view->GetSelectedId() == id; }, 5000));
    // The click left the keyboard focus in the view, where the key goes (xdotool's keys do not
    // reach a window of the test process here).
    HWND focus = GetFocus();
    // The focus may rest on the view or on one of its controls; the key is taken up before
    // dispatch in either case.
    ASSERT_TRUE(focus == view->m_hWnd || IsChild(view->m_hWnd, focus));
    PostMessageW(focus, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_TRUE(qytest::WaitUntil([&] { pumpAsProgram(20); return view->GetLayout()->FindItem(id) == nullptr; }, 5000));
    EXPECT_EQ(-1, view->GetSelectedId());
}

TEST_F(LayoutViewTest, PaperListAndPanelControlsStayInsideTheViewAndApart)
{
    // At the main window's design size.
    EnterLayoutStep();
    RECT client;
    view->GetClientRect(&client);
    auto rectOf = [&](int id) {
        RECT rc = {};
        HWND control = view->GetDlgItem(id);
        ::GetWindowRect(control, &rc);
        // Treats the rectangle as two points and maps both from the screen, given as the null
        // window, into the view.
        MapWindowPoints(nullptr, view->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    const RECT paper = rectOf(IDC_LAYOUT_PAPER);
    EXPECT_LE(paper.bottom, client.bottom) << "the paper list ends under the bottom bar";
    // Asked of the view, as the caption's place does not come from a control like the others. From
    // top to bottom the order is canvas, caption, paper list, and none may overlap the next.
    const RECT caption = view->GetPaperCaptionRect();
    EXPECT_GE(caption.top, view->GetCanvasRect().bottom);
    EXPECT_LE(caption.bottom, paper.top);
    const RECT preview = rectOf(IDC_LAYOUT_BG_PREVIEW);
    const RECT gallery = rectOf(IDC_LAYOUT_BG_GALLERY);
    EXPECT_LE(preview.bottom, gallery.top) << "the gallery button covers the background preview";
    const RECT link = rectOf(IDC_LAYOUT_LINK);
    EXPECT_LE(link.bottom, client.bottom);
}
