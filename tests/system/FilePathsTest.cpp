/*
 * Checks the rules that tell ordinary files on drives and shares from devices, pipes and reserved
 * names. The first test runs a table of spellings through the file and folder predicates, the
 * second checks that opening and reading hold to the same rule, and the third covers absolute
 * paths and whether one path lies below another. Nothing creates the paths in the tables, so their
 * answers have to come from the spelling. Where real files or folders are needed, they are made in
 * a TempFolder.
 */
#include "base/FilePaths.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestFiles.h"
#include "support/TestProcess.h"

TEST(PlainFilePaths, OnlyFilesOnADriveOrAShareAreOpened)
{
    // The two answers differ in one row: "C:\pictures\" names a folder but no file. A reserved
    // name counts in either case, as a folder in the middle, and with an extension, a space or a
    // stream after it, while "console.png" and "COM10.png" merely begin like one and pass.
    struct Case { const wchar_t* path; BOOL file; BOOL folder; } cases[] = {
        {L"C:\\pictures\\logo.png", TRUE, TRUE},
        {L"c:/pictures/logo.png", TRUE, TRUE},
        {L"logo.png", TRUE, TRUE},
        {L"..\\art\\logo.png", TRUE, TRUE},
        {L"\\\\server\\share\\logo.png", TRUE, TRUE},
        {L"\\\\?\\C:\\pictures\\logo.png", TRUE, TRUE},
        {L"\\\\?\\UNC\\server\\share\\logo.png", TRUE, TRUE},
        {L"C:\\pictures\\", FALSE, TRUE},
        {L"C:\\pictures\\console.png", TRUE, TRUE},
        {L"C:\\pictures\\COM10.png", TRUE, TRUE},
        {L"C:\\pictures\\nul.png\\..\\x.png", FALSE, FALSE},
        {L"\\\\.\\COM1", FALSE, FALSE},
        {L"\\\\.\\PhysicalDrive0", FALSE, FALSE},
        {L"\\\\.\\pipe\\quillory", FALSE, FALSE},
        {L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\x.png", FALSE, FALSE},
        {L"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\x.png", FALSE, FALSE},
        {L"//./COM1", FALSE, FALSE},
        {L"CON", FALSE, FALSE},
        {L"con.png", FALSE, FALSE},
        {L"C:\\pictures\\NUL", FALSE, FALSE},
        {L"C:\\pictures\\nul .txt", FALSE, FALSE},
        {L"C:\\pictures\\aux:stream", FALSE, FALSE},
        {L"C:\\pictures\\COM1.bmp", FALSE, FALSE},
        {L"C:\\pictures\\lpt9", FALSE, FALSE},
        {L"C:\\pictures\\CONIN$", FALSE, FALSE},
        {L"C:\\pictures\\conout$.png", FALSE, FALSE},
        {L"C:\\NUL\\logo.png", FALSE, FALSE},
        {L"\\\\server\\", FALSE, FALSE},
        {L"", FALSE, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.file, IsPlainFilePath(c.path)) << qytest::ToUtf8(c.path);
        EXPECT_EQ(c.folder, IsPlainFolderPath(c.path)) << qytest::ToUtf8(c.path);
    }
    // A null path is answered with FALSE, like an empty one.
    EXPECT_FALSE(IsPlainFilePath(nullptr));
}

TEST(PlainFilePaths, DevicesAreNeverOpenedAndFilesAreRead)
{
    // Each of these would hang, block or read a device if it were opened.
    for (const wchar_t* path : {L"\\\\.\\COM1", L"CON", L"NUL", L"C:\\x\\nul.png", L"\\\\.\\PhysicalDrive0",
                                L"\\\\.\\pipe\\anything", L"CONIN$"}) {
        // Cleared first, so that ERROR_BAD_PATHNAME below must have been set by this call.
        SetLastError(0);
        EXPECT_EQ(INVALID_HANDLE_VALUE, OpenPlainFileForRead(path)) << qytest::ToUtf8(path);
        EXPECT_EQ(static_cast<DWORD>(ERROR_BAD_PATHNAME), GetLastError()) << qytest::ToUtf8(path);
        // The old content shows that a refused read empties the string and does not leave earlier
        // bytes for the caller to use.
        std::string bytes = "old";
        EXPECT_FALSE(ReadPlainFile(path, 1024, bytes));
        EXPECT_TRUE(bytes.empty());
    }

    qytest::TempFolder folder;
    const std::wstring file = folder.File(L"picture.bin");
    qytest::WriteFileBytes(file, "0123456789");
    std::string bytes;
    // The limit is inclusive: the file has ten bytes, so 10 reads it whole, while 9 fails and
    // returns nothing, not the first nine bytes.
    EXPECT_TRUE(ReadPlainFile(file.c_str(), 10, bytes));
    EXPECT_EQ("0123456789", bytes);
    EXPECT_FALSE(ReadPlainFile(file.c_str(), 9, bytes)) << "larger than allowed";
    EXPECT_TRUE(bytes.empty());
    // A folder is not a file, even when it is named like one.
    const std::wstring sub = folder.File(L"named.png");
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    // The spelling is that of a plain file, so the refusal depends on what is really on the disk.
    EXPECT_EQ(INVALID_HANDLE_VALUE, OpenPlainFileForRead(sub.c_str()));
    EXPECT_FALSE(ReadPlainFile(folder.File(L"missing.png").c_str(), 10, bytes));
}

TEST(PlainFilePaths, AbsolutePathsAndFoldersCompareInFullForm)
{
    // "C:shot.png" depends on the current folder of drive C and "\out\shot.png" on the current
    // drive, so neither is absolute. "C:\out\con.png" is spelled in full but still fails for its
    // reserved name.
    struct Case { const wchar_t* path; BOOL absolute; } cases[] = {
        {L"C:\\out\\shot.png", TRUE},         {L"\\\\server\\share\\shot.png", TRUE},
        {L"\\\\?\\C:\\out\\shot.png", TRUE},   {L"\\\\?\\UNC\\server\\share\\x.png", TRUE},
        {L"shot.png", FALSE},                 {L"C:shot.png", FALSE},
        {L"\\out\\shot.png", FALSE},          {L"..\\shot.png", FALSE},
        {L"\\\\.\\C:\\shot.png", FALSE},       {L"C:\\out\\con.png", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.absolute, IsAbsolutePlainFilePath(c.path)) << qytest::ToUtf8(c.path);

    qytest::TempFolder folder;
    const std::wstring inner = folder.File(L"Inner Folder");
    ASSERT_TRUE(CreateDirectoryW(inner.c_str(), nullptr));
    wchar_t shortName[MAX_PATH] = {};
    // A file system may keep no short names, so that check is skipped when the call fails.
    const bool haveShort = GetShortPathNameW(inner.c_str(), shortName, MAX_PATH) > 0;
    const std::wstring root = folder.Path();
    // x.png is not created: a path can be compared before its file exists, as with one about to be
    // saved.
    EXPECT_TRUE(IsPathSameOrBelow((inner + L"\\x.png").c_str(), root.c_str()));
    EXPECT_TRUE(IsPathSameOrBelow(inner.c_str(), inner.c_str()));
    EXPECT_TRUE(IsPathSameOrBelow((L"\\\\?\\" + inner + L"/x.png").c_str(), inner.c_str()));
    // The ".." leaves the folder and comes back, so the path has to be resolved before it is
    // compared.
    EXPECT_TRUE(IsPathSameOrBelow((inner + L"\\..\\Inner Folder\\x.png").c_str(), inner.c_str()));
    if (haveShort)
        EXPECT_TRUE(IsPathSameOrBelow((std::wstring(shortName) + L"\\new\\x.png").c_str(), inner.c_str()));
    // Whole folder names must match; comparing the leading characters alone would take "Inner
    // Folder 2" for a path inside "Inner Folder".
    EXPECT_FALSE(IsPathSameOrBelow((inner + L" 2\\x.png").c_str(), inner.c_str())) << "a sibling sharing the start";
    // Resolved, this is x.png beside the folder, although the text begins with the folder's own
    // path.
    EXPECT_FALSE(IsPathSameOrBelow((inner + L"\\..\\x.png").c_str(), inner.c_str()));
    EXPECT_FALSE(IsPathSameOrBelow(L"", inner.c_str()));
}
