/*
 * Shows the progress of a paper print: the caller makes the window with CreateModeless, sets the
 * range with Start and calls Step once per copy.
 */
#include "output/PrintProgressDlg.h"

#include <commctrl.h>

CPrintProgressDlg::CPrintProgressDlg(CWnd* parent) : CKWTDialog(kPrintProgressTemplate, parent), m_parentWnd(parent)
{
}

// Takes the modeless window down with the object, so a print that ends early needs no call to
// close it.
CPrintProgressDlg::~CPrintProgressDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPrintProgressDlg::CreateModeless()
{
    return Create(kPrintProgressTemplate, m_parentWnd);
}

BOOL CPrintProgressDlg::Start(int count)
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    m_range = count;
    m_position = 0;
    SendDlgItemMessageW(m_hWnd, kPrintProgressBarId, PBM_SETRANGE, 0, MAKELPARAM(0, count));
    SendDlgItemMessageW(m_hWnd, kPrintProgressBarId, PBM_SETPOS, 0, 0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

BOOL CPrintProgressDlg::Step()
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    // Counted before the check, so after Start(3) the fourth call returns FALSE and leaves the bar
    // full at 3.
    ++m_position;
    if (m_position > m_range)
        return FALSE;
    SendDlgItemMessageW(m_hWnd, kPrintProgressBarId, PBM_SETPOS, m_position, 0);
    return TRUE;
}

BOOL CPrintProgressDlg::Hide()
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}
