#include "imaging/Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

// gdiplus.h needs min and max from the global namespace, which NOMINMAX takes away.
using std::max;
using std::min;
#include <gdiplus.h>

#include "base/SystemHelpers.h"
#include "imaging/Resampler.h"

namespace {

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

int g_gdiplusUsers = 0;
ULONG_PTR g_gdiplusToken = 0;

} // namespace

BOOL AcquireGdiplus()
{
    EnterCriticalSection(GdiplusLock());
    BOOL ok = TRUE;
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
    if (g_gdiplusUsers > 0 && --g_gdiplusUsers == 0)
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
    LeaveCriticalSection(GdiplusLock());
}

namespace {

class CGdiplusUse {
public:
    CGdiplusUse() : m_ok(AcquireGdiplus()) {}
    ~CGdiplusUse()
    {
        if (m_ok)
            ReleaseGdiplus();
    }
    BOOL Ok() const { return m_ok; }

private:
    BOOL m_ok;
};

} // namespace

CPicture::~CPicture()
{
    Free();
}

void CPicture::Free()
{
    if (m_cached)
        DeleteObject(m_cached);
    m_cached = nullptr;
    m_cachedSize = {0, 0};
    m_alpha = AlphaUse::Unknown;
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = m_sourceWidth = m_sourceHeight = 0;
}

namespace {

// Resampled copies up to this size are kept for the next redraws (16 MB).
constexpr long long kMaxCachedPixels = 4LL * 1024 * 1024;

// Copies a GDI+ bitmap into a new top-down 32-bit DIB of w x h (scaled when the size differs).
HBITMAP CopyGdiplusBitmap(Gdiplus::Bitmap& source, int w, int h, void** bitsOut)
{
    void* bits = nullptr;
    HBITMAP dib = CreateDIB32(nullptr, w, h, &bits);
    if (!dib)
        return nullptr;
    const int sw = static_cast<int>(source.GetWidth());
    const int sh = static_cast<int>(source.GetHeight());
    bool ok = false;
    if (w == sw && h == sh) {
        Gdiplus::Rect all(0, 0, w, h);
        Gdiplus::BitmapData data = {};
        data.Width = w;
        data.Height = h;
        data.Stride = w * 4;
        data.PixelFormat = PixelFormat32bppARGB;
        data.Scan0 = bits;
        ok = source.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                             PixelFormat32bppARGB, &data) == Gdiplus::Ok;
        if (ok)
            source.UnlockBits(&data);
    } else {
        // Read at full size and averaged down by our resampler, transparent pixels kept out.
        Gdiplus::Rect all(0, 0, sw, sh);
        Gdiplus::BitmapData data = {};
        if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
            const PixelView from = {static_cast<DWORD*>(data.Scan0), sw, sh, data.Stride / 4};
            const PixelView to = {static_cast<DWORD*>(bits), w, h, w};
            ok = data.Stride > 0 && ResamplePixels(from, RECT{0, 0, sw, sh}, to, RECT{0, 0, w, h},
                                                   ResampleAlpha::Straight);
            source.UnlockBits(&data);
        }
    }
    if (!ok) {
        DeleteObject(dib);
        return nullptr;
    }
    *bitsOut = bits;
    return dib;
}

// Largest picture decoded whole (512 MB at 32 bits per pixel).
constexpr long long kMaxWholePixels = 128LL * 1024 * 1024;

// The size that fits within the limits, keeping the aspect ratio.
void FitSize(int sw, int sh, int maxWidth, int maxHeight, int* w, int* h)
{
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

} // namespace

BOOL CPicture::Load(const wchar_t* path, int maxWidth, int maxHeight)
{
    Free();
    if (!path || !*path)
        return FALSE;
    int sw = 0;
    int sh = 0;
    int w = 0;
    int h = 0;
    void* bits = nullptr;
    HBITMAP dib = nullptr;
    // A picture larger than needed is decoded band by band and averaged down as it is read, so
    // a camera photo never has to exist at full size in memory.
    if (GetPictureFileSize(path, &sw, &sh)) {
        FitSize(sw, sh, maxWidth, maxHeight, &w, &h);
        if (w != sw || h != sh)
            dib = LoadScaledByBands(path, w, h, &bits);
        // Decoding whole what the codecs could not read in bands would need more memory than a
        // 32-bit process has: such a picture is refused.
        if (!dib && static_cast<long long>(sw) * sh > kMaxWholePixels)
            return FALSE;
    }
    if (!dib) {
        CGdiplusUse gdiplus;
        if (!gdiplus.Ok())
            return FALSE;
        Gdiplus::Bitmap source(path);
        if (source.GetLastStatus() != Gdiplus::Ok)
            return FALSE;
        sw = static_cast<int>(source.GetWidth());
        sh = static_cast<int>(source.GetHeight());
        if (sw < 1 || sh < 1)
            return FALSE;
        FitSize(sw, sh, maxWidth, maxHeight, &w, &h);
        dib = CopyGdiplusBitmap(source, w, h, &bits);
    }
    if (!dib)
        return FALSE;
    m_bitmap = dib;
    m_bits = static_cast<DWORD*>(bits);
    m_width = w;
    m_height = h;
    m_sourceWidth = sw;
    m_sourceHeight = sh;
    return TRUE;
}

HBITMAP CPicture::Detach()
{
    if (m_cached)
        DeleteObject(m_cached);
    m_cached = nullptr;
    HBITMAP bitmap = m_bitmap;
    m_bitmap = nullptr;
    Free();
    return bitmap;
}

CPicture::AlphaUse CPicture::Alpha() const
{
    if (m_alpha != AlphaUse::Unknown || !m_bits)
        return m_alpha;
    bool anyVisible = false, anyPartial = false;
    const size_t count = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < count && !(anyVisible && anyPartial); ++i) {
        const DWORD a = m_bits[i] >> 24;
        anyVisible |= a != 0;
        anyPartial |= a != 255;
    }
    // Alpha bytes that are all zero carry no transparency: such pictures are opaque.
    m_alpha = anyVisible && anyPartial ? AlphaUse::Blended : AlphaUse::Opaque;
    return m_alpha;
}

HBITMAP CPicture::Scaled(int w, int h, bool premultiplied, bool* owned) const
{
    *owned = false;
    if (m_cached && m_cachedSize.cx == w && m_cachedSize.cy == h && m_cachedPremultiplied == premultiplied)
        return m_cached;
    const ResampleAlpha alpha = premultiplied ? ResampleAlpha::Premultiply : ResampleAlpha::Channels;
    HBITMAP scaled = CreateResampledDib(m_bitmap, RECT{0, 0, m_width, m_height}, w, h, alpha);
    if (!scaled)
        return nullptr;
    if (static_cast<long long>(w) * h > kMaxCachedPixels) {
        *owned = true;
        return scaled;
    }
    if (m_cached)
        DeleteObject(m_cached);
    m_cached = scaled;
    m_cachedSize = {w, h};
    m_cachedPremultiplied = premultiplied;
    return scaled;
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
    bool owned = false;
    HBITMAP shown = m_bitmap;
    if (dw > 0 && dh > 0 && (dw != m_width || dh != m_height))
        shown = Scaled(dw, dh, false, &owned);
    BOOL ok;
    if (shown && shown != m_bitmap) {
        HGDIOBJ old = SelectObject(memory, shown);
        ok = BitBlt(dc, dest.left, dest.top, dw, dh, memory, 0, 0, rop);
        SelectObject(memory, old);
    } else {
        // Same size, a mirrored box, or no memory for the resampled copy.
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
    if (owned)
        DeleteObject(shown);
    DeleteDC(memory);
    return ok;
}

BOOL CPicture::PaintBlended(HDC dc, const RECT& dest) const
{
    if (!m_bitmap || !dc)
        return FALSE;
    const int dw = dest.right - dest.left;
    const int dh = dest.bottom - dest.top;
    if (dw <= 0 || dh <= 0 || Alpha() != AlphaUse::Blended)
        return Paint(dc, dest, SRCCOPY);
    bool owned = false;
    HBITMAP scaled = Scaled(dw, dh, true, &owned);
    HDC memory = scaled ? CreateCompatibleDC(dc) : nullptr;
    if (!memory) {
        if (owned)
            DeleteObject(scaled);
        return FALSE;
    }
    HGDIOBJ old = SelectObject(memory, scaled);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL ok = AlphaBlend(dc, dest.left, dest.top, dw, dh, memory, 0, 0, dw, dh, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
    if (owned)
        DeleteObject(scaled);
    return ok;
}

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid)
{
    if (!mimeType || !clsid)
        return -1;
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0 || size == 0)
        return -1;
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
