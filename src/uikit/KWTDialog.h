// The base of the program's dialogs: with "EnableKWFrame" set, its own caption, frame and
// caption buttons drawn from skin bitmaps; always per-dialog scale factors and a rescale of
// itself and all its descendants when it is shown.
#pragma once
#include "framework/Dialog.h"
#include "uikit/DialogScaling.h"
#include "uikit/SkinFrame.h"

class CKWTDialog : public CDialog {
    DECLARE_DYNAMIC(CKWTDialog)
public:
    explicit CKWTDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CKWTDialog(const wchar_t* templateName, CWnd* parent = nullptr);
    ~CKWTDialog() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}

    // Either pointer may be null.
    void GetScaleFactors(double* xFactor, double* yFactor) const { m_scaling.GetScaleFactors(xFactor, yFactor); }
    // 25 for SM_CYCAPTION, 6 for SM_CXFRAME, 5 for SM_CYFRAME, else the system's value.
    static int GetSystemMetrics(int index);

    BOOL IsSkinOn() const { return m_bSkinOn; }
    const CSkinFrame& GetSkin() const { return m_skin; }
    const CDialogScaling& GetScaling() const { return m_scaling; }

protected:
    // The skin's part of the initialisation (only with the skin on).
    void InitSkin();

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
    bool OnShowWindow(WPARAM wp, LPARAM lp, LRESULT& result);

    BOOL m_bSkinOn = FALSE;
    CSkinFrame m_skin{SkinWindowKind::Dialog};
    CDialogScaling m_scaling;

    DECLARE_MESSAGE_MAP()
};

// Shared by the skinned windows: the maximised size from the desktop work area.
void SkinGetMinMaxInfo(MINMAXINFO* info);
