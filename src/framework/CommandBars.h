// The frame's command bars in their least form: the menu bar (the frame's menu) and tool bars
// of text buttons made from tool-bar resources (type 241: version 1, button width and height,
// count, then the command ids, 0 for a separator).
#pragma once
#include "framework/Wnd.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

constexpr UINT RT_TOOLBAR_RESOURCE = 241;

// The pictures of a bitmap strip (count of them side by side) as icons of the given size,
// stretched when the strip's pictures have another size. A 32-bit strip keeps its alpha; in
// others magenta (0xFF00FF) is transparent. The caller owns the icons.
std::vector<HICON> IconsFromStrip(HBITMAP strip, int count, SIZE size);
// The same from a bitmap of the resource library; none when it is missing.
std::vector<HICON> IconsFromResourceStrip(UINT bitmapId, int count, SIZE size);
// Whether icons with alpha are drawn as such (common controls of version 6 or later).
BOOL IsAlphaIconsSupported();

// One button as a painter draws it.
struct ToolBarButtonFace {
    UINT id = 0;
    std::wstring caption;
    HICON icon = nullptr;
    SIZE iconSize = {0, 0};
    BOOL enabled = TRUE;
    BOOL hot = FALSE;     // under the pointer
    BOOL pressed = FALSE;
};

// How a tool bar is painted; a program installs its own, else the common tool bar's look.
class CToolBarPainter {
public:
    virtual ~CToolBarPainter() = default;
    virtual void FillBar(HDC dc, const RECT& client) = 0;
    // Draws the button into rect, or only measures it; returns its size.
    virtual SIZE DrawButton(HDC dc, const ToolBarButtonFace& face, const RECT& rect, BOOL draw) = 0;
};

class CToolBar : public CWnd {
    DECLARE_DYNAMIC(CToolBar)
public:
    ~CToolBar() override;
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
    // One drop-down button per item of the menu's top level (a menu bar in the client area).
    BOOL LoadMenuBar(HMENU menu);
    HMENU GetMenuBarMenu() const { return m_hMenu; }

    // The size of the buttons' pictures.
    void SetIconSize(SIZE size);
    SIZE GetIconSize() const { return m_sizeIcon; }
    // The commands' pictures from a bitmap strip of the resource library (one per command, in
    // order), at that size; FALSE when the bitmap is missing.
    BOOL SetIcons(UINT bitmapId, const UINT* ids, int count, SIZE size);
    // One command's picture from a bitmap (not kept).
    BOOL SetIcon(UINT id, HBITMAP picture, SIZE size);
    // Null when the command has none.
    HICON GetIcon(UINT id, SIZE* size = nullptr) const;
    void SetPainter(std::unique_ptr<CToolBarPainter> painter);
    CToolBarPainter* GetPainter() const { return m_pPainter.get(); }
    // The bar's NM_CUSTOMDRAW, reaching its parent.
    LRESULT OnCustomDraw(NMTBCUSTOMDRAW* draw);

private:
    friend class CCommandBars;
    HMENU m_hMenu = nullptr; // owned; menu bars only
    // Button sizes from the painter, or the native pictures for the common look.
    void UpdateLook();
    struct Picture {
        UINT id;
        HICON icon;
        SIZE size;
    };
    std::vector<Picture> m_pictures;
    SIZE m_sizeIcon = {16, 16};
    HIMAGELIST m_hImages = nullptr;
    std::unique_ptr<CToolBarPainter> m_pPainter;
    std::wstring m_strTitle;
    std::vector<std::pair<UINT, std::wstring>> m_tips;
};

class CCommandBars {
public:
    CCommandBars() = default;
    ~CCommandBars();
    CCommandBars(const CCommandBars&) = delete;
    CCommandBars& operator=(const CCommandBars&) = delete;
    BOOL Create(CWnd* site);
    // The menu resource becomes the frame's menu bar: the window's own menu, or, for a site
    // without a caption (its frame draws its own non-client area), a bar at the top of its client
    // area whose buttons drop the menu's popups down.
    BOOL SetMenu(const wchar_t* title, UINT menuId);
    CToolBar* GetMenuBar() const { return m_menuBar.get(); }
    // The menu of the site: its window's own, or the menu bar's.
    HMENU GetMenu() const;
    // Pictures shown beside the menu's items of these commands: a bitmap strip of the resource
    // library (one per command, in order) at that size, kept for menus set later too; FALSE when
    // the bitmap is missing.
    BOOL SetMenuIcons(UINT bitmapId, const UINT* ids, int count, SIZE size);
    // The picture beside a command's menu items (a 32-bit bitmap with premultiplied alpha), or null.
    HBITMAP GetMenuIcon(UINT id) const;
    CToolBar* Add(const wchar_t* title, UINT id);
    CToolBar* GetToolBar(int index) const;
    int GetCount() const { return static_cast<int>(m_bars.size()); }
    // Places the bars at the top of the site's client area; returns the height they take.
    int RecalcLayout(int width);
    void UpdateCommands(CCmdTarget* target);
    // The tool tips of the site's tool bars (TTN_GETDISPINFO); TRUE when one answered.
    BOOL OnToolTipText(NMHDR* hdr);
    // Notifications of the bars to the site; TRUE when handled, with the result.
    BOOL OnNotify(NMHDR* hdr, LRESULT* result);

private:
    void ApplyMenuIcons(HMENU menu) const;

    CWnd* m_pSite = nullptr;
    std::vector<std::pair<UINT, HBITMAP>> m_menuIcons;
    std::wstring m_strMenuTitle;
    std::unique_ptr<CToolBar> m_menuBar;
    std::vector<std::unique_ptr<CToolBar>> m_bars;
};
