// The thumbnail gallery of the layout step: picks a design or a background; in background mode it
// also offers "browse" for an own picture and deletes downloaded backgrounds.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "uikit/KWTDialog.h"
#include "views/LayoutDialogIds.h"
#include "views/TrackToolTip.h"

class CQuilloryDoc;

enum : int { kGalleryDesigns = 0, kGalleryBackgrounds = 1 };

class CGalleryDialog : public CKWTDialog {
    DECLARE_DYNAMIC(CGalleryDialog)
public:
    CGalleryDialog(int mode, CWnd* parent = nullptr);
    ~CGalleryDialog() override;

    BOOL OnInitDialog() override;

    // Given by the caller and not owned; background mode deletes from both.
    HIMAGELIST m_hImageList = nullptr;
    std::vector<std::wstring>* m_pNames = nullptr;
    std::wstring m_strTitle;       // empty: the template's caption stays
    int m_nSelection = 0;          // in: selected at start; out: the choice, -1 for "browse"
    int m_nCurrent = -1;           // backgrounds: the entry in use, whose file must stay
    int m_nShippedCount = 0;       // backgrounds: entries below this index cannot be deleted
    int m_nMode = kGalleryDesigns;
    CQuilloryDoc* m_pDocument = nullptr;
    CTrackToolTip m_tip;

    HWND GetListHwnd() const { return GetDlgItem(IDC_GALLERY_LIST); }
    BOOL CanDeleteEntry(int index) const;

protected:
    void OnClick(NMHDR* hdr, LRESULT* result);
    void OnDoubleClick(NMHDR* hdr, LRESULT* result);
    void OnItemChanged(NMHDR* hdr, LRESULT* result);
    void OnHotTrack(NMHDR* hdr, LRESULT* result);
    void OnListKeyDown(NMHDR* hdr, LRESULT* result);
    void OnBrowse();
    void OnDelete();
    bool OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    void SelectListItem(int index) const;
    void UpdateDeleteButton() const;
    BOOL IsOnlineTileShown() const;

    DECLARE_MESSAGE_MAP()
};

// The folder that holds a picture, double zero-terminated for SHFileOperation; empty when the
// path names no folder that may be removed (no folder part, or a drive or share root).
std::wstring GalleryFolderToDelete(const std::wstring& picturePath);
