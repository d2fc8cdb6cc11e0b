#include "framework/CommandBars.h"

#include "framework/WinApp.h"

#include <shlwapi.h>

#include <algorithm>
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

// The button's text as the bar holds it.
std::wstring ButtonCaption(HWND bar, UINT id)
{
    wchar_t text[128] = {};
    const LRESULT length = ::SendMessageW(bar, TB_GETBUTTONTEXTW, id, reinterpret_cast<LPARAM>(text));
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}


// Button ids of the menu bar: the popup's index above this.
const UINT kMenuBarFirstId = 0xEE00;
// Window id of the menu bar.
const UINT kMenuBarId = 0xE801;

} // namespace

std::vector<HICON> IconsFromStrip(HBITMAP strip, int count, SIZE size)
{
    std::vector<HICON> icons;
    BITMAP info = {};
    if (!strip || count <= 0 || size.cx <= 0 || size.cy <= 0 || !GetObjectW(strip, sizeof(info), &info))
        return icons;
    const bool alpha = info.bmBitsPixel == 32;
    const int pieceWidth = info.bmWidth / count;
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HGDIOBJ oldSource = SelectObject(source, strip);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    for (int i = 0; i < count; ++i) {
        void* bits = nullptr;
        HBITMAP colour = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!colour)
            break;
        HGDIOBJ oldTarget = SelectObject(target, colour);
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, 0, 0, size.cx, size.cy, source, i * pieceWidth, 0, pieceWidth, info.bmHeight, SRCCOPY);
        SelectObject(target, oldTarget);
        GdiFlush();
        // The mask: set where the picture is transparent.
        const int stride = ((size.cx + 15) / 16) * 2;
        std::vector<BYTE> maskBits(static_cast<size_t>(stride) * size.cy, 0);
        auto* pixels = static_cast<DWORD*>(bits);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                DWORD& p = pixels[static_cast<size_t>(y) * size.cx + x];
                const bool clear = alpha ? (p >> 24) == 0 : (p & 0xFFFFFF) == 0xFF00FF;
                if (clear) {
                    maskBits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                    p = 0;
                } else if (!alpha) {
                    p |= 0xFF000000;
                }
            }
        HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, maskBits.data());
        ICONINFO ii = {TRUE, 0, 0, mask, colour};
        if (HICON icon = CreateIconIndirect(&ii))
            icons.push_back(icon);
        DeleteObject(mask);
        DeleteObject(colour);
    }
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);
    return icons;
}

namespace {

// An icon's picture as a 32-bit bitmap with premultiplied alpha, as menus draw their items' bitmaps.
HBITMAP MenuBitmapFromIcon(HICON icon, SIZE size)
{
    ICONINFO ii = {};
    if (!GetIconInfo(icon, &ii))
        return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP result = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (result && ii.hbmColor &&
        GetDIBits(screen, ii.hbmColor, 0, static_cast<UINT>(size.cy), bits, &bi, DIB_RGB_COLORS) == size.cy) {
        auto* pixels = static_cast<DWORD*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(size.cx) * size.cy; ++i) {
            const DWORD p = pixels[i];
            const DWORD a = p >> 24;
            auto channel = [&](int shift) { return ((p >> shift) & 0xFF) * a / 255; };
            pixels[i] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    } else if (result) {
        DeleteObject(result);
        result = nullptr;
    }
    ReleaseDC(nullptr, screen);
    if (ii.hbmColor)
        DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        DeleteObject(ii.hbmMask);
    return result;
}

} // namespace

std::vector<HICON> IconsFromResourceStrip(UINT bitmapId, int count, SIZE size)
{
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip)
        return {};
    std::vector<HICON> icons = IconsFromStrip(strip, count, size);
    DeleteObject(strip);
    return icons;
}

BOOL IsAlphaIconsSupported()
{
    using VersionProc = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    auto proc = controls ? reinterpret_cast<VersionProc>(GetProcAddress(controls, "DllGetVersion")) : nullptr;
    DLLVERSIONINFO version = {sizeof(version)};
    return proc && SUCCEEDED(proc(&version)) && version.dwMajorVersion >= 6;
}

CToolBar::~CToolBar()
{
    if (m_hMenu)
        DestroyMenu(m_hMenu);
    for (const Picture& picture : m_pictures)
        DestroyIcon(picture.icon);
    if (m_hImages)
        ImageList_Destroy(m_hImages);
}

void CToolBar::SetIconSize(SIZE size)
{
    m_sizeIcon = size;
    UpdateLook();
}

BOOL CToolBar::SetIcons(UINT bitmapId, const UINT* ids, int count, SIZE size)
{
    const std::vector<HICON> icons = IconsFromResourceStrip(bitmapId, count, size);
    for (size_t i = 0; i < icons.size(); ++i) {
        for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it)
            if (it->id == ids[i]) {
                DestroyIcon(it->icon);
                m_pictures.erase(it);
                break;
            }
        m_pictures.push_back({ids[i], icons[i], size});
    }
    UpdateLook();
    return !icons.empty();
}

BOOL CToolBar::SetIcon(UINT id, HBITMAP picture, SIZE size)
{
    const std::vector<HICON> icons = IconsFromStrip(picture, 1, size);
    if (icons.empty())
        return FALSE;
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it)
        if (it->id == id) {
            DestroyIcon(it->icon);
            m_pictures.erase(it);
            break;
        }
    m_pictures.push_back({id, icons[0], size});
    UpdateLook();
    return TRUE;
}

HICON CToolBar::GetIcon(UINT id, SIZE* size) const
{
    for (const Picture& picture : m_pictures)
        if (picture.id == id) {
            if (size)
                *size = picture.size;
            return picture.icon;
        }
    return nullptr;
}

void CToolBar::SetPainter(std::unique_ptr<CToolBarPainter> painter)
{
    m_pPainter = std::move(painter);
    UpdateLook();
}

void CToolBar::UpdateLook()
{
    if (!m_hWnd)
        return;
    const int count = GetButtonCount();
    if (m_pPainter) {
        // Every button as wide and the bar as high as the painter measures them.
        HDC dc = ::GetDC(m_hWnd);
        int height = 0;
        for (int i = 0; i < count; ++i) {
            TBBUTTON button = {};
            SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            if (button.fsStyle & BTNS_SEP)
                continue;
            ToolBarButtonFace face;
            face.id = static_cast<UINT>(button.idCommand);
            face.caption = ButtonCaption(m_hWnd, face.id);
            face.iconSize = m_sizeIcon;
            face.icon = GetIcon(face.id, &face.iconSize);
            const RECT none = {0, 0, 0, 0};
            const SIZE size = m_pPainter->DrawButton(dc, face, none, FALSE);
            TBBUTTONINFOW info = {sizeof(info)};
            info.dwMask = TBIF_SIZE | TBIF_STYLE;
            info.cx = static_cast<WORD>(size.cx);
            info.fsStyle = static_cast<BYTE>(button.fsStyle & ~BTNS_AUTOSIZE);
            SendMessage(TB_SETBUTTONINFOW, face.id, reinterpret_cast<LPARAM>(&info));
            if (size.cy > height)
                height = size.cy;
        }
        ::ReleaseDC(m_hWnd, dc);
        if (height > 0)
            SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(8, height));
    } else if (!m_pictures.empty()) {
        // The common look: the pictures of the bar's size in its image list.
        if (m_hImages)
            ImageList_Destroy(m_hImages);
        m_hImages = ImageList_Create(m_sizeIcon.cx, m_sizeIcon.cy, ILC_COLOR32 | ILC_MASK, 8, 4);
        SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hImages));
        for (const Picture& picture : m_pictures) {
            if (picture.size.cx != m_sizeIcon.cx || picture.size.cy != m_sizeIcon.cy)
                continue;
            TBBUTTONINFOW info = {sizeof(info)};
            info.dwMask = TBIF_IMAGE;
            info.iImage = ImageList_AddIcon(m_hImages, picture.icon);
            SendMessage(TB_SETBUTTONINFOW, picture.id, reinterpret_cast<LPARAM>(&info));
        }
    }
    SendMessage(TB_AUTOSIZE);
    Invalidate(TRUE);
}

LRESULT CToolBar::OnCustomDraw(NMTBCUSTOMDRAW* draw)
{
    if (!m_pPainter)
        return CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        RECT client;
        GetClientRect(&client);
        m_pPainter->FillBar(draw->nmcd.hdc, client);
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        ToolBarButtonFace face;
        face.id = static_cast<UINT>(draw->nmcd.dwItemSpec);
        face.caption = ButtonCaption(m_hWnd, face.id);
        face.iconSize = m_sizeIcon;
        face.icon = GetIcon(face.id, &face.iconSize);
        const UINT state = draw->nmcd.uItemState;
        face.enabled = !(state & (CDIS_DISABLED | CDIS_GRAYED));
        face.hot = (state & CDIS_HOT) != 0;
        face.pressed = (state & CDIS_SELECTED) != 0;
        m_pPainter->DrawButton(draw->nmcd.hdc, face, draw->nmcd.rc, TRUE);
        return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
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

CCommandBars::~CCommandBars()
{
    // The menus go with their windows; the pictures they showed after them.
    for (auto& entry : m_menuIcons)
        DeleteObject(entry.second);
}

HMENU CCommandBars::GetMenu() const
{
    if (m_menuBar)
        return m_menuBar->GetMenuBarMenu();
    return m_pSite && m_pSite->m_hWnd ? ::GetMenu(m_pSite->m_hWnd) : nullptr;
}

BOOL CCommandBars::SetMenuIcons(UINT bitmapId, const UINT* ids, int count, SIZE size)
{
    const std::vector<HICON> icons = IconsFromResourceStrip(bitmapId, count, size);
    std::vector<HBITMAP> replaced;
    for (size_t i = 0; i < icons.size(); ++i) {
        HBITMAP picture = MenuBitmapFromIcon(icons[i], size);
        DestroyIcon(icons[i]);
        if (!picture)
            continue;
        auto entry = std::find_if(m_menuIcons.begin(), m_menuIcons.end(),
                                  [&](const std::pair<UINT, HBITMAP>& e) { return e.first == ids[i]; });
        if (entry != m_menuIcons.end()) {
            replaced.push_back(entry->second);
            entry->second = picture;
        } else {
            m_menuIcons.push_back({ids[i], picture});
        }
    }
    ApplyMenuIcons(GetMenu());
    // Only now does no menu item show the old pictures.
    for (HBITMAP old : replaced)
        DeleteObject(old);
    return !icons.empty();
}

HBITMAP CCommandBars::GetMenuIcon(UINT id) const
{
    for (const auto& entry : m_menuIcons)
        if (entry.first == id)
            return entry.second;
    return nullptr;
}

void CCommandBars::ApplyMenuIcons(HMENU menu) const
{
    if (!menu)
        return;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW item = {sizeof(item)};
        item.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        if (item.hSubMenu) {
            ApplyMenuIcons(item.hSubMenu);
            continue;
        }
        if (HBITMAP picture = GetMenuIcon(item.wID)) {
            MENUITEMINFOW set = {sizeof(set)};
            set.fMask = MIIM_BITMAP;
            set.hbmpItem = picture;
            SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &set);
        }
    }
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
        ApplyMenuIcons(menu);
        return TRUE;
    }
    HMENU old = ::GetMenu(m_pSite->m_hWnd);
    ApplyMenuIcons(menu);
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
    if (hdr->code == NM_CUSTOMDRAW)
        for (auto& bar : m_bars)
            if (bar->m_hWnd == hdr->hwndFrom) {
                *result = bar->OnCustomDraw(reinterpret_cast<NMTBCUSTOMDRAW*>(hdr));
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
