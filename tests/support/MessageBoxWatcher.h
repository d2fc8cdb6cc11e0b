// Closes this process's message boxes as they appear, on a thread of its own, and keeps their
// texts (other test programs share the desktop: their boxes are left alone).
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace qytest {

class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
    // The texts so far, after waiting up to waitMs for the first box; watching ends.
    std::vector<std::wstring> Texts(DWORD waitMs = 3000);
    // Milliseconds from the watcher's birth until the first box was seen; 0 when none came.
    DWORD FirstBoxAfter() const { return m_firstAt.load(); }

private:
    void Stop();
    void Run();
    DWORD m_born;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_count{0};
    std::atomic<DWORD> m_firstAt{0};
    std::vector<std::wstring> m_texts;
    std::thread m_thread;
};

} // namespace qytest
