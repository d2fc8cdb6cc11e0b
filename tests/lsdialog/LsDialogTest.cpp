// The LightScribe print dialog as a user meets it: the options page, the disc check behind the
// wait panel, a burn with its progress and its result page, failures, cancelling, and the
// application's burning flag and screen saver while the disc burns.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "lightscribe/LsFixture.h"
#include "output/LightScribePrintDlg.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "support/SettingsKey.h"
#include "uikit/ErrorMessageDlg.h"
#include "uikit/SkinEnvironment.h"

namespace {

const wchar_t kDialogTitle[] = L"Burn LightScribe Label";
// Ends the dialog of a CDriveGoneDlg as the print view ends it when the burner drive goes.
constexpr UINT WM_TEST_DRIVE_GONE = WM_APP + 77;

// The documents made here write their print settings: the user's come back at the end.
testing::Environment* const g_settings = testing::AddGlobalTestEnvironment(new qytest::SettingsKeyKeeper);

HMODULE ResourceLibrary()
{
    static HMODULE module = LoadLibraryW((qytest::ProgramFolder() + L"ENUQYRes.dll").c_str());
    return module;
}

std::wstring Res(UINT id)
{
    return LoadResString(id, ResourceLibrary());
}

// A dialog or box of this process whose caption holds the text (exact: equals it).
HWND WaitForDialog(const std::wstring& caption, bool exact = false, DWORD timeoutMs = 15000)
{
    qytest::WindowQuery query;
    query.title = caption;
    query.exactTitle = exact;
    query.className = L"#32770";
    query.processId = GetCurrentProcessId();
    return qytest::WaitForWindow(query, timeoutMs);
}

BOOL CALLBACK FindBox(HWND window, LPARAM lp)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(window) && GetDlgItem(window, 0xFFFF) &&
        qytest::WindowClass(window) == L"#32770") {
        *reinterpret_cast<HWND*>(lp) = window;
        return FALSE;
    }
    return TRUE;
}

// A message box of this process (it has the box's text control), with its text set.
HWND WaitForMessageBox(DWORD timeoutMs = 10000)
{
    HWND box = nullptr;
    qytest::WaitUntil(
        [&] {
            box = nullptr;
            EnumWindows(FindBox, reinterpret_cast<LPARAM>(&box));
            return box && !qytest::WindowText(GetDlgItem(box, 0xFFFF)).empty();
        },
        timeoutMs);
    return box;
}

// Answers the next message box with the button; its text, or nothing when no box came.
std::optional<std::wstring> AnswerMessageBox(int button)
{
    HWND box = WaitForMessageBox();
    if (!box)
        return std::nullopt;
    const std::wstring text = qytest::WindowText(GetDlgItem(box, 0xFFFF));
    PostMessageW(box, WM_COMMAND, button, 0);
    qytest::WaitForWindowGone(box, 5000);
    return text;
}

void Click(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool Visible(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

std::wstring Text(HWND dialog, int id)
{
    return qytest::WindowText(GetDlgItem(dialog, id));
}

int BarPos(HWND page, int id)
{
    return static_cast<int>(SendMessageW(GetDlgItem(page, id), PBM_GETPOS, 0, 0));
}

std::string ReadText(const std::wstring& path)
{
    std::ifstream in(qytest::ToUnixPath(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the call log that appear in order, each after the one before.
bool HasInOrder(const std::string& log, const std::vector<std::string>& lines, std::string* missing)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find(line + "\r\n", at);
        if (found == std::string::npos) {
            *missing = line;
            return false;
        }
        at = found + line.size();
    }
    return true;
}

// Two plain drives for the LabelFlash driver, E and F, which also carry the LightScribe drives.
std::string ZarnDrives(const std::string& extraForE = "")
{
    return "[Zarn]\r\n[DriveE]\r\nLetter=E\r\nLabelFlash=0\r\n" + extraForE + "[DriveF]\r\nLetter=F\r\nLabelFlash=0\r\n";
}

// A burn (or its media checks) the simulated server holds until the test lets it go on; it asks
// nothing meanwhile, as a busy server would.
class HeldBurn {
public:
    HeldBurn()
        : m_name(L"QyLsHold" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++s_count)),
          m_event(CreateEventW(nullptr, TRUE, FALSE, m_name.c_str()))
    {
    }
    ~HeldBurn()
    {
        Release();
        CloseHandle(m_event);
    }
    HeldBurn(const HeldBurn&) = delete;
    HeldBurn& operator=(const HeldBurn&) = delete;
    std::string Settings(int step) const
    {
        return "HoldAtStep=" + std::to_string(step) + "\r\nHoldEvent=" + qytest::ToUtf8(m_name) + "\r\n";
    }
    // The media checks wait instead, so the wait panel stays until the test has seen it.
    std::string MediaCheckSettings() const
    {
        return "HoldMediaCheck=1\r\nHoldEvent=" + qytest::ToUtf8(m_name) + "\r\n";
    }
    void Release() { SetEvent(m_event); }

private:
    static int s_count;
    std::wstring m_name;
    HANDLE m_event;
};
int HeldBurn::s_count = 0;

} // namespace

class LsDialogTest : public LightScribeTest {
protected:
    void SetUp() override
    {
        LightScribeTest::SetUp();
        ASSERT_NE(ResourceLibrary(), nullptr);
        SetResourceHandle(ResourceLibrary());
        SetResourceModule(ResourceLibrary());
        SetUiMetrics(1.0, 1.0, 1);
        m_saverBefore = GetScreenSaverActive();
        SetScreenSaverActive(TRUE);
        m_owner.CreateEx(0, CWnd::DefaultClassName(), L"Print view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    }
    void TearDown() override
    {
        m_doc.reset();
        m_app.reset();
        SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
        SetScreenSaverActive(m_saverBefore);
        m_owner.DestroyWindow();
        LightScribeTest::TearDown();
    }

    // Settings of both simulated drivers, then the application, its document and the label as
    // the print view leaves them before it opens the dialog.
    void Prepare(const std::string& lightScribeExtra, const std::string& zarn = ZarnDrives(), BOOL dualCombo = FALSE)
    {
        m_log = m_folder.File(L"calls.log");
        UseSettings(TwoDrives(BurnFolderLine() + "CallLog=" + qytest::ToUtf8(m_log) + "\r\n" + lightScribeExtra));
        const std::wstring zarnFile = m_folder.File(L"Zarn" + std::to_wstring(++m_zarnFiles) + L".ini");
        WriteBytes(zarnFile, std::vector<BYTE>(zarn.begin(), zarn.end()));
        SetEnvironmentVariableW(L"ZARN_SETTINGS", zarnFile.c_str());
        m_app = std::make_unique<CQuilloryApp>();
        FeatureValues features;
        features.dualLsDriveComboBox = dualCombo;
        m_app->SetFeatures(features);
        qytest::ClearPrintSettingsValues();
        m_doc = std::make_unique<CQuilloryDoc>();
        m_manager = m_doc->GetLightScribeManager();
        int count = 0;
        ASSERT_EQ(m_manager->EnumDrives(&count), S_OK);
        ASSERT_EQ(count, 2);
        ASSERT_TRUE(m_manager->SelectDrive(0));
        FillQuadrants(m_label, 64);
        m_manager->GetSession()->SetLabelBitmap(&m_label);
        m_manager->GetSession()->SetOwner(&m_owner);
        m_doc->m_nLsPrintQuality = 1;
        m_doc->m_nLsLabelMode = 0;
    }

    // Runs the dialog modally; the script drives it from a second thread once it shows, and
    // whatever it leaves open is cancelled.
    INT_PTR Run(const std::function<void(HWND)>& script, CLightScribePrintDlg* custom = nullptr)
    {
        std::optional<CLightScribePrintDlg> plain;
        if (!custom)
            plain.emplace();
        CLightScribePrintDlg& dialog = custom ? *custom : *plain;
        dialog.SetManager(m_manager, m_doc.get());
        m_dialog = &dialog;
        std::atomic<bool> scriptDone{false}, dialogGone{false};
        std::thread driver([&] {
            struct Done {
                std::atomic<bool>& flag;
                ~Done() { flag = true; }
            } done{scriptDone};
            HWND window = WaitForDialog(kDialogTitle, true);
            EXPECT_NE(window, nullptr);
            if (!window)
                return;
            script(window);
            // Whatever the script left open goes: boxes answered, the burn cancelled.
            auto answerBoxes = [&] {
                for (HWND other : qytest::FindTopWindows({L"", L"#32770", GetCurrentProcessId()}))
                    if (other != window)
                        PostMessageW(other, WM_COMMAND, GetDlgItem(other, 0xFFFF) ? IDYES : IDOK, 0);
            };
            qytest::WaitUntil(
                [&] {
                    if (!IsWindow(window))
                        return true;
                    answerBoxes();
                    Click(window, IDCANCEL);
                    return false;
                },
                30000, 300);
            scriptDone = true;
            // A burn's end may still show its message from its own thread after the dialog has
            // gone; the pages wait for that thread when the dialog object goes.
            while (!dialogGone) {
                answerBoxes();
                Sleep(100);
            }
        });
        const INT_PTR result = dialog.DoModal();
        m_dialog = nullptr;
        // The script may go on after the dialog, with the program's windows still answering.
        while (!scriptDone)
            qytest::WaitUntil([&] { return scriptDone.load(); }, 1000);
        plain.reset();
        dialogGone = true;
        driver.join();
        return result;
    }

    int ActivePage() const { return m_dialog ? m_dialog->GetActiveIndex() : -2; }
    HWND PageWindow() const
    {
        CScaledDialog* page = m_dialog ? m_dialog->GetActivePage() : nullptr;
        return page ? page->m_hWnd : nullptr;
    }
    bool WaitForPage(int index, DWORD timeoutMs = 15000)
    {
        return qytest::WaitUntil([&] { return ActivePage() == index && PageWindow(); }, timeoutMs);
    }
    // Right after the progress page opens, Next may still be the options' for a moment: a burn has
    // ended once its picture is kept and Next shows again.
    bool WaitForBurnt(HWND dialog, size_t pictures)
    {
        return qytest::WaitUntil(
            [&] { return FilesIn(BurnFolder(), L"*.bmp").size() == pictures && Visible(dialog, kIdWizardNext); },
            20000);
    }
    // Burns until the server holds the burn at its second step (4 %), then ends the dialog as the
    // print view does when the drive goes (a CDriveGoneDlg).
    bool BurnUntilHeldThenLoseTheDrive(HWND dialog)
    {
        if (!WaitForPage(0))
            return false;
        Click(dialog, kIdWizardNext);
        if (!WaitForPage(1))
            return false;
        HWND progress = PageWindow();
        if (!qytest::WaitUntil([&] { return BarPos(progress, IDC_LS_STAGE1_BAR) == 4; }, 20000))
            return false;
        return PostMessageW(dialog, WM_TEST_DRIVE_GONE, 0, 0) != FALSE;
    }
    // A burn stopped from outside has ended: the server let it go, the power settings are back,
    // no label was kept, and the drive's brackets closed after the job.
    void ExpectStoppedBurnEnded()
    {
        EXPECT_TRUE(qytest::WaitUntil([&] { return !m_manager->IsStoppingBurn(); }, 30000));
        EXPECT_FALSE(m_manager->GetSession()->IsPrintThreadRunning());
        EXPECT_TRUE(GetScreenSaverActive());
        EXPECT_TRUE(FilesIn(BurnFolder(), L"*.bmp").empty());
        ExpectCallsInOrder({"E PrintLabel mode=0 quality=1 override=0", "E FinishPrint", "E EndPrint",
                            "E EndAttempt", "E EndAccess"});
    }
    std::string CallLog() const { return ReadText(m_log); }
    void ExpectCallsInOrder(const std::vector<std::string>& lines) const
    {
        std::string missing;
        const std::string log = CallLog();
        EXPECT_TRUE(HasInOrder(log, lines, &missing)) << missing << "\n" << log;
    }

    std::unique_ptr<CQuilloryApp> m_app;
    std::unique_ptr<CQuilloryDoc> m_doc;
    CLightScribeManager* m_manager = nullptr;
    CLightScribePrintDlg* m_dialog = nullptr;
    CDib m_label;
    CWnd m_owner;
    std::wstring m_log;
    int m_zarnFiles = 0;
    BOOL m_saverBefore = FALSE;
};

TEST_F(LsDialogTest, BurnShowsTheProgressAndTheSuccessPageAndKeepsThePicture)
{
    HeldBurn hold;
    Prepare("Steps=20\r\nStepDelay=15\r\n" + hold.MediaCheckSettings());
    m_doc->m_nLsPrintQuality = 2;
    m_doc->m_nLsLabelMode = 1;
    std::atomic<bool> waitPanelSeen{false}, burningSeen{false}, saverOffSeen{false};
    const INT_PTR result = Run([&](HWND dialog) {
        ASSERT_TRUE(WaitForPage(0));
        HWND options = PageWindow();
        EXPECT_EQ(SendMessageW(GetDlgItem(options, IDC_LS_QUALITY_COMBO), CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendMessageW(GetDlgItem(options, IDC_LS_QUALITY_COMBO), CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(Text(dialog, IDC_LS_DRIVE_TEXT), L"E:\\ Lumen DVD LS-1");
        EXPECT_TRUE(Visible(dialog, IDC_LS_DRIVE_TEXT));
        EXPECT_FALSE(Visible(options, IDC_LS_DRIVE_COMBO));
        EXPECT_EQ(Text(dialog, kIdWizardBack), Res(IDS_LS_PREVIEW));
        EXPECT_EQ(Text(dialog, kIdWizardNext), Res(31303));

        Click(dialog, kIdWizardNext);
        HWND panel = WaitForDialog(L"LightScribe", true, 20000);
        waitPanelSeen = panel != nullptr;
        hold.Release();
        ASSERT_TRUE(WaitForPage(1));
        HWND progress = PageWindow();
        // Until the success page is offered, look at the burn as it goes.
        ASSERT_TRUE(qytest::WaitUntil(
            [&] {
                if (m_manager->GetJobState() == kLsJobPrinting) {
                    burningSeen = burningSeen || m_app->IsBurning();
                    saverOffSeen = saverOffSeen || !GetScreenSaverActive();
                }
                // Next shows again at the end; until the progress page hides it, it is the options'.
                return m_manager->GetJobState() == kLsJobEnded && Visible(dialog, kIdWizardNext);
            },
            20000));
        EXPECT_EQ(BarPos(progress, IDC_LS_STAGE1_BAR), 100);
        EXPECT_EQ(BarPos(progress, IDC_LS_STAGE2_BAR), 100);
        EXPECT_EQ(Text(progress, IDC_LS_STAGE1_TIME), L"0:00:00");
        EXPECT_EQ(Text(progress, IDC_LS_STAGE2_TIME), L" 0:00:00");
        EXPECT_FALSE(Enabled(dialog, IDCANCEL));
        EXPECT_EQ(m_manager->GetJobState(), kLsJobEnded);
        EXPECT_EQ(m_manager->GetOverride(), 0);

        Click(dialog, kIdWizardNext);
        ASSERT_TRUE(WaitForPage(2));
        EXPECT_EQ(PageWindow(), m_dialog->GetDonePage().m_hWnd);
        EXPECT_NE(GetDlgItem(PageWindow(), IDC_LS_PICTURE), nullptr);
        EXPECT_TRUE(Visible(dialog, kIdWizardFinish));
        // Another disc: back to the options, and a second burn.
        Click(dialog, kIdWizardNext);
        ASSERT_TRUE(WaitForPage(0));
        Click(dialog, kIdWizardNext);
        ASSERT_TRUE(WaitForPage(1));
        EXPECT_TRUE(WaitForBurnt(dialog, 2));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(waitPanelSeen);
    EXPECT_TRUE(burningSeen);
    EXPECT_TRUE(saverOffSeen);
    EXPECT_FALSE(m_app->IsBurning());
    EXPECT_TRUE(GetScreenSaverActive());

    const std::vector<std::wstring> burnt = FilesIn(BurnFolder(), L"*.bmp");
    ASSERT_EQ(burnt.size(), 2u);
    CDib picture;
    ASSERT_NO_THROW(picture.Load(burnt[1].c_str()));
    ASSERT_EQ(picture.GetWidth(), 64);
    EXPECT_EQ(DibPixel(picture, 5, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(DibPixel(picture, 58, 5), (Rgb{0, 255, 0}));
    EXPECT_EQ(DibPixel(picture, 5, 58), (Rgb{0, 0, 255}));
    EXPECT_EQ(DibPixel(picture, 58, 58), (Rgb{255, 255, 255}));

    ExpectCallsInOrder({"E BeginAccess", "E GetMediaInfo 0", "E EndAccess", "E BeginAccess", "E BeginPrint",
                            "E OpenJob", "E JobOptions", "E SetCallback", "E PrintLabel mode=1 quality=2 override=0",
                            "E FinishPrint", "E EndPrint", "E EndAttempt", "E EndAccess"});
}

TEST_F(LsDialogTest, FailedBurnShowsItsCodeAndClosesTheDialog)
{
    Prepare("Steps=20\r\nStepDelay=20\r\nPrintError=0xC0040250\r\nFailAtPercent=50\r\n");
    std::wstring errorCaption;
    bool failedPageShown = false;
    const INT_PTR result = Run([&](HWND dialog) {
        ASSERT_TRUE(WaitForPage(0));
        Click(dialog, kIdWizardNext);
        ASSERT_TRUE(WaitForPage(1));
        HWND error = WaitForDialog(L"#0xC0040250", false, 20000);
        ASSERT_NE(error, nullptr);
        errorCaption = qytest::WindowText(error);
        EXPECT_EQ(m_manager->GetJobState(), kLsJobEnded);
        // Next while the code is shown leads to the failure page.
        Click(dialog, kIdWizardNext);
        failedPageShown = WaitForPage(3) && PageWindow() == m_dialog->GetFailedPage().m_hWnd;
        PostMessageW(error, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(qytest::WaitForWindowGone(dialog, 10000));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(errorCaption, Res(IDS_ERROR_CAPTION_TITLE) + L" - #0xC0040250");
    EXPECT_TRUE(failedPageShown);
    EXPECT_TRUE(FilesIn(BurnFolder(), L"*.bmp").empty());
    EXPECT_FALSE(m_app->IsBurning());
    EXPECT_TRUE(GetScreenSaverActive());
    ExpectCallsInOrder({"E PrintLabel mode=0 quality=1 override=0", "E FinishPrint", "E EndPrint",
                                       "E EndAttempt", "E EndAccess"});
}

TEST_F(LsDialogTest, CancelAsksWhileBurningAndNoKeepsTheBurnGoing)
{
    // The server holds the burn after its first step, so the time shown belongs to that step.
    HeldBurn hold;
    Prepare("Steps=60\r\nStepDelay=25\r\nTimeEstimate=3600\r\n" + hold.Settings(1));
    std::wstring question, remaining;
    bool keptGoing = false;
    std::wstring errorCaption;
    const INT_PTR result = Run([&](HWND dialog) {
        ASSERT_TRUE(WaitForPage(0));
        Click(dialog, kIdWizardNext);
        ASSERT_TRUE(WaitForPage(1));
        HWND progress = PageWindow();
        ASSERT_TRUE(qytest::WaitUntil([&] { return BarPos(progress, IDC_LS_STAGE1_BAR) == 1; }, 20000));
        // The page writes the time right after the bar: once it answers, both are of that step.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(progress, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored);
        remaining = Text(progress, IDC_LS_STAGE1_TIME);
        hold.Release();
        Click(dialog, IDCANCEL);
        const auto asked = AnswerMessageBox(IDNO);
        ASSERT_TRUE(asked);
        question = *asked;
        const int before = BarPos(progress, IDC_LS_STAGE1_BAR);
        keptGoing = qytest::WaitUntil([&] { return BarPos(progress, IDC_LS_STAGE1_BAR) > before; }, 20000) &&
                    IsWindow(dialog) && Enabled(dialog, IDCANCEL);
        Click(dialog, IDCANCEL);
        ASSERT_TRUE(AnswerMessageBox(IDYES));
        EXPECT_TRUE(qytest::WaitUntil([&] { return !Enabled(dialog, IDCANCEL); }, 10000));
        HWND error = WaitForDialog(L"#0x80004004", false, 20000);
        ASSERT_NE(error, nullptr);
        errorCaption = qytest::WindowText(error);
        PostMessageW(error, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(qytest::WaitForWindowGone(dialog, 20000));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(question, Res(IDS_LS_CANCEL_ASK));
    // The server's hour at one per cent, weighed with the measured time: 0.99 of it, averaged
    // with the estimate before the first step.
    EXPECT_EQ(remaining.rfind(L" 0:59:", 0), 0u) << qytest::ToUtf8(remaining);
    EXPECT_TRUE(keptGoing);
    EXPECT_FALSE(errorCaption.empty());
    EXPECT_TRUE(FilesIn(BurnFolder(), L"*.bmp").empty());
    EXPECT_FALSE(m_app->IsBurning());
}

TEST_F(LsDialogTest, DiscCheckCodesKeepTheOptionsPageOrBurnOnRequest)
{
    const struct {
        const char* lightScribe;
        const char* zarn;
        const wchar_t* caption; // of the dialog that shows the code
        int answer;
        bool buttonsOfUpdate;   // 1137 and Cancel shown, OK hidden
        bool burns;
    } cases[] = {
        {"MediaError=0xC0040208\r\n", "", L"#0xC0040208", IDOK, false, false},
        {"MediaError=0xC0040239\r\n", "", L"LightScribe - #0xC0040239", IDCANCEL, true, false},
        {"MediaError=0xC004022C\r\n", "", L"LightScribe - #0xC004022C", IDCANCEL, true, false},
        // "Burn anyway" burns with the override flag.
        {"MediaError=0xC004022C\r\n", "", L"LightScribe - #0xC004022C", IDC_ERROR_BUTTON2, true, true},
        // The LabelFlash driver sees media in the drive: the check is refused.
        {"", "MediaValue=1\r\n", L"#0xC004023D", IDOK, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Prepare(c.lightScribe, ZarnDrives(c.zarn));
        bool shown = false, layout = false, stayed = false, succeeded = false;
        Run([&](HWND dialog) {
            ASSERT_TRUE(WaitForPage(0));
            Click(dialog, kIdWizardNext);
            HWND box = WaitForDialog(c.caption, false, 10000);
            ASSERT_NE(box, nullptr);
            shown = true;
            layout = Visible(box, IDC_ERROR_BUTTON1) && Visible(box, IDCANCEL) && !Visible(box, IDOK);
            Click(box, c.answer);
            ASSERT_TRUE(qytest::WaitForWindowGone(box, 5000));
            if (c.burns) {
                succeeded = WaitForPage(1) && WaitForBurnt(dialog, 1);
            } else {
                Sleep(200);
                stayed = ActivePage() == 0 && m_manager->GetJobState() == kLsJobOptions;
            }
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(layout, c.buttonsOfUpdate);
        const std::string log = CallLog();
        if (c.burns) {
            EXPECT_TRUE(succeeded);
            EXPECT_NE(log.find("E PrintLabel mode=0 quality=1 override=1"), std::string::npos) << log;
            EXPECT_EQ(FilesIn(BurnFolder(), L"*.bmp").size(), 1u);
        } else {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(log.find("PrintLabel"), std::string::npos) << log;
        }
        m_doc.reset();
        m_app.reset();
        for (const std::wstring& file : FilesIn(BurnFolder(), L"*.bmp"))
            DeleteFileW(file.c_str());
        DeleteFileW(m_log.c_str());
    }
}

TEST_F(LsDialogTest, DriveTheLabelFlashDriverCannotOpenStaysOnTheOptions)
{
    Prepare("", ZarnDrives("FailAttach=0x80004005\r\n"));
    std::wstring text;
    Run([&](HWND dialog) {
        ASSERT_TRUE(WaitForPage(0));
        Click(dialog, kIdWizardNext);
        const auto shown = AnswerMessageBox(IDOK);
        ASSERT_TRUE(shown);
        text = *shown;
        EXPECT_EQ(ActivePage(), 0);
    });
    EXPECT_EQ(text, Res(IDS_LS_DRIVE_OPEN_FAILED) + L"\r\n" + Res(IDS_LS_DRIVE_BUSY));
    EXPECT_EQ(CallLog().find("GetMediaInfo"), std::string::npos);
}

// The LabelFlash driver sees every disc drive, the LightScribe burner too: a machine whose only
// burners are LightScribe ones burns, whatever LabelFlash drives it has besides.
TEST_F(LsDialogTest, LightScribeDriveBurnsWithoutALabelFlashDriveOfItsLetter)
{
    for (const char* zarn : {"", "[Zarn]\r\n[DriveG]\r\nLetter=G\r\n"}) {
        SCOPED_TRACE(zarn);
        Prepare("", zarn);
        bool burnt = false;
        Run([&](HWND dialog) {
            ASSERT_TRUE(WaitForPage(0));
            Click(dialog, kIdWizardNext);
            ASSERT_TRUE(WaitForPage(1)) << "no message that the drive could not be opened";
            burnt = WaitForBurnt(dialog, 1);
        });
        EXPECT_TRUE(burnt);
        EXPECT_EQ(FilesIn(BurnFolder(), L"*.bmp").size(), 1u);
        m_doc.reset();
        m_app.reset();
        for (const std::wstring& file : FilesIn(BurnFolder(), L"*.bmp"))
            DeleteFileW(file.c_str());
    }
}

TEST_F(LsDialogTest, DriveComboFollowsTheSettingAndChoicesReachManagerAndDocument)
{
    for (BOOL dual : {FALSE, TRUE}) {
        SCOPED_TRACE(dual);
        Prepare("", ZarnDrives(), dual);
        m_doc->m_nLsPrintQuality = 1;
        m_doc->SetModifiedFlag(FALSE);
        std::vector<std::wstring> items;
        bool modifiedBySame = true, modifiedByOther = false;
        Run([&](HWND dialog) {
            ASSERT_TRUE(WaitForPage(0));
            HWND options = PageWindow();
            HWND drives = GetDlgItem(options, IDC_LS_DRIVE_COMBO);
            HWND quality = GetDlgItem(options, IDC_LS_QUALITY_COMBO);
            EXPECT_EQ(Visible(dialog, IDC_LS_DRIVE_TEXT), !dual);
            EXPECT_EQ(Visible(options, IDC_LS_DRIVE_COMBO), !!dual);
            EXPECT_EQ(Visible(options, IDC_LS_DRIVE_CAPTION), !!dual);
            const int count = static_cast<int>(SendMessageW(drives, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t text[64] = {};
                SendMessageW(drives, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                items.push_back(text);
            }
            if (dual) {
                EXPECT_EQ(SendMessageW(drives, CB_GETCURSEL, 0, 0), 0);
                SendMessageW(drives, CB_SETCURSEL, 1, 0);
                SendMessageW(options, WM_COMMAND, MAKEWPARAM(IDC_LS_DRIVE_COMBO, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(drives));
            }
            // The same quality again changes nothing; another one marks the project.
            SendMessageW(options, WM_COMMAND, MAKEWPARAM(IDC_LS_QUALITY_COMBO, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(quality));
            modifiedBySame = m_doc->IsModified() != FALSE;
            SendMessageW(quality, CB_SETCURSEL, 0, 0);
            SendMessageW(options, WM_COMMAND, MAKEWPARAM(IDC_LS_QUALITY_COMBO, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(quality));
            modifiedByOther = m_doc->IsModified() != FALSE;
        });
        EXPECT_FALSE(modifiedBySame);
        EXPECT_TRUE(modifiedByOther);
        EXPECT_EQ(m_doc->m_nLsPrintQuality, 0);
        char letter = 0;
        const int drive = m_manager->GetCurrentDrive(&letter);
        if (dual) {
            EXPECT_EQ(items, (std::vector<std::wstring>{L"E:\\ Lumen DVD LS-1", L"F:\\ Lumen DVD LS-2"}));
            EXPECT_EQ(drive, 1);
            EXPECT_EQ(letter, 'F');
        } else {
            EXPECT_TRUE(items.empty());
            EXPECT_EQ(drive, 0);
            EXPECT_EQ(letter, 'E');
        }
        m_doc.reset();
        m_app.reset();
    }
}

TEST_F(LsDialogTest, PreviewChecksTheDiscAndShowsTheRenderedLabel)
{
    HeldBurn hold;
    Prepare(hold.MediaCheckSettings());
    bool panel = false, preview = false;
    Run([&](HWND dialog) {
        ASSERT_TRUE(WaitForPage(0));
        Click(dialog, kIdWizardBack);
        panel = WaitForDialog(L"LightScribe", true, 20000) != nullptr;
        hold.Release();
        HWND window = WaitForDialog(L"Label Preview", true, 10000);
        ASSERT_NE(window, nullptr);
        preview = true;
        Click(window, IDOK);
        ASSERT_TRUE(qytest::WaitForWindowGone(window, 5000));
        EXPECT_EQ(ActivePage(), 0);
    });
    EXPECT_TRUE(panel);
    EXPECT_TRUE(preview);
    ExpectCallsInOrder({"E GetMediaInfo 0", "E EndAccess", "E RenderPreview", "E FinishPreview"});
    EXPECT_EQ(m_manager->GetSession()->GetPreviewParameters()[3], 0);
}

TEST_F(LsDialogTest, PreviewOfADriveTheLabelFlashDriverHoldsAsksFirst)
{
    Prepare("", ZarnDrives("Status=2\r\n"));
    std::wstring okText;
    bool preview = false;
    Run([&](HWND dialog) {
        ASSERT_TRUE(WaitForPage(0));
        Click(dialog, kIdWizardBack);
        HWND box = WaitForDialog(L"#0xC0041012", false, 10000);
        ASSERT_NE(box, nullptr);
        okText = Text(box, IDOK);
        Click(box, IDOK);
        HWND window = WaitForDialog(L"Label Preview", true, 10000);
        ASSERT_NE(window, nullptr);
        preview = true;
        Click(window, IDOK);
        ASSERT_TRUE(qytest::WaitForWindowGone(window, 5000));
    });
    EXPECT_EQ(okText, Res(IDS_LS_PREVIEW));
    EXPECT_TRUE(preview);
    // No disc check: the drive is taken as it is, and the preview says so.
    EXPECT_EQ(CallLog().find("GetMediaInfo 0"), std::string::npos);
    EXPECT_EQ(m_manager->GetSession()->GetPreviewParameters()[3], 1);
}

// With the print view's window as the program's main window and the owner of its message boxes,
// as in the program: what the dialog opens is owned by the dialog and shows in front of it, and
// the dialog is in front again afterwards.
TEST_F(LsDialogTest, WindowsOpenedFromTheDialogAreOwnedByItAndComeToTheFront)
{
    Prepare("Steps=60\r\nStepDelay=25\r\n", ZarnDrives("Status=2\r\n"));
    m_app->m_pMainWnd = &m_owner;
    SetMessageBoxOwner(m_owner.m_hWnd);
    HWND lsDialog = nullptr, lsDialogOwner = nullptr, codeOwner = nullptr, previewOwner = nullptr, questionOwner = nullptr;
    bool frontAfterPreview = false, codeInFront = false;
    Run([&](HWND dialog) {
        lsDialog = dialog;
        lsDialogOwner = GetWindow(dialog, GW_OWNER);
        ASSERT_TRUE(WaitForPage(0));
        // The preview of a drive the LabelFlash driver holds asks first, then shows.
        Click(dialog, kIdWizardBack);
        HWND code = WaitForDialog(L"#0xC0041012", false, 10000);
        ASSERT_NE(code, nullptr);
        codeOwner = GetWindow(code, GW_OWNER);
        codeInFront = qytest::WaitUntil([&] { return GetForegroundWindow() == code; }, 5000);
        Click(code, IDOK);
        HWND preview = WaitForDialog(L"Label Preview", true, 10000);
        ASSERT_NE(preview, nullptr);
        previewOwner = GetWindow(preview, GW_OWNER);
        Click(preview, IDOK);
        ASSERT_TRUE(qytest::WaitForWindowGone(preview, 10000));
        frontAfterPreview = qytest::WaitUntil([&] { return GetForegroundWindow() == dialog; }, 5000);
        // The question while the disc burns.
        Click(dialog, kIdWizardNext);
        ASSERT_TRUE(WaitForPage(1));
        Click(dialog, IDCANCEL);
        HWND box = WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        questionOwner = GetWindow(box, GW_OWNER);
        PostMessageW(box, WM_COMMAND, IDNO, 0);
    });
    SetMessageBoxOwner(nullptr);
    m_app->m_pMainWnd = nullptr;
    ASSERT_NE(lsDialog, nullptr);
    EXPECT_EQ(lsDialogOwner, m_owner.m_hWnd);
    EXPECT_EQ(codeOwner, lsDialog) << "owned by the print dialog, not by the window under it";
    EXPECT_EQ(previewOwner, lsDialog);
    EXPECT_EQ(questionOwner, lsDialog);
    EXPECT_TRUE(codeInFront);
    EXPECT_TRUE(frontAfterPreview);
}

TEST(LsProgressTime, HoursMinutesAndSecondsWithASpaceBelowTenHours)
{
    const struct {
        int seconds;
        const wchar_t* text;
    } cases[] = {{0, L" 0:00:00"}, {59, L" 0:00:59"}, {3661, L" 1:01:01"}, {35999, L" 9:59:59"}, {36000, L"10:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(CLightScribeProgressPage::FormatTime(c.seconds), c.text) << c.seconds;
}

namespace {

HWND FocusOf(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

} // namespace

TEST_F(LsDialogTest, TabGoesRoundBetweenTheOptionsAndTheDialogsButtons)
{
    Prepare("");
    const DWORD ui = GetCurrentThreadId();
    struct Step {
        int from;       // control of the dialog (or, negative, of the options page)
        const char* keys;
        int to;
        bool reached = false;
    };
    std::vector<Step> steps = {{IDCANCEL, "Tab", -IDC_LS_QUALITY_COMBO},
                               {-IDC_LS_HELP, "Tab", kIdWizardBack},
                               {kIdWizardBack, "shift+Tab", -IDC_LS_HELP},
                               {-IDC_LS_QUALITY_COMBO, "shift+Tab", IDCANCEL}};
    Run([&](HWND dialog) {
        ASSERT_TRUE(WaitForPage(0));
        HWND options = PageWindow();
        auto control = [&](int id) { return id < 0 ? GetDlgItem(options, -id) : GetDlgItem(dialog, id); };
        SetForegroundWindow(dialog);
        for (Step& step : steps) {
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(step.from)), TRUE);
            if (!qytest::WaitUntil([&] { return FocusOf(ui) == control(step.from); }, 2000))
                continue;
            qytest::PressKeys(step.keys);
            step.reached = qytest::WaitUntil([&] { return FocusOf(ui) == control(step.to); }, 3000);
        }
    });
    for (const Step& step : steps)
        EXPECT_TRUE(step.reached) << step.from << " " << step.keys;
}

namespace {

// Ended at once, as the print view ends it when the burner drive goes away.
class CDriveGoneDlg : public CLightScribePrintDlg {
protected:
    bool OnDriveGone(WPARAM, LPARAM, LRESULT& result)
    {
        EndDialog(IDCANCEL);
        result = 0;
        return true;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDriveGoneDlg, CLightScribePrintDlg)
    ON_MESSAGE(WM_TEST_DRIVE_GONE, &CDriveGoneDlg::OnDriveGone)
END_MESSAGE_MAP()

} // namespace

TEST_F(LsDialogTest, DialogEndedDuringTheBurnStopsItAndRestoresTheScreenSaver)
{
    Prepare("Steps=200\r\nStepDelay=25\r\n");
    CDriveGoneDlg dialog;
    bool burning = false;
    const INT_PTR result = Run(
        [&](HWND window) {
            ASSERT_TRUE(WaitForPage(0));
            Click(window, kIdWizardNext);
            ASSERT_TRUE(WaitForPage(1));
            HWND progress = PageWindow();
            ASSERT_TRUE(qytest::WaitUntil([&] { return BarPos(progress, IDC_LS_STAGE1_BAR) > 0; }, 20000));
            burning = !GetScreenSaverActive();
            PostMessageW(window, WM_TEST_DRIVE_GONE, 0, 0);
            EXPECT_TRUE(qytest::WaitForWindowGone(window, 20000));
        },
        &dialog);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(burning);
    EXPECT_FALSE(m_app->IsBurning());
    EXPECT_EQ(m_manager->GetJobState(), kLsJobEnded);
    ExpectStoppedBurnEnded();
}

// The server takes its time over the cancel: the dialog goes at once and the program answers
// while it waits; the drive's brackets close once the server has let the burn go.
TEST_F(LsDialogTest, BurnStoppedFromOutsideIsWaitedForWithoutHoldingTheWindows)
{
    HeldBurn hold;
    Prepare("Steps=50\r\nStepDelay=10\r\n" + hold.Settings(2));
    CDriveGoneDlg dialog;
    bool gone = false, answered = false, stillHeld = false;
    Run(
        [&](HWND window) {
            ASSERT_TRUE(BurnUntilHeldThenLoseTheDrive(window));
            gone = qytest::WaitForWindowGone(window, 20000);
            // The print view's thread handles its messages while the server still holds the burn.
            DWORD_PTR ignored = 0;
            answered = SendMessageTimeoutW(m_owner.m_hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored) != 0;
            stillHeld = m_manager->GetSession()->IsPrintThreadRunning() != FALSE;
            EXPECT_NE(CallLog().find("E PrintLabel"), std::string::npos);
            EXPECT_EQ(CallLog().find("E EndPrint"), std::string::npos) << "no bracket closes under a running job";
            hold.Release();
        },
        &dialog);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(stillHeld);
    ExpectStoppedBurnEnded();
    EXPECT_EQ(WaitForMessageBox(0), nullptr) << "a server that stops in time needs no message";
}

// A server that does not let the burn go: one bounded wait, then the power settings come back and
// the user is told; the brackets close whenever the server lets go after all.
TEST_F(LsDialogTest, ServerThatDoesNotStopGetsOneBoundedWaitAndAMessage)
{
    HeldBurn hold;
    Prepare("Steps=50\r\nStepDelay=10\r\n" + hold.Settings(2));
    CDriveGoneDlg dialog;
    std::optional<std::wstring> told;
    bool heldWhenTold = false, saverBackWhenTold = false, refusedMeanwhile = false;
    Run(
        [&](HWND window) {
            ASSERT_TRUE(BurnUntilHeldThenLoseTheDrive(window));
            ASSERT_TRUE(qytest::WaitForWindowGone(window, 20000));
            HWND box = WaitForMessageBox(60000);
            ASSERT_NE(box, nullptr);
            heldWhenTold = m_manager->GetSession()->IsPrintThreadRunning() != FALSE;
            saverBackWhenTold = GetScreenSaverActive() != FALSE;
            told = AnswerMessageBox(IDOK);
        },
        &dialog);
    ASSERT_TRUE(told);
    EXPECT_EQ(*told, Res(31340));
    EXPECT_TRUE(heldWhenTold);
    EXPECT_TRUE(saverBackWhenTold);
    EXPECT_TRUE(m_manager->IsStoppingBurn());
    // Meanwhile the drive is still in use: a new dialog refuses to burn on it.
    Run([&](HWND window) {
        ASSERT_TRUE(WaitForPage(0));
        Click(window, kIdWizardNext);
        const auto shown = AnswerMessageBox(IDOK);
        refusedMeanwhile = shown && *shown == Res(IDS_LS_DRIVE_OPEN_FAILED) + L"\r\n" + Res(IDS_LS_DRIVE_BUSY);
    });
    EXPECT_TRUE(refusedMeanwhile);
    hold.Release();
    ExpectStoppedBurnEnded();
    EXPECT_EQ(WaitForMessageBox(0), nullptr) << "told once";
}

// The "always show" LightScribe setting is for machines without a LightScribe drive: a new job on
// a machine with one turns it off.
TEST_F(LsDialogTest, ACurrentDriveTurnsTheAlwaysShownSettingOff)
{
    for (const bool drives : {true, false}) {
        UseSettings(drives ? TwoDrives() : std::string("[Manager]\r\nDrives=0\r\n"));
        SetEnvironmentVariableW(L"ZARN_SETTINGS", m_folder.File(L"none.ini").c_str());
        m_doc.reset();
        m_app = std::make_unique<CQuilloryApp>();
        FeatureValues features;
        features.alwaysShowLsBtn = TRUE;
        m_app->SetFeatures(features);
        m_doc = std::make_unique<CQuilloryDoc>();
        EXPECT_EQ(drives, m_doc->m_LightScribe.GetCurrentDrive() >= 0);
        EXPECT_EQ(drives ? FALSE : TRUE, m_app->GetFeatures().alwaysShowLsBtn) << drives;
    }
}
