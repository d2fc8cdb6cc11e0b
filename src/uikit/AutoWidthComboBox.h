// A drop-down list whose list opens wide enough for its longest entry; with "Align" "Right" the
// wider list grows to the left, so a list at the right edge of a window stays on the window.
#pragma once
#include "uikit/KitControl.h"

class CAutoWidthComboBox : public CKitControl {
    DECLARE_DYNAMIC(CAutoWidthComboBox)
public:
    CAutoWidthComboBox() = default;
    ~CAutoWidthComboBox() override;

    // "Align": "Right" or "Left"; anything else is ignored.
    void SetProperty(const wchar_t* key, const wchar_t* value);
    BOOL IsRightAligned() const { return m_bRightAligned; }
    // The width the list opens with: the widest entry, at least the control's own width.
    int MeasureDropWidth() const;
    // Gives the list that width; to be called once the entries are in.
    void FitDropWidth();

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

private:
    BOOL m_bRightAligned = FALSE;
};
