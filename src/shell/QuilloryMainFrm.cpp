#include "shell/QuilloryMainFrm.h"

#include "framework/WinApp.h"
#include "project/SystemHelpers.h"
#include "shell/CopyDataFile.h"
#include "shell/InstanceGuard.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/Resource.h"

namespace {

// Posted to itself: a handed-over file is opened after WM_COPYDATA has returned, so the
// sending start is never held inside a message box of ours.
const UINT kOpenHandedOverMessage = WM_APP + 0x103;

} // namespace

IMPLEMENT_DYNCREATE(CQuilloryMainFrm, CFrameWnd)

BEGIN_MESSAGE_MAP(CQuilloryMainFrm, CFrameWnd)
    ON_MESSAGE(WM_GOTO_STEP, &CQuilloryMainFrm::OnGotoStep)
    ON_MESSAGE(WM_SHUTDOWN_REFUSED, &CQuilloryMainFrm::OnShutdownRefused)
    ON_MESSAGE(WM_COPYDATA, &CQuilloryMainFrm::OnCopyData)
    ON_MESSAGE(kOpenHandedOverMessage, &CQuilloryMainFrm::OnOpenHandedOver)
    ON_MESSAGE(WM_GETMINMAXINFO, &CQuilloryMainFrm::OnGetMinMaxInfo)
END_MESSAGE_MAP()

CQuilloryMainFrm::CQuilloryMainFrm()
{
    if (CQuilloryApp* app = GetQuilloryApp(); app && app->m_nDisplayMode == 2)
        m_sizeDesign = {1200, 1000};
    m_sizeMinTrack = m_sizeDesign;
}

BOOL CQuilloryMainFrm::PreCreateWindow(CREATESTRUCTW& cs)
{
    HICON icon = static_cast<HICON>(LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 0, 0,
                                               LR_DEFAULTSIZE | LR_SHARED));
    // Later starts and other programs find the running window by this class.
    RegisterWindowClass(kMainWindowClass, CS_DBLCLKS, icon, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    cs.lpszClass = kMainWindowClass;
    cs.cx = m_sizeDesign.cx;
    cs.cy = m_sizeDesign.cy;
    return CFrameWnd::PreCreateWindow(cs);
}

int CQuilloryMainFrm::OnCreate(const CREATESTRUCTW* cs)
{
    const int result = CFrameWnd::OnCreate(cs);
    m_nCurrentStep = 0;
    return result;
}

void CQuilloryMainFrm::OnUpdateFrameTitle(BOOL)
{
    // "<album title or file name> - Quillory - <step>": the wizard itself comes later.
    std::wstring title = m_strTitle.empty() ? std::wstring(L"Quillory") : m_strTitle;
    if (auto* doc = dynamic_cast<CQuilloryDoc*>(GetActiveDocument())) {
        const std::wstring name = doc->m_szTitle[0] ? std::wstring(doc->m_szTitle) : doc->GetTitle();
        if (!name.empty())
            title = name + L" - " + title;
    }
    title += L" - " + std::to_wstring(m_nCurrentStep + 1);
    SetWindowTextIfChanged(title);
}

void CQuilloryMainFrm::SwitchToStep(int index)
{
    if (index < 0 || index > 3)
        return;
    m_nCurrentStep = index;
    if (auto* doc = dynamic_cast<CQuilloryDoc*>(GetActiveDocument()))
        doc->m_nStep = index + 1;
    OnUpdateFrameTitle(TRUE);
}

void CQuilloryMainFrm::SyncCurrentStep(int)
{
    // No step views yet: nothing to store or reload.
}

void CQuilloryMainFrm::RefreshCurrentStep()
{
    SwitchToStep(m_nCurrentStep);
    OnUpdateFrameTitle(TRUE);
}

void CQuilloryMainFrm::SetInitialPlacement(int)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(m_hWnd, &placement))
        return;
    const int usable = GetUsableScreenHeight();
    RECT& normal = placement.rcNormalPosition;
    normal.left = (GetSystemMetrics(SM_CXSCREEN) - m_sizeDesign.cx) / 2;
    normal.right = normal.left + m_sizeDesign.cx;
    normal.bottom = m_sizeDesign.cy < usable ? m_sizeDesign.cy : usable;
    if (placement.showCmd == SW_HIDE)
        placement.showCmd = SW_SHOWNORMAL;
    SetWindowPlacement(m_hWnd, &placement);
    ::ShowWindow(m_hWnd, placement.showCmd);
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

bool CQuilloryMainFrm::OnCopyData(WPARAM wp, LPARAM lp, LRESULT& result)
{
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (wp == kCopyDataBackgroundFolder) {
        // The layout step takes background folders; without it there is nobody to tell.
        result = data && data->lpData && data->cbData > 0;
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

bool CQuilloryMainFrm::OnGetMinMaxInfo(WPARAM, LPARAM lp, LRESULT& result)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize.x = m_sizeMinTrack.cx;
    info->ptMinTrackSize.y = m_sizeMinTrack.cy < GetUsableScreenHeight() ? m_sizeMinTrack.cy : GetUsableScreenHeight();
    result = 0;
    return true;
}
