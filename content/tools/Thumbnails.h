#pragma once
#include <string>

// Renders "<name>.jpg" beside every design of the program folder's design lists, each on the
// background designs/looks.tsv names for it; 0 or 1.
int MakeDesignThumbnails(const std::wstring& programFolder, const std::wstring& looksPath);
// The same designs at the full size of their page (600 dpi) with an album of 20 tracks, as
// "<name>.png" in a folder, to look at before shipping them; 0 or 1.
int MakeDesignRenders(const std::wstring& programFolder, const std::wstring& looksPath, const std::wstring& outFolder);
