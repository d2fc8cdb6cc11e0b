// QyScramble scramble|unscramble <input> <output>
#include "base/SafeFileWriter.h"
#include "base/Scrambler.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

enum ExitCode { kOk = 0, kUsage = 1, kReadFailed = 2, kWriteFailed = 3 };

void PrintUsage()
{
    fwprintf(stderr,
             L"Usage: QyScramble scramble <plain file> <scrambled file>\n"
             L"       QyScramble unscramble <scrambled file> <plain file>\n"
             L"Turns a paper or layout template (.qyt, .qyl) into its stored form and back.\n"
             L"Files larger than %u bytes are refused. Input and output may be the same file.\n",
             static_cast<unsigned>(kMaxTemplateFileSize));
}

void PrintError(const wchar_t* what, const wchar_t* path, HRESULT result)
{
    wchar_t text[512] = {};
    if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                        static_cast<DWORD>(result), 0, text, 511, nullptr))
        text[0] = L'\0';
    // FormatMessage texts end with a line break.
    for (size_t n = wcslen(text); n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r'); --n)
        text[n - 1] = L'\0';
    fwprintf(stderr, L"QyScramble: %ls \"%ls\": %ls (0x%08lX)\n", what, path, text,
             static_cast<unsigned long>(result));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        PrintUsage();
        return kUsage;
    }
    const bool scramble = wcscmp(argv[1], L"scramble") == 0;
    if (!scramble && wcscmp(argv[1], L"unscramble") != 0) {
        fwprintf(stderr, L"QyScramble: unknown command \"%ls\"\n", argv[1]);
        PrintUsage();
        return kUsage;
    }
    const wchar_t* input = argv[2];
    const wchar_t* output = argv[3];

    unsigned char* data = nullptr;
    size_t size = 0;
    HRESULT result = ReadWholeFile(input, kMaxTemplateFileSize, &data, &size);
    if (FAILED(result)) {
        PrintError(result == HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE) ? L"file too large:" : L"cannot read",
                   input, result);
        return kReadFailed;
    }
    if (scramble)
        ScrambleBuffer(data, size);
    else
        UnscrambleBuffer(data, size);
    result = WriteFileSafely(output, data, size);
    delete[] data;
    if (FAILED(result)) {
        PrintError(L"cannot write", output, result);
        return kWriteFailed;
    }
    return kOk;
}
