// What the layout view asks the user through dialogs: pictures, texts, galleries, the fill mode,
// the title font; and the entry tip.
#include "views/LayoutView.h"

#include "engine/LabelLayout.h"
#include "framework/WinApp.h"
#include "project/SystemHelpers.h"
#include "shell/FileDialogEx.h"
#include "views/LayoutViewIds.h"

BOOL CLayoutView::AskForPicture(std::wstring& path)
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                         LoadStringFromResource(IDS_PICTURE_FILTER).c_str(), this);
    const std::wstring title = LoadStringFromResource(IDS_OPEN_PICTURE_TITLE);
    std::wstring second;
    dialog.SetTitle(ExtractSubString(second, title, 1) ? second : title);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return !path.empty();
}

BOOL CLayoutView::AskForText(std::wstring&)
{
    return FALSE;
}

BOOL CLayoutView::RunDesignGallery(int&)
{
    return FALSE;
}

BOOL CLayoutView::RunBackgroundGallery(int&)
{
    return FALSE;
}

BOOL CLayoutView::RunFillModeDialog(int&)
{
    return FALSE;
}

int CLayoutView::EditItemFont(int id)
{
    if (!m_pLayout || !m_pLayout->IsTextLikeItem(id))
        return 0;
    return 1;
}

void CLayoutView::CreateTip()
{
}

void CLayoutView::ShowEntryTip()
{
    if (!IsWindowVisible() || m_itemRegions.empty() || !m_pLayout)
        return;
    int id = -1;
    if (!m_pLayout->FindFirstTextItem(&id))
        return;
    RECT item, clipped;
    if (!m_pLayout->GetItemRect(&item, CanvasWidth(), CanvasHeight(), id, -1, TRUE))
        return;
    OffsetRect(&item, m_rcCanvas.left, m_rcCanvas.top);
    if (!IntersectRect(&clipped, &item, &m_rcCanvas))
        return;
    POINT centre = {(clipped.left + clipped.right) / 2, (clipped.top + clipped.bottom) / 2};
    ClientToScreen(m_hWnd, &centre);
    m_nTipTimer = static_cast<UINT>(SetTimer(m_hWnd, kLayoutTipTimer, 2000, nullptr));
}

void CLayoutView::HideTip()
{
    if (m_nTipTimer) {
        KillTimer(m_hWnd, kLayoutTipTimer);
        m_nTipTimer = 0;
    }
}
