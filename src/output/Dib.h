// The LightScribe label image: a GDI DIB section with its BITMAPINFO, whose header and bits go
// to the LightScribe print manager; also the reader of BMP files (the manager's preview files).
#pragma once
#include <windows.h>

#include <stdexcept>
#include <string>

#include "framework/CmdTarget.h"

// A BMP file that cannot be read; the message names the reason.
class CBmpReadError : public std::exception {
public:
    explicit CBmpReadError(const char* message) : m_message(message) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class CDibSection {
public:
    CDibSection() = default;
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;
    virtual ~CDibSection();

    // Negative height: rows run top-down. FALSE when the section cannot be made.
    BOOL Create(int width, int height, int bitsPerPixel);
    // Copies from the source context at srcPoint into the target rectangle of the section.
    BOOL CopyFrom(HDC source, POINT srcPoint, const RECT& target);
    // Stretches the source rectangle of the section into the target rectangle of dc (HALFTONE).
    BOOL StretchTo(HDC dc, const RECT& source, const RECT& target) const;
    // Reads a BMP file from the current position; throws CBmpReadError.
    void ReadFile(HANDLE file);
    // Opens, reads and closes the file; throws CBmpReadError.
    void Load(const wchar_t* path);
    void Free();

    HBITMAP GetBitmap() const { return m_hBitmap; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetAbsHeight() const { return m_nAbsHeight; }
    int GetStride() const { return m_nStride; }
    int GetBitsPerPixel() const { return m_wBitCount; }
    const BITMAPINFO* GetInfo() const { return m_pInfo; }
    BITMAPINFO* GetInfo() { return m_pInfo; }
    LONG GetInfoSize() const { return m_nInfoSize; }
    BYTE* GetBits() const { return m_pBits; }
    LONG GetImageSize() const { return m_nImageSize; }
    // Pixels per metre of the header.
    void SetResolution(LONG xPelsPerMeter, LONG yPelsPerMeter);

    static int StrideOf(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

private:
    HBITMAP m_hBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nStride = 0;
    int m_nAbsHeight = 0;
    BITMAPINFO* m_pInfo = nullptr;
    LONG m_nInfoSize = 0;
    BYTE* m_pBits = nullptr;
    LONG m_nImageSize = 0;
    WORD m_wBitCount = 0;
    UINT m_nColorUse = DIB_RGB_COLORS;
};

class CDib : public CObject {
    DECLARE_DYNAMIC(CDib)
public:
    BOOL Create(int width, int height, int bitsPerPixel) { return m_section.Create(width, height, bitsPerPixel); }
    void Load(const wchar_t* path) { m_section.Load(path); }
    void ReadFile(HANDLE file) { m_section.ReadFile(file); }
    BOOL CopyFrom(HDC source, POINT srcPoint, const RECT& target) { return m_section.CopyFrom(source, srcPoint, target); }
    BOOL StretchTo(HDC dc, const RECT& source, const RECT& target) const { return m_section.StretchTo(dc, source, target); }
    void SetResolution(LONG x, LONG y) { m_section.SetResolution(x, y); }

    HBITMAP GetBitmap() const { return m_section.GetBitmap(); }
    int GetWidth() const { return m_section.GetWidth(); }
    int GetHeight() const { return m_section.GetHeight(); }
    int GetAbsHeight() const { return m_section.GetAbsHeight(); }
    int GetStride() const { return m_section.GetStride(); }
    int GetBitsPerPixel() const { return m_section.GetBitsPerPixel(); }
    // The four values handed to the print manager, in its argument order.
    const BITMAPINFO* GetInfo() const { return m_section.GetInfo(); }
    LONG GetInfoSize() const { return m_section.GetInfoSize(); }
    const BYTE* GetBits() const { return m_section.GetBits(); }
    LONG GetImageSize() const { return m_section.GetImageSize(); }

    CDibSection& Section() { return m_section; }
    const CDibSection& Section() const { return m_section; }

private:
    CDibSection m_section;
};
