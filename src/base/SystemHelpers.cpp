/*
 * Collects the thin layer between the program and Windows: registry access, folders and paths,
 * message boxes with their own formatter, version queries, and small screen, bitmap and text
 * helpers. Text leaves through CopyText wherever a caller passes a fixed buffer, so it arrives
 * whole or the call fails. The data folder, the resource module and the message box owner and
 * caption are plain globals without a lock, set by their setters and read by later calls. Message
 * boxes run from a resource string through FormatMessageText and FormatArgument to MessageBoxW,
 * with GetModalOwner choosing the parent.
 */
#include "base/SystemHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// Either empty or ending in a backslash, so a file name can be appended directly; SetDataFolder
// keeps it so.
wchar_t g_dataFolder[kPathChars] = {};
HMODULE g_resourceModule = nullptr;
HWND g_messageOwner = nullptr;
std::wstring g_messageCaption = L"Quillory";

// Copies a whole text or fails; an empty buffer on failure so no stale text is used.
BOOL CopyText(wchar_t* buffer, size_t size, const wchar_t* text, size_t length)
{
    if (!buffer || size == 0)
        return FALSE;
    // The length leaves out the terminator: a buffer of 5 takes "abcd", while "abcde" fails.
    if (length >= size) {
        buffer[0] = L'\0';
        return FALSE;
    }
    wmemcpy(buffer, text, length);
    buffer[length] = L'\0';
    return TRUE;
}

BOOL CopyText(wchar_t* buffer, size_t size, const std::wstring& text)
{
    return CopyText(buffer, size, text.c_str(), text.size());
}

// A string value of an open key: REG_SZ or REG_EXPAND_SZ only, terminated, and whole.
LONG ReadStringValue(HKEY key, const wchar_t* name, wchar_t* buffer, DWORD byteSize)
{
    const DWORD chars = byteSize / sizeof(wchar_t);
    if (chars == 0)
        return ERROR_INSUFFICIENT_BUFFER;
    buffer[0] = L'\0';
    DWORD type = 0;
    // An odd byte count is rounded down to whole characters, so the registry call cannot fill half
    // a character at the end.
    DWORD size = chars * sizeof(wchar_t);
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (rc == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ)
        rc = ERROR_INVALID_DATATYPE;
    if (rc != ERROR_SUCCESS) {
        buffer[0] = L'\0';
        return rc;
    }
    // The stored data need not carry its terminator; there must be room for one.
    DWORD length = size / sizeof(wchar_t);
    // With or without a stored terminator, length ends up as the count of real characters. "ab"
    // stored as 4 bytes stays 2, and stored as 6 bytes it drops from 3 to 2; both need a buffer of
    // 3 characters.
    if (length > 0 && buffer[length - 1] == L'\0')
        --length;
    if (length >= chars) {
        buffer[0] = L'\0';
        return ERROR_MORE_DATA;
    }
    buffer[length] = L'\0';
    return ERROR_SUCCESS;
}

OSVERSIONINFOEXW QueryVersion()
{
    // If the call below fails, the zeroed platform id stays, and the version tests built on this
    // answer FALSE.
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    // GetVersionEx is deprecated but still the call that Wine's "Version" setting answers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
#pragma GCC diagnostic pop
    return info;
}

} // namespace

// ---- Registry ----

CRegistryKey::~CRegistryKey()
{
    Close();
}

BOOL CRegistryKey::Open(HKEY root, const wchar_t* subkey, int mode)
{
    Close();
    HKEY key = nullptr;
    // Mode 1 opens for reading; any other value asks for full access, which fails on keys the user
    // may not change.
    m_lastError = RegOpenKeyExW(root, subkey, 0, mode == 1 ? KEY_READ : KEY_ALL_ACCESS, &key);
    if (m_lastError != ERROR_SUCCESS)
        return FALSE;
    m_key = key;
    return TRUE;
}

BOOL CRegistryKey::Close()
{
    if (!m_key)
        return FALSE;
    const LONG rc = RegCloseKey(m_key);
    m_key = nullptr;
    return rc == ERROR_SUCCESS;
}

// The value is written only on success, so a caller can put its default there beforehand.
BOOL CRegistryKey::QueryDword(const wchar_t* name, DWORD* value, LONG* error)
{
    BOOL ok = FALSE;
    if (m_key && value) {
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof(data);
        m_lastError = RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
        // Another type (a text, a short binary) would hand out whatever bytes it holds.
        if (m_lastError == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof(data)))
            m_lastError = ERROR_INVALID_DATATYPE;
        ok = m_lastError == ERROR_SUCCESS;
        if (ok)
            *value = data;
    }
    if (error)
        *error = m_lastError;
    return ok;
}

// The size is in bytes, not characters. ReadStringValue empties the buffer on failure, so a
// default cannot be preset here as it can with QueryDword.
BOOL CRegistryKey::QueryString(const wchar_t* name, wchar_t* buffer, DWORD byteSize, LONG* error)
{
    if (!m_key || !buffer) {
        if (error)
            *error = m_lastError;
        return FALSE;
    }
    m_lastError = ReadStringValue(m_key, name, buffer, byteSize);
    if (error)
        *error = m_lastError;
    return m_lastError == ERROR_SUCCESS;
}

BOOL CRegistryKey::SetDword(const wchar_t* name, DWORD value, LONG* error)
{
    BOOL ok = FALSE;
    if (m_key) {
        m_lastError = RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        ok = m_lastError == ERROR_SUCCESS;
    }
    if (error)
        *error = m_lastError;
    return ok;
}

BOOL CRegistryKey::SetString(const wchar_t* name, const wchar_t* text, LONG* error)
{
    BOOL ok = FALSE;
    if (m_key && text) {
        // The registry expects the terminator in the byte count: "abc" is stored as 8 bytes.
        const DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
        m_lastError = RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
        ok = m_lastError == ERROR_SUCCESS;
    }
    if (error)
        *error = m_lastError;
    return ok;
}

BOOL CreateRegistryKey(HKEY root, const wchar_t* subkey, const wchar_t* keyClass)
{
    HKEY key = nullptr;
    // An existing key is simply opened, so the result is TRUE for it too. The handle is closed at
    // once, since only the key's existence matters here.
    const LONG rc = RegCreateKeyExW(root, subkey, 0, const_cast<wchar_t*>(keyClass), REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(key);
    return TRUE;
}

CRegistryValue::CRegistryValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, BOOL writeThrough)
    : m_writeThrough(writeThrough), m_root(root)
{
    m_data[0] = L'\0';
    // A cut key path or value name would read another value.
    const BOOL pathOk = CopyText(m_keyPath, 512, keyPath ? keyPath : L"", keyPath ? wcslen(keyPath) : 0);
    const BOOL nameOk = CopyText(m_valueName, 128, valueName ? valueName : L"", valueName ? wcslen(valueName) : 0);
    // Read refuses when either text did not fit; the limits of 512 and 128 characters include the
    // terminator.
    m_valid = pathOk && nameOk;
}

BOOL CRegistryValue::ReadFrom(HKEY root)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, m_keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return FALSE;
    const LONG rc = ReadStringValue(key, m_valueName, m_data, sizeof(m_data));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL CRegistryValue::Read()
{
    m_data[0] = L'\0';
    if (!m_valid)
        return FALSE;
    // The value under the chosen root wins; the local machine's is the fallback when it is
    // missing, too long or of another type. A failed first try leaves m_data empty, so nothing of
    // it mixes with the second.
    if (ReadFrom(m_root))
        return TRUE;
    return ReadFrom(HKEY_LOCAL_MACHINE);
}

// ---- Folders and paths ----

BOOL SetDataFolder(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    std::wstring folder = path;
    if (folder.back() != L'\\')
        folder += L'\\';
    // CopyText empties its target on failure, so the text is first copied here; copying straight
    // into g_dataFolder would lose the old folder.
    wchar_t copy[kPathChars];
    if (!CopyText(copy, kPathChars, folder))
        return FALSE; // the folder stays as it was
    wmemcpy(g_dataFolder, copy, kPathChars);
    return TRUE;
}

BOOL GetDataFolder(wchar_t* buffer, size_t size)
{
    // Before any SetDataFolder this succeeds with an empty text.
    return CopyText(buffer, size, g_dataFolder, wcslen(g_dataFolder));
}

std::wstring GetDataFolder()
{
    return g_dataFolder;
}

std::wstring GetModuleFolder(HMODULE module)
{
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        // A result equal to the buffer size means the name was cut. The buffer then doubles from
        // 260 up to 33280 characters, and if even that is too small, the function gives up.
        const DWORD n = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0)
            return std::wstring();
        if (n < name.size())
            break;
        if (name.size() >= 32768)
            return std::wstring();
        name.resize(name.size() * 2);
    }
    std::wstring path = name.data();
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    // The backslash is dropped with the file name and then added again, so a "/" separator also
    // ends up as a backslash.
    path.resize(slash);
    return path + L'\\';
}

BOOL GetModuleFolder(HMODULE module, wchar_t* buffer, size_t size)
{
    const std::wstring folder = GetModuleFolder(module);
    if (folder.empty()) {
        if (buffer && size)
            buffer[0] = L'\0';
        return FALSE;
    }
    return CopyText(buffer, size, folder);
}

BOOL GetSkinImagePath(const wchar_t* path, BOOL highDpi, wchar_t* buffer, size_t size)
{
    if (!path || !buffer)
        return FALSE;
    std::wstring result = path;
    if (highDpi) {
        static const wchar_t kSkin[] = L"Skin\\";
        static const wchar_t kHighDpi[] = L"HighDPI\\";
        // Only a folder named Skin: "MySkin\" in the program folder's path is not the skin folder.
        size_t pos = 0;
        // Every folder named exactly "Skin" gets "HighDPI\" behind it; the search is
        // case-sensitive. In "C:\MySkin\Skin\a.png" the match at 5 follows a "y" and is skipped,
        // while the one at 10 follows a backslash, giving "C:\MySkin\Skin\HighDPI\a.png". pos
        // moves past the inserted text, so the loop always advances.
        while ((pos = result.find(kSkin, pos)) != std::wstring::npos) {
            const size_t after = pos + wcslen(kSkin);
            if (pos == 0 || result[pos - 1] == L'\\' || result[pos - 1] == L'/') {
                result.insert(after, kHighDpi);
                pos = after + wcslen(kHighDpi);
            } else {
                pos = after;
            }
        }
    }
    return CopyText(buffer, size, result);
}

// On success an empty file with the returned name exists in the temporary folder; the caller
// writes to it and has to delete it.
BOOL MakeRandomTempFileName(const wchar_t* prefix, const wchar_t* suffix, wchar_t* buffer, size_t size)
{
    if (!prefix || !buffer)
        return FALSE;
    if (size)
        buffer[0] = L'\0';
    wchar_t temp[kPathChars + 1];
    const DWORD n = GetTempPathW(kPathChars, temp);
    if (n == 0 || n >= kPathChars)
        return FALSE;
    std::wstring folder = temp;
    if (folder.back() != L'\\')
        folder += L'\\';
    static bool seeded = false;
    // Seeded once per process from the clock in seconds. Two processes started in the same second
    // may draw the same names, which CREATE_NEW settles by sending one of them to its next
    // attempt.
    if (!seeded) {
        srand(static_cast<unsigned>(time(nullptr)));
        seeded = true;
    }
    static const wchar_t kChars[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // At most three characters of the prefix are used.
    const std::wstring start = folder + std::wstring(prefix).substr(0, 3);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = start;
        for (int i = 0; i < 5; ++i) {
            const int r = rand() & 0x7FFF;
            // Maps 0..32767 to an index of 0..35: 0 gives "0", 16384 gives index 17 ("H"), and
            // only 32767 reaches "Z". The product is at most 1146845, well within an int.
            name += kChars[r * 35 / 32767];
        }
        if (suffix)
            name += suffix;
        // Checked before the file is made, so a buffer that is too small leaves no stray file
        // behind.
        if (name.size() >= size)
            return FALSE;
        // Made here and now, so nobody can take the name between the choice and its use.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return CopyText(buffer, size, name);
        }
        const DWORD error = GetLastError();
        // Access denied is retried because a folder with the chosen name gives that error too.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
            return FALSE; // the folder cannot take files at all
    }
    return FALSE;
}

// Returns 0 when a file can be created and 1 when not, so the result must not be read as a BOOL.
// The path may name a folder or a file; for a file the test is about its folder, and an existing
// file itself is not opened.
int IsFolderWritable(const wchar_t* path)
{
    if (!path || !*path)
        return 1;
    std::wstring base; // the probe name without its extension
    std::wstring ext;
    std::wstring first;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        base = path;
        if (base.back() != L'\\' && base.back() != L'/')
            base += L'\\';
        base += L"test";
        first = base;
        ext = L".tmp";
    } else {
        first = path;
        const size_t slash = first.find_last_of(L"\\/");
        const size_t dot = first.find_last_of(L'.');
        // A dot counts only after the last separator: "C:\a\song.qyt" gives the base "C:\a\song",
        // while "C:\a.b\song" stays whole, because its dot belongs to the folder.
        base = (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) ? first.substr(0, dot) : first;
        ext = L".tmp";
    }
    // CREATE_NEW never touches a file that is already there; the probe is removed by its own
    // handle, so only what was made here goes away.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For a folder the names tried are "test", "test.tmp" and then names like "test1234_2.tmp"
        // with the process id and the attempt number. For a file path the first try is the path
        // itself.
        std::wstring probe = first;
        if (attempt == 1)
            probe = base + ext;
        else if (attempt > 1)
            probe = base + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(attempt) + ext;
        HANDLE file = CreateFileW(probe.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return 0;
        }
        const DWORD error = GetLastError();
        // A name already in use says nothing about the folder, so the next name is tried; any
        // other error settles the answer.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return 1;
    }
    return 1;
}

// ---- Message boxes ----

namespace {

// One parsed "%" specification. A width or precision of -1 means it was not given, which differs
// from a precision of 0.
struct Conversion {
    bool left = false, plus = false, space = false, zero = false, alt = false;
    int width = -1;
    int precision = -1;
    wchar_t conversion = 0;
};

// Fills up to the width and never cuts a longer body. Left alignment wins over zeros, and zeros go
// behind the first signLength characters: "-42" with width 6 and signLength 1 becomes "-00042".
std::wstring Pad(std::wstring body, const Conversion& conv, size_t signLength = 0)
{
    if (conv.width < 0 || body.size() >= static_cast<size_t>(conv.width))
        return body;
    const size_t fill = conv.width - body.size();
    if (conv.left)
        return body + std::wstring(fill, L' ');
    if (conv.zero)
        return body.insert(signLength, fill, L'0');
    return std::wstring(fill, L' ') + body;
}

std::wstring FormatInteger(const MessageArg& arg, Conversion conv)
{
    const wchar_t c = conv.conversion;
    const bool isSigned = c == L'd' || c == L'i';
    bool negative = false;
    unsigned long long magnitude = 0;
    if (isSigned) {
        long long v = arg.kind == MessageArg::kNumber ? arg.number : static_cast<long long>(arg.unumber);
        // An argument that is not wide is cut to 32 bits as an int, so the unsigned value
        // 4294967295 shows as -1 under %d.
        if (!arg.wide)
            v = static_cast<int>(v);
        negative = v < 0;
        // Negating in unsigned arithmetic also works for the smallest long long, whose positive
        // counterpart does not fit the signed type.
        magnitude = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    } else {
        magnitude = arg.kind == MessageArg::kNumber ? static_cast<unsigned long long>(arg.number) : arg.unumber;
        // Without the mask, a 32-bit -1 under %x would show sixteen "f" digits instead of eight.
        if (!arg.wide)
            magnitude &= 0xFFFFFFFFull;
    }
    const unsigned base = (c == L'x' || c == L'X' || c == L'p') ? 16 : c == L'o' ? 8 : 10;
    const wchar_t* digits = c == L'x' ? L"0123456789abcdef" : L"0123456789ABCDEF";
    std::wstring text;
    // Takes digits from the lowest up and puts each in front. Zero yields no digits: it becomes
    // "0" below, except with precision 0, where it stays empty as in printf.
    for (unsigned long long m = magnitude; m; m /= base)
        text.insert(text.begin(), digits[m % base]);
    if (conv.precision >= 0) {
        if (text.size() < static_cast<size_t>(conv.precision))
            text.insert(0, conv.precision - text.size(), L'0');
        // As in printf, a given precision switches off zero filling to the width.
        conv.zero = false;
    } else if (text.empty()) {
        text = L"0";
    }
    std::wstring sign;
    if (negative)
        sign = L"-";
    else if (isSigned && conv.plus)
        sign = L"+";
    else if (isSigned && conv.space)
        sign = L" ";
    // The prefix counts as part of the sign, so zeros land behind it: 255 under %#08x gives
    // "0x0000ff".
    if (conv.alt && magnitude != 0 && base == 16)
        sign += c == L'x' ? L"0x" : L"0X";
    if (conv.alt && base == 8 && (text.empty() || text[0] != L'0'))
        text.insert(0, 1, L'0');
    return Pad(sign + text, conv, sign.size());
}

std::wstring FormatReal(double value, const Conversion& conv)
{
    char format[32];
    // Builds a narrow printf format whose precision is always passed through "*". The width is
    // left out because Pad applies it afterwards: 3.14159 under %8.2f becomes "3.14" and then gets
    // four leading blanks.
    snprintf(format, sizeof(format), "%%%s%s%s%s%s.*%c", conv.left ? "-" : "", conv.plus ? "+" : "",
             conv.space ? " " : "", conv.zero ? "0" : "", conv.alt ? "#" : "", static_cast<char>(conv.conversion));
    char text[512];
    // With precision capped at 100, even the largest double under %f (309 digits, sign, point and
    // decimals, 411 characters) fits the 512 bytes.
    const int n = snprintf(text, sizeof(text), format, conv.precision < 0 ? 6 : std::min(conv.precision, 100), value);
    if (n < 0)
        return std::wstring();
    std::wstring result(text, text + std::min<size_t>(n, sizeof(text) - 1));
    return Pad(result, Conversion{conv.left, false, false, false, false, conv.width, -1, 0});
}

// The argument's own kind decides how it is read; the letter in the format only chooses the
// presentation. A mismatch between the two therefore prints something sensible: the number 5 under
// %s gives "5", and 1.5 under %d gives "1.5".
std::wstring FormatArgument(const MessageArg& arg, const Conversion& conv)
{
    const wchar_t c = conv.conversion;
    if (c == L's' || c == L'S') {
        if (arg.kind == MessageArg::kText) {
            std::wstring text = arg.text;
            // For text the precision is a maximum length: "%.3s" shows "Quill" as "Qui".
            if (conv.precision >= 0 && text.size() > static_cast<size_t>(conv.precision))
                text.resize(conv.precision);
            Conversion pad = conv;
            pad.zero = false;
            return Pad(text, pad);
        }
        Conversion asNumber = conv;
        asNumber.conversion = arg.kind == MessageArg::kUnsigned ? L'u' : L'd';
        if (arg.kind == MessageArg::kReal) {
            asNumber.conversion = L'g';
            return FormatReal(arg.real, asNumber);
        }
        return FormatInteger(arg, asNumber);
    }
    if (arg.kind == MessageArg::kText) {
        // A text passed for a number is shown as the text, never read as a number.
        Conversion pad = conv;
        pad.zero = false;
        return Pad(arg.text, pad);
    }
    if (c == L'c' || c == L'C') {
        const wchar_t ch = static_cast<wchar_t>(arg.kind == MessageArg::kReal ? 0 : arg.unumber & 0xFFFF);
        Conversion pad = conv;
        pad.zero = false;
        // A zero character is shown as nothing but its padding; put into the text, it would end
        // the message early.
        return ch ? Pad(std::wstring(1, ch), pad) : Pad(std::wstring(), pad);
    }
    if (c == L'e' || c == L'E' || c == L'f' || c == L'F' || c == L'g' || c == L'G') {
        const double value = arg.kind == MessageArg::kReal ? arg.real
                             : arg.kind == MessageArg::kNumber ? static_cast<double>(arg.number)
                                                               : static_cast<double>(arg.unumber);
        return FormatReal(value, conv);
    }
    if (arg.kind == MessageArg::kReal) {
        Conversion asReal = conv;
        asReal.conversion = L'g';
        return FormatReal(arg.real, asReal);
    }
    Conversion integer = conv;
    if (c == L'p') {
        integer.conversion = L'X';
        // Pointers get at least eight upper-case digits: 0x1A2B shows as "00001A2B".
        if (integer.precision < 0)
            integer.precision = 8;
    }
    return FormatInteger(arg, integer);
}

} // namespace

// Walks the format once and takes the arguments in order. Whatever cannot be formatted, be it an
// unknown letter or a missing argument, is copied as written, so a faulty translation still gives
// a readable message.
std::wstring FormatMessageText(const wchar_t* format, std::initializer_list<MessageArg> args)
{
    std::wstring out;
    if (!format)
        return out;
    const MessageArg* next = args.begin();
    const MessageArg* const end = args.end();
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        const wchar_t* start = p++;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        Conversion conv;
        for (;; ++p) {
            if (*p == L'-') conv.left = true;
            else if (*p == L'+') conv.plus = true;
            else if (*p == L' ') conv.space = true;
            else if (*p == L'0') conv.zero = true;
            else if (*p == L'#') conv.alt = true;
            else break;
        }
        bool missing = false;
        auto takeCount = [&](int& target) {
            if (*p == L'*') {
                ++p;
                // A text or real argument cannot serve as a count. It is not consumed, and the
                // whole specification is later copied as written.
                if (next == end || next->kind == MessageArg::kText || next->kind == MessageArg::kReal) {
                    missing = true;
                    return;
                }
                const long long v = next->kind == MessageArg::kNumber ? next->number : static_cast<long long>(next->unumber);
                ++next;
                target = static_cast<int>(std::max(-1LL, std::min(v, 4096LL)));
                return;
            }
            if (iswdigit(*p)) {
                target = 0;
                while (iswdigit(*p)) {
                    // The cap is applied at every digit, so a long run of digits can neither
                    // overflow the int nor ask for enormous padding.
                    target = std::min(target * 10 + (*p - L'0'), 4096);
                    ++p;
                }
            }
        };
        takeCount(conv.width);
        if (conv.width < 0 && conv.width != -1) {
            conv.left = true;
            conv.width = -conv.width;
        }
        if (*p == L'.') {
            ++p;
            // A point without digits means precision 0, as in printf.
            conv.precision = 0;
            takeCount(conv.precision);
        }
        // Length modifiers change nothing: every argument carries its own type.
        while (*p == L'h' || *p == L'l' || *p == L'L' || *p == L'w' || *p == L'z' || *p == L'j' || *p == L't' ||
               *p == L'q')
            ++p;
        // Microsoft's I64 and I32 prefixes are skipped whole, so "%I64d" is read as "d"; otherwise
        // the "6" would be taken for the conversion letter.
        if (p[0] == L'I' && ((p[1] == L'6' && p[2] == L'4') || (p[1] == L'3' && p[2] == L'2')))
            p += 3;
        else if (*p == L'I')
            ++p;
        conv.conversion = *p;
        // wcschr also finds the terminating zero, so the end of the format needs its own test. p
        // stays on the unknown character, which the main loop then treats as normal text, or stops
        // at if it is the end.
        if (!wcschr(L"diuxXocCsSeEfFgGp", conv.conversion) || conv.conversion == 0) {
            // Not a conversion: keep the text as written.
            out.append(start, p - start);
            continue;
        }
        ++p;
        // "100% sure" with no arguments parses as a blank flag and the letter "s", lands here and
        // comes out unchanged.
        if (missing || next == end) {
            out.append(start, p - start); // an argument that was not passed is never read
            continue;
        }
        out += FormatArgument(*next++, conv);
    }
    return out;
}

void SetResourceModule(HMODULE module)
{
    g_resourceModule = module;
}

HMODULE GetResourceModule()
{
    // Until a module is set, strings come from the program file itself.
    return g_resourceModule ? g_resourceModule : GetModuleHandleW(nullptr);
}

std::wstring LoadStringFromResource(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the string inside the resource
    // instead of copying it. That text has no terminator, so the returned length must be used.
    const int length = LoadStringW(GetResourceModule(), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || !text)
        return std::wstring();
    return std::wstring(text, length);
}

void SetMessageBoxOwner(HWND owner)
{
    g_messageOwner = owner;
}

void SetMessageBoxCaption(const wchar_t* caption)
{
    g_messageCaption = caption ? caption : L"";
}

HWND GetModalOwner(HWND window)
{
    // Only a top-level window can own a message box, so child windows are climbed to their parent
    // first.
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    if (!window || !IsWindow(window))
        return nullptr;
    if (!IsWindowEnabled(window)) {
        // Owned by the disabled window, a new one would open behind the modal window on top.
        HWND popup = GetLastActivePopup(window);
        // A popup that is hidden or disabled cannot take over; then the disabled window itself is
        // returned.
        if (popup && popup != window && IsWindowVisible(popup) && IsWindowEnabled(popup))
            return popup;
    }
    return window;
}

int MessageBoxFormat(UINT type, const wchar_t* format, std::initializer_list<MessageArg> args)
{
    std::wstring text = FormatMessageText(format, args);
    if (text.size() > kMessageChars)
        text.resize(kMessageChars);
    return MessageBoxW(GetModalOwner(g_messageOwner), text.c_str(), g_messageCaption.c_str(), type);
}

int MessageBoxFromId(UINT type, UINT stringId, std::initializer_list<MessageArg> args)
{
    const std::wstring format = LoadStringFromResource(stringId);
    // An unknown id yields an empty format, so the box still appears, without text.
    return MessageBoxFormat(type, format.c_str(), args);
}

// ---- Versions ----

BOOL CFileVersionInfo::Open(const wchar_t* file)
{
    // Emptied first and filled again only after full success, so an empty m_buffer reliably means
    // "no version data" to the queries below, even after an earlier file was opened.
    m_buffer.clear();
    m_fileName[0] = L'\0';
    if (!file || !CopyText(m_fileName, kPathChars, file, wcslen(file)))
        return FALSE;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(m_fileName, &handle);
    if (size == 0)
        return FALSE;
    std::string buffer(size, '\0');
    if (!GetFileVersionInfoW(m_fileName, 0, size, &buffer[0]))
        return FALSE;
    m_buffer.swap(buffer);
    return TRUE;
}

std::wstring CFileVersionInfo::GetBlockValue(const wchar_t* block, const wchar_t* name) const
{
    if (m_buffer.empty() || !block || !name)
        return std::wstring();
    const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(m_buffer.data(), query.c_str(), &value, &length) || !value)
        return std::wstring();
    const wchar_t* text = static_cast<const wchar_t*>(value);
    // The length counts the terminator on Windows, not always on Wine.
    size_t chars = 0;
    while (chars < length && text[chars])
        ++chars;
    return std::wstring(text, chars);
}

std::wstring CFileVersionInfo::GetValue(const wchar_t* name) const
{
    if (m_buffer.empty())
        return std::wstring();
    void* value = nullptr;
    UINT length = 0;
    // One translation entry is two WORDs, language and code page, hence at least 4 bytes. Only the
    // first entry is used.
    if (!VerQueryValueW(m_buffer.data(), L"\\VarFileInfo\\Translation", &value, &length) || !value ||
        length < 4)
        return std::wstring();
    const WORD* translation = static_cast<const WORD*>(value);
    wchar_t block[16];
    // Four hex digits each: 0x0409 and 0x04B0 give the block name "040904b0".
    swprintf(block, 16, L"%04x%04x", translation[0], translation[1]);
    return GetBlockValue(block, name);
}

BOOL GetFileVersionString(const wchar_t* file, wchar_t* buffer, size_t size)
{
    if (!buffer || size == 0)
        return FALSE;
    std::wstring path = file ? file : L"";
    if (path.empty()) {
        path = GetModuleFolder(nullptr);
        if (path.empty())
            return FALSE;
        path += L"Quillory.exe";
    }
    CFileVersionInfo info;
    if (!info.Open(path.c_str()))
        return FALSE; // no version resource: the buffer stays as it was
    // Reads a fixed block rather than the file's own translation. A file that has version data but
    // no such entry gives an empty text and TRUE.
    return CopyText(buffer, size, info.GetBlockValue(L"040904b0", L"FileVersion"));
}

// Works only on what it is given and asks the system nothing. Each part ends in a blank, so parts
// can be chained: 5.1, a workstation with suite bit 0x200 and "Service Pack 3" give "Microsoft
// Windows XP Personal Service Pack 3".
std::wstring MakeOSVersionName(const OSVERSIONINFOEXW& info, BOOL extended, const wchar_t* productType)
{
    std::wstring text;
    const DWORD major = info.dwMajorVersion;
    const DWORD minor = info.dwMinorVersion;
    const wchar_t* service = info.szCSDVersion;
    // Windows 9x puts a blank before its service letter.
    const wchar_t* letter = service;
    while (*letter == L' ')
        ++letter;
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        text = L"Microsoft Win32s ";
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (major == 4 && minor == 0) {
            text = L"Microsoft Windows 95 ";
            if (*letter == L'C' || *letter == L'B')
                text += L"OSR2 ";
        } else if (major == 4 && minor == 10) {
            text = L"Microsoft Windows 98 ";
            if (*letter == L'A')
                text += L"SE ";
        } else if (major == 4 && minor == 90) {
            text = L"Microsoft Windows Me ";
        }
        break;
    case VER_PLATFORM_WIN32_NT:
        if (major < 5)
            text = L"Microsoft Windows NT ";
        else if (major == 5 && minor == 0)
            text = L"Microsoft Windows 2000 ";
        else if (major == 5 && minor == 1)
            text = L"Microsoft Windows XP ";
        else if (major == 5 && minor == 2)
            text = L"Windows XP Professional x64 Edition ";
        else if (major == 6 && minor == 0)
            text = L"Vista ";
        if (extended) {
            if (info.wProductType == VER_NT_WORKSTATION)
                text += (info.wSuiteMask & 0x200) ? L"Personal " : L"Professional ";
            else if (info.wSuiteMask & 0x80)
                text += L"DataCenter Server ";
            else if (info.wSuiteMask & 0x2)
                text += L"Advanced Server ";
            else
                text += L"Server ";
        } else if (productType) {
            if (_wcsicmp(productType, L"WINNT") == 0)
                text += L"Professional ";
            else if (_wcsicmp(productType, L"LANMANNT") == 0)
                text += L"Server ";
            else if (_wcsicmp(productType, L"SERVERNT") == 0)
                text += L"Advanced Server ";
        }
        if (major > 4) {
            text += service;
        } else {
            wchar_t version[200];
            // The service text holds at most 127 characters, so with two numbers of up to ten
            // digits each the line stays below 200.
            swprintf(version, 200, L"version %lu.%lu %ls", major, minor, service);
            text += version;
        }
        break;
    default:
        break;
    }
    return text;
}

void GetOSVersionName(std::wstring& text)
{
    text.clear();
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    BOOL extended = TRUE;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Systems that reject the extended structure get a second try with the short one. That lacks
    // product type and suite, so the registry supplies the product type below.
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
        extended = FALSE;
        info = {};
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
        if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
            text = L"Unknown";
            return;
        }
    }
#pragma GCC diagnostic pop
    // Stays empty when the registry is not asked or has no answer; an empty text matches none of
    // the product names.
    wchar_t product[80] = {};
    if (!extended && info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        CRegistryKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 1))
            key.QueryString(L"ProductType", product, sizeof(product));
    }
    text = MakeOSVersionName(info, extended, product);
}

BOOL IsWindowsXP()
{
    const OSVERSIONINFOEXW info = QueryVersion();
    // An exact match: 5.2 gives FALSE here, although MakeOSVersionName calls it an XP edition.
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 5 && info.dwMinorVersion == 1;
}

BOOL IsWindowsVista()
{
    const OSVERSIONINFOEXW info = QueryVersion();
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 6 && info.dwMinorVersion == 0;
}

BOOL IsWindows7()
{
    const OSVERSIONINFOEXW info = QueryVersion();
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 6 && info.dwMinorVersion == 1;
}

BOOL UsesGlobalNamespace()
{
    const OSVERSIONINFOEXW info = QueryVersion();
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return FALSE;
    // TRUE for 5.1 and for 6.0 upwards; 5.0 and 5.2 answer FALSE.
    return (info.dwMajorVersion == 5 && info.dwMinorVersion == 1) || info.dwMajorVersion >= 6;
}

int GetUsableScreenHeight()
{
    // SM_CYFULLSCREEN is the client height of a maximised window on the primary screen, without
    // taskbar and caption. Adding the caption gives the height a whole window can use: 1017 + 23 =
    // 1040.
    return GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
}

void SetScreenSaverActive(BOOL active)
{
    // The change is announced but not written to the user's profile, so it does not outlast the
    // session.
    SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active, nullptr, SPIF_SENDCHANGE);
}

BOOL GetScreenSaverActive()
{
    BOOL active = FALSE;
    if (!SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0))
        return FALSE;
    return active;
}

// FALSE starts keeping the system and display on, TRUE ends it. The state belongs to the calling
// thread, so the release has to come from the thread that made the request.
void KeepSystemAwake(BOOL release)
{
    if (!release) {
        SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    } else {
        // Restarts the idle timers once before the lasting request is dropped, so the display does
        // not go dark immediately after the release.
        SetThreadExecutionState(ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
        SetThreadExecutionState(ES_CONTINUOUS);
    }
}

BOOL IsWnd(HWND window)
{
    return window != nullptr && IsWindow(window);
}

HBITMAP CreateDIB32(HDC dc, int width, int height, void** bits)
{
    if (bits)
        *bits = nullptr;
    if (width < 1 || height < 1)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // The negative height puts the first row at the top. Rows have no padding at 32 bits: with
    // width 100, pixel x = 3, y = 2 starts at byte 2 * 400 + 12 = 812.
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    // The pixels belong to the bitmap and are gone once it is deleted.
    if (bitmap && bits)
        *bits = pixels;
    return bitmap;
}

void StripMp3Extension(wchar_t* title)
{
    if (!title)
        return;
    const size_t length = wcslen(title);
    // Any letter case matches, and only one extension is removed: "a.mp3.MP3" becomes "a.mp3".
    if (length >= 4 && _wcsicmp(title + length - 4, L".mp3") == 0)
        title[length - 4] = L'\0';
}

void StripMp3Extension(std::wstring& title)
{
    if (title.size() >= 4 && _wcsicmp(title.c_str() + title.size() - 4, L".mp3") == 0)
        title.resize(title.size() - 4);
}

BOOL ParsePercentNumber(const wchar_t* text, double* value)
{
    if (!text || !*text || !value)
        return FALSE;
    wchar_t* end = nullptr;
    *value = wcstod(text, &end);
    if (end == text)
        return FALSE;
    // One "%" directly after the number is allowed, and the number is not divided: "75%" gives 75,
    // while "75 %" gives FALSE. The value has been written by then, so callers must check the
    // result before using it.
    return *end == L'\0' || (end[0] == L'%' && end[1] == L'\0');
}

BOOL IsExistingFolder(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsExistingFile(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsWebAddress(const std::wstring& text)
{
    size_t hostStart = 0;
    if (_wcsnicmp(text.c_str(), L"http://", 7) == 0)
        hostStart = 7;
    else if (_wcsnicmp(text.c_str(), L"https://", 8) == 0)
        hostStart = 8;
    else
        return FALSE;
    if (text.size() > 2048)
        return FALSE;
    for (wchar_t c : text)
        if (c <= L' ' || c == L'"' || c == L'\\' || c == 0x7F)
            return FALSE;
    // A host must follow the scheme.
    const size_t hostEnd = text.find_first_of(L"/?#", hostStart);
    const std::wstring host = text.substr(hostStart, hostEnd == std::wstring::npos ? std::wstring::npos : hostEnd - hostStart);
    // A "/", "?" or "#" directly behind the scheme makes the host empty. A leading ":" or "@"
    // would mean a port or user part with no name before it.
    return !host.empty() && host[0] != L':' && host[0] != L'@';
}
