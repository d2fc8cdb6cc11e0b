// Title, artist, album, genre, length and bitrate of a media file through the Windows Media
// Format runtime, with our own tag reader for what the runtime does not give and DirectShow
// streaming as the fallback that only measures the length.
#pragma once
#include <windows.h>
#include <wmsdkidl.h>

constexpr int kMediaTextChars = 261;

struct MediaFileInfo {
    int format = 0; // 1 MP3, 2 ASF, 0 any other (and after the fallback)
    wchar_t title[kMediaTextChars] = {};
    wchar_t author[kMediaTextChars] = {};
    wchar_t album[kMediaTextChars] = {};
    wchar_t genre[kMediaTextChars] = {};
    ULONGLONG duration = 0; // 100-nanosecond units
    DWORD bitrate = 0;
};

// Waits for the event while dispatching window messages: in steps of 10 ms one waiting message
// is handled, then the event is waited for 10 ms. TRUE when the event was signalled within
// limitMs (0 looks once). A WM_QUIT met on the way stays for the caller's message loop.
BOOL WaitWithMessagePump(HANDLE event, DWORD limitMs);

class CWMMetadataReader : public IWMReaderCallback {
public:
    // How long the system's media stack may take for one file (open, header, close and the
    // DirectShow length together); beyond it the file is read as if the system had no answer.
    // Broken files can make the runtime and the filter graph wait for ever; a user importing a
    // folder of files waits a few seconds for such a file, no more.
    static constexpr DWORD kWaitLimitMs = 4000;

    CWMMetadataReader();
    CWMMetadataReader(const CWMMetadataReader&) = delete;
    CWMMetadataReader& operator=(const CWMMetadataReader&) = delete;
    virtual ~CWMMetadataReader();

    // IWMReaderCallback. The object's life is its owner's; the runtime itself is handed a counted
    // stand-in on a thread of the read's own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE OnStatus(WMT_STATUS status, HRESULT result, WMT_ATTR_DATATYPE type, BYTE* value,
                                       void* context) override;
    HRESULT STDMETHODCALLTYPE OnSample(DWORD output, QWORD time, QWORD duration, DWORD flags, INSSBuffer* sample,
                                       void* context) override;

    // TRUE when the header was read or the length measured; the caller may preset the texts,
    // which stay when the file has none. truncated is set when the title had to be cut. Only plain
    // files are read; an MP3 or WMA file (by name or content) in which our own reader finds no
    // sound is refused. Window messages are handled while the system reads the file.
    BOOL ReadFileInfo(const wchar_t* path, MediaFileInfo* info, BOOL* truncated);

    // Reads by the system's media stack still running, given up on by their callers; while two
    // are, the system is not asked again.
    static LONG SystemReadsRunning();

private:
    HRESULT m_statusResult = S_OK; // of the last open or close
    bool* m_alive = nullptr; // set by a ReadFileInfo in progress; cleared when this object is destroyed
};
