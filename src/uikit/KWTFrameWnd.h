// The base of the main frame: with "EnableKWFrame" set, the skinned caption, frame and caption
// buttons, the application icon with its system menu at the caption's left and a coloured band
// above the bottom edge.
#pragma once
#include "framework/FrameWnd.h"
#include "uikit/SkinFrame.h"

class CKWTFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CKWTFrameWnd)
public:
    CKWTFrameWnd();
    ~CKWTFrameWnd() override;

    // 25 for SM_CYCAPTION, 6 for SM_CXFRAME, 5 for SM_CYFRAME, else the system's value.
    static int GetSystemMetrics(int index);

    // System-command ids arriving as WM_COMMAND (the system menu is tracked with flags 0) become
    // WM_SYSCOMMAND.
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    BOOL IsSkinOn() const { return m_bSkinOn; }
    const CSkinFrame& GetSkin() const { return m_skin; }

protected:
    int OnCreate(const CREATESTRUCTW* cs) override;
    // Opens the system menu at a screen point with the items the window's state allows.
    void ShowSystemMenu(POINT screen);
    // The window region of the skin for a new client size; a derived frame with its own size
    // handling calls it first.
    void SizeSkin(UINT type, int cx, int cy);

    bool OnNcPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcCalcSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcHitTest(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcMouseMove(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcLButtonDblClk(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcRButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcActivate(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSetText(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSizeSkin(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result);

    BOOL m_bSkinOn = FALSE;
    CSkinFrame m_skin{SkinWindowKind::Frame};

    DECLARE_MESSAGE_MAP()
};
