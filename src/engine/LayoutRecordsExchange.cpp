/*
 * Converts between the items of a label layout and the plain records of designs and projects, in
 * both directions. The adding functions build an item under a unique_ptr, set it up from the
 * record and hand it to the layout's InsertItem, which takes over the pointer. LoadFromTemplate
 * first prepares the page and canvas, then adds captions, decorations and track lists in that
 * order and renumbers the z-orders last. The reading functions check the item's type tag before
 * they touch the output, then fill the record from the item. Conventions such as column types
 * counted from one and the swapped colour order appear in both directions and have to be changed
 * together.
 */
#include "engine/LayoutRecordsExchange.h"

#include "engine/GdiHandles.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/TextItem.h"
#include "engine/TrackListItem.h"
#include "project/LayoutTemplates.h"
#include "project/SystemHelpers.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

namespace {

// The layout hands out ids only through its add operations; a picture add that fails still
// uses up the next id, which gives an id without adding anything.
int TakeNextId(CLabelLayout* layout)
{
    // Read before the add: once the failed add has used this id up, the layout would report the
    // following one.
    const int id = layout->GetNextId();
    layout->AddImageItem(nullptr, nullptr);
    return id;
}

// Adds in 64 bits, where two ints cannot overflow, and then limits the result: 2147483000 + 1000
// gives INT_MAX instead of wrapping to a negative edge.
int ClampedSum(int start, int extent)
{
    const LONGLONG end = static_cast<LONGLONG>(start) + extent;
    return end > INT_MAX ? INT_MAX : end < INT_MIN ? INT_MIN : static_cast<int>(end);
}

int ClampedDifference(LONG end, LONG start)
{
    const LONGLONG extent = static_cast<LONGLONG>(end) - start;
    return extent > INT_MAX ? INT_MAX : extent < INT_MIN ? INT_MIN : static_cast<int>(extent);
}

// Records hold a corner and a size, items hold four edges. Left 100 and width 50 become the edges
// 100 and 150. A negative size is passed on and gives a reversed rectangle.
RECT BoxToRect(const BoundBoxInfo& box)
{
    return RECT{box.left, box.top, ClampedSum(box.left, box.width), ClampedSum(box.top, box.height)};
}

// Writes position and size and nothing else; z-order and alignment stay as they are in the box, so
// callers fill those themselves.
void RectToBox(const RECT& rect, BoundBoxInfo* box)
{
    box->left = rect.left;
    box->top = rect.top;
    box->width = ClampedDifference(rect.right, rect.left);
    box->height = ClampedDifference(rect.bottom, rect.top);
}

// A text item takes over just some fields of each block, through CopySelectedStyles; the rest,
// such as underline and strikeout, keep the values the item already has.
void ApplyStyles(CTextItem* item, const TitleStyleSet& s)
{
    item->SetStyles(&s.border, &s.face, &s.font, &s.paragraph, &s.shadow);
}

void ApplyStyles(CTrackListItem* item, const TitleStyleSet& s)
{
    item->SetStyles(&s.border, &s.face, &s.font, &s.paragraph, &s.shadow);
}

// Copies whole blocks, unlike ApplyStyles. The item keeps its blocks as bytes, so the sizes are
// compared at compile time: a field added to a style structure without its block growing would
// otherwise make these copies run over.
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

void CopyFace(wchar_t* target, const wchar_t* face)
{
    // Clearing the whole field first and copying one character less than it holds leaves a
    // terminator at the end, also for a face name that is too long. A null face gives an empty
    // name.
    wmemset(target, 0, kRecordFaceChars);
    if (face)
        wcsncpy(target, face, kRecordFaceChars - 1);
}

// The text item of a caption; inserted at its z-order when the item can be made.
int AddCaption(CLabelLayout* layout, const CaptionInfo& caption, const TitleStyleSet& styles)
{
    std::unique_ptr<CTextItem> item(new (std::nothrow) CTextItem(layout->GetDefaultFaceName(), layout->GetTitleHostLibrary()));
    if (!item)
        return -1;
    item->SetZOrder(caption.box.zOrder);
    // The layout has to be set before SetDefaultCentre, which picks the centre from the layout's
    // label kind.
    item->SetLayout(layout);
    item->SetDefaultCentre();
    const int id = TakeNextId(layout);
    item->SetId(id);
    item->SetBoundaryModes(caption.boundary.hole, caption.boundary.edge);
    item->SetFieldKind(caption.type);
    if (caption.type >= kCaptionTitle && caption.type <= kCaptionDate)
        layout->RememberStyleKindItem(caption.type, id);
    int horz = 0, vert = 0;
    ToHostAlign(caption.box.align, caption.box.valign, &horz, &vert); // a text item keeps neither
    item->SetRect(BoxToRect(caption.box), horz, vert);
    ApplyStyles(item.get(), styles);
    // The length is bounded because the record's text may fill its array without a terminator.
    const std::wstring text(caption.text.text, wcsnlen(caption.text.text, kRecordTextChars));
    // SetText reads -1 as "keep the present value", so a record with -1 as angle or curving leaves
    // the item's default in place.
    item->SetText(text.c_str(), caption.text.angle, caption.text.curving);
    item->SetMargins(caption.margin.left, caption.margin.top, caption.margin.right, caption.margin.bottom,
                     caption.margin.lineSpacing);
    // Ownership passes to the layout here. Until this line the unique_ptr frees the item on an
    // early exit.
    return layout->InsertItem(item.release(), caption.box.zOrder);
}

// Track-list items of a content, one per box up to the first empty one; each box takes the
// styles that styleOf gives for its slot.
template <class StyleOf>
int AddTrackLists(CLabelLayout* layout, const ContentInfo& content, StyleOf styleOf)
{
    // When the first box is empty the loop does not run and the present item count is the result,
    // which callers do not mistake for the failure code -1.
    int count = layout->GetItemCount();
    // With boxes 0 and 1 filled, 2 empty and 3 filled, two items are made and box 3 is not looked
    // at.
    for (int i = 0; i < kTrackListSlots && !content.boxes[i].IsEmpty(); ++i) {
        std::unique_ptr<CTrackListItem> item(
            new (std::nothrow) CTrackListItem(layout->GetDefaultFaceName(), layout->GetTitleHostLibrary()));
        if (!item)
            return -1;
        item->SetLayout(layout);
        item->SetBoundaryModes(content.boundary.hole, content.boundary.edge);
        item->SetRules(content.loading, content.breakMode, 0);
        item->SetPath(content.text.angle, content.text.curving);
        item->SetMargins(content.margin.left, content.margin.top, content.margin.right, content.margin.bottom,
                         content.margin.lineSpacing);
        // A stored type is the column kind plus one, which frees 0 to mark the end of the list:
        // type 3 adds a column of kind 2. GetTrackListRecords adds the one back.
        for (int j = 0; j < kTrackListSlots && content.fields[j].type != 0; ++j)
            item->AddColumn(content.fields[j].type - 1, content.fields[j].width, content.fields[j].rightSpacing,
                            content.fields[j].fixedWidth ? 1 : 0);
        item->SetTracks(layout->GetTrackData());
        const BoundBoxInfo& box = content.boxes[i];
        int horz = 0, vert = 0;
        ToHostAlign(box.align, box.valign, &horz, &vert);
        item->SetBoxes(BoxToRect(box), horz, vert);
        item->SetZOrder(box.zOrder);
        item->SetId(TakeNextId(layout));
        // release() empties the unique_ptr, while the styles and the block index are still set
        // after the insertion, so the plain pointer is kept for them.
        CTrackListItem* added = item.get();
        count = layout->InsertItem(item.release(), box.zOrder);
        ApplyStyles(added, styleOf(i));
        // The index ties the item to its record slot; GetTrackListRecords finds blocks by it and
        // not by their place in the item list, where the z-order has a say.
        added->SetBlockIndex(i);
        layout->SetTrackListBlockCount(i + 1);
    }
    return count;
}

// Gives null for a missing layout, a missing item or another type. The cast trusts the tag that
// the item's constructor set, so T and type must belong together at each call.
template <class T>
const T* ItemAt(const CLabelLayout* layout, int index, int type)
{
    const CLayoutItem* item = layout ? layout->GetItemAt(index) : nullptr;
    return item && item->GetType() == type ? static_cast<const T*>(item) : nullptr;
}

} // namespace

// The style blocks are used as they stand. The separate point size of the record is not consulted,
// as it is in LoadFromTemplate.
int AddTextFromTemplate(CLabelLayout* layout, CaptionInfo* caption)
{
    if (!layout || !caption)
        return -1;
    return AddCaption(layout, *caption, caption->font.styles);
}

int AddShapeFromTemplate(CLabelLayout* layout, DecorationInfo* decoration)
{
    if (!layout || !decoration)
        return -1;
    std::unique_ptr<CShapeItem> item(new (std::nothrow) CShapeItem);
    if (!item)
        return -1;
    item->SetLayout(layout);
    item->SetZOrder(decoration->box.zOrder);
    int horz = 0, vert = 0;
    ToHostAlign(decoration->box.align, decoration->box.valign, &horz, &vert);
    item->SetBox(BoxToRect(decoration->box), horz, vert);
    // GetShapeItemRecord applies the same swap on the way out, so a colour survives a round trip
    // as long as both calls stay.
    item->SetShape(decoration->shape, SwapRedBlue(decoration->color));
    return layout->InsertItem(item.release(), decoration->box.zOrder);
}

int AddTrackListFromTemplate(CLabelLayout* layout, ContentInfo* content)
{
    if (!layout || !content)
        return -1;
    // Here each box has styles of its own, fonts[i] for boxes[i]; a design shares fonts[0] among
    // all its boxes.
    return AddTrackLists(layout, *content, [content](int i) -> const TitleStyleSet& { return content->fonts[i].styles; });
}

int AddImageFromTemplate(CLabelLayout* layout, const wchar_t* path, RECT* box, int zOrder)
{
    if (!layout || !box)
        return -1;
    std::unique_ptr<CImageItem> item(new (std::nothrow) CImageItem);
    if (!item)
        return -1;
    item->SetZOrder(zOrder);
    item->SetLayout(layout);
    item->SetBox(*box, 0, 0);
    item->SetId(TakeNextId(layout)); // used up even when the picture does not load
    // FALSE keeps the box given by the caller, whatever the size of the picture.
    if (!item->Load(path, FALSE)) {
        // The item goes before the message box opens, so nothing of it is held while the user
        // reads.
        item.reset();
        // The composed text is shown as it stands, never used as a format.
        const std::wstring text = LoadStringFromResource(kPictureLoadFailedMessage) + L"\"" + (path ? path : L"") + L"\"";
        MessageBoxFormat(MB_ICONERROR, L"%s", {text});
        return -1;
    }
    return layout->InsertItem(item.release(), zOrder);
}

HRESULT LoadFromTemplate(CLabelLayout* layout, CLayoutTemplateManager* templates)
{
    if (!layout || !templates)
        return E_FAIL;
    LayoutTemplateInfo* design = nullptr;
    HRESULT hr = templates->GetLayout(&design);
    if (FAILED(hr))
        return hr;
    // A success code with no design is treated as a failure of its own, since the code below reads
    // the design without further checks.
    if (!design)
        return E_FAIL;
    hr = layout->InitPageSize(layout->GetLabelKind());
    if (FAILED(hr))
        return hr;
    {
        // The screen context is needed for Create alone; the inner block ends its life before the
        // items are added.
        CScreenDC screen;
        if (!screen.Get())
            return E_FAIL;
        hr = layout->Create(screen.Get(), layout->GetPageWidth(), layout->GetPageHeight(), layout->GetLabelKind());
    }
    if (FAILED(hr))
        return hr;
    layout->UpdateDiscGeometry();

    for (int i = 0; i < kMaxTemplateCaptions && design->captions[i].type != 0; ++i) {
        // A reference, so the adjustments are written into the design that GetLayout returned.
        // They are plain assignments from other fields, and repeating them for the same design
        // changes nothing more.
        CaptionInfo& caption = design->captions[i];
        // Designs give the size, alignment and shadow of their captions through these fields.
        caption.font.styles.font.pointSize = static_cast<float>(caption.font.pointSize);
        caption.font.styles.paragraph.horizontalAlign = ToHostHorzAlign(caption.box.align);
        caption.font.styles.shadow.enabled = 1;
        if (AddCaption(layout, caption, caption.font.styles) < 0)
            return E_FAIL;
    }
    // The result is not looked at: a decoration that cannot be made is left out and loading goes
    // on, while a failed caption ends it with E_FAIL.
    for (int i = 0; i < kMaxTemplateDecorations && design->decorations[i].shape != 0; ++i)
        AddShapeFromTemplate(layout, &design->decorations[i]);

    ContentInfo& content = design->content;
    // Track lists need at least one column and a first box with an area; a design without them is
    // still loaded successfully.
    if (content.fields[0].type != 0 && !content.boxes[0].IsEmpty()) {
        content.fonts[0].styles.font.pointSize = static_cast<float>(content.fonts[0].pointSize);
        const TitleStyleSet& shared = content.fonts[0].styles;
        AddTrackLists(layout, content, [&shared](int) -> const TitleStyleSet& { return shared; });
    }
    // Done last, because the items were inserted with the z-orders of the design as given.
    layout->RenumberZOrder();
    return S_OK;
}

BOOL GetTextItemRecord(const CLabelLayout* layout, int index, CaptionInfo* record)
{
    const CTextItem* item = ItemAt<CTextItem>(layout, index, kItemText);
    // Checked before Clear, so a FALSE result leaves the caller's record as it was.
    if (!item || !record)
        return FALSE;
    record->Clear();
    record->type = item->GetFieldKind();
    RectToBox(item->GetBox(), &record->box);
    record->box.zOrder = item->GetZOrder();
    FontInfo& font = record->font;
    CopyBlocks(item->GetStyleBlocks(), &font.styles);
    record->box.valign = FromHostVertAlign(font.styles.paragraph.horizontalAlign);
    record->boundary.hole = item->GetHoleMode();
    record->boundary.edge = item->GetEdgeMode();
    // The size travels inside the style block copied above, which is what AddTextFromTemplate
    // reads.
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
    // One character is reserved for the terminator, so a longer text is cut to kRecordTextChars -
    // 1 characters.
    const size_t n = text.size() < kRecordTextChars - 1 ? text.size() : kRecordTextChars - 1;
    wmemcpy(record->text.text, text.data(), n);
    record->text.text[n] = L'\0';
    // The index order is the one CTextItem::SetMargins stores: left, top, right, bottom, line
    // spacing.
    const int* margins = item->GetMargins();
    record->margin.left = margins[0];
    record->margin.top = margins[1];
    record->margin.right = margins[2];
    record->margin.bottom = margins[3];
    record->margin.lineSpacing = margins[4];
    return TRUE;
}

BOOL GetShapeItemRecord(const CLabelLayout* layout, int index, DecorationInfo* record)
{
    const CShapeItem* item = ItemAt<CShapeItem>(layout, index, kItemShape);
    if (!item || !record)
        return FALSE;
    record->Clear();
    record->shape = item->GetShape();
    record->color = SwapRedBlue(item->GetColour());
    RectToBox(item->GetBox(), &record->box);
    record->box.zOrder = item->GetZOrder();
    return TRUE;
}

BOOL GetImageItemRecord(const CLabelLayout* layout, int index, wchar_t* path, RECT* box, int* zOrder)
{
    const CImageItem* item = ItemAt<CImageItem>(layout, index, kItemPicture);
    if (!item || !path || !box || !zOrder)
        return FALSE;
    const std::wstring& source = item->GetPath();
    // A path cut to fit would name another file.
    if (source.size() >= static_cast<size_t>(kRecordTextChars))
        return FALSE;
    // The extra character is the terminator. The size check above guarantees that it still fits.
    wmemcpy(path, source.c_str(), source.size() + 1);
    *box = item->GetBox();
    *zOrder = item->GetZOrder();
    return TRUE;
}

BOOL GetTrackListRecords(const CLabelLayout* layout, int, ContentInfo* record)
{
    if (!layout || !record)
        return FALSE;
    record->Clear();
    // The layout may report more blocks than a record has slots; the surplus is not written.
    const int blocks = layout->GetTrackListBlockCount() < kTrackListSlots ? layout->GetTrackListBlockCount()
                                                                           : kTrackListSlots;
    const CTrackListItem* last = nullptr;
    // Loading and break rules, margins and columns exist once per record, so they are taken from
    // one item: the last track list in list order.
    for (int i = 0; i < layout->GetItemCount(); ++i) {
        if (const CTrackListItem* item = ItemAt<CTrackListItem>(layout, i, kItemTrackList))
            last = item;
    }
    for (int slot = 0; slot < blocks; ++slot) {
        const CTrackListItem* block = nullptr;
        for (int i = 0; i < layout->GetItemCount() && !block; ++i) {
            const CTrackListItem* item = ItemAt<CTrackListItem>(layout, i, kItemTrackList);
            if (item && item->GetBlockIndex() == slot)
                block = item;
        }
        BoundBoxInfo& box = record->boxes[slot];
        FontInfo& font = record->fonts[slot];
        CopyFace(font.face, layout->GetDefaultFaceName());
        if (block) {
            RectToBox(block->GetBox(), &box);
            box.zOrder = block->GetZOrder();
            box.align = FromHostHorzAlign(block->GetHorzCode());
            box.valign = FromHostVertAlign(block->GetVertCode());
            CopyBlocks(block->GetStyleBlocks(), &font.styles);
        }
        // A slot without a usable block gets a 1 by 1 box, because AddTrackLists stops at the
        // first empty one. If slot 1 of three is missing, slot 2 can still be read back.
        if (!block || box.IsEmpty()) {
            box.width = 1;
            box.height = 1;
        }
    }
    // Without any track list these fields stay cleared, and the result is still TRUE.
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
        const int columns = last->GetTemplateColumnCount() < kTrackListSlots ? last->GetTemplateColumnCount()
                                                                             : kTrackListSlots;
        const TrackColumn* column = last->GetTemplateColumns();
        for (int j = 0; j < columns; ++j) {
            record->fields[j].type = column[j].kind + 1;
            record->fields[j].width = column[j].width;
            record->fields[j].rightSpacing = column[j].rightSpacing;
            record->fields[j].fixedWidth = column[j].fixedWidth ? TRUE : FALSE;
        }
    }
    return TRUE;
}
