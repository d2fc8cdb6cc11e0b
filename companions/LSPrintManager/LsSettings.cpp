/*
 * Turns an INI file into the settings that the simulated objects run on, and provides the call log
 * and the hold that those settings control. LoadLsSimSettings finds the file, reads the manager
 * section and then one section per drive, with a default for each missing number or code. Nothing
 * is cached, so each load sees the file as it is then. LogLsCall and HoldForEvent work only from
 * the drive record they are given and do nothing when its log or event name is empty.
 */
#include "LsSettings.h"

#include <cwchar>
#include <string>

#include "LsObjects.h"

namespace {

std::wstring SettingsPath()
{
    wchar_t value[MAX_PATH * 2];
    const DWORD n = GetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", value, MAX_PATH * 2);
    // Zero means unset or empty, and a value that does not fit returns the size it needs. In both
    // cases the search goes on beside the library.
    if (n > 0 && n < MAX_PATH * 2)
        return value;
    wchar_t module[MAX_PATH * 2];
    const DWORD m = GetModuleFileNameW(g_lsModule, module, MAX_PATH * 2);
    if (m == 0 || m >= MAX_PATH * 2)
        return std::wstring();
    std::wstring path(module, m);
    const size_t slash = path.find_last_of(L"\\/");
    // Cuts after the last separator and keeps it: "C:\LS\x.dll" becomes "C:\LS\", ready for the
    // file name.
    path.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return path + L"LSPrintManager.ini";
}

std::wstring Text(const std::wstring& file, const wchar_t* section, const wchar_t* key)
{
    wchar_t value[1024] = {};
    // A missing key and an empty value both give empty text, so callers cannot tell them apart.
    // Values longer than 1023 characters are cut.
    GetPrivateProfileStringW(section, key, L"", value, 1024, file.c_str());
    return value;
}

// Decimal or 0x-hexadecimal; a code like 0xC0040231 keeps its bits.
long long Number(const std::wstring& file, const wchar_t* section, const wchar_t* key, long long fallback)
{
    const std::wstring text = Text(file, section, key);
    if (text.empty())
        return fallback;
    wchar_t* end = nullptr;
    // Base 0 lets the prefix choose the radix: "0x10" gives 16 and "10" gives 10, but "010" is
    // octal and gives 8.
    const long long value = std::wcstoll(text.c_str(), &end, 0);
    // If no digit could be read, end stays at the start and the fallback is used.
    return end == text.c_str() ? fallback : value;
}

HRESULT Code(const std::wstring& file, const wchar_t* section, const wchar_t* key, HRESULT fallback = S_OK)
{
    // Parsed in 64 bits and then narrowed: 0xC0040231 would overflow a signed 32-bit parse, but
    // here it ends as the negative HRESULT with the same bits. The fallback goes through unsigned
    // long too, so it returns unchanged.
    return static_cast<HRESULT>(static_cast<unsigned long>(Number(file, section, key, static_cast<unsigned long>(fallback))));
}

} // namespace

LsSimSettings LoadLsSimSettings()
{
    LsSimSettings settings;
    const std::wstring file = SettingsPath();
    // Without a file the defaults stand: no errors and an empty drive list.
    if (file.empty() || GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return settings;
    settings.driveListError = Code(file, L"Manager", L"DriveListError");
    settings.countError = Code(file, L"Manager", L"CountError");
    settings.updateCommand = Text(file, L"Manager", L"UpdateCommand");
    const long long count = Number(file, L"Manager", L"Drives", 0);
    // At most 26 sections are read, Drive0 to Drive25, whatever number the file gives.
    for (long long i = 0; i < count && i < 26; ++i) {
        wchar_t section[32];
        swprintf(section, 32, L"Drive%d", static_cast<int>(i));
        LsSimDrive drive;
        drive.path = Text(file, section, L"Path");
        drive.displayName = Text(file, section, L"DisplayName");
        drive.infoText1 = Text(file, section, L"InfoText1");
        drive.infoText2 = Text(file, section, L"InfoText2");
        drive.validateError = Code(file, section, L"ValidateError");
        drive.beginAccessError = Code(file, section, L"BeginAccessError");
        drive.mediaError = Code(file, section, L"MediaError");
        drive.openJobError = Code(file, section, L"OpenJobError");
        // Unlike the other codes, this one defaults to a failure, so a job offers its options only
        // when the file asks for it.
        drive.optionsError = Code(file, section, L"OptionsError", E_NOINTERFACE);
        drive.printError = Code(file, section, L"PrintError");
        drive.failAtPercent = static_cast<int>(Number(file, section, L"FailAtPercent", -1));
        drive.previewError = Code(file, section, L"PreviewError");
        drive.discPresent = static_cast<LONG>(Number(file, section, L"DiscPresent", 1));
        drive.labelSideDown = static_cast<LONG>(Number(file, section, L"LabelSideDown", 1));
        drive.number = static_cast<LONG>(Number(file, section, L"Number", 0));
        drive.readyAfter = static_cast<int>(Number(file, section, L"ReadyAfter", 0));
        drive.steps = static_cast<int>(Number(file, section, L"Steps", 10));
        // Zero or negative values are raised to 1, so a stage has at least one step.
        if (drive.steps < 1)
            drive.steps = 1;
        drive.stepDelayMs = static_cast<int>(Number(file, section, L"StepDelay", 0));
        drive.timeEstimate = static_cast<LONG>(Number(file, section, L"TimeEstimate", -1));
        drive.burnFolder = Text(file, section, L"BurnFolder");
        drive.mediaDelayMs = static_cast<int>(Number(file, section, L"MediaDelay", 0));
        drive.callLog = Text(file, section, L"CallLog");
        drive.holdAtStep = static_cast<int>(Number(file, section, L"HoldAtStep", -1));
        drive.holdMediaCheck = Number(file, section, L"HoldMediaCheck", 0) != 0;
        drive.holdEvent = Text(file, section, L"HoldEvent");
        settings.drives.push_back(drive);
    }
    return settings;
}

void LogLsCall(const LsSimDrive& drive, const std::wstring& text)
{
    if (drive.callLog.empty())
        return;
    // The first character of the path is the drive letter, so "E:\" gives lines such as "E
    // OpenJob"; a drive without a path shows as "?".
    std::wstring line(1, drive.path.empty() ? L'?' : drive.path[0]);
    line += L' ';
    line += text;
    line += L"\r\n";
    // The first conversion only measures. The length is passed explicitly, so no terminator is
    // counted and none reaches the log.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), &utf8[0], bytes, nullptr, nullptr);
    // Calls come from several threads: each line is one appending write.
    HANDLE file = CreateFileW(drive.callLog.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A log that cannot be opened is ignored, so the simulated call goes on as usual.
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD done = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &done, nullptr);
    CloseHandle(file);
}

void HoldForEvent(const LsSimDrive& drive)
{
    // The event is opened, never created. If the name is empty or nobody has created the event
    // yet, the call continues without waiting.
    HANDLE event = drive.holdEvent.empty() ? nullptr : OpenEventW(SYNCHRONIZE, FALSE, drive.holdEvent.c_str());
    if (!event)
        return;
    // Gives up after 120000 ms, which is two minutes, and continues as if the event had been set.
    WaitForSingleObject(event, 120000);
    CloseHandle(event);
}
