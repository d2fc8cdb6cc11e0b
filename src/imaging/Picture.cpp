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
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = m_sourceWidth = m_sourceHeight = 0;
}

namespace {

// Previews are at most this large; a page-sized print is never cached.
constexpr int kMaxCachedSide = 1200;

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
        Gdiplus::Bitmap target(w, h, w * 4, PixelFormat32bppARGB, static_cast<BYTE*>(bits));
        Gdiplus::Graphics graphics(&target);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        ok = graphics.DrawImage(&source, Gdiplus::Rect(0, 0, w, h), 0, 0, sw, sh, Gdiplus::UnitPixel) ==
             Gdiplus::Ok;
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
        m_cachedSize = {0, 0};
        HDC cacheDc = m_cached ? CreateCompatibleDC(dc) : nullptr;
        if (cacheDc) {
            HGDIOBJ oldCache = SelectObject(cacheDc, m_cached);
            HGDIOBJ oldSource = SelectObject(memory, m_bitmap);
            SetStretchBltMode(cacheDc, HALFTONE);
            SetBrushOrgEx(cacheDc, 0, 0, nullptr);
            if (StretchBlt(cacheDc, 0, 0, dw, dh, memory, 0, 0, m_width, m_height, SRCCOPY))
                m_cachedSize = {dw, dh};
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
