#include "views/StepCaption.h"

#include "framework/Scoped.h"
#include "shell/QuilloryApp.h"

IMPLEMENT_DYNAMIC(CStepCaption, CKitControl)

BEGIN_MESSAGE_MAP(CStepCaption, CKitControl)
    ON_MESSAGE(WM_PAINT, &CStepCaption::OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, &CStepCaption::OnEraseBkgnd)
END_MESSAGE_MAP()

void CStepCaption::SetColors(COLORREF border, COLORREF face, COLORREF text)
{
    m_crBorder = border;
    m_crFace = face;
    m_crText = text;
    if (IsWindow())
        Invalidate();
}

bool CStepCaption::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC dc(m_hWnd);
    RECT client;
    GetClientRect(&client);
    CScopedBrush border(CreateSolidBrush(m_crBorder));
    CScopedBrush face(CreateSolidBrush(m_crFace));
    FillRect(dc, &client, face);
    FrameRect(dc, &client, border);

    const std::wstring text = GetWindowText();
    CScopedSelect font(dc, m_font ? m_font : GetFont());
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_crText);
    RECT rc = client;
    rc.left += ScaleByDpi(8);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    result = 0;
    return true;
}

bool CStepCaption::OnEraseBkgnd(WPARAM, LPARAM, LRESULT& result)
{
    // The paint covers every pixel.
    result = TRUE;
    return true;
}
