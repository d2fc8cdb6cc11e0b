#include "uikit/ReportCtrlHeader.h"

#include <vector>

#include "base/SystemHelpers.h"
#include "uikit/SkinEnvironment.h"

IMPLEMENT_DYNAMIC(CReportHeaderCtrl, CWnd)

CReportHeaderCtrl::~CReportHeaderCtrl()
{
    Release();
}

BOOL CReportHeaderCtrl::Attach(HWND header)
{
    if (m_hWnd == header)
        return TRUE;
    if (!SubclassWindow(header))
        return FALSE;
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, header, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    if (m_tip) {
        TTTOOLINFOW ti = {};
        ti.cbSize = sizeof(ti);
        ti.uFlags = 0;
        ti.hwnd = header;
        ti.uId = 0;
        ti.lpszText = const_cast<wchar_t*>(L"");
        ::GetClientRect(header, &ti.rect);
        ::SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageW(m_tip, TTM_ACTIVATE, FALSE, 0);
    }
    wchar_t relative[MAX_PATH] = {};
    if (GetSkinImagePath(L"Skin\\ListHeader.bmp", GetUiDisplayMode() == 2, relative, MAX_PATH)) {
        const std::wstring path = GetDataFolder() + relative;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            m_skin.Load(path.c_str());
    }
    return TRUE;
}

void CReportHeaderCtrl::Release()
{
    if (m_tip && ::IsWindow(m_tip))
        ::DestroyWindow(m_tip);
    m_tip = nullptr;
    m_skin.Free();
}

int CReportHeaderCtrl::GetItemCount() const
{
    return m_hWnd ? static_cast<int>(SendMessage(HDM_GETITEMCOUNT)) : 0;
}

void CReportHeaderCtrl::SetTipText(int column, const wchar_t* text)
{
    if (column < 1 || column > 4)
        return;
    std::wstring& tip = m_tips[column - 1];
    tip = text ? text : L"";
    if (tip.size() > 255)
        tip.resize(255);
}

const std::wstring& CReportHeaderCtrl::GetTipText(int column) const
{
    static const std::wstring none;
    return column >= 1 && column <= 4 ? m_tips[column - 1] : none;
}

void CReportHeaderCtrl::SetHeaderFont(HFONT font)
{
    SetFont(font, TRUE);
    m_font.Reset(font);
}

void CReportHeaderCtrl::RelayToTip(MSG* msg) const
{
    if (m_tip && msg && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
        ::SendMessageW(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

int CReportHeaderCtrl::HitTestColumn(POINT pt) const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        RECT rc = {};
        if (SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)) && PtInRect(&rc, pt))
            return i;
    }
    return -1;
}

void CReportHeaderCtrl::OnMouseMoveTip(POINT pt)
{
    if (!m_tip)
        return;
    const int column = HitTestColumn(pt);
    if (column >= 1 && column <= 4) {
        if (column != m_nTipColumn) {
            TTTOOLINFOW ti = {};
            ti.cbSize = sizeof(ti);
            ti.hwnd = m_hWnd;
            ti.uId = 0;
            ti.lpszText = const_cast<wchar_t*>(m_tips[column - 1].c_str());
            ::SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
            ::SendMessageW(m_tip, TTM_ACTIVATE, TRUE, 0);
        }
    } else if (m_nTipColumn >= 1 && m_nTipColumn <= 4) {
        ::SendMessageW(m_tip, TTM_ACTIVATE, FALSE, 0);
    }
    m_nTipColumn = column;
}

void CReportHeaderCtrl::DrawItem(const DRAWITEMSTRUCT* dis)
{
    if (!dis)
        return;
    HDC dc = dis->hDC;
    RECT rc = dis->rcItem;
    RECT picture = rc;
    picture.bottom -= 1;
    if (m_skin.IsLoaded()) {
        m_skin.Paint(dc, picture);
    } else {
        // Without the skin file the item keeps the list's dark face so its white text stays readable.
        CScopedBrush brush(CreateSolidBrush(RGB(0x34, 0x34, 0x34)));
        FillRect(dc, &picture, brush);
    }
    wchar_t text[256] = {};
    HDITEMW hi = {};
    hi.mask = HDI_TEXT | HDI_FORMAT;
    hi.pszText = text;
    hi.cchTextMax = 256;
    SendMessage(HDM_GETITEMW, dis->itemID, reinterpret_cast<LPARAM>(&hi));
    text[255] = L'\0';
    RECT textRect = rc;
    textRect.left += 2;
    textRect.right -= 2;
    if (textRect.right <= textRect.left || textRect.bottom <= textRect.top)
        return;
    if (m_bSorting && (dis->itemState & ODS_SELECTED))
        OffsetRect(&textRect, 1, 2);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_CENTER;
    if ((hi.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
        format |= DT_RIGHT;
    CScopedSelect font(dc, GetHeaderFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, text, -1, &textRect, format);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

void CReportHeaderCtrl::DrawFiller(HDC dc)
{
    // Right of the last column the header would show the system's light face under the dark list.
    int right = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        RECT item = {};
        if (SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) && item.right > right)
            right = item.right;
    }
    RECT client;
    GetClientRect(&client);
    RECT rest = {right, client.top, client.right, client.bottom - 1};
    if (rest.right <= rest.left || rest.bottom <= rest.top)
        return;
    if (m_skin.IsLoaded()) {
        m_skin.Paint(dc, rest);
    } else {
        CScopedBrush brush(CreateSolidBrush(RGB(0x34, 0x34, 0x34)));
        FillRect(dc, &rest, brush);
    }
}

void CReportHeaderCtrl::DrawSeparators(HDC dc)
{
    const int count = GetItemCount();
    if (count < 2)
        return;
    std::vector<int> order(static_cast<size_t>(count));
    if (!SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data())))
        for (int i = 0; i < count; ++i)
            order[static_cast<size_t>(i)] = i;
    RECT client;
    GetClientRect(&client);
    CScopedPen pen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    CScopedSelect select(dc, pen);
    int x = 0;
    for (int k = 0; k < count - 1; ++k) {
        HDITEMW hi = {};
        hi.mask = HDI_WIDTH;
        SendMessage(HDM_GETITEMW, static_cast<WPARAM>(order[static_cast<size_t>(k)]), reinterpret_cast<LPARAM>(&hi));
        x += hi.cxy;
        MoveToEx(dc, x, 2, nullptr);
        LineTo(dc, x, client.bottom - 1);
    }
}

LRESULT CReportHeaderCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SETCURSOR:
        return TRUE; // never the sizing cursor
    case WM_WINDOWPOSCHANGING:
        Invalidate();
        break;
    case WM_MOUSEMOVE:
        OnMouseMoveTip({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        break;
    case WM_SIZE:
        if (m_tip) {
            TTTOOLINFOW ti = {};
            ti.cbSize = sizeof(ti);
            ti.hwnd = m_hWnd;
            ti.uId = 0;
            ::GetClientRect(m_hWnd, &ti.rect);
            ::SendMessageW(m_tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
        }
        break;
    case WM_PAINT: {
        const LRESULT r = CWnd::WindowProc(message, wp, lp);
        CScopedWindowDC dc(m_hWnd);
        DrawFiller(dc);
        DrawSeparators(dc);
        return r;
    }
    case WM_DESTROY:
        Release();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wp, lp);
}
