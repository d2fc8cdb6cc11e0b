/*
 * Implements the chain of COM objects that a client walks down: the manager gives a drive list,
 * the list gives drives, and a drive opens jobs that print labels or render previews. The settings
 * are read when a list is requested and then copied into each drive and job, so a changed INI file
 * shows only in lists obtained later. Error codes from the settings are returned at the matching
 * calls, which lets a chosen step fail. The burn and the preview themselves are done by RunLsBurn
 * and RenderLsPreview. Each new object starts with one reference, which passes to the caller.
 */
#include "LsObjects.h"

#include <cstdio>
#include <utility>

namespace {

// Allocates by length, so an empty text still becomes a valid zero-length BSTR and null is left to
// mean that memory ran out.
BSTR MakeText(const std::wstring& text)
{
    return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
}

// Common ending of the text getters. The string belongs to the caller, who frees it with
// SysFreeString.
HRESULT Out(BSTR* target, const std::wstring& text)
{
    if (!target)
        return E_POINTER;
    *target = MakeText(text);
    return *target ? S_OK : E_OUTOFMEMORY;
}

// One print or preview job. It works on its own copy of the drive settings, so it does not depend
// on the drive object that opened it staying alive.
class CLsJob : public CLsUnknown<ILabelBurnJob> {
public:
    explicit CLsJob(const LsSimDrive& drive) : CLsUnknown(IID_ILabelBurnJob), m_drive(drive) {}
    ~CLsJob() override
    {
        if (m_events)
            m_events->Release();
    }
    STDMETHODIMP PrintLabel(LONG, LONG labelMode, LONG, LONG quality, LONG overrideFlag, const BITMAPINFO* info,
                            LONG infoSize, const BYTE* bits, LONG bitsSize) override
    {
        // Refuses a PrintLabel that arrives while this job is still burning, for example from
        // inside an event callback.
        if (m_printing)
            return E_UNEXPECTED;
        wchar_t line[96];
        swprintf(line, 96, L"PrintLabel mode=%ld quality=%ld override=%ld", static_cast<long>(labelMode),
                 static_cast<long>(quality), static_cast<long>(overrideFlag));
        LogLsCall(m_drive, line);
        m_printing = true;
        const HRESULT hr =
            RunLsBurn(m_drive, m_events, labelMode, quality, overrideFlag, info, infoSize, bits, bitsSize);
        m_printing = false;
        return hr;
    }
    STDMETHODIMP RenderPreview(LONG, LONG, LONG, LONG, LONG, const BITMAPINFO* info, LONG infoSize, const BYTE* bits,
                               LONG bitsSize, BSTR path, LONG, SIZE* size, VARIANT_BOOL) override
    {
        LogLsCall(m_drive, L"RenderPreview");
        // The injected failure comes after the log entry, so the log shows the call even when it
        // fails.
        if (FAILED(m_drive.previewError))
            return m_drive.previewError;
        return RenderLsPreview(m_drive, info, infoSize, bits, bitsSize, path, size);
    }
    STDMETHODIMP SetCallback(ILabelBurnEvents* events) override
    {
        LogLsCall(m_drive, L"SetCallback");
        // The new sink is referenced before the old one is released. If both are the same object,
        // the other order could destroy it in between. A null argument just removes the current
        // sink.
        if (events)
            events->AddRef();
        if (m_events)
            m_events->Release();
        m_events = events;
        return S_OK;
    }
    STDMETHODIMP FinishPrint() override
    {
        LogLsCall(m_drive, L"FinishPrint");
        return S_OK;
    }
    STDMETHODIMP FinishPreview() override
    {
        LogLsCall(m_drive, L"FinishPreview");
        return S_OK;
    }

protected:
    HRESULT QueryOther(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_ILabelBurnJobOptions)) {
            LogLsCall(m_drive, L"JobOptions");
            // The setting defaults to E_NOINTERFACE, so the options are refused unless
            // OptionsError holds a success code such as 0.
            if (SUCCEEDED(m_drive.optionsError)) {
                // The options carry no methods of their own: the job stands for them.
                *object = static_cast<ILabelBurnJob*>(this);
                // The options pointer shares the job's reference count, so the job lives until
                // both pointers have been released.
                AddRef();
                return S_OK;
            }
            return m_drive.optionsError;
        }
        return E_NOINTERFACE;
    }

private:
    LsSimDrive m_drive;
    ILabelBurnEvents* m_events = nullptr;
    // True only while RunLsBurn is running.
    bool m_printing = false;
};

// One simulated drive. The media query count and the access count belong to this object, so asking
// the list for the same index again gives a drive that starts from zero.
class CLsDrive : public CLsUnknown<ILabelBurnDrive> {
public:
    explicit CLsDrive(const LsSimDrive& drive) : CLsUnknown(IID_ILabelBurnDrive), m_drive(drive) {}
    STDMETHODIMP Validate() override { return m_drive.validateError; }
    STDMETHODIMP GetInfoText1(BSTR* text) override { return Out(text, m_drive.infoText1); }
    STDMETHODIMP GetInfoText2(BSTR* text) override { return Out(text, m_drive.infoText2); }
    STDMETHODIMP GetDisplayName(BSTR* name) override { return Out(name, m_drive.displayName); }
    STDMETHODIMP GetDrivePath(BSTR* path) override { return Out(path, m_drive.path); }
    STDMETHODIMP Unused6() override { return E_NOTIMPL; }
    STDMETHODIMP Unused7() override { return E_NOTIMPL; }
    STDMETHODIMP Unused8() override { return E_NOTIMPL; }
    // The order matters: the call is logged first, then delayed, then held, and only then answered
    // with an error or data. A failing query therefore takes as long as a good one.
    STDMETHODIMP GetMediaInfo(LONG flag, LsDriveInfo* info) override
    {
        if (!info)
            return E_POINTER;
        LogLsCall(m_drive, flag == 0 ? L"GetMediaInfo 0" : L"GetMediaInfo 1");
        if (m_drive.mediaDelayMs > 0)
            Sleep(static_cast<DWORD>(m_drive.mediaDelayMs));
        // Only a query with flag 0 is a media check that can be held; other flags pass straight
        // on.
        if (flag == 0 && m_drive.holdMediaCheck)
            HoldForEvent(m_drive);
        if (FAILED(m_drive.mediaError))
            return m_drive.mediaError;
        // Only flag 0 advances the count, and only when no error was injected. With readyAfter =
        // 2, the first two checks see count 1 and 2 and report no disc; the third sees 3 > 2 and
        // reports the configured values. A nonzero flag reports them at once.
        LONG queries = flag == 0 ? InterlockedIncrement(&m_mediaQueries) : m_mediaQueries;
        const bool ready = queries > m_drive.readyAfter || flag != 0;
        *info = LsDriveInfo{};
        info->discPresent = ready ? m_drive.discPresent : 0;
        info->labelSideDown = ready ? m_drive.labelSideDown : 0;
        info->number = m_drive.number;
        // The fourth value counts the media checks made on this drive object.
        info->more[0] = queries;
        // Shows the caller how many BeginAccess calls are still open on this object.
        info->more[1] = m_access;
        return S_OK;
    }
    STDMETHODIMP OpenJob(ILabelBurnJob** job) override
    {
        if (!job)
            return E_POINTER;
        *job = nullptr;
        LogLsCall(m_drive, L"OpenJob");
        // Checked before the job is created, so the caller gets a null pointer along with the
        // error.
        if (FAILED(m_drive.openJobError))
            return m_drive.openJobError;
        *job = new CLsJob(m_drive);
        return S_OK;
    }
    STDMETHODIMP Unused11() override { return E_NOTIMPL; }
    STDMETHODIMP Unused12() override { return E_NOTIMPL; }
    STDMETHODIMP Unused13() override { return E_NOTIMPL; }
    STDMETHODIMP EndAttempt() override { return Logged(L"EndAttempt"); }
    STDMETHODIMP BeginAttempt() override { return Logged(L"BeginAttempt"); }
    STDMETHODIMP BeginPrint() override { return Logged(L"BeginPrint"); }
    STDMETHODIMP EndPrint() override { return Logged(L"EndPrint"); }
    STDMETHODIMP BeginAccess() override
    {
        LogLsCall(m_drive, L"BeginAccess");
        if (FAILED(m_drive.beginAccessError))
            return m_drive.beginAccessError;
        // Counted only after success, so a refused BeginAccess needs no EndAccess.
        InterlockedIncrement(&m_access);
        return S_OK;
    }
    STDMETHODIMP EndAccess() override
    {
        LogLsCall(m_drive, L"EndAccess");
        // An EndAccess without an open access still succeeds and leaves the count at zero.
        if (m_access > 0)
            InterlockedDecrement(&m_access);
        return S_OK;
    }

private:
    // Shared body of the bracketing calls, which leave a line in the call log and otherwise change
    // nothing.
    HRESULT Logged(const wchar_t* call)
    {
        LogLsCall(m_drive, call);
        return S_OK;
    }

    LsSimDrive m_drive;
    LONG m_mediaQueries = 0;
    LONG m_access = 0;
};

// Snapshot of the settings behind one drive list; its count and drives do not change during its
// lifetime.
class CLsDriveList : public CLsUnknown<ILabelBurnDriveList> {
public:
    explicit CLsDriveList(LsSimSettings settings) : CLsUnknown(IID_ILabelBurnDriveList), m_settings(std::move(settings)) {}
    STDMETHODIMP GetCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (FAILED(m_settings.countError))
            return m_settings.countError;
        *count = static_cast<LONG>(m_settings.drives.size());
        return S_OK;
    }
    STDMETHODIMP GetItem(LONG index, ILabelBurnDrive** drive) override
    {
        if (!drive)
            return E_POINTER;
        *drive = nullptr;
        // Valid indexes run from 0 to the count less one. An injected count error is not looked at
        // here, so items can still be fetched when GetCount fails.
        if (index < 0 || index >= static_cast<LONG>(m_settings.drives.size()))
            return E_INVALIDARG;
        *drive = new CLsDrive(m_settings.drives[index]);
        return S_OK;
    }

private:
    LsSimSettings m_settings;
};

class CLsManager : public CLsUnknown<ILabelBurnManager> {
public:
    CLsManager() : CLsUnknown(IID_ILabelBurnManager) {}
    STDMETHODIMP GetDriveList(ILabelBurnDriveList** list) override
    {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        // Read again for each list, so a client sees new settings by asking for a new list,
        // without reloading the library.
        LsSimSettings settings = LoadLsSimSettings();
        if (FAILED(settings.driveListError))
            return settings.driveListError;
        *list = new CLsDriveList(std::move(settings));
        return S_OK;
    }
    STDMETHODIMP GetUpdateCommand(BSTR* command) override
    {
        return Out(command, LoadLsSimSettings().updateCommand);
    }
};

} // namespace

HRESULT CreateLsManager(REFIID iid, void** object)
{
    // Same ownership pattern as the class factory: the creating reference is dropped at the end,
    // which deletes the manager if the requested interface was refused.
    auto* manager = new CLsManager;
    const HRESULT hr = manager->QueryInterface(iid, object);
    manager->Release();
    return hr;
}
