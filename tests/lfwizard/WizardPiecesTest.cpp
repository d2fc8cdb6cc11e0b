// Pieces of the wizard on their own: the time estimate of the progress page, the result texts,
// button texts, and the templates in the language resource libraries.
#include <windows.h>

#include <commctrl.h>

#include "framework/WinApp.h"
#include "lfwizard/WizardFixture.h"
#include "support/TestProcess.h"
#include "uikit/SkinEnvironment.h"

using namespace lfwizard;

namespace {

// The time that FakeClock reports. It is global because the sink takes a plain function pointer,
// which can carry no state.
clock_t g_now = 0;
clock_t FakeClock()
{
    return g_now;
}

} // namespace

TEST_F(WizardTest, ProgressEstimatesTheTimeLeftFromTheFirstReportAboveTwoPercent)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, CWnd::DefaultClassName(), L"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    CBurnProgressPage page(nullptr);
    ASSERT_TRUE(page.Create(IDD_BURN_PROGRESS_PAGE, &host));
    CBurnProgressSink& sink = page.GetSink();
    // The clock is replaced and set before Reset, so whatever Reset reads of the time is the
    // test's own.
    sink.m_pfnClock = &FakeClock;
    g_now = 5000;
    sink.Reset();
    // The rows run in order on one sink and build on each other. 3 percent at 7000 fixes the
    // start; at 17000, 10 s have brought 2 percent, so the remaining 95 take 475 s, shown as
    // 00:07:55. The drop to 2 percent does not move that start: the last row still counts from
    // 7000, and 95.96 s is cut to 00:01:35, as 52.5 is to 52.
    const struct {
        float percent;
        int state;
        clock_t now;
        const wchar_t* shown;
        int bar;
    } reports[] = {
        {0.0f, 64, 5000, L"0 %", 0},
        {1.0f, 64, 6000, L"1 %", 1},
        {40.0f, 32, 6500, L"1 %", 1}, // another state is not progress
        {3.0f, 64, 7000, L"3 %", 3},  // the estimate starts here
        {5.0f, 64, 17000, L"5 % (00:07:55)", 5},
        {2.0f, 64, 18000, L"2 %", 2}, // below the first report: no estimate
        {52.5f, 64, 107000, L"52 % (00:01:35)", 52}, // 100 s x 47.5 / 49.5
    };
    for (const auto& r : reports) {
        g_now = r.now;
        // The report of the other state is ignored but still answered with true.
        EXPECT_TRUE(sink.OnProgress(r.percent, r.state));
        EXPECT_EQ(qytest::WindowText(GetDlgItem(page.m_hWnd, IDC_BURN_PERCENT)), r.shown) << r.percent;
        EXPECT_EQ(SendDlgItemMessageW(page.m_hWnd, IDC_BURN_PROGRESS, PBM_GETPOS, 0, 0), r.bar) << r.percent;
    }
    // No time left means no time shown, unlike the estimates above.
    page.ShowProgress(100.0, 0.0);
    EXPECT_EQ(qytest::WindowText(GetDlgItem(page.m_hWnd, IDC_BURN_PERCENT)), L"100 %");
    page.DestroyWindow();
}

TEST_F(WizardTest, ResultTexts)
{
    const std::wstring failed = LoadResString(IDS_BURN_FAILED);
    EXPECT_EQ(CBurnResultPage::ResultText(S_OK), LoadResString(IDS_BURN_SUCCEEDED));
    // A failure without a text of its own shows its code as eight hexadecimal digits.
    EXPECT_EQ(CBurnResultPage::ResultText(E_ABORT), failed + L"\n\nErrorCode = 0x80004004");
    // This code has its own text, which takes the place of the ErrorCode line.
    EXPECT_EQ(CBurnResultPage::ResultText(static_cast<HRESULT>(0xEB020B8E)),
              failed + L"\n\n" + LoadResString(IDS_BURN_NO_DISC));
    EXPECT_EQ(CBurnResultPage::ResultText(E_NOTIMPL), failed + L"\n\nErrorCode = 0x80004001");
}

TEST_F(WizardTest, LongButtonTextsAreCut)
{
    EXPECT_EQ(CutButtonText(L"New label"), L"New label");
    // Nine characters and three dots remain; the nine characters of New label fit as they are.
    EXPECT_EQ(CutButtonText(L"Burn another disc"), L"Burn anot...");
    EXPECT_EQ(CutButtonText(L""), L"");
}

TEST_F(WizardTest, WithoutADriverTheWizardEndsAtOnce)
{
    CBurnWizardDialog wizard(nullptr, nullptr);
    // With a null argument the wizard may still hold the application's driver, and then DoModal
    // could wait for input; no script runs here to close it.
    if (wizard.GetDriver())
        GTEST_SKIP() << "an application driver exists";
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

TEST_F(WizardTest, LanguageLibrariesHoldTheWizard)
{
    for (const wchar_t* name : {L"ENUQYRes.dll", L"DEUQYRes.dll"}) {
        SCOPED_TRACE(qytest::ToUtf8(name));
        // Loaded as data only: the resources can be searched without running the library's start
        // code.
        HMODULE library = LoadLibraryExW((qytest::ProgramFolder() + name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(library, nullptr);
        // Type 5 is RT_DIALOG, so the ids are looked up as dialog templates.
        for (UINT id : {IDD_BURN_WIZARD, IDD_BURN_INFO_PAGE, IDD_BURN_OPTIONS_PAGE, IDD_BURN_PROGRESS_PAGE,
                        IDD_BURN_RESULT_PAGE, IDD_BURN_PREVIEW})
            EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5)), nullptr) << id;
        for (UINT id : {IDS_BURN_INFO, IDS_BURN_MEDIA_QUESTION, IDS_BURN_NO_DISC, IDS_BURN_DONE_BUTTON})
            EXPECT_FALSE(LoadResString(id, library).empty()) << id;
        FreeLibrary(library);
    }
}

TEST_F(WizardTest, EachPageIsScaledOnceAtTheLargeInterfaceScale)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithLabel(driver, DriveSettings(), 100));
    // The metrics are set before the wizard is built, and set back right after it has closed,
    // because they are global and would scale later tests too.
    SetUiMetrics(1.0, 1.5, 2);
    // Filled while the wizard's windows exist and checked after they are gone.
    struct Seen {
        RECT pageRect, firstPage, drive, client;
        SIZE infoText, resultText;
        LONG infoFont = 0, resultFont = 0;
    } seen = {};
    auto sizeOf = [](HWND window) {
        RECT rc = {};
        GetWindowRect(window, &rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    };
    auto fontHeight = [](HWND window) {
        LOGFONTW lf = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
        return lf.lfHeight;
    };
    CBurnWizardDialog wizard(nullptr, &driver);
    RunWizard(wizard, [&](WizardScript& s) {
        seen.pageRect = wizard.GetPageRect();
        GetWindowRect(wizard.GetPage(1)->m_hWnd, &seen.firstPage);
        // Mapped to the wizard's client area so that it can be compared with the page rectangle.
        MapWindowPoints(nullptr, s.Wizard(), reinterpret_cast<POINT*>(&seen.firstPage), 2);
        GetWindowRect(GetDlgItem(s.Wizard(), IDC_BURN_DRIVE), &seen.drive);
        MapWindowPoints(nullptr, s.Wizard(), reinterpret_cast<POINT*>(&seen.drive), 2);
        GetClientRect(s.Wizard(), &seen.client);
        seen.infoText = sizeOf(s.PageItem(1, IDC_BURN_PAGE_TEXT));
        seen.infoFont = fontHeight(s.PageItem(1, IDC_BURN_PAGE_TEXT));
        // Media=1: straight to the options, then the result page is reached by a burn.
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(2))
            return;
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(4, 30000))
            return;
        seen.resultText = sizeOf(s.PageItem(4, IDC_BURN_PAGE_TEXT));
        seen.resultFont = fontHeight(s.PageItem(4, IDC_BURN_PAGE_TEXT));
        s.Click(IDOK);
    });
    SetUiMetrics(1.0, 1.0, 1);
    // The two pages have the same text control: the first page must not be scaled twice.
    EXPECT_EQ(seen.infoText.cx, seen.resultText.cx);
    EXPECT_EQ(seen.infoText.cy, seen.resultText.cy);
    EXPECT_EQ(seen.infoFont, seen.resultFont);
    // The page area: 7 x 1.5 in from the client's sides and top, 2 x 1.5 above the drive line.
    EXPECT_NEAR(seen.pageRect.left, 10, 1);
    EXPECT_NEAR(seen.pageRect.top, 10, 1);
    EXPECT_NEAR(seen.pageRect.bottom, seen.drive.top - 3, 1);
    EXPECT_EQ(seen.firstPage.left, seen.pageRect.left);
    EXPECT_EQ(seen.firstPage.bottom, seen.pageRect.bottom);
}
