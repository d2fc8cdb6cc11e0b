// The seed inputs of QyFuzz, made by the harness (with the program's own writers where it has
// them) or taken from the program folder's shipped content.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct FuzzSeed {
    std::string bytes;
    // The file name without extension where the format ties the content to it (templates), and
    // the extension the file is written with.
    std::wstring name;
    std::wstring extension;
    // What the parser is asked for (an element name, an error code), when the format needs that.
    std::wstring query;
};

// Each gives at least one seed, or none with a reason in failure.
std::vector<FuzzSeed> MakeProjectSeeds(const std::wstring& work, std::wstring& failure);
// The LAYOUT elements of the project seeds as documents of their own.
std::vector<FuzzSeed> MakeLayoutSeeds(const std::vector<FuzzSeed>& projects);
// Shipped templates of a content folder, unscrambled ("papers" ".qyt", "designs" ".qyl").
std::vector<FuzzSeed> MakeTemplateSeeds(const std::wstring& program, const wchar_t* folder, const wchar_t* extension,
                                        size_t most);
std::vector<FuzzSeed> MakeIndexSeeds(const std::wstring& program);
std::vector<FuzzSeed> MakeHandOverSeeds();
std::vector<FuzzSeed> MakePlaylistSeeds();
std::vector<FuzzSeed> MakeMediaSeeds();
std::vector<FuzzSeed> MakePictureSeeds(std::wstring& failure);
std::vector<FuzzSeed> MakeCatalogueSeeds(const std::wstring& program);
std::vector<FuzzSeed> MakeLanguageSeeds(const std::wstring& program);

std::string ReadWholeFileBytes(const std::wstring& path);
bool WriteWholeFileBytes(const std::wstring& path, const std::string& bytes);
// The folder and everything in it, as far as it can be deleted.
void RemoveFolderTree(const std::wstring& folder);
