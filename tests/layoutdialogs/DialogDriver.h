// Drives a modal dialog from a thread timer of the test's own thread: each step runs on one tick
// inside the dialog's modal loop, so the steps can use gtest's checks and the dialog handles what
// a step posted before the next one. A dialog still open after the last step is cancelled.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace layouttest {

using DialogStep = std::function<void(HWND dialog)>;

class DialogDriver {
public:
    // title: the dialog's caption; empty for any dialog of this process.
    explicit DialogDriver(std::wstring title = L"") : m_title(std::move(title)) {}
    ~DialogDriver();
    DialogDriver& Then(DialogStep step);
    // Starts the timer; run the dialog's DoModal right after.
    void Start();
    bool SawDialog() const { return m_found; }
    size_t StepsRun() const { return m_next; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
    void Tick();
    HWND FindDialog() const;

    std::wstring m_title;
    std::vector<DialogStep> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    HWND m_dialog = nullptr;
    bool m_found = false;
    int m_idleTicks = 0;
    bool m_busy = false;
};

// Messages a user's actions produce, sent straight to the control.
void ClickControl(HWND control, int x, int y);
void DoubleClickControl(HWND control, int x, int y);
void PressKey(HWND control, UINT key);

} // namespace layouttest
