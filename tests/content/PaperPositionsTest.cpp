// Every shipped paper, loaded as the program loads it and turned into the print view's label
// slots, puts every label where the measured stock has it, to the tenth of a millimetre.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "support/TestProcess.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"

#include <cmath>
#include <cwchar>
#include <map>
#include <set>

using content::Folder;

namespace {

// Table columns: paper, label, kind, shape, left, top, width, height, hole_diameter, fold1,
// fold2, source; lengths in millimetres.
struct ExpectedLabel {
    std::wstring kind, shape;
    double left, top, width, height, hole, fold1, fold2;
};

std::map<std::wstring, std::vector<ExpectedLabel>> ReadExpected()
{
    std::map<std::wstring, std::vector<ExpectedLabel>> papers;
    for (const auto& row : content::ReadTable(content::SourceFile("papers/expected-positions.tsv"))) {
        if (row.size() < 11)
            continue;
        ExpectedLabel label{row[2], row[3], _wtof(row[4].c_str()), _wtof(row[5].c_str()), _wtof(row[6].c_str()),
                            _wtof(row[7].c_str()), _wtof(row[8].c_str()), _wtof(row[9].c_str()),
                            _wtof(row[10].c_str())};
        papers[row[0]].push_back(label);
    }
    return papers;
}

int KindOfWord(const std::wstring& word)
{
    for (int kind = 0; kind < 12; ++kind)
        if (word == content::kKindWords[kind])
            return kind;
    return -1;
}

// Within 0.05 mm, so each value is right to the tenth of a millimetre.
void ExpectMm(double expected, int hundredths, const char* what)
{
    EXPECT_LE(std::fabs(expected * 100.0 - hundredths), 5.0) << what << ": expected " << expected << " mm, got "
                                                             << hundredths / 100.0 << " mm";
}

} // namespace

TEST(PaperPositions, TableCoversEveryBuiltPaper)
{
    auto expected = ReadExpected();
    ASSERT_GT(expected.size(), 30u);
    std::set<std::wstring> built;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Folder(L"papers") + L"*.qyt").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        std::wstring name = found.cFileName;
        built.insert(name.substr(0, name.size() - 4));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring& name : built)
        EXPECT_TRUE(expected.count(name)) << "no expected positions for " << qytest::ToUtf8(name);
    for (const auto& paper : expected)
        EXPECT_TRUE(built.count(paper.first)) << "not built: " << qytest::ToUtf8(paper.first);
}

TEST(PaperPositions, EveryLabelSitsWhereTheTableSays)
{
    auto expected = ReadExpected();
    CPaperTemplateManager manager;
    CPaperSheet sheet;
    sheet.SetPaperManager(&manager);
    for (const auto& entry : expected) {
        const std::wstring& name = entry.first;
        SCOPED_TRACE(qytest::ToUtf8(name));
        PaperInfo* paper = nullptr;
        int count = 0;
        HRESULT hr = manager.LoadPaper(name.c_str(), Folder(L"papers").c_str(), &paper, &count);
        ASSERT_GE(hr, 0);
        ASSERT_NE(nullptr, paper);
        ASSERT_EQ(static_cast<int>(entry.second.size()), count);
        EXPECT_EQ(name, paper->name);
        ASSERT_EQ(0, sheet.BuildFromPaper());
        const auto& slots = sheet.GetSlots();
        size_t slot = 0;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const ExpectedLabel& want = entry.second[i];
            LabelInfo* label = nullptr;
            ASSERT_EQ(0, manager.GetLabel(i, &label));
            EXPECT_EQ(KindOfWord(want.kind), label->kind);
            const MatrixInfo& o = label->outline;
            ExpectMm(want.left, o.left, "left");
            ExpectMm(want.top, o.top, "top");
            ExpectMm(want.width, o.width, "width");
            ExpectMm(want.height, o.height, "height");
            EXPECT_EQ(want.shape == L"disc" ? 0 : 1, o.shape);
            EXPECT_GE(o.left, 0);
            EXPECT_GE(o.top, 0);
            EXPECT_LE(o.left + o.width, paper->width);
            EXPECT_LE(o.top + o.height, paper->height);
            if (want.hole > 0) {
                ASSERT_TRUE(label->HasHole());
                ExpectMm(want.hole, label->hole.width, "hole");
                // The hole is centred in the disc.
                EXPECT_LE(std::abs(label->hole.left * 2 + label->hole.width - o.width), 1);
                EXPECT_LE(std::abs(label->hole.top * 2 + label->hole.height - o.height), 1);
            } else {
                EXPECT_FALSE(label->HasHole());
            }
            int folds[2] = {label->folds[0].owner ? label->folds[0].offset : 0,
                            label->folds[1].owner ? label->folds[1].offset : 0};
            ExpectMm(want.fold1, folds[0], "first fold");
            ExpectMm(want.fold2, folds[1], "second fold");

            // The print view's slot of the label, where the paper sheet makes one.
            if (label->kind == 10 || label->kind == 11)
                continue;
            ASSERT_LT(slot, slots.size());
            const LabelSlot& s = slots[slot++];
            EXPECT_EQ(label->kind, s.kind);
            ExpectMm(want.left, s.left, "slot left");
            ExpectMm(want.top, s.top, "slot top");
            ExpectMm(want.width, s.width, "slot width");
            ExpectMm(want.height, s.height, "slot height");
            if (s.shape == kSlotDisc)
                ExpectMm((want.width - want.hole) / 2.0, s.extra1, "slot hole distance");
            if (label->kind == 4) {
                ExpectMm(want.fold1, s.extra1, "slot first fold");
                ExpectMm(want.fold2, s.extra2, "slot second fold");
            }
        }
        EXPECT_EQ(slot, slots.size());
        // The sheet preview is one pixel per millimetre of the paper.
        EXPECT_EQ(paper->width / 100, sheet.GetPreviewWidth());
        EXPECT_EQ(paper->height / 100, sheet.GetPreviewHeight());
    }
}

TEST(PaperPositions, EveryChoosableKindHasAnEnabledSlotOnEachOfItsPapers)
{
    // Document label kinds 0 to 6 and the paper kind each prints on.
    const int printKinds[7] = {7, 7, 2, 3, 4, 8, 8};
    CPaperTemplateManager manager;
    CPaperSheet sheet;
    sheet.SetPaperManager(&manager);
    for (int labelKind = 0; labelKind < 7; ++labelKind) {
        std::vector<std::wstring> names;
        ASSERT_EQ(0, manager.ReadPaperNames(Folder(L"papers").c_str(), printKinds[labelKind], names));
        sheet.SetTargetKind(labelKind);
        for (const std::wstring& name : names) {
            SCOPED_TRACE(qytest::ToUtf8(name));
            ASSERT_GE(manager.LoadPaper(name.c_str(), Folder(L"papers").c_str(), nullptr, nullptr), 0);
            ASSERT_EQ(0, sheet.BuildFromPaper());
            EXPECT_GE(sheet.GetCurrentSlot(), 0) << "label kind " << labelKind;
        }
    }
}
