// The error catalogue: an XML file with one entry per result code ("root/e" and the code in eight
// upper-case hexadecimal digits) holding a "title" and a "description".
#pragma once
#include <windows.h>

#include <string>

constexpr size_t kErrorTitleChars = 256;
constexpr size_t kErrorDescriptionChars = 1024;

class CErrorCatalogue {
public:
    enum Result {
        kNoFile,     // no file at the path
        kNotLoaded,  // the file does not load as XML
        kNoEntry,    // no entry for the code, or one without title and description
        kFound,      // the entry gave a title, a description or both
    };
    // title and description are left as given where the catalogue has nothing.
    static Result Lookup(const wchar_t* path, HRESULT code, std::wstring& title, std::wstring& description);
    // "e" and the code as eight upper-case hexadecimal digits.
    static std::wstring EntryName(HRESULT code);
    // Escaped pairs backslash-r and backslash-n become line breaks; every line loses its leading
    // white space, and lines of white space only vanish.
    static std::wstring CleanDescription(const std::wstring& raw);
};
