/*
 * Shows the common file dialog on a private copy of its parameters, because the size the system
 * wants can differ from the size the framework keeps. DoModal fills m_ofnOwn from m_ofn, runs the
 * dialog, and copies the result back; OnNotify makes the same copy while the dialog is open. For
 * multiple selection, OnInitDialog subclasses the dialog so that OK is measured against the file
 * buffer before the system handles it. An overflow ends as a cancel with m_bBufferTooSmall set.
 */
#include "shell/FileDialogEx.h"

#include "framework/WinApp.h"

#include <cderr.h>
#include <dlgs.h>

#include <cwchar>
#include <vector>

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
    // The extended structure is tried first, since older systems reject its size; the basic one
    // follows. If both fail, the smaller size is used.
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
    // One terminator is left in place and the rest is zeroed. The test keeps the start within the
    // buffer when the name fills it.
    if (used + 1 < kFileBufferChars)
        wmemset(m_szFileName + used + 1, L'\0', kFileBufferChars - used - 1);

    HWND focus = ::GetFocus();
    HWND owner = ResolveParent();
    // An owner that was already disabled is left so, because whoever disabled it must enable it
    // again.
    const BOOL disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);

    m_ofn.hwndOwner = owner;
    m_ofnOwn = m_ofn;
    m_ofnOwn.lStructSize = CurrentStructSize();
    // Reset before the dialog runs, since GuardMultipleChoice may set it during the call below.
    m_bBufferTooSmall = FALSE;
    const BOOL ok = RunSystemDialog(&m_ofnOwn);
    // A plain cancel reports no extended error, so this tells an overflow from the user's own
    // cancel.
    if (!ok && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
        m_bBufferTooSmall = TRUE;
    m_ofn = m_ofnOwn;
    m_ofn.lStructSize = sizeof(OPENFILENAMEW);

    // The owner is enabled before the focus returns, because a disabled window can't take the
    // focus.
    if (disabledOwner)
        ::EnableWindow(owner, TRUE);
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
    return ok ? IDOK : IDCANCEL;
}

BOOL CFileDialogEx::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    if ((m_ofnOwn.Flags & OFN_ALLOWMULTISELECT) && m_hWnd)
        if (HWND dialog = ::GetParent(m_hWnd))
            SetWindowSubclass(dialog, &CFileDialogEx::GuardMultipleChoice, 1, reinterpret_cast<DWORD_PTR>(this));
    return TRUE;
}

size_t CFileDialogEx::ChoiceChars(size_t folderChars, const std::wstring& typedNames)
{
    // With a folder of 10 characters, "a.x" "bc.x" needs 4 + 5 for the names and 10 + 1 + 9 + 1 =
    // 21 in all. A bare a.x needs 10 + 1 + 4 + 1 = 16.
    size_t names = 0;
    size_t count = 0;
    for (size_t at = typedNames.find(L'"'); at != std::wstring::npos; at = typedNames.find(L'"', at)) {
        const size_t end = typedNames.find(L'"', at + 1);
        // A name without a closing quote runs to the end of the text.
        const size_t stop = end == std::wstring::npos ? typedNames.size() : end;
        names += stop - at - 1 + 1;
        ++count;
        if (end == std::wstring::npos)
            break;
        // Steps past the closing quote, which would otherwise be taken as the next opening one.
        at = end + 1;
    }
    if (count == 0)
        names = typedNames.size() + 1;
    return folderChars + 1 + names + 1;
}

BOOL CFileDialogEx::ChoiceFits(HWND dialog) const
{
    HWND names = ::GetDlgItem(dialog, cmb13);
    if (!names)
        names = ::GetDlgItem(dialog, edt1);
    // With no name field to measure, the choice is let through.
    if (!names)
        return TRUE;
    const int length = ::GetWindowTextLengthW(names);
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(names, text.data(), length + 1);
    const LRESULT folder = ::SendMessageW(dialog, CDM_GETFOLDERPATH, 0, 0);
    // MAX_PATH stands in when the dialog reports no folder length.
    const size_t folderChars = folder > 0 ? static_cast<size_t>(folder) : MAX_PATH;
    return ChoiceChars(folderChars, text.data()) <= m_ofnOwn.nMaxFile;
}

LRESULT CALLBACK CFileDialogEx::GuardMultipleChoice(HWND wnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id,
                                                    DWORD_PTR data)
{
    auto* self = reinterpret_cast<CFileDialogEx*>(data);
    if (message == WM_COMMAND && LOWORD(wp) == IDOK && !self->ChoiceFits(wnd)) {
        // As the system reports a buffer too small: the dialog ends without a choice.
        self->m_bBufferTooSmall = TRUE;
        ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // The OK command isn't passed on, so the dialog never starts copying names; the posted
        // cancel closes it.
        return 0;
    }
    // The subclass holds a raw pointer to this object, so it is removed with the window's last
    // message.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(wnd, &CFileDialogEx::GuardMultipleChoice, id);
    return DefSubclassProc(wnd, message, wp, lp);
}

BOOL CFileDialogEx::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    // The system works on our copy: the notification code reads the dialog's current state.
    m_ofn = m_ofnOwn;
    m_ofn.lStructSize = sizeof(OPENFILENAMEW);
    return CFileDialog::OnNotify(wp, lp, result);
}
