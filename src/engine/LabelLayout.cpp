/*
 * Owns the items of a label design and answers queries and edits by item id, list position or
 * style kind. The item list runs from bottom to top: drawing order changes move nodes in it, after
 * which RenumberZOrder rewrites the z values to match. Three measures meet here: layout units,
 * page pixels (units times m_baseScale) and view pixels, and the position methods convert between
 * them. InitPageSize reads m_labelKind and sets the scales and the canvas size, which Create then
 * uses for its bitmap. Changes to track list data, styles, boxes or block numbers also drop the
 * rows those items have cached.
 */
#include "engine/LabelLayout.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "base/SystemHelpers.h"
#include "engine/DiscGeometry.h"
#include "engine/LayoutItem.h"
#include "engine/TextItem.h"
#include "engine/TrackListItem.h"
#include "interfaces/TitleHost.h"

namespace {

// The target must hold 32 characters. wcsncpy adds no terminator when the name has 31 characters
// or more, so the last one is set here; longer names are cut.
void CopyFace(wchar_t* target, const wchar_t* face)
{
    wcsncpy(target, face, 31);
    target[31] = L'\0';
}

// The index counts 4-byte words, so index 17 is byte 68. memcpy works for blocks of any alignment.
void PutDword(BYTE* block, int index, DWORD value)
{
    memcpy(block + index * 4, &value, 4);
}

void PutFloat(BYTE* block, int index, float value)
{
    memcpy(block + index * 4, &value, 4);
}

// Straight/curved text and track lists are curved when their path mode is 2.
bool IsCurvedItem(const CLayoutItem* item)
{
    if (item->GetType() == kItemText)
        return static_cast<const CTextItem*>(item)->GetPathMode() == kCurveArc;
    if (item->GetType() == kItemTrackList)
        return static_cast<const CTrackListItem*>(item)->GetPathMode() == kCurveArc;
    return false;
}

} // namespace

CLabelLayout::CLabelLayout()
{
    CopyFace(m_defaultFace, L"Arial");
    m_backgroundPath[0] = L'\0';
    // May be null when the library cannot be loaded; new text items are handed the handle as it
    // is.
    m_titleHostLibrary = LoadTitleHostLibrary();
}

CLabelLayout::~CLabelLayout()
{
    m_canvas.Reset();
    m_scaledBackground.Reset();
    m_solidPen.Reset();
    m_dashedPen.Reset();
    m_nullPen.Reset();
    m_whiteBrush.Reset();
    m_hollowBrush.Reset();
    m_backgroundBitmap.Reset();
    // Items release their title hosts before the library goes.
    ClearItems();
    if (m_titleHostLibrary)
        FreeLibrary(m_titleHostLibrary);
}

// Builds the library's path from the running program's own: drive "C:" plus folder "\App\" plus
// kTitleHostLibraryName. Returns null on any failure, and the destructor frees the handle only
// when there is one.
HMODULE CLabelLayout::LoadTitleHostLibrary()
{
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    // A return value equal to the buffer size means the path was cut short.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    wchar_t drive[_MAX_DRIVE];
    wchar_t folder[_MAX_DIR];
    if (_wsplitpath_s(module, drive, _MAX_DRIVE, folder, _MAX_DIR, nullptr, 0, nullptr, 0) != 0)
        return nullptr;
    std::wstring path = drive;
    path += folder;
    if (path.empty() || path.back() != L'\\')
        path += L'\\';
    path += kTitleHostLibraryName;
    // Always the full path beside the program, never a search.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Both arguments are ignored; the size follows from m_labelKind, which must be set before. An
// unknown kind fails before any member is changed.
HRESULT CLabelLayout::InitPageSize(int, int)
{
    const BOOL xp = IsWindowsXP();
    int width = 0;
    int height = 0;
    int units = 12000;
    switch (m_labelKind) {
    case kFrontCover:
    case kRearCover:
    case kDiscLabel:
    case kLightScribeDisc:
    case kLabelFlashDisc:
        width = height = xp ? 2364 : 2836;
        break;
    case kMiniDiscLabel:
        width = height = 1620;
        units = 8000;
        break;
    case kInlay:
        width = xp ? 2643 : 3560;
        height = xp ? 2115 : 2836;
        units = 15000;
        break;
    default:
        return E_FAIL;
    }
    m_canvasWidth = kCanvasSize;
    m_canvasHeight = kCanvasSize;
    m_pageWidth = width;
    m_pageHeight = height;
    // Page pixels per layout unit, taken from the width: 2836 / 12000 is about 0.236 and 1620 /
    // 8000 is 0.2025.
    m_baseScale = static_cast<double>(width) / units;
    m_currentScale = m_baseScale;
    return S_OK;
}

// Starts an empty design: stores kind and page size, makes the canvas and drops all items. The
// canvas size must already be set, since the bitmap is made from m_canvasWidth and m_canvasHeight.
HRESULT CLabelLayout::Create(HDC dc, int pageWidth, int pageHeight, int kind)
{
    m_labelKind = kind;
    m_pageWidth = pageWidth;
    m_pageHeight = pageHeight;
    // Outer radius is half the page width and the inner one a tenth: 1418 and 283 for a width of
    // 2836.
    if (IsDiscShapedKind(kind))
        SetDiscRadii(pageWidth / 2, pageWidth / 10);

    // Made before anything is released, so a failure leaves the previous canvas and items in
    // place.
    HBITMAP canvas = CreateDIB32(dc, m_canvasWidth, m_canvasHeight);
    if (!canvas)
        return E_HANDLE;
    m_canvas.Reset(canvas);
    m_canvasAtPageSize = false;
    ResetItems();

    // Pens and brushes are made only when absent, so a repeated Create reuses them and one that
    // failed half way makes just the rest.
    if (!m_solidPen)
        m_solidPen.Reset(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    if (!m_dashedPen)
        m_dashedPen.Reset(CreatePen(PS_DASH, 1, RGB(0, 0, 0)));
    if (!m_nullPen)
        m_nullPen.Reset(CreatePen(PS_NULL, 1, RGB(0, 0, 0)));
    if (!m_whiteBrush)
        m_whiteBrush.Reset(CreateSolidBrush(RGB(255, 255, 255)));
    if (!m_hollowBrush) {
        LOGBRUSH hollow = {BS_HOLLOW, 0, 0};
        m_hollowBrush.Reset(CreateBrushIndirect(&hollow));
    }
    if (!m_solidPen || !m_dashedPen || !m_nullPen || !m_whiteBrush || !m_hollowBrush)
        return E_FAIL;
    return S_OK;
}

int CLabelLayout::SetDefaultFaceName(const wchar_t* face)
{
    if (face)
        CopyFace(m_defaultFace, face);
    return 0;
}

// The buffer needs room for 32 characters including the terminator, the size CopyFace fills.
int CLabelLayout::GetDefaultFaceName(wchar_t* buffer) const
{
    if (buffer)
        wcscpy(buffer, m_defaultFace);
    return 0;
}

BOOL CLabelLayout::IsDiscLabel() const
{
    return IsDiscShapedKind(m_labelKind) ? TRUE : FALSE;
}

void CLabelLayout::ClearBackground()
{
    m_backgroundPath[0] = L'\0';
    // CLR_INVALID marks that no colour is set; 0 would not do, as that is black.
    m_backgroundColour = CLR_INVALID;
    m_backgroundBitmap.Reset();
    ForgetBackgroundFit();
}

// Item list

int CLabelLayout::InsertItem(CLayoutItem* item, int zOrder)
{
    if (!item)
        return GetItemCount();
    // The list takes ownership of the item. Its z values must be ascending here; an item goes
    // behind those with an equal value, so inserting 1 into 0, 1, 1, 3 puts it just before the 3.
    item->SetZOrder(zOrder);
    auto it = m_items.begin();
    while (it != m_items.end() && (*it)->GetZOrder() <= zOrder)
        ++it;
    m_items.emplace(it, item);
    return GetItemCount();
}

// Gives each item its list position as z value, counting down from the top: three items end as 0,
// 1, 2. It follows an insert at kTopZOrder so that this value does not stay in the list.
int CLabelLayout::RenumberZOrder()
{
    int z = GetItemCount();
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->SetZOrder(--z);
    return GetItemCount();
}

void CLabelLayout::ClearItems()
{
    m_items.clear();
}

// Ids start over too, so an id kept from before a reset may later name a different item.
void CLabelLayout::ResetItems()
{
    ClearItems();
    m_selectedId = -1;
    m_nextId = 0;
    m_titleCount = 0;
    m_artistCount = 0;
    m_dateCount = 0;
    // FindIterator refuses negative ids, so an unused slot finds no item.
    for (int i = 0; i < kMaxStyleKindIds; ++i)
        m_titleIds[i] = m_artistIds[i] = m_dateIds[i] = -1;
}

// A negative id, such as m_selectedId with nothing selected, gives end() without a search.
CLabelLayout::ItemList::const_iterator CLabelLayout::FindIterator(int id) const
{
    if (id < 0)
        return m_items.end();
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->GetId() == id)
            return it;
    }
    return m_items.end();
}

CLabelLayout::ItemList::iterator CLabelLayout::FindIterator(int id)
{
    if (id < 0)
        return m_items.end();
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->GetId() == id)
            return it;
    }
    return m_items.end();
}

CLayoutItem* CLabelLayout::FindItem(int id) const
{
    auto it = FindIterator(id);
    return it == m_items.end() ? nullptr : it->get();
}

// Index 0 is the bottom item. The list is walked from its start, so a loop over all indexes costs
// quadratic time.
CLayoutItem* CLabelLayout::GetItemAt(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    auto it = m_items.begin();
    std::advance(it, index);
    return it->get();
}

// Ids held in m_titleIds, m_artistIds and m_dateIds stay where they are; StyleKindItem then
// returns null for the removed item because FindItem no longer finds it.
BOOL CLabelLayout::RemoveItem(int id)
{
    auto it = FindIterator(id);
    if (it == m_items.end())
        return FALSE;
    // Read before the erase, which destroys the item.
    const bool trackList = (*it)->GetType() == kItemTrackList;
    m_items.erase(it);
    if (trackList)
        RecountTrackListBlocks();
    m_modified = 1;
    return TRUE;
}

// After block 1 of 0, 1, 2, 3 is removed, the blocks 0, 2, 3 become 0, 1, 2. Cached rows go as
// well, since the share of tracks each block shows depends on the numbering.
void CLabelLayout::RecountTrackListBlocks()
{
    // The blocks left share all tracks between them: renumbered densely in their old order, so
    // no track is left to a deleted block and no empty block is written back.
    std::vector<CTrackListItem*> blocks;
    for (auto& item : m_items) {
        if (item->GetType() == kItemTrackList)
            blocks.push_back(static_cast<CTrackListItem*>(item.get()));
    }
    // Stable, so blocks with the same index keep their order in the item list.
    std::stable_sort(blocks.begin(), blocks.end(), [](const CTrackListItem* a, const CTrackListItem* b) {
        return a->GetBlockIndex() < b->GetBlockIndex();
    });
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i]->SetBlockIndex(static_cast<int>(i));
        blocks[i]->ClearCachedRows();
    }
    m_trackBlockCount = static_cast<int>(blocks.size());
    m_trackListDirty = 1;
}

// Steps are -2 to the bottom, -1 one down, 1 one up and 2 to the top. An unknown id or step, or a
// single step past either end, returns FALSE and changes nothing.
BOOL CLabelLayout::ChangeZOrder(int id, int step)
{
    auto it = FindIterator(id);
    if (it == m_items.end())
        return FALSE;
    switch (step) {
    case -2:
        // splice relinks the node without copying, so pointers to the item stay valid.
        m_items.splice(m_items.begin(), m_items, it);
        break;
    case -1: {
        if (it == m_items.begin())
            return FALSE;
        auto below = std::prev(it);
        m_items.splice(below, m_items, it);
        break;
    }
    case 1: {
        auto above = std::next(it);
        if (above == m_items.end())
            return FALSE;
        // Moves the upper neighbour below the item: step 1 on A in A, B, C gives B, A, C.
        m_items.splice(it, m_items, above);
        break;
    }
    case 2:
        m_items.splice(m_items.end(), m_items, it);
        break;
    default:
        return FALSE;
    }
    RenumberZOrder();
    m_modified = 1;
    return TRUE;
}

// Adding items

CTextItem* CLabelLayout::NewTextItem(const wchar_t* text, int pointSize, int alignment)
{
    CTextItem* item = new (std::nothrow) CTextItem(m_defaultFace, m_titleHostLibrary);
    if (!item)
        return nullptr;
    // The item is not in the list yet; the caller owns it until InsertItem.
    item->SetLayout(this);
    item->SetId(TakeNextId());
    item->SetFieldKind(kCaptionFree);
    item->SetText(text, 0, -1);
    item->SetDefaultCentre();

    // Start from the host's own blocks so that values not named here keep their defaults.
    ItemStyleBlocks blocks = item->GetStyleBlocks();
    // The numbers are word positions in each style block, and must match the layout CTextItem
    // reads.
    PutDword(blocks.a, 0, 0); // border off
    PutDword(blocks.a, 2, 0);
    PutDword(blocks.b, 0, 1); // face on, black
    PutDword(blocks.b, 1, 0);
    // The document makes string 31322 the default face, so new texts take it from there.
    wchar_t faceField[32] = {};
    CopyFace(faceField, m_defaultFace);
    // The face fills 64 bytes, words 0 to 15, so the size in word 17 and the flags in 18 and 19
    // lie clear of it; word 16 keeps the host's value.
    memcpy(blocks.c, faceField, sizeof(faceField));
    PutFloat(blocks.c, 17, static_cast<float>(pointSize));
    PutDword(blocks.c, 18, 0); // bold
    PutDword(blocks.c, 19, 0); // italic
    PutDword(blocks.e, 0, 0);  // shadow off
    PutDword(blocks.e, 2, 0);
    // A negative alignment leaves the block's own value standing.
    if (alignment >= 0)
        PutDword(blocks.d, 0, static_cast<DWORD>(alignment));
    item->SetStyles(blocks.a, blocks.b, blocks.c, blocks.d, blocks.e);
    return item;
}

// The last two arguments are ignored, and a null box gives an all-zero rectangle.
BOOL CLabelLayout::AddTextItem(const wchar_t* text, const RECT* box, int pointSize, int, int)
{
    CTextItem* item = NewTextItem(text, pointSize, kHostAlignCentre);
    if (!item)
        return FALSE;
    // NewTextItem has already set the text; this call passes only the path mode that IsCurvedItem
    // later tests.
    item->SetText(nullptr, 0, kCurveStraight);
    RECT rect = box ? *box : RECT{};
    item->SetRect(rect);
    item->SetMargins(0, 0, 0, 0, 100);
    InsertItem(item, kTopZOrder);
    RenumberZOrder();
    m_modified = 1;
    return TRUE;
}

BOOL CLabelLayout::AddCurvedTextItem(const wchar_t* text, int centreAngle, int radius, int pointSize)
{
    // A curved text keeps the host's own paragraph alignment.
    CTextItem* item = NewTextItem(text, pointSize, -1);
    if (!item)
        return FALSE;
    item->SetText(nullptr, 0, kCurveArc);
    // For a curved text the rectangle holds angles in left and right and radii in top and bottom.
    // Centre angle 900 and radius 3000 give (650, 3000, 1150, 4000).
    item->SetRect({centreAngle - 250, radius, centreAngle + 250, radius + 1000});
    item->SetMargins(0, 0, 0, 0, 100);
    InsertItem(item, kTopZOrder);
    RenumberZOrder();
    m_modified = 1;
    return TRUE;
}

BOOL CLabelLayout::AddImageItem(const wchar_t* path, const RECT* box)
{
    // The id is used up whether the picture loads or not.
    const int id = TakeNextId();
    // Held by a unique_ptr until the insert, so a failed Load destroys the item and the list stays
    // as it was.
    std::unique_ptr<CImageItem> item(new (std::nothrow) CImageItem);
    if (!item)
        return FALSE;
    RECT rect = box ? *box : RECT{};
    item->SetBox(rect, 0, 0);
    item->SetId(id);
    item->SetLayout(this);
    // Load is told whether the caller gave a usable box; a null box counts as empty.
    if (!item->Load(path, IsRectEmpty(&rect)))
        return FALSE;
    InsertItem(item.release(), kTopZOrder);
    RenumberZOrder();
    m_modified = 1;
    return TRUE;
}

// Records items in the order they are reported, which is the index StyleKindItem takes. Field
// kinds other than title, artist and date are ignored.
void CLabelLayout::RememberStyleKindItem(int fieldKind, int id)
{
    int* count = nullptr;
    int* ids = nullptr;
    switch (fieldKind) {
    case kCaptionTitle:
        count = &m_titleCount;
        ids = m_titleIds;
        break;
    case kCaptionArtist:
        count = &m_artistCount;
        ids = m_artistIds;
        break;
    case kCaptionDate:
        count = &m_dateCount;
        ids = m_dateIds;
        break;
    default:
        return;
    }
    // Only the first three are kept; the counter counts them all.
    if (*count < kMaxStyleKindIds)
        ids[*count] = id;
    ++*count;
}

// Can exceed the number of ids held: after a fourth title it is 4 while m_titleIds keeps three.
// RemoveItem does not lower it.
int CLabelLayout::GetStyleKindCount(int kind) const
{
    switch (kind) {
    case kStyleTitle:
        return m_titleCount;
    case kStyleArtist:
        return m_artistCount;
    case kStyleDate:
        return m_dateCount;
    default:
        return 0;
    }
}

// Queries and edits by id

int CLabelLayout::HitTestFromView(int x, int y, int viewWidth, int viewHeight, BOOL centred, int* out)
{
    // Without a page or a view there is nothing to map onto.
    if (m_pageWidth <= 0 || m_pageHeight <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return -1;
    // A centred view larger than the page in either direction shows it at 1:1, so only the border
    // comes off: in a view 3000 wide with a page of 2836, x = 100 becomes 100 - 82 = 18. Otherwise
    // the point is scaled, and in a view 709 wide x = 100 becomes 400.
    if (centred && (viewWidth > m_pageWidth || viewHeight > m_pageHeight)) {
        x -= (viewWidth - m_pageWidth) / 2;
        y -= (viewHeight - m_pageHeight) / 2;
    } else {
        x = MulDiv(x, m_pageWidth, viewWidth);
        y = MulDiv(y, m_pageHeight, viewHeight);
    }
    // From the top down, so the item seen at the point wins over those beneath it.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const int hit = (*it)->HitTest(x, y);
        if (hit >= 0) {
            if (out)
                *out = -1;
            return hit;
        }
    }
    return -1;
}

// The flags are cleared first, so they are also defined for an unknown id, where the result is -1.
// Only text items can report a rotation.
int CLabelLayout::GetItemType(int id, BOOL* curved, BOOL* rotated) const
{
    if (curved)
        *curved = FALSE;
    if (rotated)
        *rotated = FALSE;
    const CLayoutItem* item = FindItem(id);
    if (!item)
        return -1;
    if (curved)
        *curved = IsCurvedItem(item) ? TRUE : FALSE;
    if (rotated && item->GetType() == kItemText)
        *rotated = static_cast<const CTextItem*>(item)->GetRotation() != 0 ? TRUE : FALSE;
    return item->GetType();
}

// Takes a list position counted from the bottom, not an id, and returns -1 outside the list.
int CLabelLayout::GetItemTypeAt(int index, BOOL* curved) const
{
    if (curved)
        *curved = FALSE;
    const CLayoutItem* item = GetItemAt(index);
    if (!item)
        return -1;
    if (curved)
        *curved = IsCurvedItem(item) ? TRUE : FALSE;
    return item->GetType();
}

BOOL CLabelLayout::IsNonShapeItem(int id) const
{
    const CLayoutItem* item = FindItem(id);
    if (!item)
        return FALSE;
    const int type = item->GetType();
    return type == kItemText || type == kItemPicture || type == kItemTrackList;
}

BOOL CLabelLayout::IsTextLikeItem(int id) const
{
    const CLayoutItem* item = FindItem(id);
    if (!item)
        return FALSE;
    const int type = item->GetType();
    return type == kItemText || type == kItemTrackList;
}

// Searches from the bottom up. A track list counts only when its box has a height, so a collapsed
// one is passed over. The id is written only on success.
BOOL CLabelLayout::FindFirstTextItem(int* id) const
{
    for (const auto& item : m_items) {
        bool found = item->GetType() == kItemText;
        if (item->GetType() == kItemTrackList) {
            const RECT& box = static_cast<const CTrackListItem*>(item.get())->GetBox();
            found = box.bottom - box.top > 0;
        }
        if (found) {
            if (id)
                *id = item->GetId();
            return TRUE;
        }
    }
    return FALSE;
}

int CLabelLayout::FindItemOfStyleKind(int kind) const
{
    for (const auto& item : m_items) {
        // Relies on the title, artist and date style kinds being consecutive and each one below
        // its field kind; keep both sets of constants in step.
        if (kind >= kStyleTitle && kind <= kStyleDate) {
            if (item->GetType() == kItemText &&
                static_cast<const CTextItem*>(item.get())->GetFieldKind() == kind + 1)
                return item->GetId();
        } else if (kind == kStyleTrackList) {
            if (item->GetType() == kItemTrackList)
                return item->GetId();
        } else {
            // An unknown kind cannot match a later item either, so the search ends at once.
            return -1;
        }
    }
    return -1;
}

// A field kind of -1 tells a missing or non-text item from a text item whose text is empty.
std::wstring CLabelLayout::GetItemText(int id, int* fieldKind) const
{
    const CLayoutItem* item = FindItem(id);
    if (!item || item->GetType() != kItemText) {
        if (fieldKind)
            *fieldKind = -1;
        return std::wstring();
    }
    const CTextItem* text = static_cast<const CTextItem*>(item);
    if (fieldKind)
        *fieldKind = text->GetFieldKind();
    return text->GetText();
}

BOOL CLabelLayout::SetItemText(const wchar_t* text, int id)
{
    CLayoutItem* item = FindItem(id);
    if (!text || !item || item->GetType() != kItemText)
        return FALSE;
    CTextItem* textItem = static_cast<CTextItem*>(item);
    // Only free captions are edited by id; title, artist and date texts go through SetFieldText,
    // which keeps all items of one field alike.
    if (textItem->GetFieldKind() != kCaptionFree)
        return FALSE;
    textItem->SetText(text, -1, -1);
    return TRUE;
}

// Changes each text item bound to the field and returns TRUE when there was at least one. The
// range check needs the three caption constants to be consecutive.
BOOL CLabelLayout::SetFieldText(const wchar_t* text, int fieldKind)
{
    if (!text || fieldKind < kCaptionTitle || fieldKind > kCaptionDate)
        return FALSE;
    BOOL changed = FALSE;
    for (auto& item : m_items) {
        if (item->GetType() != kItemText)
            continue;
        CTextItem* textItem = static_cast<CTextItem*>(item.get());
        if (textItem->GetFieldKind() == fieldKind) {
            textItem->SetText(text, -1, -1);
            changed = TRUE;
        }
    }
    return changed;
}

BOOL CLabelLayout::GetItemStyles(int id, void* a, void* b, void* c, void* d, void* e) const
{
    const CLayoutItem* item = FindItem(id);
    if (!item)
        return FALSE;
    if (item->GetType() == kItemText) {
        static_cast<const CTextItem*>(item)->GetStyles(a, b, c, d, e);
    } else if (item->GetType() == kItemTrackList) {
        static_cast<const CTrackListItem*>(item)->GetStyles(a, b, c, d, e);
    } else {
        // Items without styles give zeroed blocks and still TRUE, so the caller does not read
        // leftovers. Each block passed must have its full kStyleBlockSize; null ones are skipped
        // here.
        if (a)
            memset(a, 0, kStyleBlockSizeA);
        if (b)
            memset(b, 0, kStyleBlockSizeB);
        if (c)
            memset(c, 0, kStyleBlockSizeC);
        if (d)
            memset(d, 0, kStyleBlockSizeD);
        if (e)
            memset(e, 0, kStyleBlockSizeE);
    }
    return TRUE;
}

// Unlike GetItemStyles this returns FALSE for items without styles, as nothing can be stored in
// them.
BOOL CLabelLayout::SetItemStyles(int id, const void* a, const void* b, const void* c, const void* d, const void* e)
{
    CLayoutItem* item = FindItem(id);
    if (!item)
        return FALSE;
    if (item->GetType() == kItemText) {
        static_cast<CTextItem*>(item)->SetStyles(a, b, c, d, e);
        return TRUE;
    }
    if (item->GetType() == kItemTrackList) {
        CTrackListItem* list = static_cast<CTrackListItem*>(item);
        list->SetStyles(a, b, c, d, e);
        // The cached rows were made with the old styles.
        list->ClearCachedRows();
        return TRUE;
    }
    return FALSE;
}

// For title, artist and date the index picks among the remembered ids; for other kinds it is
// ignored and the lowest matching item is taken. The result is null when the item has since been
// removed.
CLayoutItem* CLabelLayout::StyleKindItem(int kind, int index) const
{
    const int* ids = nullptr;
    int count = 0;
    switch (kind) {
    case kStyleTitle:
        ids = m_titleIds;
        count = m_titleCount;
        break;
    case kStyleArtist:
        ids = m_artistIds;
        count = m_artistCount;
        break;
    case kStyleDate:
        ids = m_dateIds;
        count = m_dateCount;
        break;
    default:
        return FindItem(FindItemOfStyleKind(kind));
    }
    // Only slots that were filled are read.
    const int held = count < kMaxStyleKindIds ? count : kMaxStyleKindIds;
    if (index < 0 || index >= held)
        return nullptr;
    return FindItem(ids[index]);
}

// Looks the item up again by id so that the choice by item type stays in GetItemStyles alone.
BOOL CLabelLayout::GetStyleByKind(int kind, void* a, void* b, void* c, void* d, void* e, int index) const
{
    const CLayoutItem* item = StyleKindItem(kind, index);
    return item ? GetItemStyles(item->GetId(), a, b, c, d, e) : FALSE;
}

BOOL CLabelLayout::SetStyleByKind(int kind, const void* a, const void* b, const void* c, const void* d,
                                  const void* e, int index)
{
    const CLayoutItem* item = StyleKindItem(kind, index);
    return item ? SetItemStyles(item->GetId(), a, b, c, d, e) : FALSE;
}

void CLabelLayout::SetTrackNumbering(int flag)
{
    for (auto& item : m_items) {
        if (item->GetType() == kItemTrackList)
            static_cast<CTrackListItem*>(item.get())->SetNumbering(flag);
    }
}

// The pointer is kept and also handed to each track list, so the tracks must stay valid until
// other data is set. Rows cached from the old tracks are dropped.
void CLabelLayout::SetTrackData(const TrackList* tracks)
{
    m_tracks = tracks;
    for (auto& item : m_items) {
        if (item->GetType() != kItemTrackList)
            continue;
        CTrackListItem* list = static_cast<CTrackListItem*>(item.get());
        list->SetTracks(tracks);
        list->ClearCachedRows();
    }
}

// Reports the angle as stored and the radius in view pixels. The unnamed arguments are ignored,
// and the outputs are written only on success.
BOOL CLabelLayout::GetCurvedItemPosition(int id, int, int* angle, int* radius, int viewWidth, int) const
{
    const CLayoutItem* item = FindItem(id);
    if (!item || !IsCurvedItem(item) || m_pageWidth <= 0)
        return FALSE;
    int a = 0;
    int r = 0;
    const BOOL ok = item->GetType() == kItemText
                        ? static_cast<const CTextItem*>(item)->GetArcPosition(&a, &r)
                        : static_cast<const CTrackListItem*>(item)->GetArcPosition(&a, &r);
    if (!ok)
        return FALSE;
    if (angle)
        *angle = a;
    // Units to page pixels to view pixels: with 2836 / 12000 as scale and a view 709 wide, radius
    // 4000 becomes 4000 * 0.25 * 0.2363, rounded to 236.
    if (radius)
        *radius = RoundToInt(r * (static_cast<double>(viewWidth) / m_pageWidth) * m_baseScale);
    return TRUE;
}

// The inverse of GetCurvedItemPosition. Rounding to whole pixels loses detail: 236 pixels in a 709
// wide view of a 2836 page come back as 3994 units, not 4000.
BOOL CLabelLayout::SetCurvedItemPosition(int id, int, int angle, int radiusPixels, int viewWidth, int)
{
    CLayoutItem* item = FindItem(id);
    if (!item)
        return FALSE;
    // Marked modified as soon as the item is found, also when it cannot move.
    m_modified = 1;
    if (!IsCurvedItem(item) || m_pageWidth <= 0)
        return FALSE;
    const double factor = static_cast<double>(viewWidth) / m_pageWidth * m_baseScale;
    // A view width or scale of 0 would otherwise be divided by below.
    if (factor == 0.0)
        return FALSE;
    const int radius = RoundToInt(radiusPixels / factor);
    if (item->GetType() == kItemText)
        return static_cast<CTextItem*>(item)->SetArcPosition(angle, radius);
    return static_cast<CTrackListItem*>(item)->SetArcPosition(angle, radius);
}

// Collects rectangles in view pixels for all items or just the selected one. The list is emptied
// first, so it is also empty after an early FALSE; with allItems one item reporting regions is
// enough for TRUE.
BOOL CLabelLayout::GetItemRegions(std::vector<RECT>* list, int viewWidth, int viewHeight, BOOL allItems,
                                  BOOL centred) const
{
    if (list)
        list->clear();
    if (m_pageWidth <= 0 || m_pageHeight <= 0)
        return FALSE;
    double sx = static_cast<double>(viewWidth) / m_pageWidth;
    double sy = static_cast<double>(viewHeight) / m_pageHeight;
    int dx = 0;
    int dy = 0;
    if (centred && (viewWidth > m_pageWidth || viewHeight > m_pageHeight)) {
        // Matches the centred case in HitTestFromView: no scaling, and half the spare space as
        // offset. Keep the two in step, or clicks and outlines part.
        sx = sy = 1.0;
        dx = (viewWidth - m_pageWidth) / 2;
        dy = (viewHeight - m_pageHeight) / 2;
    }
    std::vector<RECT> collected;
    BOOL result = FALSE;
    if (allItems) {
        for (const auto& item : m_items) {
            // All items share one vector, so this depends on GetRegions appending to it.
            if (item->GetRegions(&collected, sx, sy))
                result = TRUE;
        }
    } else {
        CLayoutItem* selected = FindItem(m_selectedId);
        if (!selected)
            return FALSE;
        result = selected->GetRegions(&collected, sx, sy);
    }
    for (RECT& rect : collected)
        OffsetRect(&rect, dx, dy);
    if (list)
        *list = std::move(collected);
    return result;
}

BOOL CLabelLayout::GetItemRect(RECT* out, int viewWidth, int viewHeight, int id, int, BOOL centred) const
{
    CLayoutItem* item = FindItem(id);
    if (!item || m_pageWidth <= 0 || m_pageHeight <= 0)
        return FALSE;
    double sx = static_cast<double>(viewWidth) / m_pageWidth;
    double sy = static_cast<double>(viewHeight) / m_pageHeight;
    if (centred && (viewWidth > m_pageWidth || viewHeight > m_pageHeight))
        sx = sy = 1.0;
    std::vector<RECT> regions;
    if (!item->GetRegions(&regions, sx, sy) || regions.empty())
        return FALSE;
    // An item may report several regions; only the first is returned.
    if (out)
        *out = regions.front();
    return TRUE;
}

// Turns a rectangle in view pixels into layout units and gives it to the item. The last argument
// is ignored.
BOOL CLabelLayout::SetItemRect(int id, const RECT* viewRect, int viewWidth, int viewHeight, int)
{
    if (!viewRect || m_pageWidth <= 0 || m_pageHeight <= 0)
        return FALSE;
    // View pixels per layout unit. For a 709 wide view, a 2836 page and 12000 units it is about
    // 0.0591, so a left of 118 becomes 1997.
    const double fx = static_cast<double>(viewWidth) / m_pageWidth * m_baseScale;
    const double fy = static_cast<double>(viewHeight) / m_pageHeight * m_baseScale;
    if (fx == 0.0 || fy == 0.0)
        return FALSE;
    const RECT box = {RoundToInt(viewRect->left / fx), RoundToInt(viewRect->top / fy),
                      RoundToInt(viewRect->right / fx), RoundToInt(viewRect->bottom / fy)};
    CLayoutItem* item = FindItem(id);
    if (!item)
        return FALSE;
    m_modified = 1;
    // A curved item's rectangle holds angles and radii, so a box must not be stored there;
    // SetCurvedItemPosition moves such items. The design is already marked modified by then.
    if (IsCurvedItem(item))
        return FALSE;
    switch (item->GetType()) {
    case kItemText:
        static_cast<CTextItem*>(item)->SetRect(box);
        return TRUE;
    case kItemPicture:
        static_cast<CImageItem*>(item)->SetRect(box);
        return TRUE;
    case kItemTrackList: {
        CTrackListItem* list = static_cast<CTrackListItem*>(item);
        // The alignment codes are passed back unchanged because SetBoxes takes them together with
        // the box. Boundary and cached rows belong to the old box and are dropped.
        list->SetBoxes(box, list->GetHorzCode(), list->GetVertCode());
        list->ClearBoundary();
        list->ClearCachedRows();
        return TRUE;
    }
    default:
        return FALSE;
    }
}
