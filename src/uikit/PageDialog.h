// Paged dialogs: CScaledDialog is a child-dialog page that scales itself from its template's
// dialog units and answers the page protocol; CPageDialog is a skinned dialog that shows one page
// at a time above its Back, Next, Finish and Cancel buttons.
#pragma once
#include "uikit/KWTDialog.h"

#include <vector>

constexpr UINT kIdWizardBack = 12323;
constexpr UINT kIdWizardNext = 12324;
constexpr UINT kIdWizardFinish = 12325;

// Button mask bits.
enum PageButtonMask : UINT {
    kPageButtonBack = 1,
    kPageButtonNext = 2,
    kPageButtonFinish = 4,
    kPageButtonCancel = 8,
};

// Strings of the language resource library for the first and third page's buttons.
constexpr UINT kIdsPageBack = 31296;
constexpr UINT kIdsPageNextFirst = 31303;
constexpr UINT kIdsPageNextThird = 31305;

class CScaledDialog : public CDialog {
    DECLARE_DYNAMIC(CScaledDialog)
public:
    explicit CScaledDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CScaledDialog(const wchar_t* templateName, CWnd* parent = nullptr);
    ~CScaledDialog() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}
    // Enter and Escape inside a page never end it.
    void OnOK() override {}
    void OnCancel() override {}

    // The page protocol.
    virtual BOOL OnKillActive() { return TRUE; }
    virtual void OnSetActive() {}
    virtual BOOL OnQueryCancel() { return TRUE; }
    // -1 stay, 0 the previous (next) page, any other value the page id to go to.
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    virtual BOOL OnWizardFinish() { return TRUE; }

    // The rescale pass with this page's factors; its fonts stay with the page object.
    void ScaleWindow(HWND window);

    BOOL IsCreated() const { return m_bCreated; }
    UINT GetPageId() const { return m_nPageId; }
    void SetPageId(UINT id) { m_nPageId = id; }
    const CDialogScaling& GetScaling() const { return m_scaling; }

protected:
    bool OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result);

    CDialogScaling m_scaling;
    BOOL m_bCreated = FALSE;
    UINT m_nPageId = 0;

    DECLARE_MESSAGE_MAP()
};

class CPageDialog : public CKWTDialog {
    DECLARE_DYNAMIC(CPageDialog)
public:
    explicit CPageDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CPageDialog(const wchar_t* templateName, CWnd* parent = nullptr);
    ~CPageDialog() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    void AddPage(CScaledDialog* page, UINT pageId);
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CScaledDialog* page);
    int GetActiveIndex() const { return m_nActive; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CScaledDialog* GetPage(int index) const;
    CScaledDialog* GetActivePage() const { return GetPage(m_nActive); }
    CScaledDialog* GetNextPage() const { return m_nActive < 0 ? nullptr : GetPage(m_nActive + 1); }
    CScaledDialog* GetPrevPage() const { return m_nActive <= 0 ? nullptr : GetPage(m_nActive - 1); }
    CScaledDialog* GetLastPage() const { return GetPage(GetPageCount() - 1); }
    CScaledDialog* FindPage(UINT pageId) const;
    int GetPageIndex(const CScaledDialog* page) const;

    void EnableButtons(UINT mask);
    void HideButtons(UINT mask);
    BOOL SetButtonText(UINT controlId, UINT stringId);
    void SetFinishText(const wchar_t* text);
    void SetPageRect(int left, int top, int right, int bottom);
    const RECT& GetPageRect() const { return m_rcPage; }

protected:
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();
    bool OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    void LayoutButtons(int index);

    std::vector<CScaledDialog*> m_pages;
    RECT m_rcPage = {0, 0, 100, 100};
    int m_nActive = -1;

    DECLARE_MESSAGE_MAP()
};
