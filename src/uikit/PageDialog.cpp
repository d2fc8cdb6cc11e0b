/*
 * Runs a dialog whose pages are child dialogs, created when they are activated and destroyed when
 * they are left. OnInitDialog works out the page area and activates page 0; from then on the Back
 * and Next commands ask the active page where to go, and SetActivePage makes the switch. A page
 * can refuse to be left, to finish or to be cancelled, and the dialog then stays as it is.
 * m_nActive is the index of the page on show, or -1 when there is none. m_bCreated in each page
 * tells whether its window exists.
 */
#include "uikit/PageDialog.h"

#include "framework/WinApp.h"
#include "uikit/SkinEnvironment.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CScaledDialog, CDialog)

BEGIN_MESSAGE_MAP(CScaledDialog, CDialog)
    ON_MESSAGE(WM_DESTROY, &CScaledDialog::OnDestroyMsg)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CPageDialog, CKWTDialog)

BEGIN_MESSAGE_MAP(CPageDialog, CKWTDialog)
    ON_COMMAND(kIdWizardBack, &CPageDialog::OnWizardBack)
    ON_COMMAND(kIdWizardNext, &CPageDialog::OnWizardNext)
    ON_COMMAND(kIdWizardFinish, &CPageDialog::OnWizardFinish)
    ON_MESSAGE(WM_DESTROY, &CPageDialog::OnDestroyMsg)
END_MESSAGE_MAP()

namespace {

constexpr UINT kButtonIds[4] = {kIdWizardBack, kIdWizardNext, kIdWizardFinish, IDCANCEL};

} // namespace

CScaledDialog::CScaledDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_nPageId(templateId)
{
}

CScaledDialog::CScaledDialog(const wchar_t* templateName, CWnd* parent) : CDialog(templateName, parent)
{
    // No id is known from a template name: AddPage has to supply it before the page can be
    // activated.
    m_nPageId = 0;
}

CScaledDialog::~CScaledDialog() = default;

BOOL CScaledDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bCreated = TRUE;
    m_scaling.ComputeFactors(m_hWnd, GetUiInterfaceScale());
    return TRUE;
}

bool CScaledDialog::OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = DefWindowProc(WM_DESTROY, wp, lp);
    // SetActivePage relies on this flag to see that a page it has just left must be created again.
    m_bCreated = FALSE;
    return true;
}

void CScaledDialog::ScaleWindow(HWND window)
{
    m_scaling.ScaleWindow(window, GetUiDisplayRatio(), GetUiInterfaceScale());
}

CPageDialog::CPageDialog(UINT templateId, CWnd* parent) : CKWTDialog(templateId, parent)
{
}

CPageDialog::CPageDialog(const wchar_t* templateName, CWnd* parent) : CKWTDialog(templateName, parent)
{
}

CPageDialog::~CPageDialog() = default;

// Stores the pointer and takes no ownership, so a page must live as long as the dialog uses it.
// The order of the calls is the order of Back and Next.
void CPageDialog::AddPage(CScaledDialog* page, UINT pageId)
{
    if (!page)
        return;
    // SetActivePage passes this id to Create, and FindPage looks it up when a page names its
    // successor, so it serves as template id and as jump target.
    page->SetPageId(pageId);
    m_pages.push_back(page);
}

CScaledDialog* CPageDialog::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

CScaledDialog* CPageDialog::FindPage(UINT pageId) const
{
    for (CScaledDialog* page : m_pages)
        if (page->GetPageId() == pageId)
            return page;
    return nullptr;
}

int CPageDialog::GetPageIndex(const CScaledDialog* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page)
            return static_cast<int>(i);
    return -1;
}

// Bit i of the mask stands for kButtonIds[i]. A mask of 10 (2 + 8) enables Next and Cancel and
// disables Back and Finish. Buttons absent from the template are skipped.
void CPageDialog::EnableButtons(UINT mask)
{
    for (int i = 0; i < 4; ++i)
        if (HWND button = GetDlgItem(static_cast<int>(kButtonIds[i])))
            ::EnableWindow(button, (mask & (1u << i)) != 0);
}

// Set bits hide and clear bits show, the reverse sense of EnableButtons.
void CPageDialog::HideButtons(UINT mask)
{
    for (int i = 0; i < 4; ++i)
        if (HWND button = GetDlgItem(static_cast<int>(kButtonIds[i])))
            ::ShowWindow(button, (mask & (1u << i)) ? SW_HIDE : SW_SHOW);
}

BOOL CPageDialog::SetButtonText(UINT controlId, UINT stringId)
{
    HWND button = GetDlgItem(static_cast<int>(controlId));
    if (!button)
        return FALSE;
    // A string missing from the resource library keeps the template's text.
    const std::wstring text = LoadResString(stringId);
    if (!text.empty())
        ::SetWindowTextW(button, text.c_str());
    return TRUE;
}

void CPageDialog::SetFinishText(const wchar_t* text)
{
    if (HWND button = GetDlgItem(static_cast<int>(kIdWizardFinish)))
        ::SetWindowTextW(button, text ? text : L"");
}

void CPageDialog::SetPageRect(int left, int top, int right, int bottom)
{
    // OnInitDialog overwrites this rectangle, so a call before it has no lasting effect. A later
    // call shows at the next activation.
    m_rcPage = RECT{left, top, right, bottom};
}

BOOL CPageDialog::OnInitDialog()
{
    CKWTDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    RECT finish = {};
    // The template needs a Finish button even if it is hidden later, because its top edge sets the
    // bottom of the page area.
    if (HWND button = GetDlgItem(static_cast<int>(kIdWizardFinish))) {
        ::GetWindowRect(button, &finish);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&finish), 2);
    }
    const double s = GetUiInterfaceScale();
    RECT units = {0, 0, 1000, 1000};
    MapDialogRect(&units);
    double fx = s, fy = s;
    ScaleFactorsFromDialogPixels(units.right - units.left, units.bottom - units.top, s, &fx, &fy);
    RECT client;
    GetClientRect(&client);
    ScaleRect(client, fx, fy);
    ScaleRect(finish, fx, fy);
    // With s and both factors at 1, a 600 by 400 client and a Finish button at y 360 give {1, 1,
    // 599, 350}. The casts drop fractions.
    m_rcPage = RECT{static_cast<LONG>(client.left + s), static_cast<LONG>(client.top + s),
                    static_cast<LONG>(client.right - s), static_cast<LONG>(finish.top - 10 * s)};
    if (!m_pages.empty())
        SetActivePage(0);
    return TRUE;
}

BOOL CPageDialog::SetActivePage(int index)
{
    CScaledDialog* page = GetPage(index);
    return page ? SetActivePage(page) : FALSE;
}

BOOL CPageDialog::SetActivePage(CScaledDialog* page)
{
    const int index = GetPageIndex(page);
    if (!page || index < 0)
        return FALSE;
    // The new page is created before the old one is asked to leave, so a failed creation keeps the
    // old page on show.
    if (!page->IsCreated() && !page->Create(page->GetPageId(), this))
        return FALSE;
    if (CScaledDialog* active = GetActivePage()) {
        if (!active->OnKillActive())
            return FALSE;
        active->DestroyWindow();
        m_nActive = -1;
    }
    // Activating the active page again: it was just left and destroyed, so it starts anew.
    if (!page->IsCreated() && !page->Create(page->GetPageId(), this))
        return FALSE;
    m_nActive = index;
    LayoutButtons(index);
    // Placed after the scaling, so that whatever size it gives the page, the page ends up filling
    // m_rcPage.
    page->ScaleWindow(page->m_hWnd);
    ::SetWindowPos(page->m_hWnd, HWND_TOP, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                   m_rcPage.bottom - m_rcPage.top, SWP_SHOWWINDOW);
    page->OnSetActive();
    page->ShowWindow(SW_SHOW);
    page->Invalidate();
    page->UpdateWindow();
    return TRUE;
}

// Sets the buttons by page position. Pages from index 4 on, other than the last, keep the state
// the previous page left.
void CPageDialog::LayoutButtons(int index)
{
    const UINT all = kPageButtonBack | kPageButtonNext | kPageButtonFinish | kPageButtonCancel;
    auto layout = [&](UINT enable, UINT shown) {
        EnableButtons(enable);
        HideButtons(all & ~shown);
    };
    // Tested first, so a last page gets this layout even at index 0 to 3; with a single page, Next
    // is shown but disabled.
    if (index == GetPageCount() - 1) {
        layout(kPageButtonCancel, kPageButtonNext | kPageButtonCancel);
    } else if (index == 0) {
        layout(kPageButtonBack | kPageButtonNext | kPageButtonCancel,
               kPageButtonBack | kPageButtonNext | kPageButtonCancel);
        SetButtonText(kIdWizardNext, kIdsPageNextFirst);
        SetButtonText(kIdWizardBack, kIdsPageBack);
    } else if (index == 1) {
        layout(kPageButtonNext | kPageButtonCancel, kPageButtonCancel);
    } else if (index == 2) {
        layout(kPageButtonNext | kPageButtonFinish | kPageButtonCancel, kPageButtonNext | kPageButtonFinish);
        SetButtonText(kIdWizardNext, kIdsPageNextThird);
    } else if (index == 3) {
        layout(kPageButtonFinish, kPageButtonNext | kPageButtonFinish | kPageButtonCancel);
    }
}

void CPageDialog::OnWizardBack()
{
    CScaledDialog* active = GetActivePage();
    if (!active)
        return;
    const LRESULT r = active->OnWizardBack();
    if (r == -1)
        return;
    if (r == 0) {
        if (CScaledDialog* prev = GetPrevPage())
            SetActivePage(prev);
        return;
    }
    // An id that no page has leaves the active page in place.
    if (CScaledDialog* target = FindPage(static_cast<UINT>(r)))
        SetActivePage(target);
}

void CPageDialog::OnWizardNext()
{
    CScaledDialog* active = GetActivePage();
    if (!active)
        return;
    const LRESULT r = active->OnWizardNext();
    if (r == -1)
        return;
    if (r == 0) {
        if (CScaledDialog* next = GetNextPage())
            SetActivePage(next);
        return;
    }
    if (CScaledDialog* target = FindPage(static_cast<UINT>(r)))
        SetActivePage(target);
}

void CPageDialog::OnWizardFinish()
{
    if (CScaledDialog* active = GetActivePage())
        if (!active->OnKillActive())
            return;
    // Pages already left have no window and are not asked. The first refusal keeps the dialog
    // open, before UpdateData has run.
    for (CScaledDialog* page : m_pages)
        if (page->IsCreated() && !page->OnWizardFinish())
            return;
    UpdateData(TRUE);
    EndDialog(kIdWizardFinish);
}

void CPageDialog::OnCancel()
{
    for (CScaledDialog* page : m_pages)
        if (page->IsCreated() && !page->OnQueryCancel())
            return;
    CKWTDialog::OnCancel();
}

bool CPageDialog::OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // WM_DESTROY reaches a parent before its children, so the page windows still exist here and
    // can be destroyed through their objects.
    for (CScaledDialog* page : m_pages)
        if (page->IsCreated() && page->IsWindow())
            page->DestroyWindow();
    m_nActive = -1;
    result = DefWindowProc(WM_DESTROY, wp, lp);
    return true;
}
