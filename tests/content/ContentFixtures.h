// Where the shipped content lies and what it must offer, shared by the content tests.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LabelLayout.h"
#include "project/ContentManager.h"
#include "project/LayoutTemplates.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"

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
// The layout drawn at its own scale into size pixels across (a wide page keeps its proportions):
// top-down 32-bit pixels, empty when it cannot be drawn.
std::vector<DWORD> RenderPixels(CLabelLayout& layout, int size);

// The program's content manager over real template managers, paper sheet and label layout, with
// the document's choices in the members, as the document links them at start-up.
class ContentManagerTest : public testing::Test {
protected:
    ContentManagerTest();
    void SetUp() override;
    // The label kind the user chooses: layout, sheet and lists follow.
    HRESULT ChooseKind(int labelKind);

    wchar_t paper[260], design[260], background[260];
    CPaperTemplateManager papers;
    CLayoutTemplateManager layouts;
    CPaperSheet sheet;
    CLabelLayout layout;
    CContentManager manager;
};

} // namespace content
