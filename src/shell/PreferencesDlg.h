// The preferences dialog (template 262): a tab control over up to five pages, the last two only
// when the machine has a LightScribe drive or LabelFlash drives. The main frame seeds its values
// from the document and takes them back after OK.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "shell/PreferencesPages.h"
#include "uikit/KWTDialog.h"

class CLightScribeManager;
class CQuilloryDoc;

class CPreferencesDlg : public CKWTDialog {
    DECLARE_DYNAMIC(CPreferencesDlg)
public:
    // The pages, in the order of their tab texts.
    enum PageKind { kPageOffset, kPageOptions, kPageLanguage, kPageLightScribe, kPageLabelFlash, kPageKinds };

    CPreferencesDlg(CWnd* parent, CLightScribeManager* manager);
    ~CPreferencesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    PreferenceValues m_values;

    CPreferencePage* GetPage(PageKind kind) const { return m_pages[kind]; }
    // The page shown for a tab, found by the tab's text (the last two tabs may be missing).
    CPreferencePage* PageForTab(int tab) const;
    int GetCurrentTab() const { return m_nCurrentTab; }

protected:
    void OnTabChanged(NMHDR* header, LRESULT* result);
    bool OnShowWindow(WPARAM wp, LPARAM lp, LRESULT& result);
    void AddPage(PageKind kind);
    // Over the tab control's display area, its rectangle taken with the factors.
    void PlacePages(double xFactor, double yFactor);
    std::wstring TabText(int tab) const;

    CLightScribeManager* m_pManager;
    CDialog m_wndPlain;
    CPrintOffsetPage m_pageOffset;
    COptionsPage m_pageOptions;
    CLanguagePage m_pageLanguage;
    CLightScribeDrivePage m_pageLightScribe;
    CDriveInfoPage m_pageLabelFlash;
    CPreferencePage* m_pages[kPageKinds];
    std::wstring m_strTabTexts[kPageKinds];
    // The created pages in tab order; the plain child dialog in the last entry.
    HWND m_hPages[kPageKinds + 1] = {};
    int m_nPageCount = 0;
    int m_nCurrentTab = 0;

    DECLARE_MESSAGE_MAP()
};

// The Options command: the dialog seeded from the document; after OK the document, its label
// layout and the application's LabelFlash driver take the results. TRUE after OK.
BOOL RunPreferencesDialog(CQuilloryDoc& doc);
