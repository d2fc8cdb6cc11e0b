// The label layout's items from and into the layout records: designs (layout templates) and the
// LAYOUT section of project files.
#include "engine/LabelLayout.h"

#include "base/GdiHandles.h"
#include "base/SystemHelpers.h"
#include "engine/LayoutItem.h"
#include "engine/PictureFailureReport.h"
#include "engine/TextItem.h"
#include "engine/TrackListItem.h"
#include "project/LayoutRecords.h"
#include "project/LayoutTemplates.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

namespace {

// The subtraction is done in 64 bits because two valid coordinates can lie further apart than an
// int holds: from -1 to 2147483647 is 2147483648, which is returned as INT_MAX.
int ClampedDifference(LONG end, LONG start)
{
    const LONGLONG extent = static_cast<LONGLONG>(end) - start;
    return extent > INT_MAX ? INT_MAX : extent < INT_MIN ? INT_MIN : static_cast<int>(extent);
}

// Records come from files: their boxes and alignments are held to the ranges items work in.
RECT BoxToRect(const BoundBoxInfo& box)
{
    return ClampedBoxRect(box.left, box.top, box.width, box.height);
}

// Only position and size are written. Z-order and alignment of the box are left to the caller.
void RectToBox(const RECT& rect, BoundBoxInfo* box)
{
    box->left = rect.left;
    box->top = rect.top;
    box->width = ClampedDifference(rect.right, rect.left);
    box->height = ClampedDifference(rect.bottom, rect.top);
}

// Serves text and track-list items alike. The paragraph block is copied first, so that clamping
// its alignment leaves the caller's record as it was.
template <class Item>
void ApplyStyles(Item* item, const TitleStyleSet& s)
{
    TitleParagraphStyle paragraph = s.paragraph;
    paragraph.horizontalAlign = ClampedParagraphAlign(paragraph.horizontalAlign);
    item->SetStyles(&s.border, &s.face, &s.font, &paragraph, &s.shadow);
}

// The blocks are copied byte for byte, so each must have exactly the size of its counterpart. The
// assertion stops the build if one of them changes alone, before a copy could run past its target.
void CopyBlocks(const ItemStyleBlocks& blocks, TitleStyleSet* s)
{
    static_assert(sizeof(blocks.a) == sizeof(s->border) && sizeof(blocks.b) == sizeof(s->face) &&
                      sizeof(blocks.c) == sizeof(s->font) && sizeof(blocks.d) == sizeof(s->paragraph) &&
                      sizeof(blocks.e) == sizeof(s->shadow),
                  "style blocks");
    memcpy(&s->border, blocks.a, sizeof(blocks.a));
    memcpy(&s->face, blocks.b, sizeof(blocks.b));
    memcpy(&s->font, blocks.c, sizeof(blocks.c));
    memcpy(&s->paragraph, blocks.d, sizeof(blocks.d));
    memcpy(&s->shadow, blocks.e, sizeof(blocks.e));
}

// The whole field is zeroed first and at most kRecordFaceChars - 1 characters are copied, so the
// name always ends in a null and no old characters stay behind it. A null face gives an empty
// name.
void CopyFace(wchar_t* target, const wchar_t* face)
{
    wmemset(target, 0, kRecordFaceChars);
    if (face)
        wcsncpy(target, face, kRecordFaceChars - 1);
}

// The type is compared before the cast, so a caller gets null, not a wrongly typed pointer, for an
// item of another kind.
template <class T>
const T* ItemAt(const CLabelLayout* layout, int index, int type)
{
    const CLayoutItem* item = layout->GetItemAt(index);
    return item && item->GetType() == type ? static_cast<const T*>(item) : nullptr;
}

} // namespace

// Shared by design loading and project records, which differ only in the styles they pass. The
// item is fully set up before it enters the list; the one failure, -1, comes before an id is used
// or the layout changes.
int CLabelLayout::AddCaption(const CaptionInfo& caption, const TitleStyleSet& styles)
{
    std::unique_ptr<CTextItem> item(new (std::nothrow) CTextItem(m_defaultFace, m_titleHostLibrary));
    if (!item)
        return -1;
    item->SetZOrder(caption.box.zOrder);
    item->SetLayout(this);
    item->SetDefaultCentre();
    const int id = TakeNextId();
    item->SetId(id);
    item->SetBoundaryModes(caption.boundary.hole, caption.boundary.edge);
    item->SetFieldKind(caption.type);
    // Only title, artist and date captions are remembered, so that styles and text can later be
    // addressed by kind. Other captions can be reached by id alone.
    if (caption.type >= kCaptionTitle && caption.type <= kCaptionDate)
        RememberStyleKindItem(caption.type, id);
    int horz = 0, vert = 0;
    ToHostAlign(caption.box.align, caption.box.valign, &horz, &vert); // a text item keeps neither
    item->SetRect(BoxToRect(caption.box), horz, vert);
    ApplyStyles(item.get(), styles);
    // The length is bounded by the field size, since a record may fill its text field without a
    // terminating null.
    const std::wstring text(caption.text.text, wcsnlen(caption.text.text, kRecordTextChars));
    item->SetText(text.c_str(), caption.text.angle, caption.text.curving);
    item->SetMargins(caption.margin.left, caption.margin.top, caption.margin.right, caption.margin.bottom,
                     caption.margin.lineSpacing);
    // Releasing the pointer hands the item over to the list, which owns it from here on.
    return InsertItem(item.release(), caption.box.zOrder);
}

// Blocks are read up to the first empty box: with boxes 0, 1 and 3 filled, only 0 and 1 are made.
// An empty first box returns the unchanged item count. After a failure part way, -1 is returned
// but the blocks already inserted stay in the layout.
int CLabelLayout::AddTrackLists(const ContentInfo& content, const TitleStyleSet* sharedStyles)
{
    int count = GetItemCount();
    for (int i = 0; i < kTrackListSlots && !content.boxes[i].IsEmpty(); ++i) {
        std::unique_ptr<CTrackListItem> item(new (std::nothrow) CTrackListItem(m_defaultFace, m_titleHostLibrary));
        if (!item)
            return -1;
        item->SetLayout(this);
        item->SetBoundaryModes(content.boundary.hole, content.boundary.edge);
        item->SetRules(content.loading, content.breakMode, 0);
        item->SetPath(content.text.angle, content.text.curving);
        item->SetMargins(content.margin.left, content.margin.top, content.margin.right, content.margin.bottom,
                         content.margin.lineSpacing);
        // Stored column types are one above the column kinds, which leaves 0 free to end the list:
        // type 3 adds a column of kind 2. GetTrackListRecords adds the 1 again.
        for (int j = 0; j < kTrackListSlots && content.fields[j].type != 0; ++j)
            item->AddColumn(content.fields[j].type - 1, content.fields[j].width, content.fields[j].rightSpacing,
                            content.fields[j].fixedWidth ? 1 : 0);
        item->SetTracks(m_tracks);
        const BoundBoxInfo& box = content.boxes[i];
        int horz = 0, vert = 0;
        ToHostAlign(box.align, box.valign, &horz, &vert);
        item->SetBoxes(BoxToRect(box), horz, vert);
        item->SetZOrder(box.zOrder);
        item->SetId(TakeNextId());
        // The raw pointer is kept because release empties the smart pointer, while styles and
        // block index are still to be set on the inserted item.
        CTrackListItem* added = item.get();
        count = InsertItem(item.release(), box.zOrder);
        ApplyStyles(added, sharedStyles ? *sharedStyles : content.fonts[i].styles);
        // The block index ties the item to its record slot. GetTrackListRecords finds blocks by
        // it, so their order in the item list does not matter.
        added->SetBlockIndex(i);
        m_trackBlockCount = i + 1;
    }
    return count;
}

int CLabelLayout::AddTextFromTemplate(CaptionInfo* caption)
{
    if (!caption)
        return -1;
    return AddCaption(*caption, caption->font.styles);
}

// The colour changes its red and blue bytes on the way in, and GetShapeItemRecord swaps them back.
// Unlike the other kinds of item, a shape takes no id from the counter here.
int CLabelLayout::AddShapeFromTemplate(DecorationInfo* decoration)
{
    if (!decoration)
        return -1;
    std::unique_ptr<CShapeItem> item(new (std::nothrow) CShapeItem);
    if (!item)
        return -1;
    item->SetLayout(this);
    item->SetZOrder(decoration->box.zOrder);
    int horz = 0, vert = 0;
    ToHostAlign(decoration->box.align, decoration->box.valign, &horz, &vert);
    item->SetBox(BoxToRect(decoration->box), horz, vert);
    item->SetShape(decoration->shape, SwapRedBlue(decoration->color));
    return InsertItem(item.release(), decoration->box.zOrder);
}

int CLabelLayout::AddTrackListFromTemplate(ContentInfo* content)
{
    if (!content)
        return -1;
    return AddTrackLists(*content, nullptr);
}

// The picture is loaded before the item is inserted. On failure the item is destroyed, the path
// goes to the failure report and the list stays as it was.
int CLabelLayout::AddImageFromTemplate(const wchar_t* path, RECT* box, int zOrder)
{
    if (!box)
        return -1;
    std::unique_ptr<CImageItem> item(new (std::nothrow) CImageItem);
    if (!item)
        return -1;
    item->SetZOrder(zOrder);
    item->SetLayout(this);
    // The extents are computed in 64 bits, then clamped. Edges of -2000000000 and 2000000000 are
    // 4000000000 apart, which would overflow a 32-bit subtraction.
    item->SetBox(ClampedBoxRect(box->left, box->top, LONGLONG(box->right) - box->left, LONGLONG(box->bottom) - box->top),
                 0, 0);
    item->SetId(TakeNextId()); // used up even when the picture does not load
    if (!item->Load(path, FALSE)) {
        item.reset();
        CPictureFailureReport::Add(path);
        return -1;
    }
    return InsertItem(item.release(), zOrder);
}

// The order matters: the design is fetched first, so a failure there leaves the layout untouched.
// InitPageSize then supplies the page size that Create needs, and items are added last. If a
// caption fails, the captions before it remain in the layout.
HRESULT CLabelLayout::LoadFromTemplate()
{
    if (!m_layoutTemplates)
        return E_FAIL;
    LayoutTemplateInfo* design = nullptr;
    HRESULT hr = m_layoutTemplates->GetLayout(&design);
    if (FAILED(hr))
        return hr;
    if (!design)
        return E_FAIL;
    hr = InitPageSize(m_labelKind);
    if (FAILED(hr))
        return hr;
    {
        // The inner block limits the screen context to the Create call, the only step that needs
        // it.
        CScreenDC screen;
        if (!screen.Get())
            return E_FAIL;
        hr = Create(screen.Get(), m_pageWidth, m_pageHeight, m_labelKind);
    }
    if (FAILED(hr))
        return hr;
    // The result is ignored on purpose of loading any kind of label: S_FALSE is the normal answer
    // for one that is not a disc, and a failed lookup does not stop the design either.
    UpdateDiscGeometry();

    for (int i = 0; i < kMaxTemplateCaptions && design->captions[i].type != 0; ++i) {
        // This is a reference, so the adjustments below are written into the design record itself.
        // They derive from fields that are not changed here, so loading the same record twice
        // gives the same values.
        CaptionInfo& caption = design->captions[i];
        // Designs give the size, alignment and shadow of their captions through these fields.
        caption.font.styles.font.pointSize = static_cast<float>(caption.font.pointSize);
        caption.font.styles.paragraph.horizontalAlign = ToHostHorzAlign(caption.box.align);
        caption.font.styles.shadow.enabled = 1;
        if (AddCaption(caption, caption.font.styles) < 0)
            return E_FAIL;
    }
    for (int i = 0; i < kMaxTemplateDecorations && design->decorations[i].shape != 0; ++i)
        AddShapeFromTemplate(&design->decorations[i]);

    ContentInfo& content = design->content;
    // Every block of a design takes the styles of the first font entry, so only that entry needs
    // its point size filled in. AddTrackListFromTemplate passes no shared styles, and there each
    // block uses its own entry.
    if (content.fields[0].type != 0 && !content.boxes[0].IsEmpty()) {
        content.fonts[0].styles.font.pointSize = static_cast<float>(content.fonts[0].pointSize);
        AddTrackLists(content, &content.fonts[0].styles);
    }
    // The helpers insert at the z-orders given in the design, so the renumbering waits until all
    // items are in.
    RenumberZOrder();
    return S_OK;
}

BOOL CLabelLayout::GetTextItemRecord(int index, CaptionInfo* record) const
{
    const CTextItem* item = ItemAt<CTextItem>(this, index, kItemText);
    if (!item || !record)
        return FALSE;
    record->Clear();
    record->type = item->GetFieldKind();
    RectToBox(item->GetBox(), &record->box);
    record->box.zOrder = item->GetZOrder();
    FontInfo& font = record->font;
    // The style blocks must be copied before the fields below, which repeat single values out of
    // font.styles.
    CopyBlocks(item->GetStyleBlocks(), &font.styles);
    record->box.valign = FromHostVertAlign(font.styles.paragraph.horizontalAlign);
    record->boundary.hole = item->GetHoleMode();
    record->boundary.edge = item->GetEdgeMode();
    // The size travels in the style block, which is what AddTextFromTemplate applies; this
    // separate field is not read there.
    font.pointSize = 0;
    font.bold = static_cast<BYTE>(font.styles.font.bold);
    font.italic = static_cast<BYTE>(font.styles.font.italic);
    font.underline = static_cast<BYTE>(font.styles.font.underline);
    font.strikeout = static_cast<BYTE>(font.styles.font.strikeout);
    font.shadow = static_cast<BYTE>(font.styles.shadow.enabled);
    wmemcpy(font.face, font.styles.font.face, kRecordFaceChars);
    record->text.angle = item->GetRotation();
    record->text.curving = item->GetPathMode();
    const std::wstring& text = item->GetText();
    // One character is kept back for the null. Text that fills or exceeds the field is cut to
    // kRecordTextChars - 1 characters.
    const size_t n = text.size() < kRecordTextChars - 1 ? text.size() : kRecordTextChars - 1;
    wmemcpy(record->text.text, text.data(), n);
    record->text.text[n] = L'\0';
    const int* margins = item->GetMargins();
    record->margin.left = margins[0];
    record->margin.top = margins[1];
    record->margin.right = margins[2];
    record->margin.bottom = margins[3];
    record->margin.lineSpacing = margins[4];
    return TRUE;
}

BOOL CLabelLayout::GetShapeItemRecord(int index, DecorationInfo* record) const
{
    const CShapeItem* item = ItemAt<CShapeItem>(this, index, kItemShape);
    if (!item || !record)
        return FALSE;
    record->Clear();
    record->shape = item->GetShape();
    // Swapping red and blue undoes itself, so the same call serves both directions: 0x030201
    // becomes 0x010203 and then 0x030201 again.
    record->color = SwapRedBlue(item->GetColour());
    RectToBox(item->GetBox(), &record->box);
    record->box.zOrder = item->GetZOrder();
    return TRUE;
}

// All outputs are left untouched when FALSE is returned, both for an item of another kind and for
// a path that is too long.
BOOL CLabelLayout::GetImageItemRecord(int index, wchar_t* path, RECT* box, int* zOrder) const
{
    const CImageItem* item = ItemAt<CImageItem>(this, index, kItemPicture);
    if (!item || !path || !box || !zOrder)
        return FALSE;
    const std::wstring& source = item->GetPath();
    // A path cut to fit would name another file.
    if (source.size() >= static_cast<size_t>(kRecordTextChars))
        return FALSE;
    // The extra character is the terminating null; the length check above guarantees room for it.
    wmemcpy(path, source.c_str(), source.size() + 1);
    *box = item->GetBox();
    *zOrder = item->GetZOrder();
    return TRUE;
}

// Boxes and fonts are stored per block, but the record has only one set of rules, margins, path
// and columns. Those are taken from the last track-list item in the list. Without such an item
// they stay as Clear left them, and the result is still TRUE.
BOOL CLabelLayout::GetTrackListRecords(int, ContentInfo* record) const
{
    if (!record)
        return FALSE;
    record->Clear();
    // The block count is capped at the number of slots in the record, which keeps the indexing
    // below inside its arrays.
    const int blocks = m_trackBlockCount < kTrackListSlots ? m_trackBlockCount : kTrackListSlots;
    const CTrackListItem* last = nullptr;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (const CTrackListItem* item = ItemAt<CTrackListItem>(this, i, kItemTrackList))
            last = item;
    }
    for (int slot = 0; slot < blocks; ++slot) {
        const CTrackListItem* block = nullptr;
        for (int i = 0; i < GetItemCount() && !block; ++i) {
            const CTrackListItem* item = ItemAt<CTrackListItem>(this, i, kItemTrackList);
            if (item && item->GetBlockIndex() == slot)
                block = item;
        }
        BoundBoxInfo& box = record->boxes[slot];
        FontInfo& font = record->fonts[slot];
        // The default face is written even for a slot without an item, so every slot in use names
        // a font.
        CopyFace(font.face, m_defaultFace);
        if (block) {
            RectToBox(block->GetBox(), &box);
            box.zOrder = block->GetZOrder();
            box.align = FromHostHorzAlign(block->GetHorzCode());
            box.valign = FromHostVertAlign(block->GetVertCode());
            CopyBlocks(block->GetStyleBlocks(), &font.styles);
        }
        // AddTrackLists stops at the first empty box, so a gap would lose the blocks after it.
        // With a count of 3 and only blocks 0 and 2 present, slot 1 gets a 1 by 1 box and slot 2
        // is still read back.
        if (!block || box.IsEmpty()) {
            box.width = 1;
            box.height = 1;
        }
    }
    if (last) {
        record->loading = last->GetLoadingRule();
        record->breakMode = last->GetBreakRule();
        record->boundary.hole = last->GetHoleMode();
        record->boundary.edge = last->GetEdgeMode();
        record->text.angle = last->GetAngle();
        record->text.curving = last->GetPathMode();
        const int* margins = last->GetMargins();
        record->margin.left = margins[0];
        record->margin.top = margins[1];
        record->margin.right = margins[2];
        record->margin.bottom = margins[3];
        record->margin.lineSpacing = margins[4];
        // Columns beyond the record's slots are dropped. When fewer are written, the next type
        // must be 0 to end the list for the reader.
        const int columns = last->GetTemplateColumnCount() < kTrackListSlots ? last->GetTemplateColumnCount()
                                                                             : kTrackListSlots;
        const TrackColumn* column = last->GetTemplateColumns();
        for (int j = 0; j < columns; ++j) {
            // Kind 0 is a real column while type 0 means the end, so the stored value is shifted
            // up by one.
            record->fields[j].type = column[j].kind + 1;
            record->fields[j].width = column[j].width;
            record->fields[j].rightSpacing = column[j].rightSpacing;
            record->fields[j].fixedWidth = column[j].fixedWidth ? TRUE : FALSE;
        }
    }
    return TRUE;
}
