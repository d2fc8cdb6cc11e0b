/*
 * Sets up a print queue that pipes its jobs into ps2pdf, opens DCs on it, and turns PDF pages into
 * pixels. Install works upwards: the PPD file, then the driver that names it, then the queue that
 * uses the driver. A non-empty m_name marks a queue this object owns; MakeDefault, OpenDC and
 * Remove do nothing without it. The PDF functions at the end don't depend on the class and take
 * any PDF path.
 */
#include "TestPrinter.h"

#include <algorithm>
#include <winspool.h>

#include "TestProcess.h"

namespace qytest {

const wchar_t TestPrinter::kDriverName[] = L"Quillory Test PostScript";

namespace {

const wchar_t kPpdName[] = L"QYTESTPS.PPD";

// Used when the machine has no generic PostScript PPD: A4 and Letter, no margins.
const char kFallbackPpd[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QYTESTPS.PPD"
*Manufacturer: "Quillory"
*Product: "(Quillory Test PostScript)"
*ModelName: "Quillory Test PostScript"
*ShortNickName: "Quillory Test PostScript"
*NickName: "Quillory Test PostScript"
*PSVersion: "(3010) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*DefaultResolution: 600dpi
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// Version 3 drivers live in the subfolder "3" of the driver directory. The result of creating it
// is ignored because it may well exist already; if it is missing after all, writing the PPD fails.
std::wstring DriverFolder()
{
    wchar_t folder[MAX_PATH] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed))
        return std::wstring();
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    path += L"3\\";
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

// Ghostscript's generic PDF-writer PPD when it is there (its folder carries the version).
std::wstring FindMachinePpd()
{
    const std::wstring pattern = ToWindowsPath("/usr/share/ghostscript");
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((pattern + L"\\*").c_str(), &data);
    std::wstring found;
    if (find == INVALID_HANDLE_VALUE)
        return found;
    do {
        const std::wstring candidate = pattern + L"\\" + data.cFileName + L"\\lib\\ghostpdf.ppd";
        // Skipping names that start with a dot also covers "." and "..". The first folder holding
        // the file ends the search.
        if (data.cFileName[0] != L'.' && GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES)
            found = candidate;
    } while (found.empty() && FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

bool InstallPpd(const std::wstring& target)
{
    // A PPD already in place is kept, whichever source it came from.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const std::wstring machine = FindMachinePpd();
    // TRUE makes the copy fail when the target exists, so a file put there by another program is
    // not overwritten.
    if (!machine.empty() && CopyFileW(machine.c_str(), target.c_str(), TRUE))
        return true;
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true; // another test program put it there meanwhile
    // CREATE_NEW lets one program create the file; another that comes second gets
    // ERROR_FILE_EXISTS and counts that as success.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;
    DWORD written = 0;
    // The literal's closing null is left out of the file.
    const BOOL ok = WriteFile(file, kFallbackPpd, sizeof(kFallbackPpd) - 1, &written, nullptr);
    CloseHandle(file);
    return ok && written == sizeof(kFallbackPpd) - 1;
}

bool InstallDriver()
{
    const std::wstring folder = DriverFolder();
    if (folder.empty() || !InstallPpd(folder + kPpdName))
        return false;
    // The data file is given by bare name, which works because InstallPpd has just put it in the
    // driver folder.
    DRIVER_INFO_3W driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(TestPrinter::kDriverName);
    driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    driver.pDataFile = const_cast<wchar_t*>(kPpdName);
    driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    if (AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES))
        return true;
    // A driver left by an earlier run will do, so this counts as success.
    return GetLastError() == ERROR_PRINTER_DRIVER_ALREADY_INSTALLED;
}

void DeletePrinterNamed(const std::wstring& name)
{
    // Deleting needs more rights than printing, hence the full access. A name that cannot be
    // opened is passed over, so calling this for a printer that does not exist does no harm.
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, &defaults)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

} // namespace

// A name given by the caller takes over: a printer that already has it is deleted before the new
// one is added.
bool TestPrinter::Install(const std::wstring& pdfPath, const std::wstring& name)
{
    // An object owns one printer at most, so the one from an earlier Install goes first.
    Remove();
    if (!InstallDriver())
        return false;
    const std::string unixPdf = ToUnixPath(pdfPath);
    // The path ends up between single quotes in a shell command, so one containing a quote is
    // refused. An empty result means the path has no Unix form.
    if (unixPdf.empty() || unixPdf.find('\'') != std::string::npos)
        return false;
    // The process id keeps test programs running side by side on separate queues; process 1234
    // gets "Quillory Test PDF 1234".
    std::wstring printerName = name.empty() ? L"Quillory Test PDF " + std::to_wstring(GetCurrentProcessId()) : name;
    DeletePrinterNamed(printerName); // left over from a run that did not end
    // Wine runs a "|command" port through the shell with the job on its standard input.
    const std::wstring port = L"|ps2pdf - '" + FromUtf8(unixPdf) + L"'";
    PRINTER_INFO_2W info = {};
    info.pPrinterName = &printerName[0];
    info.pPortName = const_cast<wchar_t*>(port.c_str());
    info.pDriverName = const_cast<wchar_t*>(kDriverName);
    info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer)
        return false;
    ClosePrinter(printer);
    // Set after AddPrinterW has worked, so a failed Install leaves Remove and the destructor
    // nothing to undo.
    m_name = printerName;
    m_pdf = pdfPath;
    return true;
}

bool TestPrinter::MakeDefault()
{
    if (m_name.empty())
        return false;
    // The old default is read on the first call alone. On a second call this printer would be the
    // default already, and Remove would restore the very name it is about to delete.
    if (!m_madeDefault) {
        wchar_t previous[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        m_previousDefault = GetDefaultPrinterW(previous, &size) ? previous : L"";
    }
    if (!SetDefaultPrinterW(m_name.c_str()))
        return false;
    m_madeDefault = true;
    return true;
}

void TestPrinter::Remove()
{
    if (m_name.empty())
        return;
    // The default is handed back while this printer still exists; m_name is cleared last because
    // the deletion needs it.
    if (m_madeDefault) {
        SetDefaultPrinterW(m_previousDefault.empty() ? nullptr : m_previousDefault.c_str());
        m_madeDefault = false;
    }
    DeletePrinterNamed(m_name);
    m_name.clear();
    m_pdf.clear();
}

HDC TestPrinter::OpenDC(short paperSize, short dpi) const
{
    if (m_name.empty())
        return nullptr;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(m_name.c_str()), &printer, nullptr))
        return nullptr;
    HDC dc = nullptr;
    // Called with size 0 to learn how many bytes the settings take. Drivers append private data to
    // DEVMODEW, so the plain struct would be too small.
    const LONG size = DocumentPropertiesW(nullptr, printer, const_cast<wchar_t*>(m_name.c_str()), nullptr, nullptr, 0);
    if (size > 0) {
        std::vector<BYTE> buffer(size);
        auto* mode = reinterpret_cast<DEVMODEW*>(buffer.data());
        if (DocumentPropertiesW(nullptr, printer, const_cast<wchar_t*>(m_name.c_str()), mode, nullptr, DM_OUT_BUFFER) ==
            IDOK) {
            // The driver heeds a member when its bit in dmFields is set, so each value goes with
            // its flag.
            mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
            mode->dmPaperSize = paperSize;
            mode->dmOrientation = DMORIENT_PORTRAIT;
            // With dpi 0 the resolution the driver filled in stays.
            if (dpi > 0) {
                mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
                mode->dmPrintQuality = dpi;
                mode->dmYResolution = dpi;
            }
            // Passing the buffer as both input and output lets the driver merge the changes into
            // its private data before the DC is made.
            DocumentPropertiesW(nullptr, printer, const_cast<wchar_t*>(m_name.c_str()), mode, mode,
                                DM_IN_BUFFER | DM_OUT_BUFFER);
            dc = CreateDCW(L"WINSPOOL", m_name.c_str(), nullptr, mode);
        }
    }
    ClosePrinter(printer);
    return dc;
}

// Files already lying beside the prefix with a matching name are collected as well, so the prefix
// should be a fresh one.
bool PdfToPng(const std::wstring& pdfPath, int dpi, const std::wstring& outPrefix, std::vector<std::wstring>* pngs)
{
    const std::string pdf = ToUnixPath(pdfPath);
    const std::string prefix = ToUnixPath(outPrefix);
    if (pdf.empty() || prefix.empty())
        return false;
    if (RunUnixCommand({"pdftoppm", "-r", std::to_string(dpi), "-png", pdf, prefix}) != 0)
        return false;
    // pdftoppm numbers pages with as many digits as the last page needs.
    const size_t slash = outPrefix.find_last_of(L'\\');
    const std::wstring folder = outPrefix.substr(0, slash + 1);
    const std::wstring stem = outPrefix.substr(slash + 1) + L"-";
    // The page number comes first in the pair, so sorting goes by number and not by text. _wtoi
    // stops at the dot: "page-03.png" gives 3.
    std::vector<std::pair<int, std::wstring>> pages;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((outPrefix + L"-*.png").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name.compare(0, stem.size(), stem) == 0)
                pages.emplace_back(_wtoi(name.c_str() + stem.size()), folder + name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    std::sort(pages.begin(), pages.end());
    if (pngs) {
        pngs->clear();
        for (const auto& page : pages)
            pngs->push_back(page.second);
    }
    return !pages.empty();
}

// Renders the whole document to get one page. The PNG files vanish with the temporary folder on
// return, by which time LoadPng has the pixels in memory. Page 1 is pngs[0], and a page past the
// end fails.
bool LoadPdfPage(const std::wstring& pdfPath, int page, int dpi, TestImage& image)
{
    TempFolder temp;
    std::vector<std::wstring> pngs;
    if (!PdfToPng(pdfPath, dpi, temp.File(L"page"), &pngs) || page < 1 || page > int(pngs.size()))
        return false;
    return TestImage::LoadPng(pngs[page - 1], image);
}

} // namespace qytest
