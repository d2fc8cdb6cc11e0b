#include "EngineTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using std::max;
using std::min;
#include <gdiplus.h>
#include <shellapi.h>

#include "imaging/Picture.h"
#include "project/SystemHelpers.h"

CTempFolder::CTempFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[MAX_PATH];
    swprintf(name, MAX_PATH, L"%sqyeng%lu_%lu", temp, GetCurrentProcessId(), GetTickCount());
    static int serial = 0;
    m_path = name + std::to_wstring(++serial);
    CreateDirectoryW(m_path.c_str(), nullptr);
}

CTempFolder::~CTempFolder()
{
    std::wstring from = m_path;
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

bool WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fileHeader = {};
    BITMAPINFOHEADER info = {};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof(fileHeader) + sizeof(info);
    fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(stride) * height;
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = -height; // top-down, so rows go out in order
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    bool ok = fwrite(&fileHeader, sizeof(fileHeader), 1, file) == 1 && fwrite(&info, sizeof(info), 1, file) == 1;
    std::vector<BYTE> row(stride, 0);
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
        ok = fwrite(row.data(), stride, 1, file) == 1;
    }
    return fclose(file) == 0 && ok;
}

bool WriteSolidGif(const std::wstring& path, int width, int height, COLORREF colour)
{
    std::vector<BYTE> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) {
        out.push_back(static_cast<BYTE>(v & 0xFF));
        out.push_back(static_cast<BYTE>(v >> 8));
    };
    put16(width);
    put16(height);
    out.insert(out.end(), {0x81, 0, 0}); // global table of 4 colours
    out.insert(out.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour), 0, 0, 0, 0, 0, 0, 0, 0, 0});
    out.push_back(0x2C);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out.push_back(0);
    out.push_back(2); // minimum code size
    // 3-bit codes: a clear code before every two literals keeps the code width fixed.
    std::vector<BYTE> data;
    unsigned long bits = 0;
    int count = 0;
    auto code = [&](unsigned value) {
        bits |= static_cast<unsigned long>(value) << count;
        count += 3;
        while (count >= 8) {
            data.push_back(static_cast<BYTE>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const int pixels = width * height;
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            code(4);
        code(0);
    }
    code(5);
    if (count > 0)
        data.push_back(static_cast<BYTE>(bits & 0xFF));
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        out.push_back(static_cast<BYTE>(n));
        out.insert(out.end(), data.begin() + i, data.begin() + i + n);
    }
    out.push_back(0);
    out.push_back(0x3B);
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool ok = fwrite(out.data(), out.size(), 1, file) == 1;
    return fclose(file) == 0 && ok;
}

namespace {

bool EncoderOf(const wchar_t* mimeType, CLSID* out)
{
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, mimeType) == 0) {
            *out = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

} // namespace

bool WriteGdiplusPicture(const std::wstring& path, const wchar_t* mimeType, int width, int height, COLORREF colour)
{
    if (!AcquireGdiplus())
        return false;
    bool ok = false;
    {
        CLSID encoder;
        Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&bitmap);
        graphics.Clear(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        ok = EncoderOf(mimeType, &encoder) && bitmap.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
    }
    ReleaseGdiplus();
    return ok;
}

CTestCanvas::CTestCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    void* bits = nullptr;
    m_bitmap = CreateDIB32(nullptr, width, height, &bits);
    m_dc = CreateCompatibleDC(nullptr);
    if (m_bitmap && m_dc) {
        m_old = SelectObject(m_dc, m_bitmap);
        m_bits = static_cast<DWORD*>(bits);
        const DWORD value = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        std::fill(m_bits, m_bits + static_cast<size_t>(width) * height, value);
    }
}

CTestCanvas::~CTestCanvas()
{
    if (m_dc && m_old)
        SelectObject(m_dc, m_old);
    if (m_dc)
        DeleteDC(m_dc);
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

COLORREF CTestCanvas::Pixel(int x, int y) const
{
    GdiFlush();
    const DWORD v = m_bits[static_cast<size_t>(y) * m_width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int CTestCanvas::CountPixels(COLORREF colour) const
{
    GdiFlush();
    const DWORD value = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    const size_t total = static_cast<size_t>(m_width) * m_height;
    int n = 0;
    for (size_t i = 0; i < total; ++i) {
        if ((m_bits[i] & 0xFFFFFF) == value)
            ++n;
    }
    return n;
}
