// What a reader needs of a window on the screen: its screenshot, and for every static and button
// text in it (and the tool bar's, tab's, header's and task panel's captions) that the text is
// there with a contrast of at least 4.5 : 1 against the pixels behind it, that it fits its
// rectangle at its own font, and that no two controls overlap or stick out of their parent.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "support/TestImage.h"

namespace screens {

// One text as it is drawn: where (screen coordinates), in which font, and what room it has.
struct DrawnText {
    HWND control = nullptr;
    std::wstring what;      // for the report: class and id
    std::wstring text;
    RECT textRect = {};     // the text itself, screen coordinates
    int neededWidth = 0;    // at its font
    int neededHeight = 0;
    int roomWidth = 0;      // what its control gives it
    int roomHeight = 0;
    bool contrast = true;   // false for texts the system greys out (disabled standard controls)
    int slack = 1;          // rounding the system's own drawing may take; 0 where an ellipsis shows it
};

// The texts of the window and its visible descendants.
std::vector<DrawnText> CollectTexts(HWND window);

// The ratio of the text's colour to the pixels behind it in its rectangle of the shot (taken at
// origin, screen coordinates); 0 when no text pixels are there.
double MeasureContrast(const qytest::TestImage& shot, POINT origin, const RECT& textRect, int* inkPixels);

// Lets the window paint, waits until two shots in a row agree and returns the last (where: the
// window's rectangle on the screen). The caller brings it to the front.
qytest::TestImage SettledShot(HWND window, RECT* where);

// Takes the shot, writes it to folder\name.png and checks every text and control of the window,
// and the texts the window draws itself (extra); failures are reported with the name. Returns the
// number of texts checked.
int CheckScreen(HWND window, const std::wstring& folder, const std::wstring& name,
                const std::vector<DrawnText>& extra = {});

// Draws a picture, processes what is waiting and repaints at once: the window shows what it
// should before it is looked at.
void Settle(HWND window);

} // namespace screens
