// The view base: a child window showing part of a document; commands it does not take go to the
// document.
#pragma once
#include "framework/Wnd.h"

struct CCreateContext;
class CDocument;

class CView : public CWnd {
    DECLARE_DYNCREATE(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* doc);
    // Creates the child window and attaches the context's document.
    virtual BOOL CreateView(CWnd* parent, UINT id, const RECT& rect, CCreateContext* context);
    virtual void OnInitialUpdate() {}
    virtual void OnDraw(HDC) {}

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    void PostNcDestroy() override;

protected:
    bool OnPaintMsg(WPARAM wp, LPARAM lp, LRESULT& result);

    CDocument* m_pDocument = nullptr;
    HWND m_hParentFrame = nullptr;  // the frame whose active view this may be
    BOOL m_bOwnedByWindow = FALSE;  // made by a frame from a runtime class: deleted with the window

    friend class CFrameWnd;
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};
