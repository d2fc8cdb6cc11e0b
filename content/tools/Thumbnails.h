#pragma once
#include <string>

// Renders "<name>.jpg" beside every design of the program folder's design lists; 0 or 1.
int MakeDesignThumbnails(const std::wstring& programFolder);
