// The main frame: the program's one top-level window. For now a plain frame that shows the
// wizard's step in its title and takes file hand-overs from later starts.
#pragma once
#include "framework/FrameWnd.h"

#include <string>

constexpr UINT WM_GOTO_STEP = WM_USER + 769;
constexpr UINT WM_SHUTDOWN_REFUSED = WM_USER + 256;
// wParam of a WM_COPYDATA that carries a folder of downloaded backgrounds.
constexpr WPARAM kCopyDataBackgroundFolder = 0x501;

class CQuilloryMainFrm : public CFrameWnd {
    DECLARE_DYNCREATE(CQuilloryMainFrm)
public:
    CQuilloryMainFrm();

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;

    // index 0 to 3.
    void SwitchToStep(int index);
    void SyncCurrentStep(int flag);
    void RefreshCurrentStep();
    void SetInitialPlacement(int showCommand);
    int GetCurrentStep() const { return m_nCurrentStep; }

protected:
    int OnCreate(const CREATESTRUCTW* cs) override;
    bool OnGotoStep(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnShutdownRefused(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCopyData(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnOpenHandedOver(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result);

    int m_nCurrentStep = 0;
    SIZE m_sizeDesign = {806, 600};
    SIZE m_sizeMinTrack = {806, 600};
    std::wstring m_strHandedOver; // a file to open once the sender's call has returned

    DECLARE_MESSAGE_MAP()
};
