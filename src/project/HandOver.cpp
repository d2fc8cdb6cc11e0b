// The hand-over file: an INI file with which a burning application pre-fills a new job.
#include "project/QuilloryDoc.h"

#include <cwchar>
#include <cwctype>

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

bool IsSameOrInside(const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty() || path.size() < folder.size() || _wcsnicmp(path.c_str(), folder.c_str(), folder.size()) != 0)
        return false;
    return path.size() == folder.size() || path[folder.size()] == L'\\' || folder.back() == L'\\';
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

} // namespace

BOOL IsHandOverSnapshotPath(const wchar_t* path)
{
    if (!path || !IsPlainFilePath(path))
        return FALSE;
    const size_t length = wcslen(path);
    if (length < 5 || _wcsicmp(path + length - 4, L".png") != 0)
        return FALSE;
    // Absolute only: a relative path would land wherever the program happens to run.
    const auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    const std::wstring text = path;
    const size_t root = text.compare(0, 4, L"\\\\?\\") == 0 ? 4 : 0;
    const bool drive = text.size() > root + 2 && iswalpha(text[root]) && text[root + 1] == L':' && slash(text[root + 2]);
    const bool share = slash(text[0]) && slash(text[1]);
    if (!drive && !share)
        return FALSE;
    const std::wstring target = ComparablePath(text);
    if (target.empty())
        return FALSE;
    wchar_t windows[MAX_PATH] = {};
    const UINT windowsChars = GetWindowsDirectoryW(windows, MAX_PATH);
    if (windowsChars == 0 || windowsChars >= MAX_PATH)
        return FALSE;
    for (const std::wstring& folder : {std::wstring(windows), ProgramFolder(), GetDataFolder()}) {
        if (folder.empty())
            continue;
        if (IsSameOrInside(target, ComparablePath(folder)))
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
    // An album never has more; a huge count must not hold the program up.
    if (trackNumber > kMaxHandOverTracks)
        trackNumber = kMaxHandOverTracks;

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
