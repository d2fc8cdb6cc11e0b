/*
 * Photographs a window once it has stopped changing and checks that its texts can be read and its
 * controls are laid out properly. CheckScreen leads: it takes the shot, has CollectTexts turn the
 * skin caption and the controls into DrawnText records, compares the size each measured text needs
 * with its room, measures ink and contrast in the picture, and ends with CheckLayout. Text
 * rectangles are in screen coordinates throughout; MeasureContrast alone shifts them into the
 * picture. The picture comes from the screen itself, so the window must be visible and uncovered
 * there. Findings are reported as test failures and do not stop the remaining checks.
 */
#include "ScreenCheck.h"

#include "framework/CommandBars.h"
#include "framework/TaskPanel.h"
#include "framework/Wnd.h"
#include "uikit/CaptionBar.h"
#include "uikit/KWTDialog.h"
#include "uikit/KWTFrameWnd.h"
#include "uikit/KWTPropertySheet.h"
#include "uikit/ReportCtrlHeader.h"
#include "uikit/SkinButton.h"
#include "uikit/SkinEnvironment.h"
#include "support/TestProcess.h"
#include "uikit/StyledStatic.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace screens {

namespace {

// The contrast ratio WCAG asks for text of normal size.
constexpr double kLeastContrast = 4.5;

// Turns an sRGB channel from 0 to 255 into linear light from 0 to 1. Dark values follow a straight
// line, up to 10 (10 / 255 = 0.0392), and the rest a power curve: 128 gives about 0.216, much less
// than half.
double Channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. The alpha byte is ignored.
double Luminance(uint32_t argb)
{
    return 0.2126 * Channel((argb >> 16) & 0xFF) + 0.7152 * Channel((argb >> 8) & 0xFF) + 0.0722 * Channel(argb & 0xFF);
}

double Ratio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::wstring ClassOf(HWND wnd)
{
    return qytest::WindowClass(wnd);
}

std::wstring TextOf(HWND wnd)
{
    return qytest::WindowText(wnd);
}

RECT ScreenClient(HWND wnd)
{
    RECT rc = {};
    GetClientRect(wnd, &rc);
    // The rectangle is passed as two points, so both corners are converted in one call.
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    // The length counts the terminating zero, so 1 means an empty text and 0 a failure; both give
    // an empty result. One "é" takes two bytes: n is 3 and the string gets size 2, with the zero
    // falling on the string's own terminator.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
        out.resize(static_cast<size_t>(n - 1));
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    }
    return out;
}

// The size the text takes at the font, wrapped at width when the format wraps.
SIZE Measure(HFONT font, const std::wstring& text, UINT format, int width)
{
    // A memory context made from no other context matches the screen, so the text is measured at
    // the resolution it is shown in. A null font stands for the system font, which is what a
    // window without a font of its own uses.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    // DT_CALCRECT draws nothing and adjusts this rectangle. When the text wraps, the width is a
    // limit and the height grows; otherwise the width grows from the 1 given here.
    RECT rc = {0, 0, width > 0 ? width : 1, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, format | DT_CALCRECT);
    // The caller's font must be out of the context before the context is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Places a text of the size in the room by the format's alignment.
RECT Place(const RECT& room, SIZE size, UINT format)
{
    RECT rc = room;
    // Width and height are cut to the room, so a text that is too long is looked for in the room
    // it has and not beyond. A text 60 wide centred in a room of 100 starts 20 from its left.
    const int w = std::min<LONG>(size.cx, room.right - room.left);
    if (format & DT_CENTER)
        rc.left = room.left + (room.right - room.left - w) / 2;
    else if (format & DT_RIGHT)
        rc.left = room.right - w;
    rc.right = rc.left + w;
    const int h = std::min<LONG>(size.cy, room.bottom - room.top);
    // DrawText honours vertical alignment for single lines alone, so without DT_SINGLELINE the
    // text stays at the top.
    if ((format & DT_VCENTER) && (format & DT_SINGLELINE))
        rc.top = room.top + (room.bottom - room.top - h) / 2;
    else if ((format & DT_BOTTOM) && (format & DT_SINGLELINE))
        rc.top = room.bottom - h;
    rc.bottom = rc.top + h;
    return rc;
}

// Measures a text and places it in its room, both for the same format. Pass contrast as false for
// text that is meant to be faint, such as a disabled control's; it still has to fit and be drawn.
DrawnText Text(HWND wnd, const std::wstring& what, const std::wstring& text, HFONT font, const RECT& room, UINT format,
               bool contrast = true)
{
    DrawnText t;
    t.control = wnd;
    t.what = what;
    t.text = text;
    // A wrapping text is measured at the room's width, so too much of it shows as missing height.
    // Any other text is measured freely, so it shows as missing width.
    const bool wraps = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    // The ellipsis flags are taken out for the measurement, because the size wanted is that of the
    // whole text and not of a shortened one.
    const SIZE size = Measure(font, text, format & ~(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS),
                              wraps ? room.right - room.left : 0);
    t.neededWidth = size.cx;
    t.neededHeight = size.cy;
    t.roomWidth = room.right - room.left;
    t.roomHeight = room.bottom - room.top;
    t.textRect = Place(room, size, format);
    t.contrast = contrast;
    return t;
}

std::wstring Describe(HWND wnd)
{
    std::wstringstream s;
    s << ClassOf(wnd) << L" " << GetDlgCtrlID(wnd);
    return s.str();
}

// The format a static draws its text with: as CStyledStatic does, which follows the system's.
UINT StaticFormat(DWORD style, const std::wstring& text)
{
    UINT format = StyledStaticTextFormat(style, text);
    // These two types keep their text on one line, so leaving word wrap on would hide a text that
    // is too wide behind a greater height.
    if ((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP || (style & SS_TYPEMASK) == SS_SIMPLE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE;
    // Without this an ampersand would be taken for a mnemonic mark and left out of the measured
    // width.
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

// The static types not listed, such as icons, bitmaps and frames, can hold a window text without
// drawing it, and would otherwise fail as not drawn. The type is a number within the mask, so it
// is compared as a whole and not bit by bit.
bool IsTextStatic(DWORD style)
{
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE:
        return true;
    default:
        return false;
    }
}

HFONT FontOf(HWND wnd)
{
    return reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
}

// The tool bar's caption font, as the program's command-bar theme makes it.
HFONT ToolBarCaptionFont()
{
    // Made on the first call and kept for the life of the process, so a later change of scale is
    // not followed.
    static HFONT font = [] {
        LOGFONTW lf = {};
        SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
        // The height is usually negative, and floor then rounds towards the larger font: -12 at a
        // display ratio of 1 and a scale of 1.1 is -13.2 and becomes -14.
        lf.lfHeight = static_cast<LONG>(std::floor(lf.lfHeight / GetUiDisplayRatio() * GetUiInterfaceScale()));
        return CreateFontIndirectW(&lf);
    }();
    return font;
}

void ToolBarTexts(HWND bar, std::vector<DrawnText>& out)
{
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    auto* object = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(bar));
    // A bar with a painter draws its own captions below the pictures; one without is drawn by the
    // system in the bar's own font. The two need different rooms and fonts.
    const bool painted = object && object->GetPainter();
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (!SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)) || (button.fsStyle & BTNS_SEP) ||
            (button.fsState & TBSTATE_HIDDEN))
            continue;
        wchar_t caption[128] = {};
        // The text is asked for by command id, where the button and its rectangle go by index. The
        // message carries no buffer size, so a caption must fit the 128 characters here.
        SendMessageW(bar, TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(caption));
        if (!caption[0] || button.idCommand == 57664)  // the about button shows its logo alone
            continue;
        RECT item = {};
        SendMessageW(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&item), 2);
        // The caption of a disabled button is grey on purpose, so its contrast is not judged.
        const bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
        std::wstringstream what;
        what << L"tool bar button " << button.idCommand;
        if (painted) {
            // Below the picture (3 pixels down, then 2 more), centred when it fits.
            SIZE icon = object->GetIconSize();
            object->GetIcon(static_cast<UINT>(button.idCommand), &icon);
            RECT room = item;
            room.top = item.top + 3 + icon.cy + 2;
            out.push_back(Text(bar, what.str(), caption, ToolBarCaptionFont(), room,
                               DT_CENTER | DT_SINGLELINE | DT_VCENTER, enabled));
            out.back().slack = 0;  // the painter ends a caption one pixel too wide with an ellipsis
        } else {
            // A menu bar: the system draws its captions.
            RECT room = item;
            // The item's sides are not available to the text, so 3 pixels are taken from either
            // side.
            InflateRect(&room, -3, 0);
            out.push_back(Text(bar, what.str(), caption, FontOf(bar), room, DT_CENTER | DT_SINGLELINE | DT_VCENTER,
                               enabled));
        }
    }
}

// Records where the captions are, without measuring them. Having no needed size, they pass over
// the cut check in CheckScreen and are tested for being inside the window and drawn.
void TaskPanelTexts(CTaskPanel* panel, std::vector<DrawnText>& out)
{
    RECT origin = ScreenClient(panel->m_hWnd);
    for (int g = 0; g < panel->GetGroupCount(); ++g) {
        CTaskPanelGroup* group = panel->GetGroup(g);
        if (!group)
            continue;
        for (int i = 0; i < group->GetItemCount(); ++i) {
            CTaskPanelItem* item = group->GetItem(i);
            RECT rc = item->GetRect();
            // Item rectangles are relative to the panel's client area and are moved to the screen
            // here.
            OffsetRect(&rc, origin.left, origin.top);
            // The caption stands right of the step's picture.
            rc.left += (rc.bottom - rc.top);
            // The picture is taken to be as wide as the item is high: in an item 24 pixels high
            // the text's rectangle starts 24 pixels from the left.
            DrawnText t;
            t.control = panel->m_hWnd;
            t.what = L"task panel item " + std::to_wstring(i);
            t.text = item->GetCaption();
            t.textRect = rc;
            out.push_back(t);
        }
    }
}

// Adds the texts of one window as that kind of control draws them. The program's own C++ types are
// tried before the window classes, because an object drawing itself may sit on a system class
// whose room and font would be wrong for it. A window without an object gives null in these casts
// and goes on to the class tests; a window that matches nothing adds nothing.
void ControlTexts(HWND wnd, std::vector<DrawnText>& out)
{
    const std::wstring cls = ClassOf(wnd);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE));
    const bool enabled = IsWindowEnabled(wnd) != FALSE;
    const RECT client = ScreenClient(wnd);
    CWnd* object = CWnd::FromHandlePermanent(wnd);
    const std::wstring what = Describe(wnd);

    if (auto* button = dynamic_cast<QlrButton*>(object)) {
        const std::wstring text = TextOf(wnd);
        // Without a frame width there is no area to place the text in.
        if (text.empty() || button->GetFrameWidth() <= 0)
            return;
        // White, centred, from 3 pixels below the top (scaled).
        const int inset = static_cast<int>(3 * GetUiInterfaceScale() + 0.5);
        // At a scale of 1.25 the inset is 3.75 + 0.5 cut to 4 pixels, taken off at top and bottom.
        // The room follows the frame's size, which need not be that of the client area.
        const RECT room = {client.left, client.top + inset, client.left + button->GetFrameWidth(),
                           client.top + button->GetFrameHeight() - inset};
        // DT_CENTER alone means the text starts at the top of the room and breaks at its own line
        // ends but does not wrap.
        out.push_back(Text(wnd, what, text, button->GetTextFont(), room, DT_CENTER));
        return;
    }
    if (auto* caption = dynamic_cast<CCaptionBar*>(object)) {
        // The room is the client area less a border of 1 pixel and 6 more on the left.
        RECT room = client;
        InflateRect(&room, -1, -1);
        room.left += 6;
        const std::wstring text = TextOf(wnd);
        if (!text.empty())
            out.push_back(Text(wnd, what, text, caption->GetCaptionFont(), room,
                               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX));
        return;
    }
    if (auto* styled = dynamic_cast<CStyledStatic*>(object)) {
        const std::wstring text = TextOf(wnd);
        if (!text.empty())
            out.push_back(Text(wnd, what, text, styled->GetTextFont(), client, StaticFormat(style, text), enabled));
        return;
    }
    if (cls == L"Static") {
        const std::wstring text = TextOf(wnd);
        if (!text.empty() && IsTextStatic(style))
            out.push_back(Text(wnd, what, text, FontOf(wnd), client, StaticFormat(style, text), enabled));
        return;
    }
    if (cls == L"Button") {
        const std::wstring text = TextOf(wnd);
        if (text.empty())
            return;
        const UINT type = style & BS_TYPEMASK;
        // The two forms exclude each other: vertical centring needs a single line, and a
        // multi-line button wraps instead.
        const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
        RECT room = client;
        switch (type) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // The raised edges and the focus rectangle take 3 pixels on either side.
            InflateRect(&room, -3, -2);
            out.push_back(Text(wnd, what, text, FontOf(wnd), room, DT_CENTER | lines, enabled));
            return;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            // The box, 13 pixels at 96 dpi, and a gap before the text.
            HDC screen = GetDC(nullptr);
            // At 96 dpi this is 13 + 4 = 17 pixels. At 144 dpi MulDiv rounds 19.5 to 20, which
            // gives 24.
            const int box = MulDiv(13, GetDeviceCaps(screen, LOGPIXELSX), 96) + 4;
            ReleaseDC(nullptr, screen);
            room.left += box;
            out.push_back(Text(wnd, what, text, FontOf(wnd), room, DT_LEFT | lines, enabled));
            return;
        }
        case BS_GROUPBOX:
            // The caption sits on the frame's top edge. Without DT_VCENTER it is placed at the top
            // of the room, and halving the height keeps the lower part of the box out of it.
            room.left += 8;
            room.right -= 8;
            room.bottom = room.top + (room.bottom - room.top) / 2;
            out.push_back(Text(wnd, what, text, FontOf(wnd), room, DT_LEFT | DT_SINGLELINE, enabled));
            return;
        default:
            return;
        }
    }
    if (cls == L"ComboBox") {
        const LRESULT sel = SendMessageW(wnd, CB_GETCURSEL, 0, 0);
        // With nothing chosen there is no text in the closed box to check.
        if (sel == CB_ERR)
            return;
        const LRESULT length = SendMessageW(wnd, CB_GETLBTEXTLEN, sel, 0);
        // Covers an empty entry and the error value, which is negative, before the length is used
        // as a size.
        if (length <= 0 || length > 500)
            return;
        // The message writes a terminating zero as well, so the buffer has one character more,
        // which is cut off again afterwards.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(wnd, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length));
        RECT room = client;
        // The drop-down arrow takes about the width of a scroll bar from the text.
        room.right -= GetSystemMetrics(SM_CXVSCROLL);
        InflateRect(&room, -3, -2);
        // With the focus the system shows the choice in its own selection colours.
        out.push_back(Text(wnd, what, text, FontOf(wnd), room, DT_LEFT | DT_SINGLELINE | DT_VCENTER,
                           enabled && GetFocus() != wnd));
        return;
    }
    if (cls == WC_TABCONTROLW) {
        const int count = static_cast<int>(SendMessageW(wnd, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 128;
            RECT rc = {};
            // Both the text and the rectangle are needed; an item that fails to give either is
            // left out.
            if (!SendMessageW(wnd, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item)) ||
                !SendMessageW(wnd, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc)))
                continue;
            MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
            InflateRect(&rc, -4, -2);
            out.push_back(Text(wnd, what + L" tab " + std::to_wstring(i), text, FontOf(wnd), rc,
                               DT_CENTER | DT_SINGLELINE | DT_VCENTER, enabled));
        }
        return;
    }
    if (cls == WC_HEADERW) {
        const int count = static_cast<int>(SendMessageW(wnd, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            HDITEMW item = {};
            item.mask = HDI_TEXT | HDI_FORMAT;
            item.pszText = text;
            item.cchTextMax = 128;
            RECT rc = {};
            if (!SendMessageW(wnd, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item)) ||
                !SendMessageW(wnd, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc)))
                continue;
            std::wstring caption = text;
            // A column no more than 2 pixels wide is hidden, and a blank title has nothing to look
            // for in the picture.
            if (rc.right - rc.left <= 2 || caption.find_first_not_of(L' ') == std::wstring::npos)
                continue;  // the hidden columns
            MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
            InflateRect(&rc, -2, 0);
            // The report list's header draws in a font of its own.
            auto* report = dynamic_cast<CReportHeaderCtrl*>(object);
            out.push_back(Text(wnd, what + L" column " + std::to_wstring(i), caption,
                               report ? report->GetHeaderFont() : FontOf(wnd), rc,
                               DT_CENTER | DT_SINGLELINE | DT_VCENTER));
        }
        return;
    }
    if (cls == TOOLBARCLASSNAMEW) {
        ToolBarTexts(wnd, out);
        return;
    }
    if (auto* panel = dynamic_cast<CTaskPanel*>(object))
        TaskPanelTexts(panel, out);
}

struct Collect {
    std::vector<HWND>* windows;
};

// Visible here includes the parents: IsWindowVisible is false for a control on a hidden page. TRUE
// keeps the enumeration going; FALSE would end it at the first window.
BOOL CALLBACK AddVisible(HWND wnd, LPARAM lp)
{
    if (IsWindowVisible(wnd))
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
    return TRUE;
}

std::vector<HWND> VisibleDescendants(HWND window)
{
    std::vector<HWND> all;
    // The enumeration goes down through all levels by itself, so callers need no recursion of
    // their own.
    EnumChildWindows(window, AddVisible, reinterpret_cast<LPARAM>(&all));
    return all;
}

// Parents whose children are parts of themselves, laid out by the control.
bool OwnsItsChildren(HWND parent)
{
    // The edit field inside a combo box and the header inside a list view are examples: the system
    // control places them, so their position says nothing about the dialog's layout.
    const std::wstring cls = ClassOf(parent);
    return cls == L"ComboBox" || cls == WC_LISTVIEWW || cls == WC_HEADERW || cls == TOOLBARCLASSNAMEW ||
           cls == L"SysDateTimePick32" || cls == L"Edit";
}

bool IsGroupBox(HWND wnd)
{
    // The button type is a number held in the low bits, so it is masked and compared, not tested
    // as a flag.
    return ClassOf(wnd) == L"Button" && (GetWindowLongPtrW(wnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsPageOverTabs(HWND page, HWND tabs)
{
    // Property pages are dialogs, with the class #32770, and lie over the tab control as its
    // siblings and not as its children.
    return ClassOf(page) == L"#32770" && ClassOf(tabs) == WC_TABCONTROLW;
}

// An up-down control laps over its buddy's border, as the system places it.
bool IsBuddyPair(HWND spin, HWND buddy)
{
    return ClassOf(spin) == UPDOWN_CLASSW && reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)) == buddy;
}

// Controls inside each other's rectangle that belong so: a group box round its controls, a page
// over the tab control that chooses it, an up-down control on its buddy.
bool MayOverlap(HWND a, HWND b)
{
    // CheckLayout hands over each pair once, in whatever order the windows came, so the relations
    // that depend on order are asked both ways.
    return IsGroupBox(a) || IsGroupBox(b) || IsPageOverTabs(a, b) || IsPageOverTabs(b, a) || IsBuddyPair(a, b) ||
           IsBuddyPair(b, a);
}

// A parent that scrolls its children (the kind chooser's strip when the buttons do not fit).
bool Scrolls(HWND parent)
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE};
        // A range of 0 to 299 with a page of 100 has 300 positions for 100 visible, so it scrolls.
        // If the page covers the range, everything fits and the normal layout rules apply.
        if (GetScrollInfo(parent, bar, &info) && info.nMax - info.nMin + 1 > static_cast<int>(info.nPage) &&
            info.nPage > 0)
            return true;
    }
    return false;
}

RECT WindowRectOf(HWND wnd)
{
    RECT rc = {};
    GetWindowRect(wnd, &rc);
    return rc;
}

// Two passes over the visible descendants: a control must lie wholly inside its parent's client
// area, and siblings must not cover each other. Children of scrolling parents are exempt from the
// first rule alone.
void CheckLayout(HWND window, const std::wstring& name)
{
    std::vector<HWND> all = VisibleDescendants(window);
    for (HWND wnd : all) {
        HWND parent = GetParent(wnd);
        if (!parent || OwnsItsChildren(parent) || !IsWindowVisible(parent) || Scrolls(parent))
            continue;
        RECT rc = WindowRectOf(wnd);
        // A window without area cannot stick out of anything.
        if (rc.right <= rc.left || rc.bottom <= rc.top)
            continue;
        const RECT room = ScreenClient(parent);
        RECT common;
        IntersectRect(&common, &rc, &room);
        // The part shared with the parent equals the control's own rectangle exactly when nothing
        // of it lies outside.
        EXPECT_TRUE(EqualRect(&common, &rc))
            << Narrow(name) << ": " << Narrow(Describe(wnd)) << " \"" << Narrow(TextOf(wnd)) << "\" sticks out of "
            << Narrow(Describe(parent)) << ": " << rc.left << "," << rc.top << "-" << rc.right << "," << rc.bottom
            << " in " << room.left << "," << room.top << "-" << room.right << "," << room.bottom;
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            HWND a = all[i], b = all[j];
            // Windows with different parents are not compared, since a child naturally lies over
            // its parent and its parent's siblings are judged by the parent.
            if (GetParent(a) != GetParent(b) || OwnsItsChildren(GetParent(a)) || MayOverlap(a, b))
                continue;
            RECT ra = WindowRectOf(a), rb = WindowRectOf(b), common;
            // An overlap must be at least 2 pixels in both directions to count, so borders sharing
            // a line, say 1 x 30, pass.
            if (!IntersectRect(&common, &ra, &rb) || common.right - common.left < 2 || common.bottom - common.top < 2)
                continue;
            ADD_FAILURE() << Narrow(name) << ": " << Narrow(Describe(a)) << " \"" << Narrow(TextOf(a))
                          << "\" and " << Narrow(Describe(b)) << " \"" << Narrow(TextOf(b)) << "\" overlap by "
                          << common.right - common.left << " x " << common.bottom - common.top;
        }
}

bool SameImage(const qytest::TestImage& a, const qytest::TestImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    // The top byte is masked off, so the colours alone decide.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF))
                return false;
    return true;
}

void PumpWaiting()
{
    MSG msg;
    // The limit of 500 ends the loop even when handling a message keeps bringing new ones.
    for (int i = 0; i < 500 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

// The skin's own caption: the title, in the skin's caption font and room.
const CSkinFrame* SkinOf(HWND window)
{
    // Gives null for a window of another type or with its skin off, and then no caption text is
    // checked. The pointer refers into the window's own object, so it must not outlive that.
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (auto* dialog = dynamic_cast<CKWTDialog*>(object))
        return dialog->IsSkinOn() ? &dialog->GetSkin() : nullptr;
    if (auto* sheet = dynamic_cast<CKWTPropertySheet*>(object))
        return sheet->IsSkinOn() ? &sheet->GetSkin() : nullptr;
    if (auto* frame = dynamic_cast<CKWTFrameWnd*>(object))
        return frame->IsSkinOn() ? &frame->GetSkin() : nullptr;
    return nullptr;
}

void SkinCaptionText(HWND window, std::vector<DrawnText>& out)
{
    const CSkinFrame* skin = SkinOf(window);
    const std::wstring title = TextOf(window);
    if (!skin || title.empty() || !skin->GetCaptionFont())
        return;
    RECT room = skin->CaptionTextRect(window);
    RECT at;
    // The caption rectangle is relative to the window's outer corner, since a caption lies outside
    // the client area; the client origin would put it too low.
    GetWindowRect(window, &at);
    OffsetRect(&room, at.left, at.top);
    out.push_back(Text(window, L"caption", title, skin->GetCaptionFont(), room,
                       DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX));
    out.back().slack = 0;  // an ellipsis shows it cut
}

std::vector<DrawnText> CollectTexts(HWND window)
{
    std::vector<DrawnText> out;
    SkinCaptionText(window, out);
    // The window itself is examined too, so a single control can be passed in as well as a dialog.
    // A plain dialog matches no kind there and adds nothing.
    ControlTexts(window, out);
    for (HWND wnd : VisibleDescendants(window))
        ControlTexts(wnd, out);
    return out;
}

// Gives the contrast of the text's strokes against the ground they stand on. 0 means the rectangle
// is outside the picture, and 1 means nothing in it stands out. The count of stroke pixels is
// returned through inkPixels, which may be null.
double MeasureContrast(const qytest::TestImage& shot, POINT origin, const RECT& textRect, int* inkPixels)
{
    RECT rc = textRect;
    OffsetRect(&rc, -origin.x, -origin.y);
    const RECT all = {0, 0, shot.Width(), shot.Height()};
    IntersectRect(&rc, &rc, &all);
    if (inkPixels)
        *inkPixels = 0;
    if (IsRectEmpty(&rc))
        return 0.0;
    auto median = [](std::vector<double> values) {
        // The values are passed by copy because this reorders them. The list must not be empty;
        // for an even count the upper of the two middle values is taken.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    std::vector<double> inside, ring;
    RECT outer = rc;
    // The ring is 2 pixels wide and is cut at the picture's edge, so a text filling the whole
    // picture has none.
    InflateRect(&outer, 2, 2);
    IntersectRect(&outer, &outer, &all);
    for (int y = outer.top; y < outer.bottom; ++y)
        for (int x = outer.left; x < outer.right; ++x) {
            const double l = Luminance(shot.At(x, y));
            const POINT pt = {x, y};
            (PtInRect(&rc, pt) ? inside : ring).push_back(l);
        }
    // The ground is what lies round the text's own rectangle (the text reaches its edges only
    // here and there), or, where there is no room round it, the middle value inside.
    const double ground = !ring.empty() ? median(ring) : median(inside);
    std::vector<double> ink;
    for (double l : inside) {
        // The ratio ignores which side is lighter, so dark text on light and light text on dark
        // both work. Pixels below 1.3 count as ground.
        const double r = Ratio(l, ground);
        if (r >= 1.3)
            ink.push_back(r);
    }
    if (inkPixels)
        *inkPixels = static_cast<int>(ink.size());
    if (ink.empty())
        return 1.0;
    // The text's own colour: its strokes' cores, not their smoothed edges.
    std::sort(ink.begin(), ink.end());
    // Takes the value nine tenths of the way up: with 101 ink pixels that is index 90, leaving 10
    // above it. A few stray pixels therefore do not set the result, nor do the many pale edge
    // pixels.
    return ink[static_cast<size_t>((ink.size() - 1) * 0.9)];
}

void Settle(HWND window)
{
    // Waiting messages go first, since they may still move or change controls. The redraw then
    // paints at once, a second pass handles what painting posted, and the flush sends out batched
    // drawing before anyone reads the screen.
    PumpWaiting();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpWaiting();
    GdiFlush();
}

// The window's rectangle as far as it is on the screen (a maximised window reaches past it).
RECT OnScreen(HWND window)
{
    RECT rc = WindowRectOf(window);
    // These metrics describe the primary screen, so the window has to be on it; elsewhere the
    // result is empty.
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&rc, &rc, &screen);
    return rc;
}

// Takes pictures until two in a row are equal, so that animations and late painting do not get
// into the check. It stops after 40 rounds of 60 ms of pumping, about 2.4 seconds, and then
// returns the latest picture even if it still differs.
qytest::TestImage SettledShot(HWND window, RECT* where)
{
    // The window is not raised: one under a dialog it runs would then cover that dialog.
    Settle(window);
    RECT rc = OnScreen(window);
    qytest::TestImage last = qytest::CaptureScreen(rc);
    for (int i = 0; i < 40; ++i) {
        qytest::PumpMessages(60);
        PumpWaiting();
        // The rectangle is read anew because the window may move or grow meanwhile. The rectangle
        // returned must belong to the last picture, or the texts would be looked for in the wrong
        // place.
        rc = OnScreen(window);
        qytest::TestImage next = qytest::CaptureScreen(rc);
        const bool same = SameImage(last, next);
        last = std::move(next);
        if (same)
            break;
    }
    if (where)
        *where = rc;
    return last;
}

// Returns how many texts were looked at, the extra ones included, so a caller can tell a clean
// result from an empty one. The folder is joined to the name as it is and so needs its trailing
// separator; an empty folder saves no picture. Extra texts must be in screen coordinates like the
// collected ones.
int CheckScreen(HWND window, const std::wstring& folder, const std::wstring& name,
                const std::vector<DrawnText>& extra)
{
    RECT where = {};
    const qytest::TestImage shot = SettledShot(window, &where);
    EXPECT_FALSE(shot.Empty()) << Narrow(name);
    if (!folder.empty())
        EXPECT_TRUE(shot.SavePng(folder + name + L".png")) << Narrow(name);
    const POINT origin = {where.left, where.top};
    std::vector<DrawnText> texts = CollectTexts(window);
    texts.insert(texts.end(), extra.begin(), extra.end());
    for (const DrawnText& t : texts) {
        const std::string label = Narrow(name) + ": " + Narrow(t.what) + " \"" + Narrow(t.text) + "\"";
        // Texts recorded without a measured size, such as the task panel's, have nothing to
        // compare here.
        if (t.neededWidth > 0 || t.neededHeight > 0) {
            // Slack is the number of pixels by which a text may exceed its room; it is 0 where the
            // drawing would end in an ellipsis at once.
            EXPECT_LE(t.neededWidth, t.roomWidth + t.slack) << label << " is cut: it needs " << t.neededWidth
                                                      << " pixels, its control gives " << t.roomWidth;
            EXPECT_LE(t.neededHeight, t.roomHeight + t.slack) << label << " is cut: it needs " << t.neededHeight
                                                        << " pixels of height, its control gives " << t.roomHeight;
        }
        RECT inside;
        // The text's whole rectangle has to be within the captured area, not just a part of it.
        if (!IntersectRect(&inside, &t.textRect, &where) || !EqualRect(&inside, &t.textRect)) {
            // A text scrolled out of its view is meant to be out of sight.
            HWND parent = t.control ? GetParent(t.control) : nullptr;
            if (!(parent && Scrolls(parent)) && !(t.control && Scrolls(t.control)))
                ADD_FAILURE() << label << " lies outside its window";
            // Its pixels are not fully in the picture, so measuring ink would only add a second,
            // misleading failure.
            continue;
        }
        int ink = 0;
        const double contrast = MeasureContrast(shot, origin, t.textRect, &ink);
        // At least one stroke pixel a character is expected, and never fewer than 3: a text of 2
        // characters needs 3, one of 20 needs 20.
        const int least = std::max(3, static_cast<int>(t.text.size()));
        EXPECT_GE(ink, least) << label << " is not drawn";
        // Contrast is judged once enough ink was found, so a text that is not drawn is reported
        // for that alone.
        if (t.contrast && ink >= least)
            EXPECT_GE(contrast, kLeastContrast) << label << " is hard to read";
    }
    CheckLayout(window, name);
    return static_cast<int>(texts.size());
}

} // namespace screens
