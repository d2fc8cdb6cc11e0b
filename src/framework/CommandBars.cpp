#include "framework/CommandBars.h"

#include "framework/WinApp.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

namespace {

// Enables the tool bar's button of the command being updated.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        ::SendMessageW(m_hOther, TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        ::SendMessageW(m_hOther, TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0));
    }
    void SetText(const wchar_t*) override {}
};

} // namespace

// Button ids of the menu bar: the popup's index above this.
const UINT kMenuBarFirstId = 0xEE00;
// Window id of the menu bar.
const UINT kMenuBarId = 0xE801;

CToolBar::~CToolBar()
{
    if (m_hMenu)
        DestroyMenu(m_hMenu);
}

BOOL CToolBar::LoadMenuBar(HMENU menu)
{
    if (!m_hWnd || !menu)
        return FALSE;
    m_hMenu = menu;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
        TBBUTTON button = {};
        button.idCommand = static_cast<int>(kMenuBarFirstId + i);
        button.iBitmap = I_IMAGENONE;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT | BTNS_WHOLEDROPDOWN;
        button.iString = reinterpret_cast<INT_PTR>(text);
        SendMessage(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

BOOL CToolBar::Create(CWnd* frame, const wchar_t* title, UINT id)
{
    m_strTitle = title ? title : L"";
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    if (!CreateEx(0, TOOLBARCLASSNAMEW, m_strTitle.c_str(),
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS |
                      CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                  0, 0, 100, 30, frame->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS | TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId)
{
    HINSTANCE module = GetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(RT_TOOLBAR_RESOURCE));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* words = loaded ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (!m_hWnd || !words || size < 8 || words[0] != 1 || size < 8u + words[3] * 2u)
        return FALSE;
    const int count = words[3];
    std::vector<TBBUTTON> buttons;
    std::vector<std::wstring> captions(count);
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        button.idCommand = words[4 + i];
        if (button.idCommand == 0) {
            button.fsStyle = BTNS_SEP;
            button.iBitmap = 6;
        } else {
            // The short form of the command's prompt names the button.
            const std::wstring prompt = LoadResString(words[4 + i]);
            if (!ExtractSubString(captions[i], prompt, 1) || captions[i].empty())
                ExtractSubString(captions[i], prompt, 0);
            button.iBitmap = I_IMAGENONE;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
            button.iString = reinterpret_cast<INT_PTR>(captions[i].c_str());
        }
        buttons.push_back(button);
    }
    SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

int CToolBar::GetButtonCount() const
{
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

UINT CToolBar::GetButtonId(int index) const
{
    TBBUTTON button = {};
    return SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)) ? button.idCommand : 0;
}

BOOL CToolBar::HideButton(UINT id, BOOL hide) const
{
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, id, MAKELPARAM(hide ? TRUE : FALSE, 0)));
}

BOOL CToolBar::IsButtonHidden(UINT id) const
{
    return SendMessage(TB_ISBUTTONHIDDEN, id) != 0;
}

void CToolBar::SetButtonToolTip(UINT id, const std::wstring& text)
{
    for (auto& tip : m_tips)
        if (tip.first == id) {
            tip.second = text;
            return;
        }
    m_tips.emplace_back(id, text);
}

void CToolBar::SetButtonAlignRight(UINT id)
{
    // A stretching separator is not offered by the common tool bar: a wide one before the button.
    const int index = static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
    if (index <= 0)
        return;
    TBBUTTON gap = {};
    gap.iBitmap = 0;
    gap.fsStyle = BTNS_SEP;
    gap.idCommand = 0;
    SendMessage(TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&gap));
}

int CToolBar::GetBarHeight() const
{
    SIZE size = {};
    if (SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size)) && size.cy > 0)
        return size.cy + 4;
    return HIWORD(SendMessage(TB_GETBUTTONSIZE)) + 4;
}

void CToolBar::UpdateButtons(CCmdTarget* target)
{
    const int count = GetButtonCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = GetButtonId(i);
        if (!id)
            continue;
        CToolCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_hOther = m_hWnd;
        ui.DoUpdate(target, TRUE);
    }
}

BOOL CCommandBars::Create(CWnd* site)
{
    m_pSite = site;
    return site && site->m_hWnd;
}

BOOL CCommandBars::SetMenu(const wchar_t* title, UINT menuId)
{
    if (!m_pSite)
        return FALSE;
    m_strMenuTitle = title ? title : L"";
    HMENU menu = LoadMenuW(GetResourceHandle(), MAKEINTRESOURCEW(menuId));
    if (!menu)
        return FALSE;
    if (!(m_pSite->GetStyle() & WS_CAPTION)) {
        auto bar = std::make_unique<CToolBar>();
        if (!bar->Create(m_pSite, m_strMenuTitle.c_str(), kMenuBarId) || !bar->LoadMenuBar(menu)) {
            DestroyMenu(menu);
            return FALSE;
        }
        m_menuBar = std::move(bar);
        return TRUE;
    }
    HMENU old = ::GetMenu(m_pSite->m_hWnd);
    ::SetMenu(m_pSite->m_hWnd, menu);
    if (old && old != menu)
        DestroyMenu(old);
    return TRUE;
}

CToolBar* CCommandBars::Add(const wchar_t* title, UINT id)
{
    if (!m_pSite)
        return nullptr;
    auto bar = std::make_unique<CToolBar>();
    if (!bar->Create(m_pSite, title, id))
        return nullptr;
    m_bars.push_back(std::move(bar));
    return m_bars.back().get();
}

CToolBar* CCommandBars::GetToolBar(int index) const
{
    return index >= 0 && index < GetCount() ? m_bars[index].get() : nullptr;
}

int CCommandBars::RecalcLayout(int width)
{
    int y = 0;
    auto place = [&](CToolBar* bar) {
        if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE))
            return;
        const int height = bar->GetBarHeight();
        bar->SetWindowPos(nullptr, 0, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        y += height;
    };
    if (m_menuBar)
        place(m_menuBar.get());
    for (auto& bar : m_bars)
        place(bar.get());
    return y;
}

BOOL CCommandBars::OnNotify(NMHDR* hdr, LRESULT* result)
{
    if (OnToolTipText(hdr)) {
        *result = 0;
        return TRUE;
    }
    if (m_menuBar && hdr->hwndFrom == m_menuBar->m_hWnd && hdr->code == TBN_DROPDOWN) {
        const auto* drop = reinterpret_cast<const NMTOOLBARW*>(hdr);
        HMENU popup = GetSubMenu(m_menuBar->m_hMenu, drop->iItem - static_cast<int>(kMenuBarFirstId));
        RECT button = {};
        m_menuBar->SendMessage(TB_GETRECT, drop->iItem, reinterpret_cast<LPARAM>(&button));
        MapWindowPoints(m_menuBar->m_hWnd, nullptr, reinterpret_cast<POINT*>(&button), 2);
        if (popup) {
            m_menuBar->SendMessage(TB_PRESSBUTTON, drop->iItem, TRUE);
            // The chosen command reaches the site as WM_COMMAND.
            TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, 0, m_pSite->m_hWnd,
                           nullptr);
            m_menuBar->SendMessage(TB_PRESSBUTTON, drop->iItem, FALSE);
        }
        *result = TBDDRET_DEFAULT;
        return TRUE;
    }
    return FALSE;
}

void CCommandBars::UpdateCommands(CCmdTarget* target)
{
    for (auto& bar : m_bars)
        if (bar->m_hWnd)
            bar->UpdateButtons(target);
}

BOOL CCommandBars::OnToolTipText(NMHDR* hdr)
{
    if (hdr->code != TTN_GETDISPINFOW)
        return FALSE;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    const UINT id = static_cast<UINT>(hdr->idFrom);
    for (auto& bar : m_bars) {
        if (reinterpret_cast<HWND>(::SendMessageW(bar->m_hWnd, TB_GETTOOLTIPS, 0, 0)) != hdr->hwndFrom)
            continue;
        for (const auto& tip : bar->m_tips)
            if (tip.first == id) {
                info->lpszText = const_cast<wchar_t*>(tip.second.c_str());
                return TRUE;
            }
    }
    return FALSE;
}
