#include "framework/FormView.h"

#include "framework/DocTemplate.h"
#include "framework/WinApp.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFormView, CView)

namespace {

const DWORD kRemovedStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                             WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
const DWORD kAddedStyles = WS_CHILD | DS_CONTROL | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

struct EmptyTemplate {
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
};

} // namespace

std::vector<BYTE> CFormView::ChildTemplate(UINT templateId)
{
    std::vector<BYTE> data;
    HINSTANCE module = GetResourceHandle();
    HRSRC found = templateId ? FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5)) : nullptr;
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (bytes && size >= sizeof(DLGTEMPLATE)) {
        data.assign(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + size);
    } else {
        EmptyTemplate empty = {};
        data.assign(reinterpret_cast<const BYTE*>(&empty), reinterpret_cast<const BYTE*>(&empty) + sizeof(empty));
    }
    // The extended form starts with version 1 and signature 0xFFFF; its style follows help id and
    // extended style.
    WORD head[2];
    std::memcpy(head, data.data(), sizeof(head));
    const size_t styleAt = (head[0] == 1 && head[1] == 0xFFFF) ? 12 : 0;
    DWORD style;
    std::memcpy(&style, data.data() + styleAt, sizeof(style));
    style = (style & ~kRemovedStyles) | kAddedStyles;
    std::memcpy(data.data() + styleAt, &style, sizeof(style));
    return data;
}

INT_PTR CALLBACK CFormView::FormProc(HWND wnd, UINT message, WPARAM, LPARAM lp)
{
    // Linked at WM_INITDIALOG by subclassing, as the framework's dialogs are.
    if (message == WM_INITDIALOG && !CWnd::FromHandlePermanent(wnd)) {
        auto* self = reinterpret_cast<CFormView*>(lp);
        if (!self || !self->SubclassWindow(wnd))
            return FALSE;
        return self->OnInitDialog();
    }
    return FALSE;
}

BOOL CFormView::CreateView(CWnd* parent, UINT id, const RECT& rect, CCreateContext* context)
{
    if (m_hWnd || !parent)
        return FALSE;
    if (context && context->m_pCurrentDoc)
        SetDocument(context->m_pCurrentDoc);
    m_hParentFrame = parent->m_hWnd;
    const std::vector<BYTE> tmpl = ChildTemplate(m_nIDTemplate);
    HWND wnd = CreateDialogIndirectParamW(GetResourceHandle(), reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()),
                                          parent->m_hWnd, FormProc, reinterpret_cast<LPARAM>(this));
    if (!wnd || wnd != m_hWnd)
        return FALSE;
    m_bOwnsWindow = TRUE;
    ::SetWindowLongPtrW(wnd, GWLP_ID, static_cast<LONG_PTR>(id));
    ::SetWindowPos(wnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(wnd, SW_SHOWNA);
    return TRUE;
}
