// Pictures of the program's "Skin" folder, read at 32 bits per pixel.
#pragma once
#include <windows.h>

#include <string>

#include "uikit/Themes.h" // SkinPicturePath
// A 32-bit DIB section of the picture (a path under the data folder such as "Skin\View.PNG",
// its "Skin\HighDPI\" form in display mode 2), or null when it is missing or cannot be read.
HBITMAP LoadSkinPicture(const wchar_t* relative);
// Stretches the bitmap over the rectangle (copying); nothing for a null bitmap.
void StretchSkinPicture(HDC dc, HBITMAP bitmap, const RECT& rect);
