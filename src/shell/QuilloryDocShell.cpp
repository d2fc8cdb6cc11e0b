// The project document's side that talks to the application, its main frame and the document
// manager: new, open, save, the save question and the save commands.
#include "output/LightScribeManager.h"
#include "project/QuilloryDoc.h"

#include "base/SystemHelpers.h"
#include "framework/FrameworkIds.h"
#include "framework/WinApp.h"
#include "shell/QuilloryApp.h"
#include "shell/QuilloryMainFrm.h"
#include "shell/Resource.h"

#include "shell/DocManagerEx.h"

BEGIN_MESSAGE_MAP(CQuilloryDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE_STEP, &CQuilloryDoc::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS_STEP, &CQuilloryDoc::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

HWND ExistingMainWindow()
{
    HWND main = GetMainHwnd();
    return main && IsWindow(main) ? main : nullptr;
}

// The short form of a command prompt: the text between the first line break and the next one.
std::wstring PromptTitle(UINT stringId)
{
    // With "Save the job\nSave\nCtrl+S" the breaks are at 12 and 17, so the 4 characters from 13
    // on come back: "Save". Text without a break is returned whole.
    const std::wstring text = LoadStringFromResource(stringId);
    const size_t first = text.find(L'\n');
    if (first == std::wstring::npos)
        return text;
    const size_t next = text.find(L'\n', first + 1);
    return text.substr(first + 1, next == std::wstring::npos ? std::wstring::npos : next - first - 1);
}

// Does nothing when there is no application or its document manager is not a CDocManagerEx.
void SetNextFileDialogTitle(const std::wstring& title)
{
    CWinApp* app = GetApp();
    if (auto* manager = app ? dynamic_cast<CDocManagerEx*>(app->GetDocManager()) : nullptr)
        manager->SetValue(L"Title", title.c_str());
}

} // namespace

void CQuilloryDoc::SyncMainFrameStep(int flag)
{
    if (auto* frame = dynamic_cast<CQuilloryMainFrm*>(GetMainWnd()); frame && IsWindow(frame->m_hWnd))
        frame->SyncCurrentStep(flag);
}

void CQuilloryDoc::InitLabelFlashDrives()
{
    // Without the driver library the program simply offers no LabelFlash drive.
    CQuilloryApp* app = GetQuilloryApp();
    if (!app)
        return;
    CLabelFlashDriver& driver = app->m_labelFlashDriver;
    if (FAILED(driver.Open()) || FAILED(driver.EnumDrives()))
        return;
    // Drive 0 becomes the selected one; a failed open or enumeration leaves before any selection.
    if (driver.GetDriveCount() > 0)
        driver.SelectDrive(0);
}

int CQuilloryDoc::ChooseStartingKind() const
{
    // LightScribe wins when both kinds of drive are present. LabelFlash also needs showLfBtn, and
    // its count comes from the driver that InitLabelFlashDrives fills.
    if (m_LightScribe.GetCurrentDrive() >= 0)
        return kLightScribeDisc;
    if (const CQuilloryApp* app = GetQuilloryApp();
        app && app->m_labelFlashDriver.GetDriveCount() > 0 && app->GetFeatures().showLfBtn)
        return kLabelFlashDisc;
    return kDiscLabel;
}

void CQuilloryDoc::SettleAlwaysShowLsSetting() const
{
    // With a LightScribe drive at hand its button shows anyway: no offer of the software.
    CQuilloryApp* app = GetQuilloryApp();
    if (!app || m_LightScribe.GetCurrentDrive() < 0)
        return;
    // GetFeatures gives a const reference, so a copy is changed and handed back whole.
    FeatureValues features = app->GetFeatures();
    features.alwaysShowLsBtn = FALSE;
    app->SetFeatures(features);
}

BOOL CQuilloryDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    InitNewProject();
    ClearModified();
    // The first new document can come before the main window exists; the step display is then left
    // alone.
    if (HWND main = ExistingMainWindow()) {
        SyncMainFrameStep(0);
        ::SendMessageW(main, WM_GOTO_STEP, 0, 0);
    }
    return TRUE;
}

BOOL CQuilloryDoc::OnOpenDocument(const wchar_t* path)
{
    const DWORD attributes = path && *path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    // Taken before LoadProject changes the document, so that both failure paths below can hand it
    // to AbandonOpen. The path check above needs no backup because nothing has been touched yet.
    const OpenBackup backup = TakeOpenBackup();
    if (LoadProject(path) != S_OK) {
        MessageBoxFromId(MB_OK | MB_ICONEXCLAMATION, IDS_OPEN_FAILED);
        AbandonOpen(backup);
        return FALSE;
    }
    // The label kind is known only once the project is loaded, so a missing drive can refuse it no
    // earlier than here.
    if (m_nLabelKind == kLightScribeDisc && m_LightScribe.GetCurrentDrive() < 0) {
        MessageBoxFromId(MB_OK | MB_ICONEXCLAMATION, IDS_LIGHTSCRIBE_NO_DRIVE, {path});
        AbandonOpen(backup);
        return FALSE;
    }
    ClearModified();
    if (HWND main = ExistingMainWindow()) {
        // m_nStep counts from 1 and the message from 0: step 3 is posted as 2. Posting lets this
        // function finish setting its flags before the window handles the change.
        SyncMainFrameStep(0);
        ::PostMessageW(main, WM_GOTO_STEP, static_cast<WPARAM>(m_nStep - 1), 0);
    }
    // Leaving a later step then asks before the job is dropped.
    if (m_nStep != 1) {
        SetModifiedFlag(TRUE);
        m_bEdited = TRUE;
    }
    m_bSavedOrOpened = TRUE;
    m_bCleanSinceSave = TRUE;
    return TRUE;
}

BOOL CQuilloryDoc::OnSaveDocument(const wchar_t* path)
{
    if (ExistingMainWindow())
        SyncMainFrameStep(1);
    // A failed save returns before the two flags below are set, so SaveModified goes on judging
    // the job by their earlier values.
    if (SaveProject(path) != S_OK) {
        MessageBoxFromId(MB_OK | MB_ICONEXCLAMATION, IDS_SAVE_FAILED);
        return FALSE;
    }
    m_bSavedOrOpened = TRUE;
    m_bCleanSinceSave = TRUE;
    return TRUE;
}

BOOL CQuilloryDoc::SaveModified()
{
    // Until the job has been saved or opened once, the modified flag decides whether to ask; after
    // that only m_bCleanSinceSave does.
    if (!m_bSavedOrOpened ? !IsModified() : m_bCleanSinceSave)
        return TRUE;
    std::wstring name = m_strPathName;
    if (!name.empty()) {
        const size_t slash = name.find_last_of(L"\\/");
        if (slash != std::wstring::npos)
            name.erase(0, slash + 1);
        // Only the last extension goes: "C:\Jobs\Party.v2.abc" is shown as "Party.v2". A name that
        // merely starts with a dot, such as ".abc", is kept, since cutting it would leave nothing.
        const size_t dot = name.find_last_of(L'.');
        if (dot != std::wstring::npos && dot > 0)
            name.erase(dot);
    }
    if (name.empty())
        name = m_strTitle;
    if (name.empty())
        name = LoadStringFromResource(IDS_UNTITLED);
    switch (MessageBoxFromId(MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDS_SAVE_CHANGES, {name})) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // The save's own result is the answer, so a FALSE from it holds the caller back just as
        // Cancel does.
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CQuilloryDoc::OnFileSave()
{
    // The title has to be in the document manager before the base handler runs, since that call
    // may bring up the file dialog.
    SetNextFileDialogTitle(PromptTitle(IDS_SAVEFILE_TITLE));
    CDocument::OnFileSave();
}

void CQuilloryDoc::OnFileSaveAs()
{
    SetNextFileDialogTitle(PromptTitle(IDS_SAVEFILEAS_TITLE));
    CDocument::OnFileSaveAs();
}
