// The language library, the resource libraries and the drive-check tool, used as the program
// uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "AppTestSupport.h"
#include "interfaces/Lexivane.h"
#include "output/BurnWizardIds.h"
#include "output/PrintViewIds.h"
#include "shell/DriveCheck.h"
#include "shell/PreferencesIds.h"
#include "shell/Resource.h"
#include "views/KindViewIds.h"
#include "views/LayoutDialogIds.h"
#include "views/LayoutViewIds.h"
#include "views/TrackViewIds.h"

namespace {

// Each test gets a new fixture object: the library is loaded, its factory is looked up, and a
// temporary folder stands ready for hand-written lists. Tests then obtain an ILexivane through
// Shipped(), which uses the installed lists, or through FromLists(), which uses texts given in the
// test.
class LexivaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The full path makes sure that the copy in the program folder is tested and not another
        // one found along the DLL search order.
        m_library = LoadLibraryW((TestProgramFolder() + L"Lexivane\\Lexivane.dll").c_str());
        ASSERT_NE(m_library, nullptr);
        // GetProcAddress compares names exactly, so a decorated export would not be found. The
        // cast is unchecked: GetLexivaneProc has to agree with the export in its parameters and
        // calling convention.
        m_factory = reinterpret_cast<GetLexivaneProc>(GetProcAddress(m_library, "GetLexivane"));
        ASSERT_NE(m_factory, nullptr) << "GetLexivane must be exported undecorated";
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path that ends in a backslash, so the name is simply appended.
        // The process id keeps two test runs at the same time apart; process 1234 uses
        // "...\qylex1234\". Tests within one run share the name and use it one after the other.
        m_temp = std::wstring(temp) + L"qylex" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // The result is not checked because an existing folder will do as well: WriteText()
        // overwrites whatever files it still holds.
        CreateDirectoryW(m_temp.c_str(), nullptr);
    }
    void TearDown() override
    {
        // RemoveDirectoryW only removes an empty folder, so the files go first. Deleting one that
        // the test never wrote just fails without effect. A further list file written by
        // FromLists() needs its name here too, or the folder stays behind.
        for (const wchar_t* name : {L"res.xml", L"ref.xml", L"menu.xml"})
            DeleteFileW((m_temp + name).c_str());
        RemoveDirectoryW(m_temp.c_str());
    }

    // Tests that compare concrete paths pass 0 for startWithSystem. With 0 the object starts with
    // ENU, the first shipped entry, as ResourceLibraryFollowsTheLanguageSet expects; the default
    // of 1 is used where the starting language does not matter to the result.
    ILexivane* Shipped(int startWithSystem = 1)
    {
        const std::wstring base = TestProgramFolder() + L"Lexivane\\";
        // The joined strings are temporaries that live until the end of this statement, so the
        // pointers given to the factory are valid during the call only.
        return m_factory((base + L"MUIResource.xml").c_str(), (base + L"MUIReference.xml").c_str(),
                         (base + L"MUIStartMenu.xml").c_str(), startWithSystem, 1);
    }

    // Each call overwrites the same three files, so a test finishes with one object before it
    // makes the next. The default texts are well-formed elements without entries, which lets a
    // test spell out only the list it is about.
    ILexivane* FromLists(const std::string& resource, const std::string& reference = "<Paths/>",
                         const std::string& menu = "<StartMenu/>")
    {
        WriteText(L"res.xml", resource);
        WriteText(L"ref.xml", reference);
        WriteText(L"menu.xml", menu);
        return m_factory((m_temp + L"res.xml").c_str(), (m_temp + L"ref.xml").c_str(), (m_temp + L"menu.xml").c_str(),
                         1, 1);
    }

    // Writes the bytes as they are, without a byte order mark or a terminating zero. CREATE_ALWAYS
    // empties an existing file, so a shorter second list leaves no tail of the first one behind
    // it.
    void WriteText(const wchar_t* name, const std::string& text)
    {
        HANDLE file = CreateFileW((m_temp + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }

    // Compares only the primary language, so a British and an American user interface both count
    // as English.
    static bool IsEnglishSystem() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH; }

    HMODULE m_library = nullptr;
    GetLexivaneProc m_factory = nullptr;
    std::wstring m_temp;
};

TEST_F(LexivaneTest, OffersTheShippedLanguagesInListOrder)
{
    ILexivane* lexivane = Shipped();
    // The count is asserted first because the reads below rely on both entries being there.
    ASSERT_EQ(lexivane->GetLanguageCount(), 2);
    wchar_t code[kLexivaneBufferChars], name[kLexivaneBufferChars];
    ASSERT_TRUE(lexivane->GetLanguageAt(0, code, name));
    EXPECT_STREQ(code, L"ENU");
    EXPECT_STREQ(name, L"English");
    ASSERT_TRUE(lexivane->GetLanguageAt(1, code, name));
    EXPECT_STREQ(code, L"DEU");
    EXPECT_STREQ(name, L"Deutsch");
    // With two languages the valid indices are 0 and 1, so 2 is the first one past the end and -1
    // the last one before the start. Both must be refused by the return value.
    EXPECT_FALSE(lexivane->GetLanguageAt(2, code, name));
    EXPECT_FALSE(lexivane->GetLanguageAt(-1, code, name));
}

TEST_F(LexivaneTest, ResourceLibraryFollowsTheLanguageSet)
{
    ILexivane* lexivane = Shipped(0);
    wchar_t path[kLexivaneBufferChars];
    ASSERT_TRUE(lexivane->GetResourceLibraryPath(path));
    EXPECT_EQ(std::wstring(path), TestProgramFolder() + L"ENUQYRes.dll");
    // The lower-case code is deliberate: a code is found regardless of case, and the path that
    // follows still carries "DEU" in capitals.
    ASSERT_TRUE(lexivane->SetLanguage(L"deu"));
    ASSERT_TRUE(lexivane->GetResourceLibraryPath(path));
    EXPECT_EQ(std::wstring(path), TestProgramFolder() + L"DEUQYRes.dll");
    // An unknown language keeps the current one.
    EXPECT_FALSE(lexivane->SetLanguage(L"XYZ"));
    // The path is read again because the false result alone would not show that the current
    // language survived the failed call.
    ASSERT_TRUE(lexivane->GetResourceLibraryPath(path));
    EXPECT_EQ(std::wstring(path), TestProgramFolder() + L"DEUQYRes.dll");
}

TEST_F(LexivaneTest, NamedPathsOfTheCurrentLanguageBelowTheProgramFolder)
{
    ILexivane* lexivane = Shipped(0);
    // The paths depend on the current language, so it is set before they are counted and read.
    lexivane->SetLanguage(L"DEU");
    // An assertion and not an expectation, since the loop below uses the same index for the
    // library and for the three expected rows.
    ASSERT_EQ(lexivane->GetPathCount(), 3);
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } expected[] = {{L"Help", L"Help\\DEU\\Quillory.chm"},
                    {L"ErrorXml", L"Lexivane\\DEU\\ErrorMessage.xml"},
                    {L"FontDlgRC", L"Lexivane\\DEU\\TyporelRes.dll"}};
    for (int i = 0; i < 3; ++i) {
        wchar_t name[kLexivaneBufferChars], value[kLexivaneBufferChars];
        ASSERT_TRUE(lexivane->GetPathAt(i, name, value));
        EXPECT_STREQ(name, expected[i].name);
        // The library returns full paths: the program folder is put in front of the relative
        // value, giving for example "<program folder>Help\DEU\Quillory.chm".
        EXPECT_EQ(std::wstring(value), TestProgramFolder() + expected[i].value);
    }
}

TEST_F(LexivaneTest, SystemLanguageIsMappedToAnOfferedCode)
{
    // The result depends on the user interface language of the machine, so the test is skipped
    // where its expected values would not apply.
    if (!IsEnglishSystem())
        GTEST_SKIP() << "the mapping cases assume an English user interface";
    // The buffer is an input as well as an output: it goes in with a preset that stays when no
    // offered language fits. It is therefore filled before every call.
    wchar_t code[kLexivaneBufferChars] = L"ENU";
    EXPECT_TRUE(Shipped()->GetSystemLanguage(code));
    EXPECT_STREQ(code, L"ENU");

    // Only the primary language matches: the offered English variant is taken.
    ILexivane* british = FromLists("<L><Language code=\"ENG\" langid=\"0x0809\" name=\"English (UK)\" "
                                   "library=\"ENGQYRes.dll\"/></L>");
    // A langid keeps the primary language in its low ten bits. 0x0809 is primary 0x09 with
    // sublanguage 2, while an American system reports 0x0409, primary 0x09 with sublanguage 1.
    // They agree in the primary part only, and ENG replaces the preset ENU.
    lstrcpyW(code, L"ENU");
    EXPECT_TRUE(british->GetSystemLanguage(code));
    EXPECT_STREQ(code, L"ENG");

    // No offered language fits: the caller's preset stays.
    ILexivane* german = FromLists("<L><Language code=\"DEU\" langid=\"0x0407\" library=\"DEUQYRes.dll\"/></L>");
    lstrcpyW(code, L"ENU");
    // 0x0407 has the primary language 0x07, which differs from the 0x09 of an English system, so
    // there is no match at either level.
    EXPECT_FALSE(german->GetSystemLanguage(code));
    EXPECT_STREQ(code, L"ENU");
}

TEST_F(LexivaneTest, WritesAtMost259CharactersIntoA260Buffer)
{
    // 300 characters are more than the 259 that fit, so every text made from this name has to be
    // cut.
    const std::string longName(300, 'n');
    ILexivane* lexivane = FromLists("<L><Language code=\"ENU\" name=\"" + longName + "\" library=\"" + longName + "\"/></L>",
                                    "<P><Path name=\"" + longName + "\" value=\"C:\\" + longName + "\"/></P>");
    // The arrays are larger than the 260 characters the library may use. A write beyond that limit
    // lands in the filler, where it can be seen, instead of in neighbouring variables.
    wchar_t code[400], name[400], path[400];
    for (wchar_t* buffer : {code, name, path})
        wmemset(buffer, L'#', 400);
    ASSERT_TRUE(lexivane->GetLanguageAt(0, code, name));
    EXPECT_EQ(lstrlenW(name), 259);
    // Indices 0 to 258 hold the text and 259 the terminating zero, so 260 is the first element
    // outside the buffer the library was promised. It must still hold the filler.
    EXPECT_EQ(name[260], L'#');
    lexivane->GetResourceLibraryPath(path);
    EXPECT_EQ(lstrlenW(path), 259);
    EXPECT_EQ(path[260], L'#');
    // Both buffers already hold 259 characters from the calls above. Without the refill a call
    // that wrote nothing would still pass the length checks.
    wmemset(name, L'#', 400);
    wmemset(path, L'#', 400);
    ASSERT_TRUE(lexivane->GetPathAt(0, name, path));
    EXPECT_EQ(lstrlenW(name), 259);
    EXPECT_EQ(lstrlenW(path), 259);
    EXPECT_EQ(path[260], L'#');
}

TEST_F(LexivaneTest, BrokenOrMissingListsGiveWhatCouldBeRead)
{
    // The list breaks off inside the code attribute of its second entry, and a further entry
    // stands inside a comment. Neither counts, so one language remains. Its name also shows that
    // "&amp;" is turned back into "&".
    ILexivane* cut = FromLists("<?xml version=\"1.0\"?><!-- a comment with <Language code=\"XXX\"/> -->"
                               "<L><Language code=\"ENU\" name=\"A &amp; B\"/><Language code=\"DEU");
    ASSERT_EQ(cut->GetLanguageCount(), 1);
    wchar_t code[kLexivaneBufferChars], name[kLexivaneBufferChars];
    cut->GetLanguageAt(0, code, name);
    EXPECT_STREQ(name, L"A & B");

    // Files that do not exist still give a usable object and not a null pointer. It has no
    // languages and no paths, so asking for the resource library returns false.
    ILexivane* missing = m_factory(L"C:\\no\\such.xml", L"C:\\no\\such.xml", L"C:\\no\\such.xml", 1, 1);
    EXPECT_EQ(missing->GetLanguageCount(), 0);
    EXPECT_EQ(missing->GetPathCount(), 0);
    wchar_t path[kLexivaneBufferChars];
    EXPECT_FALSE(missing->GetResourceLibraryPath(path));

    // The failed attempts leave nothing behind in the library: the shipped lists load in full
    // afterwards.
    EXPECT_EQ(Shipped()->GetLanguageCount(), 2);
    const std::wstring base = TestProgramFolder() + L"Lexivane\\";
    // The first list is valid here, but the other two are null and the last argument is 0. The two
    // differences are tested together, and the result must again be an object without languages,
    // since its count is read at once.
    EXPECT_EQ(m_factory((base + L"MUIResource.xml").c_str(), nullptr, nullptr, 1, 0)->GetLanguageCount(), 0);
}

TEST_F(LexivaneTest, AppliesOnlyLanguagesOfTheStartMenuList)
{
    // FRA is a known language without a start menu entry and ENU has one, which separates being
    // selectable from being applicable.
    ILexivane* lexivane = FromLists("<L><Language code=\"ENU\"/><Language code=\"FRA\"/></L>", "<P/>",
                                    "<S><Entry lang=\"ENU\" folder=\"Quillory\"/></S>");
    wchar_t code[kLexivaneBufferChars];
    lexivane->SetLanguage(L"FRA");
    EXPECT_FALSE(lexivane->ApplyLanguage());
    // The refused attempt must not be recorded, so at this point there is still no applied
    // language to report.
    EXPECT_FALSE(lexivane->GetAppliedLanguage(code));
    lexivane->SetLanguage(L"ENU");
    EXPECT_TRUE(lexivane->ApplyLanguage());
    EXPECT_TRUE(lexivane->GetAppliedLanguage(code));
    EXPECT_STREQ(code, L"ENU");
}

TEST(ResourceLibraryTest, HoldsTheStartUpTextsInEachLanguage)
{
    // Both libraries are held to the same list, so a string added to one language alone is noticed
    // here.
    for (const wchar_t* name : {L"ENUQYRes.dll", L"DEUQYRes.dll"}) {
        HMODULE library = LoadLibraryW((TestProgramFolder() + name).c_str());
        ASSERT_NE(library, nullptr) << name;
        const UINT ids[] = {IDS_ALREADY_RUNNING, IDS_SCREEN_TOO_SMALL, IDS_DRIVE_CHECK_WARNING, 57344,
                            IDS_ABOUT_CAPTION, IDS_DEFAULT_FACE, IDS_PLAIN_PAPER, 57601, 57603,
                            57604, 61443, 61442, IDR_MAINFRAME, IDS_OPEN_FAILED, IDS_SAVE_FAILED,
                            IDS_SAVE_CHANGES};
        for (UINT id : ids) {
            wchar_t text[512] = {};
            // LoadStringW returns the number of characters copied, and 0 when the string is
            // absent. As an expectation it lets the loop go on, so one run lists every absent id.
            EXPECT_GT(LoadStringW(library, id, text, 512), 0) << name << " string " << id;
        }
        // FindResourceW only locates the resource and creates no window. The type is given by its
        // number: 5 is a dialog and 2 a bitmap.
        EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(IDD_SPLASH), MAKEINTRESOURCEW(5)), nullptr);
        EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(IDD_ABOUTBOX), MAKEINTRESOURCEW(5)), nullptr);
        // The large bitmap set: on a display of 144 dpi the program takes display mode 2.
        EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(IDB_LARGE_SET), MAKEINTRESOURCEW(2)), nullptr);
        FreeLibrary(library);
    }
    EXPECT_EQ(EnglishString(IDS_ALREADY_RUNNING), L"Quillory is already running.");
    // When the extension is present, the four characters from its last position are exactly
    // ".qyp". When it is absent, rfind returns npos and substr throws std::out_of_range, which
    // fails the test as well.
    EXPECT_EQ(EnglishString(IDR_MAINFRAME).substr(EnglishString(IDR_MAINFRAME).rfind(L".qyp"), 4), L".qyp");
}

TEST(ResourceLibraryTest, SecondLanguageHasItsOwnTexts)
{
    HMODULE library = LoadLibraryW((TestProgramFolder() + L"DEUQYRes.dll").c_str());
    ASSERT_NE(library, nullptr);
    // One text of the main script and of each script it includes, umlauts intact.
    constexpr UINT kBestQuality = 31297; // the LightScribe print dialog's first quality
    const struct {
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {IDS_ALREADY_RUNNING, L"Quillory wird bereits ausgef\u00FChrt."},
        {IDS_TRACK_COLUMN_LENGTH, L"L\u00E4nge"},
        {IDS_BACKGROUND_GALLERY_TITLE, L"Hintergr\u00FCnde"},
        {IDS_BURN_DONE_BUTTON, L"Schlie\u00DFen"},
        {kBestQuality, L"Beste Qualit\u00E4t"},
        {IDS_PREF_TAB_LIGHTSCRIBE, L"LightScribe-Laufwerk"},
        {IDS_PRINT_BANNER, L"Etikett drucken"},
    };
    for (const auto& c : cases) {
        // The buffer starts out empty, so a string that cannot be loaded shows up as a mismatch
        // and the result of LoadStringW needs no check of its own.
        wchar_t text[512] = {};
        LoadStringW(library, c.id, text, 512);
        EXPECT_STREQ(text, c.text) << "string " << c.id;
    }
    HMENU menu = LoadMenuW(library, MAKEINTRESOURCEW(IDM_LAYOUT_CONTEXT));
    ASSERT_NE(menu, nullptr);
    wchar_t item[128] = {};
    // MF_BYCOMMAND also searches the popups below the loaded menu, so the item is found by its
    // command wherever it stands.
    GetMenuStringW(menu, ID_LAYOUT_INSERT_TEXT, item, 128, MF_BYCOMMAND);
    EXPECT_STREQ(item, L"&Text einf\u00FCgen...");
    // A loaded menu that is not attached to a window belongs to the caller and has to be
    // destroyed.
    DestroyMenu(menu);
    FreeLibrary(library);
}

// One row of the tables below. The text serves only the failure message, so that a missing number
// can be traced to the place in the program that uses it.
struct NamedResource {
    UINT id;
    const char* what;
};

// Every bitmap the program loads from the resource library in the normal display mode.
const NamedResource kLibraryBitmaps[] = {
    {IDB_TEXT_TILE, "layout step's text tile"},
    {IDB_ABOUT_SHAPE, "about box's OK button shape"},
    {IDB_PREF_CALIBRATION, "print offset picture"},
    {IDB_PREF_OFFSET_X, "print offset X button"},
    {IDB_PREF_OFFSET_Y, "print offset Y button"},
    {IDB_PREF_LIGHTSCRIBE, "LightScribe page picture"},
    {192, "LightScribe print dialog picture"},
    {224, "tool bar, alpha"},
    {226, "tool bar"},
    {212, "about logo"},
    {213, "about logo, alpha"},
    {220, "task panel steps"},
};

// Every dialog template the program creates from the resource library.
const NamedResource kLibraryDialogs[] = {
    {IDD_SPLASH, "splash"},
    {IDD_WIZARD_BOTTOMBAR, "wizard bottom bar"},
    {IDD_ABOUTBOX, "about box"},
    {IDD_LAYOUT_VIEW, "layout view"},
    {IDD_CHOOSE_OBJECT, "label kind view"},
    {IDD_EDIT_TRACK_VIEW, "track view"},
    {IDD_PRINT_VIEW, "print view"},
    {IDD_FILL_MODE, "fill mode dialog"},
    {IDD_GALLERY, "gallery"},
    {IDD_TEXT_INPUT, "text input"},
    {IDD_PREFERENCES, "preferences"},
    {IDD_PREFERENCES_PLAIN, "preferences without pages"},
    {IDD_PREF_PRINT_OFFSET, "print offset page"},
    {IDD_PREF_OPTIONS, "options page"},
    {IDD_PREF_LANGUAGE, "language page"},
    {IDD_PREF_LIGHTSCRIBE, "LightScribe page"},
    {IDD_PREF_LABELFLASH, "LabelFlash page"},
    {IDD_BURN_WIZARD, "burn wizard"},
    {IDD_BURN_INFO_PAGE, "burn wizard information page"},
    {IDD_BURN_OPTIONS_PAGE, "burn wizard options page"},
    {IDD_BURN_PROGRESS_PAGE, "burn wizard progress page"},
    {IDD_BURN_RESULT_PAGE, "burn wizard result page"},
    {IDD_BURN_PREVIEW, "burn and label preview"},
    {176, "error message"},
    {228, "panel dialog"},
    {232, "LightScribe progress page"},
    {235, "LightScribe done page"},
    {236, "LightScribe failed page"},
    {237, "LightScribe options page"},
    {238, "LightScribe print dialog"},
};

// The skin pictures the program names below its folder.
const wchar_t* const kSkinPictures[] = {
    L"AboutBkgndAlt.png", L"AboutDlgBannerBK.png", L"Splash.png", L"View.PNG", L"TaskPanel.PNG",
    L"ViewBottomBorder.PNG", L"Btn_Back.png", L"Btn_Next.png", L"Btn_Print.png", L"Btn_Print_LS.png",
    L"CommandBar.PNG", L"BtnMouseOver.PNG", L"BtnMouseDown.PNG", L"Btn_About2.png", L"Btn_About3.png",
    L"Logo_AlphaClr.bmp", L"Logo_HighClr.bmp", L"TaskGroup.PNG", L"TaskItem.png", L"ListHeader.bmp",
    L"DiscLabel.png", L"MiniDiscLabel.png", L"FrontCover.png", L"RearCover.png", L"Inlay.png",
    L"LightScribe.png", L"LabelFlash.png", L"Btn_Add.png", L"Btn_Remove.png", L"Btn_ClearAll.png",
    L"Btn_Up.png", L"Btn_Down.png", L"Btn_Import.png", L"Btn_ArrowLeft.png", L"Btn_ArrowRight.png",
    L"Btn_Blank.png", L"Btn_Stretch_Opt.png", L"Btn_Delete.png", L"Btn_Insert_Image.png",
    L"Btn_Insert_Text.png", L"Btn_Insert_Text_Circle.png", L"Btn_Move_Down.png", L"Btn_Move_Up.png",
    L"Btn_Text_Edit.png", L"Btn_Stretch.bmp", L"Btn_Fit.bmp", L"Btn_Crop.bmp", L"Btn_Tile.bmp",
    L"PrintOrient.PNG", L"EpsonPrinter.PNG",
};

TEST(ResourceLibraryTest, HoldsEveryBitmapDialogAndMenuTheProgramLoads)
{
    for (const wchar_t* name : {L"ENUQYRes.dll", L"DEUQYRes.dll"}) {
        // Adds the library's name to every failure of this round, so the messages below need to
        // give only the id.
        SCOPED_TRACE(testing::Message() << name);
        HMODULE library = LoadLibraryW((TestProgramFolder() + name).c_str());
        ASSERT_NE(library, nullptr);
        for (const NamedResource& bitmap : kLibraryBitmaps) {
            // LoadImageW builds the bitmap and so also notices damaged data, which FindResourceW
            // would not. Zero for width and height, without LR_DEFAULTSIZE, keeps the stored size.
            HANDLE loaded = LoadImageW(library, MAKEINTRESOURCEW(bitmap.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
            EXPECT_NE(loaded, nullptr) << "bitmap " << bitmap.id << ", the " << bitmap.what;
            if (loaded)
                DeleteObject(loaded);
        }
        // This picture is registered under a text name and not under a number, which is why it is
        // not a row of kLibraryBitmaps.
        EXPECT_NE(FindResourceW(library, L"PREFLABELFLASH", MAKEINTRESOURCEW(2)), nullptr) << "LabelFlash picture";
        for (const NamedResource& dialog : kLibraryDialogs)
            EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(dialog.id), MAKEINTRESOURCEW(5)), nullptr)
                << "dialog " << dialog.id << ", the " << dialog.what;
        for (UINT menuId : {static_cast<UINT>(IDR_MAINFRAME), static_cast<UINT>(IDM_LAYOUT_CONTEXT)}) {
            HMENU menu = LoadMenuW(library, MAKEINTRESOURCEW(menuId));
            EXPECT_NE(menu, nullptr) << "menu " << menuId;
            if (menu)
                DestroyMenu(menu);
        }
        // The handle is not released here: the system frees accelerator tables that were loaded
        // from a resource.
        EXPECT_NE(LoadAcceleratorsW(library, MAKEINTRESOURCEW(IDR_MAINFRAME)), nullptr);
        // Resource ids are unique only within a type, so IDR_MAINFRAME can stand for a menu, an
        // accelerator table, a tool bar, an icon and a string at once. Each type needs its own
        // check.
        EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(IDR_MAINFRAME), MAKEINTRESOURCEW(241)), nullptr) << "tool bar";
        // LoadImageW picks the nearest stored size and scales it if need be. The check proves that
        // the icon exists, not that it holds a 16 x 16 picture.
        HANDLE icon = LoadImageW(library, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16, 16, 0);
        EXPECT_NE(icon, nullptr) << "program icon";
        if (icon)
            DestroyIcon(static_cast<HICON>(icon));
        FreeLibrary(library);
    }
}

// Each bitmap the program loads in display mode 2, with its normal counterpart and the number
// of pictures side by side in it.
const struct LargeBitmap {
    UINT normal;
    UINT large;
    // Widths are divided by this number before they are compared, so it must divide both of them;
    // a single picture has 1.
    int frames;
    const char* what;
} kLargeBitmaps[] = {
    {IDB_TEXT_TILE, IDB_TEXT_TILE_LARGE, 1, "layout step's text tile"},
    {IDB_ABOUT_SHAPE, IDB_LARGE_SET, 4, "about box's OK button shape"},
    {IDB_PREF_CALIBRATION, IDB_PREF_CALIBRATION_LARGE, 1, "print offset picture"},
    {IDB_PREF_OFFSET_X, IDB_PREF_OFFSET_X_LARGE, 1, "print offset X button"},
    {IDB_PREF_OFFSET_Y, IDB_PREF_OFFSET_Y_LARGE, 1, "print offset Y button"},
    {IDB_PREF_LIGHTSCRIBE, IDB_PREF_LIGHTSCRIBE_LARGE, 1, "LightScribe page picture"},
    {192, 290, 1, "LightScribe print dialog picture"},
    {224, 278, 8, "tool bar, alpha"},
    {226, 279, 8, "tool bar"},
    {212, 281, 1, "about logo"},
    {213, 282, 1, "about logo, alpha"},
    {220, 283, 5, "task panel steps"},
};

// Loads the bitmap, reads its dimensions and frees it again. A bitmap that cannot be loaded comes
// back as 0 x 0, so callers test for a width above 0 before they trust a comparison.
SIZE LibraryBitmapSize(HMODULE library, UINT id)
{
    SIZE size = {0, 0};
    if (HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageW(library, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
        BITMAP info = {};
        GetObjectW(bitmap, sizeof(info), &info);
        size = {info.bmWidth, info.bmHeight};
        DeleteObject(bitmap);
    }
    return size;
}

// One and a half times a length, allowing either rounding of a half.
bool IsOneAndAHalfTimes(LONG large, LONG normal)
{
    // A length of 15 gives 45 / 2 = 22 or 46 / 2 = 23, and both pass. For an even length such as
    // 16 both forms give 24. Zero matches zero, so this check alone does not reveal a missing
    // picture.
    return large == normal * 3 / 2 || large == (normal * 3 + 1) / 2;
}

TEST(ResourceLibraryTest, LargeSetHasEveryBitmapOfDisplayMode2AtOneAndAHalfTimesTheSize)
{
    for (const wchar_t* name : {L"ENUQYRes.dll", L"DEUQYRes.dll"}) {
        SCOPED_TRACE(testing::Message() << name);
        HMODULE library = LoadLibraryW((TestProgramFolder() + name).c_str());
        ASSERT_NE(library, nullptr);
        for (const LargeBitmap& pair : kLargeBitmaps) {
            const SIZE normal = LibraryBitmapSize(library, pair.normal);
            const SIZE large = LibraryBitmapSize(library, pair.large);
            // Stops here when the large bitmap is absent, because the comparisons below would then
            // report only misleading sizes.
            ASSERT_GT(large.cx, 0) << "bitmap " << pair.large << ", the large " << pair.what;
            // The strip is not scaled as a whole. Four frames of 15 pixels make 60; one and a half
            // times that is 90, which does not divide by 4. Scaled frame by frame the strip
            // becomes 88 or 92 wide, and both can be cut evenly.
            EXPECT_EQ(large.cx % pair.frames, 0) << "bitmap " << pair.large;
            EXPECT_TRUE(IsOneAndAHalfTimes(large.cx / pair.frames, normal.cx / pair.frames) &&
                        IsOneAndAHalfTimes(large.cy, normal.cy))
                << "bitmap " << pair.large << " is " << large.cx << " x " << large.cy << " for " << normal.cx << " x "
                << normal.cy;
        }
        HANDLE icon = LoadImageW(library, MAKEINTRESOURCEW(298), IMAGE_ICON, 48, 48, 0);
        EXPECT_NE(icon, nullptr) << "the large program icon";
        if (icon)
            DestroyIcon(static_cast<HICON>(icon));
        FreeLibrary(library);
    }
}

TEST(ResourceLibraryTest, LargeOkButtonShapeKeepsTheColoursOfTheNormalOne)
{
    // Scaled by nearest neighbour: every pixel of the large shape is a colour of the normal one.
    HMODULE library = LoadLibraryW((TestProgramFolder() + L"ENUQYRes.dll").c_str());
    ASSERT_NE(library, nullptr);
    HDC screen = GetDC(nullptr);
    // Index 0 collects the colours of the normal shape and index 1 those of the large one.
    std::vector<COLORREF> colours[2];
    for (int i = 0; i < 2; ++i) {
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(library, MAKEINTRESOURCEW(i ? IDB_LARGE_SET : IDB_ABOUT_SHAPE),
                                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info = {};
        GetObjectW(bitmap, sizeof(info), &info);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = info.bmWidth;
        bi.bmiHeader.biHeight = -info.bmHeight;
        bi.bmiHeader.biPlanes = 1;
        // At 32 bits a row needs no padding, so a buffer of width times height DWORDs is exactly
        // what GetDIBits fills.
        bi.bmiHeader.biBitCount = 32;
        std::vector<DWORD> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
        // GetDIBits returns the number of rows copied; fewer than the full height would leave
        // zeros that look like black pixels.
        ASSERT_EQ(GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS), info.bmHeight);
        // The mask drops the top byte, which carries no colour in this format. Red and blue are in
        // the opposite order to a real COLORREF, but both sets are read the same way, so they can
        // be compared.
        for (DWORD p : pixels)
            colours[i].push_back(p & 0xFFFFFF);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    FreeLibrary(library);
    // Only the normal colours are sorted, as binary_search requires; the large ones are merely
    // walked through. Repeated colours do no harm.
    std::sort(colours[0].begin(), colours[0].end());
    // An assertion, so that one foreign colour gives one message and not one for each pixel.
    for (COLORREF c : colours[1])
        ASSERT_TRUE(std::binary_search(colours[0].begin(), colours[0].end(), c)) << std::hex << c;
}

TEST(ResourceLibraryTest, TextTileIsAThumbnailOfLightGround)
{
    HMODULE library = LoadLibraryW((TestProgramFolder() + L"ENUQYRes.dll").c_str());
    ASSERT_NE(library, nullptr);
    HBITMAP tile = static_cast<HBITMAP>(
        LoadImageW(library, MAKEINTRESOURCEW(IDB_TEXT_TILE), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(tile, nullptr);
    DIBSECTION dib = {};
    // GetObjectW fills a whole DIBSECTION only for a bitmap loaded with LR_CREATEDIBSECTION. That
    // flag is also what makes the pixel pointer used below available.
    ASSERT_EQ(GetObjectW(tile, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    // The size of a background thumbnail, and light enough that the dark text stays readable.
    EXPECT_EQ(dib.dsBm.bmWidth, 110);
    EXPECT_EQ(dib.dsBm.bmHeight, 110);
    // The loop below counts three bytes to a pixel, so any other depth has to end the test here.
    ASSERT_EQ(dib.dsBm.bmBitsPixel, 24);
    const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
    int darkest = 255;
    // Rows are found through bmWidthBytes, because they are padded to a multiple of four bytes:
    // 110 pixels take 330 bytes and a row 332. The inner loop ends at 330, since the two padding
    // bytes could be 0 and would pass for a dark colour.
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 110 * 3; ++x)
            darkest = std::min<int>(darkest, bits[y * dib.dsBm.bmWidthBytes + x]);
    // The minimum runs over all bytes, so the blue, green and red of every pixel must each be at
    // least 192.
    EXPECT_GE(darkest, 0xC0);
    DeleteObject(tile);
    FreeLibrary(library);
}

TEST(ProgramFolderTest, HoldsTheSkinPicturesTheProgramNames)
{
    for (const wchar_t* picture : kSkinPictures) {
        const std::wstring path = TestProgramFolder() + L"Skin\\" + picture;
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        // An empty file counts as missing too.
        EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow > 0)
            << "missing Skin\\" << picture;
    }
}

// Width and height from the header of a PNG or BMP file; 0 x 0 when it is neither.
SIZE PictureFileSize(const std::wstring& path)
{
    SIZE size = {0, 0};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return size;
    // 26 bytes reach just far enough: the height ends at offset 23 in a PNG and at offset 25 in a
    // BMP.
    BYTE head[26] = {};
    DWORD read = 0;
    ReadFile(file, head, sizeof(head), &read, nullptr);
    CloseHandle(file);
    // PNG stores numbers with the highest byte first: 00 00 01 2C is 300.
    const auto big = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    // BMP stores the lowest byte first, so 300 is 2C 01 00 00. Its height is negative when the
    // rows run from top to bottom, hence the absolute value below.
    const auto little = [&](int at) { return head[at] | (head[at + 1] << 8) | (head[at + 2] << 16) | (head[at + 3] << 24); };
    // A file shorter than the header buffer keeps 0 x 0, whatever its first bytes are.
    if (read == sizeof(head) && head[0] == 0x89 && head[1] == 'P')
        size = {big(16), big(20)};
    else if (read == sizeof(head) && head[0] == 'B' && head[1] == 'M')
        size = {little(18), std::abs(little(22))};
    return size;
}

TEST(ProgramFolderTest, LargeSkinHoldsEveryPictureOfDisplayMode2)
{
    // Display mode 2 takes each picture from "Skin\HighDPI\", and the skinned frame's pieces by
    // their large ids.
    for (const wchar_t* picture : kSkinPictures) {
        // The large set uses the same file names in a subfolder, so one table serves both sets.
        const std::wstring path = TestProgramFolder() + L"Skin\\HighDPI\\" + picture;
        EXPECT_GT(PictureFileSize(path).cx, 0) << "missing or unreadable Skin\\HighDPI\\" << picture;
    }
    // These pieces are named by number, for example "KWFrame300.bmp", so they are not in
    // kSkinPictures.
    for (UINT id : {300u, 301u, 302u, 276u, 274u, 273u, 275u, 277u, 303u, 304u, 305u, 306u}) {
        const std::wstring path = TestProgramFolder() + L"Skin\\HighDPI\\KWFrame" + std::to_wstring(id) + L".bmp";
        EXPECT_GT(PictureFileSize(path).cx, 0) << "frame piece " << id;
    }
}

TEST(ProgramFolderTest, LargeSkinScalesEachFrameOfAStripByOneAndAHalf)
{
    // Pictures of frames side by side: each frame scaled on its own, so the button strips still
    // cut into equal frames.
    const struct {
        const wchar_t* name;
        int frames;
    } cases[] = {
        {L"Btn_Back.png", 4},      {L"Btn_ArrowLeft.png", 4}, {L"Btn_Blank.png", 4},   {L"Btn_Delete.png", 4},
        {L"Btn_Stretch_Opt.png", 4}, {L"Btn_Add.png", 4},     {L"Btn_Stretch.bmp", 4}, {L"DiscLabel.png", 4},
        {L"View.PNG", 1},          {L"PrintOrient.PNG", 1},   {L"AboutBkgndAlt.png", 1}, {L"EpsonPrinter.PNG", 1},
    };
    for (const auto& c : cases) {
        const SIZE normal = PictureFileSize(TestProgramFolder() + L"Skin\\" + c.name);
        const SIZE large = PictureFileSize(TestProgramFolder() + L"Skin\\HighDPI\\" + c.name);
        ASSERT_GT(normal.cx, 0) << c.name;
        // Once the normal width is known to divide evenly, the division by frames below is exact
        // for it.
        ASSERT_EQ(normal.cx % c.frames, 0) << c.name;
        EXPECT_EQ(large.cx % c.frames, 0) << c.name;
        EXPECT_TRUE(IsOneAndAHalfTimes(large.cx / c.frames, normal.cx / c.frames) &&
                    IsOneAndAHalfTimes(large.cy, normal.cy))
            << c.name << ": " << large.cx << " x " << large.cy << " for " << normal.cx << " x " << normal.cy;
    }
}

// Every test gets its own temporary program folder holding the tool. A VTDrvChk.ini written beside
// the tool decides its exit code and how long it runs.
class DriveCheckToolTest : public testing::Test {
protected:
    DWORD Run(const std::wstring& path, DWORD timeout, BOOL* obtained, DWORD* elapsed = nullptr)
    {
        // A marker that none of the tests sets as an exit code. If Run() returns it,
        // RunDriveCheckToolAt did not write a code.
        DWORD code = 12345;
        const DWORD start = GetTickCount();
        *obtained = RunDriveCheckToolAt(path, timeout, &code);
        if (elapsed)
            *elapsed = GetTickCount() - start;
        return code;
    }
    TempProgramFolder m_folder;
};

TEST_F(DriveCheckToolTest, ExitsWithZeroAtOnceByDefault)
{
    BOOL obtained = FALSE;
    DWORD elapsed = 0;
    EXPECT_EQ(Run(m_folder.Path() + L"VTDrvChk.exe", 5000, &obtained, &elapsed), 0u);
    EXPECT_TRUE(obtained);
    // The limit lies below the timeout of 5000 ms, so a call that sat out the whole wait would
    // fail even with the right exit code.
    EXPECT_LT(elapsed, 3000u);
}

TEST_F(DriveCheckToolTest, ExitCodeAndDelayComeFromItsSettings)
{
    ASSERT_TRUE(m_folder.Write(L"VTDrvChk.ini", "[VTDrvChk]\r\nExitCode=21\r\nDelayMs=1200\r\n"));
    BOOL obtained = FALSE;
    DWORD elapsed = 0;
    EXPECT_EQ(Run(m_folder.Path() + L"VTDrvChk.exe", 5000, &obtained, &elapsed), 21u);
    EXPECT_TRUE(obtained);
    // 100 ms less than the delay that was set, because GetTickCount advances in coarse steps.
    EXPECT_GE(elapsed, 1100u);
}

TEST_F(DriveCheckToolTest, ToolLongerThanTheWaitGivesNoExitCode)
{
    ASSERT_TRUE(m_folder.Write(L"VTDrvChk.ini", "[VTDrvChk]\r\nExitCode=21\r\nDelayMs=1500\r\n"));
    BOOL obtained = TRUE;
    DWORD elapsed = 0;
    // The wait of 300 ms ends long before the tool's 1500 ms, so the marker must come back and not
    // 21.
    EXPECT_EQ(Run(m_folder.Path() + L"VTDrvChk.exe", 300, &obtained, &elapsed), 12345u);
    EXPECT_FALSE(obtained);
    // Shorter than the tool's own delay, which shows that the call returned without waiting for
    // the tool to end.
    EXPECT_LT(elapsed, 1200u);
    Sleep(1600); // let it end before its folder goes
}

TEST_F(DriveCheckToolTest, FolderWithBlanksRunsTheToolNotAPrefixOfItsPath)
{
    // "...\qy dc\VTDrvChk.exe" unquoted would start "...\qy.exe" with the rest as arguments.
    const std::wstring inner = m_folder.Path() + L"qy dc\\";
    ASSERT_TRUE(CreateDirectoryW(inner.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW((m_folder.Path() + L"VTDrvChk.exe").c_str(), (inner + L"VTDrvChk.exe").c_str(), FALSE));
    // The decoy is the same tool under the name that a cut path would start. It stands in the
    // outer folder, whose settings say 66, while the inner folder's say 21, so the exit code tells
    // which of the two ran.
    ASSERT_TRUE(CopyFileW((m_folder.Path() + L"VTDrvChk.exe").c_str(), (m_folder.Path() + L"qy.exe").c_str(), FALSE));
    ASSERT_TRUE(m_folder.Write(L"qy dc\\VTDrvChk.ini", "[VTDrvChk]\r\nExitCode=21\r\n"));
    ASSERT_TRUE(m_folder.Write(L"VTDrvChk.ini", "[VTDrvChk]\r\nExitCode=66\r\n"));
    BOOL obtained = FALSE;
    EXPECT_EQ(Run(inner + L"VTDrvChk.exe", 5000, &obtained), 21u);
    EXPECT_TRUE(obtained);
    // The inner folder must be empty before RemoveDirectoryW can remove it.
    DeleteFileW((inner + L"VTDrvChk.exe").c_str());
    DeleteFileW((inner + L"VTDrvChk.ini").c_str());
    RemoveDirectoryW(inner.c_str());
}

TEST_F(DriveCheckToolTest, MissingToolRunsNothing)
{
    BOOL obtained = TRUE;
    Run(m_folder.Path() + L"NoSuchTool.exe", 5000, &obtained);
    EXPECT_FALSE(obtained);
}

TEST(DriveCheckVersionTest, RunsOnlyOnNt351ToXp)
{
    // This program runs on Windows 7 as Wine reports it: nothing runs.
    DWORD code = 77;
    // The value 77 set beforehand must survive, since no tool runs that could supply a code.
    EXPECT_FALSE(RunDriveCheckTool(&code));
    EXPECT_EQ(code, 77u);
}

} // namespace
