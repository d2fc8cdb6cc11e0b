// The File menu of Quillory.exe as a user works it with the keyboard: the recent projects the
// registry lists, and Exit.
#include <gtest/gtest.h>

#include "../app/AppTestSupport.h"
#include "shell/InstanceGuard.h"
#include "support/TestProcess.h"

namespace {

const wchar_t kRecentKey[] = L"Software\\Vantorel\\Quillory\\Recent File List";

// The recent-file list of the program's registry key for the test, and none afterwards.
class RecentFiles {
public:
    explicit RecentFiles(const std::vector<std::wstring>& files)
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kRecentKey);
        for (size_t i = 0; i < files.size(); ++i) {
            const std::wstring name = L"File" + std::to_wstring(i + 1);
            RegSetKeyValueW(HKEY_CURRENT_USER, kRecentKey, name.c_str(), REG_SZ, files[i].c_str(),
                            static_cast<DWORD>((files[i].size() + 1) * sizeof(wchar_t)));
        }
    }
    ~RecentFiles() { RegDeleteTreeW(HKEY_CURRENT_USER, kRecentKey); }
};

// Keys go to the window that has the keyboard: the main window is brought to the front first.
bool PressKeysInto(HWND window, const std::string& keys)
{
    SetForegroundWindow(window);
    if (!qytest::WaitUntil([&] { return GetForegroundWindow() == window; }, 5000))
        return false;
    return qytest::PressKeys(keys);
}

bool TitleHas(HWND window, const std::wstring& text)
{
    return qytest::WaitUntil([&] { return WindowText(window).find(text) != std::wstring::npos; }, 15000);
}

class ProgramMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Write(L"Summer Mix.qyp", "<PROJECT version=\"1.0.00\"/>"));
        ASSERT_TRUE(m_folder.Write(L"Winter Songs.qyp", "<PROJECT version=\"1.0.00\"/>"));
    }
    TempProgramFolder m_folder;
};

TEST_F(ProgramMenuTest, RecentProjectsOpenFromTheFileMenuAndExitEndsTheProgram)
{
    RecentFiles recent({m_folder.Path() + L"Winter Songs.qyp", m_folder.Path() + L"Summer Mix.qyp"});
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(m_folder.Exe()));
    HWND main = WaitForClass(quillory.Pid(), kMainWindowClass, 20000);
    ASSERT_NE(main, nullptr);

    // File, then the second recent project by its number.
    ASSERT_TRUE(PressKeysInto(main, "alt+f"));
    ASSERT_NE(WaitForClass(quillory.Pid(), L"#32768", 10000), nullptr) << "the File menu opens";
    ASSERT_TRUE(qytest::PressKeys("2"));
    EXPECT_TRUE(TitleHas(main, L"Summer Mix")) << qytest::ToUtf8(WindowText(main));

    // The project just opened heads the list now: its number is 1.
    ASSERT_TRUE(PressKeysInto(main, "alt+f"));
    ASSERT_NE(WaitForClass(quillory.Pid(), L"#32768", 10000), nullptr);
    ASSERT_TRUE(qytest::PressKeys("2"));
    EXPECT_TRUE(TitleHas(main, L"Winter Songs")) << qytest::ToUtf8(WindowText(main));

    ASSERT_TRUE(PressKeysInto(main, "alt+f"));
    ASSERT_NE(WaitForClass(quillory.Pid(), L"#32768", 10000), nullptr);
    ASSERT_TRUE(qytest::PressKeys("x"));
    EXPECT_TRUE(quillory.WaitExit(20000)) << "File > Exit ends the program";
    EXPECT_EQ(quillory.ExitCode(), 0u);
}

} // namespace
