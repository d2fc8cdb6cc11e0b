/*
 * Gives the document tests a message box caption that holds the process id, and a helper thread
 * that finds a box by that caption and clicks one button on it. The constructor starts the thread,
 * and Seen or the destructor joins it.
 */
#include "DocTestSupport.h"

#include <gtest/gtest.h>

#include "base/SystemHelpers.h"
#include "support/TestProcess.h"

namespace {

// The settings key kept for the user, and this program's message box caption set before any test.
class DocumentTestEnvironment : public qytest::SettingsKeyKeeper {
public:
    void SetUp() override
    {
        qytest::SettingsKeyKeeper::SetUp();
        SetMessageBoxCaption(TestBoxCaption().c_str());
    }
};

testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new DocumentTestEnvironment);

} // namespace

const std::wstring& TestBoxCaption()
{
    static const std::wstring caption = L"Quillory document test " + std::to_wstring(GetCurrentProcessId());
    return caption;
}

CBoxAnswerer::CBoxAnswerer(int button, DWORD timeoutMs)
{
    SetMessageBoxCaption(TestBoxCaption().c_str());
    m_thread = std::thread([this, button, timeoutMs] {
        qytest::WindowQuery query;
        query.title = TestBoxCaption();
        query.className = L"#32770";
        query.processId = GetCurrentProcessId();
        HWND box = qytest::WaitForWindow(query, timeoutMs);
        // A timeout leaves m_seen false, which is how a test proves that no box came.
        if (!box)
            return;
        m_seen = true;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
}

CBoxAnswerer::~CBoxAnswerer()
{
    if (!m_joined)
        m_thread.join();
}

bool CBoxAnswerer::Seen()
{
    // The join must come before m_seen is read, since the thread sets it without a lock; m_joined
    // allows repeated calls.
    if (!m_joined) {
        m_thread.join();
        m_joined = true;
    }
    return m_seen;
}
