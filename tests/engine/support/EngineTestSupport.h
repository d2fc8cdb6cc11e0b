// Pictures and bitmaps made by the engine tests.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

inline bool SameRect(const RECT* a, const RECT& b)
{
    return EqualRect(a, &b) != FALSE;
}

// A fresh folder under the temporary folder, removed with everything in it at the end.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const wchar_t* name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

// A 24-bit BMP written row by row (never held in memory), colour(x, y) per pixel.
bool WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int, int)>& colour);
inline bool WriteSolidBmp(const std::wstring& path, int width, int height, COLORREF colour)
{
    return WriteBmp(path, width, height, [colour](int, int) { return colour; });
}
// A GIF of one colour (Wine's GIF encoder writes no pixels, so it is written here).
bool WriteSolidGif(const std::wstring& path, int width, int height, COLORREF colour);
// A picture of one colour saved through GDI+ with the encoder of the MIME type ("image/png"...).
bool WriteGdiplusPicture(const std::wstring& path, const wchar_t* mimeType, int width, int height, COLORREF colour);

// A 32-bit top-down bitmap selected into a memory context.
class CTestCanvas {
public:
    CTestCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~CTestCanvas();
    HDC Dc() const { return m_dc; }
    COLORREF Pixel(int x, int y) const;
    int CountPixels(COLORREF colour) const;
    bool Ok() const { return m_bits != nullptr; }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};
