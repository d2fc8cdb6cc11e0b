// Every shipped paper, loaded as the program loads it and turned into the print view's label
// slots, puts every label where the measured stock has it, to the tenth of a millimetre; every
// sheet of the stock that a label kind takes is offered under its maker and code.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "LabelStock.h"
#include "support/TestProcess.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>
#include <set>

using content::Folder;

namespace {

// The common form in which the hand-made table and the stock rows both reach ExpectPaper.
struct ExpectedPaper {
    double width = 0, height = 0; // the sheet; 0 when the table does not say
    std::vector<stock::Label> labels;
};

// The hand-made papers (plain paper, the disc surfaces): papers/expected-positions.tsv, columns
// paper, label, kind, shape, left, top, width, height, hole_diameter, fold1, fold2, source.
std::map<std::wstring, ExpectedPaper> ReadHandMade()
{
    std::map<std::wstring, ExpectedPaper> papers;
    for (const auto& row : content::ReadTable(content::SourceFile("papers/expected-positions.tsv"))) {
        // The last column, source, is not needed, so eleven cells are enough.
        if (row.size() < 11)
            continue;
        auto mm = [&](int i) { return _wtof(row[i].c_str()); };
        // Lines of one paper are added in file order, and ExpectPaper compares by index, so the
        // table must list the labels in the order the paper holds them. The sheet size stays 0
        // here.
        papers[row[0]].labels.push_back({stock::KindOfWord(row[2]), row[3] == L"disc", mm(4), mm(5), mm(6), mm(7),
                                         mm(8), {0, 0}, {mm(9), mm(10)}});
    }
    return papers;
}

const stock::LabelStock& Stock()
{
    // Loaded on the first call and shared by the tests. The flag is set before loading, so a
    // failed load is reported once and later calls return whatever had been read by then.
    static stock::LabelStock loaded;
    static bool once = false;
    if (!once) {
        once = true;
        std::string reason;
        EXPECT_TRUE(loaded.Load(&reason)) << reason;
    }
    return loaded;
}

// Within 0.05 mm, so each value is right to the tenth of a millimetre.
void ExpectMm(double expected, int hundredths, const char* what)
{
    // The program's values are hundredths of a millimetre: for 63.5 mm expected, 6355 still passes
    // and 6356 does not.
    EXPECT_LE(std::fabs(expected * 100.0 - hundredths), 5.0) << what << ": expected " << expected << " mm, got "
                                                             << hundredths / 100.0 << " mm";
}

// A part without an owner is not there and reads as 0, the same as in stock::Label. A fold or cut
// that only one side has therefore shows up as a plain difference in millimetres.
template <class Part> int PartOffset(const Part& part) { return part.owner ? part.offset : 0; }

// Loads the paper as the program does and compares every label and its slot.
void ExpectPaper(const std::wstring& name, const ExpectedPaper& want)
{
    SCOPED_TRACE(qytest::ToUtf8(name));
    CPaperTemplateManager manager;
    CPaperSheet sheet;
    // BuildFromPaper takes no paper as an argument; the sheet reaches it through this manager, so
    // LoadPaper must come before the build.
    sheet.SetPaperManager(&manager);
    PaperInfo* paper = nullptr;
    int count = 0;
    ASSERT_GE(manager.LoadPaper(name.c_str(), Folder(L"papers").c_str(), &paper, &count), 0);
    ASSERT_NE(nullptr, paper);
    EXPECT_EQ(name, paper->name);
    if (want.width > 0) {
        ExpectMm(want.width, paper->width, "sheet width");
        ExpectMm(want.height, paper->height, "sheet height");
    }
    // This has to stop the test on a difference, because the loop below uses count to index
    // want.labels.
    ASSERT_EQ(static_cast<int>(want.labels.size()), count);
    ASSERT_EQ(0, sheet.BuildFromPaper());
    const auto& slots = sheet.GetSlots();
    // Counted apart from i, since labels of kinds 10 and 11 have no slot and the two indexes drift
    // apart after them.
    size_t slot = 0;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const stock::Label& w = want.labels[i];
        LabelInfo* label = nullptr;
        ASSERT_EQ(0, manager.GetLabel(i, &label));
        EXPECT_EQ(w.kind, label->kind);
        const MatrixInfo& o = label->outline;
        ExpectMm(w.left, o.left, "left");
        ExpectMm(w.top, o.top, "top");
        ExpectMm(w.width, o.width, "width");
        ExpectMm(w.height, o.height, "height");
        // Shape 0 is a disc and 1 a rectangle.
        EXPECT_EQ(w.disc ? 0 : 1, o.shape);
        // ExpectMm forgives 0.05 mm, but these bounds forgive nothing: a label at the edge of the
        // sheet may not reach over it by even one hundredth.
        EXPECT_GE(o.left, 0);
        EXPECT_GE(o.top, 0);
        EXPECT_LE(o.left + o.width, paper->width);
        EXPECT_LE(o.top + o.height, paper->height);
        if (w.hole > 0) {
            ASSERT_TRUE(label->HasHole());
            ExpectMm(w.hole, label->hole.width, "hole");
            // The hole is centred in the disc.
            EXPECT_LE(std::abs(label->hole.left * 2 + label->hole.width - o.width), 1);
            // For a centred hole, twice the offset plus the hole gives the outline: 5250 * 2 +
            // 1500 = 12000. One hundredth is allowed because an odd difference cannot be halved in
            // whole numbers.
            EXPECT_LE(std::abs(label->hole.top * 2 + label->hole.height - o.height), 1);
        } else {
            EXPECT_FALSE(label->HasHole());
        }
        ExpectMm(w.folds[0], PartOffset(label->folds[0]), "first fold");
        ExpectMm(w.folds[1], PartOffset(label->folds[1]), "second fold");
        ExpectMm(w.cuts[0], PartOffset(label->cuts[0]), "first cut");
        ExpectMm(w.cuts[1], PartOffset(label->cuts[1]), "second cut");

        // The print view's slot of the label, where the paper sheet makes one.
        if (label->kind == 10 || label->kind == 11)
            continue;
        // Checked before the slot is read, so a sheet that built too few slots stops the test
        // instead of reading past the end.
        ASSERT_LT(slot, slots.size());
        const LabelSlot& s = slots[slot++];
        EXPECT_EQ(label->kind, s.kind);
        ExpectMm(w.left, s.left, "slot left");
        ExpectMm(w.top, s.top, "slot top");
        ExpectMm(w.width, s.width, "slot width");
        ExpectMm(w.height, s.height, "slot height");
        // What extra1 means depends on the slot. On a disc it is the width of the ring from rim to
        // hole, so a disc of 117 with a hole of 41 gives 38; on an inlay, kind 4, it is the first
        // fold and extra2 the second.
        if (s.shape == kSlotDisc)
            ExpectMm((w.width - w.hole) / 2.0, s.extra1, "slot hole distance");
        if (label->kind == 4) {
            ExpectMm(w.folds[0], s.extra1, "slot first fold");
            ExpectMm(w.folds[1], s.extra2, "slot second fold");
        }
    }
    // Slots left over here would belong to no label of the paper.
    EXPECT_EQ(slot, slots.size());
    // The sheet preview is one pixel per millimetre of the paper.
    EXPECT_EQ(paper->width / 100, sheet.GetPreviewWidth());
    // Whole division drops the fraction: a sheet 27940 high gives 279 pixels.
    EXPECT_EQ(paper->height / 100, sheet.GetPreviewHeight());
}

// Keeps the order of the index, which one of the tests below checks. A failed read is reported
// here, and the caller goes on with the names it got.
std::vector<std::wstring> IndexNames(int kind)
{
    CPaperTemplateManager papers;
    std::vector<std::wstring> names;
    EXPECT_EQ(0, papers.ReadPaperNames(Folder(L"papers").c_str(), kind, names));
    return names;
}

// Product codes as a user reads them: "L7676" before "L10", "M-200" before "M-1000".
bool NaturalLess(const std::wstring& a, const std::wstring& b)
{
    // Walks both codes together. Where both have a digit, the whole runs of digits are compared as
    // numbers, so 200 comes before 1000; anywhere else single characters are compared without
    // regard to case.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (iswdigit(a[i]) && iswdigit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && iswdigit(a[ei]))
                ++ei;
            while (ej < b.size() && iswdigit(b[ej]))
                ++ej;
            const long long x = _wtoi64(a.substr(i, ei - i).c_str()), y = _wtoi64(b.substr(j, ej - j).c_str());
            if (x != y)
                return x < y;
            // Equal numbers may differ in length, so each index jumps behind its own run; "L07"
            // and "L7" count as equal.
            i = ei;
            j = ej;
        } else {
            const wchar_t x = towlower(a[i++]), y = towlower(b[j++]);
            if (x != y)
                return x < y;
        }
    }
    // One code is used up and all before was equal, so the one with less left comes first. Two
    // equal codes give false, as a strict order must.
    return a.size() - i < b.size() - j;
}

// The code printed on the pack: our own "(medium)", "(box1)" ... name only a part of the sheet.
std::wstring ProductCode(const stock::Row& row)
{
    std::wstring part = row.Text("part");
    // Only a bracket after a blank starts the added words; one joined directly to the code stays
    // part of it.
    const size_t bracket = part.find(L" (");
    return bracket == std::wstring::npos ? part : part.substr(0, bracket);
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = towlower(c);
    return text;
}

} // namespace

// Compares the names both ways: a paper file without expected positions fails, and so does an
// expected paper without a file.
TEST(PaperPositions, TableCoversEveryBuiltPaper)
{
    std::set<std::wstring> expected;
    for (const auto& paper : ReadHandMade())
        expected.insert(paper.first);
    // Checked before the stock names join the set, since they would hide a hand-made table that
    // came back empty or short.
    ASSERT_GE(expected.size(), 18u);
    // The insert fails for a name already present, which finds a stock paper named like a
    // hand-made one as well as two stock papers with one name.
    for (const stock::Paper& paper : Stock().Papers())
        EXPECT_TRUE(expected.insert(paper.name).second) << "named twice: " << qytest::ToUtf8(paper.name);
    std::set<std::wstring> built;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Folder(L"papers") + L"*.qyt").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    // FindFirstFileW has already filled in the first match, so the body runs once before the next
    // is asked for.
    do {
        std::wstring name = found.cFileName;
        // Cuts off the four characters of ".qyt".
        built.insert(name.substr(0, name.size() - 4));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring& name : built)
        EXPECT_TRUE(expected.count(name)) << "no expected positions for " << qytest::ToUtf8(name);
    for (const std::wstring& name : expected)
        EXPECT_TRUE(built.count(name)) << "not built: " << qytest::ToUtf8(name);
}

// The hand-made table gives no sheet size, so ExpectPaper skips that comparison for these papers.
TEST(PaperPositions, HandMadePapersPutEveryLabelWhereTheTableSays)
{
    for (const auto& paper : ReadHandMade())
        ExpectPaper(paper.first, paper.second);
}

TEST(PaperPositions, StockPapersPutEveryLabelWhereEachOfTheirRowsSays)
{
    // With an empty stock the loop would check nothing and pass, so a fair number of papers is
    // demanded first.
    ASSERT_GT(Stock().Papers().size(), 90u);
    for (const stock::Paper& paper : Stock().Papers()) {
        // A paper standing for several rows (the same sheet sold twice) matches each of them.
        for (const std::wstring& id : paper.sources) {
            SCOPED_TRACE(qytest::ToUtf8(id));
            // The row must be there before at() is used, which throws for an unknown id.
            ASSERT_TRUE(Stock().Rows().count(id));
            const stock::Row& row = Stock().Rows().at(id);
            ExpectedPaper want;
            want.width = row.Mm("paper_w_mm");
            want.height = row.Mm("paper_h_mm");
            // Worked out afresh from this row rather than taken from paper.labels, which follow
            // the first source only. All sources are held against the same loaded paper, each
            // within 0.05 mm.
            want.labels = stock::LabelStock::LabelsOf(row, paper.kind, paper.placement);
            // An unknown placement gives no labels, and so does a row without positions; the
            // message names the placement.
            ASSERT_FALSE(want.labels.empty()) << qytest::ToUtf8(paper.placement);
            ExpectPaper(paper.name, want);
        }
    }
}

TEST(PaperPositions, EveryStockSheetThatAKindTakesIsOfferedUnderItsMakerAndCode)
{
    // The pointers lead into the vector held by Stock(), which does not change once loaded.
    std::map<std::wstring, const stock::Paper*> paperOfRow;
    for (const stock::Paper& paper : Stock().Papers())
        for (const std::wstring& id : paper.sources)
            paperOfRow[id] = &paper;
    // Kept per kind, because a paper has to appear in the index of its own kind, not just in some
    // index.
    std::map<int, std::set<std::wstring>> listed;
    for (int kind = kPaperKindBooklet; kind <= kPaperKindOther; ++kind)
        for (const std::wstring& name : IndexNames(kind))
            listed[kind].insert(name);

    const std::set<std::wstring> discClasses = {L"cd-dvd-120", L"mini-80", L"mini-80-clipped", L"hub"};
    const std::set<std::wstring> insertKinds = {L"inlay", L"inlay-front", L"inlay-back", L"booklet", L"spine"};
    for (const auto& entry : Stock().Rows()) {
        const stock::Row& row = entry.second;
        SCOPED_TRACE(qytest::ToUtf8(entry.first));
        // A row with text in its class column is a disc; where the column is absent it reads as
        // empty.
        const bool disc = !row.Text("class").empty();
        const bool leftOut = Stock().LeftOut().count(entry.first) != 0;
        // The two sides must differ, so a row that is both shipped and left out fails just like
        // one that is neither.
        EXPECT_NE(leftOut, paperOfRow.count(entry.first) != 0) << "each row is either shipped or left out";
        if (leftOut) {
            const std::wstring& reason = Stock().LeftOut().at(entry.first);
            EXPECT_FALSE(reason.empty());
            // A disc may be left out only when its class is none of discClasses, whatever reason
            // is given.
            EXPECT_FALSE(disc && discClasses.count(row.Text("class"))) << qytest::ToUtf8(reason);
            // A packaging label of a kind the program has is left out only for its size or count.
            if (!disc && insertKinds.count(row.Text("kind")))
                EXPECT_TRUE(reason.find(L"at most 20") != std::wstring::npos ||
                            reason.find(L"neither a cover") != std::wstring::npos)
                    << qytest::ToUtf8(reason);
            continue;
        }
        const stock::Paper& paper = *paperOfRow[entry.first];
        EXPECT_TRUE(listed[paper.kind].count(paper.name)) << "not offered: " << qytest::ToUtf8(paper.name);
        if (disc) {
            // The clipped cards count as mini discs too, as "mini-80-clipped" also begins with
            // "mini"; the hub labels belong to the full-size kind.
            EXPECT_EQ(row.Text("class").find(L"mini") == 0 ? kPaperKindMiniDisk : kPaperKindDisk, paper.kind);
        }
        // Found by the maker and every code printed on the pack.
        const std::wstring name = Lower(paper.name);
        EXPECT_NE(std::wstring::npos, name.find(Lower(row.Text("brand")))) << qytest::ToUtf8(paper.name);
        std::vector<std::wstring> codes = {ProductCode(row)};
        const std::wstring& also = row.Text("also_sold_as");
        for (size_t at = 0; at < also.size();) {
            // After the last word find gives npos, which min turns into the length; the next start
            // then lies past the end and the loop stops. "A B" gives words at 0 and 2, then 4 ends
            // it.
            const size_t end = std::min(also.find(L' ', at), also.size());
            codes.push_back(also.substr(at, end - at));
            at = end + 1;
        }
        for (std::wstring code : codes) {
            // "5691-Disc" stands as 5691 beside its "5931-Disc"; "/" cannot stand in a file name.
            const size_t dash = code.rfind(L'-');
            // Only a dash followed by a letter is cut, so "M-200" stays whole, and the row's own
            // code, codes[0], is never shortened. The loop works on copies, so codes[0] stays as
            // it was for the comparison.
            if (dash != std::wstring::npos && dash + 1 < code.size() && iswalpha(code[dash + 1]) && codes[0] != code)
                code.erase(dash);
            std::replace(code.begin(), code.end(), L'/', L'-');
            if (code == L"CD" || code == L"Tray")
                continue; // the shared words of the tray codes, said once
            EXPECT_NE(std::wstring::npos, name.find(Lower(code))) << qytest::ToUtf8(code) << " in "
                                                                  << qytest::ToUtf8(paper.name);
        }
        std::wstring start = Lower(row.Text("brand") + L" " + ProductCode(row));
        std::replace(start.begin(), start.end(), L'/', L'-');
        // A paper shared by several rows is named after its first source; for the others it is
        // enough that their maker and codes occur somewhere in the name.
        if (paper.sources.front() == entry.first)
            EXPECT_EQ(0u, name.find(start)) << "the name starts with the maker and code";
    }
}

TEST(PaperPositions, IndexesListPlainPapersFirstThenSheetsByMakerAndCode)
{
    std::map<std::wstring, const stock::Paper*> byName;
    for (const stock::Paper& paper : Stock().Papers())
        byName[paper.name] = &paper;
    for (int kind = kPaperKindBooklet; kind <= kPaperKindOther; ++kind) {
        SCOPED_TRACE(content::kKindWords[kind]);
        const std::vector<std::wstring> names = IndexNames(kind);
        // Two names must exist before names[0] and names[1] are read.
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(0u, names[0].find(L"Plain Paper A4"));
        EXPECT_EQ(0u, names[1].find(L"Plain Paper Letter"));
        const stock::Row* previous = nullptr;
        bool stockStarted = false;
        for (const std::wstring& name : names) {
            // Names not among the stock papers are the hand-made ones. Once a stock sheet has been
            // seen, any further hand-made name is out of place.
            auto found = byName.find(name);
            if (found == byName.end()) {
                EXPECT_FALSE(stockStarted) << "a hand-made paper after the stock sheets: " << qytest::ToUtf8(name);
                continue;
            }
            stockStarted = true;
            // The first source supplies the maker and code for sorting, as it does for the start
            // of the name.
            const stock::Row& row = Stock().Rows().at(found->second->sources.front());
            if (previous) {
                const std::wstring a = Lower(previous->Text("brand")), b = Lower(row.Text("brand"));
                // Within one maker the new code only must not come before the previous one, so two
                // sheets with equal codes may follow each other.
                EXPECT_TRUE(a < b || (a == b && !NaturalLess(ProductCode(row), ProductCode(*previous))))
                    << qytest::ToUtf8(name);
            }
            previous = &row;
        }
    }
}

// The numbers in printKinds are paper kinds, indexed by label kind. Label kinds 0 and 1 share
// paper kind 7, and 5 and 6 share 8, so those papers are loaded once for each of the two.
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
        // Set before the sheet is built. For label kinds that share a paper kind, this is the only
        // thing that differs between their runs.
        sheet.SetTargetKind(labelKind);
        for (const std::wstring& name : names) {
            SCOPED_TRACE(qytest::ToUtf8(name));
            ASSERT_GE(manager.LoadPaper(name.c_str(), Folder(L"papers").c_str(), nullptr, nullptr), 0);
            // One manager and one sheet serve all papers, so the slots have to be built again
            // after each load.
            ASSERT_EQ(0, sheet.BuildFromPaper());
            // A negative index means that the sheet has no current slot for this label kind.
            EXPECT_GE(sheet.GetCurrentSlot(), 0) << "label kind " << labelKind;
        }
    }
}
