/*
 * Builds a ZarnSettings value from INI text through the Windows private-profile functions.
 * ReadZarnSettings picks the file, reads the general section, then walks the section names and
 * adds one drive for each usable section. The small readers all go through ReadText and turn
 * unusable text into a default, so a bad entry does not stop the reading. AddLightScribeDrives
 * runs last on both paths, because it adds just the letters that are not yet taken.
 */
#include "ZarnSettings.h"

#include <cwchar>
#include <cwctype>

namespace {

// A missing key, a missing section and an empty value all come back as empty text, which the other
// readers take as "not set". Text beyond 1023 characters is cut.
std::wstring ReadText(const std::wstring& file, const wchar_t* section, const wchar_t* key)
{
    wchar_t buffer[1024] = {};
    GetPrivateProfileStringW(section, key, L"", buffer, 1024, file.c_str());
    return buffer;
}

// A result code written in hexadecimal ("0x80004005") or decimal; anything else is no failure.
HRESULT ReadCode(const std::wstring& file, const wchar_t* section, const wchar_t* key)
{
    const std::wstring text = ReadText(file, section, key);
    if (text.empty())
        return S_OK;
    wchar_t* end = nullptr;
    // Base 0 lets the prefix choose the notation, so a leading 0 without x means octal. The
    // unsigned conversion is needed because failure codes lie above the signed range. A negative
    // decimal wraps to the same bits: "-2147467259" gives 0x80004005.
    const unsigned long value = wcstoul(text.c_str(), &end, 0);
    return (end && *end == L'\0') ? static_cast<HRESULT>(value) : S_OK;
}

// A value outside low to high is replaced by the fallback, not moved to the nearest limit:
// BurnMilliseconds=700000 gives 2000, not 600000. Trailing characters, even a unit such as
// "500ms", also give the fallback.
long ReadNumber(const std::wstring& file, const wchar_t* section, const wchar_t* key, long fallback, long low,
                long high)
{
    const std::wstring text = ReadText(file, section, key);
    if (text.empty())
        return fallback;
    wchar_t* end = nullptr;
    const long value = wcstol(text.c_str(), &end, 0);
    if (!end || *end != L'\0' || value < low || value > high)
        return fallback;
    return value;
}

double ReadDouble(const std::wstring& file, const wchar_t* section, const wchar_t* key, double fallback)
{
    const std::wstring text = ReadText(file, section, key);
    if (text.empty())
        return fallback;
    wchar_t* end = nullptr;
    // wcstod accepts "nan", which is the one value unequal to itself; the comparison below turns
    // it into the fallback. Infinity passes, so callers need their own range checks.
    const double value = wcstod(text.c_str(), &end);
    return (end && *end == L'\0' && value == value) ? value : fallback;
}

// 8-bit text of the ANSI code page, cut to the room the drive information block gives it.
std::string ReadAnsi(const std::wstring& file, const wchar_t* section, const wchar_t* key, size_t room)
{
    const std::wstring text = ReadText(file, section, key);
    std::string out;
    for (wchar_t c : text) {
        // Converting one character at a time keeps a multi-byte character whole. With room for 4
        // bytes and 3 already used, a two-byte character ends the text at 3 bytes instead of
        // leaving half of itself behind.
        char bytes[8];
        BOOL lossy = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof(bytes), nullptr, &lossy);
        if (n <= 0 || out.size() + n > room)
            break;
        out.append(bytes, n);
    }
    return out;
}

std::vector<double> ReadSpeeds(const std::wstring& file, const wchar_t* section)
{
    std::vector<double> speeds;
    const std::wstring text = ReadText(file, section, L"Speeds");
    const wchar_t* p = text.c_str();
    // Each turn consumes one entry and its comma, so the loop always advances. "1200,abc,1600"
    // gives 1200 and 1600, and "1200x" still counts as 1200 because the rest of the entry is
    // skipped. At most 32 speeds are kept.
    while (*p && speeds.size() < 32) {
        wchar_t* end = nullptr;
        const double value = wcstod(p, &end);
        if (end == p) {
            // Not a number: skip to the next entry.
            while (*p && *p != L',')
                ++p;
        } else {
            if (value > 0.0 && value < 100000.0)
                speeds.push_back(value);
            p = end;
            while (*p && *p != L',')
                ++p;
        }
        if (*p == L',')
            ++p;
    }
    // The list is never returned empty; without a usable entry it holds the single speed 800.
    if (speeds.empty())
        speeds = {800.0};
    return speeds;
}

// The file the variable names, else the file of that name beside the library.
std::wstring SettingsPath(HMODULE module, const wchar_t* variable, const wchar_t* fileName)
{
    wchar_t path[MAX_PATH * 2] = {};
    // The call returns 0 for an unset variable and the needed size when the buffer is too small,
    // so both cases fall through to the library's folder. A path that fits is used as it stands,
    // even if no such file exists.
    const DWORD n = GetEnvironmentVariableW(variable, path, MAX_PATH * 2);
    if (n > 0 && n < MAX_PATH * 2)
        return path;
    // A length of MAX_PATH means the module path was cut. The empty result then makes IsFile
    // report that there is no file.
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return L"";
    std::wstring result = path;
    const size_t slash = result.find_last_of(L"\\/");
    result.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return result + fileName;
}

bool IsFile(const std::wstring& file)
{
    const DWORD attributes = file.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HasDrive(const ZarnSettings& settings, char letter)
{
    for (const auto& drive : settings.drives)
        if (drive->letter == letter)
            return true;
    return false;
}

// The real driver lists every disc drive of the machine, LightScribe burners among them. The
// simulated machine's other drives are those of the simulated LightScribe print manager: each
// one these settings do not name is listed as a plain drive that burns no LabelFlash labels.
void AddLightScribeDrives(HMODULE module, ZarnSettings& settings)
{
    const std::wstring file = SettingsPath(module, L"LSPRINTMANAGER_SETTINGS", L"LSPrintManager.ini");
    if (!IsFile(file))
        return;
    // A count above 26 falls back to 0, so it lists no drives at all rather than the first 26.
    const long count = ReadNumber(file, L"Manager", L"Drives", 0, 0, 26);
    for (long i = 0; i < count && settings.drives.size() < kZarnMaxDrives; ++i) {
        const std::wstring section = L"Drive" + std::to_wstring(i);
        const std::wstring path = ReadText(file, section.c_str(), L"Path");
        // iswalpha also accepts letters outside ASCII. The upper bound leaves only A to Z in
        // either case, which fit the char that holds the letter.
        if (path.empty() || !iswalpha(path[0]) || path[0] > L'z')
            continue;
        const char letter = static_cast<char>(towupper(path[0]));
        if (HasDrive(settings, letter))
            continue;
        auto drive = std::make_shared<ZarnDriveSettings>();
        drive->letter = letter;
        drive->product = ReadAnsi(file, section.c_str(), L"DisplayName", 16);
        drive->capability = 0;
        drive->media = 0;
        drive->speeds = {800.0};
        settings.drives.push_back(drive);
    }
}

} // namespace

ZarnSettings ReadZarnSettings(HMODULE module)
{
    ZarnSettings settings;
    const std::wstring file = SettingsPath(module, L"ZARN_SETTINGS", L"Zarn.ini");
    if (!IsFile(file)) {
        // Without its own settings file the simulator still lists the print manager's drives; the
        // other settings keep their defaults.
        AddLightScribeDrives(module, settings);
        return settings;
    }

    const wchar_t* general = L"Zarn";
    settings.failDevice = ReadCode(file, general, L"FailDevice");
    settings.failInitialize = ReadCode(file, general, L"FailInitialize");
    settings.failCount = ReadCode(file, general, L"FailCount");
    settings.failInterface = ReadCode(file, general, L"FailInterface");
    settings.burnMilliseconds = static_cast<DWORD>(ReadNumber(file, general, L"BurnMilliseconds", 2000, 0, 600000));
    std::wstring folder = ReadText(file, general, L"BurnFolder");
    // A drive letter with a colon or a leading double backslash counts as absolute. With the
    // settings in C:\sim\Zarn.ini, "out" becomes "C:\sim\out\". The closing backslash is added so
    // that a file name can be appended directly.
    if (!folder.empty()) {
        // A relative folder lies beside the settings file.
        const bool absolute = folder.size() > 1 && (folder[1] == L':' || (folder[0] == L'\\' && folder[1] == L'\\'));
        if (!absolute) {
            const size_t slash = file.find_last_of(L"\\/");
            folder = (slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1)) + folder;
        }
        if (folder.back() != L'\\')
            folder += L'\\';
        settings.burnFolder = folder;
    }

    // Every section whose name begins with "Drive" is one drive, in the order of the file.
    std::vector<wchar_t> names(32768);
    // The names arrive one after another, each ended by a null, with an extra null after the last.
    // The loop steps over a name and its null, and stops at an empty name or at the returned
    // length.
    const DWORD length = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), file.c_str());
    for (const wchar_t* name = names.data(); length && *name && name < names.data() + length;
         name += wcslen(name) + 1) {
        if (_wcsnicmp(name, L"Drive", 5) != 0 || settings.drives.size() >= kZarnMaxDrives)
            continue;
        const std::wstring letterText = ReadText(file, name, L"Letter");
        // The value must be the bare letter: "e" is stored as 'E', while "E:" causes the whole
        // section to be skipped.
        if (letterText.size() != 1 || !iswalpha(letterText[0]) || letterText[0] > L'z')
            continue;
        auto drive = std::make_shared<ZarnDriveSettings>();
        drive->letter = static_cast<char>(towupper(letterText[0]));
        // The first section with a given letter wins. Checking before the push keeps letters
        // unique in the list.
        if (HasDrive(settings, drive->letter))
            continue;
        drive->vendor = ReadAnsi(file, name, L"Vendor", 8);
        drive->product = ReadAnsi(file, name, L"Product", 16);
        drive->revision = ReadAnsi(file, name, L"Revision", 4);
        drive->capability = static_cast<ULONG>(ReadNumber(file, name, L"LabelFlash", 1, 0, 0x7FFFFFFF));
        drive->speeds = ReadSpeeds(file, name);
        const double inner = ReadDouble(file, name, L"InnerRadius", 24.0);
        const double outer = ReadDouble(file, name, L"OuterRadius", 58.0);
        // The two radii are accepted or refused as a pair. InnerRadius=60 with no OuterRadius is
        // tested against 58 and fails, so the drive keeps 24 and 58.
        if (inner > 0.0 && inner < outer && outer <= 70.0) {
            drive->innerRadius = inner;
            drive->outerRadius = outer;
        }
        drive->media = static_cast<int>(ReadNumber(file, name, L"Media", 1, 0, 2));
        drive->status = static_cast<ULONG>(ReadNumber(file, name, L"Status", 0, 0, 0x7FFFFFFF));
        drive->mediaValue = static_cast<ULONG>(ReadNumber(file, name, L"MediaValue", 0, 0, 0x7FFFFFFF));
        drive->failObject = ReadCode(file, name, L"FailObject");
        drive->failInfo = ReadCode(file, name, L"FailInfo");
        drive->failStatus = ReadCode(file, name, L"FailStatus");
        drive->failMediaValue = ReadCode(file, name, L"FailMediaValue");
        drive->failAttach = ReadCode(file, name, L"FailAttach");
        drive->failCapability = ReadCode(file, name, L"FailCapability");
        drive->failSession = ReadCode(file, name, L"FailSession");
        drive->failSpeeds = ReadCode(file, name, L"FailSpeeds");
        drive->failRange = ReadCode(file, name, L"FailRange");
        drive->failStart = ReadCode(file, name, L"FailStart");
        drive->failResult = ReadCode(file, name, L"FailResult");
        drive->failAtPercent = static_cast<int>(ReadNumber(file, name, L"FailAtPercent", 100, 0, 100));
        settings.drives.push_back(drive);
    }
    // Added after the file's own drives so that a letter configured above takes precedence over
    // the print manager's entry.
    AddLightScribeDrives(module, settings);
    return settings;
}
