/*
 * Built only with QY_SHELL_STAND_IN_DOCUMENT, this gives CQuilloryDoc a minimal life: new and open
 * put the job at step 1 and clear the modified flag, while save and hand-over reading report
 * failure.
 */
#include "shell/ProjectDocument.h"

#ifdef QY_SHELL_STAND_IN_DOCUMENT
#include "framework/WinApp.h"
#include "shell/QuilloryMainFrm.h"

IMPLEMENT_DYNCREATE(CQuilloryDoc, CDocument)

BOOL CQuilloryDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_nStep = 1;
    SetModifiedFlag(FALSE);
    // WM_GOTO_STEP counts from 0, so step 1 goes out as 0.
    if (HWND main = GetMainHwnd())
        ::SendMessageW(main, WM_GOTO_STEP, 0, 0);
    return TRUE;
}

BOOL CQuilloryDoc::OnOpenDocument(const wchar_t* path)
{
    // Nothing of the project is read yet: only an existing file is taken, as a fresh job.
    const DWORD attributes = path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    m_nStep = 1;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CQuilloryDoc::OnSaveDocument(const wchar_t*)
{
    return FALSE;
}

BOOL CQuilloryDoc::ReadHandOverFile(const wchar_t*)
{
    return FALSE;
}
#endif
