#include "views/FillModeDialog.h"

#include <cmath>

#include "framework/WinApp.h"
#include "shell/SkinPicture.h"
#include "uikit/DialogScaling.h"
#include "uikit/DrawHelpers.h"
#include "uikit/SkinEnvironment.h"

IMPLEMENT_DYNAMIC(CFillModeDialog, CKWTDialog)

BEGIN_MESSAGE_MAP(CFillModeDialog, CKWTDialog)
    ON_COMMAND_RANGE(IDC_FILL_STRETCH, IDC_FILL_TILE, &CFillModeDialog::OnModeButton)
    ON_MESSAGE(WM_SIZE, &CFillModeDialog::OnSize)
    ON_MESSAGE(WM_SHOWWINDOW, &CFillModeDialog::OnShowWindow)
    ON_MESSAGE(WM_ERASEBKGND, &CFillModeDialog::OnEraseBkgnd)
END_MESSAGE_MAP()

namespace {

const wchar_t* const kModePictures[kFillModeCount] = {L"Skin\\Btn_Stretch.bmp", L"Skin\\Btn_Fit.bmp",
                                                       L"Skin\\Btn_Crop.bmp", L"Skin\\Btn_Tile.bmp"};
const UINT kModeStrings[kFillModeCount] = {IDS_FILL_STRETCH, IDS_FILL_FIT, IDS_FILL_CROP, IDS_FILL_TILE};
const int kModeButtons[kFillModeCount] = {IDC_FILL_STRETCH, IDC_FILL_FIT, IDC_FILL_CROP, IDC_FILL_TILE};
const int kModeLabels[kFillModeCount] = {IDC_FILL_STRETCH_LABEL, IDC_FILL_FIT_LABEL, IDC_FILL_CROP_LABEL,
                                         IDC_FILL_TILE_LABEL};
constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 450;
constexpr int kLabelHeight = 24;

int ScaledSize(int pixels)
{
    return static_cast<int>(std::floor(pixels * GetUiInterfaceScale() + 0.5));
}

} // namespace

CFillModeDialog::CFillModeDialog(CWnd* parent) : CKWTDialog(IDD_FILL_MODE, parent)
{
}

CFillModeDialog::~CFillModeDialog() = default;

BOOL CFillModeDialog::OnInitDialog()
{
    CKWTDialog::OnInitDialog();
    CScopedBitmap pictures[kFillModeCount];
    for (int i = 0; i < kFillModeCount; ++i) {
        pictures[i].Reset(LoadSkinPicture(kModePictures[i]));
        const SIZE size = GetBitmapSize(pictures[i]);
        if (size.cx < kFillModeCount)
            pictures[i].Reset();
        else if (m_nFrameWidth == 0) {
            m_nFrameWidth = size.cx / kFillModeCount;
            m_nFrameHeight = size.cy;
        }
    }
    // Without any picture the buttons keep their template size, so that they can still be clicked.
    if (m_nFrameWidth == 0)
        if (HWND first = GetDlgItem(kModeButtons[0])) {
            const RECT rc = ChildRectInParent(first);
            m_nFrameWidth = rc.right - rc.left;
            m_nFrameHeight = rc.bottom - rc.top;
        }
    for (int i = 0; i < kFillModeCount; ++i) {
        HWND button = GetDlgItem(kModeButtons[i]);
        if (!button || !m_btnMode[i].SubclassDlgItem(kModeButtons[i], this))
            continue;
        const RECT place = ChildRectInParent(button);
        // A missing picture leaves the button without image and its label without text.
        const BOOL loaded = pictures[i] ? TRUE : FALSE;
        const SIZE size = GetBitmapSize(pictures[i]);
        m_btnMode[i].SetImageShape(place.left, place.top, pictures[i].Get(),
                                   loaded ? size.cx / kFillModeCount : m_nFrameWidth,
                                   loaded ? size.cy : m_nFrameHeight, 0, nullptr, 0, TRUE);
        if (m_stcLabel[i].SubclassDlgItem(kModeLabels[i], this)) {
            m_stcLabel[i].SetText(loaded ? LoadResString(kModeStrings[i]).c_str() : L"");
            m_stcLabel[i].SetBackgroundColor(kFillModeBackground);
        }
    }
    SetDialogSize();

    const double ratio = GetUiDisplayRatio() > 0.0 ? GetUiDisplayRatio() : 1.0;
    LOGFONTW lf = {};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf)) {
        lf.lfHeight = static_cast<LONG>(std::floor(lf.lfHeight * (GetUiInterfaceScale() / ratio)));
        m_fontButtons.Reset(CreateFontIndirectW(&lf));
    }
    SetButtonFonts();
    CheckModeButton();
    ArrangeControls();
    return TRUE;
}

void CFillModeDialog::SetDialogSize() const
{
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, ScaledSize(kDesignWidth), ScaledSize(kDesignHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFillModeDialog::SetButtonFonts() const
{
    if (!m_fontButtons)
        return;
    for (int id : {IDOK, IDCANCEL})
        if (HWND button = GetDlgItem(id))
            ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontButtons.Get()), TRUE);
}

void CFillModeDialog::CheckModeButton()
{
    for (int i = 0; i < kFillModeCount; ++i)
        if (m_btnMode[i].GetSafeHwnd())
            m_btnMode[i].SetToggleState(i == m_nMode ? 1 : 0);
}

void CFillModeDialog::OnModeButton(UINT id)
{
    m_nMode = static_cast<int>(id) - IDC_FILL_STRETCH;
    CheckModeButton();
}

void CFillModeDialog::ArrangeControls() const
{
    RECT client;
    GetClientRect(&client);
    const int w = m_nFrameWidth, h = m_nFrameHeight;
    const int right = client.right - w - 40;
    const POINT buttons[kFillModeCount] = {{40, 20}, {40, h + 60}, {right, 20}, {right, h + 60}};
    const POINT labels[kFillModeCount] = {{40, h + 20}, {40, 2 * h + 60}, {right, h + 20}, {right, 2 * h + 60}};
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    for (int i = 0; i < kFillModeCount; ++i) {
        if (HWND button = GetDlgItem(kModeButtons[i]))
            ::SetWindowPos(button, nullptr, buttons[i].x, buttons[i].y, w, h, flags);
        if (HWND label = GetDlgItem(kModeLabels[i]))
            ::SetWindowPos(label, nullptr, labels[i].x, labels[i].y, w, kLabelHeight, flags);
    }
    HWND ok = GetDlgItem(IDOK), cancel = GetDlgItem(IDCANCEL);
    if (!ok || !cancel)
        return;
    RECT rc;
    ::GetWindowRect(ok, &rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    const int x = client.right - 2 * width - 55, y = client.bottom - height - 10;
    ::SetWindowPos(ok, nullptr, x, y, 0, 0, flags | SWP_NOSIZE);
    ::SetWindowPos(cancel, nullptr, x + width + 15, y, 0, 0, flags | SWP_NOSIZE);
}

bool CFillModeDialog::OnSize(WPARAM wp, LPARAM, LRESULT&)
{
    if (wp != SIZE_MINIMIZED)
        ArrangeControls();
    return false; // the skin's own size handling follows
}

bool CFillModeDialog::OnShowWindow(WPARAM wp, LPARAM lp, LRESULT& result)
{
    CKWTDialog::OnShowWindow(wp, lp, result);
    // The dialog is laid out in pixels: the rescale of its first show must not change that.
    if (wp) {
        SetDialogSize();
        SetButtonFonts();
        ArrangeControls();
    }
    return true;
}

bool CFillModeDialog::OnEraseBkgnd(WPARAM wp, LPARAM, LRESULT& result)
{
    FillClientArea(m_hWnd, reinterpret_cast<HDC>(wp), kFillModeBackground);
    result = TRUE;
    return true;
}
