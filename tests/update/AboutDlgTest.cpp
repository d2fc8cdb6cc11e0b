// The about box as a real dialog on the screen.
#include <gtest/gtest.h>

#include <objidl.h>
#include <gdiplus.h>

#include <atomic>
#include <thread>

#include "LocalHttpServer.h"
#include "UpdateTestSupport.h"
#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "shell/AboutDlg.h"
#include "shell/Resource.h"
#include "shell/UpgradeChecker.h"
#include "shell/Version.rc.h"
#include "support/TestImage.h"

namespace {

using namespace updtest;

const wchar_t kBuildInfoKey[] = L"Software\\Vantorel\\Quillory\\2.5\\BuildInfo";

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

void Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

bool IsBannerOrange(COLORREF c)
{
    return GetRValue(c) > 180 && GetGValue(c) > 60 && GetGValue(c) < 150 && GetBValue(c) < 60;
}

class AboutDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
        m_bCom = SUCCEEDED(CoInitialize(nullptr));
        m_resources = LoadLibraryW((ProgramFolder() + L"ENUQYRes.dll").c_str());
        ASSERT_NE(m_resources, nullptr);
        SetResourceHandle(m_resources);
        m_oldDataFolder = GetDataFolder();
        SetDataFolder(ProgramFolder().c_str());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kBuildInfoKey);
    }
    void TearDown() override
    {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kBuildInfoKey);
        SetDataFolder(m_oldDataFolder.c_str());
        SetResourceHandle(nullptr);
        FreeLibrary(m_resources);
        if (m_bCom)
            CoUninitialize();
        Gdiplus::GdiplusShutdown(m_token);
    }
    static void SetBuildNumber(const wchar_t* number)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kBuildInfoKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"SR_No", 0, REG_SZ, reinterpret_cast<const BYTE*>(number),
                       static_cast<DWORD>((wcslen(number) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    ULONG_PTR m_token = 0;
    bool m_bCom = false;
    HMODULE m_resources = nullptr;
    std::wstring m_oldDataFolder;
};

TEST(AboutVersionLineTest, FourPartsUpToEachSeparator)
{
    struct Case {
        const wchar_t* fileVersion;
        const wchar_t* line;
    } cases[] = {
        {L"2.5.0.1", L"Quillory v2.5.0.1"},
        {L"2,5,0,17", L"Quillory v2.5.0.17"},
        {L"2, 5, 0, 17", L"Quillory v2. 5. 0. 17"}, // blanks are kept
        {L"3.1.4.15.9", L"Quillory v3.1.4.15"},
        {L"2.5", L"Quillory v2.5.."},
        {L"", L"Quillory v..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAboutDlg::MakeVersionLine(L"Quillory", c.fileVersion), c.line);
}

TEST_F(AboutDlgTest, ShowsVersionBuildAndTheBuiltInBanner)
{
    SetBuildNumber(L"SR-4711");
    CUpgradeChecker checker; // no library: no promotion banner
    CAboutDlg about(nullptr, &checker);
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    HWND box = about.GetSafeHwnd();
    SetWindowPos(box, HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump(400);

    EXPECT_EQ(TextOf(box), L"About Quillory");
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, 484);
    EXPECT_EQ(client.bottom, 397);
    EXPECT_EQ(TextOf(GetDlgItem(box, IDC_ABOUT_VERSION)), L"Quillory v" QY_VER_TEXT);
    EXPECT_EQ(TextOf(GetDlgItem(box, IDC_ABOUT_BUILD)), L"Build SR-4711");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDCANCEL)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDABORT)));
    HWND ok = GetDlgItem(box, IDOK);
    EXPECT_TRUE(IsWindowVisible(ok));
    RECT okRect;
    GetWindowRect(ok, &okRect);
    EXPECT_EQ(okRect.right - okRect.left, 72) << "the shape bitmap's frame";
    EXPECT_EQ(okRect.bottom - okRect.top, 24);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDC_ABOUT_BANNER)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, kHtmlCtrlId))) << "no HTML pane without a promotion banner";
    EXPECT_TRUE(about.HasBuiltInBanner());
    EXPECT_EQ(about.GetBannerAddress(), L"");

    const qytest::TestImage shot = qytest::CaptureWindow(box, true);
    ASSERT_EQ(shot.Width(), 484);
    const RECT band = {0, 388, 484, 397};
    EXPECT_GT(shot.Coverage(band, 0x5D5D5D, 4), 0.95) << "grey band along the bottom";
    int orange = 0;
    for (int y = 150; y < 313; ++y)
        for (int x = 31; x < 215; ++x)
            orange += IsBannerOrange(shot.Pixel(x, y));
    EXPECT_GT(orange, 184 * 163 / 2) << "built-in banner at (26, 145)";
    int orangeOutside = 0;
    for (int y = 330; y < 380; ++y)
        for (int x = 0; x < 200; ++x)
            orangeOutside += IsBannerOrange(shot.Pixel(x, y));
    EXPECT_EQ(orangeOutside, 0);
    const COLORREF background = shot.Pixel(300, 370);
    EXPECT_LT(GetRValue(background) + GetGValue(background) + GetBValue(background), 120) << "background picture";
    about.DestroyWindow();
}

TEST_F(AboutDlgTest, WithoutBuildInfoTheStaticKeepsItsText)
{
    CUpgradeChecker checker;
    CAboutDlg about(nullptr, &checker);
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    EXPECT_EQ(TextOf(GetDlgItem(about.GetSafeHwnd(), IDC_ABOUT_BUILD)), L"Build");
    about.DestroyWindow();
}

TEST_F(AboutDlgTest, MissingShapeBitmapLeavesCaptionAndSizeOnly)
{
    SetBuildNumber(L"SR-1");
    SetResourceHandle(GetModuleHandleW(nullptr)); // has dialog 115 but no bitmap 206
    CUpgradeChecker checker;
    CAboutDlg about(nullptr, &checker);
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    HWND box = about.GetSafeHwnd();
    ShowWindow(box, SW_SHOW);
    Pump(200);
    EXPECT_EQ(TextOf(box), L"About (test module)");
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, 484);
    EXPECT_EQ(client.bottom, 397);
    EXPECT_EQ(TextOf(GetDlgItem(box, IDC_ABOUT_VERSION)), L"Quillory");
    EXPECT_EQ(TextOf(GetDlgItem(box, IDC_ABOUT_BUILD)), L"Build");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDCANCEL)));
    EXPECT_FALSE(about.HasBuiltInBanner());
    about.DestroyWindow();
}

struct FoundBox {
    HWND box = nullptr;
};

BOOL CALLBACK FindAbout(HWND window, LPARAM param)
{
    if (TextOf(window) == L"About Quillory" && IsWindowVisible(window)) {
        reinterpret_cast<FoundBox*>(param)->box = window;
        return FALSE;
    }
    return TRUE;
}

TEST_F(AboutDlgTest, ModalBoxWaitsForTheCheckerAndShowsItsBanner)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.Start());
    server.SetDelay(1500); // the probe answers late
    server.SetReply(200, "ULVANE/1\n[5000]\n5001=Banner\n5007=http://promo.example.com/about-banner\n");
    SetUserString(kUlvaneKey, L"ServiceUrl", server.BaseUrl() + L"/ulvane/query");

    CUpgradeChecker checker;
    ASSERT_EQ(checker.LoadParser(ProgramFolder()), S_OK);
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<bool> paneVisible{false}, closed{false};
    std::thread closer([&] {
        FoundBox found;
        for (int i = 0; i < 1000 && !found.box; ++i) {
            Sleep(20);
            EnumThreadWindows(uiThread, FindAbout, reinterpret_cast<LPARAM>(&found));
        }
        if (!found.box)
            return;
        Sleep(300);
        HWND pane = GetDlgItem(found.box, kHtmlCtrlId);
        RECT rect = {};
        GetWindowRect(pane, &rect);
        MapWindowPoints(nullptr, found.box, reinterpret_cast<POINT*>(&rect), 2);
        paneVisible = IsWindowVisible(pane) && rect.left == 26 && rect.top == 145 && rect.right == 220 &&
                      rect.bottom == 318;
        closed = PostMessageW(found.box, WM_COMMAND, IDOK, 0) != FALSE;
    });
    const DWORD start = GetTickCount();
    CAboutDlg about(nullptr, &checker);
    const INT_PTR result = about.DoModal();
    const DWORD elapsed = GetTickCount() - start;
    closer.join();
    server.Stop();
    DeleteUserValue(kUlvaneKey, L"ServiceUrl");

    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(closed);
    EXPECT_GE(elapsed, 2500u) << "probe and query each answered after 1.5 s";
    EXPECT_EQ(about.GetBannerAddress(), L"http://promo.example.com/about-banner");
    EXPECT_FALSE(about.HasBuiltInBanner());
    EXPECT_TRUE(paneVisible) << "the HTML pane shows over the banner's place";
}

} // namespace
