// Dialogs from resource templates of the resource module (or from a template in memory), modal or
// modeless, with control binding and data exchange.
#pragma once
#include "framework/Wnd.h"

#include <string>

class CDialog;

// One exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CDialog* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    HWND PrepareCtrl(int id);
    // A value that does not validate: exchange stops, the control gets the focus.
    void Fail(int id);

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    BOOL m_bFailed = FALSE;
};

// Links a control of the dialog to an object (subclassing it once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, std::wstring& value);
// A number; a text that is not a number in range fails the exchange.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The first of a group of radio buttons; value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(const wchar_t* templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // A template in memory instead of a resource; it must outlive the dialog's creation.
    void InitModalIndirect(const DLGTEMPLATE* tmpl, CWnd* parent = nullptr);
    virtual INT_PTR DoModal();
    // Modeless.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(const wchar_t* templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* tmpl, CWnd* parent = nullptr);
    void EndDialog(INT_PTR result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    // save TRUE: controls to members (FALSE when a value did not validate); FALSE: members to controls.
    BOOL UpdateData(BOOL save = TRUE);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;

    UINT GetTemplateId() const { return m_nIDTemplate; }
    void MapDialogRect(RECT* rect) const { ::MapDialogRect(m_hWnd, rect); }
    BOOL IsModal() const { return m_bModal; }

protected:
    bool OnInitDialogMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    static INT_PTR CALLBACK DialogProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp);
    HWND ResolveParent() const;
    // Creates the window of a modeless dialog or runs a modal one.
    BOOL CreateFrom(const wchar_t* name, const DLGTEMPLATE* tmpl, CWnd* parent);

    UINT m_nIDTemplate = 0;
    std::wstring m_strTemplateName;
    const wchar_t* m_lpszTemplateName = nullptr;  // resource name or MAKEINTRESOURCE id
    const DLGTEMPLATE* m_pTemplate = nullptr;
    CWnd* m_pParent = nullptr;
    BOOL m_bModal = FALSE;

    DECLARE_MESSAGE_MAP()
};
