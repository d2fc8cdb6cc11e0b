// The system's open and save dialogs run with the structure size the running Windows expects.
#pragma once
#include "framework/FileDialog.h"

class CFileDialogEx : public CFileDialog {
    DECLARE_DYNAMIC(CFileDialogEx)
public:
    CFileDialogEx(BOOL openDialog, const wchar_t* defaultExt = nullptr, const wchar_t* fileName = nullptr,
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
                  CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

    // 88 bytes (with the places bar) on the NT family from version 5 on, else the older 76.
    static DWORD StructSizeFor(DWORD platformId, DWORD majorVersion);
    static DWORD CurrentStructSize();

    OPENFILENAMEW m_ofnOwn = {};
};

static_assert(sizeof(OPENFILENAMEW) == 88, "the 22-word OPENFILENAME layout");
