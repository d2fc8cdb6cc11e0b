/*
 * Loads the driver library from the program's own folder, creates its COM objects without the
 * registry and prints a label through them. After Open, EnumDrives fills two tables, one of
 * LabelFlash drives and one of all drives; a drive is then taken by SelectDrive and OpenDrive, or
 * directly by AttachDrive. LoadMediaInfo reads the speeds and radii of the disc, which the label
 * cut, the print and the preview all depend on. Print hands over no pixels itself: the library
 * fetches them through two static callbacks that get the driver object as context. Interfaces have
 * to be released before the library that implements them is unloaded.
 */
#include "output/LabelFlashDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

#include "output/LabelFlashBitmap.h"

namespace {

const IID kIID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The driver's 8-bit text widened with the ANSI code page; empty when it cannot be.
void AnsiToWide(const char* text, size_t textSize, wchar_t* out, int outSize)
{
    out[0] = L'\0';
    // The length is bounded by the field, so text that fills it without a terminator is not read
    // past its end.
    const size_t length = strnlen(text, textSize);
    if (length == 0)
        return;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), out, outSize - 1);
    out[n > 0 ? n : 0] = L'\0';
}

LabelFlashDriveRecord MakeRecord(LONG index, char letter, const LabelFlashDriveInfo& info)
{
    LabelFlashDriveRecord record = {};
    record.nDeviceIndex = index;
    record.chLetter = static_cast<wchar_t>(static_cast<short>(static_cast<signed char>(letter)));
    // The output sizes 9, 17 and 5 are the text lengths 8, 16 and 4 plus a terminator.
    AnsiToWide(info.vendor, sizeof(info.vendor), record.szVendor, 9);
    AnsiToWide(info.product, sizeof(info.product), record.szProduct, 17);
    AnsiToWide(info.revision, sizeof(info.revision), record.szRevision, 5);
    return record;
}

// Decides in CreatePreviewBitmap between MaskBlt and a sequence of plain BitBlt calls. A failed
// version query counts as a newer system.
bool IsWindows2000OrLater()
{
    OSVERSIONINFOW version = {sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&version))
        return true;
#pragma GCC diagnostic pop
    return version.dwMajorVersion >= 5;
}

} // namespace

// ---------------------------------------------------------------------------------------------

CInprocServer::CInprocServer(const wchar_t* path, HRESULT* result)
{
    m_hModule = path ? LoadLibraryW(path) : nullptr;
    if (m_hModule) {
        m_pfnGetClassObject =
            reinterpret_cast<GetClassObjectProc>(GetProcAddress(m_hModule, "DllGetClassObject"));
        m_pfnCanUnloadNow = reinterpret_cast<CanUnloadNowProc>(GetProcAddress(m_hModule, "DllCanUnloadNow"));
        // Both exports are required: one creates the objects, the other tells the destructor
        // whether the library may go. With either missing, the library is unloaded at once and the
        // handle is cleared, so CreateInstance refuses.
        if (m_pfnGetClassObject && m_pfnCanUnloadNow) {
            m_hr = S_OK;
        } else {
            FreeLibrary(m_hModule);
            m_hModule = nullptr;
            m_pfnGetClassObject = nullptr;
            m_pfnCanUnloadNow = nullptr;
        }
    }
    if (result)
        *result = m_hr;
}

// The library is unloaded only when it reports that none of its objects are in use. Otherwise it
// stays loaded, because a later call or Release on such an object would run code that is gone.
CInprocServer::~CInprocServer()
{
    if (m_hModule && SUCCEEDED(m_hr) && m_pfnCanUnloadNow() == S_OK)
        FreeLibrary(m_hModule);
}

// Does the work of CoCreateInstance without a registry entry: the library's own entry point
// supplies the class factory, which makes the object and is released again. The caller owns the
// reference returned in object.
HRESULT CInprocServer::CreateInstance(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object)
{
    if (object)
        *object = nullptr;
    if (!m_hModule || FAILED(m_hr))
        return E_FAIL;
    if (!object)
        return E_POINTER;
    IClassFactory* factory = nullptr;
    HRESULT hr = m_pfnGetClassObject(clsid, kIID_IClassFactory, reinterpret_cast<void**>(&factory));
    // The pointer is tested as well as the result, so a success code without a factory still
    // becomes E_FAIL.
    if (!factory)
        return FAILED(hr) ? hr : E_FAIL;
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return hr;
}

// ---------------------------------------------------------------------------------------------

BOOL CLabelFlashProgressSink::OnProgress(float, int)
{
    return TRUE;
}

// Print calls this once, after its wait loop, with the result of the burn. It is not called when
// Print returns early because preparing or starting failed.
void CLabelFlashProgressSink::OnDone(HRESULT)
{
}

// ---------------------------------------------------------------------------------------------

CLabelFlashDriver::CLabelFlashDriver()
{
    memset(m_labelFlashDrives, 0, sizeof(m_labelFlashDrives));
    memset(m_allDrives, 0, sizeof(m_allDrives));
    memset(m_speeds, 0, sizeof(m_speeds));
}

CLabelFlashDriver::~CLabelFlashDriver()
{
    FreeLabelBitmap();
    FreeLabelData();
    // Interfaces go before the library that implements them.
    m_pOpenedDrive.Release();
    Close();
}

// Builds the library's full path, loads it and obtains the device, drive and label interfaces in
// that order, each from the one before. If a later step fails, what was already obtained stays
// until Close or the next Open.
HRESULT CLabelFlashDriver::Open()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means that the path was cut off, so it is refused like a failure.
    if (n == 0 || n >= MAX_PATH)
        return E_FAIL;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash)
        return E_FAIL;
    // Cuts behind the last backslash and keeps it: C:\\App\\burn.exe becomes C:\\App\\.
    slash[1] = L'\0';
    if (wcslen(path) + wcslen(L"Zarn.dll") > MAX_PATH)
        return E_FAIL;
    wcscat(path, L"Zarn.dll");

    // The old interfaces and library go before the new library object is made, so that two sets
    // never mix.
    if (m_pServer)
        Close();

    HRESULT hr = E_FAIL;
    auto server = std::unique_ptr<CInprocServer>(new (std::nothrow) CInprocServer(path, &hr));
    if (!server)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    m_pServer = std::move(server);

    // The result code is not looked at; whether an interface arrived decides.
    m_pServer->CreateInstance(CLSID_LabelFlashDevice, nullptr, IID_ILabelFlashDevice, m_pDevice.ReceiveVoid());
    if (!m_pDevice)
        return E_FAIL;
    m_pDevice->GetInterface(IID_ILabelFlashDrive, m_pDrive.ReceiveVoid());
    if (!m_pDrive)
        return E_FAIL;
    // The label interface is queried from the drive interface, so both belong to the same COM
    // object.
    m_pDrive.QueryInterface(IID_ILabelFlashLabel, m_pLabel);
    if (!m_pLabel)
        return E_FAIL;
    return S_OK;
}

// Releases all interfaces first and the server last, because the server's destructor asks the
// library whether objects are still alive. The drive tables and the label bitmap are left as they
// are.
HRESULT CLabelFlashDriver::Close()
{
    m_pDrive.Release();
    m_pLabel.Release();
    // Drive objects of the library must not outlive it.
    m_pOpenedDrive.Release();
    m_nOpenedDrive = -1;
    m_pDevice.Release();
    m_pServer.reset();
    return S_OK;
}

// Lists the drives the library knows and probes each for LabelFlash ability by attaching it to the
// label interface for a moment. If drive 0 is plain, drive 1 cannot be had and drive 2 can burn
// labels, the general table holds 0 and 2 and the LabelFlash table holds 2 at position 0.
HRESULT CLabelFlashDriver::EnumDrives()
{
    if (!m_pDevice || !m_pLabel)
        return E_POINTER;
    ULONG value = 0;
    LONG count = 0;
    if (FAILED(m_pDevice->Initialize(&value)) || FAILED(m_pDevice->GetDriveCount(&count)))
        return E_FAIL;

    // The counts are reset only once the driver has answered, so a failure above keeps the
    // previous tables.
    m_nLabelFlashCount = 0;
    m_nAllDriveCount = 0;
    for (LONG index = 0; index < count && m_nLabelFlashCount < kLabelFlashMaxDrives; ++index) {
        CComPtr<ILabelFlashDriveObject> drive;
        if (FAILED(m_pDevice->GetDrive(index, drive.Receive())) || !drive)
            continue;
        char letter = 0;
        LabelFlashDriveInfo info = {};
        drive->GetLetter(&letter);
        drive->GetInfo(&info);
        // A driver's texts need not be terminated.
        info.vendor[8] = info.product[16] = info.revision[4] = '\0';
        const LabelFlashDriveRecord record = MakeRecord(index, letter, info);
        if (SUCCEEDED(m_pLabel->Attach(drive))) {
            ULONG capability = 0;
            // A drive enters the LabelFlash table only with a capability other than zero; the
            // record in the general table does not get this value.
            if (SUCCEEDED(m_pLabel->GetCapability(&capability)) && capability != 0) {
                LabelFlashDriveRecord& entry = m_labelFlashDrives[m_nLabelFlashCount++];
                entry = record;
                entry.nCapability = capability;
            }
            // Detached whatever the capability query said, so that the next drive finds the label
            // interface free.
            m_pLabel->Detach();
        }
        // The LabelFlash table never holds more than this one; further drives are still
        // looked at for LabelFlash ability.
        if (m_nAllDriveCount < kLabelFlashMaxDrives)
            m_allDrives[m_nAllDriveCount++] = record;
    }
    return S_OK;
}

// Index counts in the LabelFlash table. Its records keep the state from listing time, as
// RefreshRecord is applied to the general table only.
HRESULT CLabelFlashDriver::GetDrive(int index, LabelFlashDriveRecord* record) const
{
    if (index < 0 || index >= m_nLabelFlashCount)
        return E_INVALIDARG;
    if (!record)
        return E_POINTER;
    *record = m_labelFlashDrives[index];
    return S_OK;
}

// Updates status and media of a record in place. The caller chooses through noObject what it means
// that the drive cannot be had; in that case the record keeps its earlier values.
HRESULT CLabelFlashDriver::RefreshRecord(LabelFlashDriveRecord& record, HRESULT noObject)
{
    if (!m_pDevice)
        return E_POINTER;
    // The record's own position in the driver's list: table positions differ from it once a
    // drive was skipped while listing.
    CComPtr<ILabelFlashDriveObject> drive;
    if (FAILED(m_pDevice->GetDrive(record.nDeviceIndex, drive.Receive())) || !drive)
        return noObject;
    ULONG status = 0;
    ULONG media = 0;
    drive->GetStatus(&status);
    record.nStatus = status;
    // A failed media query is stored as 0 instead of leaving an outdated value.
    if (FAILED(drive->GetMediaValue(&media, 0, 0)))
        media = 0;
    record.nMedia = media;
    return S_OK;
}

// Index counts in the table of all drives, not in the one GetDrive uses.
HRESULT CLabelFlashDriver::QueryDrive(int index, LabelFlashDriveRecord* record)
{
    if (index < 0 || index >= m_nAllDriveCount)
        return E_INVALIDARG;
    if (!record)
        return E_POINTER;
    // S_OK is passed for a drive that cannot be had, so the caller still gets its last known
    // record. Only a missing device interface is reported as an error.
    const HRESULT hr = RefreshRecord(m_allDrives[index], S_OK);
    if (hr == E_POINTER)
        return hr;
    *record = m_allDrives[index];
    return S_OK;
}

// Unlike QueryDrive, this fails when the drive found cannot be had.
HRESULT CLabelFlashDriver::FindDriveByLetter(const wchar_t* letter, LabelFlashDriveRecord* record)
{
    if (!letter || !record)
        return E_POINTER;
    for (int i = 0; i < m_nAllDriveCount; ++i) {
        wchar_t text[2] = {m_allDrives[i].chLetter, L'\0'};
        // The whole string has to match, ignoring case: \"d\" finds drive D, but \"D:\" finds
        // nothing.
        if (_wcsicmp(text, letter) != 0)
            continue;
        const HRESULT hr = RefreshRecord(m_allDrives[i], E_FAIL);
        if (FAILED(hr))
            return hr;
        *record = m_allDrives[i];
        return S_OK;
    }
    return E_FAIL;
}

// With two LabelFlash drives, 1 selects the second, while 2 or -1 clears the selection. The return
// value is the selection now in force, so callers can see a refusal.
int CLabelFlashDriver::SelectDrive(int index)
{
    m_nCurrentDrive = (index >= -1 && index < m_nLabelFlashCount) ? index : -1;
    return m_nCurrentDrive;
}

HRESULT CLabelFlashDriver::OpenDrive()
{
    if (m_nCurrentDrive < 0 || m_nCurrentDrive >= m_nLabelFlashCount)
        return E_INVALIDARG;
    if (!m_pDevice || !m_pDrive)
        return E_POINTER;
    CComPtr<ILabelFlashDriveObject> drive;
    // The stored device index is used, not the table position, because skipped and plain drives
    // make the two differ.
    if (FAILED(m_pDevice->GetDrive(m_labelFlashDrives[m_nCurrentDrive].nDeviceIndex, drive.Receive())) || !drive)
        return E_FAIL;
    char letter = 0;
    drive->GetLetter(&letter);
    const HRESULT hr = m_pDrive->Attach(drive);
    if (FAILED(hr))
        return hr;
    // Recorded only after a successful Attach, so a failed attempt leaves the earlier opened drive
    // on record.
    m_nOpenedDrive = m_nCurrentDrive;
    m_pOpenedDrive = std::move(drive);
    return S_OK;
}

// Forgets the opened drive even when Detach fails; the selection made with SelectDrive stays.
HRESULT CLabelFlashDriver::CloseDrive()
{
    const HRESULT hr = m_pDrive ? m_pDrive->Detach() : E_POINTER;
    m_nOpenedDrive = -1;
    m_pOpenedDrive.Release();
    return hr;
}

// Takes the index in the library's own list, with no table lookup or SelectDrive before it. The
// opened position is not set here, which is why LoadMediaInfo also accepts -1.
HRESULT CLabelFlashDriver::AttachDrive(int index)
{
    if (!m_pDevice || !m_pDrive)
        return E_POINTER;
    CComPtr<ILabelFlashDriveObject> drive;
    if (FAILED(m_pDevice->OpenDrive(index, drive.Receive())) || !drive)
        return E_FAIL;
    const HRESULT hr = m_pDrive->Attach(drive);
    if (FAILED(hr))
        return hr;
    m_pOpenedDrive = std::move(drive);
    return hr;
}

HRESULT CLabelFlashDriver::DetachDrive()
{
    const HRESULT hr = m_pDrive ? m_pDrive->Detach() : E_POINTER;
    m_pOpenedDrive.Release();
    return hr;
}

// This call, EndSession and CancelPrint go straight to the drive interface and need a successful
// Open.
HRESULT CLabelFlashDriver::BeginSession()
{
    return m_pDrive ? m_pDrive->BeginSession() : E_POINTER;
}

HRESULT CLabelFlashDriver::EndSession()
{
    return m_pDrive ? m_pDrive->EndSession() : E_POINTER;
}

HRESULT CLabelFlashDriver::CancelPrint()
{
    return m_pDrive ? m_pDrive->CancelPrint() : E_POINTER;
}

// Goes to the drive object itself, so OpenDrive or AttachDrive must have succeeded before.
HRESULT CLabelFlashDriver::SetDriveState(LONG value)
{
    return m_pOpenedDrive ? m_pOpenedDrive->SetState(value) : E_POINTER;
}

// FALSE can also mean that the library is not open, not just that no suitable disc is ready.
BOOL CLabelFlashDriver::CheckMedia()
{
    return m_pLabel ? m_pLabel->IsMediaReady() : FALSE;
}

// Reads what the disc offers and resets the user's choices to it: the first speed and the full
// radius range. Call it again after changing the disc, or SetRadii will clamp to the limits of the
// old one.
HRESULT CLabelFlashDriver::LoadMediaInfo()
{
    if (m_nOpenedDrive < -1 || m_nOpenedDrive >= m_nLabelFlashCount)
        return E_FAIL;
    if (!m_pOpenedDrive || !m_pLabel)
        return E_POINTER;

    // Cleared before reading, so a failure on the way leaves a speed count of 0 and GetSpeed
    // refuses each index.
    memset(m_speeds, 0, sizeof(m_speeds));
    m_nSpeedCount = 0;
    LONG count = 0;
    HRESULT hr = m_pLabel->GetSpeedCount(&count);
    if (FAILED(hr))
        return hr;
    // The count comes from the library and is limited to the table; a negative one becomes 0.
    const int kept = std::clamp<LONG>(count, 0, kLabelFlashMaxSpeeds);
    for (int i = 0; i < kept; ++i) {
        hr = m_pLabel->GetSpeed(i, &m_speeds[i]);
        if (FAILED(hr))
            return hr;
    }
    m_nSpeedCount = kept;
    m_nSelectedSpeed = 0;
    m_bMediaInfo = 1;

    double inner = 0.0;
    double outer = 0.0;
    hr = m_pLabel->GetRadiusRange(&inner, &outer);
    // At this point the speeds are already valid, and the radii keep their earlier values.
    if (FAILED(hr))
        return hr;
    m_dSmallestInner = m_dInnerRadius = inner;
    m_dLargestOuter = m_dOuterRadius = outer;
    return S_OK;
}

HRESULT CLabelFlashDriver::GetSpeed(int index, LabelFlashSpeed* speed) const
{
    if (index < 0 || index >= m_nSpeedCount || index >= kLabelFlashMaxSpeeds)
        return E_INVALIDARG;
    if (!speed)
        return E_POINTER;
    *speed = m_speeds[index];
    return S_OK;
}

HRESULT CLabelFlashDriver::SelectSpeed(int index)
{
    if (index < 0 || index >= m_nSpeedCount || index >= kLabelFlashMaxSpeeds)
        return E_INVALIDARG;
    m_nSelectedSpeed = index;
    return S_OK;
}

HRESULT CLabelFlashDriver::GetRadii(double* inner, double* outer) const
{
    if (inner)
        *inner = m_dInnerRadius;
    if (outer)
        *outer = m_dOuterRadius;
    return S_OK;
}

// Zero stands for the limit of the disc, and values beyond a limit are pulled back to it. With a
// range of 24 to 58, the pair 20 and 0 becomes 24 and 58.
HRESULT CLabelFlashDriver::SetRadii(double inner, double outer)
{
    if (inner == 0.0 || inner < m_dSmallestInner)
        inner = m_dSmallestInner;
    if (outer == 0.0 || outer > m_dLargestOuter)
        outer = m_dLargestOuter;
    // Written as a negation so that a NaN is refused too. The stored radii stay unchanged in that
    // case.
    if (!(inner < outer))
        return E_INVALIDARG;
    m_dInnerRadius = inner;
    m_dOuterRadius = outer;
    return S_OK;
}

HRESULT CLabelFlashDriver::GetRadiusRange(double* smallestInner, double* largestOuter) const
{
    if (smallestInner)
        *smallestInner = m_dSmallestInner;
    if (largestOuter)
        *largestOuter = m_dLargestOuter;
    return S_OK;
}

HRESULT CLabelFlashDriver::SetLabelBitmap(HDC dc, HBITMAP* bitmap)
{
    if (!m_pLabelBitmap) {
        m_pLabelBitmap.reset(new (std::nothrow) CLabelFlashBitmap);
        if (!m_pLabelBitmap)
            return E_OUTOFMEMORY;
    }
    // The packed data goes along with the old label. PrepareLabelData compares only the outer
    // radius, so data left behind would be printed in place of the new label.
    if (m_pLabelBitmap->IsAllocated()) {
        FreeLabelData();
        m_pLabelBitmap->Free();
    }
    if (!bitmap || !m_pLabelBitmap->ConvertFromDdb(dc, *bitmap))
        return E_FAIL;
    *bitmap = nullptr;
    return S_OK;
}

HRESULT CLabelFlashDriver::FreeLabelBitmap()
{
    if (m_pLabelBitmap) {
        FreeLabelData();
        m_pLabelBitmap.reset();
    }
    return S_OK;
}

// Cuts the centred square that the outer radius needs out of the label and keeps it as a locked
// packed DIB for the callbacks. S_FALSE means that the data for this radius is already there,
// which Print accepts as success.
HRESULT CLabelFlashDriver::PrepareLabelData()
{
    if (!m_pLabelBitmap || !m_pLabelBitmap->IsAllocated())
        return E_POINTER;
    if (m_pLabelData) {
        if (m_dDataOuterRadius == m_dOuterRadius)
            return S_FALSE;
        FreeLabelData();
    }
    const int width = m_pLabelBitmap->Width();
    // The label's width stands for the largest diameter. At 1000 pixels, with radius 45 of at most
    // 60, the diameter is 750, the margin 125 and the cut covers pixels 125 to 874.
    const double diameter = width * m_dOuterRadius / m_dLargestOuter;
    const int margin = static_cast<int>((width - diameter) * 0.5);
    const int side = static_cast<int>(diameter);

    CLabelFlashBitmap cut;
    // The margin is used for both directions, so the label is expected to be square; a cut that
    // does not fit inside it fails here.
    if (!m_pLabelBitmap->CopyRect(margin, margin, side, side, cut))
        return E_FAIL;
    HGLOBAL memory = cut.ToPackedDib();
    if (!memory)
        return E_OUTOFMEMORY;
    // The block stays locked until FreeLabelData, because ReadLabelData copies through this
    // pointer while printing.
    BYTE* data = static_cast<BYTE*>(GlobalLock(memory));
    if (!data) {
        GlobalFree(memory);
        return E_OUTOFMEMORY;
    }
    m_hLabelData = memory;
    m_pLabelData = data;
    m_nLabelDataSize = GlobalSize(memory);
    m_dDataOuterRadius = m_dOuterRadius;
    // A BITMAPINFOHEADER starts with its size, width and height, so these are the first three
    // values; a 750-pixel cut gives 40, 750 and 750.
    const DWORD* header = reinterpret_cast<const DWORD*>(data);
    m_dwHeaderSize = header[0];
    m_nDataWidth = static_cast<LONG>(header[1]);
    m_nDataHeight = static_cast<LONG>(header[2]);
    return S_OK;
}

// Clears the recorded values together with the memory, so that PrepareLabelData builds the data
// again. Repeated calls do nothing more.
HRESULT CLabelFlashDriver::FreeLabelData()
{
    m_dDataOuterRadius = 0.0;
    m_pLabelData = nullptr;
    m_nLabelDataSize = 0;
    m_dwHeaderSize = 0;
    m_nDataWidth = m_nDataHeight = 0;
    if (m_hLabelData) {
        GlobalUnlock(m_hLabelData);
        GlobalFree(m_hLabelData);
        m_hLabelData = nullptr;
    }
    return S_OK;
}

// The library calls this with the context that Print registered, to fetch the packed DIB piece by
// piece.
HRESULT WINAPI CLabelFlashDriver::ReadLabelData(void* context, ULONG offset, void* destination, ULONG count,
                                                ULONG* written)
{
    if (written)
        *written = 0;
    auto* self = static_cast<CLabelFlashDriver*>(context);
    if (!self || !self->m_pLabelData || (!destination && count))
        return E_POINTER;
    // The driver is outside the program: it never reads past the data.
    if (offset > self->m_nLabelDataSize || (count && offset == self->m_nLabelDataSize))
        return E_INVALIDARG;
    // The last piece may be shorter than asked: 200 bytes from offset 900 of 1000 give 100, and
    // written tells the caller so. Starting exactly at the end is an error unless count is 0.
    const ULONG copied = static_cast<ULONG>(std::min<SIZE_T>(count, self->m_nLabelDataSize - offset));
    memcpy(destination, self->m_pLabelData + offset, copied);
    if (written)
        *written = copied;
    return S_OK;
}

// Reports the values taken from the packed DIB, so they describe the cut square and not the whole
// label.
HRESULT WINAPI CLabelFlashDriver::GetLabelInfo(void* context, ULONG* headerSize, LONG* width, LONG* height)
{
    auto* self = static_cast<CLabelFlashDriver*>(context);
    if (!self)
        return E_POINTER;
    if (headerSize)
        *headerSize = self->m_dwHeaderSize;
    if (width)
        *width = self->m_nDataWidth;
    if (height)
        *height = self->m_nDataHeight;
    return S_OK;
}

// Blocks the calling thread until the burn has ended. S_OK only says that the burn was started and
// waited for; whether it succeeded reaches the caller through OnDone alone.
HRESULT CLabelFlashDriver::Print(CLabelFlashProgressSink* sink)
{
    if (!m_pLabel || !m_pDrive)
        return E_POINTER;
    HRESULT hr = PrepareLabelData();
    if (FAILED(hr))
        return hr;

    // The library receives a plain pointer to this object, so the object and its label data have
    // to live until the burn is over.
    m_pLabel->SetReadCallback(this, &CLabelFlashDriver::ReadLabelData);
    m_pLabel->SetInfoCallback(this, &CLabelFlashDriver::GetLabelInfo);
    m_pLabel->SetLevel(m_nLevel);
    // The clamp keeps the table access in range whatever the selection holds.
    LabelFlashSpeed speed = m_speeds[std::clamp(m_nSelectedSpeed, 0, kLabelFlashMaxSpeeds - 1)];
    m_pLabel->SetSpeed(speed);
    m_pLabel->SetRadii(m_dInnerRadius, m_dOuterRadius);

    hr = m_pDrive->StartPrint(kLabelFlashPrintMode, m_bMediaInfo, 0);
    if (FAILED(hr))
        return hr;
    for (;;) {
        ULONG state = 0;
        float fraction = 0.0f;
        // Any result other than LF_E_PRINTING ends the loop, errors included; the outcome is then
        // asked for separately below.
        if (m_pDrive->WaitProgress(300, &state, &fraction) != LF_E_PRINTING)
            break;
        // The fraction becomes a percentage, 0.25 being reported as 25.
        if (sink)
            sink->OnProgress(fraction * 100.0f, static_cast<int>(state));
    }
    const HRESULT result = m_pDrive->GetPrintResult();
    if (sink)
        sink->OnDone(result);
    return S_OK;
}

// Shows how the burnt disc will look: the label in grey at the chosen level on the printable ring,
// and a bare disc around and inside it. The radii come from LoadMediaInfo and SetRadii, and the
// ring is scaled by the width, so width and height should be equal.
HRESULT CLabelFlashDriver::CreatePreviewBitmap(HDC dc, HBITMAP* bitmap, int width, int height)
{
    if (!bitmap)
        return E_POINTER;
    *bitmap = nullptr;
    if (!m_pLabelBitmap || !m_pLabelBitmap->IsAllocated())
        return E_POINTER;

    CLabelFlashBitmap preview;
    if (!preview.Create(width, height))
        return E_OUTOFMEMORY;
    m_pLabelBitmap->ResampleInto(preview);
    // Grey comes first, so the darkness acts on the brightness the burn will show. Level 50 gives
    // the amount -500, which lifts a grey of 55 to 155.
    preview.Greyscale(299, 587, 114);
    // The level is the burn's darkness: 100 burns the label as it is, lower levels lighter.
    preview.AdjustDarkness(static_cast<int>(m_nLevel * 0.01 * 1000 - 1000));

    CScopedBitmap result(preview.ToDdb(dc));
    if (!result)
        return E_FAIL;
    preview.Free();

    CScopedWindowDC screen(nullptr);
    HDC reference = dc ? dc : screen.Get();
    CScopedMemDC target(CreateCompatibleDC(reference));
    CScopedMemDC disc(CreateCompatibleDC(reference));
    CScopedMemDC maskDC(CreateCompatibleDC(reference));
    // Made from the reference context, since a bitmap compatible with the fresh memory context
    // would be monochrome.
    CScopedBitmap discBitmap(CreateCompatibleBitmap(reference, width, height));
    CScopedBitmap mask(CreateBitmap(width, height, 1, 1, nullptr));
    // If a GDI object is missing, the drawing is skipped and the plain grey label is still
    // returned.
    if (target && disc && maskDC && discBitmap && mask) {
        // These selections end with the block, so the result is out of its context again before it
        // is handed to the caller.
        CScopedSelect selTarget(target, result);
        CScopedSelect selDisc(disc, discBitmap);
        CScopedSelect selMask(maskDC, mask);

        // The picture of a bare disc shown outside the printable ring.
        const RECT all = {0, 0, width, height};
        FillRect(disc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        {
            CScopedPen pen(CreatePen(PS_SOLID, 1, RGB(0xB4, 0xB4, 0xB4)));
            CScopedBrush brush(CreateSolidBrush(RGB(0xB4, 0xB4, 0xB4)));
            CScopedSelect selPen(disc, pen);
            CScopedSelect selBrush(disc, brush);
            Ellipse(disc, 0, 0, width, height);
        }
        {
            CScopedSelect selPen(disc, GetStockObject(WHITE_PEN));
            CScopedSelect selBrush(disc, GetStockObject(WHITE_BRUSH));
            // The white centre is a third of the width: at 300 pixels it spans 100 to 200.
            const int third = width / 3;
            const int left = (width - third) / 2;
            const int top = (height - third) / 2;
            Ellipse(disc, left, top, left + third, top + third);
        }

        // Mask: 1 (white) outside the ring, 0 (black) on it.
        FillRect(maskDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // Rounds outwards, so that no edge pixel of the ring is lost: a diameter of 155 in 200
        // pixels spans 22 to 178.
        auto ringBox = [&](double diameter, RECT& box) {
            box.left = static_cast<LONG>(std::floor((width - diameter) / 2.0));
            box.top = static_cast<LONG>(std::floor((height - diameter) / 2.0));
            box.right = static_cast<LONG>(std::ceil((width + diameter) / 2.0));
            box.bottom = static_cast<LONG>(std::ceil((height + diameter) / 2.0));
        };
        RECT outerBox, innerBox;
        // With radius 45 of at most 60 and a width of 200, the diameter is 150 and the box spans
        // 25 to 175.
        ringBox(width * m_dOuterRadius / m_dLargestOuter, outerBox);
        ringBox(width * m_dInnerRadius / m_dLargestOuter, innerBox);
        {
            CScopedSelect selPen(maskDC, GetStockObject(BLACK_PEN));
            CScopedSelect selBrush(maskDC, GetStockObject(BLACK_BRUSH));
            Ellipse(maskDC, outerBox.left, outerBox.top, outerBox.right, outerBox.bottom);
        }
        {
            // Drawn after the black disc, because this white one has to cut the hole out of it.
            CScopedSelect selPen(maskDC, GetStockObject(WHITE_PEN));
            CScopedSelect selBrush(maskDC, GetStockObject(WHITE_BRUSH));
            Ellipse(maskDC, innerBox.left, innerBox.top, innerBox.right, innerBox.bottom);
        }

        if (IsWindows2000OrLater()) {
            // Mask 1: the disc picture; mask 0: the label stays.
            MaskBlt(target, 0, 0, width, height, disc, 0, 0, mask, 0, 0, 0xAACC0020);
        } else {
            // When a monochrome bitmap is copied to a colour one, its 0 bits take the text colour
            // and its 1 bits the background colour. Black and white make the mask work as a plain
            // AND mask.
            SetTextColor(target, RGB(0, 0, 0));
            SetBkColor(target, RGB(255, 255, 255));
            SetTextColor(disc, RGB(0, 0, 0));
            SetBkColor(disc, RGB(255, 255, 255));
            // Blackens the disc picture on the ring, so that the final OR adds only the parts
            // outside it to the target.
            BitBlt(disc, 0, 0, width, height, maskDC, 0, 0, SRCAND);
            BitBlt(target, 0, 0, width, height, maskDC, 0, 0, 0x220326);
            BitBlt(target, 0, 0, width, height, disc, 0, 0, SRCPAINT);
        }
    }
    *bitmap = result.Detach();
    // The caller owns the bitmap and deletes it with DeleteObject.
    return *bitmap ? S_OK : E_FAIL;
}
