#include "views/ChooseObjectView.h"

#include "base/ValueWords.h"
#include "framework/WinApp.h"
#include "output/LightScribeManager.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/QuilloryMainFrm.h"
#include "shell/Resource.h"
#include "shell/SkinPicture.h"
#include "uikit/DrawHelpers.h"
#include "views/KindViewIds.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CChooseObjectView, CBaseStepView)

BEGIN_MESSAGE_MAP(CChooseObjectView, CBaseStepView)
    ON_COMMAND_RANGE(IDC_KIND_DISC_LABEL, IDC_KIND_LIGHTSCRIBE, &CChooseObjectView::OnKindCommand)
    ON_COMMAND_RANGE(IDC_KIND_LABELFLASH, IDC_KIND_LABELFLASH, &CChooseObjectView::OnKindCommand)
    ON_MESSAGE(WM_SIZE, &CChooseObjectView::OnSize)
    ON_MESSAGE(WM_HSCROLL, &CChooseObjectView::OnHScroll)
    ON_MESSAGE(WM_PAINT, &CChooseObjectView::OnPaint)
END_MESSAGE_MAP()

namespace {

struct KindEntry {
    UINT buttonId;
    int kind;
    const wchar_t* image;
    UINT textId;
};

const KindEntry kKinds[kKindButtonCount] = {
    {IDC_KIND_DISC_LABEL, kDiscLabel, L"Skin\\DiscLabel.png", IDC_KIND_DISC_LABEL_TEXT},
    {IDC_KIND_MINI_DISC_LABEL, kMiniDiscLabel, L"Skin\\MiniDiscLabel.png", IDC_KIND_MINI_DISC_LABEL_TEXT},
    {IDC_KIND_FRONT_COVER, kFrontCover, L"Skin\\FrontCover.png", IDC_KIND_FRONT_COVER_TEXT},
    {IDC_KIND_REAR_COVER, kRearCover, L"Skin\\RearCover.png", IDC_KIND_REAR_COVER_TEXT},
    {IDC_KIND_INLAY, kInlay, L"Skin\\Inlay.png", IDC_KIND_INLAY_TEXT},
    {IDC_KIND_LIGHTSCRIBE, kLightScribeDisc, L"Skin\\LightScribe.png", IDC_KIND_LIGHTSCRIBE_TEXT},
    {IDC_KIND_LABELFLASH, kLabelFlashDisc, L"Skin\\LabelFlash.png", IDC_KIND_LABELFLASH_TEXT},
};
constexpr int kLightScribeEntry = 5;
constexpr int kLabelFlashEntry = 6;

constexpr COLORREF kCaptionBorder = 0x88726D;
constexpr COLORREF kCaptionFace = 0x28211E;
constexpr COLORREF kCaptionText = 0xFFFFFF;
constexpr COLORREF kNoBackground = RGB(0x1E, 0x21, 0x28);

// Lengths of the button grid before scaling.
constexpr int kCaptionBarHeight = 24;
constexpr int kButtonWidth = 176;
constexpr int kButtonPictureHeight = 150;
constexpr int kFourAcrossWidth = 704;
constexpr int kThreeRowsHeight = 522;
constexpr int kTextOffsetX = 88;
constexpr int kTextOffsetY = 151;
constexpr int kScrollLine = 20;

int EntryOfButton(UINT id)
{
    for (int i = 0; i < kKindButtonCount; ++i)
        if (kKinds[i].buttonId == id)
            return i;
    return -1;
}

} // namespace

CChooseObjectView::CChooseObjectView() : CBaseStepView(IDD_CHOOSE_OBJECT) {}

CChooseObjectView::~CChooseObjectView() = default;

UINT CChooseObjectView::CommandOfKind(int kind)
{
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind)
            return entry.buttonId;
    return IDC_KIND_INLAY;
}

BOOL CChooseObjectView::OnInitDialog()
{
    m_wndCaption.SubclassDlgItem(IDC_KIND_STEP_CAPTION, this);
    for (int i = 0; i < kKindButtonCount; ++i) {
        m_btnKinds[i].SubclassDlgItem(kKinds[i].buttonId, this);
        m_txtKinds[i].SubclassDlgItem(kKinds[i].textId, this);
    }
    return TRUE;
}

QlrButton* CChooseObjectView::GetVisibleButton(int index) const
{
    if (index < 0 || index >= m_nVisible)
        return nullptr;
    return const_cast<QlrButton*>(&m_btnKinds[m_nVisibleIndex[index]]);
}

QlrButton* CChooseObjectView::GetButton(UINT id)
{
    const int entry = EntryOfButton(id);
    return entry >= 0 ? &m_btnKinds[entry] : nullptr;
}

void CChooseObjectView::OnInitialUpdate()
{
    DoInitialUpdate();
}

void CChooseObjectView::DoInitialUpdate()
{
    if (!m_bFirstUpdate || !m_hWnd)
        return;
    m_bFirstUpdate = FALSE;

    if (m_wndCaption.m_hWnd) {
        m_wndCaption.SetCaptionColors(kCaptionBorder, kCaptionFace, kCaptionText);
        m_wndCaption.SetCaptionFont(m_font);
        m_wndCaption.SetCaption(AfterFirstLineFeed(LoadResString(IDS_STEP_CHOOSE_KIND)).c_str());
    }
    for (int i = 0; i < kKindButtonCount; ++i) {
        if (m_btnKinds[i].m_hWnd)
            m_btnKinds[i].SetImage(SkinPicturePath(kKinds[i].image).c_str());
        if (m_txtKinds[i].m_hWnd)
            m_txtKinds[i].ShowWindow(SW_HIDE);
    }

    // The burning kinds come first; the set stays as the offers were at this first update.
    m_nVisible = 0;
    if (m_bLightScribeOffered)
        m_nVisibleIndex[m_nVisible++] = kLightScribeEntry;
    if (m_bLabelFlashOffered)
        m_nVisibleIndex[m_nVisible++] = kLabelFlashEntry;
    for (int i = 0; i < kLightScribeEntry; ++i)
        m_nVisibleIndex[m_nVisible++] = i;
    for (int i = 0; i < kKindButtonCount; ++i) {
        if (!m_btnKinds[i].m_hWnd)
            continue;
        const bool shown = std::find(m_nVisibleIndex, m_nVisibleIndex + m_nVisible, i) != m_nVisibleIndex + m_nVisible;
        m_btnKinds[i].ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    }
    RecalcPositions();
}

int CChooseObjectView::OnEnterStep(int)
{
    m_pDoc = dynamic_cast<CQuilloryDoc*>(GetDocument());
    if (!m_pDoc)
        return E_INVALIDARG;

    CQuilloryApp* app = GetQuilloryApp();
    const FeatureValues features = app ? app->GetFeatures() : FeatureValues();
    const CLabelFlashDriver* driver = app ? &app->m_labelFlashDriver : nullptr;
    if (!features.alwaysShowLsBtn)
        m_bLightScribeOffered = m_pDoc->m_LightScribe.GetCurrentDrive() >= 0;
    else
        m_bLightScribeOffered =
            m_pDoc->m_LightScribe.IsLightScribeInstalled() && driver && driver->GetAllDriveCount() > 0;
    m_bLabelFlashOffered = features.showLfBtn && driver && driver->GetDriveCount() > 0;

    m_nKind = m_nKindAtEntry = m_pDoc->m_nLabelKind;
    // Posted so that the button shows as checked once the view is up.
    PostMessage(WM_COMMAND, CommandOfKind(m_nKind), 0);
    return 0;
}

int CChooseObjectView::OnLeaveStep(int)
{
    if (m_pDoc) {
        m_pDoc->m_nLabelKind = m_nKind;
        if (m_nKind != m_nKindAtEntry) {
            ApplyKindToDocument();
            // The document now has this kind: a later leave without a new choice (a save, then
            // Next) must not apply it a second time.
            m_nKindAtEntry = m_nKind;
        }
    }
    m_bmpBuffer.Reset();
    m_sizeBuffer = {0, 0};
    return 0;
}

void CChooseObjectView::SetKind(int kind)
{
    int chosen = -1;
    for (int i = 0; i < kKindButtonCount; ++i) {
        m_btnKinds[i].SetProperty(L"Check", L"FALSE");
        if (kKinds[i].kind == kind)
            chosen = i;
    }
    if (chosen < 0)
        return;
    m_btnKinds[chosen].SetProperty(L"Check", L"TRUE");
    if (m_pDoc) {
        m_nKind = kind;
        // The main frame's LightScribe offer reads the document's kind before the step is left:
        // it must see this choice, or a LightScribe job could never leave the step for another
        // kind. The layout and the content lists follow only when the step is left.
        m_pDoc->m_nLabelKind = kind;
    }
}

void CChooseObjectView::ApplyKindToDocument()
{
    if (!m_pDoc)
        return;
    m_pDoc->m_bStylesStored = FALSE;
    m_pDoc->m_Layout.SetLabelKind(m_nKind);
    CContentManager& content = m_pDoc->m_ContentManager;
    content.SetLabelType(m_nKind);
    content.SetDesignApplied(FALSE);
    content.SelectDesign(-1);
    m_pDoc->MarkModified();
}

void CChooseObjectView::OnKindCommand(UINT id)
{
    const int entry = EntryOfButton(id);
    if (entry < 0)
        return;
    SetKind(kKinds[entry].kind);
    // Offered when the user chose the kind; the entry's own command only shows the button checked.
    if (id == IDC_KIND_LIGHTSCRIBE && !m_bEntryCommand)
        if (auto* frame = dynamic_cast<CQuilloryMainFrm*>(GetMainWnd()))
            frame->OfferLightScribeUpdate();
}

LRESULT CChooseObjectView::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Next from the bottom bar is the main window's to carry out.
    if (message == WM_COMMAND && LOWORD(wp) == ID_WIZARD_NEXT)
        if (HWND main = GetMainHwnd(); main && main != m_hWnd)
            ::PostMessageW(main, WM_COMMAND, wp, lp);
    if (message != WM_COMMAND)
        return CBaseStepView::WindowProc(message, wp, lp);
    // The entry posts its command without a control; a click brings the button's window.
    const BOOL outer = m_bEntryCommand;
    m_bEntryCommand = lp == 0;
    const LRESULT result = CBaseStepView::WindowProc(message, wp, lp);
    m_bEntryCommand = outer;
    return result;
}

KindButtonPlacement CChooseObjectView::PlaceButtons(int count, int cx, int cy, int heightWithoutBar,
                                                    int captionHeight, int scrollPos)
{
    KindButtonPlacement placement;
    POINT* at = placement.topLeft;
    const int top = ScaleByDpi(kCaptionBarHeight);
    const int b = ScaleByDpi(kButtonWidth);
    const int t = captionHeight + ScaleByDpi(kButtonPictureHeight);
    const int h = cy - top;
    const int g = (h - 2 * t) / 3;
    const int row1 = top + g;
    const int row2 = top + t + 2 * g;
    // n buttons from index first, evenly spread across the width.
    auto spread = [&](int first, int n, int y) {
        const int gap = (cx - n * b) / (n + 1);
        for (int i = 0; i < n; ++i)
            at[first + i] = {gap + i * (b + gap), y};
    };

    if (count <= 5) {
        const int first = std::min(count, 2);
        spread(0, first, row1);
        spread(first, count - first, row2);
    } else if (count == 6) {
        spread(0, 3, row1);
        spread(3, 3, row2);
    } else if (cx >= ScaleByDpi(kFourAcrossWidth)) {
        spread(0, 4, row1);
        spread(4, 3, row2);
    } else if (heightWithoutBar >= ScaleByDpi(kThreeRowsHeight)) {
        const int gap = (cx - 3 * b) / 4;
        const int g3 = (h - 3 * t) / 4;
        const int rows[3] = {top + g3, top + t + 2 * g3, top + 2 * t + 3 * g3};
        auto column = [&](int c) { return gap * c + b * (c - 1); };
        // Columns and rows (from 1) of the seven buttons.
        const int cells[kKindButtonCount][2] = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {1, 2}, {2, 2}, {2, 3}};
        for (int i = 0; i < kKindButtonCount; ++i)
            at[i] = {column(cells[i][0]), rows[cells[i][1] - 1]};
    } else {
        placement.scrolling = TRUE;
        const int xs[kKindButtonCount] = {44, 264, 484, 704, 99, 374, 649};
        for (int i = 0; i < kKindButtonCount; ++i)
            at[i] = {ScaleByDpi(xs[i]) - scrollPos, i < 4 ? row1 : row2};
    }
    return placement;
}

void CChooseObjectView::RecalcPositions()
{
    if (!m_hWnd)
        return;
    // Showing or hiding the scroll bar changes the client height once more; two rounds settle it.
    for (int round = 0; round < 2; ++round) {
        RECT client;
        GetClientRect(&client);
        const int cx = client.right;
        const int cy = client.bottom;
        const BOOL barShown = (GetStyle() & WS_HSCROLL) != 0;
        const int fullHeight = cy + (barShown ? GetSystemMetrics(SM_CYHSCROLL) : 0);

        if (m_wndCaption.m_hWnd)
            m_wndCaption.MoveWindow(0, 0, std::max(cx - 1, 0), ScaleByDpi(kCaptionBarHeight));

        int captionHeight = 0;
        if (HWND text = GetDlgItem(IDC_KIND_FRONT_COVER_TEXT)) {
            RECT rc;
            ::GetWindowRect(text, &rc);
            captionHeight = rc.bottom - rc.top;
        }
        const int scrollWidth = ScaleByDpi(kKindScrollWidth);
        m_nScrollPos = std::clamp(m_nScrollPos, 0, std::max(0, scrollWidth - cx));
        const KindButtonPlacement placement =
            PlaceButtons(m_nVisible, cx, cy, fullHeight, captionHeight, m_nScrollPos);
        std::copy(placement.topLeft, placement.topLeft + kKindButtonCount, m_ptButtons);

        const BOOL wasScrolling = m_bScrolling;
        m_bScrolling = placement.scrolling;
        if (m_bScrolling) {
            SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, scrollWidth - 1,
                               static_cast<UINT>(std::max(cx, 0)), m_nScrollPos, 0};
            ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
        } else {
            m_nScrollPos = 0;
        }
        if (m_bScrolling != barShown)
            ::ShowScrollBar(m_hWnd, SB_HORZ, m_bScrolling);
        EnsureBackBuffer(cx, cy);
        if (m_bScrolling == wasScrolling && m_bScrolling == barShown)
            break;
    }
    Invalidate(FALSE);
}

void CChooseObjectView::EnsureBackBuffer(int cx, int cy)
{
    if (m_bmpBuffer && cx <= m_sizeBuffer.cx && cy <= m_sizeBuffer.cy)
        return;
    if (cx <= 0 || cy <= 0)
        return;
    CScopedWindowDC screen(m_hWnd);
    m_bmpBuffer.Reset(CreateCompatibleBitmap(screen, cx, cy));
    m_sizeBuffer = m_bmpBuffer ? SIZE{cx, cy} : SIZE{0, 0};
}

bool CChooseObjectView::OnSize(WPARAM wp, LPARAM, LRESULT& result)
{
    if (wp != SIZE_MINIMIZED)
        RecalcPositions();
    result = 0;
    return true;
}

bool CChooseObjectView::OnHScroll(WPARAM wp, LPARAM, LRESULT& result)
{
    result = 0;
    if (!m_bScrolling)
        return true;
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    ::GetScrollInfo(m_hWnd, SB_HORZ, &info);
    int pos = info.nPos;
    switch (LOWORD(wp)) {
    case SB_LEFT:
        pos = info.nMin;
        break;
    case SB_RIGHT:
        pos = info.nMax;
        break;
    case SB_LINELEFT:
        pos -= ScaleByDpi(kScrollLine);
        break;
    case SB_LINERIGHT:
        pos += ScaleByDpi(kScrollLine);
        break;
    case SB_PAGELEFT:
        pos -= static_cast<int>(info.nPage);
        break;
    case SB_PAGERIGHT:
        pos += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        pos = info.nTrackPos;
        break;
    default:
        return true;
    }
    const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    m_nScrollPos = std::clamp(pos, 0, last);
    ::SetScrollPos(m_hWnd, SB_HORZ, m_nScrollPos, TRUE);
    RecalcPositions();
    return true;
}

bool CChooseObjectView::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    // A view shown before its initial update still gets its buttons.
    DoInitialUpdate();
    CScopedPaintDC dc(m_hWnd);
    RECT client;
    GetClientRect(&client);
    EnsureBackBuffer(client.right, client.bottom);
    if (m_bmpBuffer) {
        CBitmapDC buffer(dc, m_bmpBuffer);
        PaintInto(buffer, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    } else {
        PaintInto(dc, client);
    }
    result = 0;
    return true;
}

void CChooseObjectView::PaintInto(HDC dc, const RECT& client)
{
    if (m_bmpBackground) {
        StretchSkinPicture(dc, m_bmpBackground, client);
    } else {
        CScopedBrush brush(CreateSolidBrush(kNoBackground));
        FillRect(dc, &client, brush);
    }
    CScopedSelect font(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    for (int i = 0; i < m_nVisible; ++i) {
        const int entry = m_nVisibleIndex[i];
        QlrButton& button = m_btnKinds[entry];
        if (!button.m_hWnd)
            continue;
        const POINT at = m_ptButtons[i];
        button.SnapshotBackground(at.x, at.y, dc);
        button.Invalidate(FALSE);
        if (!m_txtKinds[entry].m_hWnd)
            continue;
        const std::wstring text = m_txtKinds[entry].GetWindowText();
        RECT size = {0, 0, ScaleByDpi(kButtonWidth), 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &size, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        const int x = at.x + ScaleByDpi(kTextOffsetX) - size.right / 2;
        const int y = at.y + ScaleByDpi(kTextOffsetY);
        RECT rc = {x, y, x + size.right, y + size.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CENTER | DT_WORDBREAK | DT_NOCLIP);
    }
}
