// The document base: modified flag, path and title, and the new / open / save / save-modified hooks
// that a program's document overrides.
#pragma once
#include "framework/CmdTarget.h"

#include <string>
#include <vector>

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    // Hooks of the document's life. The base opens and saves nothing (FALSE): a document that keeps
    // data in files overrides them.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const wchar_t* path);
    virtual BOOL OnSaveDocument(const wchar_t* path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asks whether a modified document is saved first; FALSE keeps it open (cancelled or failed).
    virtual BOOL SaveModified();

    const std::wstring& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const wchar_t* title);
    const std::wstring& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file name without folder and extension).
    virtual void SetPathName(const wchar_t* path, BOOL addToMru = TRUE);
    void ClearPathName() { m_strPathName.clear(); }

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // The framework's save commands: save under the path (asking for one when there is none) and
    // save under a new name. FALSE when cancelled or failed.
    void OnFileSave();
    void OnFileSaveAs();
    BOOL DoFileSave();
    virtual BOOL DoSave(const wchar_t* path, BOOL replace = TRUE);

    // Frames showing the document (title updates) and views on it (command routing).
    void AddFrame(CFrameWnd* frame);
    void RemoveFrame(CFrameWnd* frame);
    const std::vector<CFrameWnd*>& GetFrames() const { return m_frames; }
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    void UpdateFrameCounts();

    BOOL m_bAutoDelete = TRUE;  // deleted when it is closed

protected:
    friend class CDocTemplate;
    std::wstring m_strTitle;
    std::wstring m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;
    std::vector<CFrameWnd*> m_frames;
    std::vector<CView*> m_views;

    DECLARE_MESSAGE_MAP()
};
