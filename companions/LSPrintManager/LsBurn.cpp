// The simulated burn: two progress stages on the server's own thread, then the burnt label
// kept as a BMP file in the drive's burn folder.
#include <cstdio>
#include <vector>

#include "LsObjects.h"

namespace {

// The burn was cancelled through QueryAbort.
constexpr HRESULT kLsCancelled = E_ABORT;

// Carries the arguments of RunLsBurn to the burn thread and the result back. The pointers are
// borrowed, so the caller's data must outlive the thread.
struct BurnWork {
    const LsSimDrive* drive;
    ILabelBurnEvents* events;
    const BITMAPINFO* info;
    LONG infoSize;
    const BYTE* bits;
    LONG bitsSize;
    HRESULT result;
};

// Rows are padded to whole 4-byte units: 101 pixels at 24 bits make 2424 bits, or 304 bytes
// instead of 303. A negative height marks a top-down picture and counts by its size. The 64-bit
// arithmetic keeps large dimensions from wrapping.
long long ImageBytes(const BITMAPINFOHEADER& header)
{
    const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    return ((static_cast<long long>(header.biWidth) * header.biBitCount + 31) / 32) * 4 * height;
}

// Gatekeeper for both entry points: uncompressed 24 or 32 bit pictures pass, which need no colour
// table, so WriteBmp can put the pixels right behind the header.
HRESULT CheckLabel(const BITMAPINFO* info, LONG infoSize, const BYTE* bits, LONG bitsSize)
{
    if (!info || !bits || infoSize < static_cast<LONG>(sizeof(BITMAPINFOHEADER)))
        return E_INVALIDARG;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32))
        return E_INVALIDARG;
    // Guards the later reads of the pixel buffer. As bitsSize is a LONG, a picture that passes
    // also fits the 32-bit size fields of a BMP file.
    if (ImageBytes(header) > bitsSize)
        return E_INVALIDARG;
    return S_OK;
}

bool WriteBmp(const std::wstring& path, const BITMAPINFOHEADER& source, const BYTE* bits)
{
    BITMAPINFOHEADER header = source;
    // The source header may be a longer variant, but just the basic 40 bytes are written, so the
    // size field has to say so. The pixels then start at byte 14 + 40 = 54.
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    header.biSizeImage = static_cast<DWORD>(ImageBytes(header));
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + header.biSizeImage;
    // Written beside its final name first, so a reader never sees half a picture.
    const std::wstring temporary = path + L".part";
    HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool ok = WriteFile(handle, &file, sizeof(file), &done, nullptr) && done == sizeof(file);
    ok = ok && WriteFile(handle, &header, sizeof(header), &done, nullptr) && done == sizeof(header);
    ok = ok && WriteFile(handle, bits, header.biSizeImage, &done, nullptr) && done == header.biSizeImage;
    CloseHandle(handle);
    // The rename replaces an existing file in one step. If writing or renaming fails, the partial
    // file is removed and a picture already under the final name stays as it was.
    if (!ok || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

// "Label_E_001.bmp", the first number not yet taken in the folder.
std::wstring NextBurnName(const LsSimDrive& drive)
{
    std::wstring folder = drive.burnFolder;
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    const wchar_t letter = drive.path.empty() ? L'X' : drive.path[0];
    for (int n = 1; n < 10000; ++n) {
        wchar_t name[64];
        swprintf(name, 64, L"Label_%c_%03d.bmp", letter, n);
        const std::wstring path = folder + name;
        // A failed attribute query is taken as a free name. Numbers below 1000 are padded to three
        // digits, and after 9999 the empty result makes Burn return E_FAIL.
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return path;
    }
    return std::wstring();
}

// Without an event sink, or when its call fails, the burn goes on.
bool Aborted(ILabelBurnEvents* events)
{
    VARIANT_BOOL abort = VARIANT_FALSE;
    return events && SUCCEEDED(events->QueryAbort(&abort)) && abort != VARIANT_FALSE;
}

// Plays both stages and writes the file at the very end, so a cancelled or failed burn leaves no
// picture. A negative failAtPercent with an error set fails at once, before any progress is
// reported.
HRESULT Burn(BurnWork& work)
{
    const LsSimDrive& drive = *work.drive;
    ILabelBurnEvents* events = work.events;
    if (FAILED(drive.printError) && drive.failAtPercent < 0)
        return drive.printError;
    if (events && drive.timeEstimate >= 0) {
        VARIANT_BOOL abort = VARIANT_FALSE;
        events->SetTimeEstimate(drive.timeEstimate, &abort);
    }
    for (int stage = 1; stage <= 2; ++stage) {
        // The upper bound is included, so each stage reports from 0 up to steps, and a cancel is
        // noticed before every report.
        for (int step = 0; step <= drive.steps; ++step) {
            if (Aborted(events))
                return kLsCancelled;
            // Checked ahead of the progress call, so the failing step is not reported: with 20
            // steps and 50 percent, steps 0 to 9 are seen and step 10 returns the error. Stage two
            // is never failed this way.
            if (stage == 1 && FAILED(drive.printError) && step * 100 / drive.steps >= drive.failAtPercent)
                return drive.printError;
            if (events) {
                if (stage == 1)
                    events->OnStageOneProgress(step, drive.steps);
                else
                    events->OnStageTwoProgress(step, drive.steps);
            }
            if (stage == 1 && step == drive.holdAtStep)
                HoldForEvent(drive);
            if (drive.stepDelayMs > 0)
                Sleep(drive.stepDelayMs);
        }
    }
    // A drive without a burn folder still succeeds; it just keeps no picture.
    if (!drive.burnFolder.empty()) {
        const std::wstring path = NextBurnName(drive);
        if (path.empty() || !WriteBmp(path, work.info->bmiHeader, work.bits))
            return E_FAIL;
    }
    return S_OK;
}

DWORD WINAPI BurnThread(void* argument)
{
    auto& work = *static_cast<BurnWork*>(argument);
    // The callbacks come from this thread, as from the real server's.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    work.result = Burn(work);
    // OnFinished is told about success, failure and cancelling alike, and comes before COM is
    // closed on this thread.
    if (work.events)
        work.events->OnFinished(work.result);
    // Just a successful CoInitializeEx, S_FALSE included, has to be balanced.
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

} // namespace

// A rejected label returns before the thread starts, so the sink hears nothing, not even
// OnFinished. The three unnamed numbers have no effect on the simulation.
HRESULT RunLsBurn(const LsSimDrive& drive, ILabelBurnEvents* events, LONG, LONG, LONG, const BITMAPINFO* info,
                  LONG infoSize, const BYTE* bits, LONG bitsSize)
{
    const HRESULT check = CheckLabel(info, infoSize, bits, bitsSize);
    if (FAILED(check))
        return check;
    BurnWork work{&drive, events, info, infoSize, bits, bitsSize, E_FAIL};
    HANDLE thread = CreateThread(nullptr, 0, BurnThread, &work, 0, nullptr);
    if (!thread)
        return HRESULT_FROM_WIN32(GetLastError());
    // The wait is what keeps the work record on this stack, and the caller's pixels, valid for the
    // thread. It also makes the result ready to read.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return work.result;
}

HRESULT RenderLsPreview(const LsSimDrive&, const BITMAPINFO* info, LONG infoSize, const BYTE* bits, LONG bitsSize,
                        const wchar_t* path, SIZE* size)
{
    const HRESULT check = CheckLabel(info, infoSize, bits, bitsSize);
    if (FAILED(check))
        return check;
    if (!path || !*path)
        return E_INVALIDARG;
    const LONG sourceWidth = info->bmiHeader.biWidth;
    const LONG sourceHeight = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    // Each side falls back to the source on its own: a request of 0 x 300 for an 800 x 600 label
    // gives 800 x 300. The size used is written back on success.
    LONG width = size && size->cx > 0 ? size->cx : sourceWidth;
    LONG height = size && size->cy > 0 ? size->cy : sourceHeight;
    if (width > 4096 || height > 4096)
        return E_INVALIDARG;
    BITMAPINFOHEADER target = {};
    target.biSize = sizeof(target);
    target.biWidth = width;
    target.biHeight = height;
    target.biPlanes = 1;
    target.biBitCount = 24;
    target.biCompression = BI_RGB;
    void* targetBits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&target), DIB_RGB_COLORS, &targetBits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !memory) {
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
        return E_OUTOFMEMORY;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetStretchBltMode(memory, HALFTONE);
    StretchDIBits(memory, 0, 0, width, height, 0, 0, sourceWidth, sourceHeight, bits, info, DIB_RGB_COLORS, SRCCOPY);
    // The pixels are read directly through targetBits next, so batched drawing has to be finished
    // first.
    GdiFlush();
    SelectObject(memory, old);
    DeleteDC(memory);
    const bool ok = WriteBmp(path, target, static_cast<const BYTE*>(targetBits));
    // The pixel memory belongs to the bitmap, so it is deleted after the file is written, and
    // after it was deselected above.
    DeleteObject(bitmap);
    if (!ok)
        return E_FAIL;
    if (size) {
        size->cx = width;
        size->cy = height;
    }
    return S_OK;
}
