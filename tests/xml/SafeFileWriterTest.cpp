/*
 * Checks that a file is replaced whole or not at all. Begin opens a temporary copy beside the
 * target, Write fills it, and Commit puts it in the target's place; a writer destroyed without
 * Commit removes the copy. ReadWholeFile is checked for its size limit and for what it hands to
 * the caller.
 */
#include "base/SafeFileWriter.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

using SafeFileWriter = ScratchFolder;

TEST_F(SafeFileWriter, WriteThatStopsMidwayLeavesTheOldFile)
{
    const std::wstring path = PathOf(L"project.qyp");
    const std::string old = "old content that must survive";
    WriteFileBytes(path, old);
    {
        CSafeFileWriter writer;
        ASSERT_EQ(S_OK, writer.Begin(path.c_str()));
        ASSERT_EQ(S_OK, writer.Write("half of the new", 15));
        // The copy has to exist here, or the count of one file after the scope would prove nothing
        // about its removal.
        EXPECT_TRUE(FileExists(writer.TempPath()));
        // Ends here, as when the program fails before the rest is written.
    }
    EXPECT_EQ(old, ReadFileBytes(path));
    EXPECT_EQ(1u, FolderEntries(Folder()).size());
}

TEST_F(SafeFileWriter, CommitReplacesTheFileWhole)
{
    const std::wstring path = PathOf(L"project.qyp");
    // The old content is longer than the new, so leftover bytes past 3000 would show up in the
    // comparison.
    WriteFileBytes(path, std::string(10000, 'o'));
    const std::string fresh(3000, 'n');
    CSafeFileWriter writer;
    ASSERT_EQ(S_OK, writer.Begin(path.c_str()));
    ASSERT_EQ(S_OK, writer.Write(fresh.data(), 1000));
    ASSERT_EQ(S_OK, writer.Write(fresh.data() + 1000, 2000));
    ASSERT_EQ(S_OK, writer.Commit());
    EXPECT_EQ(fresh, ReadFileBytes(path));
    EXPECT_EQ(1u, FolderEntries(Folder()).size());
    // A new file, and an empty one.
    ASSERT_EQ(S_OK, WriteFileSafely(PathOf(L"new.bin").c_str(), "", 0));
    EXPECT_TRUE(FileExists(PathOf(L"new.bin")));
    EXPECT_EQ("", ReadFileBytes(PathOf(L"new.bin")));
}

TEST_F(SafeFileWriter, ReadOnlyTargetIsRefusedBeforeAnythingIsWritten)
{
    const std::wstring path = PathOf(L"locked.qyp");
    WriteFileBytes(path, "keep");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    CSafeFileWriter writer;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), writer.Begin(path.c_str()));
    // After a refused Begin, Write and Commit fail as well instead of touching the target.
    EXPECT_TRUE(FAILED(writer.Write("x", 1)));
    EXPECT_TRUE(FAILED(writer.Commit()));
    EXPECT_EQ("keep", ReadFileBytes(path));
    EXPECT_EQ(1u, FolderEntries(Folder()).size());
}

TEST_F(SafeFileWriter, ReadWholeFileHonoursItsLimit)
{
    WriteFileBytes(PathOf(L"f.bin"), std::string(100, 'a'));
    unsigned char* data = nullptr;
    size_t size = 0;
    // The limit is inclusive: 100 bytes pass with a limit of 100 and fail with 99.
    ASSERT_EQ(S_OK, ReadWholeFile(PathOf(L"f.bin").c_str(), 100, &data, &size));
    EXPECT_EQ(100u, size);
    EXPECT_EQ('a', data[99]);
    // One zero byte follows the content and is not counted in size.
    EXPECT_EQ(0, data[100]);
    // The buffer belongs to the caller; the failing call below sets the pointer to null.
    delete[] data;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE), ReadWholeFile(PathOf(L"f.bin").c_str(), 99, &data, &size));
    EXPECT_EQ(nullptr, data);
    EXPECT_TRUE(FAILED(ReadWholeFile(PathOf(L"none.bin").c_str(), 99, &data, &size)));
}
