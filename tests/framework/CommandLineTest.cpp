// Command-line parsing into the command-line info object, with a program's own ParseParam.
#include "framework/CommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes "/I:value" switches for itself and leaves the rest to the framework.
class CSwitchInfo : public CCommandLineInfo {
public:
    std::wstring handOver;
    std::vector<std::wstring> seen;

    void ParseParam(const wchar_t* param, BOOL isSwitch, BOOL isLast) override
    {
        seen.push_back(std::wstring(isSwitch ? L"switch:" : L"plain:") + param + (isLast ? L"(last)" : L""));
        if (isSwitch && _wcsnicmp(param, L"I:", 2) == 0) {
            handOver = param + 2;
            ParseLast(isLast);
            return;
        }
        CCommandLineInfo::ParseParam(param, isSwitch, isLast);
    }
};

TEST(CommandLine, NothingMeansNewDocument)
{
    CCommandLineInfo info;
    info.ParseCommandLineText(L"\"C:\\Program Files\\Quillory\\Quillory.exe\"");
    EXPECT_EQ(CCommandLineInfo::FileNew, info.m_nShellCommand);
    EXPECT_TRUE(info.m_strFileName.empty());
    EXPECT_TRUE(info.m_bShowSplash);
}

TEST(CommandLine, QuotedFileNameOpensIt)
{
    CCommandLineInfo info;
    info.ParseCommandLineText(L"Quillory.exe \"D:\\My Jobs\\summer mix.qyp\"");
    EXPECT_EQ(CCommandLineInfo::FileOpen, info.m_nShellCommand);
    EXPECT_EQ(L"D:\\My Jobs\\summer mix.qyp", info.m_strFileName);
}

TEST(CommandLine, DerivedParseParamSeesEveryParameterInOrder)
{
    CSwitchInfo info;
    info.ParseCommandLineText(L"Quillory.exe -nologo /i:Jobs\\hand.ini job.qyp");
    EXPECT_EQ((std::vector<std::wstring>{L"switch:nologo", L"switch:i:Jobs\\hand.ini", L"plain:job.qyp(last)"}),
              info.seen);
    EXPECT_EQ(L"Jobs\\hand.ini", info.handOver);
    EXPECT_FALSE(info.m_bShowSplash);
    EXPECT_EQ(CCommandLineInfo::FileOpen, info.m_nShellCommand);
    EXPECT_EQ(L"job.qyp", info.m_strFileName);
}

TEST(CommandLine, SwitchAloneKeepsNewDocument)
{
    CSwitchInfo info;
    const wchar_t* args[] = {L"/I:Brennick9"};
    info.ParseArguments(1, args);
    EXPECT_EQ(L"Brennick9", info.handOver);
    EXPECT_EQ(CCommandLineInfo::FileNew, info.m_nShellCommand);
}

TEST(CommandLine, FirstPlainParameterIsTheFile)
{
    CCommandLineInfo info;
    const wchar_t* args[] = {L"first.qyp", L"second.qyp"};
    info.ParseArguments(2, args);
    EXPECT_EQ(L"first.qyp", info.m_strFileName);
    EXPECT_EQ(CCommandLineInfo::FileOpen, info.m_nShellCommand);
}

} // namespace
