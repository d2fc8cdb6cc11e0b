// The thumbnail gallery as a modal dialog driven like a user: choosing, double clicks on items
// and beside them, browse, the online tile's tip, and deleting downloaded backgrounds.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <memory>

#include "DialogDriver.h"
#include "LayoutDialogFixture.h"
#include "base/ValueWords.h"
#include "project/QuilloryDoc.h"
#include "support/TestProcess.h"
#include "views/GalleryDialog.h"

using namespace layouttest;

namespace {

// Serves both as the dialog's caption, set in Make, and as the title by which DialogDriver finds
// the window.
const wchar_t kTitle[] = L"Gallery under test";
const COLORREF kColours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                             RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200)};
// Has to match the number of colours above and of names in the fixture, since one index addresses
// picture, name and list item.
constexpr int kCount = 6;

HWND List(HWND dialog)
{
    return GetDlgItem(dialog, IDC_GALLERY_LIST);
}

int SelectedItem(HWND dialog)
{
    // Starting at -1 searches from the first item; the result is -1 when nothing is selected.
    return ListView_GetNextItem(List(dialog), -1, LVNI_SELECTED);
}

POINT ItemCentre(HWND dialog, int index)
{
    RECT rc = {};
    // The icon's rectangle, without the caption, in the list's client coordinates, which are what
    // ClickControl expects.
    ListView_GetItemRect(List(dialog), index, &rc, LVIR_ICON);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// A point of the list where no item lies.
POINT EmptyPoint(HWND dialog)
{
    RECT client;
    GetClientRect(List(dialog), &client);
    LVHITTESTINFO hit = {};
    // Four pixels in from the bottom right corner. The hit test below guards the assumption that
    // the thumbnails do not reach that far.
    hit.pt = POINT{client.right - 4, client.bottom - 4};
    EXPECT_EQ(-1, ListView_HitTest(List(dialog), &hit));
    return hit.pt;
}

void Select(HWND dialog, int index)
{
    // The second pair of flags is the mask, so other state bits of the item stay as they are.
    ListView_SetItemState(List(dialog), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL DeleteEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, IDC_GALLERY_DELETE));
}

void Press(HWND dialog, int id)
{
    // Sent, not posted: the button's command has been handled by the time this returns, unless the
    // handler posts work of its own.
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// The list's hot-tracking report for the item under the mouse. Wine's list view never sends
// LVN_HOTTRACK, so the test sends what Windows' list sends on a mouse move.
void HoverItem(HWND dialog, int index)
{
    NMLISTVIEW track = {};
    track.hdr.hwndFrom = List(dialog);
    track.hdr.idFrom = IDC_GALLERY_LIST;
    track.hdr.code = LVN_HOTTRACK;
    track.iItem = index;
    track.ptAction = ItemCentre(dialog, index);
    SendMessageW(List(dialog), WM_MOUSEMOVE, 0, MAKELPARAM(track.ptAction.x, track.ptAction.y));
    // A notification goes to the list's parent, so it is sent to the dialog and not to the list.
    SendMessageW(dialog, WM_NOTIFY, IDC_GALLERY_LIST, reinterpret_cast<LPARAM>(&track));
}

void WriteFile(const std::wstring& path)
{
    // The content is no real picture; these tests need a file that exists. The temporary stream
    // closes it at the end of the statement, so no open handle blocks a later deletion of the
    // folder.
    std::ofstream(qytest::ToUnixPath(path), std::ios::binary) << "jpeg";
}

class GalleryDialogTest : public LayoutDialogFixture {
protected:
    void SetUp() override
    {
        LayoutDialogFixture::SetUp();
        // The list is created anew for each test because deleting a background removes its image
        // from it.
        m_images = MakeThumbnails(kColours, kCount);
        m_doc = std::make_unique<CQuilloryDoc>();
        m_doc->m_nLabelKind = kDiscLabel;
    }
    void TearDown() override
    {
        ImageList_Destroy(m_images);
        LayoutDialogFixture::TearDown();
    }
    std::unique_ptr<CGalleryDialog> Make(int mode)
    {
        // The dialog borrows the image list, names and document from the fixture, which therefore
        // have to outlive it. Deleting a background changes m_names and m_images directly.
        // Selection, shipped count and current entry are left to the test.
        auto dlg = std::make_unique<CGalleryDialog>(mode);
        dlg->m_strTitle = kTitle;
        dlg->m_hImageList = m_images;
        dlg->m_pNames = &m_names;
        dlg->m_pDocument = m_doc.get();
        return dlg;
    }

    HIMAGELIST m_images = nullptr;
    // With a shipped count of 4, entries 0 to 3 are the online tile, "none" and two shipped
    // pictures, and entries 4 and 5 are downloaded ones.
    std::vector<std::wstring> m_names = {L"online", L"none", L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg"};
    std::unique_ptr<CQuilloryDoc> m_doc;
};

} // namespace

TEST_F(GalleryDialogTest, DesignModeShowsEveryThumbnailAndReturnsTheClickedOne)
{
    auto dlg = Make(kGalleryDesigns);
    dlg->m_nSelection = 3;
    DialogDriver driver(kTitle);
    driver.Then([](HWND d) {
        EXPECT_EQ(kCount, ListView_GetItemCount(List(d)));
        EXPECT_EQ(3, SelectedItem(d));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_GALLERY_BROWSE)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_GALLERY_DELETE)));
        EXPECT_TRUE(ListView_GetExtendedListViewStyle(List(d)) & LVS_EX_TRACKSELECT);
        LVITEMW item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = 4;
        ListView_GetItem(List(d), &item);
        // Item and image share the index, so the fifth item must show the fifth thumbnail.
        EXPECT_EQ(4, item.iImage);
        const POINT p = ItemCentre(d, 1);
        ClickControl(List(d), p.x, p.y);
    }).Then([](HWND d) {
        EXPECT_EQ(1, SelectedItem(d));
        Press(d, IDOK);
    });
    driver.Start();
    EXPECT_EQ(IDOK, dlg->DoModal());
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_EQ(1, dlg->m_nSelection);
    // The caller's image list survives the dialog.
    EXPECT_EQ(kCount, ImageList_GetImageCount(m_images));
}

TEST_F(GalleryDialogTest, ClicksBesideTheItemsKeepTheSelectionAndTheDialogOpen)
{
    auto dlg = Make(kGalleryDesigns);
    dlg->m_nSelection = 2;
    bool openAfterDoubleClick = false;
    DialogDriver driver(kTitle);
    driver.Then([](HWND d) {
        const POINT p = EmptyPoint(d);
        ClickControl(List(d), p.x, p.y);
    }).Then([](HWND d) {
        EXPECT_EQ(2, SelectedItem(d));
        const POINT p = EmptyPoint(d);
        DoubleClickControl(List(d), p.x, p.y);
    }).Then([&](HWND d) {
        openAfterDoubleClick = IsWindowVisible(d) != FALSE;
        EXPECT_EQ(2, SelectedItem(d));
        const POINT p = ItemCentre(d, 1);
        // No step presses OK: the double click on an item has to choose it and close the dialog
        // with IDOK by itself.
        DoubleClickControl(List(d), p.x, p.y);
    });
    driver.Start();
    EXPECT_EQ(IDOK, dlg->DoModal());
    EXPECT_TRUE(openAfterDoubleClick);
    EXPECT_EQ(1, dlg->m_nSelection);
}

TEST_F(GalleryDialogTest, CancelAndBrowse)
{
    {
        auto dlg = Make(kGalleryDesigns);
        dlg->m_nSelection = 1;
        DialogDriver driver(kTitle);
        driver.Then([](HWND d) { Press(d, IDCANCEL); });
        driver.Start();
        EXPECT_EQ(IDCANCEL, dlg->DoModal());
    }
    {
        auto dlg = Make(kGalleryBackgrounds);
        dlg->m_nSelection = 1;
        dlg->m_nShippedCount = 4;
        DialogDriver driver(kTitle);
        driver.Then([](HWND d) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_GALLERY_BROWSE)));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_GALLERY_DELETE)));
            Press(d, IDC_GALLERY_BROWSE);
        });
        driver.Start();
        EXPECT_EQ(IDOK, dlg->DoModal());
        // Browse also ends with IDOK, so a selection of -1 is what tells the caller that browsing
        // was asked for.
        EXPECT_EQ(-1, dlg->m_nSelection);
    }
}

TEST_F(GalleryDialogTest, WithoutAnImageListTheDialogEndsAtOnce)
{
    auto dlg = Make(kGalleryDesigns);
    dlg->m_hImageList = nullptr;
    DialogDriver driver(kTitle); // would cancel a dialog that stayed open
    driver.Start();
    // The dialog cannot show anything without pictures, so it reports a cancel without the user
    // doing anything.
    EXPECT_EQ(IDCANCEL, dlg->DoModal());
    EXPECT_FALSE(driver.SawDialog() && driver.StepsRun() > 0);
}

TEST_F(GalleryDialogTest, AnEmptyTitleKeepsTheTemplateCaption)
{
    auto dlg = Make(kGalleryDesigns);
    dlg->m_strTitle.clear();
    std::wstring caption;
    // Searches for the template's own caption; under a different caption the dialog would not be
    // found and the step would not run.
    DialogDriver driver(L"Gallery");
    driver.Then([&](HWND d) {
        caption = qytest::WindowText(d);
        Press(d, IDCANCEL);
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, dlg->DoModal());
    EXPECT_EQ(L"Gallery", caption);
}

TEST_F(GalleryDialogTest, DeleteIsOfferedOnlyForDownloadedBackgroundsNotInUse)
{
    auto dlg = Make(kGalleryBackgrounds);
    dlg->m_nSelection = 4;
    dlg->m_nShippedCount = 4; // online tile, no background, two shipped pictures
    dlg->m_nCurrent = 5;
    bool enabled[kCount] = {};
    bool enabledAtStart = true;
    DialogDriver driver(kTitle);
    driver.Then([&](HWND d) {
        // Entry 4 could be deleted and is already the selection, yet the button starts disabled.
        // Selecting entries in the loop below is what updates it.
        enabledAtStart = DeleteEnabled(d) != FALSE;
        for (int i = 0; i < kCount; ++i) {
            Select(d, i);
            enabled[i] = DeleteEnabled(d) != FALSE;
        }
        Press(d, IDCANCEL);
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, dlg->DoModal());
    EXPECT_FALSE(enabledAtStart);
    // Entries 0 to 3 lie below the shipped count and entry 5 is m_nCurrent, the background in use,
    // which leaves entry 4.
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(i == 4, enabled[i]) << "entry " << i;
}

TEST_F(GalleryDialogTest, DeletingADownloadedBackgroundRemovesItsFolderAndEntry)
{
    qytest::TempFolder temp;
    const std::wstring kept = temp.File(L"Kept");
    const std::wstring gone = temp.File(L"Gone");
    ASSERT_TRUE(CreateDirectoryW(kept.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(gone.c_str(), nullptr));
    // A subfolder with a file of its own shows that the folder is removed with everything in it,
    // not just the picture.
    ASSERT_TRUE(CreateDirectoryW((gone + L"\\Inner").c_str(), nullptr));
    WriteFile(kept + L"\\kept.jpg");
    WriteFile(gone + L"\\gone.jpg");
    WriteFile(gone + L"\\Inner\\other.jpg");
    m_names[4] = gone + L"\\gone.jpg";
    m_names[5] = kept + L"\\kept.jpg";

    auto dlg = Make(kGalleryBackgrounds);
    dlg->m_nSelection = 2;
    dlg->m_nShippedCount = 4;
    dlg->m_nCurrent = 5;
    int itemsAfter = 0;
    bool deleteAfter = true;
    DialogDriver driver(kTitle);
    driver.Then([&](HWND d) {
        Press(d, IDC_GALLERY_DELETE); // disabled on a shipped picture: nothing happens
        EXPECT_EQ(kCount, ListView_GetItemCount(List(d)));
        Select(d, 4);
        Press(d, IDC_GALLERY_DELETE);
    }).Then([&](HWND d) {
        itemsAfter = ListView_GetItemCount(List(d));
        // The background in use moved into the deleted one's place and is selected now.
        EXPECT_EQ(4, SelectedItem(d));
        // The selected entry is now the background in use, so Delete has to be disabled again.
        deleteAfter = DeleteEnabled(d) != FALSE;
        Press(d, IDOK);
    });
    driver.Start();
    EXPECT_EQ(IDOK, dlg->DoModal());
    EXPECT_EQ(kCount - 1, itemsAfter);
    EXPECT_FALSE(deleteAfter);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(gone.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((kept + L"\\kept.jpg").c_str()));
    // Names, images and list items shrink together from 6 to 5. The kept picture moves from index
    // 5 to 4, and m_nCurrent follows it; otherwise it would point past the end.
    ASSERT_EQ(5u, m_names.size());
    EXPECT_EQ(kept + L"\\kept.jpg", m_names[4]);
    EXPECT_EQ(kCount - 1, ImageList_GetImageCount(m_images));
    EXPECT_EQ(4, dlg->m_nCurrent);
    EXPECT_EQ(4, dlg->m_nSelection);
}

TEST_F(GalleryDialogTest, TheDeleteKeyDeletesAndTheLastEntryLeavesAValidChoice)
{
    qytest::TempFolder temp;
    const std::wstring folder = temp.File(L"Last");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    WriteFile(folder + L"\\last.jpg");
    m_names[5] = folder + L"\\last.jpg";

    auto dlg = Make(kGalleryBackgrounds);
    // The last entry is the one deleted, so no later entry can move into its place.
    dlg->m_nSelection = 5;
    dlg->m_nShippedCount = 4;
    dlg->m_nCurrent = 1;
    DialogDriver driver(kTitle);
    driver.Then([](HWND d) {
        Select(d, 5);
        PressKey(List(d), VK_DELETE); // posts the delete command
    }).Then([](HWND d) {
        // Checked in a separate step because the posted command runs after the key messages have
        // returned.
        EXPECT_EQ(kCount - 1, ListView_GetItemCount(List(d)));
        EXPECT_EQ(4, SelectedItem(d));
        Press(d, IDOK);
    });
    driver.Start();
    EXPECT_EQ(IDOK, dlg->DoModal());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
    EXPECT_EQ(5u, m_names.size());
    // Index 5 no longer exists among five entries, so the choice falls back to 4, the new last
    // one.
    EXPECT_EQ(4, dlg->m_nSelection);
}

TEST_F(GalleryDialogTest, ADeletedBackgroundIsGoneEvenWhenTheDialogIsCancelled)
{
    auto dlg = Make(kGalleryBackgrounds);
    dlg->m_nSelection = 4;
    dlg->m_nShippedCount = 4;
    dlg->m_nCurrent = 0;
    // The picture's parent is the drive root, for which GalleryFolderToDelete gives an empty
    // string. The entry is still removed from the gallery while nothing on the disk is deleted.
    m_names[4] = L"C:\\picture-in-the-root.jpg"; // the drive itself is never deleted
    DialogDriver driver(kTitle);
    driver.Then([](HWND d) {
        Select(d, 4);
        Press(d, IDC_GALLERY_DELETE);
    }).Then([](HWND d) { Press(d, IDCANCEL); });
    driver.Start();
    EXPECT_EQ(IDCANCEL, dlg->DoModal());
    // Cancel discards the choice but not the deletion: the caller's vector has already lost the
    // entry, and "d.jpg" moved from index 5 to 4.
    EXPECT_EQ(5u, m_names.size());
    EXPECT_EQ(L"d.jpg", m_names[4]);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"C:\\windows"));
}

TEST(GalleryFolder, OnlyANamedFolderIsEverDeleted)
{
    // A folder results when the picture's full path has a named folder below the drive; a forward
    // slash before the file name is accepted. A drive root, the root of a network share, a
    // relative path and an empty string give an empty result, so nothing can be deleted for them.
    const struct {
        const wchar_t* picture;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Effects\\Disc Backgrounds\\Sky\\sky.jpg", L"C:\\Effects\\Disc Backgrounds\\Sky"},
        {L"C:\\Sky/sky.jpg", L"C:\\Sky"},
        {L"C:\\sky.jpg", L""},
        {L"\\\\server\\share\\sky.jpg", L""},
        {L"sky.jpg", L""},
        {L".\\sky.jpg", L""},
        {L"Sky\\sky.jpg", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        const std::wstring got = GalleryFolderToDelete(c.picture);
        if (!*c.folder) {
            EXPECT_TRUE(got.empty()) << qytest::ToUtf8(c.picture);
            continue;
        }
        // Double zero-terminated: the string holds one zero, its terminator the other.
        EXPECT_EQ(std::wstring(c.folder) + L'\0', got) << qytest::ToUtf8(c.picture);
    }
}

TEST_F(GalleryDialogTest, HoveringTheOnlineTileOfADiscLabelShowsTheTip)
{
    const struct {
        int kind;
        int mode;
        bool tipOverFirst;
    } cases[] = {
        {kDiscLabel, kGalleryBackgrounds, true},
        {kLightScribeDisc, kGalleryBackgrounds, true},
        {kFrontCover, kGalleryBackgrounds, false},
        {kDiscLabel, kGalleryDesigns, false},
    };
    for (const auto& c : cases) {
        m_doc->m_nLabelKind = c.kind;
        auto dlg = Make(c.mode);
        dlg->m_nShippedCount = 4;
        // The starting values are the opposite of a visible tip followed by a hidden one. In the
        // cases without a tip, overOther would stay true and fail the test if the steps did not
        // run.
        bool overFirst = false, overOther = true;
        std::wstring tipText;
        POINT tipAt = {}, expectedAt = {};
        DialogDriver driver(kTitle);
        driver.Then([&](HWND d) {
            HoverItem(d, 0);
        }).Then([&](HWND d) {
            // The tip window may not exist if no tip was shown, so the handle is tested before its
            // visibility.
            HWND tip = dlg->m_tip.GetSafeHwnd();
            overFirst = tip && IsWindowVisible(tip);
            if (overFirst) {
                RECT item = {}, rc = {};
                // The bounds include the caption under the icon, so the bottom edge is that of the
                // whole tile. The point is then turned into screen coordinates to match
                // GetWindowRect.
                ListView_GetItemRect(List(d), 0, &item, LVIR_BOUNDS);
                expectedAt = POINT{(item.left + item.right) / 2, item.bottom};
                ClientToScreen(List(d), &expectedAt);
                GetWindowRect(tip, &rc);
                tipAt = POINT{(rc.left + rc.right) / 2, rc.top};
                tipText = dlg->m_tip.GetText();
            }
            // Moving on to an ordinary picture has to hide the tip again, which the next step
            // checks.
            HoverItem(d, 3);
        }).Then([&](HWND d) {
            HWND tip = dlg->m_tip.GetSafeHwnd();
            overOther = tip && IsWindowVisible(tip);
            Press(d, IDCANCEL);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, dlg->DoModal());
        EXPECT_EQ(c.tipOverFirst, overFirst) << "kind " << c.kind << " mode " << c.mode;
        EXPECT_FALSE(overOther) << "kind " << c.kind;
        if (c.tipOverFirst) {
            EXPECT_EQ(L"Get more backgrounds from the online content service.", tipText);
            // The balloon's stem points at the tile's bottom centre.
            EXPECT_NEAR(expectedAt.y, tipAt.y, 40);
        }
        // The dialog object is still alive here, so its tip can be asked for after the window has
        // closed; a balloon must not stay behind on the screen.
        EXPECT_FALSE(dlg->m_tip.GetSafeHwnd() && IsWindowVisible(dlg->m_tip.GetSafeHwnd()));
    }
}
