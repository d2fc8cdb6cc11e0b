// Device, drive objects and the drive interface of the simulated driver.
#include <algorithm>
#include <cstring>

#include "ZarnObjects.h"

namespace {

// Asked of a drive object to find the simulator's own implementation behind it.
const IID IID_ZarnDriveObject = {0x9812da33, 0x2380, 0x42c7, {0xb8, 0xee, 0x2f, 0x34, 0xd4, 0x49, 0xe5, 0xf9}};

// Holds the critical section for a scope, so the many early returns below all release it. The same
// thread may enter again, which matters because the program's callbacks run while it is held.
class CZarnLock {
public:
    explicit CZarnLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CZarnLock() { LeaveCriticalSection(&m_section); }
    CZarnLock(const CZarnLock&) = delete;
    CZarnLock& operator=(const CZarnLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

// Reference counting shared by the objects; each live object keeps the library loaded.
template <typename Base>
class CZarnObject : public Base {
public:
    CZarnObject() { ++g_zarnObjects; }
    // Virtual, so that the delete in Release runs the destructor of the derived object.
    virtual ~CZarnObject() { --g_zarnObjects; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because the member is gone once the object has deleted
        // itself.
        const long refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

private:
    // Starts at one: whoever creates the object owns that reference. GetDrive therefore hands out
    // a new object without AddRef, and CreateZarnDevice releases its own.
    std::atomic<long> m_refs{1};
};

// A thin view of one drive's settings. The settings are shared, so they outlive the device for as
// long as a drive object or an attached drive interface uses them. A fail field holding a failure
// code makes its call return that code; a success code leaves the call working.
class CZarnDriveObject : public CZarnObject<ILabelFlashDriveObject> {
public:
    explicit CZarnDriveObject(std::shared_ptr<ZarnDriveSettings> drive) : m_drive(std::move(drive)) {}
    const std::shared_ptr<ZarnDriveSettings>& Drive() const { return m_drive; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // Attach reads this pointer back as a CZarnDriveObject. That relies on the single
        // inheritance chain, which gives both types the same address.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ZarnDriveObject)) {
            *object = static_cast<ILabelFlashDriveObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP GetLetter(char* letter) override
    {
        if (!letter)
            return E_POINTER;
        *letter = m_drive->letter;
        return S_OK;
    }
    STDMETHODIMP GetInfo(LabelFlashDriveInfo* info) override
    {
        if (!info)
            return E_POINTER;
        // Clearing first also supplies the terminators: copy writes none, and stopping one byte
        // short leaves the last byte of each field zero.
        memset(info, 0, sizeof(*info));
        if (FAILED(m_drive->failInfo))
            return m_drive->failInfo;
        m_drive->vendor.copy(info->vendor, sizeof(info->vendor) - 1);
        m_drive->product.copy(info->product, sizeof(info->product) - 1);
        m_drive->revision.copy(info->revision, sizeof(info->revision) - 1);
        return S_OK;
    }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP GetStatus(ULONG* status) override
    {
        if (!status)
            return E_POINTER;
        *status = 0;
        if (FAILED(m_drive->failStatus))
            return m_drive->failStatus;
        *status = m_drive->status;
        return S_OK;
    }
    STDMETHODIMP GetMediaValue(ULONG* value, LONG, LONG) override
    {
        if (!value)
            return E_POINTER;
        *value = 0;
        if (FAILED(m_drive->failMediaValue))
            return m_drive->failMediaValue;
        *value = m_drive->mediaValue;
        return S_OK;
    }
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP SetState(LONG state) override
    {
        // Written to the shared settings, so all objects opened for this drive work on the same
        // state.
        m_drive->state = state;
        return S_OK;
    }

private:
    std::shared_ptr<ZarnDriveSettings> m_drive;
};

// The drive interface and its label extension: one attached drive at a time.
class CZarnDrive : public CZarnObject<ILabelFlashLabel> {
public:
    explicit CZarnDrive(std::shared_ptr<const ZarnSettings> settings) : m_settings(std::move(settings))
    {
        InitializeCriticalSection(&m_lock);
        // Manual reset, initially unset: a cancel that arrives between two WaitProgress calls
        // stays signalled until one of them sees it.
        m_cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~CZarnDrive() override
    {
        if (m_cancel)
            CloseHandle(m_cancel);
        DeleteCriticalSection(&m_lock);
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILabelFlashDrive) ||
            IsEqualIID(iid, IID_ILabelFlashLabel)) {
            *object = static_cast<ILabelFlashLabel*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    // Selects the drive for all later calls. Attaching ends the session, forgets the last result
    // and puts radii and speed back to the drive's own, but the level and the callbacks carry
    // over.
    STDMETHODIMP Attach(ILabelFlashDriveObject* object) override
    {
        if (!object)
            return E_POINTER;
        CZarnDriveObject* own = nullptr;
        // Only this library's drive objects answer to the private identifier; another
        // implementation is refused here.
        if (FAILED(object->QueryInterface(IID_ZarnDriveObject, reinterpret_cast<void**>(&own))) || !own)
            return E_INVALIDARG;
        // The settings are copied out before the reference goes, so the caller may release the
        // drive object after attaching.
        std::shared_ptr<ZarnDriveSettings> drive = own->Drive();
        own->Release();
        CZarnLock lock(m_lock);
        if (m_printing)
            return ZARN_E_BUSY;
        if (FAILED(drive->failAttach))
            return drive->failAttach;
        m_drive = std::move(drive);
        m_session = false;
        m_inner = m_drive->innerRadius;
        m_outer = m_drive->outerRadius;
        // Needs a drive with at least one speed. The pair must match what GetSpeed returns for
        // index 0.
        m_speed = {m_drive->speeds.front(), SpeedValue(0)};
        m_hasResult = false;
        return S_OK;
    }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP BeginSession() override
    {
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        if (FAILED(m_drive->failSession))
            return m_drive->failSession;
        // A repeated call is harmless and still a success code, but lets the caller tell that the
        // session was already open.
        if (m_session)
            return S_FALSE;
        m_session = true;
        return S_OK;
    }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }

    // Checks the preconditions and prepares the job, but burns no rows; WaitProgress does that.
    // The program must have attached a drive, begun a session and set both callbacks. The order of
    // the checks decides which error is seen when several things are missing.
    STDMETHODIMP StartPrint(LONG mode, LONG, LONG) override
    {
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        if (!m_session)
            return ZARN_E_NO_SESSION;
        if (m_printing)
            return ZARN_E_BUSY;
        if (mode != kLabelFlashPrintMode)
            return E_INVALIDARG;
        // Only 0 counts as no disc here, whereas IsMediaReady asks for exactly 1.
        if (m_drive->media == 0)
            return ZARN_E_NO_DISC;
        if (FAILED(m_drive->failStart))
            return m_drive->failStart;
        if (!m_read || !m_info)
            return E_POINTER;
        // Built in a local and moved in only on success, so a rejected label leaves the previous
        // result readable.
        ZarnBurnJob job;
        // Runs the program's callbacks on the calling thread with the lock held.
        const HRESULT hr = job.Begin(m_info, m_infoContext, m_read, m_readContext);
        if (FAILED(hr))
            return hr;
        // The job takes its own copies, so changing level, speed or radii during a burn affects
        // only the next one.
        job.level = m_level;
        job.rpm = m_speed.dRpm;
        job.innerRadius = m_inner;
        job.outerRadius = m_outer;
        m_job = std::move(job);
        // Clears a cancel left from an earlier burn. This must come before m_printing is set:
        // CancelPrint tests that flag without the lock, and a cancel of this burn would otherwise
        // be wiped.
        ResetEvent(m_cancel);
        m_start = GetTickCount();
        m_fraction = 0.0f;
        m_hasResult = false;
        m_printing = true;
        return S_OK;
    }
    // Takes no lock, so it need not wait for rows being burned. It only signals; the burn ends
    // when WaitProgress next sees the event, or through EndSession or Detach.
    STDMETHODIMP CancelPrint() override
    {
        if (!m_printing)
            return S_FALSE;
        SetEvent(m_cancel);
        return S_OK;
    }
    // This call is what moves the burn on: there is no worker thread, so without it no rows are
    // burned. LF_E_PRINTING means that rows remain. S_OK means only that no burn is running any
    // more, even after a cancel or a read failure; GetPrintResult tells how it ended.
    STDMETHODIMP WaitProgress(ULONG milliseconds, ULONG* state, float* fraction) override
    {
        if (state)
            *state = 0;
        if (fraction)
            *fraction = m_fraction;
        if (!m_printing)
            return S_OK;
        const DWORD total = m_settings->burnMilliseconds;
        // Waits are cut into slices of a twentieth of the burn, at least 10 ms. With 10000 ms in
        // total, a caller asking for 60000 is back after about 500 with fresh progress.
        const DWORD step = std::max<DWORD>(10, total / 20);
        // The wait happens before the lock is taken, so other calls are not held up during it.
        const bool cancelled = WaitForSingleObject(m_cancel, std::min<DWORD>(milliseconds, step)) == WAIT_OBJECT_0;

        CZarnLock lock(m_lock);
        // EndSession or Detach may have finished the burn during the wait, and the job is then
        // already emptied.
        if (!m_printing)
            return S_OK;
        if (cancelled) {
            Finish(E_ABORT);
            return S_OK;
        }
        // Unsigned subtraction stays right when the tick count wraps around.
        const DWORD elapsed = GetTickCount() - m_start;
        const LONG side = m_job.side;
        // Rows due by the clock: side 1000, total 20000 and elapsed 5000 give 250. Elapsed time is
        // capped at the total, and a total of zero makes the whole label due at once.
        LONG target = total ? static_cast<LONG>(static_cast<double>(side) * std::min<DWORD>(elapsed, total) / total)
                            : side;
        // A failure injected at a share of the burn stops it there.
        const bool failing = FAILED(m_drive->failResult);
        // With side 1000 and failAtPercent 40 the burn stops at row 400.
        const LONG failRow = failing ? static_cast<LONG>(static_cast<double>(side) * m_drive->failAtPercent / 100)
                                     : side;
        // Asks for one row more than is done even when the clock has not earned it: with 250 rows
        // done and 250 due, the target is 251. The upper bound keeps the burn from passing the
        // failing row.
        target = std::clamp(target, std::min(m_job.rowsDone + 1, side), std::min(side, failRow));
        const HRESULT read = m_job.BurnRows(target - m_job.rowsDone);
        // Updated before the read result is looked at, so that a failed burn still reports the
        // rows it finished.
        m_fraction = side ? static_cast<float>(m_job.rowsDone) / static_cast<float>(side) : 1.0f;
        if (fraction)
            *fraction = m_fraction;
        if (FAILED(read)) {
            Finish(read);
            return S_OK;
        }
        // Tested before completion: at 100 percent failRow equals side, and the injected failure
        // has to win over S_OK.
        if (failing && m_job.rowsDone >= failRow) {
            Finish(m_drive->failResult);
            return S_OK;
        }
        if (m_job.rowsDone >= side) {
            Finish(S_OK);
            return S_OK;
        }
        // The state was zeroed at the start and is set only here, so a finished burn reports 0.
        if (state)
            *state = kLabelFlashStateBurning;
        return LF_E_PRINTING;
    }
    // The result stays readable after EndSession and Detach, until the next StartPrint or Attach
    // clears it. Before any burn has ended there is none, hence E_UNEXPECTED.
    STDMETHODIMP GetPrintResult() override
    {
        CZarnLock lock(m_lock);
        if (m_printing)
            return LF_E_PRINTING;
        return m_hasResult ? m_result : E_UNEXPECTED;
    }
    STDMETHODIMP EndSession() override
    {
        CZarnLock lock(m_lock);
        // A session cannot end under a running burn, so the burn is recorded as aborted first.
        if (m_printing)
            Finish(E_ABORT);
        const bool had = m_session;
        m_session = false;
        return had ? S_OK : S_FALSE;
    }
    STDMETHODIMP Detach() override
    {
        CZarnLock lock(m_lock);
        // Must come before the drive is dropped: Finish takes the letter for the picture's name
        // from it and keeps no picture without a drive.
        if (m_printing)
            Finish(E_ABORT);
        m_session = false;
        if (!m_drive)
            return S_FALSE;
        m_drive.reset();
        return S_OK;
    }

    STDMETHODIMP Reserved17() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved18() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved19() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved20() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved21() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved22() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved23() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved24() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved25() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved26() override { return E_NOTIMPL; }

    STDMETHODIMP GetCapability(ULONG* capability) override
    {
        if (!capability)
            return E_POINTER;
        *capability = 0;
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        if (FAILED(m_drive->failCapability))
            return m_drive->failCapability;
        *capability = m_drive->capability;
        return S_OK;
    }
    // Reports the drive's limits, not the radii chosen with SetRadii.
    STDMETHODIMP GetRadiusRange(double* inner, double* outer) override
    {
        if (!inner || !outer)
            return E_POINTER;
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        if (FAILED(m_drive->failRange))
            return m_drive->failRange;
        *inner = m_drive->innerRadius;
        *outer = m_drive->outerRadius;
        return S_OK;
    }
    STDMETHODIMP SetRadii(double inner, double outer) override
    {
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        // Written as a negated condition so that a NaN, which fails every comparison, is refused
        // too.
        if (!(inner >= m_drive->innerRadius && outer <= m_drive->outerRadius && inner < outer))
            return E_INVALIDARG;
        m_inner = inner;
        m_outer = outer;
        return S_OK;
    }
    // Needs no attached drive, and Attach does not reset the level, so it may be set at any time
    // for the next burn.
    STDMETHODIMP SetLevel(LONG level) override
    {
        if (level < 1 || level > 100)
            return E_INVALIDARG;
        m_level = level;
        return S_OK;
    }
    STDMETHODIMP GetSpeedCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        *count = static_cast<LONG>(m_drive->speeds.size());
        return S_OK;
    }
    STDMETHODIMP GetSpeed(LONG index, LabelFlashSpeed* speed) override
    {
        if (!speed)
            return E_POINTER;
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        if (FAILED(m_drive->failSpeeds))
            return m_drive->failSpeeds;
        if (index < 0 || static_cast<size_t>(index) >= m_drive->speeds.size())
            return E_INVALIDARG;
        *speed = {m_drive->speeds[index], SpeedValue(index)};
        return S_OK;
    }
    // Accepts only a pair that GetSpeed handed out. Exact comparison of doubles is enough because
    // the caller passes the values back unchanged. Index 2 carries the value 1002, so its rpm
    // together with 1001 is refused unless index 1 has that same rpm.
    STDMETHODIMP SetSpeed(LabelFlashSpeed speed) override
    {
        CZarnLock lock(m_lock);
        if (!m_drive)
            return ZARN_E_NOT_ATTACHED;
        for (size_t i = 0; i < m_drive->speeds.size(); ++i) {
            if (m_drive->speeds[i] == speed.dRpm && SpeedValue(static_cast<LONG>(i)) == speed.dValue) {
                m_speed = speed;
                return S_OK;
            }
        }
        return E_INVALIDARG;
    }
    BOOL STDMETHODCALLTYPE IsMediaReady() override
    {
        CZarnLock lock(m_lock);
        // Without an attached drive the answer is simply FALSE.
        return m_drive && m_drive->media == 1;
    }
    // A null pointer is accepted here and refused by StartPrint. The job copies function and
    // context when it begins, so both must stay usable until that burn ends, and a change during a
    // burn applies to the next one.
    STDMETHODIMP SetReadCallback(void* context, LabelFlashReadProc read) override
    {
        CZarnLock lock(m_lock);
        m_read = read;
        m_readContext = context;
        return S_OK;
    }
    // Used only while StartPrint runs, to learn the label's header size and sides.
    STDMETHODIMP SetInfoCallback(void* context, LabelFlashInfoProc info) override
    {
        CZarnLock lock(m_lock);
        m_info = info;
        m_infoContext = context;
        return S_OK;
    }

private:
    // The value handed back with a speed: the drive's own code for it.
    static double SpeedValue(LONG index) { return 1000.0 + index; }

    // Ends the burn; called with the lock held.
    void Finish(HRESULT result)
    {
        // Completion, cancel, read failure, injected failure, EndSession and Detach all end here,
        // so each burn that started gets one result and one attempt at a picture.
        m_printing = false;
        m_result = result;
        m_hasResult = true;
        if (m_drive)
            m_job.Keep(m_settings->burnFolder, m_drive->letter, result);
        // Only after Keep has used it; replacing the job frees the picture's memory and drops the
        // read callback.
        m_job = ZarnBurnJob();
    }

    std::shared_ptr<const ZarnSettings> m_settings;
    CRITICAL_SECTION m_lock;
    HANDLE m_cancel = nullptr;
    std::shared_ptr<ZarnDriveSettings> m_drive;
    bool m_session = false;
    double m_inner = 0.0;
    double m_outer = 0.0;
    // Applies until the program calls SetLevel.
    LONG m_level = 15;
    LabelFlashSpeed m_speed = {0.0, 0.0};
    LabelFlashReadProc m_read = nullptr;
    void* m_readContext = nullptr;
    LabelFlashInfoProc m_info = nullptr;
    void* m_infoContext = nullptr;
    // Atomic, as are the fraction below, because CancelPrint and the start of WaitProgress read
    // them without the lock.
    std::atomic<bool> m_printing{false};
    std::atomic<float> m_fraction{0.0f};
    DWORD m_start = 0;
    ZarnBurnJob m_job;
    HRESULT m_result = S_OK;
    bool m_hasResult = false;
};

// The entry object: lists the drives from one set of settings, opens objects for them and owns the
// single drive interface. A program takes a drive object from here and passes it to that
// interface's Attach.
class CZarnDevice : public CZarnObject<ILabelFlashDevice> {
public:
    explicit CZarnDevice(std::shared_ptr<const ZarnSettings> settings) : m_settings(std::move(settings)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILabelFlashDevice)) {
            *object = static_cast<ILabelFlashDevice*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The value is written even when the configured result is a failure.
    STDMETHODIMP Initialize(ULONG* value) override
    {
        if (!value)
            return E_POINTER;
        *value = 1;
        return m_settings->failInitialize;
    }
    STDMETHODIMP GetDriveCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (FAILED(m_settings->failCount))
            return m_settings->failCount;
        *count = static_cast<LONG>(m_settings->drives.size());
        return S_OK;
    }
    STDMETHODIMP OpenDrive(LONG index, ILabelFlashDriveObject** drive) override { return GetDrive(index, drive); }
    STDMETHODIMP GetDrive(LONG index, ILabelFlashDriveObject** drive) override
    {
        if (!drive)
            return E_POINTER;
        *drive = nullptr;
        if (index < 0 || static_cast<size_t>(index) >= m_settings->drives.size())
            return E_INVALIDARG;
        // Each call makes a new object, but all objects for one index share these settings.
        const auto& settings = m_settings->drives[index];
        if (FAILED(settings->failObject))
            return settings->failObject;
        *drive = new CZarnDriveObject(settings);
        return S_OK;
    }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP GetInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (FAILED(m_settings->failInterface))
            return m_settings->failInterface;
        // Created on first use and then shared, so attachment, session and callbacks persist
        // between calls.
        if (!m_drive)
            m_drive.reset(new CZarnDrive(m_settings));
        // Adds a reference for the caller on top of the device's own, so the interface can outlive
        // the device.
        return m_drive->QueryInterface(iid, object);
    }
private:
    // The device gives up its reference instead of deleting, since the program may still hold the
    // interface.
    struct Releaser {
        void operator()(CZarnDrive* p) const { p->Release(); }
    };
    std::shared_ptr<const ZarnSettings> m_settings;
    std::unique_ptr<CZarnDrive, Releaser> m_drive;
};

} // namespace

// The settings are read anew for each device, so a change to them takes effect with the next
// device created.
HRESULT CreateZarnDevice(REFIID iid, void** object)
{
    auto settings = std::make_shared<const ZarnSettings>(ReadZarnSettings(g_zarnModule));
    if (FAILED(settings->failDevice))
        return settings->failDevice;
    auto* device = new CZarnDevice(settings);
    const HRESULT hr = device->QueryInterface(iid, object);
    // Drops the creator's reference. After a successful query the count goes from 2 to 1 and the
    // caller owns the device; after a failed one it goes from 1 to 0 and the device is destroyed.
    device->Release();
    return hr;
}
