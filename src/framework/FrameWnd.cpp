#include "framework/FrameWnd.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/RecentFileList.h"
#include "framework/View.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_MESSAGE(WM_CREATE, &CFrameWnd::OnCreateMsg)
    ON_MESSAGE(WM_CLOSE, &CFrameWnd::OnCloseMsg)
    ON_MESSAGE(WM_SIZE, &CFrameWnd::OnSizeMsg)
    ON_MESSAGE(WM_INITMENUPOPUP, &CFrameWnd::OnInitMenuPopupMsg)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_QUERYENDSESSION, &CFrameWnd::OnQueryEndSessionMsg)
    ON_MESSAGE(WM_ENDSESSION, &CFrameWnd::OnEndSessionMsg)
END_MESSAGE_MAP()

const wchar_t* CFrameWnd::FrameClassName()
{
    static const wchar_t name[] = L"QyFrameWnd";
    RegisterWindowClass(name, CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return name;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = FrameClassName();
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDResource = resourceId;
    m_dwFrameStyle = style & FWS_ADDTOTITLE;
    HINSTANCE resources = GetResourceHandle();
    ExtractSubString(m_strTitle, LoadResString(resourceId), 0);
    HMENU menu = LoadMenuW(resources, MAKEINTRESOURCEW(resourceId));
    m_hAccelTable = LoadAcceleratorsW(resources, MAKEINTRESOURCEW(resourceId));
    m_pCreateContext = context;
    const BOOL ok = CreateEx(0, nullptr, m_strTitle.c_str(), style & ~FWS_ADDTOTITLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, menu);
    m_pCreateContext = nullptr;
    if (!ok) {
        if (menu)
            DestroyMenu(menu);
        return FALSE;
    }
    HICON big = static_cast<HICON>(LoadImageW(resources, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 0, 0,
                                              LR_DEFAULTSIZE | LR_SHARED));
    if (big) {
        HICON small = static_cast<HICON>(LoadImageW(resources, MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                    LR_SHARED));
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : big));
    }
    return TRUE;
}

bool CFrameWnd::OnCreateMsg(WPARAM, LPARAM lp, LRESULT& result)
{
    result = OnCreate(reinterpret_cast<const CREATESTRUCTW*>(lp));
    return true;
}

int CFrameWnd::OnCreate(const CREATESTRUCTW* cs)
{
    CCreateContext* context = m_pCreateContext;
    if (context && context->m_pCurrentDoc)
        SetActiveDocument(context->m_pCurrentDoc);
    return OnCreateClient(cs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(const CREATESTRUCTW*, CCreateContext* context)
{
    if (!context || !context->m_pNewViewClass)
        return TRUE;
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (!view) {
        delete object;
        return FALSE;
    }
    RECT rc;
    GetClientRect(&rc);
    if (!view->CreateView(this, IDW_PANE_FIRST, rc, context)) {
        if (!view->m_hWnd)
            delete view;
        return FALSE;
    }
    view->m_bOwnedByWindow = TRUE;
    SetActiveView(view);
    return TRUE;
}

bool CFrameWnd::OnSizeMsg(WPARAM wp, LPARAM, LRESULT&)
{
    if (wp != SIZE_MINIMIZED) {
        if (HWND pane = GetDlgItem(static_cast<int>(IDW_PANE_FIRST))) {
            RECT rc;
            GetClientRect(&rc);
            ::MoveWindow(pane, 0, 0, rc.right, rc.bottom, TRUE);
        }
    }
    return false;  // the default processing runs too
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    if (doc)
        SetActiveDocument(doc);
    if (m_pActiveView)
        m_pActiveView->OnInitialUpdate();
    if (makeVisible) {
        int show = -1;
        CWinApp* app = GetApp();
        if (app && app->m_pMainWnd == this) {
            show = app->m_nCmdShow;  // the start-up's show command, used once
            app->m_nCmdShow = -1;
        }
        ActivateFrame(show);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow == -1) {
        if (!IsWindowVisible())
            cmdShow = SW_SHOWNORMAL;
        else if (::IsIconic(m_hWnd))
            cmdShow = SW_RESTORE;
        else
            cmdShow = SW_SHOW;
    }
    ShowWindow(cmdShow);
    if (cmdShow != SW_HIDE && cmdShow != SW_MINIMIZE && cmdShow != SW_SHOWMINNOACTIVE)
        ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::SetWindowTextIfChanged(const std::wstring& text)
{
    if (GetWindowText() != text)
        SetWindowText(text.c_str());
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!m_hWnd)
        return;
    CDocument* doc = GetActiveDocument();
    if ((m_dwFrameStyle & FWS_ADDTOTITLE) && addToTitle && doc && !doc->GetTitle().empty())
        SetWindowTextIfChanged(doc->GetTitle() + L" - " + m_strTitle);
    else
        SetWindowTextIfChanged(m_strTitle);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    if (m_pActiveView && m_pActiveView->GetDocument())
        return m_pActiveView->GetDocument();
    return m_pActiveDoc;
}

void CFrameWnd::SetActiveView(CView* view)
{
    m_pActiveView = view;
}

void CFrameWnd::SetActiveDocument(CDocument* doc)
{
    if (m_pActiveDoc == doc)
        return;
    if (m_pActiveDoc)
        m_pActiveDoc->RemoveFrame(this);
    m_pActiveDoc = doc;
    if (doc)
        doc->AddFrame(this);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra)
{
    CView* view = m_pActiveView;
    if (view && view->OnCmdMsg(id, code, extra))
        return TRUE;
    CDocument* doc = GetActiveDocument();
    if (doc && (!view || view->GetDocument() != doc) && doc->OnCmdMsg(id, code, extra))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra))
        return TRUE;
    CWinApp* app = GetApp();
    return app && app->OnCmdMsg(id, code, extra);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg) != 0;
    return FALSE;
}

bool CFrameWnd::OnCloseMsg(WPARAM, LPARAM, LRESULT& result)
{
    result = 0;
    OnClose();
    return true;
}

void CFrameWnd::OnClose()
{
    CWinApp* app = GetApp();
    HWND wnd = m_hWnd;
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        // Closing the documents destroys their frames, this one too.
        app->CloseAllDocuments(FALSE);
    } else if (CDocument* doc = GetActiveDocument()) {
        if (doc->GetFrames().size() == 1) {
            if (!doc->SaveModified())
                return;
            doc->OnCloseDocument();
        }
    }
    if (::IsWindow(wnd))
        ::DestroyWindow(wnd);
}

bool CFrameWnd::OnInitMenuPopupMsg(WPARAM wp, LPARAM lp, LRESULT&)
{
    if (HIWORD(lp))  // the system menu
        return false;
    HMENU popup = reinterpret_cast<HMENU>(wp);
    CWinApp* app = GetApp();
    bool mruDone = false;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;  // separator or pop-up
        const bool recent = id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST && app && app->GetRecentFileList();
        if (recent && !mruDone) {
            mruDone = true;
            app->GetRecentFileList()->UpdateMenu(popup, ID_FILE_MRU_FILE1);
            i = -1;  // the items changed: walk again
            continue;
        }
        // The list has set its entries (a lone placeholder greyed); a handler that enables every
        // recent-file command must not wake the placeholder of an empty list.
        if (recent)
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_hMenu = popup;
        ui.DoUpdate(this, TRUE);
    }
    return false;
}

bool CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM, LRESULT& result)
{
    result = 0;
    OnUpdateFrameTitle(TRUE);
    return true;
}

bool CFrameWnd::OnQueryEndSessionMsg(WPARAM, LPARAM, LRESULT& result)
{
    CWinApp* app = GetApp();
    result = (app && app->m_pMainWnd == this) ? app->SaveAllModified() : TRUE;
    return true;
}

bool CFrameWnd::OnEndSessionMsg(WPARAM wp, LPARAM, LRESULT& result)
{
    result = 0;
    CWinApp* app = GetApp();
    if (wp && app && app->m_pMainWnd == this)
        app->CloseAllDocuments(TRUE);
    return true;
}

void CFrameWnd::PostNcDestroy()
{
    SetActiveDocument(nullptr);
    m_pActiveView = nullptr;
    CWinApp* app = GetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    if (m_bAutoDelete)
        delete this;
}
