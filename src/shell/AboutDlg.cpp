#include "shell/AboutDlg.h"

#include "shell/Resource.h"

INT_PTR CAboutDlg::DoModal(HWND owner, HMODULE resources)
{
    m_resources = resources;
    return DialogBoxParamW(resources, MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CAboutDlg*>(lp);
        SetWindowLongPtrW(window, DWLP_USER, lp);
        self->m_hWnd = window;
        return self->OnInitDialog();
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(window, LOWORD(wp));
        return TRUE;
    }
    if (msg == WM_CLOSE) {
        EndDialog(window, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

BOOL CAboutDlg::OnInitDialog()
{
    wchar_t caption[256] = {};
    if (LoadStringW(m_resources, IDS_ABOUT_CAPTION, caption, 256) > 0)
        SetWindowTextW(m_hWnd, caption);
    // The version and build lines, the button shape and the banner need the shape bitmap.
    if (!FindResourceW(m_resources, MAKEINTRESOURCEW(IDB_ABOUT_SHAPE), MAKEINTRESOURCEW(2)))
        return FALSE;
    ShowWindow(GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    ShowWindow(GetDlgItem(m_hWnd, IDABORT), SW_HIDE);
    return TRUE;
}
