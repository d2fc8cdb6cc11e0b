/*
 * Checks how CPaperSheet turns a paper's labels into slots, picks or keeps the current slot, and
 * paints the preview. A SheetFixture stores the paper in a manager and connects the sheet; a test
 * then usually sets the target kind, calls BuildFromPaper and, for pixel checks, PaintPreview.
 * Paper lengths are in hundredths of a millimetre and one preview pixel covers 100 of them, so
 * most expected pixel positions are label values divided by 100.
 */
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"

#include <gtest/gtest.h>

#include "PaperSheetCheck.h"

// EXPECT_EQ on RECT needs this operator. It stands outside the unnamed namespace because RECT is a
// global type, and gtest's templates find it by argument lookup there.
bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

namespace {

// Slot fills by state: selectable, not selectable and current. The values are in COLORREF order,
// as PreviewPixels::At returns them.
constexpr DWORD kWhite = 0xFFFFFF, kBlack = 0x000000, kEnabled = 0xB4B4B4, kDisabled = 0x7F7F7F,
                kCurrent = 0xFF00FF;

LabelInfo MakeLabel(int kind, int left, int top, int width, int height, int shape = kMatrixRectangle)
{
    LabelInfo label;
    label.kind = kind;
    label.outline = {left, top, width, height, shape, nullptr};
    return label;
}

// The sheet is given the address of papers, so papers is declared before it and destroyed after
// it. The fixture does not build the slots; each test does that itself.
struct SheetFixture {
    explicit SheetFixture(std::vector<LabelInfo> labels, int width = 21000, int height = 29700)
        : labels(std::move(labels))
    {
        PaperInfo paper;
        ResetPaperInfo(paper);
        wcscpy(paper.name, L"Fixture");
        paper.width = width;
        paper.height = height;
        // The parameter of the same name has been moved from, so this-> is needed to reach the
        // member that now holds the labels.
        for (size_t i = 0; i < this->labels.size() && i < kMaxPaperLabels; ++i)
            paper.labels[i] = &this->labels[i];
        // An ASSERT macro returns from the function and cannot be used in a constructor, hence
        // EXPECT.
        EXPECT_EQ(0, papers.SetPaper(paper));
        sheet.SetPaperManager(&papers);
    }
    std::vector<LabelInfo> labels;
    CPaperTemplateManager papers;
    CPaperSheet sheet;
};

} // namespace

TEST(PaperSheet, TargetKindFollowsTheDocumentKind)
{
    CPaperSheet sheet;
    EXPECT_EQ(-1, sheet.GetTargetKind());
    // Indexed by document kind 0 to 6; several kinds share a target.
    const int expected[] = {7, 7, 2, 3, 4, 8, 8};
    for (int kind = 0; kind < 7; ++kind) {
        sheet.SetTargetKind(kind);
        EXPECT_EQ(expected[kind], sheet.GetTargetKind()) << kind;
    }
    sheet.SetTargetKind(9);
    EXPECT_EQ(8, sheet.GetTargetKind()) << "an unknown kind changes nothing";
}

TEST(PaperSheet, BuildWithoutManagerOrSizeFails)
{
    CPaperSheet sheet;
    EXPECT_EQ(E_FAIL, sheet.BuildFromPaper());
    // SetPaper takes a sheet of size 0, so it is BuildFromPaper that has to refuse it.
    SheetFixture empty({}, 0, 0);
    EXPECT_EQ(E_FAIL, empty.sheet.BuildFromPaper());
    EXPECT_EQ(nullptr, empty.sheet.GetPreviewBits());
    EXPECT_FALSE(empty.sheet.PaintPreview());
    HDC dc = CreateCompatibleDC(nullptr);
    empty.sheet.Draw(dc, 0, 0, 10, 10); // paints nothing, no crash
    DeleteDC(dc);
}

TEST(PaperSheet, SlotsByPaperLabelKind)
{
    LabelInfo disc = MakeLabel(kPaperKindDisk, 1000, 1000, 11800, 11800, kMatrixEllipse);
    disc.SetHole(4350, 4350, 3100, 3100, kMatrixEllipse);
    LabelInfo booklet = MakeLabel(kPaperKindBooklet, 0, 13000, 12000, 12000);
    booklet.SetFold(0, 6000); // booklets show no folds
    LabelInfo inlay = MakeLabel(kPaperKindInlay, 0, 0, 15000, 11800);
    inlay.SetFold(0, 1500);
    inlay.SetFold(1, 13500);
    LabelInfo wallet = MakeLabel(kPaperKindWalletDisk, 13000, 0, 5000, 5000, kMatrixEllipse);
    // Ten labels give seven slots: the cover, the inside and the kOther label with shape 7 get
    // none. Slot indexes are counted without them, so the booklet is label 2 but slot 1.
    std::vector<LabelInfo> labels = {disc, MakeLabel(kPaperKindCover, 0, 0, 100, 100), booklet, inlay, wallet,
        MakeLabel(kPaperKindSpine, 0, 0, 600, 11800), MakeLabel(kPaperKindOther, 0, 0, 500, 500, kMatrixEllipse),
        MakeLabel(kPaperKindOther, 0, 0, 500, 500, 7), MakeLabel(kPaperKindInside, 0, 0, 100, 100),
        MakeLabel(kPaperKindCoverOrInside, 100, 200, 300, 400)};
    SheetFixture f(labels);
    ASSERT_EQ(0, f.sheet.BuildFromPaper());
    // For a disc extra1 is the hole's left offset, for an inlay the extras are its two folds. The
    // booklet's fold at 6000 must not appear, so its extras are 0.
    struct Expected { int kind, shape, extra1, extra2; BYTE enabled; } expected[] = {
        {2, kSlotDisc, 4350, 0, 1}, {1, kSlotRectangle, 0, 0, 1}, {4, kSlotRectangle, 1500, 13500, 1},
        {5, kSlotDisc, 0, 0, 0}, {6, kSlotRectangle, 0, 0, 0}, {9, kSlotDisc, 0, 0, 0},
        {7, kSlotRectangle, 0, 0, 1},
    };
    const auto& slots = f.sheet.GetSlots();
    ASSERT_EQ(std::size(expected), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(i), slots[i].index);
        EXPECT_EQ(expected[i].kind, slots[i].kind);
        EXPECT_EQ(expected[i].shape, slots[i].shape);
        EXPECT_EQ(expected[i].extra1, slots[i].extra1);
        EXPECT_EQ(expected[i].extra2, slots[i].extra2);
        EXPECT_EQ(expected[i].enabled, slots[i].enabled);
    }
    EXPECT_EQ(100, slots.back().left);
    EXPECT_EQ(400, slots.back().height);
    EXPECT_EQ(210, f.sheet.GetPreviewWidth());
    EXPECT_EQ(297, f.sheet.GetPreviewHeight());

    // Inlay folds are dotted lines; the booklet shows none.
    ASSERT_TRUE(f.sheet.PaintPreview());
    PreviewPixels pixels(f.sheet);
    // The folds at 1500 and 13500 fall on columns 15 and 135. Requiring more than 20 black and
    // more than 20 other pixels rules out both a missing line and a solid one.
    for (int x : {15, 135}) {
        int black = 0, gaps = 0;
        for (int y = 2; y < 116; ++y)
            (pixels.At(x, y) == kBlack ? black : gaps)++;
        EXPECT_GT(black, 20) << "fold line at x " << x;
        EXPECT_GT(gaps, 20) << "the fold line at x " << x << " is dotted";
    }
    // A booklet fold at 6000 would be in column 60, and these rows lie inside the booklet.
    for (int y = 135; y < 245; ++y)
        EXPECT_NE(kBlack, pixels.At(60, y)) << "no booklet fold at y " << y;
}

TEST(PaperSheet, WalletDiscIsHitButNotSelectable)
{
    SheetFixture f({MakeLabel(kPaperKindWalletDisk, 1000, 1000, 5000, 5000, kMatrixEllipse),
        MakeLabel(kPaperKindDisk, 10000, 1000, 5000, 5000, kMatrixEllipse)});
    f.sheet.SetTargetKind(kDiscLabel);
    ASSERT_EQ(0, f.sheet.BuildFromPaper());
    // A view twice the preview size.
    EXPECT_EQ(0, f.sheet.HitTest(2 * 30, 2 * 30, 420, 594));
    EXPECT_EQ(1, f.sheet.HitTest(2 * 120, 2 * 30, 420, 594));
    EXPECT_EQ(-1, f.sheet.HitTest(2 * 80, 2 * 30, 420, 594));
    // A view without size gives no scale to work with and must simply report no hit.
    EXPECT_EQ(-1, f.sheet.HitTest(10, 10, 0, 0));
    EXPECT_FALSE(f.sheet.SelectSlot(0));
    EXPECT_FALSE(f.sheet.SelectSlot(7));
    EXPECT_TRUE(f.sheet.SelectSlot(1));
    EXPECT_EQ(1, f.sheet.GetCurrentSlot());
}

TEST(PaperSheet, UserChoiceOfSlotIsKept)
{
    SheetFixture f({MakeLabel(kPaperKindDisk, 4600, 2000, 11800, 11800, kMatrixEllipse),
        MakeLabel(kPaperKindDisk, 4600, 15000, 11800, 11800, kMatrixEllipse),
        MakeLabel(kPaperKindInlay, 0, 0, 1000, 1000)});
    f.sheet.SetTargetKind(kDiscLabel);
    ASSERT_EQ(0, f.sheet.BuildFromPaper());
    RECT rect;
    // Asked before GetCurrentSlot, which would hand out a default.
    f.sheet.GetSlotRect(&rect, 0);
    EXPECT_TRUE(IsRectEmpty(&rect)) << "nothing current after a build";
    EXPECT_EQ(0, f.sheet.GetCurrentSlot()) << "the default is the first disc";
    ASSERT_TRUE(f.sheet.SelectSlot(1));
    EXPECT_EQ(1, f.sheet.GetCurrentSlot()) << "the user's choice stays";
    EXPECT_FALSE(f.sheet.SelectSlot(2)) << "another kind";
    EXPECT_EQ(1, f.sheet.GetCurrentSlot());
    f.sheet.GetSlotRect(&rect, 1);
    // With 1 the rectangle is in paper units: right is 4600 + 11800 = 16400 and bottom 15000 +
    // 11800 = 26800. With 0 it is in preview pixels, a hundredth of that.
    EXPECT_EQ((RECT{4600, 15000, 16400, 26800}), rect);
    f.sheet.GetSlotRect(&rect, 0);
    EXPECT_EQ((RECT{46, 150, 164, 268}), rect);

    // After a change of kind the choice no longer fits: the default is taken again.
    f.sheet.SetTargetKind(kInlay);
    EXPECT_EQ(2, f.sheet.GetCurrentSlot());
    std::vector<RECT> rects;
    // Starts at a value that is neither 0 nor 1, so the check shows that the call writes it.
    int hasDisc = 7;
    f.sheet.GetSlotRects(rects, &hasDisc);
    EXPECT_EQ(1u, rects.size());
    EXPECT_EQ(0, hasDisc);
    f.sheet.SetTargetKind(kDiscLabel);
    rects.clear();
    f.sheet.GetSlotRects(rects, &hasDisc);
    EXPECT_EQ(2u, rects.size());
    EXPECT_EQ(1, hasDisc);

    // A rebuild starts over.
    ASSERT_EQ(0, f.sheet.BuildFromPaper());
    // The user had chosen slot 1 before; a build forgets that and the default is the first disc
    // again.
    EXPECT_EQ(0, f.sheet.GetCurrentSlot());
}

TEST(PaperSheet, NoSlotOfTheTargetKindGivesNoDefault)
{
    SheetFixture f({MakeLabel(kPaperKindWalletDisk, 0, 0, 5000, 5000, kMatrixEllipse)});
    f.sheet.SetTargetKind(kLabelFlashDisc);
    ASSERT_EQ(0, f.sheet.BuildFromPaper());
    // The sheet does have a disc, but a wallet disc cannot be selected and so never serves as
    // default.
    EXPECT_EQ(-1, f.sheet.GetCurrentSlot());
}

TEST(PaperSheet, OnlyCoverLabelsGiveAnEmptySheet)
{
    SheetFixture f({MakeLabel(kPaperKindCover, 0, 0, 12000, 12000), MakeLabel(kPaperKindInside, 0, 0, 12000, 12000)});
    f.sheet.SetTargetKind(kFrontCover);
    // Having no slots is not an error: the build succeeds and the preview shows bare paper where
    // the cover lies.
    ASSERT_EQ(0, f.sheet.BuildFromPaper());
    EXPECT_TRUE(f.sheet.GetSlots().empty());
    EXPECT_EQ(-1, f.sheet.GetCurrentSlot());
    EXPECT_EQ(-1, f.sheet.HitTest(5, 5, 210, 297));
    ASSERT_TRUE(f.sheet.PaintPreview());
    PreviewPixels pixels(f.sheet);
    EXPECT_EQ(kWhite, pixels.At(60, 60));
}

TEST(PaperSheet, DiscPreviewWithConcentricHoleAndColours)
{
    LabelInfo disc = MakeLabel(kPaperKindDisk, 1000, 1000, 11800, 11800, kMatrixEllipse);
    disc.SetHole(4350, 4350, 9999, 100, kMatrixEllipse); // the hole's own size is not used
    LabelInfo wallet = MakeLabel(kPaperKindWalletDisk, 13000, 1000, 6000, 6000, kMatrixEllipse);
    SheetFixture f({disc, wallet});
    f.sheet.SetTargetKind(kDiscLabel);
    ASSERT_EQ(0, f.sheet.BuildFromPaper());
    ASSERT_TRUE(f.sheet.PaintPreview());
    {
        PreviewPixels pixels(f.sheet);
        DiscProbe probe = ProbeDisc(pixels, 10, 10, 118);
        EXPECT_EQ(118, probe.outerDiameter);
        // The diameter follows from the offset alone: 11800 - 2 * 4350 = 3100, or 31 pixels. The
        // probe counts the hole's outline too, hence 32 with a tolerance of 1.
        EXPECT_NEAR(32, probe.holeDiameter, 1);
        EXPECT_NEAR(10 + 43, probe.holeLeft, 1);
        EXPECT_EQ(kWhite, pixels.At(69, 69)) << "the centre is a hole";
        // The disc starts at pixel 10 and its centre is 10 + 59 = 69. Row 20 is still on the ring,
        // well above the hole that starts near row 53.
        EXPECT_EQ(kEnabled, pixels.At(69, 20));
        EXPECT_EQ(kWhite, pixels.At(12, 12)) << "outside the circle";
        // The centre of the wallet disc: 130 + 30 across and 10 + 30 down.
        EXPECT_EQ(kDisabled, pixels.At(160, 40));
    }
    ASSERT_TRUE(f.sheet.SelectSlot(0));
    f.sheet.SetBrushColor(0x00FF00);
    ASSERT_TRUE(f.sheet.PaintPreview());
    // The pixels are looked up again after the second paint instead of reusing the earlier
    // pointer.
    PreviewPixels pixels(f.sheet);
    EXPECT_EQ(kCurrent, pixels.At(69, 20));
    EXPECT_EQ(0x00FF00u, pixels.At(69, 69)) << "holes take the background brush";
    EXPECT_EQ(0x00FF00u, pixels.At(200, 290));

    // Drawn into a view twice the size, the current disc lands at twice the position.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP view = CreateDIB32(screen, 420, 594, &bits);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(nullptr, view);
    HGDIOBJ old = SelectObject(dc, view);
    f.sheet.Draw(dc, 0, 0, 420, 594);
    // GDI may batch its drawing calls, so they have to be flushed before the bitmap's memory is
    // read directly.
    GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    // Row times 420 plus column, both doubled from preview point 69, 20. The mask drops the unused
    // top byte of the 32-bit pixel.
    EXPECT_EQ(kCurrent, p[2 * 20 * 420 + 2 * 69] & 0xFFFFFF);
    EXPECT_EQ(0x00FF00u, p[2 * 69 * 420 + 2 * 69] & 0xFFFFFF);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(view);
    DeleteDC(dc);
}
