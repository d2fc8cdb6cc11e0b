#include "shell/StepTaskPanel.h"

#include "shell/QuilloryApp.h"
#include "shell/SkinPicture.h"

IMPLEMENT_DYNAMIC(CStepTaskPanel, CTaskPanel)

CStepTaskPanel::CStepTaskPanel()
{
    m_bmpPanel.Reset(LoadSkinPicture(L"TaskPanel.PNG"));
}

CStepTaskPanel::~CStepTaskPanel() = default;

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
    while (group->GetItemCount() > 0)
        group->RemoveItem(group->GetItem(0));
    return TRUE;
}

void CStepTaskPanel::PlacePromotion(int height, BOOL first)
{
    if (!m_hPromotion)
        return;
    ::SetWindowPos(m_hPromotion, nullptr, ScaleByDpi(5), height - ScaleByDpi(65), ScaleByDpi(214), ScaleByDpi(53),
                   SWP_NOZORDER | SWP_NOACTIVATE | (first ? 0 : SWP_NOREDRAW));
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
        SetWindowOrgEx(mem, 0, m_nScrollOffset, &old);
        DrawGroups(mem);
        SetWindowOrgEx(mem, old.x, old.y, nullptr);
        BitBlt(paint.Get(), 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    }
    if (!m_bPromotionPlaced) {
        m_bPromotionPlaced = TRUE;
        CQuilloryApp* app = GetQuilloryApp();
        // May wait for the update checker's threads.
        m_strPromotion = app ? app->m_upgradeChecker.GetInfo(L"PromotionRunText") : std::wstring();
        m_hPromotion = CreateWindowExW(0, L"STATIC", m_strPromotion.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0,
                                       0, 0, m_hWnd, nullptr, nullptr, nullptr);
        PlacePromotion(client.bottom, TRUE);
        const BOOL show = app && app->GetFeatures().showBbRunTxt && !m_strPromotion.empty();
        if (m_hPromotion)
            ::ShowWindow(m_hPromotion, show ? SW_SHOWNA : SW_HIDE);
    } else {
        PlacePromotion(client.bottom, FALSE);
    }
}
