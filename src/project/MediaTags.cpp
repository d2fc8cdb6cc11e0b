/*
 * Recognises ASF and MP3 content by its bytes and collects title, author, album, genre, duration
 * and bitrate from it. The path overload of ReadMediaTags opens the file and wraps the handle in a
 * CFileSource; the source overload tries ParseAsf first and ParseMp3 after it. The parsers see
 * only a CTagSource, so the ID3 frame reader works the same on a file and on a tag decoded into
 * memory. Both fill a local MediaTags and copy it to the caller's only when the format was
 * recognised. Offsets are unsigned 64-bit values, so the code compares before it subtracts and
 * every parser relies on a position that does not exceed its end.
 */
#include "project/MediaTags.h"

#include "base/FilePaths.h"

#include <cstring>
#include <vector>

namespace {

// A text frame longer than this is read only this far: the fields keep 260 characters anyway.
constexpr size_t kMaxTextFrameBytes = 64 * 1024;
// An unsynchronised ID3v2.2/2.3 tag has to be decoded whole; beyond this the rest is not read.
constexpr size_t kMaxUnsyncTagBytes = 16 * 1024 * 1024;
// How far after the tags the first MPEG frame is looked for.
constexpr size_t kFrameSearchBytes = 128 * 1024;
// How far after a frame that claims too much the next ID3 frame is looked for.
constexpr size_t kFrameResyncBytes = 64 * 1024;

// Reads from an open file handle that it does not own: whoever opened the file closes it, after
// the last read. The size is taken once in the constructor and limits all later reads.
class CFileSource : public CTagSource {
public:
    explicit CFileSource(HANDLE file) : m_file(file)
    {
        // When the size cannot be had, m_size stays 0, so the source looks empty and the parsers
        // find nothing.
        LARGE_INTEGER size = {};
        if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
            m_size = static_cast<ULONGLONG>(size.QuadPart);
    }
    ULONGLONG Size() const override { return m_size; }
    bool Read(ULONGLONG offset, void* buffer, size_t count) override
    {
        // Written as a subtraction because offset + count could wrap for an offset taken from a
        // damaged file. The first test makes the subtraction valid, and it also keeps the cast to
        // the signed LONGLONG below in range.
        if (offset > m_size || count > m_size - offset)
            return false;
        LARGE_INTEGER pos;
        pos.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(m_file, pos, nullptr, FILE_BEGIN))
            return false;
        BYTE* out = static_cast<BYTE*>(buffer);
        while (count > 0) {
            // ReadFile takes a 32-bit count, so a larger request is split into pieces of at most 1
            // MB.
            DWORD chunk = count > 0x100000 ? 0x100000 : static_cast<DWORD>(count);
            DWORD got = 0;
            // A read may deliver fewer bytes than asked and the loop then goes on. Zero bytes
            // means the end of the file came earlier than m_size said; without this test the loop
            // would never finish. The buffer may be partly filled when false is returned.
            if (!ReadFile(m_file, out, chunk, &got, nullptr) || got == 0)
                return false;
            out += got;
            count -= got;
        }
        return true;
    }

private:
    HANDLE m_file;
    ULONGLONG m_size = 0;
};

// Serves an ID3v2.2 or 2.3 tag whose unsynchronisation has been undone. It owns the bytes, and its
// offset 0 is the first byte after the 10-byte tag header, not the start of the file.
class CMemorySource : public CTagSource {
public:
    explicit CMemorySource(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
    ULONGLONG Size() const override { return m_bytes.size(); }
    bool Read(ULONGLONG offset, void* buffer, size_t count) override
    {
        if (offset > m_bytes.size() || count > m_bytes.size() - offset)
            return false;
        // The data pointer of an empty vector may be null, and memcpy must not be given a null
        // pointer even for zero bytes.
        if (count)
            memcpy(buffer, m_bytes.data() + offset, count);
        return true;
    }

private:
    std::vector<BYTE> m_bytes;
};

// Reads up to count bytes at offset, as many as the source holds.
bool ReadClipped(CTagSource& source, ULONGLONG offset, size_t count, std::vector<BYTE>& out)
{
    out.clear();
    const ULONGLONG size = source.Size();
    // At or past the end there is nothing to clip, so only a request for zero bytes succeeds; out
    // is empty either way.
    if (offset >= size)
        return count == 0;
    if (count > size - offset)
        count = static_cast<size_t>(size - offset);
    out.resize(count);
    // If the read fails, out keeps its full size and is not emptied, so the return value and not
    // the size tells whether the bytes are real.
    return count == 0 || source.Read(offset, out.data(), count);
}

// ID3 sizes and the Xing and VBRI fields are big-endian, ASF fields little-endian. Putting the
// values together byte by byte works at any alignment, which matters because the fields lie at
// arbitrary offsets in the buffers.
DWORD BigEndian32(const BYTE* p) { return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | p[3]; }
WORD Little16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
DWORD Little32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
ULONGLONG Little64(const BYTE* p) { return ULONGLONG(Little32(p)) | (ULONGLONG(Little32(p + 4)) << 32); }

// Reads a sync-safe number: four bytes of 7 bits each with the top bit clear. 00 00 02 01 gives 2
// * 128 + 1 = 257. When a top bit is set it returns false and leaves *value alone, which
// Id3FrameSize uses to fall back to a plain size.
bool SyncSafe32(const BYTE* p, DWORD* value)
{
    if ((p[0] | p[1] | p[2] | p[3]) & 0x80)
        return false;
    *value = (DWORD(p[0]) << 21) | (DWORD(p[1]) << 14) | (DWORD(p[2]) << 7) | p[3];
    return true;
}

// Undoes ID3 unsynchronisation: every 0xFF 0x00 pair loses its 0x00.
void RemoveUnsync(std::vector<BYTE>& bytes)
{
    // Works in place, since the write index never overtakes the read index. Only the one zero
    // directly after an 0xFF is dropped, so FF 00 00 becomes FF 00 and a zero that belongs to the
    // data survives.
    size_t out = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[out++] = bytes[i];
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00)
            ++i;
    }
    bytes.resize(out);
}

// Each Latin-1 byte equals its Unicode code point, so widening is the whole conversion. It stops
// at the first zero byte or after n bytes, which suits both terminated text and full fixed-width
// fields.
std::wstring Latin1ToWide(const BYTE* p, size_t n)
{
    std::wstring text;
    for (size_t i = 0; i < n && p[i]; ++i)
        text += static_cast<wchar_t>(p[i]);
    return text;
}

// Stops at the first zero character, so a list of values separated by zeros gives its first one.
// An odd last byte is ignored. Surrogate pairs pass through unchanged because wchar_t is UTF-16 on
// Windows.
std::wstring Utf16ToWide(const BYTE* p, size_t n, bool bigEndian)
{
    std::wstring text;
    for (size_t i = 0; i + 1 < n; i += 2) {
        const wchar_t c = bigEndian ? wchar_t((p[i] << 8) | p[i + 1]) : wchar_t(p[i] | (p[i + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

std::wstring Utf8ToWide(const BYTE* p, size_t n)
{
    size_t len = 0;
    while (len < n && p[len])
        ++len;
    // MultiByteToWideChar takes the length as an int and reports an error for a length of zero, so
    // both cases are settled before the first call, which only asks for the number of characters.
    if (len == 0 || len > 0x7FFFFFFF)
        return {};
    const int chars = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(p), int(len), nullptr, 0);
    if (chars <= 0)
        return {};
    std::wstring text(size_t(chars), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(p), int(len), &text[0], chars);
    return text;
}

// Fixed-width ID3v1 fields may be padded with spaces. A text of nothing but spaces becomes empty
// and so counts as missing where the parsers test for empty().
void TrimRight(std::wstring& text)
{
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\0'))
        text.pop_back();
}

// An ID3v2 text frame body: encoding byte, then the text; only the first of several values.
std::wstring DecodeId3Text(const BYTE* p, size_t n)
{
    // An empty body has no encoding byte; returning here also keeps --n from wrapping below zero.
    if (n < 1)
        return {};
    const BYTE encoding = p[0];
    ++p;
    --n;
    std::wstring text;
    switch (encoding) {
    case 0:
        text = Latin1ToWide(p, n);
        break;
    case 1:
    case 2: {
        // 1 is UTF-16 with a byte-order mark (little-endian when a writer left it out), 2 is UTF-16BE.
        bool bigEndian = encoding == 2;
        // A byte-order mark overrules the encoding byte, for encoding 2 as well, and is stripped
        // so that it does not become the first character of the text.
        if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
            bigEndian = false;
            p += 2;
            n -= 2;
        } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
            bigEndian = true;
            p += 2;
            n -= 2;
        }
        text = Utf16ToWide(p, n, bigEndian);
        break;
    }
    case 3:
        if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
            p += 3;
            n -= 3;
        }
        text = Utf8ToWide(p, n);
        break;
    // An unknown encoding byte gives an empty text, so the field stays open for a later frame or
    // for the ID3v1 tag.
    default:
        break;
    }
    TrimRight(text);
    return text;
}

// Reads leading digits after optional spaces and ignores what follows, so "215000 ms" gives
// 215000. Without a digit, or with too large a number, it returns false and leaves *value as it
// was.
bool ParseDecimal(const std::wstring& text, ULONGLONG* value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == L' ')
        ++i;
    ULONGLONG v = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
        // Checked before each further digit, so the result is at most 175,921,860,444,159. That
        // still fits into 64 bits after ParseId3v2 multiplies it by 10000.
        if (v > 0xFFFFFFFFFFFull)
            return false;
        v = v * 10 + ULONGLONG(text[i] - L'0');
    }
    if (digits == 0)
        return false;
    *value = v;
    return true;
}

// Raw results of one ID3v2 tag. The genre is still in its coded form, such as "(17)", until
// ParseId3v2 resolves it; lengthMs counts only when hasLength is set.
struct Id3Frames {
    std::wstring title, author, album, genre;
    bool hasLength = false;
    ULONGLONG lengthMs = 0;
};

// An upper-case letter followed by upper-case letters or digits. This tells a frame header from
// padding and text, and it is the first filter when FindNextId3Frame searches for the next frame.
bool IsId3FrameId(const BYTE* id, size_t length)
{
    bool valid = id[0] >= 'A' && id[0] <= 'Z';
    for (size_t i = 1; i < length; ++i)
        valid = valid && ((id[i] >= 'A' && id[i] <= 'Z') || (id[i] >= '0' && id[i] <= '9'));
    return valid;
}

// Size of the frame body without its header. Version 2.2 has three plain bytes, 2.3 four plain
// bytes, 2.4 four sync-safe ones. The bytes 00 00 02 01 are therefore 513 in a 2.3 tag but 257 in
// a 2.4 tag, while 00 00 01 80 has a top bit set and is read plain as 384 even in 2.4.
DWORD Id3FrameSize(int major, const BYTE* header)
{
    if (major == 2)
        return (DWORD(header[3]) << 16) | (DWORD(header[4]) << 8) | header[5];
    DWORD size = 0;
    // Some writers put plain sizes into 2.4 tags; a size that is not sync-safe is read plain.
    if (major == 3 || !SyncSafe32(header + 4, &size))
        size = BigEndian32(header + 4);
    return size;
}

// After a frame that claims more than the tag holds, the next frame header that fits into the
// tag, searched within the next kFrameResyncBytes; end when there is none.
ULONGLONG FindNextId3Frame(CTagSource& source, int major, ULONGLONG from, ULONGLONG end)
{
    const size_t headerSize = major == 2 ? 6 : 10;
    const size_t idLength = major == 2 ? 3 : 4;
    std::vector<BYTE> window;
    // Needs from <= end. The caller passes the start of a frame body, which it has already found
    // to lie inside the tag.
    const ULONGLONG span = end - from;
    if (!ReadClipped(source, from, span > kFrameResyncBytes ? kFrameResyncBytes : size_t(span), window))
        return end;
    for (size_t i = 0; i + headerSize <= window.size(); ++i) {
        const BYTE* header = &window[i];
        if (!IsId3FrameId(header, idLength))
            continue;
        const DWORD size = Id3FrameSize(major, header);
        // Capital letters in ordinary text can look like a frame id, so the size must also be
        // non-zero and fit into the rest of the tag. The subtraction cannot wrap because the
        // window, and with it the whole header, lies before end.
        if (size > 0 && size <= end - (from + i + headerSize))
            return from + i;
    }
    return end;
}

// The frames of one tag between begin and end of the source. Frames that are compressed or
// encrypted are skipped; so is a frame that claims more than the tag holds (its text would run
// into the frames after it), and reading goes on at the next frame header found after it.
void ParseId3Frames(CTagSource& source, int major, bool tagUnsync, ULONGLONG begin, ULONGLONG end, Id3Frames& out)
{
    const size_t headerSize = major == 2 ? 6 : 10;
    ULONGLONG pos = begin;
    // Needs begin <= end, which ParseId3v2 checks before calling. Each pass keeps pos <= end,
    // since a frame is stepped over only after its size was found to fit.
    while (end - pos >= headerSize) {
        BYTE header[10] = {};
        if (!source.Read(pos, header, headerSize))
            break;
        if (header[0] == 0) // padding
            break;
        const size_t idLength = major == 2 ? 3 : 4;
        if (!IsId3FrameId(header, idLength))
            break;
        const DWORD size = Id3FrameSize(major, header);
        const BYTE formatFlags = major == 2 ? 0 : header[9];
        const ULONGLONG bodyStart = pos + headerSize;
        if (size > end - bodyStart) {
            // The result is never before bodyStart, so pos moves on by at least one header and the
            // loop ends; a result of end stops it at once.
            pos = FindNextId3Frame(source, major, bodyStart, end);
            continue;
        }
        const ULONGLONG bodySize = size;
        const std::string id(reinterpret_cast<const char*>(header), idLength);

        std::wstring* target = nullptr;
        bool isLength = false;
        if (id == "TIT2" || id == "TT2")
            target = &out.title;
        else if (id == "TPE1" || id == "TP1")
            target = &out.author;
        else if (id == "TALB" || id == "TAL")
            target = &out.album;
        else if (id == "TCON" || id == "TCO")
            target = &out.genre;
        else if (id == "TLEN" || id == "TLE")
            isLength = true;

        // The flag bits moved between versions: in 2.3 the mask 0xC0 covers compression and
        // encryption and 0x20 grouping, in 2.4 these are 0x0C and 0x40. Version 2.2 frames have no
        // flags, so nothing is skipped or prefixed there.
        bool skip = false;
        size_t prefix = 0; // grouping byte and data length indicator before the text
        bool frameUnsync = false;
        if (major == 3) {
            skip = (formatFlags & 0xC0) != 0; // compressed or encrypted
            if (formatFlags & 0x20)
                prefix += 1;
        } else if (major == 4) {
            skip = (formatFlags & 0x0C) != 0;
            if (formatFlags & 0x40)
                prefix += 1;
            // The data length indicator is four bytes. With a grouping byte as well, the text
            // starts at offset 5 of the body.
            if (formatFlags & 0x01)
                prefix += 4;
            frameUnsync = tagUnsync || (formatFlags & 0x02);
        }

        // The first frame that gives a non-empty text wins; a later duplicate does not replace it,
        // while an empty first frame leaves the place to the next.
        if ((target || isLength) && !skip && (target == nullptr || target->empty())) {
            size_t want = bodySize > kMaxTextFrameBytes ? kMaxTextFrameBytes : size_t(bodySize);
            std::vector<BYTE> body;
            if (ReadClipped(source, bodyStart, want, body)) {
                // In 2.4 the frame size counts the stored bytes, so the body is read first and
                // decoded afterwards. The decoding has to come before the prefix is cut off,
                // because the data length indicator may contain inserted zeros too.
                if (frameUnsync)
                    RemoveUnsync(body);
                if (body.size() > prefix) {
                    std::wstring text = DecodeId3Text(body.data() + prefix, body.size() - prefix);
                    if (target)
                        *target = text;
                    else if (ParseDecimal(text, &out.lengthMs) && out.lengthMs > 0)
                        out.hasLength = true;
                }
            }
        }
        // Steps by the full stored size, not by the number of bytes read or decoded, so a text
        // clipped to 64 KB does not upset the position of the next frame.
        pos = bodyStart + bodySize;
    }
}

// An ID3v2 tag at the start. audioStart receives the offset after it (it may lie past the end of
// a truncated file).
bool ParseId3v2(CTagSource& source, MediaTags& tags, ULONGLONG* audioStart)
{
    BYTE header[10];
    if (!source.Read(0, header, sizeof header) || memcmp(header, "ID3", 3) != 0)
        return false;
    const int major = header[3];
    const BYTE flags = header[5];
    DWORD tagSize = 0;
    // The sync-safe test comes last because it fills tagSize. Failing here means there is no tag
    // at all: *audioStart keeps the caller's 0 and the search for audio begins at the start of the
    // file.
    if (major < 2 || major > 4 || header[4] == 0xFF || !SyncSafe32(header + 6, &tagSize))
        return false;
    *audioStart = 10ull + tagSize + ((major == 4 && (flags & 0x10)) ? 10 : 0);

    // The tag ends where its header says or at the end of the file, whichever comes first. As the
    // 10 header bytes were read, end is at least 10 and end - 10 below cannot wrap. *audioStart is
    // already set, so every later return of true still lets the caller skip the tag, even if no
    // text was read.
    const ULONGLONG fileSize = source.Size();
    const ULONGLONG end = 10ull + tagSize < fileSize ? 10ull + tagSize : fileSize;
    if (major == 2 && (flags & 0x40))
        return true; // compressed 2.2 tag: no scheme was ever defined

    Id3Frames frames;
    const bool unsync = (flags & 0x80) != 0;
    if (unsync && major < 4) {
        // Here the whole tag, frame headers included, is unsynchronised.
        const ULONGLONG length = end - 10;
        std::vector<BYTE> bytes;
        if (!ReadClipped(source, 10, length > kMaxUnsyncTagBytes ? kMaxUnsyncTagBytes : size_t(length), bytes))
            return true;
        RemoveUnsync(bytes);
        CMemorySource memory(std::move(bytes));
        ULONGLONG begin = 0;
        if (major == 3 && (flags & 0x40)) {
            BYTE ext[4];
            if (!memory.Read(0, ext, 4))
                return true;
            // The size field of a 2.3 extended header does not count its own four bytes: a stored
            // 6 puts the first frame at offset 10 of the decoded tag.
            begin = 4ull + BigEndian32(ext);
        }
        if (begin <= memory.Size())
            ParseId3Frames(memory, major, false, begin, memory.Size(), frames);
    } else {
        ULONGLONG begin = 10;
        if (flags & 0x40) {
            BYTE ext[4];
            if (!source.Read(10, ext, 4))
                return true;
            if (major == 3) {
                begin += 4ull + BigEndian32(ext);
            } else {
                DWORD extSize = 0;
                if (!SyncSafe32(ext, &extSize))
                    return true;
                // In 2.4 the extended header size includes its own four bytes, so unlike in 2.3
                // nothing is added.
                begin += extSize;
            }
        }
        if (begin <= end)
            ParseId3Frames(source, major, unsync, begin, end, frames);
    }

    tags.title = frames.title;
    tags.author = frames.author;
    tags.album = frames.album;
    tags.genre = ResolveId3Genre(frames.genre);
    // Milliseconds become 100-nanosecond units: 215000 ms gives 2,150,000,000. ParseMp3 prefers
    // this length to the measured one.
    if (frames.hasLength) {
        tags.hasDuration = true;
        tags.duration = frames.lengthMs * 10000;
    }
    return true;
}

std::wstring Id3v1Field(const BYTE* p, size_t n)
{
    std::wstring text = Latin1ToWide(p, n);
    TrimRight(text);
    return text;
}

// An ID3v1 tag in the last 128 bytes; its fields only fill what ID3v2 left empty.
bool ParseId3v1(CTagSource& source, MediaTags& tags)
{
    const ULONGLONG size = source.Size();
    BYTE tag[128];
    // The size test comes first so that size - 128 cannot wrap. ParseMp3 relies on it as well when
    // it takes 128 bytes off the end of the audio.
    if (size < sizeof tag || !source.Read(size - sizeof tag, tag, sizeof tag) || memcmp(tag, "TAG", 3) != 0)
        return false;
    if (tags.title.empty())
        tags.title = Id3v1Field(tag + 3, 30);
    if (tags.author.empty())
        tags.author = Id3v1Field(tag + 33, 30);
    if (tags.album.empty())
        tags.album = Id3v1Field(tag + 63, 30);
    // The genre is a single byte; a number beyond the table gives an empty name, so the genre
    // simply stays empty.
    if (tags.genre.empty())
        tags.genre = GetId3GenreName(tag[127]);
    return true;
}

struct MpegHeader {
    int version = 0; // 1, 2, or 25 for MPEG 2.5
    int layer = 0;
    DWORD bitrate = 0; // bits per second
    DWORD sampleRate = 0;
    bool mono = false;
    DWORD frameLength = 0;
    DWORD samplesPerFrame = 0;
};

// Decodes the four bytes of an MPEG audio frame header. FF FB 90 00 is MPEG 1 layer III, 128
// kbit/s, 44100 Hz, not mono, with a frame length of 144 * 128000 / 44100 = 417 bytes. out may be
// changed even when false is returned, so it counts only after true.
bool ParseMpegHeader(const BYTE* h, MpegHeader& out)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return false;
    const int versionBits = (h[1] >> 3) & 3;
    const int layerBits = (h[1] >> 1) & 3;
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    // Refuses the reserved values and bitrate index 0, which means a free bitrate and gives no
    // frame length. This keeps the table indexes in range and the bitrate non-zero, and
    // MeasureMpeg divides by that bitrate.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        (h[3] & 3) == 2)
        return false;
    static const WORD kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG 1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG 1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG 2/2.5 layers II, III
    };
    static const DWORD kRates[3] = {44100, 48000, 32000};
    out.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    // The layer is stored backwards: bits 3 mean layer I, 2 layer II and 1 layer III.
    out.layer = 4 - layerBits;
    const int table = out.version == 1 ? out.layer - 1 : (out.layer == 1 ? 3 : 4);
    out.bitrate = DWORD(kBitrates[table][bitrateIndex]) * 1000;
    // The rate table holds the MPEG 1 rates; MPEG 2 halves them and MPEG 2.5 quarters them, so
    // 44100 becomes 22050 or 11025.
    out.sampleRate = kRates[rateIndex] / (out.version == 1 ? 1 : out.version == 2 ? 2 : 4);
    out.mono = (h[3] >> 6) == 3;
    if (out.layer == 1) {
        out.samplesPerFrame = 384;
        out.frameLength = (12 * out.bitrate / out.sampleRate + padding) * 4;
    } else {
        out.samplesPerFrame = (out.layer == 3 && out.version != 1) ? 576 : 1152;
        out.frameLength = out.samplesPerFrame / 8 * out.bitrate / out.sampleRate + padding;
    }
    return out.frameLength >= 4;
}

// The first MPEG audio frame in [begin, end): a valid header followed by another of the same
// kind, or one frame that reaches the end. Stray sync bytes in junk do not count.
bool FindFirstFrame(CTagSource& source, ULONGLONG begin, ULONGLONG end, ULONGLONG* framePos, MpegHeader& header)
{
    // audioStart may lie past the end of a cut file; without this test the span would wrap to a
    // huge number.
    if (begin >= end)
        return false;
    const ULONGLONG span = end - begin;
    std::vector<BYTE> window;
    if (!ReadClipped(source, begin, span > kFrameSearchBytes ? kFrameSearchBytes : size_t(span), window))
        return false;
    for (size_t i = 0; i + 4 <= window.size(); ++i) {
        if (window[i] != 0xFF || !ParseMpegHeader(&window[i], header))
            continue;
        const ULONGLONG pos = begin + i;
        const ULONGLONG next = pos + header.frameLength;
        // There is no room for a second header. The frame is still accepted when it is complete,
        // with up to three stray bytes after it; a frame that runs past the end is not.
        if (next + 4 > end) {
            if (next <= end) { // a last frame that reaches the end
                *framePos = pos;
                return true;
            }
            continue;
        }
        BYTE h2[4];
        MpegHeader second;
        // Bitrate is left out of the comparison because it may change from frame to frame in a
        // variable-rate file. Version, layer and sample rate have to agree.
        if (source.Read(next, h2, 4) && ParseMpegHeader(h2, second) && second.version == header.version &&
            second.layer == header.layer && second.sampleRate == header.sampleRate) {
            *framePos = pos;
            return true;
        }
    }
    return false;
}

// Duration and bitrate from the first frame: a Xing/Info or VBRI header for variable bitrates,
// otherwise the constant bitrate over the audio bytes.
void MeasureMpeg(CTagSource& source, ULONGLONG framePos, ULONGLONG audioEnd, const MpegHeader& header, MediaTags& tags)
{
    std::vector<BYTE> frame;
    // At least 200 bytes are asked for because a short frame could end before the fields read
    // below, which reach up to byte 54. The size tests on frame cover a file that ends sooner.
    ReadClipped(source, framePos, header.frameLength < 200 ? 200 : header.frameLength, frame);
    // The Xing or Info mark follows the 4-byte header and the layer III side information, whose
    // size depends on version and channels. For MPEG 1 stereo that is offset 4 + 32 = 36, for MPEG
    // 1 mono 21.
    const size_t sideInfo = header.version == 1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
    const ULONGLONG audioBytes = audioEnd - framePos;
    ULONGLONG frames = 0, bytes = 0;
    bool constant = false;
    const size_t xing = 4 + sideInfo;
    if (header.layer == 3 && frame.size() >= xing + 8 &&
        (memcmp(&frame[xing], "Xing", 4) == 0 || memcmp(&frame[xing], "Info", 4) == 0)) {
        constant = memcmp(&frame[xing], "Info", 4) == 0; // what LAME writes into constant-rate files
        const DWORD flags = BigEndian32(&frame[xing + 4]);
        size_t at = xing + 8;
        if ((flags & 1) && frame.size() >= at + 4) {
            frames = BigEndian32(&frame[at]);
            at += 4;
        }
        // Only fields announced in the flags are stored, one behind the other. The byte count
        // therefore follows the frame count if there is one and takes its place if not, which is
        // why at moves only in the branch above.
        if ((flags & 2) && frame.size() >= at + 4)
            bytes = BigEndian32(&frame[at]);
    } else if (frame.size() >= 36 + 18 && memcmp(&frame[36], "VBRI", 4) == 0) {
        bytes = BigEndian32(&frame[36 + 10]);
        frames = BigEndian32(&frame[36 + 14]);
    }
    // A frame count that would make frames smaller than any MPEG frame is not believed.
    if (frames > 0 && audioBytes / frames >= 16) {
        // Whole seconds and the remainder are converted separately, so the product with 10,000,000
        // stays small. 1000 frames of 1152 samples at 44100 Hz are 1,152,000 samples: 26 s and
        // 5400 samples, or 260,000,000 + 1,224,489 units.
        const ULONGLONG samples = frames * header.samplesPerFrame;
        tags.duration = samples / header.sampleRate * 10000000ull +
                        samples % header.sampleRate * 10000000ull / header.sampleRate;
        // A missing byte count, or one larger than the audio that is there, is replaced by the
        // measured size before the average bitrate is taken.
        if (bytes == 0 || bytes > audioBytes)
            bytes = audioBytes;
        // The byte count includes the frame that carries it, the frame count does not.
        if (bytes > header.frameLength)
            bytes -= header.frameLength;
        if (tags.duration > 0) {
            tags.hasDuration = true;
            tags.hasBitrate = true;
            tags.bitrate = constant ? header.bitrate : DWORD(bytes * 8ull * header.sampleRate / samples);
        }
        return;
    }
    tags.hasBitrate = true;
    tags.bitrate = header.bitrate;
    tags.hasDuration = true;
    // Bits over bitrate, in 100-nanosecond units: 1,600,000 bytes at 128000 bit/s are 100 s, or
    // 1,000,000,000.
    tags.duration = audioBytes * 8ull * 10000000ull / header.bitrate;
}

// Accepts a file with either kind of tag or with a frame. Tags alone are enough for true, but
// hasAudio then stays false, so a caller has to look at it to know whether there is sound.
// ParseId3v2 must run before ParseId3v1, which fills only empty fields, and both before the frame
// search, whose limits they set.
bool ParseMp3(CTagSource& source, MediaTags& tags)
{
    ULONGLONG audioStart = 0;
    MediaTags found;
    const bool id3v2 = ParseId3v2(source, found, &audioStart);
    const bool id3v1 = ParseId3v1(source, found);
    const ULONGLONG size = source.Size();
    const ULONGLONG audioEnd = id3v1 ? size - 128 : size;
    ULONGLONG framePos = 0;
    MpegHeader header;
    const bool frame = FindFirstFrame(source, audioStart, audioEnd, &framePos, header);
    if (!id3v2 && !id3v1 && !frame)
        return false;
    if (frame) {
        MediaTags measured;
        MeasureMpeg(source, framePos, audioEnd, header, measured);
        // The length stated in the tag wins over the measured one; the bitrate can only come from
        // the measurement.
        if (!found.hasDuration) {
            found.hasDuration = measured.hasDuration;
            found.duration = measured.duration;
        }
        found.hasBitrate = measured.hasBitrate;
        found.bitrate = measured.bitrate;
    }
    found.container = kContainerMp3;
    found.hasAudio = frame;
    tags = found;
    return true;
}

// ASF object ids as they lie in the file (GUID byte order).
const GUID kAsfHeader = {0x75B22630, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
const GUID kAsfContentDescription = {0x75B22633, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
const GUID kAsfExtendedContentDescription = {0xD2D0A440, 0xE307, 0x11D2, {0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50}};
const GUID kAsfFileProperties = {0x8CABDCA1, 0xA947, 0x11CF, {0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
const GUID kAsfData = {0x75B22636, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
// Object header, file id, packet count and the two reserved bytes.
constexpr ULONGLONG kAsfDataObjectMinBytes = 50;

// A GUID is stored with its first three fields little-endian and the last eight bytes in order, so
// 75B22630 lies in the file as 30 26 B2 75. Building the bytes one by one avoids reading a GUID
// from an unaligned buffer.
bool SameGuid(const BYTE* p, const GUID& id)
{
    BYTE bytes[16];
    bytes[0] = BYTE(id.Data1);
    bytes[1] = BYTE(id.Data1 >> 8);
    bytes[2] = BYTE(id.Data1 >> 16);
    bytes[3] = BYTE(id.Data1 >> 24);
    bytes[4] = BYTE(id.Data2);
    bytes[5] = BYTE(id.Data2 >> 8);
    bytes[6] = BYTE(id.Data3);
    bytes[7] = BYTE(id.Data3 >> 8);
    memcpy(bytes + 8, id.Data4, 8);
    return memcmp(p, bytes, 16) == 0;
}

// A UTF-16LE string of length bytes at pos, inside [pos, end); false when it does not fit.
bool ReadAsfString(CTagSource& source, ULONGLONG pos, ULONGLONG end, DWORD length, std::wstring& text)
{
    // pos may already lie past end, because the callers add lengths from the file without checking
    // them first; the first test keeps the subtraction from wrapping. text is not touched when
    // false is returned.
    if (pos > end || length > end - pos)
        return false;
    std::vector<BYTE> bytes;
    // Clips only what is read. The caller moves on by the full length, so the fields after an
    // overlong string are still found.
    if (!ReadClipped(source, pos, length > kMaxTextFrameBytes ? kMaxTextFrameBytes : length, bytes))
        return false;
    text = Utf16ToWide(bytes.data(), bytes.size(), false);
    TrimRight(text);
    return true;
}

// The body starts with five 16-bit lengths, followed by the strings in the same order; only the
// first two, title and author, are used. Like the other two body parsers it needs pos <= end,
// which ParseAsf ensures.
void ParseAsfContentDescription(CTagSource& source, ULONGLONG pos, ULONGLONG end, MediaTags& tags)
{
    BYTE lengths[10];
    if (end - pos < sizeof lengths || !source.Read(pos, lengths, sizeof lengths))
        return;
    pos += sizeof lengths;
    const WORD titleLength = Little16(lengths);
    const WORD authorLength = Little16(lengths + 2);
    std::wstring title, author;
    if (ReadAsfString(source, pos, end, titleLength, title))
        tags.title = title;
    pos += titleLength;
    if (ReadAsfString(source, pos, end, authorLength, author))
        tags.author = author;
}

// Walks a counted list of name, type, length and value. When an entry does not fit, reading stops
// and the values found before it are kept. If a name occurs twice, the later value replaces the
// earlier one, unlike in the ID3 frames.
void ParseAsfExtendedContentDescription(CTagSource& source, ULONGLONG pos, ULONGLONG end, MediaTags& tags)
{
    BYTE countBytes[2];
    if (end - pos < 2 || !source.Read(pos, countBytes, 2))
        return;
    pos += 2;
    for (WORD remaining = Little16(countBytes); remaining > 0; --remaining) {
        BYTE word[2];
        if (end - pos < 2 || !source.Read(pos, word, 2))
            return;
        const WORD nameLength = Little16(word);
        std::wstring name;
        if (!ReadAsfString(source, pos + 2, end, nameLength, name))
            return;
        pos += 2ull + nameLength;
        BYTE typeAndLength[4];
        if (end - pos < 4 || !source.Read(pos, typeAndLength, 4))
            return;
        const WORD type = Little16(typeAndLength);
        const WORD valueLength = Little16(typeAndLength + 2);
        pos += 4;
        std::wstring* target = nullptr;
        if (name == L"WM/AlbumTitle")
            target = &tags.album;
        else if (name == L"WM/Genre")
            target = &tags.genre;
        // Type 0 is a Unicode string. Any other type is stepped over by its length without being
        // interpreted.
        if (target && type == 0) {
            std::wstring value;
            if (!ReadAsfString(source, pos, end, valueLength, value))
                return;
            *target = value;
        }
        // Needed for values that were not read as a string, since nothing has checked their length
        // yet; without it pos could pass end and the next end - pos would wrap.
        if (valueLength > end - pos)
            return;
        pos += valueLength;
    }
}

void ParseAsfFileProperties(CTagSource& source, ULONGLONG pos, ULONGLONG end, MediaTags& tags)
{
    BYTE body[80];
    if (end - pos < sizeof body || !source.Read(pos, body, sizeof body))
        return;
    // The offsets count from the end of the 24-byte object header. Play duration is in
    // 100-nanosecond units, the preroll in milliseconds.
    const ULONGLONG playDuration = Little64(body + 40);
    const ULONGLONG prerollMs = Little64(body + 56);
    const DWORD flags = Little32(body + 64);
    const DWORD maxBitrate = Little32(body + 76);
    // A broadcast file has no durations; the play duration includes the preroll.
    if (!(flags & 1) && prerollMs < playDuration / 10000) {
        tags.hasDuration = true;
        tags.duration = playDuration - prerollMs * 10000;
    }
    tags.hasBitrate = true;
    tags.bitrate = maxBitrate;
}

// The data object that must follow the header of a file with sound in it.
bool HasAsfData(CTagSource& source, ULONGLONG headerEnd)
{
    BYTE object[24];
    return source.Read(headerEnd, object, sizeof object) && SameGuid(object, kAsfData) &&
           Little64(object + 16) >= kAsfDataObjectMinBytes;
}

// Returns false only when the file does not start with a plausible ASF header, and only then is
// the file tried as MP3. Damage further in still returns true with whatever was read up to there.
bool ParseAsf(CTagSource& source, MediaTags& tags)
{
    BYTE header[30];
    if (!source.Read(0, header, sizeof header) || !SameGuid(header, kAsfHeader))
        return false;
    const ULONGLONG declared = Little64(header + 16);
    // The header object has 30 bytes before its first child: 24 of object header, the object count
    // and two reserved bytes. A smaller size would put headerEnd before pos and make the
    // subtraction in the loop wrap.
    if (declared < sizeof header)
        return false;
    MediaTags found;
    found.container = kContainerAsf;
    // A header that claims more than the file holds belongs to a cut file: nothing of it is taken.
    if (declared > source.Size()) {
        tags = found;
        return true;
    }
    const ULONGLONG headerEnd = declared;
    found.hasAudio = HasAsfData(source, headerEnd);
    ULONGLONG pos = sizeof header;
    // The stored count is only an upper limit; the loop also stops when fewer than 24 bytes remain
    // for another object header.
    for (DWORD count = Little32(header + 24); count > 0 && headerEnd - pos >= 24; --count) {
        BYTE object[24];
        if (!source.Read(pos, object, sizeof object))
            break;
        const ULONGLONG objectSize = Little64(object + 16);
        // An object smaller than its own header would put its body start past its end, and a size
        // of 0 would leave pos where it is.
        if (objectSize < 24)
            break;
        // An object that claims too much is cut at the end of the header. The size is compared
        // with what is left because pos + objectSize could wrap. Together with the tests above
        // this gives pos + 24 <= bodyEnd, which the body parsers need.
        const ULONGLONG bodyEnd = objectSize > headerEnd - pos ? headerEnd : pos + objectSize;
        if (SameGuid(object, kAsfContentDescription))
            ParseAsfContentDescription(source, pos + 24, bodyEnd, found);
        else if (SameGuid(object, kAsfExtendedContentDescription))
            ParseAsfExtendedContentDescription(source, pos + 24, bodyEnd, found);
        else if (SameGuid(object, kAsfFileProperties))
            ParseAsfFileProperties(source, pos + 24, bodyEnd, found);
        if (bodyEnd == headerEnd)
            break;
        pos = bodyEnd;
    }
    tags = found;
    return true;
}

// The position in the table is the ID3 genre number (0 is Blues, 17 is Rock), so entries may be
// added at the end but not moved, removed or inserted.
const wchar_t* const kGenres[] = {
    L"Blues", L"Classic Rock", L"Country", L"Dance", L"Disco", L"Funk", L"Grunge", L"Hip-Hop", L"Jazz",
    L"Metal", L"New Age", L"Oldies", L"Other", L"Pop", L"R&B", L"Rap", L"Reggae", L"Rock", L"Techno",
    L"Industrial", L"Alternative", L"Ska", L"Death Metal", L"Pranks", L"Soundtrack", L"Euro-Techno",
    L"Ambient", L"Trip-Hop", L"Vocal", L"Jazz+Funk", L"Fusion", L"Trance", L"Classical", L"Instrumental",
    L"Acid", L"House", L"Game", L"Sound Clip", L"Gospel", L"Noise", L"AlternRock", L"Bass", L"Soul",
    L"Punk", L"Space", L"Meditative", L"Instrumental Pop", L"Instrumental Rock", L"Ethnic", L"Gothic",
    L"Darkwave", L"Techno-Industrial", L"Electronic", L"Pop-Folk", L"Eurodance", L"Dream",
    L"Southern Rock", L"Comedy", L"Cult", L"Gangsta", L"Top 40", L"Christian Rap", L"Pop/Funk", L"Jungle",
    L"Native American", L"Cabaret", L"New Wave", L"Psychadelic", L"Rave", L"Showtunes", L"Trailer",
    L"Lo-Fi", L"Tribal", L"Acid Punk", L"Acid Jazz", L"Polka", L"Retro", L"Musical", L"Rock & Roll",
    L"Hard Rock", L"Folk", L"Folk-Rock", L"National Folk", L"Swing", L"Fast Fusion", L"Bebob", L"Latin",
    L"Revival", L"Celtic", L"Bluegrass", L"Avantgarde", L"Gothic Rock", L"Progressive Rock",
    L"Psychedelic Rock", L"Symphonic Rock", L"Slow Rock", L"Big Band", L"Chorus", L"Easy Listening",
    L"Acoustic", L"Humour", L"Speech", L"Chanson", L"Opera", L"Chamber Music", L"Sonata", L"Symphony",
    L"Booty Bass", L"Primus", L"Porn Groove", L"Satire", L"Slow Jam", L"Club", L"Tango", L"Samba",
    L"Folklore", L"Ballad", L"Power Ballad", L"Rhythmic Soul", L"Freestyle", L"Duet", L"Punk Rock",
    L"Drum Solo", L"A capella", L"Euro-House", L"Dance Hall", L"Goa", L"Drum & Bass", L"Club-House",
    L"Hardcore", L"Terror", L"Indie", L"BritPop", L"Afro-Punk", L"Polsk Punk", L"Beat",
    L"Christian Gangsta Rap", L"Heavy Metal", L"Black Metal", L"Crossover", L"Contemporary Christian",
    L"Christian Rock", L"Merengue", L"Salsa", L"Thrash Metal", L"Anime", L"JPop", L"Synthpop",
};

// Limited to three digits so that _wtoi cannot overflow and a text such as "1980" stays a text
// instead of being taken for a number.
bool AllDigits(const std::wstring& text)
{
    if (text.empty() || text.size() > 3)
        return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9')
            return false;
    return true;
}

} // namespace

std::wstring GetId3GenreName(int number)
{
    if (number < 0 || number >= int(sizeof kGenres / sizeof kGenres[0]))
        return {};
    return kGenres[number];
}

// Turns the ID3v2 genre notation into a name: "(17)" and "17" give "Rock", "(4)Eurodisco" gives
// "Eurodisco", "((Live)" gives "(Live)". With several codes, as in "(51)(39)", only the first
// counts and gives "Techno-Industrial". What cannot be resolved, such as "(999)" or a bracket that
// is never closed, comes back unchanged.
std::wstring ResolveId3Genre(const std::wstring& text)
{
    if (text.size() >= 2 && text[0] == L'(' && text[1] == L'(')
        return text.substr(1); // "((" escapes a literal parenthesis
    if (!text.empty() && text[0] == L'(') {
        const size_t close = text.find(L')');
        if (close != std::wstring::npos) {
            const std::wstring code = text.substr(1, close - 1);
            const std::wstring rest = text.substr(close + 1);
            if (!rest.empty() && rest[0] != L'(')
                return rest; // the refinement after the code is the better name
            if (code == L"RX")
                return L"Remix";
            if (code == L"CR")
                return L"Cover";
            if (AllDigits(code)) {
                std::wstring name = GetId3GenreName(_wtoi(code.c_str()));
                if (!name.empty())
                    return name;
            }
        }
    }
    if (AllDigits(text)) {
        std::wstring name = GetId3GenreName(_wtoi(text.c_str()));
        if (!name.empty())
            return name;
    }
    return text;
}

BOOL ReadMediaTags(CTagSource& source, MediaTags* tags)
{
    if (!tags)
        return FALSE;
    *tags = MediaTags();
    // ASF goes first because it is recognised by an exact id at the start, while the MP3 search
    // scans ahead for anything that looks like two matching frames and could find such bytes
    // inside another format.
    return ParseAsf(source, *tags) || ParseMp3(source, *tags);
}

// Clears *tags before the path is looked at, so after a failure the caller finds default values
// and nothing left over from an earlier file.
BOOL ReadMediaTags(const wchar_t* path, MediaTags* tags)
{
    if (!tags)
        return FALSE;
    *tags = MediaTags();
    if (!path)
        return FALSE;
    HANDLE file = OpenPlainFileForRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    CFileSource source(file);
    const BOOL found = ReadMediaTags(source, tags);
    // The source only borrows the handle, so it is closed here, once the parsing that reads
    // through it is done.
    CloseHandle(file);
    return found;
}
