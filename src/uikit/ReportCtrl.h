// The report list control of the track editor: a list view in report mode with columns from one
// definition string, a small record per row (user value and per-cell colours), row state flags,
// check modes, in-place editing, value-aware sorting, row moves, dark painting and a skinned
// header whose columns cannot be resized. It tells its parent with WM_APP+10000..10010.
#pragma once
#include <windows.h>

#include <commctrl.h>
#include <oleauto.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Scoped.h"
#include "framework/Wnd.h"
#include "uikit/InPlaceEdit.h"
#include "uikit/ReportCtrlHeader.h"

// Row state flags; a row's state word always holds one flag of each pair.
enum ReportRowState : UINT {
    RC_ITEM_ALL = 1,
    RC_ITEM_SELECTED = 2,
    RC_ITEM_UNSELECTED = 4,
    RC_ITEM_CHECKED = 8,
    RC_ITEM_UNCHECKED = 16,
    RC_ITEM_FOCUSED = 32,
    RC_ITEM_UNFOCUSED = 64,
};

enum ReportCheckMode : int {
    RC_CHKBOX_NONE = 0,
    RC_CHKBOX_NORMAL = 1,
    RC_CHKBOX_SINGLE = 2, // at most one row checked
    RC_CHKBOX_FIXED = 3,  // a click does not change them
};

// Messages sent to the parent.
constexpr UINT WM_RC_CHECKBOX_CLICKED = WM_APP + 10000; // row, mouse message
constexpr UINT WM_RC_SORTED = WM_APP + 10001;           // sort column, ascending
constexpr UINT WM_RC_CELL_EDITED = WM_APP + 10002;      // row, column
constexpr UINT WM_RC_EDIT_OPENED = WM_APP + 10003;      // row, column
constexpr UINT WM_RC_REOPEN_EDIT = WM_APP + 10004;      // received: opens the editor again
constexpr UINT WM_RC_SETFOCUS = WM_APP + 10005;
constexpr UINT WM_RC_KILLFOCUS = WM_APP + 10006;
constexpr UINT WM_RC_KEY_UP = WM_APP + 10007;
constexpr UINT WM_RC_KEY_DOWN = WM_APP + 10008;
constexpr UINT WM_RC_KEY_ENTER = WM_APP + 10009;
constexpr UINT WM_RC_KEY_DELETE = WM_APP + 10010;

constexpr COLORREF kReportBackColor = RGB(0x34, 0x34, 0x34);
constexpr COLORREF kReportTextColor = RGB(0xFF, 0xFF, 0xFF);

// One row's record, kept in the row's item data.
struct ReportItemData {
    DWORD userValue = 0;
    std::vector<COLORREF> textColors;
    std::vector<COLORREF> bkColors;
};

// A row taken out for sorting and moving.
struct ReportRowSnapshot {
    ReportItemData* data = nullptr;
    UINT states = 0;
    std::vector<int> images;
    std::vector<std::wstring> texts;
};

class CReportCtrl : public CWnd {
    DECLARE_DYNAMIC(CReportCtrl)
public:
    CReportCtrl();
    ~CReportCtrl() override;

    // rect null: the parent's whole client area.
    virtual BOOL Create(CWnd* parent, UINT id, const RECT* rect = nullptr, DWORD style = WS_BORDER | WS_TABSTOP);
    BOOL Create(HWND parent, UINT id, const RECT* rect = nullptr, DWORD style = WS_BORDER | WS_TABSTOP);
    // Takes over an existing list view (a dialog's control).
    BOOL SubclassWindow(HWND wnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

    // Never removes the forced styles, never adds the removed ones.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0) const;
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    void ResizeToParent();

    BOOL SetColumns(const wchar_t* definition);
    int GetColumnCount() const;
    void SetGridLines(BOOL on);
    void SetEditable(BOOL on);
    BOOL IsEditable() const { return m_bAllowEdit; }
    void SetSortable(BOOL on);
    BOOL IsSortable() const;
    void SetFontSize(int tenthsOfPoint);
    void SetHeaderFont(int tenthsOfPoint);

    int GetItemCount() const;
    BOOL IsValidIndex(int row) const { return row >= 0 && row < GetItemCount(); }
    int InsertItem(int index, const wchar_t* text);
    int InsertItem(const LVITEMW* item);
    int InsertItem(UINT mask, int index, const wchar_t* text, UINT state, UINT stateMask, int image, LPARAM param);
    // Column 0 and then columns 1 to count - 2 from the further texts (null leaves a cell empty).
    int InsertItemTexts(int index, const wchar_t* text, std::initializer_list<const wchar_t*> more);
    BOOL DeleteItem(int row, BOOL selectNext = FALSE);
    int DeleteAllItems() { return DeleteItemsByState(RC_ITEM_ALL); }

    BOOL SetItemText(int row, int column, const wchar_t* text);
    BOOL SetItemTextInt(int row, int column, int value);
    BOOL SetItemTextLong(int row, int column, long value);
    BOOL SetItemTextUInt(int row, int column, unsigned value);
    BOOL SetItemTextChar(int row, int column, wchar_t value);
    BOOL SetItemTextDouble(int row, int column, double value, int precision = -1);
    BOOL SetItemTextDate(int row, int column, DATE date, DWORD flags = 0);
    std::wstring GetItemText(int row, int column) const;

    BOOL SetItemData(int row, DWORD value);
    DWORD GetItemData(int row) const;
    BOOL GetItem(LVITEMW* item) const;
    BOOL SetItem(const LVITEMW* item);
    BOOL SetItemImage(int row, int column, int image);
    int GetItemImage(int row, int column) const;

    int InsertColumn(int index, const LVCOLUMNW* column);
    int InsertColumn(int index, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int DeleteAllColumns();
    std::wstring GetColumnText(int column) const;
    BOOL SetColumnText(int column, const wchar_t* text);
    int GetColumnFormat(int column) const; // 0 left, 1 centred, 2 right
    int GetColumnWidth(int column) const;
    BOOL SetHeaderImage(int column, int image, BOOL onLeft = TRUE);
    int GetHeaderImage(int column) const;
    BOOL CreateHeaderImageList(UINT bitmapId, COLORREF mask);
    HIMAGELIST SetHeaderImageList(HIMAGELIST list);

    UINT GetItemStates(int row) const;
    BOOL ItemMatchesStates(int row, UINT flags) const;
    BOOL SetItemStates(int row, UINT flags);
    int SetStatesByState(UINT match, UINT flags);
    int GetItemCountByState(UINT flags) const;
    int GetNextItemByState(UINT flags, int start = -1) const;
    int GetPrevItemByState(UINT flags, int start = -1) const;
    int DeleteItemsByState(UINT flags);
    void InvertStates(int what); // 0 selection, 1 check box
    BOOL SetCheck(int row, BOOL check);
    BOOL GetCheck(int row) const;

    void SetCheckMode(int mode);
    int GetCheckMode() const { return m_nChkStyle; }

    BOOL StartEdit(int row, int column);
    BOOL EndEdit(BOOL commit = TRUE);
    BOOL IsEditing() const;
    CReportCellEdit* GetEditControl() { return m_pWndEdit.get(); }
    int GetEditedRow() const { return m_ptEditting.x; }
    int GetEditedColumn() const { return m_ptEditting.y; }

    void SortItems(int column, BOOL ascending);
    int GetSortColumn() const { return m_nSortCol; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    void SetSortSeparator(const wchar_t* text);
    // The row order comparison of the sort (negative, 0, positive), ascending.
    static int CompareCellTexts(const wchar_t* a, const wchar_t* b);

    int MoveItem(int from, int to);
    int MoveUp(int row, int distance = 1);
    int MoveDown(int row, int distance = 1);
    int MoveToTop(int row) { return MoveItem(row, 0); }
    int MoveToBottom(int row) { return MoveItem(row, GetItemCount() - 1); }
    BOOL SwapItems(int a, int b);

    BOOL SetItemTextColor(int row, int column, COLORREF color, BOOL redraw = TRUE);
    BOOL SetItemBkColor(int row, int column, COLORREF color, BOOL redraw = TRUE);
    COLORREF GetItemTextColor(int row, int column) const;
    COLORREF GetItemBkColor(int row, int column) const;

    CReportHeaderCtrl& GetHeader() { return m_wndHeader; }
    BOOL EnsureVisible(int row) const;

protected:
    void PreSubclassWindow();
    void ResetSortState();
    ReportItemData* GetRowData(int row) const;
    ReportItemData* NewRowData() const;
    int AttachNewRow(int index);
    void FreeRowData(int row);
    void ApplySingleCheck(int row);
    BOOL ApplyCheckToRow(int row, BOOL check);
    ReportRowSnapshot TakeSnapshot(int row) const;
    void RestoreSnapshot(int row, const ReportRowSnapshot& snap);
    void SortSegment(int first, int last);
    void QuickSort(std::vector<int>& order, const std::vector<std::wstring>& keys, int low, int high) const;
    int CompareKeys(const std::wstring& a, const std::wstring& b) const;
    BOOL SetColor(std::vector<COLORREF> ReportItemData::*arr, int row, int column, COLORREF color, BOOL redraw);
    COLORREF GetColor(std::vector<COLORREF> ReportItemData::*arr, int row, int column) const;
    void NotifyParent(UINT message, WPARAM wp = 0, LPARAM lp = 0) const;
    void OnMouseButton(UINT message, WPARAM wp, LPARAM lp, LRESULT& result);
    // The dark face over the area, within the clip and never over the header or the editor.
    void FillDark(HRGN clip, const RECT& area) const;
    // The dark face over the part of the clip that no row and no column covers.
    void FillBeyondRows(HRGN clip) const;
    BOOL OnItemClick(int row, BOOL wasChecked, BOOL isChecked, UINT message);
    void UpdateHeaderTips();
    void HookParent();
    void UnhookParent();
    static LRESULT CALLBACK ParentHookProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id,
                                           DWORD_PTR refData);
    // Notifications the list sends its parent, taken before the parent sees them.
    BOOL OnReflectedNotify(NMHDR* hdr, LRESULT* result);

    wchar_t* m_pszSeparator = nullptr;
    BOOL m_bAllowEdit = FALSE;
    POINT m_ptEditting = {-1, -1};
    POINT m_ptLastEdit = {-1, -1}; // where the editor opens again on request
    int m_nChkStyle = RC_CHKBOX_NORMAL;
    DWORD m_dwPrevEditFmt = 0;
    HIMAGELIST m_imgList = nullptr;
    int m_nSortCol = -1;
    BOOL m_bSortAscending = TRUE;
    CReportHeaderCtrl m_wndHeader;
    CScopedFont m_font;
    std::unique_ptr<CReportCellEdit> m_pWndEdit;
    HWND m_hHookedParent = nullptr;
};
