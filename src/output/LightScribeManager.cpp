/*
 * Runs the LightScribe work: lists and selects drives, checks the media, draws the label and
 * brings a stopped burn to its end. All of it centres on one CLsPrintSession, which holds the
 * current drive and is given the label bitmap. CreatePreviewBitmap has to come before DrawPreview,
 * and StartMediaCheck opens the drive that the bracket methods act on. The media check and the
 * wait after StopBurn run on threads of their own and report back by posted messages.
 */
#include "output/LightScribeManager.h"

#include <shellapi.h>

#include <cwchar>

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "framework/Wnd.h"
#include "output/LightScribeServer.h"
#include "uikit/ErrorMessageDlg.h"

namespace {

// Side and resolution belong together: 2336 / 19803 and 2800 / 23740 both give about 0.118 m, so
// the label keeps its physical size. Changing one value of a pair changes the size.
constexpr int kXpLabelSide = 2336;
constexpr LONG kXpPelsPerMeter = 19803;
constexpr int kLabelSide = 2800;
constexpr LONG kPelsPerMeter = 23740;
constexpr int kMediaQueries = 10;

// Codes that mean the LightScribe software needs an update.
constexpr unsigned kUpdateCodes[] = {0xC004022C, 0xC0040239, 0xC004022B, 0xC0040237, 0xC004022E, 0xC0040234};
// 0xC004022C and 0xC0040237 stand in both lists: IsMediaError accepts them, while ShowError
// answers them with the update offer.
constexpr unsigned kMediaCodes[] = {0xC0041012, 0xC004023D, 0xC0040208, 0xC0040237, 0xC0040209,
                                    0xC0040220, 0xC004022C, 0xC004023B, 0xC004023C};

constexpr UINT IDS_LS_UPDATE_MESSAGE = 20008;
constexpr UINT IDS_LS_ERROR_TITLE = 31309;
constexpr UINT IDS_LS_STOP_OVERDUE = 31340;

// How long a stopped burn may take before the user is told; the print session waits as long.
constexpr DWORD kStopBoundMs = 10000;
constexpr UINT WM_LS_STOP_REPORT = WM_APP + 10002;
enum : WPARAM { kStopOverdue = 1, kStopEnded = 2 };

// The waiter owns its copy of the thread handle and knows only the window it reports to, so it
// may outlive the manager.
struct StopWait {
    HANDLE thread;
    HWND window;
};

// Posts kStopEnded in every case, with kStopOverdue before it if the print thread runs longer than
// kStopBoundMs. The second wait has no limit, so this thread lives as long as the print thread
// does. It frees the StopWait and its handle itself.
DWORD WINAPI StopWaitThread(void* argument)
{
    StopWait* wait = static_cast<StopWait*>(argument);
    if (WaitForSingleObject(wait->thread, kStopBoundMs) == WAIT_TIMEOUT) {
        PostMessageW(wait->window, WM_LS_STOP_REPORT, kStopOverdue, 0);
        WaitForSingleObject(wait->thread, INFINITE);
    }
    PostMessageW(wait->window, WM_LS_STOP_REPORT, kStopEnded, 0);
    CloseHandle(wait->thread);
    delete wait;
    return 0;
}

// Brings the waiter's reports to the thread that created the window, so OnStopOverdue and
// OnStopEnded run there and need no lock against StopBurn. That thread must pump messages for them
// to arrive.
class CLsStopWindow : public CWnd {
public:
    explicit CLsStopWindow(CLightScribeManager* manager) : m_pManager(manager) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message != WM_LS_STOP_REPORT)
            return CWnd::WindowProc(message, wp, lp);
        if (wp == kStopOverdue)
            m_pManager->OnStopOverdue();
        else if (wp == kStopEnded)
            m_pManager->OnStopEnded();
        return 0;
    }

private:
    CLightScribeManager* m_pManager;
};

template <size_t N> bool IsOneOf(HRESULT code, const unsigned (&codes)[N])
{
    for (unsigned c : codes)
        if (static_cast<unsigned>(code) == c)
            return true;
    return false;
}

// Splits "program arguments" (the program possibly quoted) for ShellExecute.
void SplitCommand(const std::wstring& command, std::wstring& program, std::wstring& arguments)
{
    // The whole text is tried as a file first: an unquoted path with spaces and no arguments would
    // otherwise be cut at its first space.
    if (GetFileAttributesW(command.c_str()) != INVALID_FILE_ATTRIBUTES) {
        program = command;
        arguments.clear();
        return;
    }
    size_t end;
    // Example: for "a b" /x with its quotes, the closing quote is at 4, the program is the 3
    // characters from 1, end becomes 5 and the arguments start at 6 with /x. Without a closing
    // quote the rest is the program and there are no arguments.
    if (!command.empty() && command[0] == L'"') {
        end = command.find(L'"', 1);
        program = command.substr(1, end == std::wstring::npos ? std::wstring::npos : end - 1);
        end = end == std::wstring::npos ? command.size() : end + 1;
    } else {
        end = command.find(L' ');
        program = command.substr(0, end);
        if (end == std::wstring::npos)
            end = command.size();
    }
    const size_t start = command.find_first_not_of(L' ', end);
    arguments = start == std::wstring::npos ? std::wstring() : command.substr(start);
}

} // namespace

CLightScribeManager::CLightScribeManager() : m_pSession(new CLsPrintSession) {}

CLightScribeManager::~CLightScribeManager()
{
    // The media check uses the session: it ends before the session goes.
    if (m_hMediaThread) {
        WaitForSingleObject(m_hMediaThread, INFINITE);
        CloseHandle(m_hMediaThread);
    }
    // The window holds a plain pointer to the manager, so it goes before the members its reports
    // would use.
    m_pStopWindow.reset();
    if (m_pSession && !m_pSession->StopPrintThread()) {
        // The server still holds a print thread that uses the session and the label's pixels:
        // both stay for the rest of the process rather than be freed under it.
        m_pSession = nullptr;
        // If a label was set aside, that is the one the print thread reads, and m_pLabel can be
        // freed. Otherwise the thread reads m_pLabel itself. The pointer set to null here makes
        // the delete below do nothing.
        if (m_pStoppedLabel)
            m_pStoppedLabel = nullptr;
        else
            m_pLabel = nullptr;
    }
    delete m_pSession;
    m_pErrorDlg.reset();
    delete m_pStoppedLabel;
    delete m_pLabel;
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    if (m_hMemDC)
        DeleteDC(m_hMemDC);
}

BOOL CLightScribeManager::IsLightScribeInstalled(std::wstring* serverPath) const
{
    return IsLabelBurnManagerPresent(serverPath);
}

HRESULT CLightScribeManager::EnumDrives(int* count)
{
    // Set first, so that a failure leaves the caller with 0 drives.
    if (count)
        *count = 0;
    if (!m_pSession)
        m_pSession = new CLsPrintSession;
    try {
        LONG total = 0;
        m_pSession->EnumDrives(&total);
        if (count)
            *count = static_cast<int>(total);
        return S_OK;
    } catch (const CLsComError& error) {
        return error.Error();
    }
}

std::vector<LsDriveRecord> CLightScribeManager::GetDrives() const
{
    return m_pSession ? m_pSession->GetDrives() : std::vector<LsDriveRecord>();
}

BOOL CLightScribeManager::SelectDrive(int index)
{
    if (index == -1 || !m_pSession)
        return FALSE;
    // A drive that fails the check clears the selection, while index -1 or a missing session
    // leaves it as it was.
    if (!m_pSession->CheckDrive(index)) {
        m_nCurrentDrive = -1;
        return FALSE;
    }
    m_nCurrentDrive = index;
    const std::wstring& path = m_pSession->GetCurrentPath();
    m_chCurrentLetter = path.empty() ? 0 : static_cast<char>(path[0]);
    return TRUE;
}

void CLightScribeManager::SelectDriveByLetter(int index, char letter)
{
    if (letter == 0)
        return;
    // The index counts only if the listed drive still has the letter. If the list has changed
    // since the caller read it, nothing is selected.
    for (const LsDriveRecord& record : GetDrives()) {
        if (!record.drivePath.empty() && static_cast<char>(record.drivePath[0]) == letter &&
            record.driveIndex == index)
            SetCurrentDrive(index, letter);
    }
}

HRESULT CLightScribeManager::QueryDriveState(int index, LsDriveInfo* info)
{
    // An index outside the list gives S_OK and leaves info untouched, so S_OK alone does not tell
    // that info was filled.
    if (!m_pSession || index < 0 || index >= static_cast<int>(m_pSession->GetDrives().size()))
        return S_OK;
    if (!info)
        return E_POINTER;
    try {
        CLsPtr<ILabelBurnDrive> drive;
        CLsPrintSession::OpenDrive(index, drive);
        // The result is kept rather than checked: it is returned if the two calls below succeed,
        // else their failure is.
        const HRESULT hr = drive->BeginAccess();
        LsCheck(drive->GetMediaInfo(1, info));
        LsCheck(drive->EndAccess());
        return hr;
    } catch (const CLsComError& error) {
        return error.Error();
    }
}

BOOL CLightScribeManager::IsMediaError(HRESULT code)
{
    return IsOneOf(code, kMediaCodes);
}

void CLightScribeManager::ShowError(HRESULT code)
{
    if (!IsOneOf(code, kUpdateCodes)) {
        ShowLsErrorCode(code, TRUE);
        return;
    }
    // The offer to update the LightScribe software.
    const std::wstring title =
        LoadStringFromResource(IDS_LS_ERROR_TITLE) + FormatMessageText(L" - #0x%.8X", {static_cast<unsigned>(code)});
    const std::wstring message = LoadStringFromResource(IDS_LS_UPDATE_MESSAGE);
    CErrorMessageDlg dialog(message.c_str(), title.c_str(), TRUE, FALSE, FALSE, TRUE);
    if (dialog.DoModal() == kErrorButton1Result)
        RunUpdateCommand(TRUE);
}

BOOL CLightScribeManager::RunUpdateCommand(BOOL run)
{
    std::wstring command;
    try {
        CLsPtr<ILabelBurnManager> manager;
        LsCheck(CreateLabelBurnManager(manager.Receive()));
        BSTR text = nullptr;
        LsCheck(manager->GetUpdateCommand(&text));
        command = TakeLsText(text);
    } catch (const CLsComError& error) {
        wchar_t line[96];
        swprintf(line, 96, L"Failed to get LightScribe update command(%x)\n", static_cast<unsigned>(error.Error()));
        OutputDebugStringW(line);
        return FALSE;
    }
    // With run FALSE the command is fetched but not started, and the result is FALSE.
    if (!run || command.empty())
        return FALSE;
    std::wstring program, arguments;
    SplitCommand(command, program, arguments);
    const HINSTANCE result = ShellExecuteW(OwnerHandle(), L"open", program.c_str(),
                                           arguments.empty() ? nullptr : arguments.c_str(), nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns a number in the guise of a handle; values up to 32 are errors.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

int CLightScribeManager::LabelSide()
{
    return IsWindowsXP() ? kXpLabelSide : kLabelSide;
}

LONG CLightScribeManager::LabelPelsPerMeter()
{
    return IsWindowsXP() ? kXpPelsPerMeter : kPelsPerMeter;
}

void CLightScribeManager::CreatePreviewBitmap(CWnd* owner)
{
    if (!m_pSession)
        m_pSession = new CLsPrintSession;
    m_pSession->SetOwner(owner);
    const int side = LabelSide();
    HWND window = owner ? owner->GetSafeHwnd() : nullptr;
    HDC ownerDC = GetDC(window);
    // DC and bitmap are made anew on each call. The old bitmap can be deleted because DrawPreview
    // never leaves it selected in a DC.
    if (m_hMemDC)
        DeleteDC(m_hMemDC);
    m_hMemDC = CreateCompatibleDC(ownerDC);
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it would be monochrome too.
    m_hBitmap = CreateCompatibleBitmap(ownerDC, side, side);
    ReleaseDC(window, ownerDC);
    // The fallback for when no device bitmap of this size can be had: a DIB section with 32 bits
    // per pixel, 2800 * 2800 * 4 = 31,360,000 bytes at the larger side.
    if (!m_hBitmap) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = side;
        info.bmiHeader.biHeight = side;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    // The label of a stopped burn the server still holds is read until it lets go: a new one.
    if (m_bStopPending && m_pLabel && !m_pStoppedLabel) {
        // Moved once per pending stop. A further call finds m_pStoppedLabel set and reuses
        // m_pLabel, which by then is a newer label that the stopped burn does not read.
        m_pStoppedLabel = m_pLabel;
        m_pLabel = nullptr;
    }
    if (!m_pLabel)
        m_pLabel = new CDib;
    m_pLabel->Create(side, side, 24);
    m_pLabel->SetResolution(LabelPelsPerMeter(), LabelPelsPerMeter());
}

BOOL CLightScribeManager::DrawPreview(CLabelLayout& layout)
{
    if (!m_hMemDC || !m_hBitmap || !m_pLabel || !m_pLabel->GetBitmap())
        return FALSE;
    const int width = m_pLabel->GetWidth();
    const int height = m_pLabel->GetAbsHeight();
    // The layout is drawn into the device bitmap and copied from there into the 24-bit label. The
    // old bitmap is selected back afterwards, so that m_hBitmap can be deleted later.
    HGDIOBJ old = SelectObject(m_hMemDC, m_hBitmap);
    const RECT rect = {0, 0, width, height};
    layout.Draw(m_hMemDC, rect, FALSE, TRUE);
    m_pLabel->CopyFrom(m_hMemDC, POINT{0, 0}, rect);
    SelectObject(m_hMemDC, old);
    if (m_pSession)
        m_pSession->SetLabelBitmap(m_pLabel);
    return TRUE;
}

void CLightScribeManager::GetCircularTitleKind(int* labelMode, const wchar_t* designName)
{
    if (!labelMode)
        return;
    *labelMode = 0;
    if (!designName)
        return;
    if (_wcsicmp(designName, L"Disc_CircularTitleArtist") == 0)
        *labelMode = 1;
    else if (_wcsicmp(designName, L"Disc_CircularTitleContent") == 0)
        *labelMode = 2;
}

// S_OK means that the check is running; its outcome comes later as the wParam of
// WM_LS_MEDIACHECK_DONE. Any other code means that no thread was started and no message will
// follow.
HRESULT CLightScribeManager::StartMediaCheck(int index)
{
    if (index == -1)
        return QY_E_LS_NO_DRIVE;
    int count = 0;
    const HRESULT hr = EnumDrives(&count);
    if (FAILED(hr))
        return hr;
    if (count == 0)
        return QY_E_LS_NO_DRIVE;
    if (!m_pSession->CheckDrive(index))
        return QY_E_LS_NO_DRIVE;
    // One media check at a time: the one before has posted its result already.
    if (m_hMediaThread) {
        // May block until the earlier check ends. It has to come before OpenCurrentDrive, because
        // that check still uses the session's current drive.
        WaitForSingleObject(m_hMediaThread, INFINITE);
        CloseHandle(m_hMediaThread);
        m_hMediaThread = nullptr;
    }
    m_pSession->SetPrintQuality(0);
    m_pSession->SetLabelMode(0);
    try {
        m_pSession->OpenCurrentDrive(index, QY_E_LS_OVERRIDE);
    } catch (const CLsComError& error) {
        return error.Error();
    }
    // From here one EndAccess is owed: RunMediaCheck makes it on the thread, or the branch below
    // does if no thread could be created.
    const HRESULT access = m_pSession->GetCurrentDriveObject()->BeginAccess();
    if (FAILED(access)) {
        m_pSession->ReleaseCurrentDrive();
        return access;
    }
    // Created suspended, so that m_hMediaThread is set before the thread does any work.
    m_hMediaThread = CreateThread(nullptr, 0, MediaCheckThread, this, CREATE_SUSPENDED, nullptr);
    if (!m_hMediaThread) {
        m_pSession->GetCurrentDriveObject()->EndAccess();
        return HRESULT_FROM_WIN32(GetLastError());
    }
    ResumeThread(m_hMediaThread);
    return S_OK;
}

DWORD WINAPI CLightScribeManager::MediaCheckThread(void* argument)
{
    auto* manager = static_cast<CLightScribeManager*>(argument);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const HRESULT result = manager->RunMediaCheck();
    // Balances CoInitializeEx only if it succeeded, which includes S_FALSE for a thread already
    // initialized.
    if (SUCCEEDED(com))
        CoUninitialize();
    // Without an owner window the result is dropped. The receiver has to cast wParam back to
    // HRESULT, as the cast here widens it in a 64-bit build.
    if (HWND owner = manager->OwnerHandle())
        PostMessageW(owner, WM_LS_MEDIACHECK_DONE, static_cast<WPARAM>(result), 0);
    return 0;
}

HRESULT CLightScribeManager::RunMediaCheck()
{
    ILabelBurnDrive* drive = m_pSession->GetCurrentDriveObject();
    HRESULT result = S_OK;
    int abort = 0;
    // Asked once before the queries, not between them, so an abort requested later does not end
    // the loop.
    if (m_pfnAbortCheck)
        m_pfnAbortCheck(this, &abort);
    if (abort) {
        result = QY_E_LS_ABORTED;
    } else {
        // Up to ten queries without a pause, until a disc lies with its label side down. If none
        // of them finds one, the result is still S_OK; only a failed query or an abort gives an
        // error.
        for (int i = 0; i < kMediaQueries; ++i) {
            LsDriveInfo info = {};
            const HRESULT hr = drive->GetMediaInfo(0, &info);
            if (FAILED(hr)) {
                result = hr;
                break;
            }
            if (info.discPresent && info.labelSideDown)
                break;
        }
    }
    // One end of access for the one begun, also after a failure.
    drive->EndAccess();
    return result;
}

BOOL CLightScribeManager::WaitForMediaCheck(DWORD timeoutMs)
{
    // No check started counts as finished. A timeout of 0 just polls.
    return !m_hMediaThread || WaitForSingleObject(m_hMediaThread, timeoutMs) == WAIT_OBJECT_0;
}

HWND CLightScribeManager::OwnerHandle() const
{
    return m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
}

void CLightScribeManager::BeginBurnPower()
{
    // The setting is saved for EndBurnPower. A second call before that would save the switched-off
    // state and lose the user's setting.
    m_bScreenSaverActive = GetScreenSaverActive();
    SetScreenSaverActive(FALSE);
    KeepSystemAwake(FALSE);
}

void CLightScribeManager::EndBurnPower()
{
    SetScreenSaverActive(m_bScreenSaverActive);
    KeepSystemAwake(TRUE);
}

void CLightScribeManager::StopBurn()
{
    if (!m_pSession)
        return;
    // Sent on every call, even while a stop is pending; the waiter below is set up once per stop.
    m_pSession->RequestCancel();
    if (m_bStopPending)
        return;
    HANDLE thread = m_pSession->DuplicatePrintThread();
    if (thread && !m_pStopWindow) {
        auto window = std::make_unique<CLsStopWindow>(this);
        if (window->CreateEx(0, CWnd::DefaultClassName(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr))
            m_pStopWindow = std::move(window);
    }
    // The waiter takes over the duplicated handle along with the StopWait. If it cannot be
    // created, both still belong to this method and are released below.
    StopWait* wait = thread && m_pStopWindow ? new StopWait{thread, m_pStopWindow->GetSafeHwnd()} : nullptr;
    HANDLE waiter = wait ? CreateThread(nullptr, 0, StopWaitThread, wait, 0, nullptr) : nullptr;
    if (!waiter) {
        delete wait;
        // No thread left to wait for, or no way to wait aside: one bounded wait here.
        if (thread) {
            WaitForSingleObject(thread, kStopBoundMs);
            CloseHandle(thread);
        }
        m_bStopPowerBack = FALSE;
        // Called directly here, so a stop without a waiter ends through the same steps as one with
        // it.
        OnStopEnded();
        return;
    }
    // Closes just the handle; the waiter runs on.
    CloseHandle(waiter);
    // Setting the flags after the waiter has started is early enough: its reports are posted to
    // this thread and are handled after this method returns.
    m_bStopPending = TRUE;
    m_bStopPowerBack = FALSE;
}

void CLightScribeManager::OnStopOverdue()
{
    // Does nothing once the stop has ended or the power settings are already back.
    if (!m_bStopPending || m_bStopPowerBack)
        return;
    // Set before the message box, whose message loop can deliver kStopEnded while it is open.
    // OnStopEnded then sees that EndBurnPower has been called.
    m_bStopPowerBack = TRUE;
    EndBurnPower();
    MessageBoxFromId(MB_OK | MB_ICONEXCLAMATION, IDS_LS_STOP_OVERDUE);
}

void CLightScribeManager::OnStopEnded()
{
    m_bStopPending = FALSE;
    // The brackets close only around a finished job.
    if (!m_pSession || !m_pSession->IsPrintThreadRunning()) {
        // Closed from the inside out: print, attempt, access. Failures are not shown.
        EndPrint(FALSE);
        EndAttempt(FALSE);
        EndAccess(FALSE);
    }
    const BOOL stopped = !m_pSession || m_pSession->StopPrintThread();
    // Skipped if OnStopOverdue has already given the power settings back, so they are restored
    // once per stop.
    if (!m_bStopPowerBack)
        EndBurnPower();
    m_bStopPowerBack = TRUE;
    // If the session could not let go of its print thread, the set-aside label stays, since its
    // pixels may still be read.
    if (stopped) {
        delete m_pStoppedLabel;
        m_pStoppedLabel = nullptr;
    }
}

void CLightScribeManager::ShowPrintFailure(HRESULT code)
{
    // Created at the first failure and kept for later ones.
    if (!m_pErrorDlg)
        m_pErrorDlg = std::make_unique<CErrorMessageDlg>();
    m_pErrorDlg->Show(code, TRUE, FALSE);
}

namespace {
enum class LsBracket { BeginAttempt, EndAttempt, BeginPrint, EndPrint, EndAccess };
}

static HRESULT CallBracket(ILabelBurnDrive* drive, LsBracket which)
{
    // No open drive counts as a failure, so RunBracket with report TRUE shows E_POINTER to the
    // user.
    if (!drive)
        return E_POINTER;
    switch (which) {
    case LsBracket::BeginAttempt:
        return drive->BeginAttempt();
    case LsBracket::EndAttempt:
        return drive->EndAttempt();
    case LsBracket::BeginPrint:
        return drive->BeginPrint();
    case LsBracket::EndPrint:
        return drive->EndPrint();
    case LsBracket::EndAccess:
        return drive->EndAccess();
    }
    return E_INVALIDARG;
}

static void RunBracket(CLsPrintSession* session, LsBracket which, BOOL report)
{
    if (!session)
        return;
    // The code goes no further than this: it is shown if report is set and the session has an
    // owner, else dropped. Callers of the bracket methods cannot tell whether the call worked.
    const HRESULT hr = CallBracket(session->GetCurrentDriveObject(), which);
    if (FAILED(hr) && report && session->GetOwner())
        ShowLsErrorCode(hr, FALSE);
}

void CLightScribeManager::BeginAttempt(BOOL report)
{
    RunBracket(m_pSession, LsBracket::BeginAttempt, report);
}

void CLightScribeManager::EndAttempt(BOOL report)
{
    RunBracket(m_pSession, LsBracket::EndAttempt, report);
}

void CLightScribeManager::BeginPrint(BOOL report)
{
    RunBracket(m_pSession, LsBracket::BeginPrint, report);
}

void CLightScribeManager::EndPrint(BOOL report)
{
    RunBracket(m_pSession, LsBracket::EndPrint, report);
}

void CLightScribeManager::EndAccess(BOOL report)
{
    RunBracket(m_pSession, LsBracket::EndAccess, report);
}

// Unlike the other brackets this one returns its code, so the caller can stop before it begins an
// attempt. After a success the caller owes one EndAccess.
HRESULT CLightScribeManager::BeginAccess()
{
    if (!m_pSession || !m_pSession->GetCurrentDriveObject())
        return E_POINTER;
    return m_pSession->GetCurrentDriveObject()->BeginAccess();
}
