#include "uikit/Themes.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "uikit/DialogScaling.h"
#include "uikit/SkinEnvironment.h"

namespace {

std::unique_ptr<Gdiplus::Bitmap> LoadGdiplusPicture(const wchar_t* relative)
{
    const std::wstring path = SkinPicturePath(relative);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    auto bmp = std::make_unique<Gdiplus::Bitmap>(path.c_str());
    if (bmp->GetLastStatus() != Gdiplus::Ok || bmp->GetWidth() == 0)
        return nullptr;
    return bmp;
}

void Stretch(HDC dc, Gdiplus::Bitmap* picture, const RECT& rc)
{
    if (!picture)
        return;
    Gdiplus::Graphics g(dc);
    g.DrawImage(picture, Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
}

LOGFONTW IconTitleFont()
{
    LOGFONTW lf = {};
    if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    return lf;
}

LONG ScaledHeight(LONG height)
{
    return ScaledFontHeight(height, GetUiDisplayRatio(), GetUiInterfaceScale());
}

// Paints the part of a picture that lies under rect when the picture covers the area at (0, 0).
void PaintPictureUnder(HDC dc, const CPicture& picture, const RECT& rc)
{
    if (!picture.IsLoaded())
        return;
    CScopedMemDC source(CreateCompatibleDC(dc));
    CScopedSelect select(source, picture.Bitmap());
    BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, source, rc.left, rc.top, SRCCOPY);
}

} // namespace

std::wstring SkinPicturePath(const wchar_t* relative)
{
    wchar_t buffer[kPathChars];
    if (!GetSkinImagePath(relative, GetUiDisplayMode() == 2, buffer, kPathChars))
        return std::wstring();
    return GetDataFolder() + buffer;
}

CCommandBarTheme::CCommandBarTheme()
{
    m_bGdiplus = AcquireGdiplus();
    m_nAboutWidth = GetUiDisplayMode() == 2 ? 270 : 180;
    // Design pixels like every other size: at the large interface's scale the captions, whose
    // font grows with it, keep the room they have at the normal one.
    m_nExtraWidth = static_cast<int>(16 * GetUiInterfaceScale() + 0.5);
    m_nExtraHeight = static_cast<int>(8 * GetUiInterfaceScale() + 0.5);
    m_toolBar.Load(SkinPicturePath(L"Skin\\CommandBar.PNG").c_str());
    if (m_bGdiplus) {
        m_hover = LoadGdiplusPicture(L"Skin\\BtnMouseOver.PNG");
        m_pressed = LoadGdiplusPicture(L"Skin\\BtnMouseDown.PNG");
        m_aboutPressed = LoadGdiplusPicture(L"Skin\\Btn_About2.png");
        m_aboutHover = LoadGdiplusPicture(L"Skin\\Btn_About3.png");
    }
}

CCommandBarTheme::~CCommandBarTheme()
{
    m_hover.reset();
    m_pressed.reset();
    m_aboutPressed.reset();
    m_aboutHover.reset();
    if (m_bGdiplus)
        ReleaseGdiplus();
}

HFONT CCommandBarTheme::MakeButtonFont() const
{
    LOGFONTW lf = IconTitleFont();
    lf.lfHeight = ScaledHeight(lf.lfHeight);
    return CreateFontIndirectW(&lf);
}

SIZE CCommandBarTheme::DrawControlToolBarParent(HDC dc, ToolBarControl& control, const RECT& rect, BOOL draw)
{
    CScopedFont font(MakeButtonFont());
    CScopedSelect selectFont(dc, font.Get());
    SIZE icon = control.iconSize;
    const bool about = control.id == kIdAboutCommand;
    if (about)
        icon.cx = m_nAboutWidth;
    const int width = icon.cx + m_nExtraWidth;
    m_pDrawing = &control;
    if (!control.pressed)
        control.checked = FALSE;

    int captionHeight = 0;
    if (m_bShowCaptions && !control.caption.empty()) {
        RECT measure = {0, 0, width, 0};
        DrawTextW(dc, control.caption.c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT);
        captionHeight = measure.bottom - measure.top;
    }
    if (draw) {
        DrawControlEntry(dc, rect, control.enabled, control.selected, control.pressed, FALSE, FALSE, 0);
        const int w = rect.right - rect.left;
        if (!about) {
            if (m_bShowCaptions && !control.caption.empty()) {
                RECT text = {rect.left, rect.top + 3 + icon.cy + 2, rect.right, rect.bottom};
                RECT measure = {0, 0, 0, 0};
                DrawTextW(dc, control.caption.c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT);
                UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
                if (measure.right - measure.left <= w)
                    format |= DT_CENTER;
                else
                    text.left += 2;
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, control.enabled ? RGB(255, 255, 255) : GetSysColor(COLOR_GRAYTEXT));
                DrawTextW(dc, control.caption.c_str(), -1, &text, format);
            }
            if (control.icon)
                DrawIconEx(dc, rect.left + (w - icon.cx) / 2, rect.top + 3, control.icon, icon.cx, icon.cy, 0, nullptr,
                           DI_NORMAL);
        } else if (control.icon) {
            DrawIconEx(dc, rect.left + (w - icon.cx) / 2, rect.top + 3 + captionHeight / 2, control.icon, icon.cx,
                       icon.cy, 0, nullptr, DI_NORMAL);
        }
    }
    int height = icon.cy + m_nExtraHeight + captionHeight;
    if (height < 21)
        height = 21;
    return SIZE{width, height};
}

void CCommandBarTheme::FillCommandBar(HDC dc, const RECT& barClient)
{
    if (m_toolBar.IsLoaded())
        m_toolBar.Paint(dc, barClient, SRCCOPY);
}

void CCommandBarTheme::DrawControlEntry(HDC dc, const RECT& rect, BOOL enabled, BOOL selected, BOOL pressed,
                                        BOOL checked, BOOL, int)
{
    // The plain look first: a light frame for a hot or pressed button.
    if (enabled && (selected || pressed)) {
        CScopedBrush frame(CreateSolidBrush(pressed ? RGB(0x60, 0x60, 0x60) : RGB(0x90, 0x90, 0x90)));
        FrameRect(dc, &rect, frame);
    }
    if (!HasButtonPictures() || !m_toolBar.IsLoaded() || !enabled)
        return;
    const bool about = m_pDrawing && m_pDrawing->id == kIdAboutCommand;
    Gdiplus::Bitmap* pressedPicture = about ? m_aboutPressed.get() : m_pressed.get();
    Gdiplus::Bitmap* hoverPicture = about ? m_aboutHover.get() : m_hover.get();
    SetBkMode(dc, TRANSPARENT);
    if (selected) {
        PaintPictureUnder(dc, m_toolBar, rect);
        if (pressed) {
            Stretch(dc, pressedPicture, rect);
            if (m_pDrawing)
                m_pDrawing->checked = TRUE;
        } else {
            Stretch(dc, hoverPicture, rect);
            if (m_pDrawing)
                m_pDrawing->checked = FALSE;
        }
    } else if (checked || (m_pDrawing && m_pDrawing->checked)) {
        // Pressed and the pointer left: it still shows pressed.
        PaintPictureUnder(dc, m_toolBar, rect);
        Stretch(dc, pressedPicture, rect);
    }
}

CSkinTaskPanelTheme::CSkinTaskPanelTheme()
{
    m_bGdiplus = AcquireGdiplus();
    RefreshMetrics();
    m_group.Load(SkinPicturePath(L"Skin\\TaskGroup.PNG").c_str());
    if (m_bGdiplus)
        m_item = LoadGdiplusPicture(L"Skin\\TaskItem.png");
}

CSkinTaskPanelTheme::~CSkinTaskPanelTheme()
{
    if (m_fontCaption)
        DeleteObject(m_fontCaption);
    if (m_fontItem)
        DeleteObject(m_fontItem);
    m_item.reset();
    if (m_bGdiplus)
        ReleaseGdiplus();
}

void CSkinTaskPanelTheme::RefreshMetrics()
{
    LOGFONTW caption = IconTitleFont();
    caption.lfWeight = FW_BOLD;
    caption.lfHeight += caption.lfHeight < 0 ? -2 : 2;
    caption.lfHeight = ScaledHeight(caption.lfHeight);
    LOGFONTW item = IconTitleFont();
    item.lfHeight = ScaledHeight(item.lfHeight);
    if (m_fontCaption)
        DeleteObject(m_fontCaption);
    if (m_fontItem)
        DeleteObject(m_fontItem);
    m_fontCaption = CreateFontIndirectW(&caption);
    m_fontItem = CreateFontIndirectW(&item);

    int height = 0;
    {
        CScopedWindowDC screen(nullptr);
        CScopedSelect select(screen, m_fontCaption);
        SIZE space = {};
        GetTextExtentPoint32W(screen, L" ", 1, &space);
        height = space.cy;
    }
    if (height < 25)
        height = 25;
    m_nCaptionHeight = static_cast<int>(height * GetUiInterfaceScale() + 0.5);
}

int CSkinTaskPanelTheme::DrawGroupCaption(HDC dc, const TaskPanelGroup& group, const RECT& caption)
{
    if (IsRectEmpty(&caption))
        return 0;
    const COLORREF first = 0x4D4742;
    const COLORREF second = 0x4E4946;
    if (!group.captionVisible) {
        CScopedBrush fill(CreateSolidBrush(second));
        FillRect(dc, &caption, fill);
        return 0;
    }
    CScopedBrush fill(CreateSolidBrush(first));
    FillRect(dc, &caption, fill);
    // The gradient from first to second over the caption's right part.
    const int start = caption.left + (caption.right - caption.left) / 2;
    TRIVERTEX v[2] = {{start, caption.top, static_cast<COLOR16>(GetRValue(first) << 8),
                       static_cast<COLOR16>(GetGValue(first) << 8), static_cast<COLOR16>(GetBValue(first) << 8), 0},
                      {caption.right, caption.bottom, static_cast<COLOR16>(GetRValue(second) << 8),
                       static_cast<COLOR16>(GetGValue(second) << 8), static_cast<COLOR16>(GetBValue(second) << 8), 0}};
    GRADIENT_RECT gr = {0, 1};
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
    if (group.focused) {
        RECT focus = caption;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
    CScopedSelect font(dc, m_fontCaption);
    RECT text = caption;
    if (group.icon && caption.right - caption.left > group.iconSize.cx) {
        DrawIconEx(dc, text.left, text.top + (text.bottom - text.top - group.iconSize.cy) / 2, group.icon,
                   group.iconSize.cx, group.iconSize.cy, 0, nullptr, DI_NORMAL);
        text.left += group.iconSize.cx - 12;
    }
    text.left += 13;
    text.bottom += 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, group.caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    return m_nCaptionHeight;
}

void CSkinTaskPanelTheme::DrawGroupItem(HDC dc, const TaskPanelItem& item, const RECT& text, const RECT& iconRect)
{
    if (item.bold && m_item) {
        const RECT back = {text.left - 8, text.top - 2, text.right + 6, text.bottom + 2};
        Stretch(dc, m_item.get(), back);
    }
    if (item.icon)
        DrawIconEx(dc, iconRect.left, iconRect.top, item.icon, iconRect.right - iconRect.left,
                   iconRect.bottom - iconRect.top, 0, nullptr, DI_NORMAL);
    CScopedSelect font(dc, m_fontItem);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT rc = text;
    DrawTextW(dc, item.caption.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CSkinTaskPanelTheme::DrawGroupClientFace(HDC dc, const TaskPanelGroup& group, const RECT& client)
{
    if (m_group.IsLoaded())
        m_group.Paint(dc, client, SRCCOPY);
    if (!group.expanded)
        return;
    CScopedPen pen(CreatePen(PS_SOLID, 1, 0x696969));
    CScopedSelect select(dc, pen.Get());
    MoveToEx(dc, client.left, client.top, nullptr);
    LineTo(dc, client.left, client.bottom - 1);
    LineTo(dc, client.right - 1, client.bottom - 1);
    LineTo(dc, client.right - 1, client.top - 1);
}
