// Every label kind has its three lists, and every entry of them names a file that was built.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "support/TestProcess.h"
#include "project/LayoutTemplates.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"

#include <fstream>
#include <iterator>

using content::FileExists;
using content::Folder;
using content::kKindWords;

namespace {

// One row of the table below. The counts are lower bounds, so shipping more content needs no
// change here.
struct KindCounts {
    int kind;
    size_t papers;      // at least, plain papers included; 0 for kinds without a paper index
    size_t designs;     // at least
    size_t backgrounds; // at least
};

// Wallet discs and other labels have no sheets in the label stock: plain paper only.
const KindCounts kCounts[] = {
    {kPaperKindBooklet, 3, 3, 3},         {kPaperKindDisk, 70, 5, 5},        {kPaperKindMiniDisk, 7, 5, 5},
    {kPaperKindInlay, 6, 5, 5},           {kPaperKindWalletDisk, 2, 3, 3},   {kPaperKindSpine, 14, 3, 3},
    {kPaperKindCoverOrInside, 6, 5, 5},   {kPaperKindLightScribeDisk, 3, 5, 5}, {kPaperKindOther, 2, 3, 3},
    {kPaperKindCover, 0, 5, 5},           {kPaperKindInside, 0, 5, 5},
};

} // namespace

// A failed ASSERT ends the whole test and leaves the later kinds unchecked, while a failed EXPECT
// names its file and the loop goes on.
TEST(ContentIndex, EveryEntryNamesABuiltFile)
{
    CPaperTemplateManager papers;
    CLayoutTemplateManager layouts;
    for (const KindCounts& expected : kCounts) {
        SCOPED_TRACE(kKindWords[expected.kind]);
        std::vector<std::wstring> names;
        if (expected.papers) {
            ASSERT_EQ(0, papers.ReadPaperNames(Folder(L"papers").c_str(), expected.kind, names));
            EXPECT_GE(names.size(), expected.papers);
            for (const std::wstring& name : names)
                EXPECT_TRUE(FileExists(Folder(L"papers") + name + L".qyt")) << qytest::ToUtf8(name);
        } else {
            // Covers print on the cover-or-inside papers; they have no paper index of their own.
            EXPECT_NE(0, papers.ReadPaperNames(Folder(L"papers").c_str(), expected.kind, names));
        }
        // Emptied between reads, so that names from the list before cannot count towards the next
        // minimum or be looked for in the wrong folder.
        names.clear();
        ASSERT_EQ(0, layouts.ReadDesignNames(Folder(L"designs").c_str(), expected.kind, names));
        EXPECT_GE(names.size(), expected.designs);
        for (const std::wstring& name : names) {
            EXPECT_TRUE(FileExists(Folder(L"designs") + name + L".qyl")) << qytest::ToUtf8(name);
            EXPECT_TRUE(FileExists(Folder(L"designs") + name + L".jpg")) << qytest::ToUtf8(name);
        }
        names.clear();
        ASSERT_EQ(0, layouts.ReadBackgroundNames(Folder(L"backgrounds").c_str(), expected.kind, names));
        EXPECT_GE(names.size(), expected.backgrounds);
        // Background names carry their own extension, unlike paper and design names, so none is
        // added.
        for (const std::wstring& name : names)
            EXPECT_TRUE(FileExists(Folder(L"backgrounds") + name)) << qytest::ToUtf8(name);
    }
}

TEST(ContentIndex, FilesAreNamesEndedBySemicolonAndReturn)
{
    for (int kind = kPaperKindBooklet; kind <= kPaperKindInside; ++kind) {
        std::wstring file = Folder(L"designs") + kKindWords[kind] + L".qyx";
        // Binary mode keeps the carriage returns, which text mode on Windows would drop before the
        // checks below could see them.
        std::ifstream in(file.c_str(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(kKindWords[kind]);
        // A file that did not open gives empty text too. Stopping here keeps size() - 3 from
        // wrapping round, which would make substr throw.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(";\r\n", text.substr(text.size() - 3));
        // Each entry: a name, ";", carriage return, line feed; no other line ends.
        size_t entries = 0;
        // For "A;\r\nB;\r\n" both counts are 2. An empty line, or a name without its semicolon,
        // raises only the count of line feeds, and the two differ.
        for (size_t at = text.find(";\r"); at != std::string::npos; at = text.find(";\r", at + 1))
            ++entries;
        size_t lines = 0;
        for (char c : text)
            lines += c == '\n';
        EXPECT_EQ(entries, lines);
    }
}

TEST(ContentIndex, LightScribePaperIsListedForDiscsAndCanBeHidden)
{
    CPaperTemplateManager papers;
    std::vector<std::wstring> names;
    ASSERT_EQ(0, papers.ReadPaperNames(Folder(L"papers").c_str(), kPaperKindDisk, names));
    // Starts out of range, so that a position left unset stops the test before it is used to index
    // names.
    int position = -1;
    ASSERT_EQ(0, papers.GetSelectedIndex(&position));
    ASSERT_GE(position, 0);
    EXPECT_EQ(L"LightScribe", names[position]);

    // A second manager, told to hide before it reads, leaves the full list above for comparison.
    CPaperTemplateManager hiding;
    hiding.HideLightScribePapers();
    std::vector<std::wstring> shown;
    ASSERT_EQ(0, hiding.ReadPaperNames(Folder(L"papers").c_str(), kPaperKindDisk, shown));
    // If 70 names were read above, 69 must remain: exactly one entry goes, and the loop below
    // proves that no LightScribe entry stayed.
    EXPECT_EQ(names.size() - 1, shown.size());
    for (const std::wstring& name : shown)
        EXPECT_NE(L"LightScribe", name);
}
