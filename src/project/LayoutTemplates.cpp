#include "project/LayoutTemplates.h"

#include <cwchar>
#include <new>

#include "base/SystemHelpers.h"
#include "project/TemplateFiles.h"

int LayoutTemplateInfo::Clear()
{
    wmemset(name, 0, 260);
    wcscpy(name, L"Layout XXX");
    for (CaptionInfo& caption : captions)
        caption.Clear();
    content.Clear();
    for (DecorationInfo& decoration : decorations)
        decoration.Clear();
    return 0;
}

namespace {

// "0x" and hexadecimal digits; the first two characters are not looked at.
HRESULT ReadColour(CXmlDocument& file, const wchar_t* name, DWORD* colour)
{
    wchar_t text[256];
    HRESULT hr = file.GetAttribute(name, text);
    *colour = 0;
    if (SUCCEEDED(hr) && wcslen(text) > 2)
        *colour = static_cast<DWORD>(wcstoul(text + 2, nullptr, 16));
    return hr;
}

HRESULT ReadBoundBox(CXmlDocument& file, IXMLDOMNode* node, BoundBoxInfo* box)
{
    if (!node || !box)
        return QY_E_LAYOUT_BOUNDBOX;
    // An empty alignment leaves the field as it was.
    auto alignment = [&file](const wchar_t* name, const EnumNameEntry* table, int* value) {
        return [&file, name, table, value] {
            wchar_t word[256];
            const HRESULT hr = file.GetAttribute(name, word);
            if (SUCCEEDED(hr) && word[0])
                *value = LayoutWordToValue(table, word);
            return hr;
        };
    };
    return CTemplateAttributeReader(file, node)
        .Number(L"left", &box->left)
        .Number(L"top", &box->top)
        .Number(L"width", &box->width)
        .Number(L"height", &box->height)
        .Number(L"z_order", &box->zOrder)
        .Then(alignment(L"align", g_horzAlignNames, &box->align))
        .Then(alignment(L"valign", g_vertAlignNames, &box->valign))
        .Result();
}

HRESULT ReadFont(CXmlDocument& file, IXMLDOMNode* node, FontInfo* font)
{
    if (!node || !font)
        return QY_E_LAYOUT_FONT;
    TitleStyleSet& styles = font->styles;
    {
        wchar_t face[256];
        const HRESULT hr = CTemplateAttributeReader(file, node)
                               .Number(L"point_size", &font->pointSize)
                               .Bool(L"bold", &styles.font.bold)
                               .Bool(L"italic", &styles.font.italic)
                               .Bool(L"underline", &styles.font.underline)
                               .Bool(L"strikeout", &styles.font.strikeout)
                               .Bool(L"shadow", &styles.shadow.enabled)
                               .Then([&] { return file.GetAttribute(L"face", face); })
                               .Result();
        if (FAILED(hr))
            return hr;
        // Designs take the language library's default face; the file's face is kept only when
        // that text is not available.
        std::wstring defaultFace = LoadStringFromResource(kDefaultFaceStringId);
        const wchar_t* chosen = defaultFace.empty() ? face : defaultFace.c_str();
        wmemset(styles.font.face, 0, 32);
        wcsncpy(styles.font.face, chosen, 31);
    }
    styles.font.pointSize = 0.0f;
    styles.paragraph.horizontalAlign = kHostAlignCentre;
    styles.face.enabled = TRUE;
    styles.shadow.colour = 0;
    styles.border.enabled = FALSE;
    styles.border.colour = 0;
    return 0;
}

HRESULT ReadText(CXmlDocument& file, IXMLDOMNode* node, TextInfo* text)
{
    if (!node || !text)
        return QY_E_LAYOUT_TEXT;
    return CTemplateAttributeReader(file, node)
        .Number(L"angle", &text->angle)
        .Then([&] { return ReadColour(file, L"color", &text->color); })
        .Then([&] { return file.GetAttribute(L"default", text->text, kRecordTextChars); })
        .Word(L"curving", g_curvingModeNames, 0, &text->curving)
        .Result();
}

HRESULT ReadMargin(CXmlDocument& file, IXMLDOMNode* node, MarginInfo* margin)
{
    if (!node || !margin)
        return QY_E_LAYOUT_MARGIN;
    return CTemplateAttributeReader(file, node)
        .Number(L"left", &margin->left)
        .Number(L"top", &margin->top)
        .Number(L"right", &margin->right)
        .Number(L"bottom", &margin->bottom)
        .Number(L"line_spacing", &margin->lineSpacing)
        .Result();
}

HRESULT ReadBoundary(CXmlDocument& file, IXMLDOMNode* node, BoundaryInfo* boundary)
{
    if (!node || !boundary)
        return QY_E_LAYOUT_BOUNDARY;
    return CTemplateAttributeReader(file, node)
        .Word(L"hole", g_edgeModeNames, 0, &boundary->hole)
        .Word(L"edge", g_edgeModeNames, 0, &boundary->edge)
        .Result();
}

HRESULT ReadField(CXmlDocument& file, IXMLDOMNode* node, FieldInfo* field)
{
    if (!node || !field)
        return QY_E_LAYOUT_FIELD;
    return CTemplateAttributeReader(file, node)
        .Word(L"type", g_fieldTypeNames, 0, &field->type)
        .Number(L"width", &field->width)
        .Number(L"right_spacing", &field->rightSpacing)
        .Bool(L"fixed_width", &field->fixedWidth)
        .Result();
}

HRESULT ReadCaption(CXmlDocument& file, IXMLDOMNode* node, CaptionInfo* caption)
{
    if (!node || !caption)
        return QY_E_LAYOUT_CHILD;
    const HRESULT read = CTemplateAttributeReader(file, node).Word(L"type", g_captionTypeNames, 0, &caption->type).Result();
    if (FAILED(read))
        return read;
    for (CTemplateNode child(TemplateFirstChildElement(node)); child; child.Reset(TemplateNextSiblingElement(child.Get()))) {
        IXMLDOMNode* part = child.Get();
        HRESULT hr;
        if (IsNodeNamed(part, L"BOUNDBOX"))
            hr = ReadBoundBox(file, part, &caption->box);
        else if (IsNodeNamed(part, L"FONT"))
            hr = ReadFont(file, part, &caption->font);
        else if (IsNodeNamed(part, L"TEXT"))
            hr = ReadText(file, part, &caption->text);
        else if (IsNodeNamed(part, L"MARGIN"))
            hr = ReadMargin(file, part, &caption->margin);
        else if (IsNodeNamed(part, L"BOUNDARY"))
            hr = ReadBoundary(file, part, &caption->boundary);
        else
            hr = QY_E_LAYOUT_CHILD;
        if (FAILED(hr))
            return hr;
    }
    caption->font.styles.face.colour = SwapRedBlue(caption->text.color);
    return 0;
}

HRESULT ReadContent(CXmlDocument& file, IXMLDOMNode* node, ContentInfo* content)
{
    if (!node || !content)
        return QY_E_LAYOUT_CONTENT;
    int rowSpacing = 0; // required, not kept
    const HRESULT read = CTemplateAttributeReader(file, node)
                             .Word(L"loading", g_loadingModeNames, 0, &content->loading)
                             .Word(L"break", g_breakModeNames, 0, &content->breakMode)
                             .Number(L"row_spacing", &rowSpacing)
                             .Result();
    if (FAILED(read))
        return read;
    int boxes = 0, fonts = 0, fields = 0;
    for (CTemplateNode child(TemplateFirstChildElement(node)); child; child.Reset(TemplateNextSiblingElement(child.Get()))) {
        IXMLDOMNode* part = child.Get();
        HRESULT hr;
        if (IsNodeNamed(part, L"BOUNDBOX"))
            hr = boxes < kTrackListSlots ? ReadBoundBox(file, part, &content->boxes[boxes++]) : QY_E_LAYOUT_CONTENT;
        else if (IsNodeNamed(part, L"FONT"))
            hr = fonts < kTrackListSlots ? ReadFont(file, part, &content->fonts[fonts++]) : QY_E_LAYOUT_CONTENT;
        else if (IsNodeNamed(part, L"FIELD"))
            hr = fields < kTrackListSlots ? ReadField(file, part, &content->fields[fields++]) : QY_E_LAYOUT_CONTENT;
        else if (IsNodeNamed(part, L"TEXT"))
            hr = ReadText(file, part, &content->text);
        else if (IsNodeNamed(part, L"MARGIN"))
            hr = ReadMargin(file, part, &content->margin);
        else if (IsNodeNamed(part, L"BOUNDARY"))
            hr = ReadBoundary(file, part, &content->boundary);
        else
            hr = QY_E_LAYOUT_CHILD;
        if (FAILED(hr))
            return hr;
    }
    for (FontInfo& font : content->fonts)
        font.styles.face.colour = SwapRedBlue(content->text.color);
    return 0;
}

HRESULT ReadDecoration(CXmlDocument& file, IXMLDOMNode* node, DecorationInfo* decoration)
{
    if (!node || !decoration)
        return QY_E_LAYOUT_DECORATION;
    const HRESULT read = CTemplateAttributeReader(file, node)
                             .Word(L"shape", g_shapeKindNames, 0, &decoration->shape)
                             .Then([&] { return ReadColour(file, L"color", &decoration->color); })
                             .Result();
    if (FAILED(read))
        return read;
    for (CTemplateNode child(TemplateFirstChildElement(node)); child; child.Reset(TemplateNextSiblingElement(child.Get()))) {
        if (!IsNodeNamed(child.Get(), L"BOUNDBOX"))
            return QY_E_LAYOUT_DECORATION;
        HRESULT hr = ReadBoundBox(file, child.Get(), &decoration->box);
        if (FAILED(hr))
            return hr;
    }
    return 0;
}

} // namespace

CLayoutTemplateManager::CLayoutTemplateManager()
    : CTemplateIndex(0), m_layout(new LayoutTemplateInfo), m_file(new CLayoutTemplateFile)
{
}

CLayoutTemplateManager::~CLayoutTemplateManager() = default;

HRESULT CLayoutTemplateManager::GetLayout(LayoutTemplateInfo** layout)
{
    if (layout)
        *layout = m_layout.get();
    return 0;
}

HRESULT CLayoutTemplateManager::SetLayout(const LayoutTemplateInfo& layout)
{
    *m_layout = layout;
    m_folder[0] = L'\0';
    return 0;
}

HRESULT CLayoutTemplateManager::LoadLayout(const wchar_t* name, const wchar_t* folder, LayoutTemplateInfo** layout)
{
    if (layout)
        *layout = nullptr;
    // The name is joined to the folder: it must stay a plain file name.
    if (!name || !folder || !IsExistingFolder(folder) || !IsSafeTemplateName(name))
        return QY_E_LAYOUT_ARGUMENT;

    // Read into a draft; the current design changes only once the whole file has been read.
    std::unique_ptr<LayoutTemplateInfo> draft(new (std::nothrow) LayoutTemplateInfo);
    if (!draft)
        return E_OUTOFMEMORY;
    wcsncpy(draft->name, name, 259);
    draft->name[259] = L'\0';

    CLayoutTemplateFile& file = *m_file;
    file.Reset();
    wchar_t path[260];
    if (!file.MakeFilePath(folder, name, path, FALSE))
        return QY_E_LAYOUT_ARGUMENT;
    HRESULT hr = file.LoadScrambled(path);
    if (FAILED(hr))
        return hr;

    CTemplateNode root(file.SelectNode(L"LAYOUT"));
    if (!root)
        return QY_E_LAYOUT_NO_ROOT;
    {
        CTemplateAttributes scope(file, root.Get());
        hr = scope.Result();
        wchar_t stored[260];
        if (SUCCEEDED(hr))
            hr = file.GetAttribute(L"name", stored);
        if (FAILED(hr))
            return hr;
        if (wcscmp(stored, draft->name) != 0)
            return QY_E_LAYOUT_FORM;
    }

    int captions = 0, decorations = 0;
    HRESULT walk = 0;
    for (CTemplateNode child(TemplateFirstChildElement(root.Get())); child; child.Reset(TemplateNextSiblingElement(child.Get()))) {
        IXMLDOMNode* element = child.Get();
        if (IsNodeNamed(element, L"CAPTION")) {
            if (captions >= kMaxTemplateCaptions)
                return QY_E_LAYOUT_FORM;
            hr = ReadCaption(file, element, &draft->captions[captions++]);
        } else if (IsNodeNamed(element, L"CONTENT")) {
            draft->content.Clear();
            hr = ReadContent(file, element, &draft->content);
        } else if (IsNodeNamed(element, L"DECORATION")) {
            if (decorations >= kMaxTemplateDecorations)
                return QY_E_LAYOUT_FORM;
            hr = ReadDecoration(file, element, &draft->decorations[decorations++]);
        } else {
            // Designs hold no pictures and nothing else.
            hr = QY_E_LAYOUT_FORM;
        }
        if (FAILED(hr))
            return hr;
        walk = S_FALSE;
    }

    m_layout.swap(draft);
    wcsncpy(m_folder, folder, 259);
    m_folder[259] = L'\0';
    if (layout)
        *layout = m_layout.get();
    return walk;
}

HRESULT CLayoutTemplateManager::BeginReadDesigns(const wchar_t* folder, int kind, unsigned* count)
{
    return BeginRead(folder, kind, count, kIndexSubDesigns, FALSE);
}

HRESULT CLayoutTemplateManager::BeginReadBackgrounds(const wchar_t* folder, int kind, unsigned* count)
{
    return BeginRead(folder, kind, count, kIndexSubBackgrounds, FALSE);
}

HRESULT CLayoutTemplateManager::ReadDesignNames(const wchar_t* folder, int kind, std::vector<std::wstring>& names)
{
    return ReadAllNames(folder, kind, kIndexSubDesigns, FALSE, names);
}

HRESULT CLayoutTemplateManager::ReadBackgroundNames(const wchar_t* folder, int kind, std::vector<std::wstring>& names)
{
    return ReadAllNames(folder, kind, kIndexSubBackgrounds, FALSE, names);
}
