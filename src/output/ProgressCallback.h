// The program's callback of a LightScribe burn: called on the print manager's threads, it keeps
// the progress under one lock and posts each event to the progress window.
#pragma once
#include <windows.h>

#include <deque>

#include "interfaces/LightScribeInterfaces.h"

// wParam of the registered message "CProgressCallback::event".
enum LsProgressKind { kLsStageOne = 0, kLsStageTwo = 1, kLsFinished = 2 };

class CProgressCallback : public ILabelBurnEvents {
public:
    explicit CProgressCallback(HWND progressWindow);
    CProgressCallback(const CProgressCallback&) = delete;
    CProgressCallback& operator=(const CProgressCallback&) = delete;

    // The registered message number of "CProgressCallback::event".
    static UINT EventMessage();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP OnStageOneProgress(LONG done, LONG total) override;
    STDMETHODIMP OnStageTwoProgress(LONG done, LONG total) override;
    STDMETHODIMP OnFinished(HRESULT result) override;
    STDMETHODIMP QueryAbort(VARIANT_BOOL* abort) override;
    STDMETHODIMP SetTimeEstimate(LONG seconds, VARIANT_BOOL* abort) override;

    // Sets cancel requested and clears cancel acknowledged.
    void RequestCancel();
    BOOL IsCancelAcknowledged() const;
    BOOL IsFinished() const;
    int GetPercent() const;
    HRESULT GetResult() const;
    LONG GetStartTime() const;
    // Remaining seconds at time now (seconds since 1970), or -1 when none can be made yet.
    int EstimateRemaining(LONG now);

private:
    virtual ~CProgressCallback();
    void Post(WPARAM kind, LPARAM value) const;
    static int Percent(LONG done, LONG total);

    LONG m_refs = 1;
    HWND m_hProgressWnd;
    UINT m_nEventMessage;
    BOOL m_bCancelRequested = FALSE;
    BOOL m_bCancelAcknowledged = FALSE;
    BOOL m_bFinished = FALSE;
    int m_nPercent = 0;
    HRESULT m_hrResult = S_OK;
    LONG m_nStartTime = 0;
    LONG m_nServerEstimate = -1;
    std::deque<int> m_history;
    mutable CRITICAL_SECTION m_lock;
};
