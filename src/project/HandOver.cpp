// The hand-over file: an INI file with which a burning application pre-fills a new job.
#include "project/QuilloryDoc.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "base/FilePaths.h"
#include "base/SystemHelpers.h"
#include "base/ValueWords.h"

namespace {

const wchar_t kCallerKeyRoot[] = L"SOFTWARE\\Vantorel\\";

// One value of at most 259 characters; empty when missing.
void ReadValue(const std::wstring& file, const wchar_t* section, const wchar_t* key, wchar_t (&buffer)[kDocTextChars])
{
    buffer[0] = L'\0';
    GetPrivateProfileStringW(section, key, L"", buffer, kDocTextChars, file.c_str());
    buffer[kDocTextChars - 1] = L'\0';
}

void CopyInto(wchar_t* target, size_t size, const wchar_t* text)
{
    lstrcpynW(target, text, static_cast<int>(size));
}

constexpr LONGLONG kMaxHandOverFileBytes = 1024 * 1024;

bool IsHandOverFileSizeReadable(const wchar_t* path)
{
    HANDLE file = OpenPlainFileForRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    const bool fits = GetFileSizeEx(file, &size) && size.QuadPart <= kMaxHandOverFileBytes;
    CloseHandle(file);
    return fits;
}

std::wstring ProgramFolder()
{
    wchar_t module[MAX_PATH * 4] = {};
    const DWORD chars = GetModuleFileNameW(nullptr, module, MAX_PATH * 4);
    if (chars == 0 || chars >= MAX_PATH * 4)
        return {};
    std::wstring folder(module, chars);
    const size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

// The highest n of the file's "TRACK.n" sections, 0 when there is none.
int LastTrackSection(const std::wstring& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // Every name is part of the file's text, so as many characters as the file has bytes hold them.
    const ULONGLONG bytes = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (bytes == 0 || bytes > 8ull * 1024 * 1024)
        return 0; // no hand-over of an album comes near this
    std::vector<wchar_t> names(size_t(bytes) + 2, L'\0');
    const DWORD got = GetPrivateProfileSectionNamesW(names.data(), DWORD(names.size()), file.c_str());
    int last = 0;
    for (DWORD at = 0; at < got && names[at];) {
        const wchar_t* name = &names[at];
        const size_t length = wcslen(name);
        at += DWORD(length) + 1;
        if (length < 7 || _wcsnicmp(name, L"TRACK.", 6) != 0 || name[6] == L'0')
            continue;
        long long n = 0;
        const wchar_t* p = name + 6;
        for (; *p >= L'0' && *p <= L'9' && n <= INT_MAX; ++p)
            n = n * 10 + (*p - L'0');
        if (!*p && n <= INT_MAX && n > last)
            last = int(n);
    }
    return last;
}

} // namespace

BOOL IsHandOverSnapshotPath(const wchar_t* path)
{
    if (!path || !IsPlainFilePath(path))
        return FALSE;
    const size_t length = wcslen(path);
    if (length < 5 || _wcsicmp(path + length - 4, L".png") != 0)
        return FALSE;
    // Absolute only: a relative path would land wherever the program happens to run.
    if (!IsAbsolutePlainFilePath(path))
        return FALSE;
    wchar_t windows[MAX_PATH] = {};
    const UINT windowsChars = GetWindowsDirectoryW(windows, MAX_PATH);
    if (windowsChars == 0 || windowsChars >= MAX_PATH)
        return FALSE;
    for (const std::wstring& folder : {std::wstring(windows), ProgramFolder(), GetDataFolder()}) {
        if (folder.empty())
            continue;
        if (IsPathSameOrBelow(path, folder.c_str()))
            return FALSE;
    }
    return TRUE;
}

std::wstring FindCallerInstallPath(const wchar_t* keyPath)
{
    if (!keyPath || !*keyPath)
        return {};
    HKEY parent = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &parent) != ERROR_SUCCESS)
        return {};
    std::wstring answer;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        DWORD nameChars = 256;
        const LONG rc = RegEnumKeyExW(parent, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA)
            continue; // a name too long for a key is no product version of ours
        if (rc != ERROR_SUCCESS)
            break;
        const std::wstring subkey = std::wstring(keyPath) + L"\\" + name;
        CRegistryKey key;
        if (!key.Open(HKEY_LOCAL_MACHINE, subkey.c_str(), 1))
            continue;
        // A string value that fits, terminated; other types and longer texts are passed over.
        wchar_t folder[kPathChars] = {};
        if (key.QueryString(L"InstallPath", folder, sizeof(folder))) {
            answer = folder;
            break;
        }
    }
    RegCloseKey(parent);
    return answer;
}

BOOL CQuilloryDoc::ReadHandOverFile(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    // The profile functions look for a bare name in the Windows folder: use the full path.
    wchar_t full[MAX_PATH * 4] = {};
    const DWORD fullChars = GetFullPathNameW(path, MAX_PATH * 4, full, nullptr);
    if (fullChars == 0 || fullChars >= MAX_PATH * 4)
        return FALSE;
    const DWORD attributes = GetFileAttributesW(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    // Every key is looked up in the whole file, thousands of times for a long track list: a file
    // far larger than any hand-over (999 full tracks stay below it) would hold the start up for
    // minutes, so it counts as unreadable.
    if (!IsHandOverFileSizeReadable(full))
        return FALSE;
    const std::wstring file = full;
    wchar_t value[kDocTextChars];

    ReadValue(file, L"HEADER", L"Caller", value);
    // The caller names a key below the maker's; a backslash would lead elsewhere in the registry.
    if (value[0] && !wcschr(value, L'\\'))
        m_strCallerFolder = FindCallerInstallPath((std::wstring(kCallerKeyRoot) + value).c_str());

    ReadValue(file, L"GENERAL", L"SnapShotFilePath", value);
    // The file is written and, after a failed print, deleted: only a path fit for that is taken.
    if (value[0] && IsHandOverSnapshotPath(value)) {
        CopyInto(m_szSnapshotPath, kDocTextChars, value);
        m_bSnapshotRequested = TRUE;
    }

    ReadValue(file, L"GENERAL", L"Printout", value);
    if (value[0])
        m_nLabelKind = LookupEnumValue(g_labelKindNames, value, m_nLabelKind);

    ReadValue(file, L"GENERAL", L"Background", value);
    if (value[0])
        CopyInto(m_szBackgroundName, kDocTextChars, value);
    ReadValue(file, L"GENERAL", L"Title", value);
    if (value[0])
        CopyInto(m_szTitle, kDocTextChars, value);
    ReadValue(file, L"GENERAL", L"Author", value);
    if (value[0])
        CopyInto(m_szAuthor, kDocTextChars, value);

    ReadValue(file, L"GENERAL", L"Date", value);
    if (value[0]) {
        CopyInto(m_szDate, kDocTextChars, value);
        SYSTEMTIME date = {};
        if (!ParseDateText(value, &date))
            date = SYSTEMTIME{};
        m_DateParts = date;
    }

    int trackNumber = static_cast<int>(GetPrivateProfileIntW(L"GENERAL", L"TrackNumber", 0, file.c_str()));
    // Tracks past the last section are empty; a huge count must not hold the program up with them.
    if (trackNumber > kMaxHandOverTracks)
        trackNumber = std::min(trackNumber, std::max(LastTrackSection(file), kMaxHandOverTracks));

    ReadValue(file, L"GENERAL", L"Printer", value);
    if (value[0])
        m_nPrinterKind = LookupEnumValue(g_printerKindNames, value, kPaperPrinter);

    m_Tracks.clear();
    for (int n = 1; n <= trackNumber; ++n) {
        wchar_t section[32];
        swprintf(section, 32, L"%ls.%d", L"TRACK", n);
        TrackInfo track = {};
        ReadValue(file, section, L"Name", value);
        CopyInto(track.title, kTrackTextChars, value);
        ReadValue(file, section, L"Artist", value);
        CopyInto(track.artist, kTrackTextChars, value);
        ReadValue(file, section, L"Length", value);
        CopyInto(track.length, kTrackTextChars, value);
        m_Tracks.push_back(track);
    }
    return TRUE;
}
