#include "uikit/HtmlCtrlPanel.h"

IMPLEMENT_DYNAMIC(CPanelDialog, CDialog)

CPanelDialog::CPanelDialog(CWnd* parent) : CDialog(IDD_PANEL_DIALOG, parent) {}

BOOL CPanelDialog::OnInitDialog()
{
    // The dialog is linked here, so this is the first moment its style can change.
    ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
    CenterWindow();
    CDialog::OnInitDialog();
    return TRUE;
}
