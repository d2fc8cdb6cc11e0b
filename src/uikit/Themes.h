// The paint themes of the main window's tool bar and task panel, drawn from skin pictures. The
// bars and the panel call these operations with what they are drawing.
#pragma once
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>

#include "imaging/Picture.h"

// The About command of the tool bar.
constexpr UINT kIdAboutCommand = 0xE140;

// One tool-bar button as the bar hands it to the theme.
struct ToolBarControl {
    UINT id = 0;
    std::wstring caption;
    HICON icon = nullptr;
    SIZE iconSize = {16, 16};
    BOOL plainButton = TRUE; // a button of automatic style; others keep the default drawing
    BOOL enabled = TRUE;
    BOOL selected = FALSE;   // under the pointer
    BOOL pressed = FALSE;
    BOOL checked = FALSE;
};

class CCommandBarTheme {
public:
    CCommandBarTheme();
    ~CCommandBarTheme();
    CCommandBarTheme(const CCommandBarTheme&) = delete;
    CCommandBarTheme& operator=(const CCommandBarTheme&) = delete;

    // Draws (or only measures) a button in rect; returns its size.
    SIZE DrawControlToolBarParent(HDC dc, ToolBarControl& control, const RECT& rect, BOOL draw);
    // The bar's background: the tool-bar picture over the bar's client rectangle.
    void FillCommandBar(HDC dc, const RECT& barClient);
    void DrawControlEntry(HDC dc, const RECT& rect, BOOL enabled, BOOL selected, BOOL pressed, BOOL checked,
                          BOOL poppedUp, int barPosition);

    BOOL IsToolBarLoaded() const { return m_toolBar.IsLoaded(); }
    BOOL HasButtonPictures() const { return m_hover && m_pressed && m_aboutPressed && m_aboutHover; }
    int GetAboutWidth() const { return m_nAboutWidth; }

private:
    HFONT MakeButtonFont() const;

    CPicture m_toolBar;
    std::unique_ptr<Gdiplus::Bitmap> m_hover, m_pressed, m_aboutPressed, m_aboutHover;
    int m_nAboutWidth = 180;
    BOOL m_bShowCaptions = TRUE;
    ToolBarControl* m_pDrawing = nullptr;
    int m_nExtraWidth = 16;
    int m_nExtraHeight = 8;
    BOOL m_bGdiplus = FALSE;
};

// One task-panel group as the panel hands it to the theme.
struct TaskPanelGroup {
    std::wstring caption;
    HICON icon = nullptr;
    SIZE iconSize = {0, 0};
    BOOL special = FALSE;
    BOOL captionVisible = TRUE;
    BOOL focused = FALSE;
    BOOL expanded = TRUE;
};

struct TaskPanelItem {
    std::wstring caption;
    HICON icon = nullptr;
    SIZE iconSize = {0, 0};
    BOOL bold = FALSE;
};

class CSkinTaskPanelTheme {
public:
    CSkinTaskPanelTheme();
    ~CSkinTaskPanelTheme();
    CSkinTaskPanelTheme(const CSkinTaskPanelTheme&) = delete;
    CSkinTaskPanelTheme& operator=(const CSkinTaskPanelTheme&) = delete;

    void RefreshMetrics();
    // Returns the caption height; nothing is drawn for an empty rectangle.
    int DrawGroupCaption(HDC dc, const TaskPanelGroup& group, const RECT& caption);
    void DrawGroupItem(HDC dc, const TaskPanelItem& item, const RECT& text, const RECT& iconRect);
    void DrawGroupClientFace(HDC dc, const TaskPanelGroup& group, const RECT& client);

    int GetCaptionHeight() const { return m_nCaptionHeight; }
    HFONT GetCaptionFont() const { return m_fontCaption; }
    HFONT GetItemFont() const { return m_fontItem; }
    BOOL IsGroupPictureLoaded() const { return m_group.IsLoaded(); }

private:
    CPicture m_group;
    std::unique_ptr<Gdiplus::Bitmap> m_item;
    HFONT m_fontCaption = nullptr;
    HFONT m_fontItem = nullptr;
    int m_nCaptionHeight = 25;
    BOOL m_bGdiplus = FALSE;
};

// The path of a skin picture under the data folder ("Skin\HighDPI\" in display mode 2).
std::wstring SkinPicturePath(const wchar_t* relative);
