// Copies, the confirmation, failing printers, the design snapshot and the Epson rules.
#include <windows.h>

#include <gtest/gtest.h>

#include <winspool.h>

#include "PrintJobFixture.h"
#include "engine/DesignSnapshot.h"
#include "support/TestFiles.h"

namespace printjob {
namespace {

// A printer of the test driver whose port command fails.
class FailingPrinter {
public:
    // The process ID in the name keeps test programs that run at the same time apart. If the
    // printer cannot be added, the name is emptied: callers test for that, and the destructor then
    // has nothing to remove.
    explicit FailingPrinter(const std::wstring& port)
    {
        m_name = L"Quillory Failing Port " + std::to_wstring(GetCurrentProcessId());
        PRINTER_INFO_2W info = {};
        info.pPrinterName = &m_name[0];
        info.pPortName = const_cast<wchar_t*>(port.c_str());
        info.pDriverName = const_cast<wchar_t*>(qytest::TestPrinter::kDriverName);
        info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
        info.pDatatype = const_cast<wchar_t*>(L"RAW");
        info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
        // The handle is only needed to see whether the call worked. Closing it leaves the printer
        // installed until the destructor deletes it.
        HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (printer)
            ClosePrinter(printer);
        else
            m_name.clear();
    }
    ~FailingPrinter()
    {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
        // Deleting a printer needs a handle opened with full access, and that handle still has to
        // be closed afterwards.
        if (!m_name.empty() && OpenPrinterW(&m_name[0], &printer, &defaults)) {
            DeletePrinter(printer);
            ClosePrinter(printer);
        }
    }
    const std::wstring& Name() const { return m_name; }

private:
    std::wstring m_name;
};

// Keeps the order in which the boxes were shown, so a test can compare the whole sequence and
// notice a box that is missing or extra.
std::vector<UINT> MessageIds(const FakePrintHost& host)
{
    std::vector<UINT> ids;
    for (const auto& message : host.messages)
        ids.push_back(message.id);
    return ids;
}

// The number of copies the host reports and the number of pages expected for it. Zero and negative
// numbers still print one page.
struct CopiesCase {
    int typed;
    int pages;
};

class CopiesTest : public PrintJobTest, public testing::WithParamInterface<CopiesCase> {};

TEST_P(CopiesTest, EachCopyIsOnePageWithTheLabelInTheSlot)
{
    m_host.copies = GetParam().typed;
    // The second slot lies 135 mm below the first, so a label printed in the wrong slot cannot
    // pass the comparison.
    SelectSlot(1);
    // Block copies keep the pages small; the copies do not depend on the transfer.
    CapsJob job(m_doc.get(), &m_host);
    job.rasterCaps = RC_BITBLT;
    ASSERT_EQ(S_OK, job.PrintToPaper());
    EXPECT_EQ((std::vector<UINT>{kPrintConfirmMessage, kPrintDoneMessage}), MessageIds(m_host));
    ASSERT_EQ(GetParam().pages, PageCount());
    for (int page = 1; page <= GetParam().pages; ++page) {
        SCOPED_TRACE(page);
        ExpectNear(LabelOnPage(page), ExpectedDisc(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, CopiesTest, testing::Values(CopiesCase{3, 3}, CopiesCase{0, 1}, CopiesCase{-4, 1}));

TEST_F(PrintJobTest, CancelAtTheConfirmationPrintsNothing)
{
    m_host.answer = IDCANCEL;
    CPaperPrintJob job(m_doc.get(), &m_host);
    EXPECT_EQ(kPrintCancelled, job.PrintToPaper());
    ASSERT_EQ(2u, m_host.messages.size());
    EXPECT_EQ(UINT(kPrintCancelledMessage), m_host.messages[1].id);
    EXPECT_EQ(UINT(MB_ICONINFORMATION), m_host.messages[1].type);
    // No file at all shows that the job was never started, not just that it stayed empty.
    EXPECT_FALSE(qytest::FileExists(PdfPath()));
}

TEST_F(PrintJobTest, NoPrinterChosenSaysSoInOneBox)
{
    m_host.printer.clear();
    CPaperPrintJob job(m_doc.get(), &m_host);
    EXPECT_EQ(E_FAIL, job.PrintToPaper());
    ASSERT_EQ(1u, m_host.messages.size());
    EXPECT_EQ(UINT(MB_ICONERROR), m_host.messages[0].type);
    EXPECT_EQ(UINT(kPrintNoPrinterMessage), m_host.messages[0].id);
    // Both texts belong to the same box: the reason comes first and the cancellation is passed as
    // the second string.
    EXPECT_EQ(UINT(kPrintCancelledMessage), m_host.messages[0].secondId);
}

TEST_F(PrintJobTest, PrinterThatDoesNotExistReportsFailure)
{
    m_host.printer = L"Quillory No Such Printer";
    CPaperPrintJob job(m_doc.get(), &m_host);
    EXPECT_EQ(E_FAIL, job.PrintToPaper());
    // The failure is the only message, so the user is not asked to confirm a print on a printer
    // that cannot be opened.
    EXPECT_EQ(std::vector<UINT>{kPrintFailedMessage}, MessageIds(m_host));
    EXPECT_EQ(UINT(MB_ICONERROR), m_host.messages[0].type);
    EXPECT_TRUE(job.GetDevMode().empty());
}

// The job's output goes nowhere: the print must not be reported as done.
TEST_F(PrintJobTest, PortThatFailsIsNeverReportedAsSuccess)
{
    // The port is a command that receives the job's data; this one ends at once with status 3.
    const std::wstring port = L"|exit 3";
    FailingPrinter printer(port);
    ASSERT_FALSE(printer.Name().empty());
    m_host.printer = printer.Name();
    m_host.copies = 2;
    CapsJob job(m_doc.get(), &m_host);
    job.rasterCaps = RC_BITBLT;
    const HRESULT hr = job.PrintToPaper();
    // The test does not fix which step notices the failure, so several codes and two messages are
    // accepted. What has to hold is that the last box is an error.
    EXPECT_TRUE(hr == E_FAIL || hr == E_HANDLE || hr == E_ABORT) << std::hex << hr;
    // Fatal because the lines below read the last message.
    ASSERT_FALSE(m_host.messages.empty());
    const UINT shown = m_host.messages.back().id;
    EXPECT_TRUE(shown == kPrintFailedMessage || shown == kPrintAbortedMessage) << shown;
    EXPECT_EQ(UINT(MB_ICONERROR), m_host.messages.back().type);
}

TEST_F(PrintJobTest, RequestedSnapshotIsWrittenAndAFailedPrintDeletesIt)
{
    const std::wstring snapshot = m_folder.File(L"design.png");
    // The flag and the path are both needed; NoSnapshotWithoutARequest sets the path alone and
    // gets no file.
    m_doc->m_bSnapshotRequested = TRUE;
    wcscpy(m_doc->m_szSnapshotPath, snapshot.c_str());
    m_host.copies = 2;
    {
        // This job ends with the block, so the picture is read, and the second job made, when the
        // first is gone.
        CapsJob job(m_doc.get(), &m_host);
        job.rasterCaps = RC_BITBLT;
        ASSERT_EQ(S_OK, job.PrintToPaper());
    }
    qytest::TestImage picture;
    ASSERT_TRUE(qytest::TestImage::LoadPng(snapshot, picture));
    EXPECT_EQ(kSnapshotSize, picture.Width());
    EXPECT_EQ(kSnapshotSize, picture.Height());
    // The middle of the ring between hole and edge shows the label.
    EXPECT_TRUE(picture.IsColor(kSnapshotSize / 2, kSnapshotSize / 6, kLabelColour, 40));

    // A later print that fails takes the snapshot away: the caller must not take it for a print.
    FailingPrinter failing(L"|exit 3");
    ASSERT_FALSE(failing.Name().empty());
    // The document still asks for a snapshot at the same path, where the picture of the good print
    // lies. Its absence at the end is therefore the work of the failed job.
    m_host.printer = failing.Name();
    CapsJob job(m_doc.get(), &m_host);
    job.rasterCaps = RC_BITBLT;
    EXPECT_NE(S_OK, job.PrintToPaper());
    EXPECT_FALSE(qytest::FileExists(snapshot));
}

// A job that fails before any page was printed leaves no snapshot either, and a path that is no
// snapshot's (not a PNG picture) is never deleted.
TEST_F(PrintJobTest, PrintThatCannotStartLeavesNoSnapshot)
{
    struct Case {
        const wchar_t* file;
        bool deleted;
    } cases[] = {{L"design.png", true}, {L"design.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        const std::wstring path = m_folder.File(c.file);
        // The file is put there beforehand, since the question is what happens to one that already
        // exists when the job fails.
        qytest::WriteFileBytes(path, "left from an earlier print");
        ASSERT_TRUE(qytest::FileExists(path));
        m_doc->m_bSnapshotRequested = TRUE;
        wcscpy(m_doc->m_szSnapshotPath, path.c_str());
        HDC dc = m_printer.OpenDC();
        ASSERT_NE(nullptr, dc);
        CapsJob job(m_doc.get(), &m_host);
        // Reporting a plotter makes the job refuse the device before a page is begun, which gives
        // E_HANDLE. PrintLabelPages is called directly with a DC of the test, so no confirmation
        // is involved and the test deletes the DC itself.
        job.technology = DT_PLOTTER;
        EXPECT_EQ(E_HANDLE, job.PrintLabelPages(dc, 1));
        DeleteDC(dc);
        // For design.png the file has to be gone, and for design.txt it has to be there still.
        EXPECT_EQ(!c.deleted, qytest::FileExists(path));
    }
}

TEST_F(PrintJobTest, NoSnapshotWithoutARequest)
{
    const std::wstring snapshot = m_folder.File(L"design.png");
    wcscpy(m_doc->m_szSnapshotPath, snapshot.c_str());
    CapsJob job(m_doc.get(), &m_host);
    job.rasterCaps = RC_BITBLT;
    ASSERT_EQ(S_OK, job.PrintToPaper());
    EXPECT_FALSE(qytest::FileExists(snapshot));
}

class EpsonTest : public PrintJobTest {
protected:
    // Installs the test printer under a name that contains the Epson word, which is what the rules
    // look at. The host has to be given the new name, because SetUp left the earlier one there.
    void InstallEpson()
    {
        ASSERT_TRUE(m_printer.Install(m_folder.File(L"out.pdf"),
                                      L"Quillory Epson Stylus " + std::to_wstring(GetCurrentProcessId())));
        m_host.printer = m_printer.Name();
    }
};

TEST_F(EpsonTest, EpsonPrinterGetsA4AndManualFeed)
{
    InstallEpson();
    CPaperPrintJob job(m_doc.get(), &m_host);
    ASSERT_TRUE(job.ApplyEpsonDefaults(kEpsonWord));
    // The settings are a byte buffer in which the driver may add data of its own behind the
    // structure, so the size is checked as a minimum before the cast.
    ASSERT_GE(job.GetDevMode().size(), sizeof(DEVMODEW));
    const auto* mode = reinterpret_cast<const DEVMODEW*>(job.GetDevMode().data());
    EXPECT_EQ(DMPAPER_A4, mode->dmPaperSize);
    EXPECT_EQ(DMBIN_MANUAL, mode->dmDefaultSource);
    EXPECT_EQ(m_printer.Name(), job.GetDeviceName());

    // The print command builds its settings by the same rule and prints with them.
    CapsJob print(m_doc.get(), &m_host);
    // ApplyEpsonDefaults is not called on this second job, so the manual feed found afterwards
    // must have been set by PrintToPaper.
    print.rasterCaps = RC_BITBLT;
    ASSERT_EQ(S_OK, print.PrintToPaper());
    EXPECT_EQ(DMBIN_MANUAL, reinterpret_cast<const DEVMODEW*>(print.GetDevMode().data())->dmDefaultSource);
    EXPECT_EQ(1, PageCount());
}

TEST_F(EpsonTest, OtherPrintersKeepTheirSettings)
{
    CPaperPrintJob job(m_doc.get(), &m_host);
    EXPECT_FALSE(job.ApplyEpsonDefaults(kEpsonWord));
    EXPECT_TRUE(job.GetDevMode().empty());
    // With no printer chosen there is no name to match, and the answer is the same refusal.
    m_host.printer.clear();
    EXPECT_FALSE(job.ApplyEpsonDefaults(kEpsonWord));
}

TEST_F(EpsonTest, EpsonPrinterChoosesTheFirstEpsonPaper)
{
    // The first row has two matching papers, entries 1 and 2, and the earlier one wins; its
    // printer name also shows that case does not matter. The second row lacks a matching paper and
    // the third a matching printer, so the -1 set before the call stays.
    struct Case {
        const wchar_t* printer;
        std::vector<std::wstring> papers;
        int chosen;
    } cases[] = {
        {L"Stylus epson R200", {L"Plain Paper A4 (Disc)", L"CD tray Epson", L"EPSON second"}, 1},
        {L"Stylus epson R200", {L"Plain Paper A4 (Disc)", L"CD-DVD 117 mm"}, -1},
        {L"Office Laser", {L"Plain Paper A4 (Disc)", L"CD tray Epson"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.printer)));
        // The rows share one document, so its edited state is cleared each time; otherwise the
        // first row would carry over into the next.
        m_doc->ClearModified();
        m_doc->SetEdited(FALSE);
        m_host.printer = c.printer;
        m_host.papers = c.papers;
        m_host.chosenPaper = -1;
        CPaperPrintJob job(m_doc.get(), &m_host);
        job.SelectEpsonPaper(kEpsonWord);
        EXPECT_EQ(c.chosen, m_host.chosenPaper);
        // Choosing a paper counts as an edit of the document, and leaving the paper alone must
        // not.
        EXPECT_EQ(c.chosen >= 0, m_doc->m_bEdited != FALSE);
    }
}

} // namespace
} // namespace printjob
