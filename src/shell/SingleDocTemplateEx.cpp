/*
 * Tells project files from others by their extension alone, and has the wizard's current step
 * refreshed after the base class has set up the frame.
 */
#include "shell/SingleDocTemplateEx.h"

#include "framework/FrameWnd.h"
#include "shell/QuilloryMainFrm.h"

#include <string>

IMPLEMENT_DYNAMIC(CSingleDocTemplateEx, CSingleDocTemplate)

CSingleDocTemplateEx::CSingleDocTemplateEx(UINT resourceId, const CRuntimeClass* docClass,
                                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CSingleDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

CDocTemplate::Confidence CSingleDocTemplateEx::MatchDocType(const wchar_t* path, CDocument*& match)
{
    match = nullptr;
    std::wstring ext;
    if (!GetDocString(ext, filterExt) || ext.empty() || !path)
        return yesAttemptForeign;
    const std::wstring p = path;
    const size_t slash = p.find_last_of(L"\\/");
    const size_t dot = p.find_last_of(L'.');
    // A dot before the last slash belongs to a folder, not the file name: in "C:\a.b\disc" the dot
    // is at 4 and the slash at 6, so the file has no extension and is foreign.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return yesAttemptForeign;
    return _wcsicmp(p.c_str() + dot, ext.c_str()) == 0 ? yesAttemptNative : yesAttemptForeign;
}

void CSingleDocTemplateEx::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    CSingleDocTemplate::InitialUpdateFrame(frame, doc, makeVisible);
    // The cast gives null for a frame of another class, which then gets just the base handling.
    if (auto* main = dynamic_cast<CQuilloryMainFrm*>(frame))
        main->RefreshCurrentStep();
}
