#include "output/Dib.h"

#include <cstdlib>
#include <cstring>

#include "base/Scoped.h"
#include "imaging/Resampler.h"

IMPLEMENT_DYNAMIC(CDib, CObject)

namespace {

// A colour table of up to 256 entries may follow any header; the buffer always has room for it
// so that the system never reads past a short header block.
constexpr size_t kColourTableRoom = 256 * sizeof(RGBQUAD);
// Header blocks beyond this (a bits offset far into the file) are refused as broken.
constexpr DWORD kMaxHeaderBlock = 64 * 1024;
// Larger images than this are not LightScribe labels or previews.
constexpr long long kMaxImageBytes = 512LL * 1024 * 1024;

bool ReadExactly(HANDLE file, void* buffer, DWORD size)
{
    DWORD done = 0;
    return ::ReadFile(file, buffer, size, &done, nullptr) && done == size;
}

class CScreenDC {
public:
    CScreenDC() : m_dc(GetDC(nullptr)) {}
    ~CScreenDC()
    {
        if (m_dc)
            ReleaseDC(nullptr, m_dc);
    }
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
};

// Selects a bitmap into a fresh memory context compatible with dc and deselects it again.
class CSelectedBitmap {
public:
    CSelectedBitmap(HDC dc, HBITMAP bitmap) : m_dc(CreateCompatibleDC(dc))
    {
        if (m_dc)
            m_old = SelectObject(m_dc, bitmap);
    }
    ~CSelectedBitmap()
    {
        if (m_dc) {
            if (m_old)
                SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    HDC Get() const { return m_old ? m_dc : nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

} // namespace

CDibSection::~CDibSection()
{
    Free();
}

void CDibSection::Free()
{
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    std::free(m_pInfo);
    m_pInfo = nullptr;
    m_nInfoSize = 0;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nStride = m_nAbsHeight = 0;
    m_nImageSize = 0;
    m_wBitCount = 0;
    m_nColorUse = DIB_RGB_COLORS;
}

BOOL CDibSection::Create(int width, int height, int bitsPerPixel)
{
    Free();
    if (width <= 0 || height == 0 || bitsPerPixel <= 0 || bitsPerPixel > 32)
        return FALSE;
    // A 40-byte header and one colour entry; room for a full table keeps low depths safe.
    m_nInfoSize = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD);
    m_pInfo = static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + kColourTableRoom));
    if (!m_pInfo) {
        m_nInfoSize = 0;
        return FALSE;
    }
    BITMAPINFOHEADER& header = m_pInfo->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    m_nWidth = width;
    m_nHeight = height;
    m_wBitCount = static_cast<WORD>(bitsPerPixel);
    m_nStride = StrideOf(width, bitsPerPixel);
    m_nAbsHeight = height < 0 ? -height : height;
    const long long bytes = static_cast<long long>(m_nStride) * m_nAbsHeight;
    if (bytes > kMaxImageBytes) {
        Free();
        return FALSE;
    }
    m_nImageSize = static_cast<LONG>(bytes);
    CScreenDC screen;
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(screen, m_pInfo, m_nColorUse, &bits, nullptr, 0);
    if (!m_hBitmap || !bits) {
        Free();
        return FALSE;
    }
    m_pBits = static_cast<BYTE*>(bits);
    return TRUE;
}

void CDibSection::SetResolution(LONG xPelsPerMeter, LONG yPelsPerMeter)
{
    if (!m_pInfo)
        return;
    m_pInfo->bmiHeader.biXPelsPerMeter = xPelsPerMeter;
    m_pInfo->bmiHeader.biYPelsPerMeter = yPelsPerMeter;
}

BOOL CDibSection::CopyFrom(HDC source, POINT srcPoint, const RECT& target)
{
    if (!m_hBitmap || !source)
        return FALSE;
    CSelectedBitmap memory(source, m_hBitmap);
    if (!memory.Get())
        return FALSE;
    // A DIB section selected into a context is addressed top-down whichever way its rows are
    // stored, so both kinds take the rectangle's own height (a negative height would copy
    // nothing or mirror the label).
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    const BOOL ok = BitBlt(memory.Get(), target.left, target.top, width, height, source, srcPoint.x, srcPoint.y, SRCCOPY);
    GdiFlush();
    return ok;
}

BOOL CDibSection::StretchTo(HDC dc, const RECT& source, const RECT& target) const
{
    if (!m_hBitmap || !dc)
        return FALSE;
    const int w = target.right - target.left;
    const int h = target.bottom - target.top;
    // Our own resampling for 32-bit sections, whichever way their rows are stored.
    if (m_wBitCount == 32 && m_pBits && w > 0 && h > 0) {
        PixelView view;
        view.width = m_nWidth;
        view.height = m_nAbsHeight;
        view.stride = m_nStride / 4;
        view.bits = reinterpret_cast<DWORD*>(m_pBits);
        if (m_nHeight > 0) { // bottom-up: the top row is stored last
            view.bits += static_cast<size_t>(m_nAbsHeight - 1) * view.stride;
            view.stride = -view.stride;
        }
        GdiFlush();
        if (StretchPixelsSmooth(dc, target.left, target.top, w, h, view, source))
            return TRUE;
    }
    CSelectedBitmap memory(dc, m_hBitmap);
    if (!memory.Get())
        return FALSE;
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT origin;
    SetBrushOrgEx(dc, 0, 0, &origin);
    const BOOL ok = StretchBlt(dc, target.left, target.top, w, h, memory.Get(), source.left, source.top,
                               source.right - source.left, source.bottom - source.top, SRCCOPY);
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    SetStretchBltMode(dc, oldMode);
    return ok;
}

void CDibSection::ReadFile(HANDLE file)
{
    Free();
    BITMAPFILEHEADER fileHeader;
    if (!ReadExactly(file, &fileHeader, sizeof(fileHeader)))
        throw CBmpReadError("Not a bitmap: wrong header size");
    if (fileHeader.bfType != 0x4D42)
        throw CBmpReadError("Not a bitmap: wrong file magic number");
    // The block before the bits must hold at least an info header.
    if (fileHeader.bfOffBits < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) ||
        fileHeader.bfOffBits - sizeof(BITMAPFILEHEADER) > kMaxHeaderBlock)
        throw CBmpReadError("Header too short");
    const DWORD blockSize = fileHeader.bfOffBits - sizeof(BITMAPFILEHEADER);
    BITMAPINFO* info = static_cast<BITMAPINFO*>(std::calloc(1, blockSize + kColourTableRoom));
    if (!info)
        throw CBmpReadError("Header too short");
    struct InfoOwner {
        BITMAPINFO*& p;
        ~InfoOwner() { std::free(p); }
    } owner{info};
    if (!ReadExactly(file, info, blockSize))
        throw CBmpReadError("Header too short");
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize != 40 && header.biSize != 108)
        throw CBmpReadError("Not a supported bitmap:  wrong header size");
    if (header.biPlanes != 1)
        throw CBmpReadError("Not a supported bitmap:  too many planes");
    if (header.biCompression != BI_RGB)
        throw CBmpReadError("Unsupported compression option");
    const int width = header.biWidth;
    const int height = header.biHeight;
    const int bitCount = header.biBitCount;
    const long long absHeight = height < 0 ? -static_cast<long long>(height) : height;
    const long long stride = ((static_cast<long long>(width) * bitCount + 31) / 32) * 4;
    const long long bytes = stride * absHeight;
    // Sizes that no section can have are as unreadable as missing bits.
    if (width <= 0 || height == 0 || bitCount <= 0 || bitCount > 32 || bytes <= 0 || bytes > kMaxImageBytes)
        throw CBmpReadError("incomplete bitmap");

    CScreenDC screen;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        throw CBmpReadError("incomplete bitmap");
    }
    if (!ReadExactly(file, bits, static_cast<DWORD>(bytes))) {
        DeleteObject(bitmap);
        throw CBmpReadError("incomplete bitmap");
    }
    m_hBitmap = bitmap;
    m_pBits = static_cast<BYTE*>(bits);
    m_pInfo = info;
    info = nullptr;
    m_nInfoSize = static_cast<LONG>(blockSize);
    m_nWidth = width;
    m_nHeight = height;
    m_wBitCount = static_cast<WORD>(bitCount);
    m_nStride = static_cast<int>(stride);
    m_nAbsHeight = static_cast<int>(absHeight);
    m_nImageSize = static_cast<LONG>(bytes);
    m_nColorUse = DIB_RGB_COLORS;
}

void CDibSection::Load(const wchar_t* path)
{
    CScopedFile file(CreateFileW(path ? path : L"", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsValid())
        throw CBmpReadError("File open failed");
    ReadFile(file.Get());
}
