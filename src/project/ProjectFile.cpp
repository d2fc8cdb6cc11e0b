// The project file: CQuilloryDoc::SaveProject and CQuilloryDoc::LoadProject with their value forms.
#include "project/ProjectFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/ValueWords.h"
#include "base/XmlDocument.h"
#include "project/LayoutRecords.h"
#include "project/LayoutXml.h"

namespace {

// Converts a document to and from its XML project form, with a ProjectFileState between the two.
// Saving captures the document's fields into a state and builds the complete tree from it before
// anything is written. Loading starts from a captured state, so an element the XML lacks keeps the
// document's present values, and commits the state only after the whole tree has been read. Layout
// items bypass the state's fields: they are written straight from the layout, and on loading their
// node is held until the other fields are in place. Attribute reads work on whichever node's map
// is attached to the CXmlDocument at that moment.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// One part of a date: blanks, digits (at least one, at most five), blanks.
bool ParseDatePart(const wchar_t* begin, const wchar_t* end, int* value)
{
    // Only the outer blanks go: " 07 " gives 7, while "1 2" still has a blank between its digits
    // and is refused below.
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    // Five digits at most means the largest number is 99999, so the multiplication below cannot
    // overflow an int. An empty part, as in "1//2024", fails here.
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
    // The month is checked before it is used as an index into kDays.
    if (year < kMinDateYear || year > kMaxDateYear || month < 1 || month > 12 || day < 1)
        return FALSE;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 does
    // not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = month == 2 && leap ? 29 : kDays[month - 1];
    return day <= last;
}

// The order is day, month, year, so "31/12/2024" is 31 December. The date is touched only after
// all three parts have passed, and then only in its day, month and year; the caller supplies the
// weekday and time fields.
BOOL ParseDateText(const wchar_t* text, SYSTEMTIME* date)
{
    if (!text || !date)
        return FALSE;
    int parts[3] = {};
    const wchar_t* p = text;
    for (int i = 0; i < 3; ++i) {
        const wchar_t* end = p;
        // Stops at a slash or at the terminator, and the character found there tells below whether
        // the number of parts is right.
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

// A date that fails the check, such as an all-zero one with its day 0, is written as a fixed
// fallback, so the text always has the day/month/year form. That form takes ten characters and a
// terminator.
void FormatDateText(const SYSTEMTIME& date, wchar_t* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    if (IsValidDate(date.wDay, date.wMonth, date.wYear))
        swprintf(buffer, size, L"%02d/%02d/%04d", date.wDay, date.wMonth, date.wYear);
    else
        swprintf(buffer, size, L"01/01/1971");
}

// Accepts decimal text, or hexadecimal after a '#', with leading blanks skipped in both cases:
// "#1F" gives 31. The value is set to 0 first and stays 0 on every failure, which lets many
// callers ignore the result and still hold a defined number.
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
        // The 32 bits are taken as they are, so a value of FFFFFFFF becomes -1.
        if (!ParseHex32(p + 1, &number))
            return QY_E_XML_NUMBER_RANGE;
        *value = static_cast<int>(number);
        return S_OK;
    }
    LONGLONG number = 0;
    if (!ParseDecimal64(p, &number))
        return QY_E_XML_NUMBER_RANGE;
    *value = Int32FromFileNumber(number);
    return S_OK;
}

// Clamps after a failed read as well. A missing attribute therefore yields 0 pulled into the
// range, which is min when min is above 0; the failure is still returned for callers that care.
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
    // Keeps a plain pointer without a reference, so the element must outlive the writer.
    explicit AttributeWriter(IXMLDOMElement* element) : m_element(element) {}
    void Int(const wchar_t* name, LONGLONG value) { Note(SetAttributeInt(m_element, name, value)); }
    void UInt(const wchar_t* name, ULONG value) { Note(SetAttributeUInt(m_element, name, value)); }
    void Bool(const wchar_t* name, BOOL value) { Note(SetAttributeBool(m_element, name, value)); }
    void Colour(const wchar_t* name, DWORD value) { Note(SetAttributeColour(m_element, name, value)); }
    void Text(const wchar_t* name, const wchar_t* value) { Note(SetElementAttribute(m_element, name, value)); }
    HRESULT Result() const { return m_result; }

private:
    // Later writes still run after a failure, but they cannot replace the first error. Callers can
    // thus write a whole run of attributes and test Result() once at the end.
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
    // The map must already be attached to the document, and must stay attached while the reader is
    // in use.
    explicit AttributeReader(CXmlDocument& xml) : m_xml(xml) {}
    bool Int(const wchar_t* name, int* value) { return Note(ReadProjectInt(m_xml, name, value)); }
    bool Bool(const wchar_t* name, BOOL* value) { return Note(m_xml.GetAttributeBool(name, value)); }
    bool Colour(const wchar_t* name, COLORREF* value)
    {
        // Starts at 0 because it is copied to the caller whether or not the read succeeds.
        ULONG number = 0;
        const bool ok = Note(m_xml.GetAttributeUInt(name, &number));
        *value = number;
        return ok;
    }
    bool Text(const wchar_t* name, wchar_t* buffer, size_t size) { return Note(m_xml.GetAttribute(name, buffer, size)); }
    HRESULT Result() const { return m_result; }

private:
    // The return value speaks for this one read, while m_result remembers the first failure of the
    // whole run. ReadStyleAttributes needs both: the first to choose a default for one attribute,
    // the second for its own result.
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
    // Only NaN differs from itself. It has no integer value, so it becomes 0.
    if (!(height == height))
        return 0;
    // 2147483520 is the largest float below 2^31. The next float up no longer fits an int, and
    // converting it would be undefined, so heights from here on are pinned to the limits. Ordinary
    // heights just lose their fraction: 24.9 becomes 24.
    if (height >= 2147483520.0f)
        return INT_MAX;
    if (height <= -2147483520.0f)
        return INT_MIN;
    return static_cast<int>(height);
}

} // namespace

// Two sizes are written: point_size comes from the parameter, font_height from the font's own
// pointSize cut to an integer. On loading, only font_height is put back into the style.
HRESULT WriteStyleAttributes(IXMLDOMElement* element, int pointSize, const TitleStyleSet& s)
{
    if (!element)
        return E_INVALIDARG;
    AttributeWriter w(element);
    wchar_t face[32];
    // wcsncpy adds no terminator when the source fills the count, so the last character is set by
    // hand. The 32 characters match the buffer size used when the face is read.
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

// Reads from the attached map, so the caller attaches the style's node first. The result reports
// the first missing or unreadable attribute, but the style is filled in as far as possible even
// then; ReadFont relies on this and ignores the result.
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
    // The size is stored as a whole number, so a fraction does not survive a save and a load: 10.5
    // comes back as 10.
    s->font.pointSize = r.Int(L"font_height", &height) ? static_cast<float>(height) : 24.0f;
    int alignment = 0;
    s->paragraph.horizontalAlign = r.Int(L"alignment", &alignment) ? ClampedParagraphAlign(alignment) : kHostAlignCentre;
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

// Gives every field a defined value before a capture or a read. The style records and date parts
// are cleared with memset, so their types must stay plain data without constructors or owned
// memory.
ProjectFileState::ProjectFileState()
{
    step = 1;
    printerName[0] = paperName[0] = designName[0] = backgroundName[0] = L'\0';
    title[0] = author[0] = date[0] = L'\0';
    offsetX = offsetY = 0;
    lsDriveIndex = -1;
    lsDriveLetter = 0;
    copies = 1;
    targetLabel = 0;
    outline = hideTrackList = FALSE;
    lsPrintQuality = lsLabelMode = 0;
    labelKind = kDiscLabel;
    fillMode = kFillStretch;
    stylesStored = FALSE;
    titleStyleCount = subtitleStyleCount = dateStyleCount = 0;
    memset(titleStyles, 0, sizeof(titleStyles));
    memset(subtitleStyles, 0, sizeof(subtitleStyles));
    memset(dateStyles, 0, sizeof(dateStyles));
    memset(&contentStyle, 0, sizeof(contentStyle));
    memset(&dateParts, 0, sizeof(dateParts));
    hasPrinter = hasProfile = FALSE;
    layoutNode = nullptr;
}

// The state owns one reference to the layout node, taken in ReadProjectXml. Copying a state would
// release that reference twice.
ProjectFileState::~ProjectFileState()
{
    if (layoutNode)
        layoutNode->Release();
}

namespace {

// Creates an element, lets fill set its attributes, and appends it to parent; the first failure
// of the three is the result. The element is handed out through out when asked for.
template <class Fill>
HRESULT AddElement(CXmlDocument& xml, IXMLDOMNode* parent, const wchar_t* name, Fill fill,
                   IXMLDOMElement** out = nullptr)
{
    // On success with out set, the creation reference passes to the caller, who must release it.
    // In every other case it is released here, and an appended element lives on through the tree's
    // own reference. On failure out is not written, so callers start it at null.
    IXMLDOMElement* element = nullptr;
    HRESULT hr = xml.CreateElement(name, &element);
    if (FAILED(hr) || !element)
        return FAILED(hr) ? hr : E_FAIL;
    AttributeWriter w(element);
    fill(w);
    hr = w.Result();
    if (SUCCEEDED(hr))
        hr = AppendChildNode(parent, element);
    if (SUCCEEDED(hr) && out)
        *out = element;
    else
        element->Release();
    return hr;
}

// The element children of a node, in document order.
template <class Visit>
HRESULT ForEachElement(IXMLDOMNode* parent, Visit visit)
{
    // The loop holds one reference at a time: the next sibling is fetched before the current child
    // is released. A visitor that wants to keep a node must add its own reference, as the LAYOUT
    // branch of ReadProjectXml does.
    IXMLDOMNode* child = GetFirstChildNode(parent);
    while (child) {
        DOMNodeType type = NODE_INVALID;
        HRESULT hr = S_OK;
        if (SUCCEEDED(child->get_nodeType(&type)) && type == NODE_ELEMENT)
            hr = visit(child);
        // The first failing visit ends the walk and becomes the result, leaving later siblings
        // unread.
        if (FAILED(hr)) {
            child->Release();
            return hr;
        }
        IXMLDOMNode* next = GetNextSiblingNode(child);
        child->Release();
        child = next;
    }
    return S_OK;
}

// Attaches the node's attribute map for the reads in the scope.
class AttachedAttributes {
public:
    AttachedAttributes(CXmlDocument& xml, IXMLDOMNode* node) : m_xml(xml), m_result(xml.AttachAttributes(node)) {}
    ~AttachedAttributes()
    {
        // Released only if the attach succeeded, so a failed attach does not drop a map this
        // object never took.
        if (SUCCEEDED(m_result))
            m_xml.ReleaseAttributes();
    }
    HRESULT Result() const { return m_result; }

private:
    CXmlDocument& m_xml;
    HRESULT m_result;
};

void ReadText(CXmlDocument& xml, const wchar_t* name, wchar_t* buffer, size_t size)
{
    xml.GetAttribute(name, buffer, size); // missing: empty
}

// A missing or unreadable attribute counts as FALSE, since the value is then 0; any other number
// is TRUE.
BOOL ReadFlag(CXmlDocument& xml, const wchar_t* name)
{
    int value = 0;
    ReadProjectInt(xml, name, &value);
    return value != 0;
}

// Runs with the PRINTER node's map attached. Single read failures are ignored and replaced by 0 or
// the nearest allowed value, so the function always succeeds; hasPrinter later tells LoadProject
// to select the drive.
HRESULT ReadPrinter(CXmlDocument& xml, ProjectFileState& s)
{
    ReadText(xml, L"default", s.printerName, kProjectTextChars);
    ReadProjectIntInRange(xml, L"x_offset", kMinOffsetX, kMaxOffsetX, &s.offsetX);
    ReadProjectIntInRange(xml, L"y_offset", kMinOffsetY, kMaxOffsetY, &s.offsetY);
    ReadProjectIntInRange(xml, L"copy", kMinCopies, kMaxCopies, &s.copies);
    ReadProjectIntInRange(xml, L"target_label", 0, kMaxTargetLabel, &s.targetLabel);
    s.outline = ReadFlag(xml, L"outline");
    s.hideTrackList = ReadFlag(xml, L"hidetrack");
    int value = 0;
    ReadProjectInt(xml, L"lightscribe_print_quality", &value);
    // A choice out of range falls back to 0 instead of the nearest limit, unlike the clamped
    // numbers above, because these are selections and not amounts.
    s.lsPrintQuality = value >= 0 && value <= kMaxLightScribeChoice ? value : 0;
    ReadProjectInt(xml, L"lightscribe_label_mode", &value);
    s.lsLabelMode = value >= 0 && value <= kMaxLightScribeChoice ? value : 0;
    ReadProjectInt(xml, L"lightscribe_drive_index", &s.lsDriveIndex);
    ReadProjectInt(xml, L"lightscribe_drive_path", &s.lsDriveLetter);
    if (s.lsDriveLetter < 0 || s.lsDriveLetter > 0xFFFF)
        s.lsDriveLetter = 0;
    s.hasPrinter = TRUE;
    return S_OK;
}

// Label kind and fill mode are stored as words. A missing word keeps the captured value, while the
// default is passed to the lookup for a word that is present.
HRESULT ReadProfile(CXmlDocument& xml, ProjectFileState& s)
{
    std::wstring word;
    if (SUCCEEDED(xml.GetAttributeText(L"printout", word)))
        s.labelKind = LookupEnumValue(g_labelKindNames, word.c_str(), kDiscLabel);
    // A name too long for its field is cut like any text; the cut name is simply not found, and
    // the rest of the project still loads.
    ReadText(xml, L"paper", s.paperName, kProjectTextChars);
    ReadText(xml, L"layout", s.designName, kProjectTextChars);
    ReadText(xml, L"background", s.backgroundName, kProjectTextChars);
    if (SUCCEEDED(xml.GetAttributeText(L"stretch", word)))
        s.fillMode = LookupEnumValue(g_fillModeNames, word.c_str(), kFillStretch);
    s.hasProfile = TRUE;
    return S_OK;
}

HRESULT ReadFont(CXmlDocument& xml, IXMLDOMNode* font, ProjectFileState& s)
{
    // The captured counts are dropped so that the styles read here replace the document's instead
    // of being added after them.
    s.titleStyleCount = s.subtitleStyleCount = s.dateStyleCount = 0;
    const HRESULT hr = ForEachElement(font, [&](IXMLDOMNode* child) -> HRESULT {
        std::wstring name;
        if (FAILED(GetNodeName(child, name)))
            return S_OK;
        s.stylesStored = TRUE;
        ProjectStyle* style = nullptr;
        int* count = nullptr;
        if (name == L"TITLE") {
            count = &s.titleStyleCount;
            style = s.titleStyles;
        } else if (name == L"SUBTITLE") {
            count = &s.subtitleStyleCount;
            style = s.subtitleStyles;
        } else if (name == L"DATE") {
            count = &s.dateStyleCount;
            style = s.dateStyles;
        } else if (name == L"CONTENT") {
            style = &s.contentStyle;
        } else {
            return S_OK;
        }
        if (count) {
            // Checked before the slot is taken, so the index stays below kMaxStylesPerField.
            // CONTENT has no count: a second one simply overwrites the first.
            if (*count >= kMaxStylesPerField)
                return QY_E_TOO_MANY_STYLES;
            style += (*count)++;
        }
        AttachedAttributes attached(xml, child);
        if (FAILED(attached.Result()))
            return attached.Result();
        ReadStyleAttributes(xml, &style->styles);
        return S_OK;
    });
    // A partly read set of styles is not kept as usable: the counts go back to zero together with
    // the flag.
    if (FAILED(hr)) {
        s.stylesStored = FALSE;
        s.titleStyleCount = s.subtitleStyleCount = s.dateStyleCount = 0;
    }
    return hr;
}

HRESULT ReadInformation(CXmlDocument& xml, IXMLDOMNode* information, ProjectFileState& s)
{
    {
        // The inner block ends the attachment of the INFORMATION map before the tracks attach
        // their own maps below.
        AttachedAttributes attached(xml, information);
        if (FAILED(attached.Result()))
            return attached.Result();
        ReadText(xml, L"title", s.title, kProjectTextChars);
        ReadText(xml, L"author", s.author, kProjectTextChars);
        ReadText(xml, L"date", s.date, kProjectTextChars);
        std::wstring text;
        if (SUCCEEDED(xml.GetAttributeText(L"SystemTime", text)) && !text.empty()) {
            // Only year, month and day are replaced, so the captured time fields stay. Text that
            // is present but not a valid date clears the whole record, while a missing or empty
            // attribute leaves the captured date alone.
            SYSTEMTIME parsed = {};
            if (ParseDateText(text.c_str(), &parsed)) {
                s.dateParts.wYear = parsed.wYear;
                s.dateParts.wMonth = parsed.wMonth;
                s.dateParts.wDay = parsed.wDay;
            } else {
                memset(&s.dateParts, 0, sizeof(s.dateParts));
            }
        }
    }
    // Cleared only when an INFORMATION element is present; otherwise the captured tracks remain.
    // Every child element then becomes one track, whatever its name, in document order.
    s.tracks.clear();
    return ForEachElement(information, [&](IXMLDOMNode* child) -> HRESULT {
        AttachedAttributes attached(xml, child);
        if (FAILED(attached.Result()))
            return attached.Result();
        TrackInfo track = {};
        ReadText(xml, L"name", track.title, kTrackTextChars);
        ReadText(xml, L"artist", track.artist, kTrackTextChars);
        ReadText(xml, L"length", track.length, kTrackTextChars);
        s.tracks.push_back(track);
        return S_OK;
    });
}

} // namespace

// Each step runs only while hr is still a success, and the code falls through to the releases
// instead of returning, so no element reference is lost. A null layout still produces an empty
// LAYOUT element.
HRESULT BuildProjectXml(CXmlDocument& xml, const ProjectFileState& s, CLabelLayout* layout)
{
    HRESULT hr = xml.Reset();
    if (FAILED(hr))
        return hr;
    IXMLDOMElement* project = nullptr;
    hr = xml.CreateElement(L"PROJECT", &project);
    if (FAILED(hr) || !project)
        return FAILED(hr) ? hr : E_FAIL;
    hr = SetElementAttribute(project, L"version", L"1.0.00");
    if (SUCCEEDED(hr))
        hr = xml.AppendChild(project);

    if (SUCCEEDED(hr))
        hr = AddElement(xml, project, L"APPLICATION", [&](AttributeWriter& w) { w.Int(L"step", s.step); });
    if (SUCCEEDED(hr))
        hr = AddElement(xml, project, L"PRINTER", [&](AttributeWriter& w) {
            w.Text(L"default", s.printerName);
            w.Int(L"x_offset", s.offsetX);
            w.Int(L"lightscribe_drive_index", s.lsDriveIndex);
            w.Int(L"lightscribe_drive_path", s.lsDriveLetter);
            w.Int(L"y_offset", s.offsetY);
            w.Int(L"copy", s.copies);
            w.Int(L"target_label", s.targetLabel);
            w.Int(L"outline", s.outline ? 1 : 0);
            w.Int(L"hidetrack", s.hideTrackList ? 1 : 0);
            w.UInt(L"lightscribe_print_quality", static_cast<ULONG>(s.lsPrintQuality));
            w.UInt(L"lightscribe_label_mode", static_cast<ULONG>(s.lsLabelMode));
        });
    if (SUCCEEDED(hr))
        hr = AddElement(xml, project, L"PROFILE", [&](AttributeWriter& w) {
            w.Text(L"printout", LookupEnumName(g_labelKindNames, s.labelKind));
            w.Text(L"paper", s.paperName);
            w.Text(L"layout", s.designName);
            w.Text(L"background", s.backgroundName);
            w.Text(L"stretch", LookupEnumName(g_fillModeNames, s.fillMode));
        });

    IXMLDOMElement* font = nullptr;
    if (SUCCEEDED(hr))
        hr = AddElement(xml, project, L"FONT", [](AttributeWriter&) {}, &font);
    if (SUCCEEDED(hr)) {
        // The counts are forced into the array bounds before they are used as indexes.
        const int titles = std::min(std::max(s.titleStyleCount, 0), kMaxStylesPerField);
        const int subtitles = std::min(std::max(s.subtitleStyleCount, 0), kMaxStylesPerField);
        const int dates = std::min(std::max(s.dateStyleCount, 0), kMaxStylesPerField);
        const int total = titles + subtitles + dates + 1;
        // One index runs over all styles in the order titles, subtitles, dates, content. With 2
        // titles, 1 subtitle and no dates the total is 4: 0 and 1 are TITLE, 2 is the first
        // SUBTITLE, and 3 keeps the preset CONTENT.
        for (int i = 0; i < total && SUCCEEDED(hr); ++i) {
            const wchar_t* name = L"CONTENT";
            const ProjectStyle* style = &s.contentStyle;
            if (i < titles) {
                name = L"TITLE";
                style = &s.titleStyles[i];
            } else if (i < titles + subtitles) {
                name = L"SUBTITLE";
                style = &s.subtitleStyles[i - titles];
            } else if (i < titles + subtitles + dates) {
                name = L"DATE";
                style = &s.dateStyles[i - titles - subtitles];
            }
            IXMLDOMElement* element = nullptr;
            hr = xml.CreateElement(name, &element);
            if (SUCCEEDED(hr) && !element)
                hr = E_FAIL;
            if (SUCCEEDED(hr)) {
                hr = WriteStyleAttributes(element, style->pointSize, style->styles);
                if (SUCCEEDED(hr))
                    hr = AppendChildNode(font, element);
                element->Release();
            }
        }
    }
    // Tested for null because an earlier failure leaves it unset.
    if (font)
        font->Release();

    IXMLDOMElement* information = nullptr;
    if (SUCCEEDED(hr))
        hr = AddElement(xml, project, L"INFORMATION", [&](AttributeWriter& w) {
            wchar_t dateText[32];
            FormatDateText(s.dateParts, dateText, 32);
            w.Text(L"title", s.title);
            w.Text(L"author", s.author);
            w.Text(L"date", s.date);
            w.Text(L"SystemTime", dateText);
        }, &information);
    if (SUCCEEDED(hr)) {
        for (size_t i = 0; i < s.tracks.size() && SUCCEEDED(hr); ++i) {
            const TrackInfo& t = s.tracks[i];
            hr = AddElement(xml, information, L"TRACK", [&](AttributeWriter& w) {
                w.Text(L"name", t.title);
                w.Text(L"artist", t.artist);
                w.Text(L"length", t.length);
            });
        }
    }
    if (information)
        information->Release();

    IXMLDOMElement* layoutElement = nullptr;
    if (SUCCEEDED(hr))
        hr = AddElement(xml, project, L"LAYOUT", [](AttributeWriter& w) { w.Text(L"version", L"1.0"); },
                        &layoutElement);
    if (SUCCEEDED(hr) && layout) {
        CLayoutXml writer;
        hr = writer.WriteLayout(&xml, layoutElement, layout);
    }
    if (layoutElement)
        layoutElement->Release();
    project->Release();
    return hr;
}

// Fills the state from the children of PROJECT in whatever order they stand. Unknown elements are
// skipped, and fields whose element is absent keep what the caller put into the state.
HRESULT ReadProjectXml(CXmlDocument& xml, ProjectFileState& s)
{
    IXMLDOMNode* project = xml.SelectNode(L"PROJECT");
    if (!project)
        return E_INVALIDARG;
    const HRESULT hr = ForEachElement(project, [&](IXMLDOMNode* child) -> HRESULT {
        std::wstring name;
        if (FAILED(GetNodeName(child, name)))
            return S_OK;
        if (name == L"FONT")
            return ReadFont(xml, child, s);
        if (name == L"INFORMATION")
            return ReadInformation(xml, child, s);
        if (name == L"LAYOUT") {
            // If there are several LAYOUT elements the last one counts, and the reference to the
            // earlier one is given up first.
            if (s.layoutNode)
                s.layoutNode->Release();
            s.layoutNode = child;
            child->AddRef();
            return S_OK;
        }
        if (name != L"APPLICATION" && name != L"PRINTER" && name != L"PROFILE")
            return S_OK;
        // Attached only here, because FONT and INFORMATION have returned above and attach the
        // nodes they need themselves.
        AttachedAttributes attached(xml, child);
        if (FAILED(attached.Result()))
            return attached.Result();
        if (name == L"APPLICATION") {
            ReadProjectInt(xml, L"step", &s.step);
            if (s.step < kMinProjectStep || s.step > kMaxProjectStep)
                s.step = kMinProjectStep;
            return S_OK;
        }
        if (name == L"PRINTER")
            return ReadPrinter(xml, s);
        return ReadProfile(xml, s);
    });
    project->Release();
    return hr;
}

namespace {

template <class To, class From>
void Assign(To& to, const From& from)
{
    to = from;
}

// Built-in arrays cannot be assigned, so this overload, preferred for them as the more specialised
// one, copies them element by element. Text buffers are copied whole, including what follows the
// terminator.
template <class To, class From, size_t N, size_t M>
void Assign(To (&to)[N], const From (&from)[M])
{
    static_assert(N == M, "fields of one size");
    std::copy(from, from + N, to);
}

// The fields the file carries, named once for both directions (document to state and back).
template <class Doc, class State, class Copy>
void ExchangeFields(Doc& doc, State& s, Copy copy)
{
    // The document's field always comes first and the state's second; the copy function passed in
    // decides the direction. A field added here is captured, committed and rolled back with the
    // others, but BuildProjectXml and ReadProjectXml need it separately. The LightScribe drive is
    // left out because it is read and selected through document methods.
    copy(doc.m_nStep, s.step);
    copy(doc.m_szPrinterName, s.printerName);
    copy(doc.m_nOffsetX, s.offsetX);
    copy(doc.m_nOffsetY, s.offsetY);
    copy(doc.m_nCopies, s.copies);
    copy(doc.m_nTargetLabel, s.targetLabel);
    copy(doc.m_bOutline, s.outline);
    copy(doc.m_bHideTrackList, s.hideTrackList);
    copy(doc.m_nLsPrintQuality, s.lsPrintQuality);
    copy(doc.m_nLsLabelMode, s.lsLabelMode);
    copy(doc.m_nLabelKind, s.labelKind);
    copy(doc.m_szPaperName, s.paperName);
    copy(doc.m_szDesignName, s.designName);
    copy(doc.m_szBackgroundName, s.backgroundName);
    copy(doc.m_nFillMode, s.fillMode);
    copy(doc.m_bStylesStored, s.stylesStored);
    copy(doc.m_nTitleStyleCount, s.titleStyleCount);
    copy(doc.m_nSubtitleStyleCount, s.subtitleStyleCount);
    copy(doc.m_nDateStyleCount, s.dateStyleCount);
    copy(doc.m_TitleStyles, s.titleStyles);
    copy(doc.m_SubtitleStyles, s.subtitleStyles);
    copy(doc.m_DateStyles, s.dateStyles);
    copy(doc.m_ContentStyle, s.contentStyle);
    copy(doc.m_szTitle, s.title);
    copy(doc.m_szAuthor, s.author);
    copy(doc.m_szDate, s.date);
    copy(doc.m_DateParts, s.dateParts);
    copy(doc.m_Tracks, s.tracks);
}

void CaptureState(const CQuilloryDoc& doc, ProjectFileState& s)
{
    ExchangeFields(doc, s, [](const auto& from, auto& to) { Assign(to, from); });
    char letter = 0;
    s.lsDriveIndex = doc.GetLightScribeDrive(&letter);
    // The cast to BYTE keeps a char above 127 from turning negative; 'E' gives 69. No drive is
    // always stored as index -1 with letter 0.
    s.lsDriveLetter = s.lsDriveIndex < 0 ? 0 : static_cast<BYTE>(letter);
    if (s.lsDriveIndex < 0)
        s.lsDriveIndex = -1;
}

void CommitState(CQuilloryDoc& doc, const ProjectFileState& s)
{
    ExchangeFields(doc, s, [](auto& to, const auto& from) { Assign(to, from); });
}

} // namespace

HRESULT CQuilloryDoc::SaveProject(const wchar_t* path)
{
    if (!path)
        return E_INVALIDARG;
    ProjectFileState state;
    CaptureState(*this, state);
    CXmlDocument xml;
    const HRESULT hr = BuildProjectXml(xml, state, &m_Layout);
    if (FAILED(hr))
        return hr; // nothing reaches the disk
    // Through a temporary file beside the target: a failed write leaves the old file as it was.
    return xml.Save(path);
}

HRESULT CQuilloryDoc::LoadProject(const wchar_t* path)
{
    if (!path)
        return E_INVALIDARG;
    CXmlDocument xml;
    HRESULT hr = xml.Load(path);
    // Any result but S_OK ends the load, including success codes such as S_FALSE, and the document
    // is still untouched.
    if (hr != S_OK)
        return hr;

    // The whole file is read before any of it reaches the document, so a file that fails halfway
    // leaves nothing of itself behind.
    ProjectFileState state;
    // Filling the state with the current values first is what lets absent elements keep them. The
    // state is declared after xml and so destroyed before it, which releases the layout node while
    // the XML document still exists.
    CaptureState(*this, state);
    hr = ReadProjectXml(xml, state);
    if (hr != S_OK) {
        // This one failure does reach the document: its stored styles are dropped, although every
        // other field stays as it was.
        if (hr == QY_E_TOO_MANY_STYLES) {
            m_bStylesStored = FALSE;
            m_nTitleStyleCount = m_nSubtitleStyleCount = m_nDateStyleCount = 0;
        }
        return hr;
    }

    ProjectFileState before;
    // A second capture is needed because reading has overwritten the first. It serves as the way
    // back if the layout turns out to be unreadable.
    CaptureState(*this, before);
    CommitState(*this, state);
    m_Layout.SetModified(0);
    // Works on the drive letter's low byte, and only when the XML had a PRINTER element, so the
    // present drive is otherwise kept.
    if (state.hasPrinter)
        SelectLightScribeDriveByLetter(state.lsDriveIndex, static_cast<char>(state.lsDriveLetter & 0xFF));
    if (state.hasProfile) {
        // Uses the label kind that CommitState has just stored, so it must come after the commit
        // and before the design and its items are loaded.
        m_ContentManager.SetLabelType(m_nLabelKind);
        m_Layout.SetLabelKind(m_nLabelKind);
    }
    if (state.layoutNode) {
        // The design named in PROFILE first, then the file's items in place of its items.
        m_ContentManager.SelectDesign(-1);
        hr = CLayoutXml().ReadLayout(&xml, state.layoutNode, &m_Layout);
        if (hr < 0) {
            // By now the design's items may have been replaced, so the fields return to their
            // captured values and the layout's items are reset instead of being left half read.
            CommitState(*this, before);
            m_Layout.ResetItems();
            return hr;
        }
        // The loaded items stay; they are not rebuilt from the design later.
        m_Layout.SetModified(1);
    }
    return S_OK;
}
