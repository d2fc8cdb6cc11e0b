// The print view's two ways of burning a label into a disc: LightScribe and LabelFlash.
#include "output/PrintView.h"

#include <memory>
#include <vector>

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "output/BurnWizardDialog.h"
#include "output/LabelFlashDriver.h"
#include "output/LightScribeManager.h"
#include "output/LightScribePrintDlg.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "uikit/ErrorMessageDlg.h"

namespace {

// Label sides of the LabelFlash bitmap: Windows XP takes the smaller one.
constexpr int kLabelFlashSideXp = 2336;
constexpr int kLabelFlashSide = 2800;

} // namespace

// Works through the conditions a burn needs and stops at the first that fails, with its own
// message. RunLightScribeDialog is reached only when none of them refused.
void CPrintView::PrintLightScribe()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc) {
        CErrorMessageDlg().Show(E_FAIL, TRUE, FALSE);
        return;
    }
    CLightScribeManager& manager = doc->m_LightScribe;
    const int current = manager.GetCurrentDrive();
    if (current == -1) {
        manager.ShowError(QY_E_LS_NO_DRIVE);
        return;
    }
    std::wstring server;
    // The drive is checked only when a server is installed and its string is not empty. Otherwise
    // this block is skipped and the dialog still opens.
    if (manager.IsLightScribeInstalled(&server) && !server.empty()) {
        int count = 0;
        const HRESULT hr = manager.EnumDrives(&count);
        if (FAILED(hr)) {
            manager.ShowError(hr);
            return;
        }
        if (count <= 0) {
            manager.ShowError(QY_E_LS_NO_DRIVE);
            return;
        }
        // The list is read after EnumDrives has run, and the remembered index is tested against
        // it: with two drives, only 0 and 1 pass.
        const std::vector<LsDriveRecord> drives = manager.GetDrives();
        if (current < 0 || static_cast<size_t>(current) >= drives.size()) {
            manager.ShowError(QY_E_LS_NO_DRIVE);
            return;
        }
        const LsDriveRecord& drive = drives[static_cast<size_t>(current)];
        // A record that is not ok but carries a success code is let through.
        if (!drive.ok && FAILED(drive.error)) {
            manager.ShowError(drive.error);
            return;
        }
    }
    manager.CreatePreviewBitmap(this);
    manager.DrawPreview(*m_pLayout);
    CLightScribeManager::GetCircularTitleKind(&doc->m_nLsLabelMode, doc->m_szDesignName);
    RunLightScribeDialog();
}

void CPrintView::RunLightScribeDialog()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc)
        return;
    auto dialog = std::make_unique<CLightScribePrintDlg>(this);
    dialog->SetManager(&doc->m_LightScribe, doc);
    // Open while it runs, so that a vanished drive can end it.
    m_pLightScribeDlg = dialog.get();
    // DoModal returns once the dialog has closed, so the pointer is cleared while the object still
    // exists and cannot dangle afterwards.
    dialog->DoModal();
    m_pLightScribeDlg = nullptr;
}

// Once OpenDrive has succeeded, each way out has to pass CloseDrive, also when the bitmap cannot
// be made or the driver refuses it.
void CPrintView::PrintLabelFlash()
{
    CQuilloryApp* app = GetQuilloryApp();
    if (!app || !m_pLayout || !m_memDC)
        return;
    CLabelFlashDriver& driver = app->m_labelFlashDriver;
    if (driver.GetDriveCount() <= 0) {
        MessageBoxFromId(MB_ICONINFORMATION, IDS_PRINT_NO_LABELFLASH_DRIVE);
        return;
    }
    // A negative current drive means none is chosen; index 0 is then tried before giving up.
    if (driver.GetCurrentDrive() < 0 && driver.SelectDrive(0) < 0) {
        MessageBoxFromId(MB_ICONINFORMATION, IDS_PRINT_NO_LABELFLASH_CHOICE);
        return;
    }
    HRESULT hr = driver.OpenDrive();
    if (FAILED(hr)) {
        CErrorMessageDlg().Show(hr, TRUE, FALSE);
        return;
    }
    const int side = IsWindowsXP() ? kLabelFlashSideXp : kLabelFlashSide;
    CScopedBitmap label(CreateDIB32(m_memDC, side, side));
    if (!label) {
        driver.CloseDrive();
        CErrorMessageDlg().Show(E_OUTOFMEMORY, TRUE, FALSE);
        return;
    }
    {
        // The inner block takes the label out of m_memDC before the driver gets both, as GDI lets
        // a bitmap be selected into one device context at a time.
        CScopedSelect select(m_memDC, label.Get());
        m_pLayout->Draw(m_memDC, RECT{0, 0, side, side}, TRUE, TRUE);
    }
    // The driver copies the picture; the handle it clears is still this view's to delete.
    HBITMAP handed = label.Get();
    hr = driver.SetLabelBitmap(m_memDC, &handed);
    if (SUCCEEDED(hr)) {
        // The wizard is modal, so the driver's picture is freed after it closes, and the drive is
        // closed last.
        RunBurnWizard(driver);
        driver.FreeLabelBitmap();
    } else {
        CErrorMessageDlg().Show(hr, TRUE, FALSE);
    }
    driver.CloseDrive();
}

void CPrintView::RunBurnWizard(CLabelFlashDriver& driver)
{
    CBurnWizardDialog wizard(this, &driver);
    wizard.DoModal();
}
