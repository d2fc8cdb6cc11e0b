/*
 * Runs the preferences dialog and moves the values between the document and the pages.
 * RunPreferencesDialog fills m_values before DoModal, because the pages hold a reference to that
 * one structure and read it while they are being created. OK makes the pages write their results
 * there, and only then does the document take them. Tabs are matched to pages by text, since a
 * missing drive page shifts the tab after it. The LightScribe choice goes to its manager instead
 * of through the values.
 */
#include "shell/PreferencesDlg.h"

#include <commctrl.h>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "project/QuilloryDoc.h"
#include "shell/PreferencesIds.h"
#include "shell/QuilloryApp.h"
#include "uikit/SkinEnvironment.h"

namespace {

// Indexed by PageKind, so the order here must follow that enum.
const UINT kTabTextIds[CPreferencesDlg::kPageKinds] = {IDS_PREF_TAB_OFFSET, IDS_PREF_TAB_OPTIONS,
                                                       IDS_PREF_TAB_LANGUAGE, IDS_PREF_TAB_LIGHTSCRIBE,
                                                       IDS_PREF_TAB_LABELFLASH};

ILexivane* AppLanguageLibrary()
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app ? app->m_pLexivane : nullptr;
}

CLabelFlashDriver* AppLabelFlashDriver()
{
    CQuilloryApp* app = GetQuilloryApp();
    return app ? &app->m_labelFlashDriver : nullptr;
}

BOOL DualDriveCombo()
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app && app->GetFeatures().dualLsDriveComboBox;
}

BOOL ShowsLabelFlash()
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app && app->m_labelFlashDriver.GetDriveCount() > 0 && app->GetFeatures().showLfBtn;
}

} // namespace

IMPLEMENT_DYNAMIC(CPreferencesDlg, CKWTDialog)

BEGIN_MESSAGE_MAP(CPreferencesDlg, CKWTDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_PREF_TAB, &CPreferencesDlg::OnTabChanged)
    ON_MESSAGE(WM_SHOWWINDOW, &CPreferencesDlg::OnShowWindow)
END_MESSAGE_MAP()

CPreferencesDlg::CPreferencesDlg(CWnd* parent, CLightScribeManager* manager)
    : CKWTDialog(IDD_PREFERENCES, parent), m_pManager(manager), m_pageOffset(m_values), m_pageOptions(m_values),
      m_pageLanguage(m_values, AppLanguageLibrary()),
      m_pageLightScribe(m_values, manager, AppLabelFlashDriver(), DualDriveCombo()),
      m_pageLabelFlash(m_values, AppLabelFlashDriver()),
      m_pages{&m_pageOffset, &m_pageOptions, &m_pageLanguage, &m_pageLightScribe, &m_pageLabelFlash}
{
    for (int i = 0; i < kPageKinds; ++i)
        m_strTabTexts[i] = LoadStringFromResource(kTabTextIds[i]);
    // Seeded here so that OK hands the driver its own current drive again when the LabelFlash page
    // was never made.
    if (CLabelFlashDriver* driver = AppLabelFlashDriver())
        m_values.nLabelFlashDrive = driver->GetCurrentDrive();
}

CPreferencesDlg::~CPreferencesDlg() = default;

BOOL CPreferencesDlg::OnInitDialog()
{
    CKWTDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    for (HWND& page : m_hPages)
        page = nullptr;
    m_nPageCount = 0;
    // Without a language list the choice stays the one the program started with.
    lstrcpynW(m_values.szChosenLanguage, m_values.szStartLanguage, kLexivaneBufferChars);

    // The plain child sits in the extra last entry and is not counted in m_nPageCount, so the
    // placing and showing loops pass over it.
    if (m_wndPlain.Create(IDD_PREFERENCES_PLAIN, this)) {
        m_wndPlain.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
        m_hPages[kPageKinds] = m_wndPlain.m_hWnd;
    }

    SetWindowText(LoadStringFromResource(IDS_PREF_CAPTION).c_str());
    HWND tab = GetDlgItem(IDC_PREF_TAB);
    ::SetWindowLongPtrW(tab, GWL_STYLE, ::GetWindowLongPtrW(tab, GWL_STYLE) | WS_TABSTOP);

    // The order of these calls is the tab order. With a LabelFlash drive but no LightScribe drive,
    // tab 3 is the page of kind 4.
    AddPage(kPageOffset);
    AddPage(kPageOptions);
    AddPage(kPageLanguage);
    if (m_pManager && m_pManager->GetCurrentDrive() >= 0)
        AddPage(kPageLightScribe);
    if (ShowsLabelFlash())
        AddPage(kPageLabelFlash);

    // Selecting by message sends no TCN_SELCHANGE, so the current tab and the visible page are set
    // by hand below.
    TabCtrl_SetCurSel(tab, 0);
    m_nCurrentTab = 0;
    // The pages cover the tab's display area as it will be once the dialog is scaled.
    PlacePages(m_scaling.GetXFactor(), m_scaling.GetYFactor());
    for (int i = 0; i < m_nPageCount; ++i)
        ::ShowWindow(m_hPages[i], i == 0 ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CPreferencesDlg::PlacePages(double xFactor, double yFactor)
{
    HWND tab = GetDlgItem(IDC_PREF_TAB);
    RECT rc;
    ::GetWindowRect(tab, &rc);
    // A RECT is mapped as two points, from the screen to the dialog's client coordinates, in which
    // the child pages are placed.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    rc = {ScaleCoordinate(rc.left, xFactor), ScaleCoordinate(rc.top, yFactor), ScaleCoordinate(rc.right, xFactor),
          ScaleCoordinate(rc.bottom, yFactor)};
    TabCtrl_AdjustRect(tab, FALSE, &rc);
    for (int i = 0; i < m_nPageCount; ++i)
        ::SetWindowPos(m_hPages[i], HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOACTIVATE);
}

void CPreferencesDlg::AddPage(PageKind kind)
{
    CPreferencePage* page = m_pages[kind];
    // A page that can't be made gets neither a tab nor a handle, which keeps m_hPages in step with
    // the tab indexes.
    if (!page->CreatePage(this))
        return;
    HWND tab = GetDlgItem(IDC_PREF_TAB);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(m_strTabTexts[kind].c_str());
    TabCtrl_InsertItem(tab, TabCtrl_GetItemCount(tab), &item);
    m_hPages[m_nPageCount++] = page->m_hWnd;
}

std::wstring CPreferencesDlg::TabText(int tab) const
{
    wchar_t text[kPathChars] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = kPathChars;
    if (!TabCtrl_GetItem(GetDlgItem(IDC_PREF_TAB), tab, &item))
        return std::wstring();
    return text;
}

// Compares texts without regard to case and takes the first match, so the tab texts must differ
// from one another. Null comes back for a negative tab, an unknown text or a page without a
// window.
CPreferencePage* CPreferencesDlg::PageForTab(int tab) const
{
    if (tab < 0)
        return nullptr;
    const std::wstring text = TabText(tab);
    for (int i = 0; i < kPageKinds; ++i)
        if (lstrcmpiW(text.c_str(), m_strTabTexts[i].c_str()) == 0)
            return m_pages[i]->m_hWnd ? m_pages[i] : nullptr;
    return nullptr;
}

void CPreferencesDlg::OnTabChanged(NMHDR*, LRESULT* result)
{
    // The notice arrives after the control has switched, so the tab being left is known only from
    // m_nCurrentTab.
    const int selected = TabCtrl_GetCurSel(GetDlgItem(IDC_PREF_TAB));
    if (CPreferencePage* previous = PageForTab(m_nCurrentTab))
        previous->ShowWindow(SW_HIDE);
    if (CPreferencePage* next = PageForTab(selected)) {
        next->ShowWindow(SW_SHOW);
        // The drive is asked for its details only now, as the page's own start just fills the
        // list.
        if (next == &m_pageLightScribe)
            m_pageLightScribe.ShowDriveDetails();
    }
    m_nCurrentTab = selected;
    *result = 0;
}

bool CPreferencesDlg::OnShowWindow(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // The pages scaled themselves when they were made.
    std::vector<HWND> pages(m_hPages, m_hPages + m_nPageCount);
    // On opening, the tab was still unscaled and its rectangle had to be multiplied; here the
    // rectangle read is already the final one, hence the factors of 1.0.
    if (m_scaling.OnShowWindow(m_hWnd, static_cast<BOOL>(wp), GetUiDisplayRatio(), GetUiInterfaceScale(), &pages))
        PlacePages(1.0, 1.0); // the tabs grew with their font: the display area moved down
    result = DefWindowProc(WM_SHOWWINDOW, wp, lp);
    return true;
}

// The LabelFlash page has no step here, because it writes its choice into m_values at each change
// of its combo.
void CPreferencesDlg::OnOK()
{
    m_pageOffset.OnOK();
    m_pageOptions.OnOK();
    m_pageLanguage.OnOK();
    HWND tab = GetDlgItem(IDC_PREF_TAB);
    const int count = TabCtrl_GetItemCount(tab);
    // More than three tabs means at least one drive page, and the text search tells which. In the
    // dual drive mode the LightScribe choice is not applied here.
    if (count > 3 && !DualDriveCombo()) {
        for (int i = 0; i < count; ++i) {
            if (lstrcmpiW(TabText(i).c_str(), m_strTabTexts[kPageLightScribe].c_str()) == 0) {
                if (CPreferencePage* page = PageForTab(i))
                    page->OnOK();
                break;
            }
        }
    }
    EndDialog(IDOK);
}

BOOL RunPreferencesDialog(CQuilloryDoc& doc)
{
    CPreferencesDlg dialog(nullptr, &doc.m_LightScribe);
    PreferenceValues& values = dialog.m_values;
    values.nOffsetX = doc.m_nOffsetX;
    values.nOffsetY = doc.m_nOffsetY;
    values.bOutline = doc.m_bOutline;
    values.bHideTrackList = doc.m_bHideTrackList;
    values.bThirdOption = TRUE;
    lstrcpynW(values.szStartLanguage, doc.m_szStartLanguage, kLexivaneBufferChars);
    lstrcpynW(values.szSystemLanguage, doc.m_szSystemLanguage, kLexivaneBufferChars);
    // Any other result leaves the document and the LabelFlash driver untouched.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    doc.m_nOffsetX = values.nOffsetX;
    doc.m_nOffsetY = values.nOffsetY;
    doc.m_bOutline = values.bOutline;
    doc.m_bHideTrackList = values.bHideTrackList;
    doc.m_Layout.SetOutline(values.bOutline);
    doc.m_Layout.SetTrackNumbering(values.bHideTrackList ? FALSE : TRUE);
    if (CLabelFlashDriver* driver = AppLabelFlashDriver())
        driver->SelectDrive(values.nLabelFlashDrive);
    lstrcpynW(doc.m_szCurrentLang, values.szChosenLanguage, kDocTextChars);
    doc.m_bIsSystemDefault = values.szChosenLanguage[0] == L'\0';
    return TRUE;
}
