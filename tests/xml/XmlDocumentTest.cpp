/*
 * Checks CXmlDocument and the template files built on it, from parsing to saving. Loading checks
 * the prolog before the parser sees the text, whether the bytes come from a plain file, a
 * scrambled one or memory. Attributes are read in steps: SelectNode finds a node, AttachAttributes
 * makes its attributes current, and the typed getters then read by name. Saving writes a temporary
 * copy that replaces the target only when complete. Nodes from SelectNode, CreateElement and
 * GetNextSiblingNode belong to the caller, who must release them.
 */
#include "base/Scrambler.h"
#include "base/XmlDocument.h"
#include "project/TemplateFiles.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// One attribute for each parsing case. The large decimals sit at edges: 4294967291 is 2^32 - 5,
// 18446744073709551611 is 2^64 - 5, and 18446744073709551616 is 2^64, one past what 64 bits hold.
// text holds a two-byte and a four-byte UTF-8 character; the latter becomes a surrogate pair in
// wide text. No white space stands between the elements, so siblings follow each other directly.
const char kSample[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<PAPER name=\"A4 sheet\" hex=\"#1a\" dec=\"26\" word=\"abc\" neg=\"-5\" unsignedNeg=\"4294967291\" "
    "wideNeg=\"18446744073709551611\" tooBig=\"18446744073709551616\" huge=\"99999999999999999999999\" "
    "lead=\"  42xyz\" hexMax=\"#ffffffff\" hexOver=\"#1ffffffff\" hexPrefixed=\"0x0000ff\" empty=\"\" "
    "t1=\"true\" t2=\"TRUE\" t3=\"tRuE\" f1=\"1\" f2=\"yes\" f3=\"true \" height=\"24.5\" "
    "text=\"caf\xc3\xa9 \xf0\x9f\x8e\xb5 end\">"
    "<INFO><ServerUrl>http://example.test/</ServerUrl></INFO><LABEL type=\"DISK\"/><LABEL type=\"BOOKLET\"/></PAPER>";

class XmlFiles : public ScratchFolder {
protected:
    std::wstring WriteSample(const std::wstring& name, const std::string& text = kSample)
    {
        const std::wstring path = PathOf(name);
        WriteFileBytes(path, text);
        return path;
    }
    std::wstring WriteScrambled(const std::wstring& name, std::string text)
    {
        // text is this function's own copy, scrambled in place; WriteSample then stores the bytes
        // as they are.
        ScrambleBuffer(reinterpret_cast<unsigned char*>(&text[0]), text.size());
        return WriteSample(name, text);
    }
    // A document with a root element PROJECT and one child.
    static void Build(CXmlDocument& doc, const wchar_t* value)
    {
        IXMLDOMElement* root = nullptr;
        ASSERT_EQ(S_OK, doc.CreateElement(L"PROJECT", &root));
        ASSERT_EQ(S_OK, SetElementAttribute(root, L"version", L"1.0.00"));
        ASSERT_EQ(S_OK, doc.AppendChild(root));
        IXMLDOMElement* child = nullptr;
        ASSERT_EQ(S_OK, doc.CreateElement(L"ALBUM", &child));
        ASSERT_EQ(S_OK, SetElementAttribute(child, L"title", value));
        ASSERT_EQ(S_OK, AppendChildNode(root, child));
        // The tree keeps its own references after the appends, so the two obtained from
        // CreateElement are given back.
        child->Release();
        root->Release();
    }
    // A document without an ALBUM element gives a marker text, so that case can't be mistaken for
    // an empty title.
    std::wstring ReadTitle(CXmlDocument& doc)
    {
        IXMLDOMNode* album = doc.SelectNode(L"PROJECT/ALBUM");
        if (!album)
            return L"<none>";
        std::wstring title;
        doc.AttachAttributes(album);
        doc.GetAttributeText(L"title", title);
        album->Release();
        return title;
    }
    // Files in the folder other than the given ones: temporary leftovers.
    size_t StrayFiles(std::initializer_list<std::wstring> expected)
    {
        size_t stray = 0;
        for (const auto& name : FolderEntries(Folder())) {
            bool known = false;
            for (const auto& e : expected)
                known = known || e == name;
            // Adds 1 for a name that matched none of the expected ones; expected files that are
            // absent are not noticed.
            stray += !known;
        }
        return stray;
    }
};

// A sample loaded with the PAPER element's attributes attached.
class XmlAttributes : public XmlFiles {
protected:
    void SetUp() override
    {
        // The scratch folder must exist before WriteSample uses it. A failed assertion in SetUp
        // keeps the test body from running, so the tests may rely on the attached attributes.
        XmlFiles::SetUp();
        ASSERT_EQ(S_OK, m_doc.Load(WriteSample(L"sample.xml").c_str()));
        IXMLDOMNode* paper = m_doc.SelectNode(L"/PAPER");
        ASSERT_NE(nullptr, paper);
        ASSERT_EQ(S_OK, m_doc.AttachAttributes(paper));
        // The attached attributes outlive the caller's node reference.
        paper->Release();
    }
    CXmlDocument m_doc;
};

} // namespace

TEST_F(XmlAttributes, Numbers)
{
    // Expected results per attribute. The 32-bit getters take the low 32 bits, so 4294967291 reads
    // as -5 through the signed one and unchanged through the unsigned one. A leading # means
    // hexadecimal to them, while the 64-bit getter gives 0 for such text. Text without a leading
    // number gives 0 and still succeeds, and 0x0000ff stops after its first digit.
    struct Case { const wchar_t* name; HRESULT result; UINT asUInt; int asInt; LONGLONG asInt64; } cases[] = {
        {L"hex", S_OK, 26, 26, 0},
        {L"dec", S_OK, 26, 26, 26},
        {L"word", S_OK, 0, 0, 0},
        {L"neg", S_OK, 4294967291u, -5, -5},
        {L"unsignedNeg", S_OK, 4294967291u, -5, 4294967291LL},
        {L"wideNeg", S_OK, 4294967291u, -5, -5},
        {L"lead", S_OK, 42, 42, 42},
        {L"hexMax", S_OK, 0xFFFFFFFFu, -1, 0},
        {L"hexPrefixed", S_OK, 0, 0, 0},
        {L"empty", S_OK, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // 99 is none of the expected values, so a getter that leaves its output alone is caught.
        UINT u = 99;
        int i = 99;
        LONGLONG w = 99;
        EXPECT_EQ(c.result, m_doc.GetAttributeUInt(c.name, &u)) << c.name;
        EXPECT_EQ(c.asUInt, u) << c.name;
        EXPECT_EQ(c.result, m_doc.GetAttributeInt(c.name, &i)) << c.name;
        EXPECT_EQ(c.asInt, i) << c.name;
        m_doc.GetAttributeInt64(c.name, &w);
        EXPECT_EQ(c.asInt64, w) << c.name;
    }
}

TEST_F(XmlAttributes, NumbersBeyondTheirRangeFailInsteadOfWrapping)
{
    // Both numbers need more than 64 bits: the first is 2^64 and the second is larger still. The
    // value must come back as 0, not as low bits that look valid.
    for (const wchar_t* name : {L"tooBig", L"huge"}) {
        LONGLONG w = 99;
        int i = 99;
        EXPECT_EQ(QY_E_XML_NUMBER_RANGE, m_doc.GetAttributeInt64(name, &w)) << name;
        EXPECT_EQ(0, w);
        EXPECT_EQ(QY_E_XML_NUMBER_RANGE, m_doc.GetAttributeInt(name, &i)) << name;
        EXPECT_EQ(0, i);
    }
    UINT u = 99;
    // The hexadecimal text needs 33 bits, one more than a UINT has.
    EXPECT_EQ(QY_E_XML_NUMBER_RANGE, m_doc.GetAttributeUInt(L"hexOver", &u));
    EXPECT_EQ(0u, u);
}

TEST(XmlNumbers, ParseDecimalAndHexEdges)
{
    // The accepted range runs from -2^63 to 2^64 - 1, and the upper half wraps into negative
    // values: 18446744073709551615 gives -1. Leading white space is skipped and reading stops at
    // the first character that is no digit, so tab, 12, space, 34 gives 12. A sign alone, or
    // nothing, counts as 0 and succeeds.
    struct Case { const wchar_t* text; BOOL ok; LONGLONG value; } decimals[] = {
        {L"18446744073709551615", TRUE, -1}, {L"18446744073709551616", FALSE, 0},
        {L"-9223372036854775808", TRUE, static_cast<LONGLONG>(0x8000000000000000ULL)},
        {L"-9223372036854775809", FALSE, 0}, {L"+7", TRUE, 7}, {L"-", TRUE, 0}, {L"", TRUE, 0},
        {L"\t 12 34", TRUE, 12},
    };
    for (const auto& c : decimals) {
        LONGLONG v = 99;
        EXPECT_EQ(c.ok, ParseDecimal64(c.text, &v)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
    }
    // Leading zeros do not count towards the 32 bits: sixteen digits pass when the upper eight are
    // zero, while 100000000 needs 33 bits and fails. A minus sign negates modulo 2^32, so -1 gives
    // 0xFFFFFFFF. The 0x prefix is accepted here, though an attribute without # is read as
    // decimal.
    struct HexCase { const wchar_t* text; BOOL ok; ULONG value; } hexes[] = {
        {L"0x0000ff", TRUE, 0xFF}, {L"0XFF", TRUE, 0xFF}, {L"00000000ffffffff", TRUE, 0xFFFFFFFF},
        {L"100000000", FALSE, 0}, {L"-1", TRUE, 0xFFFFFFFF}, {L"0x", TRUE, 0}, {L"zz", TRUE, 0},
    };
    for (const auto& c : hexes) {
        ULONG v = 99;
        EXPECT_EQ(c.ok, ParseHex32(c.text, &v)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
    }
}

TEST_F(XmlAttributes, BooleansAndFloats)
{
    for (const wchar_t* name : {L"t1", L"t2", L"t3"}) {
        BOOL b = FALSE;
        EXPECT_EQ(S_OK, m_doc.GetAttributeBool(name, &b));
        EXPECT_TRUE(b) << name;
    }
    // Anything but the word true, in any letter case, is false and still S_OK: 1, yes, an empty
    // text, and true with a space after it.
    for (const wchar_t* name : {L"f1", L"f2", L"f3", L"empty"}) {
        BOOL b = TRUE;
        EXPECT_EQ(S_OK, m_doc.GetAttributeBool(name, &b));
        EXPECT_FALSE(b) << name;
    }
    float f = 0;
    EXPECT_EQ(S_OK, m_doc.GetAttributeFloat(L"height", &f));
    EXPECT_FLOAT_EQ(24.5f, f);
    // f holds 24.5 from the read above, so the 0 shows that unreadable text is stored as zero and
    // not skipped.
    EXPECT_EQ(S_OK, m_doc.GetAttributeFloat(L"word", &f));
    EXPECT_EQ(0.0f, f);
}

TEST_F(XmlAttributes, MissingAttributeGivesZeroValuesAndFailure)
{
    // The outputs start non-zero so that the zeros checked below must come from the failed reads.
    wchar_t text[16] = L"x";
    UINT u = 1;
    int i = 1;
    LONGLONG w = 1;
    BOOL b = TRUE;
    float f = 1;
    EXPECT_EQ(E_FAIL, m_doc.GetAttribute(L"absent", text));
    EXPECT_STREQ(L"", text);
    EXPECT_EQ(E_FAIL, m_doc.GetAttributeUInt(L"absent", &u));
    EXPECT_EQ(E_FAIL, m_doc.GetAttributeInt(L"absent", &i));
    EXPECT_EQ(E_FAIL, m_doc.GetAttributeInt64(L"absent", &w));
    EXPECT_EQ(E_FAIL, m_doc.GetAttributeBool(L"absent", &b));
    EXPECT_EQ(E_FAIL, m_doc.GetAttributeFloat(L"absent", &f));
    EXPECT_EQ(0u, u);
    EXPECT_EQ(0, i);
    EXPECT_EQ(0, w);
    EXPECT_FALSE(b);
    EXPECT_EQ(0.0f, f);
    // Released map: every read fails.
    EXPECT_EQ(S_OK, m_doc.ReleaseAttributes());
    EXPECT_EQ(E_FAIL, m_doc.GetAttributeInt(L"dec", &i));
    EXPECT_EQ(E_FAIL, m_doc.AttachAttributes(nullptr));
}

TEST_F(XmlAttributes, TextsAreCutToTheBufferButPathsAreNot)
{
    wchar_t small[6];
    // Six characters of room hold five of the text and the terminating zero: A4 sheet becomes A4
    // sh, and the cut still counts as success.
    EXPECT_EQ(S_OK, m_doc.GetAttribute(L"name", small));
    EXPECT_STREQ(L"A4 sh", small);
    // A shortened path could name another file, so the path getter fails and empties the buffer
    // instead.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), m_doc.GetAttributePath(L"name", small, 6));
    EXPECT_STREQ(L"", small);
    // Eight characters and the zero fit exactly.
    wchar_t fits[9];
    EXPECT_EQ(S_OK, m_doc.GetAttributePath(L"name", fits, 9));
    EXPECT_STREQ(L"A4 sheet", fits);
    // UTF-8 text arrives as wide text; a cut never leaves half a surrogate pair.
    wchar_t full[64];
    EXPECT_EQ(S_OK, m_doc.GetAttribute(L"text", full));
    EXPECT_STREQ(L"caf\x00e9 \xd83c\xdfb5 end", full);
    wchar_t cut[7];
    // Six units would fit: c, a, f, the accented e, a space and the first half of the pair. That
    // half is dropped, leaving five.
    EXPECT_EQ(S_OK, m_doc.GetAttribute(L"text", cut));
    EXPECT_STREQ(L"caf\x00e9 ", cut);
}

TEST_F(XmlAttributes, NodeSelectionAndTexts)
{
    IXMLDOMNode* url = m_doc.SelectNode(L"PAPER/INFO/ServerUrl");
    ASSERT_NE(nullptr, url);
    wchar_t text[260];
    EXPECT_EQ(S_OK, GetNodeText(url, text, 260));
    EXPECT_STREQ(L"http://example.test/", text);
    EXPECT_EQ(S_OK, GetNodeText(url, text, 5));
    EXPECT_STREQ(L"http", text);
    url->Release();
    EXPECT_EQ(E_FAIL, GetNodeText(nullptr, text, 260));
    EXPECT_EQ(nullptr, m_doc.SelectNode(L"NOTHING"));
    // A malformed query gives null, the same as one that finds nothing.
    EXPECT_EQ(nullptr, m_doc.SelectNode(L"[[bad"));

    IXMLDOMNode* label = m_doc.SelectNode(L"PAPER/LABEL");
    ASSERT_NE(nullptr, label);
    EXPECT_TRUE(IsNodeNamed(label, L"LABEL"));
    EXPECT_FALSE(IsNodeNamed(label, L"label"));
    // next carries its own reference, released apart from label's.
    IXMLDOMNode* next = GetNextSiblingNode(label);
    ASSERT_NE(nullptr, next);
    ASSERT_EQ(S_OK, m_doc.AttachAttributes(next));
    EXPECT_EQ(S_OK, m_doc.GetAttribute(L"type", text));
    EXPECT_STREQ(L"BOOKLET", text);
    EXPECT_EQ(nullptr, GetNextSiblingNode(next));
    next->Release();
    label->Release();
}

TEST_F(XmlFiles, BrokenFileDoesNotLoad)
{
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(WriteSample(L"good.xml").c_str()));
    // A tree has to be present first, so that the null roots below prove that a failed load drops
    // the old document.
    ASSERT_NE(nullptr, doc.GetRootNode());
    for (const char* text : {"<PAPER><LABEL></PAPER>", "", "not xml at all", "<PAPER name=\"x></PAPER>"}) {
        EXPECT_NE(S_OK, doc.Load(WriteSample(L"bad.xml", text).c_str())) << text;
        EXPECT_EQ(nullptr, doc.GetRootNode()) << text;
        EXPECT_EQ(nullptr, doc.SelectNode(L"PAPER"));
    }
    EXPECT_NE(S_OK, doc.Load(PathOf(L"missing.xml").c_str()));
    EXPECT_NE(S_OK, doc.Load(nullptr));
}

namespace {

// ASCII text as UTF-16: each character becomes two bytes, with the zero byte first for big-endian
// and last for little-endian, so A is 00 41 or 41 00. mark puts the byte order mark in front.
std::string Utf16(const std::string& ascii, bool bigEndian, bool mark)
{
    std::string out = mark ? (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : std::string();
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// One entity of 20,000 characters used 5,000 times: 100 million characters if it were expanded.
std::string ExpandingDocument()
{
    std::string uses;
    for (int i = 0; i < 5000; ++i)
        uses += "&e;";
    return "<!DOCTYPE PAPER [<!ENTITY e \"" + std::string(20000, 'x') + "\">]><PAPER name=\"" + uses + "\"/>";
}

} // namespace

TEST_F(XmlFiles, DocumentTypesAreRefusedBeforeTheyAreParsed)
{
    // lol3 expands to six times six lol, only 108 characters, so it is the document type that gets
    // it refused and not the size.
    const std::string laughs = "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;\">"
                               "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]><PAPER name=\"&lol3;\"/>";
    // An acceptable prolog put in front of refused documents: the check has to read past the
    // declaration, the comment and the processing instruction to find what follows.
    const std::string declared = "<?xml version=\"1.0\"?>\r\n<!-- a comment -->\n<?pi data?>";
    // The cases vary in encoding, with and without a byte order mark, because the check has to
    // recognise a document type in the raw bytes before the parser decodes them.
    struct Case {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"entity expansion", ExpandingDocument()},
        {"nested entities after the declaration and a comment", declared + laughs},
        {"external entity", declared + "<!DOCTYPE PAPER SYSTEM \"file:///C:/windows/win.ini\"><PAPER name=\"x\"/>"},
        {"UTF-8 mark", "\xEF\xBB\xBF" + laughs},
        {"UTF-16LE with mark", Utf16(declared + laughs, false, true)},
        {"UTF-16BE without mark", Utf16(laughs, true, false)},
        {"UTF-16LE without mark", Utf16("  " + laughs, false, false)},
        {"lower-case doctype", "<!doctype PAPER><PAPER name=\"x\"/>"},
        {"entity declaration outside a DTD", "<!ENTITY e \"x\"><PAPER name=\"&e;\"/>"},
        {"unterminated comment", "<!-- <PAPER name=\"x\"/>"},
    };
    for (const auto& c : refused) {
        CXmlDocument doc;
        const DWORD start = GetTickCount();
        // All three ways in must refuse: plain file, memory and scrambled file. The last call asks
        // the check itself.
        EXPECT_NE(S_OK, doc.Load(WriteSample(L"dtd.xml", c.bytes).c_str())) << c.name;
        EXPECT_EQ(nullptr, doc.GetRootNode()) << c.name;
        EXPECT_EQ(QY_E_XML_PARSE, doc.LoadFromMemory(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_EQ(QY_E_XML_PARSE, doc.LoadScrambled(WriteScrambled(L"dtd.qyt", c.bytes).c_str())) << c.name;
        EXPECT_FALSE(IsXmlPrologAcceptable(c.bytes.data(), c.bytes.size())) << c.name;
        // A watchdog only: unrefused, the first case keeps the parser busy for minutes.
        EXPECT_LT(GetTickCount() - start, 20000u) << c.name;
    }

    // What merely looks like a document type inside the document is its text.
    const std::string accepted[] = {
        "<!-- <!DOCTYPE x> --><PAPER name=\"x\"/>",
        "<PAPER name=\"&lt;!DOCTYPE\"><![CDATA[<!DOCTYPE x [<!ENTITY e \"y\">]>]]></PAPER>",
        Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><PAPER name=\"x\"/>", false, true),
        "\r\n\t <PAPER name=\"x\"/>",
    };
    for (const auto& bytes : accepted) {
        CXmlDocument doc;
        EXPECT_EQ(S_OK, doc.Load(WriteSample(L"plain.xml", bytes).c_str())) << bytes;
        EXPECT_TRUE(IsXmlPrologAcceptable(bytes.data(), bytes.size())) << bytes;
    }
    EXPECT_FALSE(IsXmlPrologAcceptable(std::wstring(L"<!DOCTYPE a><a/>")));
    EXPECT_TRUE(IsXmlPrologAcceptable(std::wstring(L" <a/>")));
}

TEST_F(XmlFiles, XmlVersionsBeyondAFewDigitsAreRefusedBeforeTheParserRuns)
{
    // Under Wine the parser overflows a buffer on a version of 44 characters or more: its return
    // address then reads "0000". 35,000 digits kept it busy for over a minute.
    const std::string refused[] = {
        "<?xml version=\"1." + std::string(42, '0') + "\"?><PAPER name=\"x\"/>",
        "<?xml version='1." + std::string(60, '0') + "'?><PAPER name=\"x\"/>",
        "<?xml version=\"1." + std::string(35000, '0') + "\"?><PAPER name=\"x\"/>",
        Utf16("<?xml version=\"1." + std::string(60, '0') + "\" encoding=\"UTF-16\"?><PAPER name=\"x\"/>", false, true),
        "<?xml version=\"1.000000000\"?><PAPER name=\"x\"/>",
        "<?xml version=\"2.0\"?><PAPER name=\"x\"/>",
        "<?xml encoding=\"UTF-8\"?><PAPER name=\"x\"/>",
        "<?xml version=\"1.0?><PAPER name=\"x\"/>",
    };
    // The first case has 44 characters in its version, 1. and 42 zeros. The others try single
    // quotes, UTF-16, a missing version, an unclosed quote, a major version of 2, and nine digits
    // after the point, one more than the longest accepted below.
    for (const std::string& bytes : refused) {
        CXmlDocument doc;
        EXPECT_FALSE(IsXmlPrologAcceptable(bytes.data(), bytes.size())) << bytes.substr(0, 80);
        EXPECT_NE(S_OK, doc.Load(WriteSample(L"version.xml", bytes).c_str())) << bytes.substr(0, 80);
        EXPECT_EQ(QY_E_XML_PARSE, doc.LoadScrambled(WriteScrambled(L"version.qyl", bytes).c_str()));
    }
    const std::string accepted[] = {
        "<?xml version=\"1.0\"?><PAPER name=\"x\"/>",
        "<?xml version = '1.1' encoding=\"ISO-8859-1\" standalone=\"yes\"?><PAPER name=\"x\"/>",
        "<?xml\tversion=\"1.00000000\"?><PAPER name=\"x\"/>",
        // Not the XML declaration: the parser rejects these on its own, without the fault.
        " <?xml version=\"1." + std::string(60, '0') + "\"?><PAPER name=\"x\"/>",
        "<?xml-stylesheet href=\"" + std::string(5000, 'a') + "\"?><PAPER name=\"x\"/>",
    };
    // Passing the check does not mean that the parser accepts the text: the declaration after a
    // space gets through here and would fail later. Hence only one of these is loaded.
    for (const std::string& bytes : accepted)
        EXPECT_TRUE(IsXmlPrologAcceptable(bytes.data(), bytes.size())) << bytes.substr(0, 80);
    CXmlDocument doc;
    EXPECT_EQ(S_OK, doc.Load(WriteSample(L"version.xml", accepted[1]).c_str()));
}

TEST_F(XmlFiles, SaveAndLoadRoundTripWithWidePaths)
{
    const std::wstring path = PathOf(L"\x00e9t\x00e9 \x65e5\x672c.qyp");
    // The title holds characters that XML must escape in an attribute value, so the round trip
    // covers the escaping too.
    const std::wstring title = L"Caf\x00e9 \x65e5\x672c <&> \"q\"";
    {
        CXmlDocument doc;
        Build(doc, title.c_str());
        ASSERT_EQ(S_OK, doc.Save(path.c_str()));
    }
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(path.c_str()));
    EXPECT_EQ(title, ReadTitle(doc));
    EXPECT_EQ(0u, StrayFiles({L"\x00e9t\x00e9 \x65e5\x672c.qyp"}));
    // Saving the loaded document again gives the same bytes.
    const std::string first = ReadFileBytes(path);
    ASSERT_EQ(S_OK, doc.Save(PathOf(L"again.qyp").c_str()));
    EXPECT_EQ(first, ReadFileBytes(PathOf(L"again.qyp")));
}

TEST_F(XmlFiles, SaveReplacesAnExistingFile)
{
    // 5000 bytes of old content are longer than the new document; a leftover tail would make the
    // load fail.
    const std::wstring path = WriteSample(L"project.qyp", std::string(5000, 'x'));
    CXmlDocument doc;
    Build(doc, L"new");
    ASSERT_EQ(S_OK, doc.Save(path.c_str()));
    CXmlDocument reader;
    ASSERT_EQ(S_OK, reader.Load(path.c_str()));
    EXPECT_EQ(L"new", ReadTitle(reader));
    EXPECT_EQ(0u, StrayFiles({L"project.qyp"}));
}

TEST_F(XmlFiles, FailedSaveLeavesTheOldFileByteIdentical)
{
    const std::string old = std::string(kSample) + std::string(3000, ' ');
    CXmlDocument doc;
    Build(doc, L"replacement");

    // Read-only file.
    const std::wstring readOnly = WriteSample(L"readonly.qyp", old);
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(FAILED(doc.Save(readOnly.c_str())));
    EXPECT_EQ(old, ReadFileBytes(readOnly));

    // A file another program holds open: the replacement fails after the new copy was written.
    const std::wstring inUse = WriteSample(L"inuse.qyp", old);
    // Sharing only for reading, the open handle stops others from replacing or deleting the file.
    HANDLE held = CreateFileW(inUse.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_TRUE(FAILED(doc.Save(inUse.c_str())));
    CloseHandle(held);
    EXPECT_EQ(old, ReadFileBytes(inUse));

    // A folder in the way, and a folder that does not exist.
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"folder.qyp").c_str(), nullptr));
    EXPECT_TRUE(FAILED(doc.Save(PathOf(L"folder.qyp").c_str())));
    EXPECT_TRUE(FAILED(doc.Save(PathOf(L"nowhere\\p.qyp").c_str())));
    // TearDown's DeleteFileW does not remove folders, so this one has to go here.
    RemoveDirectoryW(PathOf(L"folder.qyp").c_str());

    // A path too long for the temporary copy beside it.
    EXPECT_TRUE(FAILED(doc.Save((Folder() + L"\\" + std::wstring(250, L'n') + L".qyp").c_str())));

    EXPECT_EQ(0u, StrayFiles({L"readonly.qyp", L"inuse.qyp"}));
}

TEST_F(XmlFiles, ScrambledSaveAndLoad)
{
    CPaperTemplateFile writer;
    Build(writer, L"Scrambled \x00e9");
    wchar_t path[MAX_PATH];
    // FALSE asks for the stored name, here Sheet.qyt, and TRUE for a temporary one.
    ASSERT_NE(nullptr, writer.MakeFilePath(Folder().c_str(), L"Sheet", path, FALSE));
    ASSERT_EQ(S_OK, writer.SaveScrambled(path));
    const std::string stored = ReadFileBytes(path);
    EXPECT_EQ(std::string::npos, stored.find("PROJECT"));
    EXPECT_EQ(std::string::npos, stored.find("Scrambled"));

    CPaperTemplateFile reader;
    ASSERT_EQ(S_OK, reader.LoadScrambled(path));
    EXPECT_EQ(L"Scrambled \x00e9", ReadTitle(reader));
    // The stored form unscrambles to what a plain save writes.
    std::string plain;
    ASSERT_EQ(S_OK, writer.SaveToBytes(plain));
    std::string unscrambled = stored;
    UnscrambleBuffer(reinterpret_cast<unsigned char*>(&unscrambled[0]), unscrambled.size());
    EXPECT_EQ(plain, unscrambled);
    // The ANSI form of the path reads the same file.
    char ansi[MAX_PATH];
    ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, path, -1, ansi, MAX_PATH, nullptr, nullptr), 0);
    CPaperTemplateFile ansiReader;
    EXPECT_EQ(S_OK, ansiReader.LoadScrambled(ansi));
    EXPECT_EQ(0u, StrayFiles({L"Sheet.qyt"}));
}

TEST_F(XmlFiles, ScrambledLoadFailures)
{
    CLayoutTemplateFile doc;
    // The casts pick the wide or the narrow overload; a bare nullptr would fit both.
    EXPECT_EQ(QY_E_XML_FILE, doc.LoadScrambled(static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(QY_E_XML_FILE, doc.LoadScrambled(static_cast<const char*>(nullptr)));
    EXPECT_EQ(QY_E_XML_FILE, doc.LoadScrambled(PathOf(L"missing.qyl").c_str()));
    // An empty file was opened and read, so it counts as a parse error and not as a file error.
    EXPECT_EQ(QY_E_XML_PARSE, doc.LoadScrambled(WriteSample(L"empty.qyl", "").c_str()));
    // A plain file is garbage once unscrambled.
    EXPECT_EQ(QY_E_XML_PARSE, doc.LoadScrambled(WriteSample(L"plain.qyl").c_str()));
    EXPECT_EQ(QY_E_XML_PARSE, doc.LoadScrambled(WriteScrambled(L"broken.qyl", "<LAYOUT><CAPTION></LAYOUT>").c_str()));
    EXPECT_EQ(nullptr, doc.GetRootNode());
    EXPECT_EQ(nullptr, doc.SelectNode(L"LAYOUT"));
}

TEST_F(XmlFiles, TemplatesOverOneMebibyteAreRefused)
{
    const std::string head = "<LAYOUT name=\"Big\">";
    const std::string tail = "</LAYOUT>";
    // Spaces fill the element up to the exact limit: head takes 19 bytes and tail 9, so the limit
    // less 28 are added.
    std::string exact = head + std::string(kMaxTemplateFileSize - head.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(kMaxTemplateFileSize, exact.size());
    // The same document with one more space, still well-formed, so only its size can get it
    // refused.
    std::string over = head + std::string(kMaxTemplateFileSize + 1 - head.size() - tail.size(), ' ') + tail;

    CLayoutTemplateFile doc;
    EXPECT_EQ(S_OK, doc.LoadScrambled(WriteScrambled(L"exact.qyl", exact).c_str()));
    EXPECT_NE(nullptr, doc.GetRootNode());
    EXPECT_EQ(QY_E_XML_PARSE, doc.LoadScrambled(WriteScrambled(L"over.qyl", over).c_str()));
    EXPECT_EQ(nullptr, doc.GetRootNode());
}

TEST_F(XmlFiles, ScrambledLoadLeavesNoPlainCopy)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // Other test programs may use the temporary folder meanwhile; plain copies would be "~DE*".
    auto plainCopies = [&temp] {
        size_t n = 0;
        for (const auto& name : FolderEntries(temp))
            n += name.compare(0, 3, L"~DE") == 0;
        return n;
    };
    // The count is compared before and after, since the folder may hold such files already.
    const size_t before = plainCopies();
    CLayoutTemplateFile doc;
    EXPECT_EQ(S_OK, doc.LoadScrambled(WriteScrambled(L"good.qyl", kSample).c_str()));
    EXPECT_EQ(QY_E_XML_PARSE, doc.LoadScrambled(WriteScrambled(L"bad.qyl", "<LAYOUT>").c_str()));
    EXPECT_EQ(before, plainCopies());
    EXPECT_EQ(0u, StrayFiles({L"good.qyl", L"bad.qyl"}));
}

TEST_F(XmlFiles, ResetReadsOneFileAfterAnother)
{
    CPaperTemplateFile doc;
    ASSERT_EQ(S_OK, doc.LoadScrambled(WriteScrambled(L"a.qyt", "<PAPER name=\"A\"/>").c_str()));
    // Reset drops the tree but leaves the object usable for the next load.
    ASSERT_EQ(S_OK, doc.Reset());
    EXPECT_EQ(nullptr, doc.GetRootNode());
    ASSERT_EQ(S_OK, doc.LoadScrambled(WriteScrambled(L"b.qyt", "<PAPER name=\"B\"/>").c_str()));
    IXMLDOMNode* paper = doc.SelectNode(L"PAPER");
    ASSERT_NE(nullptr, paper);
    wchar_t name[8];
    doc.AttachAttributes(paper);
    EXPECT_EQ(S_OK, doc.GetAttribute(L"name", name));
    EXPECT_STREQ(L"B", name);
    paper->Release();
}

TEST(XmlFilePaths, ExtensionsAndTemporaryNames)
{
    CPaperTemplateFile paper;
    CLayoutTemplateFile layout;
    wchar_t buffer[MAX_PATH];
    EXPECT_STREQ(L"C:\\papers\\A4.qyt", paper.MakeFilePath(L"C:\\papers", L"A4", buffer, FALSE));
    EXPECT_STREQ(L"C:\\designs\\Blue.qyl", layout.MakeFilePath(L"C:\\designs", L"Blue", buffer, FALSE));
    EXPECT_STREQ(L"C:\\designs\\Blue_TEMP.xml", layout.MakeFilePath(L"C:\\designs", L"Blue", buffer, TRUE));
    // Never cut: a path that does not fit gives nothing at all.
    wchar_t small[16];
    // The path has 19 characters and needs 20 with its zero.
    EXPECT_EQ(nullptr, layout.MakeFilePath(L"C:\\designs", L"Blue", small, FALSE));
    EXPECT_STREQ(L"", small);
    // Sixteen characters and the zero: the smallest buffer that takes this path.
    wchar_t exact[17];
    EXPECT_STREQ(L"C:\\designs\\B.qyl", layout.MakeFilePath(L"C:\\designs", L"B", exact, FALSE));
    EXPECT_EQ(nullptr, layout.MakeFilePath(nullptr, L"B", buffer, FALSE));
}

TEST_F(XmlFiles, PlainFilesInTheirDeclaredEncodings)
{
    // The same accented letter arrives as one byte in ISO-8859-1 and as two in UTF-8; both must
    // give the one wide character 00E9. The second file has no declaration, only the UTF-8 mark.
    struct Case { std::string bytes; const wchar_t* name; } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PAPER name=\"caf\xe9\"/>", L"caf\x00e9"},
        {"\xef\xbb\xbf<PAPER name=\"caf\xc3\xa9\"/>", L"caf\x00e9"},
    };
    for (const auto& c : cases) {
        CXmlDocument doc;
        ASSERT_EQ(S_OK, doc.Load(WriteSample(L"encoded.xml", c.bytes).c_str())) << c.bytes;
        IXMLDOMNode* paper = doc.SelectNode(L"PAPER");
        ASSERT_NE(nullptr, paper);
        wchar_t name[16];
        doc.AttachAttributes(paper);
        EXPECT_EQ(S_OK, doc.GetAttribute(L"name", name));
        EXPECT_STREQ(c.name, name);
        paper->Release();
    }
    // Paths name files only.
    CXmlDocument doc;
    // MSXML itself can load from a URL; Load must refuse one.
    EXPECT_NE(S_OK, doc.Load(L"http://127.0.0.1:9/project.qyp"));
}

// The values are read back through a second document, and the saved text is checked as well, so
// that matching mistakes in writer and reader can't cancel out.
TEST(XmlTypedWriters, ValuesReadBackAsWritten)
{
    CXmlDocument doc;
    IXMLDOMElement* root = nullptr;
    ASSERT_EQ(S_OK, doc.CreateElement(L"PRINTER", &root));
    ASSERT_EQ(S_OK, doc.AppendChild(root));
    // A negative int is written as its 64-bit unsigned form: -5 becomes 2^64 - 5 =
    // 18446744073709551611, and GetAttributeInt brings it back to -5.
    ASSERT_EQ(S_OK, SetAttributeInt(root, L"x_offset", -5));
    ASSERT_EQ(S_OK, SetAttributeInt(root, L"copies", 3));
    ASSERT_EQ(S_OK, SetAttributeUInt(root, L"unsigned", 4294967291u));
    ASSERT_EQ(S_OK, SetAttributeBool(root, L"outline", TRUE));
    ASSERT_EQ(S_OK, SetAttributeBool(root, L"hide", FALSE));
    // Six hexadecimal digits after a #, padded with zeros: 0x0000FF gives #0000ff, a form that
    // GetAttributeUInt reads.
    ASSERT_EQ(S_OK, SetAttributeColour(root, L"colour", 0x0000FF));
    EXPECT_EQ(E_INVALIDARG, SetAttributeBool(nullptr, L"x", TRUE));
    root->Release();
    std::string bytes;
    ASSERT_EQ(S_OK, doc.SaveToBytes(bytes));
    for (const char* text : {"x_offset=\"18446744073709551611\"", "copies=\"3\"", "unsigned=\"4294967291\"",
                             "outline=\"TRUE\"", "hide=\"FALSE\"", "colour=\"#0000ff\""})
        EXPECT_NE(std::string::npos, bytes.find(text)) << text << " in " << bytes;

    CXmlDocument reader;
    ASSERT_EQ(S_OK, reader.LoadFromMemory(bytes.data(), bytes.size()));
    IXMLDOMNode* printer = reader.SelectNode(L"PRINTER");
    ASSERT_NE(nullptr, printer);
    ASSERT_EQ(S_OK, reader.AttachAttributes(printer));
    printer->Release();
    int offset = 0, copies = 0, unsignedAsInt = 0;
    UINT colour = 0;
    // The start values are the opposite of what is expected, so each read has to store its result.
    BOOL outline = FALSE, hide = TRUE;
    EXPECT_EQ(S_OK, reader.GetAttributeInt(L"x_offset", &offset));
    EXPECT_EQ(S_OK, reader.GetAttributeInt(L"copies", &copies));
    EXPECT_EQ(S_OK, reader.GetAttributeInt(L"unsigned", &unsignedAsInt));
    EXPECT_EQ(S_OK, reader.GetAttributeUInt(L"colour", &colour));
    EXPECT_EQ(S_OK, reader.GetAttributeBool(L"outline", &outline));
    EXPECT_EQ(S_OK, reader.GetAttributeBool(L"hide", &hide));
    EXPECT_EQ(-5, offset);
    EXPECT_EQ(3, copies);
    // 4294967291 is 2^32 - 5; as a signed 32-bit value that is -5.
    EXPECT_EQ(-5, unsignedAsInt);
    EXPECT_EQ(0xFFu, colour);
    EXPECT_TRUE(outline);
    EXPECT_FALSE(hide);
}
