/*
 * Times the program's paper print job by replacing the points where it meets the device and the
 * user. CMemoryPrinterJob answers capability queries and spooler calls itself, CBenchPrintHost
 * gives fixed replies in place of a print window, and UseTwoDiscSheet gives the document a sheet
 * to print on. RunPrintFigures puts the label into a document, selects a bitmap into a memory DC,
 * and measures jobs of one and of fifty copies that all use that document and DC.
 */
#include "BenchPrint.h"

#include <algorithm>
#include <cstdio>

#include "BenchTiming.h"
#include "base/GdiHandles.h"
#include "base/SystemHelpers.h"
#include "output/PaperPrintJob.h"
#include "project/QuilloryDoc.h"

namespace {

constexpr double kPerLabelTargetMs = 100.0;
constexpr double kFiftyCopiesTargetMs = 3000.0;
constexpr int kCopies = 50;
// Large enough for the label in the first slot of an A4 sheet at 600 dpi.
constexpr int kPrinterSide = 4000;

// A printer of the given resolution whose pages are a memory bitmap: StartDoc, StartPage and the
// rest do nothing, the label's transfer lands in the bitmap.
class CMemoryPrinterJob : public CPaperPrintJob {
public:
    CMemoryPrinterJob(CQuilloryDoc* doc, IPaperPrintHost* host, int dpi) : CPaperPrintJob(doc, host), m_dpi(dpi) {}

protected:
    // Fixes the answers that describe the pretended printer, such as its resolution. The offsets
    // of 0 mean no unprintable margin, so the bitmap's corner is the paper's corner. Other queries
    // go to the base class.
    int GetPrinterCaps(HDC printer, int index) const override
    {
        switch (index) {
        case TECHNOLOGY:
            return DT_RASPRINTER;
        case RASTERCAPS:
            return RC_BITBLT | RC_STRETCHBLT;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return m_dpi;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY:
            return 0;
        default:
            return CPaperPrintJob::GetPrinterCaps(printer, index);
        }
    }
    // A positive result is what StartDoc and StartPage return on success, so the job carries on.
    int Spool(SpoolCall, HDC, const DOCINFOW*) override { return 1; }

private:
    int m_dpi;
};

// Has no window and answers each message with IDOK, so a job does not wait for a user.
class CBenchPrintHost : public IPaperPrintHost {
public:
    CWnd* GetPrintWindow() override { return nullptr; }
    std::wstring GetSelectedPrinter() override { return L"memory"; }
    BOOL SelectPrinter(const wchar_t*) override { return TRUE; }
    void FocusPrinterList() override {}
    int GetCopies() override { return 1; }
    HDC GetMemoryDC() override { return nullptr; }
    int GetPaperCount() override { return 0; }
    std::wstring GetPaperName(int) override { return std::wstring(); }
    void ChoosePaper(int) override {}
    int ShowPrintMessage(UINT, UINT, UINT) override { return IDOK; }
};

// Two disc labels on A4, the first one chosen.
BOOL UseTwoDiscSheet(CQuilloryDoc& doc)
{
    PaperInfo paper;
    ResetPaperInfo(paper);
    wcscpy(paper.name, L"Two discs on A4");
    paper.type = kPaperA4;
    paper.width = 21000;
    paper.height = 29700;
    LabelInfo labels[2];
    // Across, 4600 + 11800 + 4600 = 21000 centres the discs. Down, they cover 2000 to 13800 and
    // 15500 to 27300, so they do not overlap and end above the sheet's 29700.
    const int tops[2] = {2000, 15500};
    for (int i = 0; i < 2; ++i) {
        labels[i].kind = 2; // DISK
        labels[i].outline = {4600, tops[i], 11800, 11800, kMatrixEllipse, nullptr};
        // Measured from the label's own corner: 4100 + 3600 + 4100 = 11800 puts the hole in the
        // centre.
        labels[i].SetHole(4100, 4100, 3600, 3600, kMatrixEllipse);
        paper.labels[i] = &labels[i];
    }
    const HRESULT hr = doc.m_PaperTemplates.SetPaper(paper);
    // The pointers lead to the local array, which is destroyed before paper is. They are taken out
    // on success and failure alike, hence before hr is tested.
    for (auto& label : paper.labels)
        label = nullptr;
    if (FAILED(hr))
        return FALSE;
    CPaperSheet& sheet = doc.m_PaperSheet;
    sheet.SetPaperManager(doc.GetPaperTemplateManager());
    // Takes the kind from the document, so the caller must have set m_nLabelKind by now.
    sheet.SetTargetKind(doc.m_nLabelKind);
    return SUCCEEDED(sheet.BuildFromPaper()) && sheet.SelectSlot(0);
}

} // namespace

BOOL RunPrintFigures(const BenchPictureFiles& files, int runs)
{
    CQuilloryDoc doc;
    // The document keeps the stored print settings and stores them when it goes: none of these.
    doc.m_nOffsetX = doc.m_nOffsetY = 0;
    doc.m_nCopies = 1;
    doc.m_nLabelKind = kDiscLabel;
    doc.m_bSnapshotRequested = FALSE;
    // Refers to the document's own layout, so the job prints what is built here.
    BenchLabel label(doc.m_Layout);
    std::wstring failure;
    if (!BuildBenchLabel(&label, files, &failure) || !UseTwoDiscSheet(doc)) {
        std::fprintf(stderr, "QyBench: the print job's label cannot be set up\n");
        return FALSE;
    }
    CMemoryDC printer(nullptr);
    CBitmapHandle page(CreateDIB32(nullptr, kPrinterSide, kPrinterSide));
    // Declared after the DC and the bitmap and so destroyed before them; GDI does not delete a
    // bitmap that is still selected.
    CSelectObject select(printer.Get(), page.Get());
    if (!printer || !select.Selected()) {
        std::fprintf(stderr, "QyBench: the memory printer cannot be made\n");
        return FALSE;
    }
    CBenchPrintHost host;
    int failures = 0;
    // Makes the callable for Measure. dpi and copies are captured by value because they are gone
    // once this lambda returns, while the inner one runs later. Each run gets a new job object,
    // and any result but S_OK counts as a failure.
    auto job = [&](int dpi, int copies) {
        return [&, dpi, copies](int) {
            CMemoryPrinterJob print(&doc, &host, dpi);
            failures += print.PrintLabelPages(printer.Get(), copies) != S_OK;
        };
    };
    std::printf("\n  the paper print job into a memory printer (rendering and transfer; no spooler)\n");
    PrintFigure("print job, 1 copy at 300 dpi", Measure(runs, job(300, 1)));
    PrintFigure("print job, 1 copy at 600 dpi", Measure(runs, job(600, 1)));
    // A third of the runs, but at least three: 30 runs give 10, and 6 give 3.
    const Figure fifty = Measure(std::max(3, runs / 3), job(600, kCopies));
    PrintFigure("print job, 50 copies at 600 dpi", fifty, kFiftyCopiesTargetMs);
    // The whole job shared out over its copies: a median of 3000 ms becomes 60 ms a label, with a
    // fiftieth of the one-time work in it.
    Figure perLabel = fifty;
    perLabel.median /= kCopies;
    perLabel.min /= kCopies;
    perLabel.max /= kCopies;
    PrintFigure("per printed label, 600 dpi (of the 50-copy job)", perLabel, kPerLabelTargetMs);
    if (failures)
        std::printf("  %d print jobs reported failure\n", failures);
    // Set again after the jobs, so that the document goes with the neutral values it was given at
    // the start.
    doc.m_nOffsetX = doc.m_nOffsetY = 0;
    doc.m_nCopies = 1;
    return failures == 0;
}
