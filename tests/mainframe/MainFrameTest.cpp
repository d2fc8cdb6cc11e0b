// The main frame as the user meets it: the task panel beside the first step, switching steps by
// the bottom-bar commands, the task panel and the document's message, the question before the
// job is reset, and the session-end, suspend and device messages.
#include "MainFrameSupport.h"

#include "base/SystemHelpers.h"
#include "framework/FrameworkIds.h"
#include "output/LightScribeManager.h"
#include "shell/Resource.h"
#include "support/PlaceholderStepViews.h"

#include <commctrl.h>
#include <dbt.h>
#include <gtest/gtest.h>

#include "support/TestProcess.h"

namespace {

// Every test gets a new frame with placeholder views and an untitled document. The frame and doc
// pointers are borrowed from the harness: they end with the window, so a test that closes it has
// to keep the window handle beforehand.
class MainFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness = std::make_unique<FrameHarness>();
        // A fatal failure in SetUp skips the test body, so the tests can use frame and doc without
        // checking them.
        ASSERT_TRUE(harness->Ok());
        frame = harness->Frame();
        doc = harness->Doc();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override { harness.reset(); }

    // SendMessage returns after the frame has handled the command, including a box it shows. A
    // test that expects a question therefore creates its BoxAnswerer first.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // The step the user sees, the one the frame and the document record, and the bold item agree.
    void ExpectStep(int index)
    {
        EXPECT_EQ(index, frame->GetCurrentStep());
        EXPECT_EQ(index, harness->VisibleStepIndex());
        // The document counts steps from 1, the frame from 0: the layout step is index 2 and
        // m_nStep 3.
        EXPECT_EQ(index + 1, doc->m_nStep);
        CTaskPanelGroup* group = frame->GetTaskPanel().GetGroup(0);
        // A fatal check in a helper leaves the helper, not the test that called it.
        ASSERT_NE(group, nullptr);
        for (int i = 0; i < group->GetItemCount(); ++i)
            EXPECT_EQ(i == index, group->GetItem(i)->IsBold() != FALSE) << "item " << i;
    }
    // The cast works because the harness put placeholder views in all four steps; with the
    // program's own views it would give null.
    CPlaceholderStepView* View(int index)
    {
        return dynamic_cast<CPlaceholderStepView*>(frame->GetStep(index)->GetView());
    }

    std::unique_ptr<FrameHarness> harness;
    CQuilloryMainFrm* frame = nullptr;
    CQuilloryDoc* doc = nullptr;
};

TEST_F(MainFrameTest, ShowsTheTaskPanelBesideTheFirstStep)
{
    EXPECT_TRUE(frame->IsWindowVisible());
    HWND panel = frame->GetTaskPanel().m_hWnd;
    ASSERT_TRUE(IsWindow(panel));
    EXPECT_TRUE(IsWindowVisible(panel));
    CTaskPanelGroup* group = frame->GetTaskPanel().GetGroup(0);
    ASSERT_NE(group, nullptr);
    // The group has id 1000 and its items 1001 to 1004, the step index plus 1001. SwitchToStepById
    // takes the same item ids.
    EXPECT_EQ(1000u, group->GetID());
    EXPECT_EQ(ResString(IDS_STEP_GROUP), group->GetCaption());
    ASSERT_EQ(4, group->GetItemCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<UINT>(1001 + i), group->GetItem(i)->GetID());
    ExpectStep(0);

    // The panel is the left column, 230 pixels wide; the step fills the rest.
    RECT panelRect, paneRect, client;
    GetWindowRect(panel, &panelRect);
    GetWindowRect(harness->VisibleStepPane(), &paneRect);
    frame->GetClientRect(&client);
    EXPECT_EQ(230, panelRect.right - panelRect.left);
    EXPECT_EQ(panelRect.right, paneRect.left);
    POINT clientRight = {client.right, client.bottom};
    // GetWindowRect gives screen coordinates and GetClientRect client ones, so the corner is
    // converted before the two are compared.
    ClientToScreen(frame->m_hWnd, &clientRight);
    EXPECT_EQ(clientRight.x, paneRect.right);
    EXPECT_EQ(clientRight.y, paneRect.bottom);

    // The first step shows its title; its bottom bar offers only Next.
    wchar_t title[128] = {};
    GetDlgItemTextW(View(0)->m_hWnd, IDC_STEP_TITLE, title, 128);
    EXPECT_NE(std::wstring(title).find(L"Choose Label"), std::wstring::npos);
    CWizardBottomBar& bar = frame->GetStep(0)->GetBottomBar();
    EXPECT_TRUE(bar.m_btnNext.IsWindowVisible());
    EXPECT_FALSE(bar.m_btnBack.IsWindowVisible());
    EXPECT_FALSE(bar.m_btnPrint.IsWindowVisible());
    RECT barRect;
    bar.GetWindowRect(&barRect);
    EXPECT_EQ(60, barRect.bottom - barRect.top);
    EXPECT_EQ(paneRect.bottom, barRect.bottom);

    // The tool bar sits above, and the upgrade button shows only with its setting.
    ASSERT_NE(frame->GetToolBar(), nullptr);
    EXPECT_TRUE(frame->GetToolBar()->IsWindowVisible());
    RECT toolRect;
    frame->GetToolBar()->GetWindowRect(&toolRect);
    EXPECT_LE(toolRect.bottom, paneRect.top);
    EXPECT_GT(toolRect.bottom - toolRect.top, 10);
}

TEST_F(MainFrameTest, TitleNamesTheProgramAndTheDocument)
{
    // "%s - [%s]": the window-title string of the template, then the document's title.
    EXPECT_EQ(L"Quillory - [Untitled]", frame->GetWindowText());
    // Two Next commands lead from step 0 to step 2, so the title is compared on a step other than
    // the first.
    Command(1006);
    Command(1006);
    ASSERT_EQ(2, frame->GetCurrentStep());
    EXPECT_EQ(L"Quillory - [Untitled]", frame->GetWindowText()) << "the step is not part of the title";
    // The title takes the file name without folder and extension: Album.qyp shows as Album.
    doc->SetPathName(L"C:\\Jobs\\Album.qyp", FALSE);
    EXPECT_EQ(L"Quillory - [Album]", frame->GetWindowText());
}

TEST_F(MainFrameTest, PromotionPaneStaysHiddenWithoutAText)
{
    CStepTaskPanel& panel = frame->GetTaskPanel();
    // Invalidate and UpdateWindow make the panel paint at once, without pumping messages, because
    // the promotion is asked for while painting.
    panel.Invalidate(FALSE);
    panel.UpdateWindow();
    EXPECT_TRUE(panel.IsPromotionPlaced()) << "asked for on the first paint";
    EXPECT_TRUE(panel.GetPromotionText().empty());
    HWND pane = panel.GetPromotionPane();
    // Passes when the pane was not created as well as when it exists but is hidden.
    EXPECT_TRUE(!pane || !IsWindowVisible(pane));
}

TEST_F(MainFrameTest, BottomBarButtonsOfEachStep)
{
    struct Case {
        int step;
        bool back, next, print;
    } cases[] = {
        {0, false, true, false},
        {1, true, true, false},
        {2, true, true, false},
        {3, true, false, true},
    };
    for (const Case& c : cases) {
        CWizardBottomBar& bar = frame->GetStep(c.step)->GetBottomBar();
        // A window counts as visible only if its parents are too, so the step has to be current
        // before its buttons are checked. The bar itself can be fetched earlier.
        frame->SwitchToStep(c.step);
        EXPECT_EQ(c.back, bar.m_btnBack.IsWindowVisible() != FALSE) << c.step;
        EXPECT_EQ(c.next, bar.m_btnNext.IsWindowVisible() != FALSE) << c.step;
        EXPECT_EQ(c.print, bar.m_btnPrint.IsWindowVisible() != FALSE) << c.step;
    }
}

TEST_F(MainFrameTest, NextAndBackWalkTheStepsAndTheDocumentFollows)
{
    // 1006 is Next and 1002 is Back. The document is unedited, so the last move to step 0 brings
    // up no question that would hold the test.
    const struct {
        UINT command;
        int expected;
    } walk[] = {
        {1006, 1}, {1006, 2}, {1006, 3},
        {1006, 3}, // Next on the print step does nothing
        {1002, 2}, {1002, 1}, {1002, 0},
        {1002, 0}, // Back on the first step does nothing
    };
    for (const auto& move : walk) {
        Command(move.command);
        SCOPED_TRACE(move.expected);
        ExpectStep(move.expected);
    }
    // Each switch stored the old view and reloaded the new one.
    EXPECT_GE(View(0)->m_nLeaveCount, 1);
    EXPECT_GE(View(3)->m_nEnterCount, 1);
    // The print step was entered and left again, and the extra Next on it added no enter without a
    // matching leave.
    EXPECT_EQ(View(3)->m_nEnterCount, View(3)->m_nLeaveCount);
}

TEST_F(MainFrameTest, BottomBarButtonsReachTheFrameThroughTheView)
{
    // A click on Next goes to the view, which hands it on to the main window.
    CWizardBottomBar& bar = frame->GetStep(0)->GetBottomBar();
    // This is the message a button sends to its parent when clicked: id and BN_CLICKED in WPARAM,
    // its own handle in LPARAM. Pumping afterwards lets anything posted on the way arrive.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED), reinterpret_cast<LPARAM>(bar.m_btnNext.m_hWnd));
    Pump(100);
    ExpectStep(1);
}

TEST_F(MainFrameTest, GotoStepMessageSwitchesAndIgnoresOtherValues)
{
    EXPECT_EQ(0, frame->SendMessage(WM_GOTO_STEP, 2, 0));
    ExpectStep(2);
    EXPECT_EQ(0, frame->SendMessage(WM_GOTO_STEP, 4, 0));
    // As a WPARAM, -1 becomes the largest unsigned value. Like 4, the first index past the last
    // step, it has to leave step 2 current.
    EXPECT_EQ(0, frame->SendMessage(WM_GOTO_STEP, static_cast<WPARAM>(-1), 0));
    ExpectStep(2);
    frame->SendMessage(WM_GOTO_STEP, 3, 0);
    ExpectStep(3);
}

TEST_F(MainFrameTest, ClickingTheTaskPanelItemsSwitchesSteps)
{
    CStepTaskPanel& panel = frame->GetTaskPanel();
    CTaskPanelGroup* group = panel.GetGroup(0);
    // The order holds moves forward and back, and two that pass over steps (1 to 3 and 3 to 0),
    // which Next and Back cannot do.
    for (int index : {2, 1, 3, 0}) {
        const RECT rc = group->GetItem(index)->GetRect();
        ASSERT_TRUE(qytest::ClickWindow(panel.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        // The frame lives on this thread, so the click takes effect only while messages are
        // pumped. The wait ends as soon as the step is current; after 3 seconds ExpectStep reports
        // the failure.
        qytest::WaitUntil(
            [&] {
                Pump(20);
                return frame->GetCurrentStep() == index;
            },
            3000);
        SCOPED_TRACE(index);
        ExpectStep(index);
    }
}

// Cancel has to leave step, content and reset flag as they were; OK resets the document and goes
// to step 0. The answerers sit in separate blocks so that the first thread has ended before the
// second one looks for a box.
TEST_F(MainFrameTest, GoingBackToTheFirstStepWithEditsAsksFirst)
{
    frame->SwitchToStep(1);
    doc->m_bEdited = TRUE;
    wcscpy_s(doc->m_szDesignName, L"Roses");
    {
        BoxAnswerer cancel(IDCANCEL);
        Command(1002);
        ASSERT_TRUE(cancel.Finish());
        EXPECT_EQ(ResString(IDS_RESET_ASK), cancel.Text());
    }
    ExpectStep(1);
    EXPECT_STREQ(L"Roses", doc->m_szDesignName);
    EXPECT_FALSE(frame->IsResetPending());
    {
        BoxAnswerer ok(IDOK);
        Command(1002);
        ASSERT_TRUE(ok.Finish());
    }
    ExpectStep(0);
    EXPECT_STREQ(L"", doc->m_szDesignName) << "the content was reset";
    EXPECT_FALSE(doc->m_bEdited);
    EXPECT_FALSE(frame->IsResetPending());
}

// The question depends on the target and on the edits: from step 2 the task panel goes straight to
// step 0 and asks, while Back goes to step 1 and does not, though the job is still edited.
TEST_F(MainFrameTest, TaskPanelReturnToTheFirstStepAsksOnlyWhenEdited)
{
    frame->SwitchToStep(3);
    frame->SwitchToStepById(1001);
    EXPECT_EQ(nullptr, FindProcessMessageBox());
    ExpectStep(0);

    frame->SwitchToStep(2);
    doc->m_bEdited = TRUE;
    {
        BoxAnswerer cancel(IDCANCEL);
        frame->SwitchToStepById(1001);
        ASSERT_TRUE(cancel.Finish()) << "asked from the layout step too";
        EXPECT_EQ(ResString(IDS_RESET_ASK), cancel.Text());
    }
    ExpectStep(2);
    // Going back from the third step with Back does not ask.
    Command(1002);
    EXPECT_EQ(nullptr, FindProcessMessageBox());
    ExpectStep(1);
    // An id of no step does nothing.
    frame->SwitchToStepById(1005);
    ExpectStep(1);
}

// Argument 0 reloads the current view, which raises its enter count; 1 stores it, which raises its
// leave count. The counts are compared with those taken after the switch, as the switch itself
// already changed them.
TEST_F(MainFrameTest, SyncCurrentStepReloadsOrStoresTheCurrentView)
{
    frame->SwitchToStep(2);
    CPlaceholderStepView* view = View(2);
    const int entered = view->m_nEnterCount;
    const int left = view->m_nLeaveCount;
    frame->SyncCurrentStep(0);
    EXPECT_EQ(entered + 1, view->m_nEnterCount);
    EXPECT_EQ(left, view->m_nLeaveCount);
    frame->SyncCurrentStep(1);
    EXPECT_EQ(left + 1, view->m_nLeaveCount);
    ExpectStep(2);
}

TEST_F(MainFrameTest, EndingTheSessionWithAModifiedJobAsksToSave)
{
    doc->MarkModified();
    {
        BoxAnswerer cancel(IDCANCEL);
        // Sent straight to the frame, so no real session is ending. FALSE refuses the end of the
        // session and TRUE allows it.
        EXPECT_EQ(FALSE, frame->SendMessage(WM_QUERYENDSESSION, 0, 0));
        ASSERT_TRUE(cancel.Finish());
        EXPECT_NE(cancel.Text().find(L"save the changes"), std::wstring::npos);
    }
    EXPECT_TRUE(frame->IsWindow());
    {
        BoxAnswerer no(IDNO);
        EXPECT_EQ(TRUE, frame->SendMessage(WM_QUERYENDSESSION, 0, 0));
        ASSERT_TRUE(no.Finish());
    }
    // Unmodified: no question.
    doc->ClearModified();
    EXPECT_EQ(TRUE, frame->SendMessage(WM_QUERYENDSESSION, 0, 0));
    EXPECT_EQ(nullptr, FindProcessMessageBox());
}

// Takes one refusal notice out of the frame's queue and leaves *code alone when there is none. The
// notice is still waiting there because the tests pump no messages between the refusal and this
// call.
bool TakeShutdownRefused(HWND frame, WPARAM* code)
{
    MSG msg;
    if (!PeekMessageW(&msg, frame, WM_SHUTDOWN_REFUSED, WM_SHUTDOWN_REFUSED, PM_REMOVE))
        return false;
    *code = msg.wParam;
    return true;
}

TEST_F(MainFrameTest, WhileBurningSessionEndAndSuspendAreAskedFor)
{
    // The first argument names flags to set, the second flags to clear; the same flag is cleared
    // further down for the part without burning.
    harness->App().SetFlags(kAppFlagBurning, 0);
    // Neither expected code is 99, so the checks show that the notice wrote the value: 0 for a
    // refused session end, 1 for a refused suspend.
    WPARAM code = 99;
    {
        BoxAnswerer no(IDNO);
        EXPECT_EQ(FALSE, frame->SendMessage(WM_QUERYENDSESSION, 0, 0));
        ASSERT_TRUE(no.Finish());
        EXPECT_EQ(ResString(IDS_BURNING_ENDSESSION), no.Text());
    }
    ASSERT_TRUE(TakeShutdownRefused(frame->m_hWnd, &code));
    EXPECT_EQ(0u, code);
    {
        BoxAnswerer no(IDNO);
        EXPECT_EQ(BROADCAST_QUERY_DENY, frame->SendMessage(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0));
        ASSERT_TRUE(no.Finish());
        EXPECT_EQ(ResString(IDS_BURNING_SUSPEND), no.Text());
    }
    ASSERT_TRUE(TakeShutdownRefused(frame->m_hWnd, &code));
    EXPECT_EQ(1u, code);
    {
        BoxAnswerer yes(IDYES);
        EXPECT_EQ(0, frame->SendMessage(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0));
        ASSERT_TRUE(yes.Finish());
    }
    // Consent posts no notice. The two earlier ones were taken out of the queue, so one found here
    // would be new.
    EXPECT_FALSE(TakeShutdownRefused(frame->m_hWnd, &code));
    // Other power events are not questioned.
    EXPECT_EQ(0, frame->SendMessage(WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
    EXPECT_EQ(nullptr, FindProcessMessageBox());
    harness->App().SetFlags(0, kAppFlagBurning);

    // Not burning: a suspend is never refused and nothing is asked.
    EXPECT_EQ(0, frame->SendMessage(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0));
    EXPECT_EQ(nullptr, FindProcessMessageBox());
}

// Of these events, changed device nodes and the removal of a local volume lead to a re-check;
// arrivals, network volumes, removed media, ports and mere queries do not.
TEST_F(MainFrameTest, DeviceChangesRecheckTheBurnerDrive)
{
    // Without the LightScribe software a re-check leaves no current drive.
    struct Case {
        const char* name;
        WPARAM event;
        DWORD deviceType;
        WORD flags;
        LRESULT answer;
        bool rechecked;
    } cases[] = {
        {"device nodes changed", DBT_DEVNODES_CHANGED, 0, 0, TRUE, true},
        {"arrival", DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, 0, TRUE, false},
        {"volume removed", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME, 0, TRUE, true},
        {"network volume removed", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME, DBTF_NET, TRUE, false},
        {"media removed", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME, DBTF_MEDIA, TRUE, false},
        {"port removed", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, 0, TRUE, false},
        {"query remove", DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_VOLUME, 0, FALSE, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case: a drive of -1 afterwards shows that the re-check ran, and 2 that
        // it did not.
        doc->m_LightScribe.SetCurrentDrive(2, 'E');
        DEV_BROADCAST_VOLUME volume = {};
        volume.dbcv_size = sizeof(volume);
        volume.dbcv_devicetype = c.deviceType;
        // Bit 0 stands for A:, so bit 4 is E:, the letter of the drive set above.
        volume.dbcv_unitmask = 1 << 4;
        volume.dbcv_flags = c.flags;
        // DBT_DEVNODES_CHANGED carries no data, so its LPARAM is 0. The other events point to the
        // structure, whose size, type and reserved fields come first in every device broadcast.
        const LPARAM data = c.event == DBT_DEVNODES_CHANGED ? 0 : reinterpret_cast<LPARAM>(&volume);
        EXPECT_EQ(c.answer, frame->SendMessage(WM_DEVICECHANGE, c.event, data)) << c.name;
        EXPECT_EQ(c.rechecked ? -1 : 2, doc->m_LightScribe.GetCurrentDrive()) << c.name;
    }
}

// What the layout view received. The folder is copied as a string, so the checks do not depend on
// the sent buffer after the message has returned.
struct StepUpdateSeen {
    int count = 0;
    WPARAM code = 0;
    std::wstring folder;
};

// Listens in front of the view's own window procedure and passes every message on, so the view
// still gets the update. The data value is the address of the test's StepUpdateSeen.
LRESULT CALLBACK WatchStepUpdate(HWND wnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_STEP_UPDATE) {
        auto* seen = reinterpret_cast<StepUpdateSeen*>(data);
        ++seen->count;
        seen->code = wp;
        seen->folder = reinterpret_cast<const wchar_t*>(lp);
    }
    return DefSubclassProc(wnd, message, wp, lp);
}

TEST_F(MainFrameTest, BackgroundFolderHandOverReachesTheLayoutStep)
{
    HWND layout = frame->GetStep(2)->GetView()->m_hWnd;
    StepUpdateSeen seen;
    ASSERT_TRUE(SetWindowSubclass(layout, WatchStepUpdate, 1, reinterpret_cast<DWORD_PTR>(&seen)));
    // One trailing backslash is dropped and no more, so a path ending in two keeps one. A text of
    // 300 characters is cut to 260.
    const struct {
        std::wstring sent;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Downloads\\Backgrounds\\", L"C:\\Downloads\\Backgrounds"},
        {L"C:\\Downloads\\Two\\\\", L"C:\\Downloads\\Two\\"},
        {L"D:\\Plain", L"D:\\Plain"},
        {std::wstring(300, L'x'), std::wstring(260, L'x')},
    };
    for (const auto& c : cases) {
        seen = StepUpdateSeen();
        // The size counts bytes and includes the terminating zero: D:\Plain has 8 characters,
        // which makes (8 + 1) * 2 = 18 bytes.
        COPYDATASTRUCT data = {0, static_cast<DWORD>((c.sent.size() + 1) * sizeof(wchar_t)),
                               const_cast<wchar_t*>(c.sent.c_str())};
        EXPECT_EQ(TRUE, frame->SendMessage(WM_COPYDATA, 0x501, reinterpret_cast<LPARAM>(&data)));
        EXPECT_EQ(1, seen.count) << "while the first step is current";
        EXPECT_EQ(0x501u, seen.code);
        EXPECT_EQ(c.expected, seen.folder);
    }
    // Without the terminating zero only the bytes sent are read.
    seen = StepUpdateSeen();
    const wchar_t text[] = L"E:\\Cut\\HereAndNotBeyond";
    // 6 characters are 12 bytes, exactly E:\Cut. The buffer goes on after that, so reading up to
    // its zero would give a longer folder.
    COPYDATASTRUCT cut = {0, 6 * sizeof(wchar_t), const_cast<wchar_t*>(text)};
    frame->SendMessage(WM_COPYDATA, 0x501, reinterpret_cast<LPARAM>(&cut));
    EXPECT_EQ(L"E:\\Cut", seen.folder);
    // An empty hand-over is refused and not passed on.
    seen = StepUpdateSeen();
    COPYDATASTRUCT empty = {0, 0, nullptr};
    EXPECT_EQ(FALSE, frame->SendMessage(WM_COPYDATA, 0x501, reinterpret_cast<LPARAM>(&empty)));
    EXPECT_EQ(0, seen.count);
    // The subclass holds the address of a local variable while the window lives on until TearDown,
    // so it has to be removed before the test returns.
    RemoveWindowSubclass(layout, WatchStepUpdate, 1);
    ExpectStep(0);
}

TEST_F(MainFrameTest, WindowCannotBeMadeSmallerThanTheDesignSize)
{
    MINMAXINFO info = {};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(806, info.ptMinTrackSize.x);
    // The minimum height is 600 unless the usable screen is lower: with 560 usable pixels it would
    // be 560.
    EXPECT_EQ(std::min(600, GetUsableScreenHeight()), info.ptMinTrackSize.y);

    // A rectangle of 400 by 300 is below the minimum. The dragged corner has to move and the
    // opposite one stay: from the top left, left becomes 500 - 806 = -306 and right stays 500.
    RECT rc = {100, 100, 500, 400};
    frame->SendMessage(WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(500 - 806, rc.left);
    EXPECT_EQ(400 - frame->GetMinTrackSize().cy, rc.top);
    EXPECT_EQ(500, rc.right);
    // The first message changed the rectangle, so it is set back. From the bottom right, right
    // becomes 100 + 806 = 906.
    rc = {100, 100, 500, 400};
    frame->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(100 + 806, rc.right);
    EXPECT_EQ(100 + frame->GetMinTrackSize().cy, rc.bottom);

    // After a display change a window below the minimum is made large enough again.
    frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    // The message is sent by hand with 32 bits and 1280 by 1024; the real display does not change.
    frame->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    frame->GetWindowRect(&rc);
    EXPECT_EQ(806, rc.right - rc.left);
}

TEST_F(MainFrameTest, EndOfSessionStoresTheCurrentStepAndClosesTheWindow)
{
    frame->SwitchToStep(1);
    // The total over all views is used because the view goes away with the window, and its own
    // counter with it.
    const int left = CPlaceholderStepView::s_nLeaveTotal;
    HWND wnd = frame->m_hWnd;
    // A modified job would bring up the save question on a normal close, so this shows that
    // WM_ENDSESSION does without it.
    doc->MarkModified();
    frame->SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(nullptr, FindProcessMessageBox()) << "the session ends without questions";
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(nullptr, harness->App().m_pMainWnd);
    EXPECT_GE(CPlaceholderStepView::s_nLeaveTotal, left + 1) << "the current view stored its fields";
}

TEST_F(MainFrameTest, AViewThatRefusesToBeLeftKeepsItsStep)
{
    frame->SwitchToStep(1);
    // With this answer the placeholder refuses to be left. Next, the message and the task panel
    // are then tried in turn, and all have to stay on step 1.
    View(1)->m_nLeaveAnswer = -1;
    Command(1006);
    ExpectStep(1);
    frame->SendMessage(WM_GOTO_STEP, 3, 0);
    ExpectStep(1);
    frame->SwitchToStepById(1003);
    ExpectStep(1);

    // A confirmed return to the first step that the view refuses keeps the reset pending.
    doc->m_bEdited = TRUE;
    wcscpy_s(doc->m_szDesignName, L"Roses");
    {
        BoxAnswerer ok(IDOK);
        Command(1002);
        ASSERT_TRUE(ok.Finish());
    }
    ExpectStep(1);
    // OK was answered but the switch did not take place, so the content must still be there. The
    // consent is kept, and the next switch that succeeds carries out the reset, even though it is
    // Next to step 2.
    EXPECT_TRUE(frame->IsResetPending());
    EXPECT_STREQ(L"Roses", doc->m_szDesignName);
    View(1)->m_nLeaveAnswer = 0;
    Command(1006);
    ExpectStep(2);
    EXPECT_FALSE(frame->IsResetPending());
    EXPECT_STREQ(L"", doc->m_szDesignName) << "reset by the next completed switch";
}

TEST_F(MainFrameTest, FileMenuOffersExitAndTheRecentProjects)
{
    CQuilloryApp& app = harness->App();
    app.SetAppName(L"QuilloryMenuTest");
    app.SetRegistryKey(L"Vantorel");
    // The test uses a registry key of its own and deletes it before and after, so entries of an
    // earlier run cannot show up in the list.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vantorel\\QuilloryMenuTest");
    app.LoadStdProfileSettings(4);
    HMENU file = GetSubMenu(GetMenu(frame->m_hWnd), 0);
    ASSERT_NE(file, nullptr);
    // GetMenuState gives -1 for an item that does not exist. That value has all bits set,
    // MF_GRAYED included, so an item's presence is checked before its grey state.
    auto state = [&](UINT id) { return GetMenuState(file, id, MF_BYCOMMAND); };
    auto text = [&](UINT id) {
        wchar_t buffer[MAX_PATH] = {};
        GetMenuStringW(file, id, buffer, MAX_PATH, MF_BYCOMMAND);
        return std::wstring(buffer);
    };

    // The recent entries are brought up to date when the menu is about to open, so this message is
    // sent again after the list has changed.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_FALSE(state(ID_APP_EXIT) & MF_GRAYED);
    ASSERT_NE(state(ID_FILE_MRU_FILE1), static_cast<UINT>(-1)) << "an empty list keeps its place";
    EXPECT_TRUE(state(ID_FILE_MRU_FILE1) & MF_GRAYED) << "greyed";

    app.AddToRecentFileList(L"C:\\Jobs\\Winter Songs.qyp");
    app.AddToRecentFileList(L"C:\\Jobs\\Summer & Sun.qyp");
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    // The newest file comes first. A single & in a menu text marks the access key, so the one in
    // the file name is doubled, while the one before the number stays single.
    EXPECT_EQ(text(ID_FILE_MRU_FILE1), L"&1 Summer && Sun.qyp");
    EXPECT_EQ(text(ID_FILE_MRU_FILE1 + 1), L"&2 Winter Songs.qyp");
    EXPECT_FALSE(state(ID_FILE_MRU_FILE1) & MF_GRAYED);
    EXPECT_FALSE(state(ID_FILE_MRU_FILE1 + 1) & MF_GRAYED);
    EXPECT_EQ(state(ID_FILE_MRU_FILE1 + 2), static_cast<UINT>(-1)) << "no third entry";
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vantorel\\QuilloryMenuTest");

    HWND window = frame->m_hWnd;
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_FALSE(IsWindow(window)) << "an unchanged job closes without a question";
}

// Works on plain size records without any window, so it needs no fixture.
TEST(MainSplitterLayout, FirstColumnGivesWayToTheOthersMinimum)
{
    using Info = CSplitterWnd::RowColInfo;
    // What the other column lacks to its minimum is taken from the first one's ideal size. With
    // 500 of 550 it lacks 50, so 230 becomes 180; with 300 it lacks 250, and 230 - 250 = -20 is
    // raised to the minimum of 100. A current size of -1 leaves the ideal at 230.
    struct Case {
        int firstIdeal, firstMin, firstCur, otherMin, otherCur, expectedIdeal;
    } cases[] = {
        {230, 0, 230, 550, 600, 230},   // room enough
        {230, 0, 230, 550, 500, 180},   // 50 short: the panel gives way
        {230, 100, 230, 550, 300, 100}, // never below its own minimum
        {230, 0, -1, 550, 300, 230},    // not laid out yet
    };
    for (const Case& c : cases) {
        std::vector<Info> infos(2);
        infos[0].nIdealSize = c.firstIdeal;
        infos[0].nMinSize = c.firstMin;
        infos[0].nCurSize = c.firstCur;
        infos[1].nMinSize = c.otherMin;
        infos[1].nCurSize = c.otherCur;
        CMainSplitterWnd::AdjustFirstIdeal(infos);
        EXPECT_EQ(c.expectedIdeal, infos[0].nIdealSize) << c.otherCur;
    }
}

} // namespace
