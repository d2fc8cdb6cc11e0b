/*
 * Checks the tag reader against MP3 and ASF files built in memory, piece by piece, from the
 * media_bytes helpers. Most tests hand a byte string to the local Read, which wraps it in a
 * CCheckedSource, calls ReadMediaTags and checks that no single request exceeded the input size,
 * or 128 bytes for shorter input. They then compare the returned fields with the text, duration
 * and bitrate that went into the bytes. Later tests feed false sizes, cut-off files and foreign
 * data, where it matters what stays empty and how much is read.
 */
#include "MediaBytes.h"
#include "project/MediaTags.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace media_bytes;

namespace {

// Bytes in memory that remember how the reader asked for them.
class CCheckedSource : public CTagSource {
public:
    explicit CCheckedSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    ULONGLONG Size() const override { return m_bytes.size(); }
    bool Read(ULONGLONG offset, void* buffer, size_t count) override
    {
        // Noted before the bounds check, so a request that is refused still counts towards the
        // largest one.
        if (count > largestRequest)
            largestRequest = count;
        // Subtracting instead of adding offset and count keeps a huge count from wrapping round.
        // With 10 bytes, offset 8 and count 4, 4 exceeds the 2 left and the read fails; the first
        // test keeps the subtraction from going below zero.
        if (offset > m_bytes.size() || count > m_bytes.size() - offset)
            return false;
        memcpy(buffer, m_bytes.data() + offset, count);
        // Counts successful reads only, and counts a byte again when it is read twice.
        bytesRead += count;
        return true;
    }
    size_t largestRequest = 0;
    ULONGLONG bytesRead = 0;

private:
    std::string m_bytes;
};

// Starts from a new source and an empty MediaTags on each call, so nothing carries over between
// inputs. The tags are returned even when nothing was recognised; pass found to learn the result.
MediaTags Read(const std::string& bytes, BOOL* found = nullptr)
{
    CCheckedSource source(bytes);
    MediaTags tags;
    const BOOL result = ReadMediaTags(source, &tags);
    if (found)
        *found = result;
    // Fixed headers aside, nothing larger than the file is ever asked for.
    EXPECT_LE(source.largestRequest, bytes.size() < 128 ? 128 : bytes.size());
    return tags;
}

const std::wstring kGreek = L"\x039A\x03B1\x03BB\x03B7\x03BC\x03AD\x03C1\x03B1";  // Καλημέρα
const std::wstring kJapanese = L"\x65E5\x672C\x8A9E\x306E\x6B4C";                  // 日本語の歌
// Durations are in units of 100 ns: 24 ms is 240000 of them.
constexpr ULONGLONG kFrameUnits = 240000;                                            // 24 ms

// Builds a tag with title, artist, album and genre, followed by 50 audio frames. Version 2.2 names
// its frames with three letters, later versions with four. The genre goes in as "(17)", so a test
// that expects "Rock" also covers the lookup of the number.
std::string TaggedFrames(int major, int encoding, const std::wstring& title, const std::wstring& artist)
{
    const std::string frames = Id3Frame(major, major == 2 ? "TT2" : "TIT2", TextBody(encoding, title)) +
                               Id3Frame(major, major == 2 ? "TP1" : "TPE1", TextBody(encoding, artist)) +
                               Id3Frame(major, major == 2 ? "TAL" : "TALB", TextBody(encoding, L"The Album")) +
                               Id3Frame(major, major == 2 ? "TCO" : "TCON", TextBody(encoding, L"(17)"));
    return Id3v2(major, frames, 0, 64) + Mp3Frames(50);
}

} // namespace

TEST(MediaTags, Id3v2VersionsAndEncodings)
{
    struct Case {
        const char* name;
        // The encoding is passed on to TextBody. The Greek and Japanese titles lie outside
        // Latin-1, so they are paired with the UTF encodings only.
        int major, encoding;
        std::wstring title, artist;
    } cases[] = {
        {"2.2 Latin-1", 2, kLatin1, L"Caf\x00E9 Song", L"S\x00F8ren"},
        {"2.3 UTF-16 LE BOM", 3, kUtf16Bom, kGreek, kJapanese},
        {"2.3 UTF-16 BE BOM", 3, kUtf16BeBom, kJapanese, kGreek},
        {"2.3 UTF-16 without BOM", 3, kUtf16NoBom, L"No Mark", L"Writer"},
        {"2.4 UTF-8", 4, kUtf8, kJapanese, L"\x00C5sa & " + kGreek},
        {"2.4 UTF-16BE", 4, kUtf16Be, kGreek, L"Plain"},
        {"2.4 Latin-1", 4, kLatin1, L"\x00C0 la carte", L"Ren\x00E9"},
    };
    for (const auto& c : cases) {
        BOOL found = FALSE;
        const MediaTags tags = Read(TaggedFrames(c.major, c.encoding, c.title, c.artist), &found);
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(kContainerMp3, tags.container) << c.name;
        EXPECT_EQ(c.title, tags.title) << c.name;
        EXPECT_EQ(c.artist, tags.author) << c.name;
        EXPECT_EQ(L"The Album", tags.album) << c.name;
        EXPECT_EQ(L"Rock", tags.genre) << c.name;
        EXPECT_TRUE(tags.hasDuration && tags.hasBitrate) << c.name;
        // 50 x 240000 is 12000000 units, or 1.2 seconds. The tag in front must not be counted as
        // audio.
        EXPECT_EQ(50 * kFrameUnits, tags.duration) << c.name;
        EXPECT_EQ(128000u, tags.bitrate) << c.name;
    }
}

TEST(MediaTags, Id3v1OnlyAndV2TakesPrecedence)
{
    // Genre number 8 in the version 1 tag comes back as "Jazz".
    MediaTags tags = Read(Mp3Frames(25) + Id3v1(L"Old Title", L"Old Artist", L"Old Album", 8));
    EXPECT_EQ(kContainerMp3, tags.container);
    EXPECT_EQ(L"Old Title", tags.title);
    EXPECT_EQ(L"Old Artist", tags.author);
    EXPECT_EQ(L"Old Album", tags.album);
    EXPECT_EQ(L"Jazz", tags.genre);
    // A 128 kbit/s frame of 24 ms takes 384 bytes, so counting the 128 tag bytes would add a third
    // of a frame: 6080000 units instead of 6000000.
    EXPECT_EQ(25 * kFrameUnits, tags.duration) << "the 128 tag bytes are no audio";

    // Version 1 only fills what version 2 left out.
    const std::string v2 = Id3v2(3, Id3Frame(3, "TIT2", TextBody(kLatin1, L"New Title")));
    // The empty album and genre number 255, which has no name, must both end up as empty strings.
    tags = Read(v2 + Mp3Frames(25) + Id3v1(L"Old Title", L"Old Artist", L"", 255));
    EXPECT_EQ(L"New Title", tags.title);
    EXPECT_EQ(L"Old Artist", tags.author);
    EXPECT_EQ(L"", tags.album);
    EXPECT_EQ(L"", tags.genre);
}

TEST(MediaTags, NoTagsGivesFrameDurationAndBitrate)
{
    // At 64 kbit/s a 24 ms frame takes 192 bytes, half of one at 128 kbit/s, yet lasts as long.
    MediaTags tags = Read(Mp3Frames(100, 64));
    EXPECT_EQ(kContainerMp3, tags.container);
    EXPECT_TRUE(tags.title.empty() && tags.author.empty() && tags.album.empty() && tags.genre.empty());
    EXPECT_EQ(64000u, tags.bitrate);
    EXPECT_EQ(100 * kFrameUnits, tags.duration);

    // Junk before the first frame is skipped, a lone sync pattern in it is not taken.
    tags = Read(std::string("\xFF\xFB\x94\x00junk", 8) + std::string(300, 'x') + Mp3Frames(10));
    EXPECT_EQ(10 * kFrameUnits, tags.duration);
}

TEST(MediaTags, XingAndVbriHeadersGiveVariableBitrateLength)
{
    // A 128 kbit/s first frame followed by 100 frames of 64 kbit/s: the constant-rate estimate
    // would be half the length.
    const std::string audio = Mp3Frames(100, 64);
    // 384 bytes for the header's frame and 100 x 192 for the audio make 19584.
    const DWORD bytes = DWORD(384 + audio.size());
    for (bool vbri : {false, true}) {
        const MediaTags tags = Read(XingFrame(100, bytes, vbri) + audio);
        // 19584 bytes at the first frame's 128 kbit/s would last 1.224 seconds; the frame count
        // gives the true 2.4.
        EXPECT_EQ(100 * kFrameUnits, tags.duration) << vbri;
        // The byte count includes the header's own frame, the frame count does not.
        EXPECT_EQ(64000u, tags.bitrate) << vbri;
    }
    // LAME's "Info" header of a constant-rate file: the rate of its frames, whatever the counts.
    for (DWORD counted : {DWORD(79 * 384), DWORD(79 * 384 + 1000), DWORD(78 * 384)}) {
        // Dividing the counted bytes by the time would miss the rate: 79 x 384 bytes over 78
        // frames, or 1.872 seconds, come to about 129641 bit/s.
        const MediaTags tags = Read(InfoFrame(78, counted) + Mp3Frames(78));
        EXPECT_EQ(128000u, tags.bitrate) << counted;
        EXPECT_EQ(78 * kFrameUnits, tags.duration) << counted;
    }
    // A frame count that cannot fit into the file is not believed.
    const MediaTags tags = Read(XingFrame(0x7FFFFFFF, bytes) + audio);
    // This is the rate of the header's own frame, not the 64 kbit/s of the frames behind it.
    EXPECT_EQ(128000u, tags.bitrate);
}

TEST(MediaTags, LengthFrameGivesDuration)
{
    // TLEN holds milliseconds as text: 183500 x 10000 gives 1835000000 units. The ten frames
    // behind the tag last only 240 ms, so the tag's length has to win, while the bitrate still
    // comes from the frames.
    const std::string frames = Id3Frame(3, "TLEN", TextBody(kLatin1, L"183500"));
    const MediaTags tags = Read(Id3v2(3, frames) + Mp3Frames(10));
    EXPECT_EQ(1835000000ull, tags.duration);
    EXPECT_EQ(128000u, tags.bitrate);
}

TEST(MediaTags, UnsynchronisationExtendedHeadersAndFrameFlags)
{
    const std::wstring title = L"\x00FF\x00FF Title \x00FF";  // Latin-1 0xFF bytes need unsynchronising
    // 2.3: the whole tag is unsynchronised, with an extended header.
    std::string frames = Id3Frame(3, "TIT2", TextBody(kLatin1, title)) + Id3Frame(3, "TPE1", TextBody(kLatin1, L"A"));
    // In 2.3 the extended header's size leaves out its own four bytes: 6 stands for the six zero
    // bytes that follow.
    std::string body = Be32(6) + std::string(6, '\0') + frames;
    // 0xC0 sets two flags: 0x80 for unsynchronisation and 0x40 for the extended header.
    std::string tag = std::string("ID3\x03\x00", 5) + char(0xC0);
    std::string unsynced = Unsync(body);
    // The tag size counts the bytes as stored, after unsynchronising, so it is taken from unsynced
    // and not from body.
    MediaTags tags = Read(tag + SyncSafe(DWORD(unsynced.size())) + unsynced + Mp3Frames(5));
    EXPECT_EQ(title, tags.title);
    EXPECT_EQ(L"A", tags.author);
    EXPECT_EQ(5 * kFrameUnits, tags.duration);

    // 2.4: unsynchronised frames with a data length indicator, an extended header, a grouped
    // frame, a compressed frame that is skipped, and a footer.
    const std::string raw = TextBody(kLatin1, title);
    // The data length in front is the size before unsynchronising, while the frame's own size
    // covers what is stored.
    const std::string unsyncBody = SyncSafe(DWORD(raw.size())) + Unsync(raw);
    // Flags 0x03 mean unsynchronised with a data length, 0x40 means grouped, with the group byte 7
    // in front of the text, and 0x09 means compressed with a data length. The second TPE1 must
    // still supply the author after the compressed one is passed over.
    frames = Id3Frame(4, "TIT2", unsyncBody, 0x03) + Id3Frame(4, "TALB", "\x07" + TextBody(kUtf8, L"Grouped"), 0x40) +
             Id3Frame(4, "TPE1", std::string("\x00\x00\x00\x10xxxxxxxx", 12), 0x09) +
             Id3Frame(4, "TPE1", TextBody(kUtf8, L"Second"));
    // In 2.4 the size does include its own four bytes, so 6 covers them and the two bytes after.
    body = SyncSafe(6) + std::string("\x01\x00", 2) + frames;
    tag = std::string("ID3\x04\x00", 5) + char(0x50) + SyncSafe(DWORD(body.size())) + body;
    // The footer repeats the header with its letters reversed. The tag size does not include it,
    // so the reader has to step over it separately to reach the audio.
    const std::string footer = std::string("3DI\x04\x00", 5) + char(0x50) + SyncSafe(DWORD(body.size()));
    tags = Read(tag + footer + Mp3Frames(5));
    EXPECT_EQ(title, tags.title);
    EXPECT_EQ(L"Grouped", tags.album);
    EXPECT_EQ(L"Second", tags.author);
    EXPECT_EQ(5 * kFrameUnits, tags.duration);
}

TEST(MediaTags, NumericGenres)
{
    // Text after a number replaces the name, the first of several numbers wins, and a doubled
    // bracket stands for a literal one. Numbers without a name, such as 200 and 1999, stay as they
    // were written.
    struct Case { std::wstring text, expected; } cases[] = {
        {L"(17)", L"Rock"}, {L"17", L"Rock"}, {L"(17)Hard Stuff", L"Hard Stuff"}, {L"(9)(17)", L"Metal"},
        {L"(RX)", L"Remix"}, {L"(CR)", L"Cover"}, {L"((Odd", L"(Odd"}, {L"Trip-Hop", L"Trip-Hop"},
        {L"(147)", L"Synthpop"}, {L"(200)", L"(200)"}, {L"1999", L"1999"}, {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ResolveId3Genre(c.text)) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(L"Blues", GetId3GenreName(0));
    // 147 is the last number with a name, so 148 and -1 test just outside both ends.
    EXPECT_EQ(L"", GetId3GenreName(148));
    EXPECT_EQ(L"", GetId3GenreName(-1));
}

TEST(MediaTags, AsfContentDescriptionAndExtendedDescription)
{
    // Between the two text descriptors sits a numeric one, of type 3 with four bytes of value. The
    // reader must step over it by its lengths to reach the genre.
    const std::string objects =
        AsfFileProperties(215000, 192000) + AsfContentDescription(kGreek + L" Title", L"WMA Artist") +
        AsfObject(AsfExtendedId(), Le16(3) + AsfDescriptor(L"WM/AlbumTitle", kJapanese) +
                                       Le16(WORD(AsfString(L"WM/TrackNumber").size())) +
                                       AsfString(L"WM/TrackNumber") + Le16(3) + Le16(4) + Le32(7) +
                                       AsfDescriptor(L"WM/Genre", L"Classical"));
    BOOL found = FALSE;
    const MediaTags tags = Read(AsfFile(objects, 3), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(kContainerAsf, tags.container);
    EXPECT_EQ(kGreek + L" Title", tags.title);
    EXPECT_EQ(L"WMA Artist", tags.author);
    EXPECT_EQ(kJapanese, tags.album);
    EXPECT_EQ(L"Classical", tags.genre);
    EXPECT_EQ(2150000000ull, tags.duration) << "play duration less the preroll";
    EXPECT_EQ(192000u, tags.bitrate);
}

TEST(MediaTags, SizeFieldsLargerThanTheFileAreNotTrusted)
{
    // An ID3v2 tag that claims 256 MB in a file of a few hundred bytes.
    const std::string frame = Id3Frame(3, "TIT2", TextBody(kLatin1, L"Big Tag"));
    // 0x0FFFFFFF is the largest size that four sync-safe bytes of seven bits each can hold.
    std::string bytes = std::string("ID3\x03\x00\x00", 6) + SyncSafe(0x0FFFFFFF) + frame + std::string(100, '\0');
    // Uses its own source instead of Read, because bytesRead is checked below.
    CCheckedSource source(bytes);
    MediaTags tags;
    EXPECT_TRUE(ReadMediaTags(source, &tags));
    EXPECT_EQ(L"Big Tag", tags.title);
    EXPECT_FALSE(tags.hasDuration || tags.hasBitrate);
    EXPECT_LE(source.bytesRead, 4 * bytes.size());

    // A frame that claims more than its tag is skipped: its text would run into the frames after
    // it, which are still read.
    for (int major : {2, 3, 4}) {
        const std::string title = major == 2 ? "TT2" : "TIT2";
        // A 2.2 frame header is a three-byte name and a three-byte size; later ones have four,
        // four and two bytes of flags.
        const std::string claim = major == 2 ? std::string("\xFF\xFF\xFF") : Be32(0x7FFFFFFF) + std::string(2, '\0');
        bytes = Id3v2(major, title + claim + TextBody(kLatin1, L"Huge Frame") +
                                 Id3Frame(major, major == 2 ? "TP1" : "TPE1", TextBody(kLatin1, L"The Artist")) +
                                 Id3Frame(major, major == 2 ? "TAL" : "TALB", TextBody(kLatin1, L"The Album")));
        tags = Read(bytes + Mp3Frames(3));
        // The title stays empty rather than being cut to the tag's end, since the cut would take
        // in the next frames.
        EXPECT_EQ(L"", tags.title) << major;
        EXPECT_EQ(L"The Artist", tags.author) << major;
        EXPECT_EQ(L"The Album", tags.album) << major;
        EXPECT_TRUE(tags.hasAudio) << major;
    }
    // And an unsynchronised tag that claims too much.
    bytes = std::string("ID3\x03\x00\x80", 6) + SyncSafe(0x0FFFFFFF) + frame;
    EXPECT_EQ(L"Big Tag", Read(bytes).title);

    // ASF objects and strings that claim more than there is.
    const std::string huge = AsfContentId() + Le64(0xFFFFFFFFFFFFull) + Le16(0xFFFF) + Le16(4) + std::string(6, '\0');
    tags = Read(AsfHeaderId() + Le64(0x7FFFFFFFFFFFFFFFull) + Le32(0xFFFFFFFF) + "\x01\x02" + huge);
    EXPECT_EQ(kContainerAsf, tags.container);
    EXPECT_EQ(L"", tags.title);
}

TEST(MediaTags, EveryTruncationReadsCleanly)
{
    const std::string mp3 = TaggedFrames(3, kUtf16Bom, kGreek, kJapanese) + Id3v1(L"T", L"A", L"B", 1);
    const std::string vbr = Id3v2(4, Id3Frame(4, "TIT2", TextBody(kUtf8, kJapanese))) + XingFrame(3, 384 * 4) +
                            Mp3Frames(3);
    const std::string asf = AsfFile(AsfFileProperties(1000, 64000) + AsfContentDescription(L"T", L"A") +
                                        AsfObject(AsfExtendedId(), Le16(1) + AsfDescriptor(L"WM/Genre", L"Pop")),
                                    3);
    // Tries every prefix, from no bytes to the whole file. The request limit inside Read is
    // checked for each one too.
    for (const std::string* file : {&mp3, &vbr, &asf})
        for (size_t length = 0; length <= file->size(); ++length) {
            const MediaTags tags = Read(file->substr(0, length));
            EXPECT_LE(tags.title.size(), 30u);
            // The bound is 10 seconds, well above the 1.2 seconds of the longest file here, so it
            // catches wild estimates from cut data and not small differences.
            EXPECT_LE(tags.duration, 100000000ull) << length;
        }
    // The three letters "ID3" alone do not make an MP3 file.
    EXPECT_EQ(kContainerUnknown, Read(mp3.substr(0, 3)).container);
}

TEST(MediaTags, OtherFilesAreNotRecognised)
{
    // Starts as TRUE, so the first check fails unless the reader's result is really written back.
    BOOL found = TRUE;
    Read(Wav(100), &found);
    EXPECT_FALSE(found);
    // Every position looks like the start of a frame sync, but 0xFF in the third byte is no valid
    // bitrate.
    Read(std::string(5000, '\xFF'), &found);
    EXPECT_FALSE(found);
    Read("", &found);
    EXPECT_FALSE(found);

    MediaTags tags;
    EXPECT_FALSE(ReadMediaTags((TestFolder() + L"missing.mp3").c_str(), &tags));
    const std::wstring path = WriteTestFile(L"tags.mp3", TaggedFrames(4, kUtf8, kJapanese, L"Me"));
    EXPECT_TRUE(ReadMediaTags(path.c_str(), &tags));
    EXPECT_EQ(kJapanese, tags.title);
    // The checks above are EXPECTs, which do not leave the test when they fail, so the file is
    // still deleted.
    DeleteFileW(path.c_str());
}
