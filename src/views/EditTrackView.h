// The second wizard step: album title, artist, date and the track list, typed in place or
// imported from media files and M3U playlists. The view works on the list itself and writes it
// into the document only when the step is left.
#pragma once
#include "shell/BaseStepView.h"
#include "uikit/ColorEdit.h"
#include "uikit/FlatDateTimeCtrl.h"
#include "uikit/ReportCtrl.h"
#include "uikit/SkinButton.h"
#include "uikit/StyledStatic.h"

#include <string>
#include <vector>

class CQuilloryDoc;

// The view's working copy of what it stores into the document.
struct CTrackListData {
    std::wstring title;
    std::wstring artist;
    std::wstring date;
    int rowCount = 0;
    std::vector<std::wstring> numbers;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> artists;
    std::vector<std::wstring> lengths;

    void Clear();
};

class CEditTrackView : public CBaseStepView {
    DECLARE_DYNCREATE(CEditTrackView)
public:
    CEditTrackView();
    ~CEditTrackView() override;

    static const CRuntimeClass* GetThisClass() { return RUNTIME_CLASS(CEditTrackView); }

    BOOL OnInitDialog() override;
    int OnEnterStep(int stepId) override;
    int OnLeaveStep(int flag) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    // Fills the first row without title, artist and length, or appends a row. Always 1.
    int AddTrack(const wchar_t* title, const wchar_t* artist, const wchar_t* length);
    // The same for many tracks in one pass over the list: its empty rows are found once and
    // filled in order, the rest is appended, and the list is redrawn once at the end.
    struct TrackTexts {
        std::wstring title, artist, length;
    };
    void AddTracks(const std::vector<TrackTexts>& tracks);
    void ClearList();
    void Renumber();
    void LoadFromDocument();
    void ReadListIntoData();
    void SaveToDocument();
    void ImportFiles();
    // Adds the tracks of one chosen file; false when it could be read neither as a playlist nor
    // as a media file (the user has been told).
    bool ImportFile(const std::wstring& path);

    const CTrackListData& GetData() const { return m_data; }
    CReportCtrl& GetList() { return m_wndList; }
    QlrButton& GetButton(UINT id);

    static constexpr int kDefaultRowCount = 15;
    // Characters of the file dialog's buffer for all chosen names.
    static constexpr DWORD kImportBufferChars = 2600;

protected:
    void OnAdd();
    void OnRemove();
    void OnClear();
    void OnUp();
    void OnDown();
    void OnImport();
    void OnListClick(NMHDR* hdr, LRESULT* result);
    // The first selected row one place up or down, clamped at the ends.
    void MoveSelection(bool up);

    bool OnSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);

    // The list's own notifications (WM_APP+10000 and up); true when one was taken.
    bool OnListNotification(UINT message, WPARAM wp, LPARAM lp);
    void EnableButton(UINT id, bool enable);
    void EnableUpDown(int row, int count);
    int FirstSelectedRow() const;
    void MarkDocumentModified() const;
    void ArrangeControls(int cx, int cy);
    void EnsureBackBuffer(int cx, int cy);
    // Several paths of a multiple choice (folder, then the names), or the one chosen path.
    static std::vector<std::wstring> ChosenPaths(const wchar_t* buffer);

    CQuilloryDoc* m_pDoc = nullptr;
    CTrackListData m_data;
    SYSTEMTIME m_dateParts = {};
    int m_nDefaultRows = kDefaultRowCount;
    CScopedBitmap m_bmpBuffer;
    SIZE m_sizeBuffer = {0, 0};
    POINT m_ptButtons = {0, 0};

    CStyledStatic m_wndCaption;
    CStyledStatic m_lblTitle;
    CStyledStatic m_lblArtist;
    CStyledStatic m_lblDate;
    CColorEdit m_editTitle;
    CColorEdit m_editArtist;
    CFlatDateTimeCtrl m_wndDate;
    CReportCtrl m_wndList;
    QlrButton m_btnAdd;
    QlrButton m_btnRemove;
    QlrButton m_btnClear;
    QlrButton m_btnUp;
    QlrButton m_btnDown;
    QlrButton m_btnImport;

    DECLARE_MESSAGE_MAP()
};
