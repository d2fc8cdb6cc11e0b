// Where the shipped content lies and what it must offer, shared by the content tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class CLabelLayout;

namespace content {

// The program folder's content folders, with a trailing backslash.
std::wstring Folder(const wchar_t* name);
// A file of the plain content sources (path below content/, forward slashes).
std::wstring SourceFile(const char* relative);

extern const wchar_t* const kKindWords[12]; // paper label kinds 0 to 11 by their words
bool FileExists(const std::wstring& path);

// Tab-separated rows of a text file, "#" comment lines and the header row left out.
std::vector<std::vector<std::wstring>> ReadTable(const std::wstring& path);

// A pixel that is not white (JPEG noise allowed).
bool IsMarked(DWORD pixel);
// Renders the built layout into a white 32-bit picture of size x size and returns the share of
// marked pixels; -1 when it cannot be drawn.
double RenderCoverage(CLabelLayout& layout, int size);

} // namespace content
