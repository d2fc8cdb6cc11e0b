/*
 * Drives a live list window from the test's own thread, so input and repainting happen only while
 * messages are pumped. Pump drains the queue, giving the window objects first refusal through
 * Offer, and PumpUntil repeats it until a condition holds. OffThread keeps pumping while a job
 * runs on a second thread, since a job that clicks or types needs these windows to respond. The
 * fixture methods build the windows and turn rows and columns into points to click.
 */
#include "ReportListFixture.h"

#include <functional>

namespace rltest {

namespace {

BOOL Offer(MSG* msg)
{
    for (HWND wnd = msg->hwnd; wnd; wnd = ::GetParent(wnd)) {
        CWnd* object = CWnd::FromHandlePermanent(wnd);
        if (object && object->PreTranslateMessage(msg))
            return TRUE;
        // Stops at the first window that is not a child, because GetParent would go on from a
        // popup to its owner.
        if (!(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

} // namespace

// The queue is drained at least once, even for 0 ms. The unsigned subtraction stays right when the
// tick count wraps.
void Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!Offer(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Pump(20);
    }
    return true;
}

namespace {

DWORD WINAPI RunJob(void* param)
{
    auto* job = static_cast<std::function<bool()>*>(param);
    return (*job)() ? 1 : 0;
}

} // namespace

bool OffThread(std::function<bool()> job)
{
    HANDLE thread = CreateThread(nullptr, 0, &RunJob, &job, 0, nullptr);
    if (!thread)
        return false;
    // WAIT_OBJECT_0 + 1 means messages have arrived; the end of the thread gives WAIT_OBJECT_0 and
    // leaves the loop.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 60000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        Pump(0);
    WaitForSingleObject(thread, 60000);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    return code == 1;
}

void ReportListTest::SetUp()
{
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"Report list test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                  520, 360, nullptr, nullptr));
    // Leaves a strip of the parent uncovered around the list, where a click reaches the parent
    // alone.
    RECT rc = {10, 10, 510, 350};
    ASSERT_TRUE(m_list.Create(&m_parent, 1001, &rc, WS_BORDER));
    SetForegroundWindow(m_parent);
    Pump(50);
}

void ReportListTest::TearDown()
{
    m_list.DestroyWindow();
    m_parent.DestroyWindow();
    Pump(20);
}

void ReportListTest::FillRows(const std::vector<const wchar_t*>& texts)
{
    int row = 0;
    for (const wchar_t* text : texts) {
        ASSERT_EQ(row, m_list.InsertItem(row, text));
        m_list.SetItemData(row, static_cast<DWORD>(row));
        ++row;
    }
}

std::vector<std::wstring> ReportListTest::Column(int column) const
{
    std::vector<std::wstring> texts;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        texts.push_back(m_list.GetItemText(row, column));
    return texts;
}

POINT ReportListTest::CellCentre(int row, int column) const
{
    RECT rc = {};
    // The message takes the column in top and the wanted part in left, then overwrites both with
    // the rectangle.
    rc.top = column;
    rc.left = LVIR_LABEL;
    m_list.SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

POINT ReportListTest::CheckBoxPoint(int row) const
{
    RECT rc = {};
    rc.left = LVIR_BOUNDS;
    m_list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
    const int y = (rc.top + rc.bottom) / 2;
    // Probes rightwards for the first pixel that hit-tests as the state icon, then steps 4 pixels
    // inside it.
    for (int x = rc.left; x < rc.left + 40; ++x) {
        LVHITTESTINFO hit = {};
        hit.pt = {x, y};
        m_list.SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem == row && (hit.flags & LVHT_ONITEMSTATEICON))
            return {x + 4, y};
    }
    return {rc.left + 8, y};
}

} // namespace rltest
