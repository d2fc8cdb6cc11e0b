#include "uikit/InPlaceEdit.h"

IMPLEMENT_DYNAMIC(CReportCellEdit, CWnd)

CReportCellEdit::CReportCellEdit()
    : m_whiteBrush(CreateSolidBrush(RGB(255, 255, 255))), m_otherBrush(CreateSolidBrush(RGB(0, 0, 0)))
{
}

CReportCellEdit::~CReportCellEdit()
{
    if (IsWindow())
        DestroyWindow();
}

BOOL CReportCellEdit::CreateEdit(DWORD style, const RECT& rect, HWND list, UINT id)
{
    return CreateEx(0, L"EDIT", L"", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    list, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

HBRUSH CReportCellEdit::OnCtlColor(HDC dc) const
{
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    return m_whiteBrush;
}

LRESULT CReportCellEdit::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SETFOCUS:
        m_bFocus = TRUE;
        break;
    case WM_KILLFOCUS: {
        m_bFocus = FALSE;
        // The list commits when this arrives; posted so the focus change completes first.
        if (HWND list = GetParent())
            ::PostMessageW(list, WM_RC_EDIT_KILLFOCUS, 0, 0);
        break;
    }
    case WM_GETDLGCODE:
        // Keys such as Enter and Tab reach the list's key handling, not a dialog's.
        return CWnd::WindowProc(message, wp, lp) | DLGC_WANTALLKEYS;
    default:
        break;
    }
    return CWnd::WindowProc(message, wp, lp);
}
