/*
 * Paints the whole bar from three colours, a font and the window's own text. Colours and font can
 * be set before the window exists, but a caption set then is dropped. OnPaint fills the entire
 * client area, which is why background erasing is suppressed and would only add flicker.
 */
#include "uikit/CaptionBar.h"

IMPLEMENT_DYNAMIC(CCaptionBar, CKitControl)

BEGIN_MESSAGE_MAP(CCaptionBar, CKitControl)
    ON_MESSAGE(WM_PAINT, &CCaptionBar::OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, &CCaptionBar::OnEraseBkgnd)
END_MESSAGE_MAP()

CCaptionBar::~CCaptionBar() = default;

void CCaptionBar::SetCaptionColors(COLORREF border, COLORREF face, COLORREF text)
{
    m_crBorder = border;
    m_crFace = face;
    m_crText = text;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCaptionBar::SetCaptionFont(HFONT font)
{
    LOGFONTW logFont = {};
    if (!font || !GetObjectW(font, sizeof(logFont), &logFont))
        return;
    // Only a bold copy is kept, so the caller still owns its font. A null or invalid font leaves
    // the earlier copy in place.
    logFont.lfWeight = FW_BOLD;
    m_font.Reset(CreateFontIndirectW(&logFont));
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCaptionBar::SetCaption(const wchar_t* text)
{
    if (!m_hWnd)
        return;
    SetWindowText(text ? text : L"");
    Invalidate(FALSE);
}

bool CCaptionBar::OnEraseBkgnd(WPARAM, LPARAM, LRESULT& result)
{
    result = TRUE;
    return true;
}

bool CCaptionBar::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC dc(m_hWnd);
    RECT client;
    GetClientRect(&client);
    CScopedBrush border(CreateSolidBrush(m_crBorder));
    CScopedBrush face(CreateSolidBrush(m_crFace));
    FillRect(dc, &client, border);
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    // The uncovered rim of the first fill is the frame: a 200 x 24 bar gets its face from (1, 1)
    // to (199, 23).
    FillRect(dc, &inner, face);
    const std::wstring text = GetWindowText();
    HFONT font = m_font ? m_font.Get() : GetFont();
    CScopedSelect selectFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_crText);
    inner.left += 6;
    DrawTextW(dc, text.c_str(), -1, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    result = 0;
    return true;
}
