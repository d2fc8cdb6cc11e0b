/*
 * Creates a folder for each test, named after the temporary path, the test and the process id, and
 * empties and removes it afterwards.
 */
#include "TestFiles.h"

#include <cstdio>

void ScratchFolder::SetUp()
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    wchar_t name[MAX_PATH];
    swprintf(name, MAX_PATH, L"%lsqyxml_%hs_%lu", temp, info->name(), GetCurrentProcessId());
    m_folder = name;
    CreateDirectoryW(m_folder.c_str(), nullptr);
    ASSERT_TRUE(FileExists(m_folder));
}

void ScratchFolder::TearDown()
{
    for (const auto& name : FolderEntries(m_folder)) {
        const std::wstring path = PathOf(name);
        // DeleteFileW refuses read-only files, and some tests make them.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(m_folder.c_str());
}
