// The layout view's editing of items: selection and the tracker, mouse, commands, context menu,
// and the drawing of the label face.
#include "views/LayoutView.h"

#include "base/SystemHelpers.h"
#include "base/ValueWords.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "framework/WinApp.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/SkinPicture.h"
#include "uikit/DrawHelpers.h"
#include "views/LayoutViewIds.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace {

// Counted in wchar_t units without the terminator.
constexpr int kTextLimit = 250;
const COLORREF kSeparatorColour = 0x9B9B9B;

// The rectangle in view pixels, clipped to the canvas; FALSE when nothing of it is left.
BOOL ToViewClipped(const RECT& canvasRect, const RECT& canvas, RECT* out)
{
    RECT moved = canvasRect;
    OffsetRect(&moved, canvas.left, canvas.top);
    // The result has to be tested: without an overlap, IntersectRect leaves an empty rectangle.
    return IntersectRect(out, &moved, &canvas);
}

// Draws with the pen selected in the DC and fills nothing. Right and bottom are exclusive, so a
// rectangle from 10 to 20 is outlined from 10 to 19. One narrower or lower than 2 pixels is
// skipped.
void OutlineRect(HDC dc, const RECT& r)
{
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    const POINT points[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                             {r.left, r.bottom - 1}, {r.left, r.top}};
    Polyline(dc, points, 5);
}

} // namespace

// Selection

int CLayoutView::GetSelectionKind(int id) const
{
    if (id < 0 || !m_pLayout)
        return -1;
    BOOL curved = FALSE;
    const int type = m_pLayout->GetItemType(id, &curved, nullptr);
    if (type == kItemPicture)
        return 1;
    if (type == kItemText || type == kItemTrackList)
        return curved ? 2 : 0;
    // Any other item type is handled like straight text, with a plain rectangular frame.
    return 0;
}

void CLayoutView::ConfigureTracker()
{
    // Without a selection the tracker keeps its last settings; OnPaint does not draw it then.
    if (m_nSelectionKind < 0)
        return;
    m_tracker.SetHandleSize(5);
    // Text on an arc gets a circle about the canvas centre, so it is resized about that centre and
    // turned by a rotation handle. The other kinds get a rectangle.
    const BOOL arc = m_nSelectionKind == 2;
    m_tracker.SetCircle(arc);
    m_tracker.SetCentreCross(arc);
    m_tracker.SetRotationHandle(arc);
    m_tracker.SetResizeAboutCentre(arc);
    m_tracker.SetEdgeGrip(m_nSelectionKind == 1 ? 0 : 2);
}

// The order matters: the kind is worked out from the id, the tracker is set up from the kind, and
// the geometry needs both. An id of -1 clears the selection by the same path.
void CLayoutView::SelectItem(int id, int part)
{
    if (!m_pLayout)
        return;
    m_pLayout->SetSelectedItem(id);
    m_nSelectedId = id;
    m_nSelectedPart = part;
    m_nSelectionKind = GetSelectionKind(id);
    ConfigureTracker();
    UpdateSelectionGeometry();
    UpdateToolbarStates();
    Invalidate(FALSE);
}

// Rebuilds both region lists from the layout and fits the tracker to the selected item. An early
// return leaves the lists empty, which hides the frame and keeps OnLButtonDown from starting a
// drag.
void CLayoutView::UpdateSelectionGeometry()
{
    m_selectedRegions.clear();
    m_itemRegions.clear();
    if (!m_pLayout || !m_bEntered)
        return;
    const int w = CanvasWidth();
    const int h = CanvasHeight();
    if (w <= 0 || h <= 0)
        return;
    // Only the outline is clipped. The tracker gets the whole itemRect, so an item reaching past
    // the canvas keeps its true size when it is dragged.
    RECT itemRect, clipped;
    const BOOL found = m_nSelectedId >= 0 &&
                       m_pLayout->GetItemRect(&itemRect, w, h, m_nSelectedId, m_nSelectedPart, TRUE);
    if (found && ToViewClipped(itemRect, m_rcCanvas, &clipped))
        m_selectedRegions.push_back(clipped);
    std::vector<RECT> regions;
    if (m_pLayout->GetItemRegions(&regions, w, h, TRUE, TRUE))
        for (const RECT& r : regions)
            if (ToViewClipped(r, m_rcCanvas, &clipped))
                m_itemRegions.push_back(clipped);
    // This also covers a failed GetItemRect, after which itemRect holds nothing usable.
    if (m_selectedRegions.empty())
        return;
    if (m_nSelectionKind != 2) {
        m_tracker.SetRect(itemRect.left, itemRect.top, itemRect.right, itemRect.bottom);
        return;
    }
    int angle = 0, radius = 0;
    if (m_pLayout->GetCurvedItemPosition(m_nSelectedId, m_nSelectedPart, &angle, &radius, w, h)) {
        // The layout gives tenths of a degree from 0 to 3600; the tracker takes radians with the
        // opposite sign, within half a turn either way. So 2700 becomes -900 and then about 1.571,
        // and 900 becomes about -1.571. OnLButtonUp does the reverse, and the two must stay in
        // step.
        m_tracker.SetAngle((angle > 1800 ? angle - 3600 : angle) * -0.0017453292519942778);
        // A square about the canvas centre: with a canvas of 380 and a radius of 150, it runs from
        // 40 to 340.
        m_tracker.SetRect(w / 2 - radius, h / 2 - radius, w / 2 + radius, h / 2 + radius);
    }
}

void CLayoutView::UpdateToolbarStates()
{
    const BOOL selected = m_nSelectedId >= 0;
    BOOL text = FALSE;
    // Only plain text items count here; a track list leaves the text button disabled.
    if (selected && m_pLayout)
        text = m_pLayout->GetItemType(m_nSelectedId, nullptr, nullptr) == kItemText;
    const struct {
        UINT id;
        BOOL enabled;
    } states[4] = {{IDC_LAYOUT_DELETE, selected},
                   {IDC_LAYOUT_MOVE_DOWN, selected},
                   {IDC_LAYOUT_MOVE_UP, selected},
                   {IDC_LAYOUT_EDIT_TEXT, selected && text}};
    // Buttons are found by control id, not by their place in the array, and those without a window
    // yet are passed over.
    for (const auto& state : states)
        for (QlrButton& button : m_btnTools)
            if (button.m_hWnd && ::GetDlgCtrlID(button.m_hWnd) == static_cast<int>(state.id))
                button.SetProperty(L"BtnEnable", state.enabled ? L"TRUE" : L"FALSE");
}

// Mouse

POINT CLayoutView::ToCanvas(LPARAM lp) const
{
    // The coordinates are signed and not limited to the canvas. With the canvas at (10, 10), the
    // client point (5, 30) gives (-5, 20), which a drag under capture can well produce.
    return {GET_X_LPARAM(lp) - m_rcCanvas.left, GET_Y_LPARAM(lp) - m_rcCanvas.top};
}

int CLayoutView::TrackerHit(POINT p) const
{
    const int hit = m_tracker.HitTest(p.x, p.y);
    // A text on an arc moves only by its rotation handle.
    return m_nSelectionKind == 2 && hit == kTrackerInsideHit ? kTrackerNoHit : hit;
}

// Opposite handles share a shape: 0 and 2 lie on one diagonal, 1 and 3 on the other, 4 and 6 move
// up and down, 5 and 7 sideways. Any other number without a case gives the arrow.
void CLayoutView::SetHandleCursor(int handle)
{
    const wchar_t* shape = IDC_ARROW;
    switch (handle) {
    case 0: case 2: shape = IDC_SIZENWSE; break;
    case 1: case 3: shape = IDC_SIZENESW; break;
    case 4: case 6: shape = IDC_SIZENS; break;
    case 5: case 7: shape = IDC_SIZEWE; break;
    case 8: shape = IDC_CROSS; break;
    case 9: shape = IDC_SIZEALL; break;
    }
    ::SetCursor(LoadCursor(nullptr, shape));
}

void CLayoutView::TakeFocus()
{
    // The Delete key reaches the view only while the focus is inside it.
    HWND focus = ::GetFocus();
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus))
        ::SetFocus(m_hWnd);
}

// Decides between selecting and dragging. A press on another item selects it and stops there; a
// press on the current frame, or again on the selected item, can start a drag. The start values
// stored here are what OnMouseMove and OnLButtonUp work from.
bool CLayoutView::OnLButtonDown(WPARAM, LPARAM lp, LRESULT& result)
{
    result = 0;
    HideTip();
    TakeFocus();
    if (!m_pLayout || !m_bEntered)
        return true;
    const POINT p = ToCanvas(lp);
    // Tested against the frame of the present selection, so it has to come before SelectItem moves
    // the tracker.
    m_nDragHandle = TrackerHit(p);
    const BOOL onFrame = m_nSelectedId >= 0 && m_nDragHandle != kTrackerNoHit;
    int part = -1;
    const int id = m_pLayout->HitTestFromView(p.x, p.y, CanvasWidth(), CanvasHeight(), TRUE, &part);
    // The frame wins over what lies under it, so a handle that overlaps another item can still be
    // taken.
    if ((id != m_nSelectedId || part != m_nSelectedPart) && !onFrame) {
        SelectItem(id, part);
        // The first press on an item only selects it.
        if (id >= 0)
            return true;
    }
    // A press on empty canvas has just cleared the selection, so its regions are empty and it ends
    // here.
    if (m_selectedRegions.empty() || !m_pLayout->IsNonShapeItem(m_nSelectedId) || m_nDragHandle == kTrackerNoHit)
        return true;
    // With the capture, moves outside the window still arrive, and the drag ends with either the
    // button release or a capture change.
    SetCapture(m_hWnd);
    m_tracker.GetRect(&m_rcStartFrame);
    m_dAccumX = m_dAccumY = 0.0;
    m_ptLast = p;
    m_dStartAngle = m_tracker.GetAngle();
    if (m_nDragHandle == kTrackerRotationHit)
        m_tracker.GetRotationPoint(&m_ptRotation);
    const RECT& f = m_rcStartFrame;
    // Only the corner handles, 0 to 3, keep the proportions: a frame of 200 by 100 gives 0.5.
    // Edges and the inside pass -1.0, and the width test avoids a division by zero.
    const double ratio = m_nDragHandle >= 0 && m_nDragHandle <= 3 && f.right != f.left
                             ? static_cast<double>(f.bottom - f.top) / (f.right - f.left)
                             : -1.0;
    if (m_nSelectionKind != 2) {
        m_tracker.SetAspectRatio(ratio);
        // Taking a ratio centres a new frame on the page; the item's frame stays until a move.
        m_tracker.SetRect(f.left, f.top, f.right, f.bottom);
    }
    return true;
}

bool CLayoutView::OnMouseMove(WPARAM, LPARAM lp, LRESULT& result)
{
    result = 0;
    const POINT p = ToCanvas(lp);
    // Without the capture no drag is running, so a move only changes the cursor over the selected
    // item.
    if (::GetCapture() != m_hWnd) {
        if (m_nSelectedId >= 0 && !m_selectedRegions.empty())
            SetHandleCursor(TrackerHit(p));
        return true;
    }
    // Last point minus new point, so a move to the right or down is negative. The tracker calls
    // below take the sums with this sign.
    const double dx = m_ptLast.x - p.x;
    const double dy = m_ptLast.y - p.y;
    SetHandleCursor(m_nDragHandle);
    if (m_nDragHandle == kTrackerNoHit) {
        m_ptLast = p;
        return true;
    }
    RECT before;
    m_tracker.GetRect(&before);
    // The whole way since the press is applied to the starting frame on every move, rather than
    // the last step to the last frame. Rounding and limits therefore do not add up during a long
    // drag.
    m_dAccumX += dx;
    m_dAccumY += dy;
    if (m_nDragHandle == kTrackerRotationHit) {
        // The sums count from the press, so the rotation point of the press is put back before
        // each turn.
        m_tracker.SetRotationPoint(m_ptRotation.x, m_ptRotation.y);
        m_tracker.RotateTo(m_dAccumX, m_dAccumY);
    } else {
        const RECT& s = m_rcStartFrame;
        // The frame as at the press: SetRect would sort an inverted one.
        m_tracker.SetRect(s.left, s.top, s.right, s.bottom);
        if (m_nDragHandle == kTrackerInsideHit)
            m_tracker.Offset(m_dAccumX, m_dAccumY);
        else
            m_tracker.DragHandle(m_dAccumX, m_dAccumY, m_nDragHandle);
    }
    m_ptLast = p;
    RECT after, both;
    m_tracker.GetRect(&after);
    // Old and new frame are repainted together, or the old one would stay on screen. The offset
    // goes from canvas to client pixels, and the margin of 6 makes room for the handles on the
    // frame's edge.
    UnionRect(&both, &before, &after);
    OffsetRect(&both, m_rcCanvas.left, m_rcCanvas.top);
    InflateRect(&both, 6, 6);
    InvalidateRect(m_hWnd, &both, TRUE);
    return true;
}

// Ends the drag and writes the tracker's frame or angle into the layout. Nothing is written
// without the capture or when the pointer is back where it was pressed.
bool CLayoutView::OnLButtonUp(WPARAM, LPARAM, LRESULT& result)
{
    result = 0;
    if (::GetCapture() != m_hWnd)
        return true;
    // Kept for MoveHandle below. ReleaseCapture sends WM_CAPTURECHANGED before it returns, and
    // with the member still set OnCaptureChanged would put the frame back and lose the drag.
    const int handle = m_nDragHandle;
    m_nDragHandle = kTrackerNoHit;  // the capture change that follows is ours
    ReleaseCapture();
    // A click without a move changes nothing, not even by the end of drag's clamping.
    const bool moved = m_dAccumX != 0.0 || m_dAccumY != 0.0;
    if (moved)
        m_tracker.MoveHandle(handle, 0);
    RECT frame;
    m_tracker.GetRect(&frame);
    const double angle = m_tracker.GetAngle();
    BOOL changed = moved && !EqualRect(&frame, &m_rcStartFrame);
    // Turning an arc text can leave its frame the same, so the angle is compared as well.
    if (moved && m_nSelectionKind == 2 && !changed && angle != m_dStartAngle)
        changed = TRUE;
    if (m_nSelectedId >= 0 && m_pLayout && changed) {
        const int w = CanvasWidth();
        const int h = CanvasHeight();
        if (m_nSelectionKind == 2) {
            // Radians back to the layout's tenths of a degree: 1.571 gives about -900, and adding
            // 3600 makes it 2700. The cast drops the fraction.
            int tenths = static_cast<int>(angle * -572.9577951308403);
            if (tenths < 0)
                tenths += 3600;
            // The arc's frame is a square about the centre, so half its height is the radius.
            const int radius = (frame.bottom - frame.top) / 2;
            m_pLayout->SetCurvedItemPosition(m_nSelectedId, m_nSelectedPart, tenths, radius, w, h);
        } else {
            // The frame is in canvas pixels, so the canvas size goes along with it.
            m_pLayout->SetItemRect(m_nSelectedId, &frame, w, h, m_nSelectedPart);
        }
        MarkDocumentChanged();
    }
    // Also runs when nothing changed, which puts the tracker back on the item's real place.
    // Drawing comes first because it lays out the texts that the regions are read from.
    RedrawLabel(TRUE, FALSE, FALSE);
    UpdateSelectionGeometry();
    Invalidate(TRUE);
    return true;
}

bool CLayoutView::OnCaptureChanged(WPARAM, LPARAM, LRESULT&)
{
    // The capture taken away mid-drag (a message box, another window): the frame goes back to
    // the item, which keeps its place.
    if (m_nDragHandle >= 0) {
        m_nDragHandle = kTrackerNoHit;
        UpdateSelectionGeometry();
        Invalidate(TRUE);
    }
    return false;
}

// Windows sends a press and a release before the double click, so the item is usually selected by
// now; the test below covers a different hit. No capture is taken, so the release that follows
// does nothing.
bool CLayoutView::OnLButtonDblClk(WPARAM, LPARAM lp, LRESULT& result)
{
    result = 0;
    if (!m_pLayout || !m_bEntered)
        return true;
    const POINT p = ToCanvas(lp);
    int part = -1;
    const int id = m_pLayout->HitTestFromView(p.x, p.y, CanvasWidth(), CanvasHeight(), TRUE, &part);
    if (id < 0)
        return true;
    if (id != m_nSelectedId || part != m_nSelectedPart)
        SelectItem(id, part);
    EditItemFont(id);
    return true;
}

// Selects on the press, so that the menu opened on the release is about the item under the
// pointer. A press on empty canvas clears the selection.
bool CLayoutView::OnRButtonDown(WPARAM, LPARAM lp, LRESULT& result)
{
    result = 0;
    TakeFocus();
    if (!m_pLayout || !m_bEntered)
        return true;
    const POINT p = ToCanvas(lp);
    int part = -1;
    const int id = m_pLayout->HitTestFromView(p.x, p.y, CanvasWidth(), CanvasHeight(), TRUE, &part);
    if (id >= 0 || m_nSelectedId >= 0)
        SelectItem(id, part);
    return true;
}

bool CLayoutView::OnRButtonUp(WPARAM, LPARAM lp, LRESULT& result)
{
    result = 0;
    ShowContextMenu({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    return true;
}

void CLayoutView::ShowContextMenu(POINT clientPoint)
{
    CScopedMenu menu(LoadMenuW(GetResourceHandle(), MAKEINTRESOURCEW(IDM_LAYOUT_CONTEXT)));
    // A popup has to be tracked, not the loaded menu bar. It belongs to `menu`, which must
    // therefore live until TrackPopupMenu returns.
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup)
        return;
    // Entries are only ever greyed: the menu is loaded anew each time, so nothing has to be
    // enabled again.
    auto grey = [&](std::initializer_list<UINT> ids) {
        for (UINT id : ids)
            EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
    };
    if (m_nSelectedId < 0) {
        grey({ID_LAYOUT_DELETE, ID_LAYOUT_TO_FRONT, ID_LAYOUT_FORWARD, ID_LAYOUT_BACKWARD, ID_LAYOUT_TO_BACK,
              ID_LAYOUT_EDIT_TEXT, ID_LAYOUT_FONT});
    } else {
        if (m_nSelectionKind == 1)
            grey({ID_LAYOUT_EDIT_TEXT, ID_LAYOUT_FONT});
        // This also greys the text entry for a track list, which keeps its font entry.
        if (m_pLayout && m_pLayout->GetItemType(m_nSelectedId, nullptr, nullptr) != kItemText)
            grey({ID_LAYOUT_EDIT_TEXT});
    }
    POINT screen = clientPoint;
    ClientToScreen(m_hWnd, &screen);
    // No return flag is passed, so the choice arrives as a WM_COMMAND message to this window.
    TrackPopupMenu(popup, 0, screen.x, screen.y, 0, m_hWnd, nullptr);
}

BOOL CLayoutView::PreTranslateMessage(MSG* msg)
{
    // Catches the key for the child controls too, before they see it. The command is posted, so it
    // runs after this message and by the same id as the menu entry.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE) {
        PostMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_DELETE, 0), 0);
        return TRUE;
    }
    return CBaseStepView::PreTranslateMessage(msg);
}

// Commands

void CLayoutView::RedrawAfterEdit()
{
    // A new or changed text is laid out by the drawing, so its regions follow it.
    RedrawLabel(TRUE, FALSE, FALSE);
    UpdateSelectionGeometry();
    Invalidate(TRUE);
}

void CLayoutView::InsertPicture()
{
    if (!m_pLayout)
        return;
    std::wstring path;
    if (!AskForPicture(path))
        return;
    // An empty box: the layout places the picture at its own size.
    const RECT box = {100, 4000, 100, 4000};
    // A picture that does not load adds nothing, so the job is unchanged.
    if (!m_pLayout->AddImageItem(path.c_str(), &box)) {
        ShowPictureLoadFailure(path);
        return;
    }
    MarkDocumentChanged();
    RedrawAfterEdit();
}

void CLayoutView::InsertText()
{
    if (!m_pLayout)
        return;
    std::wstring text = LoadStringFromResource(IDS_NEW_TEXT);
    if (!AskForText(text))
        return;
    // The middle of the new box in the layout's own units, not pixels. With 6000 the box runs from
    // 3500 to 8500, so it is 5000 wide and 1000 high for each kind.
    const int centre = m_nKind == kMiniDiscLabel ? 4000 : m_nKind == kInlay ? 7500 : 6000;
    const RECT box = {centre - 2500, 2000, centre + 2500, 3000};
    m_pLayout->AddTextItem(text.c_str(), &box, 12, 6, 6);
    MarkDocumentChanged();
    RedrawAfterEdit();
}

void CLayoutView::InsertCurvedText()
{
    if (!m_pLayout)
        return;
    std::wstring text = LoadStringFromResource(IDS_NEW_CURVED_TEXT);
    if (!AskForText(text))
        return;
    m_pLayout->AddCurvedTextItem(text.c_str(), 900, 3650, 12);
    MarkDocumentChanged();
    RedrawAfterEdit();
}

void CLayoutView::DeleteItem()
{
    if (!m_pLayout)
        return;
    const BOOL removed = m_pLayout->RemoveItem(m_nSelectedId);
    // Cleared before the redraw, or UpdateSelectionGeometry would ask the layout for the item just
    // removed.
    m_nSelectedId = -1;
    m_nSelectedPart = -1;
    m_nSelectionKind = -1;
    m_pLayout->SetSelectedItem(-1);
    MarkDocumentChanged();
    if (removed)
        RedrawAfterEdit();
    UpdateToolbarStates();
}

void CLayoutView::Restack(int step)
{
    if (!m_pLayout || m_nSelectedId < 0)
        return;
    const BOOL changed = m_pLayout->ChangeZOrder(m_nSelectedId, step);
    MarkDocumentChanged();
    if (changed)
        RedrawAfterEdit();
}

// The field number tells where the text lives: 0 in the item itself, 1 in the document's title, 2
// in its author. Title and author are written to the document and then passed on by
// ApplyDocumentTexts, not set on the item.
void CLayoutView::EditItemText()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc || !m_pLayout || m_nSelectedId < 0)
        return;
    int field = -1;
    const std::wstring itemText = m_pLayout->GetItemText(m_nSelectedId, &field);
    std::wstring start;
    switch (field) {
    case 0: start = itemText; break;
    case 1: start = doc->m_szTitle; break;
    case 2: start = doc->m_szAuthor; break;
    default: return;  // not a text item, or a date
    }
    std::wstring text = start;
    if (!AskForText(text))
        return;
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    // Compared after the cut to 250, so a text that comes out the same does not mark the document
    // as changed.
    if (text == start)
        return;
    MarkDocumentChanged();
    if (field == 0) {
        if (!m_pLayout->SetItemText(text.c_str(), m_nSelectedId))
            return;
    } else {
        wchar_t* target = field == 1 ? doc->m_szTitle : doc->m_szAuthor;
        // The whole field is zeroed and at most kDocTextChars - 1 characters are copied, so a
        // terminator always remains. A text longer than the field is cut here once more.
        wmemset(target, 0, kDocTextChars);
        wcsncpy(target, text.c_str(), kDocTextChars - 1);
        ApplyDocumentTexts();
    }
    RedrawAfterEdit();
}

// Drawing

void CLayoutView::MakeBackgroundSkin()
{
    // An existing skin is kept. RedrawLabel drops it when the client area outgrows it, and the
    // next call builds it anew.
    if (m_bmpSkin || !m_bmpBackground)
        return;
    RECT client;
    GetClientRect(&client);
    CScopedWindowDC screen(m_hWnd);
    // The bitmap is made compatible with the window's DC, since a fresh memory DC would give a
    // monochrome one. The minimum of 1 covers a client area of no size.
    m_bmpSkin.Reset(CreateCompatibleBitmap(screen, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)));
    CBitmapDC skin(screen, m_bmpSkin);
    StretchSkinPicture(skin, m_bmpBackground, client);
}

// Draws the label into the back buffer and covers everything round it with the skin; the window
// itself is painted later by OnPaint. Needs a window and an entered step.
void CLayoutView::RedrawLabel(BOOL drawFace, BOOL drawDesignPreview, BOOL drawBackgroundPreview)
{
    if (!m_bEntered || !m_hWnd)
        return;
    if (drawFace && m_pLayout) {
        RECT client;
        GetClientRect(&client);
        CScopedWindowDC screen(m_hWnd);
        // Replaced as soon as the client area is larger in either direction, and kept when the
        // window shrinks.
        if (!m_bmpBack || m_backSize.cx < client.right || m_backSize.cy < client.bottom) {
            m_backSize = {std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
            m_bmpBack.Reset(CreateCompatibleBitmap(screen, m_backSize.cx, m_backSize.cy));
        }
        if (m_bmpSkin && m_backSize.cx > 0) {
            BITMAP info = {};
            GetObjectW(m_bmpSkin, sizeof(info), &info);
            if (info.bmWidth < client.right || info.bmHeight < client.bottom)
                m_bmpSkin.Reset();
        }
        MakeBackgroundSkin();
        CBitmapDC back(screen, m_bmpBack);
        // The layout draws first, and the skin then covers the corners and the hole. In the other
        // order the label's square would hide the skin.
        m_pLayout->Draw(back, m_rcCanvas, 0, 0);
        // The skin round the label and through its hole.
        const RECT& c = m_rcCanvas;
        const int w = CanvasWidth();
        CScopedRgn label;
        if (m_nKind == kLightScribeDisc || IsDiscShapedKind(m_nKind)) {
            int inset;
            if (m_nKind == kLightScribeDisc) {
                // A share of the canvas width on each side: with 380 pixels the inset is 117,
                // which leaves a hole of 146.
                inset = static_cast<int>(0.31 * w);
            } else {
                RECT hole = {};
                m_pLayout->GetHoleRect(&hole, 1);
                // Keeps the division below from meeting a page width of zero.
                const int pageWidth = std::max(1, m_pLayout->GetPageWidth());
                // Scales the hole from page units to pixels and takes half of what remains. With a
                // canvas of 380, a page of 12000 and a hole of 2000, the hole is about 63 pixels
                // and the inset 158 + 2 = 160. The 2 extra pixels make the opening slightly
                // smaller than the hole, here 60.
                inset = 2 + static_cast<int>((w - (hole.right - hole.left) * w / static_cast<double>(pageWidth)) * 0.5);
            }
            label.Reset(CreateEllipticRgn(c.left, c.top, c.right, c.bottom));
            CScopedRgn hole(CreateEllipticRgn(c.left + inset, c.top + inset, c.right - inset, c.bottom - inset));
            CombineRgn(label, label, hole, RGN_DIFF);
        } else {
            label.Reset(CreateRectRgn(c.left, c.top, c.right, c.bottom));
        }
        if (m_bmpSkin) {
            // The client area without the label ring, so the skin drawn through it leaves the ring
            // untouched.
            CScopedRgn outside(CreateRectRgn(0, 0, client.right, client.bottom));
            CombineRgn(outside, outside, label, RGN_DIFF);
            BITMAP info = {};
            GetObjectW(m_bmpSkin, sizeof(info), &info);
            DrawBitmapInRegion(back, 0, 0, info.bmWidth, info.bmHeight, outside, m_bmpSkin);
        }
        Invalidate(FALSE);
        if (m_wndLink.m_hWnd)
            m_wndLink.Invalidate(FALSE);
    }
    // Stands outside the face block, so previews are drawn even when the face is not.
    DrawPreviews(drawDesignPreview, drawBackgroundPreview);
}

// Outlines, handles and caption go straight to the window and never into the back buffer. A
// changed selection therefore needs only an Invalidate, not a new drawing of the label.
bool CLayoutView::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC paint(m_hWnd);
    RECT client;
    GetClientRect(&client);
    // A paint can come before the first RedrawLabel; the buffer then starts with the skin picture,
    // or plain grey without one.
    if (!m_bmpBack) {
        m_backSize = {std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
        m_bmpBack.Reset(CreateCompatibleBitmap(paint, m_backSize.cx, m_backSize.cy));
        CBitmapDC back(paint, m_bmpBack);
        if (m_bmpBackground)
            StretchSkinPicture(back, m_bmpBackground, client);
        else
            FillRect(back, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    {
        CBitmapDC back(paint, m_bmpBack);
        BitBlt(paint, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
    }
    {
        CScopedSelect hollow(paint, GetStockObject(NULL_BRUSH));
        // Each pen is declared before the selection that uses it. Objects go in reverse order, so
        // the pen is out of the DC before it is deleted; GDI does not delete a selected pen.
        CScopedPen dotted(CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
        {
            CScopedSelect pen(paint, dotted);
            // Lets the label show through the gaps of the dotted lines.
            SetBkMode(paint, TRANSPARENT);
            for (const RECT& r : m_itemRegions)
                OutlineRect(paint, r);
        }
        if (m_nSelectedId >= 0) {
            CScopedPen solid(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
            CScopedSelect pen(paint, solid);
            for (const RECT& r : m_selectedRegions)
                OutlineRect(paint, r);
        }
        CScopedPen separator(CreatePen(PS_SOLID, 1, kSeparatorColour));
        CScopedSelect pen(paint, separator);
        // The left edge of the right-hand panel: a client width of 900 and a panel of 210 put the
        // line at 691.
        const int x = client.right - m_panel[0] + 1;
        MoveToEx(paint, x, 0, nullptr);
        LineTo(paint, x, client.bottom);
    }
    if (!m_strPaperCaption.empty()) {
        CScopedSelect font(paint, m_font ? static_cast<HGDIOBJ>(m_font.Get()) : nullptr);
        SetTextColor(paint, RGB(255, 255, 255));
        SetBkMode(paint, TRANSPARENT);
        RECT r = m_rcPaperCaption;
        DrawTextW(paint, m_strPaperCaption.c_str(), -1, &r, DT_NOCLIP);
    }
    // With no visible region the tracker may still hold an earlier item's frame, so it is drawn
    // only when both conditions hold. It comes last so that its handles lie over the outlines.
    if (!m_selectedRegions.empty() && m_nSelectedId >= 0)
        m_tracker.Draw(paint, -m_rcCanvas.left, -m_rcCanvas.top, 100, m_rcCanvas.left, m_rcCanvas.top,
                       m_rcCanvas.right + 1, m_rcCanvas.bottom + 1);
    result = 0;
    return true;
}
