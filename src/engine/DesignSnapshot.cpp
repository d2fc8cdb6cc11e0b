/*
 * Scales an area of a device context down to a 378 x 378 picture, optionally lays a mask over it
 * and writes the result as a PNG. SaveDesignSnapshot runs the steps in a fixed order: check the
 * path, take a GDI+ session, shrink, blend, encode in memory, write once. The pixels travel as
 * vectors of ARGB words of equal size, so one index names the same spot in design, mask and
 * transparent picture. The first failing step ends the run with its HRESULT, so the target is not
 * touched before a whole PNG exists.
 */
#include "engine/DesignSnapshot.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <objidl.h>
#include <gdiplus.h>

#include "base/SafeFileWriter.h"
#include "base/SystemHelpers.h"
#include "imaging/Picture.h"

namespace {

// Mask pixels of exactly this colour let the "transparent" picture through.
constexpr DWORD kMaskKey = 0xFFFF00FF;

// Pairs AcquireGdiplus with ReleaseGdiplus on each way out of a scope and releases only what was
// acquired. A copy would release twice, so keep it a plain local that outlives the GDI+ objects.
class CGdiplusSession {
public:
    CGdiplusSession() : m_ok(AcquireGdiplus()) {}
    ~CGdiplusSession()
    {
        if (m_ok)
            ReleaseGdiplus();
    }
    bool Ok() const { return m_ok != FALSE; }

private:
    BOOL m_ok;
};

bool IsSlash(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

HRESULT GdiplusResult(Gdiplus::Status status)
{
    switch (status) {
    case Gdiplus::Ok:
        return S_OK;
    case Gdiplus::OutOfMemory:
        return E_OUTOFMEMORY;
    case Gdiplus::InvalidParameter:
        return E_INVALIDARG;
    case Gdiplus::FileNotFound:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case Gdiplus::Win32Error:
        // HRESULT_FROM_WIN32(0) would be S_OK, so a last error of 0 becomes ERROR_GEN_FAILURE and
        // the failure stays a failure.
        return HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_GEN_FAILURE);
    default:
        return E_FAIL;
    }
}

// The top-left 378 x 378 pixels of a picture file as premultiplied-free ARGB words; pixels the
// picture does not cover are 0 (fully transparent).
HRESULT LoadSnapshotPicture(const std::wstring& path, std::vector<DWORD>& pixels)
{
    // In a mask, pixels left at 0 have alpha 0, so the design shows there unchanged.
    pixels.assign(kSnapshotSize * kSnapshotSize, 0);
    // The folder comes from the caller's settings: read as a plain file, decoded from memory.
    CPicture picture;
    if (!picture.Load(path.c_str())) {
        const PictureError error = picture.LastError();
        return error == kPictureNotFound || error == kPicturePathRefused || error == kPictureTooLarge ? E_INVALIDARG
                                                                                                    : E_FAIL;
    }
    const int w = std::min(picture.Width(), kSnapshotSize);
    const int h = std::min(picture.Height(), kSnapshotSize);
    for (int y = 0; y < h; ++y) {
        // Source rows lie picture.Width() words apart, target rows 378: from a 400 pixel wide
        // picture, row 2 is read at word 800 and stored at word 756.
        const DWORD* row = picture.Bits() + static_cast<size_t>(y) * picture.Width();
        std::copy(row, row + w, &pixels[y * kSnapshotSize]);
    }
    return S_OK;
}

// Mixes one colour channel with straight alpha; the 127 rounds to the nearest value. 200 over 100
// at alpha 128 gives (25600 + 12700 + 127) / 255 = 150, while alpha 0 returns under and 255
// returns over exactly.
BYTE Blend(DWORD over, DWORD under, int shift, DWORD alpha)
{
    const DWORD o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
    return static_cast<BYTE>((o * alpha + u * (255 - alpha) + 127) / 255);
}

// The design stretched into its own 378 x 378 picture, opaque.
HRESULT ShrinkDesign(HDC source, const RECT& area, std::vector<DWORD>& pixels)
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIB32(source, kSnapshotSize, kSnapshotSize, &bits);
    if (!bitmap || !bits)
        return E_OUTOFMEMORY;
    HDC memory = CreateCompatibleDC(source);
    HRESULT hr = memory ? S_OK : E_FAIL;
    if (SUCCEEDED(hr)) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        SetStretchBltMode(memory, HALFTONE);
        // HALFTONE mode requires the brush origin to be set after it, or brushes can be
        // misaligned.
        SetBrushOrgEx(memory, 0, 0, nullptr);
        if (!StretchBlt(memory, 0, 0, kSnapshotSize, kSnapshotSize, source, area.left, area.top,
                        area.right - area.left, area.bottom - area.top, SRCCOPY))
            hr = E_FAIL;
        // GDI may still hold the drawing in its batch, so it is flushed before the bits are read
        // through the pointer.
        GdiFlush();
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (SUCCEEDED(hr)) {
        const DWORD* p = static_cast<const DWORD*>(bits);
        pixels.resize(kSnapshotSize * kSnapshotSize);
        // GDI drawing does not maintain the alpha byte, so it is forced to opaque here. The copy
        // must be made before DeleteObject, which also frees bits.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = p[i] | 0xFF000000;
    }
    DeleteObject(bitmap);
    return hr;
}

HRESULT EncodePng(std::vector<DWORD>& pixels, std::string& bytes)
{
    CLSID png;
    if (GetEncoderClsid(L"image/png", &png) < 0)
        return E_FAIL;
    // The bitmap works on the vector's own memory, 378 * 4 = 1512 bytes a row, so pixels must not
    // be resized while picture lives.
    Gdiplus::Bitmap picture(kSnapshotSize, kSnapshotSize, kSnapshotSize * 4, PixelFormat32bppARGB,
                            reinterpret_cast<BYTE*>(pixels.data()));
    HRESULT hr = GdiplusResult(picture.GetLastStatus());
    if (FAILED(hr))
        return hr;
    IStream* stream = nullptr;
    // TRUE ties the memory to the stream: the final Release frees it, so the bytes are copied out
    // before that.
    hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (FAILED(hr))
        return hr;
    hr = GdiplusResult(picture.Save(stream, &png, nullptr));
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(hr))
        hr = GetHGlobalFromStream(stream, &memory);
    // The memory block can be larger than what was written, so the length comes from the stream.
    STATSTG stat = {};
    if (SUCCEEDED(hr))
        hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(hr)) {
        const size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
        const void* data = GlobalLock(memory);
        if (data && size > 0)
            bytes.assign(static_cast<const char*>(data), size);
        else
            hr = E_FAIL;
        if (data)
            GlobalUnlock(memory);
    }
    stream->Release();
    return hr;
}

} // namespace

BOOL IsSnapshotPathAcceptable(const wchar_t* path)
{
    if (!path)
        return FALSE;
    // The bounded count reads at most MAX_PATH characters. Five is the shortest length left for a
    // name character plus ".png", and it lets path[0] to path[2] be read below.
    const size_t length = wcsnlen(path, MAX_PATH);
    if (length < 5 || length >= MAX_PATH)
        return FALSE;
    if (_wcsicmp(path + length - 4, L".png") != 0)
        return FALSE;
    // Absolute: "X:\" or "\\server\share\"; no "\\?\" or "\\.\" device forms, no streams.
    const bool drive = ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                       path[1] == L':' && IsSlash(path[2]);
    const bool unc = IsSlash(path[0]) && IsSlash(path[1]) && path[2] != L'?' && path[2] != L'.' && path[2] &&
                     !IsSlash(path[2]);
    if (!drive && !unc)
        return FALSE;
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = path[i];
        if ((c == L':' && i != 1) || c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' || c == L'|' ||
            c < 32)
            return FALSE;
    }
    // Afterwards slash is the index just past the last separator: 5 for "C:\a\b.png", which leaves
    // the five characters "b.png".
    size_t slash = length;
    while (slash > 0 && !IsSlash(path[slash - 1]))
        --slash;
    if (slash == 0 || length - slash < 5) // no folder, or a bare ".png"
        return FALSE;
    // The trailing separator stays, because "C:\" names the root while "C:" means the current
    // folder of that drive.
    std::wstring folder(path, slash);
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    // A missing target is fine, and so is an existing file, which the save replaces.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    return TRUE;
}

HRESULT SaveDesignSnapshot(HDC source, const RECT& area, const wchar_t* folder, const wchar_t* path)
{
    if (!path)
        return S_FALSE;
    if (!IsSnapshotPathAcceptable(path) || !source || area.right <= area.left || area.bottom <= area.top)
        return E_INVALIDARG;
    CGdiplusSession gdiplus;
    if (!gdiplus.Ok())
        return E_FAIL;

    std::vector<DWORD> pixels;
    HRESULT hr = ShrinkDesign(source, area, pixels);
    if (FAILED(hr))
        return hr;

    if (folder && folder[0]) {
        std::vector<DWORD> mask, transparent;
        hr = LoadSnapshotPicture(std::wstring(folder) + kSnapshotMaskFile, mask);
        if (SUCCEEDED(hr))
            hr = LoadSnapshotPicture(std::wstring(folder) + kSnapshotTransparentFile, transparent);
        if (FAILED(hr))
            return hr;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const DWORD m = mask[i];
            if (m == kMaskKey) {
                pixels[i] = transparent[i];
                continue;
            }
            const DWORD alpha = m >> 24;
            const DWORD d = pixels[i];
            // The result is opaque whatever the mask's alpha was; only the key colour branch above
            // can bring in transparency.
            pixels[i] = 0xFF000000 | (Blend(m, d, 16, alpha) << 16) | (Blend(m, d, 8, alpha) << 8) | Blend(m, d, 0, alpha);
        }
    }

    std::string bytes;
    hr = EncodePng(pixels, bytes);
    if (FAILED(hr))
        return hr;
    return WriteFileSafely(path, bytes.data(), bytes.size());
}
