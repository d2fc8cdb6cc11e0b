#include "framework/TaskPanel.h"

#include "base/Scoped.h"
#include "framework/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTaskPanel, CWnd)

BEGIN_MESSAGE_MAP(CTaskPanel, CWnd)
    ON_MESSAGE(WM_PAINT, &CTaskPanel::OnPaintMsg)
    ON_MESSAGE(WM_ERASEBKGND, &CTaskPanel::OnEraseBkgndMsg)
    ON_MESSAGE(WM_SIZE, &CTaskPanel::OnSizeMsg)
    ON_MESSAGE(WM_MOUSEMOVE, &CTaskPanel::OnMouseMoveMsg)
    ON_MESSAGE(WM_MOUSELEAVE, &CTaskPanel::OnMouseLeaveMsg)
    ON_MESSAGE(WM_LBUTTONUP, &CTaskPanel::OnLButtonUpMsg)
    ON_MESSAGE(WM_SETCURSOR, &CTaskPanel::OnSetCursorMsg)
END_MESSAGE_MAP()

namespace {

const int kMargin = 8;
const int kCaptionPad = 6;
const int kItemGap = 4;

} // namespace

void CTaskPanelItem::SetBold(BOOL bold)
{
    if (m_bBold == bold)
        return;
    m_bBold = bold;
    if (m_pGroup && m_pGroup->m_pPanel)
        m_pGroup->m_pPanel->Invalidate(FALSE);
}

CTaskPanelItem* CTaskPanelGroup::AddLinkItem(UINT id, int iconIndex)
{
    auto item = std::make_unique<CTaskPanelItem>();
    item->m_nID = id;
    item->m_strCaption = LoadResString(id);
    item->m_nIconIndex = iconIndex;
    item->m_pGroup = this;
    m_items.push_back(std::move(item));
    if (m_pPanel)
        m_pPanel->Reposition();
    return m_items.back().get();
}

CTaskPanelItem* CTaskPanelGroup::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

void CTaskPanelGroup::RemoveItem(CTaskPanelItem* item)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
    if (it == m_items.end())
        return;
    m_items.erase(it);
    if (m_pPanel)
        m_pPanel->Reposition();
}

void CTaskPanelTheme::DrawGroupCaption(HDC dc, const CTaskPanelGroup& group, const RECT& rc, HFONT font)
{
    CScopedBrush band(CreateSolidBrush(group.IsSpecial() ? RGB(0x21, 0x5D, 0xC6) : RGB(0xC6, 0xD3, 0xF7)));
    FillRect(dc, &rc, band);
    CScopedSelect select(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, group.IsSpecial() ? RGB(0xFF, 0xFF, 0xFF) : RGB(0x21, 0x5D, 0xC6));
    RECT text = rc;
    text.left += kCaptionPad;
    DrawTextW(dc, group.GetCaption().c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CTaskPanelTheme::DrawItem(HDC dc, const CTaskPanelItem& item, const RECT& rc, HFONT font, HFONT bold,
                               HIMAGELIST images, BOOL hot)
{
    int x = rc.left;
    if (images && item.GetIconIndex() >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        ImageList_Draw(images, item.GetIconIndex(), dc, x, rc.top + (rc.bottom - rc.top - cy) / 2, ILD_TRANSPARENT);
        x += cx + kCaptionPad;
    }
    CScopedSelect select(dc, item.IsBold() ? bold : font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, hot ? RGB(0x42, 0x8E, 0xFF) : RGB(0x21, 0x5D, 0xC6));
    RECT text = {x, rc.top, rc.right, rc.bottom};
    DrawTextW(dc, item.GetCaption().c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

CTaskPanel::CTaskPanel() : m_pTheme(std::make_unique<CTaskPanelTheme>())
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    m_hFont = CreateFontIndirectW(&metrics.lfMessageFont);
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    m_hBoldFont = CreateFontIndirectW(&metrics.lfMessageFont);
}

CTaskPanel::~CTaskPanel()
{
    if (m_hFont)
        DeleteObject(m_hFont);
    if (m_hBoldFont)
        DeleteObject(m_hBoldFont);
}

BOOL CTaskPanel::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    static const wchar_t kClass[] = L"QyTaskPanel";
    RegisterWindowClass(kClass, CS_DBLCLKS, nullptr, nullptr, LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, kClass, nullptr, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

CTaskPanelGroup* CTaskPanel::AddGroup(UINT id, int)
{
    auto group = std::make_unique<CTaskPanelGroup>();
    group->m_nID = id;
    group->m_strCaption = LoadResString(id);
    group->m_pPanel = this;
    m_groups.push_back(std::move(group));
    Reposition();
    return m_groups.back().get();
}

CTaskPanelGroup* CTaskPanel::GetGroup(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_groups[index].get() : nullptr;
}

void CTaskPanel::SetTheme(std::unique_ptr<CTaskPanelTheme> theme)
{
    m_pTheme = theme ? std::move(theme) : std::make_unique<CTaskPanelTheme>();
    Invalidate(FALSE);
}

void CTaskPanel::SetLockRedraw(BOOL lock)
{
    m_bLockRedraw = lock;
    if (!lock)
        Reposition();
}

void CTaskPanel::Reposition()
{
    m_pHot = nullptr;
    if (!m_hWnd || m_bLockRedraw)
        return;
    RECT client;
    GetClientRect(&client);
    const int width = client.right - 2 * kMargin;
    int y = kMargin;
    for (auto& group : m_groups) {
        const int captionHeight = std::max<int>(m_sizeGroupIcon.cy, 25);
        group->m_rcCaption = {kMargin, y, kMargin + width, y + captionHeight};
        y += captionHeight + kItemGap;
        const int itemHeight = std::max<int>(m_sizeItemIcon.cy, 18);
        for (auto& item : group->m_items) {
            item->m_rcItem = {kMargin + kCaptionPad, y, kMargin + width - kCaptionPad, y + itemHeight};
            y += itemHeight + kItemGap;
        }
        y += kMargin;
    }
    Invalidate(FALSE);
}

CTaskPanelItem* CTaskPanel::HitTestItem(POINT client) const
{
    client.y += m_nScrollOffset;
    for (const auto& group : m_groups)
        for (const auto& item : group->m_items)
            if (PtInRect(&item->m_rcItem, client))
                return item.get();
    return nullptr;
}

void CTaskPanel::DrawGroups(HDC dc)
{
    for (const auto& group : m_groups) {
        m_pTheme->DrawGroupCaption(dc, *group, group->m_rcCaption, m_hBoldFont);
        for (const auto& item : group->m_items)
            m_pTheme->DrawItem(dc, *item, item->m_rcItem, m_hFont, m_hBoldFont, m_hImages, item.get() == m_pHot);
    }
}

void CTaskPanel::OnPaint()
{
    CScopedPaintDC paint(m_hWnd);
    RECT client;
    GetClientRect(&client);
    CScopedMemDC mem(CreateCompatibleDC(paint.Get()));
    CScopedBitmap canvas(CreateCompatibleBitmap(paint.Get(), client.right, client.bottom));
    CScopedSelect selected(mem, canvas);
    CScopedBrush back(CreateSolidBrush(m_pTheme->BackColor()));
    FillRect(mem, &client, back);
    POINT old;
    SetWindowOrgEx(mem, 0, m_nScrollOffset, &old);
    DrawGroups(mem);
    SetWindowOrgEx(mem, old.x, old.y, nullptr);
    BitBlt(paint.Get(), 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
}

bool CTaskPanel::OnPaintMsg(WPARAM, LPARAM, LRESULT& result)
{
    OnPaint();
    result = 0;
    return true;
}

bool CTaskPanel::OnEraseBkgndMsg(WPARAM, LPARAM, LRESULT& result)
{
    result = TRUE;  // painted whole by OnPaint
    return true;
}

bool CTaskPanel::OnSizeMsg(WPARAM, LPARAM, LRESULT& result)
{
    Reposition();
    result = 0;
    return true;
}

bool CTaskPanel::OnMouseMoveMsg(WPARAM, LPARAM lp, LRESULT& result)
{
    CTaskPanelItem* hot = HitTestItem({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
    if (hot != m_pHot) {
        m_pHot = hot;
        Invalidate(FALSE);
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&track);
    }
    result = 0;
    return true;
}

bool CTaskPanel::OnMouseLeaveMsg(WPARAM, LPARAM, LRESULT& result)
{
    if (m_pHot) {
        m_pHot = nullptr;
        Invalidate(FALSE);
    }
    result = 0;
    return true;
}

bool CTaskPanel::OnLButtonUpMsg(WPARAM, LPARAM lp, LRESULT& result)
{
    result = 0;
    if (CTaskPanelItem* item = HitTestItem({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}))
        ::SendMessageW(GetOwner(), WM_TASKPANEL_NOTIFY, kTaskPanelClick, reinterpret_cast<LPARAM>(item));
    return true;
}

bool CTaskPanel::OnSetCursorMsg(WPARAM, LPARAM, LRESULT& result)
{
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(m_hWnd, &pt);
    if (!HitTestItem(pt))
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    result = TRUE;
    return true;
}
