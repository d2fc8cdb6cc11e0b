// Reader of the library's list files: flat XML whose elements carry their data as attributes.
#pragma once
#include <map>
#include <string>
#include <vector>

using ListAttributes = std::map<std::wstring, std::wstring>;

// The attributes of every element named elementName, in file order. A missing or unreadable file
// gives an empty list; a malformed element ends the reading there.
std::vector<ListAttributes> ReadListElements(const std::wstring& path, const wchar_t* elementName);
std::vector<ListAttributes> ParseListElements(const std::wstring& text, const wchar_t* elementName);
