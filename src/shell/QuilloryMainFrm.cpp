#include "shell/QuilloryMainFrm.h"

#include "base/SystemHelpers.h"
#include "framework/DocTemplate.h"
#include "framework/FrameworkIds.h"
#include "framework/WinApp.h"
#include "output/PrintView.h"
#include "project/QuilloryDoc.h"
#include "shell/BaseStepView.h"
#include "shell/CopyDataFile.h"
#include "shell/InstanceGuard.h"
#include "shell/PreferencesDlg.h"
#include "shell/QuilloryApp.h"
#include "shell/Resource.h"
#include "shell/SkinPicture.h"
#include "uikit/ErrorMessageDlg.h"
#include "uikit/Themes.h"
#include "views/ChooseObjectView.h"
#include "views/EditTrackView.h"
#include "views/LayoutView.h"

#include <dbt.h>
#include <shellapi.h>

#include <iterator>
#include <map>

namespace {

// Posted to itself: a handed-over file is opened after WM_COPYDATA has returned, so the
// sending start is never held inside a message box of ours.
const UINT kOpenHandedOverMessage = WM_APP + 0x103;

const UINT kStepGroupId = 1000;
const UINT kStepGroupCaption = IDS_STEP_GROUP;
const UINT kToolBarTitle = IDS_TOOLBAR_TITLE;
const UINT kToolBarId = 0xE800;
const int kTaskImageCount = 5; // 21001 to 21005
const UINT kToolIconCommands[] = {ID_FILE_NEW_STEP, ID_FILE_OPEN_STEP, ID_FILE_SAVE_STEP, ID_FILE_SAVE_AS_STEP,
                                  ID_OPTIONS_STEP, ID_HELP_STEP, ID_UPGRADE_STEP, IDS_STEP_GROUP};
// The 16 x 16 pictures beside the menu's items, in the order of their strip.
const UINT kMenuIconCommands[] = {ID_FILE_NEW_STEP, ID_FILE_OPEN_STEP, ID_FILE_SAVE_STEP, ID_FILE_SAVE_AS_STEP,
                                  ID_OPTIONS_STEP, ID_HELP_STEP, ID_UPGRADE_STEP, ID_APP_ABOUT};
const int kTaskPanelWidth = 230;
const int kStepColumnWidth = 550;


struct StepEntry {
    int stepId;
    const CRuntimeClass* viewClass;
};
const StepEntry kSteps[kWizardStepCount] = {
    {kStepChooseKind, RUNTIME_CLASS(CChooseObjectView)},
    {kStepEditTracks, RUNTIME_CLASS(CEditTrackView)},
    {kStepLayout, RUNTIME_CLASS(CLayoutView)},
    {kStepPrint, RUNTIME_CLASS(CPrintView)},
};

// The program's tool-bar look over the framework's bar.
class CThemedToolBarPainter : public CToolBarPainter {
public:
    void FillBar(HDC dc, const RECT& client) override { m_theme.FillCommandBar(dc, client); }
    SIZE DrawButton(HDC dc, const ToolBarButtonFace& face, const RECT& rect, BOOL draw) override
    {
        ToolBarControl control;
        control.id = face.id;
        control.caption = face.caption;
        control.icon = face.icon;
        control.iconSize = face.iconSize;
        control.enabled = face.enabled;
        control.selected = face.hot;
        control.pressed = face.pressed;
        // A button pressed and left by the pointer stays drawn pressed.
        BOOL& checked = m_checked[face.id];
        control.checked = checked;
        const SIZE size = m_theme.DrawControlToolBarParent(dc, control, rect, draw);
        if (draw)
            checked = control.checked;
        return size;
    }
    int GetAboutWidth() const { return m_theme.GetAboutWidth(); }

private:
    CCommandBarTheme m_theme;
    std::map<UINT, BOOL> m_checked;
};

CQuilloryDoc* ActiveQuilloryDoc(CFrameWnd* frame)
{
    return dynamic_cast<CQuilloryDoc*>(frame->GetActiveDocument());
}

} // namespace

IMPLEMENT_DYNCREATE(CQuilloryMainFrm, CKWTFrameWnd)

BEGIN_MESSAGE_MAP(CQuilloryMainFrm, CKWTFrameWnd)
    ON_MESSAGE(WM_DESTROY, &CQuilloryMainFrm::OnDestroy)
    ON_MESSAGE(WM_QUERYENDSESSION, &CQuilloryMainFrm::OnQueryEndSession)
    ON_MESSAGE(WM_ENDSESSION, &CQuilloryMainFrm::OnEndSession)
    ON_MESSAGE(WM_SIZE, &CQuilloryMainFrm::OnSize)
    ON_MESSAGE(WM_GETMINMAXINFO, &CQuilloryMainFrm::OnGetMinMaxInfo)
    ON_MESSAGE(WM_SIZING, &CQuilloryMainFrm::OnSizing)
    ON_MESSAGE(WM_DEVICECHANGE, &CQuilloryMainFrm::OnDeviceChange)
    ON_MESSAGE(WM_POWERBROADCAST, &CQuilloryMainFrm::OnPowerBroadcast)
    ON_MESSAGE(WM_COPYDATA, &CQuilloryMainFrm::OnCopyData)
    ON_MESSAGE(kOpenHandedOverMessage, &CQuilloryMainFrm::OnOpenHandedOver)
    ON_MESSAGE(WM_GOTO_STEP, &CQuilloryMainFrm::OnGotoStep)
    ON_MESSAGE(WM_SHUTDOWN_REFUSED, &CQuilloryMainFrm::OnShutdownRefused)
    ON_MESSAGE(WM_COMMANDBARS_QUERY, &CQuilloryMainFrm::OnCommandBarsQuery)
    ON_MESSAGE(WM_TASKPANEL_NOTIFY, &CQuilloryMainFrm::OnTaskPanelNotify)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CQuilloryMainFrm::OnIdleUpdate)
    ON_COMMAND(ID_WIZARD_BACK, &CQuilloryMainFrm::OnBack)
    ON_COMMAND(ID_WIZARD_NEXT, &CQuilloryMainFrm::OnNext)
    ON_COMMAND(ID_OPTIONS, &CQuilloryMainFrm::OnOptions)
    ON_COMMAND(ID_HELP_CONTENTS, &CQuilloryMainFrm::OnHelp)
    ON_COMMAND(ID_UPGRADE, &CQuilloryMainFrm::OnUpgrade)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_NEW_STEP, ID_FILE_SAVE_AS_STEP, &CQuilloryMainFrm::OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OPTIONS, ID_HELP_CONTENTS, &CQuilloryMainFrm::OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CQuilloryMainFrm::OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_UPGRADE, &CQuilloryMainFrm::OnUpdateUpgrade)
END_MESSAGE_MAP()

CQuilloryMainFrm::CQuilloryMainFrm()
{
    if (CQuilloryApp* app = GetQuilloryApp(); app && app->m_nDisplayMode == 2)
        m_sizeDesign = {1200, 1000};
    m_sizeMinTrack = m_sizeDesign;
    m_placement.length = sizeof(m_placement);
}

CQuilloryMainFrm::~CQuilloryMainFrm()
{
    for (CWizardStep*& step : m_pSteps) {
        delete step;
        step = nullptr;
    }
    if (m_hTaskImages)
        ImageList_Destroy(m_hTaskImages);
}

BOOL CQuilloryMainFrm::PreCreateWindow(CREATESTRUCTW& cs)
{
    const CQuilloryApp* app = GetQuilloryApp();
    const UINT iconId = app && app->m_nDisplayMode == 2 ? 298 : IDR_MAINFRAME;
    HICON icon = static_cast<HICON>(
        LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    if (!icon)
        icon = static_cast<HICON>(LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 0, 0,
                                             LR_DEFAULTSIZE | LR_SHARED));
    // Later starts and other programs find the running window by this class.
    if (!RegisterWindowClass(kMainWindowClass, CS_DBLCLKS, icon, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return FALSE;
    cs.lpszClass = kMainWindowClass;
    cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.cx = m_sizeDesign.cx;
    cs.cy = m_sizeDesign.cy;
    return CKWTFrameWnd::PreCreateWindow(cs);
}

int CQuilloryMainFrm::OnCreate(const CREATESTRUCTW* cs)
{
    if (CKWTFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_commandBars.Create(this))
        return -1;
    CenterWindow();
    m_commandBars.SetMenu(L"Menu Bar", IDR_MAINFRAME);
    m_pToolBar = m_commandBars.Add(LoadResString(kToolBarTitle).c_str(), kToolBarId);
    if (!m_pToolBar || !m_pToolBar->LoadToolBar(IDR_MAINFRAME))
        return -1;
    const CQuilloryApp* app = GetQuilloryApp();
    auto painter = std::make_unique<CThemedToolBarPainter>();
    LoadToolBarPictures(painter->GetAboutWidth());
    m_pToolBar->SetPainter(std::move(painter));
    if (m_pToolBar->SendMessage(TB_COMMANDTOINDEX, ID_APP_ABOUT) >= 0)
        m_pToolBar->SetButtonAlignRight(ID_APP_ABOUT);
    if (app && !app->GetFeatures().showUpgradeBtn)
        m_pToolBar->HideButton(ID_UPGRADE);
    // Every button's tip is its caption; the about button's the OEM address when there is one.
    for (int i = 0; i < m_pToolBar->GetButtonCount(); ++i) {
        const UINT id = m_pToolBar->GetButtonId(i);
        if (!id)
            continue;
        std::wstring caption;
        ExtractSubString(caption, LoadResString(id), 1);
        if (id == ID_APP_ABOUT && app && !app->GetFeatures().oemUrl.empty())
            caption = app->GetFeatures().oemUrl;
        m_pToolBar->SetButtonToolTip(id, caption);
    }
    m_sizeMinTrack = {m_sizeDesign.cx, UsableMinHeight()};
    RECT client;
    GetClientRect(&client);
    LRESULT ignored = 0;
    OnSize(SIZE_RESTORED, MAKELPARAM(client.right, client.bottom), ignored);
    return 0;
}

BOOL CQuilloryMainFrm::OnCreateClient(const CREATESTRUCTW*, CCreateContext* context)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, IDW_PANE_FIRST))
        return FALSE;
    const RECT none = {0, 0, 0, 0};
    if (!m_wndTaskPanel.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, none, &m_wndSplitter,
                               m_wndSplitter.IdFromRowCol(0, 0)))
        return FALSE;
    m_wndTaskPanel.SetOwner(m_hWnd);
    const SIZE itemImage = {ScaleByDpi(35), ScaleByDpi(35)};
    m_wndTaskPanel.SetIconSize(itemImage, {ScaleByDpi(42), ScaleByDpi(35)});
    if (HBITMAP strip = static_cast<HBITMAP>(LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IsLargeDisplay() ? 283 : 220),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
        m_hTaskImages = ImageList_Create(itemImage.cx, itemImage.cy, ILC_COLOR32 | ILC_MASK, kTaskImageCount, 0);
        for (HICON icon : IconsFromStrip(strip, kTaskImageCount, itemImage)) {
            ImageList_AddIcon(m_hTaskImages, icon);
            DestroyIcon(icon);
        }
        DeleteObject(strip);
        m_wndTaskPanel.SetImageList(m_hTaskImages);
    }
    m_wndTaskPanel.SetTheme(std::make_unique<CStepPanelTheme>());
    m_wndSplitter.SetColumnInfo(0, kTaskPanelWidth, 0);
    m_wndTaskPanel.SetLockRedraw(TRUE);
    m_pStepGroup = m_wndTaskPanel.AddGroup(kStepGroupId);
    m_pStepGroup->SetCaption(LoadResString(kStepGroupCaption));
    m_pStepGroup->SetSpecialGroup(TRUE);
    for (int i = 0; i < kWizardStepCount; ++i) {
        CTaskPanelItem* item = m_pStepGroup->AddLinkItem(static_cast<UINT>(kSteps[i].stepId), i);
        std::wstring caption;
        const std::wstring text = LoadResString(static_cast<UINT>(kSteps[i].stepId));
        if (text.find(L'\n') != std::wstring::npos && ExtractSubString(caption, text, 1))
            item->SetCaption(caption);
    }
    m_wndTaskPanel.SetLockRedraw(FALSE);
    m_wndSplitter.SetColumnInfo(1, kStepColumnWidth, kStepColumnWidth);

    UINT id = m_wndSplitter.IdFromRowCol(0, 1);
    for (int i = 0; i < kWizardStepCount; ++i) {
        const CRuntimeClass* viewClass = s_pStepViewOverride ? s_pStepViewOverride[i] : kSteps[i].viewClass;
        auto* step = new CWizardStep(this, viewClass, kSteps[i].stepId, &kWizardButtons[2 * i]);
        if (!step->Create(&m_wndSplitter, context, id)) {
            delete step;
            continue;
        }
        // Only the current step's pane shows.
        if (id != m_wndSplitter.IdFromRowCol(0, 1))
            step->GetPane()->ShowWindow(SW_HIDE);
        m_pSteps[i] = step;
        ++id;
    }
    m_nCurrentStep = 0;
    return TRUE;
}

void CQuilloryMainFrm::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = m_hWnd ? GetActiveDocument() : nullptr;
    if (!doc) {
        CKWTFrameWnd::OnUpdateFrameTitle(addToTitle);
        return;
    }
    // "%s - [%s]": the program's name, then the document's.
    SetWindowText((m_strTitle + L" - [" + doc->GetTitle() + L"]").c_str());
    // The skinned caption draws the text itself.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void CQuilloryMainFrm::SwitchToStep(int index)
{
    if (index < 0 || index >= kWizardStepCount || !m_pSteps[index])
        return;
    if (index != 0 && m_nCurrentStep == 0 && OfferLightScribeUpdate())
        return;
    if (CWizardStep* current = GetStep(m_nCurrentStep); current && current->Deactivate(0) < 0)
        return;
    m_nCurrentStep = index;
    m_wndTaskPanel.SetBoldItem(0, index);
    CWizardStep* step = m_pSteps[index];
    if (CWnd* pane = step->GetPane())
        m_wndSplitter.ReplaceView(0, 1, pane);
    step->Activate(step->GetStepId());
    if (CBaseStepView* view = step->GetView())
        SetActiveView(view);
    CQuilloryDoc* doc = ActiveQuilloryDoc(this);
    if (m_bResetOnEnter) {
        if (doc)
            doc->ResetContent();
        m_bResetOnEnter = FALSE;
    }
    if (doc)
        doc->m_nStep = index + 1;
    OnUpdateFrameTitle(TRUE);
}

void CQuilloryMainFrm::SwitchToStepById(int stepId)
{
    int index = -1;
    for (int i = 0; i < kWizardStepCount; ++i)
        if (m_pSteps[i] && m_pSteps[i]->GetStepId() == stepId)
            index = i;
    if (index < 0)
        return;
    CQuilloryDoc* doc = ActiveQuilloryDoc(this);
    if (index == 0 && doc && doc->m_bEdited) {
        if (MessageBoxFromId(MB_OKCANCEL | MB_ICONEXCLAMATION, IDS_RESET_ASK) != IDOK)
            return;
        m_bResetOnEnter = TRUE;
    }
    SwitchToStep(index);
}

void CQuilloryMainFrm::SyncCurrentStep(int flag)
{
    CWizardStep* step = GetStep(m_nCurrentStep);
    if (!step)
        return;
    if (flag == 0)
        step->Activate(step->GetStepId());
    else
        step->Deactivate(0);
}

void CQuilloryMainFrm::RefreshCurrentStep()
{
    m_wndSplitter.ShowColumn();
    m_wndTaskPanel.SetAnimation(2);
    SwitchToStep(m_nCurrentStep);
    OnUpdateFrameTitle(TRUE);
}

void CQuilloryMainFrm::SetInitialPlacement(int)
{
    m_placement.length = sizeof(m_placement);
    if (!GetWindowPlacement(m_hWnd, &m_placement))
        return;
    const int usable = GetUsableScreenHeight();
    RECT& normal = m_placement.rcNormalPosition;
    normal.left = (GetSystemMetrics(SM_CXSCREEN) - m_sizeDesign.cx) / 2;
    normal.right = normal.left + m_sizeDesign.cx;
    normal.bottom = m_sizeDesign.cy < usable ? m_sizeDesign.cy : usable;
    // A window not shown yet would stay hidden under its own placement.
    if (m_placement.showCmd == SW_HIDE)
        m_placement.showCmd = SW_SHOWNORMAL;
    SetWindowPlacement(m_hWnd, &m_placement);
    ::ShowWindow(m_hWnd, m_placement.showCmd);
}

HRESULT CQuilloryMainFrm::SetPrintButtonImage(int kind)
{
    CWizardStep* print = nullptr;
    for (CWizardStep* step : m_pSteps)
        if (step && step->GetStepId() == kStepPrint)
            print = step;
    if (!print)
        return E_FAIL;
    const std::wstring path = SkinPicturePath(kind == 1 ? L"Skin\\Btn_Print.png" : L"Skin\\Btn_Print_LS.png");
    if (print->GetBottomBar().m_btnPrint.m_hWnd)
        print->GetBottomBar().m_btnPrint.SetProperty(L"ImageName", path.c_str());
    return S_OK;
}

BOOL CQuilloryMainFrm::OfferLightScribeUpdate()
{
    CQuilloryDoc* doc = ActiveQuilloryDoc(this);
    const CQuilloryApp* app = GetQuilloryApp();
    if (!doc || !app || !app->GetFeatures().alwaysShowLsBtn)
        return FALSE;
    // The LightScribe kind chosen while the LightScribe software is missing.
    if (doc->m_nLabelKind != kLightScribeDisc || doc->m_LightScribe.IsLightScribeInstalled())
        return FALSE;
    const std::wstring text = LoadStringFromResource(IDS_LS_UPDATE_TEXT);
    const std::wstring title = LoadStringFromResource(IDS_LS_UPDATE_TITLE);
    CErrorMessageDlg offer(text.c_str(), title.c_str(), TRUE, FALSE, FALSE, TRUE);
    if (offer.DoModal() == kErrorButton1Result)
        doc->m_LightScribe.RunUpdateCommand(TRUE);
    return TRUE;
}

void CQuilloryMainFrm::RecheckBurnerDrive()
{
    CQuilloryDoc* doc = ActiveQuilloryDoc(this);
    if (!doc)
        return;
    CLightScribeManager& manager = doc->m_LightScribe;
    if (!manager.IsLightScribeInstalled()) {
        manager.SetCurrentDrive(-1, 0);
        return;
    }
    char letter = 0;
    if (manager.GetCurrentDrive(&letter) < 0)
        return;
    int count = 0;
    const HRESULT hr = manager.EnumDrives(&count);
    if (FAILED(hr)) {
        manager.ShowError(hr);
        count = 0;
    }
    const std::vector<LsDriveRecord> drives = manager.GetDrives();
    if (count <= 0 || drives.empty()) {
        manager.SetCurrentDrive(-1, 0);
        return;
    }
    bool found = false;
    for (size_t i = 0; i < drives.size(); ++i) {
        const wchar_t first = drives[i].drivePath.empty() ? 0 : drives[i].drivePath[0];
        if (first && towupper(first) == towupper(static_cast<wchar_t>(letter))) {
            manager.SetCurrentDrive(static_cast<int>(i), letter);
            found = true;
        }
    }
    if (found)
        return;
    const wchar_t first = drives[0].drivePath.empty() ? 0 : drives[0].drivePath[0];
    manager.SetCurrentDrive(0, static_cast<char>(first));
    MessageBoxFromId(MB_OK | MB_ICONEXCLAMATION, IDS_LS_DRIVE_CHANGED);
    if (CWizardStep* step = GetStep(m_nCurrentStep); step && step->GetView() && step->GetView()->m_hWnd)
        step->GetView()->SendMessage(WM_DRIVE_CHANGED, 0, 0);
}

bool CQuilloryMainFrm::IsLargeDisplay() const
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app && app->m_nDisplayMode == 2;
}

void CQuilloryMainFrm::LoadToolBarPictures(int aboutWidth)
{
    const bool alpha = IsAlphaIconsSupported() != FALSE;
    const bool large = IsLargeDisplay();
    m_commandBars.SetMenuIcons(large ? (alpha ? 299 : 280) : (alpha ? 225 : 227), kMenuIconCommands,
                               static_cast<int>(std::size(kMenuIconCommands)), {ScaleByDpi(16), ScaleByDpi(16)});
    m_pToolBar->SetIconSize({ScaleByDpi(42), ScaleByDpi(35)});
    m_pToolBar->SetIcons(large ? (alpha ? 278 : 279) : (alpha ? 224 : 226), kToolIconCommands,
                         static_cast<int>(std::size(kToolIconCommands)), {ScaleByDpi(42), ScaleByDpi(35)});
    // The about button shows a logo as wide as the theme's about button.
    const SIZE logo = {aboutWidth, ScaleByDpi(35)};
    const CQuilloryApp* app = GetQuilloryApp();
    if (app && app->GetFeatures().useOEMLogo) {
        const std::wstring path = SkinPicturePath(alpha ? L"Skin\\Logo_AlphaClr.bmp" : L"Skin\\Logo_HighClr.bmp");
        m_bmpOemLogo.Reset(static_cast<HBITMAP>(
            LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
        if (m_bmpOemLogo.Get())
            m_pToolBar->SetIcon(ID_APP_ABOUT, m_bmpOemLogo.Get(), logo);
    } else {
        const UINT about = ID_APP_ABOUT;
        m_pToolBar->SetIcons(large ? (alpha ? 282 : 281) : (alpha ? 213 : 212), &about, 1, logo);
    }
}

int CQuilloryMainFrm::UsableMinHeight() const
{
    const int usable = GetUsableScreenHeight();
    return usable > 0 && usable < m_sizeDesign.cy ? usable : m_sizeDesign.cy;
}

LRESULT CQuilloryMainFrm::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if ((message == WM_SETTINGCHANGE && !::IsIconic(m_hWnd)) || message == WM_DISPLAYCHANGE) {
        RECT rc;
        GetWindowRect(&rc);
        if (rc.right - rc.left < m_sizeMinTrack.cx || rc.bottom - rc.top < m_sizeMinTrack.cy) {
            SetWindowPos(nullptr, 0, 0, m_sizeMinTrack.cx, m_sizeMinTrack.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_wndSplitter.SetColumnInfo(0, kTaskPanelWidth, 0);
            m_wndSplitter.RecalcLayout();
        }
    }
    return CKWTFrameWnd::WindowProc(message, wp, lp);
}

BOOL CQuilloryMainFrm::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (auto* hdr = reinterpret_cast<NMHDR*>(lp); hdr && m_commandBars.OnNotify(hdr, result))
        return TRUE;
    return CKWTFrameWnd::OnNotify(wp, lp, result);
}

void CQuilloryMainFrm::OnClose()
{
    if (CWizardStep* step = GetStep(m_nCurrentStep))
        step->Deactivate(0);
    CKWTFrameWnd::OnClose();
}

bool CQuilloryMainFrm::OnDestroy(WPARAM, LPARAM, LRESULT&)
{
    CQuilloryApp* app = GetQuilloryApp();
    if (app) {
        app->m_labelFlashDriver.Close();
        CQuilloryDoc* doc = ActiveQuilloryDoc(this);
        if (doc && app->m_pLexivane && _wcsicmp(doc->m_szCurrentLang, doc->m_szStartLanguage) != 0) {
            app->m_pLexivane->SetLanguage(doc->m_bIsSystemDefault ? doc->m_szSystemLanguage : doc->m_szCurrentLang);
            if (!app->GetFeatures().applyNewMUI)
                app->m_pLexivane->ApplyLanguage();
        }
    }
    return false;
}

BOOL CQuilloryMainFrm::RefusedWhileBurning(UINT stringId, WPARAM refusedCode)
{
    const CQuilloryApp* app = GetQuilloryApp();
    if (!app || !app->IsBurning())
        return FALSE;
    if (MessageBoxFromId(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_SETFOREGROUND, stringId) != IDNO)
        return FALSE;
    PostMessage(WM_SHUTDOWN_REFUSED, refusedCode, 0);
    return TRUE;
}

bool CQuilloryMainFrm::OnQueryEndSession(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (RefusedWhileBurning(IDS_BURNING_ENDSESSION, 0)) {
        result = FALSE;
        return true;
    }
    return CFrameWnd::OnQueryEndSessionMsg(wp, lp, result);
}

bool CQuilloryMainFrm::OnEndSession(WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (wp) {
        if (CWizardStep* step = GetStep(m_nCurrentStep))
            step->Deactivate(0);
    }
    // Closing the documents may already destroy the frame, and this object with it.
    HWND wnd = m_hWnd;
    CFrameWnd::OnEndSessionMsg(wp, lp, result);
    if (wp && ::IsWindow(wnd))
        ::DestroyWindow(wnd);
    result = 0;
    return true;
}

bool CQuilloryMainFrm::OnPowerBroadcast(WPARAM wp, LPARAM, LRESULT& result)
{
    result = 0;
    if (wp == PBT_APMQUERYSUSPEND && RefusedWhileBurning(IDS_BURNING_SUSPEND, 1))
        result = BROADCAST_QUERY_DENY;
    return true;
}

bool CQuilloryMainFrm::OnDeviceChange(WPARAM wp, LPARAM lp, LRESULT& result)
{
    switch (wp) {
    case DBT_DEVNODES_CHANGED:
        RecheckBurnerDrive();
        result = TRUE;
        break;
    case DBT_DEVICEARRIVAL:
        result = TRUE;
        break;
    case DBT_DEVICEREMOVECOMPLETE: {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lp);
        if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
            const auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lp);
            if (!(volume->dbcv_flags & (DBTF_MEDIA | DBTF_NET)))
                RecheckBurnerDrive();
        }
        result = TRUE;
        break;
    }
    default:
        result = FALSE;
        break;
    }
    return true;
}

bool CQuilloryMainFrm::OnSize(WPARAM wp, LPARAM lp, LRESULT&)
{
    SizeSkin(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    if (wp != SIZE_MINIMIZED) {
        const int width = LOWORD(lp);
        const int height = HIWORD(lp);
        const int top = m_commandBars.RecalcLayout(width);
        if (m_wndSplitter.m_hWnd)
            m_wndSplitter.SetWindowPos(nullptr, 0, top, width, height > top ? height - top : 0,
                                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Handled: the frame's own handling would stretch the splitter over the tool bar.
    return true;
}

bool CQuilloryMainFrm::OnGetMinMaxInfo(WPARAM wp, LPARAM lp, LRESULT& result)
{
    CKWTFrameWnd::OnGetMinMaxInfo(wp, lp, result);
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize.x = m_sizeDesign.cx;
    info->ptMinTrackSize.y = UsableMinHeight();
    result = 0;
    return true;
}

bool CQuilloryMainFrm::OnSizing(WPARAM wp, LPARAM lp, LRESULT&)
{
    auto* rc = reinterpret_cast<RECT*>(lp);
    if (!rc)
        return false;
    const LONG minWidth = m_sizeMinTrack.cx;
    const LONG minHeight = m_sizeMinTrack.cy;
    if (rc->right - rc->left < minWidth) {
        if (wp == WMSZ_LEFT || wp == WMSZ_TOPLEFT || wp == WMSZ_BOTTOMLEFT)
            rc->left = rc->right - minWidth;
        else if (wp == WMSZ_RIGHT || wp == WMSZ_TOPRIGHT || wp == WMSZ_BOTTOMRIGHT)
            rc->right = rc->left + minWidth;
    }
    if (rc->bottom - rc->top < minHeight) {
        if (wp == WMSZ_TOP || wp == WMSZ_TOPLEFT || wp == WMSZ_TOPRIGHT)
            rc->top = rc->bottom - minHeight;
        else if (wp == WMSZ_BOTTOM || wp == WMSZ_BOTTOMLEFT || wp == WMSZ_BOTTOMRIGHT)
            rc->bottom = rc->top + minHeight;
    }
    return false;
}

bool CQuilloryMainFrm::OnGotoStep(WPARAM wp, LPARAM, LRESULT& result)
{
    if (wp <= 3)
        SwitchToStep(static_cast<int>(wp));
    result = 0;
    return true;
}

bool CQuilloryMainFrm::OnShutdownRefused(WPARAM, LPARAM, LRESULT& result)
{
    result = 0;
    return true;
}

bool CQuilloryMainFrm::OnCommandBarsQuery(WPARAM, LPARAM, LRESULT& result)
{
    // Only tool bars exist here, so every query is answered yes.
    result = 1;
    return true;
}

bool CQuilloryMainFrm::OnTaskPanelNotify(WPARAM wp, LPARAM lp, LRESULT& result)
{
    result = 0;
    if (wp == kTaskPanelClick && lp)
        SwitchToStepById(static_cast<int>(reinterpret_cast<CTaskPanelItem*>(lp)->GetID()));
    return true;
}

bool CQuilloryMainFrm::OnIdleUpdate(WPARAM wp, LPARAM lp, LRESULT& result)
{
    m_commandBars.UpdateCommands(this);
    return OnIdleUpdateCmdUI(wp, lp, result);
}

void CQuilloryMainFrm::OnBack()
{
    if (m_nCurrentStep <= 0)
        return;
    CQuilloryDoc* doc = ActiveQuilloryDoc(this);
    if (doc && doc->m_bEdited && m_nCurrentStep == 1) {
        if (MessageBoxFromId(MB_OKCANCEL | MB_ICONEXCLAMATION, IDS_RESET_ASK) != IDOK)
            return;
        m_bResetOnEnter = TRUE;
    }
    SwitchToStep(m_nCurrentStep - 1);
}

void CQuilloryMainFrm::OnNext()
{
    if (m_nCurrentStep < kWizardStepCount - 1)
        SwitchToStep(m_nCurrentStep + 1);
}

void CQuilloryMainFrm::OnOptions()
{
    CQuilloryDoc* doc = ActiveQuilloryDoc(this);
    if (!doc || !RunPreferencesDialog(*doc))
        return;
    if (m_nCurrentStep == 2 || m_nCurrentStep == 3) {
        CWizardStep* step = GetStep(m_nCurrentStep);
        if (step && step->GetView() && step->GetView()->IsWindow())
            step->GetView()->PostMessage(WM_STEP_UPDATE, 0, 0);
    }
}

void CQuilloryMainFrm::OnHelp()
{
    const CQuilloryApp* app = GetQuilloryApp();
    const std::wstring file = app ? app->GetNamedPath(L"Help") : std::wstring();
    using HtmlHelpProc = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);
    HMODULE library = LoadLibraryW(L"hhctrl.ocx");
    auto help = library ? reinterpret_cast<HtmlHelpProc>(GetProcAddress(library, "HtmlHelpW")) : nullptr;
    if (help)
        help(nullptr, file.c_str(), 0x0001 /* HH_DISPLAY_TOC */, 0);
    // The help window lives in the library for the rest of the run.
}

void CQuilloryMainFrm::OnUpgrade()
{
    CQuilloryApp* app = GetQuilloryApp();
    if (!app)
        return;
    const std::wstring address = app->m_upgradeChecker.GetInfo(L"Upgrade");
    if (address.empty())
        return;
    ShellExecuteW(m_hWnd, L"Open", address.c_str(), L"", L"", SW_SHOWNORMAL);
}

void CQuilloryMainFrm::OnUpdateAlwaysEnabled(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void CQuilloryMainFrm::OnUpdateUpgrade(CCmdUI* ui)
{
    CQuilloryApp* app = GetQuilloryApp();
    ui->Enable(app && app->m_upgradeChecker.IsConnected() && !app->m_upgradeChecker.GetInfo(L"Upgrade").empty());
}

bool CQuilloryMainFrm::OnCopyData(WPARAM wp, LPARAM lp, LRESULT& result)
{
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (wp == kCopyDataBackgroundFolder) {
        if (!data || !data->lpData || data->cbData == 0) {
            result = FALSE;
            return true;
        }
        CWizardStep* layout = nullptr;
        for (CWizardStep* step : m_pSteps)
            if (step && step->GetStepId() == kStepLayout)
                layout = step;
        if (layout && layout->GetView() && layout->GetView()->m_hWnd) {
            wchar_t folder[261] = {};
            // Never beyond the bytes received, and never beyond 260 characters.
            size_t count = data->cbData / sizeof(wchar_t);
            if (count > 260)
                count = 260;
            const auto* text = static_cast<const wchar_t*>(data->lpData);
            size_t length = 0;
            while (length < count && text[length])
                ++length;
            wmemcpy(folder, text, length);
            if (length > 0 && folder[length - 1] == L'\\')
                folder[length - 1] = 0;
            layout->GetView()->SendMessage(WM_STEP_UPDATE, kCopyDataBackgroundFolder, reinterpret_cast<LPARAM>(folder));
        }
        result = TRUE;
        return true;
    }
    std::wstring path;
    if (!::IsWindowEnabled(m_hWnd) || !GetCopyDataProjectPath(data, &path)) {
        result = FALSE;
        return true;
    }
    m_strHandedOver = path;
    PostMessage(kOpenHandedOverMessage);
    result = TRUE;
    return true;
}

bool CQuilloryMainFrm::OnOpenHandedOver(WPARAM, LPARAM, LRESULT& result)
{
    const std::wstring path = m_strHandedOver;
    m_strHandedOver.clear();
    if (!path.empty()) {
        if (CWinApp* app = GetApp())
            app->OpenDocumentFile(path.c_str());
    }
    result = 0;
    return true;
}
