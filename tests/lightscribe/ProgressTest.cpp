// The progress callback: its events, cancel answers and the remaining-time estimate.
#include "lightscribe/LsFixture.h"
#include "output/ProgressCallback.h"

namespace {

// Counts the progress events posted to a window.
int CountEvents(HWND window, std::vector<std::pair<WPARAM, LPARAM>>* events = nullptr)
{
    int count = 0;
    MSG msg;
    // PM_REMOVE takes the returned events off the queue, so a second call would count only what
    // was posted since. Equal lower and upper bounds leave the window's other messages waiting.
    // The call must run on the thread that owns the window, as PeekMessageW reads only the calling
    // thread's queue.
    while (PeekMessageW(&msg, window, CProgressCallback::EventMessage(), CProgressCallback::EventMessage(), PM_REMOVE)) {
        ++count;
        if (events)
            events->push_back({msg.wParam, msg.lParam});
    }
    return count;
}

} // namespace

using ProgressCallbackTest = LightScribeTest;

// The failure comes first and S_OK second, so a later finish that overwrote the first would show
// in the event count, the posted code or GetResult.
TEST_F(ProgressCallbackTest, OnlyTheFirstFinishCounts)
{
    auto* callback = new CProgressCallback(Window());
    callback->OnFinished(static_cast<HRESULT>(0xC0040250));
    callback->OnFinished(S_OK);
    std::vector<std::pair<WPARAM, LPARAM>> events;
    EXPECT_EQ(CountEvents(Window(), &events), 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, static_cast<WPARAM>(kLsFinished));
    // The LPARAM is narrowed back to an HRESULT, so the comparison does not depend on sign
    // extension in a 64-bit build.
    EXPECT_EQ(static_cast<HRESULT>(events[0].second), static_cast<HRESULT>(0xC0040250));
    EXPECT_EQ(callback->GetResult(), static_cast<HRESULT>(0xC0040250));
    EXPECT_TRUE(callback->IsFinished());
    callback->Release();
}

// 1 of 3 is 33.3 and posts 33; 2 of 3 is 66.7 and posts 66, where rounding would give 67. A total
// of 0 still posts its event, with 0 per cent.
TEST_F(ProgressCallbackTest, ProgressPostsTruncatedPercentsOfEachStage)
{
    auto* callback = new CProgressCallback(Window());
    callback->OnStageOneProgress(1, 3);
    callback->OnStageTwoProgress(2, 3);
    callback->OnStageOneProgress(5, 0); // a total of 0 must not divide by zero
    std::vector<std::pair<WPARAM, LPARAM>> events;
    EXPECT_EQ(CountEvents(Window(), &events), 3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (std::pair<WPARAM, LPARAM>{kLsStageOne, 33}));
    EXPECT_EQ(events[1], (std::pair<WPARAM, LPARAM>{kLsStageTwo, 66}));
    EXPECT_EQ(events[2], (std::pair<WPARAM, LPARAM>{kLsStageOne, 0}));
    callback->Release();
}

TEST_F(ProgressCallbackTest, NoPostsToAWindowThatIsGone)
{
    HWND window = Window();
    auto* callback = new CProgressCallback(window);
    // The callback still holds the old handle here; both calls must return S_OK all the same.
    m_window.DestroyWindow();
    EXPECT_EQ(callback->OnStageOneProgress(1, 2), S_OK);
    EXPECT_EQ(callback->OnFinished(S_OK), S_OK);
    callback->Release();
}

TEST_F(ProgressCallbackTest, QueryAbortAnswersTheCancelRequest)
{
    auto* callback = new CProgressCallback(nullptr);
    // 1 is neither VARIANT_FALSE (0) nor VARIANT_TRUE (-1), so the check below proves that
    // QueryAbort writes the answer.
    VARIANT_BOOL abort = 1;
    callback->QueryAbort(&abort);
    EXPECT_EQ(abort, VARIANT_FALSE);
    EXPECT_FALSE(callback->IsCancelAcknowledged());
    callback->RequestCancel();
    for (int i = 0; i < 3; ++i) {
        // Reset on each pass, so every VARIANT_TRUE comes from that query: the answer is not used
        // up by the first one.
        abort = VARIANT_FALSE;
        callback->QueryAbort(&abort);
        EXPECT_EQ(abort, VARIANT_TRUE);
    }
    EXPECT_TRUE(callback->IsCancelAcknowledged());
    // A new request clears the acknowledgement until the next QueryAbort.
    callback->RequestCancel();
    EXPECT_FALSE(callback->IsCancelAcknowledged());
    abort = 0;
    // The cancel is still pending, yet this call does not report it; only QueryAbort does in this
    // test.
    callback->SetTimeEstimate(100, &abort);
    EXPECT_EQ(abort, VARIANT_FALSE);
    callback->Release();
}

TEST_F(ProgressCallbackTest, AnswersOnlyIUnknown)
{
    auto* callback = new CProgressCallback(nullptr);
    // A non-null start value shows that a refused interface sets the pointer to null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(callback->QueryInterface(IID_ILabelBurnEvents, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(callback->QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(object, static_cast<IUnknown*>(callback));
    // The successful QueryInterface added a reference to the one held since creation, so the count
    // goes from 2 to 1 and then to 0.
    EXPECT_EQ(callback->Release(), 1u);
    EXPECT_EQ(callback->Release(), 0u);
}

TEST_F(ProgressCallbackTest, MeasuredEstimateWithoutServerEstimate)
{
    auto* callback = new CProgressCallback(nullptr);
    // No progress yet: no estimate.
    EXPECT_EQ(callback->EstimateRemaining(static_cast<LONG>(time(nullptr))), -1);
    callback->OnStageOneProgress(50, 100);
    // Later times are given as offsets from this start, so the estimates are tested without
    // waiting.
    const LONG start = callback->GetStartTime();
    ASSERT_NE(start, 0);
    // Half done after 100 s: 100 s to go (history of one value).
    EXPECT_EQ(callback->EstimateRemaining(start + 100), 100);
    // 75 % after 150 s: 50 s to go; the mean of the two newest values.
    callback->OnStageOneProgress(75, 100);
    // 150 s at 75 % makes a total of 200 s, so 50 s remain; averaged with the earlier 100 that is
    // 75.
    EXPECT_EQ(callback->EstimateRemaining(start + 150), (100 + 50) / 2);
    callback->Release();
}

// The calls depend on their order: each estimate joins the history and is averaged with the next
// one.
TEST_F(ProgressCallbackTest, ServerEstimateWeighsTheMeasuredOne)
{
    auto* callback = new CProgressCallback(nullptr);
    VARIANT_BOOL abort;
    callback->SetTimeEstimate(400, &abort);
    callback->OnStageOneProgress(0, 100);
    const LONG start = callback->GetStartTime();
    // 0 %: the server's estimate alone.
    EXPECT_EQ(callback->EstimateRemaining(start + 10), 390);
    callback->OnStageOneProgress(50, 100);
    // total = 0.5 * 400 + 0.5 * 200 = 300; remaining 200; mean with 390 is 295.
    EXPECT_EQ(callback->EstimateRemaining(start + 100), (390 + 200) / 2);
    // Past the server's estimate: the measured total (800 s at 50 % after 400 s) again.
    EXPECT_EQ(callback->EstimateRemaining(start + 400), (200 + 400) / 2);
    // The last mean holds only 200 and 400, which is 300; the 390 has already dropped out of the
    // history of two.
    callback->Release();
}

TEST_F(ProgressCallbackTest, StageTwoStartRestartsTheTiming)
{
    auto* callback = new CProgressCallback(nullptr);
    callback->OnStageOneProgress(10, 100);
    const LONG first = callback->GetStartTime();
    // The start time counts whole seconds, so the pause must exceed one second for a restart to be
    // visible.
    Sleep(1100);
    callback->OnStageTwoProgress(5, 100);
    EXPECT_EQ(callback->GetStartTime(), first);
    // Only the report of 0 restarts the timing; the 5 % before it left the start time alone.
    callback->OnStageTwoProgress(0, 100);
    EXPECT_GT(callback->GetStartTime(), first);
    callback->Release();
}

TEST_F(ProgressCallbackTest, StopWithoutAThreadOnlyReleasesTheDrive)
{
    UseSettings(TwoDrives());
    CLightScribeManager manager;
    ASSERT_EQ(manager.StartMediaCheck(0), S_OK);
    // The check runs apart from this thread and leaves its drive object in the session, so it must
    // finish before the object can be tested.
    ASSERT_TRUE(manager.WaitForMediaCheck(5000));
    ASSERT_NE(manager.GetSession()->GetCurrentDriveObject(), nullptr);
    manager.StopPrintThread();
    EXPECT_EQ(manager.GetSession()->GetCurrentDriveObject(), nullptr);
    EXPECT_EQ(manager.GetSession()->GetCurrentIndex(), -1);
}
