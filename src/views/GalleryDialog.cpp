#include "views/GalleryDialog.h"

#include <shellapi.h>
#include <shlwapi.h>

#include "base/ValueWords.h"
#include "framework/WinApp.h"
#include "project/QuilloryDoc.h"

IMPLEMENT_DYNAMIC(CGalleryDialog, CKWTDialog)

BEGIN_MESSAGE_MAP(CGalleryDialog, CKWTDialog)
    ON_NOTIFY(NM_CLICK, IDC_GALLERY_LIST, &CGalleryDialog::OnClick)
    ON_NOTIFY(NM_DBLCLK, IDC_GALLERY_LIST, &CGalleryDialog::OnDoubleClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GALLERY_LIST, &CGalleryDialog::OnItemChanged)
    ON_NOTIFY(LVN_HOTTRACK, IDC_GALLERY_LIST, &CGalleryDialog::OnHotTrack)
    ON_NOTIFY(LVN_KEYDOWN, IDC_GALLERY_LIST, &CGalleryDialog::OnListKeyDown)
    ON_BN_CLICKED(IDC_GALLERY_BROWSE, &CGalleryDialog::OnBrowse)
    ON_BN_CLICKED(IDC_GALLERY_DELETE, &CGalleryDialog::OnDelete)
    ON_COMMAND(ID_GALLERY_DELETE, &CGalleryDialog::OnDelete)
    ON_MESSAGE(WM_DESTROY, &CGalleryDialog::OnDestroy)
END_MESSAGE_MAP()

std::wstring GalleryFolderToDelete(const std::wstring& picturePath)
{
    const size_t slash = picturePath.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    std::wstring folder = picturePath.substr(0, slash);
    // A picture lying in a drive's or a share's root, or under a relative path, would take the
    // whole drive or the current folder with it.
    if (folder.empty() || PathIsRelativeW(folder.c_str()) || PathIsRootW(folder.c_str()) ||
        PathIsRootW((folder + L"\\").c_str()))
        return {};
    folder.push_back(L'\0'); // the string's own terminator makes the second zero
    return folder;
}

CGalleryDialog::CGalleryDialog(int mode, CWnd* parent) : CKWTDialog(IDD_GALLERY, parent), m_nMode(mode)
{
}

CGalleryDialog::~CGalleryDialog() = default;

BOOL CGalleryDialog::OnInitDialog()
{
    CKWTDialog::OnInitDialog();
    const int show = m_nMode == kGalleryBackgrounds ? SW_SHOW : SW_HIDE;
    ::ShowWindow(GetDlgItem(IDC_GALLERY_BROWSE), show);
    ::ShowWindow(GetDlgItem(IDC_GALLERY_DELETE), show);
    if (!m_hImageList) {
        EndDialog(IDCANCEL);
        return TRUE;
    }

    HWND list = GetListHwnd();
    // The caller owns the image list: the list must not destroy it with itself.
    SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_SHAREIMAGELISTS);
    ListView_SetImageList(list, m_hImageList, LVSIL_NORMAL);
    if (!m_strTitle.empty())
        SetWindowText(m_strTitle.c_str());
    const int count = ImageList_GetImageCount(m_hImageList);
    for (int i = 0; i < count; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i;
        ListView_InsertItem(list, &item);
    }
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_TRACKSELECT, LVS_EX_TRACKSELECT);
    SelectListItem(m_nSelection);
    ListView_EnsureVisible(list, m_nSelection, FALSE);

    m_tip.Create(m_hWnd, LoadResString(IDS_GALLERY_ONLINE_TIP).c_str(), GetInstanceHandle(),
                 TTS_NOPREFIX | TTS_BALLOON);
    if (m_nMode == kGalleryBackgrounds)
        ::EnableWindow(GetDlgItem(IDC_GALLERY_DELETE), FALSE);
    return TRUE;
}

void CGalleryDialog::SelectListItem(int index) const
{
    HWND list = GetListHwnd();
    if (index < 0 || index >= ListView_GetItemCount(list))
        return;
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CGalleryDialog::CanDeleteEntry(int index) const
{
    if (m_nMode != kGalleryBackgrounds || !m_pNames || !m_hImageList)
        return FALSE;
    if (index < m_nShippedCount || index == m_nCurrent || index < 0)
        return FALSE;
    return index < static_cast<int>(m_pNames->size()) && index < ImageList_GetImageCount(m_hImageList);
}

void CGalleryDialog::UpdateDeleteButton() const
{
    if (m_nMode == kGalleryBackgrounds)
        ::EnableWindow(GetDlgItem(IDC_GALLERY_DELETE), CanDeleteEntry(m_nSelection));
}

BOOL CGalleryDialog::IsOnlineTileShown() const
{
    return m_pDocument && IsDiscShapedKind(m_pDocument->m_nLabelKind);
}

void CGalleryDialog::OnClick(NMHDR* hdr, LRESULT* result)
{
    const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(hdr);
    if (activate->iItem >= 0)
        m_nSelection = activate->iItem;
    else
        SelectListItem(m_nSelection);
    *result = 0;
}

void CGalleryDialog::OnDoubleClick(NMHDR* hdr, LRESULT* result)
{
    const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(hdr);
    *result = 0;
    if (activate->iItem < 0) {
        SelectListItem(m_nSelection);
        return;
    }
    m_nSelection = activate->iItem;
    EndDialog(IDOK);
}

void CGalleryDialog::OnItemChanged(NMHDR* hdr, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(hdr);
    *result = 0;
    // Only an item that becomes selected is a choice; losing the selection is not.
    if (change->iItem < 0 || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    m_nSelection = change->iItem;
    UpdateDeleteButton();
}

void CGalleryDialog::OnHotTrack(NMHDR* hdr, LRESULT* result)
{
    const auto* track = reinterpret_cast<NMLISTVIEW*>(hdr);
    *result = 0; // the list may go on selecting the item under the mouse
    if (m_nMode != kGalleryBackgrounds)
        return;
    if (track->iItem != 0 || !IsOnlineTileShown()) {
        m_tip.Activate(FALSE);
        return;
    }
    HWND list = GetListHwnd();
    RECT rc = {};
    if (!ListView_GetItemRect(list, 0, &rc, LVIR_BOUNDS))
        return;
    POINT point = {(rc.left + rc.right) / 2, rc.bottom};
    ClientToScreen(list, &point);
    m_tip.TrackPosition(point.x, point.y);
    m_tip.Activate(TRUE);
}

void CGalleryDialog::OnListKeyDown(NMHDR* hdr, LRESULT* result)
{
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(hdr);
    *result = 0;
    if (key->wVKey == VK_DELETE)
        PostMessage(WM_COMMAND, ID_GALLERY_DELETE, 0);
}

void CGalleryDialog::OnBrowse()
{
    m_nSelection = -1;
    EndDialog(IDOK);
}

void CGalleryDialog::OnDelete()
{
    if (!CanDeleteEntry(m_nSelection))
        return;
    const int index = m_nSelection;
    // A failed deletion is not reported (no error box either): the entry leaves the lists all the same.
    const std::wstring folder = GalleryFolderToDelete((*m_pNames)[static_cast<size_t>(index)]);
    if (!folder.empty()) {
        SHFILEOPSTRUCTW op = {};
        op.hwnd = m_hWnd;
        op.wFunc = FO_DELETE;
        op.pFrom = folder.c_str();
        op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
        SHFileOperationW(&op);
    }
    m_pNames->erase(m_pNames->begin() + index);
    ImageList_Remove(m_hImageList, index);
    if (m_nCurrent > index)
        --m_nCurrent;

    // Item i shows image i: dropping the last item lets the later images move down by one.
    HWND list = GetListHwnd();
    const int last = ListView_GetItemCount(list) - 1;
    if (last >= 0)
        ListView_DeleteItem(list, last);
    // Deleting the last entry leaves the choice on the one before it, never past the end.
    const int count = ListView_GetItemCount(list);
    if (m_nSelection >= count)
        m_nSelection = count > 0 ? count - 1 : 0;
    SelectListItem(m_nSelection);
    UpdateDeleteButton();
    InvalidateRect(list, nullptr, TRUE);
    ListView_EnsureVisible(list, m_nSelection, FALSE);
}

bool CGalleryDialog::OnDestroy(WPARAM, LPARAM, LRESULT&)
{
    m_tip.Activate(FALSE);
    m_tip.Destroy();
    return false;
}
