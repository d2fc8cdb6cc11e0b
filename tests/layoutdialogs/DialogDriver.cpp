/*
 * Runs queued steps on a modal dialog from a thread timer, whose ticks arrive through the message
 * loop of DoModal. Tick first searches for the dialog, then runs one step, and once the steps are
 * used up counts ticks until it cancels the dialog. The timer callback carries no object, so
 * g_driver names the driver started last and one driver can be active at a time.
 */
#include "DialogDriver.h"

#include "support/TestProcess.h"

namespace layouttest {

namespace {

DialogDriver* g_driver = nullptr;
constexpr UINT kTickMs = 60;
constexpr int kGiveUpTicks = 150; // about 9 s without a dialog, or with one left open

} // namespace

DialogDriver::~DialogDriver()
{
    if (m_timer)
        KillTimer(nullptr, m_timer);
    if (g_driver == this)
        g_driver = nullptr;
}

DialogDriver& DialogDriver::Then(DialogStep step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

void DialogDriver::Start()
{
    g_driver = this;
    m_timer = SetTimer(nullptr, 0, kTickMs, &DialogDriver::OnTimer);
}

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_driver)
        g_driver->Tick();
}

HWND DialogDriver::FindDialog() const
{
    qytest::WindowQuery query;
    query.className = L"#32770";
    query.processId = GetCurrentProcessId();
    query.title = m_title;
    const std::vector<HWND> found = qytest::FindTopWindows(query);
    return found.empty() ? nullptr : found.front();
}

void DialogDriver::Tick()
{
    // A closed dialog is searched for again, so remaining steps can go on with the next one that
    // matches.
    if (!m_dialog || !IsWindow(m_dialog)) {
        m_dialog = FindDialog();
        if (!m_dialog) {
            if (++m_idleTicks > kGiveUpTicks) {
                KillTimer(nullptr, m_timer);
                m_timer = 0;
            }
            return;
        }
        m_found = true;
    }
    if (m_next < m_steps.size()) {
        if (m_busy)
            return; // a step that pumps messages must not start the next one
        m_busy = true;
        // m_next moves on before the step runs, so StepsRun also counts a step still in progress.
        DialogStep step = m_steps[m_next++];
        step(m_dialog);
        m_busy = false;
        return;
    }
    // Every step ran and the dialog is still open: do not leave the test hanging.
    if (++m_idleTicks > kGiveUpTicks / 3)
        PostMessageW(m_dialog, WM_COMMAND, IDCANCEL, 0);
}

void ClickControl(HWND control, int x, int y)
{
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void DoubleClickControl(HWND control, int x, int y)
{
    ClickControl(control, x, y);
    SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PressKey(HWND control, UINT key)
{
    SendMessageW(control, WM_KEYDOWN, key, 1);
    // The top two bits mark a key that was down and is now released; the low word is a repeat
    // count of 1.
    SendMessageW(control, WM_KEYUP, key, 0xC0000001);
}

} // namespace layouttest
