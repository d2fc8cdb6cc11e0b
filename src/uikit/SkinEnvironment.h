// What the skinned windows take from the application: the "EnableKWFrame" flag, the display
// ratio, the interface scale and the display mode, the language library's named paths, and the
// loading of the frame's skin bitmaps.
#pragma once
#include <windows.h>

#include <string>

// Set by the application at start-up once it knows them (tools and tests set their own).
BOOL IsSkinFrameEnabled();
void SetSkinFrameEnabled(BOOL enabled);
double GetUiDisplayRatio();
double GetUiInterfaceScale();
int GetUiDisplayMode();
void SetUiMetrics(double displayRatio, double interfaceScale, int displayMode);

// A named path of the application's language library ("ErrorXml"); empty without a source.
using NamedPathSource = std::wstring (*)(const wchar_t* name);
void SetUiNamedPathSource(NamedPathSource source);
std::wstring GetUiNamedPath(const wchar_t* name);

// A bitmap of the frame's skin: resource normalId (largeId in display mode 2) of the resource
// library; when the library lacks it, the file "Skin\KWFrame<id>.bmp" ("Skin\HighDPI\..." in
// display mode 2) of the data folder. Null when neither exists: the piece is then not drawn.
HBITMAP LoadSkinBitmap(UINT normalId, UINT largeId);
// The size of a bitmap, 0 x 0 for none.
SIZE GetBitmapSize(HBITMAP bitmap);
