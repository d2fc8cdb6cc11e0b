/*
 * Puts whole jobs through CQuilloryDoc's project file and checks both the XML bytes and the fields
 * that come back. SaveProject and LoadProject are called directly where the tests look at the
 * format: a job is saved, loaded into a second document, and in the round trips saved again so
 * that the two files can be compared byte for byte. OnOpenDocument and OnSaveDocument are used
 * where the message box, the modified flag and the saved flags matter. Input files are either
 * filled in by FillJob and saved, or written by hand through WriteProject. They live in the
 * fixture's temporary folder.
 */
#include "project/QuilloryDoc.h"

#include <gtest/gtest.h>

#include "engine/LayoutItem.h"
#include "engine/TextItem.h"

#include <memory>

#include "DocTestSupport.h"
#include "support/TestLayout.h"
#include "support/TestProcess.h"

namespace {

// GoogleTest builds a new fixture object for each test, so the document and the temporary folder
// are never shared between tests. The print settings lie outside the object and therefore need
// clearing by hand.
class ProjectFileTest : public testing::Test {
protected:
    // The settings are cleared before the document exists, so nothing it reads while being built
    // can come from an earlier test.
    void SetUp() override
    {
        ClearPrintSettingsValues();
        m_doc = std::make_unique<CQuilloryDoc>();
    }
    // The document goes first, so that anything it might store while being destroyed is cleared as
    // well. The folder follows later, with the fixture itself.
    void TearDown() override
    {
        m_doc.reset();
        ClearPrintSettingsValues();
    }
    // A job with something in every part the file carries.
    static void FillJob(CQuilloryDoc& doc)
    {
        doc.m_nStep = 3;
        lstrcpyW(doc.m_szPrinterName, L"Office Printer");
        // Negative on purpose: it is stored as 2^64 - 5, which the loader must turn back into -5.
        doc.m_nOffsetX = -5;
        doc.m_nOffsetY = 12;
        doc.m_nCopies = 3;
        doc.m_nTargetLabel = 2;
        doc.m_bOutline = TRUE;
        doc.m_nLsPrintQuality = 2;
        doc.m_nLsLabelMode = 1;
        doc.m_nLabelKind = kInlay;
        lstrcpyW(doc.m_szPaperName, L"Paper A");
        lstrcpyW(doc.m_szDesignName, L"Design B");
        lstrcpyW(doc.m_szBackgroundName, L"C:\\Pictures\\sky.jpg");
        doc.m_nFillMode = kFillTile;
        doc.m_bStylesStored = TRUE;
        // Two title styles are in use but just slot 1 is filled below, so a style that comes back
        // in the wrong slot is noticed.
        doc.m_nTitleStyleCount = 2;
        doc.m_nDateStyleCount = 1;
        TitleStyleSet& title = doc.m_TitleStyles[1].styles;
        lstrcpyW(title.font.face, L"Tahoma");
        title.font.pointSize = 18.0f;
        title.font.bold = TRUE;
        title.face.enabled = TRUE;
        // Written to the file as #0000ff, the hex digits in the same order as in this number.
        title.face.colour = 0x0000FF;
        title.paragraph.horizontalAlign = 2;
        title.shadow.enabled = TRUE;
        title.shadow.colour = 0x102030;
        title.border.enabled = TRUE;
        title.border.colour = 0xABCDEF;
        doc.m_ContentStyle.styles.font.italic = TRUE;
        doc.m_ContentStyle.styles.font.pointSize = 10.0f;
        doc.m_ContentStyle.styles.paragraph.horizontalAlign = 6;
        doc.m_ContentStyle.styles.face.enabled = TRUE;
        // Latin, Japanese and Hebrew letters together fit no single ANSI code page, so the title
        // survives only if the file keeps Unicode text.
        lstrcpyW(doc.m_szTitle, L"Album \u65e5\u672c \u05e9\u05dc\u05d5\u05dd");
        lstrcpyW(doc.m_szAuthor, L"Artist");
        lstrcpyW(doc.m_szDate, L"24/12/2025");
        // The date text and its parts are separate fields and are set to agree here. Zeroing the
        // structure first leaves weekday and time at 0.
        doc.m_DateParts = SYSTEMTIME{};
        doc.m_DateParts.wDay = 24;
        doc.m_DateParts.wMonth = 12;
        doc.m_DateParts.wYear = 2025;
        doc.m_Tracks.clear();
        for (int i = 0; i < 3; ++i) {
            TrackInfo track = {};
            // Numbered from 1 while the index starts at 0: m_Tracks[2] is "Track 3", which the
            // round trip looks for.
            swprintf(track.title, kTrackTextChars, L"Track %d", i + 1);
            lstrcpyW(track.artist, L"Someone");
            lstrcpyW(track.length, L"3:21");
            doc.m_Tracks.push_back(track);
        }
    }
    // The body goes in as raw bytes with no escaping, so the caller must pass well-formed XML. The
    // file name is fixed: a second call in the same test returns the same path, so load one file
    // before writing the next.
    std::wstring WriteProject(const std::string& body)
    {
        const std::wstring path = m_folder.File(L"hand.qyp");
        WriteFileBytes(path, "<?xml version=\"1.0\"?>\r\n<PROJECT version=\"1.0.00\">" + body + "</PROJECT>");
        return path;
    }
    std::unique_ptr<CQuilloryDoc> m_doc;
    qytest::TempFolder m_folder;
};

TEST_F(ProjectFileTest, SavedJobReopensFieldForFieldAndSavesTheSameFile)
{
    FillJob(*m_doc);
    const std::wstring first = m_folder.File(L"first.qyp");
    ASSERT_EQ(S_OK, m_doc->SaveProject(first.c_str()));
    const std::string bytes = ReadFileBytes(first);
    // A negative offset goes as the unsigned decimal of its 64-bit sign extension.
    EXPECT_NE(std::string::npos, bytes.find("x_offset=\"18446744073709551611\""));
    EXPECT_NE(std::string::npos, bytes.find("color=\"#0000ff\""));
    EXPECT_NE(std::string::npos, bytes.find("printout=\"INLAY\""));

    CQuilloryDoc reopened;
    ASSERT_EQ(S_OK, reopened.LoadProject(first.c_str()));
    CQuilloryDoc& doc = *m_doc;
    EXPECT_EQ(3, reopened.m_nStep);
    EXPECT_STREQ(doc.m_szPrinterName, reopened.m_szPrinterName);
    EXPECT_EQ(-5, reopened.m_nOffsetX);
    EXPECT_EQ(12, reopened.m_nOffsetY);
    EXPECT_EQ(3, reopened.m_nCopies);
    EXPECT_EQ(2, reopened.m_nTargetLabel);
    EXPECT_TRUE(reopened.m_bOutline);
    // FillJob does not touch this flag, nor the subtitle count below; they must come back as FALSE
    // and 0 instead of picking up a neighbour's value.
    EXPECT_FALSE(reopened.m_bHideTrackList);
    EXPECT_EQ(2, reopened.m_nLsPrintQuality);
    EXPECT_EQ(1, reopened.m_nLsLabelMode);
    EXPECT_EQ(kInlay, reopened.m_nLabelKind);
    EXPECT_STREQ(doc.m_szPaperName, reopened.m_szPaperName);
    EXPECT_STREQ(doc.m_szDesignName, reopened.m_szDesignName);
    EXPECT_STREQ(doc.m_szBackgroundName, reopened.m_szBackgroundName);
    EXPECT_EQ(kFillTile, reopened.m_nFillMode);
    EXPECT_TRUE(reopened.m_bStylesStored);
    EXPECT_EQ(2, reopened.m_nTitleStyleCount);
    EXPECT_EQ(0, reopened.m_nSubtitleStyleCount);
    EXPECT_EQ(1, reopened.m_nDateStyleCount);
    const TitleStyleSet& title = reopened.m_TitleStyles[1].styles;
    EXPECT_STREQ(L"Tahoma", title.font.face);
    EXPECT_EQ(18.0f, title.font.pointSize);
    EXPECT_TRUE(title.font.bold);
    EXPECT_FALSE(title.font.italic);
    EXPECT_EQ(0x0000FFu, title.face.colour);
    EXPECT_EQ(2, title.paragraph.horizontalAlign);
    EXPECT_TRUE(title.shadow.enabled);
    EXPECT_EQ(0x102030u, title.shadow.colour);
    EXPECT_TRUE(title.border.enabled);
    EXPECT_EQ(0xABCDEFu, title.border.colour);
    EXPECT_TRUE(reopened.m_ContentStyle.styles.font.italic);
    EXPECT_STREQ(doc.m_szTitle, reopened.m_szTitle);
    EXPECT_STREQ(doc.m_szAuthor, reopened.m_szAuthor);
    EXPECT_STREQ(doc.m_szDate, reopened.m_szDate);
    EXPECT_EQ(24, reopened.m_DateParts.wDay);
    EXPECT_EQ(12, reopened.m_DateParts.wMonth);
    EXPECT_EQ(2025, reopened.m_DateParts.wYear);
    // Has to stop the test on failure, because the next lines index the third track.
    ASSERT_EQ(3u, reopened.m_Tracks.size());
    EXPECT_STREQ(L"Track 3", reopened.m_Tracks[2].title);
    EXPECT_STREQ(L"Someone", reopened.m_Tracks[2].artist);
    EXPECT_STREQ(L"3:21", reopened.m_Tracks[2].length);

    const std::wstring second = m_folder.File(L"second.qyp");
    ASSERT_EQ(S_OK, reopened.SaveProject(second.c_str()));
    // Catches what has no check of its own above, such as the alignment of the content style: a
    // stored value that loads differently changes the second file.
    EXPECT_EQ(bytes, ReadFileBytes(second));
}

TEST_F(ProjectFileTest, OutOfRangeNumbersFromAFileAreBroughtIntoRange)
{
    struct Case {
        const char* printer;
        const char* step;
        int expectStep, expectCopies, expectTarget, expectX, expectY;
    };
    // Copies end up in 1 to 99 and the target label in 0 to 19; offsets are cut at the nearer
    // limit, so x 9999 becomes 200 and y -9999 becomes -250. A bad step is not cut but falls back
    // to 1: 9 gives 1, not 4. The second row holds -5 in both unsigned forms, 2^64 - 5 and 2^32 -
    // 5. The last row has no printer attributes and shows the defaults.
    const Case cases[] = {
        {"copy=\"500\" target_label=\"77\" x_offset=\"9999\" y_offset=\"-9999\"", "9", 1, 99, 19, 200, -250},
        {"copy=\"0\" target_label=\"-3\" x_offset=\"18446744073709551611\" y_offset=\"4294967291\"", "0", 1, 1, 0, -5, -5},
        {"copy=\"7\" target_label=\"4\" x_offset=\"-200\" y_offset=\"250\"", "-1", 1, 7, 4, -200, 250},
        {"", "4", 4, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        const std::wstring path = WriteProject(std::string("<APPLICATION step=\"") + c.step + "\"/><PRINTER " +
                                               c.printer + "/>");
        // A new document per row, so the defaults expected in the last row cannot be values left
        // by the row before.
        CQuilloryDoc doc;
        ASSERT_EQ(S_OK, doc.LoadProject(path.c_str()));
        EXPECT_EQ(c.expectStep, doc.m_nStep);
        EXPECT_EQ(c.expectCopies, doc.m_nCopies);
        EXPECT_EQ(c.expectTarget, doc.m_nTargetLabel);
        EXPECT_EQ(c.expectX, doc.m_nOffsetX);
        EXPECT_EQ(c.expectY, doc.m_nOffsetY);
    }
}

TEST_F(ProjectFileTest, AStyleMissingSomeAttributesDefaultsOnlyThose)
{
    // Flags are accepted in either case: "TRUE" for bold and "true" for the border.
    const std::wstring path = WriteProject(
        "<FONT><TITLE bold=\"TRUE\" color=\"255\" font_height=\"30\" border_enabled=\"true\"/><CONTENT/></FONT>");
    CQuilloryDoc doc;
    ASSERT_EQ(S_OK, doc.LoadProject(path.c_str()));
    ASSERT_EQ(1, doc.m_nTitleStyleCount);
    const TitleStyleSet& s = doc.m_TitleStyles[0].styles;
    EXPECT_TRUE(s.font.bold);
    EXPECT_EQ(255u, s.face.colour); // a plain decimal reads as the same colour
    EXPECT_EQ(30.0f, s.font.pointSize);
    EXPECT_TRUE(s.border.enabled);
    EXPECT_EQ(6, s.paragraph.horizontalAlign); // missing: its default
    // Not in the file either, so this too is a default, and it is on.
    EXPECT_TRUE(s.face.enabled);
    // CONTENT without attributes takes every default.
    EXPECT_EQ(24.0f, doc.m_ContentStyle.styles.font.pointSize);
    EXPECT_FALSE(doc.m_ContentStyle.styles.border.enabled);
}

TEST_F(ProjectFileTest, FailedOpenLeavesAFreshJobWithNothingOfTheFile)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // The first three texts fail as XML or for lack of a PROJECT element. The last is well-formed
    // and fails because a fourth TITLE is more than the loader takes; by then it has already met
    // step 3, offset 77, nine copies and a track.
    const Case cases[] = {
        {"truncated", "<?xml version=\"1.0\"?><PROJECT version=\"1.0.00\"><INFORMATION title=\"Leaked\"><TRA"},
        {"garbled", "\x01\x02 not xml at all <<<"},
        {"no project", "<?xml version=\"1.0\"?><OTHER><INFORMATION title=\"Leaked\"/></OTHER>"},
        // The file is read in order: its album and kind come before the failing style list.
        {"four titles",
         "<?xml version=\"1.0\"?><PROJECT><APPLICATION step=\"3\"/><PRINTER x_offset=\"77\" copy=\"9\"/>"
         "<PROFILE printout=\"FRONT_COVER\" paper=\"P\"/><INFORMATION title=\"Leaked\"><TRACK name=\"t\"/></INFORMATION>"
         "<FONT><TITLE/><TITLE/><TITLE/><TITLE/></FONT></PROJECT>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuilloryDoc& doc = *m_doc;
        // The same document serves all the cases, so it is filled again each time. The values
        // differ from both a fresh job and the file, which tells reset, kept and leaked fields
        // apart.
        doc.m_nLabelKind = kInlay;
        doc.m_nOffsetX = 11;
        lstrcpyW(doc.m_szTitle, L"Before");
        TrackInfo track = {};
        doc.m_Tracks.assign(2, track);
        doc.m_nCopies = 4;
        doc.MarkModified();

        const std::wstring path = m_folder.File(L"bad.qyp");
        WriteFileBytes(path, c.text);
        // Must exist before the open call, since the failure brings up a message box that would
        // otherwise wait for a user.
        CBoxAnswerer answer(IDOK);
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        EXPECT_TRUE(answer.Seen());

        EXPECT_EQ(1, doc.m_nStep);
        EXPECT_STREQ(L"", doc.m_szTitle);
        EXPECT_TRUE(doc.m_Tracks.empty());
        EXPECT_EQ(1, doc.m_nCopies);
        EXPECT_STREQ(L"", doc.m_szPaperName);
        // Kind and offset are the exceptions to the reset: they keep what the job had before the
        // open, kInlay and 11, and not FRONT_COVER and 77 from the last case.
        EXPECT_EQ(kInlay, doc.m_nLabelKind);
        EXPECT_EQ(11, doc.m_nOffsetX);
        EXPECT_EQ(0, doc.m_Layout.GetItemCount());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.m_bSavedOrOpened);
    }
}

TEST_F(ProjectFileTest, OpeningALaterStepAsksBeforeLeavingIt)
{
    const std::wstring path = WriteProject("<APPLICATION step=\"3\"/><INFORMATION title=\"Album\"/>");
    ASSERT_TRUE(m_doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(3, m_doc->m_nStep);
    EXPECT_STREQ(L"Album", m_doc->m_szTitle);
    // The job counts as modified straight after opening, although m_bCleanSinceSave is also TRUE.
    // The two flags are not opposites, and neither can be derived from the other.
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(m_doc->m_bEdited);
    EXPECT_TRUE(m_doc->m_bSavedOrOpened);
    EXPECT_TRUE(m_doc->m_bCleanSinceSave);
}

TEST_F(ProjectFileTest, ALightScribeProjectWithoutADriveIsRefused)
{
    // The file is well-formed; it is the label kind that gets it refused.
    const std::wstring path =
        WriteProject("<PROFILE printout=\"LIGHTSCRIBE_DISC\"/><INFORMATION title=\"Burn me\"/>");
    CBoxAnswerer answer(IDOK);
    EXPECT_FALSE(m_doc->OnOpenDocument(path.c_str()));
    EXPECT_TRUE(answer.Seen());
    // Neither the file's kind nor its title stays behind.
    EXPECT_EQ(kDiscLabel, m_doc->m_nLabelKind);
    EXPECT_STREQ(L"", m_doc->m_szTitle);
}

TEST_F(ProjectFileTest, EveryTrackIsKeptOnSaveAndLoad)
{
    // As many as a long playlist fills the track editor with.
    CQuilloryDoc& doc = *m_doc;
    doc.m_Tracks.clear();
    for (int i = 1; i <= 4000; ++i) {
        TrackInfo track = {};
        swprintf(track.title, kTrackTextChars, L"t%d", i);
        doc.m_Tracks.push_back(track);
    }
    const std::wstring path = m_folder.File(L"long.qyp");
    ASSERT_EQ(S_OK, doc.SaveProject(path.c_str()));
    std::string bytes = ReadFileBytes(path);
    size_t elements = 0;
    // The space after TRACK keeps longer element names out of the count, and at + 1 steps past the
    // match just found so that the search moves on.
    for (size_t at = bytes.find("<TRACK "); at != std::string::npos; at = bytes.find("<TRACK ", at + 1))
        ++elements;
    EXPECT_EQ(4000u, elements);

    CQuilloryDoc reopened;
    ASSERT_EQ(S_OK, reopened.LoadProject(path.c_str()));
    ASSERT_EQ(4000u, reopened.m_Tracks.size());
    EXPECT_STREQ(L"t1000", reopened.m_Tracks[999].title);
    EXPECT_STREQ(L"t4000", reopened.m_Tracks.back().title);

    // A hand-made file keeps its count too.
    std::string tracks;
    for (int i = 0; i < 1005; ++i)
        tracks += "<TRACK name=\"t" + std::to_string(i) + "\"/>";
    const std::wstring hand = WriteProject("<INFORMATION title=\"Long\">" + tracks + "</INFORMATION>");
    // Loaded into the document that still holds 4000 tracks, so a count of 1005 also proves that
    // loading replaces the list and does not append to it.
    ASSERT_EQ(S_OK, reopened.LoadProject(hand.c_str()));
    ASSERT_EQ(1005u, reopened.m_Tracks.size());
    EXPECT_STREQ(L"t1004", reopened.m_Tracks.back().title);
}

TEST_F(ProjectFileTest, TheLayoutTravelsInTheProject)
{
    CQuilloryDoc& doc = *m_doc;
    // The layout gets its canvas before items are added, and the second document below gets one
    // before it loads.
    qytest::CreateLayoutCanvas(doc.m_Layout, kDiscLabel);
    CaptionInfo title;
    title.type = kCaptionTitle;
    // Stored as an unsigned 32-bit decimal, 2^32 - 150 = 4294967146, unlike the printer offsets,
    // which are widened to 64 bits.
    title.box.left = -150;
    title.box.top = 1500;
    title.box.width = 9000;
    title.box.height = 1800;
    title.font.styles.face.enabled = TRUE;
    title.font.styles.face.colour = 0x0000FF;
    lstrcpyW(title.font.styles.font.face, L"Liberation Sans");
    title.font.styles.font.pointSize = 20.0f;
    lstrcpyW(title.text.text, L"Title \u65e5\u672c");
    title.text.curving = kCurveStraight;
    // A negative result means failure, so 0 and above are accepted.
    ASSERT_LE(0, doc.m_Layout.AddTextFromTemplate(&title));
    DecorationInfo ring;
    ring.shape = kShapeEllipse;
    ring.color = 0x0000FF;
    ring.box.left = 200;
    ring.box.top = 200;
    ring.box.width = 11600;
    ring.box.height = 11600;
    // Above the text, so the loaded list must have the text at index 0 and the ring at index 1.
    ring.box.zOrder = 1;
    ASSERT_LE(0, doc.m_Layout.AddShapeFromTemplate(&ring));
    ASSERT_EQ(2, doc.m_Layout.GetItemCount());

    const std::wstring first = m_folder.File(L"layout1.qyp");
    ASSERT_EQ(S_OK, doc.SaveProject(first.c_str()));
    const std::string bytes = ReadFileBytes(first);
    EXPECT_NE(std::string::npos, bytes.find("<LAYOUT version=\"1.0\">"));
    EXPECT_NE(std::string::npos, bytes.find("4294967146")); // left -150

    CQuilloryDoc reopened;
    qytest::CreateLayoutCanvas(reopened.m_Layout, kDiscLabel);
    ASSERT_EQ(S_OK, reopened.LoadProject(first.c_str()));
    ASSERT_EQ(2, reopened.m_Layout.GetItemCount());
    EXPECT_EQ(kItemText, reopened.m_Layout.GetItemTypeAt(0, nullptr));
    EXPECT_EQ(kItemShape, reopened.m_Layout.GetItemTypeAt(1, nullptr));
    // Loaded items are the job's own: a later design choice must not rebuild them.
    EXPECT_TRUE(reopened.m_Layout.IsModified());

    const std::wstring second = m_folder.File(L"layout2.qyp");
    ASSERT_EQ(S_OK, reopened.SaveProject(second.c_str()));
    EXPECT_EQ(bytes, ReadFileBytes(second));
}

TEST_F(ProjectFileTest, EveryLabelKindIsStoredByItsWord)
{
    // Indexed by the kind's number, so the words must stand in the order of the constants,
    // starting with kFrontCover at 0. A new kind needs its word at the matching place.
    const char* words[] = {"FRONT_COVER", "REAR_COVER", "DISC_LABEL", "MINI_DISC_LABEL", "INLAY", "LIGHTSCRIBE_DISC",
                           "LABELFLASH_DISC"};
    for (int kind = kFrontCover; kind <= kLabelFlashDisc; ++kind) {
        SCOPED_TRACE(words[kind]);
        m_doc->m_nLabelKind = kind;
        const std::wstring path = m_folder.File(L"kind.qyp");
        ASSERT_EQ(S_OK, m_doc->SaveProject(path.c_str()));
        EXPECT_NE(std::string::npos, ReadFileBytes(path).find(std::string("printout=\"") + words[kind] + "\""));
        CQuilloryDoc reopened;
        // Starts from a kind other than the one in the file; otherwise a load that ignored the
        // attribute would pass.
        reopened.m_nLabelKind = kFrontCover == kind ? kInlay : kFrontCover;
        // LoadProject accepts the LightScribe kind too; the refusal tested above belongs to
        // OnOpenDocument.
        ASSERT_EQ(S_OK, reopened.LoadProject(path.c_str()));
        EXPECT_EQ(kind, reopened.m_nLabelKind);
    }
}

TEST_F(ProjectFileTest, AFailedSaveSaysSoAndLeavesTheOldFile)
{
    const std::wstring path = m_folder.File(L"locked.qyp");
    WriteFileBytes(path, "<PROJECT version=\"1.0.00\"/>");
    const std::string before = ReadFileBytes(path);
    // The read-only attribute is what makes the save fail.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    FillJob(*m_doc);
    m_doc->MarkModified();
    {
        CBoxAnswerer answer(IDOK);
        EXPECT_FALSE(m_doc->OnSaveDocument(path.c_str()));
        EXPECT_TRUE(answer.Seen());
    }
    EXPECT_FALSE(m_doc->m_bCleanSinceSave);
    EXPECT_FALSE(m_doc->m_bSavedOrOpened);
    // Lifted again because Windows will not delete a read-only file, and the temporary folder has
    // to be removed.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(before, ReadFileBytes(path));
    // The job itself is as it was.
    EXPECT_EQ(3u, m_doc->m_Tracks.size());
    EXPECT_EQ(-5, m_doc->m_nOffsetX);
}

} // namespace
