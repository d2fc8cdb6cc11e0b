#include "views/TextInputDialog.h"

IMPLEMENT_DYNAMIC(CTextInputDialog, CDialog)

CTextInputDialog::CTextInputDialog(CWnd* parent) : CDialog(IDD_TEXT_INPUT, parent)
{
}

BOOL CTextInputDialog::OnInitDialog()
{
    SendDlgItemMessageW(m_hWnd, IDC_TEXT_INPUT_EDIT, EM_LIMITTEXT, kTextInputMaxChars, 0);
    return CDialog::OnInitDialog();
}

void CTextInputDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_TEXT_INPUT_EDIT, m_strText);
}
