// The LAYOUT section written from a real label layout and read back into a fresh one.
#include "base/XmlDocument.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/TextItem.h"
#include "engine/TrackListItem.h"
#include "project/LayoutTemplates.h"
#include "project/LayoutXml.h"
#include "support/MessageBoxWatcher.h"
#include "support/TestLayout.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// GetTempPathW ends its result with a backslash, so a file name can be appended to the returned
// folder as it stands.
std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

// A 16 x 8 pixel BMP file in the temporary folder.
std::wstring WritePicture(const std::wstring& name)
{
    const std::wstring path = TempFolder() + name;
    qytest::WriteTestPicture(path);
    return path;
}

// Starts from a zeroed set, so members not named here, and the characters after the font name's
// terminator, hold zeros rather than stack contents. Every set uses the same face, bold weight and
// border; only the four parameters vary between items.
TitleStyleSet Styles(COLORREF face, float height, int align, BOOL shadow)
{
    TitleStyleSet s = {};
    s.border.enabled = TRUE;
    s.border.colour = 0x00203040;
    s.face.enabled = TRUE;
    s.face.colour = face;
    wcscpy(s.font.face, L"Liberation Sans");
    s.font.pointSize = height;
    s.font.bold = TRUE;
    s.font.italic = FALSE;
    s.paragraph.horizontalAlign = align;
    s.shadow.enabled = shadow;
    s.shadow.colour = 0x00808080;
    return s;
}

// Straight and curved texts, a decoration, a picture and two track-list blocks.
void FillLayout(CLabelLayout& layout, const std::wstring& picture)
{
    // Each call below is expected to return the item count after the addition: 1, 2, 3, 4 and then
    // 6, as the track list adds one item per box. ASSERT_EQ returns only from this helper, so a
    // caller that depends on a full layout has to check the item count itself.
    CaptionInfo title;
    title.type = kCaptionTitle;
    // A negative edge on purpose: the section stores it in unsigned 32-bit form, and the round
    // trip has to bring the sign back.
    title.box.left = -150;
    title.box.top = 1500;
    title.box.width = 9000;
    title.box.height = 1800;
    title.box.zOrder = 0;
    title.font.styles = Styles(0x000000FF, 28.0f, kHostAlignCentre, TRUE);
    // The text holds characters outside ASCII to show that they survive the file. A \x escape
    // takes in every hex digit that follows it, so a character added straight after one of them
    // must not be a hex digit.
    wcscpy(title.text.text, L"Caf\x00e9 \x65e5\x672c");
    title.text.curving = kCurveStraight;
    title.margin = MarginInfo();
    title.margin.lineSpacing = 100;
    title.boundary.hole = 1;
    title.boundary.edge = 2;
    ASSERT_EQ(1, layout.AddTextFromTemplate(&title));

    // Copying the title carries its margin and boundary over. The box is then reset, so no title
    // position or size remains in the fields that have another meaning for a curved text.
    CaptionInfo curved = title;
    curved.type = kCaptionArtist;
    curved.box = BoundBoxInfo();
    // The 250 taken off is half of the width of 500 set below, so changing the width moves the
    // centre angle unless this value changes with it.
    curved.box.left = 650;      // centre angle 900 - 250
    curved.box.top = 4800;      // radius
    curved.box.width = 500;
    curved.box.height = 1000;
    curved.box.zOrder = 1;
    curved.text.angle = 0;
    curved.text.curving = kCurveArc;
    wcscpy(curved.text.text, L"Around the disc");
    curved.font.styles = Styles(0x0000FF00, 14.0f, kHostAlignLeft, FALSE);
    ASSERT_EQ(2, layout.AddTextFromTemplate(&curved));

    DecorationInfo ring;
    ring.shape = kShapeEllipse;
    ring.color = 0x0000FF;
    ring.box.left = 200;
    ring.box.top = 200;
    ring.box.width = 11600;
    ring.box.height = 11600;
    ring.box.zOrder = 2;
    ASSERT_EQ(3, layout.AddShapeFromTemplate(&ring));

    // A RECT holds edges, not sizes: this picture lies at 3000, 3000 and is 2000 wide and 1000
    // high. The last argument of the call is its z-order, following the ring's 2.
    RECT pictureBox = {3000, 3000, 5000, 4000};
    ASSERT_EQ(4, layout.AddImageFromTemplate(picture.c_str(), &pictureBox, 3));

    ContentInfo tracks;
    tracks.loading = 1;
    tracks.breakMode = 2;
    tracks.fields[0] = FieldInfo();
    tracks.fields[0].type = 1;
    tracks.fields[0].width = 600;
    tracks.fields[0].rightSpacing = 100;
    tracks.fields[0].fixedWidth = TRUE;
    tracks.fields[1].type = 2;
    tracks.fields[1].width = 3000;
    tracks.text.angle = 0;
    tracks.text.curving = kCurveStraight;
    tracks.margin.lineSpacing = 120;
    tracks.boundary.hole = 1;
    tracks.boundary.edge = 1;
    // The boxes start at 1000 and 6200 and are 4800 wide, which leaves a gap of 400 between them.
    // Their z-orders 4 and 5 continue from the picture's 3, so the whole layout is already
    // numbered without gaps.
    for (int i = 0; i < 2; ++i) {
        tracks.boxes[i].left = 1000 + 5200 * i;
        tracks.boxes[i].top = 7000;
        tracks.boxes[i].width = 4800;
        tracks.boxes[i].height = 3000;
        tracks.boxes[i].zOrder = 4 + i;
        tracks.boxes[i].align = 1;
        tracks.boxes[i].valign = 1;
        tracks.fonts[i].styles = Styles(0x00404040, 9.0f, kHostAlignLeft, FALSE);
    }
    ASSERT_EQ(6, layout.AddTrackListFromTemplate(&tracks));
}

// Builds a document whose root is LAYOUT, lets the writer fill that element and returns the
// serialised bytes. A caller that passes result takes over the check of the writer's answer;
// without it, a failure is recorded here. The bytes are saved in both cases, so a test can look at
// what was written before a failure.
std::string WriteSection(CLabelLayout& layout, HRESULT* result = nullptr)
{
    CXmlDocument doc;
    IXMLDOMElement* element = nullptr;
    EXPECT_EQ(S_OK, doc.CreateElement(L"LAYOUT", &element));
    EXPECT_EQ(S_OK, doc.AppendChild(element));
    CLayoutXml writer;
    const HRESULT hr = writer.WriteLayout(&doc, element, &layout);
    if (result)
        *result = hr;
    else
        EXPECT_EQ(S_OK, hr);
    // Gives back only this function's reference. The element stays in the tree, because the
    // document took its own when the element was appended.
    element->Release();
    std::string bytes;
    EXPECT_EQ(S_OK, doc.SaveToBytes(bytes));
    return bytes;
}

// Parses the bytes and hands the LAYOUT node to the reader, returning the reader's answer
// unchecked. The EXPECT lines do not stop the function, so a missing node is still passed on as
// null, for which ReadLayout answers E_FAIL.
HRESULT ReadSection(const std::string& bytes, CLabelLayout& layout)
{
    CXmlDocument doc;
    EXPECT_EQ(S_OK, doc.LoadFromMemory(bytes.data(), bytes.size())) << bytes;
    IXMLDOMNode* node = doc.SelectNode(L"LAYOUT");
    EXPECT_NE(nullptr, node);
    CLayoutXml reader;
    const HRESULT hr = reader.ReadLayout(&doc, node, &layout);
    if (node)
        node->Release();
    return hr;
}

// Each search resumes one character after the last hit, so overlapping hits would count too.
// Callers put a space after a tag name to count start tags with attributes only: "<FONT " matches
// neither "<FONT/>" nor a longer name.
size_t Count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// An item of a kind the writer does not know.
class CForeignItem : public CLayoutItem {
public:
    CForeignItem() { m_type = 9; }
};

using qytest::MessageBoxWatcher;

// Image items are loaded from a file by path, both when the layout is filled and when a section is
// read back. The picture is therefore written before each test and must stay on disk until the
// test has ended.
class LayoutSection : public testing::Test {
protected:
    void SetUp() override { m_picture = WritePicture(L"qy_layoutxml_picture.bmp"); }
    void TearDown() override { DeleteFileW(m_picture.c_str()); }
    std::wstring m_picture;
};

} // namespace

// Compares the bytes of two writes and then the items themselves. Equal bytes alone would not show
// a value that is lost on the first write, since it would be missing from both.
TEST_F(LayoutSection, WrittenReadAndWrittenAgainGivesTheSameBytes)
{
    CLabelLayout first;
    qytest::CreateLayoutCanvas(first, kDiscLabel);
    FillLayout(first, m_picture);
    ASSERT_EQ(6, first.GetItemCount());
    // Reading numbers the stacking from 0 without gaps, so the first layout is brought into the
    // same form before it is written. Otherwise the z_order values of the two writes could differ.
    first.RenumberZOrder();
    const std::string bytes = WriteSection(first);

    EXPECT_EQ(2u, Count(bytes, "<CAPTION "));
    EXPECT_EQ(1u, Count(bytes, "<CONTENT "));
    EXPECT_EQ(1u, Count(bytes, "<DECORATION "));
    EXPECT_EQ(1u, Count(bytes, "<IMAGE "));
    EXPECT_EQ(2u + 2u, Count(bytes, "<FONT ")); // one per caption, one per track-list box
    // 4294967146 is 4294967296 - 150: the title's left edge of -150 as an unsigned 32-bit number.
    EXPECT_NE(std::string::npos, bytes.find("left=\"4294967146\"")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("<DECORATION shape=\"ELLIPSE\" color=\"0x0000ff\">")) << bytes;

    CLabelLayout second;
    qytest::CreateLayoutCanvas(second, kDiscLabel);
    // Compared with 0 rather than S_OK, so any success code passes; failure codes are negative as
    // an HRESULT.
    ASSERT_GE(ReadSection(bytes, second), 0);
    ASSERT_EQ(first.GetItemCount(), second.GetItemCount());
    EXPECT_EQ(2, second.GetTrackListBlockCount());
    EXPECT_EQ(bytes, WriteSection(second));

    int previousId = -1;
    for (int i = 0; i < first.GetItemCount(); ++i) {
        const CLayoutItem* a = first.GetItemAt(i);
        const CLayoutItem* b = second.GetItemAt(i);
        // The casts further down choose the class by index, so this check has to be fatal: with a
        // type mismatch they would read an object through the wrong class.
        ASSERT_EQ(a->GetType(), b->GetType()) << i;
        EXPECT_EQ(a->GetZOrder(), b->GetZOrder()) << i;
        // Shapes carry the id -1 and would break the rising sequence, so they are left out.
        // Starting previousId at -1 lets the first real id be 0.
        if (b->GetType() != kItemShape) {
            EXPECT_GT(b->GetId(), previousId) << i; // ids in list order, as in the first layout
            previousId = b->GetId();
        }
    }
    const CTextItem* title = static_cast<const CTextItem*>(second.GetItemAt(0));
    EXPECT_EQ(-150, title->GetBox().left);
    // The record holds a left edge and a width, the item a left and a right edge: -150 + 9000 =
    // 8850.
    EXPECT_EQ(8850, title->GetBox().right);
    EXPECT_EQ(L"Caf\x00e9 \x65e5\x672c", title->GetText());
    EXPECT_EQ(kCaptionTitle, title->GetFieldKind());
    EXPECT_EQ(1, second.GetStyleKindCount(kStyleTitle));
    EXPECT_EQ(1, title->GetHoleMode());
    EXPECT_EQ(2, title->GetEdgeMode());

    const CTextItem* curved = static_cast<const CTextItem*>(second.GetItemAt(1));
    const CTextItem* curvedBefore = static_cast<const CTextItem*>(first.GetItemAt(1));
    EXPECT_EQ(kCurveArc, curved->GetPathMode());
    EXPECT_EQ(curvedBefore->GetRotation(), curved->GetRotation());
    int angleA = 0, radiusA = 0, angleB = 0, radiusB = 0;
    // Both calls must return TRUE as well. The outputs start at 0 on both sides, so two failed
    // calls would otherwise compare as equal.
    EXPECT_TRUE(first.GetCurvedItemPosition(curvedBefore->GetId(), 0, &angleA, &radiusA, first.GetPageWidth(), 0));
    EXPECT_TRUE(second.GetCurvedItemPosition(curved->GetId(), 0, &angleB, &radiusB, second.GetPageWidth(), 0));
    EXPECT_EQ(angleA, angleB);
    EXPECT_EQ(radiusA, radiusB);

    const CShapeItem* ring = static_cast<const CShapeItem*>(second.GetItemAt(2));
    EXPECT_EQ(static_cast<COLORREF>(0xFF0000), ring->GetColour()); // 0x0000ff is blue: COLORREF 0xFF0000
    EXPECT_EQ(kShapeEllipse, ring->GetShape());

    const CImageItem* picture = static_cast<const CImageItem*>(second.GetItemAt(3));
    EXPECT_EQ(m_picture, picture->GetPath());
    EXPECT_TRUE(EqualRect(&static_cast<const CImageItem*>(first.GetItemAt(3))->GetBox(), &picture->GetBox()));

    for (int i = 4; i < 6; ++i) {
        const CTrackListItem* a = static_cast<const CTrackListItem*>(first.GetItemAt(i));
        const CTrackListItem* b = static_cast<const CTrackListItem*>(second.GetItemAt(i));
        EXPECT_EQ(a->GetBlockIndex(), b->GetBlockIndex());
        EXPECT_TRUE(EqualRect(&a->GetBox(), &b->GetBox()));
        EXPECT_EQ(2, b->GetTemplateColumnCount());
        // Compares raw bytes, so unused space inside the blocks counts as well, such as any
        // characters after a terminator. Reading has to fill the blocks exactly as adding from a
        // record does.
        EXPECT_EQ(0, memcmp(&a->GetStyleBlocks(), &b->GetStyleBlocks(), sizeof(ItemStyleBlocks))) << i;
    }
    for (int i = 0; i < 2; ++i) {
        const CTextItem* a = static_cast<const CTextItem*>(first.GetItemAt(i));
        const CTextItem* b = static_cast<const CTextItem*>(second.GetItemAt(i));
        EXPECT_EQ(0, memcmp(&a->GetStyleBlocks(), &b->GetStyleBlocks(), sizeof(ItemStyleBlocks))) << i;
    }
}

TEST_F(LayoutSection, WritingStopsAtTheFirstFailingItem)
{
    // The item order becomes title, foreign item, curved text, ring, picture and track list. One
    // CAPTION in the output therefore means that the title was written and nothing after the
    // failing item was tried.
    CLabelLayout layout;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    FillLayout(layout, m_picture);
    layout.InsertItem(new CForeignItem, 0); // between the two texts
    // Starts as S_OK, so the E_FAIL checked below can only come from the writer.
    HRESULT hr = S_OK;
    const std::string bytes = WriteSection(layout, &hr);
    EXPECT_EQ(E_FAIL, hr);
    EXPECT_EQ(1u, Count(bytes, "<CAPTION "));
    EXPECT_EQ(0u, Count(bytes, "<DECORATION "));
    EXPECT_EQ(0u, Count(bytes, "<CONTENT "));

    CLayoutXml writer;
    CXmlDocument doc;
    // Without an element to work on, both directions answer E_FAIL, even though the document and
    // the layout are given.
    EXPECT_EQ(E_FAIL, writer.WriteLayout(&doc, nullptr, &layout));
    EXPECT_EQ(E_FAIL, writer.ReadLayout(&doc, nullptr, &layout));
}

TEST_F(LayoutSection, EmptyLayoutWritesNothingAndEmptySectionClearsTheLayout)
{
    CLabelLayout empty;
    qytest::CreateLayoutCanvas(empty, kDiscLabel);
    const std::string bytes = WriteSection(empty);
    EXPECT_EQ(std::string::npos, bytes.find("<CAPTION"));

    CLabelLayout layout;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    FillLayout(layout, m_picture);
    // The target holds six items beforehand, which shows that reading replaces the content instead
    // of adding to it. An empty section counts as success and also sets the next id back to 0.
    EXPECT_GE(ReadSection("<LAYOUT/>", layout), 0);
    EXPECT_EQ(0, layout.GetItemCount());
    EXPECT_EQ(0, layout.GetNextId());
}

TEST_F(LayoutSection, ReadingSkipsWhatCannotBeReadAndGoesOn)
{
    const std::string path(m_picture.begin(), m_picture.end()); // the temporary folder is ASCII here
    // The final count shows what is dropped: the unknown element, the CAPTION without a type, the
    // DECORATION with a bare BOUNDBOX, and the first CONTENT, which has no row_spacing. In the
    // second CONTENT the bare BOUNDBOX ends the list, so the box of width 8 after it is not taken.
    // A TITLE caption counts even without any children.
    const std::string section =
        "<LAYOUT><UNKNOWN/><CAPTION/>"
        "<CAPTION type=\"TITLE\"><BOUNDBOX left=\"1\" width=\"10\" height=\"10\"/></CAPTION>"
        "<DECORATION shape=\"RECTANGLE\" color=\"0x00ff00\"><FONT/><BOUNDBOX/></DECORATION>"
        "<CONTENT loading=\"BALANCED\" break=\"BY_ROW\"><FIELD type=\"SONG\"/><BOUNDBOX width=\"5\" height=\"5\"/></CONTENT>"
        "<CONTENT loading=\"BALANCED\" break=\"BY_ROW\" row_spacing=\"7\"><FIELD type=\"SONG\"/>"
        "<BOUNDBOX width=\"5\" height=\"5\"/><BOUNDBOX width=\"6\" height=\"6\"/><BOUNDBOX/><BOUNDBOX width=\"8\" height=\"8\"/></CONTENT>"
        "<IMAGE background=\"" + path + "\"><BOUNDBOX width=\"100\" height=\"50\"/></IMAGE>"
        "<IMAGE background=\"" + path + "\"><BOUNDBOX width=\"100\" height=\"50\"/></IMAGE>"
        "<CAPTION type=\"TITLE\"/><CAPTION type=\"TITLE\"/><CAPTION type=\"TITLE\"/></LAYOUT>";
    CLabelLayout layout;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    ASSERT_GE(ReadSection(section, layout), 0);
    // 4 titles, the second CONTENT's two boxes before the empty one, two pictures.
    ASSERT_EQ(8, layout.GetItemCount());
    EXPECT_EQ(2, layout.GetTrackListBlockCount());
    EXPECT_EQ(4, layout.GetStyleKindCount(kStyleTitle));
    EXPECT_EQ(0, layout.FindItemOfStyleKind(kStyleTitle));
    int pictures = 0;
    std::vector<int> pictureIds;
    for (int i = 0; i < layout.GetItemCount(); ++i) {
        if (layout.GetItemAt(i)->GetType() == kItemPicture)
            pictureIds.push_back(layout.GetItemAt(i)->GetId());
        pictures += layout.GetItemAt(i)->GetType() == kItemPicture;
    }
    // Has to be fatal, because the next line indexes both entries of pictureIds.
    ASSERT_EQ(2, pictures);
    // The pictures stand next to each other in the section, so their ids differ by exactly 1 if
    // reading one picture uses up one id.
    EXPECT_EQ(1, pictureIds[1] - pictureIds[0]);
}

TEST_F(LayoutSection, ValuesOutsideTheirRangesAreHeldToThem)
{
    const std::string path(m_picture.begin(), m_picture.end());
    // Positions are held to -15000..15000 and sizes to 0..15000. First row: left becomes -15000
    // and top 15000, the width 4294967295 reads as -1 and becomes 0, and the height becomes 15000,
    // so the bottom edge is 30000. In the second row 18446744073709551615 reads as -1, which is in
    // range for left, while both negative sizes become 0.
    struct Case {
        const char* box; // left, top, width, height
        RECT expected;
    } boxes[] = {
        {"left=\"-2147483648\" top=\"2147483647\" width=\"4294967295\" height=\"2147483647\"", {-15000, 15000, -15000, 30000}},
        // beyond 64 bits: no number, so 0
        {"left=\"18446744073709551615\" top=\"99999999999999999999\" width=\"-5\" height=\"-2147483648\"", {-1, 0, -1, 0}},
        {"left=\"4294967146\" top=\"1500\" width=\"9000\" height=\"1800\"", {-150, 1500, 8850, 3300}}, // as written
        {"left=\"15000\" top=\"-15000\" width=\"30000\" height=\"30000\"", {15000, -15000, 30000, 0}},
    };
    // Scattered z-orders, the 32-bit forms of negative ones among them: the stacking they give, numbered.
    const char* const zOrders[] = {"2147483648", "7", "4294967295", "0"};
    std::string section = "<LAYOUT>";
    // Even rows become captions and odd rows pictures, so the same limits are tested through both
    // kinds. The alignments 4294967295 and 3 go to the two captions, and -1 to the track list
    // below.
    for (size_t i = 0; i < 4; ++i) {
        const std::string box = std::string("<BOUNDBOX ") + boxes[i].box + " z_order=\"" + zOrders[i] + "\" align=\"\" valign=\"\"/>";
        if (i % 2 == 0)
            section += "<CAPTION type=\"NONE\">" + box + "<FONT alignment=\"" + (i == 0 ? "4294967295" : "3") +
                       "\" color=\"0x000000\"/><TEXT angle=\"0\" default=\"t\" curving=\"STRAIGHT\"/></CAPTION>";
        else
            section += "<IMAGE background=\"" + path + "\">" + box + "</IMAGE>";
    }
    // 4294967296 is one more than an unsigned 32-bit number can hold. It is not wrapped round to 0
    // but held to 15000 as a large width, which puts the right edge at -15000 + 15000 = 0.
    section += "<CONTENT loading=\"BALANCED\" break=\"BY_ROW\" row_spacing=\"0\"><FIELD type=\"SONG\" width=\"100\"/>"
               "<BOUNDBOX left=\"-2147483648\" top=\"0\" width=\"4294967296\" height=\"1\" z_order=\"5\"/>"
               "<FONT alignment=\"-1\" color=\"0x000000\"/></CONTENT></LAYOUT>";
    CLabelLayout layout;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    ASSERT_GE(ReadSection(section, layout), 0);
    ASSERT_EQ(5, layout.GetItemCount());
    // Bottom to top: 2147483648 (read as INT_MIN), 4294967295 (-1), 0, 5, 7; numbered 0 to 4.
    const int expectedOrder[] = {0, 2, 3, 4, 1}; // index into the file's items, the track list being 4
    for (int i = 0; i < 5; ++i) {
        const CLayoutItem* item = layout.GetItemAt(i);
        EXPECT_EQ(i, item->GetZOrder()) << i;
        const int source = expectedOrder[i];
        RECT box = {};
        if (item->GetType() == kItemText)
            box = static_cast<const CTextItem*>(item)->GetBox();
        else if (item->GetType() == kItemPicture)
            box = static_cast<const CImageItem*>(item)->GetBox();
        else
            box = static_cast<const CTrackListItem*>(item)->GetBox();
        // The track list is source 4 and has no row in boxes, so its rectangle is given here.
        const RECT expected = source < 4 ? boxes[source].expected : RECT{-15000, 0, 0, 1};
        EXPECT_EQ(expected.left, box.left) << i;
        EXPECT_EQ(expected.top, box.top) << i;
        EXPECT_EQ(expected.right, box.right) << i;
        EXPECT_EQ(expected.bottom, box.bottom) << i;
        if (item->GetType() != kItemPicture) {
            const BYTE* paragraph = item->GetType() == kItemText
                                        ? static_cast<const CTextItem*>(item)->GetStyleBlocks().d
                                        : static_cast<const CTrackListItem*>(item)->GetStyleBlocks().d;
            int align = -2;
            // The paragraph block is a plain byte array that begins with the alignment as an int.
            // Copying the bytes out avoids reading an int through a pointer that may not be
            // aligned for it.
            memcpy(&align, paragraph, sizeof align);
            // None of the three written alignments, 4294967295, 3 and -1, is accepted as a value;
            // each comes back as centred.
            EXPECT_EQ(kHostAlignCentre, align) << i;
        }
    }
}

TEST_F(LayoutSection, PictureThatCannotLoadIsReportedAndSkipped)
{
    const std::string section =
        "<LAYOUT><IMAGE background=\"C:\\missing\\gone.jpg\"><BOUNDBOX width=\"100\" height=\"50\"/></IMAGE>"
        "<CAPTION type=\"\"><BOUNDBOX width=\"10\" height=\"10\"/></CAPTION></LAYOUT>";
    CLabelLayout layout;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    // Has to exist before the read starts, since the message box opens while ReadSection is still
    // running.
    MessageBoxWatcher watcher;
    // The unreadable picture does not turn the read into a failure: the user is told once, and the
    // caption after it is still added.
    ASSERT_GE(ReadSection(section, layout), 0);
    const std::vector<std::wstring> texts = watcher.Texts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_NE(std::wstring::npos, texts[0].find(L"\"C:\\missing\\gone.jpg\"")) << texts[0];
    ASSERT_EQ(1, layout.GetItemCount());
    EXPECT_EQ(kItemText, layout.GetItemAt(0)->GetType());
    EXPECT_EQ(1, layout.GetItemAt(0)->GetId()); // the picture used up id 0
}

TEST(LayoutRecordsExchange, RecordsOfItemsOfOtherKindsAreRefused)
{
    CLabelLayout layout;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    DecorationInfo shape;
    shape.shape = kShapeRectangle;
    shape.box.width = 10;
    shape.box.height = 10;
    ASSERT_EQ(1, layout.AddShapeFromTemplate(&shape));
    CaptionInfo caption;
    wchar_t path[kRecordTextChars];
    RECT box;
    int z = 0;
    // Index 0 holds a shape, so asking for a text or an image record there gives FALSE. Index 1 is
    // past the only item and is refused in the same way.
    EXPECT_FALSE(layout.GetTextItemRecord(0, &caption));
    EXPECT_FALSE(layout.GetImageItemRecord(0, path, &box, &z));
    EXPECT_FALSE(layout.GetShapeItemRecord(1, &shape));
    EXPECT_TRUE(layout.GetShapeItemRecord(0, &shape));
    EXPECT_EQ(-1, layout.GetItemAt(0)->GetId()); // shapes get no id
    // A missing record gives -1, which cannot be mistaken for an item count.
    EXPECT_EQ(-1, layout.AddTextFromTemplate(nullptr));
}

TEST(LayoutRecordsExchange, TrackListSlotWithoutItsItemIsWrittenAsOneByOne)
{
    CLabelLayout layout;
    qytest::CreateLayoutCanvas(layout, kDiscLabel);
    ContentInfo content;
    content.fields[0].type = 2;
    // Only three boxes get a size. The remaining ones stay empty and end the list, so three items
    // are added.
    for (int i = 0; i < 3; ++i) {
        content.boxes[i].left = 100 * i;
        content.boxes[i].width = 50;
        content.boxes[i].height = 40;
    }
    ASSERT_EQ(3, layout.AddTrackListFromTemplate(&content));
    EXPECT_EQ(3, layout.GetTrackListBlockCount());
    ContentInfo record;
    ASSERT_TRUE(layout.GetTrackListRecords(0, &record));
    EXPECT_EQ(100, record.boxes[1].left);
    EXPECT_EQ(50, record.boxes[1].width);
    EXPECT_EQ(2, record.fields[0].type);
    EXPECT_EQ(0, record.fields[1].type);
    EXPECT_TRUE(record.boxes[3].IsEmpty());
    // A layout whose block count says more than its items hold.
    layout.SetTrackListBlockCount(4);
    ASSERT_TRUE(layout.GetTrackListRecords(0, &record));
    EXPECT_EQ(1, record.boxes[3].width);
    EXPECT_EQ(1, record.boxes[3].height);
}

TEST(LayoutRecordsExchange, DesignBuildsTheLayout)
{
    // Two captions, one shape and two track-list boxes should come out of this design, five items
    // in all. The date caption is added although its box has no size.
    LayoutTemplateInfo design;
    design.captions[0].type = kCaptionTitle;
    design.captions[0].box.width = 8000;
    design.captions[0].box.height = 1500;
    design.captions[0].box.zOrder = 5;
    design.captions[0].box.align = 3;
    design.captions[0].font.pointSize = 30;
    // Switched off here so that the shadow found at the end must have been added while the layout
    // was built.
    design.captions[0].font.styles.shadow.enabled = FALSE;
    design.captions[0].text.curving = kCurveStraight;
    design.captions[1].type = kCaptionDate;
    design.captions[1].box.zOrder = 1;
    design.captions[2].type = 0; // ends the captions
    // Stands behind the entry of type 0, so it must not reach the layout; the artist count of 0
    // below proves it.
    design.captions[3].type = kCaptionArtist;
    design.decorations[0].shape = kShapeRectangle;
    design.decorations[0].color = 0x0000FF;
    design.decorations[0].box.width = 100;
    design.decorations[0].box.height = 100;
    design.decorations[0].box.zOrder = 9;
    design.content.fields[0].type = 2;
    design.content.boxes[0].width = 4000;
    design.content.boxes[0].height = 3000;
    design.content.boxes[1].width = 4000;
    design.content.boxes[1].height = 3000;
    design.content.fonts[0].pointSize = 9;
    design.content.fonts[1].pointSize = 40; // every box takes the first font
    CLayoutTemplateManager templates;
    ASSERT_EQ(S_OK, templates.SetLayout(design));

    CLabelLayout layout;
    layout.SetLabelKind(kDiscLabel);
    // Loading needs the template manager as well as the label kind, and the failed attempt does
    // not prevent the later one from succeeding.
    EXPECT_EQ(E_FAIL, layout.LoadFromTemplate()); // no template manager yet
    layout.SetLayoutTemplateManager(&templates);
    ASSERT_EQ(S_OK, layout.LoadFromTemplate());
    ASSERT_EQ(5, layout.GetItemCount());
    EXPECT_EQ(1, layout.GetStyleKindCount(kStyleTitle));
    EXPECT_EQ(0, layout.GetStyleKindCount(kStyleArtist));
    EXPECT_EQ(2, layout.GetTrackListBlockCount());
    // Renumbered densely from the bottom: the track lists (0, 0), date (1), title (5), shape (9).
    for (int i = 0; i < layout.GetItemCount(); ++i)
        EXPECT_EQ(i, layout.GetItemAt(i)->GetZOrder());
    EXPECT_EQ(kItemShape, layout.GetItemAt(4)->GetType());
    const CTextItem* title = static_cast<const CTextItem*>(layout.GetItemAt(3));
    ASSERT_EQ(kItemText, title->GetType());
    TitleStyleSet styles;
    CaptionInfo record;
    ASSERT_TRUE(layout.GetTextItemRecord(3, &record));
    styles = record.font.styles;
    EXPECT_TRUE(styles.shadow.enabled); // design captions always cast a shadow
    EXPECT_EQ(30.0f, styles.font.pointSize);
    // The design sets no paragraph alignment; the 3 in the caption's box.align is what becomes
    // right alignment.
    EXPECT_EQ(kHostAlignRight, styles.paragraph.horizontalAlign);
    ContentInfo content;
    ASSERT_TRUE(layout.GetTrackListRecords(0, &content));
    EXPECT_EQ(9.0f, content.fonts[0].styles.font.pointSize);
    EXPECT_EQ(9.0f, content.fonts[1].styles.font.pointSize);
}
