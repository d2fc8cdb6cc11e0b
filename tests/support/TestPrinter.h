// A Wine printer whose pipe port hands the PostScript to ps2pdf, and reading its PDF back as
// pictures through pdftoppm.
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

    // Adds the printer; every document printed on it becomes the PDF at pdfPath (a Windows path),
    // written when EndDoc returns. The name defaults to one of this process alone.
    bool Install(const std::wstring& pdfPath, const std::wstring& name = L"");
    void Remove(); // also gives the default back when MakeDefault changed it
    // Makes it the default printer (the profile's "windows" "device" value) until it is removed.
    bool MakeDefault();
    const std::wstring& Name() const { return m_name; }
    const std::wstring& PdfPath() const { return m_pdf; }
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
// One page (from 1) of a PDF as pixels.
bool LoadPdfPage(const std::wstring& pdfPath, int page, int dpi, TestImage& image);

} // namespace qytest
