// A static splitter: a grid of panes (child windows with ids by row and column) laid out from
// each column's and row's ideal and minimum sizes; the last column and row take what is left.
#pragma once
#include "framework/Wnd.h"

#include <vector>

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    struct RowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = -1;  // -1: not laid out yet
    };

    CSplitterWnd() = default;

    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = 0xE900 /* IDW_PANE_FIRST */);
    // The pane id of a row and column, as the framework numbers them.
    UINT IdFromRowCol(int row, int col) const;
    HWND GetPane(int row, int col) const { return GetDlgItem(static_cast<int>(IdFromRowCol(row, col))); }
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }

    void SetColumnInfo(int col, int ideal, int minimum);
    void SetRowInfo(int row, int ideal, int minimum);
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void GetRowInfo(int row, int& current, int& minimum) const;
    // A hidden column keeps its pane but gets no room.
    void HideColumn(int col);
    void ShowColumn();
    virtual void RecalcLayout();

protected:
    bool OnSizeMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgndMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    // Sizes along one direction: every entry but the last gets its ideal size (not below its
    // minimum, not beyond what is left), the last the rest.
    static void LayOut(std::vector<RowColInfo>& infos, int total, int hidden);

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nHiddenCol = -1;
    std::vector<RowColInfo> m_rowInfo;
    std::vector<RowColInfo> m_colInfo;

    DECLARE_MESSAGE_MAP()
};
