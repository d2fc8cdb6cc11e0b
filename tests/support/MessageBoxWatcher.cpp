/*
 * Polls on its own thread for a dialog window of this process, stores its text and posts IDOK to
 * it. Texts waits for a first box, then ends the thread.
 */
#include "support/MessageBoxWatcher.h"

#include <algorithm>

#include "support/TestProcess.h"

namespace qytest {

MessageBoxWatcher::MessageBoxWatcher() : m_born(GetTickCount()), m_thread([this] { Run(); }) {}

MessageBoxWatcher::~MessageBoxWatcher()
{
    Stop();
}

void MessageBoxWatcher::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<std::wstring> MessageBoxWatcher::Texts(DWORD waitMs)
{
    WaitUntil([this] { return m_count.load() > 0; }, waitMs);
    // Run fills m_texts without a lock, so the thread must have ended before the copy.
    Stop();
    return m_texts;
}

void MessageBoxWatcher::Run()
{
    while (!m_stop) {
        WindowQuery query;
        query.className = L"#32770";
        query.processId = GetCurrentProcessId();
        const std::vector<HWND> boxes = FindTopWindows(query);
        if (!boxes.empty()) {
            HWND box = boxes.front();
            if (m_firstAt == 0)
                m_firstAt = std::max<DWORD>(1, GetTickCount() - m_born);
            wchar_t text[2048] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 2048);
            m_texts.push_back(text);
            ++m_count;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // Without this wait the next round could find the same box and store its text twice.
            WaitUntil([box] { return !IsWindow(box); }, 3000, 5);
        }
        Sleep(5);
    }
}

} // namespace qytest
