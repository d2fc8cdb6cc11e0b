// What the skinned windows take from the application: the "EnableKWFrame" flag, the display
// ratio, the interface scale and the display mode, and the loading of the frame's skin bitmaps.
#pragma once
#include <windows.h>

// The application's values once it exists; before that (or without it) the values set here.
BOOL IsSkinFrameEnabled();
void SetSkinFrameEnabled(BOOL enabled);
double GetUiDisplayRatio();
double GetUiInterfaceScale();
int GetUiDisplayMode();
// Values for windows made without the application object (tools, tests).
void SetUiMetrics(double displayRatio, double interfaceScale, int displayMode);

// A bitmap of the frame's skin: resource normalId (largeId in display mode 2) of the resource
// library; when the library lacks it, the file "Skin\KWFrame<id>.bmp" ("Skin\HighDPI\..." in
// display mode 2) of the data folder. Null when neither exists: the piece is then not drawn.
HBITMAP LoadSkinBitmap(UINT normalId, UINT largeId);
// The size of a bitmap, 0 x 0 for none.
SIZE GetBitmapSize(HBITMAP bitmap);
