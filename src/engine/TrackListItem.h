// Track-list items: a share of the document's tracks in columns, as a paragraph or along arcs.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "engine/TextItem.h"

struct TrackInfo;
using TrackList = std::vector<TrackInfo>;

// Column kinds (the record's field type minus 1).
enum : int { kColumnNumber = 0, kColumnTitle = 1, kColumnArtist = 2, kColumnLength = 3 };
// Break rules of a track list.
enum : int { kBreakByRow = 1, kBreakByNature = 2 };
// Boundary modes of items.
enum : int { kEdgeNone = 0, kEdgeWrap = 1, kEdgeIgnore = 2 };

struct TrackColumn {
    int kind;
    int width;
    int rightSpacing;
    BYTE fixedWidth;
};

constexpr int kMaxTrackColumns = 4;
constexpr int kMaxTrackBlocks = 4;

class CTrackListItem : public CLayoutItem {
public:
    CTrackListItem(const wchar_t* defaultFace, HMODULE hostLibrary);
    ~CTrackListItem() override;

    void SetLayout(CLabelLayout* layout) override;
    // 1 when there are no tracks, else 0.
    int Draw(HDC dc) override;
    BOOL GetRegions(std::vector<RECT>* list, double sx, double sy) override;
    int HitTest(int x, int y) override;

    void SetRules(int loading, int breakRule, int rowSpacing);
    void SetPath(int angle, int mode);
    void SetMargins(int left, int top, int right, int bottom, int lineSpacing);
    void SetBoxes(const RECT& box, int horzCode, int vertCode);
    void ClearBoundary();
    // Index in the template columns, or -1 when 4 are held.
    int AddColumn(int kind, int width, int rightSpacing, BYTE fixedWidth);
    void SetStyles(const void* a, const void* b, const void* c, const void* d, const void* e);
    void GetStyles(void* a, void* b, void* c, void* d, void* e) const;
    void SetTracks(const TrackList* tracks);
    // Working columns become the template columns; returns their count.
    int SetNumbering(int flag);
    void ClearCachedRows();
    void SetBlockIndex(int index) { m_blockIndex = index; }

    BOOL GetArcPosition(int* angle, int* radius) const;
    BOOL SetArcPosition(int angle, int radius);
    void GetBounds(RECT* out, BOOL useBaseScale, BOOL useLimitBox) const;
    void GetDrawRect(RECT* out, BOOL useBaseScale, BOOL useLimitBox) const;

    int GetBlockIndex() const { return m_blockIndex; }
    int GetPathMode() const { return m_pathMode; }
    int GetAngle() const { return m_angle; }
    int GetLoadingRule() const { return m_loadingRule; }
    int GetBreakRule() const { return m_breakRule; }
    int GetNumbering() const { return m_numbering; }
    const RECT& GetBox() const { return m_box; }
    const RECT& GetLimitBox() const { return m_limitBox; }
    int GetHorzCode() const { return m_horzCode; }
    int GetVertCode() const { return m_vertCode; }
    const int* GetMargins() const { return m_margins; }
    int GetTemplateColumnCount() const { return m_templateColumnCount; }
    const TrackColumn* GetTemplateColumns() const { return m_templateColumns; }
    const std::vector<std::wstring>& GetCachedRows() const { return m_rows; }
    const ItemStyleBlocks& GetStyleBlocks() const { return m_styles; }
    ITitleHost* GetHost() const { return m_host; }

    // The text of one cell of a row.
    static std::wstring GetCellText(const TrackColumn* column, int number, const TrackList* tracks, int track);
    // First track and count of this block's share of n tracks over blocks blocks.
    static void GetShare(int trackCount, int blocks, int blockIndex, int* first, int* count);

private:
    int DrawColumns(HDC dc, const std::vector<std::wstring>& rows, const RECT& rect);
    int DrawParagraph(HDC dc, const std::vector<std::wstring>& lines, const RECT& rect);
    int DrawArcs(HDC dc, int first, int count);
    BOOL AppendWord(const std::wstring& word, float width);
    void WrapRows(const std::vector<std::wstring>& rows, float textTop, float textLeft, float textRight, float R);
    float AvailableWidth(float y, float lineHeight, float textLeft, float textRight, float R) const;
    float LineHeight();
    // Count of the track-list items of the layout and this item's place among them.
    void EffectiveBlock(int* blocks, int* rank) const;

    ItemStyleBlocks m_styles = {};
    std::vector<std::wstring> m_rows;
    // Scale the cached rows were wrapped at: rows wrapped for the screen do not fit a print.
    double m_rowsScale = 0.0;
    std::vector<std::wstring> m_rowsSource;
    RECT m_rowsRect = {};
    float m_paragraphY = 0.0f;
    RECT m_box = {};
    RECT m_limitBox = {};
    RECT m_textRect = {};
    float m_lineStart = 0.0f;
    float m_lineTop = 0.0f;
    int m_horzCode = 0;
    int m_vertCode = 0;
    int m_arcSide = 0;
    const TrackList* m_tracks = nullptr;
    int m_angle = 0;
    int m_pathMode = 0;
    int m_margins[5] = {};
    int m_loadingRule = 0;
    int m_breakRule = 0;
    ITitleHost* m_host = nullptr;
    HMODULE m_hostLibrary = nullptr;
    int m_blockIndex = 0;
    int m_numbering = 1;
    int m_rowSpacing = 10;
    int m_columnCount = 0;
    TrackColumn m_columns[kMaxTrackColumns] = {};
    int m_templateColumnCount = 0;
    TrackColumn m_templateColumns[kMaxTrackColumns] = {};
};

BOOL IsCJKChar(wchar_t c);
