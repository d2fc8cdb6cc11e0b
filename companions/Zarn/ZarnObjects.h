// The simulated driver's objects: device, drive objects and the drive interface.
#pragma once
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ZarnSettings.h"
#include "interfaces/LabelFlashInterfaces.h"

// The simulator's own answers.
constexpr HRESULT ZARN_E_NOT_ATTACHED = static_cast<HRESULT>(0xEB020B01);
constexpr HRESULT ZARN_E_NO_SESSION = static_cast<HRESULT>(0xEB020B02);
constexpr HRESULT ZARN_E_BUSY = static_cast<HRESULT>(0xEB020B03);
constexpr HRESULT ZARN_E_BAD_LABEL = static_cast<HRESULT>(0xEB020B04);
constexpr HRESULT ZARN_E_NO_DISC = static_cast<HRESULT>(0xEB020B8E);

// Live objects and server locks; the library can be unloaded when both are 0.
extern std::atomic<long> g_zarnObjects;
extern std::atomic<long> g_zarnLocks;
extern HMODULE g_zarnModule;

HRESULT CreateZarnDevice(REFIID iid, void** object);

// A burn in progress: pulls the label rows through the program's callbacks and keeps the
// burnt picture.
struct ZarnBurnJob {
    LabelFlashReadProc read = nullptr;
    void* readContext = nullptr;
    ULONG headerSize = 0;
    LONG side = 0;
    ULONG stride = 0;
    int level = 15;
    double rpm = 0.0;
    double innerRadius = 0.0;
    double outerRadius = 0.0;
    LONG rowsDone = 0;
    std::vector<BYTE> grey; // side x side, top-down, 255 where nothing is burnt

    // Checks the label data's header; ZARN_E_BAD_LABEL when it is not a square 24-bit DIB.
    HRESULT Begin(LabelFlashInfoProc info, void* infoContext, LabelFlashReadProc readProc, void* context);
    // Burns rows from the top until rows are done; the read's failure ends it.
    HRESULT BurnRows(LONG rows);
    // The picture and a note of the burn in the folder; nothing without a folder.
    void Keep(const std::wstring& folder, char letter, HRESULT result) const;
};
