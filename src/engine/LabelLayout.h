// The label canvas of a project: page geometry, disc geometry, background and z-ordered items.
#pragma once
#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/GdiHandles.h"
#include "engine/TrackListItem.h"

class CLayoutItem;
class CLayoutTemplateManager;
class CPaperTemplateManager;
struct CaptionInfo;
struct ContentInfo;
struct DecorationInfo;
struct TitleStyleSet;

// Which item a style operation addresses.
enum : int { kStyleTitle = 0, kStyleArtist = 1, kStyleDate = 2, kStyleTrackList = 3 };

constexpr int kCanvasSize = 3600;
constexpr int kMaxStyleKindIds = 3;
// z-order given to new items: above every item, renumbered right after.
constexpr int kTopZOrder = 20000;
// Message shown, followed by the path in double quotes, when a picture of a project cannot load.
constexpr UINT kPictureLoadFailedMessage = 31230;

class CLabelLayout {
public:
    CLabelLayout();
    CLabelLayout(const CLabelLayout&) = delete;
    CLabelLayout& operator=(const CLabelLayout&) = delete;
    virtual ~CLabelLayout();

    // Set-up
    HRESULT InitPageSize(int kind = 0, int ignored = 0);
    HRESULT Create(HDC dc, int pageWidth, int pageHeight, int kind);
    int SetDefaultFaceName(const wchar_t* face);
    int GetDefaultFaceName(wchar_t* buffer) const;
    const wchar_t* GetDefaultFaceName() const { return m_defaultFace; }
    void SetModified(int flag) { m_modified = flag; }
    int IsModified() const { return m_modified; }
    void SetTrackListDirty(int flag) { m_trackListDirty = flag; }
    int IsTrackListDirty() const { return m_trackListDirty; }
    BOOL IsDiscLabel() const;
    void ClearBackground();

    void SetLabelKind(int kind) { m_labelKind = kind; }
    int GetLabelKind() const { return m_labelKind; }
    void SetLayoutTemplateManager(CLayoutTemplateManager* manager) { m_layoutTemplates = manager; }
    void SetPaperTemplateManager(CPaperTemplateManager* manager) { m_paperTemplates = manager; }
    CPaperTemplateManager* GetPaperTemplateManager() const { return m_paperTemplates; }
    void SetOutline(int flag) { m_outline = flag; }
    int GetOutline() const { return m_outline; }
    int GetTrackListBlockCount() const { return m_trackBlockCount; }
    void SetTrackListBlockCount(int count) { m_trackBlockCount = count; }
    const TrackList* GetTrackData() const { return m_tracks; }
    HMODULE GetTitleHostLibrary() const { return m_titleHostLibrary; }

    // Sizes and scales
    int GetPageWidth() const { return m_pageWidth; }
    int GetPageHeight() const { return m_pageHeight; }
    int GetCanvasWidth() const { return m_canvasWidth; }
    int GetCanvasHeight() const { return m_canvasHeight; }
    double GetCurrentScale() const { return m_currentScale; }
    void SetCurrentScale(double scale) { m_currentScale = scale; }
    double GetBaseScale() const { return m_baseScale; }
    HBITMAP GetCanvas() const { return m_canvas.Get(); }

    // Item list
    int InsertItem(CLayoutItem* item, int zOrder);
    int RenumberZOrder();
    void ClearItems();
    void ResetItems();
    BOOL RemoveItem(int id);
    BOOL ChangeZOrder(int id, int step);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetNextId() const { return m_nextId; }
    int GetSelectedItem() const { return m_selectedId; }
    // The item with the id (searched from the bottom), or null.
    CLayoutItem* FindItem(int id) const;
    CLayoutItem* GetItemAt(int index) const;

    // Adding items
    BOOL AddTextItem(const wchar_t* text, const RECT* box, int pointSize, int ignored1 = 0, int ignored2 = 0);
    BOOL AddCurvedTextItem(const wchar_t* text, int centreAngle, int radius, int pointSize);
    BOOL AddImageItem(const wchar_t* path, const RECT* box);
    // Remembers a text item bound to the title, artist or date (field kinds 1 to 3).
    void RememberStyleKindItem(int fieldKind, int id);
    int GetStyleKindCount(int kind) const;

    // Queries and edits by id
    int HitTestFromView(int x, int y, int viewWidth, int viewHeight, BOOL centred, int* out);
    int GetItemType(int id, BOOL* curved, BOOL* rotated) const;
    int GetItemTypeAt(int index, BOOL* curved) const;
    void SetSelectedItem(int id) { m_selectedId = id; }
    BOOL IsNonShapeItem(int id) const;
    BOOL IsTextLikeItem(int id) const;
    BOOL FindFirstTextItem(int* id) const;
    int FindItemOfStyleKind(int kind) const;
    std::wstring GetItemText(int id, int* fieldKind) const;
    BOOL SetItemText(const wchar_t* text, int id);
    BOOL SetFieldText(const wchar_t* text, int fieldKind);
    BOOL GetItemStyles(int id, void* a, void* b, void* c, void* d, void* e) const;
    BOOL SetItemStyles(int id, const void* a, const void* b, const void* c, const void* d, const void* e);
    BOOL GetStyleByKind(int kind, void* a, void* b, void* c, void* d, void* e, int index) const;
    BOOL SetStyleByKind(int kind, const void* a, const void* b, const void* c, const void* d, const void* e,
                        int index);
    void SetTrackNumbering(int flag);
    void SetTrackData(const TrackList* tracks);
    BOOL GetCurvedItemPosition(int id, int ignored, int* angle, int* radius, int viewWidth, int ignored2) const;
    BOOL SetCurvedItemPosition(int id, int ignored, int angle, int radiusPixels, int viewWidth, int ignored2);
    BOOL GetItemRegions(std::vector<RECT>* list, int viewWidth, int viewHeight, BOOL allItems, BOOL centred) const;
    BOOL GetItemRect(RECT* out, int viewWidth, int viewHeight, int id, int ignored, BOOL centred) const;
    BOOL SetItemRect(int id, const RECT* viewRect, int viewWidth, int viewHeight, int ignored = 0);

    // Designs and the LAYOUT section of project files
    // Builds the whole layout from the template manager's current design. E_FAIL without a manager
    // or screen context, or when a text item cannot be made; the manager's, InitPageSize's and
    // Create's failures as they are.
    HRESULT LoadFromTemplate();
    // Each adds the record's items and returns the new item count, or -1 when an item cannot be made
    // (a picture also when it cannot be loaded: then message 31230 is shown). Z-orders are taken as
    // given and not renumbered; the modified flag is left alone.
    int AddTextFromTemplate(CaptionInfo* caption);
    int AddShapeFromTemplate(DecorationInfo* decoration);
    int AddTrackListFromTemplate(ContentInfo* content);
    int AddImageFromTemplate(const wchar_t* path, RECT* box, int zOrder);
    // Records of the item at a list position; FALSE when the item is not of the kind.
    BOOL GetTextItemRecord(int index, CaptionInfo* record) const;
    BOOL GetShapeItemRecord(int index, DecorationInfo* record) const;
    // path holds kRecordTextChars characters; FALSE also when the item's path does not fit.
    BOOL GetImageItemRecord(int index, wchar_t* path, RECT* box, int* zOrder) const;
    // One record for all track-list items of the layout.
    BOOL GetTrackListRecords(int ignored, ContentInfo* record) const;

    // Disc geometry (layout units)
    void SetDiscRadii(int outer, int hole);
    void SetDiscRadiiPreset(int preset);
    void SetDiscRadiiFromWidths(int outerWidth, int outerHeight, int holeWidth, int holeHeight);
    HRESULT UpdateDiscGeometry();
    // mode 2: layout units; 1: page pixels; otherwise at the current scale.
    RECT* GetOuterDiscRect(RECT* out, int mode) const;
    RECT* GetHoleRect(RECT* out, int mode) const;
    RECT* ScaleRect(RECT* out, int left, int top, int right, int bottom) const;
    // Centre of the disc: (4000, 4000) on a mini disc label, else (6000, 6000).
    POINT GetDiscCentre() const;

    // Background and rendering
    // Loads a background picture (null: the stored one again) and fits it to the page; FALSE
    // keeps the previous background. The picture as loaded is GetBackgroundBitmap.
    BOOL LoadBackgroundImage(const wchar_t* path, HDC dc);
    HBITMAP GetBackgroundBitmap() const { return m_backgroundBitmap.Get(); }
    HRESULT SetFillMode(int mode);
    int GetFillMode() const { return m_fillMode; }
    const wchar_t* GetBackgroundPath() const { return m_backgroundPath; }
    COLORREF GetBackgroundColour() const { return m_backgroundColour; }
    BOOL SetBackgroundBitmap(HBITMAP picture, HDC dc);
    HBITMAP GetScaledBackground() const { return m_scaledBackground.Get(); }
    // Renders the label into target; FALSE when there is no canvas or the copy fails.
    BOOL Draw(HDC dc, const RECT& target, BOOL stretch, BOOL whiteOutside);
    // Renders for a printer context at page size; FALSE when the copy to the printer fails.
    BOOL DrawForPrint(HDC dc, const RECT& target, BOOL redraw, BOOL whiteOutside, BOOL halftone);
    // Renders the whole label drawn at w x h pixels into dc at (0, 0): into the canvas when it
    // fits there and copied, else straight into dc, which then holds a 32-bit bitmap of at least
    // that size. A size of other proportions than the page is drawn at the page's proportions
    // and resampled to it, so that no item moves against the background.
    BOOL DrawAtSize(HDC dc, int w, int h, BOOL whiteOutside);

private:
    static HMODULE LoadTitleHostLibrary();
    // Ids are never reused until the item list is reset.
    int TakeNextId() { return m_nextId++; }
    // The text item of a caption, inserted at its z-order.
    int AddCaption(const CaptionInfo& caption, const TitleStyleSet& styles);
    // Track-list items, one per box up to the first empty one; each box takes its own styles, or
    // sharedStyles when given.
    int AddTrackLists(const ContentInfo& content, const TitleStyleSet* sharedStyles);
    void RecountTrackListBlocks();
    // alignment -1 keeps the host's paragraph alignment.
    CTextItem* NewTextItem(const wchar_t* text, int pointSize, int alignment);
    using ItemList = std::list<std::unique_ptr<CLayoutItem>>;
    ItemList::const_iterator FindIterator(int id) const;
    ItemList::iterator FindIterator(int id);
    CLayoutItem* StyleKindItem(int kind, int index) const;
    void GetDiscRect(const RECT& rect, RECT* out, int mode) const;
    void RenderItems(HDC canvasDc, const RECT& area, BOOL stretchBackground);
    // The page-size background resampled into the area of the context.
    void DrawBackgroundAt(HDC canvasDc, const RECT& area);
    BOOL MaskOutsideDisc(HDC canvasDc, const RECT& area, BOOL whiteOutside);
    // The picture file read again for the fitting: it is larger than what is kept of it.
    BOOL FitFromFile(const RECT& place, HBITMAP page);
    void ForgetBackgroundFit();

    int m_labelKind = 0;
    wchar_t m_defaultFace[32];
    CLayoutTemplateManager* m_layoutTemplates = nullptr;
    CPaperTemplateManager* m_paperTemplates = nullptr;
    int m_modified = 0;
    int m_trackListDirty = 1;
    int m_trackBlockCount = 0;
    CBitmapHandle m_canvas;
    CBitmapHandle m_scaledBackground;
    wchar_t m_backgroundPath[260];
    COLORREF m_backgroundColour = CLR_INVALID;
    int m_fillMode = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    CPenHandle m_solidPen;
    CPenHandle m_dashedPen;
    CPenHandle m_nullPen;
    CBrushHandle m_whiteBrush;
    CBrushHandle m_hollowBrush;
    ItemList m_items;
    int m_selectedId = -1;
    int m_nextId = 0;
    int m_titleCount = 0;
    int m_titleIds[kMaxStyleKindIds] = {-1, -1, -1};
    int m_artistCount = 0;
    int m_artistIds[kMaxStyleKindIds] = {-1, -1, -1};
    int m_dateIds[kMaxStyleKindIds] = {-1, -1, -1};
    int m_dateCount = 0;
    int m_outline = 0;
    const TrackList* m_tracks = nullptr;
    double m_currentScale = 1.0;
    double m_baseScale = 1.0;
    RECT m_outerDisc = {};
    RECT m_hole = {};
    HMODULE m_titleHostLibrary = nullptr;
    CBitmapHandle m_backgroundBitmap;
    // The background picture is larger than what is kept in memory (only a smaller copy is):
    // fitting reads the file again, by bands.
    bool m_backgroundFromFile = false;
    // The file as it was when loaded: a file changed since is loaded again.
    FILETIME m_backgroundWritten = {};
    ULONGLONG m_backgroundBytes = 0;
    // Which fitting the scaled background holds: the same one is never made twice.
    struct BackgroundFit {
        unsigned picture = 0; // m_backgroundSerial of the picture fitted, 0 for none
        int fillMode = -1;
        int width = 0, height = 0;
    };
    BackgroundFit m_fitted;
    unsigned m_backgroundSerial = 0;
    // The scaled background resampled to the last preview size, reused while that size lasts.
    CBitmapHandle m_previewBackground;
    SIZE m_previewBackgroundSize = {0, 0};
    // The canvas holds a rendering at page size of the label (not one at a preview's size).
    bool m_canvasAtPageSize = false;
};

// One StretchBlt done as four of the quarters (always SRCCOPY); TRUE when all four succeed.
BOOL StretchBltQuadrants(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                         DWORD ignoredRop = SRCCOPY);
// The picture stretched to w x h onto the context at (x, y), only inside the region (whose
// coordinates are relative to (x, y)).
BOOL DrawBitmapInRegion(HDC dc, int x, int y, int w, int h, HRGN region, HBITMAP picture);
