/*
 * Turns the bytes of a JPEG, PNG, GIF or BMP into a 32-bit bitmap, stretches it into rectangles,
 * and reports a file's picture size from its header alone. Loading is one path: the format is
 * sniffed from the first bytes, a header reader checks the sizes, MakeTarget allocates the final
 * bitmap, and the decoder pushes its rows through a CRowScaler straight into it. CPicture and
 * LoadScaledByBands share that path and then take the bitmap over. GDI+ is counted apart from this
 * and serves the encoder lookup, which needs it running.
 */
#include "imaging/Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

// gdiplus.h needs min and max from the global namespace, which NOMINMAX takes away.
using std::max;
using std::min;
#include <gdiplus.h>

#include "base/FilePaths.h"
#include "base/GdiHandles.h"
#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "imaging/BmpDecoder.h"
#include "imaging/PictureSource.h"

namespace {

// Built on the first call, so it does not depend on the order in which global objects are
// constructed. The language lets one thread run the initialiser of ready while others wait, so
// nobody enters the section before it is initialised.
CRITICAL_SECTION* GdiplusLock()
{
    static CRITICAL_SECTION lock;
    static bool ready = [] {
        InitializeCriticalSection(&lock);
        return true;
    }();
    (void)ready;
    return &lock;
}

// Both are touched only while GdiplusLock is held, and the token means something only while the
// count is above zero.
int g_gdiplusUsers = 0;
ULONG_PTR g_gdiplusToken = 0;

} // namespace

BOOL AcquireGdiplus()
{
    EnterCriticalSection(GdiplusLock());
    BOOL ok = TRUE;
    // Only the step from 0 to 1 starts GDI+. A failed start leaves the count at 0, so the next
    // caller tries again and the failed one must not call ReleaseGdiplus.
    if (g_gdiplusUsers == 0) {
        Gdiplus::GdiplusStartupInput input;
        ok = Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr) == Gdiplus::Ok;
    }
    if (ok)
        ++g_gdiplusUsers;
    LeaveCriticalSection(GdiplusLock());
    return ok;
}

void ReleaseGdiplus()
{
    EnterCriticalSection(GdiplusLock());
    // The first test keeps a surplus call from taking the count below zero. With two users the
    // first release goes from 2 to 1 and stops there; the second reaches 0 and shuts GDI+ down, so
    // GDI+ objects must be gone by then.
    if (g_gdiplusUsers > 0 && --g_gdiplusUsers == 0)
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
    LeaveCriticalSection(GdiplusLock());
}

CPicture::~CPicture()
{
    Free();
}

// Can be repeated, since each handle is cleared once deleted. m_lastError is left alone, so the
// reason for a failed load stays readable. m_bits points into the bitmap's own memory and has to
// go with it.
void CPicture::Free()
{
    if (m_cached)
        DeleteObject(m_cached);
    m_cached = nullptr;
    m_cachedSize = {0, 0};
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = m_sourceWidth = m_sourceHeight = 0;
}

namespace {

// Previews are at most this large; a page-sized print is never cached.
constexpr int kMaxCachedSide = 1200;

// The size that fits within the limits, keeping the aspect ratio.
void FitSize(int sw, int sh, int maxWidth, int maxHeight, int* w, int* h)
{
    // The width is fitted first, then the height of that result, in 64 bits because the products
    // can pass the range of int. 4000 x 3000 within 1200 x 600 becomes 1200 x 900, then 800 x 600.
    // The floor of 1 keeps a long thin strip from losing its last row or column.
    long long tw = sw;
    long long th = sh;
    if (maxWidth > 0 && tw > maxWidth) {
        th = std::max<long long>(1, th * maxWidth / tw);
        tw = maxWidth;
    }
    if (maxHeight > 0 && th > maxHeight) {
        tw = std::max<long long>(1, tw * maxHeight / th);
        th = maxHeight;
    }
    *w = static_cast<int>(tw);
    *h = static_cast<int>(th);
}

// What is kept of a picture: the file's size, or the size it is scaled down to.
struct PictureTarget {
    int maxWidth = 0;
    int maxHeight = 0;
    int exactWidth = 0; // when set, exactly this size (at most the picture's own)
    int exactHeight = 0;
};

// bits points into the memory of dib and lives only as long as that does. A failed decode resets
// dib but not bits, so the fields count only after kPictureOk.
struct DecodedPicture {
    CBitmapHandle dib;
    DWORD* bits = nullptr;
    int width = 0;
    int height = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
};

PictureError OpenPictureFile(const wchar_t* path, CScopedFile& file, unsigned long long* size)
{
    // Never a device, pipe or console, whatever a project or design names.
    file.Reset(OpenPlainFileForRead(path));
    if (!file.IsValid()) {
        const DWORD error = GetLastError();
        return error == ERROR_BAD_PATHNAME || error == ERROR_BAD_FILE_TYPE ? kPicturePathRefused : kPictureNotFound;
    }
    LARGE_INTEGER length = {};
    if (!GetFileSizeEx(file.Get(), &length) || length.QuadPart < 0)
        return kPictureNotFound;
    *size = static_cast<unsigned long long>(length.QuadPart);
    return kPictureOk;
}

PictureFormat SniffSource(CByteSource& source)
{
    BYTE head[8] = {};
    // A file shorter than 8 bytes is sniffed by what it has. The read moves the position, so
    // ReadCodecHeader seeks back to 0 before it parses.
    const size_t count = static_cast<size_t>(std::min<unsigned long long>(sizeof(head), source.Size()));
    if (!source.Seek(0) || !source.Read(head, count))
        return kFormatUnknown;
    return SniffPictureFormat(head, count);
}

PictureError MakeTarget(int sw, int sh, const PictureTarget& want, DecodedPicture* out)
{
    int w = want.exactWidth;
    int h = want.exactHeight;
    // An exact size needs both sides, each from 1 to the picture's own, because the scaler can
    // only shrink.
    if (w > 0 || h > 0) {
        if (w < 1 || h < 1 || w > sw || h > sh)
            return kPictureTooLarge;
    } else {
        FitSize(sw, sh, want.maxWidth, want.maxHeight, &w, &h);
    }
    // In 64 bits, since 30000 x 30000 x 4 is 3,600,000,000, past the range of int. A request
    // without limits has a budget of its own; a limit on either side selects the other one, even
    // when the picture already fits and is kept unscaled.
    const long long bytes = static_cast<long long>(w) * h * 4;
    const bool whole = want.exactWidth <= 0 && want.maxWidth <= 0 && want.maxHeight <= 0;
    if (bytes > (whole ? kMaxWholeBytes : kMaxKeptBytes))
        return kPictureTooLarge;
    void* bits = nullptr;
    out->dib.Reset(CreateDIB32(nullptr, w, h, &bits));
    if (!out->dib || !bits)
        return kPictureNoMemory;
    out->bits = static_cast<DWORD*>(bits);
    out->width = w;
    out->height = h;
    out->sourceWidth = sw;
    out->sourceHeight = sh;
    return kPictureOk;
}

PictureError DecodeBmp(CByteSource& source, const PictureTarget& want, DecodedPicture* out)
{
    CBmpDecoder bmp;
    PictureError error = bmp.ReadHeader(source);
    if (error == kPictureOk)
        error = MakeTarget(bmp.Width(), bmp.Height(), want, out);
    if (error != kPictureOk)
        return error;
    // The scaler writes straight into out->bits, so MakeTarget must have succeeded. Finish writes
    // the last averaged row and fails when target rows are lacking, which becomes kPictureBroken.
    CRowScaler scaler(bmp.Width(), bmp.Height(), out->width, out->height, out->bits);
    error = bmp.Decode(source, scaler);
    if (error == kPictureOk && !scaler.Finish())
        error = kPictureBroken;
    return error;
}

PictureError DecodeWithCodec(CByteSource& source, PictureFormat format, const PictureTarget& want, DecodedPicture* out)
{
    int headerWidth = 0;
    int headerHeight = 0;
    long long codecBytes = 0;
    PictureError error = ReadCodecHeader(source, format, &headerWidth, &headerHeight, &codecBytes);
    if (error != kPictureOk)
        return error;
    // Refused on the header's figures, before the encoded bytes are copied or a codec is created.
    if (codecBytes > kMaxCodecBytes)
        return kPictureTooLarge;
    // The codecs read from memory: they are never handed a path.
    std::vector<BYTE> copy;
    const BYTE* data = source.Data();
    if (!data) {
        if (source.Size() > kMaxEncodedBytes)
            return kPictureTooLarge;
        copy.resize(static_cast<size_t>(source.Size()));
        if (!source.Seek(0) || !source.Read(copy.data(), copy.size()))
            return kPictureBroken;
        data = copy.data();
    } else if (source.Size() > kMaxEncodedBytes) {
        return kPictureTooLarge;
    }
    // Declared after copy and therefore destroyed before it: the codec's stream reads those bytes
    // in place.
    CCodecPicture codec;
    error = codec.Open(format, data, static_cast<size_t>(source.Size()), headerWidth, headerHeight);
    if (error == kPictureOk)
        error = MakeTarget(codec.Width(), codec.Height(), want, out);
    if (error != kPictureOk)
        return error;
    CRowScaler scaler(codec.Width(), codec.Height(), out->width, out->height, out->bits);
    error = codec.Decode(scaler);
    if (error == kPictureOk && !scaler.Finish())
        error = kPictureBroken;
    return error;
}

// The one way in for every picture: any failure, an exception included, is an error value.
PictureError DecodePicture(CByteSource& source, const PictureTarget& want, DecodedPicture* out)
{
    // The bitmap may already be half filled when a decoder fails or throws, so each failing path
    // drops it.
    try {
        const PictureFormat format = SniffSource(source);
        PictureError error = kPictureUnknownFormat;
        if (format == kFormatBmp)
            error = DecodeBmp(source, want, out);
        else if (format != kFormatUnknown)
            error = DecodeWithCodec(source, format, want, out);
        if (error != kPictureOk)
            out->dib.Reset();
        return error;
    } catch (const std::bad_alloc&) {
        out->dib.Reset();
        return kPictureNoMemory;
    } catch (...) {
        out->dib.Reset();
        return kPictureBroken;
    }
}

PictureError DecodePictureFile(const wchar_t* path, const PictureTarget& want, DecodedPicture* out)
{
    if (!path || !*path)
        return kPictureNotFound;
    CScopedFile file;
    unsigned long long size = 0;
    const PictureError error = OpenPictureFile(path, file, &size);
    if (error != kPictureOk)
        return error;
    CByteSource source(file.Get(), size);
    return DecodePicture(source, want, out);
}

} // namespace

BOOL CPicture::Load(const wchar_t* path, int maxWidth, int maxHeight)
{
    Free();
    CScopedFile file;
    unsigned long long size = 0;
    m_lastError = path && *path ? OpenPictureFile(path, file, &size) : kPictureNotFound;
    if (m_lastError != kPictureOk)
        return FALSE;
    CByteSource source(file.Get(), size);
    return LoadFrom(source, maxWidth, maxHeight);
}

BOOL CPicture::LoadFromMemory(const void* data, size_t size, int maxWidth, int maxHeight)
{
    Free();
    // Null data counts as an empty source, whatever size says.
    CByteSource source(static_cast<const BYTE*>(data), data ? size : 0);
    return LoadFrom(source, maxWidth, maxHeight);
}

BOOL CPicture::LoadFrom(CByteSource& source, int maxWidth, int maxHeight)
{
    PictureTarget want;
    want.maxWidth = maxWidth;
    want.maxHeight = maxHeight;
    DecodedPicture picture;
    m_lastError = DecodePicture(source, want, &picture);
    if (m_lastError != kPictureOk)
        return FALSE;
    m_bits = picture.bits;
    m_width = picture.width;
    m_height = picture.height;
    m_sourceWidth = picture.sourceWidth;
    m_sourceHeight = picture.sourceHeight;
    // Ownership moves from the local handle to the picture here.
    m_bitmap = picture.dib.Detach();
    return TRUE;
}

HBITMAP CPicture::Detach()
{
    if (m_cached)
        DeleteObject(m_cached);
    m_cached = nullptr;
    HBITMAP bitmap = m_bitmap;
    // Cleared before Free, which then resets the sizes and m_bits without deleting the bitmap
    // being handed out.
    m_bitmap = nullptr;
    Free();
    return bitmap;
}

BOOL CPicture::Paint(HDC dc, const RECT& dest, DWORD rop) const
{
    if (!m_bitmap || !dc)
        return FALSE;
    const int dw = dest.right - dest.left;
    const int dh = dest.bottom - dest.top;
    if (dw == 0 || dh == 0)
        return TRUE;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return FALSE;
    // Shrinking to a preview size: resample once and keep the result for the next redraws.
    const bool small = dw > 0 && dh > 0 && dw <= kMaxCachedSide && dh <= kMaxCachedSide && dw < m_width &&
                       dh < m_height;
    if (small && (m_cachedSize.cx != dw || m_cachedSize.cy != dh)) {
        if (m_cached)
            DeleteObject(m_cached);
        m_cached = CreateDIB32(dc, dw, dh);
        // Stays zero until the stretch succeeds. After a failure the size matches no request, and
        // the painting below falls back to stretching the full bitmap.
        m_cachedSize = {0, 0};
        HDC cacheDc = m_cached ? CreateCompatibleDC(dc) : nullptr;
        if (cacheDc) {
            HGDIOBJ oldCache = SelectObject(cacheDc, m_cached);
            HGDIOBJ oldSource = SelectObject(memory, m_bitmap);
            SetStretchBltMode(cacheDc, HALFTONE);
            // HALFTONE asks for the brush origin to be set after the mode, or its brushes can be
            // misaligned.
            SetBrushOrgEx(cacheDc, 0, 0, nullptr);
            if (StretchBlt(cacheDc, 0, 0, dw, dh, memory, 0, 0, m_width, m_height, SRCCOPY))
                m_cachedSize = {dw, dh};
            // A bitmap can be selected into only one context at a time, so m_cached must leave
            // cacheDc before memory selects it below.
            SelectObject(memory, oldSource);
            SelectObject(cacheDc, oldCache);
            DeleteDC(cacheDc);
        }
    }
    BOOL ok;
    if (small && m_cachedSize.cx == dw && m_cachedSize.cy == dh) {
        HGDIOBJ old = SelectObject(memory, m_cached);
        ok = BitBlt(dc, dest.left, dest.top, dw, dh, memory, 0, 0, rop);
        SelectObject(memory, old);
    } else {
        // Also the way for enlarging, for big targets and for mirrored rectangles with a negative
        // side. dc belongs to the caller, so its mode and brush origin are put back.
        HGDIOBJ old = SelectObject(memory, m_bitmap);
        const int oldMode = SetStretchBltMode(dc, HALFTONE);
        POINT oldOrigin;
        SetBrushOrgEx(dc, 0, 0, &oldOrigin);
        ok = StretchBlt(dc, dest.left, dest.top, dw, dh, memory, 0, 0, m_width, m_height, rop);
        SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
        if (oldMode)
            SetStretchBltMode(dc, oldMode);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
    return ok;
}

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid)
{
    if (!mimeType || !clsid)
        return -1;
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0 || size == 0)
        return -1;
    // size exceeds count structures: the strings the entries point to lie in the same block, so
    // the buffer must outlive the comparisons.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    if (!buffer)
        return -1;
    Gdiplus::ImageCodecInfo* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return -1;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, mimeType) == 0) {
            *clsid = codecs[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}

BOOL GetPictureFileSize(const wchar_t* path, int* width, int* height)
{
    if (!path || !width || !height)
        return FALSE;
    try {
        CScopedFile file;
        unsigned long long size = 0;
        if (OpenPictureFile(path, file, &size) != kPictureOk)
            return FALSE;
        CByteSource source(file.Get(), size);
        const PictureFormat format = SniffSource(source);
        int w = 0;
        int h = 0;
        PictureError error = kPictureUnknownFormat;
        if (format == kFormatBmp) {
            CBmpDecoder bmp;
            // With false, the size of a BMP over the band budget can still be told; for the other
            // formats bytes is likewise not compared with a budget.
            error = bmp.ReadHeader(source, false);
            w = bmp.Width();
            h = bmp.Height();
        } else if (format != kFormatUnknown) {
            long long bytes = 0;
            error = ReadCodecHeader(source, format, &w, &h, &bytes);
        }
        if (error != kPictureOk || w < 1 || h < 1)
            return FALSE;
        *width = w;
        *height = h;
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

HBITMAP LoadScaledByBands(const wchar_t* path, int width, int height, void** bits)
{
    if (bits)
        *bits = nullptr;
    if (width < 1 || height < 1)
        return nullptr;
    PictureTarget want;
    want.exactWidth = width;
    want.exactHeight = height;
    DecodedPicture picture;
    if (DecodePictureFile(path, want, &picture) != kPictureOk)
        return nullptr;
    if (bits)
        *bits = picture.bits;
    // The caller must delete the bitmap, and the pointer given in bits is good only until then.
    return picture.dib.Detach();
}
