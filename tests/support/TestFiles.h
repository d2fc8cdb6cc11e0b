// Whole files and folder listings for tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace qytest {

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// Replaces the file (a read-only one too) with the bytes; a failure fails the current test.
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// Names in a folder (given with or without its trailing backslash), without "." and "..":
// every entry, or the files alone.
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
std::vector<std::wstring> FilesIn(const std::wstring& folder);

} // namespace qytest
