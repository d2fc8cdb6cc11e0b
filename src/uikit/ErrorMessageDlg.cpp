#include "uikit/ErrorMessageDlg.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "uikit/SkinEnvironment.h"

IMPLEMENT_DYNAMIC(CErrorMessageDlg, CKWTDialog)

BEGIN_MESSAGE_MAP(CErrorMessageDlg, CKWTDialog)
    ON_BN_CLICKED(IDC_ERROR_BUTTON1, &CErrorMessageDlg::OnButton1)
    ON_BN_CLICKED(IDC_ERROR_BUTTON2, &CErrorMessageDlg::OnButton2)
END_MESSAGE_MAP()

namespace {

// The template may hold a rich edit for the message; its library must be loaded first.
void LoadRichEdit()
{
    static HMODULE library = nullptr;
    if (!library)
        library = LoadLibraryW(L"Msftedit.dll");
    if (!library)
        library = LoadLibraryW(L"Riched20.dll");
}

} // namespace

CErrorMessageDlg::CErrorMessageDlg(CWnd* unused) : CKWTDialog(IDD_ERROR_MESSAGE, nullptr)
{
    (void)unused;
}

CErrorMessageDlg::CErrorMessageDlg(const wchar_t* message, const wchar_t* caption, BOOL show1137, BOOL show1138,
                                   BOOL showOk, BOOL showCancel, const wchar_t* okText, CWnd* unused)
    : CKWTDialog(IDD_ERROR_MESSAGE, nullptr)
{
    CErrorMessageDlgText(message, caption, show1137, show1138, showOk, showCancel, okText, unused);
}

void CErrorMessageDlg::CErrorMessageDlgText(const wchar_t* message, const wchar_t* caption, BOOL show1137,
                                            BOOL show1138, BOOL showOk, BOOL showCancel, const wchar_t* okText,
                                            CWnd*)
{
    m_bCodeForm = FALSE;
    m_strMessage = message ? message : L"";
    m_strCaption = caption ? caption : L"";
    m_bShow1137 = show1137 ? 1 : 0;
    m_bShow1138 = show1138 ? 1 : 0;
    m_bShowOk = showOk ? 1 : 0;
    m_bShowCancel = showCancel ? 1 : 0;
    m_bOkText = okText != nullptr;
    m_strOkText = okText ? okText : L"";
}

std::wstring CErrorMessageDlg::GetCataloguePath() const
{
    return GetUiNamedPath(L"ErrorXml");
}

void CErrorMessageDlg::LookupErrorText(HRESULT code, std::wstring& title, std::wstring& description)
{
    const std::wstring path = GetCataloguePath();
    title = LoadStringFromResource(IDS_ERROR_DEFAULT_TITLE);
    description.clear();
    if (CErrorCatalogue::Lookup(path.c_str(), code, title, description) == CErrorCatalogue::kNoFile)
        description = LoadStringFromResource(IDS_ERROR_NO_CATALOGUE);
}

INT_PTR CErrorMessageDlg::Show(HRESULT code, BOOL titleFlag, BOOL cancelled)
{
    CScopedCom com;
    m_bCodeForm = TRUE;
    m_hrCode = code;
    m_strCaptionTitle = LoadStringFromResource(titleFlag ? IDS_ERROR_CAPTION_TITLE : IDS_ERROR_CAPTION_OTHER);
    if (cancelled) {
        // The texts go in as an argument: a "%" in them is not a conversion.
        const std::wstring text = m_strCaptionTitle + L":\n\n\r " + LoadStringFromResource(IDS_ERROR_CANCELLED);
        return MessageBoxFormat(MB_ICONINFORMATION, L"%s", {text});
    }
    if (code < 0) {
        LoadRichEdit();
        return DoModal();
    }
    const std::wstring text = m_strCaptionTitle + L":\n\n\r" + LoadStringFromResource(IDS_ERROR_SUCCEEDED);
    return MessageBoxFormat(MB_ICONINFORMATION, L"%s", {text});
}

void CErrorMessageDlg::DoDataExchange(CDataExchange* dx)
{
    CKWTDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ERROR_BUTTON1, m_btn1137);
    DDX_Control(dx, IDOK, m_btnOk);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
    DDX_Control(dx, IDC_ERROR_BUTTON2, m_btn1138);
    DDX_Control(dx, IDC_ERROR_TEXT, m_wndMessage);
    if (!dx->m_bSaveAndValidate && m_bLayOut)
        LayOutButtons();
}

void CErrorMessageDlg::LayOutButtons()
{
    if (!m_btnCancel.m_hWnd)
        return;
    RECT cancel;
    m_btnCancel.GetWindowRect(&cancel);
    POINT p = {cancel.left, cancel.top};
    ScreenToClient(m_hWnd, &p);
    m_btnCancel.ShowWindow(m_bShowCancel ? SW_SHOW : SW_HIDE);

    // Each further button stands 15 pixels left of the one before, at Cancel's height.
    auto placeLeft = [&](CWnd& button, BYTE show) {
        if (!button.m_hWnd)
            return;
        if (!show) {
            button.ShowWindow(SW_HIDE);
            return;
        }
        RECT rc;
        button.GetWindowRect(&rc);
        const int x = p.x - (rc.right - rc.left) - 15;
        button.SetWindowPos(nullptr, x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        button.ShowWindow(SW_SHOW);
        p.x = x;
    };
    if (m_btnOk.m_hWnd) {
        if (!m_bShowOk)
            m_btnOk.ShowWindow(SW_HIDE);
        else if (m_bCodeForm)
            m_btnOk.ShowWindow(SW_SHOW);
        else
            placeLeft(m_btnOk, 1);
        if (m_bShowOk && m_bOkText)
            m_btnOk.SetWindowText(m_strOkText.c_str());
    }
    placeLeft(m_btn1138, m_bShow1138);
    placeLeft(m_btn1137, m_bShow1137);
    if (!m_bCodeForm) {
        if (m_wndMessage.m_hWnd)
            m_wndMessage.SetWindowText(m_strMessage.c_str());
        SetWindowText(m_strCaption.c_str());
    }
    if (HWND icon = GetDlgItem(IDC_ERROR_ICON))
        ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)), 0);
}

BOOL CErrorMessageDlg::OnInitDialog()
{
    const BOOL result = CKWTDialog::OnInitDialog();
    if (m_bCodeForm) {
        std::wstring title, description;
        LookupErrorText(m_hrCode, title, description);
        if (m_wndMessage.m_hWnd)
            m_wndMessage.SetWindowText((title + L"\r\n \r\n " + description).c_str());
        wchar_t code[16];
        swprintf(code, 16, L"#0x%.8X", static_cast<unsigned>(m_hrCode));
        SetWindowText((m_strCaptionTitle + L" - " + code).c_str());
    }
    return result;
}

void CErrorMessageDlg::OnButton1()
{
    EndDialog(kErrorButton1Result);
}

void CErrorMessageDlg::OnButton2()
{
    EndDialog(kErrorButton2Result);
}
