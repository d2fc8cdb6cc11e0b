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
    // Characters a choice of several files needs in the file buffer: the folder, each name,
    // their terminators and the closing one. The names are typed as "a" "b", or one bare name.
    static size_t ChoiceChars(size_t folderChars, const std::wstring& typedNames);

    // The dialog ended because the chosen names did not fit the file buffer.
    BOOL IsBufferTooSmall() const { return m_bBufferTooSmall; }

    OPENFILENAMEW m_ofnOwn = {};

protected:
    // Some systems copy a choice of several files without looking at the buffer's size: the
    // choice is measured before the dialog takes it.
    static LRESULT CALLBACK GuardMultipleChoice(HWND wnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id,
                                                DWORD_PTR self);
    BOOL ChoiceFits(HWND dialog) const;

    BOOL m_bBufferTooSmall = FALSE;
};

static_assert(sizeof(OPENFILENAMEW) == 88, "the 22-word OPENFILENAME layout");
