// Pictures of the shipped content: background pictures drawn from a one-line description, and
// JPEG files written through GDI+ (the caller has started GDI+).
#pragma once
#include <windows.h>

#include <string>

struct PictureRecipe {
    std::wstring name;  // file name in the backgrounds folder
    int width = 0;
    int height = 0;
    std::wstring style; // radial, linear, marble, dots, rays, aurora, paper, online
    COLORREF colours[3] = {};
    bool grey = false;  // for one-colour burnt labels
};

// "name <tab> width <tab> height <tab> style <tab> RRGGBB <tab> RRGGBB <tab> RRGGBB [<tab> grey]"
bool ParsePictureRecipe(const std::wstring& line, PictureRecipe* recipe, std::wstring* reason);
HRESULT DrawPictureToJpeg(const PictureRecipe& recipe, const wchar_t* path);
// Writes 32-bit top-down pixels (BGRA) as a JPEG of the given quality, replacing the file only
// once the new one is complete.
HRESULT SavePixelsAsJpeg(const DWORD* pixels, int width, int height, int quality, const wchar_t* path);
// The same in the encoder's format ("image/png" ...); the quality applies to JPEG only.
HRESULT SavePixels(const DWORD* pixels, int width, int height, const wchar_t* mimeType, int quality,
                   const wchar_t* path);
HRESULT ReadPictureSize(const wchar_t* path, int* width, int* height);
