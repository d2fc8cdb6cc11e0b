// What the layout view asks the user through dialogs: pictures, texts, galleries, the fill mode,
// the title font; and the entry tip.
#include "views/LayoutView.h"

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "framework/WinApp.h"
#include "shell/FileDialogEx.h"
#include "views/FillModeDialog.h"
#include "views/GalleryDialog.h"
#include "views/LayoutViewIds.h"
#include "views/TextInputDialog.h"
#include "views/TitleFontHandOver.h"

// Runs the modal dialogs behind the view's commands and shows a balloon tip over the first text
// item. The dialog functions hand the caller's value back only after IDOK, so a cancel leaves it
// as it was. The background gallery also changes the view's own list and position, and these are
// taken over even after a cancel. CreateTip makes the balloon; ShowEntryTip and HideTip switch it
// and share m_nTipTimer.
BOOL CLayoutView::AskForPicture(std::wstring& path)
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                         LoadStringFromResource(IDS_PICTURE_FILTER).c_str(), this);
    const std::wstring title = LoadStringFromResource(IDS_OPEN_PICTURE_TITLE);
    std::wstring second;
    // The resource string may hold several parts; the one at index 1 becomes the title, and
    // without it the whole string does.
    dialog.SetTitle(ExtractSubString(second, title, 1) ? second : title);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return !path.empty();
}

BOOL CLayoutView::AskForText(std::wstring& text)
{
    CTextInputDialog dialog(this);
    dialog.m_strText = text;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    text = dialog.m_strText;
    return TRUE;
}

BOOL CLayoutView::RunDesignGallery(int& selection)
{
    CGalleryDialog gallery(kGalleryDesigns, this);
    gallery.m_strTitle = LoadStringFromResource(IDS_DESIGN_GALLERY_TITLE);
    gallery.m_pDocument = GetQuilloryDoc();
    gallery.m_hImageList = m_designImages;
    gallery.m_pNames = &m_designNames;
    gallery.m_nSelection = selection;
    if (gallery.DoModal() != IDOK)
        return FALSE;
    selection = gallery.m_nSelection;
    return TRUE;
}

BOOL CLayoutView::RunBackgroundGallery(int& selection)
{
    CGalleryDialog gallery(kGalleryBackgrounds, this);
    gallery.m_strTitle = LoadStringFromResource(IDS_BACKGROUND_GALLERY_TITLE);
    gallery.m_pDocument = GetQuilloryDoc();
    gallery.m_hImageList = GetBackgroundImageList(m_nKind);
    // The gallery gets a pointer to the view's own list, not a copy, so names it removes are gone
    // here at once.
    gallery.m_pNames = &m_backgroundNames;
    gallery.m_nShippedCount = m_nShippedBackgrounds;
    gallery.m_nCurrent = m_nBackgroundIndex;
    gallery.m_nSelection = selection;
    const INT_PTR answer = gallery.DoModal();
    // A deleted download before the entry in use moved it down by one, accepted or not.
    m_nBackgroundIndex = gallery.m_nCurrent;
    // Copied before the answer is checked, because a cancel does not bring deleted names back. The
    // test keeps the index inside the array.
    if (m_nKind >= 0 && m_nKind < kLayoutKindCount)
        m_lastBackgrounds[m_nKind] = m_backgroundNames;
    if (answer != IDOK)
        return FALSE;
    selection = gallery.m_nSelection;
    return TRUE;
}

BOOL CLayoutView::RunFillModeDialog(int& mode)
{
    CFillModeDialog dialog(this);
    dialog.m_nMode = mode;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    mode = dialog.m_nMode;
    return TRUE;
}

int CLayoutView::EditItemFont(int id)
{
    if (!m_pLayout)
        return 0;
    BOOL applied = FALSE;
    // Two separate answers: `applied` decides whether to redraw and mark the document, while the
    // result goes to the caller unchanged.
    const int result = EditItemFontThroughLibrary(*m_pLayout, id, &applied);
    if (applied) {
        RedrawLabel(TRUE, FALSE, FALSE);
        MarkDocumentChanged();
        // The next design choice asks before these styles are lost.
        m_pLayout->SetModified(1);
        Invalidate(FALSE);
    }
    return result;
}

void CLayoutView::CreateTip()
{
    m_tip.Create(m_hWnd, LoadStringFromResource(IDS_LAYOUT_TIP).c_str(), GetResourceHandle(),
                 TTS_NOPREFIX | TTS_BALLOON);
}

void CLayoutView::ShowEntryTip()
{
    // The regions come from UpdateSelectionGeometry, so that has to run before the tip can appear.
    if (!IsWindowVisible() || m_itemRegions.empty() || !m_pLayout)
        return;
    int id = -1;
    if (!m_pLayout->FindFirstTextItem(&id))
        return;
    RECT item, clipped;
    if (!m_pLayout->GetItemRect(&item, CanvasWidth(), CanvasHeight(), id, -1, TRUE))
        return;
    // From canvas to client pixels, then clipped, so the tip points at a visible part: with the
    // canvas at 10, an item from 100 to 200 becomes 110 to 210 and the tip goes to 160. Tracking
    // tips want screen coordinates, hence the conversion below.
    OffsetRect(&item, m_rcCanvas.left, m_rcCanvas.top);
    if (!IntersectRect(&clipped, &item, &m_rcCanvas))
        return;
    POINT centre = {(clipped.left + clipped.right) / 2, (clipped.top + clipped.bottom) / 2};
    ClientToScreen(m_hWnd, &centre);
    m_nTipTimer = static_cast<UINT>(SetTimer(m_hWnd, kLayoutTipTimer, 2000, nullptr));
    // Without a timer the balloon is not shown, as nothing would be set to end it.
    if (m_nTipTimer) {
        m_tip.TrackPosition(centre.x, centre.y);
        m_tip.Activate(TRUE);
    }
}

void CLayoutView::HideTip()
{
    // Window and timer are tested separately, so this can be called at any time, as each left
    // press does.
    if (m_tip.GetSafeHwnd())
        m_tip.Activate(FALSE);
    if (m_nTipTimer) {
        KillTimer(m_hWnd, kLayoutTipTimer);
        m_nTipTimer = 0;
    }
}
