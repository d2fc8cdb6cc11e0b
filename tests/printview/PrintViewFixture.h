// The main frame with the print step's view in the test process, a document whose label is one
// colour, a test printer writing PDF files, and ways to use the view as a user would.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mainframe/MainFrameSupport.h"
#include "output/LabelFlashDriver.h"
#include "output/PrintView.h"
#include "support/TestImage.h"
#include "support/TestPrinter.h"
#include "support/TestProcess.h"

namespace printview {

constexpr COLORREF kLabelColour = RGB(0x20, 0x40, 0xC0);

// The print view with the burn wizard replaced by what it does on the drive: a session, the
// media information and the print; or, with s_bRealWizard, the program's own wizard.
class BurningPrintView : public CPrintView {
    DECLARE_DYNCREATE(BurningPrintView)
public:
    static int s_nBurns;
    static HRESULT s_hrBurn;
    static bool s_bRealWizard;

protected:
    void RunBurnWizard(CLabelFlashDriver& driver) override;
};

class PrintViewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Goes to the print step from the layout step, as the wizard does.
    void EnterPrintStep();
    CPrintView* View() const;
    HWND Control(int id) const;
    // Chooses in a list as the user does: the selection, then the list's notification.
    void ChooseInList(int id, int index);
    int PaperIndex(const std::wstring& name) const;
    // The client point of the view on the sheet picture over the centre of a slot.
    POINT SlotPoint(int slot) const;
    void ClickView(POINT point);
    // Print of the bottom bar; the confirmation and the outcome are answered with OK. The texts
    // of the boxes shown.
    std::vector<std::wstring> PressPrint(int boxes = 2);
    // Writes a settings file of a simulated driver into the test folder and names it in the
    // environment variable the driver reads; the variable goes at the end of the test.
    void UseSettingsFile(const wchar_t* variable, const wchar_t* fileName, const char* text);
    // The view's client area as on the screen.
    qytest::TestImage CaptureView();
    std::wstring PdfPath() const { return m_printer.PdfPath(); }

    qytest::TempFolder m_folder;
    qytest::TestPrinter m_printer;
    std::unique_ptr<FrameHarness> m_harness;
    CQuilloryMainFrm* m_frame = nullptr;
    CQuilloryDoc* m_doc = nullptr;
    std::vector<std::wstring> m_variables;
};

} // namespace printview
