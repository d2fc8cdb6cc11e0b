// Sizes read from picture headers and pictures decoded in bands, for photos too large to hold.
#include <windows.h>
#include <wincodec.h>

#include <vector>

#include "base/SystemHelpers.h"
#include "imaging/Picture.h"

namespace {

// Declared here so that no import library has to provide them.
const CLSID kClsidImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const IID kIidImagingFactory = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
const GUID kFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};

class CFileReader {
public:
    explicit CFileReader(const wchar_t* path)
        : m_file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr))
    {
    }
    ~CFileReader()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    bool Ok() const { return m_file != INVALID_HANDLE_VALUE; }
    bool Read(void* buffer, DWORD size)
    {
        DWORD got = 0;
        return ReadFile(m_file, buffer, size, &got, nullptr) && got == size;
    }
    // Up to size bytes; the number read.
    DWORD ReadSome(void* buffer, DWORD size)
    {
        DWORD got = 0;
        return ReadFile(m_file, buffer, size, &got, nullptr) ? got : 0;
    }
    bool Skip(LONG size) { return SetFilePointer(m_file, size, nullptr, FILE_CURRENT) != INVALID_SET_FILE_POINTER; }

private:
    HANDLE m_file;
};

unsigned Big16(const BYTE* p)
{
    return (p[0] << 8) | p[1];
}

unsigned Little16(const BYTE* p)
{
    return p[0] | (p[1] << 8);
}

LONG Little32(const BYTE* p)
{
    return static_cast<LONG>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
}

bool JpegSize(CFileReader& file, int* width, int* height)
{
    // After the start marker: segments until a start-of-frame one gives the size.
    for (int guard = 0; guard < 1000; ++guard) {
        BYTE marker[2];
        if (!file.Read(marker, 2) || marker[0] != 0xFF)
            return false;
        BYTE code = marker[1];
        while (code == 0xFF) {
            if (!file.Read(&code, 1))
                return false;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // no length
        if (code == 0xD9 || code == 0xDA)
            return false; // end of image or scan before any frame header
        BYTE length[2];
        if (!file.Read(length, 2) || Big16(length) < 2)
            return false;
        const unsigned size = Big16(length) - 2;
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) {
            BYTE header[5];
            if (size < 5 || !file.Read(header, 5))
                return false;
            *height = static_cast<int>(Big16(header + 1));
            *width = static_cast<int>(Big16(header + 3));
            return *width > 0 && *height > 0;
        }
        if (!file.Skip(static_cast<LONG>(size)))
            return false;
    }
    return false;
}

} // namespace

BOOL GetPictureFileSize(const wchar_t* path, int* width, int* height)
{
    if (!path || !width || !height)
        return FALSE;
    CFileReader file(path);
    if (!file.Ok())
        return FALSE;
    BYTE head[26] = {};
    if (!file.Read(head, 2))
        return FALSE;
    int w = 0;
    int h = 0;
    if (head[0] == 0xFF && head[1] == 0xD8) {
        if (!JpegSize(file, &w, &h))
            return FALSE;
    } else {
        // Short files (a tiny GIF) still have their size in the first ten bytes.
        const DWORD got = 2 + file.ReadSome(head + 2, 24);
        if (got < 10)
            return FALSE;
        static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (got >= 24 && memcmp(head, kPng, 8) == 0 && memcmp(head + 12, "IHDR", 4) == 0) {
            w = static_cast<int>((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19]);
            h = static_cast<int>((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23]);
        } else if (memcmp(head, "GIF87a", 6) == 0 || memcmp(head, "GIF89a", 6) == 0) {
            w = static_cast<int>(Little16(head + 6));
            h = static_cast<int>(Little16(head + 8));
        } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
            if (Little32(head + 14) == 12) {
                w = static_cast<int>(Little16(head + 18));
                h = static_cast<int>(Little16(head + 20));
            } else {
                w = Little32(head + 18);
                h = Little32(head + 22);
                if (h < 0)
                    h = -h;
            }
        } else {
            return FALSE;
        }
    }
    if (w <= 0 || h <= 0)
        return FALSE;
    *width = w;
    *height = h;
    return TRUE;
}

namespace {

template <typename T>
class CComRelease {
public:
    CComRelease() = default;
    CComRelease(const CComRelease&) = delete;
    CComRelease& operator=(const CComRelease&) = delete;
    ~CComRelease()
    {
        if (m_p)
            m_p->Release();
    }
    T** operator&() { return &m_p; }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }

private:
    T* m_p = nullptr;
};

class CComUse {
public:
    CComUse() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~CComUse()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }

private:
    HRESULT m_hr;
};

// Averages the source rows of each target row (a box filter), reading only those rows at a time;
// the source is the part (x0, y0, sw, sh) of the picture.
bool ScaleDown(IWICBitmapSource* source, UINT x0, UINT y0, UINT sw, UINT sh, int w, int h, BYTE* target)
{
    std::vector<int> columnOf(sw);
    std::vector<int> columnWidth(w, 0);
    for (UINT x = 0; x < sw; ++x) {
        int tx = static_cast<int>(static_cast<unsigned long long>(x) * w / sw);
        columnOf[x] = tx;
        ++columnWidth[tx];
    }
    std::vector<DWORD> sums(static_cast<size_t>(w) * 4);
    std::vector<BYTE> band;
    const UINT stride = sw * 4;
    for (int ty = 0; ty < h; ++ty) {
        const UINT top = static_cast<UINT>(static_cast<unsigned long long>(ty) * sh / h);
        UINT bottom = static_cast<UINT>(static_cast<unsigned long long>(ty + 1) * sh / h);
        if (bottom <= top)
            bottom = top + 1;
        const UINT rows = bottom - top;
        band.resize(static_cast<size_t>(stride) * rows);
        const WICRect rect = {static_cast<INT>(x0), static_cast<INT>(y0 + top), static_cast<INT>(sw),
                              static_cast<INT>(rows)};
        if (FAILED(source->CopyPixels(&rect, stride, static_cast<UINT>(band.size()), band.data())))
            return false;
        std::fill(sums.begin(), sums.end(), 0);
        for (UINT r = 0; r < rows; ++r) {
            const BYTE* p = band.data() + static_cast<size_t>(r) * stride;
            for (UINT x = 0; x < sw; ++x, p += 4) {
                DWORD* s = &sums[static_cast<size_t>(columnOf[x]) * 4];
                s[0] += p[0];
                s[1] += p[1];
                s[2] += p[2];
                s[3] += p[3];
            }
        }
        BYTE* out = target + static_cast<size_t>(ty) * w * 4;
        for (int tx = 0; tx < w; ++tx) {
            const DWORD n = static_cast<DWORD>(columnWidth[tx]) * rows;
            const DWORD* s = &sums[static_cast<size_t>(tx) * 4];
            for (int c = 0; c < 4; ++c)
                out[tx * 4 + c] = static_cast<BYTE>((s[c] + n / 2) / n);
        }
    }
    return true;
}

} // namespace

HBITMAP LoadScaledByBands(const wchar_t* path, int width, int height, void** bits, const RECT* part)
{
    if (bits)
        *bits = nullptr;
    if (!path || width < 1 || height < 1)
        return nullptr;
    CComUse com;
    CComRelease<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(kClsidImagingFactory, nullptr, CLSCTX_INPROC_SERVER, kIidImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return nullptr;
    CComRelease<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)))
        return nullptr;
    CComRelease<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, &frame)))
        return nullptr;
    UINT sw = 0;
    UINT sh = 0;
    if (FAILED(frame->GetSize(&sw, &sh)))
        return nullptr;
    UINT x0 = 0, y0 = 0;
    if (part) {
        if (part->left < 0 || part->top < 0 || part->right > static_cast<LONG>(sw) ||
            part->bottom > static_cast<LONG>(sh) || part->right <= part->left || part->bottom <= part->top)
            return nullptr;
        x0 = static_cast<UINT>(part->left);
        y0 = static_cast<UINT>(part->top);
        sw = static_cast<UINT>(part->right - part->left);
        sh = static_cast<UINT>(part->bottom - part->top);
    }
    if (sw < static_cast<UINT>(width) || sh < static_cast<UINT>(height))
        return nullptr;
    CComRelease<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), kFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    void* pixels = nullptr;
    HBITMAP dib = CreateDIB32(nullptr, width, height, &pixels);
    if (!dib)
        return nullptr;
    if (!ScaleDown(converter.Get(), x0, y0, sw, sh, width, height, static_cast<BYTE*>(pixels))) {
        DeleteObject(dib);
        return nullptr;
    }
    if (bits)
        *bits = pixels;
    return dib;
}
