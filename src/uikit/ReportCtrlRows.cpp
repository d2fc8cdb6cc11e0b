// Rows of the report list: records, texts, images, states, check boxes, colours and in-place editing.
#include "uikit/ReportCtrl.h"

#include <cwchar>

// ---- records -----------------------------------------------------------------------------

int CReportCtrl::GetItemCount() const
{
    return m_hWnd ? static_cast<int>(SendMessage(LVM_GETITEMCOUNT)) : 0;
}

ReportItemData* CReportCtrl::GetRowData(int row) const
{
    if (!IsValidIndex(row))
        return nullptr;
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<ReportItemData*>(item.lParam);
}

ReportItemData* CReportCtrl::NewRowData() const
{
    return NewRowData(GetColumnCount());
}

ReportItemData* CReportCtrl::NewRowData(int columns) const
{
    auto* data = new ReportItemData;
    data->textColors.assign(static_cast<size_t>(columns), GetSysColor(COLOR_WINDOWTEXT));
    data->bkColors.assign(static_cast<size_t>(columns), GetSysColor(COLOR_WINDOW));
    return data;
}

// Rows in bulk go straight to the list view's own procedure: every message through a subclassed
// window asks Wine's server for the window's properties, once for each hook on it.

namespace {

// The list whose rows are being appended on this thread, and its parent's procedure meanwhile.
thread_local HWND t_appendingList = nullptr;
thread_local WNDPROC t_parentProc = nullptr;

// Stands in for the parent's procedure while rows are appended: each row's LVN_INSERTITEM would
// pass every hook on the parent, and the parent has no use for it. Everything else goes on.
LRESULT CALLBACK AppendingParentProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_NOTIFY && lp) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
        if (hdr->hwndFrom == t_appendingList && hdr->code == LVN_INSERTITEM)
            return 0;
    }
    return CallWindowProcW(t_parentProc, wnd, message, wp, lp);
}

} // namespace

std::vector<ReportItemData*> CReportCtrl::TakeAllRowData()
{
    std::vector<ReportItemData*> records;
    const int count = GetItemCount();
    records.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        if (DefWindowProc(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) && item.lParam)
            records.push_back(reinterpret_cast<ReportItemData*>(item.lParam));
    }
    return records;
}

int CReportCtrl::AppendRows(const std::vector<std::vector<const wchar_t*>>& cells)
{
    if (!m_hWnd || cells.empty())
        return -1;
    EndEdit(TRUE);
    ResetSortState();
    const int columns = GetColumnCount();
    const int first = GetItemCount();
    BeginUpdate(static_cast<int>(cells.size()));
    HWND parent = ::GetParent(m_hWnd);
    const WNDPROC parentProc = parent && !t_appendingList ? reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                                                                parent, GWLP_WNDPROC,
                                                                reinterpret_cast<LONG_PTR>(&AppendingParentProc)))
                                                          : nullptr;
    if (parentProc) {
        t_appendingList = m_hWnd;
        t_parentProc = parentProc;
    }
    int added = 0;
    for (const std::vector<const wchar_t*>& row : cells) {
        ReportItemData* data = NewRowData(columns);
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = first + added;
        item.pszText = const_cast<wchar_t*>(!row.empty() && row[0] ? row[0] : L"");
        item.lParam = reinterpret_cast<LPARAM>(data);
        const int index = static_cast<int>(DefWindowProc(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (index < 0) {
            delete data;
            continue;
        }
        ++added;
        for (size_t column = 1; column < row.size() && static_cast<int>(column) < columns; ++column) {
            if (!row[column] || !*row[column])
                continue; // a new cell is empty
            LVITEMW cell = {};
            cell.iSubItem = static_cast<int>(column);
            cell.pszText = const_cast<wchar_t*>(row[column]);
            DefWindowProc(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&cell));
        }
    }
    if (parentProc) {
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentProc));
        t_appendingList = nullptr;
        t_parentProc = nullptr;
    }
    EndUpdate();
    return added ? first : -1;
}

BOOL CReportCtrl::SetRowTexts(int row, int firstColumn, std::initializer_list<const wchar_t*> texts)
{
    if (!IsValidIndex(row) || firstColumn < 0)
        return FALSE;
    const int columns = GetColumnCount();
    ResetSortState();
    BOOL ok = TRUE;
    int column = firstColumn;
    for (const wchar_t* text : texts) {
        if (column >= columns)
            return FALSE;
        LVITEMW cell = {};
        cell.iSubItem = column++;
        cell.pszText = const_cast<wchar_t*>(text ? text : L"");
        ok = DefWindowProc(LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell)) && ok;
    }
    return ok;
}

void CReportCtrl::FreeRowData(int row)
{
    ReportItemData* data = GetRowData(row);
    if (!data)
        return;
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = 0;
    SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    delete data;
}

int CReportCtrl::InsertItem(const LVITEMW* item)
{
    if (!item || !m_hWnd)
        return -1;
    ResetSortState();
    LVITEMW copy = *item;
    ReportItemData* data = NewRowData();
    if (copy.mask & LVIF_PARAM)
        data->userValue = static_cast<DWORD>(copy.lParam);
    copy.mask |= LVIF_PARAM;
    copy.lParam = reinterpret_cast<LPARAM>(data);
    copy.iSubItem = 0;
    const int row = static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&copy)));
    if (row < 0)
        delete data;
    return row;
}

int CReportCtrl::InsertItem(int index, const wchar_t* text)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    return InsertItem(&item);
}

int CReportCtrl::InsertItem(UINT mask, int index, const wchar_t* text, UINT state, UINT stateMask, int image,
                            LPARAM param)
{
    LVITEMW item = {};
    item.mask = mask;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = param;
    return InsertItem(&item);
}

int CReportCtrl::InsertItemTexts(int index, const wchar_t* text, std::initializer_list<const wchar_t*> more)
{
    EndEdit(TRUE);
    const int row = InsertItem(index, text);
    if (row < 0)
        return row;
    // Columns 1 to count - 2 only: the last column is left to the caller.
    const int last = GetColumnCount() - 2;
    int column = 1;
    for (const wchar_t* cell : more) {
        if (column > last)
            break;
        if (cell)
            SetItemText(row, column, cell);
        ++column;
    }
    return row;
}

void CReportCtrl::BeginUpdate(int rowsToCome)
{
    if (!m_hWnd)
        return;
    if (m_nUpdateDepth++ == 0)
        SendMessage(WM_SETREDRAW, FALSE);
    // The list grows its storage once rather than row by row.
    if (rowsToCome > 0)
        SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(GetItemCount() + rowsToCome), LVSICF_NOINVALIDATEALL);
}

void CReportCtrl::EndUpdate()
{
    if (!m_hWnd || m_nUpdateDepth <= 0 || --m_nUpdateDepth > 0)
        return;
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

BOOL CReportCtrl::DeleteItem(int row, BOOL selectNext)
{
    if (!IsValidIndex(row))
        return FALSE;
    EndEdit(m_ptEditting.x != row);
    if (selectNext)
        SetItemStates(row + 1, RC_ITEM_SELECTED);
    FreeRowData(row);
    return SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(row)) != 0;
}

// ---- texts and images --------------------------------------------------------------------

BOOL CReportCtrl::SetItemText(int row, int column, const wchar_t* text)
{
    if (!IsValidIndex(row) || column < 0 || column >= GetColumnCount())
        return FALSE;
    ResetSortState();
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    return SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) != 0;
}

std::wstring CReportCtrl::GetItemText(int row, int column) const
{
    if (!IsValidIndex(row) || column < 0 || column >= GetColumnCount())
        return {};
    std::wstring text(1024, L'\0');
    for (;;) {
        LVITEMW item = {};
        item.iSubItem = column;
        item.pszText = &text[0];
        item.cchTextMax = static_cast<int>(text.size());
        const int got = static_cast<int>(
            SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (got < static_cast<int>(text.size()) - 1 || text.size() >= 65536) {
            text.resize(static_cast<size_t>(got > 0 ? got : 0));
            return text;
        }
        text.assign(text.size() * 4, L'\0');
    }
}

BOOL CReportCtrl::SetItemTextInt(int row, int column, int value)
{
    wchar_t text[32];
    swprintf(text, 32, L"%d", value);
    return SetItemText(row, column, text);
}

BOOL CReportCtrl::SetItemTextLong(int row, int column, long value)
{
    wchar_t text[32];
    swprintf(text, 32, L"%d", static_cast<int>(value));
    return SetItemText(row, column, text);
}

BOOL CReportCtrl::SetItemTextUInt(int row, int column, unsigned value)
{
    wchar_t text[32];
    swprintf(text, 32, L"%u", value);
    return SetItemText(row, column, text);
}

BOOL CReportCtrl::SetItemTextChar(int row, int column, wchar_t value)
{
    const wchar_t text[2] = {value, L'\0'};
    return SetItemText(row, column, text);
}

BOOL CReportCtrl::SetItemTextDouble(int row, int column, double value, int precision)
{
    wchar_t text[352];
    if (precision >= 0) {
        wchar_t format[16];
        swprintf(format, 16, L"%%.%df", precision > 40 ? 40 : precision);
        swprintf(text, 352, format, value);
    } else {
        swprintf(text, 352, L"%f", value);
        size_t length = wcslen(text);
        while (length > 0 && text[length - 1] == L'0')
            text[--length] = L'\0';
        if (length > 0 && text[length - 1] == L'.')
            text[--length] = L'\0';
    }
    return SetItemText(row, column, text);
}

BOOL CReportCtrl::SetItemTextDate(int row, int column, DATE date, DWORD flags)
{
    BSTR text = nullptr;
    if (FAILED(VarBstrFromDate(date, LANG_USER_DEFAULT, flags, &text)) || !text)
        return SetItemText(row, column, L"");
    const BOOL ok = SetItemText(row, column, text);
    SysFreeString(text);
    return ok;
}

BOOL CReportCtrl::SetItemData(int row, DWORD value)
{
    ReportItemData* data = GetRowData(row);
    if (!data)
        return FALSE;
    data->userValue = value;
    return TRUE;
}

DWORD CReportCtrl::GetItemData(int row) const
{
    const ReportItemData* data = GetRowData(row);
    return data ? data->userValue : 0;
}

BOOL CReportCtrl::GetItem(LVITEMW* item) const
{
    if (!item || !IsValidIndex(item->iItem))
        return FALSE;
    if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)))
        return FALSE;
    if (item->mask & LVIF_PARAM) {
        const auto* data = reinterpret_cast<const ReportItemData*>(item->lParam);
        item->lParam = data ? static_cast<LPARAM>(data->userValue) : 0;
    }
    return TRUE;
}

BOOL CReportCtrl::SetItem(const LVITEMW* item)
{
    if (!item || !IsValidIndex(item->iItem))
        return FALSE;
    LVITEMW copy = *item;
    if (copy.mask & LVIF_PARAM) {
        SetItemData(copy.iItem, static_cast<DWORD>(copy.lParam));
        copy.mask &= ~LVIF_PARAM;
    }
    if (copy.mask & LVIF_TEXT)
        ResetSortState();
    return copy.mask == 0 || SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&copy)) != 0;
}

BOOL CReportCtrl::SetItemImage(int row, int column, int image)
{
    if (!IsValidIndex(row) || column < 0 || column >= GetColumnCount())
        return FALSE;
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.iImage = image;
    return SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

int CReportCtrl::GetItemImage(int row, int column) const
{
    if (!IsValidIndex(row) || column < 0 || column >= GetColumnCount())
        return -1;
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    return item.iImage;
}

// ---- states ------------------------------------------------------------------------------

BOOL CReportCtrl::GetCheck(int row) const
{
    if (!IsValidIndex(row))
        return FALSE;
    const UINT state = static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    // State image 1 is the empty box, 2 the ticked one.
    return ((state & LVIS_STATEIMAGEMASK) >> 12) >= 2;
}

UINT CReportCtrl::GetItemStates(int row) const
{
    if (!IsValidIndex(row))
        return 0;
    const UINT state =
        static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED | LVIS_FOCUSED));
    UINT flags = (state & LVIS_SELECTED) ? RC_ITEM_SELECTED : RC_ITEM_UNSELECTED;
    flags |= GetCheck(row) ? RC_ITEM_CHECKED : RC_ITEM_UNCHECKED;
    flags |= (state & LVIS_FOCUSED) ? RC_ITEM_FOCUSED : RC_ITEM_UNFOCUSED;
    return flags;
}

BOOL CReportCtrl::ItemMatchesStates(int row, UINT flags) const
{
    if (flags == 0 || !IsValidIndex(row))
        return FALSE;
    if (flags & RC_ITEM_ALL)
        return TRUE;
    return (GetItemStates(row) & flags) == flags;
}

BOOL CReportCtrl::ApplyCheckToRow(int row, BOOL check)
{
    LVITEMW item = {};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(check ? 2 : 1);
    return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) != 0;
}

BOOL CReportCtrl::SetItemStates(int row, UINT flags)
{
    if (!IsValidIndex(row))
        return FALSE;
    BOOL ok = TRUE;
    auto setState = [&](UINT mask, UINT value) {
        LVITEMW item = {};
        item.stateMask = mask;
        item.state = value;
        if (!SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)))
            ok = FALSE;
    };
    if (flags & RC_ITEM_SELECTED)
        setState(LVIS_SELECTED, LVIS_SELECTED);
    if (flags & RC_ITEM_UNSELECTED)
        setState(LVIS_SELECTED, 0);
    if (flags & RC_ITEM_CHECKED) {
        if (!ApplyCheckToRow(row, TRUE))
            ok = FALSE;
        ApplySingleCheck(row);
    }
    if (flags & RC_ITEM_UNCHECKED) {
        if (!ApplyCheckToRow(row, FALSE))
            ok = FALSE;
    }
    if (flags & RC_ITEM_FOCUSED)
        setState(LVIS_FOCUSED, LVIS_FOCUSED);
    if (flags & RC_ITEM_UNFOCUSED)
        setState(LVIS_FOCUSED, 0);
    return ok;
}

int CReportCtrl::SetStatesByState(UINT match, UINT flags)
{
    if (match == 0 || flags == 0)
        return 0;
    int changed = 0;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (!ItemMatchesStates(row, match))
            continue;
        if (SetItemStates(row, flags))
            ++changed;
        if (flags & RC_ITEM_CHECKED)
            ApplySingleCheck(row);
    }
    if (flags & RC_ITEM_CHECKED)
        ApplySingleCheck(-1);
    return changed;
}

int CReportCtrl::GetItemCountByState(UINT flags) const
{
    if (flags == 0)
        return 0;
    if (flags & RC_ITEM_ALL)
        return GetItemCount();
    int matching = 0;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row)
        if (ItemMatchesStates(row, flags))
            ++matching;
    return matching;
}

int CReportCtrl::GetNextItemByState(UINT flags, int start) const
{
    if (start < -1)
        start = -1;
    const int count = GetItemCount();
    for (int row = start + 1; row < count; ++row)
        if (ItemMatchesStates(row, flags))
            return row;
    return -1;
}

int CReportCtrl::GetPrevItemByState(UINT flags, int start) const
{
    const int count = GetItemCount();
    if (start < 0 || start > count)
        start = count;
    for (int row = start - 1; row >= 0; --row)
        if (ItemMatchesStates(row, flags))
            return row;
    return -1;
}

int CReportCtrl::DeleteItemsByState(UINT flags)
{
    EndEdit(FALSE);
    if (flags == 0 || !m_hWnd)
        return 0;
    BeginUpdate();
    int deleted = 0;
    if (flags & RC_ITEM_ALL) {
        deleted = GetItemCount();
        // The records go once their rows are gone, so that no row points at a freed one.
        const std::vector<ReportItemData*> records = TakeAllRowData();
        SendMessage(LVM_DELETEALLITEMS);
        for (ReportItemData* data : records)
            delete data;
    } else {
        for (int row = 0; row < GetItemCount();) {
            if (ItemMatchesStates(row, flags)) {
                FreeRowData(row);
                SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(row));
                ++deleted;
            } else {
                ++row;
            }
        }
    }
    EndUpdate();
    return deleted;
}

void CReportCtrl::InvertStates(int what)
{
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        const UINT states = GetItemStates(row);
        if (what == 0)
            SetItemStates(row, (states & RC_ITEM_SELECTED) ? RC_ITEM_UNSELECTED : RC_ITEM_SELECTED);
        else
            SetItemStates(row, (states & RC_ITEM_CHECKED) ? RC_ITEM_UNCHECKED : RC_ITEM_CHECKED);
    }
}

BOOL CReportCtrl::SetCheck(int row, BOOL check)
{
    if (!IsValidIndex(row) || !ApplyCheckToRow(row, check))
        return FALSE;
    if (check)
        ApplySingleCheck(row);
    return TRUE;
}

void CReportCtrl::ApplySingleCheck(int row)
{
    if (m_nChkStyle != RC_CHKBOX_SINGLE)
        return;
    const int count = GetItemCount();
    if (row < 0) {
        for (row = 0; row < count && !GetCheck(row); ++row) {
        }
        if (row >= count)
            return;
    }
    for (int other = row + 1; other < count; ++other)
        if (GetCheck(other))
            ApplyCheckToRow(other, FALSE);
}

// ---- colours -----------------------------------------------------------------------------

BOOL CReportCtrl::SetColor(std::vector<COLORREF> ReportItemData::*arr, int row, int column, COLORREF color,
                           BOOL redraw)
{
    const int columns = GetColumnCount();
    const bool rowValid = IsValidIndex(row);
    const bool columnValid = column >= 0 && column < columns;
    const int firstRow = rowValid ? row : 0;
    const int lastRow = rowValid ? row : GetItemCount() - 1;
    for (int r = firstRow; r <= lastRow; ++r) {
        ReportItemData* data = GetRowData(r);
        if (!data)
            continue;
        std::vector<COLORREF>& colors = data->*arr;
        for (int c = columnValid ? column : 0; c <= (columnValid ? column : columns - 1); ++c)
            if (static_cast<size_t>(c) < colors.size())
                colors[static_cast<size_t>(c)] = color;
    }
    if (redraw)
        Invalidate();
    return TRUE;
}

BOOL CReportCtrl::SetItemTextColor(int row, int column, COLORREF color, BOOL redraw)
{
    if (color == static_cast<COLORREF>(-1))
        color = GetSysColor(COLOR_WINDOWTEXT);
    return SetColor(&ReportItemData::textColors, row, column, color, redraw);
}

BOOL CReportCtrl::SetItemBkColor(int row, int column, COLORREF color, BOOL redraw)
{
    if (color == static_cast<COLORREF>(-1))
        color = GetSysColor(COLOR_WINDOW);
    return SetColor(&ReportItemData::bkColors, row, column, color, redraw);
}

COLORREF CReportCtrl::GetColor(std::vector<COLORREF> ReportItemData::*arr, int row, int column) const
{
    const ReportItemData* data = GetRowData(row);
    if (!data || column < 0 || static_cast<size_t>(column) >= (data->*arr).size())
        return static_cast<COLORREF>(-1);
    return (data->*arr)[static_cast<size_t>(column)];
}

COLORREF CReportCtrl::GetItemTextColor(int row, int column) const
{
    return GetColor(&ReportItemData::textColors, row, column);
}

COLORREF CReportCtrl::GetItemBkColor(int row, int column) const
{
    return GetColor(&ReportItemData::bkColors, row, column);
}

// ---- in-place editing --------------------------------------------------------------------

BOOL CReportCtrl::IsEditing() const
{
    return IsValidIndex(m_ptEditting.x) && m_ptEditting.y >= 0 && m_ptEditting.y < GetColumnCount() &&
           m_pWndEdit && m_pWndEdit->IsWindow();
}

BOOL CReportCtrl::StartEdit(int row, int column)
{
    if (!m_bAllowEdit || !IsValidIndex(row) || column < 0 || column >= GetColumnCount())
        return FALSE;
    if (IsEditing() && (m_ptEditting.x != row || m_ptEditting.y != column))
        EndEdit(TRUE);
    m_ptEditting = {row, column};
    m_ptLastEdit = m_ptEditting;
    for (int other = GetNextItemByState(RC_ITEM_SELECTED, -1); other >= 0;
         other = GetNextItemByState(RC_ITEM_SELECTED, other))
        if (other != row)
            SetItemStates(other, RC_ITEM_UNSELECTED);
    SetItemStates(row, RC_ITEM_SELECTED | RC_ITEM_FOCUSED);

    static const DWORD kAlign[3] = {ES_LEFT, ES_CENTER, ES_RIGHT};
    const DWORD align = kAlign[GetColumnFormat(column)];
    if (!m_pWndEdit->IsWindow() || align != m_dwPrevEditFmt) {
        if (m_pWndEdit->IsWindow())
            m_pWndEdit->DestroyWindow();
        const RECT start = {0, 0, 1, 1};
        if (!m_pWndEdit->CreateEdit(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL | align, start, m_hWnd, 0)) {
            m_ptEditting = {-1, -1};
            return FALSE;
        }
        m_dwPrevEditFmt = align;
    }
    m_pWndEdit->SendMessage(EM_LIMITTEXT, 260);
    m_pWndEdit->SetFont(GetFont(), FALSE);

    RECT rc = {};
    rc.top = column;
    rc.left = LVIR_LABEL;
    SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
    if (column > 0 && GetItemImage(row, column) >= 0 && SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL))
        rc.left += 16;
    rc.top -= 3;
    m_pWndEdit->MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    m_pWndEdit->SetWindowText(GetItemText(row, column).c_str());
    m_pWndEdit->SendMessage(EM_SETSEL, 0, -1);
    m_pWndEdit->ShowWindow(SW_SHOW);
    ::SetFocus(m_pWndEdit->m_hWnd);
    NotifyParent(WM_RC_EDIT_OPENED, static_cast<WPARAM>(row), static_cast<LPARAM>(column));
    return TRUE;
}

BOOL CReportCtrl::EndEdit(BOOL commit)
{
    if (!IsEditing())
        return FALSE;
    const POINT cell = m_ptEditting;
    BOOL changed = FALSE;
    if (commit) {
        const std::wstring text = m_pWndEdit->GetWindowText();
        if (text != GetItemText(cell.x, cell.y)) {
            SetItemText(cell.x, cell.y, text.c_str());
            changed = TRUE;
            NotifyParent(WM_RC_CELL_EDITED, static_cast<WPARAM>(cell.x), static_cast<LPARAM>(cell.y));
        }
    }
    // Cleared before hiding: hiding moves the focus, which must not commit a second time.
    m_ptEditting = {-1, -1};
    const bool hadFocus = ::GetFocus() == m_pWndEdit->m_hWnd;
    m_pWndEdit->ShowWindow(SW_HIDE);
    if (hadFocus)
        ::SetFocus(m_hWnd);
    Invalidate();
    return changed;
}

// ---- row snapshots and moves -------------------------------------------------------------

ReportRowSnapshot CReportCtrl::TakeSnapshot(int row) const
{
    ReportRowSnapshot snap;
    snap.data = GetRowData(row);
    snap.states = GetItemStates(row);
    const int columns = GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        snap.images.push_back(GetItemImage(row, column));
        snap.texts.push_back(GetItemText(row, column));
    }
    return snap;
}

void CReportCtrl::RestoreSnapshot(int row, const ReportRowSnapshot& snap)
{
    const int columns = GetColumnCount();
    for (int column = 0; column < columns && static_cast<size_t>(column) < snap.texts.size(); ++column) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = row;
        item.iSubItem = column;
        item.pszText = const_cast<wchar_t*>(snap.texts[static_cast<size_t>(column)].c_str());
        item.iImage = snap.images[static_cast<size_t>(column)];
        SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = reinterpret_cast<LPARAM>(snap.data);
    SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SetItemStates(row, snap.states);
}

int CReportCtrl::MoveItem(int from, int to)
{
    if (!IsValidIndex(from))
        return -1;
    EndEdit(TRUE);
    const int count = GetItemCount();
    if (to < 0)
        to = 0;
    if (to > count - 1)
        to = count - 1;
    if (to == from)
        return from;
    ResetSortState();
    const ReportRowSnapshot snap = TakeSnapshot(from);
    // The record goes with the snapshot: the row is removed without freeing it.
    SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(from));
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = to;
    item.pszText = const_cast<wchar_t*>(L"");
    const int row = static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) {
        delete snap.data;
        return -1;
    }
    RestoreSnapshot(row, snap);
    return row;
}

int CReportCtrl::MoveUp(int row, int distance)
{
    return MoveItem(row, row - distance);
}

int CReportCtrl::MoveDown(int row, int distance)
{
    return MoveItem(row, row + distance);
}

BOOL CReportCtrl::SwapItems(int a, int b)
{
    if (!IsValidIndex(a) || !IsValidIndex(b))
        return FALSE;
    if (a == b)
        return TRUE;
    EndEdit(TRUE);
    ResetSortState();
    const ReportRowSnapshot first = TakeSnapshot(a);
    const ReportRowSnapshot second = TakeSnapshot(b);
    RestoreSnapshot(a, second);
    RestoreSnapshot(b, first);
    return TRUE;
}
