// A task panel: groups with a caption band, each holding link items with an image; a click on
// an item is told to the owner with WM_APP+2584 (wParam 1, lParam the item).
#pragma once
#include "framework/Wnd.h"

#include <memory>
#include <string>
#include <vector>

constexpr UINT WM_TASKPANEL_NOTIFY = WM_APP + 2584;
constexpr WPARAM kTaskPanelClick = 1;

class CTaskPanel;

class CTaskPanelItem {
public:
    UINT GetID() const { return m_nID; }
    const std::wstring& GetCaption() const { return m_strCaption; }
    int GetIconIndex() const { return m_nIconIndex; }
    BOOL IsBold() const { return m_bBold; }
    void SetBold(BOOL bold);
    void SetCaption(const std::wstring& caption) { m_strCaption = caption; }
    const RECT& GetRect() const { return m_rcItem; }  // client coordinates, after the last layout
    class CTaskPanelGroup* GetGroup() const { return m_pGroup; }

private:
    friend class CTaskPanel;
    friend class CTaskPanelGroup;
    UINT m_nID = 0;
    std::wstring m_strCaption;
    int m_nIconIndex = -1;
    BOOL m_bBold = FALSE;
    RECT m_rcItem = {};
    CTaskPanelGroup* m_pGroup = nullptr;
};

class CTaskPanelGroup {
public:
    UINT GetID() const { return m_nID; }
    const std::wstring& GetCaption() const { return m_strCaption; }
    BOOL IsSpecial() const { return m_bSpecial; }
    void SetSpecialGroup(BOOL special = TRUE) { m_bSpecial = special; }
    void SetCaption(const std::wstring& caption) { m_strCaption = caption; }
    CTaskPanelItem* AddLinkItem(UINT id, int iconIndex = -1);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CTaskPanelItem* GetItem(int index) const;
    void RemoveItem(CTaskPanelItem* item);
    const RECT& GetCaptionRect() const { return m_rcCaption; }

private:
    friend class CTaskPanel;
    friend class CTaskPanelItem;
    UINT m_nID = 0;
    std::wstring m_strCaption;
    BOOL m_bSpecial = FALSE;
    RECT m_rcCaption = {};
    std::vector<std::unique_ptr<CTaskPanelItem>> m_items;
    CTaskPanel* m_pPanel = nullptr;
};

// How the panel looks; a program installs its own.
class CTaskPanelTheme {
public:
    virtual ~CTaskPanelTheme() = default;
    virtual COLORREF BackColor() const { return GetSysColor(COLOR_WINDOW); }
    virtual void DrawGroupCaption(HDC dc, const CTaskPanelGroup& group, const RECT& rc, HFONT font);
    virtual void DrawItem(HDC dc, const CTaskPanelItem& item, const RECT& rc, HFONT font, HFONT bold,
                          HIMAGELIST images, BOOL hot);
};

class CTaskPanel : public CWnd {
    DECLARE_DYNAMIC(CTaskPanel)
public:
    CTaskPanel();
    ~CTaskPanel() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetOwner(HWND owner) { m_hOwner = owner; }
    HWND GetOwner() const { return m_hOwner ? m_hOwner : GetParent(); }

    // The caption is the text of the string with the group's or item's id.
    CTaskPanelGroup* AddGroup(UINT id, int iconIndex = -1);
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CTaskPanelGroup* GetGroup(int index) const;
    // Owned by the caller; the panel draws item images from it.
    void SetImageList(HIMAGELIST images) { m_hImages = images; }
    void SetIconSize(SIZE item, SIZE group) { m_sizeItemIcon = item; m_sizeGroupIcon = group; }
    void SetTheme(std::unique_ptr<CTaskPanelTheme> theme);
    void SetAnimation(int mode) { m_nAnimation = mode; }
    int GetAnimation() const { return m_nAnimation; }
    void SetLockRedraw(BOOL lock);
    int GetScrollOffset() const { return m_nScrollOffset; }
    // Lays groups and items out again and repaints.
    void Reposition();
    CTaskPanelItem* HitTestItem(POINT client) const;

protected:
    // Groups paint themselves into dc (already offset by the scroll position).
    void DrawGroups(HDC dc);
    virtual void OnPaint();
    bool OnPaintMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgndMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSizeMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMouseMoveMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMouseLeaveMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUpMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSetCursorMsg(WPARAM wp, LPARAM lp, LRESULT& result);

    std::vector<std::unique_ptr<CTaskPanelGroup>> m_groups;
    std::unique_ptr<CTaskPanelTheme> m_pTheme;
    HWND m_hOwner = nullptr;
    HIMAGELIST m_hImages = nullptr;
    SIZE m_sizeItemIcon = {16, 16};
    SIZE m_sizeGroupIcon = {16, 16};
    int m_nAnimation = 0;
    int m_nScrollOffset = 0;
    BOOL m_bLockRedraw = FALSE;
    CTaskPanelItem* m_pHot = nullptr;
    HFONT m_hFont = nullptr;
    HFONT m_hBoldFont = nullptr;

    DECLARE_MESSAGE_MAP()
};
