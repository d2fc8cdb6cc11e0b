// Our own reader of the tags of MP3 (ID3v1, ID3v2.2 to 2.4, MPEG frame headers) and ASF/WMA
// files (content description, extended content description, file properties). It answers what
// the Windows Media runtime reads from the same files where the runtime does not (Wine's gives only
// the duration), in the runtime's units.
#pragma once
#include <windows.h>

#include <string>

// The values of the runtime's "WM/ContainerFormat".
constexpr int kContainerUnknown = -1;
constexpr int kContainerMp3 = 0;
constexpr int kContainerAsf = 1;

struct MediaTags {
    int container = kContainerUnknown;
    // An MPEG frame, or an ASF header that fits into the file followed by its data object; a
    // recognised file without it is a cut or broken one.
    bool hasAudio = false;
    // Empty when the file has none.
    std::wstring title;
    std::wstring author;
    std::wstring album;
    std::wstring genre;
    bool hasDuration = false;
    ULONGLONG duration = 0; // 100-nanosecond units
    bool hasBitrate = false;
    DWORD bitrate = 0; // bits per second
};

// Where the bytes come from; every read is checked against Size().
class CTagSource {
public:
    virtual ~CTagSource() = default;
    virtual ULONGLONG Size() const = 0;
    // Reads exactly count bytes at offset; false when they do not all lie inside the source.
    virtual bool Read(ULONGLONG offset, void* buffer, size_t count) = 0;
};

// TRUE when the file is recognised as MP3 or ASF (tags then holds what was found); FALSE for a
// file that cannot be opened (only plain files are) or is neither.
BOOL ReadMediaTags(const wchar_t* path, MediaTags* tags);
BOOL ReadMediaTags(CTagSource& source, MediaTags* tags);

// The name of an ID3v1 genre number (Winamp's list up to 147); empty for any other number.
std::wstring GetId3GenreName(int number);
// A TCON text with its numeric forms ("(17)", "17", "(17)Refined", "(RX)", "(CR)") resolved.
std::wstring ResolveId3Genre(const std::wstring& text);
