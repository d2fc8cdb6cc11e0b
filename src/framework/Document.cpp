#include "framework/Document.h"

#include "framework/DocManager.h"
#include "framework/DocTemplate.h"
#include "framework/FrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    m_views.clear();
    std::vector<CFrameWnd*> frames;
    frames.swap(m_frames);
    for (CFrameWnd* frame : frames)
        frame->SetActiveDocument(nullptr);
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL modified)
{
    m_bModified = modified;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const wchar_t*)
{
    return FALSE;
}

BOOL CDocument::OnSaveDocument(const wchar_t*)
{
    return FALSE;
}

void CDocument::OnCloseDocument()
{
    // The frames go first, and can still reach the document while they are destroyed (they let go
    // of it after WM_NCDESTROY); the document goes after them.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    std::vector<CFrameWnd*> frames = m_frames;
    for (CFrameWnd* frame : frames) {
        if (std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end())
            continue;
        if (!frame->DestroyWindow() || std::find(m_frames.begin(), m_frames.end(), frame) != m_frames.end()) {
            RemoveFrame(frame);
            frame->SetActiveDocument(nullptr);
        }
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    std::wstring name = m_strTitle;
    if (name.empty())
        name = LoadResString(IDS_UNTITLED);
    std::wstring prompt = LoadResString(IDS_ASK_TO_SAVE);
    const size_t mark = prompt.find(L"%1");
    if (mark != std::wstring::npos)
        prompt.replace(mark, 2, name);
    else if (prompt.empty())
        prompt = name;
    const std::wstring caption = GetApp() ? GetApp()->GetAppName() : std::wstring();
    switch (MessageBoxW(GetMainHwnd(), prompt.c_str(), caption.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CDocument::SetTitle(const wchar_t* title)
{
    m_strTitle = title ? title : L"";
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    for (CFrameWnd* frame : m_frames)
        frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const wchar_t* path, BOOL addToMru)
{
    std::wstring full = path ? path : L"";
    if (!full.empty()) {
        wchar_t buffer[MAX_PATH * 4];
        const DWORD n = GetFullPathNameW(full.c_str(), MAX_PATH * 4, buffer, nullptr);
        if (n > 0 && n < MAX_PATH * 4)
            full = buffer;
    }
    m_strPathName = full;
    std::wstring title = full;
    const size_t slash = title.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        title.erase(0, slash + 1);
    const size_t dot = title.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        title.erase(dot);
    SetTitle(title.c_str());
    if (addToMru && !full.empty() && GetApp())
        GetApp()->AddToRecentFileList(full.c_str());
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

BOOL CDocument::DoFileSave()
{
    const DWORD attributes = m_strPathName.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(m_strPathName.c_str());
    // No name yet, or a read-only file: ask for a name.
    if (m_strPathName.empty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName.c_str());
}

BOOL CDocument::DoSave(const wchar_t* path, BOOL replace)
{
    std::wstring name = path ? path : L"";
    if (name.empty()) {
        CWinApp* app = GetApp();
        CDocManager* manager = app ? app->GetDocManager() : nullptr;
        if (!manager)
            return FALSE;
        name = m_strPathName;
        if (name.empty())
            name = m_strTitle;
        if (!manager->DoPromptFileName(name, IDS_SAVEFILE_TITLE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                       m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(name.c_str()))
        return FALSE;
    if (replace)
        SetPathName(name.c_str());
    return TRUE;
}

void CDocument::AddFrame(CFrameWnd* frame)
{
    if (frame && std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end())
        m_frames.push_back(frame);
}

void CDocument::RemoveFrame(CFrameWnd* frame)
{
    m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), frame), m_frames.end());
}

void CDocument::AddView(CView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}
