/*
 * Builds MP3, WMA and WAV files as bytes, has CWMMetadataReader read them and checks texts,
 * duration, bitrate and the return value. Most tests go through ReadInfo, which writes the file,
 * presets title and author, reads once and deletes the file. The MediaWindowTest cases post
 * messages to a window of their own before a read, because the reader dispatches messages while it
 * waits; the window procedure then counts, destroys the reader or calls it again, as the globals
 * tell it. The last tests count the system reads that stay behind when a file blocks, in a
 * separate process.
 */
#include "MediaBytes.h"
#include "project/MediaMetadata.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include "support/ScreenDpi.h"

using namespace media_bytes;

namespace {

const std::wstring kGreek = L"\x039A\x03B1\x03BB\x03B7\x03BC\x03AD\x03C1\x03B1";
const std::wstring kJapanese = L"\x65E5\x672C\x8A9E\x306E\x6B4C";

// Durations are in units of 100 ns, so 6 seconds are 60000000; bitrates are in bits per second.
struct Expected {
    BOOL result;
    int format;
    std::wstring title, author, album, genre;
    ULONGLONG duration;
    DWORD bitrate;
};

// Reads the file with the texts preset as the track editor does.
MediaFileInfo ReadInfo(const std::wstring& name, const std::string& bytes, BOOL* result, BOOL* truncated = nullptr)
{
    const std::wstring path = WriteTestFile(name, bytes);
    MediaFileInfo info;
    // The presets show whether a read left a text alone or replaced it, even with an empty one.
    // Album and genre get no preset.
    wcscpy(info.title, L"Preset title");
    wcscpy(info.author, L"Preset author");
    // Starts as TRUE so that a reader which never sets the flag is caught by the tests that expect
    // FALSE.
    BOOL cut = TRUE;
    CWMMetadataReader reader;
    *result = reader.ReadFileInfo(path.c_str(), &info, &cut);
    if (truncated)
        *truncated = cut;
    DeleteFileW(path.c_str());
    return info;
}

std::string Id3Texts(int major, int encoding, const std::wstring& title, const std::wstring& artist,
                     const std::wstring& album, const std::wstring& genre)
{
    // One tag with title, artist, album and genre in the same encoding, followed by 128 bytes of
    // padding that a reader must step over to reach the audio.
    return Id3v2(major, Id3Frame(major, "TIT2", TextBody(encoding, title)) +
                            Id3Frame(major, "TPE1", TextBody(encoding, artist)) +
                            Id3Frame(major, "TALB", TextBody(encoding, album)) +
                            Id3Frame(major, "TCON", TextBody(encoding, genre)),
                 0, 128);
}

// Messages the tests post to themselves during a read.
HWND g_window = nullptr;
// Counts the WM_APP messages handled, which proves that a wait really dispatched them.
int g_dispatched = 0;
// When set, the next WM_APP deletes this reader, so it has to come from new.
CWMMetadataReader* g_victim = nullptr;
CWMMetadataReader* g_reenter = nullptr;
// TRUE at first, so that only a nested call which was really refused can turn it to FALSE.
BOOL g_reenterResult = TRUE;
std::wstring g_reenterPath;

// Not reset by the fixture; the test that starts the timer sets it to 0 itself.
int g_ticks = 0;

// Runs on the test's own thread, called from inside ReadFileInfo or WaitWithMessagePump when they
// dispatch. What it does to a reader therefore happens in the middle of that reader's call.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        ++g_ticks;
        return 0;
    }
    if (message == WM_APP) {
        ++g_dispatched;
        if (g_victim) {
            delete g_victim;
            // Cleared so that another WM_APP does not delete it twice; the test also reads the
            // null as proof that the deletion took place.
            g_victim = nullptr;
        }
        if (g_reenter) {
            MediaFileInfo info;
            BOOL truncated = FALSE;
            g_reenterResult = g_reenter->ReadFileInfo(g_reenterPath.c_str(), &info, &truncated);
            // One nested read for each test: a later WM_APP finds nothing to do.
            g_reenter = nullptr;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class MediaWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QyMediaTestWindow";
        // The class stays registered after the first test, so later calls fail. That is why the
        // result is not checked: the window is created from the class already there.
        RegisterClassW(&windowClass);
        g_window = CreateWindowW(L"QyMediaTestWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, g_window);
        g_dispatched = 0;
        g_victim = nullptr;
        g_reenter = nullptr;
    }
    void TearDown() override
    {
        // The window goes first, then the queue is emptied without dispatching, so that neither a
        // leftover message nor a quit request reaches the next test.
        DestroyWindow(g_window);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

} // namespace

// Genre numbers have to come back as names, from the ID3v1 byte (13 is Pop) and from the "(32)"
// notation (Classical) alike. Without tags the presets stay, and album and genre are empty. 250
// frames of 24 ms make the 6 seconds.
TEST(MediaMetadata, Mp3FilesGiveTheirTags)
{
    const std::string frames = Mp3Frames(250); // 6 s at 128 kbit/s
    struct Case {
        const char* name;
        std::string bytes;
        Expected expected;
    } cases[] = {
        {"ID3v1 only", frames + Id3v1(L"One Title", L"One Artist", L"One Album", 13),
         {TRUE, 1, L"One Title", L"One Artist", L"One Album", L"Pop", 60000000, 128000}},
        {"ID3v2.3 UTF-16", Id3Texts(3, kUtf16Bom, kGreek, kJapanese, L"Album 3", L"(32)") + frames,
         {TRUE, 1, kGreek, kJapanese, L"Album 3", L"Classical", 60000000, 128000}},
        {"ID3v2.4 UTF-8", Id3Texts(4, kUtf8, kJapanese, L"Bj\x00F6rk", kGreek, L"Electronic") + frames,
         {TRUE, 1, kJapanese, L"Bj\x00F6rk", kGreek, L"Electronic", 60000000, 128000}},
        {"no tags", frames, {TRUE, 1, L"Preset title", L"Preset author", L"", L"", 60000000, 128000}},
    };
    for (const auto& c : cases) {
        // Both start with the opposite of what is expected, so a value that was never written
        // fails the check.
        BOOL result = FALSE, truncated = TRUE;
        const MediaFileInfo info = ReadInfo(L"track.mp3", c.bytes, &result, &truncated);
        EXPECT_EQ(c.expected.result, result) << c.name;
        EXPECT_EQ(c.expected.format, info.format) << c.name;
        EXPECT_EQ(c.expected.title, info.title) << c.name;
        EXPECT_EQ(c.expected.author, info.author) << c.name;
        EXPECT_EQ(c.expected.album, info.album) << c.name;
        EXPECT_EQ(c.expected.genre, info.genre) << c.name;
        // The runtime's own measure may differ from the frame count by a frame or so.
        EXPECT_NEAR(double(c.expected.duration), double(info.duration), 500000.0) << c.name;
        EXPECT_EQ(c.expected.bitrate, info.bitrate) << c.name;
        EXPECT_FALSE(truncated) << c.name;
    }
}

TEST(MediaMetadata, WmaContentDescription)
{
    const std::string objects =
        AsfFileProperties(185000, 160000) + AsfContentDescription(kGreek, L"WMA Artist") +
        AsfObject(AsfExtendedId(), Le16(2) + AsfDescriptor(L"WM/AlbumTitle", L"WMA Album") +
                                       AsfDescriptor(L"WM/Genre", L"Jazz"));
    BOOL result = FALSE;
    // The 3 is the number of objects joined above: file properties, content description and
    // extended content. The stored play time includes the preroll, so 1850000000 comes out only if
    // the reader subtracts it.
    const MediaFileInfo info = ReadInfo(L"track.wma", AsfFile(objects, 3), &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(2, info.format);
    EXPECT_EQ(kGreek, std::wstring(info.title));
    EXPECT_STREQ(L"WMA Artist", info.author);
    EXPECT_STREQ(L"WMA Album", info.album);
    EXPECT_STREQ(L"Jazz", info.genre);
    EXPECT_EQ(1850000000ull, info.duration);
    EXPECT_EQ(160000u, info.bitrate);
}

TEST(MediaMetadata, LongTitleIsCutAndFlagged)
{
    std::wstring title;
    for (int i = 0; i < 300; ++i)
        title += wchar_t(L'A' + i % 26);
    BOOL result = FALSE, truncated = FALSE;
    MediaFileInfo info = ReadInfo(L"long.mp3", Id3Texts(3, kUtf16Bom, title, L"X", L"Y", L"Z") + Mp3Frames(10),
                                  &result, &truncated);
    EXPECT_TRUE(result);
    EXPECT_TRUE(truncated);
    // 260 characters are kept of the 300.
    EXPECT_EQ(title.substr(0, 260), info.title);

    // A cut never splits a surrogate pair.
    title = std::wstring(259, L'a') + L"\xD83C\xDFB5" + L"tail";
    // The pair takes positions 260 and 261, so a plain cut at 260 would keep its first half alone.
    // The title has to end one character earlier, at 259.
    info = ReadInfo(L"long.mp3", Id3Texts(4, kUtf8, title, L"X", L"Y", L"Z") + Mp3Frames(10), &result, &truncated);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(std::wstring(259, L'a'), info.title);
}

TEST(MediaMetadata, BrokenFilesGiveACleanAnswer)
{
    const std::string tagged = Id3Texts(3, kUtf16Bom, L"Cut Song", L"Cut Artist", L"A", L"(1)");
    // Cut inside the audio: the tags and the frames that are there.
    BOOL result = FALSE;
    // Fifty whole frames and 100 bytes of the next one are left: 50 * 24 ms = 1.2 s, or 12000000
    // units.
    MediaFileInfo info = ReadInfo(L"cut.mp3", tagged + Mp3Frames(100).substr(0, 384 * 50 + 100), &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(1, info.format);
    EXPECT_STREQ(L"Cut Song", info.title);
    EXPECT_EQ(128000u, info.bitrate);
    EXPECT_NEAR(12000000.0, double(info.duration), 500000.0);

    // Cut inside the tag, and a tag claiming far more than the file holds: no audio, so no
    // bitrate and nothing to measure.
    for (const std::string& bytes :
         {tagged.substr(0, tagged.size() / 2),
          std::string("ID3\x03\x00\x00", 6) + SyncSafe(0x0FFFFFFF) + tagged.substr(10, 60) + Mp3Frames(3)}) {
        // In the second case a new ten-byte header claims 268435455 bytes, so the three real
        // frames behind it count as part of the tag and not as audio.
        info = ReadInfo(L"bad.mp3", bytes, &result);
        EXPECT_FALSE(result);
        EXPECT_EQ(0, info.format);
        EXPECT_EQ(0u, info.bitrate);
    }

    // Not media at all, an empty file, a file that is not there.
    for (const std::string& bytes : {std::string("plain text, no sound"), std::string()}) {
        // A refused file must leave the preset title as it was and report no duration.
        info = ReadInfo(L"text.mp3", bytes, &result);
        EXPECT_FALSE(result);
        EXPECT_STREQ(L"Preset title", info.title);
        EXPECT_EQ(0u, info.duration);
    }
    CWMMetadataReader reader;
    EXPECT_FALSE(reader.ReadFileInfo((TestFolder() + L"missing.mp3").c_str(), &info, &result));
    EXPECT_FALSE(reader.ReadFileInfo(nullptr, &info, &result));
}

TEST(MediaMetadata, OurFormatsWithoutSoundAreRefusedWhateverTheSystemSays)
{
    // The header object takes 30 + 104 + 46 = 180 bytes. The first 200 bytes therefore hold it
    // whole, title included, but just 20 of the 50 bytes of the data object.
    const std::string wma = AsfFile(AsfFileProperties(2000, 128000) + AsfContentDescription(L"Cut", L"A"), 2) +
                            std::string(4000, '\x11');
    std::string noise(16384, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    unsigned seed = 15;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    // Ends exactly where the GUID of the data object begins.
    const std::string header = wma.substr(0, wma.find(AsfDataId()));
    struct Case {
        const char* name;
        const wchar_t* file;
        std::string bytes;
    } cases[] = {
        {"WMA cut at 200 bytes: the header claims more than the file holds", L"cut.wma", wma.substr(0, 200)},
        {"ASF header without its data object", L"header.wma", header},
        {"random bytes named .mp3", L"noise.mp3", noise},
        {"ID3 tag without a frame after it", L"tag.mp3", Id3Texts(3, kLatin1, L"T", L"A", L"B", L"C")},
        {"a cut WMA under another name", L"cut.bin", wma.substr(0, 200)},
    };
    for (const auto& c : cases) {
        BOOL result = TRUE;
        const MediaFileInfo info = ReadInfo(c.file, c.bytes, &result);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(0u, info.duration) << c.name;
        // Some of these files carry a readable title, such as "Cut" or "T". It must not be handed
        // out once the file is refused.
        EXPECT_STREQ(L"Preset title", info.title) << c.name;
    }
}

TEST(MediaMetadata, AFrameClaimingMoreThanTheTagKeepsTheArtist)
{
    // The title frame claims 0x7FFFFFFF bytes while the tag's own size is right. The reader has to
    // drop that title and still find the artist frame behind it.
    const std::string tag = Id3v2(3, std::string("TIT2") + Be32(0x7FFFFFFF) + std::string(2, '\0') +
                                         TextBody(kLatin1, L"Huge Frame") +
                                         Id3Frame(3, "TPE1", TextBody(kLatin1, L"Kept Artist")));
    BOOL result = FALSE;
    const MediaFileInfo info = ReadInfo(L"huge.mp3", tag + Mp3Frames(50), &result);
    EXPECT_TRUE(result);
    EXPECT_STREQ(L"Preset title", info.title);
    EXPECT_STREQ(L"Kept Artist", info.author);
    EXPECT_EQ(128000u, info.bitrate);
}

TEST(MediaMetadata, ConstantRateInfoHeaderGivesTheFramesRate)
{
    BOOL result = FALSE;
    // The header counts 78 frames but 79 * 384 = 30336 bytes, its own frame included. Dividing
    // these over 78 * 24 ms would give about 129641 bit/s; the expected 128000 is the rate in the
    // frame headers.
    const MediaFileInfo info = ReadInfo(L"info.mp3", InfoFrame(78, 79 * 384) + Mp3Frames(78), &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(1, info.format);
    EXPECT_EQ(128000u, info.bitrate);
}

// These paths name devices, also where the name sits in a folder with an extension, as in nul.mp3.
// Opening one could block or talk to hardware, so the reader has to refuse it.
TEST(MediaMetadata, OnlyPlainFilesAreRead)
{
    CWMMetadataReader reader;
    MediaFileInfo info;
    BOOL truncated = FALSE;
    for (const wchar_t* path : {L"\\\\.\\COM1", L"CON", L"C:\\music\\nul.mp3", L"\\\\?\\GLOBALROOT\\Device\\Null"})
        EXPECT_FALSE(reader.ReadFileInfo(path, &info, &truncated)) << path;
}

// A WAV file counts as readable, but its format stays 0 and the preset texts stay. Two seconds are
// 20000000 units, with 20 ms allowed either way.
TEST(MediaMetadata, OtherMediaIsMeasuredOnly)
{
    BOOL result = FALSE;
    const MediaFileInfo info = ReadInfo(L"sound.wav", Wav(2000), &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(0, info.format);
    EXPECT_STREQ(L"Preset title", info.title);
    EXPECT_STREQ(L"Preset author", info.author);
    EXPECT_NEAR(20000000.0, double(info.duration), 200000.0);
}

TEST(MediaMetadata, OneReaderReadsManyFiles)
{
    const std::wstring first = WriteTestFile(L"a.mp3", Id3Texts(3, kLatin1, L"First", L"A", L"", L"") + Mp3Frames(20));
    const std::wstring second = WriteTestFile(L"b.wma", AsfFile(AsfFileProperties(1000, 1) + AsfContentDescription(L"Second", L"B"), 2));
    CWMMetadataReader reader;
    // MP3 and WMA take turns on one object, so a title or format remembered from the previous file
    // would show in the next one.
    for (int round = 0; round < 3; ++round) {
        MediaFileInfo info;
        BOOL truncated = FALSE;
        ASSERT_TRUE(reader.ReadFileInfo(first.c_str(), &info, &truncated));
        EXPECT_STREQ(L"First", info.title);
        ASSERT_TRUE(reader.ReadFileInfo(second.c_str(), &info, &truncated));
        EXPECT_STREQ(L"Second", info.title);
        EXPECT_EQ(2, info.format);
    }
    DeleteFileW(first.c_str());
    DeleteFileW(second.c_str());
}

// The object is not reference-counted: AddRef and Release both answer 1, so a reader on the stack
// is never deleted by a caller's Release. Even IUnknown is refused; IWMReaderCallback is the
// interface it gives out here.
TEST(MediaMetadata, AnswersOnlyItsCallbackInterface)
{
    CWMMetadataReader reader;
    // Not null at the start, so the check below shows that a refused query clears the pointer.
    void* object = &reader;
    EXPECT_EQ(E_NOINTERFACE, reader.QueryInterface(__uuidof(IUnknown), &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(S_OK, reader.QueryInterface(__uuidof(IWMReaderCallback), &object));
    // The cast matters because the interface part need not lie at the start of the object.
    EXPECT_EQ(static_cast<IWMReaderCallback*>(&reader), object);
    EXPECT_EQ(1u, reader.AddRef());
    EXPECT_EQ(1u, reader.Release());
    EXPECT_EQ(S_OK, reader.OnStatus(WMT_OPENED, E_FAIL, WMT_TYPE_DWORD, nullptr, nullptr));
    EXPECT_EQ(S_OK, reader.OnSample(0, 0, 0, 0, nullptr, nullptr));
}

TEST_F(MediaWindowTest, MessagesAreHandledWhileAFileOpens)
{
    const std::wstring path = WriteTestFile(L"pump.mp3", Mp3Frames(100));
    // Posted before the read and never dispatched by the test itself, so a count of 1 can only
    // come from inside ReadFileInfo.
    PostMessageW(g_window, WM_APP, 0, 0);
    CWMMetadataReader reader;
    MediaFileInfo info;
    BOOL truncated = FALSE;
    EXPECT_TRUE(reader.ReadFileInfo(path.c_str(), &info, &truncated));
    EXPECT_EQ(1, g_dispatched);
    DeleteFileW(path.c_str());
}

TEST_F(MediaWindowTest, ReaderDestroyedDuringTheWait)
{
    const std::wstring path = WriteTestFile(L"gone.mp3", Id3Texts(3, kLatin1, L"Gone", L"A", L"", L"") + Mp3Frames(100));
    // On the heap because the window procedure deletes it during the read. After that call the
    // test must not touch the pointer again.
    auto* reader = new CWMMetadataReader;
    g_victim = reader;
    PostMessageW(g_window, WM_APP, 0, 0);
    MediaFileInfo info;
    BOOL truncated = FALSE;
    // The object is gone when the wait returns, so the call has to end without using its members,
    // and has to report failure although the file itself is good.
    EXPECT_FALSE(reader->ReadFileInfo(path.c_str(), &info, &truncated));
    EXPECT_EQ(1, g_dispatched);
    EXPECT_EQ(nullptr, g_victim);
    EXPECT_STREQ(L"", info.title) << "nothing is written after the reader went away";

    // The runtime is left in order: the next reader works.
    CWMMetadataReader next;
    EXPECT_TRUE(next.ReadFileInfo(path.c_str(), &info, &truncated));
    EXPECT_STREQ(L"Gone", info.title);
    DeleteFileW(path.c_str());
}

TEST_F(MediaWindowTest, ReadingAgainDuringTheWaitIsRefused)
{
    g_reenterPath = WriteTestFile(L"again.mp3", Id3Texts(3, kLatin1, L"Again", L"A", L"", L"") + Mp3Frames(100));
    CWMMetadataReader reader;
    g_reenter = &reader;
    PostMessageW(g_window, WM_APP, 0, 0);
    MediaFileInfo info;
    BOOL truncated = FALSE;
    // While this read waits, WM_APP calls the same reader again. The inner call must fail at once,
    // and the outer one must still finish with its own title.
    EXPECT_TRUE(reader.ReadFileInfo(g_reenterPath.c_str(), &info, &truncated));
    EXPECT_EQ(1, g_dispatched);
    EXPECT_FALSE(g_reenterResult);
    EXPECT_STREQ(L"Again", info.title);
    // And afterwards the reader reads again.
    EXPECT_TRUE(reader.ReadFileInfo(g_reenterPath.c_str(), &info, &truncated));
    DeleteFileW(g_reenterPath.c_str());
}

TEST_F(MediaWindowTest, TheSystemsMediaStackIsWaitedForBoundedAndWithTheWindowAlive)
{
    // A WAV whose data runs far past what its header declares keeps DirectShow busy for many
    // seconds under Wine; a broken WMA can keep the runtime from answering at all.
    const std::wstring path = WriteTestFile(L"overlong.wav", Wav(300) + std::string(2 * 1024 * 1024, '\0'));
    g_ticks = 0;
    // A tick every 50 ms shows whether messages still reach the window while the file blocks.
    ASSERT_NE(0u, SetTimer(g_window, 1, 50, nullptr));
    CWMMetadataReader reader;
    MediaFileInfo info;
    BOOL truncated = FALSE;
    const DWORD start = GetTickCount();
    // The result does not matter here; the time taken and the ticks do.
    reader.ReadFileInfo(path.c_str(), &info, &truncated);
    // Unsigned subtraction stays right even if the tick count wraps round to 0 in between.
    const DWORD elapsed = GetTickCount() - start;
    KillTimer(g_window, 1);
    // A watchdog only: the limit itself is a few seconds.
    EXPECT_LT(elapsed, 30000u);
    // The window's timer kept running (a quarter of its ticks, for a busy machine).
    EXPECT_GE(g_ticks, int(elapsed / 200)) << elapsed << " ms";
    DeleteFileW(path.c_str());
}

TEST_F(MediaWindowTest, PumpedWait)
{
    // Resets itself: a wait that succeeds uses the signal up. Each success below therefore needs
    // its own SetEvent, and the wait after the quit request runs into its limit again.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(nullptr, event);
    // Bounded: a message is handled, the limit ends the wait.
    PostMessageW(g_window, WM_APP, 0, 0);
    DWORD start = GetTickCount();
    EXPECT_FALSE(WaitWithMessagePump(event, 200));
    // Below the limit of 200 because GetTickCount moves in coarse steps.
    EXPECT_GE(GetTickCount() - start, 150u);
    EXPECT_EQ(1, g_dispatched);

    // A limit of 0 looks once.
    EXPECT_FALSE(WaitWithMessagePump(event, 0));
    SetEvent(event);
    EXPECT_TRUE(WaitWithMessagePump(event, 0));

    // A signalled event ends the wait at once, and a quit request stays for the message loop.
    SetEvent(event);
    PostQuitMessage(7);
    EXPECT_TRUE(WaitWithMessagePump(event, 5000));
    PostMessageW(g_window, WM_APP, 0, 0);
    start = GetTickCount();
    // Starts with the quit request already pending. The wait must still last until its limit and
    // must not swallow the request, which the loop below looks for together with its code 7.
    EXPECT_FALSE(WaitWithMessagePump(event, 100));
    MSG message = {};
    bool sawQuit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_QUIT) {
            sawQuit = true;
            EXPECT_EQ(7u, message.wParam);
        }
    EXPECT_TRUE(sawQuit);
    CloseHandle(event);
}

namespace {

// This process's threads as Windows knows them.
int ThreadCount()
{
    // A thread snapshot covers the whole system whatever process id is passed, so the loop has to
    // pick out the threads of this process.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    // The caller's check that the count is above 0 catches this value.
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry = {};
    // Thread32First fails if the size has not been set.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++count;
    CloseHandle(snapshot);
    return count;
}

} // namespace

// The DISABLED_ prefix keeps the blocking test out of normal runs; the filter and the switch make
// the child process run it. The child has to end with 0, and the 240000 ms leave room for eight
// reads that each run into their limit.
TEST(MediaMetadata, FilesThatBlockTheSystemsMediaStackDoNotPileUpItsThreads)
{
    // In a process of its own: the threads the system leaves blocked would stay for the tests after.
    EXPECT_EQ(0, qytest::RunThisProgram({L"--gtest_filter=MediaMetadata.DISABLED_*", L"--gtest_also_run_disabled_tests"},
                                        240000));
}

// Run by the test above.
TEST(MediaMetadata, DISABLED_ReadsOfBlockingFilesInARow)
{
    // A WAV followed by empty chunks far past its declared end (as mutated by the fuzz harness):
    // under Wine the system's reader blocks on it and keeps its threads, a pipeline each.
    const std::wstring path = WriteTestFile(L"blocking.wav", Wav(300) + std::string(2 * 1024 * 1024, '\0'));
    CWMMetadataReader reader;
    const int before = ThreadCount();
    ASSERT_GT(before, 0);
    // Eight reads of a blocking file in a row: if each left its system read behind, the count
    // would climb to 8 instead of stopping at 2.
    for (int read = 1; read <= 8; ++read) {
        MediaFileInfo info;
        BOOL truncated = FALSE;
        reader.ReadFileInfo(path.c_str(), &info, &truncated);
        // On a loaded machine the system's threads of a read may start well after it was given
        // up on, so the threads are only shown; the reads left running are what is bounded.
        printf("read %d: %d threads (%d before the first)\n", read, ThreadCount(), before);
        EXPECT_LE(CWMMetadataReader::SystemReadsRunning(), 2) << "read " << read;
    }
    // Guards the test itself: if the file no longer blocked, the upper bound in the loop would
    // hold without proving anything.
    EXPECT_GE(CWMMetadataReader::SystemReadsRunning(), 1) << "the file no longer holds the system's reader";
    // And a good file still reads, from our own reader.
    const std::wstring good = WriteTestFile(L"good.mp3", Id3Texts(3, kLatin1, L"Still", L"Read", L"", L"") + Mp3Frames(20));
    MediaFileInfo info;
    BOOL truncated = FALSE;
    // Has to succeed while system reads are still stuck, so the limit on them must not shut out
    // files that the reader can parse itself.
    EXPECT_TRUE(reader.ReadFileInfo(good.c_str(), &info, &truncated));
    EXPECT_STREQ(L"Still", info.title);
    DeleteFileW(good.c_str());
    DeleteFileW(path.c_str());
}
