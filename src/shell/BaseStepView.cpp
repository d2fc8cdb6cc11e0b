/*
 * Paints a skin picture behind a wizard page, supplies a scaled font, and offers static helpers
 * that act on lists of dialog controls. Commands and notifications travel through m_pStepTarget:
 * the step gets a command first, and the framework's own routing follows when the step leaves it
 * unhandled. The enter and leave functions are neutral defaults for derived pages to override.
 * Resizing triggers a full repaint, which comes back through the erase handler to stretch the
 * picture anew.
 */
#include "shell/BaseStepView.h"

#include "shell/QuilloryApp.h"
#include "shell/SkinPicture.h"
#include "shell/WizardStep.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CBaseStepView, CFormView)
IMPLEMENT_DYNCREATE(CBaseTaskView, CView)

BEGIN_MESSAGE_MAP(CBaseStepView, CFormView)
    ON_MESSAGE(WM_ERASEBKGND, &CBaseStepView::OnEraseBkgnd)
END_MESSAGE_MAP()

LONG ScaleFontHeight(LONG height)
{
    // Without an application object both factors are 1.0, and a ratio of zero or less also counts
    // as 1.0, so the division is always defined.
    const CQuilloryApp* app = GetQuilloryApp();
    const double ratio = app && app->m_dDisplayRatio > 0 ? app->m_dDisplayRatio : 1.0;
    const double scale = app ? app->m_dInterfaceScale : 1.0;
    // Font heights are usually negative, and floor rounds those away from zero: -11 at ratio 1.25
    // and scale 1.0 gives -8.8, hence -9.
    return static_cast<LONG>(std::floor(height / ratio * scale));
}

CBaseStepView::CBaseStepView(UINT templateId) : CFormView(templateId)
{
    m_bmpBackground.Reset(LoadSkinPicture(L"Skin\\View.PNG"));
    LOGFONTW logFont = {};
    // The stock font belongs to the system, so its description is copied and m_font owns a new,
    // scaled font. If the query fails, m_font stays empty.
    if (HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT); stock && GetObjectW(stock, sizeof(logFont), &logFont)) {
        logFont.lfHeight = ScaleFontHeight(logFont.lfHeight);
        m_font.Reset(CreateFontIndirectW(&logFont));
    }
}

CBaseStepView::~CBaseStepView() = default;

int CBaseStepView::OnEnterStep(int)
{
    return 0;
}

int CBaseStepView::OnLeaveStep(int)
{
    // Zero is not negative, so a page that doesn't override this never holds the wizard back.
    return 0;
}

int CBaseStepView::QueryReserved1()
{
    return 0;
}

BOOL CBaseStepView::QueryReserved2(int)
{
    return TRUE;
}

LRESULT CBaseStepView::NotifyFrame()
{
    // A view without a step target answers 0, so these calls are valid before SetStepTarget.
    return m_pStepTarget ? m_pStepTarget->NotifyOwner() : 0;
}

LRESULT CBaseStepView::NotifyFrameValue(int value)
{
    return m_pStepTarget ? m_pStepTarget->NotifyOwnerValue(value) : 0;
}

BOOL CBaseStepView::OnCmdMsg(UINT id, int code, void* extra)
{
    if (m_pStepTarget && m_pStepTarget->OnCmdMsg(id, code, extra))
        return TRUE;
    return CFormView::OnCmdMsg(id, code, extra);
}

LRESULT CBaseStepView::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // The base class handles the message first, so the repaint below sees the layout it leaves
    // behind. m_hWnd is tested afterwards because handling a message can end the window.
    const LRESULT result = CFormView::WindowProc(message, wp, lp);
    // The background is stretched over the whole view and the controls move with its size: all
    // is painted afresh, or the old picture and the controls' old faces stay where they were (as
    // after maximising the main window).
    if (message == WM_SIZE && wp != SIZE_MINIMIZED && m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return result;
}

bool CBaseStepView::OnEraseBkgnd(WPARAM wp, LPARAM, LRESULT& result)
{
    if (m_bmpBackground) {
        RECT client;
        GetClientRect(&client);
        StretchSkinPicture(reinterpret_cast<HDC>(wp), m_bmpBackground, client);
    }
    // The nonzero result tells Windows that the background is done, which keeps a default brush
    // from being filled over the picture.
    result = TRUE;
    return true;
}

void CBaseStepView::DeleteBitmapObject(CScopedBitmap* bitmap)
{
    if (!bitmap)
        return;
    // The function takes ownership: the object must have come from new, and the caller's pointer
    // is dangling afterwards.
    bitmap->Reset();
    delete bitmap;
}

void CBaseStepView::ShowControls(HWND parent, const UINT* ids, int count, int showCommand)
{
    for (int i = 0; i < count; ++i)
        if (HWND control = ::GetDlgItem(parent, static_cast<int>(ids[i])))
            ::ShowWindow(control, showCommand);
}

void CBaseStepView::EnableControls(HWND parent, const UINT* ids, int count, BOOL enable)
{
    for (int i = 0; i < count; ++i)
        if (HWND control = ::GetDlgItem(parent, static_cast<int>(ids[i])))
            ::EnableWindow(control, enable);
}

void CBaseStepView::SetControlsText(HWND parent, const UINT* ids, int count, const wchar_t* text)
{
    for (int i = 0; i < count; ++i)
        if (HWND control = ::GetDlgItem(parent, static_cast<int>(ids[i])))
            ::SetWindowTextW(control, text ? text : L"");
}

int CBaseStepView::AddComboString(HWND combo, const wchar_t* text)
{
    // The item data is the text pointer itself, not a copy, so the string must outlive the item if
    // the data is read back as text.
    return AddComboItem(combo, text, reinterpret_cast<DWORD_PTR>(text));
}

int CBaseStepView::AddComboItem(HWND combo, const wchar_t* text, DWORD_PTR data)
{
    // In a sorted combo box the new item may land anywhere, so the data goes to the returned
    // index. A negative index is an error code and is handed back unchanged.
    const int index = static_cast<int>(::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    if (index >= 0)
        ::SendMessageW(combo, CB_SETITEMDATA, index, static_cast<LPARAM>(data));
    return index;
}

BOOL CBaseTaskView::OnCmdMsg(UINT id, int code, void* extra)
{
    if (m_pCmdTarget && m_pCmdTarget->OnCmdMsg(id, code, extra))
        return TRUE;
    return CView::OnCmdMsg(id, code, extra);
}
