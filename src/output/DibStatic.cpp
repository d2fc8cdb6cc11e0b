/*
 * Paints the control's image over its whole client area, without keeping the proportions. With no
 * bitmap loaded nothing is drawn, yet the message is still answered.
 */
#include "output/DibStatic.h"

#include "base/Scoped.h"

IMPLEMENT_DYNAMIC(CDibStatic, CWnd)

BEGIN_MESSAGE_MAP(CDibStatic, CWnd)
    ON_MESSAGE(WM_PAINT, &CDibStatic::OnPaint)
END_MESSAGE_MAP()

bool CDibStatic::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC paint(m_hWnd);
    result = 0;
    if (!m_dib.GetBitmap())
        return true;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const RECT source = {0, 0, m_dib.GetWidth(), m_dib.GetAbsHeight()};
    m_dib.StretchTo(paint, source, client);
    return true;
}
