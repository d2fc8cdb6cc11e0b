// The main frame with a document, a language list and the simulated LabelFlash driver, and the
// preferences dialog run by its Options command and driven from a timer inside the dialog's own
// message loop, as a user's clicks and keys would drive it.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interfaces/Lexivane.h"
#include "mainframe/MainFrameSupport.h"
#include "support/TestProcess.h"

extern const wchar_t kSettingsKey[];

// Three languages: ENU English, DEU Deutsch, FRA Français.
class CFakeLanguages : public ILexivane {
public:
    int GetVersion() override { return 1; }
    int GetLanguageCount() override;
    BOOL GetAppliedLanguage(wchar_t* code) override;
    BOOL GetLanguageAt(int index, wchar_t* code, wchar_t* displayName) override;
    BOOL SetLanguage(const wchar_t*) override { return TRUE; }
    BOOL GetResourceLibraryPath(wchar_t* path) override;
    BOOL GetSystemLanguage(wchar_t* code) override;
    int GetPathCount() override { return 0; }
    BOOL GetPathAt(int, wchar_t*, wchar_t*) override { return FALSE; }
    BOOL ApplyLanguage() override { return TRUE; }
};

// Answers every message box the thread shows with OK and cancels any other dialog but the
// preferences, keeping their texts and captions (a thread-local hook: nothing goes unseen, and
// nothing is waited for).
class BoxWatcher {
public:
    BoxWatcher();
    ~BoxWatcher();
    const std::vector<std::wstring>& Texts() const { return m_texts; }
    const std::vector<std::wstring>& DialogCaptions() const { return m_captions; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    HHOOK m_hook = nullptr;
    std::vector<std::wstring> m_texts;
    std::vector<std::wstring> m_captions;
};

// The settings key's values.
bool ReadDword(const wchar_t* name, DWORD* value);
std::wstring ReadText(const wchar_t* name);
void WriteDword(const wchar_t* name, DWORD value);

// Windows of a running dialog.
HWND FindPage(HWND dialog, int controlId); // the page holding the control
std::wstring WindowText(HWND window);
std::wstring ItemText(HWND parent, int id);
std::vector<std::wstring> TabTexts(HWND dialog);
// Clicks a tab as the mouse would.
void ClickTab(HWND dialog, int index);
void Click(HWND parent, int id);
// Selects the entry and tells the combo's parent, as choosing it in the list would.
void ChooseComboEntry(HWND parent, int id, int entry);
std::vector<std::wstring> ComboTexts(HWND parent, int id);
// Focus into the edit, everything selected, then the characters typed one by one.
void TypeInto(HWND parent, int id, const std::wstring& text);
// Moves the focus to another control, as Tab would.
void LeaveField(HWND parent, int toId);

// Settings of the simulated driver library without any drive.
extern const char* const kNoDrives;
// Three drives: E and G LabelFlash drives, F a plain one.
extern const char* const kTwoLabelFlashDrives;

class PreferencesTest : public testing::Test {
protected:
    using Script = std::function<void(HWND dialog)>;

    void SetUp() override;
    void TearDown() override;
    // Settings (8-bit text) of the simulated LabelFlash driver library, and of the simulated
    // LightScribe print manager (where one is registered), for frames started from now on.
    void UseDriverSettings(const std::string& text) { UseSettingsFile(L"ZARN_SETTINGS", text); }
    void UseLightScribeSettings(const std::string& text) { UseSettingsFile(L"LSPRINTMANAGER_SETTINGS", text); }
    // The frame and its document, with the language list and the drives of the settings given
    // (none: no drives).
    void StartFrame();
    // Ends the frame: the document writes the print settings when it goes.
    void EndFrame();
    // Runs the Options command; the script drives the dialog and ends it (a script that stops
    // early has the dialog cancelled). TRUE when the dialog appeared.
    bool RunOptions(const Script& script);

    CQuilloryDoc* Doc() const { return m_harness ? m_harness->Doc() : nullptr; }
    CQuilloryMainFrm* Frame() const { return m_harness ? m_harness->Frame() : nullptr; }
    CQuilloryApp& App() { return m_harness->App(); }

    void UseSettingsFile(const wchar_t* variable, const std::string& text);

    qytest::TempFolder m_folder;
    int m_settingsFiles = 0;
    bool m_comStarted = false;
    std::unique_ptr<FrameHarness> m_harness;
    CFakeLanguages m_languages;
};
