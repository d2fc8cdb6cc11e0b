// The LAYOUT element of project files: the label layout's items as CAPTION, CONTENT, DECORATION
// and IMAGE elements, written from and read into the layout records.
#pragma once
#include <windows.h>

#include <msxml2.h>

#include "project/LayoutRecords.h"

class CLabelLayout;
class CXmlDocument;

class CLayoutXml {
public:
    CLayoutXml() = default;
    virtual ~CLayoutXml() = default;

    // Writes the layout's items as children of the LAYOUT element and stops at the first element
    // that fails, returning its code. E_FAIL when an argument is null.
    HRESULT WriteLayout(CXmlDocument* document, IXMLDOMElement* layoutElement, CLabelLayout* layout);
    // Replaces the layout's items by those of the LAYOUT element. Not negative on success;
    // elements that cannot be read add nothing and the next one is read.
    HRESULT ReadLayout(CXmlDocument* document, IXMLDOMNode* layoutNode, CLabelLayout* layout);

    // One element from its record, appended to parent.
    static HRESULT WriteCaption(CXmlDocument* document, IXMLDOMNode* parent, const CaptionInfo& caption);
    static HRESULT WriteContent(CXmlDocument* document, IXMLDOMNode* parent, const ContentInfo& content);
    static HRESULT WriteDecoration(CXmlDocument* document, IXMLDOMNode* parent, const DecorationInfo& decoration);
    static HRESULT WriteImage(CXmlDocument* document, IXMLDOMNode* parent, const wchar_t* path, const RECT& box,
                              int zOrder);

    // One element into its record: a failure when a required attribute or child is missing (the
    // record is then not to be used); missing parts read as zeroes and defaults.
    static HRESULT ReadCaption(CXmlDocument* document, IXMLDOMNode* node, CaptionInfo* caption);
    static HRESULT ReadContent(CXmlDocument* document, IXMLDOMNode* node, ContentInfo* content);
    static HRESULT ReadDecoration(CXmlDocument* document, IXMLDOMNode* node, DecorationInfo* decoration);
    // path holds kRecordTextChars characters; a longer path is refused, never cut.
    static HRESULT ReadImage(CXmlDocument* document, IXMLDOMNode* node, wchar_t* path, RECT* box, int* zOrder);
};
