/*
 * Runs the real preferences dialog in the test's own thread and gives the tests the means to read
 * and operate it. RunOptions sends the Options command, which blocks while the dialog is open, so
 * a timer set beforehand finds the dialog and runs the test's script inside its message loop. The
 * timer and hook callbacks take no pointer of their own and reach their state through two globals.
 * Settings files and registry values must be in place before StartFrame, and EndFrame must come
 * before what the document wrote is read.
 */
#include "preferences/PreferencesSupport.h"

#include <commctrl.h>
#include <objbase.h>

#include "shell/PreferencesIds.h"

// SetUp deletes this key of the current user with everything below it, so each test starts from
// default settings.
const wchar_t kSettingsKey[] = L"Software\\Vantorel\\Quillory\\2.5";

const char* const kNoDrives = "[Zarn]\r\n";

// A drive counts as a LabelFlash drive unless its section says LabelFlash=0: E and G leave the
// entry out.
const char* const kTwoLabelFlashDrives =
    "[Zarn]\r\n"
    "[Drive1]\r\n"
    "Letter=E\r\n"
    "Vendor=VANTOREL\r\n"
    "Product=LF-DVD RW 2000\r\n"
    "Revision=1.05\r\n"
    "[Drive2]\r\n"
    "Letter=F\r\n"
    "Vendor=GENERIC\r\n"
    "Product=DVD-ROM 16X\r\n"
    "Revision=0.9\r\n"
    "LabelFlash=0\r\n"
    "[Drive3]\r\n"
    "Letter=G\r\n"
    "Vendor=ACME\r\n"
    "Product=BURNER 52X\r\n"
    "Revision=2.10\r\n";

namespace {

struct Language {
    const wchar_t* code;
    const wchar_t* name;
};
const Language kLanguages[] = {{L"ENU", L"English"}, {L"DEU", L"Deutsch"}, {L"FRA", L"Fran\u00e7ais"}};

// A null buffer is skipped, so a caller may ask for just one of two texts. Others must hold
// kLexivaneBufferChars characters, the terminator included; longer text is cut.
void CopyOut(wchar_t* buffer, const wchar_t* text)
{
    if (buffer)
        lstrcpynW(buffer, text, kLexivaneBufferChars);
}

// Set for the lifetime of a BoxWatcher; a second one would take the first one's place, so use one
// at a time.
BoxWatcher* g_watcher = nullptr;

struct ScriptRun {
    const std::function<void(HWND)>* script;
    bool ran = false;
    HWND dialog = nullptr;
};
ScriptRun* g_run = nullptr;

// Returning FALSE ends the enumeration with the dialog stored through lp. The visibility test
// passes over a dialog that is still being set up.
BOOL CALLBACK FindDialog(HWND wnd, LPARAM lp)
{
    if (IsWindowVisible(wnd) && GetDlgItem(wnd, IDC_PREF_TAB)) {
        *reinterpret_cast<HWND*>(lp) = wnd;
        return FALSE;
    }
    return TRUE;
}

// Ticks that come before the dialog is up return and leave the timer running.
void CALLBACK OnScriptTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    if (!g_run || g_run->ran)
        return;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    // Stopped and marked as run before the script starts: the script may open a box with its own
    // message loop, where another tick would start it again.
    KillTimer(nullptr, id);
    g_run->ran = true;
    g_run->dialog = dialog;
    (*g_run->script)(dialog);
    // A script that stopped early (a failed assertion) leaves the dialog open: cancel it.
    if (IsWindow(dialog))
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

int CFakeLanguages::GetLanguageCount()
{
    return static_cast<int>(std::size(kLanguages));
}

BOOL CFakeLanguages::GetAppliedLanguage(wchar_t* code)
{
    CopyOut(code, L"ENU");
    return TRUE;
}

BOOL CFakeLanguages::GetLanguageAt(int index, wchar_t* code, wchar_t* displayName)
{
    if (index < 0 || index >= GetLanguageCount())
        return FALSE;
    CopyOut(code, kLanguages[index].code);
    CopyOut(displayName, kLanguages[index].name);
    return TRUE;
}

BOOL CFakeLanguages::GetResourceLibraryPath(wchar_t* path)
{
    CopyOut(path, L"ENUQYRes.dll");
    return TRUE;
}

BOOL CFakeLanguages::GetSystemLanguage(wchar_t* code)
{
    CopyOut(code, L"ENU");
    return TRUE;
}

BoxWatcher::BoxWatcher()
{
    g_watcher = this;
    m_hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

BoxWatcher::~BoxWatcher()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    g_watcher = nullptr;
}

// A message box is known by its text control, id 0xFFFF, and the preferences by their tab control,
// which leaves them open. The answers are posted, since the window is only just being activated
// and must reach its own loop first. A window activated twice is recorded twice.
LRESULT CALLBACK BoxWatcher::Hook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_ACTIVATE && g_watcher) {
        HWND wnd = reinterpret_cast<HWND>(wp);
        wchar_t cls[16] = {};
        GetClassNameW(wnd, cls, 16);
        if (HWND text = GetDlgItem(wnd, 0xFFFF)) {
            g_watcher->m_texts.push_back(WindowText(text));
            PostMessageW(wnd, WM_COMMAND, IDOK, 0);
        } else if (wcscmp(cls, L"#32770") == 0 && !GetDlgItem(wnd, IDC_PREF_TAB)) {
            g_watcher->m_captions.push_back(WindowText(wnd));
            PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

bool ReadDword(const wchar_t* name, DWORD* value)
{
    DWORD size = sizeof(*value);
    return RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, value, &size) ==
           ERROR_SUCCESS;
}

// A text of more than 299 characters also gives "<missing>", while an empty value gives an empty
// string.
std::wstring ReadText(const wchar_t* name)
{
    wchar_t text[300] = {};
    DWORD size = sizeof(text);
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return text;
}

// Creates the key if needed, as SetUp has deleted it. A failed assertion leaves this function
// only, not the calling test.
void WriteDword(const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

// Looks at direct children in Z order, hidden pages included, so pass an id that one page alone
// holds. Null when there is none.
HWND FindPage(HWND dialog, int controlId)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, controlId))
            return child;
    return nullptr;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ItemText(HWND parent, int id)
{
    return WindowText(GetDlgItem(parent, id));
}

std::vector<std::wstring> TabTexts(HWND dialog)
{
    HWND tab = GetDlgItem(dialog, IDC_PREF_TAB);
    std::vector<std::wstring> texts;
    for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
        wchar_t text[128] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        TabCtrl_GetItem(tab, i, &item);
        texts.emplace_back(text);
    }
    return texts;
}

// A real click, because TCM_SETCURSEL would change the tab without notifying the dialog.
void ClickTab(HWND dialog, int index)
{
    HWND tab = GetDlgItem(dialog, IDC_PREF_TAB);
    RECT rc = {};
    TabCtrl_GetItemRect(tab, index, &rc);
    const LPARAM point = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(tab, WM_LBUTTONUP, 0, point);
}

void Click(HWND parent, int id)
{
    SendMessageW(GetDlgItem(parent, id), BM_CLICK, 0, 0);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the parent is told by hand.
void ChooseComboEntry(HWND parent, int id, int entry)
{
    HWND combo = GetDlgItem(parent, id);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::vector<std::wstring> ComboTexts(HWND parent, int id)
{
    HWND combo = GetDlgItem(parent, id);
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// The edit reports a change after each character, so "25" passes through "2". Empty text needs the
// Backspace to remove the selection.
void TypeInto(HWND parent, int id, const std::wstring& text)
{
    HWND edit = GetDlgItem(parent, id);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    if (text.empty())
        SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text)
        SendMessageW(edit, WM_CHAR, c, 1);
}

void LeaveField(HWND parent, int toId)
{
    SetFocus(GetDlgItem(parent, toId));
}

void PreferencesTest::SetUp()
{
    m_comStarted = SUCCEEDED(CoInitialize(nullptr));
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    UseDriverSettings(kNoDrives);
    UseLightScribeSettings("[Manager]\r\nDrives=0\r\n");
}

// The frame goes first, while COM and the settings files are still there. CoUninitialize may only
// balance a CoInitialize that succeeded.
void PreferencesTest::TearDown()
{
    EndFrame();
    SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
    SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", nullptr);
    if (m_comStarted)
        CoUninitialize();
}

void PreferencesTest::UseSettingsFile(const wchar_t* variable, const std::string& text)
{
    // A new name each time: the system's profile cache must not hand back an older file.
    const std::wstring path = m_folder.File(L"settings" + std::to_wstring(++m_settingsFiles) + L".ini");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, text.size());
    SetEnvironmentVariableW(variable, path.c_str());
}

void PreferencesTest::StartFrame()
{
    m_harness = std::make_unique<FrameHarness>();
    ASSERT_TRUE(m_harness->Ok());
    ASSERT_NE(Doc(), nullptr);
    // The app borrows the pointer. m_languages is destroyed before m_harness, so the frame must
    // have ended by then, which TearDown sees to.
    App().m_pLexivane = &m_languages;
}

void PreferencesTest::EndFrame()
{
    if (!m_harness)
        return;
    m_harness.reset();
}

// The timer must be set before the send, which returns only once the dialog has closed. If none
// appeared, ran is still false and the timer is stopped here. g_run points to a local and is
// cleared before returning.
bool PreferencesTest::RunOptions(const Script& script)
{
    ScriptRun run;
    run.script = &script;
    g_run = &run;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, OnScriptTimer);
    Frame()->SendMessage(WM_COMMAND, ID_OPTIONS, 0);
    KillTimer(nullptr, timer);
    g_run = nullptr;
    return run.ran;
}
