/*
 * Paints the wizard's step column and hosts the promotion pane under it. A paint composes the
 * background and the groups in a memory bitmap and copies it to the window at once. The first
 * paint also fetches the promotion text and may create the pane; later paints only move the pane.
 * The theme methods turn the framework's groups and items into the structures the skin theme
 * draws.
 */
#include "shell/StepTaskPanel.h"

#include "shell/QuilloryApp.h"
#include "shell/SkinPicture.h"

IMPLEMENT_DYNAMIC(CStepTaskPanel, CTaskPanel)

void CStepPanelTheme::DrawGroupCaption(HDC dc, const CTaskPanelGroup& group, const RECT& rc, HFONT)
{
    TaskPanelGroup face;
    face.caption = group.GetCaption();
    face.special = group.IsSpecial();
    m_skin.DrawGroupCaption(dc, face, rc);
}

void CStepPanelTheme::DrawItem(HDC dc, const CTaskPanelItem& item, const RECT& rc, HFONT, HFONT, HIMAGELIST images,
                               BOOL)
{
    TaskPanelItem face;
    face.caption = item.GetCaption();
    face.bold = item.IsBold();
    // Starts with zero width, so an item without an icon has its text 6 pixels from the left edge;
    // a 16 pixel wide icon moves the text to 22.
    RECT icon = {rc.left, rc.top, rc.left, rc.bottom};
    int cx = 0, cy = 0;
    if (images && item.GetIconIndex() >= 0 && ImageList_GetIconSize(images, &cx, &cy)) {
        icon = {rc.left, rc.top + (rc.bottom - rc.top - cy) / 2, rc.left + cx, rc.top + (rc.bottom - rc.top - cy) / 2 + cy};
        // ImageList_GetIcon creates a new icon on each call, so it must be destroyed once the item
        // is drawn, or every paint would leak one.
        face.icon = ImageList_GetIcon(images, item.GetIconIndex(), ILD_TRANSPARENT);
        face.iconSize = {cx, cy};
    }
    RECT text = {icon.right + 6, rc.top, rc.right, rc.bottom};
    if (face.bold) {
        // Marks the current step also when the skin has no item picture.
        CScopedBrush mark(CreateSolidBrush(RGB(0x4A, 0x6F, 0x9C)));
        RECT band = {rc.left - 4, rc.top, rc.right, rc.bottom};
        FillRect(dc, &band, mark);
    }
    m_skin.DrawGroupItem(dc, face, text, icon);
    if (face.icon)
        DestroyIcon(face.icon);
}

CStepTaskPanel::CStepTaskPanel()
{
    m_bmpPanel.Reset(LoadSkinPicture(L"Skin\\TaskPanel.PNG"));
}

CStepTaskPanel::~CStepTaskPanel() = default;

// An index outside the group matches no item and so leaves them all normal; a missing group is
// ignored.
void CStepTaskPanel::SetBoldItem(int groupIndex, int itemIndex)
{
    CTaskPanelGroup* group = GetGroup(groupIndex);
    if (!group)
        return;
    for (int i = 0; i < group->GetItemCount(); ++i)
        group->GetItem(i)->SetBold(i == itemIndex);
}

BOOL CStepTaskPanel::RemoveItems(CTaskPanelGroup* group, CTaskPanelItem* item)
{
    if (!group)
        return TRUE;
    if (item) {
        group->RemoveItem(item);
        return TRUE;
    }
    // Removing the first item moves the others forward, so index 0 is taken until the group is
    // empty; a rising index would skip every second item.
    while (group->GetItemCount() > 0)
        group->RemoveItem(group->GetItem(0));
    return TRUE;
}

void CStepTaskPanel::PlacePromotion(int height, BOOL)
{
    if (!m_wndPromotion.m_hWnd)
        return;
    m_wndPromotion.SetWindowPos(nullptr, ScaleByDpi(5), height - ScaleByDpi(65), ScaleByDpi(214), ScaleByDpi(53),
                                SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStepTaskPanel::OnPaint()
{
    CScopedPaintDC paint(m_hWnd);
    RECT client;
    GetClientRect(&client);
    {
        CScopedMemDC mem(CreateCompatibleDC(paint.Get()));
        CScopedBitmap canvas(CreateCompatibleBitmap(paint.Get(), client.right, client.bottom));
        CScopedSelect selected(mem, canvas);
        if (m_bmpPanel) {
            StretchSkinPicture(mem, m_bmpPanel, client);
        } else {
            CScopedBrush back(CreateSolidBrush(m_pTheme->BackColor()));
            FillRect(mem, &client, back);
        }
        POINT old;
        // Shifts only the groups, as the background is already drawn: with an offset of 40, an
        // item at y 100 lands on row 60. The old origin must be back before BitBlt, whose source
        // position is also counted from it.
        SetWindowOrgEx(mem, 0, m_nScrollOffset, &old);
        DrawGroups(mem);
        SetWindowOrgEx(mem, old.x, old.y, nullptr);
        BitBlt(paint.Get(), 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    }
    // The flag is set whatever comes of the attempt, so an empty text is not asked for again at
    // the next paint.
    if (!m_bPromotionPlaced) {
        m_bPromotionPlaced = TRUE;
        CQuilloryApp* app = GetQuilloryApp();
        // May wait for the update checker's threads.
        m_strPromotion = app ? app->m_upgradeChecker.GetInfo(L"PromotionRunText") : std::wstring();
        // The same place as in PlacePromotion: 219 - 5 = 214 wide and 65 - 12 = 53 high before
        // scaling. Change both together.
        const RECT place = {ScaleByDpi(5), client.bottom - ScaleByDpi(65), ScaleByDpi(219),
                            client.bottom - ScaleByDpi(12)};
        const BOOL show = app && app->GetFeatures().showBbRunTxt && !m_strPromotion.empty();
        // Without a text there is nothing to show, and no browser is started for it.
        if (show && m_wndPromotion.CreateFromStatic(place, m_hWnd)) {
            m_wndPromotion.Navigate2(m_strPromotion.c_str());
            m_wndPromotion.ShowWindow(SW_SHOWNA);
        }
    } else {
        PlacePromotion(client.bottom, FALSE);
    }
}
