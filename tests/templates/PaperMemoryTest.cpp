/*
 * Checks the paper that CPaperTemplateManager keeps in memory: what SetPaper accepts and copies,
 * and how GetLabel and GetLabelCount report it. A PaperInfo only points at its labels, so the
 * tests build labels as locals, hang them into the record and then verify that the manager's
 * copies stand on their own. Lengths are in hundredths of a millimetre, so A4 is 21000 by 29700.
 */
#include "project/PaperTemplates.h"

#include <gtest/gtest.h>

namespace {

// The hole is centred: 4350 + 3100 + 4350 gives the outline's 11800.
LabelInfo DiscLabel(int left, int top)
{
    LabelInfo label;
    label.kind = kPaperKindDisk;
    label.outline = {left, top, 11800, 11800, kMatrixEllipse, nullptr};
    label.SetHole(4350, 4350, 3100, 3100, kMatrixEllipse);
    return label;
}

} // namespace

TEST(PaperMemory, ClearedPaperHasNoLabels)
{
    CPaperTemplateManager papers;
    PaperInfo* paper = nullptr;
    ASSERT_EQ(0, papers.GetPaper(&paper));
    EXPECT_STREQ(L"Paper Company XXX", paper->name);
    EXPECT_EQ(kPaperOther, paper->type);
    // Starting at 5 shows that the count is set to 0 even though the call fails; the dummy label
    // pointer below does the same for null.
    int count = 5;
    EXPECT_EQ(QY_E_PAPER_LABEL_INDEX, papers.GetLabelCount(&count));
    EXPECT_EQ(0, count);
    LabelInfo* label = reinterpret_cast<LabelInfo*>(1);
    EXPECT_EQ(QY_E_PAPER_LABEL_INDEX, papers.GetLabel(0, &label));
    EXPECT_EQ(nullptr, label);
}

TEST(PaperMemory, SetPaperCopiesLabelsWithTheirOwnLinks)
{
    LabelInfo first = DiscLabel(4600, 2000);
    LabelInfo second = DiscLabel(4600, 15000);
    second.kind = 0; // counted, but not handed out
    LabelInfo third = DiscLabel(100, 100);
    third.kind = kPaperKindInlay;
    // Clearing the owner is what makes the hole count as absent, as HasHole confirms on the copy.
    third.hole.owner = nullptr;
    third.SetFold(1, 13500);
    PaperInfo source;
    ResetPaperInfo(source);
    wcscpy(source.name, L"Two Discs");
    source.type = kPaperA4;
    source.width = 21000;
    source.height = 29700;
    source.labels[0] = &first;
    source.labels[1] = &second;
    source.labels[2] = &third;

    CPaperTemplateManager papers;
    ASSERT_EQ(0, papers.SetPaper(source));
    first.outline.width = 1; // the manager holds copies

    int count = 0;
    EXPECT_EQ(0, papers.GetLabelCount(&count));
    EXPECT_EQ(3, count);
    LabelInfo* label = nullptr;
    ASSERT_EQ(0, papers.GetLabel(0, &label));
    EXPECT_NE(&first, label);
    EXPECT_EQ(11800, label->outline.width);
    // The link must lead to the copy's own outline. Copied as it was, it would still point into
    // the caller's label.
    EXPECT_EQ(&label->outline, label->hole.owner);
    EXPECT_EQ(nullptr, label->folds[0].owner);
    EXPECT_EQ(QY_E_PAPER_LABEL_INDEX, papers.GetLabel(1, &label));
    ASSERT_EQ(0, papers.GetLabel(2, &label));
    EXPECT_FALSE(label->HasHole());
    EXPECT_EQ(&label->outline, label->folds[1].owner);
    EXPECT_EQ(QY_E_PAPER_LABEL_INDEX, papers.GetLabel(20, &label));
    EXPECT_EQ(QY_E_PAPER_LABEL_INDEX, papers.GetLabel(-1, &label));

    ASSERT_EQ(0, papers.ClearPaper());
    EXPECT_EQ(QY_E_PAPER_LABEL_INDEX, papers.GetLabelCount(&count));
}

TEST(PaperMemory, SheetsOverAMetreAreRefused)
{
    LabelInfo disc = DiscLabel(0, 0);
    PaperInfo good;
    ResetPaperInfo(good);
    good.width = 21000;
    good.height = 29700;
    good.labels[0] = &disc;
    CPaperTemplateManager papers;
    ASSERT_EQ(0, papers.SetPaper(good));
    // One extent is wrong at a time: width too large, height too large, width negative.
    for (auto size : {std::pair<int, int>{100001, 29700}, {21000, 100001}, {-1, 29700}}) {
        PaperInfo bad = good;
        bad.width = size.first;
        bad.height = size.second;
        EXPECT_EQ(QY_E_PAPER_SIZE, papers.SetPaper(bad));
    }
    PaperInfo* paper = nullptr;
    papers.GetPaper(&paper);
    EXPECT_EQ(21000, paper->width) << "a refused paper leaves the current one";
    PaperInfo edge = good;
    // The limit itself is still allowed.
    edge.width = edge.height = kMaxPaperExtent;
    EXPECT_EQ(0, papers.SetPaper(edge));
}

TEST(PaperMemory, LabelKindCheck)
{
    CPaperTemplateManager papers;
    // Runs past both ends of the valid range 1 to 11, so -1, 0 and 12 must be refused.
    for (int kind = -1; kind <= 12; ++kind)
        EXPECT_EQ(kind >= 1 && kind <= 11 ? 0 : QY_E_PAPER_LABEL_KIND, papers.CheckLabelKind(kind)) << kind;
}
