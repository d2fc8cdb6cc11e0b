// The main frame: the program's one top-level window and the host of the four-step wizard, with
// the command bars, the task panel on the left and the current step on the right.
#pragma once
#include "base/Scoped.h"
#include "framework/CommandBars.h"
#include "shell/StepTaskPanel.h"
#include "shell/WizardStep.h"
#include "uikit/KWTFrameWnd.h"

#include <string>

constexpr UINT WM_GOTO_STEP = WM_USER + 769;
constexpr UINT WM_SHUTDOWN_REFUSED = WM_USER + 256;
constexpr UINT WM_STEP_UPDATE = WM_USER + 768;
constexpr UINT WM_DRIVE_CHANGED = WM_USER + 770;
// From the command bars: may the bar be customised.
constexpr UINT WM_COMMANDBARS_QUERY = WM_USER + 303;
// wParam of a WM_COPYDATA that carries a folder of downloaded backgrounds.
constexpr WPARAM kCopyDataBackgroundFolder = 0x501;
constexpr int kWizardStepCount = 4;

constexpr UINT ID_OPTIONS = 10010;
constexpr UINT ID_HELP_CONTENTS = 10011;
constexpr UINT ID_UPGRADE = 10012;

class CQuilloryMainFrm : public CKWTFrameWnd {
    DECLARE_DYNCREATE(CQuilloryMainFrm)
    static inline const CRuntimeClass* const* s_pStepViewOverride = nullptr;

public:
    CQuilloryMainFrm();
    ~CQuilloryMainFrm() override;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL OnCreateClient(const CREATESTRUCTW* cs, CCreateContext* context) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

    // index 0 to 3.
    void SwitchToStep(int index);
    void SwitchToStepById(int stepId);
    // 0: the current view reloads from the document; otherwise it stores into it.
    void SyncCurrentStep(int flag);
    void RefreshCurrentStep();
    void SetInitialPlacement(int showCommand);
    HRESULT SetPrintButtonImage(int kind);
    void SetPrintEnabled(BOOL) {}
    BOOL OfferLightScribeUpdate();
    void RecheckBurnerDrive();

    int GetCurrentStep() const { return m_nCurrentStep; }
    CWizardStep* GetStep(int index) const
    {
        return index >= 0 && index < kWizardStepCount ? m_pSteps[index] : nullptr;
    }
    CStepTaskPanel& GetTaskPanel() { return m_wndTaskPanel; }
    CMainSplitterWnd& GetSplitter() { return m_wndSplitter; }
    CToolBar* GetToolBar() const { return m_pToolBar; }
    CCommandBars& GetCommandBars() { return m_commandBars; }
    BOOL IsResetPending() const { return m_bResetOnEnter; }
    // Views for the four steps of frames made from now on (null: the program's own), so the
    // wizard can be driven without what the real views need.
    static void OverrideStepViews(const CRuntimeClass* const* classes) { s_pStepViewOverride = classes; }
    SIZE GetMinTrackSize() const { return m_sizeMinTrack; }

protected:
    int OnCreate(const CREATESTRUCTW* cs) override;
    void OnClose() override;
    bool OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnQueryEndSession(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEndSession(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSizing(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDeviceChange(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnPowerBroadcast(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCopyData(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnOpenHandedOver(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnGotoStep(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnShutdownRefused(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCommandBarsQuery(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnTaskPanelNotify(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnIdleUpdate(WPARAM wp, LPARAM lp, LRESULT& result);
    void OnBack();
    void OnNext();
    void OnOptions();
    void OnHelp();
    void OnUpgrade();
    void OnUpdateAlwaysEnabled(CCmdUI* ui);
    void OnUpdateUpgrade(CCmdUI* ui);

    int UsableMinHeight() const;
    bool IsLargeDisplay() const;
    // The tool bar's pictures: the commands', and the about button's logo of that width.
    void LoadToolBarPictures(int aboutWidth);
    // Asks a burning-related question (Yes/No, second default); TRUE for No.
    BOOL RefusedWhileBurning(UINT stringId, WPARAM refusedCode);

    CCommandBars m_commandBars;
    CToolBar* m_pToolBar = nullptr;
    CScopedBitmap m_bmpOemLogo;
    CMainSplitterWnd m_wndSplitter;
    CStepTaskPanel m_wndTaskPanel;
    CTaskPanelGroup* m_pStepGroup = nullptr;
    HIMAGELIST m_hTaskImages = nullptr;
    int m_nCurrentStep = 0;
    CWizardStep* m_pSteps[kWizardStepCount] = {};
    WINDOWPLACEMENT m_placement = {};
    SIZE m_sizeMinTrack = {806, 600};
    SIZE m_sizeDesign = {806, 600};
    BOOL m_bResetOnEnter = FALSE;
    std::wstring m_strHandedOver; // a file to open once the sender's call has returned

    DECLARE_MESSAGE_MAP()
};
