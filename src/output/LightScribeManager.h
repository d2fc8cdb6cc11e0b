// The one way to LightScribe drives: whether the software is installed, the drive list and the
// current drive, the label bitmap, the media check, error display, the update command and the
// power state around a burn. The print session does the work with the print manager.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "output/Dib.h"
#include "output/LsPrintSession.h"

class CWnd;
class CLabelLayout;
class CErrorMessageDlg;

// No LightScribe drive is usable (none current, none present, or an index out of range).
constexpr HRESULT QY_E_LS_NO_DRIVE = static_cast<HRESULT>(0xC0040231);
// The abort check refused the drive.
constexpr HRESULT QY_E_LS_ABORTED = static_cast<HRESULT>(0xC004023D);
// The drive's media needs the print to override the check.
constexpr HRESULT QY_E_LS_OVERRIDE = static_cast<HRESULT>(0xC004022C);
// Result of the media check, posted to the owner window: wParam the code, lParam 0.
constexpr UINT WM_LS_MEDIACHECK_DONE = WM_APP + 10001;

class CLightScribeManager;
// Called once on the media-check thread; sets *abort non-zero to refuse the drive.
using LsAbortCheck = void (*)(CLightScribeManager* manager, int* abort);

class CLightScribeManager {
public:
    CLightScribeManager();
    CLightScribeManager(const CLightScribeManager&) = delete;
    CLightScribeManager& operator=(const CLightScribeManager&) = delete;
    virtual ~CLightScribeManager();

    // The print manager's server is registered and its file exists; path gets the file.
    BOOL IsLightScribeInstalled(std::wstring* serverPath = nullptr) const;
    // Rebuilds the drive list; count is the print manager's count, usable drives or not.
    HRESULT EnumDrives(int* count);
    std::vector<LsDriveRecord> GetDrives() const;
    // -1 gives FALSE and changes nothing; an index without a record makes no drive current.
    BOOL SelectDrive(int index);
    void SetCurrentDrive(int index, char letter)
    {
        m_nCurrentDrive = index;
        m_chCurrentLetter = letter;
    }
    int GetCurrentDrive(char* letter = nullptr) const
    {
        if (letter)
            *letter = m_chCurrentLetter;
        return m_nCurrentDrive;
    }
    // After a project is loaded: (index, letter) becomes current only when a listed drive has both.
    void SelectDriveByLetter(int index, char letter);
    // The media values of a drive, for the preferences (0 with the values untouched beyond the list).
    HRESULT QueryDriveState(int index, LsDriveInfo* info);
    // Codes of the media check for which callers show no message.
    static BOOL IsMediaError(HRESULT code);
    void ShowError(HRESULT code);
    BOOL RunUpdateCommand(BOOL run);

    // The label bitmap.
    void CreatePreviewBitmap(CWnd* owner);
    BOOL DrawPreview(CLabelLayout& layout);
    const CDib* GetLabelBitmap() const { return m_pLabel; }
    // 1 and 2 for the two circular-title designs, else 0.
    static void GetCircularTitleKind(int* labelMode, const wchar_t* designName);
    // Label side and resolution: Windows XP takes the smaller image.
    static int LabelSide();
    static LONG LabelPelsPerMeter();

    // The media check.
    HRESULT StartMediaCheck(int index);
    void SetOwnerWindow(CWnd* owner) { m_pOwner = owner; }
    void SetAbortCheck(LsAbortCheck check) { m_pfnAbortCheck = check; }
    // Waits for a running media check (at most timeoutMs); TRUE when none runs any more.
    BOOL WaitForMediaCheck(DWORD timeoutMs);

    void BeginBurnPower();
    void EndBurnPower();
    void ShowPrintFailure(HRESULT code);

    // Brackets of the session's current drive; report shows a failure (with an owner window).
    void BeginAttempt(BOOL report);
    void EndAttempt(BOOL report);
    void BeginPrint(BOOL report);
    void EndPrint(BOOL report);
    void EndAccess(BOOL report);
    HRESULT BeginAccess();

    // Passthroughs to the print session.
    CLsPrintSession* GetSession() { return m_pSession; }
    int GetJobState() const { return m_pSession ? m_pSession->GetJobState() : 0; }
    void SetJobState(int state)
    {
        if (m_pSession)
            m_pSession->SetJobState(state);
    }
    void SetOverride(LONG flag)
    {
        if (m_pSession)
            m_pSession->SetOverride(flag);
    }
    LONG GetOverride() const { return m_pSession ? m_pSession->GetOverride() : 0; }
    void SetPrintQuality(LONG quality)
    {
        if (m_pSession)
            m_pSession->SetPrintQuality(quality);
    }
    LONG GetPrintQuality() const { return m_pSession ? m_pSession->GetPrintQuality() : 1; }
    void SetLabelMode(LONG mode)
    {
        if (m_pSession)
            m_pSession->SetLabelMode(mode);
    }
    LONG GetLabelMode() const { return m_pSession ? m_pSession->GetLabelMode() : 0; }
    void ShowPreview(int flag)
    {
        if (m_pSession)
            m_pSession->ShowPreview(flag);
    }
    BOOL StartPrintThread(HWND progressWindow) { return m_pSession ? m_pSession->StartPrintThread(progressWindow) : FALSE; }
    void StopPrintThread()
    {
        if (m_pSession)
            m_pSession->StopPrintThread();
    }
    // Stops a burn whose dialog has gone: the cancel is asked at once; once the server has let
    // the print thread go, the drive's print, attempt and access brackets close, the thread is
    // stopped and the power settings come back, on this thread and without holding it. A server
    // that keeps the burn longer than the bounded wait gets the power settings back and a message.
    void StopBurn();
    // A stopped burn's print thread is still held by the server.
    BOOL IsStoppingBurn() const { return m_bStopPending; }
    BOOL WaitForPrintThread(DWORD timeoutMs) { return m_pSession ? m_pSession->WaitForPrintThread(timeoutMs) : TRUE; }
    void OnProgressEvent(CLsProgressTarget* page, WPARAM kind, LPARAM value)
    {
        if (m_pSession)
            m_pSession->OnProgressEvent(page, kind, value);
    }
    void RequestCancel()
    {
        if (m_pSession)
            m_pSession->RequestCancel();
    }

    // The stop waiter's reports (user-interface thread).
    void OnStopOverdue();
    void OnStopEnded();

private:
    static DWORD WINAPI MediaCheckThread(void* manager);
    HRESULT RunMediaCheck();
    HWND OwnerHandle() const;

    HDC m_hMemDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    CDib* m_pLabel = nullptr;
    CWnd* m_pOwner = nullptr;
    HANDLE m_hMediaThread = nullptr;
    LsAbortCheck m_pfnAbortCheck = nullptr;
    CLsPrintSession* m_pSession = nullptr;
    // The error-code form that shows a failed print.
    std::unique_ptr<CErrorMessageDlg> m_pErrorDlg;
    int m_nCurrentDrive = -1;
    char m_chCurrentLetter = 0;
    BOOL m_bScreenSaverActive = FALSE;
    // The stop of a burn: its waiter reports to this window.
    std::unique_ptr<CWnd> m_pStopWindow;
    CDib* m_pStoppedLabel = nullptr; // the label a stopped burn's server still reads
    BOOL m_bStopPending = FALSE;
    BOOL m_bStopPowerBack = FALSE;
};
