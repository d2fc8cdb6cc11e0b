// Controls of the LightScribe print dialog that remember whether Shift was held when they lost
// the focus: a push button, and a combo box whose drop-down list widens to its longest item.
#pragma once
#include "framework/Wnd.h"

#include <functional>

// Where Tab and Shift+Tab lead from a control when the dialog's own order would not do; a
// target that answers no window leaves the key to the dialog.
class CTabWrap {
public:
    using Target = std::function<HWND()>;
    void Set(Target next, Target previous)
    {
        m_next = std::move(next);
        m_previous = std::move(previous);
    }
    // WM_GETDLGCODE: wants the Tab key when it leads somewhere.
    bool WantsTab(const MSG* msg) const;
    // WM_KEYDOWN: TRUE when the focus was moved.
    bool OnKeyDown(HWND control, WPARAM key) const;

private:
    HWND TargetFor(bool shift) const;

    Target m_next;
    Target m_previous;
};

class CShiftAwareButton : public CWnd {
    DECLARE_DYNAMIC(CShiftAwareButton)
public:
    BOOL WasShiftDownOnKillFocus() const { return m_bShiftOnKillFocus; }
    void SetTabTargets(CTabWrap::Target next, CTabWrap::Target previous) { m_tabWrap.Set(next, previous); }

protected:
    bool OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnGetDlgCode(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnKeyDown(WPARAM wp, LPARAM lp, LRESULT& result);

    BOOL m_bShiftOnKillFocus = FALSE;
    CTabWrap m_tabWrap;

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
    void SetTabTargets(CTabWrap::Target next, CTabWrap::Target previous) { m_tabWrap.Set(next, previous); }

protected:
    bool OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnGetDlgCode(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnKeyDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCtlColorListBox(WPARAM wp, LPARAM lp, LRESULT& result);
    int MeasureListWidth(HWND list) const;

    BOOL m_bShiftOnKillFocus = FALSE;
    int m_nListWidth = 0;
    int m_nAlign = 1;
    CTabWrap m_tabWrap;

    DECLARE_MESSAGE_MAP()
};
