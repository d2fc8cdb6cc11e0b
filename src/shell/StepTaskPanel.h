// The main window's left column: one task-panel item per wizard step over the panel picture,
// with a promotion pane at the bottom.
#pragma once
#include "base/Scoped.h"
#include "framework/TaskPanel.h"
#include "uikit/HtmlCtrl.h"
#include "uikit/Themes.h"

// The program's skinned task-panel look over the framework's panel.
class CStepPanelTheme : public CTaskPanelTheme {
public:
    COLORREF BackColor() const override { return RGB(0x34, 0x34, 0x34); }
    void DrawGroupCaption(HDC dc, const CTaskPanelGroup& group, const RECT& rc, HFONT font) override;
    void DrawItem(HDC dc, const CTaskPanelItem& item, const RECT& rc, HFONT font, HFONT bold, HIMAGELIST images,
                  BOOL hot) override;

private:
    CSkinTaskPanelTheme m_skin;
};

class CStepTaskPanel : public CTaskPanel {
    DECLARE_DYNAMIC(CStepTaskPanel)
public:
    CStepTaskPanel();
    ~CStepTaskPanel() override;

    // The item of that index is bold, the others of the group normal.
    void SetBoldItem(int groupIndex, int itemIndex);
    // With an item: that one; without: all of the group, front first.
    BOOL RemoveItems(CTaskPanelGroup* group, CTaskPanelItem* item);

    BOOL IsPromotionPlaced() const { return m_bPromotionPlaced; }
    HWND GetPromotionPane() const { return m_wndPromotion.m_hWnd; }
    const std::wstring& GetPromotionText() const { return m_strPromotion; }

protected:
    void OnPaint() override;
    void PlacePromotion(int height, BOOL first);

    CScopedBitmap m_bmpPanel;
    // Shown only when there is a text and the setting allows it.
    CHtmlCtrl m_wndPromotion;
    std::wstring m_strPromotion;
    BOOL m_bPromotionPlaced = FALSE;
};
