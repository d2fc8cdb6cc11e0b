// Text items: a text in a box, rotated by quarter turns, or laid along an arc of the disc.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "engine/LayoutItem.h"

class ITitleHost;

// Path modes of text and track-list items.
enum : int { kCurveNone = 0, kCurveStraight = 1, kCurveArc = 2, kCurveSpiral = 3 };
// Fields a text can be bound to.
enum : int { kCaptionFree = 0, kCaptionTitle = 1, kCaptionArtist = 2, kCaptionDate = 3 };

// Sizes of the five title-host style blocks: border, face, font, paragraph, shadow.
constexpr int kStyleBlockSizeA = 28;
constexpr int kStyleBlockSizeB = 24;
constexpr int kStyleBlockSizeC = 88;
constexpr int kStyleBlockSizeD = 24;
constexpr int kStyleBlockSizeE = 40;

// The five blocks as an item keeps them (raw bytes as the host defines them).
struct ItemStyleBlocks {
    BYTE a[kStyleBlockSizeA];
    BYTE b[kStyleBlockSizeB];
    BYTE c[kStyleBlockSizeC];
    BYTE d[kStyleBlockSizeD];
    BYTE e[kStyleBlockSizeE];
};

class CTextItem : public CLayoutItem {
public:
    CTextItem(const wchar_t* defaultFace, HMODULE hostLibrary);
    ~CTextItem() override;

    void SetLayout(CLabelLayout* layout) override;
    int Draw(HDC dc) override;
    BOOL GetRegions(std::vector<RECT>* list, double sx, double sy) override;
    int HitTest(int x, int y) override;

    // A null text keeps the text; -1 keeps rotation or mode.
    void SetText(const wchar_t* text, int rotation, int mode);
    void SetRect(const RECT& box, int ignored1 = 0, int ignored2 = 0);
    void SetMargins(int left, int top, int right, int bottom, int lineSpacing);
    void SetDefaultCentre();
    void SetFieldKind(int kind) { m_fieldKind = kind; }
    // Copies the selected values of the blocks (not the whole blocks).
    void SetStyles(const void* a, const void* b, const void* c, const void* d, const void* e);
    // Copies the whole blocks out.
    void GetStyles(void* a, void* b, void* c, void* d, void* e) const;

    void GetBounds(RECT* out, BOOL useHitBox) const;
    BOOL GetArcPosition(int* angle, int* radius) const;
    BOOL SetArcPosition(int angle, int radius);
    int DrawStraight(HDC dc, const wchar_t* text, int rotation);

    const std::wstring& GetText() const { return m_text; }
    int GetRotation() const { return m_rotation; }
    int GetPathMode() const { return m_pathMode; }
    int GetFieldKind() const { return m_fieldKind; }
    const RECT& GetBox() const { return m_box; }
    const RECT& GetHitBox() const { return m_hitBox; }
    POINT GetArcCentre() const { return {m_centreX, m_centreY}; }
    const int* GetMargins() const { return m_margins; }
    const ItemStyleBlocks& GetStyleBlocks() const { return m_styles; }
    ITitleHost* GetHost() const { return m_host; }

private:
    int DrawCurved(HDC dc);
    void ReleaseHost();
    void PushStylesToHost();

    RECT m_box = {};
    RECT m_hitBox = {};
    int m_centreX = 6000;
    int m_centreY = 6000;
    std::wstring m_text;
    int m_rotation = 0;
    int m_pathMode = 0;
    int m_margins[5] = {};
    int m_fieldKind = kCaptionFree;
    ItemStyleBlocks m_styles = {};
    ITitleHost* m_host = nullptr;
    HMODULE m_hostLibrary = nullptr;
};

// The title host of one item: made through the library's export, initialised, and its
// blocks read into blocks; null when the library or the export is missing.
ITitleHost* CreateItemHost(HMODULE library, ItemStyleBlocks* blocks);
void ReleaseItemHost(HMODULE library, ITitleHost* host);
// The values an item takes from style blocks (not the whole blocks); null blocks are skipped.
void CopySelectedStyles(ItemStyleBlocks* blocks, const void* a, const void* b, const void* c, const void* d,
                        const void* e);
void PushStylesToHost(ITitleHost* host, const ItemStyleBlocks& blocks);
// Glyph margin of curved text: room for italic overhang, shadow, border and bold.
float CurvedGlyphMargin(const ItemStyleBlocks& blocks);
// Angle in degrees one glyph of width w and height h takes on a circle of radius r; the ratio
// is clamped so a glyph wider than the circle gives 90, never NaN. Callers skip r <= h.
double GlyphAngle(double w, double h, double r);
// Places the host's line 0 as one glyph on the circle (angle theta in degrees, sign +1 on the
// upper arc, -1 on the lower arc, radius at the glyph's top r, height used for the lower arc
// h) and renders it into the context with margin p; the result of RenderHostToDC.
int RenderCurvedGlyph(HDC dc, ITitleHost* host, double cx, double cy, double r, double h, double theta, int sign,
                      float p);
// Bounding box of the ring between r - h and r from angle a to angle b (degrees, the curved
// text's convention), in pixels.
RECT RingSectorBounds(double cx, double cy, double r, double h, double a, double b);

// Renders the host's current line into rect of the context: 0 for success or an empty
// rectangle, 1 when the work bitmap cannot be made.
int RenderHostToDC(HDC dc, ITitleHost* host, const RECT& rect);
