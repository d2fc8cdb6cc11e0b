// The about box (dialog 115). Without its shape bitmap in the resource library it shows its
// caption and designed size only.
#pragma once
#include <windows.h>

class CAboutDlg {
public:
    CAboutDlg() = default;
    virtual ~CAboutDlg() = default;
    INT_PTR DoModal(HWND owner, HMODULE resources);

protected:
    virtual BOOL OnInitDialog();

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
    HWND m_hWnd = nullptr;
    HMODULE m_resources = nullptr;
};
