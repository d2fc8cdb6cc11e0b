// The document manager: the templates, the new and open commands, and the file-name prompt.
#pragma once
#include "framework/CmdTarget.h"

#include <string>
#include <vector>

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNCREATE(CDocManager)
public:
    CDocManager() = default;
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;
    // Deletes the templates (and with them their documents).
    ~CDocManager() override;

    virtual void AddDocTemplate(CDocTemplate* tmpl);
    const std::vector<CDocTemplate*>& GetTemplates() const { return m_templates; }
    virtual BOOL DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, BOOL openDialog,
                                  CDocTemplate* tmpl);
    // Appends the template's file filter pair ("name", "*ext") to a file dialog filter and takes
    // its extension as the default when there is none yet; FALSE when the template names no filter.
    static BOOL AppendFileFilter(CDocTemplate* tmpl, std::wstring& filter, std::wstring& defaultExt);
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual CDocument* OpenDocumentFile(const wchar_t* path, BOOL addToMru = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    virtual int GetOpenDocumentCount() const;

protected:
    std::vector<CDocTemplate*> m_templates;
};
