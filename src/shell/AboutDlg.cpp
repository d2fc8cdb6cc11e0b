#include "shell/AboutDlg.h"

#include "framework/WinApp.h"
#include "shell/Resource.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent)
{
}

BOOL CAboutDlg::OnInitDialog()
{
    const std::wstring caption = LoadResString(IDS_ABOUT_CAPTION);
    if (!caption.empty())
        SetWindowText(caption.c_str());
    CDialog::OnInitDialog();
    if (!FindResourceW(GetResourceHandle(), MAKEINTRESOURCEW(IDB_ABOUT_SHAPE), RT_BITMAP))
        return FALSE;
    ::ShowWindow(GetDlgItem(IDCANCEL), SW_HIDE);
    ::ShowWindow(GetDlgItem(IDABORT), SW_HIDE);
    return TRUE;
}
