/*
 * Tests how a document takes over a job from an INI file that another program hands to it: label
 * kind, album texts, date, tracks, snapshot path and the caller's install folder. The fixture
 * invents a caller name from the process id and puts its InstallPath values below a key of that
 * name in HKEY_LOCAL_MACHINE, so the tests need the right to write there. A test writes the file,
 * has ReadHandOverFile read it and checks the document's fields. A missing or oversized file makes
 * the read fail and leaves the job alone, while a refused value inside a readable file is just
 * skipped.
 */
#include "project/QuilloryDoc.h"

#include <gtest/gtest.h>

#include <memory>

#include "DocTestSupport.h"
#include "support/TestProcess.h"

namespace {

class HandOverTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearPrintSettingsValues();
        // The process id in the name keeps two test programs running at once from sharing, or
        // deleting, the same key.
        m_caller = L"QyTestCaller" + std::to_wstring(GetCurrentProcessId());
        m_callerKey = L"SOFTWARE\\Vantorel\\" + m_caller;
        m_doc = std::make_unique<CQuilloryDoc>();
    }
    void TearDown() override
    {
        m_doc.reset();
        // The results are ignored, because a test that stored no install path has no key to
        // delete.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_callerKey.c_str());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, m_callerKey.c_str());
        ClearPrintSettingsValues();
    }
    // Takes the type and bytes as they are, so that tests can also store values which are not
    // proper strings. A failed ASSERT_EQ leaves this helper but not the test that called it.
    void SetInstallValue(const std::wstring& subkey, DWORD type, const void* data, DWORD bytes)
    {
        HKEY key = nullptr;
        const std::wstring path = m_callerKey + L"\\" + subkey;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"InstallPath", 0, type, static_cast<const BYTE*>(data), bytes));
        RegCloseKey(key);
    }
    void SetInstallPath(const std::wstring& subkey, const std::wstring& folder)
    {
        SetInstallValue(subkey, REG_SZ, folder.c_str(), DWORD((folder.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring WriteHandOver(const std::string& text)
    {
        // The name is the same for each call, so a test must have one file read before it writes
        // the next.
        const std::wstring path = m_folder.File(L"handover.ini");
        WriteFileBytes(path, text);
        return path;
    }
    // Cuts each wide character down to one byte, so the text must be plain ASCII to reach the file
    // unchanged.
    std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    std::unique_ptr<CQuilloryDoc> m_doc;
    std::wstring m_caller;
    std::wstring m_callerKey;
    qytest::TempFolder m_folder;
};

TEST_F(HandOverTest, AFullHandOverPreFillsTheJob)
{
    // The folder sits in a subkey, here 9.0, and not in the caller's key itself; the reader has to
    // look through the subkeys to find it.
    SetInstallPath(L"9.0", L"C:\\Program Files\\Brennick\\");
    const std::wstring path = WriteHandOver("[HEADER]\r\nCaller=" + Narrow(m_caller) +
                                            "\r\n[GENERAL]\r\nPrintout=INLAY\r\nTitle=Summer Songs\r\n"
                                            "Author=The Band\r\nDate=12/5/2008\r\nTrackNumber=3\r\n"
                                            "Printer=DISC_PRINTER\r\nBackground=sea.jpg\r\n"
                                            "[TRACK.1]\r\nName=One\r\nArtist=A\r\nLength=3:01\r\n"
                                            "[TRACK.2]\r\nName=Two\r\nArtist=B\r\nLength=4:02\r\n"
                                            "[TRACK.3]\r\nName=Three\r\nArtist=C\r\nLength=5:03\r\n");
    ASSERT_TRUE(m_doc->ReadHandOverFile(path.c_str()));
    const CQuilloryDoc& doc = *m_doc;
    EXPECT_EQ(L"C:\\Program Files\\Brennick\\", doc.m_strCallerFolder);
    EXPECT_EQ(kInlay, doc.m_nLabelKind);
    EXPECT_STREQ(L"Summer Songs", doc.m_szTitle);
    EXPECT_STREQ(L"The Band", doc.m_szAuthor);
    EXPECT_STREQ(L"12/5/2008", doc.m_szDate);
    // The text 12/5/2008 is read with the day first, giving 12 May, and the text itself is kept as
    // it was written.
    EXPECT_EQ(12, doc.m_DateParts.wDay);
    EXPECT_EQ(5, doc.m_DateParts.wMonth);
    EXPECT_EQ(2008, doc.m_DateParts.wYear);
    EXPECT_EQ(kDiscPrinter, doc.m_nPrinterKind);
    EXPECT_STREQ(L"sea.jpg", doc.m_szBackgroundName);
    EXPECT_FALSE(doc.m_bSnapshotRequested);
    ASSERT_EQ(3u, doc.m_Tracks.size());
    const wchar_t* names[] = {L"One", L"Two", L"Three"};
    const wchar_t* artists[] = {L"A", L"B", L"C"};
    const wchar_t* lengths[] = {L"3:01", L"4:02", L"5:03"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(names[i], doc.m_Tracks[i].title);
        EXPECT_STREQ(artists[i], doc.m_Tracks[i].artist);
        EXPECT_STREQ(lengths[i], doc.m_Tracks[i].length);
    }
}

TEST_F(HandOverTest, AMissingFileChangesNothing)
{
    lstrcpyW(m_doc->m_szTitle, L"Kept");
    m_doc->m_nLabelKind = kFrontCover;
    EXPECT_FALSE(m_doc->ReadHandOverFile(m_folder.File(L"nowhere.ini").c_str()));
    // A path that exists but names a folder has to be turned down just like a missing one.
    EXPECT_FALSE(m_doc->ReadHandOverFile(m_folder.Path().c_str())); // a folder is no file
    EXPECT_STREQ(L"Kept", m_doc->m_szTitle);
    EXPECT_EQ(kFrontCover, m_doc->m_nLabelKind);
    EXPECT_TRUE(m_doc->m_Tracks.empty());
}

TEST_F(HandOverTest, KindWordsMustMatchExactly)
{
    struct Case {
        const char* word;
        int expect;
    };
    const Case cases[] = {{"inlay", kFrontCover}, {"LIGHTSCRIBE_DISC", kLightScribeDisc}, {"Nonsense", kFrontCover},
                          {"", kFrontCover}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The kind is put back before each read. An expected kFrontCover therefore means that the
        // word was not recognised and the kind was left alone, as with the lower-case inlay.
        m_doc->m_nLabelKind = kFrontCover;
        const std::wstring path = WriteHandOver(std::string("[GENERAL]\r\nPrintout=") + c.word + "\r\n");
        ASSERT_TRUE(m_doc->ReadHandOverFile(path.c_str()));
        EXPECT_EQ(c.expect, m_doc->m_nLabelKind);
    }
}

// The number of tracks is the smaller of TrackNumber and a limit, which is the highest section
// number found but at least 999. Asking for 5000 with sections up to 1200 gives 1200; a huge count
// with one section gives 999; asking for 5 with three sections gives 5, the last two empty.
TEST_F(HandOverTest, TheTrackCountIsFollowedAsFarAsTheFileHoldsTracks)
{
    // Builds numbered sections in which track n is titled Tn, so a title shows which section it
    // was read from.
    auto sections = [](int first, int last) {
        std::string text;
        for (int n = first; n <= last; ++n)
            text += "[TRACK." + std::to_string(n) + "]\r\nName=T" + std::to_string(n) + "\r\n";
        return text;
    };
    // The section name is matched without regard to case, so [track.1500] raises the limit to
    // 1500. A leading zero, a trailing letter, a number too large or another prefix doesn't count
    // as a track number, which leaves that case at 999.
    const struct {
        const char* name;
        std::string text;
        size_t tracks;
        const wchar_t* last;
    } cases[] = {
        {"every one of 4000 tracks", "[GENERAL]\r\nTrackNumber=4000\r\n" + sections(1, 4000), 4000, L"T4000"},
        {"a huge count ends at the last section", "[GENERAL]\r\nTrackNumber=2147483647\r\n" + sections(1, 1) +
             "[TRACK.999]\r\nName=Last\r\n[track.1500]\r\nName=Beyond\r\n", 1500, L"Beyond"},
        {"a count past the last section of many", "[GENERAL]\r\nTrackNumber=5000\r\n" + sections(1, 1200), 1200,
         L"T1200"},
        {"a huge count with one section", "[GENERAL]\r\nTrackNumber=2147483647\r\n" + sections(1, 1), 999, L""},
        {"sections that name no track number", "[GENERAL]\r\nTrackNumber=99999\r\n[TRACK.01200]\r\nName=X\r\n"
             "[TRACK.12a]\r\n[TRACK.99999999999]\r\n[TRACKS.1500]\r\n" + sections(1, 2), 999, L""},
        {"missing sections up to the count are empty tracks", "[GENERAL]\r\nTrackNumber=5\r\n" + sections(1, 3), 5, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteHandOver(c.text);
        // One document reads all the cases in turn. The exact size then also shows that a read
        // replaces the earlier tracks: 4000 are followed by 1500, not by 5500.
        ASSERT_TRUE(m_doc->ReadHandOverFile(path.c_str()));
        // Must stop the test on a mismatch, since front and back may not be called on an empty
        // list.
        ASSERT_EQ(c.tracks, m_doc->m_Tracks.size());
        EXPECT_STREQ(L"T1", m_doc->m_Tracks.front().title);
        EXPECT_STREQ(c.last, m_doc->m_Tracks.back().title);
    }
}

TEST_F(HandOverTest, MissingSectionsGiveEmptyTracksAndOthersKeepTheJob)
{
    // Kept from before the read, to show that a file without a Date line leaves the document's
    // date parts as they were.
    SYSTEMTIME today = m_doc->m_DateParts;
    const std::wstring path = WriteHandOver("[GENERAL]\r\nTitle=Only\r\nTrackNumber=3\r\n"
                                            "[TRACK.1]\r\nName=One\r\n[TRACK.3]\r\nName=Three\r\n");
    ASSERT_TRUE(m_doc->ReadHandOverFile(path.c_str()));
    EXPECT_STREQ(L"Only", m_doc->m_szTitle);
    EXPECT_EQ(kDiscLabel, m_doc->m_nLabelKind);
    EXPECT_EQ(today.wDay, m_doc->m_DateParts.wDay);
    ASSERT_EQ(3u, m_doc->m_Tracks.size());
    // The absent [TRACK.2] still takes up its place, so that Three stays at index 2 instead of
    // moving up to 1.
    EXPECT_STREQ(L"", m_doc->m_Tracks[1].title);
    EXPECT_STREQ(L"Three", m_doc->m_Tracks[2].title);

    // A date that does not parse keeps its text and zeroes the parts.
    const std::wstring dated = WriteHandOver("[GENERAL]\r\nDate=May 12\r\n");
    ASSERT_TRUE(m_doc->ReadHandOverFile(dated.c_str()));
    EXPECT_STREQ(L"May 12", m_doc->m_szDate);
    EXPECT_EQ(0, m_doc->m_DateParts.wYear);
    EXPECT_EQ(0, m_doc->m_DateParts.wDay);
}

TEST_F(HandOverTest, ACallerHoldingABackslashIsRefused)
{
    // With the backslash taken, this would reach a key below the caller's own subkey.
    SetInstallPath(L"9.0\\deep", L"C:\\Elsewhere\\");
    // Joined to the key path, this caller would name the 9.0 key, whose subkey deep holds an
    // install path. The folder must stay empty, yet the rest of the file is still read.
    const std::wstring path =
        WriteHandOver("[HEADER]\r\nCaller=" + Narrow(m_caller) + "\\9.0\r\n[GENERAL]\r\nTitle=Still read\r\n");
    ASSERT_TRUE(m_doc->ReadHandOverFile(path.c_str()));
    EXPECT_TRUE(m_doc->m_strCallerFolder.empty());
    EXPECT_STREQ(L"Still read", m_doc->m_szTitle);
}

TEST_F(HandOverTest, InstallPathIsTakenOnlyAsAStringThatFits)
{
    // Subkeys are enumerated in name order here: a number, a too-long text, then a good one.
    const DWORD number = 12345;
    SetInstallValue(L"1", REG_DWORD, &number, sizeof(number));
    // 400 characters make a valid string value, so it is the length alone that rules this one out.
    const std::wstring tooLong(400, L'x');
    SetInstallPath(L"2", tooLong);
    // Binary data without a terminator.
    const wchar_t raw[3] = {L'C', L':', L'\\'};
    SetInstallValue(L"3", REG_BINARY, raw, sizeof(raw));
    SetInstallPath(L"4", L"D:\\Good\\");
    // The fourth subkey is reached only if the three before it are passed over one by one, instead
    // of the first unusable value ending the search.
    EXPECT_EQ(L"D:\\Good\\", FindCallerInstallPath(m_callerKey.c_str()));

    EXPECT_EQ(L"", FindCallerInstallPath((m_callerKey + L"-absent").c_str()));
}

TEST_F(HandOverTest, ACallerWithoutInstallPathLeavesTheFolderEmpty)
{
    // Creates the subkey without an InstallPath value, so the caller is known but has no folder to
    // offer.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, (m_callerKey + L"\\9.0").c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    const std::wstring path = WriteHandOver("[HEADER]\r\nCaller=" + Narrow(m_caller) +
                                            "\r\n[GENERAL]\r\nSnapShotFilePath=C:\\out\\shot.png\r\n");
    ASSERT_TRUE(m_doc->ReadHandOverFile(path.c_str()));
    EXPECT_TRUE(m_doc->m_strCallerFolder.empty());
    EXPECT_TRUE(m_doc->m_bSnapshotRequested);
    EXPECT_STREQ(L"C:\\out\\shot.png", m_doc->m_szSnapshotPath);
}

TEST_F(HandOverTest, AFileFarLargerThanAnyHandOverIsUnreadable)
{
    // 100,000 sections and 999 tracks to look up: read through the profile functions, a file of
    // this kind keeps the start busy for seconds, and a few megabytes of it for minutes.
    std::string text = "[GENERAL]\r\nTitle=Too Big\r\nTrackNumber=999\r\n";
    // Stops as soon as the text is longer than 1,048,576 bytes, so the file ends up just past 1
    // MiB.
    for (int i = 0; text.size() <= 1024 * 1024; ++i)
        text += "[S" + std::to_string(i) + "]\r\n";
    const std::wstring path = WriteHandOver(text);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(m_doc->ReadHandOverFile(path.c_str()));
    // The unsigned difference stays right even if the tick counter wraps during the read: from
    // 0xFFFFFFF0 to 0x10 is 32 ms.
    EXPECT_LT(GetTickCount() - start, 5000u); // a watchdog only
    EXPECT_STREQ(L"", m_doc->m_szTitle);
}

TEST_F(HandOverTest, SnapshotPathsThatCouldHarmAreNotTaken)
{
    wchar_t windows[MAX_PATH] = {};
    ASSERT_NE(0u, GetWindowsDirectoryW(windows, MAX_PATH));
    const std::wstring program = qytest::ProgramFolder();
    ASSERT_FALSE(program.empty());
    std::wstring programNoSlash = program;
    // The entries below add their own backslash, so one at the end of the folder is taken off
    // first.
    if (programNoSlash.back() == L'\\')
        programNoSlash.pop_back();
    wchar_t shortWindows[MAX_PATH] = {};
    // Gives the Windows folder in its 8.3 form. A folder such as C:\Windows is already that short,
    // and the entry built from it then repeats the first one.
    GetShortPathNameW(windows, shortWindows, MAX_PATH);
    const std::wstring refused[] = {
        std::wstring(windows) + L"\\shot.png",
        std::wstring(windows) + L"\\system32\\shot.png",
        L"\\\\?\\" + std::wstring(windows) + L"\\shot.png",
        std::wstring(windows) + L"\\..\\" + (wcsrchr(windows, L'\\') + 1) + L"\\Fonts\\shot.png",
        std::wstring(shortWindows) + L"\\shot.png",
        programNoSlash + L"\\shot.png",
        programNoSlash + L"\\content\\..\\Skin\\shot.png",
        L"\\\\?\\" + programNoSlash + L"\\shot.png",
        L"\\\\.\\C:\\out\\shot.png",
        L"\\\\?\\GLOBALROOT\\Device\\shot.png",
        L"C:\\out\\nul.png",
        L"C:\\out\\COM1.png",
        L"shot.png",
        L"C:shot.png",
        L"C:\\out\\shot.bmp",
        L"C:\\out\\shot.png:stream",
    };
    for (const std::wstring& snapshot : refused) {
        // A new document for each path, so that a snapshot accepted earlier can't carry over into
        // the next check.
        CQuilloryDoc doc;
        // Title comes after the snapshot line and must still be read, since a refused path doesn't
        // end the reading.
        const std::wstring path = WriteHandOver("[GENERAL]\r\nSnapShotFilePath=" + Narrow(snapshot) + "\r\nTitle=Kept\r\n");
        ASSERT_TRUE(doc.ReadHandOverFile(path.c_str())) << Narrow(snapshot);
        EXPECT_FALSE(doc.m_bSnapshotRequested) << Narrow(snapshot);
        EXPECT_STREQ(L"", doc.m_szSnapshotPath) << Narrow(snapshot);
        EXPECT_STREQ(L"Kept", doc.m_szTitle) << Narrow(snapshot);
    }
    for (const wchar_t* snapshot : {L"C:\\out\\shot.png", L"\\\\server\\share\\Shots\\Design.PNG", L"D:\\x.png",
                                    L"\\\\?\\C:\\out\\shot.png"}) {
        EXPECT_TRUE(IsHandOverSnapshotPath(snapshot)) << snapshot;
    }
}

} // namespace
