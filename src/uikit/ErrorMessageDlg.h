// The dialog through which outcomes are shown. Error-code form: a failure code opens the dialog
// with the catalogue's title and description and the code in the caption, while a success or a
// cancellation gives an information box. Text form: the caller's message and caption with a
// choice of four buttons.
#pragma once
#include <windows.h>

#include <string>

#include "uikit/KWTDialog.h"
#include "uikit/ErrorCatalogue.h"

// Controls and strings of template 176 in the language resource library.
constexpr UINT IDD_ERROR_MESSAGE = 176;
constexpr int IDC_ERROR_ICON = 1056;
constexpr int IDC_ERROR_TEXT = 1057;
constexpr int IDC_ERROR_BUTTON1 = 1137;
constexpr int IDC_ERROR_BUTTON2 = 1138;
constexpr INT_PTR kErrorButton1Result = 1060;
constexpr INT_PTR kErrorButton2Result = 1061;
constexpr UINT IDS_ERROR_CANCELLED = 31244;
constexpr UINT IDS_ERROR_SUCCEEDED = 31248;
constexpr UINT IDS_ERROR_NO_CATALOGUE = 31252;
constexpr UINT IDS_ERROR_DEFAULT_TITLE = 31253;
constexpr UINT IDS_ERROR_CAPTION_TITLE = 31254;
constexpr UINT IDS_ERROR_CAPTION_OTHER = 31255;

class CErrorMessageDlg : public CKWTDialog {
    DECLARE_DYNAMIC(CErrorMessageDlg)
public:
    // The error-code form.
    explicit CErrorMessageDlg(CWnd* unused = nullptr);
    // The text form, run with DoModal.
    CErrorMessageDlg(const wchar_t* message, const wchar_t* caption, BOOL show1137, BOOL show1138, BOOL showOk,
                     BOOL showCancel, const wchar_t* okText = nullptr, CWnd* unused = nullptr);
    void CErrorMessageDlgText(const wchar_t* message, const wchar_t* caption, BOOL show1137, BOOL show1138,
                              BOOL showOk, BOOL showCancel, const wchar_t* okText = nullptr, CWnd* unused = nullptr);

    // Error-code form: an information box for a cancellation or a success, the dialog for a
    // failure. Returns the box's or the dialog's result.
    INT_PTR Show(HRESULT code, BOOL titleFlag, BOOL cancelled);
    // Catalogue title and description for a code, with the defaults where it has none.
    void LookupErrorText(HRESULT code, std::wstring& title, std::wstring& description);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    BOOL IsCodeForm() const { return m_bCodeForm; }
    const std::wstring& GetCaptionTitle() const { return m_strCaptionTitle; }

protected:
    // The language library's named path "ErrorXml"; empty without one.
    virtual std::wstring GetCataloguePath() const;
    void LayOutButtons();
    void OnButton1();
    void OnButton2();

    BOOL m_bCodeForm = TRUE;
    HRESULT m_hrCode = S_OK;
    std::wstring m_strCaptionTitle;
    std::wstring m_strMessage;
    std::wstring m_strCaption;
    BOOL m_bOkText = FALSE;
    std::wstring m_strOkText;
    BYTE m_bShow1137 = 0;
    BYTE m_bShowOk = 1;
    BYTE m_bShowCancel = 0;
    BYTE m_bShow1138 = 0;
    BYTE m_bLayOut = 1;
    CWnd m_btn1137;
    CWnd m_btnOk;
    CWnd m_btnCancel;
    CWnd m_btn1138;
    CWnd m_wndMessage;

    DECLARE_MESSAGE_MAP()
};
