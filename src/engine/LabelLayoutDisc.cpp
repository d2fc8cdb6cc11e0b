// Disc geometry of the label layout: outer and hole rectangles and where their radii come from.
#include <cmath>

#include "engine/LabelLayout.h"
#include "project/PaperTemplates.h"

// The centre follows the label kind at the moment of the call. Rectangles already built by
// SetDiscRadii keep their old centre after a change of kind, until the radii are set again.
POINT CLabelLayout::GetDiscCentre() const
{
    const int c = (m_labelKind == kMiniDiscLabel ? 8000 : 12000) / 2;
    return {c, c};
}

// Both rectangles are squares about the same centre, in layout units. With the centre at 6000,
// radii 6000 and 1500 give an outer square from 0 to 12000 and a hole from 4500 to 7500.
void CLabelLayout::SetDiscRadii(int outer, int hole)
{
    const POINT c = GetDiscCentre();
    m_outerDisc = {c.x - outer, c.y - outer, c.x + outer, c.y + outer};
    m_hole = {c.x - hole, c.y - hole, c.x + hole, c.y + hole};
}

void CLabelLayout::SetDiscRadiiPreset(int preset)
{
    switch (preset) {
    case 1:
        SetDiscRadii(3650, 3140);
        break;
    case 2:
        SetDiscRadii(3650, 2505);
        break;
    default:
        SetDiscRadii(5870, 2380);
        break;
    }
}

// The heights are ignored because both shapes are taken as circles. Halving drops an odd unit: a
// width of 11741 gives the radius 5870.
void CLabelLayout::SetDiscRadiiFromWidths(int outerWidth, int, int holeWidth, int)
{
    SetDiscRadii(outerWidth / 2, holeWidth / 2);
}

// Each edge is cut toward zero on its own, so a scaled width can be off by up to a pixel. At scale
// 0.5, edges 2 and 3 both become 1 and the width is 0.
RECT* CLabelLayout::ScaleRect(RECT* out, int left, int top, int right, int bottom) const
{
    if (!out)
        return out;
    if (m_currentScale == 1.0) {
        *out = {left, top, right, bottom};
        return out;
    }
    out->left = static_cast<LONG>(left * m_currentScale);
    out->top = static_cast<LONG>(top * m_currentScale);
    out->right = static_cast<LONG>(right * m_currentScale);
    out->bottom = static_cast<LONG>(bottom * m_currentScale);
    return out;
}

void CLabelLayout::GetDiscRect(const RECT& rect, RECT* out, int mode) const
{
    if (mode == 2 || m_currentScale == 1.0) {
        *out = rect;
    } else if (mode == 1) {
        out->left = static_cast<LONG>(rect.left * m_baseScale);
        out->top = static_cast<LONG>(rect.top * m_baseScale);
        out->right = static_cast<LONG>(rect.right * m_baseScale);
        out->bottom = static_cast<LONG>(rect.bottom * m_baseScale);
    } else {
        ScaleRect(out, rect.left, rect.top, rect.right, rect.bottom);
    }
}

RECT* CLabelLayout::GetOuterDiscRect(RECT* out, int mode) const
{
    if (out)
        GetDiscRect(m_outerDisc, out, mode);
    return out;
}

RECT* CLabelLayout::GetHoleRect(RECT* out, int mode) const
{
    if (out)
        GetDiscRect(m_hole, out, mode);
    return out;
}

// The radii come from the first label that settles the current kind; labels that cannot be read
// are passed over. S_FALSE means a kind without a disc shape, whose rectangles stay untouched, or
// no label that settled it.
HRESULT CLabelLayout::UpdateDiscGeometry()
{
    if (!m_paperTemplates)
        return E_FAIL;
    if (!IsDiscShapedKind(m_labelKind))
        return S_FALSE;
    // These radii are set before the paper is asked, so they remain in force when the count fails,
    // is zero or no label matches.
    SetDiscRadii(6000, 1500);
    int count = 0;
    const HRESULT hr = m_paperTemplates->GetLabelCount(&count);
    if (FAILED(hr) || count == 0)
        return hr;
    for (int i = 0; i < count; ++i) {
        LabelInfo* label = nullptr;
        if (FAILED(m_paperTemplates->GetLabel(i, &label)) || !label)
            continue;
        switch (m_labelKind) {
        case kDiscLabel:
        case kMiniDiscLabel:
            if (label->kind == m_labelKind) {
                SetDiscRadii(label->outline.width / 2, label->hole.width / 2);
                return S_OK;
            }
            break;
        case kLightScribeDisc:
            // LightScribe media have one fixed geometry, whatever the paper says.
            SetDiscRadii(5870, 2380);
            return S_OK;
        case kLabelFlashDisc: {
            const int w = label->outline.width;
            const int h = label->outline.height;
            // The hole is 25/58 of the outline. Multiplying before dividing keeps the integer
            // result: a width of 11600 gives a hole of 5000, so the radii are 5800 and 2500.
            SetDiscRadiiFromWidths(w, h, (25 * w) / 58, (25 * h) / 58);
            return S_OK;
        }
        default:
            break;
        }
    }
    return S_FALSE;
}
