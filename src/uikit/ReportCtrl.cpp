/*
 * Wraps the system list view as a dark report list with checkboxes, in-place cell editing,
 * sortable columns and an owner-drawn header. Create and SubclassWindow both end in
 * PreSubclassWindow, which forces the styles, sets the colours, attaches the header and hooks the
 * parent. The hook lets the list answer its own custom draw and column clicks before the parent
 * sees them, while other events go to the parent as WM_RC_ messages. Each row may carry a record
 * with one text and one background colour per column, which has to follow column changes and be
 * freed before the row goes. An open cell edit is closed before the columns, the scroll position
 * or the size change.
 */
#include "uikit/ReportCtrl.h"



#include <algorithm>
#include <cwchar>

#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CReportCtrl, CWnd)

namespace {

// WS_CHILD, WS_VISIBLE, WS_VSCROLL, WS_HSCROLL and LVS_REPORT are always on; LVS_EDITLABELS,
// LVS_NOSCROLL and the small-icon view bit always off.
constexpr DWORD kForcedStyles = 0x50300001;
constexpr DWORD kRemovedStyles = 0x2202;

// Clearing comes first, so LVS_LIST (3) loses its 2 and is left with 1, which is LVS_REPORT.
// Applying it twice gives the same result as once.
DWORD ForceStyle(DWORD style)
{
    return (style & ~kRemovedStyles) | kForcedStyles;
}

// Empty pieces are dropped: "a;;b" gives "a" and "b", and an empty text gives no pieces. The loop
// ends once start has passed the end of the text, which is one step after the last piece.
std::vector<std::wstring> SplitPieces(const std::wstring& text, wchar_t sep)
{
    std::vector<std::wstring> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::wstring::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace

CReportCtrl::CReportCtrl() : m_pWndEdit(std::make_unique<CReportCellEdit>()) {}

CReportCtrl::~CReportCtrl()
{
    // The hook holds this object's address, so the parent must not be able to call it from here
    // on.
    UnhookParent();
    // A list destroyed with its object never sees WM_DESTROY here: its records are freed now.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        const int count = GetItemCount();
        for (int row = 0; row < count; ++row)
            FreeRowData(row);
    }
    delete[] m_pszSeparator;
    // Already null if WM_DESTROY came through WindowProc, so the list is not destroyed twice.
    if (m_imgList)
        ImageList_Destroy(m_imgList);
}

BOOL CReportCtrl::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.style = ForceStyle(cs.style);
    return CWnd::PreCreateWindow(cs);
}

BOOL CReportCtrl::Create(CWnd* parent, UINT id, const RECT* rect, DWORD style)
{
    return Create(parent ? parent->m_hWnd : nullptr, id, rect, style);
}

BOOL CReportCtrl::Create(HWND parent, UINT id, const RECT* rect, DWORD style)
{
    if (!parent)
        return FALSE;
    static bool initialised = false;
    if (!initialised) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        initialised = true;
    }
    RECT area;
    // Without a rectangle the list covers the parent's whole client area.
    if (rect)
        area = *rect;
    else
        ::GetClientRect(parent, &area);
    if (!CreateEx(0, WC_LISTVIEWW, L"", ForceStyle(style), area.left, area.top, area.right - area.left,
                  area.bottom - area.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    PreSubclassWindow();
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    return TRUE;
}

// A null window is refused here, which is also how SubclassDlgItem reports an id it cannot find.
BOOL CReportCtrl::SubclassWindow(HWND wnd)
{
    if (!wnd || !CWnd::SubclassWindow(wnd))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

BOOL CReportCtrl::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return SubclassWindow(item);
}

// The common set-up of a created and a taken-over list. It needs m_hWnd and the parent to exist
// already.
void CReportCtrl::PreSubclassWindow()
{
    const DWORD style = GetStyle();
    if (style != ForceStyle(style))
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(ForceStyle(style)));
    // A mask of 0 replaces the whole set of extended styles, so those a taken-over list had before
    // are dropped. Create reads and adds to the set only after this call.
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    // Rows paint themselves dark; the rest of the list takes the same colour.
    SendMessage(LVM_SETBKCOLOR, 0, kReportBackColor);
    SendMessage(LVM_SETTEXTBKCOLOR, 0, kReportBackColor);
    SendMessage(LVM_SETTEXTCOLOR, 0, kReportTextColor);
    if (HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)))
        m_wndHeader.Attach(header);
    HookParent();
}

// Filters both masks so that callers cannot break the fixed styles: removing WS_VISIBLE |
// LVS_SINGLESEL clears LVS_SINGLESEL alone.
BOOL CReportCtrl::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) const
{
    return CWnd::ModifyStyle(remove & ~kForcedStyles, add & ~kRemovedStyles, swpFlags);
}

// Replaces all extended styles and returns the former ones. To change a single bit, start from
// GetExtendedStyle as SetGridLines does; full-row selection stays on whatever is passed.
DWORD CReportCtrl::SetExtendedStyle(DWORD exStyle)
{
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle | LVS_EX_FULLROWSELECT));
}

DWORD CReportCtrl::GetExtendedStyle() const
{
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

void CReportCtrl::ResizeToParent()
{
    RECT rc;
    HWND parent = GetParent();
    if (!parent)
        return;
    ::GetClientRect(parent, &rc);
    MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// ---- parent notifications ----------------------------------------------------------------

void CReportCtrl::HookParent()
{
    HWND parent = GetParent();
    // Calling again under the same parent changes nothing; after a move to another parent the hook
    // moves along.
    if (!parent || parent == m_hHookedParent)
        return;
    UnhookParent();
    if (SetWindowSubclass(parent, &CReportCtrl::ParentHookProc, reinterpret_cast<UINT_PTR>(this),
                          reinterpret_cast<DWORD_PTR>(this)))
        m_hHookedParent = parent;
}

void CReportCtrl::UnhookParent()
{
    if (m_hHookedParent && ::IsWindow(m_hHookedParent))
        RemoveWindowSubclass(m_hHookedParent, &CReportCtrl::ParentHookProc, reinterpret_cast<UINT_PTR>(this));
    m_hHookedParent = nullptr;
}

// The framework has no reflection of child notifications: the list looks at what it sends its
// parent before the parent does, as a reflected handler would.
LRESULT CALLBACK CReportCtrl::ParentHookProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id,
                                             DWORD_PTR refData)
{
    auto* self = reinterpret_cast<CReportCtrl*>(refData);
    if (message == WM_NOTIFY && lp) {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        LRESULT result = 0;
        // A handled notification ends here and the parent's own procedure does not see it.
        if (self->m_hWnd && hdr->hwndFrom == self->m_hWnd && self->OnReflectedNotify(hdr, &result))
            return result;
    } else if (message == WM_NCDESTROY) {
        // The hook must come off before the parent window is gone. The message still goes down the
        // chain below.
        RemoveWindowSubclass(wnd, &CReportCtrl::ParentHookProc, id);
        self->m_hHookedParent = nullptr;
    }
    return DefSubclassProc(wnd, message, wp, lp);
}

BOOL CReportCtrl::OnReflectedNotify(NMHDR* hdr, LRESULT* result)
{
    switch (hdr->code) {
    case NM_CUSTOMDRAW: {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
        // Asking for item notifications at this stage is what makes the list view send the item
        // stage, where the colours are set.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            cd->clrText = kReportTextColor;
            cd->clrTextBk = kReportBackColor;
            *result = CDRF_DODEFAULT;
        } else {
            *result = CDRF_DODEFAULT;
        }
        return TRUE;
    }
    case LVN_COLUMNCLICK: {
        const int column = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem;
        // A click on the column sorted last turns the direction round; another column starts
        // ascending. After ResetSortState m_nSortCol is -1, which matches no column, so the first
        // click sorts ascending.
        if (column == m_nSortCol)
            SortItems(column, !m_bSortAscending);
        else
            SortItems(column, TRUE);
        *result = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Sent rather than posted: the parent has dealt with the message, and may have changed the list,
// by the time this returns.
void CReportCtrl::NotifyParent(UINT message, WPARAM wp, LPARAM lp) const
{
    if (HWND parent = GetParent())
        ::SendMessageW(parent, message, wp, lp);
}

BOOL CReportCtrl::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    // The header is a child of the list, so its notifications arrive here and not at the list's
    // parent. Both the ANSI and the wide codes are tested because the header may send either.
    if (hdr && hdr->hwndFrom == m_wndHeader.m_hWnd) {
        switch (hdr->code) {
        case HDN_BEGINTRACKA:
        case HDN_BEGINTRACKW:
        case HDN_DIVIDERDBLCLICKA:
        case HDN_DIVIDERDBLCLICKW:
            *result = TRUE; // column widths are fixed
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::OnNotify(wp, lp, result);
}

// ---- window messages ---------------------------------------------------------------------

LRESULT CReportCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        LRESULT result = 0;
        // OnMouseButton calls the base procedure itself, between its checks before and after the
        // click, so the message must not be passed on again.
        OnMouseButton(message, wp, lp, result);
        return result;
    }
    case WM_SETFOCUS: {
        // The list handles the focus change first, so the parent is told when it has already taken
        // effect.
        const LRESULT r = CWnd::WindowProc(message, wp, lp);
        NotifyParent(WM_RC_SETFOCUS);
        return r;
    }
    case WM_KILLFOCUS: {
        const LRESULT r = CWnd::WindowProc(message, wp, lp);
        NotifyParent(WM_RC_KILLFOCUS);
        return r;
    }
    case WM_RC_EDIT_KILLFOCUS:
        EndEdit(TRUE);
        return 0;
    case WM_RC_REOPEN_EDIT:
        // x is the row and y the column. With no cell being edited, x is -1 and the last edited
        // cell is opened again.
        StartEdit(m_ptEditting.x >= 0 ? m_ptEditting.x : m_ptLastEdit.x,
                  m_ptEditting.x >= 0 ? m_ptEditting.y : m_ptLastEdit.y);
        return 0;
    case WM_SIZE:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
        // Closed before the rows move, as the edit window lies over one cell. The message then
        // goes on to the list view.
        EndEdit(TRUE);
        break;
    case WM_TIMER:
        if (IsEditing()) {
            OutputDebugStringW(L"CReportCtrl::WM_TIMER");
            Invalidate();
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background as erased; WM_PAINT fills it dark instead, which avoids a flash of
        // another colour.
        return TRUE;
    case WM_PAINT: {
        // Only what is about to be painted, and never the header: the list view paints its rows
        // in the update region alone, so a fill beyond it would leave them blank.
        CScopedRgn update(CreateRectRgn(0, 0, 0, 0));
        // Read before the base procedure runs, since painting validates the region and leaves
        // nothing to read. The copy is used again for the fill afterwards. Results above
        // NULLREGION mean there is something to paint; an error is below it.
        const bool painting = update && ::GetUpdateRgn(m_hWnd, update, FALSE) > NULLREGION;
        if (painting) {
            RECT rc;
            GetClientRect(&rc);
            FillDark(update, rc);
        }
        const LRESULT r = CWnd::WindowProc(message, wp, lp);
        // The list view may lay its own light face on the part its rows leave free (Wine does when
        // the list is painted along with its parent): that part is dark again.
        if (painting)
            FillBeyondRows(update);
        return r;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // Owner-draw requests go to the parent of the drawn control, which for the header is this
        // list. SetColumns gives the header items the flag that causes them.
        if (dis && dis->CtlType == ODT_HEADER && dis->hwndItem == m_wndHeader.m_hWnd) {
            m_wndHeader.DrawItem(dis);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLOREDIT:
        // The test of m_hWnd itself keeps a null lp from matching an edit that has no window.
        if (m_pWndEdit && reinterpret_cast<HWND>(lp) == m_pWndEdit->m_hWnd && m_pWndEdit->m_hWnd)
            return reinterpret_cast<LRESULT>(m_pWndEdit->OnCtlColor(reinterpret_cast<HDC>(wp)));
        break;
    case WM_DESTROY: {
        m_ptEditting = {-1, -1};
        // The records are reached through their rows, so they are freed before the rows are
        // deleted.
        const int count = GetItemCount();
        for (int row = 0; row < count; ++row)
            FreeRowData(row);
        SendMessage(LVM_DELETEALLITEMS);
        if (m_pWndEdit && m_pWndEdit->IsWindow())
            m_pWndEdit->DestroyWindow();
        if (m_imgList) {
            ImageList_Destroy(m_imgList);
            m_imgList = nullptr;
        }
        m_wndHeader.Release();
        UnhookParent();
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wp, lp);
}

// Fills without BeginPaint, so the update region stays valid for the list view's own painting.
// Child windows such as the header and the cell edit are clipped out, and the clip region limits
// the fill further.
void CReportCtrl::FillDark(HRGN clip, const RECT& area) const
{
    if (HDC dc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS)) {
        ExtSelectClipRgn(dc, clip, RGN_AND);
        CScopedBrush brush(CreateSolidBrush(kReportBackColor));
        FillRect(dc, &area, brush);
        ::ReleaseDC(m_hWnd, dc);
    }
}

// Fills what neither header nor rows cover. With a 300 by 200 client, a header 20 high and rows
// 250 wide ending at y 100, that is the strip from x 250 to 300 beside the rows and everything
// below y 100.
void CReportCtrl::FillBeyondRows(HRGN clip) const
{
    RECT client;
    GetClientRect(&client);
    RECT rows = {0, 0, 0, 0};
    if (HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))) {
        RECT rc;
        ::GetWindowRect(header, &rc);
        rows.top = rows.bottom = rc.bottom - rc.top;
    }
    const int count = GetItemCount();
    if (count > 0) {
        // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field before it
        // overwrites the structure.
        RECT first = {LVIR_BOUNDS}, last = {LVIR_BOUNDS};
        SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
        rows.left = first.left;
        rows.right = first.right;
        // When the last row is scrolled up behind the header, the bottom is held at the header's
        // edge, so the row area is empty and not inverted.
        rows.bottom = last.bottom > rows.top ? last.bottom : rows.top;
    }
    CScopedRgn beyond(CreateRectRgnIndirect(&client));
    CScopedRgn taken(CreateRectRgn(client.left, client.top, client.right, rows.top));
    CombineRgn(beyond, beyond, taken, RGN_DIFF);
    if (rows.right > rows.left && rows.bottom > rows.top) {
        CScopedRgn items(CreateRectRgnIndirect(&rows));
        CombineRgn(beyond, beyond, items, RGN_DIFF);
    }
    // Cut down to the region that was being painted, so no row outside it is touched.
    CombineRgn(beyond, beyond, clip, RGN_AND);
    FillDark(beyond, client);
}

// Records the row's state, lets the list view process the click, then compares. The check,
// selection and editing state must be read first because the click itself changes them.
void CReportCtrl::OnMouseButton(UINT message, WPARAM wp, LPARAM lp, LRESULT& result)
{
    wchar_t note[64];
    swprintf(note, 64, L"_MouseClkMonitor %d", static_cast<int>(message));
    OutputDebugStringW(note);

    const bool mayEdit = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    LVHITTESTINFO hit = {};
    // The casts keep the sign: with the mouse captured, a position left of the list arrives as
    // 65535 and has to become -1.
    hit.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const int row = IsValidIndex(hit.iItem) ? hit.iItem : -1;
    const BOOL wasChecked = row >= 0 && GetCheck(row);
    const BOOL wasEditing = IsEditing();
    // After wasEditing is taken, so a click that closes one edit does not open another.
    EndEdit(TRUE);
    const BOOL wasSelectedFocused = mayEdit && row >= 0 && ItemMatchesStates(row, RC_ITEM_SELECTED | RC_ITEM_FOCUSED);

    result = CWnd::WindowProc(message, wp, lp);

    // The row is checked again because the base procedure notifies the parent, which may have
    // removed rows.
    const BOOL isChecked = row >= 0 && IsValidIndex(row) && GetCheck(row);
    const BOOL handled = OnItemClick(row, wasChecked, isChecked, message);
    // Editing needs a row that was selected and focused before this click: the first click on a
    // row selects it, the next one opens the cell.
    if (mayEdit && m_bAllowEdit && !handled && !wasEditing && wasSelectedFocused)
        StartEdit(row, hit.iSubItem);
}

// Returns TRUE when the click changed a checkbox, which also stops OnMouseButton from opening an
// edit.
BOOL CReportCtrl::OnItemClick(int row, BOOL wasChecked, BOOL isChecked, UINT message)
{
    // The negations compare the two values as plain yes or no, whatever non-zero value stands for
    // checked.
    if (!IsValidIndex(row) || m_nChkStyle == RC_CHKBOX_NONE || !wasChecked == !isChecked)
        return FALSE;
    if (m_nChkStyle == RC_CHKBOX_FIXED) {
        // Fixed boxes cannot be changed by the user: the state from before the click is put back
        // and the parent is not told.
        ApplyCheckToRow(row, wasChecked);
        return TRUE;
    }
    if (m_nChkStyle == RC_CHKBOX_SINGLE && isChecked) {
        // The sweep clears every checked row, the clicked one included, so its check is set again
        // afterwards.
        SetStatesByState(RC_ITEM_CHECKED, RC_ITEM_UNCHECKED);
        ApplyCheckToRow(row, TRUE);
        ApplySingleCheck(row);
    }
    // The clicked row becomes the only selected one before the parent hears of it, so a handler
    // sees the final selection.
    SetStatesByState(RC_ITEM_SELECTED, RC_ITEM_UNSELECTED);
    SetItemStates(row, RC_ITEM_SELECTED | RC_ITEM_FOCUSED);
    NotifyParent(WM_RC_CHECKBOX_CLICKED, static_cast<WPARAM>(row), static_cast<LPARAM>(message));
    return TRUE;
}

BOOL CReportCtrl::PreTranslateMessage(MSG* msg)
{
    // Relayed for every message, not just keys, since a tooltip works from mouse messages.
    m_wndHeader.RelayToTip(msg);
    if (msg->message != WM_KEYDOWN)
        return CWnd::PreTranslateMessage(msg);
    const WPARAM key = msg->wParam;
    if (IsEditing()) {
        // Kept before EndEdit runs, because the row is still needed for EnsureVisible afterwards.
        const int row = m_ptEditting.x;
        switch (key) {
        case VK_TAB:
            EndEdit(TRUE);
            return TRUE;
        case VK_RETURN:
            // The edit is closed before the parent is told, so its handler already finds the list
            // out of editing.
            EndEdit(TRUE);
            NotifyParent(WM_RC_KEY_ENTER);
            return TRUE;
        case VK_ESCAPE:
            // Escape is the only key here that closes the edit with FALSE; the others pass TRUE.
            EndEdit(FALSE);
            return TRUE;
        case VK_UP:
            // In the first row the key goes on to the base and the edit stays open. Down does the
            // same in the last row.
            if (row > 0) {
                EndEdit(TRUE);
                EnsureVisible(row - 1);
                NotifyParent(WM_RC_KEY_UP);
                return TRUE;
            }
            break;
        case VK_DOWN:
            if (row < GetItemCount() - 1) {
                EndEdit(TRUE);
                EnsureVisible(row + 1);
                NotifyParent(WM_RC_KEY_DOWN);
                return TRUE;
            }
            break;
        default:
            break;
        }
        return CWnd::PreTranslateMessage(msg);
    }
    switch (key) {
    case VK_SPACE:
        return TRUE; // no check toggling by keyboard
    case VK_UP:
        // The parent hears of the key before the list has moved its focus, since the message is
        // only passed on afterwards.
        NotifyParent(WM_RC_KEY_UP);
        break;
    case VK_DOWN:
        NotifyParent(WM_RC_KEY_DOWN);
        break;
    case VK_DELETE:
        // Nothing is removed here; deleting rows is left to the parent.
        NotifyParent(WM_RC_KEY_DELETE);
        break;
    default:
        break;
    }
    return CWnd::PreTranslateMessage(msg);
}

// ---- columns -----------------------------------------------------------------------------

int CReportCtrl::GetColumnCount() const
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header)
        return 0;
    const int count = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    // The header answers -1 on failure, which counts as no columns.
    return count > 0 ? count : 0;
}

// Rebuilds the columns from text such as "Name,120,1;Size,80,2": Name 120 wide and centred, Size
// 80 wide and right-aligned. A missing width means 100 and a missing alignment means left. All
// rows and old columns go first, even when the definition is null or empty; the result is then
// FALSE.
BOOL CReportCtrl::SetColumns(const wchar_t* definition)
{
    EndEdit(TRUE);
    DeleteItemsByState(RC_ITEM_ALL);
    DeleteAllColumns();
    int made = 0;
    for (const std::wstring& entry : SplitPieces(definition ? definition : L"", L';')) {
        // Empty parts are dropped, so an alignment needs a width before it: "Size,,2" would be
        // read as a width of 2.
        const std::vector<std::wstring> parts = SplitPieces(entry, L',');
        if (parts.empty())
            continue;
        const int width = parts.size() > 1 ? _wtoi(parts[1].c_str()) : 100;
        int format = LVCFMT_LEFT;
        if (parts.size() > 2) {
            const int align = _wtoi(parts[2].c_str());
            format = align == 1 ? LVCFMT_CENTER : (align == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT);
        }
        if (InsertColumn(GetColumnCount(), parts[0].c_str(), format, width) >= 0)
            ++made;
    }
    if (HWND header = m_wndHeader.m_hWnd) {
        const int count = GetColumnCount();
        for (int i = 0; i < count; ++i) {
            HDITEMW hi = {};
            // The format is read and written back with one more flag, which keeps the alignment.
            // InsertColumn does not add the flag itself, so a column inserted later is not
            // owner-drawn through this loop.
            hi.mask = HDI_FORMAT;
            if (::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hi))) {
                hi.fmt |= HDF_OWNERDRAW;
                ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&hi));
            }
        }
        UpdateHeaderTips();
        ::InvalidateRect(header, nullptr, TRUE);
    }
    return made > 0;
}

void CReportCtrl::UpdateHeaderTips()
{
    // A column that does not exist yields an empty text, which replaces the tip of an earlier set
    // of columns.
    for (int column = 1; column <= 4; ++column)
        m_wndHeader.SetTipText(column, GetColumnText(column).c_str());
}

int CReportCtrl::InsertColumn(int index, const LVCOLUMNW* column)
{
    if (!column)
        return -1;
    EndEdit(TRUE);
    // The list view returns the position it really used, which can be lower than the one asked
    // for, and the colours below go by that.
    const int at = static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
    if (at < 0)
        return -1;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (ReportItemData* data = GetRowData(row)) {
            // The colour lists run parallel to the columns, so the new entry goes in at the same
            // place. The limit covers a record with fewer colours than columns.
            const size_t pos = std::min(static_cast<size_t>(at), data->textColors.size());
            data->textColors.insert(data->textColors.begin() + pos, GetSysColor(COLOR_WINDOWTEXT));
            data->bkColors.insert(data->bkColors.begin() + pos, GetSysColor(COLOR_WINDOW));
        }
    }
    return at;
}

int CReportCtrl::InsertColumn(int index, const wchar_t* heading, int format, int width, int subItem)
{
    LVCOLUMNW col = {};
    col.mask = LVCF_FMT | LVCF_TEXT;
    col.fmt = format;
    col.pszText = const_cast<wchar_t*>(heading ? heading : L"");
    // A negative width or subItem leaves its field out of the mask, so the list view decides.
    if (width >= 0) {
        col.mask |= LVCF_WIDTH;
        col.cx = width;
    }
    if (subItem >= 0) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = subItem;
    }
    return InsertColumn(index, &col);
}

BOOL CReportCtrl::DeleteColumn(int column)
{
    EndEdit(TRUE);
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    if (!SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)))
        return FALSE;
    // Drops the deleted column's colours in each row; without this the colours of later columns
    // would be off by one.
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (ReportItemData* data = GetRowData(row)) {
            if (static_cast<size_t>(column) < data->textColors.size())
                data->textColors.erase(data->textColors.begin() + column);
            if (static_cast<size_t>(column) < data->bkColors.size())
                data->bkColors.erase(data->bkColors.begin() + column);
        }
    }
    return TRUE;
}

int CReportCtrl::DeleteAllColumns()
{
    EndEdit(TRUE);
    int deleted = 0;
    // From right to left, so a deletion does not shift the columns still to come.
    for (int column = GetColumnCount() - 1; column >= 0; --column)
        if (DeleteColumn(column))
            ++deleted;
    return deleted;
}

// Gives at most 255 characters, and an empty text for a bad index or a list without column
// headings.
std::wstring CReportCtrl::GetColumnText(int column) const
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header || (GetStyle() & LVS_NOCOLUMNHEADER) || column < 0 || column >= GetColumnCount())
        return {};
    wchar_t text[256] = {};
    HDITEMW hi = {};
    hi.mask = HDI_TEXT;
    hi.pszText = text;
    hi.cchTextMax = 256;
    if (!::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hi)))
        return {};
    text[255] = L'\0';
    return text;
}

BOOL CReportCtrl::SetColumnText(int column, const wchar_t* text)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT;
    col.pszText = const_cast<wchar_t*>(text ? text : L"");
    const BOOL ok = SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)) != 0;
    // The header tips cover columns 1 to 4 and are kept in step with the heading, as in
    // UpdateHeaderTips.
    if (ok && column >= 1 && column <= 4)
        m_wndHeader.SetTipText(column, text);
    return ok;
}

// Returns the alignment codes SetColumns reads: 0 left, 1 centre, 2 right. A column that cannot be
// read also gives 0. The mask strips image and other flags from the format first.
int CReportCtrl::GetColumnFormat(int column) const
{
    LVCOLUMNW col = {};
    col.mask = LVCF_FMT;
    if (!SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)))
        return 0;
    switch (col.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_CENTER:
        return 1;
    case LVCFMT_RIGHT:
        return 2;
    default:
        return 0;
    }
}

int CReportCtrl::GetColumnWidth(int column) const
{
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

BOOL CReportCtrl::SetHeaderImage(int column, int image, BOOL onLeft)
{
    HWND header = m_wndHeader.m_hWnd;
    if (!header || column < 0 || column >= GetColumnCount())
        return FALSE;
    // A header without images of its own borrows the list's small image list.
    if (!::SendMessageW(header, HDM_GETIMAGELIST, 0, 0))
        ::SendMessageW(header, HDM_SETIMAGELIST, 0, SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
    HDITEMW hi = {};
    // The present format is read first, so that alignment and owner drawing survive the change.
    hi.mask = HDI_FORMAT;
    if (!::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hi)))
        return FALSE;
    hi.mask = HDI_FORMAT | HDI_IMAGE;
    hi.iImage = image;
    hi.fmt |= HDF_IMAGE;
    if (onLeft)
        hi.fmt &= ~HDF_BITMAP_ON_RIGHT;
    else
        hi.fmt |= HDF_BITMAP_ON_RIGHT;
    return ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hi)) != 0;
}

int CReportCtrl::GetHeaderImage(int column) const
{
    HWND header = m_wndHeader.m_hWnd;
    HDITEMW hi = {};
    hi.mask = HDI_IMAGE;
    if (!header || !::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hi)))
        return -1;
    return hi.iImage;
}

// Loads a strip of images 16 pixels wide, with the mask colour transparent. If loading fails, the
// present list stays in use. The new one belongs to m_imgList and is freed on WM_DESTROY or in the
// destructor.
BOOL CReportCtrl::CreateHeaderImageList(UINT bitmapId, COLORREF mask)
{
    HIMAGELIST list = ImageList_LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(bitmapId), 16, 4, mask,
                                           IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (!list)
        return FALSE;
    if (m_imgList)
        ImageList_Destroy(m_imgList);
    m_imgList = list;
    SetHeaderImageList(list);
    return TRUE;
}

// Returns the header's former list. The one passed in is not recorded in m_imgList, so this class
// does not free it.
HIMAGELIST CReportCtrl::SetHeaderImageList(HIMAGELIST list)
{
    HWND header = m_wndHeader.m_hWnd;
    if (!header)
        return nullptr;
    return reinterpret_cast<HIMAGELIST>(::SendMessageW(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}

// ---- settings ----------------------------------------------------------------------------

void CReportCtrl::SetGridLines(BOOL on)
{
    const DWORD ex = GetExtendedStyle();
    SetExtendedStyle(on ? (ex | LVS_EX_GRIDLINES) : (ex & ~LVS_EX_GRIDLINES));
}

void CReportCtrl::SetEditable(BOOL on)
{
    // An open edit is closed while editing is still allowed.
    if (!on)
        EndEdit(TRUE);
    m_bAllowEdit = on;
}

void CReportCtrl::SetSortable(BOOL on)
{
    HWND header = m_wndHeader.m_hWnd;
    if (!header || (GetStyle() & LVS_NOCOLUMNHEADER))
        return;
    LONG_PTR style = ::GetWindowLongPtrW(header, GWL_STYLE);
    // Header items react to clicks only with HDS_BUTTONS, so this style switches sorting by click
    // on and off. IsSortable reads the same bit back.
    style = on ? (style | HDS_BUTTONS) : (style & ~static_cast<LONG_PTR>(HDS_BUTTONS));
    ::SetWindowLongPtrW(header, GWL_STYLE, style);
    m_wndHeader.SetSorting(on);
    // Only the remembered column and direction are cleared; the rows keep their present order.
    if (!on)
        ResetSortState();
    ::InvalidateRect(header, nullptr, TRUE);
}

BOOL CReportCtrl::IsSortable() const
{
    HWND header = m_wndHeader.m_hWnd;
    return header && (::GetWindowLongPtrW(header, GWL_STYLE) & HDS_BUTTONS) != 0;
}

namespace {

// Takes only the face name from the current font, not its weight or slant. The caller owns the
// result.
HFONT CreatePointFontLike(HFONT current, int tenthsOfPoint)
{
    LOGFONTW lf = {};
    if (current)
        GetObjectW(current, sizeof(lf), &lf);
    LOGFONTW made = {};
    lstrcpynW(made.lfFaceName, lf.lfFaceName[0] ? lf.lfFaceName : L"MS Shell Dlg", LF_FACESIZE);
    made.lfCharSet = DEFAULT_CHARSET;
    CScopedWindowDC dc(nullptr);
    // Tenths of a point to pixels: 90 (9 points) at 96 dpi gives 90 * 96 / 720 = 12. The minus
    // sign asks for character height without internal leading.
    made.lfHeight = -MulDiv(tenthsOfPoint, GetDeviceCaps(dc, LOGPIXELSY), 720);
    return CreateFontIndirectW(&made);
}

} // namespace

void CReportCtrl::SetFontSize(int tenthsOfPoint)
{
    HFONT font = CreatePointFontLike(GetFont(), tenthsOfPoint);
    if (!font)
        return;
    // The window gets the new font before m_font lets go of the former one, so it does not draw
    // with a deleted font.
    SetFont(font, TRUE);
    m_font.Reset(font);
}

void CReportCtrl::SetHeaderFont(int tenthsOfPoint)
{
    if (!m_wndHeader.m_hWnd)
        return;
    HFONT font = CreatePointFontLike(m_wndHeader.GetHeaderFont(), tenthsOfPoint);
    if (font)
        m_wndHeader.SetHeaderFont(font);
}

// Every mode but RC_CHKBOX_NONE shows the same checkboxes; OnItemClick makes the difference
// between the modes when a box is clicked.
void CReportCtrl::SetCheckMode(int mode)
{
    EndEdit(TRUE);
    m_nChkStyle = mode;
    const DWORD ex = GetExtendedStyle();
    SetExtendedStyle(mode != RC_CHKBOX_NONE ? (ex | LVS_EX_CHECKBOXES) : (ex & ~LVS_EX_CHECKBOXES));
}

// Keeps its own copy, terminator included, so the caller's text may go away. Null removes the
// separator.
void CReportCtrl::SetSortSeparator(const wchar_t* text)
{
    delete[] m_pszSeparator;
    m_pszSeparator = nullptr;
    if (text) {
        const size_t length = wcslen(text);
        m_pszSeparator = new wchar_t[length + 1];
        wmemcpy(m_pszSeparator, text, length + 1);
    }
}

void CReportCtrl::ResetSortState()
{
    m_nSortCol = -1;
    m_bSortAscending = TRUE;
}

BOOL CReportCtrl::EnsureVisible(int row) const
{
    // FALSE means a partly visible row is not enough: the list scrolls until the row is fully in
    // view.
    return SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE) != 0;
}
