// Implemented by the title host "ZEF_Title2.dll"; called by the engine's text and track-list items.
// Glyph layout and text rendering: the layouts below are the contract.
#pragma once
#include <windows.h>

#include <cstddef>

// Every host method and both exports use stdcall so the DLL and the program agree whatever
// compiler built either side.
#define TITLEHOST_CALL __stdcall

constexpr const wchar_t* kTitleHostLibraryName = L"ZEF_Title2.dll";
constexpr const char* kGetTitleHostExport = "GetTitleHost";
constexpr const char* kReleaseTitleHostExport = "ReleaseTitleHost";

// Alignment codes of the host: horizontal 0 left, 6 centred, 2 right; vertical 0 top,
// 6 centred, 8 bottom.
enum HostAlignCode : int {
    kHostAlignLeft = 0,
    kHostAlignRight = 2,
    kHostAlignCentre = 6,
    kHostAlignTop = 0,
    kHostAlignMiddle = 6,
    kHostAlignBottom = 8,
};

// Layout units (hundredths of a millimetre) per unit factor: the caller sets the box's unit
// factors to scale x 6000 x 0.00625, so scale = unit factor / 37.5.
constexpr float kTitleUnitFactorPerScale = 6000.0f * 0.00625f;

#pragma pack(push, 4)

// Block A (28 bytes). Dword 0 enabled, dword 2 colour, dword 3 its copy.
struct TitleBorderStyle {
    BOOL enabled;
    int width;            // hundredths of the line height; 0 = the host's default
    COLORREF colour;
    COLORREF colourCopy;
    int reserved[3];
};

// Block B (24 bytes). Dword 0 enabled, dword 1 colour, dword 2 its copy.
struct TitleFaceStyle {
    BOOL enabled;
    COLORREF colour;
    COLORREF colourCopy;
    int opacity;          // percent; 0 = opaque
    int reserved[2];
};

// Block C (88 bytes). Face in the first 32 wide characters, point size float at byte 68,
// bold, italic, underline, strikeout at bytes 72, 76, 80, 84.
struct TitleFontStyle {
    wchar_t face[32];
    int charset;          // LOGFONT charset; 0 = DEFAULT_CHARSET
    float pointSize;
    BOOL bold;
    BOOL italic;
    BOOL underline;
    BOOL strikeout;
};

// Block D (24 bytes). Dword 0 the horizontal HostAlignCode.
struct TitleParagraphStyle {
    int horizontalAlign;
    int verticalAlign;
    int reserved[4];
};

// Block E (40 bytes). Dword 0 enabled, dword 1 its copy, dword 2 colour, dword 3 its copy.
struct TitleShadowStyle {
    BOOL enabled;
    BOOL enabledCopy;
    COLORREF colour;
    COLORREF colourCopy;
    int offsetX;          // hundredths of the line height; 0 with offsetY 0 = the host's default
    int offsetY;
    int softness;         // blur radius, hundredths of the line height; 0 = default
    int opacity;          // percent; 0 = default
    int reserved[2];
};

// The five blocks of one item in the order border, face, font, paragraph, shadow.
struct TitleStyleSet {
    TitleBorderStyle border;   // A
    TitleFaceStyle face;       // B
    TitleFontStyle font;       // C
    TitleParagraphStyle paragraph; // D
    TitleShadowStyle shadow;   // E
};

// Where the text goes: origin in positions (pixels divided by the box's unit factors) and a
// rotation in degrees, clockwise on the screen (y grows downwards).
struct TitlePlacement {
    float x;
    float y;
    float rotation;
    float reserved;
};

// The render box: sizes in pixels (the buffer Render draws into is width x height), the unit
// factors (pixels per position unit; they also give the font's pixel size) and an offset in
// pixels added to every origin.
struct TitleBox {
    float width;
    float height;
    float width2;
    float height2;
    float unitX;
    float unitY;
    float offsetX;
    float offsetY;
};

// One line measured in pixels, without rotation: third float width, fourth float height.
struct TitleMetrics {
    float x;              // line origin relative to the placement origin, unrotated
    float y;
    float width;
    float height;
    float ascent;
    float descent;
    float reserved[2];
};

struct TitlePoint {
    float x;
    float y;
};

// The rotated box of one line in pixels: its origin, then the corners at the end of the
// line, at the end and bottom, and at the bottom of the origin.
struct TitleQuad {
    TitlePoint pt[4];
};

#pragma pack(pop)

static_assert(sizeof(TitleBorderStyle) == 28, "block A");
static_assert(sizeof(TitleFaceStyle) == 24, "block B");
static_assert(sizeof(TitleFontStyle) == 88, "block C");
static_assert(offsetof(TitleFontStyle, pointSize) == 68, "block C point size");
static_assert(offsetof(TitleFontStyle, bold) == 72, "block C flags");
static_assert(offsetof(TitleFontStyle, strikeout) == 84, "block C flags");
static_assert(sizeof(TitleParagraphStyle) == 24, "block D");
static_assert(sizeof(TitleShadowStyle) == 40, "block E");
static_assert(sizeof(TitleStyleSet) == 204, "style set");

// One host per text or track-list item. Results: 0 for success, a negative value for a bad
// argument (a line that does not exist, a null pointer); AddLine and GetLength return counts.
// The order of the methods is the order of the host's table and must not change.
class ITitleHost {
public:
    virtual int TITLEHOST_CALL AddLine() = 0;
    virtual void TITLEHOST_CALL Clear() = 0;
    virtual int TITLEHOST_CALL InsertText(int line, int position, const wchar_t* text) = 0;
    virtual int TITLEHOST_CALL DeleteText(int line, int start, int count) = 0;
    virtual int TITLEHOST_CALL SetStyleC(const TitleFontStyle* block) = 0;
    virtual int TITLEHOST_CALL SetStyleB(const TitleFaceStyle* block) = 0;
    virtual int TITLEHOST_CALL SetStyleA(const TitleBorderStyle* block) = 0;
    virtual int TITLEHOST_CALL SetStyleE(const TitleShadowStyle* block) = 0;
    virtual int TITLEHOST_CALL SetStyleD(const TitleParagraphStyle* block) = 0;
    virtual int TITLEHOST_CALL SetPlacement(const TitlePlacement* placement) = 0;
    virtual int TITLEHOST_CALL SetBox(const TitleBox* box) = 0;
    virtual int TITLEHOST_CALL Update(int flags) = 0;
    virtual int TITLEHOST_CALL Prepare() = 0;
    virtual int TITLEHOST_CALL GetStyleC(int reserved1, int reserved2, TitleFontStyle* block) = 0;
    virtual int TITLEHOST_CALL GetStyleB(int reserved1, int reserved2, TitleFaceStyle* block) = 0;
    virtual int TITLEHOST_CALL GetStyleA(int reserved1, int reserved2, TitleBorderStyle* block) = 0;
    virtual int TITLEHOST_CALL GetStyleE(int reserved1, int reserved2, TitleShadowStyle* block) = 0;
    virtual int TITLEHOST_CALL GetStyleD(int reserved1, int reserved2, TitleParagraphStyle* block) = 0;
    virtual int TITLEHOST_CALL GetPlacement(int line, TitlePlacement* placement) = 0;
    virtual int TITLEHOST_CALL GetBox(TitleBox* box) = 0;
    virtual int TITLEHOST_CALL GetLength(int line) = 0;
    virtual int TITLEHOST_CALL GetMetrics(int line, TitleMetrics* metrics) = 0;
    virtual int TITLEHOST_CALL GetOutline(int line, TitleQuad* quad) = 0;
    // pixels: top-down 32 bits per pixel, box width x height; drawn over, never cleared.
    virtual int TITLEHOST_CALL Render(void* pixels, float opacity) = 0;
    virtual int TITLEHOST_CALL Initialise(int mode) = 0;

protected:
    // Destroyed only through ReleaseTitleHost, inside the library that made it.
    ~ITitleHost() = default;
};

typedef ITitleHost* (TITLEHOST_CALL* GetTitleHostFn)();
typedef void (TITLEHOST_CALL* ReleaseTitleHostFn)(ITitleHost* host);
