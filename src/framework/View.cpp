#include "framework/View.h"

#include "base/Scoped.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"

IMPLEMENT_DYNCREATE(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_MESSAGE(WM_PAINT, &CView::OnPaintMsg)
END_MESSAGE_MAP()

CView::~CView()
{
    auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hParentFrame));
    if (frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    SetDocument(nullptr);
}

void CView::SetDocument(CDocument* doc)
{
    if (m_pDocument == doc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = doc;
    if (doc)
        doc->AddView(this);
}

BOOL CView::CreateView(CWnd* parent, UINT id, const RECT& rect, CCreateContext* context)
{
    if (context && context->m_pCurrentDoc)
        SetDocument(context->m_pCurrentDoc);
    m_hParentFrame = parent ? parent->m_hWnd : nullptr;
    return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left,
                    rect.top, rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra)
{
    if (CWnd::OnCmdMsg(id, code, extra))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra);
}

bool CView::OnPaintMsg(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC dc(m_hWnd);
    OnDraw(dc);
    result = 0;
    return true;
}

void CView::PostNcDestroy()
{
    if (m_bOwnedByWindow)
        delete this;
}
