// Pieces of the wizard on their own: the time estimate of the progress page, the result texts,
// button texts, and the templates in the language resource libraries.
#include <windows.h>

#include <commctrl.h>

#include "framework/WinApp.h"
#include "lfwizard/WizardFixture.h"
#include "support/TestProcess.h"

using namespace lfwizard;

namespace {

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
    sink.m_pfnClock = &FakeClock;
    g_now = 5000;
    sink.Reset();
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
        EXPECT_TRUE(sink.OnProgress(r.percent, r.state));
        EXPECT_EQ(qytest::WindowText(GetDlgItem(page.m_hWnd, IDC_BURN_PERCENT)), r.shown) << r.percent;
        EXPECT_EQ(SendDlgItemMessageW(page.m_hWnd, IDC_BURN_PROGRESS, PBM_GETPOS, 0, 0), r.bar) << r.percent;
    }
    page.ShowProgress(100.0, 0.0);
    EXPECT_EQ(qytest::WindowText(GetDlgItem(page.m_hWnd, IDC_BURN_PERCENT)), L"100 %");
    page.DestroyWindow();
}

TEST_F(WizardTest, ResultTexts)
{
    const std::wstring failed = LoadResString(IDS_BURN_FAILED);
    EXPECT_EQ(CBurnResultPage::ResultText(S_OK), LoadResString(IDS_BURN_SUCCEEDED));
    EXPECT_EQ(CBurnResultPage::ResultText(E_ABORT), failed + L"\n\nErrorCode = 0x80004004");
    EXPECT_EQ(CBurnResultPage::ResultText(static_cast<HRESULT>(0xEB020B8E)),
              failed + L"\n\n" + LoadResString(IDS_BURN_NO_DISC));
    EXPECT_EQ(CBurnResultPage::ResultText(E_NOTIMPL), failed + L"\n\nErrorCode = 0x80004001");
}

TEST_F(WizardTest, LongButtonTextsAreCut)
{
    EXPECT_EQ(CutButtonText(L"New label"), L"New label");
    EXPECT_EQ(CutButtonText(L"Burn another disc"), L"Burn anot...");
    EXPECT_EQ(CutButtonText(L""), L"");
}

TEST_F(WizardTest, WithoutADriverTheWizardEndsAtOnce)
{
    CBurnWizardDialog wizard(nullptr, nullptr);
    if (wizard.GetDriver())
        GTEST_SKIP() << "an application driver exists";
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

TEST_F(WizardTest, LanguageLibrariesHoldTheWizard)
{
    for (const wchar_t* name : {L"ENUQYRes.dll", L"DEUQYRes.dll"}) {
        SCOPED_TRACE(qytest::ToUtf8(name));
        HMODULE library = LoadLibraryExW((qytest::ProgramFolder() + name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(library, nullptr);
        for (UINT id : {IDD_BURN_WIZARD, IDD_BURN_INFO_PAGE, IDD_BURN_OPTIONS_PAGE, IDD_BURN_PROGRESS_PAGE,
                        IDD_BURN_RESULT_PAGE, IDD_BURN_PREVIEW})
            EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5)), nullptr) << id;
        for (UINT id : {IDS_BURN_INFO, IDS_BURN_MEDIA_QUESTION, IDS_BURN_NO_DISC, IDS_BURN_DONE_BUTTON})
            EXPECT_FALSE(LoadResString(id, library).empty()) << id;
        FreeLibrary(library);
    }
}
