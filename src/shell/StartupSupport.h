// Start-up pieces of the application that need no window: language choice, feature values,
// loading the language and resource libraries, the screen check and the hand-over switch.
#pragma once
#include <windows.h>

#include <string>

#include "interfaces/Lexivane.h"

extern const wchar_t kProductKey[]; // "Software\Vantorel\Quillory\2.5"

struct LanguageChoice {
    DWORD isSystemDefault = 1;
    std::wstring currentLang = L"ENU";
    BOOL userChoice = FALSE; // a language of the user's own choice applies
};

// Per user first, then machine-wide, under the key path given.
LanguageChoice ReadLanguageChoice(const wchar_t* keyPath);

struct FeatureValues {
    BOOL enableKWFrame = FALSE;
    BOOL showUpgradeBtn = TRUE;
    BOOL upgradeBtnDrawBlank = TRUE;
    BOOL dualLsDriveComboBox = FALSE;
    BOOL alwaysShowLsBtn = FALSE;
    BOOL showBbRunTxt = TRUE;
    BOOL useOEMLogo = FALSE;
    BOOL applyNewMUI = TRUE;
    BOOL showLfBtn = TRUE;
    std::wstring oemUrl;
};

FeatureValues ReadFeatureValues(HKEY root, const wchar_t* keyPath);

// Drive and folder of the program file, with a trailing backslash.
std::wstring GetProgramFolder();

// TRUE when path, made absolute and normalised, lies inside folder (or a folder below it).
BOOL IsPathInsideFolder(const std::wstring& path, const std::wstring& folder);

// Language library by its absolute path below the program folder, never from the current
// directory. Null (library freed) when it or its export is missing.
HMODULE LoadLanguageLibrary(const std::wstring& programFolder, GetLexivaneProc* factory);

// The resource library, accepted only as an existing file inside the program folder.
HMODULE LoadResourceLibrary(const std::wstring& path, const std::wstring& programFolder);

// The three list files beside the language library.
struct LanguageListPaths {
    wchar_t resource[kLexivaneBufferChars];
    wchar_t reference[kLexivaneBufferChars];
    wchar_t startMenu[kLexivaneBufferChars];
};
LanguageListPaths MakeLanguageListPaths(const std::wstring& programFolder);

BOOL IsScreenTooLow(int usableHeight);

// Display mode 2 (scale 1.5) only at a ratio of at least 1.5 with the large bitmap set.
void ChooseDisplayMode(double displayRatio, BOOL hasLargeBitmaps, int* displayMode, double* interfaceScale);

// The "I:" switch of the command line: TRUE when the parameter was that switch. The value is
// the caller token "Brennick9" (fromBrennick set) or a hand-over path, made absolute against the
// data folder when relative.
BOOL ParseHandOverSwitch(const wchar_t* param, BOOL isSwitch, const std::wstring& dataFolder,
                         std::wstring* handOver, BOOL* fromBrennick);

// A file named on the command line, made absolute against the folder the program was started in
// (start-up moves the current directory to the program folder); empty stays empty.
std::wstring AbsoluteFromStartFolder(const std::wstring& path, const std::wstring& startFolder);
