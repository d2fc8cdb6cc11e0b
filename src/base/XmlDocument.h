// The one way the program reads and writes XML: an MSXML DOM document through COM, its loaded root
// node and one current attribute map through which attributes are read one element at a time.
#pragma once
#include <windows.h>

#include <msxml2.h>

#include <cstddef>
#include <string>

#include "base/ValueWords.h"

// Scrambled load: no path, or the file cannot be opened or read.
constexpr HRESULT QY_E_XML_FILE = MakeQyResult(0xE0, kCompXml, 2);  // 0xE0AB0002
// Scrambled load: out of memory, file too large for a template, or the plain text did not parse.
constexpr HRESULT QY_E_XML_PARSE = MakeQyResult(0xE0, kCompXml, 3); // 0xE0AB0003
// A number text beyond what 64 bits (or 32 bits for "#" hexadecimal) hold.
constexpr HRESULT QY_E_XML_NUMBER_RANGE = HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);
// Projects and catalogues are small; a bigger file is not one of them.
constexpr size_t kMaxPlainXmlFileSize = 64 * 1024 * 1024;

class CXmlDocument {
public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;
    ~CXmlDocument();

    // A fresh, empty document for the next file.
    HRESULT Reset();

    // Plain XML file of at most kMaxPlainXmlFileSize bytes: S_FALSE when it cannot be read, does
    // not parse or its prolog is refused (IsXmlPrologAcceptable); callers treat every non-zero
    // result as failure.
    HRESULT Load(const wchar_t* path);
    // A scrambled template (".qyt", ".qyl") of at most kMaxTemplateFileSize bytes, unscrambled and
    // parsed in memory: no plain copy ever reaches the disk.
    HRESULT LoadScrambled(const wchar_t* path);
    HRESULT LoadScrambled(const char* ansiPath);
    // XML bytes in memory (any encoding the parser detects); QY_E_XML_PARSE when they do not parse
    // or their prolog is refused.
    HRESULT LoadFromMemory(const void* data, size_t size);

    // Writes through a temporary file beside the target and replaces the old file only when the
    // new one is complete; a failure leaves the old file as it was and is returned.
    HRESULT Save(const wchar_t* path);
    // The same in scrambled form.
    HRESULT SaveScrambled(const wchar_t* path);
    // The document as the bytes Save writes.
    HRESULT SaveToBytes(std::string& bytes);

    // Single-node XPath query from the loaded root; null when nothing matches. The caller releases.
    IXMLDOMNode* SelectNode(const wchar_t* path);

    HRESULT AttachAttributes(IXMLDOMNode* node);
    HRESULT ReleaseAttributes();

    // Attribute text of the current map into a buffer of size characters, cut to fit (never inside
    // a surrogate pair). Missing: empty buffer and E_FAIL.
    HRESULT GetAttribute(const wchar_t* name, wchar_t* buffer, size_t size);
    template <size_t N>
    HRESULT GetAttribute(const wchar_t* name, wchar_t (&buffer)[N])
    {
        return GetAttribute(name, buffer, N);
    }
    // For paths and names that must not be cut: a text that does not fit empties the buffer and
    // gives HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER).
    HRESULT GetAttributePath(const wchar_t* name, wchar_t* buffer, size_t size);
    HRESULT GetAttributeText(const wchar_t* name, std::wstring& text);

    // "#" followed by hexadecimal digits, else a decimal of up to 64 bits kept modulo 2^32 (so the
    // unsigned decimals of negative values read back as those values). Failure leaves 0.
    HRESULT GetAttributeUInt(const wchar_t* name, UINT* value);
    HRESULT GetAttributeUInt(const wchar_t* name, ULONG* value);
    HRESULT GetAttributeInt(const wchar_t* name, int* value);
    HRESULT GetAttributeInt(const wchar_t* name, LONG* value);
    // Decimal; texts beyond 64 bits fail with QY_E_XML_NUMBER_RANGE instead of wrapping.
    HRESULT GetAttributeInt64(const wchar_t* name, LONGLONG* value);
    // TRUE exactly for "true" in any case.
    HRESULT GetAttributeBool(const wchar_t* name, BOOL* value);
    HRESULT GetAttributeFloat(const wchar_t* name, float* value);

    HRESULT CreateElement(const wchar_t* name, IXMLDOMElement** element);
    // Appends the root element to the document.
    HRESULT AppendChild(IXMLDOMNode* node);

    // folder + "\" + name + the file class's extension ("_TEMP.xml" when temp is set). A path that
    // does not fit is never cut: the buffer is emptied and null returned.
    wchar_t* MakeFilePath(const wchar_t* folder, const wchar_t* name, wchar_t* buffer, size_t size, BOOL temp);
    template <size_t N>
    wchar_t* MakeFilePath(const wchar_t* folder, const wchar_t* name, wchar_t (&buffer)[N], BOOL temp)
    {
        return MakeFilePath(folder, name, buffer, N, temp);
    }

    IXMLDOMDocument* GetDocument() const { return m_document; }
    IXMLDOMNode* GetRootNode() const { return m_rootNode; }
    IXMLDOMNamedNodeMap* GetAttributes() const { return m_attributes; }
    const wchar_t* GetExtension() const { return m_extension; }

protected:
    explicit CXmlDocument(const wchar_t* extension);

private:
    void CreateDocument();
    void ReleaseAll();
    HRESULT PrepareLoad();
    HRESULT FinishLoad();

    IXMLDOMDocument* m_document = nullptr;
    IXMLDOMNode* m_rootNode = nullptr;
    IXMLDOMNamedNodeMap* m_attributes = nullptr;
    const wchar_t* m_extension = L"";
    BOOL m_comStarted = FALSE;
};

// selectSingleNode on any node; null when nothing matches. The caller releases.
IXMLDOMNode* SelectChildNode(IXMLDOMNode* node, const wchar_t* path);
// The node's text into a buffer of size characters (cut to fit); E_FAIL for a null node or buffer.
HRESULT GetNodeText(IXMLDOMNode* node, wchar_t* buffer, size_t size);
// The node's name; empty and E_FAIL when it cannot be read.
HRESULT GetNodeName(IXMLDOMNode* node, std::wstring& name);
// Exact comparison of the node's name.
BOOL IsNodeNamed(IXMLDOMNode* node, const wchar_t* name);
// The first child or next sibling, or null (the caller releases).
IXMLDOMNode* GetFirstChildNode(IXMLDOMNode* node);
IXMLDOMNode* GetNextSiblingNode(IXMLDOMNode* node);
// setAttribute with a text value.
HRESULT SetElementAttribute(IXMLDOMElement* element, const wchar_t* name, const wchar_t* value);
// Typed values in the project file's forms (the LAYOUT section has its own): a signed value as
// the unsigned decimal of its 64-bit sign extension (-5 gives "18446744073709551611"), an unsigned
// value as its decimal, booleans "TRUE" / "FALSE", colours "#%06x". The readers above read each
// back as it was written.
HRESULT SetAttributeInt(IXMLDOMElement* element, const wchar_t* name, LONGLONG value);
HRESULT SetAttributeUInt(IXMLDOMElement* element, const wchar_t* name, ULONG value);
HRESULT SetAttributeBool(IXMLDOMElement* element, const wchar_t* name, BOOL value);
HRESULT SetAttributeColour(IXMLDOMElement* element, const wchar_t* name, DWORD value);
// appendChild without keeping the returned node.
HRESULT AppendChildNode(IXMLDOMNode* parent, IXMLDOMNode* child);

// FALSE for XML whose prolog holds a document type declaration (and so possibly entities), an XML
// declaration whose version is not "1." and at most eight digits (the parser under Wine overflows
// a buffer on long ones), or anything else that cannot stand before the root element; every
// document is checked so before it is parsed. The bytes may be UTF-8, UTF-16 or UTF-32 (with or
// without a byte-order mark) or an 8-bit code page.
BOOL IsXmlPrologAcceptable(const void* data, size_t size);
BOOL IsXmlPrologAcceptable(const std::wstring& text);

// Number texts as the readers take them. Decimal: leading blanks, an optional sign, digits up to
// the first non-digit (none: 0); up to 18446744073709551615 (kept modulo 2^64, the unsigned form
// of negative values) and down to -9223372036854775808, anything beyond fails instead of wrapping. Hexadecimal: leading blanks, an optional sign and "0x", digits; beyond 32 bits fails.
BOOL ParseDecimal64(const wchar_t* text, LONGLONG* value);
BOOL ParseHex32(const wchar_t* text, ULONG* value);
// The 32-bit value of a decimal read as 64 bits: the signed value as it is, the 32-bit unsigned
// form as its signed value, and anything beyond pulled to the nearest end of the range instead of
// wrapping.
int Int32FromFileNumber(LONGLONG number);
