// Quillory.exe from a copy of the program folder, with the machine-wide settings that decide
// which disc-burning kinds the first step offers, and the simulated LabelFlash driver's drives.
#include <gtest/gtest.h>

#include <set>

#include "../app/AppTestSupport.h"
#include "shell/InstanceGuard.h"
#include "support/TestFiles.h"
#include "support/TestProcess.h"
#include "shell/Resource.h"
#include "views/KindViewIds.h"

namespace {

// Both registry writers below go through this one key, so a value set here is seen by each program
// the test starts on this machine.
const wchar_t kProductKey[] = L"Software\\Vantorel\\Quillory\\2.5";

// One machine-wide value for the test's time, put back afterwards.
class ScopedMachineDword {
public:
    // The earlier value is read before the new one is written; the other way round the destructor
    // would put back the test's own value. Writing under HKEY_LOCAL_MACHINE fails without the
    // rights for it, so callers check Ok() first.
    ScopedMachineDword(const wchar_t* name, DWORD value) : m_name(name)
    {
        DWORD size = sizeof(m_previous);
        m_hadPrevious = RegGetValueW(HKEY_LOCAL_MACHINE, kProductKey, name, RRF_RT_REG_DWORD, nullptr, &m_previous,
                                     &size) == ERROR_SUCCESS;
        m_ok = RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, name, REG_DWORD, &value, sizeof(value)) ==
               ERROR_SUCCESS;
    }
    // A value that was not there is deleted instead of set to 0, so that the next program again
    // meets an absent setting.
    ~ScopedMachineDword()
    {
        if (m_hadPrevious)
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, m_name, REG_DWORD, &m_previous, sizeof(m_previous));
        else
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, m_name);
    }
    bool Ok() const { return m_ok; }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive this
    // object. The callers pass literals.
    const wchar_t* m_name;
    DWORD m_previous = 0;
    bool m_hadPrevious = false;
    bool m_ok = false;
};

// The simulated LightScribe software, registered machine-wide for the test's time.
class ScopedLightScribeServer {
public:
    // Registration is done by the library's own entry point. A library that does not load, an
    // entry point that is not found and a failed registration all end in Ok() being false.
    ScopedLightScribeServer()
    {
        m_module = LoadLibraryW((qytest::ProgramFolder() + L"LSPrintManager.dll").c_str());
        auto reg = m_module ? reinterpret_cast<RegisterFn>(GetProcAddress(m_module, "DllRegisterServer")) : nullptr;
        m_ok = reg && reg() == S_OK;
    }
    // Unregistering comes before FreeLibrary because the function's code lies in that module. It
    // is also tried when registering failed, as long as the library was loaded.
    ~ScopedLightScribeServer()
    {
        if (auto unreg = m_module ? reinterpret_cast<RegisterFn>(GetProcAddress(m_module, "DllUnregisterServer"))
                                  : nullptr)
            unreg();
        if (m_module)
            FreeLibrary(m_module);
    }
    bool Ok() const { return m_ok; }

private:
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    HMODULE m_module = nullptr;
    bool m_ok = false;
};

// Carries the wanted id into the enumeration and the window out of it; found stays null when
// nothing matches.
struct IdSearch {
    int id;
    HWND found;
};

// The class is compared as well as the id, since control ids are unique only within one parent and
// the search crosses many. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK MatchId(HWND wnd, LPARAM lp)
{
    auto* search = reinterpret_cast<IdSearch*>(lp);
    if (GetDlgCtrlID(wnd) == search->id && WindowClass(wnd) == L"Button") {
        search->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// GetDlgItem looks only at direct children, while EnumChildWindows also goes down into their
// children, where the step's buttons are. Hidden buttons are found too, so a caller has to ask for
// visibility itself.
HWND FindButton(HWND main, int id)
{
    IdSearch search = {id, nullptr};
    EnumChildWindows(main, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

const char kLabelFlashDrive[] = "[Drive1]\r\nLetter=E\r\nVendor=VANTOREL\r\nProduct=LF-DVD RW 2000\r\nStatus=2\r\n";
const char kPlainDrive[] = "[Drive1]\r\nLetter=F\r\nVendor=GENERIC\r\nProduct=DVD-ROM 16X\r\nLabelFlash=0\r\n";

} // namespace

// Each row is one full run of the program. Registry, registration and environment must be ready
// before the start, because the child gets its copy of the environment when it is created.
TEST(KindProgramTest, SettingsAndDrivesDecideTheBurningKindsOffered)
{
    const struct {
        const char* name;
        const wchar_t* setting;  // null: none
        // Not used in rows whose setting is null.
        DWORD value;
        bool lightScribeSoftware;  // without a LightScribe drive
        const char* drives;        // of the simulated LabelFlash driver
        bool lightScribeShown;
        bool labelFlashShown;
    } cases[] = {
        {"no drives", nullptr, 0, false, "", false, false},
        {"a LabelFlash drive", nullptr, 0, false, kLabelFlashDrive, false, true},
        {"a LabelFlash drive, its button switched off", L"ShowLfBtn", 0, false, kLabelFlashDrive, false, false},
        // Without the setting a LightScribe drive is needed; with it, the software and any drive.
        {"LightScribe software, a plain drive", nullptr, 0, true, kPlainDrive, false, false},
        {"LightScribe always wanted, no software", L"AlwaysShowLsBtn", 1, false, kPlainDrive, false, false},
        {"LightScribe always wanted, the software, no drive", L"AlwaysShowLsBtn", 1, true, "", false, false},
        {"LightScribe always wanted, the software, a plain drive", L"AlwaysShowLsBtn", 1, true, kPlainDrive, true,
         false},
    };
    qytest::TempFolder settings;
    // The LightScribe software, when there, reports no drive.
    const std::wstring noLightScribeDrives = settings.File(L"LsNone.ini");
    qytest::WriteFileBytes(noLightScribeDrives, "");
    SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", noLightScribeDrives.c_str());
    int files = 0;
    for (const auto& c : cases) {
        // Made inside the loop so that the registry is put back after each row. Locals go in
        // reverse order: the process object first, then the program folder, the software's
        // registration and last this value. A failed ASSERT leaves the test but still runs these
        // destructors.
        std::unique_ptr<ScopedMachineDword> value;
        if (c.setting) {
            value = std::make_unique<ScopedMachineDword>(c.setting, c.value);
            ASSERT_TRUE(value->Ok()) << c.name;
        }
        std::unique_ptr<ScopedLightScribeServer> software;
        if (c.lightScribeSoftware) {
            software = std::make_unique<ScopedLightScribeServer>();
            ASSERT_TRUE(software->Ok()) << c.name;
        }
        // The first row writes Zarn1.ini and the seventh Zarn7.ini, so no run reads the drives of
        // another row.
        const std::wstring file = settings.File(L"Zarn" + std::to_wstring(++files) + L".ini");
        qytest::WriteFileBytes(file, c.drives);
        SetEnvironmentVariableW(L"ZARN_SETTINGS", file.c_str());

        TempProgramFolder folder;
        ChildProcess quillory;
        ASSERT_TRUE(quillory.Start(folder.Exe())) << c.name;
        HWND main = WaitForClass(quillory.Pid(), kMainWindowClass, 15000);
        ASSERT_NE(main, nullptr) << c.name;
        HWND disc = nullptr;
        // The disc label button is expected in every row, so its showing marks the first step as
        // ready. Without this wait, a row that expects no burner buttons could pass just because
        // nothing was on the screen yet.
        EXPECT_TRUE(qytest::WaitUntil(
            [&] { return (disc = FindButton(main, IDC_KIND_DISC_LABEL)) != nullptr && IsWindowVisible(disc); }, 5000))
            << c.name;
        // A button that does not exist gives a null handle, which IsWindowVisible reports as not
        // visible; missing and hidden count the same here.
        EXPECT_EQ(c.lightScribeShown, IsWindowVisible(FindButton(main, IDC_KIND_LIGHTSCRIBE)) != FALSE) << c.name;
        EXPECT_EQ(c.labelFlashShown, IsWindowVisible(FindButton(main, IDC_KIND_LABELFLASH)) != FALSE) << c.name;

        // Posted, so the test does not hang in the program's closing. The exit is awaited before
        // the row's folder and settings are taken away.
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(quillory.WaitExit(15000)) << c.name;
    }
    // A null value removes the variable, so programs started by later tests in this process do not
    // inherit it.
    SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
    SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", nullptr);
}

namespace {

bool WaitForStep(HWND main, int step)
{
    return WaitForWizardStep(main, step);
}

} // namespace

// The job asks for LightScribe on a machine set to always want it, but with no software registered
// by the test and an empty drive file.
TEST(KindProgramTest, LightScribeJobWithoutTheSoftwareCanTakeAnotherKind)
{
    ScopedMachineDword always(L"AlwaysShowLsBtn", 1);
    ASSERT_TRUE(always.Ok());
    qytest::TempFolder settings;
    const std::wstring file = settings.File(L"ZarnNone.ini");
    qytest::WriteFileBytes(file, "");
    SetEnvironmentVariableW(L"ZARN_SETTINGS", file.c_str());

    TempProgramFolder folder;
    ASSERT_TRUE(folder.Write(L"handover.ini", "[GENERAL]\r\nPrintout=LIGHTSCRIBE_DISC\r\nTitle=Burnt\r\n"));
    ChildProcess quillory;
    ASSERT_TRUE(quillory.Start(folder.Exe(), L"/I:handover.ini", L"C:\\"));
    HWND main = WaitForClass(quillory.Pid(), kMainWindowClass, 15000);
    ASSERT_NE(main, nullptr);

    // The offer of the LightScribe software keeps the job on the first step; it is declined.
    const std::wstring offerTitle = EnglishString(IDS_LS_UPDATE_TITLE);
    // Each offer counted once: on a loaded machine a declined one may still be there a while.
    int offers = 0;
    std::set<HWND> declined;
    // A window is told to cancel on each pass but counted only when its handle is new: insert
    // gives true in second the first time. One offer seen in three passes gets three messages and
    // leaves offers at 1.
    auto declineOffers = [&] {
        for (HWND w : ProcessWindows(quillory.Pid()))
            if (WindowText(w) == offerTitle) {
                PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
                if (declined.insert(w).second)
                    ++offers;
            }
    };
    // The offer comes while the job is handed over, and keeps the first step.
    ASSERT_TRUE(qytest::WaitUntil(
        [&] {
            // Step 1 alone would prove nothing, as it also shows before the job is handed over;
            // the wait therefore needs an offer as well.
            declineOffers();
            return offers > 0 && VisibleWizardStep(main) == 1;
        },
        8000));
    DWORD_PTR answer = 0;
    for (int i = 0; i < 3; ++i) {
        // WM_NULL does nothing, but the call returns only once the main window's thread has
        // handled it, so an offer on its way gets time to appear. A program that stops answering
        // fails here after five seconds.
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer));
        declineOffers();
    }
    EXPECT_TRUE(WaitForStep(main, 1));

    // Another kind: the job leaves the first step, and nothing offers LightScribe again.
    offers = 0;
    // The count starts again at 0, but the declined set is kept, so an old offer that is still
    // closing is not taken for a new one.
    HWND disc = FindButton(main, IDC_KIND_DISC_LABEL);
    ASSERT_NE(disc, nullptr);
    // Both messages are posted, the click first, so the kind has changed by the time the command
    // is handled. Posting also leaves the test free to look for offers meanwhile.
    PostMessageW(disc, BM_CLICK, 0, 0);
    PostMessageW(GetParent(disc), WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED), 0);
    EXPECT_TRUE(qytest::WaitUntil(
        [&] {
            // Offers are still declined here: one that came back would be closed and counted, and
            // the check after the wait would then fail.
            declineOffers();
            return VisibleWizardStep(main) == 2;
        },
        5000));
    EXPECT_EQ(0, offers);

    quillory.Kill();
    SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
}
