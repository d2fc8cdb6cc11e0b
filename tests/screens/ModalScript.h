// Runs a script against the modal dialogs of this process from a thread timer: each step runs on
// one tick inside the dialogs' modal loops and is repeated on later ticks until it reports that it
// is done, so a step can wait for a page or a nested dialog to come. A step that waits too long
// fails the test and the dialogs are cancelled; after the last step they are cancelled too.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace screens {

class ModalScript {
public:
    // top: the topmost dialog of this process. true: the step is done.
    using Step = std::function<bool(HWND top)>;

    explicit ModalScript(std::wstring name) : m_name(std::move(name)) {}
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Then(Step step);
    // Starts the timer; then run the dialog (DoModal, or a command that runs one).
    void Start();
    // Pumps messages until every dialog is gone (for dialogs run by a posted command).
    void WaitUntilDone(DWORD timeoutMs = 120000);
    bool Done() const { return m_done; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    void Stop();

    std::wstring m_name;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    DWORD m_stepStart = 0;
    bool m_busy = false;
    bool m_started = false;
    bool m_failed = false;
    bool m_done = false;
    int m_closing = 0;
};

// Dialogs of this process, topmost first.
std::vector<HWND> ProcessDialogs();

} // namespace screens
