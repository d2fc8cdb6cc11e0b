/*
 * Decodes a picture file through GDI+ into a 32-bit DIB section that the caller must delete, and
 * stretches a bitmap onto a DC. GDI+ has to be started before a picture is loaded.
 */
#include "shell/SkinPicture.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "uikit/Themes.h"

#include <objidl.h>

#include <gdiplus.h>

#include <memory>

HBITMAP LoadSkinPicture(const wchar_t* relative)
{
    const std::wstring path = SkinPicturePath(relative);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path.c_str()));
    // GDI+ reports a failed decode through the status, so a non-null object is not enough.
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    void* bits = nullptr;
    HBITMAP dib = CreateDIB32(nullptr, width, height, &bits);
    if (!dib)
        return nullptr;
    Gdiplus::BitmapData data = {};
    Gdiplus::Rect all(0, 0, width, height);
    data.Width = width;
    data.Height = height;
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = bits;
    // With the user-input-buffer flag GDI+ writes the pixels straight into the DIB's memory, so
    // the stride must equal the DIB's row length: at 32 bits, width * 4 with no padding.
    if (picture->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                          PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        DeleteObject(dib);
        return nullptr;
    }
    picture->UnlockBits(&data);
    return dib;
}

void StretchSkinPicture(HDC dc, HBITMAP bitmap, const RECT& rect)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return;
    CScopedMemDC mem(CreateCompatibleDC(dc));
    CScopedSelect select(mem, bitmap);
    // The DC is the caller's, so its stretch mode is put back afterwards.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, mem, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}
