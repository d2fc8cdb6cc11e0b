#include "shell/QuilloryApp.h"

#include <shellapi.h>

#include <memory>

#include "base/SystemHelpers.h"
#include "framework/DocManager.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/View.h"
#include "project/QuilloryDoc.h"
#include "shell/AboutDlg.h"
#include "shell/DocManagerEx.h"
#include "shell/DriveCheck.h"
#include "shell/InstanceGuard.h"
#include "shell/QuilloryCommandLineInfo.h"
#include "shell/QuilloryMainFrm.h"
#include "shell/Resource.h"
#include "shell/SingleDocTemplateEx.h"
#include "uikit/SkinEnvironment.h"


namespace {

// A box of the start-up has no window to belong to and may come while another program's window
// (a running instance's) takes the front: the system-modal kind is the one with the topmost style.
const UINT kStartupBox = MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND;

const wchar_t kResourceMissingText[] = L"The resource DLL is missing.\r\nPlease reinstall Quillory.";
const wchar_t kWindowShareName[] = L"QuilloryInstance";
// Fade (about 1 s) and stay (1 s) with room to spare; the splash never holds start-up longer.
const DWORD kSplashPumpLimitMs = 6000;

std::unique_ptr<CInstanceWindowShare> g_windowShare;

void TerminateBuffer(wchar_t* buffer)
{
    buffer[kLexivaneBufferChars - 1] = L'\0';
}

// The interface kit asks the application's language library for its named paths.
std::wstring AppNamedPath(const wchar_t* name)
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app ? app->GetNamedPath(name) : std::wstring();
}

} // namespace

IMPLEMENT_DYNAMIC(CQuilloryApp, CWinApp)

BEGIN_MESSAGE_MAP(CQuilloryApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, &CQuilloryApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_NEW_STEP, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_OPEN_STEP, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CQuilloryApp* GetQuilloryApp()
{
    return dynamic_cast<CQuilloryApp*>(GetApp());
}

int ScaleByDpi(int pixels)
{
    const CQuilloryApp* app = GetQuilloryApp();
    const double scale = app ? app->m_dInterfaceScale : 1.0;
    return static_cast<int>(pixels * scale + 0.5);
}

CInstanceWindowShare* GetInstanceWindowShare()
{
    return g_windowShare.get();
}

CQuilloryApp::CQuilloryApp() : CWinApp(nullptr), m_wndSplash(nullptr)
{
    SetUiNamedPathSource(&AppNamedPath);
}

CQuilloryApp::~CQuilloryApp()
{
    if (m_bSavedDirectory)
        SetCurrentDirectoryW(m_szSavedDirectory);
    // The members then go in reverse order: update checker, splash window, LabelFlash driver.
}

void CQuilloryApp::ReadFeatureFlags()
{
    m_features = ReadFeatureValues(HKEY_LOCAL_MACHINE, kProductKey);
}

BOOL CQuilloryApp::InitInstance()
{
    // Libraries are loaded by absolute paths from the program folder; the current directory
    // (a user's folder, a download folder) must never supply one.
    SetDllDirectoryW(L"");

    // 1. The program folder becomes the current directory.
    m_strProgramFolder = ::GetProgramFolder();
    if (m_strProgramFolder.empty())
        return FALSE;
    wchar_t saved[257] = {};
    const DWORD savedLength = GetCurrentDirectoryW(257, saved);
    if (savedLength > 0 && savedLength < 257) {
        lstrcpynW(m_szSavedDirectory, saved, 260);
        m_bSavedDirectory = TRUE;
    }
    SetCurrentDirectoryW(m_strProgramFolder.c_str());

    // 2. The language library.
    GetLexivaneProc factory = nullptr;
    m_hLexivane = LoadLanguageLibrary(m_strProgramFolder, &factory);
    if (!m_hLexivane)
        return FALSE;

    // 3. and 4. Language choice and feature values.
    const LanguageChoice choice = ReadLanguageChoice(kProductKey);
    ReadFeatureFlags();

    // 5. The library object and the language.
    const LanguageListPaths lists = MakeLanguageListPaths(m_strProgramFolder);
    m_pLexivane = factory(lists.resource, lists.reference, lists.startMenu, 1, 1);
    if (!m_pLexivane)
        return FALSE;
    wchar_t systemLanguage[kLexivaneBufferChars] = L"ENU";
    m_pLexivane->GetSystemLanguage(systemLanguage);
    TerminateBuffer(systemLanguage);
    std::wstring chosenLanguage;
    if (choice.userChoice) {
        if (ILexivane* own = factory(lists.resource, lists.reference, lists.startMenu, 0, 1))
            m_pLexivane = own;
        m_pLexivane->SetLanguage(choice.currentLang.c_str());
        chosenLanguage = choice.currentLang;
    }
    if (!m_features.applyNewMUI)
        m_pLexivane->ApplyLanguage();

    // 6. The resource library, accepted only from the program folder.
    m_nFlags = kAppFlagStarting;
    wchar_t resourcePath[kLexivaneBufferChars] = {};
    m_pLexivane->GetResourceLibraryPath(resourcePath);
    TerminateBuffer(resourcePath);
    m_hResourceDll = LoadResourceLibrary(resourcePath, m_strProgramFolder);
    if (!m_hResourceDll) {
        MessageBoxW(nullptr, kResourceMissingText, L"Quillory", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    SetResourceHandle(m_hResourceDll);
    SetResourceModule(m_hResourceDll);

    // 7. Display ratio and mode.
    const BOOL largeBitmaps = FindResourceW(m_hResourceDll, MAKEINTRESOURCEW(IDB_LARGE_SET), RT_BITMAP) != nullptr;
    if (HDC info = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr)) {
        m_dDisplayRatio = GetDeviceCaps(info, LOGPIXELSX) / 96.0;
        DeleteDC(info);
    }
    ChooseDisplayMode(m_dDisplayRatio, largeBitmaps, &m_nDisplayMode, &m_dInterfaceScale);
    // The skinned windows read these through the interface kit, which knows nothing of the app.
    SetUiMetrics(m_dDisplayRatio, m_dInterfaceScale, m_nDisplayMode);
    SetSkinFrameEnabled(m_features.enableKWFrame);

    // 8. One instance.
    const std::wstring appTitle = LoadResString(IDS_APP_TITLE);
    SetMessageBoxCaption(appTitle.empty() ? L"Quillory" : appTitle.c_str());
    if (CreateInstanceMutex(TRUE)) {
        // A start with a file hands it to the running instance instead of a box; the box comes
        // only when there is nothing to hand over or the running instance did not take it.
        if (!HandFileToRunningInstance())
            MessageBoxFromId(kStartupBox, IDS_ALREADY_RUNNING);
        return FALSE;
    }

    // 9. A screen too low for the window.
    if (IsScreenTooLow(GetUsableScreenHeight()))
        MessageBoxFromId(kStartupBox, IDS_SCREEN_TOO_SMALL);

    // 10. Control containment.
    EnableControlContainer();

    // 11. The drive-check tool.
    DWORD driveCheck = 0;
    if (RunDriveCheckTool(&driveCheck) && driveCheck == 21)
        MessageBoxFromId(kStartupBox, IDS_DRIVE_CHECK_WARNING);

    // 12. Name, data folder, registry key, recent files.
    SetAppName(appTitle.c_str());
    SetDataFolder(m_strProgramFolder.c_str());
    SetRegistryKey(L"Vantorel");
    LoadStdProfileSettings(4);

    // 13. Command line.
    CQuilloryCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    commandLine.m_strFileName = AbsoluteFromStartFolder(commandLine.m_strFileName, StartFolder());

    // 14. A first instance that is still around gets the file and the focus.
    g_windowShare = std::make_unique<CInstanceWindowShare>(kWindowShareName);
    m_bFirstInstance = g_windowShare->IsFirstInstance();
    if (!m_bFirstInstance) {
        HWND first = g_windowShare->ActivateFirstInstance();
        if (first && IsWindow(first) && !commandLine.m_strFileName.empty())
            SendFileToInstance(first, commandLine.m_strFileName);
        return FALSE;
    }

    // 15. COM and GDI+.
    m_bComStarted = SUCCEEDED(CoInitialize(nullptr));
    if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusInput, nullptr) != Gdiplus::Ok)
        return FALSE;
    m_bGdiplusStarted = TRUE;

    // 16. Hidden until placed; document manager and template.
    m_nCmdShow = SW_HIDE;
    m_pDocManager = new CDocManagerEx;
    AddDocTemplate(new CSingleDocTemplateEx(IDR_MAINFRAME, RUNTIME_CLASS(CQuilloryDoc), RUNTIME_CLASS(CQuilloryMainFrm),
                                            RUNTIME_CLASS(CView)));

    // 17. The splash, until it hides itself (bounded).
    if (m_wndSplash.Create(IDD_SPLASH)) {
        m_wndSplash.ShowTopmost();
        m_wndSplash.PumpUntilHidden(kSplashPumpLimitMs);
    }

    // 18. The shell command: a new document (which builds the main frame) or the named project.
    // A project that does not open has been reported; the program then starts with a new job.
    if (!ProcessShellCommand(commandLine)) {
        if (commandLine.m_nShellCommand != CCommandLineInfo::FileOpen)
            return FALSE;
        commandLine.m_nShellCommand = CCommandLineInfo::FileNew;
        if (!ProcessShellCommand(commandLine))
            return FALSE;
    }
    auto* frame = dynamic_cast<CQuilloryMainFrm*>(m_pMainWnd);
    if (!frame || !frame->IsWindow())
        return FALSE;

    // 19. Later starts find this window.
    g_windowShare->PublishMainWindow(frame->m_hWnd);

    // 20. The hand-over and the document.
    const std::wstring handOver = commandLine.GetHandOverPath();
    auto* doc = dynamic_cast<CQuilloryDoc*>(frame->GetActiveDocument());
    if (!doc)
        return FALSE;

    // 21. The update checker.
    m_upgradeChecker.LoadParser(GetDataFolder());

    // 22. Hand-over file or plain start.
    const DWORD handOverAttributes = handOver.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(handOver.c_str());
    if (handOverAttributes != INVALID_FILE_ATTRIBUTES && !(handOverAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (!doc->ReadHandOverFile(handOver.c_str()))
            return FALSE;
        frame->SyncCurrentStep(0);
        frame->SetInitialPlacement(m_nCmdShow);
        frame->UpdateWindow();
        doc->MarkModified();
        frame->SwitchToStep(2);
    } else {
        frame->SetInitialPlacement(m_nCmdShow);
        frame->UpdateWindow();
    }

    // 23. The document's language settings.
    lstrcpynW(doc->m_szSystemLanguage, systemLanguage, 260);
    lstrcpynW(doc->m_szStartLanguage, chosenLanguage.c_str(), 260);
    lstrcpynW(doc->m_szCurrentLang, chosenLanguage.c_str(), 260);
    doc->m_bIsSystemDefault = choice.isSystemDefault != 0;

    // 24. Running.
    m_nFlags = 0;
    SetMessageBoxOwner(frame->m_hWnd);
    return TRUE;
}

std::wstring CQuilloryApp::StartFolder() const
{
    return m_bSavedDirectory ? std::wstring(m_szSavedDirectory) : std::wstring();
}

BOOL CQuilloryApp::HandFileToRunningInstance()
{
    CQuilloryCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    const std::wstring file = AbsoluteFromStartFolder(commandLine.m_strFileName, StartFolder());
    if (file.empty())
        return FALSE;
    CInstanceWindowShare share(kWindowShareName);
    HWND first = share.ActivateFirstInstance();
    return first && IsWindow(first) && SendFileToInstance(first, file);
}

int CQuilloryApp::ExitInstance()
{
    CloseInstanceMutex();
    g_windowShare.reset();
    if (m_bFirstInstance && m_bComStarted) {
        CoUninitialize();
        m_bComStarted = FALSE;
    }
    const int code = CWinApp::ExitInstance();
    SetMessageBoxOwner(nullptr);
    SetResourceHandle(nullptr);
    SetResourceModule(nullptr);
    if (m_hResourceDll) {
        FreeLibrary(m_hResourceDll);
        m_hResourceDll = nullptr;
    }
    if (m_bGdiplusStarted) {
        m_wndSplash.DestroyWindow(); // its picture is a GDI+ product; the window goes first
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        m_bGdiplusStarted = FALSE;
    }
    return code;
}

std::wstring CQuilloryApp::GetFileVersion() const
{
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(nullptr, path, MAX_PATH))
        return {};
    CFileVersionInfo info;
    if (!info.Open(path))
        return {};
    return info.GetBlockValue(L"000004b0", L"FileVersion");
}

std::wstring CQuilloryApp::GetNamedPath(const wchar_t* name) const
{
    if (!m_pLexivane || !name)
        return {};
    const int count = m_pLexivane->GetPathCount();
    for (int i = 0; i < count; ++i) {
        wchar_t key[kLexivaneBufferChars] = {}, value[kLexivaneBufferChars] = {};
        if (!m_pLexivane->GetPathAt(i, key, value))
            continue;
        TerminateBuffer(key);
        TerminateBuffer(value);
        if (lstrcmpW(key, name) == 0)
            return value;
    }
    return {};
}

void CQuilloryApp::OnAppAbout()
{
    if (!m_features.oemUrl.empty()) {
        ShellExecuteW(GetMainHwnd(), L"open", m_features.oemUrl.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}
