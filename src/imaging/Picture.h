// Pictures loaded from files at 32 bits per pixel and painted into rectangles.
#pragma once
#include <windows.h>

#include <cstddef>

// Why a picture was not loaded.
enum PictureError {
    kPictureOk = 0,
    kPicturePathRefused,   // not a plain file path, or no disk file once opened: nothing was read
    kPictureNotFound,      // the file could not be opened
    kPictureUnknownFormat, // not a JPEG, PNG, GIF or BMP
    kPictureBroken,        // headers or data damaged, or the file shorter than they say
    kPictureTooLarge,      // more pixels or memory than the budgets allow
    kPictureNoMemory,      // the memory within the budgets was not there
    kPictureUnreadable,    // the system's decoder refused the data
};

// Starts GDI+ for the process on first use; balanced by the count of the callers that started it.
BOOL AcquireGdiplus();
void ReleaseGdiplus();

class CByteSource;

class CPicture {
public:
    CPicture() = default;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;
    ~CPicture();

    // Loads JPEG, PNG, BMP or GIF into a top-down 32-bit DIB section. A picture larger than
    // maxWidth x maxHeight (0: no limit) is scaled down on the fly, keeping its aspect ratio, so
    // that a huge photo never has to be held at full size. Only plain files are opened (never a
    // device), and a picture whose header asks for more than the budgets is refused before it is
    // decoded. FALSE leaves the picture empty and LastError says why.
    BOOL Load(const wchar_t* path, int maxWidth = 0, int maxHeight = 0);
    // The same from the bytes of a picture file in memory.
    BOOL LoadFromMemory(const void* data, size_t size, int maxWidth = 0, int maxHeight = 0);
    PictureError LastError() const { return m_lastError; }
    void Free();
    // Hands the bitmap to the caller, who deletes it; the picture is empty afterwards.
    HBITMAP Detach();
    BOOL IsLoaded() const { return m_bitmap != nullptr; }

    // Size as loaded, and the size of the file's own picture before any scaling.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int SourceWidth() const { return m_sourceWidth; }
    int SourceHeight() const { return m_sourceHeight; }
    HBITMAP Bitmap() const { return m_bitmap; }
    const DWORD* Bits() const { return m_bits; }

    // The whole picture stretched into dest with the raster operation (SRCCOPY for items).
    BOOL Paint(HDC dc, const RECT& dest, DWORD rop = SRCCOPY) const;

private:
    BOOL LoadFrom(CByteSource& source, int maxWidth, int maxHeight);

    // The picture as last painted at a small size, so that redraws of a preview do not resample
    // the whole picture again.
    mutable HBITMAP m_cached = nullptr;
    mutable SIZE m_cachedSize = {0, 0};

    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    PictureError m_lastError = kPictureOk;
};

// The class id of the GDI+ image encoder for the MIME type ("image/png"...); its index, or -1
// when there are no encoders, memory fails or none matches. GDI+ must be running.
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);

// Width and height of a JPEG, PNG, GIF or BMP file read from its header, without decoding its
// pixels; FALSE when the header is not understood or the path is not a plain file.
BOOL GetPictureFileSize(const wchar_t* path, int* width, int* height);
// The picture decoded band by band and averaged down to width x height (at most its own size) as
// it is read; a top-down 32-bit DIB section, or null when it cannot be read or is over budget.
HBITMAP LoadScaledByBands(const wchar_t* path, int width, int height, void** bits);
