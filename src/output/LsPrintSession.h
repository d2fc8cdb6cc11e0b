// The worker behind the LightScribe manager: the print manager's objects, the drive list, the
// print parameters, the label bitmap and the print thread with its progress callback.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "interfaces/LightScribeInterfaces.h"
#include "output/LsComError.h"

class CWnd;
class CDib;
class CProgressCallback;

// One LightScribe drive as the print manager lists it.
struct LsDriveRecord {
    BYTE ok = 0;             // 1 when the drive validated
    HRESULT error = S_OK;    // the failed validation's code
    std::wstring drivePath;  // first character: the drive letter
    std::wstring infoText1;
    std::wstring infoText2;
    std::wstring displayName;
    LONG driveIndex = 0;
};

// What the progress page shows of a burn; events arrive on the user-interface thread.
class CLsProgressTarget {
public:
    virtual ~CLsProgressTarget() = default;
    // stage 1 or 2; remaining seconds, or negative when no estimate is made yet.
    virtual void ShowStageProgress(int stage, int percent, int remainingSeconds) = 0;
    virtual void OnBurnSucceeded() = 0;
    virtual void OnBurnFailed(HRESULT code) = 0;
};

// Job states written by the print dialog.
enum LsJobState { kLsJobOptions = 0, kLsJobPrinting = 2, kLsJobEnded = 3 };

class CLsPrintSession {
public:
    CLsPrintSession();
    CLsPrintSession(const CLsPrintSession&) = delete;
    CLsPrintSession& operator=(const CLsPrintSession&) = delete;
    ~CLsPrintSession();

    // Drives (raise CLsComError on a failure of the print manager).
    void EnumDrives(LONG* count);
    const std::vector<LsDriveRecord>& GetDrives() const { return m_drives; }
    // The selection check: index 0 first; a listed index becomes current with its path.
    BOOL CheckDrive(int index);
    int GetCurrentIndex() const { return m_nCurrentDrive; }
    const std::wstring& GetCurrentPath() const { return m_strCurrentPath; }
    // A fresh validated drive object for the index (raises).
    static void OpenDrive(int index, CLsPtr<ILabelBurnDrive>& drive);
    // Makes the current drive object for the index; on a failure the object is released unless
    // keepOn equals the code.
    void OpenCurrentDrive(int index, HRESULT keepOn);
    ILabelBurnDrive* GetCurrentDriveObject() const { return m_pCurrentDrive; }
    void ReleaseCurrentDrive();

    // Parameters.
    int GetJobState() const { return m_nJobState; }
    void SetJobState(int state) { m_nJobState = state; }
    CWnd* GetOwner() const { return m_pOwner; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    LONG GetPrintQuality() const { return m_nPrintQuality; }
    void SetPrintQuality(LONG quality) { m_nPrintQuality = quality; }
    LONG GetLabelMode() const { return m_nLabelMode; }
    void SetLabelMode(LONG mode) { m_nLabelMode = mode; }
    LONG GetOverride() const { return m_nOverride; }
    void SetOverride(LONG flag) { m_nOverride = flag; }
    void SetLabelBitmap(const CDib* label) { m_pLabel = label; }
    const CDib* GetLabelBitmap() const { return m_pLabel; }
    // print quality, label mode, 0, preview flag
    const LONG* GetPreviewParameters() const { return m_preview; }
    BOOL IsPrintThreadRunning() const { return InterlockedCompareExchange(const_cast<LONG*>(&m_nThreadState), 0, 0) == 1; }

    // The burn.
    BOOL StartPrintThread(HWND progressWindow);
    // TRUE when no print thread is left; a thread the server still holds after the bounded wait
    // is asked to cancel and kept, as it still uses this session and the label.
    BOOL StopPrintThread();
    // A handle of the running print thread for a waiter of the caller's (closed by the caller);
    // null when none runs.
    HANDLE DuplicatePrintThread() const;
    // The print's end is posted before the print manager's print call has returned: waits (at
    // most timeoutMs) until the thread has finished the job, so the drive's brackets close after it.
    BOOL WaitForPrintThread(DWORD timeoutMs);
    void RequestCancel();
    void OnProgressEvent(CLsProgressTarget* page, WPARAM kind, LPARAM value);
    // The callback of the running burn with a reference for the caller, or null.
    CProgressCallback* GetCallback();

    // Preview: the modal preview dialog (with an owner window), and the rendering it asks for.
    void ShowPreview(int flag);
    HRESULT RenderPreviewFile(const wchar_t* path, int width, int height);
    void ShowComError(const CLsComError& error) const;

private:
    static DWORD WINAPI PrintThread(void* session);
    void Print();
    void DropCallback();

    int m_nJobState = kLsJobOptions;
    CWnd* m_pOwner = nullptr;
    LONG m_preview[4] = {1, 0, 0, 0};
    CProgressCallback* m_pCallback = nullptr;
    BOOL m_bHoldsCallback = FALSE;
    HWND m_hProgressWnd = nullptr;
    HANDLE m_hPrintThread = nullptr;
    std::vector<LsDriveRecord> m_drives;
    int m_nCurrentDrive = -1;
    ILabelBurnDrive* m_pCurrentDrive = nullptr;
    std::wstring m_strCurrentPath;
    LONG m_nPrintQuality = 1;
    LONG m_nLabelMode = 0;
    LONG m_nOverride = 0;
    LONG m_nThreadState = 0;
    const CDib* m_pLabel = nullptr;
    CRITICAL_SECTION m_callbackLock;
};

// Shows a LightScribe failure code through a new error-code form of the error dialog.
void ShowLsErrorCode(HRESULT code, BOOL titleFlag);
