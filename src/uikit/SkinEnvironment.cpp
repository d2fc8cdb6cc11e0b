#include "uikit/SkinEnvironment.h"

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"

#include <cwchar>

namespace {

BOOL g_skinFrame = FALSE;
double g_displayRatio = 1.0;
double g_interfaceScale = 1.0;
int g_displayMode = 1;
NamedPathSource g_namedPathSource = nullptr;

} // namespace

BOOL IsSkinFrameEnabled()
{
    return g_skinFrame;
}

void SetSkinFrameEnabled(BOOL enabled)
{
    g_skinFrame = enabled;
}

double GetUiDisplayRatio()
{
    return g_displayRatio;
}

double GetUiInterfaceScale()
{
    return g_interfaceScale;
}

int GetUiDisplayMode()
{
    return g_displayMode;
}

void SetUiMetrics(double displayRatio, double interfaceScale, int displayMode)
{
    g_displayRatio = displayRatio > 0.0 ? displayRatio : 1.0;
    g_interfaceScale = interfaceScale > 0.0 ? interfaceScale : 1.0;
    g_displayMode = displayMode;
}

void SetUiNamedPathSource(NamedPathSource source)
{
    g_namedPathSource = source;
}

std::wstring GetUiNamedPath(const wchar_t* name)
{
    return g_namedPathSource ? g_namedPathSource(name) : std::wstring();
}

HBITMAP LoadSkinBitmap(UINT normalId, UINT largeId)
{
    const BOOL large = GetUiDisplayMode() == 2;
    const UINT id = large ? largeId : normalId;
    if (HBITMAP bmp = static_cast<HBITMAP>(
            LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)))
        return bmp;
    wchar_t name[64];
    swprintf(name, 64, L"Skin\\KWFrame%u.bmp", id);
    wchar_t relative[kPathChars];
    if (!GetSkinImagePath(name, large, relative, kPathChars))
        return nullptr;
    const std::wstring path = GetDataFolder() + relative;
    return static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

SIZE GetBitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}
