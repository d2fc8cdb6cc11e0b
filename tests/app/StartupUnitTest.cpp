// Start-up decisions that need no window: versions, language choice, feature values, paths,
// display mode, screen height and the hand-over switch.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "base/SystemHelpers.h"
#include "shell/DriveCheck.h"
#include "shell/InstanceGuard.h"
#include "shell/StartupSupport.h"

namespace {

// Calls the start-up helpers directly and checks their results, without starting the program. Pure
// decisions are checked against tables, in which each row holds the inputs and the expected
// answer, and a failure message names the row's input. The tests that read settings write them
// first to a registry key of their own, so the program's real settings do not affect them. The
// last groups create an application or upgrade checker object and test it in the state it has
// before any start-up has run.
TEST(VersionTest, CodesOfTheKnownVersions)
{
    const struct {
        DWORD platform, major, minor;
        int code;
    } cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1}, {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2}, {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3},
        {VER_PLATFORM_WIN32_NT, 3, 51, 4},     {VER_PLATFORM_WIN32_NT, 4, 0, 5},       {VER_PLATFORM_WIN32_NT, 5, 0, 6},
        {VER_PLATFORM_WIN32_NT, 5, 1, 7},      {VER_PLATFORM_WIN32_NT, 5, 2, 8},       {VER_PLATFORM_WIN32_NT, 6, 1, 8},
        {VER_PLATFORM_WIN32_NT, 10, 0, 8},     {VER_PLATFORM_WIN32_WINDOWS, 5, 0, 8},
    };
    // Versions without a code of their own get 8, the same as the newest ones: NT 6.1 and 10.0 do,
    // and so does the unknown 5.0 on the older platform.
    for (const auto& c : cases)
        EXPECT_EQ(OSVersionCodeFrom(c.platform, c.major, c.minor), c.code) << c.major << "." << c.minor;
    int code = 0;
    EXPECT_TRUE(GetOSVersionCode(&code));
    EXPECT_EQ(code, 8); // Wine reports Windows 7
}

// The rule is not a plain lower limit: 5.1 takes the prefix, 5.2 does not, and from 6.0 on it is
// taken again. A single comparison with 5.1 would get 5.2 wrong.
TEST(VersionTest, GlobalPrefixOnXpAndFromVistaOn)
{
    const struct {
        DWORD platform, major, minor;
        BOOL global;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 5, 0, FALSE}, {VER_PLATFORM_WIN32_NT, 5, 1, TRUE},     {VER_PLATFORM_WIN32_NT, 5, 2, FALSE},
        {VER_PLATFORM_WIN32_NT, 6, 0, TRUE},  {VER_PLATFORM_WIN32_NT, 6, 1, TRUE},     {VER_PLATFORM_WIN32_NT, 10, 0, TRUE},
        {VER_PLATFORM_WIN32_NT, 4, 0, FALSE}, {VER_PLATFORM_WIN32_WINDOWS, 4, 90, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionTakesGlobalPrefix(c.platform, c.major, c.minor), c.global) << c.major << "." << c.minor;
    EXPECT_EQ(MakeInstanceMutexName(TRUE), L"Global\\Vantorel_Quillory");
    EXPECT_EQ(MakeInstanceMutexName(FALSE), L"Vantorel_Quillory");
}

class LanguageChoiceTest : public testing::Test {
protected:
    // The process id in the key name keeps two runs at the same time apart.
    void SetUp() override { m_path = L"Software\\Vantorel\\QyTest" + std::to_wstring(GetCurrentProcessId()); }
    void TearDown() override
    {
        // Tests write under both roots, so both are cleared. If a test wrote nothing there, the
        // call finds no key and its result is ignored.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.c_str());
    }
    void SetDword(HKEY root, const wchar_t* name, DWORD value)
    {
        // A failed assertion here leaves only this helper; the test that called it goes on and is
        // reported as failed.
        ASSERT_EQ(RegSetKeyValueW(root, m_path.c_str(), name, REG_DWORD, &value, sizeof(value)), ERROR_SUCCESS);
    }
    void SetText(HKEY root, const wchar_t* name, const wchar_t* value)
    {
        // The size includes the closing zero: DEU is (3 + 1) * 2 = 8 bytes.
        ASSERT_EQ(RegSetKeyValueW(root, m_path.c_str(), name, REG_SZ, value,
                                  static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    std::wstring m_path;
};

TEST_F(LanguageChoiceTest, NoValuesAnywhereMeansTheSystemLanguage)
{
    // The key does not exist at this point, so these results are the defaults.
    const LanguageChoice choice = ReadLanguageChoice(m_path.c_str());
    EXPECT_EQ(choice.isSystemDefault, 1u);
    EXPECT_FALSE(choice.userChoice);
    EXPECT_EQ(choice.currentLang, L"ENU");
}

TEST_F(LanguageChoiceTest, UserChoiceNeedsIsSystemDefaultZero)
{
    SetDword(HKEY_CURRENT_USER, L"IsSystemDefault", 0);
    SetText(HKEY_CURRENT_USER, L"CurrentLang", L"DEU");
    LanguageChoice choice = ReadLanguageChoice(m_path.c_str());
    EXPECT_TRUE(choice.userChoice);
    EXPECT_EQ(choice.currentLang, L"DEU");

    // CurrentLang still says DEU, but a missing IsSystemDefault counts as 1, so the language is
    // not used.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, m_path.c_str(), L"IsSystemDefault");
    choice = ReadLanguageChoice(m_path.c_str());
    EXPECT_FALSE(choice.userChoice) << "a CurrentLang alone is not used";
}

TEST_F(LanguageChoiceTest, PerUserAnswerEndsTheSearch)
{
    // The user's 1 settles the question, and the machine-wide 0 with DEU is not considered.
    SetDword(HKEY_CURRENT_USER, L"IsSystemDefault", 1);
    SetDword(HKEY_LOCAL_MACHINE, L"IsSystemDefault", 0);
    SetText(HKEY_LOCAL_MACHINE, L"CurrentLang", L"DEU");
    EXPECT_FALSE(ReadLanguageChoice(m_path.c_str()).userChoice);
}

TEST_F(LanguageChoiceTest, MachineWideValuesFillWhatThePerUserKeyLacks)
{
    // The two values are looked up separately: the user's key supplies the 0 and the machine's key
    // the language.
    SetDword(HKEY_CURRENT_USER, L"IsSystemDefault", 0);
    SetText(HKEY_LOCAL_MACHINE, L"CurrentLang", L"FRA");
    LanguageChoice choice = ReadLanguageChoice(m_path.c_str());
    EXPECT_TRUE(choice.userChoice);
    EXPECT_EQ(choice.currentLang, L"FRA");

    // Now neither key has a language. The choice still counts as the user's, only with the default
    // language.
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, m_path.c_str(), L"CurrentLang");
    choice = ReadLanguageChoice(m_path.c_str());
    EXPECT_TRUE(choice.userChoice);
    EXPECT_EQ(choice.currentLang, L"ENU") << "a user choice without a language falls back to ENU";
}

TEST_F(LanguageChoiceTest, FeatureValuesDefaultAndPresent)
{
    // With no values present the defaults are not all alike: enableKWFrame is off, while the other
    // switches checked here are on.
    FeatureValues values = ReadFeatureValues(HKEY_LOCAL_MACHINE, m_path.c_str());
    EXPECT_FALSE(values.enableKWFrame);
    EXPECT_TRUE(values.showUpgradeBtn);
    EXPECT_TRUE(values.applyNewMUI);
    EXPECT_TRUE(values.showLfBtn);
    EXPECT_TRUE(values.oemUrl.empty());

    // 7 must read as true, so any value other than zero switches the feature on, not just 1.
    SetDword(HKEY_LOCAL_MACHINE, L"EnableKWFrame", 7);
    SetDword(HKEY_LOCAL_MACHINE, L"ApplyNewMUI", 0);
    SetDword(HKEY_LOCAL_MACHINE, L"ShowLfBtn", 0);
    // 300 characters are more than the reader keeps: it cuts them to 259, which is MAX_PATH less
    // the closing zero.
    SetText(HKEY_LOCAL_MACHINE, L"OEM_URL", std::wstring(300, L'u').c_str());
    values = ReadFeatureValues(HKEY_LOCAL_MACHINE, m_path.c_str());
    EXPECT_TRUE(values.enableKWFrame);
    EXPECT_FALSE(values.applyNewMUI);
    EXPECT_FALSE(values.showLfBtn);
    // No value was written for this one, so it keeps its default while its neighbours change.
    EXPECT_TRUE(values.showBbRunTxt);
    EXPECT_EQ(values.oemUrl.size(), 259u);
}

// A path is judged by where it leads after its .. parts are resolved, and without regard to case.
// The beginning alone is not enough: Quillory2 starts with the same letters but is another folder.
// The folder itself does not count as lying inside itself.
TEST(ResourcePathTest, OnlyFilesInsideTheProgramFolder)
{
    const std::wstring folder = L"C:\\Program Files\\Quillory\\";
    const struct {
        std::wstring path;
        BOOL inside;
    } cases[] = {
        {folder + L"ENUQYRes.dll", TRUE},
        {L"c:\\program files\\QUILLORY\\ENUQYRes.dll", TRUE},
        {folder + L"Lang\\ENUQYRes.dll", TRUE},
        {folder + L"..\\ENUQYRes.dll", FALSE},
        {folder + L"Lexivane\\..\\..\\Other\\ENUQYRes.dll", FALSE},
        {L"C:\\Program Files\\Quillory2\\ENUQYRes.dll", FALSE},
        {L"D:\\ENUQYRes.dll", FALSE},
        {L"\\\\server\\share\\ENUQYRes.dll", FALSE},
        {L"ENUQYRes.dll", FALSE}, // relative: taken against the current directory, not the folder
        {folder, FALSE},
        {L"", FALSE},
    };
    // Fixes what the relative row means: it becomes C:\ENUQYRes.dll, which is outside. The current
    // directory belongs to the whole process and stays changed after this test.
    SetCurrentDirectoryW(L"C:\\");
    for (const auto& c : cases)
        EXPECT_EQ(IsPathInsideFolder(c.path, folder), c.inside) << std::string(c.path.begin(), c.path.end());
}

TEST(ResourcePathTest, LoadsOnlyExistingLibrariesOfTheFolder)
{
    const std::wstring folder = TestProgramFolder();
    HMODULE library = LoadResourceLibrary(folder + L"ENUQYRes.dll", folder);
    ASSERT_NE(library, nullptr);
    FreeLibrary(library);
    // Three refusals follow: a file that does not exist, an existing file outside the folder
    // passed as the limit, and a directory in place of a file.
    EXPECT_EQ(LoadResourceLibrary(folder + L"NoSuchQYRes.dll", folder), nullptr);
    EXPECT_EQ(LoadResourceLibrary(folder + L"ENUQYRes.dll", folder + L"Lexivane\\"), nullptr);
    EXPECT_EQ(LoadResourceLibrary(folder + L"Lexivane", folder), nullptr);
}

TEST(ResourcePathTest, LanguageLibraryFromTheProgramFolderWhateverTheCurrentDirectory)
{
    SetCurrentDirectoryW(L"C:\\");
    GetLexivaneProc factory = nullptr;
    HMODULE library = LoadLanguageLibrary(TestProgramFolder(), &factory);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(factory, nullptr);
    // Despite its name this is a program folder that lacks just the one library removed below.
    TempProgramFolder empty;
    ASSERT_TRUE(empty.Remove(L"Lexivane\\Lexivane.dll"));
    // Set to a value that is not null, and never called, to show that a failed load clears the
    // pointer instead of leaving an old one for the caller to use.
    factory = reinterpret_cast<GetLexivaneProc>(1);
    EXPECT_EQ(LoadLanguageLibrary(empty.Path(), &factory), nullptr);
    EXPECT_EQ(factory, nullptr);
    const LanguageListPaths lists = MakeLanguageListPaths(L"C:\\Q\\");
    EXPECT_STREQ(lists.resource, L"C:\\Q\\Lexivane\\MUIResource.xml");
    EXPECT_STREQ(lists.reference, L"C:\\Q\\Lexivane\\MUIReference.xml");
    EXPECT_STREQ(lists.startMenu, L"C:\\Q\\Lexivane\\MUIStartMenu.xml");
}

TEST(DisplayTest, LargeModeNeedsRatioAndBitmaps)
{
    // Large mode starts between 1.25 and 1.5 and also needs the bitmaps: 1.5 without them stays at
    // mode 1 and scale 1.0. The scale does not follow the ratio upwards, as 2.0 still gives 1.5.
    const struct {
        double ratio;
        BOOL bitmaps;
        int mode;
        double scale;
    } cases[] = {{1.0, TRUE, 1, 1.0}, {1.25, TRUE, 1, 1.0}, {1.5, TRUE, 2, 1.5}, {1.5, FALSE, 1, 1.0}, {2.0, TRUE, 2, 1.5}};
    for (const auto& c : cases) {
        // No row expects 0, so both outputs must really be written for a row to pass.
        int mode = 0;
        double scale = 0;
        ChooseDisplayMode(c.ratio, c.bitmaps, &mode, &scale);
        EXPECT_EQ(mode, c.mode) << c.ratio;
        // Exact comparison works here because 1.0 and 1.5 have exact binary values.
        EXPECT_EQ(scale, c.scale) << c.ratio;
    }
}

TEST(DisplayTest, ScreenBelow514IsTooLow)
{
    // 513 and 514 lie on either side of the limit, so a comparison that is off by one would show.
    EXPECT_TRUE(IsScreenTooLow(500));
    EXPECT_TRUE(IsScreenTooLow(513));
    EXPECT_FALSE(IsScreenTooLow(514));
    EXPECT_FALSE(IsScreenTooLow(GetUsableScreenHeight())); // the 1024-line test screen
}

// The switch letter may be in either case, and spaces after the colon are dropped. A relative path
// is joined to the data folder, while one with a drive is kept. Brennick9 is handed on as it
// stands and sets the flag, but only with its capital letter: brennick9 is taken as a file name.
// Without the switch mark, with another letter or without a colon, the parameter is not handled.
TEST(HandOverSwitchTest, SwitchValues)
{
    const std::wstring data = L"C:\\Prog\\";
    const struct {
        const wchar_t* param;
        BOOL isSwitch;
        BOOL handled;
        const wchar_t* handOver;
        BOOL fromBrennick;
    } cases[] = {
        {L"I:Jobs\\handover.ini", TRUE, TRUE, L"C:\\Prog\\Jobs\\handover.ini", FALSE},
        {L"i:Jobs\\handover.ini", TRUE, TRUE, L"C:\\Prog\\Jobs\\handover.ini", FALSE},
        {L"I:D:\\Work\\handover.ini", TRUE, TRUE, L"D:\\Work\\handover.ini", FALSE},
        {L"I:Images\\h.ini", TRUE, TRUE, L"C:\\Prog\\Images\\h.ini", FALSE},
        {L"I:Brennick9", TRUE, TRUE, L"Brennick9", TRUE},
        {L"I:   Brennick9", TRUE, TRUE, L"Brennick9", TRUE},
        {L"I:brennick9", TRUE, TRUE, L"C:\\Prog\\brennick9", FALSE},
        {L"I: handover.ini", TRUE, TRUE, L"C:\\Prog\\handover.ini", FALSE},
        {L"I:handover.ini", FALSE, FALSE, L"", FALSE},
        {L"X:handover.ini", TRUE, FALSE, L"", FALSE},
        {L"I", TRUE, FALSE, L"", FALSE},
    };
    for (const auto& c : cases) {
        // New outputs for each row: for a parameter that is not handled they must still be empty
        // and FALSE afterwards.
        std::wstring handOver;
        BOOL fromBrennick = FALSE;
        EXPECT_EQ(ParseHandOverSwitch(c.param, c.isSwitch, data, &handOver, &fromBrennick), c.handled) << c.param;
        EXPECT_EQ(handOver, c.handOver);
        EXPECT_EQ(fromBrennick, c.fromBrennick) << c.param;
    }
}

} // namespace

#include "shell/QuilloryApp.h"

namespace {

TEST(ApplicationTest, ScaleByDpiFollowsTheInterfaceScale)
{
    // ScaleByDpi is not given the application; it finds the scale of the one that exists, so the
    // object has to be created first.
    CQuilloryApp app;
    EXPECT_EQ(ScaleByDpi(35), 35);
    app.m_dInterfaceScale = 1.5;
    app.m_nDisplayMode = 2;
    // 35 * 1.5 is 52.5 and gives 53.
    EXPECT_EQ(ScaleByDpi(35), 53);
    // -3 * 1.5 is -4.5 and gives -4: halves go up, not away from zero, so a negative size is not
    // always the mirror of the positive one.
    EXPECT_EQ(ScaleByDpi(-3), -4);
    EXPECT_EQ(ScaleByDpi(0), 0);
}

TEST(ApplicationTest, FlagWordSetsAndClears)
{
    CQuilloryApp app;
    EXPECT_FALSE(app.IsBurning());
    app.SetFlags(kAppFlagStarting | kAppFlagBurning, 0);
    EXPECT_TRUE(app.IsBurning());
    // The two flags are separate bits, 1 for starting and 2 for burning, which makes 3 together.
    EXPECT_EQ(app.m_nFlags, 3u);
    app.SetFlags(0, kAppFlagStarting);
    EXPECT_EQ(app.m_nFlags, 2u);
    // The word is 2 before this call. Setting 1 gives 3, and clearing both bits then gives 0; in
    // the other order the starting bit would remain.
    app.SetFlags(kAppFlagStarting, kAppFlagBurning | kAppFlagStarting);
    EXPECT_EQ(app.m_nFlags, 0u) << "clearing wins over setting";
    EXPECT_FALSE(app.IsBurning());
}

TEST(ApplicationTest, FileVersionIsEmptyForAProgramWithoutOne)
{
    CQuilloryApp app; // the test program carries no version resource
    EXPECT_TRUE(app.GetFileVersion().empty());
    // Asking for a path this early must give an empty string, not fail on the library that is not
    // loaded yet.
    EXPECT_TRUE(app.GetNamedPath(L"Help").empty()) << "no language library before start-up";
}

} // namespace

#include "shell/UpgradeChecker.h"

namespace {

TEST(UpgradeCheckerTest, WithoutItsParserLibraryNothingRuns)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Remove(L"UlvaneParser.dll"));
    CUpgradeChecker checker;
    // The cast is needed because the code is written as an unsigned number, while HRESULT is
    // signed.
    EXPECT_EQ(checker.LoadParser(folder.Path()), static_cast<HRESULT>(0xE0AF0002));
    EXPECT_FALSE(checker.IsParserLoaded());
    EXPECT_FALSE(checker.IsConnected());
    // After the failed load the checker can still be asked: it answers with empty text, so callers
    // need no check of their own before asking.
    EXPECT_TRUE(checker.GetInfo(L"PromotionBanner").empty());
    EXPECT_TRUE(checker.GetInfo(L"Upgrade").empty());
}

} // namespace
