#include "project/SystemHelpers.h"

namespace {

OSVERSIONINFOEXW QueryVersion()
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    // GetVersionEx is deprecated but still the call that Wine's "Version" setting answers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
#pragma GCC diagnostic pop
    return info;
}

} // namespace

BOOL IsWindowsXP()
{
    const OSVERSIONINFOEXW info = QueryVersion();
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 5 && info.dwMinorVersion == 1;
}

BOOL IsWindowsVista()
{
    const OSVERSIONINFOEXW info = QueryVersion();
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 6 && info.dwMinorVersion == 0;
}

BOOL IsWindows7()
{
    const OSVERSIONINFOEXW info = QueryVersion();
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 6 && info.dwMinorVersion == 1;
}

HBITMAP CreateDIB32(HDC dc, int width, int height, void** bits)
{
    if (bits)
        *bits = nullptr;
    if (width < 1 || height < 1)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap && bits)
        *bits = pixels;
    return bitmap;
}
