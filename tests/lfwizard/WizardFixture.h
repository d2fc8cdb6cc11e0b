// The burn wizard run modally over the simulated driver library while a script drives it from
// a thread of its own, as a user's clicks and typing would.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "labelflash/LabelFlashFixture.h"
#include "output/BurnPages.h"
#include "output/BurnWizardDialog.h"

namespace lfwizard {

// Drive E (VANTOREL LF-DVD RW 2000 1.05) with the speeds 1200, 2000 and 1600 rpm and the radius
// range 25 to 58 mm; extra lines go into its section.
std::string DriveSettings(const std::string& extra = "", DWORD burnMilliseconds = 1500);

// The script's side. gtest's checks belong to the test's thread: the script notes what it found
// wrong, and the test reports the notes once the wizard has ended.
class WizardScript {
public:
    explicit WizardScript(CBurnWizardDialog& wizard) : m_wizard(wizard) {}

    HWND Wizard() const { return m_wizard.m_hWnd; }
    int CurrentPage() const { return m_wizard.GetCurrentPageIndex(); }
    bool WaitForPage(int index, DWORD timeoutMs = 10000);
    HWND PageItem(int page, int id) const;
    std::wstring Text(int id) const;
    std::wstring PageText(int page, int id) const;
    void SetPageText(int page, int id, const wchar_t* text);
    // The edit's EN_KILLFOCUS to its page, as when the focus moves on.
    void LeaveEdit(int page, int id);
    bool IsShown(int id) const;
    // A button clicked (posted: the wizard may open a box in answer).
    void Click(int id);
    LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0);
    // A dialog or message box of this process other than the wizard.
    HWND WaitForBox(DWORD timeoutMs = 10000);
    // The text of a message box or of the error-message dialog.
    static std::wstring BoxText(HWND box);
    // Presses a button of the box and waits until it is gone.
    bool Answer(HWND box, int id);

    bool Check(bool condition, const std::string& what);
    bool CheckText(const std::wstring& actual, const std::wstring& expected, const std::string& what);
    // Closes what the script left open: boxes, a running burn, the wizard.
    void Finish();

    std::vector<std::string> failures;

private:
    CBurnWizardDialog& m_wizard;
};

class WizardTest : public LabelFlashTest {
protected:
    void SetUp() override;
    // Runs the wizard modally while the script runs; its answer. The script's notes become
    // failures of the test.
    INT_PTR RunWizard(CBurnWizardDialog& wizard, const std::function<void(WizardScript&)>& script);

    CLabelFlashDriver driver;
};

} // namespace lfwizard
