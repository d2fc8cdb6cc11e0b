// The single-document template of the program: project files are known by their extension, and
// the wizard is refreshed once a document is in the frame.
#pragma once
#include "framework/DocTemplate.h"

class CSingleDocTemplateEx : public CSingleDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplateEx)
public:
    CSingleDocTemplateEx(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                         const CRuntimeClass* viewClass);

    // Never reports the open document: opening the current project's file again re-reads it.
    Confidence MatchDocType(const wchar_t* path, CDocument*& match) override;
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE) override;
};
