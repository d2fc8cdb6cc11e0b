#include "project/MediaMetadata.h"

#include "project/MediaTags.h"

#include "base/FilePaths.h"

#include <amstream.h>

#include <string>
#include <vector>

// The stand-in the runtime is given as callback. It is reference-counted for real and owns the
// event, so a status that arrives after a wait gave up, or after its owner was destroyed, lands
// in live memory.
class CReaderStatusSink final : public IWMReaderCallback {
public:
    CReaderStatusSink() : m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    HANDLE Event() const { return m_event; }
    HRESULT Result() const { return m_result; }
    LONG LastStatus() const { return InterlockedCompareExchange(const_cast<volatile LONG*>(&m_lastStatus), 0, 0); }
    void Expect()
    {
        InterlockedExchange(&m_lastStatus, -1);
        ResetEvent(m_event);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IWMStatusCallback) || id == __uuidof(IWMReaderCallback)) {
            *object = static_cast<IWMReaderCallback*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return ULONG(refs);
    }
    HRESULT STDMETHODCALLTYPE OnStatus(WMT_STATUS status, HRESULT result, WMT_ATTR_DATATYPE, BYTE*, void*) override
    {
        if (status == WMT_OPENED || status == WMT_CLOSED) {
            m_result = result;
            InterlockedExchange(&m_lastStatus, LONG(status));
            SetEvent(m_event);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnSample(DWORD, QWORD, QWORD, DWORD, INSSBuffer*, void*) override { return S_OK; }

private:
    ~CReaderStatusSink()
    {
        if (m_event)
            CloseHandle(m_event);
    }

    volatile LONG m_refs = 1;
    HANDLE m_event;
    volatile HRESULT m_result = S_OK;
    volatile LONG m_lastStatus = -1;
};

namespace {

BOOL PumpWait(HANDLE event, DWORD limitMs, const bool* alive)
{
    if (!event)
        return FALSE;
    if (limitMs == 0)
        return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    const DWORD start = GetTickCount();
    bool quit = false;
    WPARAM quitCode = 0;
    BOOL signalled = FALSE;
    for (;;) {
        if (!quit) {
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                // Dispatching WM_QUIT would lose it; the caller's loop gets it back below.
                if (message.message == WM_QUIT) {
                    quit = true;
                    quitCode = message.wParam;
                } else {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            if (alive && !*alive)
                break;
        }
        const DWORD result = WaitForSingleObject(event, 10);
        if (result == WAIT_OBJECT_0) {
            signalled = TRUE;
            break;
        }
        if (result != WAIT_TIMEOUT || GetTickCount() - start >= limitMs)
            break;
    }
    if (quit)
        PostQuitMessage(int(quitCode));
    return signalled;
}

using CreateReaderProc = HRESULT(WINAPI*)(IUnknown*, DWORD, IWMReader**);

// MinGW has no import library for the runtime. The module stays loaded: readers made by it may
// outlive any one call.
IWMReader* CreateRuntimeReader()
{
    static CreateReaderProc create = [] {
        HMODULE module = LoadLibraryW(L"wmvcore.dll");
        return module ? reinterpret_cast<CreateReaderProc>(GetProcAddress(module, "WMCreateReader")) : nullptr;
    }();
    IWMReader* reader = nullptr;
    if (!create || FAILED(create(nullptr, WMT_RIGHT_PLAYBACK, &reader)))
        return nullptr;
    return reader;
}

struct RuntimeValues {
    bool hasFormat = false;
    DWORD container = 0;
    std::wstring title, author, album, genre;
    bool hasDuration = false;
    ULONGLONG duration = 0;
    bool hasBitrate = false;
    DWORD bitrate = 0;
};

bool GetAttribute(IWMHeaderInfo* header, const wchar_t* name, WMT_ATTR_DATATYPE* type, std::vector<BYTE>& value)
{
    WORD stream = 0, length = 0;
    if (FAILED(header->GetAttributeByName(&stream, name, type, nullptr, &length)))
        return false;
    value.assign(length, 0);
    stream = 0;
    return length == 0 || SUCCEEDED(header->GetAttributeByName(&stream, name, type, value.data(), &length));
}

bool GetTextAttribute(IWMHeaderInfo* header, const wchar_t* name, std::wstring& text)
{
    WMT_ATTR_DATATYPE type = WMT_TYPE_DWORD;
    std::vector<BYTE> value;
    if (!GetAttribute(header, name, &type, value) || type != WMT_TYPE_STRING)
        return false;
    text.clear();
    for (size_t i = 0; i + 1 < value.size(); i += 2) {
        const wchar_t c = wchar_t(value[i] | (value[i + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    return true;
}

bool GetNumberAttribute(IWMHeaderInfo* header, const wchar_t* name, ULONGLONG* number)
{
    WMT_ATTR_DATATYPE type = WMT_TYPE_DWORD;
    std::vector<BYTE> value;
    if (!GetAttribute(header, name, &type, value))
        return false;
    if ((type == WMT_TYPE_DWORD || type == WMT_TYPE_BOOL) && value.size() >= 4) {
        DWORD v;
        memcpy(&v, value.data(), 4);
        *number = v;
        return true;
    }
    if (type == WMT_TYPE_QWORD && value.size() >= 8) {
        memcpy(number, value.data(), 8);
        return true;
    }
    if (type == WMT_TYPE_WORD && value.size() >= 2) {
        WORD v;
        memcpy(&v, value.data(), 2);
        *number = v;
        return true;
    }
    return false;
}

void ReadRuntimeAttributes(IWMHeaderInfo* header, RuntimeValues& values)
{
    ULONGLONG number = 0;
    if (GetNumberAttribute(header, L"WM/ContainerFormat", &number)) {
        values.hasFormat = true;
        values.container = DWORD(number);
    }
    GetTextAttribute(header, L"Title", values.title);
    GetTextAttribute(header, L"Author", values.author);
    GetTextAttribute(header, L"WM/AlbumTitle", values.album);
    GetTextAttribute(header, L"WM/Genre", values.genre);
    if (GetNumberAttribute(header, L"Duration", &number)) {
        values.hasDuration = true;
        values.duration = number;
    }
    if (GetNumberAttribute(header, L"Bitrate", &number)) {
        values.hasBitrate = true;
        values.bitrate = DWORD(number);
    }
}

bool MeasureWithDirectShow(const wchar_t* path, ULONGLONG* duration)
{
    IAMMultiMediaStream* stream = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER, IID_IAMMultiMediaStream,
                                reinterpret_cast<void**>(&stream))))
        return false;
    STREAM_TIME length = 0;
    const bool measured = SUCCEEDED(stream->Initialize(STREAMTYPE_READ, AMMSF_NOGRAPHTHREAD, nullptr)) &&
                          SUCCEEDED(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr)) &&
                          SUCCEEDED(stream->OpenFile(path, AMMSF_RUN)) && stream->GetDuration(&length) == S_OK &&
                          length > 0;
    stream->Release();
    if (measured)
        *duration = ULONGLONG(length);
    return measured;
}

// The system's part of one read: the runtime's header and, when asked for, DirectShow's length.
// It runs on a thread of its own, so that a runtime or a filter graph that never answers (broken
// files make both hang) holds up neither the window nor the caller: the caller waits a bounded
// time and then goes on without it. The job is shared by reference count, so a thread that
// finishes after its caller gave up lands in live memory.
class CSystemMediaJob {
public:
    CSystemMediaJob(const wchar_t* path, bool ownBitrate, DWORD limitMs)
        : m_path(path), m_ownBitrate(ownBitrate), m_deadline(GetTickCount() + limitMs),
          m_done(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    HANDLE Done() const { return m_done; }
    void AddRef() { InterlockedIncrement(&m_refs); }
    void Release()
    {
        if (InterlockedDecrement(&m_refs) == 0)
            delete this;
    }
    // Jobs whose threads have not ended yet.
    static LONG Running() { return InterlockedCompareExchange(&s_running, 0, 0); }
    // Starts the thread; false when it cannot run (the caller then reads without the system).
    // Reads are one at a time, so a job still running when another starts is one its caller gave
    // up on: broken files leave the system's threads blocked for good, each holding its file's
    // pipeline, so after a few of them the system is not asked again until one lets go.
    bool Start()
    {
        if (!m_done || Running() >= kMaxGivenUp)
            return false;
        AddRef();
        InterlockedIncrement(&s_running);
        HANDLE thread = CreateThread(nullptr, 0, &CSystemMediaJob::ThreadProc, this, 0, nullptr);
        if (!thread) {
            InterlockedDecrement(&s_running);
            Release();
            return false;
        }
        CloseHandle(thread);
        return true;
    }
    // Valid once Done() is signalled, or once the header was read (a close that never ends does
    // not lose the header).
    bool RuntimeRead() const { return InterlockedCompareExchange(const_cast<volatile LONG*>(&m_runtimeRead), 0, 0) != 0; }
    const RuntimeValues& Runtime() const { return m_runtime; }
    bool Measured(ULONGLONG* duration) const
    {
        if (m_measured)
            *duration = m_duration;
        return m_measured;
    }

private:
    ~CSystemMediaJob()
    {
        if (m_done)
            CloseHandle(m_done);
    }
    DWORD Remaining() const
    {
        const LONG left = LONG(m_deadline - GetTickCount());
        return left > 0 ? DWORD(left) : 0;
    }
    static DWORD WINAPI ThreadProc(void* parameter)
    {
        auto* job = static_cast<CSystemMediaJob*>(parameter);
        job->Run();
        SetEvent(job->m_done);
        InterlockedDecrement(&s_running);
        job->Release();
        return 0;
    }
    void Run()
    {
        // Free-threaded: nothing here needs a message loop, and the runtime calls back on its own
        // threads anyway.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ReadRuntime();
        if (!m_runtime.hasBitrate && !m_ownBitrate && Remaining() > 0)
            m_measured = MeasureWithDirectShow(m_path.c_str(), &m_duration);
        if (SUCCEEDED(com))
            CoUninitialize();
    }
    void ReadRuntime()
    {
        IWMReader* reader = CreateRuntimeReader();
        if (!reader)
            return;
        auto* sink = new CReaderStatusSink;
        if (sink->Event()) {
            sink->Expect();
            if (SUCCEEDED(reader->Open(m_path.c_str(), sink, nullptr))) {
                const bool opened = WaitForStatus(sink, WMT_OPENED, Remaining());
                IWMHeaderInfo* header = nullptr;
                if (opened && SUCCEEDED(sink->Result()) &&
                    SUCCEEDED(reader->QueryInterface(__uuidof(IWMHeaderInfo), reinterpret_cast<void**>(&header)))) {
                    ReadRuntimeAttributes(header, m_runtime);
                    header->Release();
                    InterlockedExchange(&m_runtimeRead, 1);
                }
                // The reader is released only after its close was reported (or the time ran out):
                // releasing an open reader leaves the runtime's threads working on it.
                sink->Expect();
                if (SUCCEEDED(reader->Close()))
                    WaitForStatus(sink, WMT_CLOSED, Remaining() + kCloseGraceMs);
            }
        }
        reader->Release();
        sink->Release();
    }
    static bool WaitForStatus(CReaderStatusSink* sink, WMT_STATUS status, DWORD limitMs)
    {
        const DWORD start = GetTickCount();
        for (;;) {
            if (sink->LastStatus() == LONG(status))
                return true;
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= limitMs)
                return false;
            WaitForSingleObject(sink->Event(), limitMs - elapsed);
        }
    }

    // A close still gets a moment when the open used the time up.
    static constexpr DWORD kCloseGraceMs = 1000;
    static constexpr LONG kMaxGivenUp = 2;
    static volatile LONG s_running;

    volatile LONG m_refs = 1;
    const std::wstring m_path;
    const bool m_ownBitrate;
    const DWORD m_deadline;
    HANDLE m_done;
    RuntimeValues m_runtime;
    volatile LONG m_runtimeRead = 0;
    bool m_measured = false;
    ULONGLONG m_duration = 0;
};

volatile LONG CSystemMediaJob::s_running = 0;

// MP3 and ASF files are read by our own reader first; one named so in which it finds no sound is
// refused, whatever the system would make of it.
bool IsOwnFormatName(const wchar_t* path)
{
    const size_t length = wcslen(path);
    for (const wchar_t* extension : {L".mp3", L".wma", L".asf"})
        if (length >= 4 && _wcsicmp(path + length - 4, extension) == 0)
            return true;
    return false;
}

// Cuts to 260 characters (not inside a surrogate pair); true when it had to cut.
bool StoreText(wchar_t* field, const std::wstring& text)
{
    size_t length = text.size();
    const bool cut = length > kMediaTextChars - 1;
    if (cut) {
        length = kMediaTextChars - 1;
        if (IS_HIGH_SURROGATE(text[length - 1]))
            --length;
    }
    text.copy(field, length);
    field[length] = L'\0';
    return cut;
}

// What the runtime gave, or else what our own reader found.
const std::wstring& Pick(const std::wstring& runtime, const std::wstring& own)
{
    return runtime.empty() ? own : runtime;
}

} // namespace

BOOL WaitWithMessagePump(HANDLE event, DWORD limitMs)
{
    return PumpWait(event, limitMs, nullptr);
}

CWMMetadataReader::CWMMetadataReader() = default;

CWMMetadataReader::~CWMMetadataReader()
{
    // A ReadFileInfo interrupted by this (from a message it dispatched) returns without touching
    // this object again; its system job finishes on its own.
    if (m_alive)
        *m_alive = false;
}

HRESULT STDMETHODCALLTYPE CWMMetadataReader::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    if (id == __uuidof(IWMReaderCallback)) {
        *object = static_cast<IWMReaderCallback*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CWMMetadataReader::AddRef()
{
    return 1;
}

ULONG STDMETHODCALLTYPE CWMMetadataReader::Release()
{
    return 1;
}

HRESULT STDMETHODCALLTYPE CWMMetadataReader::OnStatus(WMT_STATUS status, HRESULT result, WMT_ATTR_DATATYPE, BYTE*,
                                                      void*)
{
    if (status == WMT_OPENED || status == WMT_CLOSED)
        m_statusResult = result;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWMMetadataReader::OnSample(DWORD, QWORD, QWORD, DWORD, INSSBuffer*, void*)
{
    return S_OK;
}

LONG CWMMetadataReader::SystemReadsRunning()
{
    return CSystemMediaJob::Running();
}

BOOL CWMMetadataReader::ReadFileInfo(const wchar_t* path, MediaFileInfo* info, BOOL* truncated)
{
    if (truncated)
        *truncated = FALSE;
    if (!path || !info || !IsPlainFilePath(path))
        return FALSE;
    if (m_alive)
        return FALSE; // already reading (called again from a message dispatched by the wait)

    // Our own reader first: it is bounded, and it decides for the formats it knows.
    MediaTags own;
    const bool ownFound = ReadMediaTags(path, &own) != FALSE;
    if ((ownFound && !own.hasAudio) || (!ownFound && IsOwnFormatName(path)))
        return FALSE;

    bool alive = true;
    struct AliveScope {
        CWMMetadataReader* self;
        bool* alive;
        ~AliveScope()
        {
            if (*alive)
                self->m_alive = nullptr;
        }
    } aliveScope{this, &alive};
    m_alive = &alive;

    // The runtime's answers, and DirectShow's length when nobody else knows the bitrate; waited for
    // with the window kept alive, and never longer than the limit.
    RuntimeValues runtime;
    ULONGLONG measured = 0;
    bool measuredOk = false;
    auto* job = new CSystemMediaJob(path, ownFound && own.hasBitrate, kWaitLimitMs);
    if (job->Start()) {
        const DWORD start = GetTickCount();
        bool done = false;
        for (;;) {
            const DWORD elapsed = GetTickCount() - start;
            done = PumpWait(job->Done(), elapsed < kWaitLimitMs ? kWaitLimitMs - elapsed : 0, &alive) != FALSE;
            if (done || !alive || GetTickCount() - start >= kWaitLimitMs)
                break;
        }
        if (done || job->RuntimeRead())
            runtime = job->Runtime();
        if (done)
            measuredOk = job->Measured(&measured);
    }
    job->Release();
    if (!alive)
        return FALSE;
    m_statusResult = runtime.hasFormat || runtime.hasDuration ? S_OK : E_FAIL;

    // The runtime's answers first; our own reader gives what it leaves out (under Wine all but
    // the duration).
    const int container = runtime.hasFormat ? int(runtime.container) : ownFound ? own.container : kContainerUnknown;
    const int format = container == kContainerMp3 ? 1 : container == kContainerAsf ? 2 : 0;
    const bool hasDuration = runtime.hasDuration || own.hasDuration;
    const ULONGLONG duration = runtime.hasDuration ? runtime.duration : own.duration;
    const bool hasBitrate = runtime.hasBitrate || own.hasBitrate;
    info->format = format;
    if (format == 1 || format == 2) {
        const std::wstring& title = Pick(runtime.title, own.title);
        if (!title.empty()) {
            const bool cut = StoreText(info->title, title);
            if (truncated)
                *truncated = cut;
        }
        const std::wstring& author = Pick(runtime.author, own.author);
        if (!author.empty())
            StoreText(info->author, author);
        const std::wstring& album = Pick(runtime.album, own.album);
        if (!album.empty())
            StoreText(info->album, album);
        const std::wstring& genre = Pick(runtime.genre, own.genre);
        if (!genre.empty())
            StoreText(info->genre, genre);
        if (hasDuration)
            info->duration = duration;
        if (hasBitrate)
            info->bitrate = runtime.hasBitrate ? runtime.bitrate : own.bitrate;
    }
    if (hasBitrate)
        return TRUE;

    // Without a bitrate the header counts as unread: DirectShow's length, and failing that a
    // length the runtime or the tags gave.
    info->format = 0;
    if (measuredOk) {
        info->duration = measured;
        return TRUE;
    }
    if (hasDuration) {
        info->duration = duration;
        return TRUE;
    }
    return FALSE;
}
