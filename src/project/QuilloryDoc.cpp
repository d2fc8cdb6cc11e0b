#include "project/QuilloryDoc.h"

#include <cwchar>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "project/ProjectStringIds.h"

IMPLEMENT_DYNCREATE(CQuilloryDoc, CDocument)

CQuilloryDoc::CQuilloryDoc() : m_pLightScribe(NewLightScribeManager()), m_LightScribe(*m_pLightScribe)
{
    // The embedded objects are members: built by now in their declaration order.
    m_bSnapshotRequested = FALSE;
    m_strCallerFolder.clear();

    m_nLabelKind = kDiscLabel;
    m_szPrinterName[0] = m_szPaperName[0] = m_szDesignName[0] = L'\0';
    m_nOffsetX = m_nOffsetY = 0;
    m_bOutline = m_bHideTrackList = m_bCleanSinceSave = m_bSavedOrOpened = FALSE;
    m_nFillMode = 0;
    m_bStylesStored = FALSE;
    m_szStartLanguage[0] = m_szSystemLanguage[0] = m_szCurrentLang[0] = L'\0';
    m_nLsPrintQuality = m_nLsLabelMode = 0;

    LoadPrintSettings();

    InitNewProject();
    ClearModified();

    m_PaperTemplates.SetPlainPaperFlag();
    m_PaperTemplates.SetCurrentPaperName(LoadStringFromResource(IDS_PLAIN_PAPER).c_str());

    m_nPrinterKind = kPaperPrinter;

    InitLightScribeDrive();
    InitLabelFlashDrives();
    m_nLabelKind = ChooseStartingKind();
    InitEmbeddedObjects();
    SettleAlwaysShowLsSetting();

    m_szSnapshotPath[0] = L'\0';
}

CQuilloryDoc::~CQuilloryDoc()
{
    // The members then go in reverse order: caller folder, LightScribe manager, content manager,
    // paper sheet, label layout, template managers, track list.
    SavePrintSettings();
}

BOOL CQuilloryDoc::IsModified()
{
    return CDocument::IsModified();
}

void CQuilloryDoc::SetModifiedFlag(BOOL modified)
{
    CDocument::SetModifiedFlag(modified);
}

void CQuilloryDoc::InvalidateMainWindow()
{
    if (HWND main = GetMainHwnd(); main && IsWindow(main))
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void CQuilloryDoc::MarkModified()
{
    SetModifiedFlag(TRUE);
    m_bCleanSinceSave = FALSE;
    InvalidateMainWindow();
}

void CQuilloryDoc::ClearModified()
{
    SetModifiedFlag(FALSE);
    m_bCleanSinceSave = FALSE;
    m_bEdited = FALSE;
    // An untouched layout is rebuilt from its design at the next design selection.
    if (!m_Layout.IsModified())
        m_ContentManager.SetDesignApplied(FALSE);
    InvalidateMainWindow();
}

void CQuilloryDoc::ClearStyles()
{
    m_bStylesStored = FALSE;
    m_nTitleStyleCount = m_nSubtitleStyleCount = m_nDateStyleCount = 0;
    for (int i = 0; i < kMaxStylesPerField; ++i) {
        m_TitleStyles[i] = TextStyleRecord{};
        m_SubtitleStyles[i] = TextStyleRecord{};
        m_DateStyles[i] = TextStyleRecord{};
    }
    m_ContentStyle = TextStyleRecord{};
}

void CQuilloryDoc::InitNewProject()
{
    m_nStep = 1;
    m_nCopies = 1;
    m_nTargetLabel = 0;
    m_bCleanSinceSave = FALSE;
    m_bSavedOrOpened = FALSE;

    ClearStyles();

    m_szTitle[0] = m_szAuthor[0] = m_szDate[0] = L'\0';
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    m_DateParts = SYSTEMTIME{};
    m_DateParts.wYear = now.wYear;
    m_DateParts.wMonth = now.wMonth;
    m_DateParts.wDay = now.wDay;

    m_Tracks.clear();

    m_Layout.SetModified(0);
    m_szBackgroundName[0] = m_szDesignName[0] = m_szPaperName[0] = m_szPrinterName[0] = L'\0';
    m_nFillMode = 0;
    m_Layout.ClearBackground();
}

void CQuilloryDoc::ResetContent()
{
    m_nCopies = 1;
    m_nTargetLabel = 0;
    ClearStyles();
    m_Layout.SetModified(0);
    m_bEdited = FALSE;
    m_szBackgroundName[0] = m_szDesignName[0] = m_szPaperName[0] = m_szPrinterName[0] = L'\0';
    m_Layout.ClearBackground();
    m_nFillMode = 0;
    m_bCleanSinceSave = FALSE;
    m_ContentManager.SetDesignApplied(FALSE);
    InvalidateMainWindow();
}

void CQuilloryDoc::SetDateToToday()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    wchar_t text[kDocTextChars] = {};
    // With the main window up the user's short date format applies, as its date picker would show
    // it; without one the fixed day/month/year form.
    HWND main = GetMainHwnd();
    if (!main || !IsWindow(main) ||
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, text, kDocTextChars) <= 0)
        swprintf(text, kDocTextChars, L"%02u/%02u/%04u", now.wDay, now.wMonth, now.wYear);
    lstrcpynW(m_szDate, text, kDocTextChars);
    m_DateParts = SYSTEMTIME{};
    m_DateParts.wYear = now.wYear;
    m_DateParts.wMonth = now.wMonth;
    m_DateParts.wDay = now.wDay;
}

void CQuilloryDoc::InitEmbeddedObjects()
{
    m_Layout.SetLayoutTemplateManager(&m_LayoutTemplates);
    m_Layout.SetPaperTemplateManager(&m_PaperTemplates);
    // Without a resource library the layout keeps its own default face.
    const std::wstring face = LoadStringFromResource(IDS_DEFAULT_FACE);
    if (!face.empty())
        m_Layout.SetDefaultFaceName(face.c_str());
    m_PaperSheet.SetPaperManager(&m_PaperTemplates);
    ContentChoices choices;
    choices.paperName = m_szPaperName;
    choices.designName = m_szDesignName;
    choices.backgroundName = m_szBackgroundName;
    m_ContentManager.SetDocumentChoices(choices);
    // Without content folders the lists stay empty; the job still starts.
    m_ContentManager.Init(&m_PaperTemplates, &m_LayoutTemplates, &m_PaperSheet, &m_Layout, this);
}

CQuilloryDoc::OpenBackup CQuilloryDoc::TakeOpenBackup() const
{
    OpenBackup backup = {};
    backup.labelKind = m_nLabelKind;
    backup.offsetX = m_nOffsetX;
    backup.offsetY = m_nOffsetY;
    backup.outline = m_bOutline;
    backup.hideTrackList = m_bHideTrackList;
    backup.lsPrintQuality = m_nLsPrintQuality;
    backup.lsLabelMode = m_nLsLabelMode;
    backup.lsDriveIndex = GetLightScribeDrive(&backup.lsDriveLetter);
    return backup;
}

void CQuilloryDoc::AbandonOpen(const OpenBackup& backup)
{
    InitNewProject();
    // The machine's print options and drive choice are as before the open, the label kind too,
    // and no item of the file stays in the layout.
    m_nLabelKind = backup.labelKind;
    m_nOffsetX = backup.offsetX;
    m_nOffsetY = backup.offsetY;
    m_bOutline = backup.outline;
    m_bHideTrackList = backup.hideTrackList;
    m_nLsPrintQuality = backup.lsPrintQuality;
    m_nLsLabelMode = backup.lsLabelMode;
    SetLightScribeDrive(backup.lsDriveIndex, backup.lsDriveLetter);
    m_Layout.ResetItems();
    m_Layout.SetLabelKind(m_nLabelKind);
    m_ContentManager.SetLabelType(m_nLabelKind);
    ClearModified();
}
