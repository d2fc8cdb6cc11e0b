#include "base/FilePaths.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$: Windows opens the device whatever the
// folder and extension ("C:\pictures\nul.png" is the null device), and ignores trailing blanks.
bool IsDosDeviceName(const std::wstring& part)
{
    size_t end = part.find(L'.');
    if (end == std::wstring::npos)
        end = part.size();
    // A stream or trailing blanks do not change the name either ("CON  .txt", "NUL:").
    const size_t colon = part.find(L':');
    if (colon != std::wstring::npos && colon < end)
        end = colon;
    while (end > 0 && part[end - 1] == L' ')
        --end;
    std::wstring base;
    for (size_t i = 0; i < end; ++i)
        base += static_cast<wchar_t>(towupper(part[i]));
    static const wchar_t* const kNames[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (const wchar_t* name : kNames)
        if (base == name)
            return true;
    if (base.size() == 4 && (StartsWith(base, L"COM") || StartsWith(base, L"LPT")) &&
        ((base[3] >= L'1' && base[3] <= L'9') || base[3] == 0xB9 || base[3] == 0xB2 || base[3] == 0xB3))
        return true;
    return false;
}

bool HasDeviceNamePart(const std::wstring& path, size_t from)
{
    size_t start = from;
    for (size_t i = from; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start && IsDosDeviceName(path.substr(start, i - start)))
                return true;
            start = i + 1;
        }
    }
    return false;
}

// Where the path proper starts after its root, or npos for a root we do not open.
size_t PathAfterRoot(const std::wstring& path)
{
    const auto driveRoot = [&](size_t at) -> size_t {
        if (path.size() >= at + 2 && iswalpha(path[at]) && path[at + 1] == L':')
            return at + 2;
        return std::wstring::npos;
    };
    const auto shareRoot = [&](size_t at) -> size_t {
        // server and share must both be there and be ordinary names
        size_t server = at;
        size_t slash = server;
        while (slash < path.size() && !IsSeparator(path[slash]))
            ++slash;
        if (slash == server || slash >= path.size())
            return std::wstring::npos;
        const std::wstring name = path.substr(server, slash - server);
        if (name == L"." || name == L"?")
            return std::wstring::npos;
        size_t share = slash + 1;
        size_t end = share;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end == share)
            return std::wstring::npos;
        return share;
    };
    if (StartsWith(path, L"\\\\?\\") || StartsWith(path, L"//?/")) {
        if (path.size() >= 8 && _wcsnicmp(path.c_str() + 4, L"UNC", 3) == 0 && IsSeparator(path[7]))
            return shareRoot(8);
        const size_t after = driveRoot(4);
        return after != std::wstring::npos && after < path.size() && IsSeparator(path[after]) ? after : std::wstring::npos;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return shareRoot(2);
    if (const size_t after = driveRoot(0); after != std::wstring::npos)
        return after;
    // Relative to the current drive or folder.
    return 0;
}

BOOL IsPlainPath(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    const std::wstring text(path);
    if (text.find(L'\0') != std::wstring::npos)
        return FALSE;
    const size_t rest = PathAfterRoot(text);
    if (rest == std::wstring::npos)
        return FALSE;
    return HasDeviceNamePart(text, rest) ? FALSE : TRUE;
}

// The path in one comparable form: full, long names where the folders exist, without the
// long-path prefix ("\\?\C:\x" is "C:\x", "\\?\UNC\server\x" is "\\server\x"), no trailing separator.
std::wstring ComparablePath(const std::wstring& path)
{
    std::wstring text = path;
    for (wchar_t& c : text)
        if (c == L'/')
            c = L'\\';
    if (text.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        text = L"\\\\" + text.substr(8);
    else if (text.compare(0, 4, L"\\\\?\\") == 0)
        text = text.substr(4);
    wchar_t full[MAX_PATH * 4];
    const DWORD fullChars = GetFullPathNameW(text.c_str(), MAX_PATH * 4, full, nullptr);
    if (fullChars == 0 || fullChars >= MAX_PATH * 4)
        return {};
    text = full;
    // Short names ("C:\WINDOW~1") of the part that exists become long ones; the root ("C:\",
    // "\\server\share") is left as it is.
    size_t rootLength = 3;
    if (text.compare(0, 2, L"\\\\") == 0) {
        const size_t server = text.find(L'\\', 2);
        const size_t share = server == std::wstring::npos ? std::wstring::npos : text.find(L'\\', server + 1);
        rootLength = share == std::wstring::npos ? text.size() : share;
    }
    size_t existing = text.size();
    while (existing > rootLength) {
        wchar_t longPath[MAX_PATH * 4];
        const std::wstring head = text.substr(0, existing);
        const DWORD longChars = GetLongPathNameW(head.c_str(), longPath, MAX_PATH * 4);
        if (longChars > 0 && longChars < MAX_PATH * 4) {
            text = longPath + text.substr(existing);
            break;
        }
        const size_t slash = head.find_last_of(L'\\');
        if (slash == std::wstring::npos)
            break;
        existing = slash;
    }
    while (text.size() > 3 && text.back() == L'\\')
        text.pop_back();
    return text;
}

} // namespace

BOOL IsPlainFilePath(const wchar_t* path)
{
    if (!IsPlainPath(path))
        return FALSE;
    // A file needs a name: "C:", "C:\" and "\\server\share\" are not files.
    const size_t len = wcslen(path);
    return IsSeparator(path[len - 1]) || (len == 2 && path[1] == L':') ? FALSE : TRUE;
}

BOOL IsPlainFolderPath(const wchar_t* path)
{
    return IsPlainPath(path);
}

BOOL IsAbsolutePlainFilePath(const wchar_t* path)
{
    if (!IsPlainFilePath(path))
        return FALSE;
    const std::wstring text(path);
    const size_t rest = PathAfterRoot(text);
    if (rest == 0)
        return FALSE;
    // "C:name" is relative to the drive's current folder.
    const bool driveRoot = rest >= 2 && text[rest - 1] == L':';
    return !driveRoot || (rest < text.size() && IsSeparator(text[rest])) ? TRUE : FALSE;
}

BOOL IsPathSameOrBelow(const wchar_t* path, const wchar_t* folder)
{
    if (!path || !folder || !*path || !*folder)
        return FALSE;
    const std::wstring a = ComparablePath(path), b = ComparablePath(folder);
    if (a.empty() || b.empty() || a.size() < b.size() || _wcsnicmp(a.c_str(), b.c_str(), b.size()) != 0)
        return FALSE;
    return a.size() == b.size() || a[b.size()] == L'\\' || b.back() == L'\\' ? TRUE : FALSE;
}

HANDLE OpenPlainFileForRead(const wchar_t* path)
{
    if (!IsPlainFilePath(path)) {
        SetLastError(ERROR_BAD_PATHNAME);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    // A name can still lead elsewhere (a link to a device or pipe): read only what is a disk file.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        SetLastError(ERROR_BAD_FILE_TYPE);
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(file);
        SetLastError(ERROR_BAD_FILE_TYPE);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

BOOL ReadPlainFile(const wchar_t* path, size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    HANDLE file = OpenPlainFileForRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size = {};
    BOOL ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && static_cast<ULONGLONG>(size.QuadPart) <= maxBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD done = 0;
        size_t at = 0;
        while (ok && at < bytes.size()) {
            const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1u << 24));
            ok = ReadFile(file, &bytes[at], want, &done, nullptr) && done > 0;
            at += done;
        }
    }
    CloseHandle(file);
    if (!ok)
        bytes.clear();
    return ok;
}
