// Burns through the print thread: progress reaches the page, the burnt label is kept by the
// simulated drive, cancel and injected failures end the burn with their codes.
#include <algorithm>
#include <atomic>
#include <thread>

#include "base/ValueWords.h"
#include "framework/WinApp.h"
#include "engine/LabelLayout.h"
#include "lightscribe/LsFixture.h"
#include "output/LabelPreviewDlg.h"
#include "output/ProgressCallback.h"
#include "support/TestImage.h"
#include "support/TestLayout.h"

namespace {

// Records what the progress page would show.
class RecordingPage : public CLsProgressTarget {
public:
    // Any stage other than 1 is filed under stage two. The lists keep the order of the calls, so
    // back() is the last percent shown.
    void ShowStageProgress(int stage, int percent, int remaining) override
    {
        (stage == 1 ? stageOne : stageTwo).push_back(percent);
        lastRemaining = remaining;
    }
    void OnBurnSucceeded() override { succeeded = true; }
    void OnBurnFailed(HRESULT code) override { failure = code; }

    std::vector<int> stageOne, stageTwo;
    // A start of -2 makes the 0 expected at the end of a burn proof of a call.
    int lastRemaining = -2;
    bool succeeded = false;
    HRESULT failure = S_OK;
    // Set to cancel the burn at the first stage-one event.
    CLightScribeManager* cancelFrom = nullptr;
};

} // namespace

class Burn : public LightScribeTest {
protected:
    // A quadrant label of the side on the manager, its drives listed and drive 0 current.
    void ReadyForPreview(CLightScribeManager& manager, int side)
    {
        // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        UseQuadrantLabel(manager, side);
        int count = 0;
        ASSERT_EQ(manager.EnumDrives(&count), S_OK);
        ASSERT_TRUE(manager.SelectDrive(0));
    }
    // Media check on drive 0, then the print the dialog would start, pumping the progress
    // events into the page until the burn has ended.
    void RunBurn(CLightScribeManager& manager, RecordingPage& page, LONG overrideFlag = 0)
    {
        manager.SetOwnerWindow(&m_window);
        Window();
        ASSERT_EQ(manager.StartMediaCheck(0), S_OK);
        WPARAM code = 1;
        ASSERT_TRUE(WaitForMessage(WM_LS_MEDIACHECK_DONE, &code));
        ASSERT_EQ(code, 0u);
        // Quality, mode and override are set before the print thread starts, and the job state is
        // set to printing ahead of it too, so the thread finds them in place.
        manager.BeginAccess();
        manager.SetPrintQuality(1);
        manager.SetLabelMode(0);
        manager.SetOverride(overrideFlag);
        manager.BeginPrint(FALSE);
        manager.SetJobState(kLsJobPrinting);
        ASSERT_TRUE(manager.StartPrintThread(Window()));
        const UINT event = CProgressCallback::EventMessage();
        bool finished = false;
        // Failed and cancelled burns end with kLsFinished too; a burn that sends nothing for 20
        // seconds fails the assertion instead of hanging the test.
        while (!finished) {
            WPARAM kind = 0;
            MSG msg = {};
            ASSERT_TRUE(WaitForMessage(event, &kind, 20000));
            // The cancel is asked for before the event goes to the page, and the pointer is
            // cleared so that it is asked for once.
            if (kind == kLsStageOne && page.cancelFrom) {
                page.cancelFrom->RequestCancel();
                page.cancelFrom = nullptr;
            }
            manager.OnProgressEvent(&page, kind, 0);
            finished = kind == kLsFinished;
            (void)msg;
        }
        // The steps are undone from the inside out: the print begun by BeginPrint ends before the
        // access opened by BeginAccess, and the thread is stopped last. The manager can then take
        // another burn, as the two-burn test does.
        manager.SetJobState(kLsJobEnded);
        manager.EndPrint(FALSE);
        manager.EndAttempt(FALSE);
        manager.EndAccess(FALSE);
        manager.StopPrintThread();
        EXPECT_FALSE(manager.GetSession()->IsPrintThreadRunning());
    }
    // The manager's label replaced by a known picture.
    void UseQuadrantLabel(CLightScribeManager& manager, int side = 64)
    {
        // The session is given the address of m_label, so the picture is a member of the fixture
        // and outlives the burn. A local one would be gone while the print thread may still read
        // it.
        FillQuadrants(m_label, side);
        manager.GetSession()->SetLabelBitmap(&m_label);
    }
    CDib m_label;
};

TEST_F(Burn, BurntPictureHasTheLabelsPixels)
{
    UseSettings(TwoDrives(BurnFolderLine()));
    CLightScribeManager manager;
    UseQuadrantLabel(manager);
    RecordingPage page;
    RunBurn(manager, page);
    EXPECT_TRUE(page.succeeded);
    EXPECT_EQ(page.failure, S_OK);
    // Each event shows the percent stored when the page handles it, which may be a later one.
    ASSERT_FALSE(page.stageOne.empty());
    ASSERT_FALSE(page.stageTwo.empty());
    EXPECT_EQ(page.stageTwo.back(), 100);
    EXPECT_EQ(page.lastRemaining, 0);

    const std::vector<std::wstring> burnt = FilesIn(BurnFolder(), L"*.bmp");
    ASSERT_EQ(burnt.size(), 1u);
    EXPECT_NE(burnt[0].find(L"Label_E_001.bmp"), std::wstring::npos);
    CDib picture;
    ASSERT_NO_THROW(picture.Load(burnt[0].c_str()));
    ASSERT_EQ(picture.GetWidth(), 64);
    ASSERT_EQ(picture.GetAbsHeight(), 64);
    // Four spots lie near the corners, and each quadrant has its own colour, so a flipped,
    // mirrored or channel-swapped picture would show. 31 and 32 are the pixels on either side of
    // the middle of 64; a diagonal shift of one pixel would change one of them.
    const struct {
        int x, y;
        Rgb colour;
    } spots[] = {{5, 5, {255, 0, 0}}, {58, 5, {0, 255, 0}}, {5, 58, {0, 0, 255}}, {58, 58, {255, 255, 255}},
                 {31, 31, {255, 0, 0}}, {32, 32, {255, 255, 255}}};
    for (const auto& s : spots)
        EXPECT_EQ(DibPixel(picture, s.x, s.y), s.colour) << s.x << "," << s.y;
}

TEST_F(Burn, LabelDrawnFromTheLayoutReachesTheDisc)
{
    UseSettings(TwoDrives(BurnFolderLine()));
    CLightScribeManager manager;
    manager.CreatePreviewBitmap(nullptr);
    // Draw a known picture into the manager's own label, as DrawPreview hands it over.
    const CDib* label = manager.GetLabelBitmap();
    ASSERT_NE(label, nullptr);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP source = CreateCompatibleBitmap(screen, label->GetWidth(), label->GetAbsHeight());
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, source);
    const RECT all = {0, 0, label->GetWidth(), label->GetAbsHeight()};
    const RECT band = {0, 0, label->GetWidth(), 100};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(memory, &all, white);
    // Drawn over the white: the top 100 rows become blue, so a picture burnt upside down would
    // have blue at the bottom.
    FillRect(memory, &band, blue);
    // GetLabelBitmap gives a const pointer; the cast lets the test write the pixels that
    // DrawPreview would.
    const_cast<CDib*>(label)->CopyFrom(memory, POINT{0, 0}, all);
    SelectObject(memory, old);
    DeleteObject(source);
    DeleteObject(white);
    DeleteObject(blue);
    DeleteDC(memory);
    manager.GetSession()->SetLabelBitmap(label);

    RecordingPage page;
    RunBurn(manager, page);
    ASSERT_TRUE(page.succeeded);
    const std::vector<std::wstring> burnt = FilesIn(BurnFolder(), L"*.bmp");
    ASSERT_EQ(burnt.size(), 1u);
    CDib picture;
    ASSERT_NO_THROW(picture.Load(burnt[0].c_str()));
    EXPECT_EQ(picture.GetWidth(), 2800);
    // 2800 pixels at 23740 per metre are about 118 mm.
    EXPECT_EQ(picture.GetInfo()->bmiHeader.biXPelsPerMeter, 23740);
    EXPECT_EQ(DibPixel(picture, 1400, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(DibPixel(picture, 1400, 2000), (Rgb{255, 255, 255}));
}

TEST_F(Burn, CancelEndsTheBurnWithoutALabel)
{
    // Fifty slowed steps keep the burn going while the cancel travels from the first stage-one
    // event to the print thread.
    UseSettings(TwoDrives(BurnFolderLine() + "Steps=50\r\nStepDelay=10\r\n"));
    CLightScribeManager manager;
    UseQuadrantLabel(manager);
    RecordingPage page;
    page.cancelFrom = &manager;
    RunBurn(manager, page);
    EXPECT_FALSE(page.succeeded);
    EXPECT_EQ(page.failure, E_ABORT);
    EXPECT_TRUE(page.stageTwo.empty());
    EXPECT_TRUE(FilesIn(BurnFolder(), L"*.bmp").empty());
}

TEST_F(Burn, InjectedPrintFailuresReachThePageWithTheirCodes)
{
    // Only a print that fails at 50 percent has progress to show; the others fail before the first
    // event and must leave the stage-one list empty.
    const struct {
        const char* line;
        unsigned code;
        bool progressed;
    } cases[] = {
        {"PrintError=0xC0040250\r\n", 0xC0040250, false},
        {"PrintError=0xC0040251\r\nFailAtPercent=50\r\n", 0xC0040251, true},
        {"OpenJobError=0xC0040252\r\n", 0xC0040252, false},
        // Only "no such interface" is accepted of the job's options.
        {"OptionsError=0x80004005\r\n", 0x80004005, false},
    };
    for (const auto& c : cases) {
        UseSettings(TwoDrives(BurnFolderLine() + c.line));
        CLightScribeManager manager;
        UseQuadrantLabel(manager);
        RecordingPage page;
        RunBurn(manager, page);
        EXPECT_FALSE(page.succeeded) << c.line;
        EXPECT_EQ(page.failure, static_cast<HRESULT>(c.code)) << c.line;
        EXPECT_EQ(!page.stageOne.empty(), c.progressed) << c.line;
        if (c.progressed) {
            EXPECT_LT(page.stageOne.back(), 100);
        }
        EXPECT_TRUE(FilesIn(BurnFolder(), L"*.bmp").empty()) << c.line;
    }
}

TEST_F(Burn, WithoutALabelTheBurnFailsInsteadOfCrashing)
{
    UseSettings(TwoDrives(BurnFolderLine()));
    CLightScribeManager manager;
    RecordingPage page;
    // No UseQuadrantLabel before this: the session has no bitmap, and the burn must still run to
    // its finishing event and bring E_POINTER to the page.
    RunBurn(manager, page);
    EXPECT_EQ(page.failure, E_POINTER);
}

TEST_F(Burn, SecondBurnKeepsTheFirstLabel)
{
    UseSettings(TwoDrives(BurnFolderLine()));
    CLightScribeManager manager;
    UseQuadrantLabel(manager);
    RecordingPage first, second;
    RunBurn(manager, first);
    RunBurn(manager, second);
    EXPECT_TRUE(first.succeeded);
    EXPECT_TRUE(second.succeeded);
    EXPECT_EQ(FilesIn(BurnFolder(), L"*.bmp").size(), 2u);
}

TEST_F(Burn, PreviewIsRenderedIntoATemporaryFileThatGoesWithTheDialog)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    ASSERT_NO_FATAL_FAILURE(ReadyForPreview(manager, 100));
    std::wstring path;
    {
        // The inner scope ends the dialog's life, and its file must go with it; the path is copied
        // out for the check afterwards.
        CLabelPreviewDlg dialog(manager.GetSession(), nullptr);
        ASSERT_EQ(dialog.RenderPreview(50, 40), S_OK);
        path = dialog.GetPreviewPath();
        ASSERT_FALSE(path.empty());
        EXPECT_NE(path.find(L"Lab"), std::wstring::npos);
        const CDib& shown = dialog.GetPicture().GetDib();
        ASSERT_NE(shown.GetBitmap(), nullptr);
        EXPECT_EQ(shown.GetWidth(), 50);
        EXPECT_EQ(shown.GetAbsHeight(), 40);
        // The 100 pixel label is reduced to 50 x 40, so the quadrants meet at 25, 20 and the two
        // samples lie well inside the first and last.
        EXPECT_EQ(DibPixel(shown, 5, 5), (Rgb{255, 0, 0}));
        EXPECT_EQ(DibPixel(shown, 45, 35), (Rgb{255, 255, 255}));
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Burn, PreviewCommand232EndsTheDialogWith232)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    ASSERT_NO_FATAL_FAILURE(ReadyForPreview(manager, 100));
    HMODULE resources = LoadLibraryW((qytest::ProgramFolder() + L"ENUQYRes.dll").c_str());
    ASSERT_NE(resources, nullptr);
    // Kept so that the handle can be set back before the library is freed; otherwise the process
    // would go on with the handle of an unloaded module.
    const HINSTANCE previous = GetResourceHandle();
    SetResourceHandle(resources);

    std::atomic<bool> sent{false};
    // DoModal holds this thread until the dialog ends, so a second thread has to find the window
    // and press the button. Its messages are posted, so it does not wait for the dialog to handle
    // them.
    std::thread closer([&] {
        HWND window = nullptr;
        const bool shown = qytest::WaitUntil(
            [&] {
                // FindWindowW looks at the windows of all processes, so the owner is compared with
                // this one.
                window = FindWindowW(nullptr, L"Label Preview");
                DWORD process = 0;
                if (window)
                    GetWindowThreadProcessId(window, &process);
                return window && process == GetCurrentProcessId() && IsWindowVisible(window);
            },
            15000);
        if (!shown)
            return;
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(232, BN_CLICKED), 0);
        sent = true;
        // A preview that stays is closed another way, so that the test fails instead of waiting.
        if (!qytest::WaitUntil([&] { return !IsWindow(window); }, 5000))
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    std::wstring path;
    INT_PTR result = 0;
    {
        CLabelPreviewDlg dialog(manager.GetSession(), nullptr);
        result = dialog.DoModal();
        path = dialog.GetPreviewPath();
    }
    // The thread uses locals by reference and must be joined before they go. The assertion on sent
    // comes only after the clean-up, as returning earlier would destroy a joinable thread, which
    // ends the program.
    closer.join();
    SetResourceHandle(previous);
    FreeLibrary(resources);
    ASSERT_TRUE(sent) << "the preview did not show";
    EXPECT_EQ(result, 232);
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Burn, FailedPreviewLeavesThePictureEmpty)
{
    UseSettings(TwoDrives("PreviewError=0xC0040260\r\n"));
    CLightScribeManager manager;
    ASSERT_NO_FATAL_FAILURE(ReadyForPreview(manager, 20));
    CLabelPreviewDlg dialog(manager.GetSession(), nullptr);
    EXPECT_EQ(dialog.RenderPreview(50, 40), static_cast<HRESULT>(0xC0040260));
    EXPECT_EQ(dialog.GetPicture().GetDib().GetBitmap(), nullptr);
}

TEST_F(Burn, DrawPreviewRendersTheLayoutIntoTheLabelAndHandsItToTheSession)
{
    CLabelLayout layout;
    ASSERT_NO_FATAL_FAILURE(qytest::CreateLayoutCanvas(layout, kLightScribeDisc));
    layout.SetDiscRadiiPreset(0);
    const std::wstring picture = m_folder.File(L"red.bmp");
    ASSERT_TRUE(qytest::WriteSolidBmp(picture, 64, 64, RGB(200, 0, 0)));
    layout.SetFillMode(kFillCrop);
    ASSERT_TRUE(layout.LoadBackgroundImage(picture.c_str(), nullptr));

    CLightScribeManager manager;
    EXPECT_FALSE(manager.DrawPreview(layout)) << "no bitmap made yet";
    manager.CreatePreviewBitmap(nullptr);
    ASSERT_TRUE(manager.DrawPreview(layout));
    const CDib* label = manager.GetLabelBitmap();
    ASSERT_NE(label, nullptr);
    // The session points at the manager's own bitmap rather than at a copy.
    EXPECT_EQ(manager.GetSession()->GetLabelBitmap(), label);
    const int side = label->GetWidth();
    // The page is drawn at its own size in the middle of the label: the background fills the
    // disc between hole and rim; outside the disc the label stays white.
    const int page = std::min(side, layout.GetPageWidth());
    // A third of the page from the centre is two thirds of the way to its edge, clear of both hole
    // and rim. For a page of 900 that is 300 of 450.
    EXPECT_EQ(DibPixel(*label, side / 2 + page / 3, side / 2), (Rgb{200, 0, 0})) << page;
    EXPECT_EQ(DibPixel(*label, side / 2, side / 2 - page / 3), (Rgb{200, 0, 0})) << page;
    EXPECT_EQ(DibPixel(*label, 3, 3), (Rgb{255, 255, 255}));
    EXPECT_EQ(DibPixel(*label, side - 4, side - 4), (Rgb{255, 255, 255}));
}

TEST_F(Burn, PreviewParametersFollowTheSessionAndKeepThePreviewFlag)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    CLsPrintSession* session = manager.GetSession();
    // Without drives nothing is taken over.
    UseSettings("[Manager]\r\nDrives=0\r\n");
    // With no drives listed this 2 stays in the session: index 0 of the parameters still reads 1
    // after the first preview and becomes 2 only once a drive is selected.
    session->SetPrintQuality(2);
    manager.ShowPreview(1);
    EXPECT_EQ(session->GetPreviewParameters()[0], 1);
    EXPECT_EQ(session->GetPreviewParameters()[3], 0);

    UseSettings(TwoDrives());
    int count = 0;
    ASSERT_EQ(manager.EnumDrives(&count), S_OK);
    ASSERT_TRUE(manager.SelectDrive(1));
    session->SetLabelMode(1);
    manager.ShowPreview(1);
    const LONG* params = session->GetPreviewParameters();
    EXPECT_EQ(params[0], 2);
    EXPECT_EQ(params[1], 1);
    EXPECT_EQ(params[2], 0);
    EXPECT_EQ(params[3], 1);
    // A later preview without the flag leaves it set.
    manager.ShowPreview(0);
    EXPECT_EQ(session->GetPreviewParameters()[3], 1);
}

TEST_F(Burn, CancelWithoutABurnDoesNothing)
{
    CLightScribeManager manager;
    manager.RequestCancel();
    RecordingPage page;
    // A finishing event without a burn must reach neither outcome call, so both fields keep their
    // starting values.
    manager.OnProgressEvent(&page, kLsFinished, 0);
    EXPECT_FALSE(page.succeeded);
    EXPECT_EQ(page.failure, S_OK);
}

namespace {

// The calls of the print job in the simulated drive's call log, in the order made.
std::vector<std::string> JobCalls(const std::wstring& log)
{
    std::vector<std::string> calls;
    // Shared for writing too, so the log opens even if the drive still has it open. A missing log
    // gives an empty list, which then fails the comparison.
    HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return calls;
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD done = 0;
    ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &done, nullptr);
    CloseHandle(file);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        // The last line may lack its line end; at then passes the size and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        // Lines are matched by how they begin, so PrintLabel keeps its parameters; the first two
        // characters are then cut off, and E OpenJob becomes OpenJob. Lines with other openings
        // are skipped.
        for (const char* job : {"E OpenJob", "E JobOptions", "E SetCallback", "E PrintLabel", "E FinishPrint"})
            if (line.rfind(job, 0) == 0)
                calls.push_back(line.substr(2));
        at = end + 2;
    }
    return calls;
}

} // namespace

TEST_F(Burn, PrintCallsKeepTheirOrderAndAFailedPrintStillFinishesItsJob)
{
    // The values RunBurn sets: label mode 0, quality 1, and the override flag of 1 passed below.
    const std::string print = "PrintLabel mode=0 quality=1 override=1";
    // A job that was opened is finished whatever fails later: after an options error the callback
    // and the print are left out, but FinishPrint still comes. If opening fails there is no job,
    // so nothing follows.
    const struct {
        const char* line;
        std::vector<std::string> calls;
    } cases[] = {
        {"", {"OpenJob", "JobOptions", "SetCallback", print, "FinishPrint"}},
        {"PrintError=0xC0040250\r\n", {"OpenJob", "JobOptions", "SetCallback", print, "FinishPrint"}},
        {"OpenJobError=0xC0040252\r\n", {"OpenJob"}},
        {"OptionsError=0x80004005\r\n", {"OpenJob", "JobOptions", "FinishPrint"}},
    };
    int run = 0;
    for (const auto& c : cases) {
        // Each case has its own log, calls1.log to calls4.log, so no calls of an earlier case are
        // read.
        const std::wstring log = m_folder.File(L"calls" + std::to_wstring(++run) + L".log");
        UseSettings(TwoDrives(BurnFolderLine() + "CallLog=" + qytest::ToUtf8(log) + "\r\n" + c.line));
        CLightScribeManager manager;
        UseQuadrantLabel(manager);
        RecordingPage page;
        RunBurn(manager, page, 1);
        EXPECT_EQ(JobCalls(log), c.calls) << c.line;
    }
}
