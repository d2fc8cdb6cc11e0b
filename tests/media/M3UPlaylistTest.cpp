/*
 * Writes small playlists to a temporary folder, has CM3UPlaylist load them and compares the file
 * names, titles and lengths it hands out. Most tests go through LoadEntries, which writes the
 * bytes, loads them, deletes the file and walks the entries into a vector. The tests that load one
 * object twice, or load nothing at all, drive CM3UPlaylist directly. The bytes are spelled out in
 * the tests, so line ends, byte order marks and invalid text reach the loader exactly as written.
 */
#include "MediaBytes.h"
#include "project/M3UPlaylist.h"

#include <gtest/gtest.h>

#include <vector>

using namespace media_bytes;

namespace {

// The destructor of this global runs when the test program ends, after the tests, and so also
// clears what a failed test left behind.
struct FolderCleanup {
    ~FolderCleanup() { RemoveTestFolder(); }
} g_folderCleanup;

// Holds copies of the texts, so they can still be compared after the playlist and its
// CPlaylistEntry are gone.
struct Entry {
    std::wstring length, title, fileName;
};

// Loads the bytes as a playlist and hands out every entry; FALSE when it is no playlist.
BOOL LoadEntries(const std::string& bytes, std::vector<Entry>& entries, const wchar_t* name = L"list.m3u")
{
    // The header test passes the same vector to several calls; without this, entries of an earlier
    // file would be counted again.
    entries.clear();
    const std::wstring path = WriteTestFile(name, bytes);
    CM3UPlaylist playlist;
    const BOOL loaded = playlist.Load(path.c_str());
    // The file goes before the entries are walked, so the loop depends on what Load has kept and
    // not on opening the path again.
    DeleteFileW(path.c_str());
    CPlaylistEntry entry;
    // The walk also runs after a failed Load, so the getters are called on a playlist that refused
    // its file as well.
    for (BOOL more = playlist.GetFirstEntry(&entry); more; more = playlist.GetNextEntry(&entry))
        entries.push_back({entry.length, entry.title, entry.fileName});
    // The loop has already met the end once. This further call checks that the end stays the end
    // and does not wrap round to the first entry.
    EXPECT_FALSE(playlist.GetNextEntry(&entry)) << "nothing after the last";
    return loaded;
}

} // namespace

// Lengths in seconds become hours, minutes and seconds: 3725 = 1 * 3600 + 2 * 60 + 5 gives
// 01:02:05. Both backslash and slash paths are reduced to the part after the last separator.
TEST(M3UPlaylist, EntriesComeInFileOrderThenFalse)
{
    std::vector<Entry> entries;
    ASSERT_TRUE(LoadEntries("#EXTM3U\r\n#EXTINF:3725,Artist - Song\r\nC:\\Music\\song.mp3\r\n"
                            "#EXTINF:61,Second\r\n/home/me/b.ogg\r\n",
                            entries));
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(L"01:02:05", entries[0].length);
    EXPECT_EQ(L"Artist - Song", entries[0].title);
    EXPECT_EQ(L"song.mp3", entries[0].fileName);
    EXPECT_EQ(L"00:01:01", entries[1].length);
    EXPECT_EQ(L"Second", entries[1].title);
    EXPECT_EQ(L"b.ogg", entries[1].fileName);

    CM3UPlaylist playlist;
    CPlaylistEntry entry;
    EXPECT_FALSE(playlist.GetFirstEntry(&entry)) << "nothing loaded";
}

// The rule behind these cases: an EXTINF line belongs to the next path line and is used up by it.
// In the "paths without EXTINF" case X and 5 seconds go to s.mp3, and after.mp3 behind it is empty
// again. Blank lines and other # lines in between do not break the link, and a second EXTINF
// replaces the first.
TEST(M3UPlaylist, LineEdgeCases)
{
    // The three lists run in parallel, one element for each expected entry.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::wstring> files, titles, lengths;
    } cases[] = {
        {"last line without line end", "#EXTM3U\n#EXTINF:10,T\nD:\\x\\last file.mp3", {L"last file.mp3"}, {L"T"},
         {L"00:00:10"}},
        {"two EXTINF lines in a row", "#EXTM3U\n#EXTINF:1,First\n#EXTINF:2,Second\nC:/a.mp3\n", {L"a.mp3"},
         {L"Second"}, {L"00:00:02"}},
        {"paths without EXTINF have no title or length", "#EXTM3U\nC:\\loose.mp3\n#EXTINF:5,X\nhttp://host/s.mp3\n"
         "D:\\after.mp3\n", {L"loose.mp3", L"s.mp3", L"after.mp3"}, {L"", L"X", L""}, {L"", L"00:00:05", L""}},
        {"unknown or negative lengths are empty", "#EXTM3U\n#EXTINF:-1,Stream\nr.mp3\n#EXTINF:,None\nn.mp3\n"
         "#EXTINF:abc,Word\nw.mp3\n#EXTINF:7 tvg=\"1\",Attr\na.mp3\n",
         {L"r.mp3", L"n.mp3", L"w.mp3", L"a.mp3"}, {L"Stream", L"None", L"Word", L"Attr"},
         {L"", L"", L"", L"00:00:07"}},
        {"no comma: no title", "#EXTM3U\n#EXTINF:90\nC:\\m\\t.wma\n", {L"t.wma"}, {L""}, {L"00:01:30"}},
        {"title keeps its commas", "#EXTM3U\n#EXTINF:1,A, B, C\nx:y.mp3\n", {L"y.mp3"}, {L"A, B, C"}, {L"00:00:01"}},
        {"comments and blank lines are no paths", "#EXTM3U\n#EXTINF:3,T\n\n#EXTGRP:Rock\n  \nC:\\g.mp3\n",
         {L"g.mp3"}, {L"T"}, {L"00:00:03"}},
        {"CR only line ends", "#EXTM3U\r#EXTINF:4,Mac\rold.mp3\r", {L"old.mp3"}, {L"Mac"}, {L"00:00:04"}},
        {"long hours", "#EXTM3U\n#EXTINF:360000,Long\nl.mp3\n", {L"l.mp3"}, {L"Long"}, {L"100:00:00"}},
    };
    for (const auto& c : cases) {
        std::vector<Entry> entries;
        EXPECT_TRUE(LoadEntries(c.text, entries)) << c.name;
        // Must stop the test on a mismatch, because the loop below uses the entry index on the
        // three expected lists.
        ASSERT_EQ(c.files.size(), entries.size()) << c.name;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(c.files[i], entries[i].fileName) << c.name;
            EXPECT_EQ(c.titles[i], entries[i].title) << c.name;
            EXPECT_EQ(c.lengths[i], entries[i].length) << c.name;
        }
    }
}

// The first line has to begin with #EXTM3U in capitals; text after it does no harm, as "#EXTM3U8
// extra" shows. A blank line before it is enough to refuse the file, yet a file of no bytes loads
// as a playlist without entries.
TEST(M3UPlaylist, HeaderDecidesWhetherItIsAPlaylist)
{
    std::vector<Entry> entries;
    EXPECT_FALSE(LoadEntries("#extm3u\n#EXTINF:1,T\na.mp3\n", entries));
    EXPECT_FALSE(LoadEntries("C:\\a.mp3\n", entries));
    EXPECT_FALSE(LoadEntries("\n#EXTM3U\n", entries));
    EXPECT_TRUE(LoadEntries("", entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(LoadEntries("#EXTM3U", entries));
    EXPECT_TRUE(LoadEntries("#EXTM3U8 extra", entries));

    CM3UPlaylist playlist;
    EXPECT_FALSE(playlist.Load((TestFolder() + L"missing.m3u").c_str()));
    EXPECT_FALSE(playlist.Load(nullptr));
}

// One text in six byte forms has to give the same entry. The m3u8 case repeats the bytes of the
// first one and differs in the file extension alone.
TEST(M3UPlaylist, EncodingsOfTheFile)
{
    const std::wstring greek = L"\x039A\x03B1\x03BB\x03B7\x03BC\x03AD\x03C1\x03B1";
    const std::wstring japanese = L"\x65E5\x672C\x8A9E\x306E\x6B4C";
    const std::wstring text = L"#EXTM3U\r\n#EXTINF:12," + greek + L" - " + japanese + L"\r\nC:\\M\\" + japanese +
                              L".mp3\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* fileName;
    } cases[] = {
        {"UTF-8 without BOM", Utf8(text), L"u.m3u"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + Utf8(text), L"b.m3u"},
        {"m3u8", Utf8(text), L"u.m3u8"},
        {"UTF-16 LE with BOM", "\xFF\xFE" + Utf16(text), L"l.m3u"},
        {"UTF-16 BE with BOM", "\xFE\xFF" + Utf16(text, true), L"e.m3u"},
        {"UTF-16 LE without BOM", Utf16(text), L"n.m3u"},
    };
    for (const auto& c : cases) {
        std::vector<Entry> entries;
        ASSERT_TRUE(LoadEntries(c.bytes, entries, c.fileName)) << c.name;
        ASSERT_EQ(1u, entries.size()) << c.name;
        EXPECT_EQ(greek + L" - " + japanese, entries[0].title) << c.name;
        EXPECT_EQ(japanese + L".mp3", entries[0].fileName) << c.name;
        EXPECT_EQ(L"00:00:12", entries[0].length) << c.name;
    }

    // Bytes that are no valid UTF-8 are read in the ANSI code page.
    std::vector<Entry> entries;
    // In UTF-8, E9 opens a three-byte sequence, but a line feed follows it here, so the text
    // cannot be UTF-8.
    ASSERT_TRUE(LoadEntries("#EXTM3U\n#EXTINF:1,Caf\xE9\nx.mp3\n", entries));
    ASSERT_EQ(1u, entries.size());
    wchar_t expected[8] = {};
    // The expected title comes from the machine's own code page, so the test does not depend on a
    // particular one. The length of 4 leaves out the terminator; the zeroed buffer supplies it.
    MultiByteToWideChar(CP_ACP, 0, "Caf\xE9", 4, expected, 8);
    EXPECT_EQ(std::wstring(expected), entries[0].title);
}

// The title line and the path line both exceed 2000 characters. If either were split, the rest
// would show up as an extra entry or upset the second one, which is why B is checked too.
TEST(M3UPlaylist, LongLinesStayWhole)
{
    const std::string title(2000, 't');
    const std::string folder(2000, 'f');
    std::vector<Entry> entries;
    ASSERT_TRUE(LoadEntries("#EXTM3U\n#EXTINF:5," + title + "\nC:\\" + folder + "\\name.mp3\n#EXTINF:6,B\nb.mp3\n",
                            entries));
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(std::wstring(2000, L't'), entries[0].title);
    EXPECT_EQ(L"name.mp3", entries[0].fileName);
    EXPECT_EQ(L"B", entries[1].title);
}

// The second load happens while the first list is partly walked, so neither old entries nor the
// old position may survive. With entries merely appended, A would come first instead of C.
TEST(M3UPlaylist, LoadingAgainReplacesTheEntries)
{
    const std::wstring first = WriteTestFile(L"one.m3u", "#EXTM3U\n#EXTINF:1,A\na.mp3\n#EXTINF:2,B\nb.mp3\n");
    const std::wstring second = WriteTestFile(L"two.m3u", "#EXTM3U\n#EXTINF:3,C\nc.mp3\n");
    CM3UPlaylist playlist;
    CPlaylistEntry entry;
    ASSERT_TRUE(playlist.Load(first.c_str()));
    ASSERT_TRUE(playlist.GetFirstEntry(&entry));
    ASSERT_TRUE(playlist.Load(second.c_str()));
    ASSERT_TRUE(playlist.GetFirstEntry(&entry));
    EXPECT_EQ(L"C", entry.title);
    EXPECT_FALSE(playlist.GetNextEntry(&entry));
    // Asking for the first again starts over.
    ASSERT_TRUE(playlist.GetFirstEntry(&entry));
    EXPECT_EQ(L"c.mp3", entry.fileName);
    DeleteFileW(first.c_str());
    DeleteFileW(second.c_str());
}

// Covers signs, a leading space and the upper limit. A number too large is held at 2147483647
// seconds: 596523 * 3600 + 14 * 60 + 7. A negative number gives an empty text, but "-0" counts as
// zero.
TEST(M3UPlaylist, LengthFormatting)
{
    struct Case { const wchar_t* text; const wchar_t* expected; } cases[] = {
        {L"0", L"00:00:00"}, {L"59", L"00:00:59"}, {L"3600", L"01:00:00"}, {L"3725", L"01:02:05"},
        {L"+5", L"00:00:05"}, {L" 8", L"00:00:08"}, {L"-1", L""}, {L"-0", L"00:00:00"}, {L"", L""},
        {L"99999999999999", L"596523:14:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.expected), FormatPlaylistLength(c.text)) << c.text;
}
