#include "framework/FileDialog.h"

#include "framework/WinApp.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openDialog, const wchar_t* defaultExt, const wchar_t* fileName, DWORD flags,
                         const wchar_t* filter, CWnd* parent)
    : m_bOpenFileDialog(openDialog)
{
    m_pParent = parent;
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hInstance = GetResourceHandle();
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = static_cast<DWORD>(kFileBufferChars);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = static_cast<DWORD>(sizeof(m_szFileTitle) / sizeof(m_szFileTitle[0]));
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    if (defaultExt)
        SetDefaultExt(defaultExt);
    if (fileName)
        SetFileName(fileName);
    if (filter) {
        std::wstring pairs = filter;
        for (wchar_t& c : pairs) {
            if (c == L'|')
                c = L'\0';
        }
        SetFilter(pairs, 1);
    }
}

void CFileDialog::SetFilter(const std::wstring& pairs, DWORD index)
{
    m_strFilter = pairs;
    m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
    m_ofn.nFilterIndex = index;
}

void CFileDialog::SetTitle(const std::wstring& title)
{
    m_strTitle = title;
    m_ofn.lpstrTitle = m_strTitle.empty() ? nullptr : m_strTitle.c_str();
}

void CFileDialog::SetDefaultExt(const std::wstring& ext)
{
    m_strDefExt = ext;
    m_ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
}

void CFileDialog::SetFileName(const std::wstring& name)
{
    const size_t n = name.size() < kFileBufferChars - 1 ? name.size() : kFileBufferChars - 1;
    wmemcpy(m_szFileName, name.c_str(), n);
    m_szFileName[n] = L'\0';
}

BOOL CFileDialog::RunSystemDialog(OPENFILENAMEW* ofn)
{
    // The dialogs move the current directory; the program's relative work must not follow them.
    wchar_t saved[MAX_PATH * 2];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH * 2, saved);
    const BOOL ok = m_bOpenFileDialog ? GetOpenFileNameW(ofn) : GetSaveFileNameW(ofn);
    if (n > 0 && n < MAX_PATH * 2)
        SetCurrentDirectoryW(saved);
    return ok;
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = ResolveParent();
    m_ofn.lStructSize = sizeof(m_ofn);
    return RunSystemDialog(&m_ofn) ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_INITDIALOG) {
        auto* ofn = reinterpret_cast<OPENFILENAMEW*>(lp);
        auto* self = ofn ? reinterpret_cast<CFileDialog*>(ofn->lCustData) : nullptr;
        if (!self || !self->Attach(wnd))
            return FALSE;
        return self->OnInitDialog();
    }
    auto* self = dynamic_cast<CFileDialog*>(CWnd::FromHandlePermanent(wnd));
    if (!self)
        return FALSE;
    if (message == WM_NCDESTROY) {
        self->Detach();
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (self->OnNotify(wp, lp, &result)) {
            SetWindowLongPtrW(wnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
    }
    return FALSE;
}

std::wstring CFileDialog::GetPathName() const
{
    return m_ofn.lpstrFile ? std::wstring(m_ofn.lpstrFile) : std::wstring();
}

std::wstring CFileDialog::GetFileName() const
{
    const std::wstring path = GetPathName();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring CFileDialog::GetFileExt() const
{
    const std::wstring name = GetFileName();
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}
