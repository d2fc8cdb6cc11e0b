/*
 * Checks a block received from another process step by step: its size, its terminator, the
 * extension, then the file on disk. The caller's string is written after the last check has
 * passed, so a refusal leaves it untouched.
 */
#include "shell/CopyDataFile.h"

#include <shlwapi.h>

BOOL GetCopyDataProjectPath(const COPYDATASTRUCT* data, std::wstring* path)
{
    // cbData counts bytes, so an odd size can't be wide text. L"a.qyp" with its zero is 12 bytes:
    // count is 6 and length becomes 5.
    if (!data || !data->lpData || data->cbData < sizeof(wchar_t) || data->cbData % sizeof(wchar_t) != 0)
        return FALSE;
    const auto* text = static_cast<const wchar_t*>(data->lpData);
    const size_t count = data->cbData / sizeof(wchar_t);
    size_t length = 0;
    while (length < count && text[length] != L'\0')
        ++length;
    if (length == count || length == 0 || length >= MAX_PATH)
        return FALSE; // no terminating zero inside the data
    const std::wstring candidate(text, length);
    if (lstrcmpiW(PathFindExtensionW(candidate.c_str()), L".qyp") != 0)
        return FALSE;
    const DWORD attributes = GetFileAttributesW(candidate.c_str());
    // A folder may also be named "x.qyp", so existence alone is not enough.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    if (path)
        *path = candidate;
    return TRUE;
}
