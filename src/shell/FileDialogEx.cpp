#include "shell/FileDialogEx.h"

#include "framework/WinApp.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CFileDialogEx, CFileDialog)

CFileDialogEx::CFileDialogEx(BOOL openDialog, const wchar_t* defaultExt, const wchar_t* fileName, DWORD flags,
                             const wchar_t* filter, CWnd* parent)
    : CFileDialog(openDialog, defaultExt, fileName, flags, filter, parent)
{
}

DWORD CFileDialogEx::StructSizeFor(DWORD platformId, DWORD majorVersion)
{
    return platformId == VER_PLATFORM_WIN32_NT && majorVersion >= 5 ? 88 : 76;
}

DWORD CFileDialogEx::CurrentStructSize()
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
        OSVERSIONINFOW basic = {};
        basic.dwOSVersionInfoSize = sizeof(basic);
        if (!GetVersionExW(&basic))
            return 76;
        return StructSizeFor(basic.dwPlatformId, basic.dwMajorVersion);
    }
#pragma GCC diagnostic pop
    return StructSizeFor(info.dwPlatformId, info.dwMajorVersion);
}

INT_PTR CFileDialogEx::DoModal()
{
    // Nothing of an earlier, longer name may stay behind the initial one.
    const size_t used = wcsnlen(m_szFileName, kFileBufferChars);
    if (used + 1 < kFileBufferChars)
        wmemset(m_szFileName + used + 1, L'\0', kFileBufferChars - used - 1);

    HWND focus = ::GetFocus();
    HWND owner = ResolveParent();
    const BOOL disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);

    m_ofn.hwndOwner = owner;
    m_ofnOwn = m_ofn;
    m_ofnOwn.lStructSize = CurrentStructSize();
    const BOOL ok = RunSystemDialog(&m_ofnOwn);
    m_ofn = m_ofnOwn;
    m_ofn.lStructSize = sizeof(OPENFILENAMEW);

    if (disabledOwner)
        ::EnableWindow(owner, TRUE);
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
    return ok ? IDOK : IDCANCEL;
}

BOOL CFileDialogEx::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    return TRUE;
}

BOOL CFileDialogEx::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    // The system works on our copy: the notification code reads the dialog's current state.
    m_ofn = m_ofnOwn;
    m_ofn.lStructSize = sizeof(OPENFILENAMEW);
    return CFileDialog::OnNotify(wp, lp, result);
}
