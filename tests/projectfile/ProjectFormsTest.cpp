// Value forms of the project file: dates, numbers and the style attributes.
#include "base/XmlDocument.h"
#include "project/ProjectFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

// Each row parses its text into a preset date and checks the result together with what the call
// left in the output. The February rows cover the century rule: 2000 divides by 400 and has a
// 29th, 1900 divides by 100 only and has none. The rows with ten-digit numbers catch wrapping:
// 4294967297 is 2^32 + 1 and would pass as day or month 1 if cut to 32 bits, and 4294969296 would
// pass as the year 2000.
TEST(ProjectForms, ParseDateTextTable)
{
    // Rows with ok false give no date. Aggregate initialization leaves their day, month and year
    // at 0, and the loop does not compare them.
    struct Case {
        const wchar_t* text;
        bool ok;
        int day, month, year;
    } cases[] = {
        {L"31/12/2024", true, 31, 12, 2024},
        {L"12/5/2008", true, 12, 5, 2008},
        {L"1/1/1900", true, 1, 1, 1900},
        {L"01/02/2003", true, 1, 2, 2003},
        {L" 7 / 3 / 2010 ", true, 7, 3, 2010},
        {L"29/02/2024", true, 29, 2, 2024},
        {L"29/02/2000", true, 29, 2, 2000},
        {L"29/02/2023", false},
        {L"29/02/1900", false},
        {L"31/02/2024", false},
        {L"30/02/2024", false},
        {L"31/04/2024", false},
        {L"31/06/2024", false},
        {L"31/09/2024", false},
        {L"31/11/2024", false},
        {L"31/04/2020", false},
        {L"30/11/2024", true, 30, 11, 2024},
        {L"0/1/2024", false},
        {L"1/0/2024", false},
        {L"1/13/2024", false},
        {L"32/1/2024", false},
        {L"1/1/1899", false},
        {L"1/1/10000", false},
        {L"1/1", false},
        {L"12/5", false},
        {L"May 12", false},
        {L"1/1/", false},
        {L"//", false},
        {L"", false},
        {L"a/b/c", false},
        {L"1x/1/2024", false},
        {L"-1/1/2024", false},
        {L"1/1/2024/5", false},
        {L"4294967297/1/2024", false},
        {L"1/4294967297/2024", false},
        {L"1/1/4294969296", false},
    };
    for (const Case& c : cases) {
        SYSTEMTIME date = {};
        // No row expects 9/9/1999, so a parser that reports success without writing is caught, and
        // so is one that stores a day or year before it rejects the text.
        date.wDay = 9;
        date.wMonth = 9;
        date.wYear = 1999;
        EXPECT_EQ(c.ok ? TRUE : FALSE, ParseDateText(c.text, &date)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.day, date.wDay) << c.text;
            EXPECT_EQ(c.month, date.wMonth) << c.text;
            EXPECT_EQ(c.year, date.wYear) << c.text;
        } else {
            EXPECT_EQ(9, date.wDay) << c.text; // untouched on failure
            EXPECT_EQ(1999, date.wYear) << c.text;
        }
    }
    SYSTEMTIME date = {};
    EXPECT_FALSE(ParseDateText(nullptr, &date));
}

// FormatDateText pads day and month to two digits and writes 01/01/1971 for a date that does not
// exist. The padded text must stay readable by ParseDateText, which takes both 12/5/2008 and
// 01/02/2003.
TEST(ProjectForms, DateTextWritten)
{
    wchar_t text[32];
    SYSTEMTIME date = {};
    FormatDateText(date, text, 32);
    EXPECT_STREQ(L"01/01/1971", text); // zeroed parts
    date.wDay = 5;
    date.wMonth = 3;
    date.wYear = 2024;
    FormatDateText(date, text, 32);
    EXPECT_STREQ(L"05/03/2024", text);
    SYSTEMTIME back = {};
    ASSERT_TRUE(ParseDateText(text, &back));
    EXPECT_EQ(5, back.wDay);
    EXPECT_EQ(3, back.wMonth);
    EXPECT_EQ(2024, back.wYear);
    // The year is still 2024, so this is 31 February. The fallback is the same fixed date as for
    // zeroed parts, not the nearest real day.
    date.wDay = 31;
    date.wMonth = 2;
    FormatDateText(date, text, 32);
    EXPECT_STREQ(L"01/01/1971", text);
}

namespace {

// An element with the given attribute text, attached for reading.
class OneElement {
public:
    // The text goes into the markup as it stands, so callers write the quotes themselves: v="42"
    // becomes <E v="42"/>, and an empty string gives an element without attributes. Failures are
    // reported with EXPECT because gtest's ASSERT macros cannot be used in a constructor.
    explicit OneElement(const std::string& attributes)
    {
        const std::string xml = "<E " + attributes + "/>";
        EXPECT_EQ(S_OK, m_xml.LoadFromMemory(xml.data(), xml.size())) << xml;
        m_node = m_xml.SelectNode(L"E");
        EXPECT_NE(nullptr, m_node);
        EXPECT_EQ(S_OK, m_xml.AttachAttributes(m_node));
    }
    // The attributes are let go before the node they came from, and m_xml outlives both because
    // members are destroyed after this body. The node is null when the constructor did not find
    // it.
    ~OneElement()
    {
        m_xml.ReleaseAttributes();
        if (m_node)
            m_node->Release();
    }
    CXmlDocument& Xml() { return m_xml; }

private:
    CXmlDocument m_xml;
    IXMLDOMNode* m_node = nullptr;
};

} // namespace

TEST(ProjectForms, NumbersStayWithin32Bits)
{
    // Negative numbers come in two unsigned forms: 18446744073709551611 is 2^64 - 5 and 4294967291
    // is 2^32 - 5, and both read as -5. What fits neither form is held at the nearest int limit:
    // 5000000000 lies above 2^32 and gives INT_MAX.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"18446744073709551611", -5},
        {"4294967291", -5},
        {"-5", -5},
        {"#ff", 255},
        {"#FFFFFFFB", -5},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN}, // the 32-bit unsigned form of INT_MIN
        {"5000000000", INT_MAX},
        {"18446744069414584320", INT_MIN}, // -2^32
        {"-5000000000", INT_MIN},
        {"9223372036854775807", INT_MAX},
    };
    for (const Case& c : cases) {
        OneElement e(std::string("v=\"") + c.text + "\"");
        // No row expects 7, so a call that returns S_OK without storing anything fails the
        // comparison.
        int value = 7;
        EXPECT_EQ(S_OK, ReadProjectInt(e.Xml(), L"v", &value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    // Text that is no usable number is an error, unlike a number that is merely too large for an
    // int: big exceeds 64 bits and hex has nine digits where 32 bits hold eight. The failed read
    // of big also replaces the 7 with 0, so callers cannot count on keeping their old value.
    OneElement e("big=\"99999999999999999999999\" hex=\"#123456789\"");
    int value = 7;
    EXPECT_TRUE(FAILED(ReadProjectInt(e.Xml(), L"big", &value)));
    EXPECT_EQ(0, value);
    EXPECT_TRUE(FAILED(ReadProjectInt(e.Xml(), L"hex", &value)));
    EXPECT_TRUE(FAILED(ReadProjectInt(e.Xml(), L"missing", &value)));
    EXPECT_EQ(0, value);

    // Values outside the range are moved to the nearer limit and still return S_OK: 9 in 1 to 4
    // gives 4, and low, which reads as -5, gives 1.
    OneElement r("step=\"9\" low=\"18446744073709551611\"");
    EXPECT_EQ(S_OK, ReadProjectIntInRange(r.Xml(), L"step", 1, 4, &value));
    EXPECT_EQ(4, value);
    EXPECT_EQ(S_OK, ReadProjectIntInRange(r.Xml(), L"low", 1, 99, &value));
    EXPECT_EQ(1, value);
}

TEST(ProjectForms, NoLightScribeDriveIsTheSignedDecimalOfMinusOne)
{
    // Written like every signed number of the file: the unsigned decimal of its 64-bit form.
    ProjectFileState state;
    ASSERT_EQ(-1, state.lsDriveIndex);
    CXmlDocument xml;
    ASSERT_EQ(S_OK, BuildProjectXml(xml, state, nullptr));
    std::string bytes;
    ASSERT_EQ(S_OK, xml.SaveToBytes(bytes));
    EXPECT_NE(std::string::npos, bytes.find("lightscribe_drive_index=\"18446744073709551615\"")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("lightscribe_drive_path=\"0\"")) << bytes;

    // Read back in that form, in the 32-bit form and as a plain -1 a person may have typed.
    const std::string file = "<PROJECT><PRINTER lightscribe_drive_index=\"%\" lightscribe_drive_path=\"69\"/></PROJECT>";
    for (const char* text : {"18446744073709551615", "4294967295", "-1"}) {
        std::string project = file;
        // The percent sign occurs once in the template, so find always hits the index value.
        project.replace(project.find('%'), 1, text);
        CXmlDocument read;
        ASSERT_EQ(S_OK, read.LoadFromMemory(project.data(), project.size())) << text;
        ProjectFileState loaded;
        // Starting from 7 keeps the default of -1 from passing for a value that was read.
        loaded.lsDriveIndex = 7;
        ASSERT_EQ(S_OK, ReadProjectXml(read, loaded)) << text;
        EXPECT_EQ(-1, loaded.lsDriveIndex) << text;
        EXPECT_EQ(69, loaded.lsDriveLetter) << text;
    }
}

namespace {

TitleStyleSet RichStyles()
{
    // Zeroing matters beyond the fields set below: wcscpy leaves the characters after the face
    // name alone, and the round trip compares them too.
    TitleStyleSet s = {};
    s.border.enabled = TRUE;
    s.border.colour = 0x00102030;
    s.face.enabled = FALSE;
    s.face.colour = 0x000000FF;
    wcscpy(s.font.face, L"Liberation Serif");
    s.font.pointSize = 18.9f;
    s.font.bold = TRUE;
    s.font.italic = TRUE;
    s.font.underline = FALSE;
    s.font.strikeout = TRUE;
    s.paragraph.horizontalAlign = kHostAlignRight;
    s.shadow.enabled = TRUE;
    s.shadow.colour = 0x00808080;
    return s;
}

// The two sizes are separate: pointSize goes to point_size, while s.font.pointSize goes to
// font_height.
std::string WriteStyle(const TitleStyleSet& s, int pointSize)
{
    CXmlDocument xml;
    IXMLDOMElement* element = nullptr;
    EXPECT_EQ(S_OK, xml.CreateElement(L"TITLE", &element));
    EXPECT_EQ(S_OK, WriteStyleAttributes(element, pointSize, s));
    EXPECT_EQ(S_OK, xml.AppendChild(element));
    element->Release();
    std::string bytes;
    EXPECT_EQ(S_OK, xml.SaveToBytes(bytes));
    return bytes;
}

} // namespace

TEST(ProjectForms, StyleAttributesInOrderAndBack)
{
    const std::string bytes = WriteStyle(RichStyles(), -5);
    // One search for the whole run fixes the order of the attributes as well as their values.
    // Colours are the stored number in lower-case hex, so 0x000000FF becomes #0000ff, and the font
    // size 18.9 loses its fraction.
    EXPECT_NE(std::string::npos,
              bytes.find("point_size=\"18446744073709551611\" bold=\"TRUE\" italic=\"TRUE\" underline=\"FALSE\" "
                         "strikeout=\"TRUE\" shadow=\"TRUE\" color=\"#0000ff\" face=\"Liberation Serif\" "
                         "font_height=\"18\" alignment=\"2\" face_enabled=\"FALSE\" border_enabled=\"TRUE\" "
                         "shadow_color=\"#808080\" border_color=\"#102030\""))
        << bytes;

    CXmlDocument xml;
    ASSERT_EQ(S_OK, xml.LoadFromMemory(bytes.data(), bytes.size()));
    IXMLDOMNode* node = xml.SelectNode(L"TITLE");
    ASSERT_NE(nullptr, node);
    ASSERT_EQ(S_OK, xml.AttachAttributes(node));
    TitleStyleSet back = {};
    EXPECT_EQ(S_OK, ReadStyleAttributes(xml, &back));
    xml.ReleaseAttributes();
    node->Release();
    TitleStyleSet expected = RichStyles();
    expected.font.pointSize = 18.0f; // heights are stored as whole numbers
    // Compares every byte, so back has to start zeroed and the reader must leave nothing behind
    // the face name.
    EXPECT_EQ(0, memcmp(&expected, &back, sizeof(back)));
}

TEST(ProjectForms, MissingStyleAttributesTakeTheirOwnDefaultsOnly)
{
    // No "face": the rest keeps the values the file gives.
    OneElement partial("point_size=\"0\" bold=\"true\" italic=\"FALSE\" underline=\"False\" strikeout=\"FALSE\" "
                       "shadow=\"TRUE\" color=\"255\" font_height=\"30\" alignment=\"2\" face_enabled=\"FALSE\" "
                       "border_enabled=\"TRUE\" shadow_color=\"#010203\" border_color=\"#040506\"");
    // Filled beforehand to show that a missing attribute is overwritten with its default: the old
    // face name has to become empty.
    TitleStyleSet s = RichStyles();
    // One missing attribute makes the whole call fail, yet the values that were present are
    // stored. A caller may therefore use the set after a failure.
    EXPECT_TRUE(FAILED(ReadStyleAttributes(partial.Xml(), &s)));
    EXPECT_EQ(0, s.font.face[0]);
    EXPECT_TRUE(s.font.bold);
    EXPECT_EQ(0x0000FFu, s.face.colour); // a plain decimal reads as the same colour
    EXPECT_EQ(30.0f, s.font.pointSize);
    EXPECT_EQ(2, s.paragraph.horizontalAlign);
    EXPECT_FALSE(s.face.enabled);
    EXPECT_TRUE(s.border.enabled);
    EXPECT_EQ(0x010203u, s.shadow.colour);
    EXPECT_EQ(0x040506u, s.border.colour);

    // Nothing at all: every default.
    OneElement empty("");
    // Each field checked below differs here from its default, for example right against centre
    // alignment, so a default that is not written shows up.
    s = RichStyles();
    EXPECT_TRUE(FAILED(ReadStyleAttributes(empty.Xml(), &s)));
    EXPECT_EQ(24.0f, s.font.pointSize);
    EXPECT_EQ(kHostAlignCentre, s.paragraph.horizontalAlign);
    EXPECT_TRUE(s.face.enabled);
    EXPECT_FALSE(s.border.enabled);
    EXPECT_EQ(0u, s.shadow.colour);
    EXPECT_EQ(0u, s.border.colour);
    EXPECT_FALSE(s.font.bold);
    EXPECT_EQ(0u, s.face.colour);

    // A face longer than 31 characters is cut.
    OneElement longFace("face=\"" + std::string(40, 'F') + "\"");
    // The other attributes are missing, so the call fails whatever it makes of the long name; the
    // length below is the real check.
    EXPECT_TRUE(FAILED(ReadStyleAttributes(longFace.Xml(), &s)));
    EXPECT_EQ(31u, wcslen(s.font.face));
}
