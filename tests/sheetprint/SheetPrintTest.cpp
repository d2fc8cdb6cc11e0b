// The shipped sheets of the label stock printed by the paper print job: every slot of every sheet
// is placed where its stock row has the label, and sheets of several makers and paper sizes come
// out of the tests' PDF printer with the label inside its slot, to the tenth of a millimetre.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LabelStock.h"
#include "base/SystemHelpers.h"
#include "output/PaperPrintJob.h"
#include "project/QuilloryDoc.h"
#include "support/TestImage.h"
#include "support/TestLayout.h"
#include "support/TestPrinter.h"
#include "support/TestProcess.h"

namespace {

constexpr COLORREF kLabelColour = RGB(0x20, 0x40, 0xC0);
constexpr int kReadDpi = 600;
constexpr double kMm = 25.4 / kReadDpi;

// The document label kind that prints on a paper label kind.
int LabelKindFor(int paperKind)
{
    switch (paperKind) {
    case 2:
        return kDiscLabel;
    case 3:
        return kMiniDiscLabel;
    case 4:
        return kInlay;
    case 7:
        return kFrontCover;
    default:
        return -1;
    }
}

struct MmBox {
    double left, top, width, height;
};

class SheetPrint : public testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        ASSERT_TRUE(stock.Load(&reason)) << reason;
        ASSERT_TRUE(SetDataFolder(qytest::ProgramFolder().c_str()));
        doc = std::make_unique<CQuilloryDoc>();
        // The document starts from the stored print settings; these prints use none.
        doc->m_nOffsetX = doc->m_nOffsetY = 0;
        const std::wstring face = folder.File(L"face.bmp");
        ASSERT_TRUE(qytest::WriteSolidBmp(face, 64, 64, kLabelColour));
        picture = face;
    }

    // The paper of the stock row chosen as the print view chooses it, for the kind printing on
    // it; to be printed, with a label of one colour.
    const stock::Paper* UsePaper(const std::wstring& id, bool coloured = false)
    {
        const stock::Paper* found = nullptr;
        for (const stock::Paper& paper : stock.Papers())
            for (const std::wstring& source : paper.sources)
                if (source == id)
                    found = &paper;
        if (!found) {
            ADD_FAILURE() << "no paper for " << qytest::ToUtf8(id);
            return nullptr;
        }
        const int kind = LabelKindFor(found->kind);
        doc->m_nLabelKind = kind;
        CLabelLayout& layout = doc->m_Layout;
        layout.SetLabelKind(kind);
        qytest::CreateLayoutCanvas(layout, kind);
        doc->m_PaperSheet.SetTargetKind(kind);
        CContentManager& content = doc->m_ContentManager;
        EXPECT_EQ(0, content.SetLabelType(kind));
        const std::vector<std::wstring>& names = content.GetPapers();
        const auto at = std::find(names.begin(), names.end(), found->name);
        EXPECT_NE(names.end(), at) << qytest::ToUtf8(found->name) << " is not offered";
        if (at == names.end())
            return nullptr;
        EXPECT_GE(content.SelectPaper(static_cast<int>(at - names.begin())), 0);
        if (coloured) {
            // Tiled: the small picture covers the page without being stretched to it.
            layout.SetFillMode(3);
            HDC screen = GetDC(nullptr);
            EXPECT_TRUE(layout.LoadBackgroundImage(picture.c_str(), screen));
            ReleaseDC(nullptr, screen);
        }
        return found;
    }

    // Where the label lands on the paper for the current slot, by the job's own placement.
    MmBox Placed() const
    {
        CPaperPrintJob job(doc.get(), nullptr);
        POINT at = {};
        SIZE size = {};
        job.GetLabelPlacement(POINT{0, 0}, &at, &size);
        MmBox box = {at.x / 10.0, -at.y / 10.0, size.cx / 10.0, -size.cy / 10.0};
        if (doc->m_Layout.IsDiscLabel()) {
            // The disc of the paper's own size, in the middle of the disc label's page.
            RECT disc = {};
            doc->m_Layout.GetOuterDiscRect(&disc, 2);
            box = {box.left + disc.left / 100.0, box.top + disc.top / 100.0, (disc.right - disc.left) / 100.0,
                   (disc.bottom - disc.top) / 100.0};
        }
        return box;
    }

    // The label as printed: its extent on the PDF page, read around where it should lie.
    MmBox Printed(const MmBox& around)
    {
        const std::string pdf = qytest::ToUnixPath(printer.PdfPath());
        const std::string png = qytest::ToUnixPath(folder.File(L"crop"));
        const int x = static_cast<int>((around.left - 3) / kMm), y = static_cast<int>((around.top - 3) / kMm);
        const int w = static_cast<int>((around.width + 6) / kMm), h = static_cast<int>((around.height + 6) / kMm);
        EXPECT_EQ(0, qytest::RunUnixCommand({"pdftoppm", "-r", std::to_string(kReadDpi), "-x", std::to_string(x), "-y",
                                             std::to_string(y), "-W", std::to_string(w), "-H", std::to_string(h),
                                             "-png", "-singlefile", pdf, png}));
        qytest::TestImage image;
        EXPECT_TRUE(qytest::TestImage::LoadPng(folder.File(L"crop.png"), image));
        const RECT box = image.BoundsOf(kLabelColour, 48);
        return {(x + box.left) * kMm, (y + box.top) * kMm, (box.right - box.left) * kMm, (box.bottom - box.top) * kMm};
    }

    stock::LabelStock stock;
    qytest::TempFolder folder;
    qytest::TestPrinter printer;
    std::unique_ptr<CQuilloryDoc> doc;
    std::wstring picture;
};

void ExpectBox(const MmBox& want, const MmBox& got, double tolerance, const char* what)
{
    tolerance += 1e-9; // a tenth of a millimetre is not exact in binary
    EXPECT_NEAR(want.left, got.left, tolerance) << what << " left";
    EXPECT_NEAR(want.top, got.top, tolerance) << what << " top";
    EXPECT_NEAR(want.left + want.width, got.left + got.width, tolerance) << what << " right";
    EXPECT_NEAR(want.top + want.height, got.top + got.height, tolerance) << what << " bottom";
}

} // namespace

TEST_F(SheetPrint, EverySlotOfEverySheetIsPlacedWhereItsRowHasTheLabel)
{
    int slots = 0;
    for (const stock::Paper& paper : stock.Papers()) {
        if (LabelKindFor(paper.kind) < 0)
            continue; // booklets and spines: no label kind prints on them
        SCOPED_TRACE(qytest::ToUtf8(paper.name));
        ASSERT_NE(nullptr, UsePaper(paper.sources.front()));
        const auto& sheetSlots = doc->m_PaperSheet.GetSlots();
        ASSERT_EQ(paper.labels.size(), sheetSlots.size());
        for (size_t i = 0; i < paper.labels.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(doc->m_PaperSheet.SelectSlot(sheetSlots[i].index));
            const stock::Label& label = paper.labels[i];
            ExpectBox({label.left, label.top, label.width, label.height}, Placed(), 0.1, "placed");
            ++slots;
        }
    }
    EXPECT_GT(slots, 200);
}

TEST_F(SheetPrint, SheetsOfSeveralMakersAndSizesPrintEachLabelInItsSlot)
{
    ASSERT_TRUE(printer.Install(folder.File(L"sheet.pdf")));
    struct Case {
        const wchar_t* row;
        size_t slot;
        short paper;
    } cases[] = {
        {L"disc-001", 1, DMPAPER_A4},     // Avery L6015: the lower of two discs
        {L"disc-047", 5, DMPAPER_LETTER}, // Online Labels OL5600: the last of six mini discs
        {L"insert-013", 0, DMPAPER_A4},   // Hama 50432-2: a 151 x 117.5 mm inlay, not 150 x 120
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qytest::ToUtf8(c.row));
        const stock::Paper* paper = UsePaper(c.row, true);
        ASSERT_NE(nullptr, paper);
        ASSERT_TRUE(doc->m_PaperSheet.SelectSlot(doc->m_PaperSheet.GetSlots().at(c.slot).index));
        // At the resolution it is read back at, so the printer's own grid adds nothing.
        HDC dc = printer.OpenDC(c.paper, kReadDpi);
        ASSERT_NE(nullptr, dc);
        ASSERT_EQ(kReadDpi, GetDeviceCaps(dc, LOGPIXELSY));
        CPaperPrintJob job(doc.get(), nullptr);
        EXPECT_EQ(S_OK, job.PrintLabelPages(dc, 1));
        DeleteDC(dc);
        const stock::Label& label = paper->labels[c.slot];
        const MmBox slot = {label.left, label.top, label.width, label.height};
        ExpectBox(slot, Printed(slot), 0.1, "printed");
    }
}
