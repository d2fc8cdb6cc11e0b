// Picks how the background picture fills the label: stretch, fit, crop or tile, one picture
// toggle button each.
#pragma once
#include "base/Scoped.h"
#include "uikit/KWTDialog.h"
#include "uikit/SkinButton.h"
#include "uikit/StyledStatic.h"
#include "views/LayoutDialogIds.h"

constexpr int kFillModeCount = 4;
constexpr COLORREF kFillModeBackground = RGB(0xD2, 0xD2, 0xD2);

class CFillModeDialog : public CKWTDialog {
    DECLARE_DYNAMIC(CFillModeDialog)
public:
    explicit CFillModeDialog(CWnd* parent = nullptr);
    ~CFillModeDialog() override;

    BOOL OnInitDialog() override;

    int m_nMode = 0; // FillMode 0-3; in and, after IDOK, out

    CImageButton m_btnMode[kFillModeCount];
    CStyledStatic m_stcLabel[kFillModeCount];
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    CScopedFont m_fontButtons;

protected:
    void OnModeButton(UINT id);
    bool OnSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnShowWindow(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    void CheckModeButton();
    void SetDialogSize() const;
    void ArrangeControls() const;
    void SetButtonFonts() const;

    DECLARE_MESSAGE_MAP()
};
