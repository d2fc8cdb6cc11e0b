// The system's open and save dialogs behind the framework's dialog object.
#pragma once
#include "framework/Dialog.h"

#include <commdlg.h>

#include <string>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // filter: "name|*.ext|...|" pairs separated by '|' (or already zero-separated through SetFilter).
    CFileDialog(BOOL openDialog, const wchar_t* defaultExt = nullptr, const wchar_t* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
                CWnd* parent = nullptr);

    INT_PTR DoModal() override;

    // The chosen file: full path, name with extension, extension without its dot.
    std::wstring GetPathName() const;
    std::wstring GetFileName() const;
    std::wstring GetFileExt() const;

    // Zero-separated filter pairs ending in two zeros (the text's own terminator is the second).
    void SetFilter(const std::wstring& pairs, DWORD index = 1);
    void SetTitle(const std::wstring& title);
    void SetDefaultExt(const std::wstring& ext);
    // The buffer holds kFileBufferChars characters; a longer name is cut.
    void SetFileName(const std::wstring& name);
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }

    static constexpr size_t kFileBufferChars = MAX_PATH;

    OPENFILENAMEW m_ofn = {};

protected:
    // The explorer-style hook: a child dialog of the system's dialog.
    static UINT_PTR CALLBACK HookProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp);
    // Runs the system call on a structure (its size field already set).
    BOOL RunSystemDialog(OPENFILENAMEW* ofn);

    BOOL m_bOpenFileDialog;
    wchar_t m_szFileName[kFileBufferChars] = {};
    wchar_t m_szFileTitle[64] = {};
    std::wstring m_strFilter;
    std::wstring m_strTitle;
    std::wstring m_strDefExt;
};
