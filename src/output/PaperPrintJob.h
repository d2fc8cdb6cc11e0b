// The paper side of the print view's Print command: the chosen printer's settings, the printer
// setup dialog, and one page per copy with the label placed in the current slot of the paper.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class CQuilloryDoc;
class CWnd;

// Message and document-name strings of the paper print.
constexpr UINT kPrintNoPrinterMessage = 31242;
constexpr UINT kPrintConfirmMessage = 31243;
constexpr UINT kPrintCancelledMessage = 31244;
constexpr UINT kPrintDocumentName = 31245;
constexpr UINT kPrintFailedMessage = 31246;
constexpr UINT kPrintDoneMessage = 31248;
constexpr UINT kPrintAbortedMessage = 31268;

constexpr HRESULT kPrintCancelled = 1;
constexpr int kPrintSetupPrinterCombo = 1136;
constexpr wchar_t kEpsonWord[] = L"EPSON";

// What the print job needs of the print view that runs it.
class IPaperPrintHost {
public:
    virtual ~IPaperPrintHost() = default;
    // The view: owner of the printer dialogs and parent of the progress window (may be null).
    virtual CWnd* GetPrintWindow() = 0;
    // The printer list's selection; empty when none is selected.
    virtual std::wstring GetSelectedPrinter() = 0;
    // Selects the name exactly in the printer list; FALSE when it is not there.
    virtual BOOL SelectPrinter(const wchar_t* name) = 0;
    virtual void FocusPrinterList() = 0;
    // The number in the copies edit (0 for no number).
    virtual int GetCopies() = 0;
    // The view's off-screen memory context; null lets the job make its own.
    virtual HDC GetMemoryDC() = 0;
    // The paper list, and choosing an entry of it with the sheet and previews redrawn.
    virtual int GetPaperCount() = 0;
    virtual std::wstring GetPaperName(int index) = 0;
    virtual void ChoosePaper(int index) = 0;
    // A message box of the string id (a second id is appended after a blank); returns the button.
    virtual int ShowPrintMessage(UINT type, UINT stringId, UINT secondId = 0) = 0;
};

// The standard message box of ShowPrintMessage, from the resource library's strings.
int ShowPrintMessageBox(UINT type, UINT stringId, UINT secondId = 0);

class CPaperPrintJob {
public:
    CPaperPrintJob(CQuilloryDoc* doc, IPaperPrintHost* host);
    CPaperPrintJob(const CPaperPrintJob&) = delete;
    CPaperPrintJob& operator=(const CPaperPrintJob&) = delete;
    virtual ~CPaperPrintJob() = default;

    // The whole command: settings, device context, confirmation, pages, and the outcome shown.
    // Returns the result code of the job (1 when the user cancelled).
    HRESULT PrintToPaper();
    // One page per copy on the caller's printer context, which is left as it was given.
    HRESULT PrintLabelPages(HDC printer, int copies);
    // Position (tenths of a millimetre, y up) and size (height negative) of the label on the
    // page, from the physical offsets in logical units.
    void GetLabelPlacement(POINT physical, POINT* position, SIZE* size) const;
    BOOL ApplyEpsonDefaults(const wchar_t* word);
    void SelectEpsonPaper(const wchar_t* word);
    void OnPrinterSetup();
    static HGLOBAL BuildDevNames(const wchar_t* printerName);
    static UINT_PTR CALLBACK PrinterSetupHook(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

    // The kept settings go whenever another printer is chosen.
    void DropPrinterSettings();
    const std::vector<BYTE>& GetDevMode() const { return m_devMode; }
    const std::wstring& GetDriverName() const { return m_driverName; }
    const std::wstring& GetDeviceName() const { return m_deviceName; }

protected:
    // Device capabilities of the printer; a seam for devices that lack a capability.
    virtual int GetPrinterCaps(HDC printer, int index) const { return GetDeviceCaps(printer, index); }
    // The spooler's calls on the printer context (their results as the functions give them); a
    // seam for a context that no spooler stands behind.
    enum class SpoolCall { StartDoc, StartPage, EndPage, EndDoc, AbortDoc };
    virtual int Spool(SpoolCall call, HDC printer, const DOCINFOW* info);

private:
    // Fetches the DEVMODE of the selected printer when none is kept.
    void FetchDevMode(const std::wstring& printer);
    HDC CreatePrinterDC() const;
    HRESULT PrintPages(HDC printer, int copies);
    // The pixels the label covers on the printer at its resolution (size in tenths of a
    // millimetre, height negative).
    SIZE DevicePixels(HDC printer, SIZE size) const;
    // The device pixel of a point in tenths of a millimetre from the printable area's corner.
    POINT DevicePoint(HDC printer, POINT at) const;
    // The label of one copy onto the page from the bitmap drawn for the job; FALSE when the
    // transfer failed.
    BOOL SendLabel(HDC printer, HDC memory, SIZE bitmap, BOOL stretch, POINT at, SIZE size);
    // A failed print leaves no snapshot that the caller could take for a printed one.
    void DeleteSnapshot() const;

    CQuilloryDoc* m_doc;
    IPaperPrintHost* m_host;
    std::vector<BYTE> m_devMode;
    std::wstring m_driverName;
    std::wstring m_deviceName;
};
