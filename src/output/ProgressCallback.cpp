/*
 * Takes in the progress calls of a burn and answers polls from the same locked state. A progress
 * call stores the percentage, leaves the lock and posts a message, so a window can follow the
 * messages or ask the getters. Cancelling is a handshake: RequestCancel raises a flag, and the
 * next QueryAbort passes it on and marks it acknowledged. EstimateRemaining combines percentage,
 * start time and the server's own estimate. The object is reference counted and deletes itself on
 * the last Release.
 */
#include "output/ProgressCallback.h"

#include <ctime>

namespace {

// The history is emptied the first time the server's estimate is taken, once per run.
bool g_historyReset = false;

// Leaves the section on any return path, such as the early one in OnFinished.
class CLock {
public:
    explicit CLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CLock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION& m_section;
};

LONG Now()
{
    return static_cast<LONG>(std::time(nullptr));
}

} // namespace

// The count starts at 1, so the creator already holds a reference and gives it up with Release,
// not delete.
CProgressCallback::CProgressCallback(HWND progressWindow)
    : m_hProgressWnd(progressWindow), m_nEventMessage(EventMessage())
{
    InitializeCriticalSection(&m_lock);
}

CProgressCallback::~CProgressCallback()
{
    DeleteCriticalSection(&m_lock);
}

UINT CProgressCallback::EventMessage()
{
    static const UINT message = RegisterWindowMessageW(L"CProgressCallback::event");
    return message;
}

STDMETHODIMP CProgressCallback::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown)) {
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CProgressCallback::AddRef()
{
    return InterlockedIncrement(&m_refs);
}

STDMETHODIMP_(ULONG) CProgressCallback::Release()
{
    // The count is returned from this local copy, as the member is gone after the delete.
    const LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0)
        delete this;
    return refs;
}

int CProgressCallback::Percent(LONG done, LONG total)
{
    // A total of 0 from the server would divide by zero.
    if (total <= 0)
        return 0;
    // Multiplying as double avoids overflowing a LONG with large totals. The result is cut, not
    // rounded: 2 of 3 gives 66.
    return static_cast<int>(done * 100.0 / total);
}

void CProgressCallback::Post(WPARAM kind, LPARAM value) const
{
    if (m_hProgressWnd && IsWindow(m_hProgressWnd))
        PostMessageW(m_hProgressWnd, m_nEventMessage, kind, value);
}

STDMETHODIMP CProgressCallback::OnStageOneProgress(LONG done, LONG total)
{
    int percent;
    {
        CLock lock(m_lock);
        // Zero means the clock has not started, so only the first call sets it.
        if (m_nStartTime == 0)
            m_nStartTime = Now();
        m_nPercent = percent = Percent(done, total);
    }
    Post(kLsStageOne, percent);
    return S_OK;
}

STDMETHODIMP CProgressCallback::OnStageTwoProgress(LONG done, LONG total)
{
    int percent;
    {
        CLock lock(m_lock);
        // Stage two restarts the clock, so the time spent in stage one does not distort the
        // estimate.
        if (done == 0)
            m_nStartTime = Now();
        m_nPercent = percent = Percent(done, total);
    }
    Post(kLsStageTwo, percent);
    return S_OK;
}

STDMETHODIMP CProgressCallback::OnFinished(HRESULT result)
{
    {
        CLock lock(m_lock);
        // Only the first result counts; a repeated call neither changes it nor posts again.
        if (m_bFinished)
            return S_OK;
        m_hrResult = result;
        m_bFinished = TRUE;
    }
    Post(kLsFinished, result);
    return S_OK;
}

STDMETHODIMP CProgressCallback::QueryAbort(VARIANT_BOOL* abort)
{
    CLock lock(m_lock);
    const BOOL cancel = m_bCancelRequested;
    if (cancel)
        m_bCancelAcknowledged = TRUE;
    if (abort)
        *abort = cancel ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CProgressCallback::SetTimeEstimate(LONG seconds, VARIANT_BOOL* abort)
{
    {
        CLock lock(m_lock);
        m_nServerEstimate = seconds;
    }
    if (abort)
        *abort = VARIANT_FALSE;
    return S_OK;
}

void CProgressCallback::RequestCancel()
{
    CLock lock(m_lock);
    m_bCancelRequested = TRUE;
    // Cleared so that a new request waits for its own answer.
    m_bCancelAcknowledged = FALSE;
}

BOOL CProgressCallback::IsCancelAcknowledged() const
{
    CLock lock(m_lock);
    return m_bCancelAcknowledged;
}

BOOL CProgressCallback::IsFinished() const
{
    CLock lock(m_lock);
    return m_bFinished;
}

int CProgressCallback::GetPercent() const
{
    CLock lock(m_lock);
    return m_nPercent;
}

HRESULT CProgressCallback::GetResult() const
{
    CLock lock(m_lock);
    return m_hrResult;
}

LONG CProgressCallback::GetStartTime() const
{
    CLock lock(m_lock);
    return m_nStartTime;
}

int CProgressCallback::EstimateRemaining(LONG now)
{
    CLock lock(m_lock);
    const LONG elapsed = now - m_nStartTime;
    // percent / 100 rather than percent * 0.01: the latter makes 50 % a hair above one half.
    const double fraction = m_nPercent / 100.0;
    const bool measurable = m_nPercent > 0;
    double total;
    // Without a server estimate the total is extrapolated: 60 seconds at 20 percent give 300, so
    // 240 remain.
    if (m_nServerEstimate == -1) {
        if (!measurable)
            return -1;
        total = elapsed / fraction;
    } else if (m_nServerEstimate - elapsed > 0) {
        if (!g_historyReset) {
            m_history.clear();
            g_historyReset = true;
        }
        // The server's figure fades out as progress grows. With 600 estimated and 100 seconds gone
        // at 25 percent: 0.75 * 600 + 0.25 * 400 = 550, so 450 remain.
        total = measurable ? (1.0 - fraction) * m_nServerEstimate + fraction * (elapsed / fraction)
                           : static_cast<double>(m_nServerEstimate);
    } else {
        // The server's time is used up, so the measured pace alone decides.
        if (!measurable)
            return -1;
        total = elapsed / fraction;
    }
    const int remaining = static_cast<int>(total) - elapsed;
    // At most two values are kept, so the result is the mean of this one and the one before: 450
    // and 440 give 445.
    if (m_history.size() >= 2)
        m_history.pop_front();
    m_history.push_back(remaining);
    long long sum = 0;
    for (int value : m_history)
        sum += value;
    if (sum == 0)
        return remaining;
    return static_cast<int>(sum / static_cast<long long>(m_history.size()));
}
