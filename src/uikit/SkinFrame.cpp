#include "uikit/SkinFrame.h"

#include "framework/WinApp.h"
#include "uikit/DrawHelpers.h"
#include "uikit/SkinEnvironment.h"

#include <vector>

namespace {

enum ButtonIndex { kMinimize = 0, kMaximize = 1, kRestore = 2, kClose = 3 };

bool StrictlyInside(POINT pt, LONG x0, LONG x1, LONG y0, LONG y1)
{
    return pt.x > x0 && pt.x < x1 && pt.y > y0 && pt.y < y1;
}

// The dialog's hover rectangles: shrunk by one pixel, left and top inside, right and bottom outside.
bool InsideShrunk(POINT pt, LONG x0, LONG x1, LONG y0, LONG y1)
{
    RECT rc = {x0 + 1, y0 + 1, x1 - 1, y1 - 1};
    return PtInRect(&rc, pt) != FALSE;
}

HBITMAP Load(const SkinPieceIds& ids)
{
    return LoadSkinBitmap(ids.normal, ids.large);
}

// A piece in a fixed size, never more than the bitmap holds.
void DrawPiece(HDC dc, HDC source, HBITMAP bmp, int x, int y, int width, int height)
{
    if (!bmp)
        return;
    const SIZE size = GetBitmapSize(bmp);
    const int w = width < size.cx ? width : size.cx;
    const int h = height < size.cy ? height : size.cy;
    if (w <= 0 || h <= 0)
        return;
    HGDIOBJ old = SelectObject(source, bmp);
    BitBlt(dc, x, y, w, h, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
}

} // namespace

int CaptionPressTest(SkinWindowKind kind, const CaptionGeometry& g, POINT pt)
{
    const LONG L = g.window.left, T = g.window.top, R = g.window.right;
    const int w = g.buttonWidth, h = g.buttonHeight;
    auto u = [&](int v) { return SkinLength(v, g.unit); };
    if (kind == SkinWindowKind::Frame && pt.x > L + u(17) && pt.x < L + u(17) + g.iconWidth && pt.y < T + g.iconHeight)
        return kCaptionIcon;
    if (StrictlyInside(pt, R - w - u(4), R - u(4), T + u(4), T + h))
        return kCaptionClose;
    if (kind == SkinWindowKind::Sheet)
        return kCaptionNone;
    const bool any = kind == SkinWindowKind::Frame;
    if ((any || (g.style & WS_MAXIMIZEBOX)) && StrictlyInside(pt, R - 2 * w - u(6), R - w - u(4), T + u(4), T + h))
        return g.maximised ? kCaptionRestore : kCaptionMaximize;
    if ((any || (g.style & WS_MINIMIZEBOX)) && StrictlyInside(pt, R - 3 * w - u(8), R - 2 * w - u(6), T + u(4), T + h))
        return kCaptionMinimize;
    return kCaptionNone;
}

int CaptionHoverTest(SkinWindowKind kind, const CaptionGeometry& g, POINT pt)
{
    const LONG T = g.window.top, R = g.window.right;
    const int w = g.buttonWidth, h = g.buttonHeight;
    auto u = [&](int v) { return SkinLength(v, g.unit); };
    const bool dialog = kind == SkinWindowKind::Dialog;
    auto inside = [&](LONG x0, LONG x1) {
        return dialog ? InsideShrunk(pt, x0, x1, T + u(4), T + h) : StrictlyInside(pt, x0, x1, T + u(4), T + h);
    };
    if (inside(R - w - u(4), R - u(4)))
        return kCaptionHoverClose;
    if ((!dialog || (g.style & WS_MAXIMIZEBOX)) && inside(R - 2 * w - u(6), R - w - u(4)))
        return g.maximised ? kCaptionHoverRestore : kCaptionHoverMaximize;
    if ((!dialog || (g.style & WS_MINIMIZEBOX)) && inside(R - 3 * w - u(8), R - 2 * w - u(6)))
        return kCaptionHoverMinimize;
    return kCaptionNone;
}

RECT SkinNonClientInsets(SkinWindowKind kind, DWORD style, const RECT& m, double unit)
{
    auto u = [unit](int v) { return SkinLength(v, unit); };
    switch (kind) {
    case SkinWindowKind::Dialog:
        if (style & WS_THICKFRAME)
            return RECT{u(5) - m.left, u(26) - m.top, u(5) - m.right, u(7) - m.bottom};
        return RECT{u(7) - m.left, u(27) - m.top, u(7) - m.right, u(8) - m.bottom};
    case SkinWindowKind::Frame:
        return RECT{u(5) - m.left, u(25) - m.top, u(5) - m.right, u(13) - m.bottom};
    case SkinWindowKind::Sheet:
    default:
        return RECT{u(4) - m.left, u(24) - m.top, u(4) - m.right, u(5) - m.bottom};
    }
}

void SkinMaxInfo(const RECT& work, SIZE screen, MINMAXINFO* info)
{
    if (!info)
        return;
    if (work.right - work.left == screen.cx && work.bottom - work.top == screen.cy) {
        info->ptMaxSize.y = work.bottom + 3;
    } else if (work.left != 0) {
        info->ptMaxSize.x = work.right - work.left + 8;
        info->ptMaxPosition.x = work.left - 4;
    } else if (work.top != 0) {
        info->ptMaxPosition.y = work.top - 4;
        info->ptMaxSize.y = work.bottom - work.top + 8;
    } else if (work.right != screen.cx) {
        info->ptMaxSize.x = work.right - work.left + 8;
    } else {
        info->ptMaxSize.y = work.bottom - work.top + 8;
    }
}

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, BOOL withShiftedCopy)
{
    const SIZE size = GetBitmapSize(bitmap);
    const int W = size.cx, H = size.cy;
    if (W <= 0 || H <= 0)
        return nullptr;
    std::vector<DWORD> pixels(size_t(W) * H);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    {
        CScopedWindowDC screen(nullptr);
        if (GetDIBits(screen, bitmap, 0, H, pixels.data(), &bi, DIB_RGB_COLORS) != H)
            return nullptr;
    }
    const DWORD keyPixel = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
    auto isKey = [&](int x, int y) { return (pixels[size_t(y) * W + x] & 0xFFFFFF) == keyPixel; };

    POINT start = {-1, -1};
    for (int y = 0; y < H && start.x < 0; ++y)
        for (int x = 0; x < W; ++x)
            if (!isKey(x, y)) {
                start = {x, y};
                break;
            }
    if (start.x < 0)
        return nullptr;

    static const int kStep[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
    constexpr size_t kMaxPoints = 10000;
    std::vector<POINT> points;
    points.push_back(start);
    POINT current = start;
    int d = 1;
    int lastDir = -1;
    // A shape of one pixel has no neighbour to step to: stop after a full turn without a move.
    int turnsWithoutMove = 0;
    const long long maxSteps = 16LL * W * H + 64;
    for (long long steps = 0; steps < maxSteps; ++steps) {
        const POINT c = {current.x + kStep[d][0], current.y + kStep[d][1]};
        if (c.x == start.x && c.y == start.y)
            break;
        const bool inX = c.x >= 0 && c.x < W;
        const bool inY = c.y >= 0 && c.y < H;
        if (inX && c.y < 0) {
            d = 1;
        } else if (inX && inY && isKey(c.x, c.y)) {
            d = (d + 1) % 8;
        } else if (inX && inY) {
            if (!points.empty() && d == lastDir)
                points.back() = c;
            else if (points.size() < kMaxPoints)
                points.push_back(c);
            else
                break; // the corners are small; a longer outline keeps what it has
            lastDir = d;
            current = c;
            d = (d + 5) % 8;
            turnsWithoutMove = 0;
            continue;
        } else {
            if (c.y < 0)
                d = 1;
            if (c.x == W)
                d = 3;
            if (c.y == H)
                d = 5;
            if (c.x < 0)
                d = 7;
        }
        if (++turnsWithoutMove > 16)
            break;
    }

    if (points.size() < 3) {
        // Too few points for a polygon: the pixels themselves.
        RECT box = {points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
        for (const POINT& p : points) {
            box.left = p.x < box.left ? p.x : box.left;
            box.top = p.y < box.top ? p.y : box.top;
            box.right = p.x + 1 > box.right ? p.x + 1 : box.right;
            box.bottom = p.y + 1 > box.bottom ? p.y + 1 : box.bottom;
        }
        return CreateRectRgnIndirect(&box);
    }
    HRGN first = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
    if (!first)
        return nullptr;
    if (withShiftedCopy) {
        CScopedRgn second(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
        if (second) {
            OffsetRgn(second, 1, 1);
            CombineRgn(first, first, second, RGN_OR);
        }
    }
    return first;
}

CSkinFrame::CSkinFrame(SkinWindowKind kind) : m_kind(kind)
{
}

CSkinFrame::~CSkinFrame()
{
    ReleasePieces();
    if (m_iconList)
        ImageList_Destroy(m_iconList);
}

void CSkinFrame::ReleasePieces()
{
    for (auto& set : m_icons)
        for (auto& icon : set)
            icon.Reset();
    for (HIMAGELIST& list : m_imageLists) {
        if (list)
            ImageList_Destroy(list);
        list = nullptr;
    }
    for (auto& strip : m_bmpStrips)
        strip.Reset();
    m_bmpCaptionMiddle.Reset();
    m_bmpCaptionLeft.Reset();
    m_bmpCaptionRight.Reset();
    m_bmpLeft.Reset();
    m_bmpBottomLeft.Reset();
    m_bmpBottom.Reset();
    m_bmpBottomRight.Reset();
    m_bmpRight.Reset();
    m_rgnLeft.Reset();
    m_rgnRight.Reset();
    m_sizeMiddle = m_sizeLeft = m_sizeRight = SIZE{};
    m_nButtonWidth = m_nButtonHeight = 0;
    m_dUnit = 1.0;
}

void CSkinFrame::LoadPieces()
{
    ReleasePieces();
    m_bmpCaptionMiddle.Reset(Load(kSkinCaptionMiddle));
    m_bmpCaptionLeft.Reset(Load(kSkinCaptionLeft));
    m_bmpCaptionRight.Reset(Load(kSkinCaptionRight));
    m_sizeMiddle = GetBitmapSize(m_bmpCaptionMiddle);
    m_sizeLeft = GetBitmapSize(m_bmpCaptionLeft);
    m_sizeRight = GetBitmapSize(m_bmpCaptionRight);
    m_dUnit = m_sizeMiddle.cy > 0 ? m_sizeMiddle.cy / double(kSkinCaptionHeight) : 1.0;
    const BOOL shifted = m_kind == SkinWindowKind::Dialog;
    m_rgnLeft.Reset(CreateRegionFromBitmap(m_bmpCaptionLeft, kSkinKeyColor, shifted));
    m_rgnRight.Reset(CreateRegionFromBitmap(m_bmpCaptionRight, kSkinKeyColor, shifted));
    m_bmpLeft.Reset(Load(kSkinLeftEdge));
    m_bmpBottomLeft.Reset(Load(kSkinBottomLeft));
    m_bmpBottom.Reset(Load(kSkinBottomEdge));
    m_bmpBottomRight.Reset(Load(kSkinBottomRight));
    m_bmpRight.Reset(Load(kSkinRightEdge));

    for (int i = 0; i < 4; ++i) {
        m_bmpStrips[i].Reset(Load(kSkinButtonStrips[i]));
        const SIZE size = GetBitmapSize(m_bmpStrips[i]);
        if (size.cx < 4 || size.cy < 1)
            continue;
        m_nButtonWidth = size.cx / 4;
        m_nButtonHeight = size.cy;
        m_imageLists[i] = ImageList_Create(m_nButtonWidth, m_nButtonHeight, ILC_COLOR24 | ILC_MASK, 4, 0);
        if (m_imageLists[i])
            ImageList_AddMasked(m_imageLists[i], m_bmpStrips[i], kSkinKeyColor);
    }
    for (int i = 0; i < 4; ++i)
        for (int frame = 0; frame < 3; ++frame)
            if (m_imageLists[i] && ImageList_GetImageCount(m_imageLists[i]) > frame)
                m_icons[i][frame].Reset(ImageList_GetIcon(m_imageLists[i], frame, ILD_NORMAL));
}

void CSkinFrame::MakeCaptionFont()
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = 500; // the size without the padded border, accepted by every version
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        metrics.cbSize = sizeof(metrics);
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
            GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &metrics.lfCaptionFont);
    }
    LOGFONTW lf = metrics.lfCaptionFont;
    CScopedWindowDC screen(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY) > 0 ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    // 9216 / dpi tenths of a point come out as the same pixel height at any resolution.
    const int tenths = 9216 / dpi;
    lf.lfHeight = -Length(abs(MulDiv(dpi, tenths, 720)));
    lf.lfWeight = FW_BOLD;
    m_fontCaption.Reset(CreateFontIndirectW(&lf));
}

BOOL CSkinFrame::LoadAppIcon()
{
    if (m_iconList)
        ImageList_Destroy(m_iconList);
    const int size = Length(16);
    m_iconList = ImageList_Create(size, size, ILC_COLOR8 | ILC_MASK, 4, 4);
    if (!m_iconList)
        return FALSE;
    const UINT id = GetUiDisplayMode() == 2 ? kSkinAppIcon.large : kSkinAppIcon.normal;
    HICON icon = static_cast<HICON>(LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    if (!icon)
        icon = static_cast<HICON>(LoadImageW(GetInstanceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    if (icon) {
        ImageList_AddIcon(m_iconList, icon);
        m_appIcon.Reset(icon);
    }
    m_nIconWidth = m_nIconHeight = size;
    return TRUE;
}

CaptionGeometry CSkinFrame::Geometry(HWND wnd) const
{
    CaptionGeometry g = {};
    GetWindowRect(wnd, &g.window);
    g.buttonWidth = m_nButtonWidth;
    g.buttonHeight = m_nButtonHeight;
    g.iconWidth = m_nIconWidth;
    g.iconHeight = m_nIconHeight;
    g.style = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE));
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    GetWindowPlacement(wnd, &wp);
    g.maximised = wp.showCmd == SW_SHOWMAXIMIZED;
    g.unit = m_dUnit;
    return g;
}

RECT CSkinFrame::CaptionTextRect(HWND wnd) const
{
    RECT window;
    GetWindowRect(wnd, &window);
    const int W = window.right - window.left;
    const int left = m_kind == SkinWindowKind::Frame ? Length(22) + m_nIconWidth : Length(15);
    // With the close button alone, the room the other two would take is the title's.
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE));
    const bool closeAlone = !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && m_nButtonWidth > 0;
    const int right = closeAlone ? W - m_nButtonWidth - Length(8) : W - Length(70);
    return RECT{left, 0, right > left ? right : left, Length(kSkinCaptionHeight)};
}

void CSkinFrame::OnNcPaint(HWND wnd)
{
    RECT window;
    GetWindowRect(wnd, &window);
    const int W = window.right - window.left;
    const int H = window.bottom - window.top;
    RECT client;
    GetClientRect(wnd, &client);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);

    HDC wdc = GetWindowDC(wnd);
    if (!wdc)
        return;
    ExcludeClipRect(wdc, client.left, client.top, client.right, client.bottom);
    {
        CMemDC mem(wdc, 0, 0, W, H);
        CScopedMemDC source(CreateCompatibleDC(wdc));
        // A piece missing from the skin leaves a plain dark frame, not garbage.
        RECT all = {0, 0, W, H};
        CScopedBrush back(CreateSolidBrush(RGB(0x42, 0x42, 0x42)));
        FillRect(mem, &all, back);

        const int caption = Length(kSkinCaptionHeight), edge = Length(5), bottom = Length(6);
        for (int y = caption; y < H - bottom; ++y)
            DrawPiece(mem, source, m_bmpLeft, 0, y, edge, 1);
        DrawPiece(mem, source, m_bmpBottomLeft, 0, H - bottom > caption ? H - bottom : caption, edge, bottom);
        for (int x = edge; x < W - edge; ++x)
            DrawPiece(mem, source, m_bmpBottom, x, H - bottom, 1, bottom);
        DrawPiece(mem, source, m_bmpBottomRight, W - edge > edge ? W - edge : edge, H - bottom, edge, bottom);
        for (int y = caption; y < H - bottom; ++y)
            DrawPiece(mem, source, m_bmpRight, W - edge, y, edge, 1);

        if (m_kind == SkinWindowKind::Frame) {
            RECT band = {edge, H - Length(13), W - edge, H - bottom};
            CScopedBrush red(CreateSolidBrush(RGB(254, 55, 55)));
            FillRect(mem, &band, red);
        }

        DrawPiece(mem, source, m_bmpCaptionLeft, 0, 0, m_sizeLeft.cx, m_sizeLeft.cy);
        if (m_sizeMiddle.cx > 0)
            for (int x = m_sizeLeft.cx; x < W - m_sizeRight.cx; x += m_sizeMiddle.cx)
                DrawPiece(mem, source, m_bmpCaptionMiddle, x, 0, m_sizeMiddle.cx, m_sizeMiddle.cy);
        DrawPiece(mem, source, m_bmpCaptionRight, W - m_sizeRight.cx, 0, m_sizeRight.cx, m_sizeRight.cy);

        const int w = m_nButtonWidth, h = m_nButtonHeight;
        const int top = Length(4);
        auto drawButton = [&](int index, int x, int pressCode, int hoverCode) {
            const int frame = m_nHotCode == pressCode ? 2 : m_nHotCode == hoverCode ? 1 : 0;
            if (HICON icon = m_icons[index][frame])
                DrawIconEx(mem, x, top, icon, w, h, 0, nullptr, DI_NORMAL);
        };
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE));
        if (w > 0 && h > 0) {
            drawButton(kClose, W - w - Length(4), kCaptionClose, kCaptionHoverClose);
            if (style & WS_MINIMIZEBOX)
                drawButton(kMinimize, W - 3 * w - Length(8), kCaptionMinimize, kCaptionHoverMinimize);
            if (style & WS_MAXIMIZEBOX) {
                if (Geometry(wnd).maximised)
                    drawButton(kRestore, W - 2 * w - Length(6), kCaptionRestore, kCaptionHoverRestore);
                else
                    drawButton(kMaximize, W - 2 * w - Length(6), kCaptionMaximize, kCaptionHoverMaximize);
            }
        }

        if (m_kind == SkinWindowKind::Frame && m_appIcon)
            DrawIconEx(mem, Length(17), top, m_appIcon, m_nIconWidth, m_nIconHeight, 0, nullptr, DI_NORMAL);
        const int length = GetWindowTextLengthW(wnd);
        std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        const int got = GetWindowTextW(wnd, &text[0], static_cast<int>(text.size()));
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        if (!text.empty()) {
            RECT rc = CaptionTextRect(wnd);
            CScopedSelect font(mem, m_fontCaption ? static_cast<HGDIOBJ>(m_fontCaption.Get()) : nullptr);
            SetTextColor(mem, RGB(0xFF, 0xFF, 0xFF));
            SetBkMode(mem, TRANSPARENT);
            DrawTextW(mem, text.c_str(), static_cast<int>(text.size()), &rc,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
        }
    }
    SelectClipRgn(wdc, nullptr);
    ReleaseDC(wnd, wdc);
}

void CSkinFrame::OnNcCalcSize(HWND wnd, RECT* proposed) const
{
    if (!proposed)
        return;
    const RECT in =
        SkinNonClientInsets(m_kind, static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE)), m_rcMargins, m_dUnit);
    proposed->left += in.left;
    proposed->top += in.top;
    proposed->right -= in.right;
    proposed->bottom -= in.bottom;
}

LRESULT CSkinFrame::OnNcHitTest(HWND wnd, POINT screen, LRESULT defaultResult) const
{
    if (defaultResult != HTNOWHERE)
        return defaultResult;
    RECT window;
    GetWindowRect(wnd, &window);
    return screen.y - window.top < Length(kSkinCaptionHeight) ? HTCAPTION : defaultResult;
}

void CSkinFrame::RedrawFrame(HWND wnd) const
{
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CSkinFrame::OnNcMouseMove(HWND wnd, POINT screen)
{
    const int hover = CaptionHoverTest(m_kind, Geometry(wnd), screen);
    if (hover > 0) {
        m_nHotCode = hover;
        RedrawFrame(wnd);
    } else if (m_nHotCode != 0) {
        m_nHotCode = 0;
        RedrawFrame(wnd);
    }
}

int CSkinFrame::OnNcLButtonDown(HWND wnd, UINT hit, POINT screen)
{
    if (hit != HTCAPTION)
        return 0;
    const int code = CaptionPressTest(m_kind, Geometry(wnd), screen);
    if (code != 0 && code != kCaptionIcon) {
        SetCapture(wnd);
        m_nHotCode = code;
        RedrawFrame(wnd);
    }
    return code;
}

BOOL CSkinFrame::OnLButtonUp(HWND wnd, POINT client)
{
    if (m_nHotCode <= 0)
        return FALSE;
    const int pressed = m_nHotCode;
    m_nHotCode = 0;
    RedrawFrame(wnd);
    if (GetCapture() == wnd)
        ReleaseCapture();
    if (pressed < kCaptionMinimize || pressed > kCaptionClose)
        return TRUE;
    POINT screen = client;
    ClientToScreen(wnd, &screen);
    if (CaptionPressTest(m_kind, Geometry(wnd), screen) != pressed)
        return TRUE;
    UINT command = 0;
    switch (pressed) {
    case kCaptionMinimize:
        command = SC_MINIMIZE;
        break;
    case kCaptionMaximize:
        command = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
        break;
    case kCaptionRestore:
        command = SC_RESTORE;
        break;
    default:
        command = SC_CLOSE;
        break;
    }
    SendMessageW(wnd, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

void CSkinFrame::OnSize(HWND wnd, UINT type, int cx, int cy)
{
    if (m_bInitialised) {
        // cx + 10 and cy + 31 (cy + 38) are the window's size with the normal set and the system's
        // 3-pixel dialog frame; the window's own size holds for any set and resolution.
        RECT window;
        GetWindowRect(wnd, &window);
        int width = cx + Length(10);
        int height = cy + Length(m_kind == SkinWindowKind::Dialog ? 31 : 38);
        if (window.right - window.left > width)
            width = window.right - window.left;
        if (window.bottom - window.top > height)
            height = window.bottom - window.top;
        const int band = Length(24);
        CScopedRgn body(CreateRectRgn(0, band, width, height));
        // The strip may be empty when the window is narrower than the corners.
        CScopedRgn strip(CreateRectRgn(m_sizeLeft.cx - 1, 1, width - m_sizeRight.cx + 1, band));
        HRGN result = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(result, body, strip, RGN_OR);
        if (m_rgnLeft)
            CombineRgn(result, result, m_rgnLeft, RGN_OR);
        if (m_rgnRight) {
            CScopedRgn right(CreateRectRgn(0, 0, 0, 0));
            CombineRgn(right, m_rgnRight, nullptr, RGN_COPY);
            int shift = width - m_sizeRight.cx;
            if (m_kind != SkinWindowKind::Dialog)
                shift += 1;
            else if (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME)
                shift -= 2;
            OffsetRgn(right, shift, 0);
            CombineRgn(result, result, right, RGN_OR);
        }
        // The window owns the region from here on.
        if (!SetWindowRgn(wnd, result, TRUE))
            DeleteObject(result);
    }
    if (type == SIZE_RESTORED) {
        m_bMaximised = FALSE;
        RedrawFrame(wnd);
    } else if (type == SIZE_MAXIMIZED) {
        m_bMaximised = TRUE;
        RedrawFrame(wnd);
    }
}

UINT CSkinFrame::DoubleClickCommand(HWND wnd, POINT screen) const
{
    const CaptionGeometry g = Geometry(wnd);
    if (CaptionPressTest(m_kind, g, screen) != kCaptionNone)
        return 0;
    if (IsIconic(wnd))
        return 0;
    if (g.maximised)
        return SC_RESTORE;
    if (m_kind == SkinWindowKind::Dialog && !(g.style & WS_MAXIMIZEBOX))
        return 0;
    return SC_MAXIMIZE;
}
