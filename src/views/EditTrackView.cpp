/*
 * Edits an album's title, artist and date together with its track list, and fills that list from
 * playlists or media files. Entering the step copies the document into the controls; leaving it
 * reads the controls into m_data and m_dateParts and writes those back, so in between the list
 * view holds the current tracks and the document only receives its modified mark. Button commands,
 * list notifications and imports change the rows and then bring row numbers and button states into
 * line. Painting composes background and caption frame in a back buffer that grows with the
 * window, and the buttons take their backgrounds from it.
 */
#include "views/EditTrackView.h"

#include "base/SystemHelpers.h"
#include "framework/FrameworkIds.h"
#include "framework/WinApp.h"
#include "project/M3UPlaylist.h"
#include "project/MediaMetadata.h"
#include "project/QuilloryDoc.h"
#include "shell/FileDialogEx.h"
#include "shell/QuilloryApp.h"
#include "shell/Resource.h"
#include "shell/SkinPicture.h"
#include "shell/WizardStep.h"
#include "uikit/DrawHelpers.h"
#include "uikit/Themes.h"
#include "views/TrackViewIds.h"

#include <shlwapi.h>

#include <cwchar>

IMPLEMENT_DYNCREATE(CEditTrackView, CBaseStepView)

BEGIN_MESSAGE_MAP(CEditTrackView, CBaseStepView)
    ON_COMMAND(IDC_TRACK_ADD, &CEditTrackView::OnAdd)
    ON_COMMAND(IDC_TRACK_REMOVE, &CEditTrackView::OnRemove)
    ON_COMMAND(IDC_TRACK_CLEAR, &CEditTrackView::OnClear)
    ON_COMMAND(IDC_TRACK_UP, &CEditTrackView::OnUp)
    ON_COMMAND(IDC_TRACK_DOWN, &CEditTrackView::OnDown)
    ON_COMMAND(IDC_TRACK_IMPORT, &CEditTrackView::OnImport)
    ON_NOTIFY(NM_CLICK, IDC_TRACK_LIST, &CEditTrackView::OnListClick)
    ON_MESSAGE(WM_SIZE, &CEditTrackView::OnSize)
    ON_MESSAGE(WM_PAINT, &CEditTrackView::OnPaint)
END_MESSAGE_MAP()

namespace {

// A COLORREF literal reads 0x00BBGGRR: 0x88726D is red 0x6D, green 0x72, blue 0x88, the reverse of
// the RGB() argument order.
constexpr COLORREF kCaptionBorder = 0x88726D;
constexpr COLORREF kCaptionFace = 0x28211E;
constexpr COLORREF kCaptionText = 0xFFFFFF;
// The field labels stand on the dark step background.
constexpr COLORREF kLabelText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kImportBackground = 0x696969;
// What the document holds of an album field; the edits take no more, so nothing typed is lost.
constexpr int kFieldChars = kDocTextChars - 1;
// The date picker's range.
constexpr SYSTEMTIME kFirstDate = {1971, 1, 0, 1, 0, 0, 0, 0};
// SYSTEMTIME has the day of the week third and the day fourth, so the 0 here is the weekday and 31
// the day.
constexpr SYSTEMTIME kLastDate = {2999, 12, 0, 31, 23, 59, 59, 0};

// Column texts of the list: 1 number, 2 title, 3 artist, 4 length.
constexpr int kNumberColumn = 1;
// Title, artist and length must stay consecutive: OnListClick tests them as one range to decide
// whether a cell may be edited.
constexpr int kTitleColumn = 2;
constexpr int kArtistColumn = 3;
constexpr int kLengthColumn = 4;

// The id serves both as the control id in the dialog template and as the key for GetButton.
struct ButtonDef {
    UINT id;
    const wchar_t* image;
    UINT tip;
};

// Each id needs its own case in GetButton, apart from import, which is the default there. A new
// entry without a case would be bound to m_btnImport.
constexpr ButtonDef kButtons[] = {
    {IDC_TRACK_ADD, L"Skin\\Btn_Add.png", IDS_TRACK_ADD_TIP},
    {IDC_TRACK_REMOVE, L"Skin\\Btn_Remove.png", IDS_TRACK_REMOVE_TIP},
    {IDC_TRACK_CLEAR, L"Skin\\Btn_ClearAll.png", IDS_TRACK_CLEAR_TIP},
    {IDC_TRACK_UP, L"Skin\\Btn_Up.png", IDS_TRACK_UP_TIP},
    {IDC_TRACK_DOWN, L"Skin\\Btn_Down.png", IDS_TRACK_DOWN_TIP},
    {IDC_TRACK_IMPORT, L"Skin\\Btn_Import.png", IDS_TRACK_IMPORT_TIP},
};

// The part after the first line break, or the whole text.
std::wstring SecondLine(UINT id)
{
    const std::wstring text = LoadResString(id);
    std::wstring line;
    if (text.find(L'\n') != std::wstring::npos && ExtractSubString(line, text, 1))
        return line;
    return text;
}

std::wstring WindowTextUpTo(HWND wnd, int chars)
{
    // chars leaves out the terminator, hence the extra element. The buffer starts zeroed, so a
    // window without text gives an empty string.
    std::vector<wchar_t> buffer(static_cast<size_t>(chars) + 1, L'\0');
    ::GetWindowTextW(wnd, buffer.data(), chars + 1);
    return buffer.data();
}

std::wstring FormatLength(ULONGLONG duration)
{
    // The duration counts units of 100 nanoseconds, and a part of a second is dropped:
    // 2,255,000,000 becomes 225 seconds, shown as 00:03:45.
    const ULONGLONG seconds = duration / 10000000ULL;
    wchar_t text[64];
    swprintf(text, 64, L"%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
             static_cast<int>(seconds % 60));
    return text;
}

// The last extension of a playlist entry's file name removed.
std::wstring WithoutExtension(const std::wstring& name)
{
    // Both ways of cutting work in place, so they need a writable, terminated copy. buffer.size()
    // includes the terminator, as MAX_PATH does. Only the last extension goes: "song.live.mp3"
    // becomes "song.live".
    std::vector<wchar_t> buffer(name.begin(), name.end());
    buffer.push_back(L'\0');
    if (buffer.size() <= MAX_PATH)
        PathRemoveExtensionW(buffer.data());
    else if (wchar_t* dot = wcsrchr(buffer.data(), L'.'))
        *dot = L'\0';
    return buffer.data();
}

} // namespace

// The four vectors run in parallel, one element per row, and SaveToDocument indexes them up to
// rowCount. They are therefore emptied together with the count.
void CTrackListData::Clear()
{
    title.clear();
    artist.clear();
    date.clear();
    rowCount = 0;
    numbers.clear();
    titles.clear();
    artists.clear();
    lengths.clear();
}

CEditTrackView::CEditTrackView() : CBaseStepView(IDD_EDIT_TRACK_VIEW)
{
    // The template's list and date picker need their classes registered.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
}

CEditTrackView::~CEditTrackView() = default;

// Returns a reference for whatever id it is given: an id without a case yields the import button,
// so callers must pass one of the six button ids.
QlrButton& CEditTrackView::GetButton(UINT id)
{
    switch (id) {
    case IDC_TRACK_ADD:
        return m_btnAdd;
    case IDC_TRACK_REMOVE:
        return m_btnRemove;
    case IDC_TRACK_CLEAR:
        return m_btnClear;
    case IDC_TRACK_UP:
        return m_btnUp;
    case IDC_TRACK_DOWN:
        return m_btnDown;
    default:
        return m_btnImport;
    }
}

// Binds the template's controls to the members and sets their texts, limits and colours. A control
// that cannot be subclassed is skipped, and ArrangeControls later passes over those without a
// window.
BOOL CEditTrackView::OnInitDialog()
{
    if (m_wndCaption.SubclassDlgItem(IDC_TRACK_CAPTION, this)) {
        m_wndCaption.SetText(SecondLine(IDS_STEP_EDIT_TRACKS).c_str());
        m_wndCaption.SetBackgroundColor(kCaptionFace).SetTextColor(kCaptionText).SetFontBold(TRUE);
    }
    const struct {
        CStyledStatic* label;
        UINT id;
        UINT text;
    } labels[] = {
        {&m_lblTitle, IDC_TRACK_TITLE_LABEL, IDS_TRACK_TITLE_LABEL},
        {&m_lblArtist, IDC_TRACK_ARTIST_LABEL, IDS_TRACK_ARTIST_LABEL},
        {&m_lblDate, IDC_TRACK_DATE_LABEL, IDS_TRACK_DATE_LABEL},
    };
    for (const auto& l : labels) {
        if (!l.label->SubclassDlgItem(l.id, this))
            continue;
        l.label->SetText(LoadResString(l.text).c_str());
        l.label->SetTransparent(TRUE).SetTextColor(kLabelText);
    }
    for (CColorEdit* edit : {&m_editTitle, &m_editArtist}) {
        if (!edit->SubclassDlgItem(edit == &m_editTitle ? IDC_TRACK_ALBUM_TITLE : IDC_TRACK_ALBUM_ARTIST, this))
            continue;
        edit->SendMessage(EM_LIMITTEXT, kFieldChars);
        if (m_font)
            edit->SetFont(m_font);
    }
    if (m_wndDate.SubclassDlgItem(IDC_TRACK_DATE, this)) {
        const SYSTEMTIME range[2] = {kFirstDate, kLastDate};
        // The two flags say that both array elements are limits; the minimum has to come first.
        m_wndDate.SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
        if (m_font)
            m_wndDate.SetFont(m_font);
    }

    if (m_wndList.SubclassDlgItem(IDC_TRACK_LIST, this)) {
        const std::wstring number = LoadResString(IDS_TRACK_COLUMN_NUMBER);
        // The widths are design pixels, scaled as every size inside the step is.
        auto width = [](int pixels) { return L", " + std::to_wstring(ScaleByDpi(pixels)); };
        // Each "; " begins another column, made of a text, a width and a third number. The first
        // entry is column 0, one pixel wide, which is why the number column has index 1; the last
        // entry is a narrow column after the length. Reordering entries means changing the column
        // constants too.
        const std::wstring columns = number + L", 1, 0; " + number + width(30) + L", 1; " +
                                     LoadResString(IDS_TRACK_COLUMN_TITLE) + width(230) + L", 0; " +
                                     LoadResString(IDS_TRACK_COLUMN_ARTIST) + width(145) + L", 0; " +
                                     LoadResString(IDS_TRACK_COLUMN_LENGTH) + width(128) + L", 2; " + L" " +
                                     L", 1, 0";
        m_wndList.SetColumns(columns.c_str());
        m_wndList.SetGridLines(TRUE);
        m_wndList.SetEditable(TRUE);
        m_wndList.SetSortable(FALSE);
        const CQuilloryApp* app = GetQuilloryApp();
        // Without an application object or a positive ratio the divisor is 1.0, so the division
        // below is always defined. With ScaleByDpi(90) at 135 and a ratio of 1.5 the font size is
        // 90.
        const double ratio = app && app->m_dDisplayRatio > 0 ? app->m_dDisplayRatio : 1.0;
        const int size = static_cast<int>(ScaleByDpi(90) / ratio);
        m_wndList.SetFontSize(size);
        m_wndList.SetHeaderFont(size);
    }

    for (const ButtonDef& def : kButtons) {
        QlrButton& button = GetButton(def.id);
        if (!button.SubclassDlgItem(def.id, this))
            continue;
        button.SetImage(SkinPicturePath(def.image).c_str());
        button.SetProperty(L"ToolTip", LoadResString(def.tip).c_str());
    }
    m_btnImport.SetColor(L"Background", kImportBackground);
    // No row is selected yet, so the buttons that act on a row start disabled. Clear and import do
    // not depend on a row and stay as they are.
    for (UINT id : {IDC_TRACK_ADD, IDC_TRACK_REMOVE, IDC_TRACK_UP, IDC_TRACK_DOWN})
        EnableButton(id, false);

    // Comes after the button pictures are set, because ArrangeControls takes the height of the
    // button row from the frame height of m_btnAdd.
    RECT client;
    GetClientRect(&client);
    ArrangeControls(client.right, client.bottom);
    return TRUE;
}

// ---- the step protocol --------------------------------------------------------------------

int CEditTrackView::OnEnterStep(int)
{
    // The document is looked up again on each entry. If there is none, m_pDoc is null, and
    // OnLeaveStep and MarkDocumentModified then do nothing.
    m_pDoc = dynamic_cast<CQuilloryDoc*>(GetDocument());
    if (!m_pDoc)
        return E_INVALIDARG;
    LoadFromDocument();
    return 0;
}

int CEditTrackView::OnLeaveStep(int)
{
    if (!m_pDoc)
        return 0;
    // The order matters: SaveToDocument writes only what ReadListIntoData has just put into m_data
    // and m_dateParts. The layout is then told that its track list is out of date, whether or not
    // a row was changed.
    ReadListIntoData();
    SaveToDocument();
    m_pDoc->m_Layout.SetTrackListDirty(1);
    return 0;
}

void CEditTrackView::LoadFromDocument()
{
    // Needs a valid m_pDoc. The list is reset first so that AddTrack finds blank numbered rows and
    // fills them from the top; further rows are appended only when those run out.
    ClearList();
    m_editTitle.SetWindowText(m_pDoc->m_szTitle);
    m_editArtist.SetWindowText(m_pDoc->m_szAuthor);

    // The parts start out as the document's own, so they are saved back unchanged if the picker
    // later reports no valid date.
    m_dateParts = m_pDoc->m_DateParts;
    // A zero year, month or day counts as no date: the picker is left alone and no message
    // appears. Parts that are all set but out of range, such as month 13, bring up the message
    // instead.
    if (m_dateParts.wYear && m_dateParts.wMonth && m_dateParts.wDay) {
        if (m_dateParts.wDay <= 31 && m_dateParts.wMonth <= 12 && m_dateParts.wYear >= 1900) {
            SYSTEMTIME date = {};
            date.wYear = m_dateParts.wYear;
            date.wMonth = m_dateParts.wMonth;
            date.wDay = m_dateParts.wDay;
            m_wndDate.SetTime(date);
        } else {
            MessageBoxFormat(MB_ICONERROR, L"DataTime Error!");
        }
    }

    for (const TrackInfo& track : m_pDoc->m_Tracks)
        AddTrack(track.title, track.artist, track.length);
}

void CEditTrackView::ReadListIntoData()
{
    // A cell still being typed into belongs to the list: a save or close through the keyboard
    // leaves the step without moving the focus out of the cell.
    m_wndList.EndEdit(TRUE);
    m_data.Clear();
    m_data.title = WindowTextUpTo(m_editTitle, kFieldChars);
    m_data.artist = WindowTextUpTo(m_editArtist, kFieldChars);
    // The date is kept in two forms: the text as the picker shows it, and the numeric parts read
    // below.
    m_data.date = WindowTextUpTo(m_wndDate, kFieldChars);
    SYSTEMTIME date = {};
    // The window test is needed because GDT_VALID is 0, the same value a message to no window
    // would return; without it a zeroed date could replace m_dateParts.
    if (m_wndDate.m_hWnd && m_wndDate.SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) == GDT_VALID)
        m_dateParts = date;
    // Counted after the cell edit has ended and used as the length of all four vectors.
    m_data.rowCount = m_wndList.GetItemCount();
    for (int row = 0; row < m_data.rowCount; ++row) {
        m_data.numbers.push_back(m_wndList.GetItemText(row, kNumberColumn));
        m_data.titles.push_back(m_wndList.GetItemText(row, kTitleColumn));
        m_data.artists.push_back(m_wndList.GetItemText(row, kArtistColumn));
        m_data.lengths.push_back(m_wndList.GetItemText(row, kLengthColumn));
    }
}

void CEditTrackView::SaveToDocument()
{
    // The count given to lstrcpynW includes the terminator, so an album field keeps at most
    // kDocTextChars - 1 characters, the same limit the edits have.
    lstrcpynW(m_pDoc->m_szTitle, m_data.title.c_str(), kDocTextChars);
    lstrcpynW(m_pDoc->m_szAuthor, m_data.artist.c_str(), kDocTextChars);
    lstrcpynW(m_pDoc->m_szDate, m_data.date.c_str(), kDocTextChars);
    m_pDoc->m_DateParts = m_dateParts;
    // The stored tracks are replaced as a whole, in list order; the row number is not stored with
    // them.
    m_pDoc->m_Tracks.clear();
    for (int row = 0; row < m_data.rowCount; ++row) {
        // A row with only a number is not a track. Rows "A", blank, "B" are saved as two tracks,
        // and "B" moves up to number 2 on the next entry.
        if (m_data.titles[row].empty() && m_data.artists[row].empty() && m_data.lengths[row].empty())
            continue;
        TrackInfo track = {};
        // Track fields take up to kDocTextChars characters, one more than the album fields; a
        // longer cell is cut here.
        lstrcpynW(track.title, m_data.titles[row].c_str(), kDocTextChars + 1);
        lstrcpynW(track.artist, m_data.artists[row].c_str(), kDocTextChars + 1);
        lstrcpynW(track.length, m_data.lengths[row].c_str(), kDocTextChars + 1);
        m_pDoc->m_Tracks.push_back(track);
    }
}

// ---- rows ---------------------------------------------------------------------------------

void CEditTrackView::ClearList()
{
    m_wndList.DeleteAllItems();
    // Each row is inserted at the top, so counting down leaves the numbers ascending: with three
    // default rows, inserting 3, 2, 1 reads 1, 2, 3.
    for (int number = m_nDefaultRows; number >= 1; --number) {
        const int row = m_wndList.InsertItem(0, L"Orz");
        if (row >= 0)
            m_wndList.SetItemTextInt(row, kNumberColumn, number);
    }
    // Column 0 is narrowed to nothing, so its text stays out of sight and the number column
    // appears first.
    m_wndList.SendMessage(LVM_SETCOLUMNWIDTH, 0, 0);
    for (UINT id : {IDC_TRACK_ADD, IDC_TRACK_REMOVE, IDC_TRACK_UP, IDC_TRACK_DOWN})
        EnableButton(id, false);
}

// Puts the track into the first row whose title, artist and length are all blank, and appends a
// row only if there is none. With row 2 of three blank, the track lands in row 2, not at the end.
// The document is not marked here, because loading uses this method as well; callers that change
// something mark it themselves.
int CEditTrackView::AddTrack(const wchar_t* title, const wchar_t* artist, const wchar_t* length)
{
    const int count = m_wndList.GetItemCount();
    int row = -1;
    for (int r = 0; r < count && row < 0; ++r) {
        if (m_wndList.GetItemText(r, kTitleColumn).empty() && m_wndList.GetItemText(r, kArtistColumn).empty() &&
            m_wndList.GetItemText(r, kLengthColumn).empty())
            row = r;
    }
    if (row < 0) {
        // A list view puts an index past its end in last place, so the row it returns is the one
        // to fill. The item count then already includes the new row and is its number.
        row = m_wndList.InsertItem(count + 1, L"");
        if (row < 0)
            return 1;
        m_wndList.SetItemTextInt(row, kNumberColumn, m_wndList.GetItemCount());
    }
    m_wndList.SetItemText(row, kTitleColumn, title);
    m_wndList.SetItemText(row, kArtistColumn, artist);
    m_wndList.SetItemText(row, kLengthColumn, length);
    return 1;
}

// Numbers the rows from 1 in their present order. It also marks the document, so commands that end
// with it need no mark of their own.
void CEditTrackView::Renumber()
{
    const int count = m_wndList.GetItemCount();
    for (int row = 0; row < count; ++row)
        m_wndList.SetItemTextInt(row, kNumberColumn, row + 1);
    MarkDocumentModified();
}

int CEditTrackView::FirstSelectedRow() const
{
    // Starting at -1 includes row 0 in the search. Callers take a negative result to mean that no
    // row is selected.
    return m_wndList.GetNextItemByState(RC_ITEM_SELECTED, -1);
}

void CEditTrackView::MarkDocumentModified() const
{
    // Notifications from the controls can arrive before a document is set; they are then ignored.
    if (m_pDoc)
        m_pDoc->MarkModified();
}

void CEditTrackView::EnableButton(UINT id, bool enable)
{
    QlrButton& button = GetButton(id);
    if (button.m_hWnd)
        button.SetProperty(L"BtnEnable", enable ? L"TRUE" : L"FALSE");
}

// Up and down as far as the row can move; a single row moves nowhere.
void CEditTrackView::EnableUpDown(int row, int count)
{
    // In a list of three, row 0 enables only Down, row 1 both, and row 2 only Up.
    EnableButton(IDC_TRACK_UP, count > 1 && row > 0);
    EnableButton(IDC_TRACK_DOWN, count > 1 && row < count - 1);
}

// ---- commands -----------------------------------------------------------------------------

void CEditTrackView::OnAdd()
{
    // While a cell is being edited nothing is inserted, since a row put in above it would change
    // the index of the row under the edit.
    if (m_wndList.IsEditing())
        return;
    int index = FirstSelectedRow();
    // With no row selected the new row goes last, where the list view puts a row of index -1.
    if (index < 0)
        index = m_wndList.GetItemCount();
    // The new row takes the place of the selected one, which moves down: with the third row
    // selected, the new row becomes number 3 and the old one 4. Renumber corrects the rows below.
    const int row = m_wndList.InsertItem(index, L"");
    if (row >= 0)
        m_wndList.SetItemTextInt(row, kNumberColumn, row + 1);
    ::SetFocus(m_wndList);
    Renumber();
}

void CEditTrackView::OnRemove()
{
    // The last remaining row is kept, so there is still a row to type into. The Delete key comes
    // through here as well.
    if (m_wndList.GetItemCount() == 1)
        return;
    m_wndList.DeleteItemsByState(RC_ITEM_SELECTED);
    Renumber();
    ::SetFocus(m_btnImport);
}

void CEditTrackView::OnClear()
{
    // The mark is set here and not in ClearList, because ClearList also runs on entering the step,
    // when the user has changed nothing.
    MarkDocumentModified();
    ClearList();
}

void CEditTrackView::MoveSelection(bool up)
{
    const int selected = FirstSelectedRow();
    if (selected < 0)
        return;
    // The move returns the row's new index, which decides how far it can still go.
    const int row = up ? m_wndList.MoveUp(selected, 1) : m_wndList.MoveDown(selected, 1);
    ::SetFocus(m_wndList);
    // Set after the focus has returned to the list, because the handling of WM_RC_SETFOCUS sets
    // the same two buttons.
    EnableUpDown(row, m_wndList.GetItemCount());
    Renumber();
}

void CEditTrackView::OnUp()
{
    MoveSelection(true);
}

void CEditTrackView::OnDown()
{
    MoveSelection(false);
}

void CEditTrackView::OnImport()
{
    ImportFiles();
}

void CEditTrackView::OnListClick(NMHDR* hdr, LRESULT* result)
{
    *result = 0;
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(hdr);
    LVHITTESTINFO hit = {};
    hit.pt = click->ptAction;
    // The hit test finds the cell from the click position; a click outside the rows gives row -1.
    m_wndList.SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const int row = hit.iItem;
    const int column = hit.iSubItem;
    // Editing is switched with each click, so the number column, which Renumber fills, cannot be
    // typed into.
    m_wndList.SetEditable(column >= kTitleColumn && column <= kLengthColumn);

    const int count = m_wndList.GetItemCount();
    const int columns = m_wndList.GetColumnCount();
    bool anyText = false;
    // The search starts at the number column, so a list of numbered but otherwise blank rows
    // counts as having text and its rows can be moved.
    for (int r = 0; r < count && !anyText; ++r)
        for (int c = kNumberColumn; c < columns && !anyText; ++c)
            anyText = !m_wndList.GetItemText(r, c).empty();
    if (anyText && row >= 0) {
        EnableButton(IDC_TRACK_DOWN, row < count - 1);
        EnableButton(IDC_TRACK_UP, row > 0 && row <= count - 1);
    } else {
        EnableButton(IDC_TRACK_DOWN, false);
        EnableButton(IDC_TRACK_UP, false);
    }
    // A click beside the rows disables Remove, but Add stays available because OnAdd can append
    // without a selection.
    EnableButton(IDC_TRACK_REMOVE, row >= 0 && row <= count - 1);
    EnableButton(IDC_TRACK_ADD, true);
}

// Answers the list's own messages and returns true for those it handles, so that WindowProc stops
// there. For the arrow keys the selection is taken as the row being left, and the row being
// entered is worked out from it.
bool CEditTrackView::OnListNotification(UINT message, WPARAM wp, LPARAM)
{
    const int count = m_wndList.GetItemCount();
    const int selected = FirstSelectedRow();
    switch (message) {
    case WM_RC_CELL_EDITED:
        MarkDocumentModified();
        return true;
    case WM_RC_EDIT_OPENED: {
        // Typing into the last row always leaves an empty row below it.
        if (static_cast<int>(wp) == count - 1) {
            // wp is the row being edited. With five rows and wp 4, a row is added at index 5 with
            // number 6; since it goes below, the edited row keeps its index.
            const int row = m_wndList.InsertItem(count, L"");
            if (row >= 0)
                m_wndList.SetItemTextInt(row, kNumberColumn, count + 1);
        }
        return true;
    }
    case WM_RC_SETFOCUS:
        // Without a selection the buttons keep their state.
        if (selected >= 0) {
            EnableUpDown(selected, count);
            EnableButton(IDC_TRACK_ADD, true);
            EnableButton(IDC_TRACK_REMOVE, true);
        }
        return true;
    case WM_RC_KILLFOCUS:
        // Add is left out because it does not need a selected row.
        for (UINT id : {IDC_TRACK_UP, IDC_TRACK_DOWN, IDC_TRACK_REMOVE})
            EnableButton(id, false);
        return true;
    case WM_RC_KEY_UP: {
        // The row the key moves to. From row 2 it is row 1, with neighbours on both sides, so both
        // buttons are enabled; from row 1 it is row 0, which can only move down.
        const int row = selected - 1;
        if (row >= 1) {
            EnableButton(IDC_TRACK_UP, true);
            EnableButton(IDC_TRACK_DOWN, true);
        } else if (count == 1) {
            for (UINT id : {IDC_TRACK_UP, IDC_TRACK_DOWN, IDC_TRACK_REMOVE})
                EnableButton(id, false);
        } else {
            EnableButton(IDC_TRACK_DOWN, true);
            EnableButton(IDC_TRACK_UP, false);
        }
        EnableButton(IDC_TRACK_ADD, true);
        return true;
    }
    case WM_RC_KEY_DOWN: {
        // The target is held at the last row. With four rows, leaving row 1 gives row 2 and both
        // buttons; leaving row 2 or 3 gives row 3, where Down is disabled.
        const int row = selected + 1 < count - 1 ? selected + 1 : count - 1;
        if (count == 1) {
            for (UINT id : {IDC_TRACK_UP, IDC_TRACK_DOWN, IDC_TRACK_REMOVE})
                EnableButton(id, false);
        } else {
            EnableButton(IDC_TRACK_UP, true);
            EnableButton(IDC_TRACK_DOWN, row != count - 1);
        }
        EnableButton(IDC_TRACK_ADD, true);
        return true;
    }
    case WM_RC_KEY_ENTER:
        // Unlike the arrow keys, Enter is judged by the selected row itself.
        if (count == 1 && selected == 0) {
            EnableButton(IDC_TRACK_UP, false);
            EnableButton(IDC_TRACK_DOWN, false);
        } else {
            EnableButton(IDC_TRACK_DOWN, selected != count - 1);
            EnableButton(IDC_TRACK_UP, selected != 0);
        }
        EnableButton(IDC_TRACK_REMOVE, true);
        EnableButton(IDC_TRACK_ADD, true);
        return true;
    case WM_RC_KEY_DELETE:
        OnRemove();
        MarkDocumentModified();
        return true;
    default:
        return false;
    }
}

LRESULT CEditTrackView::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    // A change in the date or an album field only marks the document; the values are read when the
    // step is left.
    case WM_FLATDATETIME_CHANGED:
    case WM_COLOREDIT_KEYDOWN:
        MarkDocumentModified();
        return 0;
    case WM_COMMAND:
        // The bottom bar's Back and Next are the main window's to carry out.
        if (LOWORD(wp) == ID_WIZARD_BACK || LOWORD(wp) == ID_WIZARD_NEXT) {
            // Posted, not sent, so this window finishes handling the command before the main
            // window acts on it and possibly leaves the step.
            if (HWND main = GetMainHwnd())
                ::PostMessageW(main, WM_COMMAND, wp, lp);
        }
        break;
    default:
        // The range test relies on the WM_RC_ messages being numbered consecutively between these
        // two. Those that OnListNotification does not handle go on to the base class.
        if (message >= WM_RC_CHECKBOX_CLICKED && message <= WM_RC_KEY_DELETE && OnListNotification(message, wp, lp))
            return 0;
        break;
    }
    return CBaseStepView::WindowProc(message, wp, lp);
}

// ---- import -------------------------------------------------------------------------------

std::vector<std::wstring> CEditTrackView::ChosenPaths(const wchar_t* buffer)
{
    // Splits the file dialog's result. One file is a single full path; several are the folder
    // followed by the names, each ended by a null: "C:\Music", "a.mp3", "b.mp3" gives
    // C:\Music\a.mp3 and C:\Music\b.mp3. The buffer must end with two nulls, because the character
    // after the first string is read to tell the cases apart.
    std::vector<std::wstring> paths;
    if (!buffer || !*buffer)
        return paths;
    const std::wstring first = buffer;
    const wchar_t* name = buffer + first.size() + 1;
    if (!*name) {
        paths.push_back(first);
        return paths;
    }
    std::wstring folder = first;
    // The root of a drive, such as "C:\", already ends with a backslash; other folders need one
    // added.
    if (folder.back() != L'\\')
        folder += L'\\';
    for (; *name; name += wcslen(name) + 1)
        paths.push_back(folder + name);
    return paths;
}

void CEditTrackView::ImportFiles()
{
    // The dialog writes into this buffer through a plain pointer, so the vector must outlive
    // DoModal and keep its size until the paths are split.
    std::vector<wchar_t> names(kImportBufferChars, L'\0');
    CFileDialogEx dialog(TRUE, nullptr, nullptr,
                         OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                         LoadResString(IDS_TRACK_IMPORT_FILTER).c_str(), this);
    dialog.SetTitle(SecondLine(IDS_OPENFILE_TITLE));
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = kImportBufferChars;
    if (dialog.DoModal() != IDOK) {
        // Cancelling and a selection too long for the buffer both end without IDOK; only the
        // latter is reported.
        if (dialog.IsBufferTooSmall())
            MessageBoxFromId(MB_ICONEXCLAMATION, IDS_TRACK_TOO_MANY_FILES);
        return;
    }

    // The media reader pumps messages while it waits: nothing else may start meanwhile.
    HWND main = GetMainHwnd();
    if (main)
        ::EnableWindow(main, FALSE);
    // The result of each file is not needed here: a file that cannot be read reports itself, and
    // the loop goes on with the next.
    for (const std::wstring& path : ChosenPaths(names.data())) {
        ImportFile(path);
        // Disabled again after each file, so that the next one starts with the main window locked
        // even if the previous import, with its message boxes, enabled it.
        if (main)
            ::EnableWindow(main, FALSE);
    }
    if (main)
        ::EnableWindow(main, TRUE);
}

bool CEditTrackView::ImportFile(const std::wstring& path)
{
    CM3UPlaylist playlist;
    // Whatever loads as a playlist is taken as one; only other files go to the media reader.
    if (playlist.Load(path.c_str())) {
        CPlaylistEntry entry;
        bool first = true;
        for (BOOL more = playlist.GetFirstEntry(&entry); more; more = playlist.GetNextEntry(&entry)) {
            // Every entry shows its file name without the extension, whatever kind of file it names.
            AddTrack(WithoutExtension(entry.fileName).c_str(), entry.title.c_str(), entry.length.c_str());
            // One mark is enough for the whole playlist, and a playlist without entries leaves the
            // document unmarked.
            if (first)
                MarkDocumentModified();
            first = false;
        }
        return true;
    }

    MediaFileInfo info;
    // The placeholders go in before reading, so a title or artist that the reader leaves untouched
    // shows as unknown.
    lstrcpynW(info.title, LoadResString(IDS_TRACK_UNKNOWN_TITLE).c_str(), kMediaTextChars);
    lstrcpynW(info.author, LoadResString(IDS_TRACK_UNKNOWN_ARTIST).c_str(), kMediaTextChars);
    BOOL truncated = FALSE;
    CWMMetadataReader reader;
    // On failure the method returns before AddTrack, so an unreadable file leaves neither a row
    // nor a mark.
    if (!reader.ReadFileInfo(path.c_str(), &info, &truncated)) {
        MessageBoxFromId(MB_ICONINFORMATION, IDS_TRACK_UNREADABLE_FILE, {path});
        return false;
    }
    std::wstring title = info.title;
    StripMp3Extension(title);
    AddTrack(title.c_str(), info.author, FormatLength(info.duration).c_str());
    MarkDocumentModified();
    // The cut title has already been added; the message only informs the user.
    if (truncated)
        MessageBoxFromId(MB_ICONEXCLAMATION, IDS_TRACK_TITLE_CUT, {path});
    return true;
}

// ---- arrangement and painting -------------------------------------------------------------

void CEditTrackView::ArrangeControls(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    const int margin = ScaleByDpi(10);
    const int labelWidth = ScaleByDpi(80);
    const int fieldX = margin + labelWidth;
    // Never narrower than 40 design pixels. Unscaled, a width of 400 gives 400 - 90 - 10 = 300,
    // while a width of 120 would give 20 and is raised to 40.
    const int fieldWidth = cx - fieldX - margin > ScaleByDpi(40) ? cx - fieldX - margin : ScaleByDpi(40);
    const int rowHeight = ScaleByDpi(26);
    const int fieldHeight = ScaleByDpi(20);
    const int top = ScaleByDpi(34);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;

    // Starts one pixel in, inside the frame that OnPaint draws: for a width of 400 the caption
    // covers columns 1 to 397, between the frame's sides at 0 and 398.
    if (m_wndCaption.m_hWnd)
        m_wndCaption.SetWindowPos(nullptr, 1, 1, cx - 3 > 0 ? cx - 3 : 0, ScaleByDpi(24) - 1, flags);
    CStyledStatic* labels[] = {&m_lblTitle, &m_lblArtist, &m_lblDate};
    for (int i = 0; i < 3; ++i)
        if (labels[i]->m_hWnd)
            labels[i]->SetWindowPos(nullptr, margin, top + i * rowHeight + ScaleByDpi(3), labelWidth, fieldHeight,
                                    flags);
    if (m_editTitle.m_hWnd)
        m_editTitle.SetWindowPos(nullptr, fieldX, top, fieldWidth, fieldHeight, flags);
    if (m_editArtist.m_hWnd)
        m_editArtist.SetWindowPos(nullptr, fieldX, top + rowHeight, fieldWidth, fieldHeight, flags);
    if (m_wndDate.m_hWnd)
        m_wndDate.SetWindowPos(nullptr, fieldX, top + 2 * rowHeight, ScaleByDpi(130), fieldHeight, flags);

    const int buttonHeight = m_btnAdd.GetFrameHeight() > 0 ? m_btnAdd.GetFrameHeight() : ScaleByDpi(28);
    // OnPaint reads this position to take the buttons' backgrounds, and repeats the step of 35
    // used below; the two have to agree.
    m_ptButtons = {ScaleByDpi(5), cy - buttonHeight - ScaleByDpi(6)};
    // The list fills what is left between the fields and the buttons. Unscaled, with a height of
    // 300 and buttons 28 high, it runs from 34 + 78 + 4 = 116 to 266 - 6 = 260. In a very low
    // window its height becomes 0, not negative.
    const int listTop = top + 3 * rowHeight + ScaleByDpi(4);
    const int listBottom = m_ptButtons.y - ScaleByDpi(6);
    if (m_wndList.m_hWnd)
        m_wndList.SetWindowPos(nullptr, ScaleByDpi(5), listTop, cx - ScaleByDpi(13),
                               listBottom > listTop ? listBottom - listTop : 0, flags);
    // Without a picture the buttons keep their template size; they are placed all the same.
    const UINT row[] = {IDC_TRACK_ADD, IDC_TRACK_REMOVE, IDC_TRACK_CLEAR, IDC_TRACK_UP, IDC_TRACK_DOWN};
    for (int i = 0; i < 5; ++i) {
        QlrButton& button = GetButton(row[i]);
        if (button.m_hWnd)
            button.SetWindowPos(nullptr, m_ptButtons.x + i * ScaleByDpi(35), m_ptButtons.y, 0, 0, flags | SWP_NOSIZE);
    }
    if (m_btnImport.m_hWnd) {
        RECT rc;
        // Only the width is used, so the screen coordinates do not matter; it aligns the button to
        // the right edge.
        m_btnImport.GetWindowRect(&rc);
        m_btnImport.SetWindowPos(nullptr, cx - ScaleByDpi(8) - (rc.right - rc.left), m_ptButtons.y, 0, 0,
                                 flags | SWP_NOSIZE);
    }
}

void CEditTrackView::EnsureBackBuffer(int cx, int cy)
{
    // The buffer only grows, each side on its own: after 800 x 600, a request for 700 x 700 makes
    // it 800 x 700. Shrinking the window thus creates no new bitmap.
    if (m_bmpBuffer && cx <= m_sizeBuffer.cx && cy <= m_sizeBuffer.cy)
        return;
    CScopedWindowDC screen(m_hWnd);
    const int width = cx > m_sizeBuffer.cx ? cx : m_sizeBuffer.cx;
    const int height = cy > m_sizeBuffer.cy ? cy : m_sizeBuffer.cy;
    m_bmpBuffer.Reset(CreateCompatibleBitmap(screen, width, height));
    // If the bitmap could not be created, the size goes back to zero and the next call tries
    // again.
    m_sizeBuffer = {m_bmpBuffer ? width : 0, m_bmpBuffer ? height : 0};
}

bool CEditTrackView::OnSize(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // A minimized window reports an empty client area; the arrangement and buffer are kept for
    // when it is restored.
    if (wp != SIZE_MINIMIZED) {
        ArrangeControls(LOWORD(lp), HIWORD(lp));
        EnsureBackBuffer(LOWORD(lp), HIWORD(lp));
    }
    result = 0;
    return true;
}

bool CEditTrackView::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    // Created before anything can fail: it validates the update region, without which Windows
    // would keep sending WM_PAINT.
    CScopedPaintDC dc(m_hWnd);
    RECT client;
    GetClientRect(&client);
    EnsureBackBuffer(client.right, client.bottom);
    if (m_bmpBuffer) {
        CBitmapDC buffer(dc, m_bmpBuffer);
        if (m_bmpBackground) {
            StretchSkinPicture(buffer, m_bmpBackground, client);
        } else {
            CScopedBrush face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
            FillRect(buffer, &client, face);
        }
        const RECT caption = {0, 0, client.right - 1, ScaleByDpi(24)};
        CScopedBrush border(CreateSolidBrush(kCaptionBorder));
        FrameRect(buffer, &caption, border);
        // The buttons' transparent pixels show what lies under them.
        const UINT row[] = {IDC_TRACK_ADD, IDC_TRACK_REMOVE, IDC_TRACK_CLEAR, IDC_TRACK_UP, IDC_TRACK_DOWN};
        for (int i = 0; i < 5; ++i) {
            QlrButton& button = GetButton(row[i]);
            if (!button.m_hWnd)
                continue;
            // Has to follow the background and frame, as the button copies its part of the
            // finished buffer. The import button is not in this row; it has a plain background
            // colour instead.
            button.SnapshotBackground(m_ptButtons.x + i * ScaleByDpi(35), m_ptButtons.y, buffer);
            button.Invalidate(FALSE);
        }
        BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
        // Transparent children are not clipped out of this painting: the labels draw again on top.
        for (CStyledStatic* label : {&m_lblTitle, &m_lblArtist, &m_lblDate})
            if (label->m_hWnd)
                label->Invalidate(FALSE);
    }
    result = 0;
    return true;
}
