#include "engine/TextItem.h"

#include <cstring>

CTextItem::CTextItem(const wchar_t* /*defaultFace*/, HMODULE hostLibrary) : m_hostLibrary(hostLibrary)
{
    m_type = kItemText;
}

CTextItem::~CTextItem() = default;

void CTextItem::SetLayout(CLabelLayout* layout)
{
    CLayoutItem::SetLayout(layout);
}

int CTextItem::Draw(HDC /*dc*/)
{
    return 0;
}

BOOL CTextItem::GetRegions(std::vector<RECT>* /*list*/, double /*sx*/, double /*sy*/)
{
    return FALSE;
}

int CTextItem::HitTest(int /*x*/, int /*y*/)
{
    return -1;
}

void CTextItem::SetText(const wchar_t* text, int rotation, int mode)
{
    if (text)
        m_text = text;
    if (rotation != -1)
        m_rotation = rotation;
    if (mode != -1)
        m_pathMode = mode;
}

void CTextItem::SetRect(const RECT& box, int, int)
{
    m_box = box;
}

void CTextItem::SetMargins(int left, int top, int right, int bottom, int lineSpacing)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    m_margins[4] = lineSpacing;
}

void CTextItem::SetDefaultCentre() {}

void CTextItem::SetStyles(const void*, const void*, const void*, const void*, const void*) {}

void CTextItem::GetStyles(void* a, void* b, void* c, void* d, void* e) const
{
    if (a)
        memcpy(a, m_styles.a, sizeof(m_styles.a));
    if (b)
        memcpy(b, m_styles.b, sizeof(m_styles.b));
    if (c)
        memcpy(c, m_styles.c, sizeof(m_styles.c));
    if (d)
        memcpy(d, m_styles.d, sizeof(m_styles.d));
    if (e)
        memcpy(e, m_styles.e, sizeof(m_styles.e));
}

void CTextItem::GetBounds(RECT* out, BOOL) const
{
    if (out)
        *out = m_box;
}

BOOL CTextItem::GetArcPosition(int*, int*) const
{
    return FALSE;
}

BOOL CTextItem::SetArcPosition(int, int)
{
    return FALSE;
}

int CTextItem::DrawStraight(HDC, const wchar_t*, int)
{
    return 1;
}

int CTextItem::DrawCurved(HDC)
{
    return 0;
}

int RenderHostToDC(HDC, ITitleHost*, const RECT&)
{
    return 1;
}
