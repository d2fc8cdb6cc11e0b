// The program's own main frame and step views as a user meets them: entering the layout and
// print steps with a photo background, long playlists imported into the track editor, and what a
// step costs while nothing happens.
#pragma once
#include "BenchLabel.h"

// Prints the figures; FALSE when the frame cannot be made (no resource library beside QyBench).
BOOL RunStepFigures(const BenchPictureFiles& files, const std::wstring& workFolder, int runs);
