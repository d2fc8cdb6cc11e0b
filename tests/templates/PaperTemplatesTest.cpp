/*
 * Builds paper descriptions as XML text, stores them scrambled in a temporary folder and loads
 * them through CPaperTemplateManager, checking the records, the return codes and what a failed
 * load leaves behind. The string helpers produce the text, and the folder helper files it under a
 * name that LoadPaper later looks up. Two tests pass the loaded manager on to a CPaperSheet, which
 * gets the manager and a target kind before it builds its slots and paints a preview. The last
 * test runs the other way: it saves a paper from records in memory, reads it with a second manager
 * and rebuilds the index files from the folder.
 */
#include "base/Scrambler.h"
#include "base/XmlDocument.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"

#include <gtest/gtest.h>

#include "PaperSheetCheck.h"
#include "TemplateFixtures.h"

namespace {

// A two-disc A4 sheet measured from real stock: 117 mm discs with a 41 mm hole.
const char kTwoDiscsA4[] =
    "<PAPER name=\"Two Discs A4\" type=\"A4\" orientation=\"PORTRAIT\" width=\"21000\" height=\"29700\">"
    "<LABEL type=\"DISK\"><MATRIX top=\"2140\" left=\"4650\" width=\"11700\" height=\"11700\" shape=\"ELLIPSE\">"
    "<MATRIX top=\"3800\" left=\"3800\" width=\"4100\" height=\"4100\" shape=\"ELLIPSE\"/></MATRIX></LABEL>"
    "<LABEL type=\"DISK\"><MATRIX top=\"15983\" left=\"4650\" width=\"11700\" height=\"11700\" shape=\"ELLIPSE\">"
    "<MATRIX top=\"3800\" left=\"3800\" width=\"4100\" height=\"4100\" shape=\"ELLIPSE\"/></MATRIX></LABEL>"
    "</PAPER>";

// ScrambleBuffer changes the bytes in place, so it works on a copy and the plain text of the
// caller stays usable.
std::string Scrambled(const std::string& plain)
{
    std::string bytes = plain;
    ScrambleBuffer(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    return bytes;
}

// Type and orientation are fixed, while size replaces the whole width and height text, so a case
// can pass dimensions that must be refused. Lengths are hundredths of a millimetre: 21000 by 29700
// is 210 by 297 mm.
std::string Paper(const std::string& name, const std::string& labels, const std::string& size = "width=\"21000\" height=\"29700\"")
{
    return "<PAPER name=\"" + name + "\" type=\"A4\" orientation=\"PORTRAIT\" " + size + ">" + labels + "</PAPER>";
}

// The two text arguments land at different depths: parts become children of the outline MATRIX,
// where holes, folds and cuts are looked for, and after becomes a sibling of that MATRIX inside
// LABEL, a form the loader refuses.
std::string Label(const std::string& type, const std::string& parts, const std::string& after = "")
{
    return "<LABEL type=\"" + type + "\"><MATRIX top=\"100\" left=\"200\" width=\"3000\" height=\"4000\" shape=\"RECTANGLE\">" +
        parts + "</MATRIX>" + after + "</LABEL>";
}

std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

struct PaperFolder {
    CTempFolder folder;
    // The name is widened character by character, which is right for ASCII names only. A failed
    // ASSERT leaves just this method, so the calling test runs on and fails again at its load.
    void Put(const std::string& name, const std::string& plain)
    {
        ASSERT_TRUE(folder.Write(std::wstring(name.begin(), name.end()) + L".qyt", Scrambled(plain)));
    }
};

} // namespace

// Follows one real sheet from the file through the label records to the painted pixels, so a wrong
// unit or a lost hole shows up at the stage where it happens.
TEST(PaperTemplates, TwoDiscA4WithHolesReadsAndBuildsHoledSlots)
{
    PaperFolder f;
    f.Put("Two Discs A4", kTwoDiscsA4);
    CPaperTemplateManager papers;
    PaperInfo* paper = nullptr;
    int count = 0;
    // S_FALSE is a success code here: a paper with labels loads with S_FALSE and one without
    // labels with 0. Callers must test for a negative value, not for zero.
    ASSERT_EQ(S_FALSE, papers.LoadPaper(L"Two Discs A4", f.folder.Path().c_str(), &paper, &count));
    ASSERT_NE(nullptr, paper);
    EXPECT_EQ(2, count);
    EXPECT_STREQ(L"Two Discs A4", paper->name);
    EXPECT_EQ(kPaperA4, paper->type);
    EXPECT_EQ(kPaperPortrait, paper->orientation);
    EXPECT_EQ(21000, paper->width);
    EXPECT_EQ(29700, paper->height);
    EXPECT_STREQ(f.folder.Path().c_str(), papers.GetFolder());
    const int tops[] = {2140, 15983};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        LabelInfo* label = nullptr;
        ASSERT_EQ(0, papers.GetLabel(i, &label));
        // GetLabel hands out the very record the paper points to, not a copy, so a change made
        // through either pointer is seen through both.
        EXPECT_EQ(paper->labels[i], label);
        EXPECT_EQ(kPaperKindDisk, label->kind);
        EXPECT_EQ(4650, label->outline.left);
        EXPECT_EQ(tops[i], label->outline.top);
        EXPECT_EQ(11700, label->outline.width);
        EXPECT_EQ(kMatrixEllipse, label->outline.shape);
        // The owner pointer tells whether a part exists. The outline has none, a hole that was
        // read points back to its outline, and a cut or fold that was not read keeps a null owner.
        EXPECT_EQ(nullptr, label->outline.owner);
        ASSERT_TRUE(label->HasHole());
        EXPECT_EQ(&label->outline, label->hole.owner);
        EXPECT_EQ(3800, label->hole.left);
        EXPECT_EQ(4100, label->hole.width);
        EXPECT_EQ(nullptr, label->cuts[0].owner);
        EXPECT_EQ(nullptr, label->folds[0].owner);
    }
    // The label list ends with a null entry, here at index 2 after two labels.
    EXPECT_EQ(nullptr, paper->labels[2]);

    CPaperSheet sheet;
    sheet.SetPaperManager(&papers);
    sheet.SetTargetKind(kDiscLabel);
    ASSERT_EQ(0, sheet.BuildFromPaper());
    ASSERT_EQ(2u, sheet.GetSlots().size());
    EXPECT_EQ(0, sheet.GetCurrentSlot());
    ASSERT_TRUE(sheet.PaintPreview());
    PreviewPixels pixels(sheet);
    // The preview has one pixel per millimetre: 21000 / 100 = 210 wide and 29700 / 100 = 297 high.
    EXPECT_EQ(210, pixels.width);
    EXPECT_EQ(297, pixels.height);
    // Disc 1 covers 46..163 x 21..138 mm, disc 2 46..163 x 159..276; holes of 41 mm start 38 mm in.
    const int discTops[] = {21, 159};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int top = discTops[i];
        DiscProbe probe = ProbeDisc(pixels, 46, top, 117);
        EXPECT_EQ(117, probe.outerDiameter);
        // The hole position is relative to the disc outline, so its left edge is 46 + 38 = 84 on
        // the sheet. One pixel of tolerance covers the way the curved edge falls on the pixel
        // grid.
        EXPECT_NEAR(46 + 38, probe.holeLeft, 1);
        EXPECT_NEAR(41, probe.holeDiameter, 1);
        EXPECT_EQ(0xFFFFFFu, pixels.At(46 + 58, top + 58)) << "hole at the centre";
        // 15 pixels below the top edge is inside the ring, since the hole starts at about 38. Slot
        // 0 is the current slot and is painted in its own colour; the other disc is grey.
        EXPECT_EQ(i == 0 ? 0xFF00FFu : 0xB4B4B4u, pixels.At(46 + 58, top + 15)) << "ring";
        // This point lies in the bounding square but outside the circle: it is about 80 pixels
        // from the centre, and the radius is 58.5. A slot painted as a rectangle would fail here.
        EXPECT_EQ(0xFFFFFFu, pixels.At(48, top + 2)) << "outside the disc";
    }
    // Row 148 lies in the gap: the first disc ends at 21 + 117 = 138 and the second starts at 159.
    EXPECT_EQ(0xFFFFFFu, pixels.At(104, 148)) << "between the discs";
}

// A load either replaces the whole paper or changes nothing in the manager. The good paper is
// loaded once and must survive each failure after it, while the caller's output values are
// cleared.
TEST(PaperTemplates, FailedLoadsKeepThePreviousPaper)
{
    PaperFolder f;
    f.Put("Two Discs A4", kTwoDiscsA4);
    const std::string hole = "<MATRIX top=\"1\" left=\"1\" width=\"1\" height=\"1\" shape=\"ELLIPSE\"/>";
    // E_FAIL in this table stands for any negative code; the other codes must match exactly. The
    // width 4294967196 is 2^32 - 100, so it reads as -100 and is refused as a size. "Twenty One"
    // holds one label more than the largest count accepted at the end of the test.
    struct Case { const char* name; std::string plain; HRESULT expected; } cases[] = {
        {"Other Name", Paper("Another Name", Label("DISK", hole)), QY_E_PAPER_NAME},
        {"Wrong Root", "<SHEET name=\"Wrong Root\"/>", QY_E_PAPER_NO_ROOT},
        {"No Width", "<PAPER name=\"No Width\" type=\"A4\" orientation=\"PORTRAIT\" height=\"29700\"/>", E_FAIL},
        {"No Type", "<PAPER name=\"No Type\" orientation=\"PORTRAIT\" width=\"1\" height=\"1\"/>", E_FAIL},
        {"Wide Sheet", Paper("Wide Sheet", Label("DISK", hole), "width=\"100001\" height=\"29700\""), QY_E_PAPER_SIZE},
        {"Long Sheet", Paper("Long Sheet", "", "width=\"21000\" height=\"250000\""), QY_E_PAPER_SIZE},
        {"Negative Sheet", Paper("Negative Sheet", "", "width=\"4294967196\" height=\"29700\""), QY_E_PAPER_SIZE},
        {"Twenty One", Paper("Twenty One", Repeat(Label("DISK", hole), 21)), QY_E_PAPER_TOO_MANY_LABELS},
        {"No Matrix", Paper("No Matrix", "<LABEL type=\"DISK\"><FOLD axis=\"VERTICAL\" offset=\"5\"/></LABEL>"), QY_E_PAPER_LABEL_FORM},
        {"Empty Label", Paper("Empty Label", "<LABEL type=\"DISK\"/>"), QY_E_PAPER_LABEL_FORM},
        {"Fold Sibling", Paper("Fold Sibling", Label("INLAY", "", "<FOLD axis=\"VERTICAL\" offset=\"5\"/>")), QY_E_PAPER_LABEL_FORM},
        {"No Label Type", Paper("No Label Type", "<LABEL><MATRIX top=\"1\" left=\"1\" width=\"1\" height=\"1\" shape=\"ELLIPSE\"/></LABEL>"), E_FAIL},
        {"No Shape", Paper("No Shape", "<LABEL type=\"DISK\"><MATRIX top=\"1\" left=\"1\" width=\"1\" height=\"1\"/></LABEL>"), E_FAIL},
        {"Not Xml", "this is < not xml", QY_E_XML_PARSE},
    };
    // The file name equals the name inside the paper except for "Other Name", whose file says
    // "Another Name". That difference alone makes its load fail.
    for (const Case& c : cases)
        f.Put(c.name, c.plain);
    ASSERT_TRUE(f.folder.Write(L"Plain.qyt", kTwoDiscsA4)); // not scrambled

    CPaperTemplateManager papers;
    ASSERT_EQ(S_FALSE, papers.LoadPaper(L"Two Discs A4", f.folder.Path().c_str(), nullptr, nullptr));
    // Looks at the paper through the manager's getters, not through a pointer kept from the first
    // load, so it would notice a replaced or half-filled record. Label 1 is checked because a list
    // that was cut short would lose it first.
    auto expectPrevious = [&](const char* what) {
        SCOPED_TRACE(what);
        PaperInfo* paper = nullptr;
        papers.GetPaper(&paper);
        EXPECT_STREQ(L"Two Discs A4", paper->name);
        EXPECT_EQ(21000, paper->width);
        int count = 0;
        EXPECT_EQ(0, papers.GetLabelCount(&count));
        EXPECT_EQ(2, count);
        LabelInfo* label = nullptr;
        ASSERT_EQ(0, papers.GetLabel(1, &label));
        EXPECT_EQ(15983, label->outline.top);
        EXPECT_STREQ(f.folder.Path().c_str(), papers.GetFolder());
    };
    for (const Case& c : cases) {
        std::wstring name(c.name, c.name + strlen(c.name));
        // Neither start value can be the result of a failed load, so the null and 0 expected below
        // prove that LoadPaper wrote both outputs. The pointer is compared but never followed.
        PaperInfo* paper = reinterpret_cast<PaperInfo*>(1);
        int count = 7;
        HRESULT hr = papers.LoadPaper(name.c_str(), f.folder.Path().c_str(), &paper, &count);
        if (c.expected == E_FAIL)
            EXPECT_LT(hr, 0) << c.name;
        else
            EXPECT_EQ(c.expected, hr) << c.name;
        EXPECT_EQ(nullptr, paper);
        EXPECT_EQ(0, count);
        expectPrevious(c.name);
    }
    const struct { const wchar_t* name; const wchar_t* folder; HRESULT expected; } calls[] = {
        {L"Missing", f.folder.Path().c_str(), QY_E_XML_FILE},
        {L"Plain", f.folder.Path().c_str(), QY_E_XML_PARSE},
        {nullptr, f.folder.Path().c_str(), QY_E_PAPER_ARGUMENT},
        {L"Two Discs A4", nullptr, QY_E_PAPER_ARGUMENT},
        {L"Two Discs A4", f.folder.File(L"Two Discs A4.qyt").c_str(), QY_E_PAPER_ARGUMENT},
        {L"..\\Two Discs A4", f.folder.Path().c_str(), QY_E_PAPER_ARGUMENT},
        {L"sub/Two Discs A4", f.folder.Path().c_str(), QY_E_PAPER_ARGUMENT},
    };
    for (const auto& c : calls) {
        HRESULT hr = papers.LoadPaper(c.name, c.folder, nullptr, nullptr);
        EXPECT_LT(hr, 0) << (c.name ? c.name : L"(null)");
        if (c.expected != QY_E_XML_PARSE) { // the parser's own code may differ
            EXPECT_EQ(c.expected, hr) << (c.name ? c.name : L"(null)");
        }
        expectPrevious("call");
    }
    // Twenty labels are fine.
    f.Put("Twenty", Paper("Twenty", Repeat(Label("DISK", hole), 20)));
    // Twenty is the highest accepted count. This load also shows that the manager can still take a
    // new paper after the whole run of failures.
    int count = 0;
    EXPECT_EQ(S_FALSE, papers.LoadPaper(L"Twenty", f.folder.Path().c_str(), nullptr, &count));
    EXPECT_EQ(20, count);
}

// Shows how the parts of a label are read in order and where that walk stops. A stop is not an
// error: the label keeps what was read before it and the paper still loads.
TEST(PaperTemplates, PartsWordsAndNumbers)
{
    PaperFolder f;
    // There is room for two folds. The third has the offset 9, which appears in no expected
    // result, so a walk that overwrote an earlier fold would be noticed.
    const std::string fold = "<FOLD axis=\"VERTICAL\" offset=\"1500\"/><FOLD axis=\"HORIZONTAL\" offset=\"13500\"/>"
                             "<FOLD axis=\"VERTICAL\" offset=\"9\"/>";
    // Where both cuts are used they stand behind the point at which the walk ends, so a cut found
    // in those labels means it went too far. The booklet takes just the first one, by cutting this
    // text after its first "/>".
    const std::string cuts = "<CUT axis=\"VERTICAL\" offset=\"10\" remove=\"MORE_THAN\"/>"
                             "<CUT axis=\"X\" offset=\"20\" remove=\"less_than\"/>";
    // The labels are checked below by their position in this text, 0 to 4, so a new one belongs at
    // the end. The XML comments inside the first label and after the root must not disturb the
    // reading.
    f.Put("Parts", Paper("Parts",
        // Three folds: the first two are kept, the walk ends at the third.
        Label("INLAY", "<!-- a note -->" + fold + cuts) +
        // Two holes: the walk ends at the second, the cut after it is not read.
        Label("DISK", "<MATRIX top=\"1\" left=\"4294967146\" width=\"3\" height=\"4\" shape=\"CIRCLE\"/>"
                      "<MATRIX top=\"9\" left=\"9\" width=\"9\" height=\"9\" shape=\"ELLIPSE\"/>" + cuts) +
        // An unknown part ends the walk; a part that fails to read keeps what came before.
        Label("BOOKLET", cuts.substr(0, cuts.find("/>") + 2) + "<GLUE/>" + fold) +
        Label("SPINE", "<FOLD axis=\"VERTICAL\" offset=\"77\"/><FOLD axis=\"VERTICAL\"/><FOLD axis=\"VERTICAL\" offset=\"88\"/>") +
        Label("SOMETHING", "")) + "<!-- end -->");
    // Words are exact: "landscape" in lower case reads as portrait.
    f.Put("Landscape Lower", "<PAPER name=\"Landscape Lower\" type=\"B4\" orientation=\"landscape\" width=\"1\" height=\"2\"/>");
    f.Put("Landscape", "<PAPER name=\"Landscape\" type=\"WHATEVER\" orientation=\"LANDSCAPE\" width=\"1\" height=\"2\"/>");

    CPaperTemplateManager papers;
    int count = 0;
    ASSERT_EQ(S_FALSE, papers.LoadPaper(L"Parts", f.folder.Path().c_str(), nullptr, &count));
    EXPECT_EQ(5, count);
    LabelInfo* label = nullptr;
    ASSERT_EQ(0, papers.GetLabel(0, &label));
    EXPECT_EQ(kPaperKindInlay, label->kind);
    EXPECT_EQ(1500, label->folds[0].offset);
    EXPECT_EQ(13500, label->folds[1].offset);
    EXPECT_EQ(0, label->folds[1].axis) << "every axis word reads as 0";
    EXPECT_EQ(&label->outline, label->folds[1].owner);
    EXPECT_EQ(nullptr, label->cuts[0].owner) << "the walk ended at the third fold";

    ASSERT_EQ(0, papers.GetLabel(1, &label));
    ASSERT_TRUE(label->HasHole());
    // 4294967146 - 4294967296 = -150: a value above the signed range is taken as the 32-bit form
    // of a negative number.
    EXPECT_EQ(-150, label->hole.left) << "unsigned decimal of a negative value";
    EXPECT_EQ(kMatrixRectangle, label->hole.shape) << "unknown shape word";
    EXPECT_EQ(1, label->hole.top);
    EXPECT_EQ(nullptr, label->cuts[0].owner);

    ASSERT_EQ(0, papers.GetLabel(2, &label));
    EXPECT_EQ(&label->outline, label->cuts[0].owner);
    EXPECT_EQ(kCutMoreThan, label->cuts[0].remove);
    EXPECT_EQ(nullptr, label->folds[0].owner);

    ASSERT_EQ(0, papers.GetLabel(3, &label));
    EXPECT_EQ(77, label->folds[0].offset);
    // The fold without an offset ends the walk too. If it were merely skipped, the next one would
    // fill this entry with 88.
    EXPECT_EQ(nullptr, label->folds[1].owner) << "a fold without offset is not present";

    // Index 4 is below the count of 5, yet it is refused: a label of unknown type is counted but
    // cannot be fetched. Code that loops up to the count has to handle this error.
    EXPECT_EQ(QY_E_PAPER_LABEL_INDEX, papers.GetLabel(4, &label)) << "unknown label type reads as 0";

    PaperInfo* paper = nullptr;
    ASSERT_EQ(0, papers.LoadPaper(L"Landscape Lower", f.folder.Path().c_str(), &paper, &count)) << "no labels: 0";
    EXPECT_EQ(kPaperPortrait, paper->orientation);
    EXPECT_EQ(kPaperB4, paper->type);
    EXPECT_EQ(0, count);
    ASSERT_EQ(0, papers.LoadPaper(L"Landscape", f.folder.Path().c_str(), &paper, &count));
    EXPECT_EQ(kPaperLandscape, paper->orientation);
    EXPECT_EQ(kPaperA4, paper->type) << "unknown type word reads as A4";
}

TEST(PaperTemplates, LengthsBeyondAnySheetAreHeldToIt)
{
    // A label claiming 2^31 hundredths of a millimetre made drawing the sheet allocate hundreds
    // of megabytes.
    PaperFolder f;
    // The numbers take three paths. Those that fit 32 bits unsigned but not signed wrap to a
    // negative, as 4294967146 to -150. Those beyond 32 bits, such as 99999999999, go straight to
    // the limit. After that, positions and offsets are held between -kMaxPaperExtent and
    // kMaxPaperExtent, and widths and heights between 0 and kMaxPaperExtent.
    f.Put("Huge", Paper("Huge", "<LABEL type=\"DISK\"><MATRIX top=\"200\" left=\"4294967146\" width=\"2147483647\""
                                " height=\"11700\" shape=\"ELLIPSE\"><MATRIX top=\"-5000000000\" left=\"2147483647\""
                                " width=\"4294967295\" height=\"-2147483648\" shape=\"ELLIPSE\"/>"
                                "<CUT axis=\"VERTICAL\" offset=\"-2147483648\" remove=\"LESS_THAN\"/>"
                                "<FOLD axis=\"VERTICAL\" offset=\"99999999999\"/></MATRIX></LABEL>"));
    CPaperTemplateManager papers;
    ASSERT_GE(papers.LoadPaper(L"Huge", f.folder.Path().c_str(), nullptr, nullptr), 0);
    LabelInfo* label = nullptr;
    ASSERT_EQ(0, papers.GetLabel(0, &label));
    EXPECT_EQ(-150, label->outline.left) << "an edge off the sheet is kept";
    EXPECT_EQ(200, label->outline.top);
    EXPECT_EQ(kMaxPaperExtent, label->outline.width);
    EXPECT_EQ(11700, label->outline.height);
    ASSERT_TRUE(label->HasHole());
    EXPECT_EQ(-kMaxPaperExtent, label->hole.top);
    EXPECT_EQ(kMaxPaperExtent, label->hole.left);
    EXPECT_EQ(0, label->hole.width) << "4294967295 is the unsigned form of -1";
    EXPECT_EQ(0, label->hole.height);
    EXPECT_EQ(kMaxPaperExtent, label->folds[0].offset);
    EXPECT_EQ(-kMaxPaperExtent, label->cuts[0].offset);
    // The held lengths must also carry through building and painting, since the outline is still
    // far wider than the sheet and begins left of it.
    CPaperSheet sheet;
    sheet.SetPaperManager(&papers);
    sheet.SetTargetKind(kDiscLabel);
    EXPECT_EQ(0, sheet.BuildFromPaper());
    EXPECT_TRUE(sheet.PaintPreview());
}

// Takes a paper from memory to disk and back, then derives the index files from the papers found
// in the folder. The steps build on each other, because the rebuild lists what the earlier saves
// left there.
TEST(PaperTemplates, SavedPaperReadsBackAndIndexesAreRebuilt)
{
    CTempFolder folder;
    LabelInfo disc;
    disc.kind = kPaperKindDisk;
    // The left edge of -150 lies off the sheet and must come back with its sign.
    disc.outline = {-150, 2000, 11800, 11800, kMatrixEllipse, nullptr};
    disc.SetHole(4350, 4350, 3100, 3100, kMatrixEllipse);
    disc.SetCut(1, 42, kCutMoreThan);
    LabelInfo inlay;
    inlay.kind = kPaperKindInlay;
    inlay.outline = {0, 15000, 15000, 11800, kMatrixRectangle, nullptr};
    inlay.SetFold(0, 1500);
    inlay.SetFold(1, 13500);
    PaperInfo source;
    ResetPaperInfo(source);
    wcscpy(source.name, L"Mixed Sheet");
    source.type = kPaperLetter;
    source.orientation = kPaperLandscape;
    // Letter is 11 by 8.5 inches, which is 279.4 by 215.9 mm; landscape puts the longer side in
    // width.
    source.width = 27940;
    source.height = 21590;
    // The paper holds plain pointers to the two local records, so they have to outlive source.
    source.labels[0] = &disc;
    source.labels[1] = &inlay;

    CPaperTemplateManager writer;
    ASSERT_EQ(0, writer.SetPaper(source));
    // The file name comes from the paper's own name, so saving needs a folder and nothing else.
    // SetPaper has to come first, as SavePaper writes the paper the manager holds.
    ASSERT_EQ(0, writer.SavePaper(folder.Path().c_str()));
    std::string stored = folder.Read(L"Mixed Sheet.qyt");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(std::string::npos, stored.find("PAPER")) << "stored scrambled";

    CPaperTemplateManager reader;
    PaperInfo* paper = nullptr;
    int count = 0;
    ASSERT_GE(reader.LoadPaper(L"Mixed Sheet", folder.Path().c_str(), &paper, &count), 0);
    EXPECT_EQ(2, count);
    EXPECT_EQ(kPaperLetter, paper->type);
    EXPECT_EQ(kPaperLandscape, paper->orientation);
    EXPECT_EQ(27940, paper->width);
    LabelInfo* label = nullptr;
    ASSERT_EQ(0, reader.GetLabel(0, &label));
    EXPECT_EQ(-150, label->outline.left);
    EXPECT_EQ(3100, label->hole.width);
    EXPECT_EQ(kMatrixEllipse, label->hole.shape);
    // The second cut of the record is the first one present in the file.
    EXPECT_EQ(&label->outline, label->cuts[0].owner);
    EXPECT_EQ(42, label->cuts[0].offset);
    EXPECT_EQ(kCutMoreThan, label->cuts[0].remove);
    ASSERT_EQ(0, reader.GetLabel(1, &label));
    EXPECT_EQ(1500, label->folds[0].offset);
    EXPECT_EQ(13500, label->folds[1].offset);

    // A refused paper writes nothing.
    PaperInfo unsafe = source;
    wcscpy(unsafe.name, L"..\\escape");
    // SetPaper accepts the name as it is. The check comes when SavePaper would turn it into a file
    // name.
    ASSERT_EQ(0, writer.SetPaper(unsafe));
    EXPECT_EQ(QY_E_PAPER_ARGUMENT, writer.SavePaper(folder.Path().c_str()));

    wcscpy(source.name, L"another disc");
    // The null entry shortens the list to the disc, so this paper belongs in the DISK index and
    // not in INLAY.
    source.labels[1] = nullptr;
    ASSERT_EQ(0, writer.SetPaper(source));
    ASSERT_EQ(0, writer.SavePaper(folder.Path().c_str()));
    // A file that cannot be read as a paper is passed over and does not make the rebuild fail.
    ASSERT_TRUE(folder.Write(L"Broken.qyt", "garbage"));
    // The old entry names no paper in the folder, so it has to vanish: a rebuild replaces an index
    // and does not add to it.
    ASSERT_TRUE(folder.Write(L"INLAY.qyi", "Stale;\r\n"));
    ASSERT_EQ(0, writer.RebuildIndexes(folder.Path().c_str()));
    // The order ignores case. By character code "Mixed Sheet" would come first, since 'M' is below
    // 'a'. "Mixed Sheet" is also in the INLAY index, because a paper is listed under the kind of
    // each of its labels.
    EXPECT_EQ("another disc;\r\nMixed Sheet;\r\n", folder.Read(L"DISK.qyi"));
    EXPECT_EQ("Mixed Sheet;\r\n", folder.Read(L"INLAY.qyi"));
    EXPECT_EQ("", folder.Read(L"BOOKLET.qyi"));
    // An index is written for a paper kind even when no paper has it, but none for COVER, which is
    // not a paper kind. DISK_TEMP.txt is the name used for a temporary index, and none may stay
    // behind.
    EXPECT_TRUE(folder.Exists(L"OTHER.qyi"));
    EXPECT_FALSE(folder.Exists(L"COVER.qyi"));
    EXPECT_FALSE(folder.Exists(L"DISK_TEMP.txt"));
    std::vector<std::wstring> names;
    ASSERT_EQ(0, reader.ReadPaperNames(folder.Path().c_str(), kPaperKindDisk, names));
    EXPECT_EQ((std::vector<std::wstring>{L"another disc", L"Mixed Sheet"}), names);
}
