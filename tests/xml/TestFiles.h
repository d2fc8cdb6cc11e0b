// A scratch folder per test and whole-file helpers.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"

using qytest::FileExists;
using qytest::FolderEntries;
using qytest::ReadFileBytes;
using qytest::WriteFileBytes;

// m_folder stays empty until SetUp runs, so a derived fixture that overrides SetUp must call this
// one before it uses PathOf or Folder. TearDown deletes files only, not subfolders.
class ScratchFolder : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::wstring PathOf(const std::wstring& name) const { return m_folder + L"\\" + name; }
    const std::wstring& Folder() const { return m_folder; }

private:
    std::wstring m_folder;
};
