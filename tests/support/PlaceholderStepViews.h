// Stand-ins for the four step views until the real ones arrive: each shows its step's title
// and passes Back and Next from its bottom bar on to the main window.
#pragma once
#include "shell/BaseStepView.h"

constexpr int IDC_STEP_TITLE = 1000;

class CPlaceholderStepView : public CBaseStepView {
    DECLARE_DYNAMIC(CPlaceholderStepView)
public:
    explicit CPlaceholderStepView(int stepId) : CBaseStepView(0), m_nStepId(stepId) {}

    BOOL OnInitDialog() override;
    int OnEnterStep(int stepId) override;
    int OnLeaveStep(int flag) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    int GetStepId() const { return m_nStepId; }
    int m_nEnterCount = 0;
    int m_nLeaveCount = 0;
    // What leaving the step answers; a negative answer keeps the wizard on the step.
    int m_nLeaveAnswer = 0;
    // Leaves of all stand-in views, which outlive none of them.
    static int s_nLeaveTotal;

protected:
    int m_nStepId;
    HWND m_hTitle = nullptr;
};

class CChooseKindStepView : public CPlaceholderStepView {
    DECLARE_DYNCREATE(CChooseKindStepView)
public:
    CChooseKindStepView() : CPlaceholderStepView(1001) {}
};

class CTrackStepView : public CPlaceholderStepView {
    DECLARE_DYNCREATE(CTrackStepView)
public:
    CTrackStepView() : CPlaceholderStepView(1002) {}
};

class CLayoutStepView : public CPlaceholderStepView {
    DECLARE_DYNCREATE(CLayoutStepView)
public:
    CLayoutStepView() : CPlaceholderStepView(1003) {}
};

class CPrintStepView : public CPlaceholderStepView {
    DECLARE_DYNCREATE(CPrintStepView)
public:
    CPrintStepView() : CPlaceholderStepView(1004) {}
};
