// The skin shared by the skinned dialog, frame and property sheet: caption, frame and caption
// buttons drawn from bitmaps, a window region along the caption corners, and caption buttons
// that are hit-tested, hovered and pressed by the window itself.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include "base/Scoped.h"

enum class SkinWindowKind { Dialog, Frame, Sheet };

// Caption-button codes: press codes 1 to 5, hover codes 16 to 64, 0 for none.
enum CaptionHitCode {
    kCaptionNone = 0,
    kCaptionIcon = 1,
    kCaptionMinimize = 2,
    kCaptionMaximize = 3,
    kCaptionRestore = 4,
    kCaptionClose = 5,
    kCaptionHoverMinimize = 16,
    kCaptionHoverMaximize = 32,
    kCaptionHoverRestore = 48,
    kCaptionHoverClose = 64,
};

constexpr COLORREF kSkinKeyColor = RGB(0xFF, 0xFF, 0x00);
// The caption's height in the normal set; every size of the skin's geometry follows the set in
// use by the ratio of its caption to this one (the large set is twice the size).
constexpr int kSkinCaptionHeight = 25;

// A length of the normal set's geometry in the set whose unit (caption height / 25) is given.
inline int SkinLength(int value, double unit)
{
    const double v = value * unit;
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// Bitmap ids of the frame's pieces in the resource library: normal set, large set.
struct SkinPieceIds {
    UINT normal;
    UINT large;
};
constexpr SkinPieceIds kSkinCaptionMiddle = {141, 300};
constexpr SkinPieceIds kSkinCaptionLeft = {140, 301};
constexpr SkinPieceIds kSkinCaptionRight = {139, 302};
constexpr SkinPieceIds kSkinLeftEdge = {137, 276};
constexpr SkinPieceIds kSkinBottomLeft = {135, 274};
constexpr SkinPieceIds kSkinBottomEdge = {134, 273};
constexpr SkinPieceIds kSkinBottomRight = {136, 275};
constexpr SkinPieceIds kSkinRightEdge = {138, 277};
constexpr SkinPieceIds kSkinButtonStrips[4] = {{132, 303}, {130, 304}, {133, 305}, {131, 306}};
constexpr SkinPieceIds kSkinAppIcon = {128, 298};

// What the caption-button tests look at.
struct CaptionGeometry {
    RECT window;         // window rectangle, screen coordinates
    int buttonWidth;
    int buttonHeight;
    int iconWidth;       // frame only
    int iconHeight;
    DWORD style;
    BOOL maximised;      // placement's show state is SW_SHOWMAXIMIZED
    double unit = 1.0;   // the skin set's size against the normal set
};
int CaptionPressTest(SkinWindowKind kind, const CaptionGeometry& g, POINT pt);
int CaptionHoverTest(SkinWindowKind kind, const CaptionGeometry& g, POINT pt);

// How far the proposed window rectangle moves inward before the default non-client calculation.
RECT SkinNonClientInsets(SkinWindowKind kind, DWORD style, const RECT& margins, double unit = 1.0);
// The maximised size and place from the work area and the screen size.
void SkinMaxInfo(const RECT& workArea, SIZE screen, MINMAXINFO* info);

// Outline of the bitmap's first shape of non-key pixels. withShiftedCopy: the union with the
// outline moved by (1, 1), so the right and bottom boundary pixels belong to it. Null when the
// bitmap holds no such pixel.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, BOOL withShiftedCopy);

class CSkinFrame {
public:
    explicit CSkinFrame(SkinWindowKind kind);
    ~CSkinFrame();
    CSkinFrame(const CSkinFrame&) = delete;
    CSkinFrame& operator=(const CSkinFrame&) = delete;

    SkinWindowKind Kind() const { return m_kind; }
    BOOL IsInitialised() const { return m_bInitialised; }
    void SetInitialised() { m_bInitialised = TRUE; }
    int GetHotCode() const { return m_nHotCode; }
    int GetButtonWidth() const { return m_nButtonWidth; }
    int GetButtonHeight() const { return m_nButtonHeight; }
    BOOL IsMaximised() const { return m_bMaximised; }
    HRGN GetLeftCornerRegion() const { return m_rgnLeft; }
    HRGN GetRightCornerRegion() const { return m_rgnRight; }
    // The set's size against the normal set: its caption's height / 25 (1 before the pieces load).
    double GetUnit() const { return m_dUnit; }
    int Length(int value) const { return SkinLength(value, m_dUnit); }

    RECT m_rcMargins = {5, 5, 5, 5};

    // The caption, frame and button pieces (earlier ones released first), and the caption font.
    void LoadPieces();
    void MakeCaptionFont();
    // Frame and sheet: the application icon at the caption's left, in the set's size (after
    // LoadPieces). FALSE when its list fails.
    BOOL LoadAppIcon();

    CaptionGeometry Geometry(HWND wnd) const;
    // Where the caption text goes, window coordinates: after the icon, up to the caption buttons.
    RECT CaptionTextRect(HWND wnd) const;
    HFONT GetCaptionFont() const { return m_fontCaption; }

    void OnNcPaint(HWND wnd);
    void OnNcCalcSize(HWND wnd, RECT* proposed) const;
    LRESULT OnNcHitTest(HWND wnd, POINT screen, LRESULT defaultResult) const;
    void OnNcMouseMove(HWND wnd, POINT screen);
    // The press code (0: no button); capture and hot code are set for a button.
    int OnNcLButtonDown(HWND wnd, UINT hit, POINT screen);
    // TRUE when the release belonged to a caption button (no default handling then).
    BOOL OnLButtonUp(HWND wnd, POINT client);
    void OnSize(HWND wnd, UINT type, int cx, int cy);
    // The system command a double click on the caption posts (0: none).
    UINT DoubleClickCommand(HWND wnd, POINT screen) const;
    void RedrawFrame(HWND wnd) const;

private:
    void ReleasePieces();

    SkinWindowKind m_kind;
    BOOL m_bInitialised = FALSE;
    BOOL m_bMaximised = FALSE;
    int m_nHotCode = 0;
    double m_dUnit = 1.0;

    CScopedBitmap m_bmpCaptionMiddle, m_bmpCaptionLeft, m_bmpCaptionRight;
    CScopedBitmap m_bmpLeft, m_bmpBottomLeft, m_bmpBottom, m_bmpBottomRight, m_bmpRight;
    SIZE m_sizeMiddle = {}, m_sizeLeft = {}, m_sizeRight = {};
    CScopedRgn m_rgnLeft, m_rgnRight;
    CScopedBitmap m_bmpStrips[4];
    HIMAGELIST m_imageLists[4] = {};
    CScopedIcon m_icons[4][3];
    int m_nButtonWidth = 0;
    int m_nButtonHeight = 0;
    CScopedFont m_fontCaption;

    HIMAGELIST m_iconList = nullptr;
    CScopedIcon m_appIcon;
    int m_nIconWidth = 16;
    int m_nIconHeight = 16;
};
