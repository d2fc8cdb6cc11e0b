// A static splitter: a grid of panes (child windows with ids by row and column) laid out from
// each column's and row's ideal and minimum sizes; the last column and row take what is left.
// Bars between the rows and columns and borders round each pane are none unless a derived
// splitter sets them; it then paints them in OnDrawSplitter.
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

    enum ESplitType { splitBar, splitBorder };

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
    // Width of the bars between columns and height of those between rows.
    void SetBarSize(int cx, int cy);
    // Room kept free round every pane, per side.
    void SetPaneBorder(const RECT& border);

protected:
    // Paints a bar (the rectangle between two rows or columns) or a border (a pane's rectangle
    // grown by the border, the pane itself excluded from the clip). The base fills with the face colour.
    virtual void OnDrawSplitter(HDC dc, ESplitType type, const RECT& rect);
    bool OnPaintMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSizeMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgndMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    // Sizes along one direction: every entry but the last gets its ideal size (not below its
    // minimum, not beyond what is left), the last the rest.
    static void LayOut(std::vector<RowColInfo>& infos, int total, int hidden);
    // The rectangle of the cell at the row and column: its pane plus the border round it.
    RECT CellRect(int row, int col) const;

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nHiddenCol = -1;
    std::vector<RowColInfo> m_rowInfo;
    std::vector<RowColInfo> m_colInfo;
    int m_cxBar = 0;
    int m_cyBar = 0;
    RECT m_rcBorder = {0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()
};
