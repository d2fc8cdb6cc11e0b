// The template scrambling tool, run as the build runs it.
#include "base/Scrambler.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Result of one run of the tool. The exit code keeps its starting value of 0xFFFFFFFF when the
// pipe or the process can't be created, so a failed launch matches none of the codes 0 to 3 that
// the tests expect.
struct ToolRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string errors;
};

// The tool is looked for beside the test program: the path up to and including its last backslash
// is kept, so C:\out\tests.exe gives C:\out\QyScramble.exe.
std::wstring ToolPath()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"QyScramble.exe";
}

// Standard output and standard error share one pipe, so errors holds whatever the tool printed on
// either.
ToolRun RunTool(const std::wstring& arguments)
{
    ToolRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    // Both ends were created inheritable; of the two, the child must get the write end only.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    // CreateProcessW may write into its command line, so it needs this modifiable string.
    std::wstring commandLine = L"\"" + ToolPath() + L"\" " + arguments;
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process)) {
        // The parent's own copy of the write end must go before reading: while it is open the pipe
        // never reports its end, and the loop below would hang after the tool exits.
        CloseHandle(writeEnd);
        writeEnd = nullptr;
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, chunk, sizeof(chunk), &got, nullptr) && got > 0)
            run.errors.append(chunk, got);
        // Waiting comes after the pipe is drained, since a tool blocked on a full pipe could not
        // exit.
        WaitForSingleObject(process.hProcess, 30000);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (writeEnd)
        CloseHandle(writeEnd);
    CloseHandle(readEnd);
    return run;
}

} // namespace

using QyScrambleTool = ScratchFolder;

TEST_F(QyScrambleTool, ScramblesAndUnscramblesAFile)
{
    const std::string plain = "<?xml version=\"1.0\"?>\n<LAYOUT name=\"Blue\"><CAPTION type=\"TITLE\"/></LAYOUT>\n";
    WriteFileBytes(PathOf(L"Blue.xml"), plain);

    ToolRun run = RunTool(L"scramble \"" + PathOf(L"Blue.xml") + L"\" \"" + PathOf(L"Blue.qyl") + L"\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    std::string expected = plain;
    // The expected bytes come from the library's own ScrambleBuffer, so the tool and the library
    // must agree on the stored form.
    ScrambleBuffer(reinterpret_cast<unsigned char*>(&expected[0]), expected.size());
    EXPECT_EQ(expected, ReadFileBytes(PathOf(L"Blue.qyl")));

    run = RunTool(L"unscramble \"" + PathOf(L"Blue.qyl") + L"\" \"" + PathOf(L"Back.xml") + L"\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_EQ(plain, ReadFileBytes(PathOf(L"Back.xml")));

    // In place, there and back.
    ASSERT_EQ(0u, RunTool(L"scramble \"" + PathOf(L"Back.xml") + L"\" \"" + PathOf(L"Back.xml") + L"\"").exitCode);
    EXPECT_EQ(expected, ReadFileBytes(PathOf(L"Back.xml")));
    ASSERT_EQ(0u, RunTool(L"unscramble \"" + PathOf(L"Back.xml") + L"\" \"" + PathOf(L"Back.xml") + L"\"").exitCode);
    EXPECT_EQ(plain, ReadFileBytes(PathOf(L"Back.xml")));
    // Blue.xml, Blue.qyl and Back.xml: the in-place runs leave no temporary file behind.
    EXPECT_EQ(3u, FolderEntries(Folder()).size());
}

TEST_F(QyScrambleTool, BadUseGivesUsageAndFailure)
{
    for (const wchar_t* arguments : {L"", L"scramble onlyone", L"shuffle a b"}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(1u, run.exitCode) << arguments;
        EXPECT_NE(std::string::npos, run.errors.find("Usage: QyScramble scramble")) << run.errors;
    }
}

TEST_F(QyScrambleTool, UnreadableInputOrUnwritableOutputFails)
{
    ToolRun run = RunTool(L"scramble \"" + PathOf(L"missing.xml") + L"\" \"" + PathOf(L"out.qyl") + L"\"");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_NE(std::string::npos, run.errors.find("missing.xml")) << run.errors;
    EXPECT_FALSE(FileExists(PathOf(L"out.qyl")));

    // One byte over the limit counts as unreadable input: code 2, and no output is created.
    WriteFileBytes(PathOf(L"big.xml"), std::string(kMaxTemplateFileSize + 1, ' '));
    run = RunTool(L"scramble \"" + PathOf(L"big.xml") + L"\" \"" + PathOf(L"out.qyl") + L"\"");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_FALSE(FileExists(PathOf(L"out.qyl")));

    WriteFileBytes(PathOf(L"in.xml"), "<PAPER/>");
    WriteFileBytes(PathOf(L"locked.qyt"), "old");
    ASSERT_TRUE(SetFileAttributesW(PathOf(L"locked.qyt").c_str(), FILE_ATTRIBUTE_READONLY));
    run = RunTool(L"scramble \"" + PathOf(L"in.xml") + L"\" \"" + PathOf(L"locked.qyt") + L"\"");
    // Code 3 sets a failed write apart from the 2 of a failed read, and the old content stays.
    EXPECT_EQ(3u, run.exitCode);
    EXPECT_NE(std::string::npos, run.errors.find("cannot write")) << run.errors;
    EXPECT_EQ("old", ReadFileBytes(PathOf(L"locked.qyt")));
}
