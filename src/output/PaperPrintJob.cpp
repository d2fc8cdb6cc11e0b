/*
 * Prints the document's label on paper, one page per copy. PrintToPaper asks the host for the
 * printer, fetches a DEVMODE if none is kept, opens a device context, asks for confirmation and
 * hands the context to PrintLabelPages, whose result code picks the closing message.
 * OnPrinterSetup runs the system's setup dialog on the same kept settings and stores what comes
 * back. An empty m_devMode means that no settings are held, so whoever chooses another printer has
 * to drop the old ones, or the next print would still go to the previous device.
 */
#include "output/PaperPrintJob.h"

#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cwctype>
#include <memory>

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "engine/DesignSnapshot.h"
#include "framework/Wnd.h"
#include "output/PrintProgressDlg.h"
#include "engine/DiscGeometry.h"
#include "project/QuilloryDoc.h"

// On 32-bit Windows the common dialog structures are packed to one byte, which makes this one 66
// bytes long. OnPrinterSetup passes sizeof(setup) as lStructSize, and PrintDlgW refuses a size it
// does not know, so a changed packing stops the build here instead of the dialog at run time.
static_assert(sizeof(PRINTDLGW) == 66, "the print-setup structure is packed");

namespace {

// Label sizes on paper, tenths of a millimetre.
constexpr int kDiscLabelSize = 1200;
constexpr int kMiniDiscLabelSize = 800;

// Tenths of a millimetre with y up, as MM_LOMETRIC gives them, but scaled by the printer's own
// resolution: MM_LOMETRIC goes by the whole millimetres a driver reports for the page (209 for an
// A4 sheet under Wine), which puts a label at the right of a sheet 0.8 mm off its slot.
void SetTenthsOfMillimetre(HDC printer)
{
    // 254 logical units span one inch, so a unit is a tenth of a millimetre at any resolution. At
    // 600 dpi a 1200 unit disc covers 1200 * 600 / 254, about 2835 device pixels. The negative
    // viewport height turns the y axis upwards.
    SetMapMode(printer, MM_ANISOTROPIC);
    SetWindowExtEx(printer, 254, 254, nullptr);
    SetViewportExtEx(printer, GetDeviceCaps(printer, LOGPIXELSX), -GetDeviceCaps(printer, LOGPIXELSY), nullptr);
}

std::wstring UpperCase(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
    return text;
}

// Both sides are put in upper case, so "Epson Stylus" contains "EPSON". A null or empty word
// matches nothing, although find() would report an empty one at position 0.
bool ContainsWord(const std::wstring& text, const wchar_t* word)
{
    return word && *word && UpperCase(text).find(UpperCase(word)) != std::wstring::npos;
}

HWND HandleOf(CWnd* wnd)
{
    return wnd ? wnd->GetSafeHwnd() : nullptr;
}

struct PrinterTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Release(HANDLE h) { ClosePrinter(h); }
};
using CScopedPrinter = CScopedResource<HANDLE, PrinterTraits>;

// Gives an empty holder, which tests as false, when the name is empty or the spooler does not know
// the printer. Otherwise the holder closes the handle through PrinterTraits.
CScopedPrinter OpenPrinterNamed(const std::wstring& name)
{
    HANDLE printer = nullptr;
    if (name.empty() || !OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, nullptr))
        return CScopedPrinter();
    return CScopedPrinter(printer);
}

struct GlobalTraits {
    static HGLOBAL Invalid() { return nullptr; }
    static void Release(HGLOBAL h) { GlobalFree(h); }
};
using CScopedGlobal = CScopedResource<HGLOBAL, GlobalTraits>;

// Leaves *type unset and returns 0 for a code without a message, so the caller must test the
// result before it uses the type. kPrintCancelled is 1, a success code to SUCCEEDED(), which is
// why it has a case of its own.
UINT MessageForResult(HRESULT hr, UINT* type)
{
    switch (hr) {
    case S_OK:
        *type = MB_ICONINFORMATION;
        return kPrintDoneMessage;
    case kPrintCancelled:
        *type = MB_ICONINFORMATION;
        return kPrintCancelledMessage;
    case E_FAIL:
    case E_HANDLE:
    case E_OUTOFMEMORY:
        *type = MB_ICONERROR;
        return kPrintFailedMessage;
    case E_ABORT:
        *type = MB_ICONERROR;
        return kPrintAbortedMessage;
    default:
        return 0;
    }
}

} // namespace

int ShowPrintMessageBox(UINT type, UINT stringId, UINT secondId)
{
    if (!secondId)
        return MessageBoxFromId(type, stringId);
    const std::wstring text = LoadStringFromResource(stringId) + L" " + LoadStringFromResource(secondId);
    // The joined text goes in as an argument and not as the format, so a percent sign in a
    // resource string is shown as it is.
    return MessageBoxFormat(type, L"%s", {text});
}

CPaperPrintJob::CPaperPrintJob(CQuilloryDoc* doc, IPaperPrintHost* host) : m_doc(doc), m_host(host)
{
}

void CPaperPrintJob::DropPrinterSettings()
{
    m_devMode.clear();
    m_driverName.clear();
    m_deviceName.clear();
}

// Fills m_devMode with the driver's defaults and sets m_deviceName to match, or leaves no settings
// when the driver fails. The first DocumentPropertiesW call only asks for the size, because
// drivers append private data of their own length to the DEVMODE. An Epson printer gets its
// settings from ApplyEpsonDefaults instead.
void CPaperPrintJob::FetchDevMode(const std::wstring& name)
{
    CScopedPrinter printer = OpenPrinterNamed(name);
    if (!printer)
        return;
    HWND owner = HandleOf(m_host->GetPrintWindow());
    wchar_t* device = const_cast<wchar_t*>(name.c_str());
    const LONG size = DocumentPropertiesW(owner, printer, device, nullptr, nullptr, 0);
    if (size <= 0)
        return;
    m_devMode.assign(size, 0);
    m_deviceName = name;
    if (ApplyEpsonDefaults(kEpsonWord))
        return;
    // ApplyEpsonDefaults empties the buffer and the name when its own fetch fails, so both are set
    // again here. Without this the call below could be handed no memory to write to.
    m_devMode.assign(size, 0);
    m_deviceName = name;
    if (DocumentPropertiesW(owner, printer, device, reinterpret_cast<DEVMODEW*>(m_devMode.data()), nullptr,
                            DM_OUT_BUFFER) < 0)
        DropPrinterSettings();
}

HDC CPaperPrintJob::CreatePrinterDC() const
{
    const auto* mode = reinterpret_cast<const DEVMODEW*>(m_devMode.data());
    // The 9x family takes no driver name; the NT family the one the setup dialog returned, if any.
    OSVERSIONINFOW version = {sizeof(version)};
    GetVersionExW(&version);
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    const wchar_t* driver = nt && !m_driverName.empty() ? m_driverName.c_str() : nullptr;
    return CreateDCW(driver, m_deviceName.c_str(), nullptr, mode);
}

HRESULT CPaperPrintJob::PrintToPaper()
{
    if (!m_doc || !m_host)
        return E_FAIL;
    const std::wstring printer = m_host->GetSelectedPrinter();
    if (printer.empty()) {
        // This message already tells the outcome, so the method returns before the closing message
        // at its end. The other failures fall through to that one.
        m_host->ShowPrintMessage(MB_ICONERROR, kPrintNoPrinterMessage, kPrintCancelledMessage);
        return E_FAIL;
    }
    if (m_devMode.empty())
        FetchDevMode(printer);

    HRESULT hr = E_FAIL;
    // Still empty here means that the driver gave no settings. hr then keeps E_FAIL and the user
    // sees the failure message without being asked to confirm.
    if (!m_devMode.empty()) {
        HDC dc = CreatePrinterDC();
        if (dc) {
            // The context is made before the question, so the user is not asked to confirm a print
            // that cannot start. GetCopies gives 0 for an edit without a number, which is raised
            // to one page.
            if (m_host->ShowPrintMessage(MB_OKCANCEL | MB_ICONINFORMATION, kPrintConfirmMessage) == IDOK)
                hr = PrintLabelPages(dc, std::max(1, m_host->GetCopies()));
            else
                hr = kPrintCancelled;
            DeleteDC(dc);
        }
    }
    UINT type = 0;
    if (const UINT message = MessageForResult(hr, &type))
        m_host->ShowPrintMessage(type, message);
    return hr;
}

// Works in two steps: the label's place on the sheet, then the same point seen from the printable
// area. A disc slot from 500 to 12600 across and 950 to 13050 down, in hundredths, centres the
// 1200 label at left 55 and top 100. With a physical offset of (42, -42) the position becomes (13,
// -58). The size comes out as (1200, -1200), since the height runs down against an upward axis.
// Either output may be null.
void CPaperPrintJob::GetLabelPlacement(POINT physical, POINT* position, SIZE* size) const
{
    RECT slot = {};
    m_doc->m_PaperSheet.GetSlotRect(&slot, 1);
    // Hundredths to the nearest tenth, once: truncating each value, and again the centring of a
    // disc, put labels up to 0.12 mm off the measured sheet.
    auto tenths = [](double hundredths) { return RoundToInt(hundredths / 10.0); };
    int left = tenths(slot.left), top = tenths(slot.top);
    const int kind = m_doc->m_nLabelKind;
    // A disc keeps its size and is centred on its slot; covers and inlays fill their slot, as the
    // sheet preview draws them: a fixed 150 x 120 mm inlay would overhang a 151 x 118 mm slot.
    SIZE label = {tenths(slot.right) - left, top - tenths(slot.bottom)};
    if (kind == kDiscLabel || kind == kMiniDiscLabel) {
        const int side = kind == kDiscLabel ? kDiscLabelSize : kMiniDiscLabelSize;
        label = {side, -side};
        left = tenths((slot.left + slot.right - 10.0 * side) / 2);
        top = tenths((slot.top + slot.bottom - 10.0 * side) / 2);
    }
    // The physical offset is negative in logical units (y up): the printable area starts that far
    // below the paper's top edge, so a point "top" below that edge lies at -(top + offset).
    const POINT at = {left - physical.x, -(top + physical.y)};
    if (position)
        *position = at;
    if (size)
        *size = label;
}

// Draws the label into the bitmap selected in memory and transfers it to the page. With
// stretching, the whole canvas is scaled to the label's size. Without it, the bitmap already has
// one pixel for each logical unit of the label. cy is negative in both cases, so adding it moves
// down the page.
BOOL CPaperPrintJob::SendLabel(HDC printer, HDC memory, HBITMAP, SIZE bitmap, BOOL stretch, POINT at, SIZE size)
{
    CLabelLayout& layout = m_doc->m_Layout;
    const int x = at.x, y = at.y, cx = size.cx, cy = size.cy;
    if (stretch) {
        const int w = bitmap.cx, h = bitmap.cy;
        if (!layout.Draw(memory, RECT{0, 0, w, h}, TRUE, TRUE))
            return FALSE;
        if (StretchBlt(printer, x, y, cx, cy, memory, 0, 0, w, h, SRCCOPY))
            return TRUE;
        // Some drivers refuse one large transfer; the quarters go one by one.
        const int hx = cx / 2, hy = cy / 2, hw = w / 2, hh = h / 2;
        // With cy = -1200, hy is -600, so the lower quarters start 600 units below y, while their
        // source starts hh pixels further down the bitmap. The first refused quarter ends the
        // chain and fails the page.
        return StretchBlt(printer, x, y, hx, hy, memory, 0, 0, hw, hh, SRCCOPY) &&
               StretchBlt(printer, x + hx, y, hx, hy, memory, hw, 0, hw, hh, SRCCOPY) &&
               StretchBlt(printer, x, y + hy, hx, hy, memory, 0, hh, hw, hh, SRCCOPY) &&
               StretchBlt(printer, x + hx, y + hy, hx, hy, memory, hw, hh, hw, hh, SRCCOPY);
    }
    // Drawn before the axis is turned, because the layout gets a plain rectangle with y running
    // down. The mapping set below is meant for the transfer alone and goes away with the saved
    // state.
    if (!layout.Draw(memory, RECT{0, 0, cx, -cy}, TRUE, TRUE))
        return FALSE;
    // The source gets the printer's upward axis so the label arrives upright without stretching.
    CScopedSaveDC saved(memory);
    SetMapMode(memory, MM_ANISOTROPIC);
    SetWindowExtEx(memory, cx, -cy, nullptr);
    SetViewportExtEx(memory, cx, cy, nullptr);
    return BitBlt(printer, x, y, cx, cy, memory, 0, 0, SRCCOPY);
}

HRESULT CPaperPrintJob::PrintLabelPages(HDC printer, int copies)
{
    if (!printer || !m_doc)
        return E_HANDLE;
    // Checked before the context is touched or a document is started, so an unsuitable device is
    // turned away with nothing to undo. Plotters and metafile contexts report another technology.
    if (GetPrinterCaps(printer, TECHNOLOGY) != DT_RASPRINTER)
        return E_HANDLE;
    const int rasterCaps = GetPrinterCaps(printer, RASTERCAPS);
    if (!(rasterCaps & (RC_BITBLT | RC_STRETCHBLT)))
        return E_HANDLE;
    // One of the two transfers is enough to print. Stretching is preferred when both exist, as it
    // can use the full canvas instead of one pixel per tenth of a millimetre.
    const BOOL stretch = (rasterCaps & RC_STRETCHBLT) != 0;
    // Without a slot to print on there is no place for the label on the paper.
    if (m_doc->m_PaperSheet.GetCurrentSlot() < 0)
        return E_FAIL;

    // The caller's context is handed back as it came.
    CScopedSaveDC savedPrinter(printer);
    SetTenthsOfMillimetre(printer);
    SetStretchBltMode(printer, HALFTONE);
    // Windows asks for the brush origin to be set again after HALFTONE is chosen; otherwise the
    // halftone brush can be misaligned.
    SetBrushOrgEx(printer, 0, 0, nullptr);
    POINT physical = {GetPrinterCaps(printer, PHYSICALOFFSETX), GetPrinterCaps(printer, PHYSICALOFFSETY)};
    // The offsets arrive in device pixels and must be converted after the mapping is set. At 600
    // dpi, 100 pixels each way become about (42, -42), and GetLabelPlacement relies on that
    // negative y.
    DPtoLP(printer, &physical, 1);

    POINT at = {};
    SIZE size = {};
    GetLabelPlacement(physical, &at, &size);
    const int offsetX = m_doc->m_nOffsetX;
    const int offsetY = m_doc->m_nOffsetY;
    // The user's offsets are applied in the sheet's own direction. With offsets 10 and 5, a label
    // at (100, -200) goes to (110, -205) for orientation 0. On a turned sheet the two swap axes
    // and it goes to (105, -190).
    if (m_doc->m_PaperSheet.GetOrientation() == 0) {
        at.x += offsetX;
        at.y -= offsetY;
    } else {
        at.x += offsetY;
        at.y += offsetX;
    }

    const CLabelLayout& layout = m_doc->m_Layout;
    // The size for plain copying takes the label's units as pixels, 1200 by 1200 for a full disc,
    // with the height made positive for the bitmap.
    const SIZE bitmap = stretch ? SIZE{layout.GetCanvasWidth(), layout.GetCanvasHeight()} : SIZE{size.cx, -size.cy};
    CScopedBitmap dib(CreateDIB32(printer, bitmap.cx, bitmap.cy));
    if (!dib)
        return E_OUTOFMEMORY;
    CScopedMemDC ownMemory;
    // The host's context is borrowed, so the bitmap is selected into it for one page at a time and
    // taken out again. ownMemory covers a job without a host context and is freed on return.
    HDC memory = m_host ? m_host->GetMemoryDC() : nullptr;
    if (!memory) {
        ownMemory.Reset(CreateCompatibleDC(nullptr));
        memory = ownMemory.Get();
        if (!memory)
            return E_OUTOFMEMORY;
    }

    std::unique_ptr<CPrintProgressDlg> progress;
    // A single copy gets no window. For more, the unique_ptr takes the window down on each way
    // out, including the aborts below.
    if (copies > 1) {
        progress = std::make_unique<CPrintProgressDlg>(m_host ? m_host->GetPrintWindow() : nullptr);
        progress->CreateModeless();
        progress->Start(copies);
    }

    const std::wstring docName = LoadStringFromResource(kPrintDocumentName);
    DOCINFOW info = {};
    info.cbSize = 20;
    info.lpszDocName = docName.c_str();
    if (StartDocW(printer, &info) <= 0)
        return E_HANDLE;

    // The snapshot shows the design, not the copy count: one file per print, written from the
    // first page that reached the printer, and left in place whatever happens to later pages.
    bool snapshotWritten = !m_doc->m_bSnapshotRequested;
    for (int copy = 0; copy < copies; ++copy) {
        if (StartPage(printer) <= 0) {
            AbortDoc(printer);
            return E_ABORT;
        }
        if (progress)
            progress->Step();
        BOOL sent;
        {
            // The inner block ends the selection before EndPage. The snapshot has to be taken
            // inside it, while memory still holds the label that was just sent.
            CScopedSelect select(memory, dib.Get());
            sent = SendLabel(printer, memory, dib.Get(), bitmap, stretch, at, size);
            if (sent && !snapshotWritten) {
                snapshotWritten = true;
                const wchar_t* folder = m_doc->m_strCallerFolder.empty() ? nullptr : m_doc->m_strCallerFolder.c_str();
                SaveDesignSnapshot(memory, RECT{0, 0, bitmap.cx, bitmap.cy}, folder, m_doc->m_szSnapshotPath);
            }
        }
        // Once StartDoc has succeeded, a failed page must end in AbortDoc, or the spooler would be
        // left with an open document.
        if (!sent || EndPage(printer) <= 0) {
            AbortDoc(printer);
            return E_ABORT;
        }
    }
    return EndDoc(printer) > 0 ? S_OK : E_FAIL;
}

// Reads the selected printer again from the host rather than taking a name. The kept settings are
// untouched when no printer is selected, its name lacks the word, or the printer cannot be opened
// or sized. A failure while fetching drops them.
BOOL CPaperPrintJob::ApplyEpsonDefaults(const wchar_t* word)
{
    if (!m_host)
        return FALSE;
    const std::wstring name = m_host->GetSelectedPrinter();
    if (name.empty() || !ContainsWord(name, word))
        return FALSE;
    CScopedPrinter printer = OpenPrinterNamed(name);
    if (!printer)
        return FALSE;
    HWND owner = HandleOf(m_host->GetPrintWindow());
    wchar_t* device = const_cast<wchar_t*>(name.c_str());
    const LONG size = DocumentPropertiesW(owner, printer, device, nullptr, nullptr, 0);
    if (size <= 0)
        return FALSE;
    m_devMode.assign(size, 0);
    m_deviceName = name;
    auto* mode = reinterpret_cast<DEVMODEW*>(m_devMode.data());
    if (DocumentPropertiesW(owner, printer, device, mode, nullptr, DM_OUT_BUFFER) < 0) {
        // An empty buffer kept would pass for the printer's settings.
        DropPrinterSettings();
        return FALSE;
    }
    mode->dmPaperSize = DMPAPER_A4;
    mode->dmDefaultSource = DMBIN_MANUAL;
    DocumentPropertiesW(owner, printer, device, nullptr, mode, DM_IN_BUFFER);
    return TRUE;
}

// Takes the first entry of the paper list that contains the word, and only when the selected
// printer's name contains it too. With no such entry the user's choice stays and the document is
// not marked.
void CPaperPrintJob::SelectEpsonPaper(const wchar_t* word)
{
    if (!m_host || !m_doc)
        return;
    const std::wstring printer = m_host->GetSelectedPrinter();
    if (printer.empty() || !ContainsWord(printer, word))
        return;
    const int count = m_host->GetPaperCount();
    for (int i = 0; i < count; ++i) {
        if (!ContainsWord(m_host->GetPaperName(i), word))
            continue;
        m_doc->MarkModified();
        m_doc->SetEdited(TRUE);
        m_host->ChoosePaper(i);
        return;
    }
}

// Offsets in a DEVNAMES count characters from its start. The header takes 4, so for "ABC" the
// driver name is at 4, the device at 5 and the output at 9, in a block of 10 characters.
// GMEM_ZEROINIT supplies the terminators, as copy() writes none. The caller owns the block; null
// means that memory ran out.
HGLOBAL CPaperPrintJob::BuildDevNames(const wchar_t* printerName)
{
    const std::wstring device = printerName ? printerName : L"";
    const size_t header = sizeof(DEVNAMES) / sizeof(wchar_t);
    // Header, an empty driver name, the device name and an empty output name.
    const size_t chars = header + 1 + device.size() + 1 + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, chars * sizeof(wchar_t));
    if (!block)
        return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    if (!names) {
        GlobalFree(block);
        return nullptr;
    }
    auto* text = reinterpret_cast<wchar_t*>(names);
    names->wDriverOffset = WORD(header);
    names->wDeviceOffset = WORD(header + 1);
    names->wOutputOffset = WORD(header + 1 + device.size() + 1);
    names->wDefault = 0;
    device.copy(text + names->wDeviceOffset, device.size());
    GlobalUnlock(block);
    return block;
}

// On WM_INITDIALOG, lp is the PRINTDLGW given to PrintDlgW, and its lCustData is the printer name
// set by OnPrinterSetup. CB_SETCURSEL sends no change notification to the dialog, so one is sent
// by hand. Returning TRUE lets the dialog place the focus itself.
UINT_PTR CALLBACK CPaperPrintJob::PrinterSetupHook(HWND dialog, UINT message, WPARAM, LPARAM lp)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    const auto* setup = reinterpret_cast<const PRINTDLGW*>(lp);
    const auto* name = setup ? reinterpret_cast<const wchar_t*>(setup->lCustData) : nullptr;
    HWND combo = GetDlgItem(dialog, kPrintSetupPrinterCombo);
    if (combo) {
        if (name) {
            const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
            if (index != CB_ERR)
                SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
        }
        // The dialog loads a printer's settings only when told its choice changed.
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(kPrintSetupPrinterCombo, CBN_SELCHANGE), LPARAM(combo));
    }
    return TRUE;
}

void CPaperPrintJob::OnPrinterSetup()
{
    if (!m_host || !m_doc)
        return;
    const std::wstring printer = m_host->GetSelectedPrinter();
    if (printer.empty()) {
        m_host->ShowPrintMessage(MB_ICONERROR, kPrintNoPrinterMessage);
        return;
    }
    PRINTDLGW setup = {};
    setup.lStructSize = sizeof(setup);
    setup.hwndOwner = HandleOf(m_host->GetPrintWindow());
    setup.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK | PD_USEDEVMODECOPIESANDCOLLATE;
    setup.lpfnSetupHook = PrinterSetupHook;
    // Points into the local string, which outlives the modal dialog and so every call of the hook.
    setup.lCustData = LPARAM(printer.c_str());
    setup.hDevNames = BuildDevNames(printer.c_str());
    if (m_devMode.empty())
        ApplyEpsonDefaults(kEpsonWord);
    // Without kept settings hDevMode stays null and the dialog allocates its own. The dialog gets
    // a copy, so cancelling leaves m_devMode as it was.
    if (!m_devMode.empty()) {
        setup.hDevMode = GlobalAlloc(GMEM_MOVEABLE, m_devMode.size());
        if (void* copy = setup.hDevMode ? GlobalLock(setup.hDevMode) : nullptr) {
            memcpy(copy, m_devMode.data(), m_devMode.size());
            GlobalUnlock(setup.hDevMode);
        }
    }
    if (PrintDlgW(&setup)) {
        std::vector<BYTE> mode;
        if (setup.hDevMode) {
            if (const void* data = GlobalLock(setup.hDevMode)) {
                const auto* bytes = static_cast<const BYTE*>(data);
                mode.assign(bytes, bytes + GlobalSize(setup.hDevMode));
                GlobalUnlock(setup.hDevMode);
            }
        }
        // The names are copied out while the block is locked, because the pointers into it do not
        // hold after the unlock.
        std::wstring driver, device;
        if (setup.hDevNames) {
            if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(setup.hDevNames))) {
                const auto* text = reinterpret_cast<const wchar_t*>(names);
                driver = text + names->wDriverOffset;
                device = text + names->wDeviceOffset;
                GlobalUnlock(setup.hDevNames);
            }
        }
        // Selecting in the list first: a view that drops the settings on a change keeps these.
        if (!device.empty())
            m_host->SelectPrinter(device.c_str());
        if (!mode.empty())
            m_devMode = std::move(mode);
        if (!device.empty()) {
            m_driverName = driver;
            m_deviceName = device;
        }
    }
    // PrintDlgW may replace either handle, so ownership is taken from the structure after the
    // call. Earlier copies of the handles could be stale by now.
    CScopedGlobal freeMode(setup.hDevMode);
    CScopedGlobal freeNames(setup.hDevNames);
    m_host->FocusPrinterList();
    m_doc->MarkModified();
    m_doc->SetEdited(TRUE);
}
