// Buttons drawn from a horizontal strip of four frames: 0 normal, 1 mouse over, 2 pressed or
// checked, 3 disabled.
#pragma once
#include "base/Scoped.h"
#include "uikit/KitControl.h"

#include <objidl.h>

#include <gdiplus.h>

#include <memory>

// The owner-drawn push button of the main frame, the step views, the task panel and the print
// view; configured through string-keyed properties.
class QlrButton : public CKitControl {
    DECLARE_DYNCREATE(QlrButton)
public:
    QlrButton();
    ~QlrButton() override;

    void SetImage(const wchar_t* path);
    // "Check", "BtnEnable" ("TRUE"/"FALSE"), "ToolTip", "ImageName"; anything else is ignored.
    void SetProperty(const wchar_t* key, const wchar_t* value);
    // Only "Background": the colour used when there is no snapshot.
    void SetColor(const wchar_t* key, COLORREF color);
    // Moves the button to (x, y) and keeps a copy of the dc's pixels there, so that the strip's
    // transparent pixels show the parent's picture.
    void SnapshotBackground(int x, int y, HDC dc);

    int GetFrameWidth() const { return m_nFrameWidth; }
    int GetFrameHeight() const { return m_nFrameHeight; }
    BOOL IsChecked() const { return m_bChecked; }
    BOOL IsDisabled() const { return m_bDisabled; }
    // The font the button's text is drawn in.
    HFONT GetTextFont() const { return m_font; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
    virtual void DrawItem(const DRAWITEMSTRUCT& dis);

    bool OnMouseMove(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMouseLeave(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDblClk(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    void LoadStrip(const wchar_t* path);
    void DrawFrame(HDC dc, int frame) const;
    void EnsureToolTip();

    CScopedFont m_font;
    BOOL m_bDisabled = FALSE;
    BOOL m_bHovering = FALSE;
    std::unique_ptr<Gdiplus::Bitmap> m_pStrip;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    POINT m_ptSnapshot = {-1, -1};
    CScopedBitmap m_bmpSnapshot;
    HWND m_hToolTip = nullptr;
    COLORREF m_crBackground = RGB(0x1F, 0x1F, 0x1F);
    BOOL m_bChecked = FALSE;

    DECLARE_MESSAGE_MAP()
};

// A push or toggle button over a dialog control, drawn from a bitmap strip, with a rectangular,
// elliptic or polygonal window region that is also its hit area; notifies its parent with
// WM_COMMAND like a standard button.
class CImageButton : public CKitControl {
    DECLARE_DYNAMIC(CImageButton)
public:
    CImageButton() = default;
    ~CImageButton() override;

    // pointCount 0: rectangle, -1: ellipse, otherwise a polygon of the points.
    void SetImageShape(int x, int y, HBITMAP strip, int frameWidth, int frameHeight, int initialState,
                       const POINT* points, int pointCount, BOOL toggle);
    void SetToggleState(int checked);

    int GetState() const { return m_nState; }
    BOOL IsChecked() const { return m_bChecked; }
    void SetFocusOnClick(BOOL focus) { m_bFocusOnClick = focus; }

protected:
    void PreSubclassWindow() override;

    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMouseMove(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEnable(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSwallow(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnKey(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    int RestingState() const { return (m_bToggle && m_bChecked) ? 2 : 0; }
    void Repaint() const;
    void RelayToToolTip(UINT message, WPARAM wp, LPARAM lp) const;

    int m_x = 0;
    int m_y = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    UINT m_nTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    CScopedBitmap m_bmpStrip;
    CScopedRgn m_rgnHit;
    int m_nState = 0;
    BOOL m_bToggle = FALSE;
    BOOL m_bChecked = FALSE;
    BOOL m_bFocusOnClick = TRUE;
    HWND m_hToolTip = nullptr;  // relays the mouse when one has been made
    BOOL m_bSetUpShape = FALSE;

    DECLARE_MESSAGE_MAP()
};
