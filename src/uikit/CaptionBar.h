// A caption bar laid over a static control: a framed band with a bold caption, as the step views
// head their panels with.
#pragma once
#include "base/Scoped.h"
#include "uikit/KitControl.h"

class CCaptionBar : public CKitControl {
    DECLARE_DYNAMIC(CCaptionBar)
public:
    CCaptionBar() = default;
    ~CCaptionBar() override;

    void SetCaptionColors(COLORREF border, COLORREF face, COLORREF text);
    // The bold form of the font is used for the caption.
    void SetCaptionFont(HFONT font);
    void SetCaption(const wchar_t* text);

    COLORREF GetBorderColor() const { return m_crBorder; }
    COLORREF GetFaceColor() const { return m_crFace; }
    COLORREF GetTextColor() const { return m_crText; }
    // The font the caption is drawn in: the bold one when given, else the control's.
    HFONT GetCaptionFont() const { return m_font ? m_font.Get() : GetFont(); }

protected:
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    COLORREF m_crBorder = RGB(0x6D, 0x72, 0x88);
    COLORREF m_crFace = RGB(0x1E, 0x21, 0x28);
    COLORREF m_crText = RGB(0xFF, 0xFF, 0xFF);
    CScopedFont m_font;

    DECLARE_MESSAGE_MAP()
};
