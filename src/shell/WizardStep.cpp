/*
 * Builds the wizard's steps and the splitters that hold them. Each step has a two-row splitter
 * with its view above and a bar of buttons below, and CMainSplitterWnd exchanges whole panes. The
 * bar posts its commands to the view, and the step passes entering and leaving on to it. The base
 * step gives neutral answers, forwards activation if a target is set, and reports to the owner
 * window by message.
 */
#include "shell/WizardStep.h"

#include "framework/DocTemplate.h"
#include "framework/WinApp.h"
#include "shell/BaseStepView.h"
#include "shell/QuilloryApp.h"
#include "shell/SkinPicture.h"
#include "uikit/Themes.h"

IMPLEMENT_DYNAMIC(CWizardStepBase, CCmdTarget)
IMPLEMENT_DYNAMIC(CWizardStep, CWizardStepBase)
IMPLEMENT_DYNAMIC(CWizardBottomBar, CDialog)
IMPLEMENT_DYNAMIC(CStepPaneSplitter, CSplitterWnd)
IMPLEMENT_DYNAMIC(CMainSplitterWnd, CSplitterWnd)

namespace {

const UINT kBottomBarTemplate = 111;
const COLORREF kBarColor = RGB(0x6F, 0x6F, 0x6F);
const int kBottomBarHeight = 60;
const int kLeftStripWidth = 2;
const int kBackPair[2] = {400, 5};
const int kOtherPair[2] = {484, 5};

} // namespace

// Rows belong in twos, Back first and the other button second. CWizardStep::Activate reads entries
// 0 and 1 from its pointer, so that must point at the first row of a pair: from row 6 it gets the
// tips 31209 and 31211.
const WizardButtonDef kWizardButtons[10] = {
    {ID_WIZARD_BACK, 0, 31209, 0, kBackPair, L""},   {ID_WIZARD_NEXT, 0, 31210, 0, kOtherPair, L""},
    {ID_WIZARD_BACK, 0, 31209, 0, kBackPair, L""},   {ID_WIZARD_NEXT, 0, 31210, 0, kOtherPair, L""},
    {ID_WIZARD_BACK, 0, 31209, 0, kBackPair, L""},   {ID_WIZARD_NEXT, 0, 31210, 0, kOtherPair, L""},
    {ID_WIZARD_BACK, 0, 31209, 0, kBackPair, L""},   {ID_WIZARD_PRINT, 0, 31211, 0, kOtherPair, L""},
    {0, 0, 0, 0, kBackPair, L""},                    {0, 0, 0, 0, kOtherPair, L""},
};

// ---- CWizardStepBase

BOOL CWizardStepBase::Create(CSplitterWnd*, CCreateContext*, UINT)
{
    return FALSE;
}

CWnd* CWizardStepBase::GetPane()
{
    return nullptr;
}

CBaseStepView* CWizardStepBase::GetView()
{
    return nullptr;
}

int CWizardStepBase::QueryReserved1()
{
    return 0;
}

BOOL CWizardStepBase::QueryReserved2(int)
{
    return TRUE;
}

// The check against itself prevents endless recursion when a step is its own forward target.
int CWizardStepBase::Activate(int stepId)
{
    if (m_pForward && m_pForward != this)
        return m_pForward->Activate(stepId);
    return 0;
}

int CWizardStepBase::Deactivate(int)
{
    return 0;
}

HRESULT CWizardStepBase::Reserved1(int)
{
    return E_NOTIMPL;
}

HRESULT CWizardStepBase::Reserved2(int)
{
    return E_NOTIMPL;
}

void CWizardStepBase::SetReserved(int) {}

// SendMessage waits for the owner to handle the notice and returns its answer; without an owner
// window the result is 0. The same holds for the two methods below.
LRESULT CWizardStepBase::NotifyOwner()
{
    return m_pOwner && m_pOwner->m_hWnd ? m_pOwner->SendMessage(WM_WIZARD_NOTIFY, 0xFF01, 0) : 0;
}

LRESULT CWizardStepBase::NotifyOwnerValue(int value)
{
    return m_pOwner && m_pOwner->m_hWnd ? m_pOwner->SendMessage(WM_WIZARD_NOTIFY, 0xFF02, value) : 0;
}

LRESULT CWizardStepBase::NotifyOwnerFlag(int value, BOOL flag)
{
    return m_pOwner && m_pOwner->m_hWnd ? m_pOwner->SendMessage(WM_WIZARD_NOTIFY, flag ? 0xFF03 : 0xFF04, value)
                                        : 0;
}

// ---- CWizardBottomBar

BEGIN_MESSAGE_MAP(CWizardBottomBar, CDialog)
    ON_MESSAGE(WM_ERASEBKGND, &CWizardBottomBar::OnEraseBkgnd)
    ON_MESSAGE(WM_SIZE, &CWizardBottomBar::OnSize)
END_MESSAGE_MAP()

CWizardBottomBar::CWizardBottomBar() : CDialog(kBottomBarTemplate) {}

void CWizardBottomBar::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, ID_WIZARD_BACK, m_btnBack);
    DDX_Control(dx, ID_WIZARD_NEXT, m_btnNext);
    DDX_Control(dx, ID_WIZARD_PRINT, m_btnPrint);
}

BOOL CWizardBottomBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    struct Button {
        QlrButton* button;
        const wchar_t* image;
        UINT tip;
    } buttons[] = {
        {&m_btnBack, L"Skin\\Btn_Back.png", 31209},
        {&m_btnNext, L"Skin\\Btn_Next.png", 31210},
        {&m_btnPrint, L"Skin\\Btn_Print.png", 31211},
    };
    for (const Button& b : buttons) {
        if (!b.button->m_hWnd)
            continue;
        b.button->SetImage(SkinPicturePath(b.image).c_str());
        b.button->SetProperty(L"ToolTip", LoadResString(b.tip).c_str());
        b.button->SetColor(L"Background", kBarColor);
    }
    PlaceButtons();
    return TRUE;
}

// At normal scale the buttons stand 42 above the bottom of the bar, 18 below the top of a bar 60
// high. Next and Print share one place, as CWizardStep::Create hides one of them in each step it
// names.
void CWizardBottomBar::PlaceButtons()
{
    RECT client;
    GetClientRect(&client);
    const int y = client.bottom - ScaleByDpi(42);
    // Each button takes its picture's size: the template's (in dialog units) follows the dialog
    // font and cuts the large pictures off at 144 dpi.
    auto place = [&](QlrButton& button, int x) {
        if (!button.m_hWnd)
            return;
        const int w = button.GetFrameWidth(), h = button.GetFrameHeight();
        // While a button reports no picture size it keeps its present one instead of shrinking to
        // nothing.
        button.SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | (w > 0 && h > 0 ? 0 : SWP_NOSIZE));
    };
    place(m_btnBack, client.right - ScaleByDpi(140));
    place(m_btnNext, client.right - ScaleByDpi(70));
    place(m_btnPrint, client.right - ScaleByDpi(70));
}

bool CWizardBottomBar::OnSize(WPARAM wp, LPARAM, LRESULT& result)
{
    if (wp != SIZE_MINIMIZED) {
        PlaceButtons();
        // The buttons leave their old places: the bar and they are painted afresh, or the old
        // faces stay behind as blank ghosts (as after maximising the main window).
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    result = 0;
    return true;
}

bool CWizardBottomBar::OnEraseBkgnd(WPARAM wp, LPARAM, LRESULT& result)
{
    RECT client;
    GetClientRect(&client);
    CScopedBrush brush(CreateSolidBrush(kBarColor));
    FillRect(reinterpret_cast<HDC>(wp), &client, brush);
    // A nonzero result tells Windows that the background is done, so it is not erased a second
    // time.
    result = TRUE;
    return true;
}

// Passes on every command, not just those of the three buttons, to the target or, if that window
// is gone, to the parent. Posting lets the button's own click handling finish before the target
// acts, which may hide or replace this bar. The dialog handles the command itself only if it could
// not be posted.
BOOL CWizardBottomBar::OnCommand(WPARAM wp, LPARAM lp)
{
    HWND target = m_hTarget && ::IsWindow(m_hTarget) ? m_hTarget : GetParent();
    if (target && ::PostMessageW(target, WM_COMMAND, wp, lp))
        return TRUE;
    return CDialog::OnCommand(wp, lp);
}

// ---- splitters

CStepPaneSplitter::CStepPaneSplitter()
{
    m_bmpBorder.Reset(LoadSkinPicture(L"Skin\\ViewBottomBorder.PNG"));
    // The bar between view and bottom bar is as high as its picture; a strip at the left of each
    // pane parts it from the task panel.
    BITMAP info = {};
    if (m_bmpBorder && GetObjectW(m_bmpBorder, sizeof(info), &info))
        SetBarSize(0, info.bmHeight);
    SetPaneBorder(RECT{ScaleByDpi(kLeftStripWidth), 0, 0, 0});
}

// Gives the view row what the bar and the button row leave: in a client area 600 high with a bar
// of 4, the view gets 600 - 64 = 536. The size must be set before the base class lays out the
// rows. If the window is too low for that, the last row sizes stay.
void CStepPaneSplitter::RecalcLayout()
{
    if (m_hWnd && m_nRows == 2) {
        RECT client;
        GetClientRect(&client);
        // The bottom bar row keeps its 60 pixels below the bar.
        const int rest = ScaleByDpi(kBottomBarHeight) + m_cyBar;
        if (client.bottom > rest)
            SetRowInfo(0, client.bottom - rest, 0);
    }
    CSplitterWnd::RecalcLayout();
}

void CStepPaneSplitter::OnDrawSplitter(HDC dc, ESplitType type, const RECT& rect)
{
    if (type == splitBar) {
        if (m_bmpBorder)
            StretchSkinPicture(dc, m_bmpBorder, rect);
        else
            CSplitterWnd::OnDrawSplitter(dc, type, rect);
        return;
    }
    // Reached for each type but the bar itself. The strip fills the left border reserved in the
    // constructor, so both must use the same scaled width.
    RECT strip = {rect.left, rect.top, rect.left + ScaleByDpi(kLeftStripWidth), rect.bottom};
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Lowers the first ideal size so that the others can reach their minimum. With the first at 300,
// ideal 300, and a second that has 450 of the 500 it needs, the excess is 50 and the ideal becomes
// 250. Further entries start from the lowered ideal, so the largest shortage counts, not the sum.
// The ideal never ends below the first one's own minimum, and a negative current size skips the
// adjustment.
void CMainSplitterWnd::AdjustFirstIdeal(std::vector<RowColInfo>& infos)
{
    if (infos.size() < 2 || infos[0].nCurSize < 0)
        return;
    RowColInfo& first = infos[0];
    for (size_t i = 1; i < infos.size(); ++i) {
        const int excess = (infos[i].nMinSize - infos[i].nCurSize) - first.nCurSize + first.nIdealSize;
        if (excess > 0)
            first.nIdealSize -= excess;
        if (first.nIdealSize < first.nMinSize)
            first.nIdealSize = first.nMinSize;
    }
}

void CMainSplitterWnd::RecalcLayout()
{
    // Works on the sizes of the last layout and must come before the base call, which lays out
    // anew.
    AdjustFirstIdeal(m_colInfo);
    AdjustFirstIdeal(m_rowInfo);
    CSplitterWnd::RecalcLayout();
}

// Shows the pane in the given cell and hides the one there before, without destroying it, so it
// can be brought back later. If the pane already is in the cell, it is only laid out and shown
// again.
void CMainSplitterWnd::ReplaceView(int row, int col, CWnd* pane)
{
    if (!pane || !pane->m_hWnd || !m_hWnd)
        return;
    const UINT id = IdFromRowCol(row, col);
    HWND old = GetPane(row, col);
    if (old != pane->m_hWnd) {
        // The child window id ties a pane to its cell. The two panes exchange ids, so no two
        // children end up with the same one; the new pane's id has to be read before it is
        // overwritten.
        const LONG_PTR freed = ::GetWindowLongPtrW(pane->m_hWnd, GWLP_ID);
        if (old) {
            ::ShowWindow(old, SW_HIDE);
            ::SetWindowLongPtrW(old, GWLP_ID, freed);
        }
        ::SetWindowLongPtrW(pane->m_hWnd, GWLP_ID, static_cast<LONG_PTR>(id));
    }
    RecalcLayout();
    pane->ShowWindow(SW_SHOW);
}

// ---- CWizardStep

CWizardStep::CWizardStep(CWnd* owner, const CRuntimeClass* viewClass, int stepId, const WizardButtonDef* buttons)
    : CWizardStepBase(owner), m_nStepId(stepId), m_pButtons(buttons), m_pViewClass(viewClass)
{
    // The title is the part after the line break in the step's string; a string without one is
    // used whole.
    const std::wstring text = LoadResString(static_cast<UINT>(stepId));
    if (text.find(L'\n') == std::wstring::npos || !ExtractSubString(m_strTitle, text, 1, L'\n'))
        m_strTitle = text;
}

CWizardStep::~CWizardStep()
{
    // The step owns the view object. Create sets the pointer to null after a failed CreateView, so
    // it is not deleted twice.
    delete m_pView;
}

// The order matters: the splitter is the parent of view and bar, and the bar needs the view's
// window as its command target. FALSE means that there is no usable view.
BOOL CWizardStep::Create(CSplitterWnd* parent, CCreateContext* context, UINT id)
{
    if (!parent || !m_pViewClass)
        return FALSE;
    if (!m_wndPane.CreateStatic(parent, 2, 1, WS_CHILD | WS_VISIBLE, id))
        return FALSE;
    // Splitter style 8 of the toolkit has no meaning here: the pane draws no bars.
    CObject* object = m_pViewClass->CreateObject();
    m_pView = dynamic_cast<CBaseStepView*>(object);
    // Also reached when the class created no object, where delete does nothing, or one that is not
    // a step view.
    if (!m_pView) {
        delete object;
        return FALSE;
    }
    // Only a starting size; RecalcLayout at the end gives the view its real place.
    const RECT viewRect = {0, 0, 200, 100};
    if (!m_pView->CreateView(&m_wndPane, m_wndPane.IdFromRowCol(0, 0), viewRect, context)) {
        delete m_pView;
        m_pView = nullptr;
        return FALSE;
    }
    m_pView->SetStepTarget(this);
    // The bar is not essential: if it cannot be created, the step still succeeds with its view
    // alone.
    if (m_wndBottomBar.Create(kBottomBarTemplate, &m_wndPane)) {
        ::SetWindowLongPtrW(m_wndBottomBar.m_hWnd, GWLP_ID, static_cast<LONG_PTR>(m_wndPane.IdFromRowCol(1, 0)));
        m_wndBottomBar.SetCommandTarget(m_pView->m_hWnd);
        m_wndBottomBar.ShowWindow(SW_SHOW);
        switch (m_nStepId) {
        case kStepChooseKind:
            m_wndBottomBar.m_btnBack.ShowWindow(SW_HIDE);
            m_wndBottomBar.m_btnPrint.ShowWindow(SW_HIDE);
            break;
        case kStepEditTracks:
        case kStepLayout:
            m_wndBottomBar.m_btnPrint.ShowWindow(SW_HIDE);
            break;
        case kStepPrint:
            m_wndBottomBar.m_btnNext.ShowWindow(SW_HIDE);
            break;
        default:
            break;
        }
    }
    m_wndPane.RecalcLayout();
    return TRUE;
}

// Null until Create has made the splitter; CMainSplitterWnd::ReplaceView ignores a null pane.
CWnd* CWizardStep::GetPane()
{
    return m_wndPane.m_hWnd ? &m_wndPane : nullptr;
}

int CWizardStep::QueryReserved1()
{
    return m_pView ? m_pView->QueryReserved1() : 0;
}

BOOL CWizardStep::QueryReserved2(int value)
{
    return m_pView ? m_pView->QueryReserved2(value) : TRUE;
}

int CWizardStep::Activate(int stepId)
{
    if (!m_pView)
        return 0;
    if (m_pButtons) {
        const std::wstring back = LoadResString(m_pButtons[0].toolTipId);
        const std::wstring other = LoadResString(m_pButtons[1].toolTipId);
        QlrButton* buttons[] = {&m_wndBottomBar.m_btnBack, &m_wndBottomBar.m_btnNext, &m_wndBottomBar.m_btnPrint};
        for (QlrButton* button : buttons) {
            if (!button->m_hWnd)
                continue;
            // Replaces the tips set in OnInitDialog. Next and Print both get the second entry's
            // text, since they share that place on the bar.
            button->SetProperty(L"ToolTip", (button == buttons[0] ? back : other).c_str());
            button->SetColor(L"Background", kBarColor);
        }
    }
    return m_pView->OnEnterStep(stepId);
}

// The view's answer is returned unchanged, so the decision about leaving lies with it; without a
// view the result is 0, as in Activate.
int CWizardStep::Deactivate(int flag)
{
    return m_pView ? m_pView->OnLeaveStep(flag) : 0;
}
