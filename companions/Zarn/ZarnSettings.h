// The simulated drives and the failures to inject, read from the settings file:
//   [Zarn]     BurnMilliseconds (2000), BurnFolder (relative: beside the settings; none: burnt
//              labels are not kept), FailDevice, FailInitialize, FailCount, FailInterface
//   [Drive...] one section per drive, in file order: Letter (required, A to Z, once), Vendor,
//              Product, Revision, LabelFlash (1), Speeds ("1200,1600"), InnerRadius (24),
//              OuterRadius (58), Media (0 none, 1 blank, 2 labelled), Status, MediaValue,
//              FailObject, FailInfo, FailStatus, FailMediaValue, FailAttach, FailCapability,
//              FailSession, FailSpeeds, FailRange, FailStart, FailResult with FailAtPercent (100)
// Fail... keys hold the result code to answer, in hexadecimal or decimal. The drives of the
// simulated LightScribe print manager's settings (LSPRINTMANAGER_SETTINGS, else
// "LSPrintManager.ini" beside the library) that these settings do not name follow as plain drives
// (LabelFlash 0), as the real driver lists every disc drive.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct ZarnDriveSettings {
    char letter = 0;
    std::string vendor;   // at most 8 bytes
    std::string product;  // at most 16
    std::string revision; // at most 4
    ULONG capability = 1; // 0: a drive that cannot burn labels
    std::vector<double> speeds;
    double innerRadius = 24.0;
    double outerRadius = 58.0;
    int media = 1; // 0 no disc, 1 blank LabelFlash disc, 2 disc already labelled
    ULONG status = 0;
    ULONG mediaValue = 0;
    // Failures to answer (0: none).
    HRESULT failObject = S_OK;
    HRESULT failInfo = S_OK;
    HRESULT failStatus = S_OK;
    HRESULT failMediaValue = S_OK;
    HRESULT failAttach = S_OK;
    HRESULT failCapability = S_OK;
    HRESULT failSession = S_OK;
    HRESULT failSpeeds = S_OK;
    HRESULT failRange = S_OK;
    HRESULT failStart = S_OK;
    HRESULT failResult = S_OK;
    int failAtPercent = 100;
    // Written through drive-object method 12.
    LONG state = 0;
};

struct ZarnSettings {
    HRESULT failDevice = S_OK;
    HRESULT failInitialize = S_OK;
    HRESULT failCount = S_OK;
    HRESULT failInterface = S_OK;
    DWORD burnMilliseconds = 2000;
    std::wstring burnFolder; // empty: burnt labels are not kept
    std::vector<std::shared_ptr<ZarnDriveSettings>> drives;
};

constexpr size_t kZarnMaxDrives = 64;

// The settings of the file named by ZARN_SETTINGS, else of "Zarn.ini" beside the library. A
// missing file gives no drives of its own; entries that make no sense are skipped or take defaults.
ZarnSettings ReadZarnSettings(HMODULE module);
