// The four pages of the LabelFlash burn wizard.
#pragma once
#include <windows.h>

#include <ctime>

#include "output/BurnWizardDialog.h"
#include "output/LabelFlashDriver.h"

class CBurnInfoPage : public CBurnPage {
    DECLARE_DYNAMIC(CBurnInfoPage)
public:
    explicit CBurnInfoPage(CBurnWizardDialog* owner);
    BOOL OnInitDialog() override;
};

class CBurnOptionsPage : public CBurnPage {
    DECLARE_DYNAMIC(CBurnOptionsPage)
public:
    explicit CBurnOptionsPage(CBurnWizardDialog* owner);
    BOOL OnInitDialog() override;
    BOOL OnActivate() override;
    BOOL OnLeave() override;
    BOOL OnPreview() override;

    // The radii of the two edits, clamped against the driver's range.
    void ReadRadii(double* inner, double* outer) const;
    // The up-down position limited to 1 to 100.
    int ReadLevel() const;

protected:
    void OnRadiusKillFocus();
    void OnLevelKillFocus();
    void WriteRadii(double inner, double outer) const;

    DECLARE_MESSAGE_MAP()
};

class CBurnProgressPage;

// Progress of the burn, called on the worker thread.
class CBurnProgressSink : public CLabelFlashProgressSink {
public:
    explicit CBurnProgressSink(CBurnProgressPage* page) : m_pPage(page) {}
    BOOL OnProgress(float percent, int state) override;
    void OnDone(HRESULT result) override;

    // Starts a new estimate.
    void Reset();
    bool HasReportedEnd() const { return m_bDone; }
    // The clock the estimate reads; clock() unless a test gives another.
    clock_t (*m_pfnClock)() = &clock;

private:
    CBurnProgressPage* m_pPage;
    float m_fFirstPercent = 0.0f;
    clock_t m_firstClock = 0;
    volatile bool m_bDone = false;
};

class CBurnProgressPage : public CBurnPage {
    DECLARE_DYNAMIC(CBurnProgressPage)
public:
    explicit CBurnProgressPage(CBurnWizardDialog* owner);
    ~CBurnProgressPage() override;

    BOOL OnInitDialog() override;
    // Starts the burn.
    BOOL OnActivate() override;
    // Waits for the worker's last steps after its end report.
    BOOL OnLeave() override;
    BOOL OnQueryCancel() override { return !m_bRunning; }

    // Progress bar and percentage text; more than 1 second remaining adds the time.
    void ShowProgress(double percent, double remainingSeconds) const;

    HRESULT GetResult() const { return m_hrResult; }
    BOOL IsRunning() const { return m_bRunning; }
    CBurnProgressSink& GetSink() { return m_sink; }

protected:
    friend class CBurnProgressSink;
    // FALSE when the worker thread could not be made.
    BOOL StartBurn();
    static DWORD WINAPI BurnThread(void* param);
    // Waits for the worker to end, answering the messages it sends meanwhile.
    void WaitForWorker();
    bool OnDestroyMsg(WPARAM wp, LPARAM lp, LRESULT& result);

    volatile BOOL m_bRunning = FALSE;
    volatile HRESULT m_hrResult = E_NOTIMPL;
    BOOL m_bScreenSaverActive = FALSE;
    CBurnProgressSink m_sink{this};
    HANDLE m_hThread = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CBurnResultPage : public CBurnPage {
    DECLARE_DYNAMIC(CBurnResultPage)
public:
    explicit CBurnResultPage(CBurnWizardDialog* owner);
    BOOL OnActivate() override;

    // The result text for a burn's outcome.
    static std::wstring ResultText(HRESULT result);
};
