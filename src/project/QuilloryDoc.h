// The one project document: everything one label job consists of, and the objects that work on it.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "engine/LabelLayout.h"
#include "engine/TrackListItem.h"
#include "framework/Document.h"
#include "interfaces/TitleHost.h"
#include "project/ContentManager.h"
#include "project/LayoutTemplates.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"
#include "project/TrackInfo.h"

class CLightScribeManager;

constexpr int kDocTextChars = 260;
constexpr int kMaxStylesPerField = 3;
// A hand-over's track count is followed up to this many tracks, or up to its last track section
// when that lies further.
constexpr int kMaxHandOverTracks = 999;

// Valid ranges of the print options a project file carries.
constexpr int kMinCopies = 1;
constexpr int kMaxCopies = 99;
constexpr int kMinOffsetX = -200;
constexpr int kMaxOffsetX = 200;
constexpr int kMinOffsetY = -250;
constexpr int kMaxOffsetY = 250;

// One stored text style: the point size is carried but never used; the style set holds the style.
struct TextStyleRecord {
    int pointSize;
    TitleStyleSet styles;
};

// "/" separates day, month and year; the day must exist in that month and year (from 1900).
BOOL ParseDateText(const wchar_t* text, SYSTEMTIME* date);

// The install folder of the product under the machine-wide key path; empty when none is found.
std::wstring FindCallerInstallPath(const wchar_t* keyPath);
// A snapshot path a hand-over file may name: a plain absolute path (drive or network share) of a
// ".png" file outside the Windows folder and the program folder. The print job writes the file,
// and deletes it when the print fails.
BOOL IsHandOverSnapshotPath(const wchar_t* path);

class CQuilloryDoc : public CDocument {
    DECLARE_DYNCREATE(CQuilloryDoc)
public:
    CQuilloryDoc();
    ~CQuilloryDoc() override;

    BOOL IsModified() override;
    void SetModifiedFlag(BOOL modified = TRUE) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const wchar_t* path) override;
    BOOL OnSaveDocument(const wchar_t* path) override;
    BOOL SaveModified() override;

    void MarkModified();
    void ClearModified();
    void InitNewProject();
    void ResetContent();
    void SetDateToToday();
    BOOL IsDiscBurnKind() const { return m_nLabelKind == kLightScribeDisc || m_nLabelKind == kLabelFlashDisc; }

    HRESULT SaveProject(const wchar_t* path);
    HRESULT LoadProject(const wchar_t* path);
    BOOL ReadHandOverFile(const wchar_t* path);
    void LoadPrintSettings();
    void SavePrintSettings();

    int GetStep() const { return m_nStep; }
    CPaperTemplateManager* GetPaperTemplateManager() { return &m_PaperTemplates; }
    CLayoutTemplateManager* GetLayoutTemplateManager() { return &m_LayoutTemplates; }
    CLightScribeManager* GetLightScribeManager() { return &m_LightScribe; }
    // The LightScribe drive choice as the project file and the print settings keep it.
    int GetLightScribeDrive(char* letter = nullptr) const;
    void SetLightScribeDrive(int index, char letter);
    void SelectLightScribeDriveByLetter(int index, char letter);
    void SetEdited(BOOL edited) { m_bEdited = edited; }

    // Fields, in the order the job keeps them.
    int m_nStep = 1;
    wchar_t m_szPrinterName[kDocTextChars] = {};
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nCopies = 1;
    int m_nTargetLabel = 0;
    BOOL m_bOutline = FALSE;
    BOOL m_bHideTrackList = FALSE;
    BOOL m_bCleanSinceSave = FALSE;
    BOOL m_bSavedOrOpened = FALSE;
    wchar_t m_szStartLanguage[kDocTextChars] = {};
    wchar_t m_szSystemLanguage[kDocTextChars] = {};
    wchar_t m_szCurrentLang[kDocTextChars] = {};
    BOOL m_bIsSystemDefault = TRUE;
    int m_nLabelKind = kDiscLabel;
    wchar_t m_szPaperName[kDocTextChars] = {};
    wchar_t m_szDesignName[kDocTextChars] = {};
    wchar_t m_szBackgroundName[kDocTextChars] = {};
    int m_nFillMode = 0;
    BOOL m_bStylesStored = FALSE;
    int m_nTitleStyleCount = 0;
    TextStyleRecord m_TitleStyles[kMaxStylesPerField] = {};
    int m_nSubtitleStyleCount = 0;
    TextStyleRecord m_SubtitleStyles[kMaxStylesPerField] = {};
    int m_nDateStyleCount = 0;
    TextStyleRecord m_DateStyles[kMaxStylesPerField] = {};
    TextStyleRecord m_ContentStyle = {};
    wchar_t m_szTitle[kDocTextChars] = {};
    wchar_t m_szAuthor[kDocTextChars] = {};
    wchar_t m_szDate[kDocTextChars] = {};
    SYSTEMTIME m_DateParts = {};
    // A vector rather than a deque: the layout's track lists read it in this form.
    TrackList m_Tracks;
    int m_nLsPrintQuality = 0;
    int m_nLsLabelMode = 0;
    int m_nPrinterKind = 0;
    CPaperTemplateManager m_PaperTemplates;
    CLayoutTemplateManager m_LayoutTemplates;
    CLabelLayout m_Layout;
    CPaperSheet m_PaperSheet;
    CContentManager m_ContentManager;
    // The manager is made and deleted by the document's LightScribe side, which knows its class.
    struct LightScribeDeleter {
        void operator()(CLightScribeManager* manager) const;
    };
    std::unique_ptr<CLightScribeManager, LightScribeDeleter> m_pLightScribe;
    CLightScribeManager& m_LightScribe;
    wchar_t m_szSnapshotPath[kDocTextChars] = {};
    BOOL m_bSnapshotRequested = FALSE;
    std::wstring m_strCallerFolder;
    BOOL m_bEdited = FALSE;

protected:
    void OnFileSave();
    void OnFileSaveAs();

    static CLightScribeManager* NewLightScribeManager();
    void InitLightScribeDrive();
    void InitLabelFlashDrives();
    int ChooseStartingKind() const;
    void SettleAlwaysShowLsSetting() const;
    void InitEmbeddedObjects();
    void InvalidateMainWindow();
    // Asks the main frame's current step view to reload (0) or store into the document (1).
    void SyncMainFrameStep(int flag);
    void ClearStyles();
    // What an open may change besides the job itself, kept to be put back when the open fails.
    struct OpenBackup {
        int labelKind;
        int offsetX, offsetY;
        BOOL outline, hideTrackList;
        int lsPrintQuality, lsLabelMode;
        int lsDriveIndex;
        char lsDriveLetter;
    };
    OpenBackup TakeOpenBackup() const;
    // An open that failed: a fresh job again, with nothing of the file left behind.
    void AbandonOpen(const OpenBackup& backup);

    DECLARE_MESSAGE_MAP()
};
