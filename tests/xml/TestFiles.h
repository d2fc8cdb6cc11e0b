// A scratch folder per test and whole-file helpers.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// Names of the files in a folder (no "." and "..").
std::vector<std::wstring> ListFolder(const std::wstring& folder);

class ScratchFolder : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::wstring PathOf(const std::wstring& name) const { return m_folder + L"\\" + name; }
    const std::wstring& Folder() const { return m_folder; }

private:
    std::wstring m_folder;
};
