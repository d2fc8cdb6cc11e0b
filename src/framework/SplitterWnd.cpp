#include "framework/SplitterWnd.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_MESSAGE(WM_SIZE, &CSplitterWnd::OnSizeMsg)
    ON_MESSAGE(WM_ERASEBKGND, &CSplitterWnd::OnEraseBkgndMsg)
    ON_MESSAGE(WM_PAINT, &CSplitterWnd::OnPaintMsg)
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (m_hWnd || !parent || rows < 1 || cols < 1 || rows > 16 || cols > 16)
        return FALSE;
    m_nRows = rows;
    m_nCols = cols;
    m_rowInfo.assign(rows, RowColInfo());
    m_colInfo.assign(cols, RowColInfo());
    RECT rc = {};
    parent->GetClientRect(&rc);
    static const wchar_t kClass[] = L"QySplitterWnd";
    RegisterWindowClass(kClass, CS_DBLCLKS, nullptr, nullptr);
    return CreateEx(0, kClass, nullptr, style | WS_CLIPCHILDREN, 0, 0, rc.right, rc.bottom, parent->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

UINT CSplitterWnd::IdFromRowCol(int row, int col) const
{
    return 0xE900 + static_cast<UINT>(row) * 16 + static_cast<UINT>(col);
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum)
{
    if (col < 0 || col >= m_nCols)
        return;
    m_colInfo[col].nIdealSize = ideal;
    m_colInfo[col].nMinSize = minimum;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (row < 0 || row >= m_nRows)
        return;
    m_rowInfo[row].nIdealSize = ideal;
    m_rowInfo[row].nMinSize = minimum;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const
{
    current = minimum = 0;
    if (col >= 0 && col < m_nCols) {
        current = m_colInfo[col].nCurSize;
        minimum = m_colInfo[col].nMinSize;
    }
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    current = minimum = 0;
    if (row >= 0 && row < m_nRows) {
        current = m_rowInfo[row].nCurSize;
        minimum = m_rowInfo[row].nMinSize;
    }
}

void CSplitterWnd::SetBarSize(int cx, int cy)
{
    m_cxBar = cx > 0 ? cx : 0;
    m_cyBar = cy > 0 ? cy : 0;
}

void CSplitterWnd::SetPaneBorder(const RECT& border)
{
    m_rcBorder = border;
}

void CSplitterWnd::HideColumn(int col)
{
    if (col < 0 || col >= m_nCols || m_nCols < 2)
        return;
    m_nHiddenCol = col;
    RecalcLayout();
}

void CSplitterWnd::ShowColumn()
{
    if (m_nHiddenCol < 0)
        return;
    m_nHiddenCol = -1;
    RecalcLayout();
}

void CSplitterWnd::LayOut(std::vector<RowColInfo>& infos, int total, int hidden)
{
    int left = total > 0 ? total : 0;
    int last = static_cast<int>(infos.size()) - 1;
    if (last == hidden)
        --last;
    for (int i = 0; i < static_cast<int>(infos.size()); ++i) {
        RowColInfo& info = infos[i];
        if (i == hidden) {
            info.nCurSize = 0;
            continue;
        }
        int size = i == last ? left : info.nIdealSize;
        if (size < info.nMinSize && i != last)
            size = info.nMinSize;
        if (size > left)
            size = left;
        info.nCurSize = size;
        left -= size;
    }
}

namespace {

// The room the bars take: one between every two entries that get room.
int BarRoom(const std::vector<CSplitterWnd::RowColInfo>& infos, int hidden, int bar)
{
    const int shown = static_cast<int>(infos.size()) - (hidden >= 0 && hidden < static_cast<int>(infos.size()) ? 1 : 0);
    return shown > 1 ? (shown - 1) * bar : 0;
}

} // namespace

RECT CSplitterWnd::CellRect(int row, int col) const
{
    RECT rc = {0, 0, 0, 0};
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || col == m_nHiddenCol)
        return rc;
    for (int c = 0; c < col; ++c)
        if (c != m_nHiddenCol)
            rc.left += m_colInfo[c].nCurSize + m_cxBar;
    for (int r = 0; r < row; ++r)
        rc.top += m_rowInfo[r].nCurSize + m_cyBar;
    rc.right = rc.left + m_colInfo[col].nCurSize;
    rc.bottom = rc.top + m_rowInfo[row].nCurSize;
    return rc;
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    RECT rc;
    GetClientRect(&rc);
    LayOut(m_colInfo, rc.right - BarRoom(m_colInfo, m_nHiddenCol, m_cxBar), m_nHiddenCol);
    LayOut(m_rowInfo, rc.bottom - BarRoom(m_rowInfo, -1, m_cyBar), -1);
    HDWP batch = BeginDeferWindowPos(m_nRows * m_nCols);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            HWND pane = GetPane(row, col);
            if (!pane || !batch)
                continue;
            const UINT show = col == m_nHiddenCol ? SWP_HIDEWINDOW : 0;
            const RECT cell = CellRect(row, col);
            const int width = cell.right - cell.left - m_rcBorder.left - m_rcBorder.right;
            const int height = cell.bottom - cell.top - m_rcBorder.top - m_rcBorder.bottom;
            batch = DeferWindowPos(batch, pane, nullptr, cell.left + m_rcBorder.left, cell.top + m_rcBorder.top,
                                   width > 0 ? width : 0, height > 0 ? height : 0,
                                   SWP_NOZORDER | SWP_NOACTIVATE | show);
        }
    }
    if (batch)
        EndDeferWindowPos(batch);
    if (m_cxBar || m_cyBar || m_rcBorder.left || m_rcBorder.top || m_rcBorder.right || m_rcBorder.bottom)
        InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSplitterWnd::OnDrawSplitter(HDC dc, ESplitType, const RECT& rect)
{
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
}

bool CSplitterWnd::OnPaintMsg(WPARAM, LPARAM, LRESULT& result)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (dc) {
        RECT client;
        GetClientRect(&client);
        // Bars: the strips between the cells, across the whole splitter.
        int previous = -1;
        for (int col = 0; m_cxBar && col < m_nCols; ++col) {
            if (col == m_nHiddenCol)
                continue;
            if (previous >= 0) {
                const RECT cell = CellRect(0, previous);
                RECT bar = {cell.right, client.top, cell.right + m_cxBar, client.bottom};
                OnDrawSplitter(dc, splitBar, bar);
            }
            previous = col;
        }
        for (int row = 0; m_cyBar && row + 1 < m_nRows; ++row) {
            const RECT cell = CellRect(row, 0);
            RECT bar = {client.left, cell.bottom, client.right, cell.bottom + m_cyBar};
            OnDrawSplitter(dc, splitBar, bar);
        }
        // Borders: each cell with its pane left out.
        if (m_rcBorder.left || m_rcBorder.top || m_rcBorder.right || m_rcBorder.bottom) {
            for (int row = 0; row < m_nRows; ++row)
                for (int col = 0; col < m_nCols; ++col) {
                    if (col == m_nHiddenCol)
                        continue;
                    const RECT cell = CellRect(row, col);
                    const int saved = SaveDC(dc);
                    ExcludeClipRect(dc, cell.left + m_rcBorder.left, cell.top + m_rcBorder.top,
                                    cell.right - m_rcBorder.right, cell.bottom - m_rcBorder.bottom);
                    OnDrawSplitter(dc, splitBorder, cell);
                    RestoreDC(dc, saved);
                }
        }
        EndPaint(m_hWnd, &ps);
    }
    result = 0;
    return true;
}

bool CSplitterWnd::OnSizeMsg(WPARAM wp, LPARAM, LRESULT& result)
{
    if (wp != SIZE_MINIMIZED)
        RecalcLayout();
    result = 0;
    return true;
}

bool CSplitterWnd::OnEraseBkgndMsg(WPARAM, LPARAM, LRESULT& result)
{
    // The panes cover all but the bars and borders, which the paint draws.
    result = TRUE;
    return true;
}
