// Implemented by the title font dialog "Typorel.dll"; called by the layout view's font hand-over.
// Its export gives one dialog object whose table of operations both sides use by position, so
// the order of the table is fixed here; a position the program does not call is still kept.
#pragma once
#include <windows.h>

#include "interfaces/TitleHost.h"

// Every operation and the export use stdcall, whatever compiler built either side.
#define TITLEFONT_CALL __stdcall

constexpr const wchar_t* kTitleFontLibraryName = L"Typorel.dll";
constexpr const char* kGetTitleFontDialogExport = "GetTitleFontDialog";
constexpr int kTitleFontPathChars = 260;

class ITitleFontDialog {
public:
    virtual int TITLEFONT_CALL GetVersion() = 0;                                        // 0
    // The resource library of the dialog's templates and texts; empty: the library's own.
    virtual int TITLEFONT_CALL SetResourcePath(const wchar_t* path) = 0;                // 1
    virtual int TITLEFONT_CALL Unused2() = 0;                                           // 2
    virtual int TITLEFONT_CALL SetFontStyle(const TitleFontStyle* c) = 0;               // 3
    virtual int TITLEFONT_CALL SetFaceStyle(const TitleFaceStyle* b) = 0;               // 4
    virtual int TITLEFONT_CALL SetBorderStyle(const TitleBorderStyle* a) = 0;           // 5
    virtual int TITLEFONT_CALL SetShadowStyle(const TitleShadowStyle* e) = 0;           // 6
    virtual int TITLEFONT_CALL Unused7() = 0;                                           // 7
    virtual int TITLEFONT_CALL SetParagraphStyle(const TitleParagraphStyle* d) = 0;     // 8
    virtual int TITLEFONT_CALL Unused9() = 0;                                           // 9
    virtual int TITLEFONT_CALL Unused10() = 0;                                          // 10
    virtual int TITLEFONT_CALL Unused11() = 0;                                          // 11
    virtual int TITLEFONT_CALL Unused12() = 0;                                          // 12
    virtual int TITLEFONT_CALL Unused13() = 0;                                          // 13
    virtual int TITLEFONT_CALL Unused14() = 0;                                          // 14
    // Runs the dialog modally; nonzero when the user accepted the blocks.
    virtual int TITLEFONT_CALL DoModal(HWND parent) = 0;                                // 15
    virtual int TITLEFONT_CALL GetFontStyle(TitleFontStyle* c) = 0;                     // 16
    virtual int TITLEFONT_CALL GetFaceStyle(TitleFaceStyle* b) = 0;                     // 17
    virtual int TITLEFONT_CALL GetBorderStyle(TitleBorderStyle* a) = 0;                 // 18
    virtual int TITLEFONT_CALL GetShadowStyle(TitleShadowStyle* e) = 0;                 // 19
    virtual int TITLEFONT_CALL Unused20() = 0;                                          // 20
    virtual int TITLEFONT_CALL GetParagraphStyle(TitleParagraphStyle* d) = 0;           // 21
    virtual int TITLEFONT_CALL Unused22() = 0;                                          // 22
    virtual int TITLEFONT_CALL Unused23() = 0;                                          // 23
    virtual int TITLEFONT_CALL Unused24() = 0;                                          // 24
    // 1 for a straight text, 0 for text on an arc, rotated text and track lists.
    virtual int TITLEFONT_CALL SetStraightText(int straight) = 0;                       // 25

protected:
    ~ITitleFontDialog() = default; // the library keeps and frees its object itself
};

typedef ITitleFontDialog*(TITLEFONT_CALL* GetTitleFontDialogProc)();
