// The pages of the preferences dialog: print offsets with the calibration picture, the printing
// options, the interface language, the LightScribe drive and the LabelFlash drives. Each page is a
// child dialog that scales itself once it is made and keeps what the user chose in the dialog's
// values until its OK step.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "base/Scoped.h"
#include "interfaces/Lexivane.h"
#include "output/LightScribeManager.h"
#include "uikit/PageDialog.h"

class CLabelFlashDriver;

// What the dialog exchanges with the main frame.
struct PreferenceValues {
    int nOffsetX = 0; // tenths of a millimetre
    int nOffsetY = 0;
    BOOL bOutline = FALSE;
    BOOL bHideTrackList = FALSE;
    BOOL bThirdOption = FALSE;
    wchar_t szStartLanguage[kLexivaneBufferChars] = {};
    wchar_t szSystemLanguage[kLexivaneBufferChars] = {};
    // Result: empty for the system language.
    wchar_t szChosenLanguage[kLexivaneBufferChars] = {};
    // Result: index into the LabelFlash driver's drive table.
    int nLabelFlashDrive = -1;
};

constexpr int kMinPrefOffsetX = -200;
constexpr int kMaxPrefOffsetX = 200;
constexpr int kMinPrefOffsetY = -250;
constexpr int kMaxPrefOffsetY = 250;

// An offset edit's text: floor(millimetres x 10) when the whole text is a decimal number (spaces
// around it allowed) in the range, the nearer limit outside it, 0 for anything else. numeric
// tells whether the text was a number at all.
int OffsetFromText(const wchar_t* text, int low, int high, BOOL* numeric = nullptr);
// "%.1f" of the offset in millimetres.
std::wstring OffsetText(int offset);

// Marker units of the calibration picture: relative to the picture's centre, -84..84 across and
// -108..108 down whatever the picture's size; an offset is 0.3 marker units per tenth of a
// millimetre on both axes.
POINT MarkerFromPoint(POINT point, const RECT& picture);
POINT PointFromMarker(POINT marker, const RECT& picture);
int OffsetFromMarker(int units);
int MarkerFromOffset(int offset);

class CPreferencePage : public CScaledDialog {
    DECLARE_DYNAMIC(CPreferencePage)
public:
    CPreferencePage(UINT templateId, PreferenceValues& values);

    // Made as a child of the dialog: a control parent whose children are rescaled with its own
    // factors.
    BOOL CreatePage(CWnd* parent);

protected:
    // Children the page places itself and the rescale leaves alone.
    virtual BOOL KeepsOwnPlace(int) const { return FALSE; }
    void AddTabStop(int id) const;
    void SetItemText(int id, const wchar_t* text) const;
    std::wstring GetItemText(int id) const;

    PreferenceValues& m_values;
};

class CPrintOffsetPage : public CPreferencePage {
    DECLARE_DYNAMIC(CPrintOffsetPage)
public:
    explicit CPrintOffsetPage(PreferenceValues& values);

    BOOL OnInitDialog() override;
    void OnOK() override;

    POINT GetMarker() const { return m_marker; }
    const RECT& GetPictureRect() const { return m_rcPicture; }
    // The picture's active area, in page coordinates.
    RECT GetActiveArea() const;

protected:
    BOOL KeepsOwnPlace(int id) const override;
    void OnEditXChange();
    void OnEditYChange();
    void OnEditXKillFocus();
    void OnEditYKillFocus();
    bool OnVScroll(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMouseMove(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCaptureChanged(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDrawItem(WPARAM wp, LPARAM lp, LRESULT& result);

    // Reads an edit and lets the marker and the spin follow; rewrite: always put the value back
    // as "%.1f", else only when it had to be corrected.
    void CheckEdit(int editId, BOOL rewrite);
    void MoveMarkerTo(POINT point);
    void InvalidatePicture() const;

    CScopedBitmap m_bmpPicture;
    CScopedBitmap m_bmpButtonX;
    CScopedBitmap m_bmpButtonY;
    RECT m_rcPicture = {};
    POINT m_marker = {};
    BOOL m_bTracking = FALSE;
    BOOL m_bChecking = FALSE;

    DECLARE_MESSAGE_MAP()
};

class COptionsPage : public CPreferencePage {
    DECLARE_DYNAMIC(COptionsPage)
public:
    explicit COptionsPage(PreferenceValues& values);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    DECLARE_MESSAGE_MAP()
};

class CLanguagePage : public CPreferencePage {
    DECLARE_DYNAMIC(CLanguagePage)
public:
    // language: the application's language library (may be null: no languages offered).
    CLanguagePage(PreferenceValues& values, ILexivane* language);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSystemLanguage();
    void OnChosenLanguage();

    ILexivane* m_pLanguage;
    std::vector<std::wstring> m_codes; // per combo entry

    DECLARE_MESSAGE_MAP()
};

class CLightScribeDrivePage : public CPreferencePage {
    DECLARE_DYNAMIC(CLightScribeDrivePage)
public:
    CLightScribeDrivePage(PreferenceValues& values, CLightScribeManager* manager, CLabelFlashDriver* labelFlash,
                          BOOL dualDriveCombo);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The details of the drive selected in the combo.
    void ShowDriveDetails();

protected:
    void FillDriveList();
    void OnDriveChange();
    void EnableDriveList(BOOL enable) const;

    CLightScribeManager* m_pManager;
    CLabelFlashDriver* m_pLabelFlash;
    BOOL m_bDualDriveCombo;
    std::vector<LsDriveRecord> m_drives; // per combo entry
    CScopedBitmap m_bmpPicture;

    DECLARE_MESSAGE_MAP()
};

class CDriveInfoPage : public CPreferencePage {
    DECLARE_DYNAMIC(CDriveInfoPage)
public:
    CDriveInfoPage(PreferenceValues& values, CLabelFlashDriver* driver);

    BOOL OnInitDialog() override;

protected:
    void FillDriveList();
    void OnDriveChange();
    void ShowDriveDetails(int driveIndex);

    CLabelFlashDriver* m_pDriver;

    DECLARE_MESSAGE_MAP()
};

// A bitmap of the resource library, the large one in display mode 2 when the library has it.
HBITMAP LoadPreferenceBitmap(UINT normalId, UINT largeId);
