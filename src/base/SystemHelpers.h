// Registry, folder, message box, version and system helpers used throughout the program.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

constexpr int kPathChars = 260;

class CRegistryKey {
public:
    CRegistryKey() = default;
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
    virtual ~CRegistryKey();

    // mode 1 opens for reading, any other mode with full access.
    BOOL Open(HKEY root, const wchar_t* subkey, int mode);
    BOOL Close();
    BOOL IsOpen() const { return m_key != nullptr; }
    HKEY Handle() const { return m_key; }
    LONG LastError() const { return m_lastError; }

    // A value of another type or size reads as absent (FALSE).
    BOOL QueryDword(const wchar_t* name, DWORD* value, LONG* error = nullptr);
    // byteSize is the buffer's size in bytes; the text is always terminated, and a value that
    // does not fit is a failure.
    BOOL QueryString(const wchar_t* name, wchar_t* buffer, DWORD byteSize, LONG* error = nullptr);
    BOOL SetDword(const wchar_t* name, DWORD value, LONG* error = nullptr);
    BOOL SetString(const wchar_t* name, const wchar_t* text, LONG* error = nullptr);

private:
    HKEY m_key = nullptr;
    LONG m_lastError = ERROR_SUCCESS;
};

BOOL CreateRegistryKey(HKEY root, const wchar_t* subkey, const wchar_t* keyClass = nullptr);

// One string value read from its own root and, failing that, machine-wide.
class CRegistryValue {
public:
    CRegistryValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, BOOL writeThrough = FALSE);
    virtual ~CRegistryValue() = default;
    BOOL Read();
    const wchar_t* GetData() const { return m_data; }

private:
    BOOL ReadFrom(HKEY root);

    BOOL m_writeThrough;
    wchar_t m_keyPath[512];
    wchar_t m_valueName[128];
    HKEY m_root;
    wchar_t m_data[1024];
    BOOL m_valid; // FALSE when the key path or value name did not fit
};

// Process-wide data folder (the program folder), always ending with a backslash.
BOOL SetDataFolder(const wchar_t* path);
BOOL GetDataFolder(wchar_t* buffer, size_t size);
std::wstring GetDataFolder();
// Drive and folder of the module's file (null: the program), with a trailing backslash.
BOOL GetModuleFolder(HMODULE module, wchar_t* buffer, size_t size);
std::wstring GetModuleFolder(HMODULE module = nullptr);

// "Skin\" becomes "Skin\HighDPI\" when highDpi is set. FALSE when the result does not fit.
BOOL GetSkinImagePath(const wchar_t* path, BOOL highDpi, wchar_t* buffer, size_t size);

// A fresh temporary file name (prefix's first 3 characters, 5 random characters, suffix); the file
// is created empty and exclusively so the name cannot be taken before it is used.
BOOL MakeRandomTempFileName(const wchar_t* prefix, const wchar_t* suffix, wchar_t* buffer, size_t size);
// Whether the path names an existing folder, or an existing file that is not a folder.
BOOL IsExistingFolder(const wchar_t* path);
BOOL IsExistingFile(const wchar_t* path);
// An http or https address with a host, nothing the shell could take for a file or program.
BOOL IsWebAddress(const std::wstring& text);
// 0 when the place can be written, 1 otherwise. Never touches an existing file.
int IsFolderWritable(const wchar_t* path);

// Message boxes from string ids of the current resource handle. Arguments are inserted with
// printf-style conversions (%s %d %i %u %x %X %o %c %e %f %g with flags, width and precision);
// only the arguments passed are ever read: a conversion without one stays as written.
struct MessageArg {
    MessageArg(const wchar_t* s) : kind(kText), text(s ? s : L"") {}
    MessageArg(const std::wstring& s) : kind(kText), text(s.c_str()) {}
    MessageArg(int v) : kind(kNumber), number(v) {}
    MessageArg(unsigned v) : kind(kUnsigned), unumber(v) {}
    MessageArg(long v) : kind(kNumber), number(v) {}
    MessageArg(unsigned long v) : kind(kUnsigned), unumber(v) {}
    MessageArg(long long v) : kind(kNumber), number(v), wide(true) {}
    MessageArg(unsigned long long v) : kind(kUnsigned), unumber(v), wide(true) {}
    MessageArg(double v) : kind(kReal), real(v) {}
    enum Kind { kText, kNumber, kUnsigned, kReal } kind;
    union {
        const wchar_t* text;
        long long number;
        unsigned long long unumber;
        double real;
    };
    bool wide = false; // 64-bit value (else 32-bit, as printf's %x of a negative int shows)
};
constexpr size_t kMessageChars = 1023;
std::wstring FormatMessageText(const wchar_t* format, std::initializer_list<MessageArg> args);
std::wstring LoadStringFromResource(UINT id);
int MessageBoxFromId(UINT type, UINT stringId, std::initializer_list<MessageArg> args = {});
int MessageBoxFormat(UINT type, const wchar_t* format, std::initializer_list<MessageArg> args = {});
// Owner window and caption of the helpers' message boxes (the application sets them).
void SetMessageBoxOwner(HWND owner);
// The owner a modal window of the program takes so that it stays in front: the top-level window
// of the one given, or, while a modal window runs over that one (it is disabled), the window the
// user last had active among those it owns. Null when none is given.
HWND GetModalOwner(HWND window);
void SetMessageBoxCaption(const wchar_t* caption);
// Module whose string table the message boxes use (until the resource library loads: the program).
void SetResourceModule(HMODULE module);
HMODULE GetResourceModule();

// "\StringFileInfo\040904b0\FileVersion" of a file (empty name: the program). FALSE when the file
// has no version resource (buffer untouched) or the text does not fit.
BOOL GetFileVersionString(const wchar_t* file, wchar_t* buffer, size_t size);

class CFileVersionInfo {
public:
    CFileVersionInfo() = default;
    virtual ~CFileVersionInfo() = default;
    BOOL Open(const wchar_t* file);
    // A string value through the file's first translation; empty when absent.
    std::wstring GetValue(const wchar_t* name) const;
    std::wstring GetFileVersion() const { return GetValue(L"FileVersion"); }
    // A value of a given block ("040904b0"); empty when absent.
    std::wstring GetBlockValue(const wchar_t* block, const wchar_t* name) const;

private:
    wchar_t m_fileName[kPathChars] = {};
    std::string m_buffer;
};

void GetOSVersionName(std::wstring& text);
// The name for given version information; productType is the registry's "ProductType" text,
// used only without the extended information.
std::wstring MakeOSVersionName(const OSVERSIONINFOEXW& info, BOOL extended, const wchar_t* productType);
BOOL IsWindowsXP();
BOOL IsWindowsVista();
BOOL IsWindows7();
// NT family with version 5.1, or major version 6 and later: names that take "Global\".
BOOL UsesGlobalNamespace();
int GetUsableScreenHeight();
void SetScreenSaverActive(BOOL active);
BOOL GetScreenSaverActive();
void KeepSystemAwake(BOOL release);
BOOL IsWnd(HWND window);

namespace detail {
template <class W, class = void> struct HasHwndMember : std::false_type {};
template <class W>
struct HasHwndMember<W, std::void_t<decltype(std::declval<const W&>().m_hWnd)>> : std::true_type {};

// The handle of a window object: an HWND itself, an object with m_hWnd, one with GetSafeHwnd(),
// or a pointer to one of these (null: no window).
template <class W> HWND WindowHandleOf(const W& window)
{
    if constexpr (std::is_convertible_v<const W&, HWND>)
        return window;
    else if constexpr (std::is_pointer_v<W>)
        return window ? WindowHandleOf(*window) : nullptr;
    else if constexpr (HasHwndMember<W>::value)
        return window.m_hWnd;
    else
        return window.GetSafeHwnd();
}
} // namespace detail

// The window object's handle is a window.
template <class W> BOOL IsWnd(const W& window) { return IsWnd(detail::WindowHandleOf(window)); }
// The same, FALSE for a null object.
template <class W> BOOL IsWndSafe(const W* window)
{
    return window != nullptr && IsWnd(detail::WindowHandleOf(*window));
}

// Top-down 32 bits per pixel DIB section; null for a width or height below 1.
HBITMAP CreateDIB32(HDC dc, int width, int height, void** bits = nullptr);

void StripMp3Extension(wchar_t* title);
void StripMp3Extension(std::wstring& title);
BOOL ParsePercentNumber(const wchar_t* text, double* value);
