#pragma once
#include <string>

// Writes "Cache<kind>.jpg" for every label kind 0 to 6 into the program folder's backgrounds; 0 or 1.
int MakeBackgroundStrips(const std::wstring& programFolder);
