// Small drawing pieces several windows share: an off-screen context that copies itself back, a
// memory context with one bitmap selected, and 32-bit bitmaps with per-pixel alpha.
#pragma once
#include <windows.h>

// An off-screen context over (left, top, right, bottom) of a target; its bitmap is right x bottom
// pixels so drawing uses the target's own coordinates. Destroying it copies the rectangle back.
class CMemDC {
public:
    CMemDC(HDC target, int left, int top, int right, int bottom);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    const RECT& GetRect() const { return m_rect; }

    HDC m_hDC = nullptr;

private:
    HDC m_target;
    RECT m_rect;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};

// A memory context compatible with another one, with a bitmap selected for its lifetime.
class CBitmapDC {
public:
    CBitmapDC(HDC compatibleWith, HBITMAP bitmap);
    ~CBitmapDC();
    CBitmapDC(const CBitmapDC&) = delete;
    CBitmapDC& operator=(const CBitmapDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    HDC m_hDC = nullptr;

private:
    HGDIOBJ m_old = nullptr;
};

// Blue, green and red of every pixel of a 32-bit bitmap become byte x alpha / 255 (truncated).
// Other depths, or a bitmap that cannot be read, stay unchanged.
void PremultiplyAlpha(HBITMAP bitmap);
// Alpha-blends a premultiplied 32-bit bitmap at (x, y) in its own size.
BOOL DrawAlphaBitmap(HDC dc, int x, int y, HBITMAP bitmap);

// A window's whole client area in one colour (the background of plain coloured dialogs and bars).
void FillClientArea(HWND window, HDC dc, COLORREF colour);
