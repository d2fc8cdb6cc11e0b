#include "framework/DocTemplate.h"

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    m_strDocStrings = LoadResString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(std::wstring& out, DocStringIndex index) const
{
    return ExtractSubString(out, m_strDocStrings, static_cast<int>(index));
}

namespace {

std::wstring ExtensionOf(const wchar_t* path)
{
    std::wstring p = path ? path : L"";
    const size_t slash = p.find_last_of(L"\\/");
    const size_t dot = p.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return p.substr(dot);
}

} // namespace

CDocTemplate::Confidence CDocTemplate::MatchDocType(const wchar_t* path, CDocument*& match)
{
    match = nullptr;
    CDocument* doc = GetFirstDocument();
    if (doc && path && _wcsicmp(doc->GetPathName().c_str(), path) == 0) {
        match = doc;
        return yesAlreadyOpen;
    }
    std::wstring ext;
    if (GetDocString(ext, filterExt) && !ext.empty() && _wcsicmp(ext.c_str(), ExtensionOf(path).c_str()) == 0)
        return yesAttemptNative;
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    if (!m_pFrameClass)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = other;
    // A failed creation may or may not have made a window: the frame is deleted here, not with it.
    frame->m_bAutoDelete = FALSE;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (frame->m_hWnd)
            ::DestroyWindow(frame->m_hWnd);
        delete frame;
        return nullptr;
    }
    frame->m_bAutoDelete = TRUE;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    if (frame)
        frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    if (doc)
        doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    if (doc && doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::SaveAllModified()
{
    CDocument* doc = GetFirstDocument();
    return doc ? doc->SaveModified() : TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    if (CDocument* doc = GetFirstDocument())
        doc->OnCloseDocument();
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc) {
        CDocument* doc = m_pOnlyDoc;
        doc->OnCloseDocument();
        if (m_pOnlyDoc == doc) {  // not self-deleting: still ours
            RemoveDocument(doc);
            delete doc;
        }
    }
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc)
{
    std::wstring title;
    if (!GetDocString(title, fileNewName) || title.empty())
        title = LoadResString(IDS_UNTITLED);
    doc->SetTitle(title.c_str());
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const wchar_t* path, BOOL addToMru, BOOL makeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool docCreated = false;
    bool frameCreated = false;
    if (doc) {
        if (!doc->SaveModified())
            return nullptr;
        if (!doc->GetFrames().empty())
            frame = doc->GetFrames().front();
        else if (GetApp() && GetApp()->m_pMainWnd)
            frame = dynamic_cast<CFrameWnd*>(GetApp()->m_pMainWnd);
    } else {
        doc = CreateNewDocument();
        if (!doc)
            return nullptr;
        docCreated = true;
    }
    if (!frame) {
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;  // a failing frame must not take the document with it
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            if (docCreated) {
                RemoveDocument(doc);
                delete doc;
            }
            return nullptr;
        }
        frameCreated = true;
        if (GetApp() && !GetApp()->m_pMainWnd)
            GetApp()->m_pMainWnd = frame;
    }
    frame->SetActiveDocument(doc);

    auto failCreated = [&]() {
        if (frameCreated) {
            // A main window made only for this open goes without ending the program: after a
            // failed first open the program goes on with a fresh job.
            if (GetApp() && GetApp()->m_pMainWnd == frame)
                GetApp()->m_pMainWnd = nullptr;
            frame->DestroyWindow();
        }
        if (docCreated && m_pOnlyDoc == doc) {
            RemoveDocument(doc);
            delete doc;
        }
    };

    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            failCreated();
            return nullptr;
        }
    } else {
        const BOOL wasModified = doc->IsModified();
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(path)) {
            if (frameCreated || docCreated) {
                failCreated();
            } else if (!doc->IsModified()) {
                // A file that exists but did not read has reset the job to a fresh, unchanged one:
                // keeping the old path would let the next save write it over that project, and
                // the old modified state would ask to save it. Without such a file nothing was read.
                const DWORD attributes = GetFileAttributesW(path);
                if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    doc->ClearPathName();
                    SetDefaultTitle(doc);
                } else {
                    doc->SetModifiedFlag(wasModified);
                }
            } else {
                doc->ClearPathName();
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        doc->SetPathName(path, addToMru);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
