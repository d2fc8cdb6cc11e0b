/*
 * Runs a modal burn wizard on the test's thread while a second thread operates it through window
 * messages. RunWizard starts that thread and then blocks in DoModal; the script waits for pages
 * and boxes by polling, and its checks collect notes in failures. Finish follows the script even
 * when it gave up early, because DoModal returns only once the dialog has closed. The notes are
 * read after the join, so the list needs no lock.
 */
#include "lfwizard/WizardFixture.h"

#include <windows.h>

#include <commctrl.h>

#include <thread>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"

namespace lfwizard {

// The [Drive1] section has to stay last: extra is appended as it is, and its lines belong to
// whichever section is open at that point.
std::string DriveSettings(const std::string& extra, DWORD burnMilliseconds)
{
    return "[Zarn]\r\n"
           "BurnMilliseconds=" +
           std::to_string(burnMilliseconds) +
           "\r\n"
           "BurnFolder=burnt\r\n"
           "[Drive1]\r\n"
           "Letter=E\r\n"
           "Vendor=VANTOREL\r\n"
           "Product=LF-DVD RW 2000\r\n"
           "Revision=1.05\r\n"
           "Speeds=1200,2000,1600\r\n"
           "InnerRadius=25.0\r\n"
           "OuterRadius=58.0\r\n" +
           extra;
}

bool WizardScript::WaitForPage(int index, DWORD timeoutMs)
{
    const bool reached = qytest::WaitUntil([&] { return CurrentPage() == index; }, timeoutMs);
    // The current page is asked for again after the wait, so the note names the page on which the
    // wizard got stuck.
    return Check(reached, "page " + std::to_string(index) + " is shown (now " + std::to_string(CurrentPage()) + ")");
}

HWND WizardScript::PageItem(int page, int id) const
{
    CBurnPage* p = m_wizard.GetPage(page);
    return p ? GetDlgItem(p->m_hWnd, id) : nullptr;
}

std::wstring WizardScript::Text(int id) const
{
    return qytest::WindowText(GetDlgItem(Wizard(), id));
}

std::wstring WizardScript::PageText(int page, int id) const
{
    return qytest::WindowText(PageItem(page, id));
}

void WizardScript::SetPageText(int page, int id, const wchar_t* text)
{
    SetWindowTextW(PageItem(page, id), text);
}

void WizardScript::LeaveEdit(int page, int id)
{
    CBurnPage* p = m_wizard.GetPage(page);
    if (p)
        SendMessageW(p->m_hWnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(PageItem(page, id)));
}

bool WizardScript::IsShown(int id) const
{
    return IsWindowVisible(GetDlgItem(Wizard(), id)) != FALSE;
}

void WizardScript::Click(int id)
{
    PostMessageW(Wizard(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Wizard(), id)));
}

LRESULT WizardScript::Send(UINT message, WPARAM wp, LPARAM lp)
{
    return SendMessageW(Wizard(), message, wp, lp);
}

// Message boxes share the dialog class #32770 with the wizard, so the wizard is told apart by its
// handle. With several boxes open, the last one listed is returned; null after the timeout, with a
// note.
HWND WizardScript::WaitForBox(DWORD timeoutMs)
{
    HWND found = nullptr;
    qytest::WaitUntil(
        [&] {
            qytest::WindowQuery query;
            query.className = L"#32770";
            query.processId = GetCurrentProcessId();
            for (HWND window : qytest::FindTopWindows(query))
                if (window != Wizard())
                    found = window;
            return found != nullptr;
        },
        timeoutMs);
    Check(found != nullptr, "a box opens");
    return found;
}

std::wstring WizardScript::BoxText(HWND box)
{
    HWND text = GetDlgItem(box, 0xFFFF); // a message box's text
    if (!text)
        text = GetDlgItem(box, 1057); // the error-message dialog's
    return qytest::WindowText(text);
}

bool WizardScript::Answer(HWND box, int id)
{
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    return Check(qytest::WaitForWindowGone(box, 10000), "the box closes");
}

bool WizardScript::Check(bool condition, const std::string& what)
{
    if (!condition)
        failures.push_back(what);
    return condition;
}

bool WizardScript::CheckText(const std::wstring& actual, const std::wstring& expected, const std::string& what)
{
    return Check(actual == expected, what + ": \"" + qytest::ToUtf8(actual) + "\", expected \"" +
                                         qytest::ToUtf8(expected) + "\"");
}

void WizardScript::Finish()
{
    // Up to 100 rounds of 300 ms, about 30 seconds. One round may not be enough: a running burn is
    // cancelled first, and a later IDOK closes the wizard from its result page.
    for (int round = 0; round < 100; ++round) {
        HWND wizard = Wizard();
        if (!wizard || !IsWindow(wizard))
            return;
        qytest::WindowQuery query;
        query.className = L"#32770";
        query.processId = GetCurrentProcessId();
        for (HWND window : qytest::FindTopWindows(query))
            if (window != wizard)
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        // On the progress page this cancels the burn, elsewhere it closes the wizard.
        PostMessageW(wizard, WM_COMMAND, IDOK, 0);
        Sleep(300);
    }
    failures.push_back("the wizard did not close");
}

void WizardTest::SetUp()
{
    // The module handle of null is the test program itself, so strings and dialogs are loaded from
    // its own resources.
    SetResourceHandle(GetModuleHandleW(nullptr));
    SetResourceModule(GetModuleHandleW(nullptr));
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
}

INT_PTR WizardTest::RunWizard(CBurnWizardDialog& wizard, const std::function<void(WizardScript&)>& script)
{
    WizardScript driving(wizard);
    // The lambda refers to locals of this function, so the thread must be joined before they go
    // out of scope.
    std::thread thread([&] {
        // The window does not exist until DoModal below has created it, so the thread waits for it
        // before sending anything.
        const bool shown = qytest::WaitUntil([&] { return wizard.m_hWnd && IsWindowVisible(wizard.m_hWnd); }, 10000);
        if (driving.Check(shown, "the wizard appears"))
            script(driving);
        driving.Finish();
    });
    const INT_PTR answer = wizard.DoModal();
    thread.join();
    // Reported on the test's own thread, after the script can no longer add notes.
    for (const std::string& failure : driving.failures)
        ADD_FAILURE() << failure;
    return answer;
}

} // namespace lfwizard
