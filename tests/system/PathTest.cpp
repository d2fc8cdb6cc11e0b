/*
 * Checks the folder and file name helpers: data folder, module folder, skin images, temporary
 * files and the probe for a writable folder. Functions that fill a caller's buffer are held to one
 * rule: when the result does not fit they fail and leave an empty string, which is why buffers
 * start out as "old". The data folder is kept between calls, so its tests set a known value first.
 * Small local helpers list folders and read and write files, so that what is on the disk can be
 * compared before and after a call.
 */
#include "base/SystemHelpers.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "support/TestProcess.h"

namespace {

// A set makes two listings comparable whatever order the entries were found in.
std::set<std::wstring> FilesIn(const std::wstring& folder)
{
    const std::vector<std::wstring> names = qytest::FolderEntries(folder);
    return std::set<std::wstring>(names.begin(), names.end());
}

// A failed ASSERT returns from this helper alone; the calling test carries on, and its later
// checks then fail on the missing file.
void WriteTextFile(const std::wstring& path, const char* text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, text, DWORD(strlen(text)), &written, nullptr);
    CloseHandle(file);
}

// "<missing>" keeps a file that cannot be opened apart from an empty one, and shows up in the
// failure message.
std::string ReadTextFile(const std::wstring& path)
{
    std::string data;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    char buffer[256];
    DWORD read = 0;
    // A successful read of zero bytes marks the end of the file; until then chunks of up to 256
    // bytes are appended.
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read)
        data.append(buffer, read);
    CloseHandle(file);
    return data;
}

// Ends with a backslash, which the length sums of the name tests count as part of the folder.
std::wstring TempFolderPath()
{
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = temp;
    if (folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

} // namespace

TEST(DataFolder, EndsWithOneBackslash)
{
    ASSERT_TRUE(SetDataFolder(L"C:\\Program Files\\Quillory"));
    EXPECT_EQ(L"C:\\Program Files\\Quillory\\", GetDataFolder());
    ASSERT_TRUE(SetDataFolder(L"D:\\Data\\"));
    EXPECT_EQ(L"D:\\Data\\", GetDataFolder());
    wchar_t buffer[kPathChars];
    ASSERT_TRUE(GetDataFolder(buffer, kPathChars));
    EXPECT_STREQ(L"D:\\Data\\", buffer);
}

TEST(DataFolder, APathThatDoesNotFitIsRefusedAndTheOldOneKept)
{
    // A known folder is set first, so that the refusals below can be seen to leave it alone.
    ASSERT_TRUE(SetDataFolder(L"C:\\Keep"));
    EXPECT_FALSE(SetDataFolder(std::wstring(300, L'a').c_str()));
    // 259 characters and the terminator fit; the added backslash counts.
    const std::wstring over = L"C:\\" + std::wstring(256, L'b');
    EXPECT_FALSE(SetDataFolder(over.c_str()));
    EXPECT_EQ(L"C:\\Keep\\", GetDataFolder());
    // 3 + 255 characters and the added backslash make 259, the longest that fits. With 256 letters
    // the sum is 260, which leaves no room for the terminator.
    const std::wstring edge = L"C:\\" + std::wstring(255, L'b');
    EXPECT_TRUE(SetDataFolder(edge.c_str()));
    EXPECT_EQ(edge + L"\\", GetDataFolder());
    // The same folder with its backslash already there: nothing is added, so it still fits.
    EXPECT_TRUE(SetDataFolder((edge + L"\\").c_str()));
    EXPECT_EQ(edge + L"\\", GetDataFolder());
    EXPECT_FALSE(SetDataFolder(nullptr));
    EXPECT_FALSE(SetDataFolder(L""));

    ASSERT_TRUE(SetDataFolder(L"C:\\Keep"));
    wchar_t small[8] = L"old";
    EXPECT_FALSE(GetDataFolder(small, 8)); // "C:\Keep\" needs 9
    EXPECT_STREQ(L"", small);
    wchar_t exact[9];
    EXPECT_TRUE(GetDataFolder(exact, 9));
    EXPECT_STREQ(L"C:\\Keep\\", exact);
}

TEST(ModuleFolder, IsTheProgramsFolder)
{
    const std::wstring folder = GetModuleFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(L'\\', folder.back());
    EXPECT_EQ(qytest::ProgramFolder(), folder);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"test_system.exe").c_str()));
    // A system library lies in another folder than the program, so this shows that the module
    // passed in is the one looked up.
    const std::wstring system = GetModuleFolder(GetModuleHandleW(L"kernel32.dll"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((system + L"kernel32.dll").c_str()));

    wchar_t buffer[kPathChars];
    ASSERT_TRUE(GetModuleFolder(nullptr, buffer, kPathChars));
    EXPECT_EQ(folder, buffer);
    wchar_t small[4] = L"old";
    EXPECT_FALSE(GetModuleFolder(nullptr, small, 4));
    EXPECT_STREQ(L"", small);
}

TEST(SkinImagePath, HighDpiSetLivesInItsOwnFolder)
{
    // "HighDPI\" is put in after each folder named Skin, so a path with two of them gets it twice.
    // Without high DPI, or without such a folder, the path is copied unchanged, and that counts as
    // success.
    struct Case { const wchar_t* path; BOOL highDpi; const wchar_t* expected; } cases[] = {
        {L"Skin\\Next.png", TRUE, L"Skin\\HighDPI\\Next.png"},
        {L"Skin\\Next.png", FALSE, L"Skin\\Next.png"},
        {L"C:\\Quillory\\Skin\\ListHeader.bmp", TRUE, L"C:\\Quillory\\Skin\\HighDPI\\ListHeader.bmp"},
        {L"Skin\\Buttons\\Skin\\x.bmp", TRUE, L"Skin\\HighDPI\\Buttons\\Skin\\HighDPI\\x.bmp"},
        // Only a folder named Skin, not one whose name ends in it.
        {L"C:\\MySkin\\Skin\\a.png", TRUE, L"C:\\MySkin\\Skin\\HighDPI\\a.png"},
        {L"Pictures\\a.png", TRUE, L"Pictures\\a.png"},
        {L"", TRUE, L""},
    };
    for (const auto& c : cases) {
        wchar_t buffer[kPathChars] = L"old";
        EXPECT_TRUE(GetSkinImagePath(c.path, c.highDpi, buffer, kPathChars)) << c.path;
        EXPECT_STREQ(c.expected, buffer) << c.path;
    }
}

TEST(SkinImagePath, AResultThatDoesNotFitFails)
{
    wchar_t buffer[22] = L"old";
    // "Skin\HighDPI\Next.png" is 21 characters.
    EXPECT_TRUE(GetSkinImagePath(L"Skin\\Next.png", TRUE, buffer, 22));
    // One character less leaves no room for the terminator.
    EXPECT_FALSE(GetSkinImagePath(L"Skin\\Next.png", TRUE, buffer, 21));
    EXPECT_STREQ(L"", buffer); // never a cut path naming another file
    // This path has 264 characters even before "HighDPI\" adds eight more.
    const std::wstring longPath = L"C:\\" + std::wstring(250, L'q') + L"\\Skin\\a.png";
    wchar_t path[kPathChars];
    EXPECT_FALSE(GetSkinImagePath(longPath.c_str(), TRUE, path, kPathChars));
}

TEST(RandomTempFileName, MakesANewEmptyFileOfTheRightShape)
{
    const std::wstring temp = TempFolderPath();
    std::vector<std::wstring> made;
    for (int i = 0; i < 5; ++i) {
        wchar_t name[kPathChars];
        ASSERT_TRUE(MakeRandomTempFileName(L"~DEX", L".tmp", name, kPathChars));
        const std::wstring path = name;
        made.push_back(path);
        // Three characters of the prefix are used, so "~DEX" becomes "~DE"; five random characters
        // and the four of ".tmp" follow.
        ASSERT_EQ(temp.size() + 3 + 5 + 4, path.size()) << qytest::ToUtf8(path);
        EXPECT_EQ(temp + L"~DE", path.substr(0, temp.size() + 3));
        for (size_t k = temp.size() + 3; k < temp.size() + 8; ++k)
            EXPECT_TRUE(iswdigit(path[k]) || (path[k] >= L'A' && path[k] <= L'Z')) << qytest::ToUtf8(path);
        EXPECT_EQ(L".tmp", path.substr(path.size() - 4));
        // The name is taken: the file is there, empty, and the next call picks another.
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExW(name, GetFileExInfoStandard, &data));
        EXPECT_EQ(0u, data.nFileSizeLow);
    }
    // The set drops duplicates, so equal sizes mean that the five names differ. The files stay on
    // the disk until after this check, so later calls meet the earlier names.
    EXPECT_EQ(made.size(), std::set<std::wstring>(made.begin(), made.end()).size());
    for (const auto& path : made)
        DeleteFileW(path.c_str());
}

TEST(RandomTempFileName, ShortPrefixNoSuffixAndFailures)
{
    const std::wstring temp = TempFolderPath();
    wchar_t name[kPathChars];
    ASSERT_TRUE(MakeRandomTempFileName(L"q", nullptr, name, kPathChars));
    // A prefix shorter than three characters is not padded, and a null suffix adds nothing: "q"
    // and five random characters.
    EXPECT_EQ(temp.size() + 1 + 5, wcslen(name));
    DeleteFileW(name);
    EXPECT_FALSE(MakeRandomTempFileName(nullptr, L".tmp", name, kPathChars));
    EXPECT_FALSE(MakeRandomTempFileName(L"~DE", L".tmp", nullptr, kPathChars));
    // Too small a buffer fails and leaves no file behind.
    const auto before = FilesIn(temp);
    // Prefix, random part and suffix take 12 characters and the terminator one, which leaves just
    // 7 of the 20 for the temporary folder.
    wchar_t small[20] = L"old";
    EXPECT_FALSE(MakeRandomTempFileName(L"~DE", L".tmp", small, 20));
    EXPECT_STREQ(L"", small);
    // The whole listing is compared, so a file that another program adds to the temporary folder
    // meanwhile would also fail this.
    EXPECT_EQ(before, FilesIn(temp));
}

TEST(FolderWritable, AWritableFolderIsProbedWithoutTraces)
{
    qytest::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The result is not a BOOL: 0 means writable and 1 means not.
    EXPECT_EQ(0, IsFolderWritable(folder.Path().c_str()));
    std::wstring withoutSlash = folder.Path();
    withoutSlash.pop_back();
    EXPECT_EQ(0, IsFolderWritable(withoutSlash.c_str()));
    // The probe has to remove whatever it created.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST(FolderWritable, ExistingFilesOfTheProbesNameAreLeftAlone)
{
    qytest::TempFolder folder;
    WriteTextFile(folder.File(L"test"), "user data");
    WriteTextFile(folder.File(L"test.tmp"), "more data");
    EXPECT_EQ(0, IsFolderWritable(folder.Path().c_str()));
    EXPECT_EQ("user data", ReadTextFile(folder.File(L"test")));
    EXPECT_EQ("more data", ReadTextFile(folder.File(L"test.tmp")));
    // The probe must neither overwrite nor delete files that already have these names, nor leave
    // one of its own.
    EXPECT_EQ((std::set<std::wstring>{L"test", L"test.tmp"}), FilesIn(folder.Path()));

    // A file path: probed beside it under its name with ".tmp", the file itself untouched.
    WriteTextFile(folder.File(L"label.qyp"), "project");
    WriteTextFile(folder.File(L"label.tmp"), "temp");
    EXPECT_EQ(0, IsFolderWritable(folder.File(L"label.qyp").c_str()));
    EXPECT_EQ("project", ReadTextFile(folder.File(L"label.qyp")));
    EXPECT_EQ("temp", ReadTextFile(folder.File(L"label.tmp")));
    // The file need not exist; the folder it would go into is what counts.
    EXPECT_EQ(0, IsFolderWritable(folder.File(L"new.qyp").c_str()));
    // The two test files and the two label files: neither new.qyp nor a probe file for it stays
    // behind.
    EXPECT_EQ(4u, FilesIn(folder.Path()).size());
}

TEST(FolderWritable, PlacesThatCannotBeWritten)
{
    qytest::TempFolder folder;
    // The folder "missing" does not exist, so the place counts as not writable.
    EXPECT_EQ(1, IsFolderWritable(folder.File(L"missing\\out.qyp").c_str()));
    EXPECT_EQ(1, IsFolderWritable(L""));
    EXPECT_EQ(1, IsFolderWritable(nullptr));
    // A drive letter Wine does not map.
    EXPECT_EQ(1, IsFolderWritable(L"Q:\\nowhere\\"));
}
