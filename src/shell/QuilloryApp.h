// The application object: start-up (language and resource libraries, display scale, single
// instance, document template, splash, main frame, hand-over) and shutdown.
#pragma once
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <string>

#include "framework/WinApp.h"
#include "interfaces/Lexivane.h"
#include "output/LabelFlashDriver.h"
#include "shell/SplashDlg.h"
#include "shell/StartupSupport.h"
#include "shell/UpgradeChecker.h"

class CInstanceWindowShare;

// Flag word bits.
constexpr unsigned kAppFlagStarting = 1;
constexpr unsigned kAppFlagBurning = 2;

class CQuilloryApp : public CWinApp {
    DECLARE_DYNAMIC(CQuilloryApp)
public:
    CQuilloryApp();
    ~CQuilloryApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    void SetFlags(unsigned set, unsigned clear) { m_nFlags = (m_nFlags | set) & ~clear; }
    BOOL IsBurning() const { return (m_nFlags & kAppFlagBurning) != 0; }
    // "FileVersion" of the running program; empty when it has none.
    std::wstring GetFileVersion() const;
    // The first named path of the language library with this name ("Help", "ErrorXml", "FontDlgRC").
    std::wstring GetNamedPath(const wchar_t* name) const;
    const FeatureValues& GetFeatures() const { return m_features; }
    // For an application object that has not read them (tools and tests).
    void SetFeatures(const FeatureValues& values) { m_features = values; }
    const std::wstring& GetProgramFolder() const { return m_strProgramFolder; }

    void OnAppAbout();

    CLabelFlashDriver m_labelFlashDriver;
    int m_nDisplayMode = 1;
    Gdiplus::GdiplusStartupInput m_gdiplusInput;
    ULONG_PTR m_gdiplusToken = 0;
    wchar_t m_szSavedDirectory[260] = {};
    HMODULE m_hResourceDll = nullptr;
    CSplashDlg m_wndSplash;
    BOOL m_bFirstInstance = FALSE;
    unsigned m_nFlags = 0;
    CUpgradeChecker m_upgradeChecker;
    ILexivane* m_pLexivane = nullptr;
    double m_dDisplayRatio = 1.0;
    double m_dInterfaceScale = 1.0;

private:
    void ReadFeatureFlags();
    // The folder the program was started in (the current directory before start-up moved it).
    std::wstring StartFolder() const;
    // A second start: the file of the command line goes to the running instance's window, which
    // comes to the front. FALSE when there is no file or the running instance did not take it.
    BOOL HandFileToRunningInstance();

    HMODULE m_hLexivane = nullptr;
    std::wstring m_strProgramFolder;
    FeatureValues m_features;
    BOOL m_bComStarted = FALSE;
    BOOL m_bGdiplusStarted = FALSE;
    BOOL m_bSavedDirectory = FALSE;

    DECLARE_MESSAGE_MAP()
};

CQuilloryApp* GetQuilloryApp();

// A size designed for 96 dots per inch in the current interface scale.
int ScaleByDpi(int pixels);

// The process-wide window share of the single-instance guard (null outside start-up and run).
CInstanceWindowShare* GetInstanceWindowShare();
