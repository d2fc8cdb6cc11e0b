#include "framework/DocManager.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNCREATE(CDocManager, CObject)

CDocManager::~CDocManager()
{
    std::vector<CDocTemplate*> templates;
    templates.swap(m_templates);
    for (CDocTemplate* tmpl : templates)
        delete tmpl;
}

void CDocManager::AddDocTemplate(CDocTemplate* tmpl)
{
    if (!tmpl)
        return;
    tmpl->LoadTemplate();
    m_templates.push_back(tmpl);
}

BOOL CDocManager::DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, BOOL openDialog,
                                   CDocTemplate* tmpl)
{
    CFileDialog dialog(openDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | flags, nullptr,
                       nullptr);
    std::wstring filter;
    std::wstring defaultExt;
    if (tmpl)
        AppendFileFilter(tmpl, filter, defaultExt);
    else
        for (CDocTemplate* t : m_templates)
            AppendFileFilter(t, filter, defaultExt);
    if (!filter.empty())
        dialog.SetFilter(filter, 1);
    if (!defaultExt.empty())
        dialog.SetDefaultExt(defaultExt);
    dialog.SetTitle(AfterFirstLineFeed(LoadResString(titleId)));
    dialog.SetFileName(fileName);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

BOOL CDocManager::AppendFileFilter(CDocTemplate* tmpl, std::wstring& filter, std::wstring& defaultExt)
{
    std::wstring name;
    std::wstring ext;
    if (!tmpl || !tmpl->GetDocString(name, CDocTemplate::filterName) || name.empty() ||
        !tmpl->GetDocString(ext, CDocTemplate::filterExt) || ext.empty())
        return FALSE;
    if (defaultExt.empty())
        defaultExt = ext[0] == L'.' ? ext.substr(1) : ext;
    filter += name;
    filter += L'\0';
    filter += L'*';
    filter += ext;
    filter += L'\0';
    return TRUE;
}

void CDocManager::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    std::wstring name;
    if (!DoPromptFileName(name, IDS_OPENFILE_TITLE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    if (CWinApp* app = GetApp())
        app->OpenDocumentFile(name.c_str());
}

CDocument* CDocManager::OpenDocumentFile(const wchar_t* path, BOOL addToMru)
{
    if (!path || !*path)
        return nullptr;
    std::wstring full = path;
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(path, MAX_PATH * 4, buffer, nullptr);
    if (n > 0 && n < MAX_PATH * 4)
        full = buffer;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestConfidence = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* tmpl : m_templates) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence c = tmpl->MatchDocType(full.c_str(), match);
        if (c > bestConfidence) {
            bestConfidence = c;
            best = tmpl;
            if (c == CDocTemplate::yesAlreadyOpen)
                open = match;
        }
        if (c == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (open) {
        if (!open->GetFrames().empty())
            open->GetFrames().front()->ActivateFrame();
        return open;
    }
    if (!best)
        return nullptr;
    return best->OpenDocumentFile(full.c_str(), addToMru);
}

BOOL CDocManager::SaveAllModified()
{
    for (CDocTemplate* tmpl : m_templates) {
        if (!tmpl->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* tmpl : m_templates)
        tmpl->CloseAllDocuments(endSession);
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (CDocTemplate* tmpl : m_templates)
        count += tmpl->GetFirstDocument() ? 1 : 0;
    return count;
}
