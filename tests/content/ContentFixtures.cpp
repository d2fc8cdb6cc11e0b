/*
 * Finds the shipped content and its plain sources for the content tests, reads their tables, and
 * measures what a label layout draws. Both render helpers go through labelrender::DrawToPixels.
 * The fixture links one content manager to its own template managers, sheet and layout in SetUp; a
 * test then calls ChooseKind before it looks at the lists.
 */
#include "ContentFixtures.h"

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "support/TestProcess.h"
#include "LabelRender.h"

#include <fstream>
#include <sstream>

namespace content {

// The position is the kind number and the index files bear these words, as in DISK.qyx, so the
// order must match the paper kind constants.
const wchar_t* const kKindWords[12] = {L"NONE", L"BOOKLET", L"DISK", L"MINI_DISK", L"INLAY", L"WALLET_DISK",
                                       L"SPINE", L"COVER_OR_INSIDE", L"LIGHTSCRIBE_DISK", L"OTHER", L"COVER", L"INSIDE"};

std::wstring Folder(const wchar_t* name) { return qytest::ProgramFolder() + name + L"\\"; }

std::wstring SourceFile(const char* relative)
{
    return qytest::ToWindowsPath(std::string(QY_CONTENT_SOURCE_DIR) + "/" + relative);
}

bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::vector<std::wstring>> ReadTable(const std::wstring& path)
{
    std::vector<std::vector<std::wstring>> rows;
    std::ifstream file(path.c_str());
    std::string line;
    bool header = true;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The header is the first line left after blank and comment lines, so comments may stand
        // above it.
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::wstring> row;
        std::stringstream fields(line);
        std::string field;
        // Two tabs in a row give an empty field, but a tab at the end of the line adds none.
        while (std::getline(fields, field, '\t'))
            row.push_back(qytest::FromUtf8(field));
        rows.push_back(row);
    }
    return rows;
}

bool IsMarked(DWORD pixel)
{
    // Not white, with room for the noise of a JPEG.
    return (pixel & 0xFF) < 230 || ((pixel >> 8) & 0xFF) < 230 || ((pixel >> 16) & 0xFF) < 230;
}

double RenderCoverage(CLabelLayout& layout, int size)
{
    int width = 0, height = 0;
    const std::vector<DWORD> pixels = labelrender::DrawToPixels(layout, size, &width, &height);
    // Leaves before the division below, which would have a count of zero; -1 also fails a test for
    // a least share.
    if (pixels.empty())
        return -1;
    int marked = 0;
    for (DWORD pixel : pixels)
        marked += IsMarked(pixel);
    return double(marked) / pixels.size();
}

std::vector<DWORD> RenderPixels(CLabelLayout& layout, int size)
{
    int width = 0, height = 0;
    return labelrender::DrawToPixels(layout, size, &width, &height, true);
}

ContentManagerTest::ContentManagerTest()
{
    paper[0] = design[0] = background[0] = L'\0';
}

void ContentManagerTest::SetUp()
{
    ASSERT_TRUE(SetDataFolder(qytest::ProgramFolder().c_str()));
    ContentChoices choices;
    // The choices refer to the fixture's arrays: a test writes a paper name there before
    // SelectPaper(-1), and reads the chosen name from design after SelectDesign.
    choices.paperName = paper;
    choices.designName = design;
    choices.backgroundName = background;
    manager.SetDocumentChoices(choices);
    sheet.SetPaperManager(&papers);
    layout.SetPaperTemplateManager(&papers);
    layout.SetLayoutTemplateManager(&layouts);
    ASSERT_EQ(0, manager.Init(&papers, &layouts, &sheet, &layout, nullptr));
}

HRESULT ContentManagerTest::ChooseKind(int labelKind)
{
    layout.SetLabelKind(labelKind);
    sheet.SetTargetKind(labelKind);
    return manager.SetLabelType(labelKind);
}

} // namespace content
