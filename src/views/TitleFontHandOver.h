// Hands a text or track-list item's five style blocks to the title font dialog library and
// applies what comes back.
#pragma once
#include <windows.h>

#include <string>

class CLabelLayout;

enum TitleFontOutcome : int {
    kTitleFontNotText = 0,  // neither text nor track list: no dialog
    kTitleFontNoLibrary,    // library, export or object missing: nothing changed
    kTitleFontCancelled,    // the user cancelled: nothing changed
    kTitleFontApplied,      // the edited blocks are in the item
};

// Runs the dialog of "Typorel.dll" in libraryFolder (null: the program's folder) for item id
// and, when the user accepts, sets the blocks into the layout. The caller redraws and marks
// its document changed for kTitleFontApplied.
TitleFontOutcome RunTitleFontDialog(CLabelLayout& layout, int id, const wchar_t* resourcePath, HWND parent,
                                    const wchar_t* libraryFolder = nullptr);

// The layout view's font command without its redraw: the resource path from the application's
// language library ("FontDlgRC"), the library beside the program, the main window as parent.
// 0 for an item that is neither text nor track list, else 1; *applied (may be null) tells whether
// the item's blocks changed, after which the view redraws and marks the document changed.
int EditItemFontThroughLibrary(CLabelLayout& layout, int id, BOOL* applied);
