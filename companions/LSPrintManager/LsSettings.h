// Settings of the simulated print manager: the drives, their media and injected failures.
// An INI file; codes are decimal or 0x-hexadecimal:
//   [Manager]  Drives=n, DriveListError, CountError, UpdateCommand
//   [DriveN]   (N from 0) Path ("E:\"), DisplayName, InfoText1, InfoText2,
//              DiscPresent (1), LabelSideDown (1), Number (0), ReadyAfter (media checks that see
//              no disc first), Steps (10 per stage), StepDelay (ms), TimeEstimate (s, -1 none),
//              BurnFolder (each burn kept there as "Label_<letter>_<nnn>.bmp"), MediaDelay (ms
//              per media query), CallLog (a file that gets one line per call of the drive and its
//              jobs, "<letter> <call>"), HoldEvent with HoldAtStep (after reporting that stage-one
//              step the burn waits, asking nothing, until the named event is set) and with
//              HoldMediaCheck (1: each media check waits for it), and the failures
//              ValidateError, BeginAccessError, MediaError, OpenJobError, OptionsError
//              (E_NOINTERFACE), PrintError with FailAtPercent (-1: at once), PreviewError.
// A cancelled burn ends with E_ABORT.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct LsSimDrive {
    std::wstring path;        // "E:\"
    std::wstring displayName;
    std::wstring infoText1;
    std::wstring infoText2;
    HRESULT validateError = S_OK;
    HRESULT beginAccessError = S_OK;
    HRESULT mediaError = S_OK;     // GetMediaInfo
    HRESULT openJobError = S_OK;
    HRESULT optionsError = E_NOINTERFACE; // answer of the job to ILabelBurnJobOptions
    HRESULT printError = S_OK;     // PrintLabel fails with it (at once, or at failAtPercent)
    int failAtPercent = -1;        // stage-one percent at which printError strikes; -1 at once
    HRESULT previewError = S_OK;
    LONG discPresent = 1;
    LONG labelSideDown = 1;
    LONG number = 0;
    int readyAfter = 0;            // media queries (flag 0) that report no disc first
    int steps = 10;                // progress steps of each stage
    int stepDelayMs = 0;
    LONG timeEstimate = -1;        // sent with SetTimeEstimate when not negative
    std::wstring burnFolder;       // where the burnt labels are kept as BMP files
    int mediaDelayMs = 0;          // each GetMediaInfo takes this long
    std::wstring callLog;          // file of the calls made, one line each
    int holdAtStep = -1;           // stage-one step after which the burn waits for holdEvent
    BOOL holdMediaCheck = FALSE;   // each media check waits for holdEvent
    std::wstring holdEvent;        // name of an event that lets a held burn or check go on
};

// A held call is a busy server: it asks nothing and reports nothing until the drive's hold event
// is set (or a generous limit, so that a test that forgets it cannot hang its program).
void HoldForEvent(const LsSimDrive& drive);

// Appends "<drive letter> <text>" to the drive's call log, when it has one.
void LogLsCall(const LsSimDrive& drive, const std::wstring& text);

struct LsSimSettings {
    HRESULT driveListError = S_OK;
    HRESULT countError = S_OK;
    std::wstring updateCommand;
    std::vector<LsSimDrive> drives;
};

// Reads the settings afresh: LSPRINTMANAGER_SETTINGS, else "LSPrintManager.ini" beside the
// library; no file gives no drives.
LsSimSettings LoadLsSimSettings();
