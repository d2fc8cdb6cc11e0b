// The report list's in-place cell editor: black text on white, and a note to the list when it
// loses the focus so the list can commit the edit.
#pragma once
#include <windows.h>

#include "base/Scoped.h"
#include "framework/Wnd.h"

// Posted to the list (no parameters) when the editor lost the focus.
constexpr UINT WM_RC_EDIT_KILLFOCUS = 0x1500;

class CReportCellEdit : public CWnd {
    DECLARE_DYNAMIC(CReportCellEdit)
public:
    CReportCellEdit();
    ~CReportCellEdit() override;

    // An EDIT control child of the list.
    BOOL CreateEdit(DWORD style, const RECT& rect, HWND list, UINT id);
    // WM_CTLCOLOREDIT of the list for this control.
    HBRUSH OnCtlColor(HDC dc) const;
    BOOL HasFocus() const { return m_bFocus; }

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

private:
    CScopedBrush m_whiteBrush;
    CScopedBrush m_otherBrush;
    BOOL m_bFocus = FALSE;
};
