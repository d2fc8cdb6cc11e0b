// An edit control with its own text and background colours, optionally transparent, that tells its
// parent about key presses and focus loss.
#pragma once
#include "base/Scoped.h"
#include "uikit/KitControl.h"

// Posted to the parent after the edit lost the focus.
constexpr UINT WM_COLOREDIT_KILLFOCUS = WM_USER + 238;
// Sent to the parent after each key-down the edit processed.
constexpr UINT WM_COLOREDIT_KEYDOWN = WM_USER + 239;

class CColorEdit : public CKitControl {
    DECLARE_DYNAMIC(CColorEdit)
public:
    CColorEdit();
    ~CColorEdit() override = default;

    // "Text" or "Background"; other keys do nothing.
    void SetColor(const wchar_t* key, COLORREF color);
    void SetTransparent(BOOL transparent);

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;

    bool OnVScroll(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMouseWheel(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSetSel(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnKeyDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSetFocus(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    // The edit's current message, passed on after it was invalidated.
    LRESULT InvalidateAndDefault(UINT message, WPARAM wp, LPARAM lp);
    void InvalidateParentUnder() const;

    COLORREF m_crText = 0;
    COLORREF m_crBackground = RGB(255, 255, 255);
    CScopedBrush m_brBackground;
    BOOL m_bTransparent = FALSE;

    DECLARE_MESSAGE_MAP()
};
