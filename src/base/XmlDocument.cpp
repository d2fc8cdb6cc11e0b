/*
 * Loads, queries, builds and saves XML through the MSXML DOM, with plain files and scrambled ones
 * sharing one path. Loading reads the whole file into memory, unscrambles it if need be, scans the
 * prolog, then lets the parser read a memory stream; FinishLoad keeps the root element as the
 * start of queries. Attribute getters work on the map that AttachAttributes last stored, so that
 * call comes first. Saving serialises to memory before the target file is written. Node pointers
 * returned by the helpers carry a reference that the caller releases.
 */
#include "base/XmlDocument.h"

#include "base/MsxmlIds.h"
#include "base/SafeFileWriter.h"
#include "base/Scrambler.h"

#include <oleauto.h>
#include <wrl/client.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

using Microsoft::WRL::ComPtr;

namespace {

// Owns one BSTR and frees it on destruction. Copying is disabled because two owners would free the
// same string.
class CBstr {
public:
    // Get() is null both for null text and for a failed allocation, so callers test it before
    // passing it to COM.
    explicit CBstr(const wchar_t* text) : m_text(text ? SysAllocString(text) : nullptr) {}
    CBstr() = default;
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    ~CBstr() { SysFreeString(m_text); }
    BSTR Get() const { return m_text; }
    // For COM out parameters: the callee overwrites the pointer without freeing it, so the old
    // string is released first.
    BSTR* Out()
    {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    // The length comes from the BSTR's own prefix, so embedded null characters are kept.
    std::wstring Text() const { return m_text ? std::wstring(m_text, SysStringLen(m_text)) : std::wstring(); }

private:
    BSTR m_text = nullptr;
};

// Owns a VARIANT. VariantClear frees a BSTR or releases an interface stored in it, so whatever is
// put in must be a reference the variant may give up.
class CVariant {
public:
    CVariant() { VariantInit(&m_value); }
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
    ~CVariant() { VariantClear(&m_value); }
    // Gives COM calls the inner VARIANT directly. It does not clear an earlier value, so a filled
    // object should not be used for output again.
    VARIANT* operator&() { return &m_value; }
    VARIANT& Get() { return m_value; }

private:
    VARIANT m_value;
};

// Setting the pointer to null makes a second call harmless, which lets ReleaseAll and PrepareLoad
// run in any state.
template <class T>
void ReleaseInterface(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Copies text into buffer, cut to size - 1 characters without splitting a surrogate pair.
void CopyCut(const std::wstring& text, wchar_t* buffer, size_t size)
{
    // The size must be at least 1, since size - 1 would wrap at 0; callers check this. With size
    // 4, a text of two letters and one surrogate pair first gives n = 3, then 2, so half a pair is
    // never copied.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n < text.size() && n > 0 && IS_HIGH_SURROGATE(text[n - 1]))
        --n;
    wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
}

// Folds only A to Z, so the result does not depend on the thread's locale. Both strings must end
// together: "true1" does not equal "true".
bool EqualsAsciiNoCase(const std::wstring& text, const wchar_t* word)
{
    size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size())
            return false;
        wchar_t a = text[i], b = word[i];
        if (a >= L'A' && a <= L'Z')
            a = static_cast<wchar_t>(a - L'A' + L'a');
        if (b >= L'A' && b <= L'Z')
            b = static_cast<wchar_t>(b - L'A' + L'a');
        if (a != b)
            return false;
    }
    return i == text.size();
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

// Reads a 32-bit number the way the project and template formats store it.
HRESULT ParseUInt32Text(const std::wstring& text, ULONG* value)
{
    // "#0000ff" takes the hexadecimal branch and gives 255; text without "#" is decimal. Empty
    // text takes the decimal branch and gives 0 with S_OK.
    if (!text.empty() && text[0] == L'#') {
        ULONG hex = 0;
        if (!ParseHex32(text.c_str() + 1, &hex))
            return QY_E_XML_NUMBER_RANGE;
        *value = hex;
        return S_OK;
    }
    // Parsing in 64 bits and keeping the low 32 lets signed and unsigned forms meet: "-1" and
    // "4294967295" both give 0xFFFFFFFF. Larger numbers wrap, so "4294967296" gives 0.
    LONGLONG decimal = 0;
    if (!ParseDecimal64(text.c_str(), &decimal))
        return QY_E_XML_NUMBER_RANGE;
    *value = static_cast<ULONG>(static_cast<ULONGLONG>(decimal));
    return S_OK;
}

// Works only on streams made by CreateStreamOnHGlobal, because it reads the memory block behind
// the stream. The block still belongs to the stream and is not freed here.
HRESULT ReadStreamBytes(IStream* stream, std::string& bytes)
{
    // The length is taken from Stat, as the memory block can be larger than the data written to
    // it.
    STATSTG stat = {};
    HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    if (stat.cbSize.QuadPart > 0x7FFFFFFF)
        return E_OUTOFMEMORY;
    HGLOBAL memory = nullptr;
    hr = GetHGlobalFromStream(stream, &memory);
    if (FAILED(hr))
        return hr;
    const size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
    const void* data = GlobalLock(memory);
    if (!data && size)
        return E_OUTOFMEMORY;
    // The allocation failure is caught so that the block is unlocked and the caller gets an
    // HRESULT instead of an exception.
    try {
        bytes.assign(static_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        GlobalUnlock(memory);
        return E_OUTOFMEMORY;
    }
    GlobalUnlock(memory);
    return S_OK;
}

// Digits after "1." of an XML version we pass to the parser.
constexpr size_t kMaxXmlVersionDigits = 8;

// The code units of an XML text whose encoding the prolog scan recognises: 1, 2 or 4 bytes wide,
// either byte order. Characters above 0x7F are never markup and are read as such.
class CXmlUnits {
public:
    CXmlUnits(const unsigned char* data, size_t size) : m_data(data), m_size(size)
    {
        // Positions past the end read as -1, which matches neither a zero byte nor "> 0", so short
        // input cannot be taken for a wider encoding.
        const auto at = [&](size_t i) -> int { return i < size ? data[i] : -1; };
        if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
            // Order matters below: FF FE 00 00 must be tested before FF FE, or a 4-byte
            // little-endian text would be read as 2-byte units. Without a mark, the zero bytes
            // around the first character decide: 3C 00 00 00 means 4-byte and 3C 00 followed by a
            // non-zero byte 2-byte units, both little-endian.
            m_start = 3;
        } else if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) {
            m_width = 4, m_start = 4;
        } else if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) {
            m_width = 4, m_start = 4, m_bigEndian = true;
        } else if (at(0) == 0xFF && at(1) == 0xFE) {
            m_width = 2, m_start = 2;
        } else if (at(0) == 0xFE && at(1) == 0xFF) {
            m_width = 2, m_start = 2, m_bigEndian = true;
        } else if (at(0) > 0 && at(1) == 0 && at(2) == 0 && at(3) == 0) {
            m_width = 4;
        } else if (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) > 0) {
            m_width = 4, m_bigEndian = true;
        } else if (at(0) > 0 && at(1) == 0) {
            m_width = 2;
        } else if (at(0) == 0 && at(1) > 0) {
            m_width = 2, m_bigEndian = true;
        }
    }
    // Incomplete units at the end are not counted: 7 bytes in 2-byte units without a mark make 3.
    size_t Count() const { return (m_size - (m_start < m_size ? m_start : m_size)) / m_width; }
    // Does no bounds check; the index must be below Count(). The bytes 3C 00 in little-endian and
    // 00 3C in big-endian both give 0x3C.
    unsigned long At(size_t index) const
    {
        const unsigned char* p = m_data + m_start + index * m_width;
        unsigned long value = 0;
        for (size_t i = 0; i < m_width; ++i)
            value = m_bigEndian ? (value << 8) | p[i] : value | (static_cast<unsigned long>(p[i]) << (8 * i));
        return value;
    }
    // The ASCII text at index, compared unit by unit.
    bool Matches(size_t index, const char* text) const
    {
        for (size_t i = 0; text[i]; ++i)
            if (index + i >= Count() || At(index + i) != static_cast<unsigned char>(text[i]))
                return false;
        return true;
    }
    // Accepts the four blanks of XML, fewer than IsBlank, which serves number texts. An index past
    // the end, including npos, is not a blank.
    bool IsBlankAt(size_t index) const
    {
        if (index >= Count())
            return false;
        const unsigned long c = At(index);
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }
    // Index of the first unit after text, searched from index; npos when it never comes.
    size_t After(size_t index, const char* text) const
    {
        for (size_t i = index; i < Count(); ++i)
            if (Matches(i, text))
                return i + strlen(text);
        return std::string::npos;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_start = 0;
    size_t m_width = 1;
    bool m_bigEndian = false;
};

// The XML declaration from begin up to its "?>" at end: its version must be "1." and a few digits.
// Wine's parser overflows a buffer on a version of 44 characters or more (and its return address
// then reads "0000"); no file of ours has anything but "1.0".
bool IsXmlDeclarationSound(const CXmlUnits& units, size_t begin, size_t end)
{
    // For <?xml version="1.0"?> begin is 5 and end is 19: "version" is found at 6, "=" at 13, the
    // opening quote at 14, "1." at 15, one digit at 17 and the closing quote at 18.
    size_t i = begin;
    // The blank before "version" keeps a longer name that merely ends in it from matching.
    for (; i + 7 <= end; ++i)
        if (units.Matches(i, "version") && units.IsBlankAt(i - 1))
            break;
    if (i + 7 > end)
        return false;
    i += 7;
    while (i < end && units.IsBlankAt(i))
        ++i;
    if (i >= end || units.At(i) != '=')
        return false;
    ++i;
    while (i < end && units.IsBlankAt(i))
        ++i;
    if (i >= end || (units.At(i) != '"' && units.At(i) != '\''))
        return false;
    const unsigned long quote = units.At(i++);
    if (!units.Matches(i, "1."))
        return false;
    i += 2;
    size_t digits = 0;
    for (; i < end && units.At(i) >= '0' && units.At(i) <= '9'; ++i)
        ++digits;
    // The closing quote must be the same character as the opening one and follow the digits
    // directly, so "1.0a" and "1." are both refused.
    return digits >= 1 && digits <= kMaxXmlVersionDigits && i < end && units.At(i) == quote;
}

} // namespace

// Walks the prolog one construct at a time; each pass skips blanks, then either moves past a
// closed construct or returns. Only the prolog is judged, and the rest is left to the parser.
BOOL IsXmlPrologAcceptable(const void* data, size_t size)
{
    if (!data)
        return FALSE;
    // None of our formats has a DTD, and entities declared in one make the parser expand text
    // without bound: a document type refuses the document. The prolog may hold only blanks, the
    // XML declaration (a sound one), processing instructions and comments before the root element.
    const CXmlUnits units(static_cast<const unsigned char*>(data), size);
    const size_t count = units.Count();
    size_t i = 0;
    for (;;) {
        while (i < count && (units.At(i) == ' ' || units.At(i) == '\t' || units.At(i) == '\r' || units.At(i) == '\n'))
            ++i;
        if (i >= count)
            return TRUE; // no root element: the parser refuses it on its own
        if (units.At(i) != '<')
            return FALSE;
        if (units.Matches(i, "<?")) {
            const size_t begin = i;
            // The search starts after "<?", so its question mark cannot also serve as the start of
            // "?>". The same holds for "<!--" below, which resumes after all four characters.
            i = units.After(i + 2, "?>");
            // Only a declaration at the very start is checked. The blank at index 5 tells it from
            // an instruction such as "<?xml-stylesheet", which is skipped like any other. After
            // returns the index behind "?>", hence i - 2 for its start.
            if (begin == 0 && units.Matches(0, "<?xml") && units.IsBlankAt(5) && i != std::string::npos &&
                !IsXmlDeclarationSound(units, 5, i - 2))
                return FALSE;
        } else if (units.Matches(i, "<!--")) {
            i = units.After(i + 4, "-->");
        } else if (units.Matches(i, "<!")) {
            return FALSE; // "<!DOCTYPE" and anything else no prolog may hold
        } else {
            return TRUE; // the root element
        }
        // An instruction or comment that is never closed refuses the document.
        if (i == std::string::npos)
            return FALSE;
    }
}

// The byte order mark is added so that the width and byte order are recognised even when the first
// character has no zero byte. Text that already starts with the mark is used as it is.
BOOL IsXmlPrologAcceptable(const std::wstring& text)
{
    const wchar_t bom = 0xFEFF;
    std::wstring marked = text.empty() || text[0] != bom ? std::wstring(1, bom) + text : text;
    return IsXmlPrologAcceptable(marked.data(), marked.size() * sizeof(wchar_t));
}

// Reads blanks, one sign and digits, and ignores whatever follows: " -12px" gives -12, and text
// without digits gives 0 with TRUE. On overflow the value stays 0.
BOOL ParseDecimal64(const wchar_t* text, LONGLONG* value)
{
    if (value)
        *value = 0;
    if (!text || !value)
        return FALSE;
    const wchar_t* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    ULONGLONG magnitude = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - L'0');
        // Tests before multiplying, so the magnitude never wraps. At 1844674407370955161 a next
        // digit of 5 just reaches the 64-bit maximum, while 6 is refused.
        if (magnitude > (~0ULL - digit) / 10)
            return FALSE;
        magnitude = magnitude * 10 + digit;
    }
    // A negative number may go down to -2^63. A positive one may use all 64 bits and is
    // reinterpreted, so "18446744073709551615" becomes -1; SetAttributeInt writes negative values
    // in that form.
    if (negative && magnitude > (1ULL << 63))
        return FALSE;
    *value = static_cast<LONGLONG>(negative ? 0 - magnitude : magnitude);
    return TRUE;
}

// Turns a 64-bit reading into an int: 4294967295 becomes -1 as the unsigned form of 32 bits, while
// 5000000000 is clamped to INT_MAX and anything below INT_MIN to INT_MIN.
int Int32FromFileNumber(LONGLONG number)
{
    if (number >= INT_MIN && number <= INT_MAX)
        return static_cast<int>(number);
    if (number > INT_MAX && number <= static_cast<LONGLONG>(UINT_MAX))
        return static_cast<int>(static_cast<ULONG>(number)); // the 32-bit unsigned form
    return number < 0 ? INT_MIN : INT_MAX;
}

// Like ParseDecimal64, stops at the first character that is not a digit and leaves 0 on failure.
// More than 32 significant bits fail, while leading zeros do no harm.
BOOL ParseHex32(const wchar_t* text, ULONG* value)
{
    if (value)
        *value = 0;
    if (!text || !value)
        return FALSE;
    const wchar_t* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    auto digitOf = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        return -1;
    };
    // The prefix is skipped only when a hexadecimal digit follows it; "0x" alone is read as the
    // digit 0, ending at the "x".
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && digitOf(p[2]) >= 0)
        p += 2;
    ULONGLONG result = 0;
    for (int digit; (digit = digitOf(*p)) >= 0; ++p) {
        result = (result << 4) | static_cast<unsigned>(digit);
        if (result > 0xFFFFFFFFULL)
            return FALSE;
    }
    *value = static_cast<ULONG>(negative ? 0 - result : result);
    return TRUE;
}

CXmlDocument::CXmlDocument() : CXmlDocument(L"") {}

// CoInitialize also succeeds with S_FALSE when the thread has already started COM, and that call
// needs its own CoUninitialize. If the thread uses another threading model it fails and must not
// be balanced.
CXmlDocument::CXmlDocument(const wchar_t* extension) : m_extension(extension ? extension : L"")
{
    // Balanced with CoUninitialize only when this call took part in the thread's COM use.
    m_comStarted = SUCCEEDED(CoInitialize(nullptr));
    CreateDocument();
}

CXmlDocument::~CXmlDocument()
{
    // Interfaces have to go before CoUninitialize, which may unload the parser that implements
    // them.
    ReleaseAll();
    if (m_comStarted)
        CoUninitialize();
}

void CXmlDocument::ReleaseAll()
{
    ReleaseInterface(m_attributes);
    ReleaseInterface(m_rootNode);
    ReleaseInterface(m_document);
}

// Expects m_document to be released already, as the pointer is overwritten. On failure it stays
// null, which the load, save and create methods report as E_FAIL.
void CXmlDocument::CreateDocument()
{
    if (FAILED(CoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&m_document))))
        m_document = nullptr;
    if (!m_document)
        return;
    // Files are read as they are: no external entities or DTDs are fetched on their behalf.
    m_document->put_resolveExternals(VARIANT_FALSE);
    ComPtr<IXMLDOMDocument2> document2;
    // The properties are set through the newer interface when it is there; their results are
    // ignored, so a parser without them still yields a usable document.
    if (SUCCEEDED(m_document->QueryInterface(kIidXmlDomDocument2, reinterpret_cast<void**>(document2.GetAddressOf())))) {
        // The version-independent document defaults to XSL patterns; the queries are XPath.
        CBstr property(L"SelectionLanguage");
        CVariant language;
        language.Get().vt = VT_BSTR;
        language.Get().bstrVal = SysAllocString(L"XPath");
        if (property.Get() && language.Get().bstrVal)
            document2->setProperty(property.Get(), language.Get());
        // Where the parser knows the property it refuses DTDs itself (Wine's ignores it; the
        // prolog scan of LoadFromMemory does not rely on it).
        CBstr prohibit(L"ProhibitDTD");
        CVariant on;
        on.Get().vt = VT_BOOL;
        on.Get().boolVal = VARIANT_TRUE;
        if (prohibit.Get())
            document2->setProperty(prohibit.Get(), on.Get());
    }
}

// Drops the loaded content and the attached attributes, then starts with a new empty document.
HRESULT CXmlDocument::Reset()
{
    ReleaseAll();
    CreateDocument();
    return m_document ? S_OK : E_FAIL;
}

HRESULT CXmlDocument::PrepareLoad()
{
    // What the previous file left must not survive a failed load.
    ReleaseInterface(m_attributes);
    ReleaseInterface(m_rootNode);
    if (!m_document)
        return E_FAIL;
    // With asynchronous loading off, load() returns only when parsing is done, which FinishLoad
    // needs to read the error and the root element.
    return m_document->put_async(VARIANT_FALSE);
}

// Called after load() has returned. It stores a new reference in m_rootNode without releasing an
// old one, so PrepareLoad must have run before.
HRESULT CXmlDocument::FinishLoad()
{
    ComPtr<IXMLDOMParseError> parseError;
    if (FAILED(m_document->get_parseError(parseError.GetAddressOf())) || !parseError)
        return E_FAIL;
    long errorCode = 0;
    HRESULT hr = parseError->get_errorCode(&errorCode);
    if (FAILED(hr))
        return hr;
    // Positive parser codes would pass as success in an HRESULT, so they are turned into E_FAIL;
    // negative ones go through unchanged.
    if (errorCode != 0)
        return static_cast<HRESULT>(errorCode) < 0 ? static_cast<HRESULT>(errorCode) : E_FAIL;
    // A document type the prolog scan missed is refused all the same.
    ComPtr<IXMLDOMDocumentType> documentType;
    if (SUCCEEDED(m_document->get_doctype(documentType.GetAddressOf())) && documentType)
        return QY_E_XML_PARSE;
    ComPtr<IXMLDOMElement> rootElement;
    if (FAILED(m_document->get_documentElement(rootElement.GetAddressOf())) || !rootElement)
        return E_FAIL;
    return m_document->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(&m_rootNode));
}

// An unreadable file and a document refused as QY_E_XML_PARSE both return S_FALSE, which SUCCEEDED
// accepts; only S_OK means that content was loaded.
HRESULT CXmlDocument::Load(const wchar_t* path)
{
    HRESULT hr = PrepareLoad();
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    if (!path)
        return E_INVALIDARG;
    // The file is read here and parsed from memory, so a path is always a file of the file
    // system (never a URL the parser would fetch) and wide paths work as they are.
    unsigned char* data = nullptr;
    size_t size = 0;
    hr = ReadWholeFile(path, kMaxPlainXmlFileSize, &data, &size);
    if (FAILED(hr))
        return S_FALSE;
    hr = LoadFromMemory(data, size);
    delete[] data;
    return hr == QY_E_XML_PARSE ? S_FALSE : hr;
}

// Copies the data, so the caller keeps its buffer and may free it on return. Empty input, more
// than 0x7FFFFFFF bytes and a refused prolog all give QY_E_XML_PARSE before the parser sees
// anything.
HRESULT CXmlDocument::LoadFromMemory(const void* data, size_t size)
{
    HRESULT hr = PrepareLoad();
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    if (!data || size == 0 || size > 0x7FFFFFFF || !IsXmlPrologAcceptable(data, size))
        return QY_E_XML_PARSE;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return QY_E_XML_PARSE;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return QY_E_XML_PARSE;
    }
    memcpy(target, data, size);
    GlobalUnlock(memory);
    ComPtr<IStream> stream;
    // From here on the stream frees the memory block when it is released. Until this call succeeds
    // the block is still ours, hence the GlobalFree on the failure paths.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.GetAddressOf()))) {
        GlobalFree(memory);
        return QY_E_XML_PARSE;
    }
    ULARGE_INTEGER length;
    length.QuadPart = size;
    stream->SetSize(length); // the block may be larger than asked for
    CVariant source;
    source.Get().vt = VT_UNKNOWN;
    source.Get().punkVal = stream.Get();
    // Both the variant and the ComPtr release the stream at the end, so two references are needed.
    stream->AddRef(); // owned by the variant now
    VARIANT_BOOL loaded = VARIANT_FALSE;
    hr = m_document->load(source.Get(), &loaded);
    // The parser reports a malformed document with S_FALSE, which FAILED would let through.
    if (hr != S_OK || loaded != VARIANT_TRUE)
        return QY_E_XML_PARSE;
    return FinishLoad();
}

// Reads and unscrambles the file in its own buffer, then joins the common path of LoadFromMemory.
// Unlike Load, it returns failures as error codes instead of S_FALSE.
HRESULT CXmlDocument::LoadScrambled(const wchar_t* path)
{
    if (!path)
        return QY_E_XML_FILE;
    HRESULT hr = PrepareLoad();
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    unsigned char* data = nullptr;
    size_t size = 0;
    hr = ReadWholeFile(path, kMaxTemplateFileSize, &data, &size);
    // A file that is too large, or for which memory ran out, counts as bad content; other read
    // errors count as a file problem.
    if (FAILED(hr))
        return (hr == HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE) || hr == E_OUTOFMEMORY) ? QY_E_XML_PARSE : QY_E_XML_FILE;
    UnscrambleBuffer(data, size);
    hr = LoadFromMemory(data, size);
    // Wipes the readable text before the memory goes back to the heap. SecureZeroMemory is used
    // because a plain memset before delete may be optimised away.
    SecureZeroMemory(data, size);
    delete[] data;
    return hr;
}

HRESULT CXmlDocument::LoadScrambled(const char* ansiPath)
{
    if (!ansiPath)
        return QY_E_XML_FILE;
    // The length of -1 makes the count include the terminator: "a.xml" gives 6 with a single-byte
    // code page. Zero means the conversion failed.
    const int length = MultiByteToWideChar(CP_ACP, 0, ansiPath, -1, nullptr, 0);
    if (length <= 0)
        return QY_E_XML_FILE;
    std::wstring path(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, ansiPath, -1, &path[0], length) != length)
        return QY_E_XML_FILE;
    return LoadScrambled(path.c_str());
}

// The output is cleared first, so it is empty after an early failure. The stream allocates its own
// memory block and frees it on release, which is why the bytes are copied out before returning.
HRESULT CXmlDocument::SaveToBytes(std::string& bytes)
{
    bytes.clear();
    if (!m_document)
        return E_FAIL;
    ComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
    if (FAILED(hr))
        return hr;
    CVariant target;
    target.Get().vt = VT_UNKNOWN;
    target.Get().punkVal = stream.Get();
    stream->AddRef();
    hr = m_document->save(target.Get());
    if (FAILED(hr))
        return hr;
    return ReadStreamBytes(stream.Get(), bytes);
}

HRESULT CXmlDocument::Save(const wchar_t* path)
{
    if (!m_document)
        return E_FAIL;
    if (!path)
        return E_INVALIDARG;
    std::string bytes;
    // The whole document is serialised before the file is touched, so a failure here leaves an
    // existing file as it was.
    HRESULT hr = SaveToBytes(bytes);
    if (FAILED(hr))
        return hr;
    return WriteFileSafely(path, bytes.data(), bytes.size());
}

HRESULT CXmlDocument::SaveScrambled(const wchar_t* path)
{
    if (!m_document)
        return E_FAIL;
    if (!path)
        return E_INVALIDARG;
    std::string bytes;
    HRESULT hr = SaveToBytes(bytes);
    if (FAILED(hr))
        return hr;
    // What could not be read back is not written.
    if (bytes.size() > kMaxTemplateFileSize)
        return QY_E_XML_PARSE;
    // Scrambles the serialised copy in place; the document in memory keeps its content and can be
    // saved again.
    ScrambleBuffer(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    return WriteFileSafely(path, bytes.data(), bytes.size());
}

// A relative path starts at the root element that the last load stored; without one the result is
// null. The caller releases the node.
IXMLDOMNode* CXmlDocument::SelectNode(const wchar_t* path)
{
    return SelectChildNode(m_rootNode, path);
}

// Replaces the map read by the attribute getters. A null node returns before the release, so the
// earlier map stays attached; a node without attributes, such as a text node, leaves none
// attached.
HRESULT CXmlDocument::AttachAttributes(IXMLDOMNode* node)
{
    if (!node)
        return E_FAIL;
    ReleaseInterface(m_attributes);
    if (FAILED(node->get_attributes(&m_attributes)) || !m_attributes) {
        m_attributes = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CXmlDocument::ReleaseAttributes()
{
    ReleaseInterface(m_attributes);
    return S_OK;
}

// The getters all come down to this method. E_FAIL covers both a missing attribute and no attached
// map, while an attribute that is present but empty gives S_OK and empty text.
HRESULT CXmlDocument::GetAttributeText(const wchar_t* name, std::wstring& text)
{
    text.clear();
    if (!m_attributes || !name)
        return E_FAIL;
    CBstr attributeName(name);
    if (!attributeName.Get())
        return E_OUTOFMEMORY;
    ComPtr<IXMLDOMNode> attribute;
    // A missing attribute is reported as S_FALSE, so the result is compared with S_OK.
    if (m_attributes->getNamedItem(attributeName.Get(), attribute.GetAddressOf()) != S_OK || !attribute)
        return E_FAIL;
    CVariant value;
    if (FAILED(attribute->get_nodeValue(&value)) || value.Get().vt != VT_BSTR)
        return E_FAIL;
    if (value.Get().bstrVal)
        text.assign(value.Get().bstrVal, SysStringLen(value.Get().bstrVal));
    return S_OK;
}

// Text that is too long is cut and still returns S_OK: "abcd" with size 4 gives "abc".
// GetAttributePath is the variant that fails instead.
HRESULT CXmlDocument::GetAttribute(const wchar_t* name, wchar_t* buffer, size_t size)
{
    if (!buffer || size == 0)
        return E_INVALIDARG;
    buffer[0] = L'\0';
    std::wstring text;
    const HRESULT hr = GetAttributeText(name, text);
    if (FAILED(hr))
        return hr;
    CopyCut(text, buffer, size);
    return S_OK;
}

HRESULT CXmlDocument::GetAttributePath(const wchar_t* name, wchar_t* buffer, size_t size)
{
    if (!buffer || size == 0)
        return E_INVALIDARG;
    buffer[0] = L'\0';
    std::wstring text;
    const HRESULT hr = GetAttributeText(name, text);
    if (FAILED(hr))
        return hr;
    // A shortened path could name a different file, so nothing is copied unless the text and its
    // terminator fit; the buffer then stays empty.
    if (text.size() >= size)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    wmemcpy(buffer, text.c_str(), text.size() + 1);
    return S_OK;
}

namespace {

// The attribute's text turned into a value by convert(text, value); the value is zeroed first, so a
// missing attribute leaves 0.
template <class T, class Convert>
HRESULT GetAttributeConverted(CXmlDocument& document, const wchar_t* name, T* value, Convert convert)
{
    if (!value)
        return E_INVALIDARG;
    *value = T();
    std::wstring text;
    const HRESULT hr = document.GetAttributeText(name, text);
    if (FAILED(hr))
        return hr;
    return convert(text, value);
}

// The other 32-bit readings: the unsigned decimal taken as the type's value.
template <class T>
HRESULT GetAttributeAs32(CXmlDocument& document, const wchar_t* name, T* value)
{
    static_assert(sizeof(T) == sizeof(ULONG), "32-bit values only");
    if (!value)
        return E_INVALIDARG;
    ULONG number = 0;
    // The ULONG pointer selects the overload that does the parsing, not the UINT one that calls
    // this template. After a failure number is still 0, so the caller's value becomes 0 as well.
    const HRESULT hr = document.GetAttributeUInt(name, &number);
    *value = static_cast<T>(number);
    return hr;
}

} // namespace

HRESULT CXmlDocument::GetAttributeUInt(const wchar_t* name, ULONG* value)
{
    return GetAttributeConverted(*this, name, value, [](const std::wstring& text, ULONG* out) -> HRESULT {
        ULONG number = 0;
        const HRESULT hr = ParseUInt32Text(text, &number);
        if (FAILED(hr))
            return hr;
        *out = number;
        return S_OK;
    });
}

HRESULT CXmlDocument::GetAttributeUInt(const wchar_t* name, UINT* value)
{
    return GetAttributeAs32(*this, name, value);
}

HRESULT CXmlDocument::GetAttributeInt(const wchar_t* name, LONG* value)
{
    return GetAttributeAs32(*this, name, value);
}

HRESULT CXmlDocument::GetAttributeInt(const wchar_t* name, int* value)
{
    return GetAttributeAs32(*this, name, value);
}

// Accepts decimal only; text starting with "#" holds no decimal digits there and reads as 0.
HRESULT CXmlDocument::GetAttributeInt64(const wchar_t* name, LONGLONG* value)
{
    return GetAttributeConverted(*this, name, value, [](const std::wstring& text, LONGLONG* out) -> HRESULT {
        LONGLONG number = 0;
        if (!ParseDecimal64(text.c_str(), &number))
            return QY_E_XML_NUMBER_RANGE;
        *out = number;
        return S_OK;
    });
}

// Any text other than "true" in some letter case, "1" included, gives FALSE with S_OK. The "TRUE"
// written by SetAttributeBool reads back correctly.
HRESULT CXmlDocument::GetAttributeBool(const wchar_t* name, BOOL* value)
{
    return GetAttributeConverted(*this, name, value, [](const std::wstring& text, BOOL* out) -> HRESULT {
        *out = EqualsAsciiNoCase(text, L"true") ? TRUE : FALSE;
        return S_OK;
    });
}

HRESULT CXmlDocument::GetAttributeFloat(const wchar_t* name, float* value)
{
    return GetAttributeConverted(*this, name, value, [](const std::wstring& text, float* out) -> HRESULT {
        // As atof reads the text in the ANSI code page.
        char narrow[256] = {};
        // At most 255 bytes are converted, so the zero-filled buffer keeps its terminator. If the
        // conversion fails, the first byte is reset because part of the text may have been
        // written, and the result is 0.
        const std::wstring head = text.substr(0, 255);
        if (!head.empty() && WideCharToMultiByte(CP_ACP, 0, head.c_str(), static_cast<int>(head.size()), narrow, 255,
                                                 nullptr, nullptr) <= 0)
            narrow[0] = '\0';
        *out = static_cast<float>(atof(narrow));
        return S_OK;
    });
}

// The new element belongs to the document but has no place in its tree until it is appended. The
// caller releases it in either case.
HRESULT CXmlDocument::CreateElement(const wchar_t* name, IXMLDOMElement** element)
{
    if (!element)
        return E_INVALIDARG;
    *element = nullptr;
    if (!m_document || !name)
        return E_FAIL;
    CBstr tag(name);
    if (!tag.Get())
        return E_OUTOFMEMORY;
    const HRESULT hr = m_document->createElement(tag.Get(), element);
    if (SUCCEEDED(hr) && !*element)
        return E_FAIL;
    return hr;
}

// Appends to the document itself, which is how a root element is added. It does not set
// m_rootNode, so SelectNode does not see the new element as its starting point.
HRESULT CXmlDocument::AppendChild(IXMLDOMNode* node)
{
    if (!m_document)
        return E_FAIL;
    return AppendChildNode(m_document, node);
}

// Joins folder "C:\Data" and name "list" to "C:\Data\list_TEMP.xml" when temp is set, otherwise
// adds the constructor's extension. The separator is always added, so the folder should come
// without one. Null is returned when the path does not fit.
wchar_t* CXmlDocument::MakeFilePath(const wchar_t* folder, const wchar_t* name, wchar_t* buffer, size_t size, BOOL temp)
{
    if (!buffer || size == 0)
        return nullptr;
    buffer[0] = L'\0';
    if (!folder || !name)
        return nullptr;
    std::wstring path(folder);
    path += L'\\';
    path += name;
    path += temp ? L"_TEMP.xml" : m_extension;
    if (path.size() >= size)
        return nullptr;
    wmemcpy(buffer, path.c_str(), path.size() + 1);
    return buffer;
}

IXMLDOMNode* SelectChildNode(IXMLDOMNode* node, const wchar_t* path)
{
    if (!node || !path)
        return nullptr;
    CBstr query(path);
    if (!query.Get())
        return nullptr;
    IXMLDOMNode* found = nullptr;
    // No match is S_FALSE and an invalid query is an error; both end as null, so the caller cannot
    // tell them apart.
    if (node->selectSingleNode(query.Get(), &found) != S_OK) {
        ReleaseInterface(found);
        return nullptr;
    }
    return found;
}

// The text covers all descendants of the node, joined by the parser, and is cut without an error
// when the buffer is too small.
HRESULT GetNodeText(IXMLDOMNode* node, wchar_t* buffer, size_t size)
{
    if (!buffer || size == 0)
        return E_FAIL;
    buffer[0] = L'\0';
    if (!node)
        return E_FAIL;
    CBstr text;
    if (FAILED(node->get_text(text.Out())))
        return E_FAIL;
    CopyCut(text.Text(), buffer, size);
    return S_OK;
}

HRESULT GetNodeName(IXMLDOMNode* node, std::wstring& name)
{
    name.clear();
    if (!node)
        return E_FAIL;
    CBstr text;
    if (FAILED(node->get_nodeName(text.Out())) || !text.Get())
        return E_FAIL;
    name = text.Text();
    return S_OK;
}

// The comparison is exact, including letter case and any namespace prefix.
BOOL IsNodeNamed(IXMLDOMNode* node, const wchar_t* name)
{
    std::wstring actual;
    return name && SUCCEEDED(GetNodeName(node, actual)) && actual == name;
}

// The child may be a text or comment node, not only an element, so loops over elements check it
// with IsNodeNamed.
IXMLDOMNode* GetFirstChildNode(IXMLDOMNode* node)
{
    IXMLDOMNode* child = nullptr;
    if (!node || node->get_firstChild(&child) != S_OK) {
        ReleaseInterface(child);
        return nullptr;
    }
    return child;
}

// The node passed in is not released, so a loop fetches the sibling first and then releases the
// current node.
IXMLDOMNode* GetNextSiblingNode(IXMLDOMNode* node)
{
    IXMLDOMNode* sibling = nullptr;
    if (!node || node->get_nextSibling(&sibling) != S_OK) {
        ReleaseInterface(sibling);
        return nullptr;
    }
    return sibling;
}

// An existing attribute of that name gets the new value. An empty value is allowed, but a null one
// is refused.
HRESULT SetElementAttribute(IXMLDOMElement* element, const wchar_t* name, const wchar_t* value)
{
    if (!element || !name || !value)
        return E_INVALIDARG;
    CBstr attributeName(name);
    CVariant text;
    text.Get().vt = VT_BSTR;
    text.Get().bstrVal = SysAllocString(value);
    if (!attributeName.Get() || !text.Get().bstrVal)
        return E_OUTOFMEMORY;
    return element->setAttribute(attributeName.Get(), text.Get());
}

HRESULT SetAttributeInt(IXMLDOMElement* element, const wchar_t* name, LONGLONG value)
{
    wchar_t text[24];
    // Negative values are written in their unsigned 64-bit form: -1 becomes
    // "18446744073709551615", 20 digits that fit the buffer. ParseDecimal64 turns them back into
    // -1.
    swprintf(text, 24, L"%llu", static_cast<unsigned long long>(value));
    return SetElementAttribute(element, name, text);
}

HRESULT SetAttributeUInt(IXMLDOMElement* element, const wchar_t* name, ULONG value)
{
    wchar_t text[16];
    swprintf(text, 16, L"%lu", value);
    return SetElementAttribute(element, name, text);
}

HRESULT SetAttributeBool(IXMLDOMElement* element, const wchar_t* name, BOOL value)
{
    return SetElementAttribute(element, name, value ? L"TRUE" : L"FALSE");
}

HRESULT SetAttributeColour(IXMLDOMElement* element, const wchar_t* name, DWORD value)
{
    wchar_t text[16];
    // Pads to at least six digits, so 255 becomes "#0000ff"; values above 0xFFFFFF take up to
    // eight. The "#" sends ParseUInt32Text to its hexadecimal branch on reading.
    swprintf(text, 16, L"#%06lx", static_cast<unsigned long>(value));
    return SetElementAttribute(element, name, text);
}

HRESULT AppendChildNode(IXMLDOMNode* parent, IXMLDOMNode* child)
{
    if (!parent || !child)
        return E_FAIL;
    IXMLDOMNode* added = nullptr;
    const HRESULT hr = parent->appendChild(child, &added);
    // appendChild hands back an additional reference to the node, which is dropped here; the
    // caller's own reference to the child is unaffected.
    ReleaseInterface(added);
    return hr;
}
