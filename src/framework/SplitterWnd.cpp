#include "framework/SplitterWnd.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_MESSAGE(WM_SIZE, &CSplitterWnd::OnSizeMsg)
    ON_MESSAGE(WM_ERASEBKGND, &CSplitterWnd::OnEraseBkgndMsg)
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

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    RECT rc;
    GetClientRect(&rc);
    LayOut(m_colInfo, rc.right, m_nHiddenCol);
    LayOut(m_rowInfo, rc.bottom, -1);
    HDWP batch = BeginDeferWindowPos(m_nRows * m_nCols);
    int y = 0;
    for (int row = 0; row < m_nRows; ++row) {
        int x = 0;
        for (int col = 0; col < m_nCols; ++col) {
            if (HWND pane = GetPane(row, col)) {
                const UINT show = col == m_nHiddenCol ? SWP_HIDEWINDOW : 0;
                if (batch)
                    batch = DeferWindowPos(batch, pane, nullptr, x, y, m_colInfo[col].nCurSize,
                                           m_rowInfo[row].nCurSize, SWP_NOZORDER | SWP_NOACTIVATE | show);
            }
            x += m_colInfo[col].nCurSize;
        }
        y += m_rowInfo[row].nCurSize;
    }
    if (batch)
        EndDeferWindowPos(batch);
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
    // The panes cover everything.
    result = TRUE;
    return true;
}
