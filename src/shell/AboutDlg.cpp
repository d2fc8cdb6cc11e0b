#include "shell/AboutDlg.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "shell/QuilloryApp.h"
#include "shell/Resource.h"
#include "shell/UpgradeChecker.h"

namespace {

// Designed client size: the background picture and the band below it.
const int kDesignWidth = 484;
const int kBackgroundHeight = 387;
const int kBandHeight = 10;
const int kBannerX = 26, kBannerY = 145, kBannerWidth = 194, kBannerHeight = 173;
const COLORREF kBandColor = 0x5D5D5D;
const COLORREF kWhite = 0xFFFFFF;
const UINT kLargeShapeBitmap = 294;
const wchar_t kBuildInfoKey[] = L"Software\\Vantorel\\Quillory\\2.5\\BuildInfo";

struct ControlPlace {
    int id;
    int x, y, w, h;
};
const ControlPlace kPlaces[] = {
    {IDC_ABOUT_VERSION, 246, 40, 224, 18},   {IDC_ABOUT_BUILD, 246, 60, 224, 18},
    {IDC_ABOUT_COPYRIGHT, 246, 80, 224, 18}, {IDC_ABOUT_LINK, 246, 100, 224, 18},
    {IDC_ABOUT_EDIT, 246, 145, 220, 173},    {IDC_ABOUT_BANNER, kBannerX, kBannerY, kBannerWidth, kBannerHeight},
};
const int kOkRight = 466, kOkBottom = 378;

std::wstring ItemText(HWND item)
{
    const int length = GetWindowTextLengthW(item);
    std::wstring text(length + 1, L'\0');
    GetWindowTextW(item, &text[0], length + 1);
    text.resize(lstrlenW(text.c_str()));
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_MESSAGE(WM_PAINT, &CAboutDlg::OnPaint)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent, CUpgradeChecker* checker) : CDialog(IDD_ABOUTBOX, parent), m_pChecker(checker)
{
    if (!m_pChecker) {
        if (CQuilloryApp* app = GetQuilloryApp())
            m_pChecker = &app->m_upgradeChecker;
    }
}

CAboutDlg::~CAboutDlg() = default;

BOOL CAboutDlg::IsHighDpi() const
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app && app->m_nDisplayMode == 2;
}

std::unique_ptr<Gdiplus::Bitmap> CAboutDlg::LoadSkinPicture(const wchar_t* relative) const
{
    wchar_t skinPath[MAX_PATH] = {};
    if (!GetSkinImagePath(relative, IsHighDpi(), skinPath, MAX_PATH))
        return nullptr;
    const std::wstring path = GetDataFolder() + skinPath;
    std::unique_ptr<Gdiplus::Bitmap> file(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!file || file->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    // A copy at 32 bits per pixel, so the file is not kept open while the box is shown.
    const int w = static_cast<int>(file->GetWidth()), h = static_cast<int>(file->GetHeight());
    std::unique_ptr<Gdiplus::Bitmap> copy(new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB));
    if (copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    {
        Gdiplus::Graphics g(copy.get());
        g.DrawImage(file.get(), 0, 0, w, h);
    }
    return copy;
}

std::wstring CAboutDlg::MakeVersionLine(const std::wstring& ownText, const std::wstring& fileVersion)
{
    std::wstring line = ownText + L" v";
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        size_t end = fileVersion.find_first_of(L".,", pos);
        if (end == std::wstring::npos)
            end = fileVersion.size();
        if (part > 0)
            line += L'.';
        if (pos < fileVersion.size())
            line += fileVersion.substr(pos, end - pos);
        pos = end < fileVersion.size() ? end + 1 : fileVersion.size();
    }
    return line;
}

BOOL CAboutDlg::OnInitDialog()
{
    const std::wstring caption = LoadResString(IDS_ABOUT_CAPTION);
    if (!caption.empty())
        SetWindowText(caption.c_str());
    RECT client = {0, 0, ScaleByDpi(kDesignWidth), ScaleByDpi(kBackgroundHeight + kBandHeight)};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
    SetWindowPos(nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CDialog::OnInitDialog();
    m_pBackground = LoadSkinPicture(L"Skin\\AboutBkgndAlt.png");

    const UINT shapeId = IsHighDpi() ? kLargeShapeBitmap : IDB_ABOUT_SHAPE;
    CScopedBitmap shape(static_cast<HBITMAP>(
        LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(shapeId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!shape)
        return FALSE;

    ::ShowWindow(GetDlgItem(IDCANCEL), SW_HIDE);
    ::ShowWindow(GetDlgItem(IDABORT), SW_HIDE);
    for (const ControlPlace& place : kPlaces)
        if (HWND item = GetDlgItem(place.id))
            ::SetWindowPos(item, nullptr, ScaleByDpi(place.x), ScaleByDpi(place.y), ScaleByDpi(place.w),
                           ScaleByDpi(place.h), SWP_NOZORDER | SWP_NOACTIVATE);

    // The OK button takes its shape from the strip: four frames side by side.
    BITMAP bm = {};
    GetObjectW(shape, sizeof(bm), &bm);
    const int frameWidth = bm.bmWidth / 4, frameHeight = bm.bmHeight;
    if (m_btnOK.SubclassDlgItem(IDOK, this))
        m_btnOK.SetImageShape(ScaleByDpi(kOkRight) - frameWidth, ScaleByDpi(kOkBottom) - frameHeight, shape,
                              frameWidth, frameHeight, 0, nullptr, 0, FALSE);

    CStyledStatic* statics[] = {&m_stcVersion, &m_stcBuild, &m_stcCopyright, &m_stcLink};
    const int staticIds[] = {IDC_ABOUT_VERSION, IDC_ABOUT_BUILD, IDC_ABOUT_COPYRIGHT, IDC_ABOUT_LINK};
    for (int i = 0; i < 4; ++i)
        if (statics[i]->SubclassDlgItem(staticIds[i], this))
            statics[i]->SetTransparent(TRUE).SetTextColor(RGB(0xC8, 0xC8, 0xC8));
    m_edtInfo.SubclassDlgItem(IDC_ABOUT_EDIT, this);

    // Version line from the program's "FileVersion".
    if (HWND item = GetDlgItem(IDC_ABOUT_VERSION)) {
        wchar_t version[128] = {};
        GetFileVersionString(L"", version, 128);
        m_stcVersion.SetText(MakeVersionLine(ItemText(item), version).c_str());
        m_stcVersion.SetTextColor(kWhite);
    }

    // Build line, when the installation recorded one.
    CRegistryKey buildInfo;
    if (buildInfo.Open(HKEY_LOCAL_MACHINE, kBuildInfoKey, 1)) {
        if (HWND item = GetDlgItem(IDC_ABOUT_BUILD)) {
            wchar_t number[260] = {};
            buildInfo.QueryString(L"SR_No", number, sizeof(number));
            m_stcBuild.SetText((ItemText(item) + L" " + number).c_str());
            m_stcBuild.SetTextColor(kWhite);
        }
    }

    // The promotion banner (may wait for the update checker) in the HTML pane over its
    // placeholder, else the built-in picture.
    m_strBanner = m_pChecker ? m_pChecker->GetInfo(L"PromotionBanner") : std::wstring();
    if (HWND placeholder = GetDlgItem(IDC_ABOUT_BANNER)) {
        const RECT paneRect = ChildRectInParent(placeholder);
        ::ShowWindow(placeholder, SW_HIDE);
        m_htmlBanner.CreateFromStatic(paneRect, this);
    }
    if (m_strBanner.empty() || !m_htmlBanner.GetSafeHwnd()) {
        if (m_htmlBanner.GetSafeHwnd())
            m_htmlBanner.ShowWindow(SW_HIDE);
        m_pBannerPicture = LoadSkinPicture(L"Skin\\AboutDlgBannerBK.png");
    } else {
        m_htmlBanner.Navigate2(m_strBanner.c_str());
        m_htmlBanner.ShowWindow(SW_SHOW);
    }
    Invalidate(TRUE);
    return TRUE;
}

bool CAboutDlg::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC dc(m_hWnd);
    RECT rc;
    GetClientRect(&rc);
    RECT band = {rc.left, rc.bottom - kBandHeight, rc.right, rc.bottom};
    CScopedBrush brush(CreateSolidBrush(kBandColor));
    FillRect(dc, &band, brush);
    {
        Gdiplus::Graphics g(dc);
        if (m_pBackground)
            g.DrawImage(m_pBackground.get(), 0, 0, ScaleByDpi(kDesignWidth), ScaleByDpi(kBackgroundHeight));
        if (m_pBannerPicture)
            g.DrawImage(m_pBannerPicture.get(), ScaleByDpi(kBannerX), ScaleByDpi(kBannerY), ScaleByDpi(kBannerWidth),
                        ScaleByDpi(kBannerHeight));
    }
    result = 0;
    return true;
}
