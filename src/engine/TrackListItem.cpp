#include "engine/TrackListItem.h"

#include <cstring>

CTrackListItem::CTrackListItem(const wchar_t* /*defaultFace*/, HMODULE hostLibrary) : m_hostLibrary(hostLibrary)
{
    m_type = kItemTrackList;
}

CTrackListItem::~CTrackListItem() = default;

void CTrackListItem::SetLayout(CLabelLayout* layout)
{
    CLayoutItem::SetLayout(layout);
}

int CTrackListItem::Draw(HDC)
{
    return 1;
}

BOOL CTrackListItem::GetRegions(std::vector<RECT>*, double, double)
{
    return FALSE;
}

int CTrackListItem::HitTest(int, int)
{
    return -1;
}

void CTrackListItem::SetRules(int loading, int breakRule, int rowSpacing)
{
    m_loadingRule = loading;
    m_breakRule = breakRule;
    m_rowSpacing = rowSpacing;
}

void CTrackListItem::SetPath(int angle, int mode)
{
    if (angle != -1)
        m_angle = angle;
    if (mode != -1)
        m_pathMode = mode;
}

void CTrackListItem::SetMargins(int left, int top, int right, int bottom, int lineSpacing)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    m_margins[4] = lineSpacing;
}

void CTrackListItem::SetBoxes(const RECT& box, int horzCode, int vertCode)
{
    m_box = box;
    m_limitBox = box;
    m_horzCode = horzCode;
    m_vertCode = vertCode;
}

void CTrackListItem::ClearBoundary()
{
    m_holeMode = 0;
    m_edgeMode = 0;
}

int CTrackListItem::AddColumn(int, int, int, BYTE)
{
    return -1;
}

void CTrackListItem::SetStyles(const void*, const void*, const void*, const void*, const void*) {}

void CTrackListItem::GetStyles(void* a, void* b, void* c, void* d, void* e) const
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

void CTrackListItem::SetTracks(const TrackList* tracks)
{
    m_tracks = tracks;
}

int CTrackListItem::SetNumbering(int)
{
    return 0;
}

void CTrackListItem::ClearCachedRows()
{
    m_rows.clear();
}

BOOL CTrackListItem::GetArcPosition(int*, int*) const
{
    return FALSE;
}

BOOL CTrackListItem::SetArcPosition(int, int)
{
    return FALSE;
}

void CTrackListItem::GetBounds(RECT* out, BOOL, BOOL) const
{
    if (out)
        *out = m_box;
}

void CTrackListItem::GetDrawRect(RECT* out, BOOL, BOOL) const
{
    if (out)
        *out = m_box;
}

std::wstring CTrackListItem::GetCellText(const TrackColumn*, int, const TrackList*, int)
{
    return std::wstring();
}

void CTrackListItem::GetShare(int, int, int, int* first, int* count)
{
    if (first)
        *first = 0;
    if (count)
        *count = 0;
}

int CTrackListItem::DrawColumns(HDC, const std::vector<std::wstring>&, const RECT&)
{
    return 1;
}

int CTrackListItem::DrawParagraph(HDC, const std::vector<std::wstring>&, const RECT&)
{
    return 1;
}

int CTrackListItem::DrawArcs(HDC, int, int)
{
    return 1;
}

BOOL CTrackListItem::AppendWord(const std::wstring&, float)
{
    return FALSE;
}

BOOL IsCJKChar(wchar_t)
{
    return FALSE;
}
