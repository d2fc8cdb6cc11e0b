// The frame window base: a top-level window that shows a document, routes commands view,
// document, frame, application, and updates its title and command states at idle time.
#pragma once
#include "framework/Wnd.h"

struct CCreateContext;
class CDocument;
class CView;

// The frame's title shows the document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000L;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // Window class of frames: "QyFrameWnd" with the given icon, registered on first use.
    static const wchar_t* FrameClassName();
    // Title from the string resourceId (its first line-feed part), menu, accelerators and icon of the
    // same id from the resource module when present.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    // The client: by default the context's view class in pane IDW_PANE_FIRST.
    virtual BOOL OnCreateClient(const CREATESTRUCTW* cs, CCreateContext* context);
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    // nCmdShow -1: the application's show command for the main window (used once), else SW_SHOW.
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    virtual CDocument* GetActiveDocument();
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view);
    void SetActiveDocument(CDocument* doc);
    const std::wstring& GetTitle() const { return m_strTitle; }
    void SetTitle(const wchar_t* title) { m_strTitle = title ? title : L""; }

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PostNcDestroy() override;

protected:
    bool OnCreateMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCloseMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnInitMenuPopupMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnQueryEndSessionMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEndSessionMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    // WM_CREATE after the window exists: builds the client. -1 fails the creation.
    virtual int OnCreate(const CREATESTRUCTW* cs);
    // WM_CLOSE: the main frame asks the documents first, then everything closes.
    virtual void OnClose();

    // Sets the window text only when it changed (no flicker at idle time).
    void SetWindowTextIfChanged(const std::wstring& text);

    std::wstring m_strTitle;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDResource = 0;
    CView* m_pActiveView = nullptr;
    CDocument* m_pActiveDoc = nullptr;
    CCreateContext* m_pCreateContext = nullptr;  // during creation only
    DWORD m_dwFrameStyle = 0;

public:
    BOOL m_bAutoDelete = TRUE;  // the object is deleted with its window

protected:
    bool OnSizeMsg(WPARAM wp, LPARAM lp, LRESULT& result);

    DECLARE_MESSAGE_MAP()
};
