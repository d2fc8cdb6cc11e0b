// Pictures the benchmark draws for itself, so that it needs no files of its own: a night-sky
// photo for the background and two smaller pictures for picture items.
#pragma once
#include <windows.h>

#include <string>

// Each writes its picture to path (JPEG or PNG by the name's ending); FALSE when GDI+ cannot
// draw or save it. GDI+ must be started.
BOOL WriteNightSkyPhoto(const std::wstring& path, int width, int height, unsigned seed);
BOOL WriteStagePhoto(const std::wstring& path, int width, int height, unsigned seed);
BOOL WriteBadgeLogo(const std::wstring& path, int size);

// The bitmap saved as a PNG file; FALSE on failure.
BOOL SaveBitmapAsPng(HBITMAP bitmap, const std::wstring& path);
