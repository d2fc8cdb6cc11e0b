/*
 * Paints the bitmap loaded by SetBitmap or, without one, the picture the static control already
 * holds. SetBitmap clears the flag by which OnPaint converts the colours just once.
 */
#include "uikit/BitmapStatic.h"

#include "framework/WinApp.h"
#include "uikit/DrawHelpers.h"

IMPLEMENT_DYNAMIC(CBitmapStatic, CKitControl)

BEGIN_MESSAGE_MAP(CBitmapStatic, CKitControl)
    ON_MESSAGE(WM_PAINT, &CBitmapStatic::OnPaint)
END_MESSAGE_MAP()

BOOL CBitmapStatic::SetBitmap(UINT resourceId)
{
    auto* bitmap = static_cast<HBITMAP>(LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP,
                                                   0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return FALSE;
    m_bitmap.Reset(bitmap);
    // Without this reset the new bitmap would be blended with unconverted colours.
    m_bPremultiplied = FALSE;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

bool CBitmapStatic::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC paint(m_hWnd);
    result = 0;
    HBITMAP bitmap = m_bitmap ? m_bitmap.Get() : reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
    if (!bitmap)
        return true;
    // AlphaBlend wants premultiplied colours; the change is made once per bitmap.
    if (!m_bPremultiplied) {
        // This changes the bitmap itself, so a second pass would darken it: 200 at alpha 128
        // becomes 100, then 50.
        PremultiplyAlpha(bitmap);
        m_bPremultiplied = TRUE;
    }
    DrawAlphaBitmap(paint, 0, 0, bitmap);
    return true;
}
