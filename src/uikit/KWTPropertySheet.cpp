#include "uikit/KWTPropertySheet.h"

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "uikit/KWTDialog.h"
#include "uikit/SkinEnvironment.h"


IMPLEMENT_DYNAMIC(CKWTPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CKWTPropertySheet, CWnd)
    ON_MESSAGE(WM_NCPAINT, &CKWTPropertySheet::OnNcPaint)
    ON_MESSAGE(WM_NCCALCSIZE, &CKWTPropertySheet::OnNcCalcSize)
    ON_MESSAGE(WM_NCHITTEST, &CKWTPropertySheet::OnNcHitTest)
    ON_MESSAGE(WM_NCMOUSEMOVE, &CKWTPropertySheet::OnNcMouseMove)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CKWTPropertySheet::OnNcLButtonDown)
    ON_MESSAGE(WM_LBUTTONUP, &CKWTPropertySheet::OnLButtonUp)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, &CKWTPropertySheet::OnNcLButtonDblClk)
    ON_MESSAGE(WM_NCACTIVATE, &CKWTPropertySheet::OnNcActivate)
    ON_MESSAGE(WM_SETTEXT, &CKWTPropertySheet::OnSetText)
    ON_MESSAGE(WM_SIZE, &CKWTPropertySheet::OnSize)
    ON_MESSAGE(WM_GETMINMAXINFO, &CKWTPropertySheet::OnGetMinMaxInfo)
END_MESSAGE_MAP()

namespace {

POINT PointOf(LPARAM lp)
{
    return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

// The sheet being made on this thread: its callback has no parameter of its own.
thread_local CKWTPropertySheet* t_making = nullptr;

INT_PTR CALLBACK PlainPageProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

CKWTPropertySheet::CKWTPropertySheet(UINT captionId, CWnd* parent, UINT firstPage)
    : m_bSkinOn(IsSkinFrameEnabled()), m_nCaptionId(captionId), m_pParent(parent), m_nFirstPage(firstPage)
{
}

CKWTPropertySheet::~CKWTPropertySheet()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        HWND wnd = UnsubclassWindow();
        ::DestroyWindow(wnd);
    }
}

int CKWTPropertySheet::GetSystemMetrics(int index)
{
    return CKWTDialog::GetSystemMetrics(index);
}

void CKWTPropertySheet::AddPage(UINT templateId, DLGPROC procedure, LPARAM param)
{
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof(page);
    page.hInstance = GetResourceHandle();
    page.pszTemplate = MAKEINTRESOURCEW(templateId);
    page.pfnDlgProc = procedure ? procedure : &PlainPageProc;
    page.lParam = param;
    m_pages.push_back(page);
}

INT_PTR CKWTPropertySheet::DoModal()
{
    return Run(FALSE);
}

BOOL CKWTPropertySheet::Create(CWnd* parent)
{
    if (parent)
        m_pParent = parent;
    return Run(TRUE) != 0 && m_hWnd != nullptr;
}

INT_PTR CKWTPropertySheet::Run(BOOL modeless)
{
    if (m_hWnd || m_pages.empty())
        return modeless ? 0 : -1;
    m_strCaption = LoadResString(m_nCaptionId);
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_NOAPPLYNOW | (modeless ? PSH_MODELESS : 0);
    header.hwndParent = GetModalOwner(m_pParent ? m_pParent->m_hWnd : GetMainHwnd());
    header.hInstance = GetResourceHandle();
    header.pszCaption = m_strCaption.c_str();
    header.nPages = static_cast<UINT>(m_pages.size());
    header.nStartPage = m_nFirstPage < m_pages.size() ? m_nFirstPage : 0;
    header.ppsp = m_pages.data();
    header.pfnCallback = &CKWTPropertySheet::SheetCallback;
    CKWTPropertySheet* outer = t_making;
    t_making = this;
    const INT_PTR result = PropertySheetW(&header);
    t_making = outer;
    return result;
}

int CALLBACK CKWTPropertySheet::SheetCallback(HWND wnd, UINT message, LPARAM)
{
    if (message == PSCB_INITIALIZED && t_making && !t_making->m_hWnd) {
        CKWTPropertySheet* sheet = t_making;
        t_making = nullptr;
        if (sheet->SubclassWindow(wnd))
            sheet->OnSheetInitialised();
    }
    return 0;
}

void CKWTPropertySheet::OnSheetInitialised()
{
    if (!m_bSkinOn)
        return;
    ModifyStyle(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0);
    RECT rc = {0, 0, 0, 0};
    AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    m_skin.m_rcMargins = RECT{-rc.left, -rc.top, rc.right, rc.bottom};
    // The pieces first: the icon takes the size of the set in use.
    m_skin.LoadPieces();
    m_skin.LoadAppIcon();
    m_skin.MakeCaptionFont();
    m_skin.SetInitialised();
    GetWindowRect(&rc);
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CKWTPropertySheet::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_COMMAND && HIWORD(wp) == 0 && LOWORD(wp) >= 0xF000) {
        PostMessage(WM_SYSCOMMAND, LOWORD(wp), 0x00040011);
        return 0;
    }
    return CWnd::WindowProc(message, wp, lp);
}

bool CKWTPropertySheet::OnNcPaint(WPARAM, LPARAM, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    m_skin.OnNcPaint(m_hWnd);
    result = 0;
    return true;
}

bool CKWTPropertySheet::OnNcCalcSize(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    RECT* proposed = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
    m_skin.OnNcCalcSize(m_hWnd, proposed);
    result = DefWindowProc(WM_NCCALCSIZE, wp, lp);
    return true;
}

bool CKWTPropertySheet::OnNcHitTest(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    result = m_skin.OnNcHitTest(m_hWnd, PointOf(lp), DefWindowProc(WM_NCHITTEST, wp, lp));
    return true;
}

bool CKWTPropertySheet::OnNcMouseMove(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    m_skin.OnNcMouseMove(m_hWnd, PointOf(lp));
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    result = DefWindowProc(WM_NCMOUSEMOVE, wp, lp);
    return true;
}

bool CKWTPropertySheet::OnNcLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    result = 0;
    // The press test of the sheet knows only close; the default's move loop would swallow its release.
    if (m_skin.OnNcLButtonDown(m_hWnd, static_cast<UINT>(wp), PointOf(lp)) == kCaptionNone)
        result = DefWindowProc(WM_NCLBUTTONDOWN, wp, lp);
    return true;
}

bool CKWTPropertySheet::OnLButtonUp(WPARAM, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.OnLButtonUp(m_hWnd, PointOf(lp)))
        return false;
    result = 0;
    return true;
}

bool CKWTPropertySheet::OnNcLButtonDblClk(WPARAM, LPARAM, LRESULT& result)
{
    // No restore or maximise for the sheet, and no double click reaches the default.
    result = 0;
    return true;
}

bool CKWTPropertySheet::OnNcActivate(WPARAM, LPARAM, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    result = TRUE;
    return true;
}

bool CKWTPropertySheet::OnSetText(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn || !m_skin.IsInitialised())
        return false;
    result = DefWindowProc(WM_SETTEXT, wp, lp);
    m_skin.OnNcPaint(m_hWnd);
    return true;
}

bool CKWTPropertySheet::OnSize(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    m_skin.OnSize(m_hWnd, static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    result = DefWindowProc(WM_SIZE, wp, lp);
    return true;
}

bool CKWTPropertySheet::OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (!m_bSkinOn)
        return false;
    SkinGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
    result = DefWindowProc(WM_GETMINMAXINFO, wp, lp);
    return true;
}
