/*
 * Minimal wizard step views that count how often they are entered and left, and let a test choose
 * the answer to leaving. The four concrete classes differ only in the step id they pass to the
 * shared base.
 */
#include "support/PlaceholderStepViews.h"

#include "framework/WinApp.h"
#include "shell/QuilloryApp.h"

IMPLEMENT_DYNAMIC(CPlaceholderStepView, CBaseStepView)
IMPLEMENT_DYNCREATE(CChooseKindStepView, CPlaceholderStepView)
IMPLEMENT_DYNCREATE(CTrackStepView, CPlaceholderStepView)
IMPLEMENT_DYNCREATE(CLayoutStepView, CPlaceholderStepView)
IMPLEMENT_DYNCREATE(CPrintStepView, CPlaceholderStepView)

BOOL CPlaceholderStepView::OnInitDialog()
{
    // The step id doubles as the string resource id of the title.
    std::wstring title = LoadResString(static_cast<UINT>(m_nStepId));
    for (wchar_t& c : title)
        if (c == L'\n')
            c = L' ';
    m_hTitle = CreateWindowExW(0, L"STATIC", title.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                               ScaleByDpi(20), ScaleByDpi(20), ScaleByDpi(400), ScaleByDpi(24), m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_STEP_TITLE)), nullptr, nullptr);
    // A static control only borrows its font, so m_font has to outlive it.
    if (m_hTitle && m_font)
        ::SendMessageW(m_hTitle, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    return TRUE;
}

int CPlaceholderStepView::OnEnterStep(int)
{
    ++m_nEnterCount;
    return 0;
}

// Kept outside the objects, so the total survives a view's destruction.
int CPlaceholderStepView::s_nLeaveTotal = 0;

int CPlaceholderStepView::OnLeaveStep(int)
{
    ++m_nLeaveCount;
    ++s_nLeaveTotal;
    return m_nLeaveAnswer;
}

LRESULT CPlaceholderStepView::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // The bottom bar's Back and Next are the main window's to carry out.
    if (message == WM_COMMAND && (LOWORD(wp) == 1002 || LOWORD(wp) == 1006)) {
        // Posted rather than sent, so this handler returns before the main window acts.
        if (HWND main = GetMainHwnd())
            ::PostMessageW(main, WM_COMMAND, wp, lp);
        return 0;
    }
    return CBaseStepView::WindowProc(message, wp, lp);
}
