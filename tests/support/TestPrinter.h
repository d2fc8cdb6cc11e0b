// A Wine printer whose port is a PostScript file that ps2pdf turns into the PDF when the PDF is
// asked for, and reading that PDF back as pictures through pdftoppm.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "TestImage.h"

namespace qytest {

class TestPrinter {
public:
    TestPrinter() = default;
    ~TestPrinter() { Remove(); }
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    // Adds the printer; the document printed on it last becomes the PDF at pdfPath (a Windows
    // path). The name defaults to one of this process alone.
    bool Install(const std::wstring& pdfPath, const std::wstring& name = L"");
    void Remove(); // also gives the default back when MakeDefault changed it
    // Makes it the default printer (the profile's "windows" "device" value) until it is removed.
    bool MakeDefault();
    const std::wstring& Name() const { return m_name; }
    // The PDF of the document printed last, made from its PostScript when that is newer; no file
    // when nothing was printed.
    std::wstring PdfPath() const;
    // A printer DC on A4 (or Letter) portrait, at the driver's resolution or the one given (dots
    // per inch); release with DeleteDC.
    HDC OpenDC(short paperSize = DMPAPER_A4, short dpi = 0) const;

    static const wchar_t kDriverName[];

private:
    std::wstring m_name;
    std::wstring m_pdf;
    std::wstring m_previousDefault;
    bool m_madeDefault = false;
};

// The PDF's pages as PNG files beside outPrefix ("<outPrefix>-1.png" ...), in page order.
bool PdfToPng(const std::wstring& pdfPath, int dpi, const std::wstring& outPrefix, std::vector<std::wstring>* pngs);
// The pictures a PDF holds, as pdfimages lists them.
struct PdfImage {
    int page = 0, width = 0, height = 0, xPpi = 0, yPpi = 0;
};
bool ListPdfImages(const std::wstring& pdfPath, std::vector<PdfImage>* images);
// The number of pages of a PDF (pdfinfo); 0 when it cannot be read.
int PdfPageCount(const std::wstring& pdfPath);
// One page (from 1) of a PDF as pixels.
bool LoadPdfPage(const std::wstring& pdfPath, int page, int dpi, TestImage& image);

} // namespace qytest
