/*
 * Lists the LightScribe drives, burns the label on a thread of its own and renders previews. A
 * burn needs a label and a drive opened by OpenCurrentDrive; StartPrintThread then creates the
 * thread, which makes the progress callback and runs Print. Progress comes back through
 * OnProgressEvent, which reads the callback and informs the page. The callback is shared between
 * the print thread and its callers, so its pointer is guarded by m_callbackLock and its life by
 * reference counts. Failures of the server travel as CLsComError until a method turns them into a
 * result, a message or a drive record.
 */
#include "output/LsPrintSession.h"

#include <objbase.h>

#include <ctime>

#include "base/SystemHelpers.h"
#include "framework/Wnd.h"
#include "output/Dib.h"
#include "output/LabelPreviewDlg.h"
#include "output/LightScribeServer.h"
#include "output/ProgressCallback.h"
#include "uikit/ErrorMessageDlg.h"

namespace {

constexpr DWORD kStopWaitMs = 10000;

// Holds the critical section until the end of the block, so early returns and exceptions leave it
// too.
class CLock {
public:
    explicit CLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CLock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION& m_section;
};

} // namespace

void ShowLsErrorCode(HRESULT code, BOOL titleFlag)
{
    CErrorMessageDlg dialog;
    dialog.Show(code, titleFlag, FALSE);
}

CLsPrintSession::CLsPrintSession()
{
    InitializeCriticalSection(&m_callbackLock);
}

CLsPrintSession::~CLsPrintSession()
{
    DropCallback();
    StopPrintThread();
    ReleaseCurrentDrive();
    m_drives.clear();
    DeleteCriticalSection(&m_callbackLock);
}

// Fills m_drives with one record per drive, in the server's order, so a record's position equals
// its driveIndex. Failure to reach the manager or its list is thrown and leaves the list empty;
// failure of a single drive is only noted in its record.
void CLsPrintSession::EnumDrives(LONG* count)
{
    m_drives.clear();
    if (count)
        *count = 0;
    CLsPtr<ILabelBurnManager> manager;
    LsCheck(CreateLabelBurnManager(manager.Receive()));
    CLsPtr<ILabelBurnDriveList> list;
    LsCheck(manager->GetDriveList(list.Receive()));
    LONG total = 0;
    LsCheck(list->GetCount(&total));
    if (total < 0)
        total = 0;
    m_drives.reserve(static_cast<size_t>(total));
    for (LONG i = 0; i < total; ++i) {
        LsDriveRecord record;
        record.driveIndex = i;
        try {
            CLsPtr<ILabelBurnDrive> drive;
            LsCheck(list->GetItem(i, drive.Receive()));
            LsCheck(drive->Validate());
            BSTR text = nullptr;
            LsCheck(drive->GetDrivePath(&text));
            std::wstring path = TakeLsText(text);
            // TakeLsText has freed the string, so the pointer is cleared before the next call
            // receives into it.
            text = nullptr;
            LsCheck(drive->GetInfoText1(&text));
            std::wstring info1 = TakeLsText(text);
            text = nullptr;
            LsCheck(drive->GetInfoText2(&text));
            std::wstring info2 = TakeLsText(text);
            text = nullptr;
            LsCheck(drive->GetDisplayName(&text));
            record.displayName = TakeLsText(text);
            record.drivePath = path;
            record.infoText1 = info1;
            record.infoText2 = info2;
            record.ok = 1;
        } catch (const CLsComError& error) {
            // Drops whatever was filled in before the failure, so a failed record holds just its
            // index and error code.
            record = LsDriveRecord();
            record.driveIndex = i;
            record.error = error.Error();
        }
        m_drives.push_back(record);
    }
    if (count)
        *count = total;
}

// Selects the drive for later calls without opening it. An index out of range returns FALSE and
// falls back to index 0 with an empty path: with two drives, CheckDrive(2) does so.
BOOL CLsPrintSession::CheckDrive(int index)
{
    m_nCurrentDrive = 0;
    if (index >= 0 && index < static_cast<int>(m_drives.size())) {
        m_nCurrentDrive = index;
        m_strCurrentPath = m_drives[index].drivePath;
        return TRUE;
    }
    m_strCurrentPath.clear();
    return FALSE;
}

// Opens and validates a drive for the caller, apart from m_pCurrentDrive. The index refers to the
// server's list as it is now, not to m_drives.
void CLsPrintSession::OpenDrive(int index, CLsPtr<ILabelBurnDrive>& drive)
{
    CLsPtr<ILabelBurnManager> manager;
    LsCheck(CreateLabelBurnManager(manager.Receive()));
    CLsPtr<ILabelBurnDriveList> list;
    LsCheck(manager->GetDriveList(list.Receive()));
    LsCheck(list->GetItem(index, drive.Receive()));
    LsCheck(drive->Validate());
}

// Opens the drive that Print burns on and keeps it in m_pCurrentDrive. A failed validation is
// thrown in any case, but when its code equals keepOn the drive stays open, so the caller can
// catch that code and go on with it.
void CLsPrintSession::OpenCurrentDrive(int index, HRESULT keepOn)
{
    ReleaseCurrentDrive();
    CLsPtr<ILabelBurnManager> manager;
    LsCheck(CreateLabelBurnManager(manager.Receive()));
    CLsPtr<ILabelBurnDriveList> list;
    LsCheck(manager->GetDriveList(list.Receive()));
    CLsPtr<ILabelBurnDrive> drive;
    LsCheck(list->GetItem(index, drive.Receive()));
    m_pCurrentDrive = drive.Detach();
    const HRESULT hr = m_pCurrentDrive ? m_pCurrentDrive->Validate() : E_POINTER;
    if (FAILED(hr)) {
        if (hr != keepOn)
            ReleaseCurrentDrive();
        throw CLsComError(hr);
    }
}

void CLsPrintSession::ReleaseCurrentDrive()
{
    if (m_pCurrentDrive)
        m_pCurrentDrive->Release();
    m_pCurrentDrive = nullptr;
}

// Returns FALSE while an earlier print thread still runs or when no thread can be created. The
// handle of a finished thread is closed here before a new one replaces it.
BOOL CLsPrintSession::StartPrintThread(HWND progressWindow)
{
    if (m_hPrintThread) {
        if (WaitForSingleObject(m_hPrintThread, 0) != WAIT_OBJECT_0)
            return FALSE; // one burn at a time
        CloseHandle(m_hPrintThread);
        m_hPrintThread = nullptr;
    }
    m_hProgressWnd = progressWindow;
    // Created suspended so that m_hPrintThread is stored before the thread runs its first line.
    m_hPrintThread = CreateThread(nullptr, 0, PrintThread, this, CREATE_SUSPENDED, nullptr);
    if (!m_hPrintThread)
        return FALSE;
    ResumeThread(m_hPrintThread);
    return TRUE;
}

DWORD WINAPI CLsPrintSession::PrintThread(void* argument)
{
    auto* session = static_cast<CLsPrintSession*>(argument);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // ES_CONTINUOUS keeps the machine and display awake until this thread resets it below; without
    // that the computer could go to sleep during a burn.
    SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    InterlockedExchange(&session->m_nThreadState, 1);
    {
        CLock lock(session->m_callbackLock);
        // A callback left from an earlier burn is the session's no more.
        if (session->m_bHoldsCallback && session->m_pCallback)
            session->m_pCallback->Release();
        session->m_pCallback = new CProgressCallback(session->m_hProgressWnd);
        // Marks the session's own reference, which DropCallback gives up; Print takes a second one
        // through GetCallback.
        session->m_bHoldsCallback = TRUE;
    }
    session->Print();
    if (SUCCEEDED(com))
        CoUninitialize();
    SetThreadExecutionState(ES_CONTINUOUS);
    InterlockedExchange(&session->m_nThreadState, 0);
    return 0;
}

// Runs on the print thread. It holds its own callback reference, so the object survives a
// DropCallback made elsewhere during the burn. Only a failure is reported from here, through
// OnFinished.
void CLsPrintSession::Print()
{
    CProgressCallback* callback = GetCallback();
    if (!callback)
        return;
    CLsPtr<ILabelBurnJob> job;
    CLsPtr<IUnknown> options;
    try {
        // Without a drawn label or an opened drive there is nothing to burn.
        if (!m_pLabel || !m_pLabel->GetBitmap())
            throw CLsComError(E_POINTER);
        const BITMAPINFO* info = m_pLabel->GetInfo();
        const LONG infoSize = m_pLabel->GetInfoSize();
        const BYTE* bits = m_pLabel->GetBits();
        const LONG bitsSize = m_pLabel->GetImageSize();
        if (!m_pCurrentDrive)
            throw CLsComError(E_POINTER);
        LsCheck(m_pCurrentDrive->OpenJob(job.Receive()));
        const HRESULT asked = job->QueryInterface(IID_ILabelBurnJobOptions, reinterpret_cast<void**>(options.Receive()));
        // A job that doesn't offer the options interface is accepted; any other failure ends the
        // burn.
        if (FAILED(asked) && asked != E_NOINTERFACE)
            throw CLsComError(asked);
        LsCheck(job->SetCallback(callback));
        LsCheck(job->PrintLabel(0, m_nLabelMode, 0, m_nPrintQuality, m_nOverride, info, infoSize, bits, bitsSize));
        LsCheck(job->FinishPrint());
        job.Reset();
        options.Reset();
    } catch (const CLsComError& error) {
        // The job is empty if the failure came before OpenJob succeeded. The result of this call
        // is ignored, so the code reported below stays that of the first failure.
        if (job)
            job->FinishPrint();
        job.Reset();
        options.Reset();
        callback->OnFinished(error.Error());
    }
    CLock lock(m_callbackLock);
    // Releasing and clearing happen under one lock, so GetCallback can't pick up the pointer
    // between the two.
    if (callback->Release() == 0 && m_pCallback == callback)
        m_pCallback = nullptr;
}

// The reference is added under the lock, before another thread can drop the last one. The caller
// must release a non-null result.
CProgressCallback* CLsPrintSession::GetCallback()
{
    CLock lock(m_callbackLock);
    if (m_pCallback)
        m_pCallback->AddRef();
    return m_pCallback;
}

void CLsPrintSession::DropCallback()
{
    CLock lock(m_callbackLock);
    // The flag makes a second call harmless to the count: the session's reference is given up
    // once, even if the print thread still keeps the object alive.
    if (!m_bHoldsCallback)
        return;
    m_bHoldsCallback = FALSE;
    // When the print thread still holds it, the thread forgets it at its end.
    if (m_pCallback && m_pCallback->Release() == 0)
        m_pCallback = nullptr;
}

// Returns at once and does nothing when there is no callback; use WaitForPrintThread to learn when
// the burn has ended.
void CLsPrintSession::RequestCancel()
{
    if (CProgressCallback* callback = GetCallback()) {
        callback->RequestCancel();
        callback->Release();
    }
}

// Also TRUE when no thread was started. A timeout of 0 only polls.
BOOL CLsPrintSession::WaitForPrintThread(DWORD timeoutMs)
{
    return !m_hPrintThread || WaitForSingleObject(m_hPrintThread, timeoutMs) == WAIT_OBJECT_0;
}

// Blocks for up to 10 seconds. After FALSE the thread is still running and StartPrintThread
// refuses a new burn until it ends. The drive selection is reset as well, so CheckDrive must
// choose one again.
BOOL CLsPrintSession::StopPrintThread()
{
    m_nCurrentDrive = -1;
    ReleaseCurrentDrive();
    CoFreeUnusedLibraries();
    if (!m_hPrintThread)
        return TRUE;
    if (WaitForSingleObject(m_hPrintThread, kStopWaitMs) == WAIT_TIMEOUT) {
        // A thread that may hold locks is never killed, and one wait is all it gets: the burn
        // ends at the server's next abort query, and until then the thread keeps its handle.
        RequestCancel();
        return FALSE;
    }
    CloseHandle(m_hPrintThread);
    m_hPrintThread = nullptr;
    return TRUE;
}

// Gives the caller a handle good only for waiting, which stays valid after StopPrintThread closes
// the original. The caller must close it; null means that no burn is running.
HANDLE CLsPrintSession::DuplicatePrintThread() const
{
    if (!m_hPrintThread || WaitForSingleObject(m_hPrintThread, 0) == WAIT_OBJECT_0)
        return nullptr;
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), m_hPrintThread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0))
        return nullptr;
    return copy;
}

// Handles an event of the progress window; page may be null, and the callback is still dropped at
// the finish. Events that arrive once the callback is gone are ignored.
void CLsPrintSession::OnProgressEvent(CLsProgressTarget* page, WPARAM kind, LPARAM)
{
    CProgressCallback* callback = GetCallback();
    if (!callback)
        return;
    switch (kind) {
    case kLsStageOne:
    case kLsStageTwo: {
        const int percent = callback->GetPercent();
        const int remaining = callback->EstimateRemaining(static_cast<LONG>(time(nullptr)));
        if (page)
            page->ShowStageProgress(kind == kLsStageOne ? 1 : 2, percent, remaining);
        break;
    }
    case kLsFinished: {
        const HRESULT result = callback->GetResult();
        // The result has been read, so this call's reference goes first; DropCallback's release
        // can then be the last one and clear the pointer. Nulling the local skips the release at
        // the end.
        callback->Release();
        callback = nullptr;
        DropCallback();
        if (page) {
            if (FAILED(result)) {
                page->OnBurnFailed(result);
            } else {
                // Fills the second bar before the success is announced, even if the last progress
                // event was below 100 percent.
                page->ShowStageProgress(2, 100, 0);
                page->OnBurnSucceeded();
            }
        }
        break;
    }
    default:
        break;
    }
    if (callback)
        callback->Release();
}

// Renders the label through a preview job on the selected drive, using the settings ShowPreview
// put in m_preview. Server failures come back as the HRESULT instead of being thrown.
HRESULT CLsPrintSession::RenderPreviewFile(const wchar_t* path, int width, int height)
{
    try {
        if (!m_pLabel || !m_pLabel->GetBitmap())
            throw CLsComError(E_POINTER);
        CLsPtr<ILabelBurnDrive> drive;
        OpenDrive(m_nCurrentDrive, drive);
        CLsPtr<ILabelBurnJob> job;
        LsCheck(drive->OpenJob(job.Receive()));
        BSTR file = SysAllocString(path ? path : L"");
        SIZE size = {width, height};
        // The result is kept and checked only after the string is freed, because LsCheck may throw
        // past the release.
        const HRESULT hr = job->RenderPreview(0, m_preview[1], 0, m_preview[0], m_preview[3], m_pLabel->GetInfo(),
                                              m_pLabel->GetInfoSize(), m_pLabel->GetBits(), m_pLabel->GetImageSize(),
                                              file, 0, &size, m_preview[3] == 1 ? VARIANT_TRUE : VARIANT_FALSE);
        SysFreeString(file);
        LsCheck(hr);
        LsCheck(job->FinishPreview());
        return S_OK;
    } catch (const CLsComError& error) {
        return error.Error();
    }
}

// Lists the drives afresh, so a drive removed since the last listing is noticed. Nothing opens
// without a valid selected drive or an owner window. Errors are shown here, and the old cursor is
// restored in either case.
void CLsPrintSession::ShowPreview(int flag)
{
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    try {
        LONG count = 0;
        EnumDrives(&count);
        if (count > 0 && CheckDrive(m_nCurrentDrive)) {
            // The owner is left as it is: enabling it here would free the window under a modal
            // print dialog, and the preview would open over that window instead of the dialog.
            m_preview[0] = m_nPrintQuality;
            m_preview[1] = m_nLabelMode;
            m_preview[2] = 0;
            if (flag == 1)
                m_preview[3] = 1;
            if (m_pOwner) {
                CLabelPreviewDlg dialog(this, m_pOwner);
                dialog.DoModal();
            }
        }
    } catch (const CLsComError& error) {
        ShowComError(error);
    }
    SetCursor(previous);
}

// Without an owner window the error is dropped, as there is no window to show it for.
void CLsPrintSession::ShowComError(const CLsComError& error) const
{
    if (m_pOwner)
        ShowLsErrorCode(error.Error(), FALSE);
}
