// Controls of the LightScribe print dialog that remember whether Shift was held when they lost
// the focus: a push button, and a combo box whose drop-down list widens to its longest item.
#pragma once
#include "framework/Wnd.h"

class CShiftAwareButton : public CWnd {
    DECLARE_DYNAMIC(CShiftAwareButton)
public:
    BOOL WasShiftDownOnKillFocus() const { return m_bShiftOnKillFocus; }

protected:
    bool OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result);

    BOOL m_bShiftOnKillFocus = FALSE;

    DECLARE_MESSAGE_MAP()
};

class CAutoWidthComboBox : public CWnd {
    DECLARE_DYNAMIC(CAutoWidthComboBox)
public:
    // "Align": "Right" lets the list end at the combo's right edge, "Left" start at its left.
    void SetProperty(const wchar_t* key, const wchar_t* value);
    // Forgets the measured width and empties the list.
    void ResetContent();
    int AddString(const wchar_t* text) const;
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    std::wstring GetItemText(int index) const;

    BOOL WasShiftDownOnKillFocus() const { return m_bShiftOnKillFocus; }
    int GetAlignment() const { return m_nAlign; }
    int GetListWidth() const { return m_nListWidth; }

protected:
    bool OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCtlColorListBox(WPARAM wp, LPARAM lp, LRESULT& result);
    int MeasureListWidth(HWND list) const;

    BOOL m_bShiftOnKillFocus = FALSE;
    int m_nListWidth = 0;
    int m_nAlign = 1;

    DECLARE_MESSAGE_MAP()
};
