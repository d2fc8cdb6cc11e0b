// A stand-in "Typorel.dll" that records what the program hands it, slot by slot, and answers as
// the test told it. Shared by the stand-in and the test.
#pragma once
#include <windows.h>

#include "interfaces/TitleFontDialog.h"

constexpr int kFakeMaxCalls = 64;

struct FakeTyporelLog {
    int calls[kFakeMaxCalls];   // the slots in the order called
    int callCount;
    wchar_t path[kTitleFontPathChars];
    TitleStyleSet received;
    int straight;
    HWND parent;
};

// accept: what slot 15 returns; giveObject 0: the export gives no object; toReturn: the blocks
// slots 16-21 hand out (null: the received ones).
typedef void(TITLEFONT_CALL* FakeTyporelSetupProc)(int accept, int giveObject, const TitleStyleSet* toReturn);
typedef void(TITLEFONT_CALL* FakeTyporelGetLogProc)(FakeTyporelLog* log);
