// The project file: CQuilloryDoc::SaveProject and CQuilloryDoc::LoadProject with their value forms.
#include "project/ProjectFile.h"

#include <climits>
#include <cstdio>
#include <cwchar>
#include <string>

#include "project/XmlDocument.h"

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// One part of a date: blanks, digits (at least one, at most five), blanks.
bool ParseDatePart(const wchar_t* begin, const wchar_t* end, int* value)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    if (begin == end || end - begin > 5)
        return false;
    int number = 0;
    for (const wchar_t* p = begin; p < end; ++p) {
        if (*p < L'0' || *p > L'9')
            return false;
        number = number * 10 + (*p - L'0');
    }
    *value = number;
    return true;
}

} // namespace

BOOL IsValidDate(int day, int month, int year)
{
    if (year < kMinDateYear || year > kMaxDateYear || month < 1 || month > 12 || day < 1)
        return FALSE;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = month == 2 && leap ? 29 : kDays[month - 1];
    return day <= last;
}

BOOL ParseDateText(const wchar_t* text, SYSTEMTIME* date)
{
    if (!text || !date)
        return FALSE;
    int parts[3] = {};
    const wchar_t* p = text;
    for (int i = 0; i < 3; ++i) {
        const wchar_t* end = p;
        while (*end && *end != L'/')
            ++end;
        if (!ParseDatePart(p, end, &parts[i]))
            return FALSE;
        if (i < 2) {
            if (*end != L'/')
                return FALSE; // fewer than three parts
            p = end + 1;
        } else if (*end) {
            return FALSE; // more than three parts
        }
    }
    if (!IsValidDate(parts[0], parts[1], parts[2]))
        return FALSE;
    date->wDay = static_cast<WORD>(parts[0]);
    date->wMonth = static_cast<WORD>(parts[1]);
    date->wYear = static_cast<WORD>(parts[2]);
    return TRUE;
}

void FormatDateText(const SYSTEMTIME& date, wchar_t* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    if (IsValidDate(date.wDay, date.wMonth, date.wYear))
        swprintf(buffer, size, L"%02d/%02d/%04d", date.wDay, date.wMonth, date.wYear);
    else
        swprintf(buffer, size, L"01/01/1971");
}

HRESULT ReadProjectInt(CXmlDocument& xml, const wchar_t* name, int* value)
{
    *value = 0;
    std::wstring text;
    HRESULT hr = xml.GetAttributeText(name, text);
    if (FAILED(hr))
        return hr;
    const wchar_t* p = text.c_str();
    while (IsBlank(*p))
        ++p;
    if (*p == L'#') {
        ULONG number = 0;
        if (!ParseHex32(p + 1, &number))
            return QY_E_XML_NUMBER_RANGE;
        *value = static_cast<int>(number);
        return S_OK;
    }
    LONGLONG number = 0;
    if (!ParseDecimal64(p, &number))
        return QY_E_XML_NUMBER_RANGE;
    if (number >= INT_MIN && number <= INT_MAX)
        *value = static_cast<int>(number);
    else if (number > INT_MAX && number <= static_cast<LONGLONG>(UINT_MAX))
        *value = static_cast<int>(static_cast<ULONG>(number)); // the 32-bit unsigned form
    else
        *value = number < 0 ? INT_MIN : INT_MAX;
    return S_OK;
}

HRESULT ReadProjectIntInRange(CXmlDocument& xml, const wchar_t* name, int min, int max, int* value)
{
    const HRESULT hr = ReadProjectInt(xml, name, value);
    if (*value < min)
        *value = min;
    else if (*value > max)
        *value = max;
    return hr;
}

namespace {

// Collects the first failure of a run of attribute writes.
class AttributeWriter {
public:
    explicit AttributeWriter(IXMLDOMElement* element) : m_element(element) {}
    void Int(const wchar_t* name, LONGLONG value) { Note(SetAttributeInt(m_element, name, value)); }
    void UInt(const wchar_t* name, ULONG value) { Note(SetAttributeUInt(m_element, name, value)); }
    void Bool(const wchar_t* name, BOOL value) { Note(SetAttributeBool(m_element, name, value)); }
    void Colour(const wchar_t* name, DWORD value) { Note(SetAttributeColour(m_element, name, value)); }
    void Text(const wchar_t* name, const wchar_t* value) { Note(SetElementAttribute(m_element, name, value)); }
    HRESULT Result() const { return m_result; }

private:
    void Note(HRESULT hr)
    {
        if (FAILED(hr) && SUCCEEDED(m_result))
            m_result = hr;
    }
    IXMLDOMElement* m_element;
    HRESULT m_result = S_OK;
};

// Reads attributes of the attached map and remembers whether any was missing or unreadable.
class AttributeReader {
public:
    explicit AttributeReader(CXmlDocument& xml) : m_xml(xml) {}
    bool Int(const wchar_t* name, int* value) { return Note(ReadProjectInt(m_xml, name, value)); }
    bool Bool(const wchar_t* name, BOOL* value) { return Note(m_xml.GetAttributeBool(name, value)); }
    bool Colour(const wchar_t* name, COLORREF* value)
    {
        ULONG number = 0;
        const bool ok = Note(m_xml.GetAttributeUInt(name, &number));
        *value = number;
        return ok;
    }
    bool Text(const wchar_t* name, wchar_t* buffer, size_t size) { return Note(m_xml.GetAttribute(name, buffer, size)); }
    HRESULT Result() const { return m_result; }

private:
    bool Note(HRESULT hr)
    {
        if (FAILED(hr) && SUCCEEDED(m_result))
            m_result = hr;
        return SUCCEEDED(hr);
    }
    CXmlDocument& m_xml;
    HRESULT m_result = S_OK;
};

// Heights far outside any font are pulled in before they become integers.
int TruncateHeight(float height)
{
    if (!(height == height))
        return 0;
    if (height >= 2147483520.0f)
        return INT_MAX;
    if (height <= -2147483520.0f)
        return INT_MIN;
    return static_cast<int>(height);
}

} // namespace

HRESULT WriteStyleAttributes(IXMLDOMElement* element, int pointSize, const TitleStyleSet& s)
{
    if (!element)
        return E_INVALIDARG;
    AttributeWriter w(element);
    wchar_t face[32];
    wcsncpy(face, s.font.face, 31);
    face[31] = L'\0';
    w.Int(L"point_size", pointSize);
    w.Bool(L"bold", s.font.bold);
    w.Bool(L"italic", s.font.italic);
    w.Bool(L"underline", s.font.underline);
    w.Bool(L"strikeout", s.font.strikeout);
    w.Bool(L"shadow", s.shadow.enabled);
    w.Colour(L"color", s.face.colour);
    w.Text(L"face", face);
    w.Int(L"font_height", TruncateHeight(s.font.pointSize));
    w.UInt(L"alignment", static_cast<ULONG>(s.paragraph.horizontalAlign));
    w.Bool(L"face_enabled", s.face.enabled);
    w.Bool(L"border_enabled", s.border.enabled);
    w.Colour(L"shadow_color", s.shadow.colour);
    w.Colour(L"border_color", s.border.colour);
    return w.Result();
}

HRESULT ReadStyleAttributes(CXmlDocument& xml, TitleStyleSet* s)
{
    if (!s)
        return E_INVALIDARG;
    AttributeReader r(xml);
    int pointSize = 0; // read for the failure result only: the record's own point size is not kept
    r.Int(L"point_size", &pointSize);
    r.Bool(L"bold", &s->font.bold);
    r.Bool(L"italic", &s->font.italic);
    r.Bool(L"underline", &s->font.underline);
    r.Bool(L"strikeout", &s->font.strikeout);
    r.Bool(L"shadow", &s->shadow.enabled);
    r.Colour(L"color", &s->face.colour);
    r.Text(L"face", s->font.face, 32);
    // Each of these takes its default only when it is itself missing, so one lost attribute does
    // not throw away the others.
    int height = 0;
    s->font.pointSize = r.Int(L"font_height", &height) ? static_cast<float>(height) : 24.0f;
    int alignment = 0;
    s->paragraph.horizontalAlign = r.Int(L"alignment", &alignment) ? alignment : kHostAlignCentre;
    if (!r.Bool(L"face_enabled", &s->face.enabled))
        s->face.enabled = TRUE;
    if (!r.Bool(L"border_enabled", &s->border.enabled))
        s->border.enabled = FALSE;
    if (!r.Colour(L"shadow_color", &s->shadow.colour))
        s->shadow.colour = 0;
    if (!r.Colour(L"border_color", &s->border.colour))
        s->border.colour = 0;
    return r.Result();
}
