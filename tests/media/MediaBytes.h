// Media files made as bytes by the tests: MPEG frames, ID3 tags, a minimal ASF header, WAV.
#pragma once
#include <windows.h>

#include <string>

namespace media_bytes {

inline std::string Utf8(const std::wstring& text)
{
    // WideCharToMultiByte fails on a length of 0, so empty text is answered before the call.
    if (text.empty())
        return {};
    // The first call measures, the second one fills. Passing the length explicitly keeps the
    // terminator out of the result.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// Adds neither byte order mark nor terminator; callers put them on where the format wants them.
// U+039A becomes 9A 03, or 03 9A with bigEndian.
inline std::string Utf16(const std::wstring& text, bool bigEndian = false)
{
    std::string out;
    for (wchar_t c : text) {
        const char lo = char(c & 0xFF), hi = char((c >> 8) & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Keeps the low byte of each character, so text above U+00FF comes out as something else: U+039A
// would turn into 9A.
inline std::string Latin1(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += char(c & 0xFF);
    return out;
}

inline std::string Be32(DWORD v)
{
    // The braces build the string from four separate chars, so zero bytes stay in: 3 gives 00 00
    // 00 03.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string Le16(WORD v) { return {char(v), char(v >> 8)}; }
inline std::string Le32(DWORD v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string Le64(ULONGLONG v) { return Le32(DWORD(v)) + Le32(DWORD(v >> 32)); }

// ID3 sizes of this form carry seven bits in each byte and leave the top bit clear, so they cannot
// look like an MPEG sync. 255 becomes 00 00 01 7F, and the largest value that fits is 0x0FFFFFFF.
inline std::string SyncSafe(DWORD v)
{
    return {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
}

// MPEG 1 layer III, 48 kHz, stereo: 128 kbit/s gives frames of exactly 384 bytes and 24 ms.
inline std::string Mp3Frame(int kbps = 128)
{
    int index = 0;
    // The position in this table is the bitrate index of the frame header: 128 stands at 9. A rate
    // that is not listed leaves index at 0.
    const int rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    for (int i = 1; i < 15; ++i)
        if (rates[i] == kbps)
            index = i;
    // At 48 kHz this comes to 3 bytes per kbit/s, 3 * 128 = 384, without a remainder, so no frame
    // needs the padding bit.
    std::string frame(size_t(144 * kbps * 1000 / 48000), '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    // The bitrate index fills the upper four bits, and 1 in the next two selects 48 kHz: 128
    // kbit/s gives 0x94.
    frame[2] = char((index << 4) | (1 << 2));
    frame[3] = 0;
    return frame;
}

inline std::string Mp3Frames(int count, int kbps = 128)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += Mp3Frame(kbps);
    return out;
}

// A first frame carrying a Xing (or VBRI) header with frame and byte counts.
inline std::string XingFrame(DWORD frames, DWORD bytes, bool vbri = false)
{
    std::string frame = Mp3Frame(128);
    // The two headers order their counts differently: VBRI has bytes before frames, Xing frames
    // before bytes. The Xing flags value 3 announces that both counts are present.
    std::string info = vbri ? std::string("VBRI") + std::string("\x00\x01", 2) + std::string(4, '\0') + Be32(bytes) + Be32(frames)
                            : std::string("Xing") + Be32(3) + Be32(frames) + Be32(bytes);
    // Offset 36 is the 4-byte frame header plus the 32 bytes of side information of an MPEG 1
    // stereo frame. Replacing the same number of bytes keeps the frame at 384, so the next one
    // starts where a reader expects it.
    frame.replace(36, info.size(), info);
    return frame;
}

// The "Info" header LAME writes into the first frame of a constant-rate file.
inline std::string InfoFrame(DWORD frames, DWORD bytes)
{
    std::string frame = Mp3Frame(128);
    const std::string info = std::string("Info") + Be32(3) + Be32(frames) + Be32(bytes);
    frame.replace(36, info.size(), info);
    return frame;
}

// The first four values equal the encoding byte of an ID3v2 text frame. The last two are further
// forms for TextBody, and both are written with encoding byte 1.
enum { kLatin1 = 0, kUtf16Bom = 1, kUtf16Be = 2, kUtf8 = 3, kUtf16BeBom = 4, kUtf16NoBom = 5 };

// Body of an ID3v2 text frame.
inline std::string TextBody(int encoding, const std::wstring& text)
{
    switch (encoding) {
    case kLatin1: return std::string(1, '\0') + Latin1(text) + std::string(1, '\0');
    case kUtf16Bom: return std::string("\x01\xFF\xFE", 3) + Utf16(text) + std::string(2, '\0');
    case kUtf16BeBom: return std::string("\x01\xFE\xFF", 3) + Utf16(text, true) + std::string(2, '\0');
    // Encoding 1 normally starts with a byte order mark; this form leaves it out, so the reader
    // has to settle the byte order itself.
    case kUtf16NoBom: return std::string(1, '\x01') + Utf16(text) + std::string(2, '\0');
    case kUtf16Be: return std::string(1, '\x02') + Utf16(text, true);
    default: return std::string(1, '\x03') + Utf8(text);
    }
}

// The frame header depends on the version. Version 2 takes a three-letter id, a three-byte size
// and no flags; the others take a four-letter id and two flag bytes. A body of 200 bytes has the
// size 00 00 00 C8 in version 3, but 00 00 01 48 in version 4, where it is sync-safe.
inline std::string Id3Frame(int major, const std::string& id, const std::string& body, char flags = 0)
{
    if (major == 2) {
        const DWORD n = DWORD(body.size());
        return id + char(n >> 16) + char(n >> 8) + char(n) + body;
    }
    const std::string size = major == 3 ? Be32(DWORD(body.size())) : SyncSafe(DWORD(body.size()));
    return id + size + char(0) + flags + body;
}

inline std::string Id3v2(int major, const std::string& frames, char flags = 0, size_t padding = 0)
{
    // The size covers the frames and the padding but not this ten-byte header.
    return std::string("ID3") + char(major) + char(0) + flags + SyncSafe(DWORD(frames.size() + padding)) + frames +
           std::string(padding, '\0');
}

inline std::string Unsync(const std::string& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        // A zero goes in after FF where the next byte could complete a sync or is itself zero, and
        // at the end of the data: FF FB becomes FF 00 FB, FF 41 stays. The end is tested first, so
        // i + 1 is looked at only while it exists.
        if (bytes[i] == char(0xFF) && (i + 1 == bytes.size() || (BYTE(bytes[i + 1]) & 0xE0) == 0xE0 || bytes[i + 1] == 0))
            out += '\0';
    }
    return out;
}

// Cuts longer text and fills shorter text with zeros. Text of exactly the field's size has no
// terminator.
inline std::string Field(const std::wstring& text, size_t size)
{
    std::string out = Latin1(text);
    out.resize(size, '\0');
    return out;
}

inline std::string Id3v1(const std::wstring& title, const std::wstring& artist, const std::wstring& album, int genre)
{
    // Adds up to the fixed 128 bytes of the tag: 3 + 3 * 30 + 4 + 30 + 1. It belongs at the very
    // end of a file, where readers look for it.
    return "TAG" + Field(title, 30) + Field(artist, 30) + Field(album, 30) + "2001" + Field(L"", 30) + char(genre);
}

// GUIDs as they lie in an ASF file.
inline std::string AsfGuid(DWORD d1, WORD d2, WORD d3, const char (&d4)[9])
{
    // The first three parts are stored little-endian, the last eight bytes as they stand. The
    // array type of d4 admits only literals of eight bytes plus terminator, and the explicit 8
    // keeps the zeros inside them.
    return Le32(d1) + Le16(d2) + Le16(d3) + std::string(d4, 8);
}
inline std::string AsfHeaderId() { return AsfGuid(0x75B22630, 0x668E, 0x11CF, "\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"); }
inline std::string AsfContentId() { return AsfGuid(0x75B22633, 0x668E, 0x11CF, "\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"); }
inline std::string AsfExtendedId() { return AsfGuid(0xD2D0A440, 0xE307, 0x11D2, "\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"); }
inline std::string AsfFilePropertiesId() { return AsfGuid(0x8CABDCA1, 0xA947, 0x11CF, "\x8E\xE4\x00\xC0\x0C\x20\x53\x65"); }
inline std::string AsfDataId() { return AsfGuid(0x75B22636, 0x668E, 0x11CF, "\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"); }

inline std::string AsfObject(const std::string& id, const std::string& body)
{
    // An object's size includes its own header: 16 bytes of GUID and 8 of size.
    return id + Le64(24 + body.size()) + body;
}

inline std::string AsfString(const std::wstring& text)
{
    return text.empty() ? std::string() : Utf16(text) + std::string(2, '\0');
}

inline std::string AsfContentDescription(const std::wstring& title, const std::wstring& author)
{
    const std::string t = AsfString(title), a = AsfString(author);
    // Five byte lengths come first, then the strings in the same order; the three zeros are fields
    // left empty. The lengths include the two-byte terminators that AsfString adds.
    return AsfObject(AsfContentId(), Le16(WORD(t.size())) + Le16(WORD(a.size())) + Le16(0) + Le16(0) + Le16(0) + t + a);
}

inline std::string AsfDescriptor(const std::wstring& name, const std::wstring& value)
{
    const std::string n = AsfString(name), v = AsfString(value);
    return Le16(WORD(n.size())) + n + Le16(0) + Le16(WORD(v.size())) + v;
}

// durationMs of play after a preroll of 3000 ms; maxBitrate in bits per second.
inline std::string AsfFileProperties(ULONGLONG durationMs, DWORD maxBitrate)
{
    const ULONGLONG preroll = 3000;
    // The play time is stored in units of 100 ns and includes the preroll, which itself is in
    // milliseconds. For 185000 ms the field holds 188000 * 10000, and a reader has to take 3000 ms
    // off again.
    const std::string body = std::string(16, '\x11') + Le64(0) + Le64(0) + Le64(1) +
                             Le64((durationMs + preroll) * 10000) + Le64((durationMs + preroll) * 10000) +
                             Le64(preroll) + Le32(2) + Le32(3200) + Le32(3200) + Le32(maxBitrate);
    return AsfObject(AsfFilePropertiesId(), body);
}

inline std::string AsfFile(const std::string& objects, DWORD count)
{
    // The 30 bytes are GUID 16, size 8, object count 4 and two reserved bytes. The count is not
    // derived from the objects, so the caller has to pass the matching number.
    const std::string header = AsfHeaderId() + Le64(30 + objects.size()) + Le32(count) + "\x01\x02" + objects;
    // A data object without packets: 16 + 8 + 16 + 8 + 2 = 50 bytes. The sixteen 0x11 bytes repeat
    // the file id given in AsfFileProperties.
    const std::string data = AsfDataId() + Le64(50) + std::string(16, '\x11') + Le64(0) + "\x01\x01";
    return header + data;
}

// 16-bit mono PCM at 8000 Hz.
inline std::string Wav(DWORD milliseconds)
{
    // 8000 samples of 2 bytes make 16000 bytes a second, or 16 per millisecond: 300 ms take 4800
    // bytes.
    const DWORD bytes = milliseconds * 16;
    return "RIFF" + Le32(36 + bytes) + "WAVE" + "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(8000) + Le32(16000) +
           Le16(2) + Le16(16) + "data" + Le32(bytes) + std::string(bytes, '\0');
}

inline std::wstring TestFolderPath()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs that run at the same time out of each other's folder.
    return std::wstring(temp) + L"qy_media_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
}

// A fresh folder per test program under the temporary folder; files are written into it.
inline std::wstring TestFolder()
{
    static std::wstring folder = [] {
        const std::wstring path = TestFolderPath();
        CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }();
    return folder;
}

// Removes the folder with whatever a failed test left in it.
inline void RemoveTestFolder()
{
    // Builds the path anew instead of calling TestFolder: at program end its static string may
    // already be destroyed, and a first call there would create the folder.
    const std::wstring folder = TestFolderPath();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // The search also returns . and .., on which DeleteFileW fails without stopping the loop.
        do
            DeleteFileW((folder + found.cFileName).c_str());
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

inline std::wstring WriteTestFile(const std::wstring& name, const std::string& bytes)
{
    const std::wstring path = TestFolder() + name;
    // CREATE_ALWAYS empties an existing file, so a name can be used again without old bytes
    // remaining behind the new ones.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    return path;
}

} // namespace media_bytes
