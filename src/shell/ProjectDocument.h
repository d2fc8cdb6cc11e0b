// The project document as the application shell uses it. Until the project data code provides
// the document, a stand-in keeps the wizard step and the language settings only.
#pragma once

#if __has_include("project/QuilloryDoc.h")
#include "project/QuilloryDoc.h"
#else
#define QY_SHELL_STAND_IN_DOCUMENT 1
#include "framework/Document.h"

class CQuilloryDoc : public CDocument {
    DECLARE_DYNCREATE(CQuilloryDoc)
public:
    CQuilloryDoc() = default;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const wchar_t* path) override;
    BOOL OnSaveDocument(const wchar_t* path) override;
    // Hand-over files are read by the project data code; the stand-in refuses them.
    BOOL ReadHandOverFile(const wchar_t* path);
    void MarkModified() { SetModifiedFlag(TRUE); }

    int m_nStep = 1; // wizard step, from 1
    wchar_t m_szSystemLanguage[260] = {};
    wchar_t m_szStartLanguage[260] = {};
    wchar_t m_szCurrentLang[260] = {};
    BOOL m_bIsSystemDefault = TRUE;
};
#endif
