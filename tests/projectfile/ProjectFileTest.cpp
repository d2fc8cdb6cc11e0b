// Whole projects saved, reopened and saved again through the document, and broken files opened.
#include "base/SystemHelpers.h"
#include "base/XmlDocument.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "project/LayoutRecords.h"
#include "project/ProjectFile.h"
#include "project/QuilloryDoc.h"
#include "shell/Resource.h"
#include "support/MessageBoxWatcher.h"
#include "support/SettingsKey.h"
#include "support/TestFiles.h"
#include "support/TestLayout.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using qytest::ReadFileBytes;
using qytest::WriteFileBytes;

// Documents read the per-user print settings when made and write them when destroyed: the
// user's own values are put back when the program ends.
testing::Environment* const g_keeper = testing::AddGlobalTestEnvironment(new qytest::SettingsKeyKeeper);

// Counts the places where the word starts, overlapping ones included, as the search goes on one
// character after each hit. Callers put a space behind a tag name, so that "<TITLE " does not also
// count longer names that begin alike.
size_t Count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

using qytest::MessageBoxWatcher;

// Derives a style from a number, so that styles of different seeds differ at least in size and one
// that lands in the wrong place is noticed. Seed 4, for example, gives no border, an enabled face,
// Liberation Serif at 22 points, underline only, centred, with a shadow.
TitleStyleSet Styles(int seed)
{
    // Zeroed first: ExpectSameJob compares the records byte by byte, so the characters behind the
    // end of the face name count too.
    TitleStyleSet s = {};
    s.border.enabled = seed % 2;
    s.border.colour = 0x00102030 + seed;
    s.face.enabled = (seed + 1) % 2;
    // Seed 0 is plain red as a COLORREF, whose low byte is red. The file carries the number's own
    // digits, "#0000ff", and not the order used on the web.
    s.face.colour = seed == 0 ? 0x000000FF : 0x00400000 + seed * 0x0101;
    wcscpy(s.font.face, seed % 3 == 0 ? L"Liberation Sans" : seed % 3 == 1 ? L"Liberation Serif" : L"DejaVu Sans");
    // Whole numbers, so the text in the file is exact: seed 1 gives 13, which the round trip looks
    // for as font_height.
    s.font.pointSize = static_cast<float>(10 + seed * 3);
    s.font.bold = seed & 1;
    s.font.italic = (seed >> 1) & 1;
    s.font.underline = (seed >> 2) & 1;
    s.font.strikeout = (seed >> 3) & 1;
    const int aligns[3] = {kHostAlignLeft, kHostAlignCentre, kHostAlignRight};
    s.paragraph.horizontalAlign = aligns[seed % 3];
    s.shadow.enabled = (seed % 3) == 1;
    s.shadow.colour = 0x00808080 - seed;
    return s;
}

// Straight (and on disc labels curved) texts, a decoration, a picture and a track list.
void FillLayout(CLabelLayout& layout, int kind, const std::wstring& picture)
{
    qytest::CreateLayoutCanvas(layout, kind);
    // A fatal failure in a helper only ends that helper, so it has to be asked for here before
    // anything is added to a canvas that may not exist.
    if (testing::Test::HasFatalFailure())
        return;

    CaptionInfo title;
    title.type = kCaptionTitle;
    // Negative on purpose: the layout writes it as an unsigned 32-bit number, 4294967296 - 150 =
    // 4294967146.
    title.box.left = -150;
    title.box.top = 1500;
    title.box.width = 9000;
    title.box.height = 1800;
    title.font.styles = Styles(0);
    title.font.styles.font.pointSize = 28.0f;
    wcscpy(title.text.text, L"Caf\x00e9 \x65e5\x672c \x05e9\x05dc\x05d5\x05dd");
    title.text.curving = kCurveStraight;
    title.margin.lineSpacing = 100;
    title.boundary.hole = 1;
    title.boundary.edge = 2;
    ASSERT_LE(0, layout.AddTextFromTemplate(&title));

    // Only disc kinds get the curved text, which makes five items there and four on the others.
    if (IsDiscShapedKind(kind)) {
        CaptionInfo curved = title;
        curved.type = kCaptionArtist;
        // The copy keeps the title's margin and boundary, but its box starts anew.
        curved.box = BoundBoxInfo();
        curved.box.left = 650;
        curved.box.top = 4800;
        curved.box.width = 500;
        curved.box.height = 1000;
        curved.box.zOrder = 1;
        curved.text.curving = kCurveArc;
        wcscpy(curved.text.text, L"Around the disc");
        curved.font.styles = Styles(4);
        ASSERT_LE(0, layout.AddTextFromTemplate(&curved));
    }

    DecorationInfo ring;
    ring.shape = kShapeEllipse;
    ring.color = 0x0000FF;
    ring.box.left = 200;
    ring.box.top = 200;
    ring.box.width = 8000;
    ring.box.height = 8000;
    // On kinds without the curved text the number 1 stays unused. The items are renumbered at the
    // end of this function, before a save, and ExpectSameJob compares the resulting numbers.
    ring.box.zOrder = 2;
    ASSERT_LE(0, layout.AddShapeFromTemplate(&ring));

    RECT pictureBox = {3000, 3000, 5000, 4000};
    ASSERT_LE(0, layout.AddImageFromTemplate(picture.c_str(), &pictureBox, 3));

    ContentInfo tracks;
    tracks.loading = 1;
    tracks.breakMode = 2;
    tracks.fields[0].type = 1;
    tracks.fields[0].width = 600;
    tracks.fields[0].rightSpacing = 100;
    tracks.fields[0].fixedWidth = TRUE;
    tracks.fields[1].type = 2;
    tracks.fields[1].width = 3000;
    tracks.text.curving = kCurveStraight;
    tracks.margin.lineSpacing = 120;
    tracks.boundary.hole = 1;
    tracks.boundary.edge = 1;
    tracks.boxes[0].left = 1000;
    tracks.boxes[0].top = 7000;
    tracks.boxes[0].width = 4800;
    tracks.boxes[0].height = 3000;
    tracks.boxes[0].zOrder = 4;
    tracks.boxes[0].align = 1;
    tracks.boxes[0].valign = 1;
    tracks.fonts[0].styles = Styles(7);
    ASSERT_LE(0, layout.AddTrackListFromTemplate(&tracks));
    layout.RenumberZOrder();
}

// Everything the file carries, with every text style and Unicode texts.
void FillJob(CQuilloryDoc& doc, int kind)
{
    // Step 3 and the seven copies below differ from the 1 and 1 of a fresh job, so a value that is
    // not read back shows up.
    doc.m_nStep = 3;
    wcscpy(doc.m_szPrinterName, L"\\\\server\\Drucker \x00fc\x00df");
    // Negative offsets go into the file as unsigned 64-bit numbers: -5 becomes 2^64 - 5 =
    // 18446744073709551611 and -250 becomes 18446744073709551366. -250 is also the lowest vertical
    // offset that loading accepts.
    doc.m_nOffsetX = -5;
    doc.m_nOffsetY = -250;
    doc.m_nCopies = 7;
    doc.m_nTargetLabel = 2;
    doc.m_bOutline = TRUE;
    doc.m_bHideTrackList = TRUE;
    doc.m_nLsPrintQuality = 2;
    doc.m_nLsLabelMode = 1;
    doc.m_nLabelKind = kind;
    wcscpy(doc.m_szPaperName, L"A4 two discs");
    // The ampersand and the angle brackets have to be escaped in an XML attribute and come back as
    // they were.
    wcscpy(doc.m_szDesignName, L"Night & Day <2>");
    wcscpy(doc.m_szBackgroundName, L"C:\\Pictures\\\x5c71\x306e\x5199\x771f.jpg");
    doc.m_nFillMode = kFillTile;
    doc.m_bStylesStored = TRUE;
    doc.m_nTitleStyleCount = 3;
    doc.m_nSubtitleStyleCount = 3;
    doc.m_nDateStyleCount = 3;
    // The seeds run across the three fields: titles get 0, 3 and 6, subtitles 1, 4 and 7, dates 2,
    // 5 and 8, and the content 9. No two records are alike, so a style stored under the wrong
    // field or index fails the comparison.
    int seed = 0;
    for (int i = 0; i < 3; ++i) {
        doc.m_TitleStyles[i].styles = Styles(seed++);
        doc.m_SubtitleStyles[i].styles = Styles(seed++);
        doc.m_DateStyles[i].styles = Styles(seed++);
    }
    doc.m_ContentStyle.styles = Styles(seed);
    // Japanese, Hebrew and one character outside the basic plane, which takes two UTF-16 units and
    // must not be split on the way to the file and back.
    wcscpy(doc.m_szTitle, L"\x65e5\x672c\x8a9e\x306e\x30a2\x30eb\x30d0\x30e0 \x05e9\x05dc\x05d5\x05dd \xd83c\xdfb5");
    wcscpy(doc.m_szAuthor, L"\x0641\x064a\x0631\x0648\x0632 & \"Friends\"");
    wcscpy(doc.m_szDate, L"29/02/2024");
    // SystemTime is written from these parts and not from the text above. The date is a leap day,
    // so it is only valid together with its year.
    doc.m_DateParts = SYSTEMTIME{};
    doc.m_DateParts.wDay = 29;
    doc.m_DateParts.wMonth = 2;
    doc.m_DateParts.wYear = 2024;
    doc.m_Tracks.clear();
    // Right-to-left text, markup characters and an empty title: the empty one must still come back
    // as a track of its own.
    const wchar_t* titles[] = {L"\x6625\x306e\x6b4c", L"\x05d0\x05d4\x05d1\x05d4", L"<Intro> & 'Outro'",
                               L"Caf\x00e9 \x0394\x03b5\x03bb\x03c4\x03b1", L""};
    for (int i = 0; i < 5; ++i) {
        TrackInfo track = {};
        wcscpy(track.title, titles[i]);
        swprintf(track.artist, kTrackTextChars, L"Artist %d \x0627", i);
        swprintf(track.length, kTrackTextChars, L"%d:%02d", 3 + i, 7 * i);
        doc.m_Tracks.push_back(track);
    }
}

// Compares the fields of two jobs, but of the layout only the number of items and their type,
// curvature and z-order. Boxes, texts and fonts of the items are left to the byte comparison of
// the two saved files. An ASSERT in here ends this function only, and the calling test goes on.
void ExpectSameJob(const CQuilloryDoc& a, const CQuilloryDoc& b)
{
    EXPECT_EQ(a.m_nStep, b.m_nStep);
    EXPECT_STREQ(a.m_szPrinterName, b.m_szPrinterName);
    EXPECT_EQ(a.m_nOffsetX, b.m_nOffsetX);
    EXPECT_EQ(a.m_nOffsetY, b.m_nOffsetY);
    EXPECT_EQ(a.m_nCopies, b.m_nCopies);
    EXPECT_EQ(a.m_nTargetLabel, b.m_nTargetLabel);
    EXPECT_EQ(a.m_bOutline, b.m_bOutline);
    EXPECT_EQ(a.m_bHideTrackList, b.m_bHideTrackList);
    EXPECT_EQ(a.m_nLsPrintQuality, b.m_nLsPrintQuality);
    EXPECT_EQ(a.m_nLsLabelMode, b.m_nLsLabelMode);
    EXPECT_EQ(a.m_nLabelKind, b.m_nLabelKind);
    EXPECT_STREQ(a.m_szPaperName, b.m_szPaperName);
    EXPECT_STREQ(a.m_szDesignName, b.m_szDesignName);
    EXPECT_STREQ(a.m_szBackgroundName, b.m_szBackgroundName);
    EXPECT_EQ(a.m_nFillMode, b.m_nFillMode);
    EXPECT_EQ(a.m_bStylesStored, b.m_bStylesStored);
    EXPECT_EQ(a.m_nTitleStyleCount, b.m_nTitleStyleCount);
    EXPECT_EQ(a.m_nSubtitleStyleCount, b.m_nSubtitleStyleCount);
    EXPECT_EQ(a.m_nDateStyleCount, b.m_nDateStyleCount);
    // Runs over the whole arrays and not just the counted styles, so an unused slot that differs
    // is reported as well.
    for (int i = 0; i < kMaxStylesPerField; ++i) {
        EXPECT_EQ(0, memcmp(&a.m_TitleStyles[i], &b.m_TitleStyles[i], sizeof(TextStyleRecord))) << "title " << i;
        EXPECT_EQ(0, memcmp(&a.m_SubtitleStyles[i], &b.m_SubtitleStyles[i], sizeof(TextStyleRecord))) << "subtitle " << i;
        EXPECT_EQ(0, memcmp(&a.m_DateStyles[i], &b.m_DateStyles[i], sizeof(TextStyleRecord))) << "date " << i;
    }
    EXPECT_EQ(0, memcmp(&a.m_ContentStyle, &b.m_ContentStyle, sizeof(TextStyleRecord)));
    EXPECT_STREQ(a.m_szTitle, b.m_szTitle);
    EXPECT_STREQ(a.m_szAuthor, b.m_szAuthor);
    EXPECT_STREQ(a.m_szDate, b.m_szDate);
    // Only the day, month and year are compared: the file's date text holds nothing of the weekday
    // or the time.
    EXPECT_EQ(a.m_DateParts.wYear, b.m_DateParts.wYear);
    EXPECT_EQ(a.m_DateParts.wMonth, b.m_DateParts.wMonth);
    EXPECT_EQ(a.m_DateParts.wDay, b.m_DateParts.wDay);
    // Fatal, as the loop below indexes both lists by the length of the first.
    ASSERT_EQ(a.m_Tracks.size(), b.m_Tracks.size());
    for (size_t i = 0; i < a.m_Tracks.size(); ++i) {
        EXPECT_STREQ(a.m_Tracks[i].title, b.m_Tracks[i].title) << i;
        EXPECT_STREQ(a.m_Tracks[i].artist, b.m_Tracks[i].artist) << i;
        EXPECT_STREQ(a.m_Tracks[i].length, b.m_Tracks[i].length) << i;
    }
    const CLabelLayout& la = a.m_Layout;
    const CLabelLayout& lb = b.m_Layout;
    ASSERT_EQ(la.GetItemCount(), lb.GetItemCount());
    for (int i = 0; i < la.GetItemCount(); ++i) {
        BOOL curvedA = FALSE, curvedB = FALSE;
        EXPECT_EQ(la.GetItemTypeAt(i, &curvedA), lb.GetItemTypeAt(i, &curvedB)) << i;
        EXPECT_EQ(curvedA, curvedB) << i;
        const CLayoutItem* ia = la.GetItemAt(i);
        const CLayoutItem* ib = lb.GetItemAt(i);
        ASSERT_TRUE(ia && ib);
        EXPECT_EQ(ia->GetZOrder(), ib->GetZOrder()) << i;
    }
}

// Gives each test its own temporary folder with one picture in it. That picture is part of the
// totals wherever a test counts the files of the folder.
class ProjectFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_picture = m_folder.File(L"picture.bmp");
        qytest::WriteTestPicture(m_picture);
    }
    // Puts the body between the declaration and the PROJECT tags without escaping anything, so the
    // caller passes finished XML. Loops use one name again and again, each call replacing the file
    // before it.
    std::wstring Write(const std::wstring& name, const std::string& body)
    {
        const std::wstring path = m_folder.File(name);
        WriteFileBytes(path, "<?xml version=\"1.0\"?>\r\n<PROJECT version=\"1.0.00\">" + body + "</PROJECT>");
        return path;
    }
    qytest::TempFolder m_folder;
    std::wstring m_picture;
};

} // namespace

TEST_F(ProjectFile, RichProjectOfEveryKindSurvivesSaveReopenSave)
{
    // Indexed by the label kind, so the words have to stand in the order of the enum, from
    // FRONT_COVER at 0 to LABELFLASH_DISC at 6.
    const char* words[] = {"FRONT_COVER", "REAR_COVER", "DISC_LABEL", "MINI_DISC_LABEL", "INLAY", "LIGHTSCRIBE_DISC",
                           "LABELFLASH_DISC"};
    for (int kind = kFrontCover; kind <= kLabelFlashDisc; ++kind) {
        SCOPED_TRACE(words[kind]);
        auto doc = std::make_unique<CQuilloryDoc>();
        FillJob(*doc, kind);
        FillLayout(doc->m_Layout, kind, m_picture);
        const int items = doc->m_Layout.GetItemCount();
        // The title, the ring, the picture and the track list make four, the curved text the
        // fifth. The track list is one item, however many tracks the job has.
        ASSERT_EQ(IsDiscShapedKind(kind) ? 5 : 4, items);

        const std::wstring first = m_folder.File(L"first.qyp");
        ASSERT_EQ(S_OK, doc->SaveProject(first.c_str()));
        const std::string bytes = ReadFileBytes(first);
        EXPECT_NE(std::string::npos, bytes.find("<PROJECT version=\"1.0.00\">")) << bytes;
        EXPECT_NE(std::string::npos, bytes.find(std::string("printout=\"") + words[kind] + "\""));
        // The job's -5 and -250 in their unsigned 64-bit form.
        EXPECT_NE(std::string::npos, bytes.find("x_offset=\"18446744073709551611\""));
        EXPECT_NE(std::string::npos, bytes.find("y_offset=\"18446744073709551366\""));
        EXPECT_NE(std::string::npos, bytes.find("stretch=\"TILE\""));
        EXPECT_NE(std::string::npos, bytes.find("SystemTime=\"29/02/2024\""));
        EXPECT_NE(std::string::npos, bytes.find("color=\"#0000ff\""));
        EXPECT_NE(std::string::npos, bytes.find("font_height=\"13\""));
        EXPECT_NE(std::string::npos, bytes.find("bold=\"TRUE\""));
        EXPECT_NE(std::string::npos, bytes.find("italic=\"FALSE\""));
        EXPECT_EQ(3u, Count(bytes, "<TITLE "));
        EXPECT_EQ(3u, Count(bytes, "<SUBTITLE "));
        EXPECT_EQ(3u, Count(bytes, "<DATE "));
        EXPECT_EQ(5u, Count(bytes, "<TRACK "));
        EXPECT_NE(std::string::npos, bytes.find("<LAYOUT version=\"1.0\">"));
        // The title's left edge of -150, here as 32 bits, unlike the printer offsets above.
        EXPECT_NE(std::string::npos, bytes.find("left=\"4294967146\""));
        // The elements in their order.
        const size_t order[] = {bytes.find("<APPLICATION"), bytes.find("<PRINTER"), bytes.find("<PROFILE"),
                                bytes.find("<FONT"), bytes.find("<INFORMATION"), bytes.find("<LAYOUT")};
        for (size_t i = 1; i < 6; ++i)
            EXPECT_LT(order[i - 1], order[i]) << i;
        // The last element of one group stands before the first of the next, so the file keeps the
        // styles grouped although FillJob sets them in turn.
        EXPECT_LT(bytes.rfind("<TITLE "), bytes.find("<SUBTITLE "));
        EXPECT_LT(bytes.rfind("<SUBTITLE "), bytes.find("<DATE "));
        EXPECT_LT(bytes.rfind("<DATE "), bytes.find("<CONTENT ", bytes.find("<FONT")));

        auto reopened = std::make_unique<CQuilloryDoc>();
        // The canvas must exist before the load, as the file's items are put into this layout. The
        // macro is needed because an ASSERT inside the helper would not end this test.
        ASSERT_NO_FATAL_FAILURE(qytest::CreateLayoutCanvas(reopened->m_Layout, kind));
        ASSERT_EQ(S_OK, reopened->LoadProject(first.c_str()));
        ExpectSameJob(*doc, *reopened);
        EXPECT_TRUE(reopened->m_Layout.IsModified());

        const std::wstring second = m_folder.File(L"second.qyp");
        ASSERT_EQ(S_OK, reopened->SaveProject(second.c_str()));
        // Saving what was loaded must give the same bytes. This covers what ExpectSameJob leaves
        // out, such as the items' boxes and texts, as a value lost in loading would be missing or
        // different here.
        EXPECT_EQ(bytes, ReadFileBytes(second));
    }
    // Nothing but the two projects and the picture is left in the folder.
    EXPECT_EQ(3u, qytest::FilesIn(m_folder.Path()).size());
}

TEST_F(ProjectFile, HandMadeFormsReadBack)
{
    // Spellings that SaveProject does not produce but the reader takes: an unknown element, signed
    // and 32-bit offsets, hexadecimal and decimal numbers, 1 and 0 for flags, and flags in other
    // cases.
    const std::wstring path = Write(L"hand.qyp",
        "<UNKNOWN whatever=\"1\"/>"
        "<APPLICATION step=\"2\"/>"
        "<PRINTER default=\"P\" x_offset=\"-5\" y_offset=\"4294967291\" copy=\"#a\" outline=\"1\" hidetrack=\"0\"/>"
        "<PROFILE printout=\"REAR_COVER\" stretch=\"FIT\"/>"
        "<FONT><CONTENT point_size=\"1\" bold=\"true\" italic=\"True\" underline=\"x\" strikeout=\"FALSE\" shadow=\"TRUE\""
        " color=\"255\" face=\"F\" font_height=\"20\" alignment=\"0\" face_enabled=\"FALSE\" border_enabled=\"TRUE\""
        " shadow_color=\"#ff0000\" border_color=\"16711680\"/></FONT>"
        "<INFORMATION title=\"T\" SystemTime=\"05/06/2007\"><TRACK name=\"one\"/><SONG name=\"two\" length=\"1:00\"/>"
        "</INFORMATION>");
    CQuilloryDoc doc;
    ASSERT_EQ(S_OK, doc.LoadProject(path.c_str()));
    EXPECT_EQ(2, doc.m_nStep);
    // "-5" and "4294967291", which is 2^32 - 5, are the same offset to the reader.
    EXPECT_EQ(-5, doc.m_nOffsetX);
    EXPECT_EQ(-5, doc.m_nOffsetY);
    // A leading # marks a hexadecimal number, here "#a", and not only in colours.
    EXPECT_EQ(10, doc.m_nCopies);
    EXPECT_TRUE(doc.m_bOutline);
    EXPECT_EQ(kRearCover, doc.m_nLabelKind);
    EXPECT_EQ(kFillFit, doc.m_nFillMode);
    // A FONT element is enough to count as stored styles, even with no title, subtitle or date in
    // it.
    EXPECT_TRUE(doc.m_bStylesStored);
    EXPECT_EQ(0, doc.m_nTitleStyleCount);
    const TitleStyleSet& s = doc.m_ContentStyle.styles;
    EXPECT_TRUE(s.font.bold);
    // Flags are read in any case: "true" and "True" both hold, while the "x" of underline counts
    // as FALSE.
    EXPECT_TRUE(s.font.italic);
    EXPECT_FALSE(s.font.underline);
    EXPECT_EQ(0x0000FFu, s.face.colour);
    // The size in use comes from font_height. The point_size of 1 has no effect.
    EXPECT_EQ(20.0f, s.font.pointSize);
    EXPECT_EQ(0, s.paragraph.horizontalAlign);
    EXPECT_FALSE(s.face.enabled);
    EXPECT_TRUE(s.border.enabled);
    // "#ff0000" and the decimal 16711680 give the same number, with no swapping of red and blue.
    EXPECT_EQ(0xFF0000u, s.shadow.colour);
    EXPECT_EQ(0xFF0000u, s.border.colour);
    EXPECT_EQ(0, doc.m_ContentStyle.pointSize); // carried in the file, never used
    // Every child of INFORMATION is a track, whatever its name.
    ASSERT_EQ(2u, doc.m_Tracks.size());
    EXPECT_STREQ(L"two", doc.m_Tracks[1].title);
    EXPECT_STREQ(L"1:00", doc.m_Tracks[1].length);
    EXPECT_STREQ(L"", doc.m_Tracks[0].artist);
    // The day comes first: 05/06/2007 is the fifth of June.
    EXPECT_EQ(5, doc.m_DateParts.wDay);
    EXPECT_EQ(6, doc.m_DateParts.wMonth);
    EXPECT_EQ(2007, doc.m_DateParts.wYear);
}

TEST_F(ProjectFile, NumbersFromAFileStayInTheirRanges)
{
    // Expected values after loading: the step falls back to 1 outside its range, while the
    // offsets, copies and slot move to the nearer limit. In the second row y_offset is 2^64 -
    // 2^32, that is -4294967296. Its low 32 bits are zero, so a reader that cut it down before the
    // check would give 0 instead of -250. Copies of 4294967295 are read as -1 and become 1, not
    // 99. In the last row x_offset does not fit into 64 bits and gives 0, not the limit 200.
    struct Case {
        const char* attributes;
        int step, offsetX, offsetY, copies, target, quality;
    } cases[] = {
        {"step=\"0\" x_offset=\"201\" y_offset=\"-251\" copy=\"0\" target_label=\"20\" q=\"3\"", 1, 200, -250, 1, 19, 3},
        {"step=\"5\" x_offset=\"5000000000\" y_offset=\"18446744069414584320\" copy=\"4294967295\" target_label=\"-1\" q=\"4294967295\"",
         1, 200, -250, 1, 0, 0},
        {"step=\"4\" x_offset=\"-200\" y_offset=\"250\" copy=\"99\" target_label=\"19\" q=\"2\"", 4, -200, 250, 99, 19, 2},
        {"step=\"18446744073709551615\" x_offset=\"99999999999999999999\" copy=\"100\" q=\"1\"", 1, 0, 0, 99, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::string attributes = c.attributes;
        // The q at the end of a row is only shorthand for lightscribe_print_quality. Skipping
        // three characters leaves the value with its quotes, ready to be put behind the real name.
        const size_t q = attributes.find(" q=");
        const std::string quality = attributes.substr(q + 3);
        attributes = attributes.substr(0, q);
        // The first space parts the step, which goes to APPLICATION, from the attributes of
        // PRINTER. So a row has to begin with step and end with q.
        const size_t split = attributes.find(' ');
        const std::string step = attributes.substr(0, split);
        const std::string printer = attributes.substr(split + 1);
        const std::wstring path = Write(L"range.qyp", "<APPLICATION " + step + "/><PRINTER " + printer +
                                                          " lightscribe_print_quality=" + quality + "/>");
        CQuilloryDoc doc;
        ASSERT_EQ(S_OK, doc.LoadProject(path.c_str()));
        EXPECT_EQ(c.step, doc.m_nStep);
        EXPECT_EQ(c.offsetX, doc.m_nOffsetX);
        EXPECT_EQ(c.offsetY, doc.m_nOffsetY);
        EXPECT_EQ(c.copies, doc.m_nCopies);
        EXPECT_EQ(c.target, doc.m_nTargetLabel);
        // An unknown quality becomes 0 and is not moved to the limit: 3 gives 0, not 2. The table
        // holds the number as read, so the rule is applied here.
        EXPECT_EQ(c.quality > 2 ? 0 : c.quality, doc.m_nLsPrintQuality);
    }
}

TEST_F(ProjectFile, StyleAlignmentsOutsideTheHostsCodesAreCentred)
{
    // Ends inside the opening quote of alignment. The code below adds the value and closes the
    // element.
    const char* const style = " point_size=\"12\" bold=\"FALSE\" italic=\"FALSE\" underline=\"FALSE\" strikeout=\"FALSE\""
                              " shadow=\"FALSE\" color=\"#000000\" face=\"F\" font_height=\"20\" alignment=\"";
    std::string font = "<FONT>";
    for (const char* alignment : {"18446744073709551615", "0", "2", "7"})
        font += std::string("<TITLE") + style + alignment + "\"/>";
    font += std::string("<CONTENT") + style + "4294967295\"/></FONT>";
    // More than three titles would refuse the file: the fourth goes to the artist.
    font.replace(font.rfind("<TITLE"), 6, "<SUBTITLE");
    // 6 is the length of "<TITLE". The search from the end finds the fourth title, the one with
    // alignment 7.
    CQuilloryDoc doc;
    ASSERT_EQ(S_OK, doc.LoadProject(Write(L"align.qyp", font).c_str()));
    ASSERT_EQ(3, doc.m_nTitleStyleCount);
    // The largest 64-bit number is read as -1, which is no alignment code. The content style below
    // gets there from the largest 32-bit number.
    EXPECT_EQ(kHostAlignCentre, doc.m_TitleStyles[0].styles.paragraph.horizontalAlign);
    EXPECT_EQ(kHostAlignLeft, doc.m_TitleStyles[1].styles.paragraph.horizontalAlign);
    EXPECT_EQ(kHostAlignRight, doc.m_TitleStyles[2].styles.paragraph.horizontalAlign);
    EXPECT_EQ(kHostAlignCentre, doc.m_SubtitleStyles[0].styles.paragraph.horizontalAlign);
    EXPECT_EQ(kHostAlignCentre, doc.m_ContentStyle.styles.paragraph.horizontalAlign);
}

TEST_F(ProjectFile, DatePartsFollowTheSystemTimeText)
{
    struct Case {
        const char* attribute;
        int day, month, year;
    } cases[] = {
        {" SystemTime=\"31/02/2024\"", 0, 0, 0}, // no such day: the parts are zeroed
        {" SystemTime=\"0/1/2024\"", 0, 0, 0},
        {" SystemTime=\"29/02/2023\"", 0, 0, 0},
        {" SystemTime=\"1/2\"", 0, 0, 0},
        {" SystemTime=\"29/02/2028\"", 29, 2, 2028},
        {" SystemTime=\"\"", 3, 4, 2005}, // empty: kept
        {"", 3, 4, 2005},                 // missing: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const std::wstring path = Write(L"date.qyp", std::string("<INFORMATION title=\"x\"") + c.attribute + "/>");
        CQuilloryDoc doc;
        // Set beforehand to a date found in no row, so that parts kept from before can be told
        // from parts that were zeroed.
        doc.m_DateParts.wDay = 3;
        doc.m_DateParts.wMonth = 4;
        doc.m_DateParts.wYear = 2005;
        ASSERT_EQ(S_OK, doc.LoadProject(path.c_str()));
        EXPECT_EQ(c.day, doc.m_DateParts.wDay);
        EXPECT_EQ(c.month, doc.m_DateParts.wMonth);
        EXPECT_EQ(c.year, doc.m_DateParts.wYear);
    }
    // Zeroed parts are written as the first day of 1971.
    CQuilloryDoc doc;
    // The parts do not come back as zeros after a save, as the date written for them is a valid
    // one.
    doc.m_DateParts = SYSTEMTIME{};
    const std::wstring path = m_folder.File(L"zero.qyp");
    ASSERT_EQ(S_OK, doc.SaveProject(path.c_str()));
    EXPECT_NE(std::string::npos, ReadFileBytes(path).find("SystemTime=\"01/01/1971\""));
}

TEST_F(ProjectFile, FourTitleStylesRefuseTheFileAndLeaveNothingOfIt)
{
    // FONT stands last, so the step, kind, title and track have already been met when the fourth
    // title turns up. None of them may have reached the document by then. The SUBTITLE in between
    // shows that titles are counted over the whole element and not just in a row.
    const std::wstring path = Write(L"four.qyp",
        "<APPLICATION step=\"3\"/><PROFILE printout=\"INLAY\"/><INFORMATION title=\"Leaked\"><TRACK name=\"t\"/>"
        "</INFORMATION><FONT><TITLE/><SUBTITLE/><TITLE/><TITLE/><TITLE/></FONT>");
    CQuilloryDoc doc;
    // Styles from before the load, to show that a refused file clears them.
    doc.m_bStylesStored = TRUE;
    doc.m_nTitleStyleCount = 1;
    doc.m_nDateStyleCount = 2;
    wcscpy(doc.m_szTitle, L"Mine");
    EXPECT_EQ(QY_E_TOO_MANY_STYLES, doc.LoadProject(path.c_str()));
    EXPECT_FALSE(doc.m_bStylesStored);
    EXPECT_EQ(0, doc.m_nTitleStyleCount);
    EXPECT_EQ(0, doc.m_nSubtitleStyleCount);
    // Cleared although the file has no DATE at all: a refusal drops the styles of all three
    // fields, while the rest of the job, such as the title, stays as it was.
    EXPECT_EQ(0, doc.m_nDateStyleCount);
    EXPECT_STREQ(L"Mine", doc.m_szTitle);
    EXPECT_TRUE(doc.m_Tracks.empty());
    EXPECT_EQ(kDiscLabel, doc.m_nLabelKind);

    // Three of each are fine.
    const std::wstring three = Write(L"three.qyp",
        "<FONT><TITLE/><TITLE/><TITLE/><SUBTITLE/><SUBTITLE/><SUBTITLE/><DATE/><DATE/><DATE/><CONTENT/><CONTENT/>"
        "</FONT>");
    // The same document loads again after the refusal, its counts starting from zero. The limit of
    // three does not apply to CONTENT, which appears twice here.
    ASSERT_EQ(S_OK, doc.LoadProject(three.c_str()));
    EXPECT_EQ(3, doc.m_nTitleStyleCount);
    EXPECT_EQ(3, doc.m_nSubtitleStyleCount);
    EXPECT_EQ(3, doc.m_nDateStyleCount);
}

TEST_F(ProjectFile, TruncatedOrGarbledFilesFailWithTheOpenMessageAndLeaveAFreshJob)
{
    // The messages come from the real resource library.
    const std::wstring library = qytest::ProgramFolder() + L"ENUQYRes.dll";
    // As a data file the library only supplies its resources, and none of its code runs.
    HMODULE resources = LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, resources);
    const HMODULE previous = GetResourceModule();
    SetResourceModule(resources);
    const std::wstring message = LoadStringFromResource(IDS_OPEN_FAILED);
    // An empty message would make the comparison with the box's text below meaningless.
    ASSERT_FALSE(message.empty());

    // A complete saved project, from which most of the broken files are made, so that each of them
    // differs from a working one in a single respect.
    std::string good;
    {
        CQuilloryDoc doc;
        FillJob(doc, kInlay);
        FillLayout(doc.m_Layout, kInlay, m_picture);
        const std::wstring path = m_folder.File(L"good.qyp");
        ASSERT_EQ(S_OK, doc.SaveProject(path.c_str()));
        good = ReadFileBytes(path);
    }
    std::vector<std::pair<std::string, std::string>> cases;
    // The cuts go from an empty file to one short of its last three bytes. Those at TRACK and
    // LAYOUT end inside a tag, the first two characters behind "<TRACK " and the second after
    // "<LA".
    for (size_t cut : {size_t(0), size_t(1), size_t(30), good.size() / 4, good.size() / 2, good.find("<TRACK") + 9,
                       good.find("<LAYOUT") + 3, good.size() - 40, good.size() - 3})
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    std::string garbled = good;
    // XML 1.0 does not allow the character 1, not even within an attribute value.
    for (size_t at = 60; at < garbled.size(); at += 97)
        garbled[at] = '\x01';
    cases.push_back({"control bytes", garbled});
    std::string tags = good;
    // 14 is the length of the end tag that is replaced. The new one lacks a letter and no longer
    // matches its start tag.
    tags.replace(tags.find("</INFORMATION>"), 14, "</INFORMATON>");
    cases.push_back({"mismatched tag", tags});
    // The length is given because the bytes contain zeros: without it the string would end after
    // the eight bytes of the PNG signature.
    cases.push_back({"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)});
    // Well-formed XML, but with another root than PROJECT, so the parser alone would not refuse
    // it.
    cases.push_back({"no project", "<?xml version=\"1.0\"?><LAYOUT version=\"1.0\"/>"});
    // An entity of 20,000 characters used 5,000 times in the title: refused before it is expanded.
    std::string entities = good;
    const size_t root = entities.find("<PROJECT");
    ASSERT_NE(std::string::npos, root);
    // A document type has to stand before the root element. Fully expanded, the title would have
    // 20,000 x 5,000 = 100 million characters, from a file that grows by only some 35,000 bytes.
    entities.insert(root, "<!DOCTYPE PROJECT [<!ENTITY e \"" + std::string(20000, 'x') + "\">]>");
    // Looked up after the insertion above, which has moved everything behind it. 7 is the length
    // of title=" with its quote.
    const size_t title = entities.find("title=\"") + 7;
    std::string uses;
    for (int i = 0; i < 5000; ++i)
        uses += "&e;";
    entities.insert(title, uses);
    cases.push_back({"document type with an entity", entities});
    // Under Wine the parser overflowed a buffer on this version.
    cases.push_back({"a version of sixty digits", "<?xml version=\"1." + std::string(60, '0') + "\"?>" + good});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CQuilloryDoc doc;
        // Values that a fresh job does not have, so that each check after the load shows a reset
        // and not just an untouched document.
        doc.m_nStep = 2;
        wcscpy(doc.m_szTitle, L"Before");
        doc.m_Tracks.assign(2, TrackInfo{});
        doc.m_nCopies = 4;
        wcscpy(doc.m_szPaperName, L"Paper");
        doc.MarkModified();
        const std::wstring path = m_folder.File(L"bad.qyp");
        WriteFileBytes(path, c.second);
        // Has to exist before the open: the message box is modal, and OnOpenDocument does not
        // return while it is up.
        MessageBoxWatcher watcher;
        const DWORD start = GetTickCount();
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        // A watchdog only: the entities, were they expanded, would take minutes.
        EXPECT_LT(GetTickCount() - start, 20000u);
        const std::vector<std::wstring> texts = watcher.Texts();
        // Exactly one box: the failure is not reported a second time by another layer. Fatal, as
        // the next line reads the first text.
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(message, texts[0]);
        // A fresh job.
        EXPECT_EQ(1, doc.m_nStep);
        // Unlike LoadProject, which keeps the title when it refuses a file, OnOpenDocument empties
        // the whole job on a failure.
        EXPECT_STREQ(L"", doc.m_szTitle);
        EXPECT_TRUE(doc.m_Tracks.empty());
        EXPECT_EQ(1, doc.m_nCopies);
        EXPECT_STREQ(L"", doc.m_szPaperName);
        EXPECT_EQ(kDiscLabel, doc.m_nLabelKind);
        EXPECT_EQ(0, doc.m_Layout.GetItemCount());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.m_bStylesStored);
    }
    // Put back before the library is freed, so that no later string is looked up through a handle
    // that is gone.
    SetResourceModule(previous);
    FreeLibrary(resources);
}

TEST_F(ProjectFile, AFailedSaveLeavesTheOldFileByteIdentical)
{
    CQuilloryDoc doc;
    FillJob(doc, kDiscLabel);
    FillLayout(doc.m_Layout, kDiscLabel, m_picture);
    const std::wstring path = m_folder.File(L"old.qyp");
    // A valid project, but much smaller than what the document would write, so even a partly
    // written file would be noticed.
    const std::string old = "<?xml version=\"1.0\"?>\r\n<PROJECT version=\"1.0.00\"><APPLICATION step=\"1\"/></PROJECT>\r\n";
    WriteFileBytes(path, old);

    // Read-only: refused, and nothing left beside it.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(FAILED(doc.SaveProject(path.c_str())));
    // Writable again, so that the next failure comes from the layout and not from the attribute.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(old, ReadFileBytes(path));
    EXPECT_EQ(2u, qytest::FilesIn(m_folder.Path()).size()); // the project and the picture

    // A layout that cannot be written: the save ends before anything reaches the disk.
    class CForeignItem : public CLayoutItem {
    public:
        // Type 9 stands for an item the layout's writer does not know.
        CForeignItem() { m_type = 9; }
    };
    // The layout gets the item from new, and the test does not delete it.
    doc.m_Layout.InsertItem(new CForeignItem, 0);
    EXPECT_TRUE(FAILED(doc.SaveProject(path.c_str())));
    EXPECT_EQ(old, ReadFileBytes(path));
    EXPECT_EQ(2u, qytest::FilesIn(m_folder.Path()).size());

    // A folder that does not exist.
    EXPECT_TRUE(FAILED(doc.SaveProject(m_folder.File(L"missing\\new.qyp").c_str())));
    EXPECT_EQ(E_INVALIDARG, doc.SaveProject(nullptr));
    EXPECT_EQ(E_INVALIDARG, doc.LoadProject(nullptr));
}

TEST_F(ProjectFile, NamesTooLongForTheirFieldsAreCutAndTheRestLoads)
{
    const std::string longName(300, 'n');
    const std::wstring path = Write(L"long.qyp", "<PROFILE paper=\"" + longName + "\" layout=\"" + longName +
                                                     "\" background=\"C:\\" + longName + ".jpg\"/>"
                                                     "<INFORMATION title=\"Loaded\"><TRACK name=\"" + longName +
                                                     "\"/></INFORMATION>");
    CQuilloryDoc doc;
    wcscpy(doc.m_szTitle, L"mine");
    ASSERT_EQ(S_OK, doc.LoadProject(path.c_str()));
    // Room for 259 characters and the closing zero. The same length holds for the paper, the
    // design and the background.
    const std::wstring cut(259, L'n');
    EXPECT_EQ(cut, doc.m_szPaperName);
    EXPECT_EQ(cut, doc.m_szDesignName);
    // The path is cut as a whole: three characters for the drive and 256 of the name remain, and
    // the extension is lost.
    EXPECT_EQ(L"C:\\" + cut.substr(3), doc.m_szBackgroundName);
    EXPECT_STREQ(L"Loaded", doc.m_szTitle);
    ASSERT_EQ(1u, doc.m_Tracks.size());
    // A track's title has a longer field than the names above, so it keeps 261 of the 300
    // characters.
    EXPECT_EQ(261u, wcslen(doc.m_Tracks[0].title));
}
