#include "ModalScript.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace screens {

namespace {

ModalScript* g_script = nullptr;
constexpr UINT kTickMs = 50;
constexpr DWORD kStepTimeoutMs = 30000;

} // namespace

std::vector<HWND> ProcessDialogs()
{
    qytest::WindowQuery query;
    query.className = L"#32770";
    query.processId = GetCurrentProcessId();
    std::vector<HWND> dialogs = qytest::FindTopWindows(query);
    // The one the user can act on first: an owner stays disabled under its modal dialog, whatever
    // the stacking says.
    std::stable_partition(dialogs.begin(), dialogs.end(), [](HWND w) { return IsWindowEnabled(w) != FALSE; });
    return dialogs;
}

ModalScript::~ModalScript()
{
    Stop();
}

ModalScript& ModalScript::Then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

void ModalScript::Start()
{
    g_script = this;
    m_stepStart = GetTickCount();
    m_timer = SetTimer(nullptr, 0, kTickMs, &ModalScript::OnTimer);
}

void ModalScript::Stop()
{
    if (m_timer)
        KillTimer(nullptr, m_timer);
    m_timer = 0;
    if (g_script == this)
        g_script = nullptr;
    m_done = true;
}

void CALLBACK ModalScript::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_script)
        g_script->Tick();
}

void ModalScript::Tick()
{
    if (m_busy)
        return;  // a step that pumps messages is still running
    const std::vector<HWND> dialogs = ProcessDialogs();
    if (m_next >= m_steps.size() || m_failed) {
        // Every step ran (or one gave up): close what is still open, the topmost first.
        if (dialogs.empty()) {
            Stop();
            return;
        }
        if (++m_closing % 10 == 1)
            PostMessageW(dialogs.front(), WM_COMMAND, IDCANCEL, 0);
        if (m_closing > 300) {
            // Never leave the test inside a modal loop nobody answers.
            ADD_FAILURE() << qytest::ToUtf8(m_name) << ": a dialog does not close";
            for (HWND dialog : dialogs)
                EndDialog(dialog, IDCANCEL);
            Stop();
        }
        return;
    }
    if (dialogs.empty()) {
        if (!m_started && GetTickCount() - m_stepStart < kStepTimeoutMs)
            return;  // the first dialog is still to come
        if (m_started || GetTickCount() - m_stepStart >= kStepTimeoutMs) {
            if (!m_started)
                ADD_FAILURE() << qytest::ToUtf8(m_name) << ": no dialog came";
            else
                ADD_FAILURE() << qytest::ToUtf8(m_name) << ": the dialog closed before step " << m_next + 1;
            Stop();
        }
        return;
    }
    if (!m_started) {
        m_started = true;
        m_stepStart = GetTickCount();
    }
    m_busy = true;
    const bool done = m_steps[m_next](dialogs.front());
    m_busy = false;
    if (done) {
        ++m_next;
        m_stepStart = GetTickCount();
    } else if (GetTickCount() - m_stepStart > kStepTimeoutMs) {
        ADD_FAILURE() << qytest::ToUtf8(m_name) << ": step " << m_next + 1 << " waited in vain";
        m_failed = true;
    }
}

void ModalScript::WaitUntilDone(DWORD timeoutMs)
{
    qytest::WaitUntil([&] { return m_done; }, timeoutMs);
    if (!m_done) {
        ADD_FAILURE() << qytest::ToUtf8(m_name) << ": the script did not end";
        Stop();
    }
}

} // namespace screens
