// The simulated burn: label rows pulled through the program's callbacks, turned grey, and kept as
// a picture of the disc so that a burn can be checked.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ZarnObjects.h"

// The info callback gives the header size and sides, and the header read at offset 0 must agree
// with them. The fields are assigned only after every check has passed, so a failed call leaves
// the job as it was.
HRESULT ZarnBurnJob::Begin(LabelFlashInfoProc info, void* infoContext, LabelFlashReadProc readProc, void* context)
{
    ULONG header = 0;
    LONG width = 0;
    LONG height = 0;
    HRESULT hr = info(infoContext, &header, &width, &height);
    if (FAILED(hr))
        return hr;
    // The limits keep later arithmetic within 32 bits: a side of 10000 gives a stride of 30000 and
    // 300,000,000 bytes of rows. A square label is required because BurnRows uses one centre and
    // one scale for both axes.
    if (header < sizeof(BITMAPINFOHEADER) || header > 4096 || width <= 0 || width != height || width > 10000)
        return ZARN_E_BAD_LABEL;
    BITMAPINFOHEADER bih = {};
    ULONG written = 0;
    hr = readProc(context, 0, &bih, sizeof(bih), &written);
    if (FAILED(hr))
        return hr;
    // Demanding the same positive height also rules out top-down bitmaps, and 24 bits uncompressed
    // is the only layout BurnRows can decode.
    if (written != sizeof(bih) || bih.biSize != header || bih.biWidth != width || bih.biHeight != height ||
        bih.biBitCount != 24 || bih.biCompression != BI_RGB)
        return ZARN_E_BAD_LABEL;
    read = readProc;
    readContext = context;
    headerSize = header;
    side = width;
    // Bitmap rows are padded to four bytes: 5 pixels take 15 bytes, so the stride is 16.
    stride = (static_cast<ULONG>(width) * 3 + 3) & ~3u;
    rowsDone = 0;
    // Everything starts white, so pixels outside the ring and rows never reached stay white in the
    // picture.
    grey.assign(size_t(side) * side, 255);
    return S_OK;
}

// Continues from rowsDone and stops at the last row even if more are asked for. A row whose read
// fails is not counted, so rowsDone tells how many rows were finished.
HRESULT ZarnBurnJob::BurnRows(LONG rows)
{
    std::vector<BYTE> row(stride);
    // The level is the burn's darkness, as in the program's preview: level 100 burns each pixel
    // as dark as the label is, a lower level that share of its darkness (15 a light label).
    const int amount = std::clamp(level * 10 - 1000, -1000, 0);
    const double centre = side / 2.0;
    for (LONG n = 0; n < rows && rowsDone < side; ++n, ++rowsDone) {
        const LONG y = rowsDone;
        // Rows are stored bottom-up.
        const ULONG offset = headerSize + static_cast<ULONG>(side - 1 - y) * stride;
        ULONG written = 0;
        const HRESULT hr = read(readContext, offset, row.data(), stride, &written);
        if (FAILED(hr))
            return hr;
        if (written != stride)
            return ZARN_E_BAD_LABEL;
        for (LONG x = 0; x < side; ++x) {
            // The half moves the sample to the middle of the pixel, which keeps the ring symmetric
            // for even and odd sides.
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            // Half the side stands for outerRadius. With side 100 and outerRadius 60, a pixel 25
            // from the centre lies at 25 / 50 * 60 = 30. The corners fall beyond outerRadius and
            // are skipped.
            const double radius = std::sqrt(dx * dx + dy * dy) / centre * outerRadius;
            if (radius < innerRadius || radius > outerRadius)
                continue;
            const BYTE* p = &row[size_t(x) * 3];
            // Bytes are in blue, green, red order. The weights add up to 1000 and the 500 rounds:
            // pure red gives (76245 + 500) / 1000 = 76.
            int value = (p[2] * 299 + p[1] * 587 + p[0] * 114 + 500) / 1000;
            // Only the distance from white is scaled. At level 15 amount is -850, so black becomes
            // 255 - 255 * 150 / 1000 = 217, while white stays 255.
            value = 255 - (255 - value) * (1000 + amount) / 1000;
            grey[size_t(y) * side + x] = static_cast<BYTE>(value);
        }
    }
    return S_OK;
}

namespace {

bool WriteBmp(const std::wstring& path, const std::vector<BYTE>& grey, LONG side)
{
    const DWORD stride = (static_cast<DWORD>(side) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = side;
    info.biHeight = side;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = stride * side;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;

    // Written beside the final name and moved there only when complete.
    const std::wstring temporary = path + L".tmp";
    HANDLE h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool ok = WriteFile(h, &file, sizeof(file), &done, nullptr) && WriteFile(h, &info, sizeof(info), &done, nullptr);
    std::vector<BYTE> row(stride, 0);
    // The grey picture holds the top row first, but a positive biHeight means bottom row first, so
    // the rows go out in reverse.
    for (LONG y = side - 1; ok && y >= 0; --y) {
        for (LONG x = 0; x < side; ++x)
            memset(&row[size_t(x) * 3], grey[size_t(y) * side + x], 3);
        ok = WriteFile(h, row.data(), stride, &done, nullptr) && done == stride;
    }
    // The file was opened without sharing, so it must be closed before it can be moved or deleted.
    CloseHandle(h);
    if (!ok || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

// Does its best and reports nothing: a picture that cannot be written must not change the burn's
// result. The folder is joined directly to the name, so it has to end in a separator.
void ZarnBurnJob::Keep(const std::wstring& folder, char letter, HRESULT result) const
{
    if (folder.empty() || side <= 0)
        return;
    CreateDirectoryW(folder.c_str(), nullptr);
    // The first free number: one picture per burn, named by the drive letter.
    std::wstring base;
    for (int n = 1; n < 100000; ++n) {
        wchar_t name[32];
        swprintf(name, 32, L"%c-%d", letter, n);
        const std::wstring candidate = folder + name;
        // Both names must be free, so that a note left without its picture is not overwritten by
        // another burn.
        if (GetFileAttributesW((candidate + L".bmp").c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetFileAttributesW((candidate + L".ini").c_str()) == INVALID_FILE_ATTRIBUTES) {
            base = candidate;
            break;
        }
    }
    // The note is written only once the picture is in place.
    if (base.empty() || !WriteBmp(base + L".bmp", grey, side))
        return;
    const std::wstring note = base + L".ini";
    auto put = [&](const wchar_t* key, const wchar_t* format, auto value) {
        wchar_t text[64];
        // The format must match the type of the value passed, hence the casts to long types at the
        // calls below.
        swprintf(text, 64, format, value);
        WritePrivateProfileStringW(L"Burn", key, text, note.c_str());
    };
    put(L"Result", L"0x%08lX", static_cast<unsigned long>(result));
    put(L"Level", L"%d", level);
    put(L"Rpm", L"%.0f", rpm);
    put(L"InnerRadius", L"%.2f", innerRadius);
    put(L"OuterRadius", L"%.2f", outerRadius);
    put(L"Side", L"%ld", static_cast<long>(side));
    put(L"Rows", L"%ld", static_cast<long>(rowsDone));
}
