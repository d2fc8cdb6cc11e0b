// LAYOUT elements written from records and read back, without a label layout.
#include "base/XmlDocument.h"
#include "project/LayoutXml.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Starts from an all-zero set, so whatever is not assigned here, such as italic, is written and
// compared as zero or off.
TitleStyleSet SampleStyles(COLORREF colour, float height)
{
    TitleStyleSet s = {};
    s.border.enabled = TRUE;
    s.border.colour = 0x112233;
    s.face.enabled = TRUE;
    s.face.colour = colour;
    wcscpy(s.font.face, L"Liberation Sans");
    s.font.pointSize = height;
    s.font.bold = TRUE;
    s.font.underline = TRUE;
    s.paragraph.horizontalAlign = kHostAlignRight;
    s.shadow.enabled = TRUE;
    s.shadow.colour = 0x808080;
    return s;
}

CaptionInfo SampleCaption()
{
    CaptionInfo c;
    c.type = 1;
    c.box = BoundBoxInfo();
    // A negative coordinate is written in its unsigned 32-bit form: 4294967296 - 150 = 4294967146.
    // The line spacing of -5 becomes 4294967291 in the same way.
    c.box.left = -150;
    c.box.top = 2000;
    c.box.width = 8000;
    c.box.height = 1200;
    c.box.zOrder = 3;
    c.box.align = 2;
    c.box.valign = 3;
    c.font.pointSize = 18;
    // The height is written as a whole number with the fraction cut off, so 18.9 is stored as 18
    // and read back as 18.0. It is a separate value from the pointSize set just above.
    c.font.styles = SampleStyles(0x0000FF, 18.9f);
    c.text.angle = 2700;
    // The accent, angle brackets, ampersand and quotes would break or change an XML attribute if
    // they were not encoded and escaped. The space after the hex escape matters too, since a hex
    // digit directly behind it would be taken into the character.
    wcscpy(c.text.text, L"Caf\x00e9 <b> & \"q\"");
    c.text.curving = 2;
    c.margin.left = 10;
    c.margin.top = 20;
    c.margin.right = 30;
    c.margin.bottom = 40;
    c.margin.lineSpacing = -5;
    c.boundary.hole = 1;
    c.boundary.edge = 2;
    return c;
}

// Fills three fields, two boxes and two fonts and leaves the later slots empty, so that a reader
// can be checked for leaving unused slots empty as well.
ContentInfo SampleContent()
{
    ContentInfo c;
    c.loading = 2;
    c.breakMode = 1;
    for (int i = 0; i < 3; ++i) {
        c.fields[i].type = i + 1;
        c.fields[i].width = 1000 * (i + 1);
        c.fields[i].rightSpacing = 50;
        c.fields[i].fixedWidth = i == 1;
    }
    c.text.angle = 900;
    c.text.curving = 1;
    c.margin.lineSpacing = 12;
    c.boundary.hole = 2;
    c.boundary.edge = 1;
    for (int i = 0; i < 2; ++i) {
        c.boxes[i].left = 500 + i * 6000;
        c.boxes[i].top = 7000;
        c.boxes[i].width = 5000;
        c.boxes[i].height = 3000;
        c.boxes[i].zOrder = 5 + i;
        c.boxes[i].align = 1;
        c.boxes[i].valign = 1;
        // Adding i gives the two fonts different colours, which would expose a mix-up of their
        // order.
        c.fonts[i].styles = SampleStyles(0x00FF00 + i, 10.0f);
    }
    return c;
}

// Holds one document for writing and a second one for reading, so what is read comes from the
// saved bytes and not from nodes still in memory. The fixture owns the reference in m_layout.
class LayoutElements : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, m_doc.CreateElement(L"LAYOUT", &m_layout));
        ASSERT_EQ(S_OK, m_doc.AppendChild(m_layout));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed, and m_layout may then still be null.
        if (m_layout)
            m_layout->Release();
    }
    std::string Bytes()
    {
        std::string bytes;
        EXPECT_EQ(S_OK, m_doc.SaveToBytes(bytes));
        return bytes;
    }
    // Loads text into the reader and hands out the n-th child of LAYOUT.
    IXMLDOMNode* Load(const std::string& text, int n = 0)
    {
        // The node returned belongs to the reader's document, so the Read calls are given m_reader
        // along with it. The caller must release the node.
        EXPECT_EQ(S_OK, m_reader.LoadFromMemory(text.data(), text.size())) << text;
        IXMLDOMNode* node = m_reader.SelectNode(L"LAYOUT/*");
        // The next sibling is fetched before the current node is released, so one reference is
        // held from step to step. If LAYOUT has too few children the loop stops and the result is
        // null.
        for (int i = 0; node && i < n; ++i) {
            IXMLDOMNode* next = GetNextSiblingNode(node);
            node->Release();
            node = next;
        }
        return node;
    }
    CXmlDocument m_doc;
    CXmlDocument m_reader;
    IXMLDOMElement* m_layout = nullptr;
};

} // namespace

// Writes four records, reads them back, then writes the results into a new document. The children
// are fetched by position, so reading must follow the order of writing: caption, content,
// decoration, image.
TEST_F(LayoutElements, RecordsSurviveWriteReadWrite)
{
    const CaptionInfo caption = SampleCaption();
    const ContentInfo content = SampleContent();
    DecorationInfo decoration;
    decoration.shape = 1;
    decoration.color = 0x0000FF;
    decoration.box.left = 100;
    decoration.box.width = 12000;
    decoration.box.height = 12000;
    decoration.box.zOrder = 1;
    // The file holds a left, top, width and height, not a right and bottom. Here the width is 4800
    // + 200 = 5000, and the reader gets right back as -200 + 5000.
    const RECT picture = {-200, 300, 4800, 5300};
    ASSERT_EQ(S_OK, CLayoutXml::WriteCaption(&m_doc, m_layout, caption));
    ASSERT_EQ(S_OK, CLayoutXml::WriteContent(&m_doc, m_layout, content));
    ASSERT_EQ(S_OK, CLayoutXml::WriteDecoration(&m_doc, m_layout, decoration));
    ASSERT_EQ(S_OK, CLayoutXml::WriteImage(&m_doc, m_layout, L"C:\\pictures\\d\x00e9j\x00e0.jpg", picture, 7));
    const std::string first = Bytes();
    // These searches pin down the text itself, which a round trip alone can't do: a writer and
    // reader that shared the same wrong format would still agree with each other.
    EXPECT_NE(std::string::npos, first.find("left=\"4294967146\"")) << first;
    EXPECT_NE(std::string::npos, first.find("color=\"0x0000ff\"")) << first;
    EXPECT_NE(std::string::npos, first.find("font_height=\"18\"")) << first;
    EXPECT_NE(std::string::npos, first.find("row_spacing=\"0\"")) << first;
    EXPECT_NE(std::string::npos, first.find("align=\"CENTER\" valign=\"BOTTOM\"")) << first;
    EXPECT_NE(std::string::npos, first.find("line_spacing=\"4294967291\"")) << first;

    CaptionInfo c;
    ContentInfo t;
    DecorationInfo d;
    wchar_t path[kRecordTextChars];
    RECT box;
    int z = 0;
    IXMLDOMNode* node = Load(first, 0);
    ASSERT_EQ(S_OK, CLayoutXml::ReadCaption(&m_reader, node, &c));
    node->Release();
    node = Load(first, 1);
    ASSERT_EQ(S_OK, CLayoutXml::ReadContent(&m_reader, node, &t));
    node->Release();
    node = Load(first, 2);
    ASSERT_EQ(S_OK, CLayoutXml::ReadDecoration(&m_reader, node, &d));
    node->Release();
    node = Load(first, 3);
    ASSERT_EQ(S_OK, CLayoutXml::ReadImage(&m_reader, node, path, &box, &z));
    node->Release();

    EXPECT_EQ(-150, c.box.left);
    EXPECT_EQ(2, c.box.align);
    EXPECT_EQ(3, c.box.valign);
    EXPECT_EQ(-5, c.margin.lineSpacing);
    EXPECT_STREQ(caption.text.text, c.text.text);
    EXPECT_EQ(0x0000FFu, c.font.styles.face.colour);
    EXPECT_EQ(18.0f, c.font.styles.font.pointSize);
    EXPECT_EQ(kHostAlignRight, c.font.styles.paragraph.horizontalAlign);
    EXPECT_TRUE(c.font.styles.shadow.enabled);
    EXPECT_EQ(0x808080u, c.font.styles.shadow.colour);
    EXPECT_STREQ(L"Liberation Sans", c.font.styles.font.face);
    EXPECT_EQ(0x0000FFu, d.color);
    EXPECT_EQ(1, d.shape);
    EXPECT_EQ(50, t.fields[2].rightSpacing);
    EXPECT_EQ(3, t.fields[2].type);
    EXPECT_EQ(0, t.fields[3].type);
    EXPECT_TRUE(t.fields[1].fixedWidth);
    EXPECT_EQ(6500, t.boxes[1].left);
    EXPECT_TRUE(t.boxes[2].IsEmpty());
    EXPECT_EQ(0x00FF01u, t.fonts[1].styles.face.colour);
    EXPECT_STREQ(L"C:\\pictures\\d\x00e9j\x00e0.jpg", path);
    EXPECT_EQ(-200, box.left);
    EXPECT_EQ(5300, box.bottom);
    EXPECT_EQ(7, z);

    // Written again from what was read: the same bytes.
    CXmlDocument again;
    // Comparing bytes also covers values that are not checked one by one above, such as the
    // margins and the text angles. The lost fraction of 18.9 does no harm here, because both
    // passes write 18.
    IXMLDOMElement* layout = nullptr;
    ASSERT_EQ(S_OK, again.CreateElement(L"LAYOUT", &layout));
    ASSERT_EQ(S_OK, again.AppendChild(layout));
    ASSERT_EQ(S_OK, CLayoutXml::WriteCaption(&again, layout, c));
    ASSERT_EQ(S_OK, CLayoutXml::WriteContent(&again, layout, t));
    ASSERT_EQ(S_OK, CLayoutXml::WriteDecoration(&again, layout, d));
    ASSERT_EQ(S_OK, CLayoutXml::WriteImage(&again, layout, path, box, z));
    // The document keeps the appended element alive, so this reference can go before the document
    // is saved.
    layout->Release();
    std::string second;
    ASSERT_EQ(S_OK, again.SaveToBytes(second));
    EXPECT_EQ(first, second);
}

TEST_F(LayoutElements, RequiredAttributesAndChildren)
{
    // An empty type attribute is enough for CAPTION, but a missing one is not. CONTENT is refused
    // without row_spacing and DECORATION without color. DECORATION and IMAGE also need BOUNDBOX as
    // their first child: with a FONT or TEXT in front of it the element is refused, while a FONT
    // after it does no harm.
    struct Case { const char* xml; bool added; } cases[] = {
        {"<LAYOUT><CAPTION/></LAYOUT>", false},
        {"<LAYOUT><CAPTION type=\"\"/></LAYOUT>", true},
        {"<LAYOUT><CONTENT loading=\"BALANCED\" break=\"BY_ROW\"/></LAYOUT>", false},
        {"<LAYOUT><CONTENT loading=\"BALANCED\" break=\"BY_ROW\" row_spacing=\"7\"/></LAYOUT>", true},
        {"<LAYOUT><DECORATION shape=\"ELLIPSE\" color=\"0xff\"/></LAYOUT>", false},
        {"<LAYOUT><DECORATION shape=\"ELLIPSE\"><BOUNDBOX/></DECORATION></LAYOUT>", false},
        {"<LAYOUT><DECORATION shape=\"ELLIPSE\" color=\"0xff\"><FONT/><BOUNDBOX/></DECORATION></LAYOUT>", false},
        {"<LAYOUT><DECORATION shape=\"ELLIPSE\" color=\"0xff\"><BOUNDBOX/><FONT/></DECORATION></LAYOUT>", true},
        {"<LAYOUT><IMAGE background=\"a.jpg\"/></LAYOUT>", false},
        {"<LAYOUT><IMAGE><BOUNDBOX/></IMAGE></LAYOUT>", false},
        {"<LAYOUT><IMAGE background=\"a.jpg\"><TEXT/><BOUNDBOX/></IMAGE></LAYOUT>", false},
        {"<LAYOUT><IMAGE background=\"a.jpg\"><BOUNDBOX/></IMAGE></LAYOUT>", true},
    };
    for (const auto& c : cases) {
        IXMLDOMNode* node = Load(c.xml);
        ASSERT_NE(nullptr, node) << c.xml;
        std::wstring name;
        // The element name picks the reader, so one table serves all four; whatever is not named
        // in a branch is read as an IMAGE.
        GetNodeName(node, name);
        HRESULT hr = E_FAIL;
        if (name == L"CAPTION") {
            CaptionInfo r;
            hr = CLayoutXml::ReadCaption(&m_reader, node, &r);
        } else if (name == L"CONTENT") {
            ContentInfo r;
            hr = CLayoutXml::ReadContent(&m_reader, node, &r);
        } else if (name == L"DECORATION") {
            DecorationInfo r;
            hr = CLayoutXml::ReadDecoration(&m_reader, node, &r);
        } else {
            wchar_t path[kRecordTextChars];
            RECT box;
            int z;
            hr = CLayoutXml::ReadImage(&m_reader, node, path, &box, &z);
        }
        node->Release();
        EXPECT_EQ(c.added, SUCCEEDED(hr)) << c.xml;
    }
}

TEST_F(LayoutElements, FontDefaultsOnlyWhatIsMissing)
{
    IXMLDOMNode* node = Load(
        "<LAYOUT><CAPTION type=\"TITLE\"><FONT point_size=\"12\" bold=\"TRUE\" face=\"Liberation Serif\" "
        "font_height=\"30\" face_enabled=\"false\" shadow_color=\"0x00ff00\"/></CAPTION></LAYOUT>");
    CaptionInfo c;
    ASSERT_EQ(S_OK, CLayoutXml::ReadCaption(&m_reader, node, &c));
    node->Release();
    const TitleStyleSet& s = c.font.styles;
    // point_size fills the caption's own pointSize, while font_height fills the one inside the
    // styles; here they are 12 and 30.
    EXPECT_EQ(12, c.font.pointSize);
    EXPECT_TRUE(s.font.bold);
    EXPECT_FALSE(s.font.italic);
    EXPECT_EQ(0u, s.face.colour);           // no default for a missing colour
    EXPECT_EQ(30.0f, s.font.pointSize);     // present: kept
    EXPECT_EQ(6, s.paragraph.horizontalAlign); // missing: default
    EXPECT_FALSE(s.face.enabled);           // present: kept
    EXPECT_FALSE(s.border.enabled);
    EXPECT_EQ(0x00FF00u, s.shadow.colour);  // present: kept
    EXPECT_EQ(0u, s.border.colour);
    // The font summary is the engine's; files never fill it.
    EXPECT_EQ(0, c.font.bold);
    EXPECT_EQ(0, c.font.face[0]);

    // The record is reused on purpose of the check: it still holds height 30 and a disabled face,
    // so 24 and an enabled face show that defaults replace old values when the FONT is bare.
    node = Load("<LAYOUT><CAPTION type=\"DATE\"><FONT/></CAPTION></LAYOUT>");
    ASSERT_EQ(S_OK, CLayoutXml::ReadCaption(&m_reader, node, &c));
    node->Release();
    EXPECT_EQ(3, c.type);
    EXPECT_EQ(24.0f, c.font.styles.font.pointSize);
    EXPECT_EQ(6, c.font.styles.paragraph.horizontalAlign);
    EXPECT_TRUE(c.font.styles.face.enabled);
}

TEST_F(LayoutElements, WordsNumbersAndTextsAsTheFormatReadsThem)
{
    const std::wstring longText(300, L'x');
    std::string longUtf8(300, 'x');
    // Each attribute probes one rule. The left value is 2^64 - 150 and reads as -150, text that is
    // no number gives 0, and words in the wrong case, such as Center or wrap, count as unknown and
    // give 0. None of this makes the read fail.
    IXMLDOMNode* node = Load(
        "<LAYOUT><CAPTION type=\"Title\"><BOUNDBOX left=\"18446744073709551466\" top=\"abc\" width=\"99999999999999999999\" "
        "height=\"7\" align=\"Center\" valign=\"CENTER\"/><TEXT angle=\"-900\" curving=\"SPIRAL\" default=\"" +
        longUtf8 + "\"/><FONT face=\"" + longUtf8 + "\"/><BOUNDARY hole=\"wrap\" edge=\"IGNORE\"/></CAPTION></LAYOUT>");
    CaptionInfo c;
    ASSERT_EQ(S_OK, CLayoutXml::ReadCaption(&m_reader, node, &c));
    node->Release();
    EXPECT_EQ(0, c.type); // words match exactly
    EXPECT_EQ(-150, c.box.left);
    EXPECT_EQ(0, c.box.top);
    EXPECT_EQ(0, c.box.width); // beyond 64 bits: not wrapped
    EXPECT_EQ(7, c.box.height);
    EXPECT_EQ(0, c.box.align);
    EXPECT_EQ(2, c.box.valign);
    EXPECT_EQ(-900, c.text.angle);
    EXPECT_EQ(3, c.text.curving);
    // Texts that are too long are cut, not refused, with one place kept for the terminator: 259 +
    // 1 characters for the text and 31 + 1 for the face.
    EXPECT_EQ(longText.substr(0, 259), c.text.text);
    EXPECT_EQ(longText.substr(0, 31), c.font.styles.font.face);
    EXPECT_EQ(0, c.boundary.hole);
    EXPECT_EQ(2, c.boundary.edge);
}

// Values that fit 32 bits unsigned are taken as the bit pattern of a signed number, so 4294967146
// means -150. Larger ones are clamped to the nearest limit, unless they are the 64-bit form of a
// small negative number. Digits beyond 64 bits are a separate case and read as 0.
TEST_F(LayoutElements, CoordinatesBeyond32BitsArePulledIntoRange)
{
    struct Case {
        const char* text;
        int expected;
    } const cases[] = {
        {"5000000000", INT_MAX},             // would wrap to 705032704
        {"-5000000000", INT_MIN},
        {"4294967146", -150},                // the 32-bit unsigned form of -150
        {"18446744073709551466", -150},      // its 64-bit sign extension
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"9223372036854775807", INT_MAX},
    };
    for (const Case& c : cases) {
        IXMLDOMNode* node = Load(std::string("<LAYOUT><DECORATION shape=\"RECTANGLE\" color=\"0x000000\"><BOUNDBOX left=\"") +
                                 c.text + "\" top=\"1\" width=\"2\" height=\"3\"/></DECORATION></LAYOUT>");
        ASSERT_NE(nullptr, node) << c.text;
        DecorationInfo d;
        CLayoutXml::ReadDecoration(&m_reader, node, &d);
        node->Release();
        EXPECT_EQ(c.expected, d.box.left) << c.text;
        // The attribute after the odd one must still be read normally.
        EXPECT_EQ(1, d.box.top) << c.text;
    }
}

TEST_F(LayoutElements, ContentKeepsFourOfEachAndTheRestIsSkipped)
{
    std::string xml = "<LAYOUT><CONTENT loading=\"BALANCED\" break=\"BY_NATURE\" row_spacing=\"7\">";
    // The three kinds are interleaved and numbered, which shows that each kind fills its own slots
    // in document order: slot 0 gets number 1 and slot 3 gets number 4. Numbers 5 and 6 are passed
    // over, and the read still returns S_OK.
    for (int i = 1; i <= 6; ++i) {
        const std::string n = std::to_string(i);
        xml += "<BOUNDBOX left=\"" + n + "\" width=\"1\" height=\"1\"/><FIELD type=\"SONG\" width=\"" + n +
               "\"/><FONT point_size=\"" + n + "\"/>";
    }
    xml += "</CONTENT></LAYOUT>";
    IXMLDOMNode* node = Load(xml);
    ContentInfo t;
    ASSERT_EQ(S_OK, CLayoutXml::ReadContent(&m_reader, node, &t));
    node->Release();
    EXPECT_EQ(1, t.loading);
    EXPECT_EQ(2, t.breakMode);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i + 1, t.boxes[i].left);
        EXPECT_EQ(i + 1, t.fields[i].width);
        EXPECT_EQ(2, t.fields[i].type);
        EXPECT_EQ(i + 1, t.fonts[i].pointSize);
    }
}

TEST_F(LayoutElements, ImagePathThatDoesNotFitIsRefused)
{
    const std::string tooLong = "C:\\" + std::string(kRecordTextChars, 'p') + ".jpg";
    // 3 characters in front, kRecordTextChars - 8 in the middle and 4 at the end make
    // kRecordTextChars - 1, the longest path that leaves room for the terminator.
    const std::string fits = "C:\\" + std::string(kRecordTextChars - 8, 'p') + ".jpg"; // 259 characters
    wchar_t path[kRecordTextChars];
    RECT box;
    int z;
    IXMLDOMNode* node = Load("<LAYOUT><IMAGE background=\"" + tooLong + "\"><BOUNDBOX width=\"5\"/></IMAGE></LAYOUT>");
    // Unlike caption text, a path is not shortened, since a cut path would name a different file.
    // The buffer is left as an empty string, so no partial path remains after the failure.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), CLayoutXml::ReadImage(&m_reader, node, path, &box, &z));
    EXPECT_STREQ(L"", path);
    node->Release();
    // The missing top counts as 0, so bottom equals the height of 6, while right is 10 + 5 = 15.
    node = Load("<LAYOUT><IMAGE background=\"" + fits + "\"><BOUNDBOX left=\"10\" width=\"5\" height=\"6\"/></IMAGE></LAYOUT>");
    EXPECT_EQ(S_OK, CLayoutXml::ReadImage(&m_reader, node, path, &box, &z));
    EXPECT_EQ(259u, wcslen(path));
    EXPECT_EQ(15, box.right);
    EXPECT_EQ(6, box.bottom);
    node->Release();
}

TEST_F(LayoutElements, WritingStopsAtTheFirstFailure)
{
    // A document without a DOM makes every element fail.
    CaptionInfo c;
    // One pointer is null in each call: the document, then the image path, then the parent
    // element. The writers must answer with a failure code and not use the pointer.
    EXPECT_TRUE(FAILED(CLayoutXml::WriteCaption(nullptr, m_layout, c)));
    EXPECT_TRUE(FAILED(CLayoutXml::WriteImage(&m_doc, m_layout, nullptr, RECT{}, 0)));
    EXPECT_TRUE(FAILED(CLayoutXml::WriteCaption(&m_doc, nullptr, c)));
}
