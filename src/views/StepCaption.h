// The caption bar across the top of a step view: its text on a face colour inside a one-pixel
// border, laid over a static control of the view's template.
#pragma once
#include "uikit/KitControl.h"

class CStepCaption : public CKitControl {
    DECLARE_DYNAMIC(CStepCaption)
public:
    CStepCaption() = default;

    void SetColors(COLORREF border, COLORREF face, COLORREF text);
    void SetTextFont(HFONT font) { m_font = font; }  // not owned

    COLORREF GetBorderColor() const { return m_crBorder; }
    COLORREF GetFaceColor() const { return m_crFace; }
    COLORREF GetTextColor() const { return m_crText; }

protected:
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);

    COLORREF m_crBorder = RGB(0, 0, 0);
    COLORREF m_crFace = RGB(0x40, 0x40, 0x40);
    COLORREF m_crText = RGB(0xFF, 0xFF, 0xFF);
    HFONT m_font = nullptr;

    DECLARE_MESSAGE_MAP()
};
