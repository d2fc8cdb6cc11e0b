/*
 * Runs the layout step: it places the label face, toolbar and side panel, and moves designs,
 * backgrounds, paper, texts and styles between the document and its layout. BuildControls attaches
 * the controls once, OnEnterStep loads the document's choices, and OnLeaveStep writes them back.
 * In between, handlers change the content manager or m_pLayout, mark the document as changed and
 * call RedrawLabel. m_pLayout points into the document, and m_nBackgroundIndex is -1 for no
 * background or an index into m_backgroundNames. Slot 0 of that list also takes a picture the user
 * browsed for.
 */
#include "views/LayoutView.h"

#include "base/FilePaths.h"
#include "base/SystemHelpers.h"
#include "base/ValueWords.h"
#include "engine/LabelLayout.h"
#include "framework/WinApp.h"
#include "project/ContentManager.h"
#include "project/QuilloryDoc.h"
#include "project/ScenaraServerInfo.h"
#include "shell/QuilloryApp.h"
#include "shell/QuilloryMainFrm.h"
#include "shell/Resource.h"
#include "views/LayoutViewIds.h"

#include <shellapi.h>

#include <algorithm>

// Several commands appear twice below, once under an ID_LAYOUT_ id and once under an IDC_LAYOUT_
// id, and both lead to one handler. A change to such a handler therefore affects both ways of
// starting the command.
IMPLEMENT_DYNCREATE(CLayoutView, CBaseStepView)

BEGIN_MESSAGE_MAP(CLayoutView, CBaseStepView)
    ON_MESSAGE(WM_PAINT, &CLayoutView::OnPaint)
    ON_MESSAGE(WM_SIZE, &CLayoutView::OnSizeMsg)
    ON_MESSAGE(WM_TIMER, &CLayoutView::OnTimer)
    ON_MESSAGE(WM_DESTROY, &CLayoutView::OnDestroy)
    ON_MESSAGE(WM_CTLCOLORLISTBOX, &CLayoutView::OnCtlColor)
    ON_MESSAGE(WM_CTLCOLOREDIT, &CLayoutView::OnCtlColor)
    ON_MESSAGE(WM_LBUTTONDOWN, &CLayoutView::OnLButtonDown)
    ON_MESSAGE(WM_MOUSEMOVE, &CLayoutView::OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, &CLayoutView::OnLButtonUp)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &CLayoutView::OnLButtonDblClk)
    ON_MESSAGE(WM_RBUTTONDOWN, &CLayoutView::OnRButtonDown)
    ON_MESSAGE(WM_RBUTTONUP, &CLayoutView::OnRButtonUp)
    ON_MESSAGE(WM_CAPTURECHANGED, &CLayoutView::OnCaptureChanged)
    ON_MESSAGE(WM_STEP_UPDATE, &CLayoutView::OnStepUpdateMsg)
    ON_CONTROL(CBN_SELCHANGE, IDC_LAYOUT_PAPER, &CLayoutView::OnPaperChange)
    ON_COMMAND(IDC_LAYOUT_BG_GALLERY, &CLayoutView::OnBackgroundGallery)
    ON_COMMAND(IDC_LAYOUT_FILL_MODE, &CLayoutView::OnFillMode)
    ON_COMMAND(IDC_LAYOUT_BG_PREV, &CLayoutView::OnPrevBackground)
    ON_COMMAND(IDC_LAYOUT_BG_NEXT, &CLayoutView::OnNextBackground)
    ON_COMMAND(IDC_LAYOUT_DESIGN_GALLERY, &CLayoutView::OnDesignGallery)
    ON_COMMAND(IDC_LAYOUT_DESIGN_PREV, &CLayoutView::OnPrevDesign)
    ON_COMMAND(IDC_LAYOUT_DESIGN_NEXT, &CLayoutView::OnNextDesign)
    ON_COMMAND(ID_LAYOUT_INSERT_PICTURE, &CLayoutView::InsertPicture)
    ON_COMMAND(IDC_LAYOUT_INSERT_PICTURE, &CLayoutView::InsertPicture)
    ON_COMMAND(ID_LAYOUT_INSERT_TEXT, &CLayoutView::InsertText)
    ON_COMMAND(IDC_LAYOUT_INSERT_TEXT, &CLayoutView::InsertText)
    ON_COMMAND(ID_LAYOUT_INSERT_CURVED, &CLayoutView::InsertCurvedText)
    ON_COMMAND(IDC_LAYOUT_INSERT_CURVED, &CLayoutView::InsertCurvedText)
    ON_COMMAND(ID_LAYOUT_DELETE, &CLayoutView::DeleteItem)
    ON_COMMAND(IDC_LAYOUT_DELETE, &CLayoutView::DeleteItem)
    ON_COMMAND(ID_LAYOUT_TO_FRONT, &CLayoutView::BringToFront)
    ON_COMMAND(ID_LAYOUT_FORWARD, &CLayoutView::BringForward)
    ON_COMMAND(IDC_LAYOUT_MOVE_UP, &CLayoutView::BringForward)
    ON_COMMAND(ID_LAYOUT_BACKWARD, &CLayoutView::SendBackward)
    ON_COMMAND(IDC_LAYOUT_MOVE_DOWN, &CLayoutView::SendBackward)
    ON_COMMAND(ID_LAYOUT_TO_BACK, &CLayoutView::SendToBack)
    ON_COMMAND(ID_LAYOUT_EDIT_TEXT, &CLayoutView::EditItemText)
    ON_COMMAND(ID_LAYOUT_FONT, &CLayoutView::OnFont)
    ON_COMMAND(IDC_LAYOUT_EDIT_TEXT, &CLayoutView::EditItemText)
END_MESSAGE_MAP()

namespace {

// COLORREF values are written as 0xBBGGRR, so 0x88726D means red 6D, green 72 and blue 88.
const COLORREF kCaptionBorder = 0x88726D;
const COLORREF kCaptionFace = 0x28211E;
// Used for the brush and for the text background in OnCtlColor. The two must agree, or the text
// would stand in boxes of another shade.
const COLORREF kPaperBrush = 0x6B6B6B;

// Answers FALSE when there is no application object yet, so the constructor then keeps its
// unscaled defaults.
BOOL InDisplayModeTwo()
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app && app->m_nDisplayMode == 2;
}

// Drops everything up to and including the first line break: "Step\nLayout" gives "Layout". Text
// without a line break comes back whole, and text that ends at its first break gives an empty
// string.
std::wstring AfterFirstLine(const std::wstring& text)
{
    const size_t cut = text.find(L'\n');
    return cut == std::wstring::npos ? text : text.substr(cut + 1);
}

// Takes its argument by value, so the caller's string keeps its case. The result is meant for
// comparing folders, not for opening files.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = towlower(c);
    return text;
}

// Keeps the trailing separator: "C:\Art\a.png" gives "C:\Art\". The comparison in
// ApplyStoredBackground depends on this, because the shipped folder it is compared with ends in a
// backslash too. A bare file name gives an empty string.
std::wstring FolderOf(const std::wstring& path)
{
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// The target must hold kDocTextChars characters, since the whole array is cleared first. Longer
// text is cut to kDocTextChars - 1 characters, so the last one stays zero and ends the string.
void CopyText(wchar_t* target, const std::wstring& text)
{
    wmemset(target, 0, kDocTextChars);
    wcsncpy(target, text.c_str(), kDocTextChars - 1);
}

} // namespace

// Display mode two enlarges the preview size and the first seven panel measures by the screen's
// DPI. The eighth entry is not a distance but the screen height at which RecalcLayout changes to
// its roomier set of offsets, so it gets a fixed value instead of being scaled.
CLayoutView::CLayoutView() : CBaseStepView(IDD_LAYOUT_VIEW)
{
    if (InDisplayModeTwo()) {
        m_nThumbWidth = ScaleByDpi(110);
        m_nThumbHeight = ScaleByDpi(110);
        for (int i = 0; i < 7; ++i)
            m_panel[i] = ScaleByDpi(m_panel[i]);
        m_panel[7] = 1000;
    }
}

CLayoutView::~CLayoutView() = default;

// Gives null when no document is attached or it has another type, which is why the handlers test
// the result before using it.
CQuilloryDoc* CLayoutView::GetQuilloryDoc() const
{
    return dynamic_cast<CQuilloryDoc*>(GetDocument());
}

// Gives null for a kind outside the table or one whose list has not been made. The view keeps
// ownership of the list, so callers must not destroy it.
HIMAGELIST CLayoutView::GetBackgroundImageList(int kind) const
{
    return kind >= 0 && kind < kLayoutKindCount ? m_backgroundImages[kind].Get() : nullptr;
}

// Disc kinds differ from the others in more than shape. Their background gallery has the online
// page at 0 and "no background" at 1, while other kinds have "no background" at 0. They also show
// the online link in the side panel.
BOOL CLayoutView::IsDiscKind() const
{
    return IsDiscShapedKind(m_nKind);
}

BOOL CLayoutView::OnInitDialog()
{
    // The main frame gives only its active view an initial update; the controls must exist
    // before the first entry all the same.
    BuildControls();
    return TRUE;
}

// Does nothing if OnInitDialog has already built the controls, as BuildControls works once per
// view.
void CLayoutView::OnInitialUpdate()
{
    BuildControls();
}

// Attaches the button to its dialog control unless that is already done, so a second call just
// restyles it. If the template has no such control, nothing is set. A null image or a tip id of 0
// leaves that property alone.
void CLayoutView::SetUpPanelButton(QlrButton& button, UINT id, const wchar_t* image, UINT tipId, COLORREF key)
{
    if (!button.m_hWnd && !button.SubclassDlgItem(id, this))
        return;
    if (image)
        button.SetImage(SkinPicturePath(image).c_str());
    if (tipId)
        button.SetProperty(L"ToolTip", LoadStringFromResource(tipId).c_str());
    button.SetColor(L"Background", key);
}

void CLayoutView::SetUpCaption(CStyledStatic& caption, UINT id, const std::wstring& text)
{
    if (!caption.m_hWnd && !caption.SubclassDlgItem(id, this))
        return;
    caption.SetBackgroundColor(kCaptionFace).SetTextColor(RGB(255, 255, 255)).SetBorder(TRUE);
    caption.Set3DColor(kCaptionBorder);
    caption.SetFontBold(TRUE);
    caption.SetText(text.c_str());
}

// Reached from OnInitDialog, OnInitialUpdate and OnEnterStep. The first call that finds a window
// does the work and clears m_bFirstUpdate; a call before the window exists leaves the flag set so
// that a later one can still build.
void CLayoutView::BuildControls()
{
    if (!m_bFirstUpdate || !m_hWnd)
        return;
    m_bFirstUpdate = FALSE;
    SetUpCaption(m_wndTitle, IDC_LAYOUT_TITLE, AfterFirstLine(LoadStringFromResource(IDS_STEP_LAYOUT)));
    SetUpCaption(m_wndDesignCaption, IDC_LAYOUT_DESIGN_CAPTION, LoadStringFromResource(IDS_DESIGN_CAPTION));
    SetUpCaption(m_wndBackgroundCaption, IDC_LAYOUT_BG_CAPTION, LoadStringFromResource(IDS_BACKGROUND_CAPTION));
    // STM_SETIMAGE with a bitmap needs a static of the bitmap type. Just the type bits are
    // replaced, so the control keeps its visibility, border and other style bits.
    for (UINT id : {IDC_LAYOUT_DESIGN_PREVIEW, IDC_LAYOUT_BG_PREVIEW})
        if (HWND preview = GetDlgItem(static_cast<int>(id)))
            ::SetWindowLongPtrW(preview, GWL_STYLE, (::GetWindowLongPtrW(preview, GWL_STYLE) & ~SS_TYPEMASK) | SS_BITMAP);
    const std::wstring galleryText = LoadStringFromResource(IDS_GALLERY_BUTTON) + L"...";
    if (m_wndLink.SubclassDlgItem(IDC_LAYOUT_LINK, this)) {
        const CQuilloryApp* app = GetQuilloryApp();
        // The ratio divides the font size below, so a missing application object or a ratio of
        // zero falls back to 1.0. With a ratio of 1.25 and ScaleByDpi(90) giving 90, the size
        // becomes 72.
        const double ratio = app && app->m_dDisplayRatio > 0 ? app->m_dDisplayRatio : 1.0;
        m_wndLink.ModifyStyle(SS_CENTER, SS_RIGHT);
        m_wndLink.SetText(LoadStringFromResource(IDS_ONLINE_BACKGROUNDS).c_str());
        m_wndLink.SetFontSize(static_cast<int>(ScaleByDpi(90) / ratio));
        m_wndLink.SetTextColor(0xD7B395).SetTransparent(TRUE).SetFontUnderline(TRUE);
        m_wndLink.SetLink(TRUE, FALSE).SetLinkCursor(LoadCursor(nullptr, IDC_HAND));
    }
    if (m_wndHidden.SubclassDlgItem(IDC_LAYOUT_HIDDEN, this))
        m_wndHidden.ShowWindow(SW_HIDE);

    CQuilloryDoc* doc = GetQuilloryDoc();
    if (HWND combo = GetDlgItem(IDC_LAYOUT_PAPER)) {
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        // The list stays empty while the content manager is not initialised; OnEnterStep fills it
        // again in any case.
        if (doc && doc->m_ContentManager.IsInitialised())
            doc->m_ContentManager.FillPaperCombo(combo);
        if (m_font)
            ::SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    }
    // Kept in a member because OnCtlColor hands the handle to Windows, which goes on painting with
    // it after the handler has returned.
    m_brPaper.Reset(CreateSolidBrush(kPaperBrush));

    SetUpPanelButton(m_btnDesignPrev, IDC_LAYOUT_DESIGN_PREV, L"Skin\\Btn_ArrowLeft.png", IDS_TIP_DESIGN_PREV, 0x1F1F1F);
    SetUpPanelButton(m_btnDesignNext, IDC_LAYOUT_DESIGN_NEXT, L"Skin\\Btn_ArrowRight.png", IDS_TIP_DESIGN_NEXT, 0x1F1F1F);
    SetUpPanelButton(m_btnDesignGallery, IDC_LAYOUT_DESIGN_GALLERY, L"Skin\\Btn_Blank.png", IDS_TIP_DESIGN_GALLERY, 0x323232);
    SetUpPanelButton(m_btnBackgroundPrev, IDC_LAYOUT_BG_PREV, L"Skin\\Btn_ArrowLeft.png", IDS_TIP_BG_PREV, 0x494949);
    SetUpPanelButton(m_btnBackgroundNext, IDC_LAYOUT_BG_NEXT, L"Skin\\Btn_ArrowRight.png", IDS_TIP_BG_NEXT, 0x494949);
    SetUpPanelButton(m_btnBackgroundGallery, IDC_LAYOUT_BG_GALLERY, L"Skin\\Btn_Blank.png", IDS_TIP_BG_GALLERY, 0x6B6B6B);
    SetUpPanelButton(m_btnFillMode, IDC_LAYOUT_FILL_MODE, L"Skin\\Btn_Stretch_Opt.png", IDS_TIP_FILL_MODE, 0x6A6A6A);
    m_btnDesignGallery.SetWindowText(galleryText.c_str());
    m_btnBackgroundGallery.SetWindowText(galleryText.c_str());
    // Entry i belongs to m_btnTools[i], so Delete is button 0. The order on screen comes from
    // toolOrder in RecalcLayout, and rearranging one table does not rearrange the other.
    static const struct {
        UINT id;
        const wchar_t* image;
        UINT tip;
    } tools[7] = {
        {IDC_LAYOUT_DELETE, L"Skin\\Btn_Delete.png", IDS_TIP_DELETE},
        {IDC_LAYOUT_INSERT_PICTURE, L"Skin\\Btn_Insert_Image.png", IDS_TIP_INSERT_PICTURE},
        {IDC_LAYOUT_INSERT_TEXT, L"Skin\\Btn_Insert_Text.png", IDS_TIP_INSERT_TEXT},
        {IDC_LAYOUT_INSERT_CURVED, L"Skin\\Btn_Insert_Text_Circle.png", IDS_TIP_INSERT_CURVED},
        {IDC_LAYOUT_MOVE_DOWN, L"Skin\\Btn_Move_Down.png", IDS_TIP_MOVE_DOWN},
        {IDC_LAYOUT_MOVE_UP, L"Skin\\Btn_Move_Up.png", IDS_TIP_MOVE_UP},
        {IDC_LAYOUT_EDIT_TEXT, L"Skin\\Btn_Text_Edit.png", IDS_TIP_EDIT_TEXT},
    };
    for (int i = 0; i < 7; ++i)
        SetUpPanelButton(m_btnTools[i], tools[i].id, tools[i].image, tools[i].tip, 0x1F1F1F);

    // Borrowed from the document, not owned. It stays null if there is no document yet, in which
    // case OnEnterStep sets it.
    m_pLayout = doc ? &doc->m_Layout : nullptr;
    // A starting rectangle so that the canvas has a size before the first RecalcLayout.
    m_rcCanvas = {10, 10, 390, 390};
    m_itemRegions.clear();
    m_selectedRegions.clear();

    {
        // The bitmaps are made from the window's DC to get the screen's colour format; a new
        // memory DC would yield monochrome ones. The inner block releases the DC as soon as both
        // exist.
        CScopedWindowDC viewDc(m_hWnd);
        m_bmpDesignPreview.Reset(CreateCompatibleBitmap(viewDc, m_nThumbWidth, m_nThumbHeight));
        m_bmpBackgroundPreview.Reset(CreateCompatibleBitmap(viewDc, m_nThumbWidth, m_nThumbHeight));
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_LAYOUT_DESIGN_PREVIEW, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(m_bmpDesignPreview.Get()));
    ::SendDlgItemMessageW(m_hWnd, IDC_LAYOUT_BG_PREVIEW, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(m_bmpBackgroundPreview.Get()));
    CreateTip();
    UpdateToolbarStates();
}

// Relies on the four mode strings having consecutive ids in the order of the mode numbers: mode 2
// loads 31222 + 2 = 31224, the crop text. Any other mode leaves the caption without a bracketed
// part.
void CLayoutView::SetFillModeCaption(int mode)
{
    std::wstring text = L"  " + LoadStringFromResource(IDS_BACKGROUND_CAPTION);
    if (mode >= 0 && mode <= 3)
        text += L"(" + LoadStringFromResource(IDS_FILL_STRETCH + static_cast<UINT>(mode)) + L")";
    if (m_wndBackgroundCaption.m_hWnd)
        m_wndBackgroundCaption.SetText(text.c_str());
}

// Computes every position from the client size, then brings the tracker, the drawings and the
// selection into line with the new canvas. The three flags choose what RedrawLabel draws again:
// the label face, the design preview and the background preview.
void CLayoutView::RecalcLayout(int cx, int cy, BOOL drawFace, BOOL drawDesignPreview, BOOL drawBackgroundPreview)
{
    // P is the width of the side panel on the right, and W is what remains for the canvas.
    const int P = m_panel[0];
    const int W = cx - P;
    const CQuilloryDoc* doc = GetQuilloryDoc();
    const BOOL burnKind = doc && doc->IsDiscBurnKind();
    const int top = ScaleByDpi(30);
    // Kinds burned straight onto the disc need no paper list, so they keep a margin of 5 below the
    // canvas instead of 55.
    const int bottom = ScaleByDpi(burnKind ? 5 : 55);
    const int H = cy - top - bottom;
    const int band = ScaleByDpi(24);

    // The label face: square, or as wide as the inlay page allows.
    int side = std::min(W, H - band);
    // A very small window would make the side negative, so it is held between 0 and 1000.
    side = std::max(0, std::min(side, 1000));
    int height = side;
    if (m_pLayout && m_pLayout->GetPageWidth() > m_pLayout->GetPageHeight() && m_pLayout->GetPageWidth() > 0)
        height = side * m_pLayout->GetPageHeight() / m_pLayout->GetPageWidth();
    // Centres the square in the space left. With no DPI scaling, W = 600, cy = 600 and a paper
    // list, H is 515 and the side is min(600, 491) = 491. That gives left = 54, top = 54 and, for
    // a square page, bottom = 545, exactly where the paper band begins.
    m_rcCanvas.left = (W - side) / 2;
    m_rcCanvas.top = (H - band - side) / 2 + band + top;
    m_rcCanvas.right = m_rcCanvas.left + side;
    m_rcCanvas.bottom = m_rcCanvas.top + height;
    // A mini disc gives up a sixth of the side at each edge: 491 shrinks by 81 on both sides to
    // 329. An inlay is lower than the square it was placed in, so it moves down by half the
    // difference to sit in the middle.
    if (m_nKind == kMiniDiscLabel)
        InflateRect(&m_rcCanvas, -side / 6, -side / 6);
    else if (m_nKind == kInlay)
        OffsetRect(&m_rcCanvas, 0, (side - height) / 2);

    // Skips a control that the dialog does not have, so the positions below need no checks of
    // their own.
    auto place = [&](UINT id, int x, int y, int w, int h) {
        if (HWND control = GetDlgItem(static_cast<int>(id)))
            ::MoveWindow(control, x, y, w, h, TRUE);
    };
    place(IDC_LAYOUT_TITLE, 0, 0, cx - 1, band);
    static const UINT toolOrder[7] = {IDC_LAYOUT_INSERT_TEXT, IDC_LAYOUT_INSERT_CURVED, IDC_LAYOUT_INSERT_PICTURE,
                                      IDC_LAYOUT_MOVE_UP, IDC_LAYOUT_MOVE_DOWN, IDC_LAYOUT_EDIT_TEXT,
                                      IDC_LAYOUT_DELETE};
    int x = ScaleByDpi(20);
    for (int i = 0; i < 7; ++i) {
        place(toolOrder[i], x, ScaleByDpi(26), ScaleByDpi(34), ScaleByDpi(25));
        // The step after the third button is 10 wider, which sets the three insert buttons apart
        // from those that act on an item.
        x += ScaleByDpi(i == 2 ? 46 : 36);
    }

    const int left = W + 1;
    // The side panel is split at half: the design controls sit above it and the background
    // controls below.
    const int half = (cy - band) / 2;
    place(IDC_LAYOUT_DESIGN_CAPTION, left, ScaleByDpi(25), P - 2, band);
    place(IDC_LAYOUT_BG_CAPTION, left, half + band, P - 2, band);
    const BOOL linkShown = IsDiscKind();
    // The online link stands under the gallery button, so on disc kinds the bottom row moves up by
    // 15 to make room.
    const int L = linkShown ? ScaleByDpi(15) : 0;
    int designPreviewY, designArrowsY, designGalleryY, bgPreviewY, bgArrowsY, bgGalleryY;
    // Two sets of offsets are kept in m_panel: entries 4 to 6 for screens at least m_panel[7]
    // high, entries 1 to 3 for lower ones. The test uses the screen and not the window, so
    // resizing the view does not switch sets.
    if (GetUsableScreenHeight() >= m_panel[7]) {
        designPreviewY = m_panel[6];
        designArrowsY = m_panel[5];
        designGalleryY = half - ScaleByDpi(8);
        bgPreviewY = half + m_panel[6];
        bgArrowsY = half + m_panel[5];
        bgGalleryY = cy - m_panel[4] - L;
    } else {
        designPreviewY = m_panel[3];
        designArrowsY = m_panel[2];
        designGalleryY = half;
        bgPreviewY = half + m_panel[3];
        bgArrowsY = half + m_panel[2];
        bgGalleryY = cy - m_panel[1] - L;
    }
    // The middle of the side panel; the previews, arrows and gallery buttons are placed around it.
    const int C = cx - P / 2;
    const int tw = m_nThumbWidth;
    // On a low view the gallery row would cover the preview's last rows: the preview gives way.
    bgPreviewY = std::min(bgPreviewY, bgGalleryY - m_nThumbHeight);
    place(IDC_LAYOUT_DESIGN_PREVIEW, C - tw / 2, designPreviewY, tw, m_nThumbHeight);
    place(IDC_LAYOUT_BG_PREVIEW, C - tw / 2, bgPreviewY, tw, m_nThumbHeight);
    const int arrowW = ScaleByDpi(33), arrowH = ScaleByDpi(24);
    place(IDC_LAYOUT_DESIGN_PREV, C - ScaleByDpi(93), designArrowsY, arrowW, arrowH);
    place(IDC_LAYOUT_DESIGN_NEXT, C + ScaleByDpi(60), designArrowsY, arrowW, arrowH);
    place(IDC_LAYOUT_BG_PREV, C - ScaleByDpi(93), bgArrowsY, arrowW, arrowH);
    place(IDC_LAYOUT_BG_NEXT, C + ScaleByDpi(60), bgArrowsY, arrowW, arrowH);
    place(IDC_LAYOUT_DESIGN_GALLERY, C - ScaleByDpi(56), designGalleryY, ScaleByDpi(112), ScaleByDpi(21));
    place(IDC_LAYOUT_BG_GALLERY, C - ScaleByDpi(56), bgGalleryY, ScaleByDpi(112), ScaleByDpi(21));
    place(IDC_LAYOUT_FILL_MODE, cx - ScaleByDpi(44), bgGalleryY, ScaleByDpi(34), ScaleByDpi(20));
    place(IDC_LAYOUT_LINK, cx - P / 4 - ScaleByDpi(33), bgGalleryY + ScaleByDpi(21) + ScaleByDpi(5),
          ScaleByDpi(23) + P / 4, ScaleByDpi(21));
    if (m_wndLink.m_hWnd) {
        m_wndLink.ShowWindow(linkShown ? SW_SHOWNA : SW_HIDE);
        std::wstring url;
        CScenaraServerInfo::GetInstance().GetDiscBackgroundUrl(url);
        m_wndLink.SetLinkTarget(url.c_str());
    }

    // The caption and the paper list share the bottom band under the canvas (55 high); one
    // caption height lower, as first laid out, the list would end under the bottom bar.
    m_rcPaperCaption = {ScaleByDpi(20), H + top + ScaleByDpi(1), left - ScaleByDpi(20), H + top + ScaleByDpi(25)};
    place(IDC_LAYOUT_PAPER, ScaleByDpi(20), H + top + ScaleByDpi(25), left - ScaleByDpi(40), ScaleByDpi(100));

    // Comes after m_rcCanvas has its final value, so that the tracker's limits belong to the new
    // canvas. The drag remainders are cleared because they were gathered at the old scale.
    m_tracker.SetBounds(CanvasWidth(), CanvasHeight(), -1.0);
    m_tracker.SetFrameColour(0xC80000);
    m_tracker.SetHandleColour(0xC80000);
    m_dAccumX = m_dAccumY = 0.0;
    ConfigureTracker();
    RedrawLabel(drawFace, drawDesignPreview, drawBackgroundPreview);
    UpdateSelectionGeometry();
    for (QlrButton* button : {&m_btnDesignPrev, &m_btnDesignNext, &m_btnBackgroundPrev, &m_btnBackgroundNext,
                              &m_btnFillMode})
        if (button->m_hWnd)
            button->Invalidate();
}

// Skips minimising, empty sizes and a size already laid out, so repeated messages cost nothing.
// The previews are left alone because their bitmaps have a fixed size. Returning false leaves the
// message open to further handling.
bool CLayoutView::OnSizeMsg(WPARAM wp, LPARAM lp, LRESULT&)
{
    const int cx = LOWORD(lp);
    const int cy = HIWORD(lp);
    if ((wp == SIZE_RESTORED || wp == SIZE_MAXIMIZED) && cx && cy && (cx != m_client.cx || cy != m_client.cy)) {
        m_client = {cx, cy};
        RecalcLayout(cx, cy, TRUE, FALSE, FALSE);
    }
    return false;
}

// Brings the view in line with the document on each entry. A failure to load designs, papers or
// backgrounds ends the entry early with its error code, before the view is laid out. A failure to
// select the paper is returned too, but only after the entry has been completed.
int CLayoutView::OnEnterStep(int)
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc)
        return E_FAIL;
    BuildControls();
    if (!m_pLayout)
        m_pLayout = &doc->m_Layout;
    // On the first entry there is no earlier kind to compare with, so the flag keeps its initial
    // value. Later it tells whether the background list must be read again.
    if (m_bEntered)
        m_bKindChanged = m_nKind != doc->m_nLabelKind;
    m_bEntered = TRUE;
    m_nKind = doc->m_nLabelKind;
    CContentManager& content = doc->m_ContentManager;
    HWND combo = GetDlgItem(IDC_LAYOUT_PAPER);

    // Must precede the queries below: the design, paper and background calls are not told the kind
    // themselves.
    HRESULT hr = content.SetLabelType(m_nKind);
    if (FAILED(hr))
        return hr;
    hr = content.GetDesignNames(m_designNames);
    if (FAILED(hr))
        return hr;
    LoadDesignThumbnails();
    hr = content.FillPaperCombo(combo);
    if (FAILED(hr))
        return hr;

    BOOL forceThumbnails = FALSE;
    if (m_bKindChanged) {
        hr = content.GetBackgroundList(m_backgroundNames, &m_nShippedBackgrounds);
        if (FAILED(hr))
            return hr;
        // The last list of each kind is remembered. Thumbnails are forced to be rebuilt when the
        // new list differs, for example after a picture was added; an unchanged list does not ask
        // for that.
        if (m_nKind >= 0 && m_nKind < kLayoutKindCount && m_lastBackgrounds[m_nKind] != m_backgroundNames) {
            m_lastBackgrounds[m_nKind] = m_backgroundNames;
            forceThumbnails = TRUE;
        }
    }

    m_pLayout->SetLabelKind(m_nKind);
    m_pLayout->InitPageSize(m_nKind);
    m_pLayout->SetFillMode(doc->m_nFillMode);
    SetFillModeCaption(m_pLayout->GetFillMode());
    if (IsDiscKind() && !m_backgroundNames.empty())
        m_strOnlinePicture = m_backgroundNames[0];
    else
        m_strOnlinePicture.clear();

    ApplyStoredBackground();
    LoadBackgroundThumbnails(forceThumbnails);

    // No particular design is named here, so the index actually in force is read back afterwards.
    // ApplyLightScribePreset and OnLeaveStep both depend on that index.
    hr = content.SelectDesign(-1);
    if (FAILED(hr))
        return hr;
    m_nDesignIndex = content.GetSelectedDesign();

    SelectStoredPaper();
    hr = content.SelectPaper(static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)));

    // An empty track list is passed as null, not as a pointer to an empty vector.
    if (m_pLayout->IsTrackListDirty())
        m_pLayout->SetTrackData(doc->m_Tracks.empty() ? nullptr : &doc->m_Tracks);
    ApplyDocumentTexts();
    // Stored styles go onto the items of the design selected above, so this must stay after
    // SelectDesign. Until OnLeaveStep has stored something, the design keeps its own styles.
    if (doc->m_bStylesStored) {
        const struct {
            int kind;
            const TextStyleRecord* records;
        } stored[3] = {{kStyleTitle, doc->m_TitleStyles}, {kStyleArtist, doc->m_SubtitleStyles},
                       {kStyleDate, doc->m_DateStyles}};
        for (const auto& s : stored) {
            // Limited by both the items in the layout and the room in the record arrays. With two
            // title items, records 0 and 1 are used and the rest are ignored.
            const int count = std::min(m_pLayout->GetStyleKindCount(s.kind), kMaxStylesPerField);
            for (int i = 0; i < count; ++i)
                RestoreItemStyle(s.kind, i, &s.records[i]);
        }
    }
    if (m_nBackgroundIndex > 0 && m_nBackgroundIndex >= static_cast<int>(m_backgroundNames.size()))
        m_nBackgroundIndex = 1;
    m_pLayout->SetOutline(doc->m_bOutline);
    m_pLayout->SetTrackNumbering(!doc->m_bHideTrackList);
    ApplyLightScribePreset();

    if (doc->IsDiscBurnKind()) {
        m_strPaperCaption.clear();
        m_wndHidden.ShowWindow(SW_HIDE);
        ::ShowWindow(combo, SW_HIDE);
    } else {
        m_strPaperCaption = LoadStringFromResource(IDS_PAPER_CAPTION) + L":";
        ::ShowWindow(combo, SW_SHOWNA);
    }

    // Item numbers from an earlier visit may not fit the current layout, so the selection is
    // emptied here and in the layout before anything is drawn.
    m_nSelectedId = -2;
    m_nSelectedPart = -1;
    m_nSelectionKind = -1;
    m_pLayout->SetSelectedItem(-1);
    RECT client;
    GetClientRect(&client);
    // Remembering the size lets OnSizeMsg skip a following message with the same measures, which
    // would lay everything out a second time.
    m_client = {client.right, client.bottom};
    RecalcLayout(client.right, client.bottom, TRUE, TRUE, TRUE);
    UpdateSelectionGeometry();
    UpdateToolbarStates();
    ShowEntryTip();
    return hr;
}

// Sorts the stored path into three cases. An empty one clears the background, a shipped or
// downloaded picture is looked up in the list, and any other picture goes into slot 0 as the
// user's own. Needs a document and m_pLayout, which OnEnterStep checks beforehand.
void CLayoutView::ApplyStoredBackground()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    CContentManager& content = doc->m_ContentManager;
    std::wstring path = doc->m_szBackgroundName;
    if (path.empty()) {
        m_nBackgroundIndex = -1;
        m_pLayout->ClearBackground();
        return;
    }
    // A device or anything but a plain file is as good as missing: it is never opened.
    if (!IsPlainFilePath(path.c_str()) || !IsExistingFile(path.c_str())) {
        ShowPictureLoadFailure(path);
        m_nBackgroundIndex = -1;
        m_pLayout->ClearBackground();
        // Forgetting the name keeps the same error from appearing at each later entry, as an empty
        // name takes the quiet branch above.
        CopyText(doc->m_szBackgroundName, std::wstring());
        return;
    }
    const std::wstring folder = Lower(FolderOf(path));
    const std::wstring shipped = Lower(GetModuleFolder() + L"Backgrounds\\");
    std::wstring download;
    BOOL downloaded = FALSE;
    // The shipped folder has to match exactly, while the download folder is compared as a prefix,
    // so pictures in its subfolders count as downloaded as well. Both sides are in lower case
    // because Windows paths ignore case.
    if (IsDiscKind() && SUCCEEDED(content.GetDownloadFolder(download)) && !download.empty())
        downloaded = folder.compare(0, download.size(), Lower(download)) == 0;
    // Both branches below may write to slot 0, so it has to exist even when the list came back
    // empty.
    if (m_backgroundNames.empty())
        m_backgroundNames.push_back(std::wstring());
    if (folder == shipped || downloaded) {
        int applied = 0;
        content.RefreshBackground(&applied);
        // RefreshBackground may have put another name into the document, so the path is read again
        // before the search.
        path = doc->m_szBackgroundName;
        m_nBackgroundIndex = -1;
        // Starts at 1 because slot 0 is not an ordinary picture of the list. A picture that is
        // missing from the list but still on disk is then put into slot 0, so that it stays
        // selectable.
        for (size_t i = 1; i < m_backgroundNames.size(); ++i)
            if (m_backgroundNames[i] == path) {
                m_nBackgroundIndex = static_cast<int>(i);
                break;
            }
        if (m_nBackgroundIndex < 0 && IsExistingFile(path.c_str())) {
            m_backgroundNames[0] = path;
            m_nBackgroundIndex = 0;
        }
        content.ApplyBackground(path.c_str());
    } else {
        m_backgroundNames[0] = path;
        m_nBackgroundIndex = 0;
        ApplyBackgroundAt(0);
    }
}

// Tries three ways in turn: the paper's own name, the text shown in the combo, and finally the
// paper size. The first relies on combo rows and GetPapers having the same order, as OnLeaveStep
// does too.
void CLayoutView::SelectStoredPaper()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    HWND combo = GetDlgItem(IDC_LAYOUT_PAPER);
    const std::wstring paper = doc->m_szPaperName;
    // The document keeps the paper's own name; the combo shows plain papers by a friendlier one.
    LRESULT index = CB_ERR;
    const std::vector<std::wstring>& papers = doc->m_ContentManager.GetPapers();
    for (size_t i = 0; i < papers.size() && index == CB_ERR; ++i)
        if (!paper.empty() && papers[i] == paper)
            index = static_cast<LRESULT>(i);
    // The start value -1 makes the search cover the list from its first row.
    if (index == CB_ERR && !paper.empty())
        index = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(paper.c_str()));
    if (index == CB_ERR) {
        std::wstring first;
        const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, 0, 0);
        if (length > 0) {
            // One character more than the text for the terminating zero that CB_GETLBTEXT writes;
            // it is cut off again afterwards. An empty combo reports CB_ERR as length and leaves
            // the string empty.
            first.resize(static_cast<size_t>(length) + 1);
            ::SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(&first[0]));
            first.resize(static_cast<size_t>(length));
        }
        // Guesses from the first row which size comes first in the list. If that row is an A4
        // paper, a stored Letter paper selects row 1 and a stored A4 paper row 0. A name with
        // neither word selects row 0.
        const bool firstA4 = first.find(L"A4") != std::wstring::npos;
        index = 0;
        if (paper.find(L"A4") != std::wstring::npos)
            index = firstA4 ? 0 : (first.find(L"Letter") != std::wstring::npos ? 1 : 0);
        else if (paper.find(L"Letter") != std::wstring::npos)
            index = firstA4 ? 1 : 0;
    }
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// An empty title or artist is shown as a default text but stays empty in the document. An empty
// date is different: today's date is written into the document itself.
void CLayoutView::ApplyDocumentTexts()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc || !m_pLayout)
        return;
    // The default text is a temporary string that lives until the call ends. Taking its c_str()
    // into a variable first would leave a dangling pointer.
    m_pLayout->SetFieldText(doc->m_szTitle[0] ? doc->m_szTitle : LoadStringFromResource(IDS_DEFAULT_TITLE).c_str(), 1);
    m_pLayout->SetFieldText(doc->m_szAuthor[0] ? doc->m_szAuthor : LoadStringFromResource(IDS_DEFAULT_ARTIST).c_str(),
                            2);
    if (!doc->m_szDate[0])
        doc->SetDateToToday();
    m_pLayout->SetFieldText(doc->m_szDate, 3);
}

// Design 0 selects radii preset 1, design 1 selects preset 2 and any other design preset 0. It
// must run after m_nDesignIndex has been set; other label kinds are left untouched.
void CLayoutView::ApplyLightScribePreset()
{
    if (m_nKind == kLightScribeDisc && m_pLayout)
        m_pLayout->SetDiscRadiiPreset(m_nDesignIndex == 0 ? 1 : m_nDesignIndex == 1 ? 2 : 0);
}

// The counterpart of OnEnterStep: fill mode, styles, paper, design and background go back to the
// document. Without a document or layout nothing is stored, but the tip is hidden all the same.
int CLayoutView::OnLeaveStep(int)
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (doc && m_pLayout) {
        doc->m_nFillMode = m_pLayout->GetFillMode();
        struct {
            int kind;
            TextStyleRecord* records;
            int* count;
        } stored[3] = {{kStyleTitle, doc->m_TitleStyles, &doc->m_nTitleStyleCount},
                       {kStyleArtist, doc->m_SubtitleStyles, &doc->m_nSubtitleStyleCount},
                       {kStyleDate, doc->m_DateStyles, &doc->m_nDateStyleCount}};
        for (auto& s : stored) {
            const int count = std::min(m_pLayout->GetStyleKindCount(s.kind), kMaxStylesPerField);
            for (int i = 0; i < count; ++i)
                SaveItemStyle(s.kind, i, &s.records[i]);
            *s.count = count;
        }
        doc->m_bStylesStored = TRUE;
        HWND combo = GetDlgItem(IDC_LAYOUT_PAPER);
        const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        // With no row selected, the document keeps the paper name it already has.
        if (selected != CB_ERR) {
            // The combo shows plain papers by a friendlier name; the document keeps the paper's own.
            const std::vector<std::wstring>& papers = doc->m_ContentManager.GetPapers();
            if (static_cast<size_t>(selected) < papers.size()) {
                CopyText(doc->m_szPaperName, papers[static_cast<size_t>(selected)]);
            } else {
                const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0);
                // Room for the text and its terminator, and at least one character if the length
                // query fails. The string is then cut at the first zero.
                std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
                ::SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(&text[0]));
                text.resize(wcslen(text.c_str()));
                CopyText(doc->m_szPaperName, text);
            }
        }
        const bool designInRange = m_nDesignIndex >= 0 && m_nDesignIndex < static_cast<int>(m_designNames.size());
        // An index outside the list is stored as an empty name. For the background that is the
        // normal case of -1, which ApplyStoredBackground reads as no background.
        CopyText(doc->m_szDesignName, designInRange ? m_designNames[static_cast<size_t>(m_nDesignIndex)] : L"");
        const bool backgroundInRange =
            m_nBackgroundIndex >= 0 && m_nBackgroundIndex < static_cast<int>(m_backgroundNames.size());
        CopyText(doc->m_szBackgroundName,
                 backgroundInRange ? m_backgroundNames[static_cast<size_t>(m_nBackgroundIndex)] : L"");
    }
    HideTip();
    return 0;
}

// The record is written only after the layout has delivered all five parts, so an item that cannot
// be read leaves the earlier record as it was.
void CLayoutView::SaveItemStyle(int kind, int index, TextStyleRecord* record)
{
    if (!m_pLayout || !record)
        return;
    TitleStyleSet styles = {};
    if (m_pLayout->GetStyleByKind(kind, &styles.border, &styles.face, &styles.font, &styles.paragraph,
                                  &styles.shadow, index))
        record->styles = styles;
}

// Reads the current styles first, which also shows that the item exists. With secondBlockOnly set,
// the face comes from the record and border, font, paragraph and shadow keep their present values;
// otherwise all five are replaced.
void CLayoutView::RestoreItemStyle(int kind, int index, const TextStyleRecord* record, BOOL secondBlockOnly)
{
    if (!m_pLayout || !record)
        return;
    TitleStyleSet styles = {};
    if (!m_pLayout->GetStyleByKind(kind, &styles.border, &styles.face, &styles.font, &styles.paragraph,
                                   &styles.shadow, index))
        return;
    if (secondBlockOnly)
        styles.face = record->styles.face;
    else
        styles = record->styles;
    m_pLayout->SetStyleByKind(kind, &styles.border, &styles.face, &styles.font, &styles.paragraph, &styles.shadow,
                              index);
}

// Sets both the document's modified state and its separate m_bEdited flag, so handlers should call
// this instead of setting just one of them.
void CLayoutView::MarkDocumentChanged()
{
    if (CQuilloryDoc* doc = GetQuilloryDoc()) {
        doc->MarkModified();
        doc->m_bEdited = TRUE;
    }
}

void CLayoutView::ShowPictureLoadFailure(const std::wstring& path)
{
    // The loaded text gets a quoted placeholder at its end, which MessageBoxFormat fills with the
    // path.
    const std::wstring format = LoadStringFromResource(IDS_PICTURE_LOAD_FAILED) + L"\"%s\"";
    MessageBoxFormat(MB_ICONERROR, format.c_str(), {path});
}

// Designs

BOOL CLayoutView::AskBeforeDesignChange()
{
    if (m_pLayout && m_pLayout->IsModified())
        return MessageBoxFromId(MB_OKCANCEL | MB_ICONEXCLAMATION, IDS_LAYOUT_CHANGE_ASK) == IDOK;
    return TRUE;
}

// Expects an index already checked against m_designNames, and the user's consent already obtained.
// The radii preset follows the new index, so it comes after the assignment.
void CLayoutView::ApplyDesignAt(int index)
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc)
        return;
    m_nDesignIndex = index;
    doc->m_ContentManager.SetDesignApplied(FALSE);
    doc->m_ContentManager.SelectDesign(index);
    ApplyLightScribePreset();
    CompleteDesignChange();
}

// Puts the document's texts into the new design and drops the selection, whose item numbers
// belonged to the old one. Uses m_pLayout unchecked, so callers must have tested it.
void CLayoutView::CompleteDesignChange()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    ApplyDocumentTexts();
    if (doc)
        m_pLayout->SetTrackNumbering(!doc->m_bHideTrackList);
    MarkDocumentChanged();
    // Cleared after the texts are in place, so AskBeforeDesignChange stays quiet until the layout
    // is modified again.
    m_pLayout->SetModified(0);
    m_nSelectedId = -2;
    m_nSelectedPart = -1;
    m_nSelectionKind = -1;
    m_pLayout->SetSelectedItem(-1);
    UpdateSelectionGeometry();
    RedrawLabel(TRUE, TRUE, FALSE);
    Invalidate(FALSE);
    UpdateToolbarStates();
}

void CLayoutView::OnDesignGallery()
{
    if (!m_pLayout || m_designNames.empty() || !AskBeforeDesignChange())
        return;
    // The gallery works on a copy, so cancelling it leaves the current design index alone.
    int selection = m_nDesignIndex;
    if (!RunDesignGallery(selection))
        return;
    if (selection >= 0 && selection < static_cast<int>(m_designNames.size()))
        ApplyDesignAt(selection);
}

void CLayoutView::OnPrevDesign()
{
    if (!m_pLayout || m_designNames.empty() || !AskBeforeDesignChange())
        return;
    const int count = static_cast<int>(m_designNames.size());
    // Adding the count keeps the remainder from going negative: with five designs, index 0 leads
    // to (0 - 1 + 5) % 5 = 4.
    ApplyDesignAt((m_nDesignIndex - 1 + count) % count);
}

void CLayoutView::OnNextDesign()
{
    if (!m_pLayout || m_designNames.empty() || !AskBeforeDesignChange())
        return;
    const int count = static_cast<int>(m_designNames.size());
    // Wraps from the last design to the first: with five designs, (4 + 1) % 5 = 0.
    ApplyDesignAt((m_nDesignIndex + 1) % count);
}

// Backgrounds

BOOL CLayoutView::ApplyBackgroundAt(int index)
{
    // Stores the name in the document only once the picture has been applied. m_nBackgroundIndex
    // is not touched, so the caller has to set it, and to reset it on failure.
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc || index < 0 || index >= static_cast<int>(m_backgroundNames.size()))
        return FALSE;
    const std::wstring& path = m_backgroundNames[static_cast<size_t>(index)];
    if (FAILED(doc->m_ContentManager.ApplyBackground(path.c_str())))
        return FALSE;
    CopyText(doc->m_szBackgroundName, path);
    return TRUE;
}

// Reads the list again and rebuilds all its thumbnails. The remembered list of this kind is
// updated as well, so the next entry does not take it for a changed one. If the query fails, the
// thumbnails stay as they are.
void CLayoutView::RefreshBackgroundList()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc)
        return;
    const std::wstring own = m_backgroundNames.empty() ? std::wstring() : m_backgroundNames[0];
    if (FAILED(doc->m_ContentManager.GetBackgroundList(m_backgroundNames, &m_nShippedBackgrounds)))
        return;
    m_strOnlinePicture = m_backgroundNames.empty() ? std::wstring() : m_backgroundNames[0];
    if (m_nKind >= 0 && m_nKind < kLayoutKindCount)
        m_lastBackgrounds[m_nKind] = m_backgroundNames;
    LoadBackgroundThumbnails(TRUE);
}

void CLayoutView::OnBackgroundGallery()
{
    ChooseBackground();
}

// The gallery answers with a number: -1 asks for a file of the user's own, and the other values
// depend on the kind. For discs, 0 opens the online page and 1 removes the background; for other
// kinds, 0 removes it. Everything else is an index into m_backgroundNames.
void CLayoutView::ChooseBackground()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc || !m_pLayout)
        return;
    const int noBackground = IsDiscKind() ? 1 : 0;
    // Both no background (-1) and the user's own picture (0) open the gallery on the "no
    // background" entry.
    int selection = m_nBackgroundIndex <= 0 ? noBackground : m_nBackgroundIndex;
    if (!RunBackgroundGallery(selection))
        return;
    if (selection == -1) {
        std::wstring path;
        if (AskForPicture(path)) {
            // The picture is applied before the list and document are changed, so a file that
            // cannot be loaded leaves the previous choice recorded.
            if (SUCCEEDED(doc->m_ContentManager.ApplyBackground(path.c_str()))) {
                if (m_backgroundNames.empty())
                    m_backgroundNames.push_back(path);
                m_backgroundNames[0] = path;
                m_nBackgroundIndex = 0;
                CopyText(doc->m_szBackgroundName, path);
                MarkDocumentChanged();
            } else {
                ShowPictureLoadFailure(path);
            }
        }
    } else if (IsDiscKind() && selection == 0) {
        std::wstring url;
        CScenaraServerInfo::GetInstance().GetDiscBackgroundUrl(url);
        ShellExecuteW(GetMainHwnd(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else if (selection == noBackground) {
        m_nBackgroundIndex = -1;
        m_pLayout->ClearBackground();
        CopyText(doc->m_szBackgroundName, std::wstring());
        MarkDocumentChanged();
    } else {
        m_nBackgroundIndex = selection;
        if (!ApplyBackgroundAt(selection)) {
            // The selection may lie beyond the list, so the name for the message is looked up with
            // its own range check.
            const std::wstring path =
                selection < static_cast<int>(m_backgroundNames.size()) ? m_backgroundNames[static_cast<size_t>(selection)]
                                                                       : std::wstring();
            ShowPictureLoadFailure(path);
            m_nBackgroundIndex = -1;
            m_pLayout->ClearBackground();
            if (IsDiscKind())
                RefreshBackgroundList();
        }
        MarkDocumentChanged();
    }
    RedrawLabel(TRUE, FALSE, TRUE);
    Invalidate(FALSE);
}

// Walks a ring in which -1, no background, joins the two ends. With five entries, a disc kind goes
// forward from -1 to 2, 3, 4 and back to -1 when slot 1 is empty. Another kind with an empty slot
// 0 goes 1, 2, 3, 4 and then -1; if slot 0 holds a picture, it is visited too.
void CLayoutView::StepBackground(BOOL forward)
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc || !m_pLayout)
        return;
    const int count = static_cast<int>(m_backgroundNames.size());
    const int noBackground = IsDiscKind() ? 1 : 0;
    const int before = m_nBackgroundIndex;
    // An index outside the list counts as not empty, so an empty or short list is handled by the
    // range tests below instead.
    auto emptyEntry = [&](int i) { return i >= 0 && i < count && m_backgroundNames[static_cast<size_t>(i)].empty(); };
    int index = before;
    if (forward) {
        ++index;
        if (IsDiscKind()) {
            if ((index == 0 && emptyEntry(1)) || index == 1)
                index = 2;
        } else if (index == 0 && emptyEntry(0)) {
            index = 1;
        }
        if (index >= count)
            index = -1;
    } else {
        --index;
        // Stepping back onto the empty "no background" slot becomes -1 directly, so the user does
        // not see the same blank label twice. Going back from -1 gives -2, which wraps to the last
        // entry.
        if (index == noBackground && emptyEntry(noBackground))
            index = -1;
        else if (index < -1)
            index = count - 1;
    }
    m_nBackgroundIndex = index;
    if (index == -1) {
        m_pLayout->ClearBackground();
        CopyText(doc->m_szBackgroundName, std::wstring());
    } else if (!ApplyBackgroundAt(index)) {
        ShowPictureLoadFailure(m_backgroundNames[static_cast<size_t>(index)]);
        m_nBackgroundIndex = -1;
        m_pLayout->ClearBackground();
    }
    // A step that ends where it began, as with an empty list, does not mark the document as
    // changed.
    if (m_nBackgroundIndex != before)
        MarkDocumentChanged();
    RedrawLabel(TRUE, FALSE, TRUE);
    Invalidate(FALSE);
}

void CLayoutView::OnFillMode()
{
    if (!m_pLayout)
        return;
    int mode = m_pLayout->GetFillMode();
    // Cancelling returns before the caption, layout or document has been touched.
    if (!RunFillModeDialog(mode))
        return;
    SetFillModeCaption(mode);
    m_pLayout->SetFillMode(mode);
    MarkDocumentChanged();
    RedrawLabel(TRUE, FALSE, FALSE);
    Invalidate(FALSE);
}

void CLayoutView::OnPaperChange()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc)
        return;
    const int index = static_cast<int>(SendDlgItemMessageW(m_hWnd, IDC_LAYOUT_PAPER, CB_GETCURSEL, 0, 0));
    doc->m_ContentManager.SelectPaper(index);
    MarkDocumentChanged();
    UpdateSelectionGeometry();
    RedrawLabel(TRUE, FALSE, FALSE);
    Invalidate(FALSE);
}

bool CLayoutView::OnStepUpdateMsg(WPARAM wp, LPARAM lp, LRESULT& result)
{
    OnStepUpdate(wp, lp, result);
    return true;
}

// For most values of wp this is just a request to redraw the label. For kCopyDataBackgroundFolder,
// lp points to the name of a folder with a downloaded picture, which is added to the list while
// the disc layout is in use. The result is E_FAIL if there is no document and 0 otherwise.
void CLayoutView::OnStepUpdate(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = 0;
    if (wp != kCopyDataBackgroundFolder) {
        RedrawLabel(TRUE, FALSE, FALSE);
        Invalidate(FALSE);
        return;
    }
    if (!m_bEntered || !IsDiscKind() || !lp)
        return;
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc) {
        result = E_FAIL;
        return;
    }
    // The count before the call is how a folder that added nothing is recognised.
    const size_t before = m_backgroundNames.size();
    // The folder comes from another process; the gallery may later delete a picture's whole
    // folder, so only folders in the download folder are taken.
    doc->m_ContentManager.CollectDownloadedPictures(reinterpret_cast<const wchar_t*>(lp), m_backgroundNames);
    if (m_backgroundNames.size() == before)
        return;
    HIMAGELIST list = GetBackgroundImageList(m_nKind);
    if (!list)
        return;
    const int last = static_cast<int>(m_backgroundNames.size()) - 1;
    MakeThumbnail(list, last, m_backgroundNames.back(), nullptr, FALSE, nullptr);
    // Remembering the longer list keeps the next entry from rebuilding thumbnails that are already
    // up to date.
    if (m_nKind >= 0 && m_nKind < kLayoutKindCount)
        m_lastBackgrounds[m_nKind] = m_backgroundNames;
    const std::wstring title = LoadStringFromResource(IDS_BACKGROUND_GALLERY_TITLE);
    // The background gallery may be open at this moment, so it is looked up by its title and shown
    // the new picture at once.
    if (HWND gallery = FindWindowW(nullptr, title.c_str())) {
        // 1037 is IDC_GALLERY_LIST, the gallery's list control.
        if (HWND listControl = ::GetDlgItem(gallery, 1037)) {
            LVITEMW item = {};
            item.mask = LVIF_IMAGE;
            // The row count as position appends the item, and the last image in the list is the
            // thumbnail just made. With 12 rows, the new one gets position 12.
            item.iItem = static_cast<int>(::SendMessageW(listControl, LVM_GETITEMCOUNT, 0, 0));
            item.iImage = ImageList_GetImageCount(list) - 1;
            ::SendMessageW(listControl, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            ::InvalidateRect(listControl, nullptr, TRUE);
        }
    }
}

// Colours the paper combo and its child windows; other controls are left to the default handling.
// Windows does not free the returned brush, so it remains the view's.
bool CLayoutView::OnCtlColor(WPARAM wp, LPARAM lp, LRESULT& result)
{
    HWND control = reinterpret_cast<HWND>(lp);
    HWND combo = GetDlgItem(IDC_LAYOUT_PAPER);
    if (!m_brPaper || (control != combo && ::GetParent(control) != combo))
        return false;
    HDC dc = reinterpret_cast<HDC>(wp);
    ::SetBkColor(dc, kPaperBrush);
    ::SetTextColor(dc, RGB(255, 255, 255));
    result = reinterpret_cast<LRESULT>(m_brPaper.Get());
    return true;
}

// Takes just the tip's own timer and lets others pass on.
bool CLayoutView::OnTimer(WPARAM wp, LPARAM, LRESULT&)
{
    if (wp != kLayoutTipTimer)
        return false;
    HideTip();
    return true;
}

// Takes the tip down while the view's window still exists, then lets the destruction go on as
// usual.
bool CLayoutView::OnDestroy(WPARAM, LPARAM, LRESULT&)
{
    HideTip();
    return false;
}

// The command is posted, not sent, so the main window acts on it after this call has returned and
// not in the middle of it. The message still goes on to the base class.
LRESULT CLayoutView::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Back and Next of the bottom bar are the main window's to carry out.
    if (message == WM_COMMAND && (LOWORD(wp) == 1002 || LOWORD(wp) == 1006))
        if (HWND main = GetMainHwnd())
            ::PostMessageW(main, WM_COMMAND, wp, lp);
    return CBaseStepView::WindowProc(message, wp, lp);
}
