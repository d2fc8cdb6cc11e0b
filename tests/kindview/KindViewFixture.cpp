/*
 * Builds the kind chooser in a real frame window for each test and takes it down again. Make first
 * sets what the whole process shares (resources, data folder, driver settings, interface metrics),
 * then creates the application, the document, the frame and, through the frame, the view. TearDown
 * goes the other way, windows before document and application. The helpers pump messages after
 * each action, so that tests read a settled screen.
 */
#include "kindview/KindViewFixture.h"

#include "base/SystemHelpers.h"
#include "framework/DocTemplate.h"
#include "framework/WinApp.h"
#include "output/LightScribeManager.h"
#include "shell/WizardStep.h"
#include "uikit/SkinEnvironment.h"

#include "support/TestFiles.h"

// CheckedButtons reports in this order, which is not the order on the screen: there the burner
// kinds come first.
const UINT kAllKindButtons[kKindButtonCount] = {IDC_KIND_DISC_LABEL, IDC_KIND_MINI_DISC_LABEL, IDC_KIND_FRONT_COVER,
                                                IDC_KIND_REAR_COVER, IDC_KIND_INLAY,       IDC_KIND_LIGHTSCRIBE,
                                                IDC_KIND_LABELFLASH};

namespace {

// One LabelFlash drive (E) beside a plain one, for the simulated driver.
const char kOneLabelFlashDrive[] =
    "[Drive1]\r\nLetter=E\r\nVendor=VANTOREL\r\nProduct=LF-DVD RW 2000\r\nStatus=2\r\nMediaValue=7\r\n"
    "[Drive2]\r\nLetter=F\r\nVendor=GENERIC\r\nProduct=DVD-ROM 16X\r\nLabelFlash=0\r\n";

} // namespace

LRESULT KindTestFrame::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Only the low word is compared, because the high word holds the notification code. Returning
    // 0 keeps the command from the base class.
    if (message == WM_COMMAND && LOWORD(wp) == ID_WIZARD_NEXT) {
        ++m_nNextCount;
        m_lastWp = wp;
        m_lastLp = lp;
        return 0;
    }
    return CFrameWnd::WindowProc(message, wp, lp);
}

void KindViewTest::Make(int kind, const KindMachine& machine, int width, int height, bool withDocument)
{
    StartGdiplus();
    ASSERT_NE(ResourceLibrary(), nullptr);
    SetResourceHandle(ResourceLibrary());
    SetResourceModule(ResourceLibrary());
    SetDataFolder(qytest::ProgramFolder().c_str());
    // A settings file of a new name each time: the profile cache must not answer for an older one.
    static int files = 0;
    const std::wstring settings = folder.File(L"Zarn" + std::to_wstring(++files) + L".ini");
    qytest::WriteFileBytes(settings, machine.labelFlashDrive ? kOneLabelFlashDrive : "");
    SetEnvironmentVariableW(L"ZARN_SETTINGS", settings.c_str());

    app = std::make_unique<CQuilloryApp>();
    // A test must therefore set displayMode before it calls Make.
    if (displayMode == 2) {
        app->m_nDisplayMode = 2;
        app->m_dInterfaceScale = 1.5;
    }
    // The metrics have to be set before the view is created: with 1.5 a button of 176 x 150
    // becomes 264 x 225.
    SetUiMetrics(1.0, app->m_dInterfaceScale, app->m_nDisplayMode);
    doc = std::make_unique<CQuilloryDoc>();
    // The unique_ptr owns the document, so it must not delete itself when its view closes.
    doc->m_bAutoDelete = FALSE;
    doc->m_nLabelKind = kind;
    // Document and layout start with the same kind, so leaving the step without a click finds
    // nothing to change.
    doc->m_Layout.SetLabelKind(kind);
    if (machine.lightScribeDrive)
        doc->m_LightScribe.SetCurrentDrive(0, 'E');
    else
        doc->m_LightScribe.SetCurrentDrive(-1, 0);

    frame = new KindTestFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CChooseObjectView);
    // Without it the view has no document, yet doc still exists and a test can check that it was
    // left alone.
    context.m_pCurrentDoc = withDocument ? doc.get() : nullptr;
    ASSERT_TRUE(frame->LoadFrame(0, WS_POPUP | WS_VISIBLE, nullptr, &context));
    app->m_pMainWnd = frame;
    view = dynamic_cast<CChooseObjectView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // A frame without a caption: its client, and the view, get exactly this size.
    frame->SetWindowPos(HWND_TOP, 0, 0, width, height, SWP_SHOWWINDOW);
    view->OnEnterStep(1001);
    view->OnInitialUpdate();
    Pump(80);
}

void KindViewTest::TearDown()
{
    if (frame && IsWindow(frame->m_hWnd)) {
        // Cleared first, so the application does not point to a window that is being destroyed.
        if (app)
            app->m_pMainWnd = nullptr;
        frame->DestroyWindow();
    }
    Pump(20);
    // Only now, because the view in the frame refers to the document until it is gone.
    doc.reset();
    app.reset();
    SetUiMetrics(1.0, 1.0, 1);
    SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
}

void KindViewTest::Click(UINT id)
{
    HWND button = view->GetDlgItem(static_cast<int>(id));
    ASSERT_NE(button, nullptr);
    ::SendMessageW(button, BM_CLICK, 0, 0);
    Pump(30);
}

std::vector<UINT> KindViewTest::CheckedButtons()
{
    // All buttons are asked, so a second one left checked makes a comparison with a single id
    // fail.
    std::vector<UINT> checked;
    for (UINT id : kAllKindButtons)
        if (Button(id)->IsChecked())
            checked.push_back(id);
    return checked;
}

RECT KindViewTest::ButtonRect(UINT id)
{
    RECT rc = ChildRectInParent(view->GetDlgItem(static_cast<int>(id)));
    return rc;
}

void KindViewTest::Resize(int width, int height)
{
    frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    Pump(60);
}

COLORREF ScreenPixel(HWND wnd, int x, int y)
{
    // Read from the screen itself, so the window must be visible and uncovered at this point.
    POINT at = {x, y};
    ClientToScreen(wnd, &at);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}
