// A label layout at page scale with its canvas selected into a memory context, for tests that
// draw items and look at the pixels.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/LabelLayout.h"
#include "engine/TextItem.h"
#include "interfaces/TitleHost.h"

// Builds a label layout at its page size and keeps its canvas bitmap selected into a memory DC, so
// a test draws items through Dc() and reads the result straight from the 32-bit pixels. ok stays
// false when the DC, the canvas or its pixel pointer could not be had, and must be checked before
// At(), which has no null test. GDI may batch drawing, so Flush() belongs between a draw and a
// direct At(), while Ink() and Count() flush by themselves. Areas passed to those two are in
// pixels; Scale() converts layout units to pixels.
class LabelCanvas {
public:
    explicit LabelCanvas(int kind = 2)
    {
        layout.SetLabelKind(kind);
        layout.InitPageSize();
        m_dc = CreateCompatibleDC(nullptr);
        // m_dc is tested first, so Create is not reached without a DC.
        ok = m_dc && SUCCEEDED(layout.Create(m_dc, layout.GetPageWidth(), layout.GetPageHeight(), kind));
        if (ok) {
            m_old = SelectObject(m_dc, layout.GetCanvas());
            // For a bitmap that is not a DIB section GetObject leaves bmBits null, which the last
            // ok test catches.
            DIBSECTION ds = {};
            GetObject(layout.GetCanvas(), sizeof ds, &ds);
            m_bits = static_cast<uint32_t*>(ds.dsBm.bmBits);
            m_width = ds.dsBm.bmWidth;
            m_height = std::abs(ds.dsBm.bmHeight);
            ok = m_bits != nullptr;
        }
        Fill(RGB(255, 255, 255));
    }
    ~LabelCanvas()
    {
        // The canvas must leave the DC before DeleteDC; the layout member is destroyed after this
        // body, when its bitmap is no longer selected.
        if (m_old)
            SelectObject(m_dc, m_old);
        if (m_dc)
            DeleteDC(m_dc);
    }
    LabelCanvas(const LabelCanvas&) = delete;
    LabelCanvas& operator=(const LabelCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    double Scale() const { return layout.GetCurrentScale(); }

    void Fill(COLORREF c)
    {
        if (!m_bits)
            return;
        // COLORREF keeps red in the low byte, the DIB pixel keeps blue there: RGB(255, 0, 0) is
        // 0x000000FF and is stored as 0xFFFF0000.
        const uint32_t p = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        std::fill(m_bits, m_bits + static_cast<size_t>(m_width) * m_height, p);
    }
    // Call Flush() after drawing and before reading pixels.
    static void Flush() { GdiFlush(); }
    COLORREF At(int x, int y) const
    {
        // Rows are taken as top-down and unpadded, and x and y are not range checked.
        const uint32_t p = m_bits[static_cast<size_t>(y) * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    static bool Near(COLORREF a, COLORREF b, int tolerance)
    {
        return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
               std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
    }
    // Bounding box of the pixels within area that differ from the background; empty when none.
    RECT Ink(COLORREF background, RECT area = {0, 0, 0, 0}) const
    {
        if (IsRectEmpty(&area))
            area = {0, 0, m_width, m_height};
        GdiFlush();
        // The box starts inside out, so the first differing pixel sets all four sides. Right and
        // bottom are exclusive: a single pixel at (5, 7) gives {5, 7, 6, 8}.
        RECT r = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) != background) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        if (r.left == LONG_MAX)
            return RECT{0, 0, 0, 0};
        return r;
    }
    int Count(COLORREF c, int tolerance, RECT area = {0, 0, 0, 0}) const
    {
        if (IsRectEmpty(&area))
            area = {0, 0, m_width, m_height};
        GdiFlush();
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += Near(At(x, y), c, tolerance);
        return n;
    }

    // The item with the id as a text item (null for another type).
    CTextItem* Text(int id) const
    {
        CLayoutItem* item = layout.FindItem(id);
        return item && item->GetType() == kItemText ? static_cast<CTextItem*>(item) : nullptr;
    }
    // The id the last added item received.
    int LastId() const { return layout.GetNextId() - 1; }

    // Style values as the layout's style operations take them.
    BOOL SetColours(int id, COLORREF face, BOOL border, COLORREF borderColour, BOOL shadow = FALSE,
                    COLORREF shadowColour = 0, int align = -1)
    {
        // The current styles are read first, so fields not set below, such as the font, go back
        // unchanged.
        TitleStyleSet set = {};
        if (!layout.GetItemStyles(id, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow))
            return FALSE;
        set.face.enabled = TRUE;
        set.face.colour = face;
        set.border.enabled = border;
        set.border.colour = borderColour;
        set.shadow.enabled = shadow;
        set.shadow.colour = shadowColour;
        // The default of -1 keeps the item's own alignment.
        if (align >= 0)
            set.paragraph.horizontalAlign = align;
        return layout.SetItemStyles(id, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow);
    }

    CLabelLayout layout;
    bool ok = false;

private:
    HDC m_dc = nullptr;
    // Stays null when Create failed, which makes the destructor skip the restore.
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};
