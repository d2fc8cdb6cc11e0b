// Disc radii taken from the current paper's labels.
#include <gtest/gtest.h>

#include "engine/LabelLayout.h"
#include "project/PaperTemplates.h"

namespace {

// One label of the test paper, sizes in layout units. The kind uses the same numbers as the
// layout's label kinds.
struct PaperLabel {
    int kind;
    int width, height;
    int holeWidth; // 0: no hole
};

// Makes the papers current in the manager, built in memory.
HRESULT SetPaper(CPaperTemplateManager& manager, std::initializer_list<PaperLabel> labels)
{
    PaperInfo paper;
    ResetPaperInfo(paper);
    wcscpy(paper.name, L"Test paper");
    paper.width = 21000;
    paper.height = 29700;
    // The paper points into this local array, so its label pointers are good only until the
    // function returns. The list may hold at most kMaxPaperLabels entries.
    LabelInfo infos[kMaxPaperLabels];
    int i = 0;
    for (const PaperLabel& l : labels) {
        infos[i].kind = l.kind;
        infos[i].outline = {100, 100, l.width, l.height, kMatrixEllipse, nullptr};
        if (l.holeWidth)
            infos[i].SetHole((l.width - l.holeWidth) / 2, (l.height - l.holeWidth) / 2, l.holeWidth, l.holeWidth,
                             kMatrixEllipse);
        paper.labels[i] = &infos[i];
        ++i;
    }
    return manager.SetPaper(paper);
}

// Mode 2 asks for layout units, so edge minus centre is the radius itself.
void ExpectRadii(const CLabelLayout& layout, int outer, int hole)
{
    RECT o, h;
    layout.GetOuterDiscRect(&o, 2);
    layout.GetHoleRect(&h, 2);
    const POINT c = layout.GetDiscCentre();
    EXPECT_EQ(o.right - c.x, outer);
    EXPECT_EQ(c.x - o.left, outer);
    EXPECT_EQ(h.right - c.x, hole);
}

} // namespace

TEST(UpdateDiscGeometry, TakesTheFirstLabelOfTheKind)
{
    // Radii are half the label's widths: 11800 and 4100 give 5900 and 2050. Without a matching
    // label the defaults 6000 and 1500 are set and S_FALSE is returned. LightScribe needs no
    // matching label, and LabelFlash uses the label of kind 2, with 2500 for a hole the paper does
    // not give.
    const struct {
        int kind;
        std::initializer_list<PaperLabel> labels;
        HRESULT result;
        int outer, hole;
    } cases[] = {
        {kDiscLabel, {{1, 5000, 3000, 0}, {2, 11800, 11800, 4100}}, S_OK, 5900, 2050},
        {kMiniDiscLabel, {{2, 11800, 11800, 4100}, {3, 7800, 7800, 2200}}, S_OK, 3900, 1100},
        {kDiscLabel, {{3, 7800, 7800, 2200}}, S_FALSE, 6000, 1500}, // no label of the kind
        {kLightScribeDisc, {{1, 5000, 3000, 0}}, S_OK, 5870, 2380},
        {kLabelFlashDisc, {{2, 11600, 11600, 0}}, S_OK, 5800, 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CPaperTemplateManager manager;
        ASSERT_EQ(SetPaper(manager, c.labels), S_OK);
        CLabelLayout layout;
        layout.SetLabelKind(c.kind);
        layout.SetPaperTemplateManager(&manager);
        // Radii no case expects, so an update that changes nothing is noticed.
        layout.SetDiscRadii(10, 5);
        EXPECT_EQ(layout.UpdateDiscGeometry(), c.result);
        ExpectRadii(layout, c.outer, c.hole);
    }
}

TEST(UpdateDiscGeometry, OtherKindsAndMissingPapers)
{
    CPaperTemplateManager manager;
    ASSERT_EQ(SetPaper(manager, {{2, 11800, 11800, 4100}}), S_OK);
    CLabelLayout layout;
    layout.SetLabelKind(kFrontCover);
    layout.SetDiscRadii(10, 5);
    EXPECT_EQ(layout.UpdateDiscGeometry(), E_FAIL); // no manager yet
    layout.SetPaperTemplateManager(&manager);
    // A kind that is no disc leaves the radii as they were, while the disc kind below gets the
    // defaults even though the call fails.
    EXPECT_EQ(layout.UpdateDiscGeometry(), S_FALSE);
    ExpectRadii(layout, 10, 5);

    // A paper without labels: the manager's failure, with the defaults in place.
    CPaperTemplateManager empty;
    layout.SetPaperTemplateManager(&empty);
    layout.SetLabelKind(kDiscLabel);
    EXPECT_EQ(layout.UpdateDiscGeometry(), QY_E_PAPER_LABEL_INDEX);
    ExpectRadii(layout, 6000, 1500);
}
