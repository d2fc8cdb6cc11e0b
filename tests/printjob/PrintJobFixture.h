// A document with a coloured disc label on a two-disc A4 paper, a test printer and a print view
// stand-in that answers the job's questions and records its messages.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "output/PaperPrintJob.h"
#include "project/QuilloryDoc.h"
#include "support/TestImage.h"
#include "support/TestPrinter.h"
#include "support/TestProcess.h"

namespace printjob {

constexpr COLORREF kLabelColour = RGB(0x20, 0x40, 0xC0);
constexpr int kReadDpi = 100;

// The two disc slots of the paper, hundredths of a millimetre.
constexpr int kSlotLeft = 4600;
constexpr int kSlotTops[2] = {2000, 15500};
constexpr int kSlotWidth = 11800;

class FakePrintHost : public IPaperPrintHost {
public:
    CWnd* GetPrintWindow() override { return nullptr; }
    std::wstring GetSelectedPrinter() override { return printer; }
    BOOL SelectPrinter(const wchar_t* name) override
    {
        printer = name;
        return TRUE;
    }
    void FocusPrinterList() override {}
    int GetCopies() override { return copies; }
    HDC GetMemoryDC() override { return memory; }
    int GetPaperCount() override { return int(papers.size()); }
    std::wstring GetPaperName(int index) override { return papers.at(index); }
    void ChoosePaper(int index) override { chosenPaper = index; }
    int ShowPrintMessage(UINT type, UINT stringId, UINT secondId) override
    {
        messages.push_back({type, stringId, secondId});
        return (type & MB_OKCANCEL) ? answer : IDOK;
    }

    struct Message {
        UINT type, id, secondId;
    };
    std::wstring printer;
    int copies = 1;
    int answer = IDOK;
    HDC memory = nullptr;
    std::vector<std::wstring> papers;
    int chosenPaper = -1;
    std::vector<Message> messages;
};

// Device capabilities changed for one job, the rest asked of the printer.
class CapsJob : public CPaperPrintJob {
public:
    using CPaperPrintJob::CPaperPrintJob;
    int rasterCaps = -1;
    int technology = -1;

protected:
    int GetPrinterCaps(HDC printer, int index) const override
    {
        if (index == RASTERCAPS && rasterCaps >= 0)
            return rasterCaps;
        if (index == TECHNOLOGY && technology >= 0)
            return technology;
        return CPaperPrintJob::GetPrinterCaps(printer, index);
    }
};

// Millimetres on the page of a rectangle read at kReadDpi.
struct MmRect {
    double left, top, right, bottom;
};

class PrintJobTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The paper of the fixture: two disc slots, the orientation given.
    void UsePaper(int orientation = 0);
    void SelectSlot(int slot);
    // A sheet with one label of the paper label kind at the rectangle (hundredths of a millimetre).
    void UseSingleSlot(int labelKind, int paperKind, int left, int top, int width, int height);
    std::wstring PdfPath() const { return m_printer.PdfPath(); }
    // Pages of the printed PDF; 0 when there is none.
    int PageCount() const;
    // The label's extent on a page, in millimetres from the page's top-left corner.
    MmRect LabelOnPage(int page, int dpi = kReadDpi) const;
    // Where the fixture's 120 mm disc belongs in a slot, millimetres.
    static MmRect ExpectedDisc(int slot, double dx = 0, double dy = 0);

    qytest::TempFolder m_folder;
    qytest::TestPrinter m_printer;
    std::unique_ptr<CQuilloryDoc> m_doc;
    FakePrintHost m_host;
};

// The default allows for the driver's and the reader's rounding (up to about 0.9 mm at 100 dpi).
void ExpectNear(const MmRect& actual, const MmRect& expected, double tolerance = 1.0);

} // namespace printjob
