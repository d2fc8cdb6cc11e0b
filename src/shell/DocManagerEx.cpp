/*
 * Runs the open and save prompts of the document manager and keeps their results to project files.
 * A title stored by SetValue serves one prompt, which clears it again. The prompt builds its
 * filter from the document templates, shows the dialog, and for saving may show it again when the
 * added extension leads to an existing file. OnFileOpen sets the title, prompts, and passes the
 * chosen name to the application.
 */
#include "shell/DocManagerEx.h"

#include "framework/DocTemplate.h"
#include "framework/WinApp.h"
#include "shell/FileDialogEx.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDocManagerEx, CDocManager)

namespace {

const wchar_t kProjectExt[] = L"qyp";

// Ends the text with ".qyp" unless it already ends so (any letter case).
std::wstring WithProjectExtension(const std::wstring& path, const std::wstring& ext)
{
    // The extension arrives without its dot. A different one is kept and extended, so "a.txt"
    // becomes "a.txt.qyp".
    if (_wcsicmp(ext.c_str(), kProjectExt) == 0)
        return path;
    return path + L"." + kProjectExt;
}

} // namespace

std::unique_ptr<CFileDialogEx> CDocManagerEx::CreateFileDialog(BOOL openDialog)
{
    return std::make_unique<CFileDialogEx>(openDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                           nullptr, nullptr);
}

int CDocManagerEx::SetValue(const wchar_t* key, const wchar_t* value)
{
    // The key is compared with case, so "title" is refused. A null value stores an empty title,
    // which makes the next prompt use its resource title.
    if (!key || wcscmp(key, L"Title") != 0)
        return 1;
    m_strNextTitle = value ? value : L"";
    return 0;
}

BOOL CDocManagerEx::DoPromptFileName(std::wstring& fileName, UINT, DWORD flags, BOOL openDialog,
                                     CDocTemplate* tmpl)
{
    std::unique_ptr<CFileDialogEx> dialog = CreateFileDialog(openDialog);

    std::wstring title = m_strNextTitle;
    if (title.empty())
        title = AfterFirstLineFeed(LoadResString(openDialog ? IDS_OPENFILE_TITLE : IDS_SAVEFILEAS_TITLE));
    dialog->m_ofn.Flags |= flags;

    std::wstring filter;
    std::wstring defaultExt;
    DWORD filterIndex = 0;
    int entries = 0;
    auto addEntry = [&](CDocTemplate* t) {
        std::wstring name;
        std::wstring ext;
        // A template without a filter name or extension adds nothing, so it doesn't use up a
        // filter index either.
        if (!t->GetDocString(name, CDocTemplate::filterName) || name.empty() ||
            !t->GetDocString(ext, CDocTemplate::filterExt) || ext.empty())
            return;
        // The first usable template sets the default extension, stored without the dot: ".qyp"
        // gives "qyp".
        if (defaultExt.empty())
            defaultExt = ext[0] == L'.' ? ext.substr(1) : ext;
        filter += name;
        filter += L'\0';
        filter += L'*';
        filter += ext;
        filter += L'\0';
        // Filter indexes count from 1, and each added entry overwrites the last, so the final one
        // is preselected.
        filterIndex = static_cast<DWORD>(entries + 1);
        ++entries;
    };
    if (tmpl)
        addEntry(tmpl);
    else
        for (CDocTemplate* t : m_templates)
            addEntry(t);

    // Windows file names can't contain an asterisk, so "Song*" is offered as "Song". This changes
    // the caller's string even if the dialog is then cancelled.
    fileName.erase(std::remove(fileName.begin(), fileName.end(), L'*'), fileName.end());

    dialog->SetFilter(filter, filterIndex);
    dialog->SetDefaultExt(defaultExt);
    dialog->SetTitle(title);
    INT_PTR result = IDCANCEL;
    for (;;) {
        dialog->SetFileName(fileName);
        result = dialog->DoModal();
        if (result != IDOK)
            break;
        fileName = dialog->GetPathName();
        const std::wstring ext = dialog->GetFileExt();
        if (openDialog) {
            if (_wcsicmp(ext.c_str(), kProjectExt) != 0)
                result = IDCANCEL;  // only project files are opened
            break;
        }
        // Typing "a.txt" when "a.txt.qyp" exists brings the dialog back with the longer name.
        // Accepting that lets the dialog ask about replacing it, and as the name no longer
        // changes, the loop ends.
        const std::wstring target = WithProjectExtension(fileName, ext);
        const bool renamed = target != fileName;
        fileName = target;
        // The dialog asked about replacing the name the user typed, not about the name the
        // extension made: an existing file of that name is asked about by showing it again.
        if (!renamed || !(dialog->m_ofn.Flags & OFN_OVERWRITEPROMPT) ||
            GetFileAttributesW(fileName.c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
    }
    // Cleared after a cancel too, so a title can't leak into a later prompt.
    m_strNextTitle.clear();
    return result == IDOK;
}

void CDocManagerEx::OnFileOpen()
{
    SetValue(L"Title", AfterFirstLineFeed(LoadResString(IDS_OPENFILE_TITLE)).c_str());
    std::wstring name;
    if (!DoPromptFileName(name, IDS_OPENFILE_TITLE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    if (CWinApp* app = GetApp())
        app->OpenDocumentFile(name.c_str());
}
