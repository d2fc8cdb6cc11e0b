/*
 * Gathers what start-up needs from the registry, the program folder and the command line: language
 * choice, feature flags, display mode, libraries and hand-over file. Registry reads go through a
 * small key wrapper, so a missing key or a value of the wrong type leaves the defaults in place.
 * The functions keep no state between calls and report failure by an empty, null or FALSE result.
 * Folder arguments that get a name appended directly must end in a backslash, as the program
 * folder returned here does.
 */
#include "shell/StartupSupport.h"

#include <shlwapi.h>

#include <vector>

const wchar_t kProductKey[] = L"Software\\Vantorel\\Quillory\\2.5";

namespace {

// Owns a registry key opened for reading. A failed open leaves the handle null, and both read
// methods then return false, so IsOpen need not be checked first.
class CKey {
public:
    CKey(HKEY root, const wchar_t* path)
    {
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~CKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    bool IsOpen() const { return m_key != nullptr; }

    bool ReadDword(const wchar_t* name, DWORD* value) const
    {
        // The output is written only for a REG_DWORD of exactly four bytes; otherwise the caller's
        // value stays as it was.
        DWORD type = 0, data = 0, size = sizeof(data);
        if (!m_key || RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
                          ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof(data))
            return false;
        *value = data;
        return true;
    }

    // At most maxChars - 1 characters; a longer value is cut there.
    bool ReadString(const wchar_t* name, std::wstring* value, size_t maxChars) const
    {
        DWORD type = 0, size = 0;
        if (!m_key || RegQueryValueExW(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return false;
        // Registry strings may lack their terminator, so one zeroed element is added and kept out
        // of the size given to the second query. Six bytes of "ENU" give four elements, of which
        // three can be filled.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        if (RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
            ERROR_SUCCESS)
            return false;
        std::wstring text(buffer.data());
        // maxChars must be at least 1, since the subtraction is unsigned.
        if (text.size() > maxChars - 1)
            text.resize(maxChars - 1);
        *value = text;
        return true;
    }

private:
    HKEY m_key = nullptr;
};

} // namespace

// The user's key is read before the machine's. A user key without CurrentLang does not end the
// search, so the machine's key can still supply the language, and its IsSystemDefault then
// replaces the user's.
LanguageChoice ReadLanguageChoice(const wchar_t* keyPath)
{
    LanguageChoice choice;
    bool langRead = false;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        CKey key(root, keyPath);
        if (!key.IsOpen())
            continue;
        DWORD isDefault = 0;
        const bool hasDefault = key.ReadDword(L"IsSystemDefault", &isDefault);
        // A system default of 1 ends the search before any language is read from this key.
        if (hasDefault && isDefault == 1) {
            choice.isSystemDefault = 1;
            break;
        }
        if (hasDefault)
            choice.isSystemDefault = isDefault;
        std::wstring lang;
        if (key.ReadString(L"CurrentLang", &lang, kLexivaneBufferChars)) {
            choice.currentLang = lang;
            langRead = true;
            break;
        }
    }
    choice.userChoice = choice.isSystemDefault == 0;
    // The user has chosen but neither key names a language, so this code stands in.
    if (choice.userChoice && !langRead)
        choice.currentLang = L"ENU";
    return choice;
}

FeatureValues ReadFeatureValues(HKEY root, const wchar_t* keyPath)
{
    FeatureValues values;
    CKey key(root, keyPath);
    if (!key.IsOpen())
        return values;
    // Each row ties a value name to a field of the result, so one loop reads them all and an
    // absent value keeps the field's default.
    const struct {
        const wchar_t* name;
        BOOL* target;
    } kFlags[] = {
        {L"EnableKWFrame", &values.enableKWFrame},       {L"ShowUpgradeBtn", &values.showUpgradeBtn},
        {L"UpgradeBtnDrawBlank", &values.upgradeBtnDrawBlank}, {L"DualLsDriveComboBox", &values.dualLsDriveComboBox},
        {L"AlwaysShowLsBtn", &values.alwaysShowLsBtn},   {L"ShowBbRunTxt", &values.showBbRunTxt},
        {L"UseOEMLogo", &values.useOEMLogo},             {L"ApplyNewMUI", &values.applyNewMUI},
        {L"ShowLfBtn", &values.showLfBtn},
    };
    for (const auto& flag : kFlags) {
        DWORD value = 0;
        if (key.ReadDword(flag.name, &value))
            *flag.target = value != 0;
    }
    std::wstring url;
    if (key.ReadString(L"OEM_URL", &url, 260))
        values.oemUrl = url;
    return values;
}

std::wstring GetProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD len = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut, so no folder is reported.
    if (len == 0 || len >= MAX_PATH)
        return {};
    std::wstring folder(path, len);
    const size_t slash = folder.find_last_of(L"\\/");
    // The slash is kept: "C:\App\run.exe" gives "C:\App\".
    folder.resize(slash == std::wstring::npos ? 0 : slash + 1);
    return folder;
}

BOOL IsPathInsideFolder(const std::wstring& path, const std::wstring& folder)
{
    if (path.empty() || folder.empty())
        return FALSE;
    // Both paths are made absolute first, so ".." is resolved before comparing: "C:\App\..\x.dll"
    // becomes "C:\x.dll" and is outside "C:\App".
    wchar_t fullPath[MAX_PATH] = {}, fullFolder[MAX_PATH] = {};
    const DWORD pathLen = GetFullPathNameW(path.c_str(), MAX_PATH, fullPath, nullptr);
    const DWORD folderLen = GetFullPathNameW(folder.c_str(), MAX_PATH, fullFolder, nullptr);
    if (pathLen == 0 || pathLen >= MAX_PATH || folderLen == 0 || folderLen >= MAX_PATH)
        return FALSE;
    std::wstring base(fullFolder, folderLen);
    // The closing backslash makes the prefix end at a folder boundary; without it "C:\App2\x.dll"
    // would count as inside "C:\App".
    if (base.back() != L'\\')
        base += L'\\';
    const std::wstring full(fullPath, pathLen);
    // The path must be longer than the prefix, so the folder itself is not inside, and the
    // comparison cannot read past the path's end.
    return full.size() > base.size() &&
           CompareStringOrdinal(full.c_str(), static_cast<int>(base.size()), base.c_str(), static_cast<int>(base.size()),
                                TRUE) == CSTR_EQUAL;
}

// The caller gets the module and must keep it loaded for as long as it uses the factory, which
// points into it.
HMODULE LoadLanguageLibrary(const std::wstring& programFolder, GetLexivaneProc* factory)
{
    if (factory)
        *factory = nullptr;
    if (programFolder.empty())
        return nullptr;
    const std::wstring path = programFolder + L"Lexivane\\Lexivane.dll";
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    // This flag makes Windows look for the library's own dependencies in its folder instead of the
    // program's.
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library)
        return nullptr;
    auto proc = reinterpret_cast<GetLexivaneProc>(GetProcAddress(library, "GetLexivane"));
    if (!proc) {
        FreeLibrary(library);
        return nullptr;
    }
    if (factory)
        *factory = proc;
    return library;
}

HMODULE LoadResourceLibrary(const std::wstring& path, const std::wstring& programFolder)
{
    if (!IsPathInsideFolder(path, programFolder))
        return nullptr;
    // The altered search path flag needs an absolute path, so the full form is loaded, not the one
    // passed in.
    wchar_t full[MAX_PATH] = {};
    const DWORD len = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (len == 0 || len >= MAX_PATH)
        return nullptr;
    const DWORD attributes = GetFileAttributesW(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    return LoadLibraryExW(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

LanguageListPaths MakeLanguageListPaths(const std::wstring& programFolder)
{
    LanguageListPaths paths = {};
    const std::wstring base = programFolder + L"Lexivane\\";
    // lstrcpynW cuts a path that is too long for the buffer and still terminates it.
    lstrcpynW(paths.resource, (base + L"MUIResource.xml").c_str(), kLexivaneBufferChars);
    lstrcpynW(paths.reference, (base + L"MUIReference.xml").c_str(), kLexivaneBufferChars);
    lstrcpynW(paths.startMenu, (base + L"MUIStartMenu.xml").c_str(), kLexivaneBufferChars);
    return paths;
}

BOOL IsScreenTooLow(int usableHeight)
{
    return usableHeight < 514;
}

void ChooseDisplayMode(double displayRatio, BOOL hasLargeBitmaps, int* displayMode, double* interfaceScale)
{
    // Both conditions are needed, and the scale is fixed rather than the ratio itself: 1.75 with
    // large bitmaps gives mode 2 and 1.5, without them mode 1 and 1.0.
    const bool large = displayRatio >= 1.5 && hasLargeBitmaps;
    if (displayMode)
        *displayMode = large ? 2 : 1;
    if (interfaceScale)
        *interfaceScale = large ? 1.5 : 1.0;
}

BOOL ParseHandOverSwitch(const wchar_t* param, BOOL isSwitch, const std::wstring& dataFolder,
                         std::wstring* handOver, BOOL* fromBrennick)
{
    // The compared length is capped at the parameter's own, so a lone "I" is refused without
    // reading beyond it. Case does not matter: "i:" matches too.
    if (!isSwitch || !param || CompareStringOrdinal(param, lstrlenW(param) < 2 ? lstrlenW(param) : 2, L"I:", 2, TRUE) !=
                                   CSTR_EQUAL)
        return FALSE;
    const wchar_t* value = param + 2;
    while (*value == L' ' || *value == L'\t')
        ++value;
    // This exact word marks the sender and is passed on as it is, never resolved as a path.
    if (lstrcmpW(value, L"Brennick9") == 0) {
        if (fromBrennick)
            *fromBrennick = TRUE;
        if (handOver)
            *handOver = value;
        return TRUE;
    }
    std::wstring result = value;
    // No separator is added, so dataFolder must end with one.
    if (PathIsRelativeW(value))
        result = dataFolder + value;
    if (handOver)
        *handOver = result;
    return TRUE;
}

std::wstring AbsoluteFromStartFolder(const std::wstring& path, const std::wstring& startFolder)
{
    if (path.empty() || startFolder.empty() || !PathIsRelativeW(path.c_str()))
        return path;
    std::wstring joined = startFolder;
    if (joined.back() != L'\\' && joined.back() != L'/')
        joined += L'\\';
    joined += path;
    wchar_t full[MAX_PATH * 2];
    const DWORD n = GetFullPathNameW(joined.c_str(), MAX_PATH * 2, full, nullptr);
    // The full form also resolves dots: "..\a.x" from "C:\Start" gives "C:\a.x". If that fails or
    // does not fit, the plain joined path is returned.
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(full, n) : joined;
}
