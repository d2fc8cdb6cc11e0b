// A property sheet with the skinned caption (close button only) and frame when "EnableKWFrame"
// is set. Built over the system's property sheet: its window is routed through this object from
// the sheet's initialisation on.
#pragma once
#include "framework/Wnd.h"
#include "uikit/SkinFrame.h"

#include <prsht.h>

#include <string>
#include <vector>

class CKWTPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CKWTPropertySheet)
public:
    CKWTPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CKWTPropertySheet() override;

    // Pages from dialog templates of the resource module, with their dialog procedure.
    void AddPage(UINT templateId, DLGPROC procedure = nullptr, LPARAM param = 0);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

    INT_PTR DoModal();
    // Modeless.
    BOOL Create(CWnd* parent = nullptr);

    static int GetSystemMetrics(int index);
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    BOOL IsSkinOn() const { return m_bSkinOn; }
    const CSkinFrame& GetSkin() const { return m_skin; }

protected:
    // The sheet window exists: link it and make the skin.
    virtual void OnSheetInitialised();
    INT_PTR Run(BOOL modeless);
    static int CALLBACK SheetCallback(HWND wnd, UINT message, LPARAM lp);

    bool OnNcPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcCalcSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcHitTest(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcMouseMove(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcLButtonDblClk(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnNcActivate(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSetText(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result);

    BOOL m_bSkinOn = FALSE;
    CSkinFrame m_skin{SkinWindowKind::Sheet};
    UINT m_nCaptionId;
    CWnd* m_pParent;
    UINT m_nFirstPage;
    std::wstring m_strCaption;
    std::vector<PROPSHEETPAGEW> m_pages;

    DECLARE_MESSAGE_MAP()
};
