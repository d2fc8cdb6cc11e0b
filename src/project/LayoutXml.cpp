/*
 * Turns a label layout into the child elements of a LAYOUT node and back. When saving, the
 * layout's items are visited in position order, copied into plain records, and each record is
 * written as one element with nested BOUNDBOX, FONT, TEXT, MARGIN, BOUNDARY or FIELD children.
 * Loading runs the other way: elements fill records, and the records are handed to the layout as
 * new items. Writers share a helper that stops at its first error, while readers share one that
 * notes the first error but goes on reading. Saving is therefore strict, whereas loading drops an
 * unreadable element and continues. The document holds the attached attributes, so one element's
 * set is released before its children are read.
 */
#include "project/LayoutXml.h"

#include "base/ValueWords.h"
#include "base/XmlDocument.h"
#include "engine/LabelLayout.h"
#include "engine/PictureFailureReport.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <string>

// Value forms inside LAYOUT: numbers as 32-bit unsigned decimals, colours "0x%06x", booleans
// "true"/"false", enumeration values as their words ("" for a value without one).

namespace {

// Builds one element: attributes in order, then appended to its parent, then its children.
class ElementWriter {
public:
    // A null document or a failed creation leaves a failure in m_result, which turns each later
    // attribute, append and child call into a no-op. Callers can therefore chain calls and look at
    // the result once, at the end.
    ElementWriter(CXmlDocument* document, const wchar_t* name)
    {
        m_result = document ? document->CreateElement(name, &m_element) : E_FAIL;
    }
    // The writer owns one COM reference; a copy would release it twice.
    ElementWriter(const ElementWriter&) = delete;
    ElementWriter& operator=(const ElementWriter&) = delete;
    ~ElementWriter()
    {
        // Drops only the writer's own reference. An element that was appended lives on in the
        // tree, and one that never got that far is freed here.
        if (m_element)
            m_element->Release();
    }

    void Text(const wchar_t* name, const wchar_t* value)
    {
        // Only the first failure is kept, since nothing runs after it that could overwrite it.
        if (SUCCEEDED(m_result))
            m_result = SetElementAttribute(m_element, name, value);
    }
    // A fixed field that may lack its terminator.
    void Text(const wchar_t* name, const wchar_t* value, size_t capacity)
    {
        // The search stops at capacity, so a completely filled field is copied whole without
        // reading past its end, and the temporary string supplies the terminator.
        Text(name, std::wstring(value, wcsnlen(value, capacity)).c_str());
    }
    void Number(const wchar_t* name, int value)
    {
        // Negative values are written as their unsigned 32-bit pattern: -1 becomes "4294967295".
        // That is the longest case, ten digits and a terminator, so 16 characters are enough.
        wchar_t text[16];
        swprintf(text, 16, L"%lu", static_cast<unsigned long>(static_cast<unsigned>(value)));
        Text(name, text);
    }
    void Colour(const wchar_t* name, DWORD value)
    {
        wchar_t text[16];
        // Six digits is a minimum, not a limit: 0x1234 gives "0x001234", while a value with its
        // top byte in use, such as 0xFF112233, keeps all eight digits.
        swprintf(text, 16, L"0x%06lx", static_cast<unsigned long>(value));
        Text(name, text);
    }
    void Bool(const wchar_t* name, BOOL value) { Text(name, value ? L"true" : L"false"); }
    void Word(const wchar_t* name, const EnumNameEntry* table, int value) { Text(name, LayoutValueToWord(table, value)); }

    HRESULT AppendTo(IXMLDOMNode* parent)
    {
        if (SUCCEEDED(m_result))
            m_result = AppendChildNode(parent, m_element);
        return m_result;
    }
    // Runs a child writer while nothing has failed.
    template <class F>
    void Child(F write)
    {
        // The child writer receives this element as its parent and its result becomes this
        // writer's result, so a failure deep in the tree reaches the outermost caller.
        if (SUCCEEDED(m_result))
            m_result = write(static_cast<IXMLDOMNode*>(m_element));
    }
    HRESULT Result() const { return m_result; }

private:
    IXMLDOMElement* m_element = nullptr;
    HRESULT m_result = E_FAIL;
};

// Drops the fraction towards zero: 24.9 gives 24 and -24.9 gives -24. Converting a float outside
// the int range is undefined in C++, so such heights become 0.
int TruncatedHeight(float height)
{
    // The test is written as a negation so that NaN, which fails both comparisons, also ends up at
    // 0. INT_MAX rounds up to 2147483648 as a float, hence the strict "less than".
    if (!(height > static_cast<float>(INT_MIN) && height < static_cast<float>(INT_MAX)))
        return 0;
    return static_cast<int>(std::trunc(height));
}

// With alignment false, both alignment attributes are still written but left empty; images use
// this because their record has no alignment.
HRESULT WriteBoundBox(CXmlDocument* document, IXMLDOMNode* parent, const BoundBoxInfo& box, bool alignment = true)
{
    ElementWriter e(document, L"BOUNDBOX");
    e.Number(L"left", box.left);
    e.Number(L"top", box.top);
    e.Number(L"width", box.width);
    e.Number(L"height", box.height);
    e.Number(L"z_order", box.zOrder);
    e.Text(L"align", alignment ? LayoutValueToWord(g_horzAlignNames, box.align) : L"");
    e.Text(L"valign", alignment ? LayoutValueToWord(g_vertAlignNames, box.valign) : L"");
    return e.AppendTo(parent);
}

HRESULT WriteField(CXmlDocument* document, IXMLDOMNode* parent, const FieldInfo& field)
{
    ElementWriter e(document, L"FIELD");
    e.Word(L"type", g_fieldTypeNames, field.type);
    e.Number(L"width", field.width);
    e.Number(L"right_spacing", field.rightSpacing);
    e.Bool(L"fixed_width", field.fixedWidth);
    return e.AppendTo(parent);
}

HRESULT WriteFont(CXmlDocument* document, IXMLDOMNode* parent, const FontInfo& font)
{
    const TitleStyleSet& s = font.styles;
    ElementWriter e(document, L"FONT");
    // Two sizes are stored: the record's own pointSize goes to "point_size", and the style set's
    // floating-point pointSize goes to "font_height" without its fraction. Neither is derived from
    // the other, here or in ReadFont.
    e.Number(L"point_size", font.pointSize);
    e.Bool(L"bold", s.font.bold);
    e.Bool(L"italic", s.font.italic);
    e.Bool(L"underline", s.font.underline);
    e.Bool(L"strikeout", s.font.strikeout);
    e.Bool(L"shadow", s.shadow.enabled);
    e.Text(L"face", s.font.face, kRecordFaceChars);
    e.Colour(L"color", s.face.colour);
    e.Number(L"font_height", TruncatedHeight(s.font.pointSize));
    // Written as the raw number, not as a word like the alignment of a BOUNDBOX; ReadFont expects
    // a number too.
    e.Number(L"alignment", s.paragraph.horizontalAlign);
    e.Bool(L"face_enabled", s.face.enabled);
    e.Bool(L"border_enabled", s.border.enabled);
    e.Colour(L"shadow_color", s.shadow.colour);
    e.Colour(L"border_color", s.border.colour);
    return e.AppendTo(parent);
}

HRESULT WriteText(CXmlDocument* document, IXMLDOMNode* parent, const TextInfo& text)
{
    ElementWriter e(document, L"TEXT");
    e.Number(L"angle", text.angle);
    e.Text(L"default", text.text, kRecordTextChars);
    e.Word(L"curving", g_curvingModeNames, text.curving);
    return e.AppendTo(parent);
}

HRESULT WriteMargin(CXmlDocument* document, IXMLDOMNode* parent, const MarginInfo& margin)
{
    ElementWriter e(document, L"MARGIN");
    e.Number(L"left", margin.left);
    e.Number(L"top", margin.top);
    e.Number(L"right", margin.right);
    e.Number(L"bottom", margin.bottom);
    e.Number(L"line_spacing", margin.lineSpacing);
    return e.AppendTo(parent);
}

HRESULT WriteBoundary(CXmlDocument* document, IXMLDOMNode* parent, const BoundaryInfo& boundary)
{
    ElementWriter e(document, L"BOUNDARY");
    e.Word(L"hole", g_edgeModeNames, boundary.hole);
    e.Word(L"edge", g_edgeModeNames, boundary.edge);
    return e.AppendTo(parent);
}

// Reads the attributes of one element; a missing number reads as 0, a missing word or text as
// empty, and the first failure is kept.
class AttributeReader {
public:
    // Attaches the node's attributes to the document for the lifetime of this object. Readers on
    // one document must not overlap, so a caller ends its reader's scope before it reads child
    // elements.
    AttributeReader(CXmlDocument* document, IXMLDOMNode* node) : m_document(document)
    {
        m_attached = document && node ? document->AttachAttributes(node) : E_FAIL;
        m_result = m_attached;
    }
    AttributeReader(const AttributeReader&) = delete;
    AttributeReader& operator=(const AttributeReader&) = delete;
    ~AttributeReader()
    {
        // Tests m_attached and not m_result, because a missing attribute may have failed the
        // latter while the attributes still need releasing.
        if (SUCCEEDED(m_attached))
            m_document->ReleaseAttributes();
    }

    bool Attached() const { return SUCCEEDED(m_attached); }
    // Tests for presence without recording a failure, so asking for an absent attribute doesn't
    // change Result().
    bool Has(const wchar_t* name)
    {
        std::wstring text;
        return Attached() && SUCCEEDED(m_document->GetAttributeText(name, text));
    }
    // A decimal of up to 64 bits kept within 32 bits; beyond the range it is pulled to the
    // nearest end rather than wrapped.
    bool Number(const wchar_t* name, int* value)
    {
        *value = 0;
        LONGLONG number = 0;
        // Without attached attributes the read counts as failed, and the output keeps the 0 it was
        // given first. Callers can thus read every field without checking each one.
        if (!Note(Attached() ? m_document->GetAttributeInt64(name, &number) : E_FAIL))
            return false;
        *value = Int32FromFileNumber(number);
        return true;
    }
    bool Colour(const wchar_t* name, DWORD* value)
    {
        *value = 0;
        std::wstring text;
        if (!Note(Attached() ? m_document->GetAttributeText(name, text) : E_FAIL))
            return false;
        ULONG number = 0;
        // Text that is present but isn't a valid 32-bit hexadecimal number is a failure of its
        // own, and the output stays 0.
        if (!Note(ParseHex32(text.c_str(), &number) ? S_OK : QY_E_XML_NUMBER_RANGE))
            return false;
        *value = number;
        return true;
    }
    bool Bool(const wchar_t* name, BOOL* value)
    {
        *value = FALSE;
        return Note(Attached() ? m_document->GetAttributeBool(name, value) : E_FAIL);
    }
    bool Word(const wchar_t* name, const EnumNameEntry* table, int* value)
    {
        *value = 0;
        std::wstring text;
        if (!Note(Attached() ? m_document->GetAttributeText(name, text) : E_FAIL))
            return false;
        *value = LayoutWordToValue(table, text.c_str());
        return true;
    }
    // Cut to size - 1 characters.
    bool Text(const wchar_t* name, wchar_t* buffer, size_t size)
    {
        // Terminated before the read so that the buffer is a valid empty string even when nothing
        // could be attached; size must be at least 1.
        buffer[0] = L'\0';
        return Note(Attached() ? m_document->GetAttribute(name, buffer, size) : E_FAIL);
    }
    HRESULT Result() const { return m_result; }

private:
    // Returns the outcome of this one read, while m_result remembers the first failure of the
    // whole element. If "left" is missing and "top" is present, the second call returns true and
    // Result() still reports the first.
    bool Note(HRESULT hr)
    {
        if (FAILED(hr) && SUCCEEDED(m_result))
            m_result = hr;
        return SUCCEEDED(hr);
    }

    CXmlDocument* m_document;
    HRESULT m_attached;
    HRESULT m_result;
};

HRESULT ReadBoundBox(CXmlDocument* document, IXMLDOMNode* node, BoundBoxInfo* box)
{
    AttributeReader r(document, node);
    r.Number(L"left", &box->left);
    r.Number(L"top", &box->top);
    r.Number(L"width", &box->width);
    r.Number(L"height", &box->height);
    r.Number(L"z_order", &box->zOrder);
    r.Word(L"align", g_horzAlignNames, &box->align);
    r.Word(L"valign", g_vertAlignNames, &box->valign);
    return r.Result();
}

HRESULT ReadField(CXmlDocument* document, IXMLDOMNode* node, FieldInfo* field)
{
    AttributeReader r(document, node);
    r.Word(L"type", g_fieldTypeNames, &field->type);
    r.Number(L"width", &field->width);
    r.Number(L"right_spacing", &field->rightSpacing);
    r.Bool(L"fixed_width", &field->fixedWidth);
    return r.Result();
}

HRESULT ReadFont(CXmlDocument* document, IXMLDOMNode* node, FontInfo* font)
{
    TitleStyleSet& s = font->styles;
    AttributeReader r(document, node);
    r.Number(L"point_size", &font->pointSize);
    r.Bool(L"bold", &s.font.bold);
    r.Bool(L"italic", &s.font.italic);
    r.Bool(L"underline", &s.font.underline);
    r.Bool(L"strikeout", &s.font.strikeout);
    r.Bool(L"shadow", &s.shadow.enabled);
    r.Text(L"face", s.font.face, kRecordFaceChars);
    r.Colour(L"color", &s.face.colour);
    // Each style value takes its default only when it is itself missing.
    int height = 0;
    // The default hangs on the return value, not on the number: a missing font_height gives 24,
    // but a stored "0" is kept as 0.
    s.font.pointSize = r.Number(L"font_height", &height) ? static_cast<float>(height) : 24.0f;
    if (!r.Number(L"alignment", &s.paragraph.horizontalAlign))
        s.paragraph.horizontalAlign = kHostAlignCentre;
    if (!r.Bool(L"face_enabled", &s.face.enabled))
        s.face.enabled = TRUE;
    if (!r.Bool(L"border_enabled", &s.border.enabled))
        s.border.enabled = FALSE;
    if (!r.Colour(L"shadow_color", &s.shadow.colour))
        s.shadow.colour = 0;
    if (!r.Colour(L"border_color", &s.border.colour))
        s.border.colour = 0;
    // Still reports the missing attribute even where a default was filled in. ReadCaption and
    // ReadContent ignore this result, so a font with gaps is used with its defaults.
    return r.Result();
}

HRESULT ReadText(CXmlDocument* document, IXMLDOMNode* node, TextInfo* text)
{
    AttributeReader r(document, node);
    r.Number(L"angle", &text->angle);
    r.Text(L"default", text->text, kRecordTextChars);
    r.Word(L"curving", g_curvingModeNames, &text->curving);
    return r.Result();
}

HRESULT ReadMargin(CXmlDocument* document, IXMLDOMNode* node, MarginInfo* margin)
{
    AttributeReader r(document, node);
    r.Number(L"left", &margin->left);
    r.Number(L"top", &margin->top);
    r.Number(L"right", &margin->right);
    r.Number(L"bottom", &margin->bottom);
    r.Number(L"line_spacing", &margin->lineSpacing);
    return r.Result();
}

HRESULT ReadBoundary(CXmlDocument* document, IXMLDOMNode* node, BoundaryInfo* boundary)
{
    AttributeReader r(document, node);
    r.Word(L"hole", g_edgeModeNames, &boundary->hole);
    r.Word(L"edge", g_edgeModeNames, &boundary->edge);
    return r.Result();
}

// Calls visit(child, name) for each child element in document order.
template <class F>
void ForEachChild(IXMLDOMNode* node, F visit)
{
    // The loop owns one reference at a time and releases it itself, so visit must neither release
    // the child nor keep the pointer without adding a reference.
    IXMLDOMNode* child = GetFirstChildNode(node);
    while (child) {
        std::wstring name;
        if (SUCCEEDED(GetNodeName(child, name)))
            visit(child, name);
        // The sibling has to be fetched while the current child is still held; after the release
        // the pointer may no longer be used.
        IXMLDOMNode* next = GetNextSiblingNode(child);
        child->Release();
        child = next;
    }
}

int ClampedEnd(int start, int extent)
{
    // Adds in 64 bits, where two ints cannot overflow, then limits the sum: 2000000000 +
    // 2000000000 gives 2147483647 instead of wrapping to a negative edge.
    const LONGLONG end = static_cast<LONGLONG>(start) + extent;
    return end > INT_MAX ? INT_MAX : end < INT_MIN ? INT_MIN : static_cast<int>(end);
}

} // namespace

HRESULT CLayoutXml::WriteCaption(CXmlDocument* document, IXMLDOMNode* parent, const CaptionInfo& caption)
{
    ElementWriter e(document, L"CAPTION");
    e.Word(L"type", g_captionTypeNames, caption.type);
    // The return value can be ignored because the writer keeps it: if the append fails, the Child
    // calls below do nothing and Result() returns the error.
    e.AppendTo(parent);
    e.Child([&](IXMLDOMNode* n) { return WriteBoundBox(document, n, caption.box); });
    e.Child([&](IXMLDOMNode* n) { return WriteFont(document, n, caption.font); });
    e.Child([&](IXMLDOMNode* n) { return WriteText(document, n, caption.text); });
    e.Child([&](IXMLDOMNode* n) { return WriteMargin(document, n, caption.margin); });
    e.Child([&](IXMLDOMNode* n) { return WriteBoundary(document, n, caption.boundary); });
    return e.Result();
}

HRESULT CLayoutXml::WriteContent(CXmlDocument* document, IXMLDOMNode* parent, const ContentInfo& content)
{
    ElementWriter e(document, L"CONTENT");
    e.Word(L"loading", g_loadingModeNames, content.loading);
    e.Word(L"break", g_breakModeNames, content.breakMode);
    // A constant, since the record has no such value; it must be present because ReadContent
    // refuses a CONTENT element without it.
    e.Text(L"row_spacing", L"0");
    e.AppendTo(parent);
    // Type 0 ends the list, so used fields must be packed from the front: types 3, 5, 0, 2 write
    // two FIELD elements and the last one is lost.
    for (int i = 0; i < kTrackListSlots && content.fields[i].type != 0; ++i)
        e.Child([&](IXMLDOMNode* n) { return WriteField(document, n, content.fields[i]); });
    e.Child([&](IXMLDOMNode* n) { return WriteText(document, n, content.text); });
    e.Child([&](IXMLDOMNode* n) { return WriteMargin(document, n, content.margin); });
    e.Child([&](IXMLDOMNode* n) { return WriteBoundary(document, n, content.boundary); });
    // Boxes end at the first empty one in the same way. Each box is followed by the font of the
    // same index, and a font without a box isn't written.
    for (int i = 0; i < kTrackListSlots && !content.boxes[i].IsEmpty(); ++i) {
        e.Child([&](IXMLDOMNode* n) { return WriteBoundBox(document, n, content.boxes[i]); });
        e.Child([&](IXMLDOMNode* n) { return WriteFont(document, n, content.fonts[i]); });
    }
    return e.Result();
}

HRESULT CLayoutXml::WriteDecoration(CXmlDocument* document, IXMLDOMNode* parent, const DecorationInfo& decoration)
{
    ElementWriter e(document, L"DECORATION");
    e.Word(L"shape", g_shapeKindNames, decoration.shape);
    e.Colour(L"color", decoration.color);
    e.AppendTo(parent);
    e.Child([&](IXMLDOMNode* n) { return WriteBoundBox(document, n, decoration.box); });
    return e.Result();
}

HRESULT CLayoutXml::WriteImage(CXmlDocument* document, IXMLDOMNode* parent, const wchar_t* path, const RECT& box,
                               int zOrder)
{
    if (!path)
        return E_FAIL;
    BoundBoxInfo bound;
    bound.left = box.left;
    bound.top = box.top;
    // The subtraction is unsigned because extreme edges would overflow a signed int, which is
    // undefined; ordinary ones give the plain difference, so left 10 and right 110 store width
    // 100. ReadImage adds it back.
    bound.width = static_cast<int>(static_cast<unsigned>(box.right) - static_cast<unsigned>(box.left));
    bound.height = static_cast<int>(static_cast<unsigned>(box.bottom) - static_cast<unsigned>(box.top));
    bound.zOrder = zOrder;
    ElementWriter e(document, L"IMAGE");
    e.Text(L"background", path);
    e.AppendTo(parent);
    e.Child([&](IXMLDOMNode* n) { return WriteBoundBox(document, n, bound, false); });
    return e.Result();
}

HRESULT CLayoutXml::ReadCaption(CXmlDocument* document, IXMLDOMNode* node, CaptionInfo* caption)
{
    if (!document || !node || !caption)
        return E_FAIL;
    // Cleared before anything can fail, so a refused element doesn't leave values of an earlier
    // caption in the record.
    caption->Clear();
    {
        // The inner scope releases this node's attributes before the children attach theirs to the
        // same document.
        AttributeReader r(document, node);
        if (!r.Attached())
            return r.Result();
        // The type is the one attribute a caption cannot do without; problems in the child
        // elements below are ignored and leave zeros or defaults.
        if (!r.Word(L"type", g_captionTypeNames, &caption->type))
            return r.Result();
    }
    // Children may come in any order, and unknown names are skipped. If a name occurs twice the
    // later one wins, because each reader resets every value it reads.
    ForEachChild(node, [&](IXMLDOMNode* child, const std::wstring& name) {
        if (name == L"BOUNDBOX")
            ReadBoundBox(document, child, &caption->box);
        else if (name == L"FONT")
            ReadFont(document, child, &caption->font);
        else if (name == L"TEXT")
            ReadText(document, child, &caption->text);
        else if (name == L"MARGIN")
            ReadMargin(document, child, &caption->margin);
        else if (name == L"BOUNDARY")
            ReadBoundary(document, child, &caption->boundary);
    });
    return S_OK;
}

HRESULT CLayoutXml::ReadContent(CXmlDocument* document, IXMLDOMNode* node, ContentInfo* content)
{
    if (!document || !node || !content)
        return E_FAIL;
    content->Clear();
    {
        AttributeReader r(document, node);
        if (!r.Attached())
            return r.Result();
        int rowSpacing = 0;
        r.Word(L"loading", g_loadingModeNames, &content->loading);
        r.Word(L"break", g_breakModeNames, &content->breakMode);
        r.Number(L"row_spacing", &rowSpacing); // required, not kept
        // Only presence is required. A row_spacing that doesn't parse fails the read above, but
        // that result isn't consulted and the element is still accepted.
        if (!r.Has(L"loading") || !r.Has(L"break") || !r.Has(L"row_spacing"))
            return E_FAIL;
    }
    // Separate counters pair boxes and fonts by order of appearance: the second FONT belongs to
    // the second BOUNDBOX, however the elements are interleaved.
    int boxes = 0, fields = 0, fonts = 0;
    ForEachChild(node, [&](IXMLDOMNode* child, const std::wstring& name) {
        // Four of each at most; extras are skipped.
        if (name == L"BOUNDBOX") {
            if (boxes < kTrackListSlots)
                ReadBoundBox(document, child, &content->boxes[boxes++]);
        } else if (name == L"FIELD") {
            if (fields < kTrackListSlots)
                ReadField(document, child, &content->fields[fields++]);
        } else if (name == L"FONT") {
            if (fonts < kTrackListSlots)
                ReadFont(document, child, &content->fonts[fonts++]);
        } else if (name == L"TEXT") {
            ReadText(document, child, &content->text);
        } else if (name == L"MARGIN") {
            ReadMargin(document, child, &content->margin);
        } else if (name == L"BOUNDARY") {
            ReadBoundary(document, child, &content->boundary);
        }
    });
    return S_OK;
}

HRESULT CLayoutXml::ReadDecoration(CXmlDocument* document, IXMLDOMNode* node, DecorationInfo* decoration)
{
    if (!document || !node || !decoration)
        return E_FAIL;
    decoration->Clear();
    {
        AttributeReader r(document, node);
        if (!r.Attached())
            return r.Result();
        // Both attributes are required; if shape fails, color isn't read and stays as Clear left
        // it.
        if (!r.Word(L"shape", g_shapeKindNames, &decoration->shape) || !r.Colour(L"color", &decoration->color))
            return r.Result();
    }
    // Only the first child is looked at, and it must be the BOUNDBOX; a box further down doesn't
    // count, and later children are ignored.
    IXMLDOMNode* first = GetFirstChildNode(node);
    if (!first)
        return E_FAIL;
    const BOOL isBox = IsNodeNamed(first, L"BOUNDBOX");
    if (isBox)
        ReadBoundBox(document, first, &decoration->box);
    first->Release();
    return isBox ? S_OK : E_FAIL;
}

HRESULT CLayoutXml::ReadImage(CXmlDocument* document, IXMLDOMNode* node, wchar_t* path, RECT* box, int* zOrder)
{
    if (!document || !node || !path || !box || !zOrder)
        return E_FAIL;
    // The outputs are reset before the first read. The caller's buffer must hold kRecordTextChars
    // characters, the size passed on below.
    path[0] = L'\0';
    *box = RECT{};
    *zOrder = 0;
    HRESULT hr = document->AttachAttributes(node);
    if (FAILED(hr))
        return hr;
    // A path that does not fit is refused rather than cut into another file's name.
    hr = document->GetAttributePath(L"background", path, kRecordTextChars);
    // Released before the result is checked, so that success and failure both let go of the
    // attributes, and before ReadBoundBox attaches those of the child.
    document->ReleaseAttributes();
    if (FAILED(hr))
        return hr;
    IXMLDOMNode* first = GetFirstChildNode(node);
    if (!first) {
        // The path has already been read at this point; emptying it keeps a refused image from
        // handing out a usable file name.
        path[0] = L'\0';
        return E_FAIL;
    }
    BoundBoxInfo bound;
    const BOOL isBox = IsNodeNamed(first, L"BOUNDBOX");
    if (isBox)
        ReadBoundBox(document, first, &bound);
    first->Release();
    if (!isBox) {
        path[0] = L'\0';
        return E_FAIL;
    }
    *box = RECT{bound.left, bound.top, ClampedEnd(bound.left, bound.width), ClampedEnd(bound.top, bound.height)};
    *zOrder = bound.zOrder;
    return S_OK;
}

HRESULT CLayoutXml::WriteLayout(CXmlDocument* document, IXMLDOMElement* layoutElement, CLabelLayout* layout)
{
    if (!document || !layoutElement || !layout)
        return E_FAIL;
    IXMLDOMNode* parent = layoutElement;
    bool contentWritten = false;
    // Elements are appended straight to the caller's node, so those written before a failure stay
    // in the tree; on an error the caller must not use the section.
    for (int i = 0; i < layout->GetItemCount(); ++i) {
        HRESULT hr = S_OK;
        switch (layout->GetItemTypeAt(i, nullptr)) {
        case kItemText: {
            CaptionInfo caption;
            hr = layout->GetTextItemRecord(i, &caption) ? WriteCaption(document, parent, caption) : E_FAIL;
            break;
        }
        case kItemTrackList: {
            // One CONTENT covers every track-list item.
            if (contentWritten)
                break;
            // Index 0 below is not the item index i: the records are fetched once for all
            // track-list items. Items text, track list, track list, picture thus give CAPTION,
            // CONTENT, IMAGE.
            contentWritten = true;
            ContentInfo content;
            hr = layout->GetTrackListRecords(0, &content) ? WriteContent(document, parent, content) : E_FAIL;
            break;
        }
        case kItemShape: {
            DecorationInfo decoration;
            hr = layout->GetShapeItemRecord(i, &decoration) ? WriteDecoration(document, parent, decoration) : E_FAIL;
            break;
        }
        case kItemPicture: {
            wchar_t path[kRecordTextChars];
            RECT box;
            int zOrder = 0;
            hr = layout->GetImageItemRecord(i, path, &box, &zOrder) ? WriteImage(document, parent, path, box, zOrder)
                                                                   : E_FAIL;
            break;
        }
        // An item of an unknown type fails the whole section instead of being left out silently.
        default:
            hr = E_FAIL;
            break;
        }
        // The first failing element ends the section: a file missing items must not be saved.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CLayoutXml::ReadLayout(CXmlDocument* document, IXMLDOMNode* layoutNode, CLabelLayout* layout)
{
    if (!document || !layoutNode || !layout)
        return E_FAIL;
    // The old items are gone from here on, even if the reading later fails; only the null checks
    // above leave the layout untouched.
    layout->ResetItems();
    // One message for all the pictures that cannot be loaded, once the section is read.
    CPictureFailureReport missingPictures;
    IXMLDOMNode* child = nullptr;
    // Uses the DOM calls directly to keep their HRESULT, which separates the end of the list
    // (S_FALSE with a null node) from a real error.
    HRESULT step = layoutNode->get_firstChild(&child);
    while (step == S_OK && child) {
        std::wstring name;
        if (SUCCEEDED(GetNodeName(child, name))) {
            // An element that cannot be read adds nothing; the next one is read.
            if (name == L"CAPTION") {
                CaptionInfo caption;
                // The record is local to this pass, so AddTextFromTemplate must be done with the
                // pointer when it returns; the same goes for the other records below.
                if (SUCCEEDED(ReadCaption(document, child, &caption)))
                    layout->AddTextFromTemplate(&caption);
            } else if (name == L"CONTENT") {
                ContentInfo content;
                if (SUCCEEDED(ReadContent(document, child, &content)))
                    layout->AddTrackListFromTemplate(&content);
            } else if (name == L"DECORATION") {
                DecorationInfo decoration;
                if (SUCCEEDED(ReadDecoration(document, child, &decoration)))
                    layout->AddShapeFromTemplate(&decoration);
            } else if (name == L"IMAGE") {
                wchar_t path[kRecordTextChars];
                RECT box;
                int zOrder = 0;
                if (SUCCEEDED(ReadImage(document, child, path, &box, &zOrder)))
                    layout->AddImageFromTemplate(path, &box, zOrder);
            }
        }
        IXMLDOMNode* next = nullptr;
        // Fetched before the child is released. A failure ends the loop and becomes the return
        // value, but items added so far remain in the layout.
        step = child->get_nextSibling(&next);
        child->Release();
        child = next;
    }
    if (child)
        child->Release();
    // The file's z-orders decided the stacking; the layout works with positions.
    layout->RenumberZOrder();
    // After a broken read the caller gets the error, and the collected picture messages are
    // dropped.
    if (FAILED(step))
        missingPictures.Discard();
    // A normal end returns the S_FALSE of the last sibling request, not S_OK, so callers must test
    // with SUCCEEDED or FAILED.
    return step;
}
