// The project file (".qyp"): the whole job as XML, the label layout as its LAYOUT element.
#include "project/QuilloryDoc.h"

#include <algorithm>
#include <cwchar>

#include "framework/Scoped.h"
#include "project/LayoutXml.h"
#include "project/ValueWords.h"
#include "project/XmlDocument.h"

namespace {

constexpr int kMaxProjectTracks = 999;
constexpr int kFaceChars = 32; // 31 characters and the terminator

BOOL IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// One decimal part of a date: digits only, with blanks around.
BOOL ParseDatePart(const wchar_t* begin, const wchar_t* end, int* value)
{
    while (begin < end && iswspace(*begin))
        ++begin;
    while (end > begin && iswspace(end[-1]))
        --end;
    if (begin == end || end - begin > 5)
        return FALSE;
    int number = 0;
    for (const wchar_t* p = begin; p < end; ++p) {
        if (*p < L'0' || *p > L'9')
            return FALSE;
        number = number * 10 + (*p - L'0');
    }
    *value = number;
    return TRUE;
}

BOOL IsValidDate(int day, int month, int year)
{
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

std::wstring SignedText(LONG value)
{
    // The unsigned decimal of the value widened to 64 bits: -5 is 18446744073709551611.
    wchar_t text[32];
    swprintf(text, 32, L"%llu", static_cast<unsigned long long>(static_cast<long long>(value)));
    return text;
}

std::wstring UnsignedText(ULONG value)
{
    wchar_t text[16];
    swprintf(text, 16, L"%lu", value);
    return text;
}

std::wstring ColourText(COLORREF value)
{
    wchar_t text[16];
    swprintf(text, 16, L"#%06x", static_cast<unsigned>(value));
    return text;
}

const wchar_t* BoolText(BOOL value)
{
    return value ? L"TRUE" : L"FALSE";
}

// One element being written: its attributes in order, the first failing write kept.
class CElementWriter {
public:
    CElementWriter(CXmlDocument& document, const wchar_t* name) { m_hr = document.CreateElement(name, m_element.Receive()); }
    void Text(const wchar_t* name, const wchar_t* value)
    {
        if (SUCCEEDED(m_hr))
            m_hr = SetElementAttribute(m_element, name, value);
    }
    void Text(const wchar_t* name, const std::wstring& value) { Text(name, value.c_str()); }
    void Signed(const wchar_t* name, LONG value) { Text(name, SignedText(value)); }
    void Unsigned(const wchar_t* name, ULONG value) { Text(name, UnsignedText(value)); }
    void Bool(const wchar_t* name, BOOL value) { Text(name, BoolText(value)); }
    void Colour(const wchar_t* name, COLORREF value) { Text(name, ColourText(value)); }
    // Appends the element; the element's first failure, or the append's.
    HRESULT AppendTo(IXMLDOMNode* parent)
    {
        if (SUCCEEDED(m_hr))
            m_hr = AppendChildNode(parent, m_element);
        return m_hr;
    }
    IXMLDOMElement* Get() const { return m_element; }
    HRESULT Result() const { return m_hr; }

private:
    CComPtr<IXMLDOMElement> m_element;
    HRESULT m_hr = S_OK;
};

void WriteStyle(CElementWriter& element, const TextStyleRecord& record)
{
    const TitleStyleSet& s = record.styles;
    element.Signed(L"point_size", record.pointSize);
    element.Bool(L"bold", s.font.bold);
    element.Bool(L"italic", s.font.italic);
    element.Bool(L"underline", s.font.underline);
    element.Bool(L"strikeout", s.font.strikeout);
    element.Bool(L"shadow", s.shadow.enabled);
    element.Colour(L"color", s.face.colour);
    wchar_t face[kFaceChars] = {};
    lstrcpynW(face, s.font.face, kFaceChars);
    element.Text(L"face", face);
    element.Signed(L"font_height", static_cast<LONG>(s.font.pointSize)); // truncated toward zero
    element.Unsigned(L"alignment", static_cast<ULONG>(s.paragraph.horizontalAlign));
    element.Bool(L"face_enabled", s.face.enabled);
    element.Bool(L"border_enabled", s.border.enabled);
    element.Colour(L"shadow_color", s.shadow.colour);
    element.Colour(L"border_color", s.border.colour);
}

// Each attribute that is missing or unreadable takes its own default; the ones present keep
// their values.
HRESULT ReadStyle(CXmlDocument& xml, TextStyleRecord* record)
{
    TitleStyleSet& s = record->styles;
    int number = 0;
    xml.GetAttributeInt(L"point_size", &number); // carried, never used
    BOOL flag = FALSE;
    s.font.bold = SUCCEEDED(xml.GetAttributeBool(L"bold", &flag)) && flag;
    s.font.italic = SUCCEEDED(xml.GetAttributeBool(L"italic", &flag)) && flag;
    s.font.underline = SUCCEEDED(xml.GetAttributeBool(L"underline", &flag)) && flag;
    s.font.strikeout = SUCCEEDED(xml.GetAttributeBool(L"strikeout", &flag)) && flag;
    s.shadow.enabled = SUCCEEDED(xml.GetAttributeBool(L"shadow", &flag)) && flag;
    UINT colour = 0;
    s.face.colour = SUCCEEDED(xml.GetAttributeUInt(L"color", &colour)) ? colour : 0;
    wchar_t face[kFaceChars] = {};
    xml.GetAttribute(L"face", face, kFaceChars);
    wmemcpy(s.font.face, face, kFaceChars);
    s.font.pointSize = SUCCEEDED(xml.GetAttributeInt(L"font_height", &number)) ? static_cast<float>(number) : 24.0f;
    UINT alignment = 0;
    s.paragraph.horizontalAlign = SUCCEEDED(xml.GetAttributeUInt(L"alignment", &alignment)) ? static_cast<int>(alignment) : 6;
    s.face.enabled = SUCCEEDED(xml.GetAttributeBool(L"face_enabled", &flag)) ? flag : TRUE;
    s.border.enabled = SUCCEEDED(xml.GetAttributeBool(L"border_enabled", &flag)) ? flag : FALSE;
    s.shadow.colour = SUCCEEDED(xml.GetAttributeUInt(L"shadow_color", &colour)) ? colour : 0;
    s.border.colour = SUCCEEDED(xml.GetAttributeUInt(L"border_color", &colour)) ? colour : 0;
    return S_OK;
}

BOOL IsElementNode(IXMLDOMNode* node)
{
    DOMNodeType type = NODE_INVALID;
    return node && SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT;
}

// Children of a node in document order.
template <class Visit> HRESULT ForEachChild(IXMLDOMNode* parent, Visit visit)
{
    CComPtr<IXMLDOMNode> child;
    child.Attach(GetFirstChildNode(parent));
    while (child) {
        const HRESULT hr = visit(child.Get());
        if (hr != S_OK)
            return hr;
        CComPtr<IXMLDOMNode> next;
        next.Attach(GetNextSiblingNode(child));
        child = std::move(next);
    }
    return S_OK;
}

// Everything a project file sets in the document apart from the layout's items: read here
// first and given to the document only when the whole file has been read.
struct ProjectState {
    int step;
    wchar_t printerName[kDocTextChars];
    int offsetX, offsetY, copies, targetLabel;
    BOOL outline, hideTrackList;
    int lsPrintQuality, lsLabelMode;
    BOOL hasDrive;
    int driveIndex, driveLetter;
    int labelKind;
    BOOL hasProfile;
    wchar_t paperName[kDocTextChars], designName[kDocTextChars], backgroundName[kDocTextChars];
    int fillMode;
    BOOL stylesStored;
    int titleCount, subtitleCount, dateCount;
    TextStyleRecord titleStyles[kMaxStylesPerField], subtitleStyles[kMaxStylesPerField], dateStyles[kMaxStylesPerField];
    TextStyleRecord contentStyle;
    wchar_t title[kDocTextChars], author[kDocTextChars], date[kDocTextChars];
    SYSTEMTIME dateParts;
    TrackList tracks;
};

void CaptureState(const CQuilloryDoc& doc, ProjectState& s)
{
    s.step = doc.m_nStep;
    wmemcpy(s.printerName, doc.m_szPrinterName, kDocTextChars);
    s.offsetX = doc.m_nOffsetX;
    s.offsetY = doc.m_nOffsetY;
    s.copies = doc.m_nCopies;
    s.targetLabel = doc.m_nTargetLabel;
    s.outline = doc.m_bOutline;
    s.hideTrackList = doc.m_bHideTrackList;
    s.lsPrintQuality = doc.m_nLsPrintQuality;
    s.lsLabelMode = doc.m_nLsLabelMode;
    s.hasDrive = FALSE;
    s.driveIndex = s.driveLetter = 0;
    s.labelKind = doc.m_nLabelKind;
    s.hasProfile = FALSE;
    wmemcpy(s.paperName, doc.m_szPaperName, kDocTextChars);
    wmemcpy(s.designName, doc.m_szDesignName, kDocTextChars);
    wmemcpy(s.backgroundName, doc.m_szBackgroundName, kDocTextChars);
    s.fillMode = doc.m_nFillMode;
    s.stylesStored = doc.m_bStylesStored;
    s.titleCount = doc.m_nTitleStyleCount;
    s.subtitleCount = doc.m_nSubtitleStyleCount;
    s.dateCount = doc.m_nDateStyleCount;
    std::copy(doc.m_TitleStyles, doc.m_TitleStyles + kMaxStylesPerField, s.titleStyles);
    std::copy(doc.m_SubtitleStyles, doc.m_SubtitleStyles + kMaxStylesPerField, s.subtitleStyles);
    std::copy(doc.m_DateStyles, doc.m_DateStyles + kMaxStylesPerField, s.dateStyles);
    s.contentStyle = doc.m_ContentStyle;
    wmemcpy(s.title, doc.m_szTitle, kDocTextChars);
    wmemcpy(s.author, doc.m_szAuthor, kDocTextChars);
    wmemcpy(s.date, doc.m_szDate, kDocTextChars);
    s.dateParts = doc.m_DateParts;
    s.tracks = doc.m_Tracks;
}

void CommitState(CQuilloryDoc& doc, const ProjectState& s)
{
    doc.m_nStep = s.step;
    wmemcpy(doc.m_szPrinterName, s.printerName, kDocTextChars);
    doc.m_nOffsetX = s.offsetX;
    doc.m_nOffsetY = s.offsetY;
    doc.m_nCopies = s.copies;
    doc.m_nTargetLabel = s.targetLabel;
    doc.m_bOutline = s.outline;
    doc.m_bHideTrackList = s.hideTrackList;
    doc.m_nLsPrintQuality = s.lsPrintQuality;
    doc.m_nLsLabelMode = s.lsLabelMode;
    doc.m_nLabelKind = s.labelKind;
    wmemcpy(doc.m_szPaperName, s.paperName, kDocTextChars);
    wmemcpy(doc.m_szDesignName, s.designName, kDocTextChars);
    wmemcpy(doc.m_szBackgroundName, s.backgroundName, kDocTextChars);
    doc.m_nFillMode = s.fillMode;
    doc.m_bStylesStored = s.stylesStored;
    doc.m_nTitleStyleCount = s.titleCount;
    doc.m_nSubtitleStyleCount = s.subtitleCount;
    doc.m_nDateStyleCount = s.dateCount;
    std::copy(s.titleStyles, s.titleStyles + kMaxStylesPerField, doc.m_TitleStyles);
    std::copy(s.subtitleStyles, s.subtitleStyles + kMaxStylesPerField, doc.m_SubtitleStyles);
    std::copy(s.dateStyles, s.dateStyles + kMaxStylesPerField, doc.m_DateStyles);
    doc.m_ContentStyle = s.contentStyle;
    wmemcpy(doc.m_szTitle, s.title, kDocTextChars);
    wmemcpy(doc.m_szAuthor, s.author, kDocTextChars);
    wmemcpy(doc.m_szDate, s.date, kDocTextChars);
    doc.m_DateParts = s.dateParts;
    doc.m_Tracks = s.tracks;
}

HRESULT ReadPrinter(CXmlDocument& xml, ProjectState& s)
{
    xml.GetAttribute(L"default", s.printerName, kDocTextChars);
    int number = 0;
    xml.GetAttributeInt(L"x_offset", &number);
    s.offsetX = Clamp(number, kMinOffsetX, kMaxOffsetX);
    xml.GetAttributeInt(L"y_offset", &number);
    s.offsetY = Clamp(number, kMinOffsetY, kMaxOffsetY);
    xml.GetAttributeInt(L"copy", &number);
    s.copies = Clamp(number, kMinCopies, kMaxCopies);
    xml.GetAttributeInt(L"target_label", &number);
    s.targetLabel = Clamp(number, 0, kMaxPaperLabels - 1);
    xml.GetAttributeInt(L"outline", &number);
    s.outline = number != 0;
    xml.GetAttributeInt(L"hidetrack", &number);
    s.hideTrackList = number != 0;
    UINT value = 0;
    xml.GetAttributeUInt(L"lightscribe_print_quality", &value);
    s.lsPrintQuality = static_cast<int>(value);
    xml.GetAttributeUInt(L"lightscribe_label_mode", &value);
    s.lsLabelMode = static_cast<int>(value);
    xml.GetAttributeInt(L"lightscribe_drive_index", &s.driveIndex);
    xml.GetAttributeInt(L"lightscribe_drive_path", &s.driveLetter);
    s.hasDrive = TRUE;
    return S_OK;
}

// A name or path that does not fit is refused: a cut one would name another file.
HRESULT ReadName(CXmlDocument& xml, const wchar_t* name, wchar_t* buffer)
{
    const HRESULT hr = xml.GetAttributePath(name, buffer, kDocTextChars);
    if (hr == HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER))
        return hr;
    if (FAILED(hr))
        buffer[0] = L'\0';
    return S_OK;
}

HRESULT ReadProfile(CXmlDocument& xml, ProjectState& s)
{
    wchar_t word[kDocTextChars] = {};
    if (SUCCEEDED(xml.GetAttribute(L"printout", word)))
        s.labelKind = LookupEnumValue(g_labelKindNames, word, kDiscLabel);
    HRESULT hr = ReadName(xml, L"paper", s.paperName);
    if (SUCCEEDED(hr))
        hr = ReadName(xml, L"layout", s.designName);
    if (SUCCEEDED(hr))
        hr = ReadName(xml, L"background", s.backgroundName);
    if (FAILED(hr))
        return hr;
    if (SUCCEEDED(xml.GetAttribute(L"stretch", word)))
        s.fillMode = LookupEnumValue(g_fillModeNames, word, kFillStretch);
    s.hasProfile = TRUE;
    return S_OK;
}

HRESULT ReadFont(CXmlDocument& xml, IXMLDOMNode* font, ProjectState& s)
{
    s.titleCount = s.subtitleCount = s.dateCount = 0;
    return ForEachChild(font, [&](IXMLDOMNode* child) -> HRESULT {
        std::wstring name;
        if (!IsElementNode(child) || FAILED(GetNodeName(child, name)))
            return S_OK;
        s.stylesStored = TRUE;
        TextStyleRecord* record = nullptr;
        int* count = nullptr;
        if (name == L"TITLE") {
            count = &s.titleCount;
            record = s.titleStyles;
        } else if (name == L"SUBTITLE") {
            count = &s.subtitleCount;
            record = s.subtitleStyles;
        } else if (name == L"DATE") {
            count = &s.dateCount;
            record = s.dateStyles;
        } else if (name == L"CONTENT") {
            record = &s.contentStyle;
        } else {
            return S_OK;
        }
        if (count) {
            if (*count >= kMaxStylesPerField)
                return QY_E_TOO_MANY_STYLES;
            record += (*count)++;
        }
        const HRESULT hr = xml.AttachAttributes(child);
        if (FAILED(hr))
            return hr;
        return ReadStyle(xml, record);
    });
}

HRESULT ReadInformation(CXmlDocument& xml, IXMLDOMNode* information, ProjectState& s)
{
    xml.GetAttribute(L"title", s.title, kDocTextChars);
    xml.GetAttribute(L"author", s.author, kDocTextChars);
    xml.GetAttribute(L"date", s.date, kDocTextChars);
    wchar_t text[kDocTextChars] = {};
    if (SUCCEEDED(xml.GetAttribute(L"SystemTime", text)) && text[0]) {
        SYSTEMTIME parts = {};
        s.dateParts = ParseDateText(text, &parts) ? parts : SYSTEMTIME{};
    }
    s.tracks.clear();
    return ForEachChild(information, [&](IXMLDOMNode* child) -> HRESULT {
        // An album never has more; further elements are ignored.
        if (!IsElementNode(child) || s.tracks.size() >= static_cast<size_t>(kMaxProjectTracks))
            return S_OK;
        const HRESULT hr = xml.AttachAttributes(child);
        if (FAILED(hr))
            return hr;
        TrackInfo track = {};
        xml.GetAttribute(L"name", track.title, kTrackTextChars);
        xml.GetAttribute(L"artist", track.artist, kTrackTextChars);
        xml.GetAttribute(L"length", track.length, kTrackTextChars);
        s.tracks.push_back(track);
        return S_OK;
    });
}

} // namespace

BOOL ParseDateText(const wchar_t* text, SYSTEMTIME* date)
{
    if (!text || !date)
        return FALSE;
    // Day, month and year: the texts before the first, between the first and second, and after
    // the second "/" (up to a third one).
    const wchar_t* begin[3] = {text, nullptr, nullptr};
    const wchar_t* end[3] = {nullptr, nullptr, nullptr};
    int part = 0;
    const wchar_t* p = text;
    for (; *p; ++p) {
        if (*p != L'/')
            continue;
        end[part] = p;
        if (++part == 3)
            break;
        begin[part] = p + 1;
    }
    if (part < 2)
        return FALSE;
    if (part == 2)
        end[2] = p;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!ParseDatePart(begin[i], end[i], &values[i]))
            return FALSE;
    }
    if (!IsValidDate(values[0], values[1], values[2]))
        return FALSE;
    *date = SYSTEMTIME{};
    date->wDay = static_cast<WORD>(values[0]);
    date->wMonth = static_cast<WORD>(values[1]);
    date->wYear = static_cast<WORD>(values[2]);
    return TRUE;
}

HRESULT CQuilloryDoc::SaveProject(const wchar_t* path)
{
    if (!path)
        return E_INVALIDARG;
    CXmlDocument xml;
    CElementWriter project(xml, L"PROJECT");
    project.Text(L"version", L"1.0.00");
    HRESULT hr = project.Result();
    if (SUCCEEDED(hr))
        hr = xml.AppendChild(project.Get());
    if (FAILED(hr))
        return hr;
    IXMLDOMNode* root = project.Get();

    CElementWriter application(xml, L"APPLICATION");
    application.Signed(L"step", m_nStep);
    if (FAILED(hr = application.AppendTo(root)))
        return hr;

    char letter = 0;
    const int driveIndex = m_LightScribe.GetCurrentDrive(&letter);
    CElementWriter printer(xml, L"PRINTER");
    printer.Text(L"default", m_szPrinterName);
    printer.Signed(L"x_offset", m_nOffsetX);
    printer.Signed(L"lightscribe_drive_index", driveIndex);
    printer.Signed(L"lightscribe_drive_path", driveIndex < 0 ? 0 : static_cast<BYTE>(letter));
    printer.Signed(L"y_offset", m_nOffsetY);
    printer.Signed(L"copy", m_nCopies);
    printer.Signed(L"target_label", m_nTargetLabel);
    printer.Signed(L"outline", m_bOutline ? 1 : 0);
    printer.Signed(L"hidetrack", m_bHideTrackList ? 1 : 0);
    printer.Unsigned(L"lightscribe_print_quality", static_cast<ULONG>(m_nLsPrintQuality));
    printer.Unsigned(L"lightscribe_label_mode", static_cast<ULONG>(m_nLsLabelMode));
    if (FAILED(hr = printer.AppendTo(root)))
        return hr;

    CElementWriter profile(xml, L"PROFILE");
    profile.Text(L"printout", LookupEnumName(g_labelKindNames, m_nLabelKind));
    profile.Text(L"paper", m_szPaperName);
    profile.Text(L"layout", m_szDesignName);
    profile.Text(L"background", m_szBackgroundName);
    profile.Text(L"stretch", LookupEnumName(g_fillModeNames, m_nFillMode));
    if (FAILED(hr = profile.AppendTo(root)))
        return hr;

    CElementWriter font(xml, L"FONT");
    if (FAILED(hr = font.AppendTo(root)))
        return hr;
    const int titles = Clamp(m_nTitleStyleCount, 0, kMaxStylesPerField);
    const int subtitles = Clamp(m_nSubtitleStyleCount, 0, kMaxStylesPerField);
    const int dates = Clamp(m_nDateStyleCount, 0, kMaxStylesPerField);
    for (int i = 0; i < titles + subtitles + dates + 1; ++i) {
        const wchar_t* name = L"CONTENT";
        const TextStyleRecord* record = &m_ContentStyle;
        if (i < titles) {
            name = L"TITLE";
            record = &m_TitleStyles[i];
        } else if (i < titles + subtitles) {
            name = L"SUBTITLE";
            record = &m_SubtitleStyles[i - titles];
        } else if (i < titles + subtitles + dates) {
            name = L"DATE";
            record = &m_DateStyles[i - titles - subtitles];
        }
        CElementWriter style(xml, name);
        WriteStyle(style, *record);
        if (FAILED(hr = style.AppendTo(font.Get())))
            return hr;
    }

    CElementWriter information(xml, L"INFORMATION");
    information.Text(L"title", m_szTitle);
    information.Text(L"author", m_szAuthor);
    information.Text(L"date", m_szDate);
    wchar_t systemTime[32] = L"01/01/1971"; // what parts that form no date are written as
    if (IsValidDate(m_DateParts.wDay, m_DateParts.wMonth, m_DateParts.wYear))
        swprintf(systemTime, 32, L"%02u/%02u/%04u", m_DateParts.wDay, m_DateParts.wMonth, m_DateParts.wYear);
    information.Text(L"SystemTime", systemTime);
    if (FAILED(hr = information.AppendTo(root)))
        return hr;
    for (const TrackInfo& track : m_Tracks) {
        CElementWriter element(xml, L"TRACK");
        element.Text(L"name", track.title);
        element.Text(L"artist", track.artist);
        element.Text(L"length", track.length);
        if (FAILED(hr = element.AppendTo(information.Get())))
            return hr;
    }

    CElementWriter layout(xml, L"LAYOUT");
    layout.Text(L"version", L"1.0");
    if (FAILED(hr = layout.Result()))
        return hr;
    if (FAILED(hr = CLayoutXml().WriteLayout(&xml, layout.Get(), &m_Layout)))
        return hr;
    if (FAILED(hr = layout.AppendTo(root)))
        return hr;

    return xml.Save(path);
}

HRESULT CQuilloryDoc::LoadProject(const wchar_t* path)
{
    if (!path)
        return E_INVALIDARG;
    CXmlDocument xml;
    HRESULT hr = xml.Load(path);
    if (hr != S_OK)
        return hr;
    CComPtr<IXMLDOMNode> project;
    project.Attach(xml.SelectNode(L"PROJECT"));
    if (!project)
        return E_INVALIDARG;

    ProjectState before;
    CaptureState(*this, before);
    ProjectState state = before;
    CComPtr<IXMLDOMNode> layoutNode;
    hr = ForEachChild(project, [&](IXMLDOMNode* child) -> HRESULT {
        std::wstring name;
        if (!IsElementNode(child) || FAILED(GetNodeName(child, name)))
            return S_OK;
        const bool known = name == L"APPLICATION" || name == L"PRINTER" || name == L"PROFILE" || name == L"FONT" ||
                           name == L"INFORMATION" || name == L"LAYOUT";
        if (!known)
            return S_OK;
        HRESULT step = xml.AttachAttributes(child);
        if (FAILED(step))
            return step;
        if (name == L"APPLICATION") {
            int value = 0;
            xml.GetAttributeInt(L"step", &value);
            state.step = value >= 1 && value <= 4 ? value : 1;
        } else if (name == L"PRINTER") {
            step = ReadPrinter(xml, state);
        } else if (name == L"PROFILE") {
            step = ReadProfile(xml, state);
        } else if (name == L"FONT") {
            step = ReadFont(xml, child, state);
        } else if (name == L"INFORMATION") {
            step = ReadInformation(xml, child, state);
        } else {
            // Read once the rest is in place: it applies the design named in PROFILE first.
            layoutNode = CComPtr<IXMLDOMNode>(child);
        }
        return FAILED(step) ? step : S_OK;
    });
    xml.ReleaseAttributes();
    if (hr != S_OK)
        return hr; // nothing of the file has reached the document

    CommitState(*this, state);
    m_Layout.SetModified(0);
    if (state.hasDrive)
        m_LightScribe.SelectDriveByLetter(state.driveIndex, static_cast<char>(state.driveLetter & 0xFF));
    if (state.hasProfile) {
        m_ContentManager.SetLabelType(m_nLabelKind);
        m_Layout.SetLabelKind(m_nLabelKind);
    }
    if (layoutNode) {
        m_ContentManager.SelectDesign(-1);
        hr = CLayoutXml().ReadLayout(&xml, layoutNode, &m_Layout);
        if (FAILED(hr)) {
            CommitState(*this, before);
            m_Layout.ResetItems();
            return hr;
        }
        // The loaded items stay; they are not rebuilt from the design later.
        m_Layout.SetModified(1);
    }
    return S_OK;
}
