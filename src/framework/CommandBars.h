// The frame's command bars in their least form: the menu bar (the frame's menu) and tool bars
// of text buttons made from tool-bar resources (type 241: version 1, button width and height,
// count, then the command ids, 0 for a separator).
#pragma once
#include "framework/Wnd.h"

#include <memory>
#include <string>
#include <vector>

constexpr UINT RT_TOOLBAR_RESOURCE = 241;

class CToolBar : public CWnd {
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL Create(CWnd* frame, const wchar_t* title, UINT id);
    // Buttons of the resource; FALSE when it is missing or not a tool bar.
    BOOL LoadToolBar(UINT resourceId);
    const std::wstring& GetTitle() const { return m_strTitle; }
    int GetButtonCount() const;
    UINT GetButtonId(int index) const;
    BOOL HideButton(UINT id, BOOL hide = TRUE) const;
    BOOL IsButtonHidden(UINT id) const;
    void SetButtonToolTip(UINT id, const std::wstring& text);
    void SetButtonAlignRight(UINT id);
    // Height the bar wants at the top of the frame.
    int GetBarHeight() const;
    // Asks the target for every button's state.
    void UpdateButtons(CCmdTarget* target);

private:
    friend class CCommandBars;
    std::wstring m_strTitle;
    std::vector<std::pair<UINT, std::wstring>> m_tips;
};

class CCommandBars {
public:
    BOOL Create(CWnd* site);
    // The menu resource becomes the frame's menu bar.
    BOOL SetMenu(const wchar_t* title, UINT menuId);
    CToolBar* Add(const wchar_t* title, UINT id);
    CToolBar* GetToolBar(int index) const;
    int GetCount() const { return static_cast<int>(m_bars.size()); }
    // Places the bars at the top of the site's client area; returns the height they take.
    int RecalcLayout(int width);
    void UpdateCommands(CCmdTarget* target);
    // The tool tips of the site's tool bars (TTN_GETDISPINFO); TRUE when one answered.
    BOOL OnToolTipText(NMHDR* hdr);

private:
    CWnd* m_pSite = nullptr;
    std::wstring m_strMenuTitle;
    std::vector<std::unique_ptr<CToolBar>> m_bars;
};
