/*
 * Small file helpers for tests: whole-file reads and writes, an existence check and folder
 * listings. Both listings go through Names, which leaves out the dot entries and, on request,
 * subfolders.
 */
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace qytest {

namespace {

std::vector<std::wstring> Names(const std::wstring& folder, bool filesOnly)
{
    std::vector<std::wstring> names;
    // Both "C:\a" and "C:\a\" become "C:\a\*".
    const std::wstring pattern = folder + (!folder.empty() && folder.back() == L'\\' ? L"*" : L"\\*");
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    // A missing folder gives the same empty list as an empty one.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = data.cFileName;
        const bool folderEntry = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (name != L"." && name != L".." && !(filesOnly && folderEntry))
            names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

} // namespace

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    // Sharing for writing lets a file be read while another handle has it open for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[65536];
    DWORD got = 0;
    // A successful read of 0 bytes marks the end of the file.
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS is refused on a read-only file, so the attribute is cleared first.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    // Empty input skips WriteFile and leaves written at 0, which the last check expects.
    ASSERT_TRUE(bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(file);
    ASSERT_EQ(bytes.size(), written);
}

bool FileExists(const std::wstring& path)
{
    // Folders count as existing too.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder)
{
    return Names(folder, false);
}

std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    return Names(folder, true);
}

} // namespace qytest
