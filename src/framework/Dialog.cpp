#include "framework/Dialog.h"

#include "base/SystemHelpers.h"

#include "framework/WinApp.h"

#include <cerrno>
#include <climits>
#include <cwchar>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::OnInitDialogMsg)
END_MESSAGE_MAP()

bool CDialog::OnInitDialogMsg(WPARAM, LPARAM, LRESULT& result)
{
    result = OnInitDialog();
    return true;
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_pParent(parent)
{
}

CDialog::CDialog(const wchar_t* templateName, CWnd* parent) : m_pParent(parent)
{
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
        m_nIDTemplate = static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName));
    } else {
        m_strTemplateName = templateName ? templateName : L"";
        m_lpszTemplateName = m_strTemplateName.c_str();
    }
}

CDialog::~CDialog()
{
    // A modeless dialog dies with its object.
    if (m_hWnd && !m_bModal && ::IsWindow(m_hWnd)) {
        HWND wnd = UnsubclassWindow();
        ::DestroyWindow(wnd);
    }
}

void CDialog::InitModalIndirect(const DLGTEMPLATE* tmpl, CWnd* parent)
{
    m_pTemplate = tmpl;
    if (parent)
        m_pParent = parent;
}

HWND CDialog::ResolveParent() const
{
    // A modal window opened from another one (an error shown from a dialog, a preview) is owned
    // by the one on top, else it would open behind it.
    if (m_pParent && m_pParent->m_hWnd)
        return GetModalOwner(m_pParent->m_hWnd);
    return GetModalOwner(GetMainHwnd());
}

INT_PTR CALLBACK CDialog::DialogProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    // The dialog is linked at WM_INITDIALOG by subclassing: from then on every message reaches the
    // object through the window procedure, and this procedure answers "not handled" so the dialog
    // manager's default processing runs when the object's default runs.
    if (message == WM_INITDIALOG && !CWnd::FromHandlePermanent(wnd)) {
        auto* self = reinterpret_cast<CDialog*>(lp);
        if (!self || !self->SubclassWindow(wnd))
            return FALSE;
        return static_cast<INT_PTR>(self->WindowProc(WM_INITDIALOG, wp, lp));
    }
    return FALSE;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    HWND parent = ResolveParent();
    m_bModal = TRUE;
    INT_PTR result;
    if (m_pTemplate)
        result = DialogBoxIndirectParamW(GetResourceHandle(), m_pTemplate, parent, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
    else
        result = DialogBoxParamW(GetResourceHandle(), m_lpszTemplateName, parent, DialogProc,
                                 reinterpret_cast<LPARAM>(this));
    m_bModal = FALSE;
    return result;
}

BOOL CDialog::CreateFrom(const wchar_t* name, const DLGTEMPLATE* tmpl, CWnd* parent)
{
    if (m_hWnd)
        return FALSE;
    if (parent)
        m_pParent = parent;
    HWND owner = m_pParent ? m_pParent->m_hWnd : nullptr;
    HWND wnd = tmpl ? CreateDialogIndirectParamW(GetResourceHandle(), tmpl, owner, DialogProc,
                                                 reinterpret_cast<LPARAM>(this))
                    : CreateDialogParamW(GetResourceHandle(), name, owner, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
    return wnd != nullptr && m_hWnd == wnd;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_lpszTemplateName = MAKEINTRESOURCEW(templateId);
    return CreateFrom(m_lpszTemplateName, nullptr, parent);
}

BOOL CDialog::Create(const wchar_t* templateName, CWnd* parent)
{
    if (IS_INTRESOURCE(templateName))
        return Create(static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName)), parent);
    m_strTemplateName = templateName ? templateName : L"";
    m_lpszTemplateName = m_strTemplateName.c_str();
    return CreateFrom(m_lpszTemplateName, nullptr, parent);
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* tmpl, CWnd* parent)
{
    m_pTemplate = tmpl;
    return CreateFrom(nullptr, tmpl, parent);
}

void CDialog::EndDialog(INT_PTR result)
{
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Modal dialogs run the system's loop; a modeless one needs its keyboard handling here.
    if (!m_bModal && m_hWnd && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return IsDialogMessageW(m_hWnd, msg);
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra)
{
    if (CWnd::OnCmdMsg(id, code, extra))
        return TRUE;
    if (code != CN_COMMAND || (id != IDOK && id != IDCANCEL))
        return FALSE;
    if (extra)
        return TRUE;
    if (id == IDOK)
        OnOK();
    else
        OnCancel();
    return TRUE;
}

HWND CDataExchange::PrepareCtrl(int id)
{
    return m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
}

void CDataExchange::Fail(int id)
{
    m_bFailed = TRUE;
    if (HWND ctl = PrepareCtrl(id)) {
        ::SetFocus(ctl);
        ::SendMessageW(ctl, EM_SETSEL, 0, -1);
    }
    MessageBeep(MB_ICONEXCLAMATION);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (dx->m_bFailed || control.m_hWnd)
        return;
    if (HWND ctl = dx->PrepareCtrl(id))
        control.SubclassWindow(ctl);
}

void DDX_Text(CDataExchange* dx, int id, std::wstring& value)
{
    HWND ctl = dx->PrepareCtrl(id);
    if (dx->m_bFailed || !ctl)
        return;
    if (dx->m_bSaveAndValidate) {
        const int length = GetWindowTextLengthW(ctl);
        std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        const int got = GetWindowTextW(ctl, &text[0], static_cast<int>(text.size()));
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        value = text;
    } else {
        SetWindowTextW(ctl, value.c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND ctl = dx->PrepareCtrl(id);
    if (dx->m_bFailed || !ctl)
        return;
    if (dx->m_bSaveAndValidate) {
        wchar_t text[64] = {};
        GetWindowTextW(ctl, text, 63);
        wchar_t* end = nullptr;
        errno = 0;
        const long long v = wcstoll(text, &end, 10);
        while (end && (*end == L' ' || *end == L'\t'))
            ++end;
        if (end == text || !end || *end || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
            dx->Fail(id);
            return;
        }
        value = static_cast<int>(v);
    } else {
        SetWindowTextW(ctl, std::to_wstring(value).c_str());
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND ctl = dx->PrepareCtrl(id);
    if (dx->m_bFailed || !ctl)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(ctl, BM_GETCHECK, 0, 0));
    else
        SendMessageW(ctl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND ctl = dx->PrepareCtrl(id);
    if (dx->m_bFailed || !ctl)
        return;
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND button = ctl; button; button = GetWindow(button, GW_HWNDNEXT)) {
        if (button != ctl && (GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP))
            break;
        if (!(SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}
