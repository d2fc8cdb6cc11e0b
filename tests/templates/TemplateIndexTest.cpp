/*
 * Checks how index files, the lists of template names kept per kind, are found, parsed and read
 * one name at a time. A read is a sequence of BeginRead, ReadNext up to the reported count, and
 * EndRead, and the whole process can have one index open at a time. The tests therefore also cover
 * refused, failed and abandoned reads, which must not leave the index blocked for the next reader.
 * CPaperTemplateManager stands for the paper lists and a small derived class for the layout lists,
 * and the two report errors with different codes.
 */
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"

#include <gtest/gtest.h>

#include <memory>

#include "TemplateFixtures.h"

namespace {

// A plain reader for layout indexes. It adds no behaviour, so what the tests see through it is the
// base class, with QY_E_LAYOUT_INDEX as the failure code.
class CTestIndex : public CTemplateIndex {
public:
    explicit CTestIndex(int type) : CTemplateIndex(type) {}
    ~CTestIndex() override = default;
};

// Needs an index opened by BeginRead and leaves it open, so the caller still has to call EndRead.
// The additional read at the end proves that count was not too low.
std::vector<std::wstring> ReadAll(CTemplateIndex& index, unsigned count)
{
    std::vector<std::wstring> names;
    wchar_t name[260];
    for (unsigned i = 0; i < count; ++i) {
        EXPECT_EQ(0, index.ReadNext(name));
        names.push_back(name);
    }
    EXPECT_EQ(index.GetFailureCode(), index.ReadNext(name)) << "past the last entry";
    return names;
}

struct IndexCase {
    const char* what;
    std::string bytes;
    std::vector<std::wstring> names;
};

} // namespace

TEST(TemplateIndex, ParsesEntriesAndCountsOnlyStoredNames)
{
    // The length rule concerns the first name alone: "AB" ends the list at once, while "DE" after
    // "ABC" is kept. In the folder case "a..b" is dropped as well, although it names no other
    // folder, because it contains two dots.
    const IndexCase cases[] = {
        {"two lines", "ALPHA;\r\nBETA;\r\n", {L"ALPHA", L"BETA"}},
        {"first name of two characters ends the list", "AB;\r\nCDEF;\r\n", {}},
        {"first name of one character", "A;\r\nCDEF;\r\n", {}},
        {"later two-character name is kept", "ABC;\r\nDE;\r\n", {L"ABC", L"DE"}},
        {"no entry end", "ALPHA\nBETA\n", {}},
        {"second token has no free position", "ABC;DEF;\r", {L"ABC"}},
        {"empty positions are not counted", "ALPHA;\r\n;\r\n;\r\n", {L"ALPHA"}},
        {"blanks around names are trimmed", "  Disc Blue  ;\r\n\tGreen\t;\r\n", {L"Disc Blue", L"Green"}},
        {"names that leave the folder are dropped",
            "..\\..\\evil;\r\nsub/file;\r\nC:\\x;\r\nGOOD;\r\na..b;\r\n   ;\r\nLAST;\r\n", {L"GOOD", L"LAST"}},
        {"empty file", "", {}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        ASSERT_TRUE(folder.Write(L"DISK.qyx", c.bytes));
        CTestIndex index(0);
        // 99 is no expected count, so the cases with an empty list also prove that BeginRead
        // writes 0.
        unsigned count = 99;
        ASSERT_EQ(0, index.BeginRead(folder.Path().c_str(), kPaperKindDisk, &count, kIndexSubDesigns, FALSE));
        EXPECT_EQ(c.names.size(), count);
        EXPECT_EQ(c.names, ReadAll(index, count));
        EXPECT_EQ(0, index.EndRead());
        EXPECT_FALSE(CTemplateIndex::IsAnyIndexOpen());
    }
}

TEST(TemplateIndex, HideLightScribeOnDiskPaperList)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.Write(L"DISK.qyi", "AAA-Plain Disc (A4);\r\nLightScribe;\r\nZeta Discs;\r\n"));
    ASSERT_TRUE(folder.Write(L"INLAY.qyi", "LightScribe;\r\nZeta Inlay;\r\n"));
    {
        CPaperTemplateManager papers;
        std::vector<std::wstring> names;
        ASSERT_EQ(0, papers.ReadPaperNames(folder.Path().c_str(), kPaperKindDisk, names));
        EXPECT_EQ((std::vector<std::wstring>{L"AAA-Plain Disc (A4)", L"LightScribe", L"Zeta Discs"}), names);
        int position = -1;
        EXPECT_EQ(0, papers.GetSelectedIndex(&position));
        // The position counts from 0 in the list just read, so LightScribe as the second of three
        // entries gives 1.
        EXPECT_EQ(1, position);

        // The setting takes effect at the next read, where the entry is left out of the count too:
        // three lines give 2. With the entry gone there is no position to report, so
        // GetSelectedIndex fails and sets -1.
        papers.HideLightScribePapers();
        unsigned count = 0;
        ASSERT_EQ(0, papers.BeginReadPapers(folder.Path().c_str(), kPaperKindDisk, &count));
        EXPECT_EQ(2u, count);
        EXPECT_EQ((std::vector<std::wstring>{L"AAA-Plain Disc (A4)", L"Zeta Discs"}), ReadAll(papers, count));
        EXPECT_EQ(0, papers.EndRead());
        EXPECT_EQ(QY_E_PAPER_INDEX, papers.GetSelectedIndex(&position));
        EXPECT_EQ(-1, position);

        // Only the DISK list knows the LightScribe paper.
        ASSERT_EQ(0, papers.ReadPaperNames(folder.Path().c_str(), kPaperKindInlay, names));
        EXPECT_EQ(2u, names.size());
        EXPECT_EQ(QY_E_PAPER_INDEX, papers.GetSelectedIndex(&position));
    }
    {
        // Layout indexes never hide it.
        ASSERT_TRUE(folder.Write(L"DISK.qyx", "LightScribe;\r\nOther;\r\n"));
        CTestIndex designs(0);
        std::vector<std::wstring> names;
        ASSERT_EQ(0, designs.ReadAllNames(folder.Path().c_str(), kPaperKindDisk, kIndexSubDesigns, TRUE, names));
        EXPECT_EQ(2u, names.size());
        EXPECT_EQ(-1, designs.GetLightScribePaper());
    }
}

// The open index is shared by all readers in the process, whatever their class. A second BeginRead
// is refused without disturbing the first, even when it comes from the same object.
TEST(TemplateIndex, OnlyOneIndexOpenInTheProcess)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.Write(L"DISK.qyi", "ALPHA;\r\nBETA;\r\n"));
    ASSERT_TRUE(folder.Write(L"DISK.qyx", "GAMMA;\r\n"));
    CPaperTemplateManager papers;
    CTestIndex designs(0);
    unsigned count = 0;
    ASSERT_EQ(0, papers.BeginReadPapers(folder.Path().c_str(), kPaperKindDisk, &count));
    ASSERT_EQ(2u, count);
    wchar_t name[260];
    ASSERT_EQ(0, papers.ReadNext(name));
    EXPECT_STREQ(L"ALPHA", name);

    unsigned second = 77;
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.BeginReadPapers(folder.Path().c_str(), kPaperKindDisk, &second));
    EXPECT_EQ(77u, second) << "a refused read changes nothing";
    EXPECT_EQ(QY_E_LAYOUT_INDEX, designs.BeginRead(folder.Path().c_str(), kPaperKindDisk, &second, 0, FALSE));
    EXPECT_EQ(QY_E_LAYOUT_INDEX, designs.EndRead()) << "the other reader has nothing to end";
    EXPECT_TRUE(CTemplateIndex::IsAnyIndexOpen());

    // The first read is still usable.
    ASSERT_EQ(0, papers.ReadNext(name));
    // BETA follows the ALPHA read earlier, so the refused calls in between did not move the
    // reading position.
    EXPECT_STREQ(L"BETA", name);
    EXPECT_EQ(0, papers.EndRead());
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.EndRead());
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.ReadNext(name));

    ASSERT_EQ(0, designs.BeginRead(folder.Path().c_str(), kPaperKindDisk, &second, 0, FALSE));
    EXPECT_EQ(1u, second);
    EXPECT_EQ(0, designs.EndRead());
}

// After each failed BeginRead no index may be open; otherwise later reads in the process would be
// refused as well.
TEST(TemplateIndex, FailuresLeaveNoIndexOpen)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.Write(L"COVER.qyx", "ALPHA;\r\n"));
    ASSERT_TRUE(folder.Write(L"COVER.qyb", "Cover_Blue.jpg;\r\n"));
    CPaperTemplateManager papers;
    CTestIndex layouts(0);
    unsigned count = 5;
    // The old entry must be gone after the failed read, so a caller cannot take names from an
    // earlier list for new ones.
    std::vector<std::wstring> names{L"stale"};

    EXPECT_EQ(QY_E_PAPER_INDEX, papers.BeginReadPapers(folder.Path().c_str(), kPaperKindCover, &count));
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.BeginReadPapers(folder.Path().c_str(), kPaperKindInside, &count));
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.BeginReadPapers(folder.Path().c_str(), 0, &count));
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.ReadPaperNames(folder.Path().c_str(), kPaperKindDisk, names)) << "no file";
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.BeginReadPapers(folder.File(L"missing").c_str(), kPaperKindDisk, &count));
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.BeginReadPapers(nullptr, kPaperKindDisk, &count));
    EXPECT_EQ(QY_E_LAYOUT_INDEX, layouts.BeginRead(folder.Path().c_str(), 12, &count, 0, FALSE));
    EXPECT_FALSE(CTemplateIndex::IsAnyIndexOpen());

    ASSERT_EQ(0, layouts.ReadAllNames(folder.Path().c_str(), kPaperKindCover, kIndexSubDesigns, FALSE, names));
    EXPECT_EQ(std::vector<std::wstring>{L"ALPHA"}, names);
    // The sub value picks the file of the same kind: designs come from COVER.qyx and backgrounds
    // from COVER.qyb.
    ASSERT_EQ(0, layouts.ReadAllNames(folder.Path().c_str(), kPaperKindCover, kIndexSubBackgrounds, FALSE, names));
    EXPECT_EQ(std::vector<std::wstring>{L"Cover_Blue.jpg"}, names);
    EXPECT_FALSE(CTemplateIndex::IsAnyIndexOpen());

    // A reader that goes away mid-read does not block the next one.
    {
        auto reader = std::make_unique<CTestIndex>(0);
        ASSERT_EQ(0, reader->BeginRead(folder.Path().c_str(), kPaperKindCover, &count, 0, FALSE));
        {
            // Leaving the scope ends the read although EndRead was not called, and the reader can
            // begin again. The second read is left open so that the reader's own destructor has to
            // end it.
            CTemplateIndexReadScope scope(*reader);
        }
        EXPECT_FALSE(CTemplateIndex::IsAnyIndexOpen());
        ASSERT_EQ(0, reader->BeginRead(folder.Path().c_str(), kPaperKindCover, &count, 0, FALSE));
    }
    EXPECT_FALSE(CTemplateIndex::IsAnyIndexOpen());
}

TEST(TemplateIndex, IndexFilePaths)
{
    CTestIndex layouts(0);
    CPaperTemplateManager papers;
    wchar_t path[260];
    // A path is the folder, the kind's word and an extension. The paper manager gives .qyi
    // whatever the sub value, layouts give .qyx for 0 and .qyb for 1, and the temporary form puts
    // _TEMP.txt after the word.
    struct Case { CTemplateIndex* index; int kind; BOOL temp; int sub; const wchar_t* expected; } cases[] = {
        {&papers, kPaperKindDisk, FALSE, 0, L"C:\\c\\DISK.qyi"},
        {&papers, kPaperKindDisk, FALSE, 1, L"C:\\c\\DISK.qyi"},
        {&papers, kPaperKindInlay, TRUE, 0, L"C:\\c\\INLAY_TEMP.txt"},
        {&layouts, kPaperKindCover, FALSE, 0, L"C:\\c\\COVER.qyx"},
        {&layouts, kPaperKindLightScribeDisk, FALSE, 1, L"C:\\c\\LIGHTSCRIBE_DISK.qyb"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, c.index->GetIndexFilePath(c.kind, L"C:\\c", path, c.temp, c.sub));
        EXPECT_STREQ(c.expected, path);
    }
    EXPECT_EQ(QY_E_LAYOUT_INDEX, layouts.GetIndexFilePath(2, nullptr, path, FALSE, 0));
    // A folder so long that the path would be cut is refused, not shortened.
    std::wstring longFolder = L"C:\\" + std::wstring(250, L'f');
    EXPECT_EQ(QY_E_PAPER_INDEX, papers.GetIndexFilePath(kPaperKindDisk, longFolder.c_str(), path, FALSE, 0));
    // The buffer still held the last path of the loop, so a refused call clears it.
    EXPECT_STREQ(L"", path);
    // 250 + 9 = 259 characters, and the closing null fills the last of the 260 places.
    longFolder.resize(259 - 9); // "\\DISK.qyi" just fits
    EXPECT_EQ(0, papers.GetIndexFilePath(kPaperKindDisk, longFolder.c_str(), path, FALSE, 0));
    EXPECT_EQ(259u, wcslen(path));
}
