// Plain records that carry layout items between the label layout, the LAYOUT section of project
// files and the layout templates. Coordinates and sizes are hundredths of a millimetre.
#pragma once
#include <windows.h>

#include "interfaces/TitleHost.h"

// Each record starts zeroed; Clear zeroes it again.
#define QY_ZEROED_RECORD(Type)                                  \
    Type() { Clear(); }                                         \
    int Clear()                                                 \
    {                                                           \
        ZeroMemory(static_cast<void*>(this), sizeof(*this));    \
        return 0;                                               \
    }

constexpr int kTrackListSlots = 4;    // boxes, columns and fonts of one CONTENT
constexpr int kRecordTextChars = 260; // TextInfo text, ImageInfo path
constexpr int kRecordFaceChars = 32;

// BOUNDBOX. A box whose width and height are both 0 is empty (it ends the track-list boxes).
struct BoundBoxInfo {
    QY_ZEROED_RECORD(BoundBoxInfo)
    bool IsEmpty() const { return width == 0 && height == 0; }

    int left;
    int top;
    int width;
    int height;
    int zOrder;
    int align;  // HorzAlign: 1 LEFT, 2 CENTER, 3 RIGHT
    int valign; // VertAlign: 1 TOP, 2 CENTER, 3 BOTTOM
};

// FIELD: one column of the track list; type 0 = no column.
struct FieldInfo {
    QY_ZEROED_RECORD(FieldInfo)

    int type; // FieldType: 1 NUMBER, 2 SONG, 3 ARTIST, 4 LENGTH
    int width;
    int rightSpacing;
    BOOL fixedWidth;
};

// FONT. The summary (bold to face) is filled by the layout engine and never stored in files.
struct FontInfo {
    QY_ZEROED_RECORD(FontInfo)

    int pointSize;
    BYTE bold;
    BYTE italic;
    BYTE underline;
    BYTE strikeout;
    BYTE shadow;
    wchar_t face[kRecordFaceChars];
    TitleStyleSet styles;
};

// TEXT.
struct TextInfo {
    QY_ZEROED_RECORD(TextInfo)

    int angle;     // tenths of a degree
    DWORD color;   // 0xRRGGBB as layout templates give it; not part of project files
    wchar_t text[kRecordTextChars];
    int curving;   // CurvingMode: 1 STRAIGHT, 2 CURVED, 3 SPIRAL
};

// MARGIN.
struct MarginInfo {
    QY_ZEROED_RECORD(MarginInfo)

    int left;
    int top;
    int right;
    int bottom;
    int lineSpacing;
};

// BOUNDARY: whether text wraps at (1) or ignores (2) the centre hole and the outer edge.
struct BoundaryInfo {
    QY_ZEROED_RECORD(BoundaryInfo)

    int hole;
    int edge;
};

// CAPTION: one text item.
struct CaptionInfo {
    QY_ZEROED_RECORD(CaptionInfo)

    int type; // CaptionType: 0 free text, 1 TITLE, 2 ARTIST, 3 DATE
    BoundBoxInfo box;
    FontInfo font;
    TextInfo text;
    MarginInfo margin;
    BoundaryInfo boundary;
};

// CONTENT: the track list, split over up to four boxes.
struct ContentInfo {
    QY_ZEROED_RECORD(ContentInfo)

    int loading;   // LoadingMode: 1 BALANCED, 2 FRONT_LOADED
    int breakMode; // BreakMode: 1 BY_ROW, 2 BY_NATURE
    FieldInfo fields[kTrackListSlots];
    FontInfo fonts[kTrackListSlots];
    TextInfo text;
    MarginInfo margin;
    BoundaryInfo boundary;
    BoundBoxInfo boxes[kTrackListSlots];
};

// DECORATION: one shape item.
struct DecorationInfo {
    QY_ZEROED_RECORD(DecorationInfo)

    int shape;   // ShapeKind: 1 ELLIPSE, 2 RECTANGLE
    DWORD color; // 0xRRGGBB, red in the high byte
    BoundBoxInfo box;
};

// IMAGE: one picture item.
struct ImageInfo {
    QY_ZEROED_RECORD(ImageInfo)

    wchar_t path[kRecordTextChars];
    BoundBoxInfo box;
};

#undef QY_ZEROED_RECORD

// Boxes read from files start within a page of the widest label (the inlay's 15000 units) off
// either side and are at most that page large: every item stays reachable, a text's drawing
// buffer stays the size of a page, and no pixel arithmetic comes near overflow. Labels place
// items partly off the page, so negative edges are kept.
constexpr int kMaxBoxOffset = 15000;
constexpr int kMaxBoxExtent = 15000;

inline int ClampToRange(LONGLONG value, int low, int high)
{
    return value < low ? low : value > high ? high : static_cast<int>(value);
}
// left and top within +-kMaxBoxOffset, width and height within 0 to kMaxBoxExtent.
inline RECT ClampedBoxRect(LONGLONG left, LONGLONG top, LONGLONG width, LONGLONG height)
{
    const int x = ClampToRange(left, -kMaxBoxOffset, kMaxBoxOffset);
    const int y = ClampToRange(top, -kMaxBoxOffset, kMaxBoxOffset);
    return RECT{x, y, x + ClampToRange(width, 0, kMaxBoxExtent), y + ClampToRange(height, 0, kMaxBoxExtent)};
}
// A paragraph alignment that is none of the title host's three is centred, the default.
inline int ClampedParagraphAlign(int code)
{
    return code == kHostAlignLeft || code == kHostAlignCentre || code == kHostAlignRight ? code : kHostAlignCentre;
}

// Record alignments (1 to 3) to the title host's codes; -1 for a value without a code.
inline int ToHostHorzAlign(int align)
{
    return align == 1 ? kHostAlignLeft : align == 2 ? kHostAlignCentre : align == 3 ? kHostAlignRight : -1;
}
inline int ToHostVertAlign(int valign)
{
    return valign == 1 ? kHostAlignTop : valign == 2 ? kHostAlignMiddle : valign == 3 ? kHostAlignBottom : -1;
}
inline void ToHostAlign(int align, int valign, int* hostHorz, int* hostVert)
{
    if (hostHorz)
        *hostHorz = ToHostHorzAlign(align);
    if (hostVert)
        *hostVert = ToHostVertAlign(valign);
}
// The host's codes back to record alignments; 0 for a code without one.
inline int FromHostHorzAlign(int code)
{
    return code == kHostAlignLeft ? 1 : code == kHostAlignCentre ? 2 : code == kHostAlignRight ? 3 : 0;
}
inline int FromHostVertAlign(int code)
{
    return code == kHostAlignTop ? 1 : code == kHostAlignMiddle ? 2 : code == kHostAlignBottom ? 3 : 0;
}
// Records hold 0xRRGGBB, items COLORREF (red in the low byte).
inline DWORD SwapRedBlue(DWORD colour)
{
    return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}
