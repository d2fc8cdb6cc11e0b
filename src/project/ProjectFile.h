// The project file (".qyp"): value forms, and the reader and writer between the document's
// state and the XML. CQuilloryDoc::SaveProject and CQuilloryDoc::LoadProject are defined in
// ProjectFile.cpp.
#pragma once
#include <windows.h>

#include <msxml2.h>

#include <cstddef>
#include <vector>

#include "interfaces/TitleHost.h"
#include "project/PaperTemplates.h"
#include "project/QuilloryDoc.h"
#include "project/TrackInfo.h"

class CLabelLayout;
class CXmlDocument;

// Ranges of the values the wizard and the print step can produce, besides the document's copies
// and offsets; a file's value outside them is pulled to the nearest end (a step outside goes to
// the first step, a LightScribe choice outside to 0).
constexpr int kMinProjectStep = 1, kMaxProjectStep = 4;
constexpr int kMaxTargetLabel = kMaxPaperLabels - 1;
constexpr int kMaxLightScribeChoice = 2;
// The oldest year a date text may give.
constexpr int kMinDateYear = 1900, kMaxDateYear = 9999;

// "day/month/year": three decimal numbers separated by "/", each part optionally surrounded by
// blanks. The day must exist in that month of that year (leap years included) and the year lie in
// kMinDateYear..kMaxDateYear. Only wYear, wMonth and wDay are set, and only on success.
BOOL ParseDateText(const wchar_t* text, SYSTEMTIME* date);
BOOL IsValidDate(int day, int month, int year);
// The "SystemTime" form "%02d/%02d/%04d"; date parts that are no valid date (zeroed ones among
// them) give "01/01/1971".
void FormatDateText(const SYSTEMTIME& date, wchar_t* buffer, size_t size);

// A signed number of the project file's forms, kept within 32 bits: the unsigned decimal of a
// 64-bit sign extension and the 32-bit unsigned decimal both read as the signed value, "#" starts
// hexadecimal, and anything beyond the 32-bit range is pulled to its nearest end instead of
// wrapping. Missing or unreadable: 0 and a failure.
HRESULT ReadProjectInt(CXmlDocument& xml, const wchar_t* name, int* value);
// The same, then pulled into min..max.
HRESULT ReadProjectIntInRange(CXmlDocument& xml, const wchar_t* name, int min, int max, int* value);

// The style attributes of one TITLE, SUBTITLE, DATE or CONTENT element, in the file's order.
HRESULT WriteStyleAttributes(IXMLDOMElement* element, int pointSize, const TitleStyleSet& styles);
// Reads the attribute map attached to xml into styles. Attributes the file carries overwrite their
// fields; a missing one gives 0 / FALSE / "", except font height 24, alignment 6 (centred), face
// enabled TRUE, border enabled FALSE and both extra colours 0, each only when itself missing.
// The other fields of styles are left as they were. The result says whether every attribute was
// present and readable.
HRESULT ReadStyleAttributes(CXmlDocument& xml, TitleStyleSet* styles);

// Text fields of 260 characters hold 259 and a terminator.
constexpr int kProjectTextChars = kDocTextChars;

using ProjectStyle = TextStyleRecord;

// Everything the project file carries, between the document and the XML. The reader starts from
// the document's current values, so fields whose element is missing keep them.
struct ProjectFileState {
    int step;
    wchar_t printerName[kProjectTextChars];
    int offsetX;
    int offsetY;
    int lsDriveIndex;  // -1 for none
    int lsDriveLetter; // character code, 0 for none
    int copies;
    int targetLabel;
    BOOL outline;
    BOOL hideTrackList;
    int lsPrintQuality;
    int lsLabelMode;
    int labelKind;
    wchar_t paperName[kProjectTextChars];
    wchar_t designName[kProjectTextChars];
    wchar_t backgroundName[kProjectTextChars];
    int fillMode;
    BOOL stylesStored;
    int titleStyleCount;
    int subtitleStyleCount;
    int dateStyleCount;
    ProjectStyle titleStyles[kMaxStylesPerField];
    ProjectStyle subtitleStyles[kMaxStylesPerField];
    ProjectStyle dateStyles[kMaxStylesPerField];
    ProjectStyle contentStyle;
    wchar_t title[kProjectTextChars];
    wchar_t author[kProjectTextChars];
    wchar_t date[kProjectTextChars];
    SYSTEMTIME dateParts;
    TrackList tracks;

    // What the reader found.
    BOOL hasPrinter;   // a PRINTER element: the LightScribe drive is to be chosen from it
    BOOL hasProfile;   // a PROFILE element: the kind goes to the content manager and the layout
    IXMLDOMNode* layoutNode; // the last LAYOUT element, held until the state is destroyed

    ProjectFileState();
    ProjectFileState(const ProjectFileState&) = delete;
    ProjectFileState& operator=(const ProjectFileState&) = delete;
    ~ProjectFileState();
};

// Builds the whole PROJECT document in xml (a fresh one); layout, when not null, fills LAYOUT.
// The first failing element ends it with that element's code.
HRESULT BuildProjectXml(CXmlDocument& xml, const ProjectFileState& state, CLabelLayout* layout);
// Reads the loaded PROJECT document into state; nothing outside state changes. Fails with
// E_INVALIDARG without a PROJECT element, QY_E_TOO_MANY_STYLES for more than three styles of one
// kind (the counts and the stored flag are then cleared in state), or an attribute map's code.
HRESULT ReadProjectXml(CXmlDocument& xml, ProjectFileState& state);
