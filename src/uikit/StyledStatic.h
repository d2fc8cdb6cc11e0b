// Static text with its own colours, a solid or gradient background, font attributes, a 3D copy of
// the text, rotated and flashing text, and hyperlink or mail-link behaviour.
#pragma once
#include "base/Scoped.h"
#include "uikit/KitControl.h"

#include <string>

// WM_NOTIFY code of a link click when the link notifies instead of opening.
constexpr UINT kStyledStaticLinkClicked = 0x8200;

// The DrawText format a styled static draws its text with, from its static style.
UINT StyledStaticTextFormat(DWORD style, const std::wstring& text);

class CStyledStatic : public CKitControl {
    DECLARE_DYNAMIC(CStyledStatic)
public:
    CStyledStatic();
    ~CStyledStatic() override;

    virtual CStyledStatic& SetBackgroundColor(COLORREF color1, COLORREF color2 = 0, int gradientMode = 0);
    virtual CStyledStatic& SetTextColor(COLORREF color);
    virtual CStyledStatic& SetText(const wchar_t* text);
    virtual CStyledStatic& SetFontBold(BOOL bold);
    virtual CStyledStatic& SetFontName(const wchar_t* faceName, BYTE charSet = DEFAULT_CHARSET);
    virtual CStyledStatic& SetFontUnderline(BOOL underline);
    virtual CStyledStatic& SetFontItalic(BOOL italic);
    virtual CStyledStatic& SetFontSize(int tenthsOfPoint);
    virtual CStyledStatic& SetSunken(BOOL sunken);
    virtual CStyledStatic& SetBorder(BOOL border);
    virtual CStyledStatic& SetTransparent(BOOL transparent);
    virtual CStyledStatic& FlashText(BOOL on);
    virtual CStyledStatic& FlashBackground(BOOL on);
    virtual CStyledStatic& SetLink(BOOL on, BOOL notify);
    virtual CStyledStatic& SetLinkCursor(HCURSOR cursor);
    virtual CStyledStatic& SetText3D(BOOL on, int type = 0);
    virtual CStyledStatic& SetRotation(int degrees, BOOL on);
    virtual CStyledStatic& Set3DColor(COLORREF color);
    virtual CStyledStatic& SetLogFont(const LOGFONTW& logFont);
    virtual CStyledStatic& SetMailLink(BOOL on, BOOL notify);
    virtual CStyledStatic& SetLinkTarget(const wchar_t* target);

    const LOGFONTW& GetLogFont() const { return m_lf; }
    // The font the text is drawn in.
    HFONT GetTextFont() const { return m_font; }
    int GetLinkMode() const { return m_nLinkMode; }
    int GetFlashMode() const { return m_nFlashMode; }

    // Bands of a horizontal gradient from color1 at the left to color2 at the right: as many as
    // asked, but never more than the rectangle has pixels across.
    static void FillGradient(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2, int bands);

protected:
    void PreSubclassWindow() override;

    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnTimer(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSetCursor(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSysColorChange(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result);

    void Paint(HDC dc, const RECT& client);

private:
    void RedrawControl() const;
    void RemakeFont();
    void StopFlashTimer();
    void StartFlashTimer(int mode);
    CStyledStatic& SetLinkMode(int mode, BOOL on, BOOL notify);

    COLORREF m_crText;
    COLORREF m_cr3D = RGB(255, 255, 255);
    CScopedBrush m_brFace;
    CScopedBrush m_brBackground;
    LOGFONTW m_lf = {};
    CScopedFont m_font;
    BOOL m_bFlashPhase = FALSE;
    BOOL m_bTimerOn = FALSE;
    int m_nFlashMode = 0;
    int m_nLinkMode = 0;
    BOOL m_bNotify = FALSE;
    BOOL m_bTransparent = FALSE;
    BOOL m_bText3D = FALSE;
    int m_n3DType = 0;
    BOOL m_bRotated = FALSE;
    HCURSOR m_hLinkCursor = nullptr;
    int m_nGradientMode = 0;
    COLORREF m_crBack1 = 0;
    COLORREF m_crBack2 = 0;
    std::wstring m_strLinkTarget;

    DECLARE_MESSAGE_MAP()
};
