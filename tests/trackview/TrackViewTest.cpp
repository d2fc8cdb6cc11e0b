// The track editor as the user meets it in the wizard's second step of a real main frame: the
// album fields typed into by messages, rows added, edited in place, moved and removed, tracks
// imported through the real file dialog from playlists and media files written here, and what
// the document holds once the step is left.
#include "../mainframe/MainFrameSupport.h"
#include "../media/MediaBytes.h"
#include "../reportlist/ReportListFixture.h"

#include "base/SystemHelpers.h"
#include "support/PlaceholderStepViews.h"
#include "views/EditTrackView.h"
#include "views/TrackViewIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/TestImage.h"
#include "support/TestProcess.h"

using namespace media_bytes;

namespace {

// Fills a document, enters the track step, works the editor as a user would, and checks both the
// list and the document after the step is left. The fixture builds a frame per test and borrows
// the document and view from it. Tracks put into the document before Enter reach the list, and
// Leave writes the list back. File dialogs and message boxes block the test's own thread, so two
// helper classes answer them from threads of their own. Those helpers must exist before the action
// that opens the window, and their results may be read only after the join.
constexpr int kFileNameCombo = 0x47c; // cmb13
constexpr int kFilterCombo = 0x470;   // cmb1

// Succeeds only if both steps do: a failed move skips the click and gives false.
bool ClickWindow(HWND wnd, int x, int y)
{
    // The pointer is moved away first: xdotool waits long for a move to where it already is.
    return rltest::OffThread([&] { return qytest::XdoTool({"mousemove", "0", "0"}) == 0 && qytest::ClickWindow(wnd, x, y); });
}

bool TypeText(const std::string& text)
{
    return rltest::OffThread([&] { return qytest::TypeText(text); });
}

bool PressKeys(const std::string& keys)
{
    return rltest::OffThread([&] { return qytest::PressKeys(keys); });
}

// What the user does in the file dialog the view opens, from a second thread.
struct DialogPlan {
    std::wstring folder; // typed and confirmed first, to go there
    std::wstring names;  // then typed and confirmed; empty: Cancel
};

// One driver serves one dialog. It records what the dialog showed, then confirms or cancels it
// according to the plan.
class FileDialogDriver {
public:
    // The thread starts in the constructor's body, when the plan and the result fields are already
    // built, so Run can use them at once.
    explicit FileDialogDriver(DialogPlan plan) : m_plan(std::move(plan))
    {
        m_thread = std::thread([this] { Run(); });
    }
    // A test that ends early still joins here; destroying a std::thread that is still joinable
    // would terminate the process.
    ~FileDialogDriver() { Finish(); }
    // Can be called twice, as Import and then the destructor do. The result fields have no lock,
    // so they may be read only after this returns.
    void Finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Stays false if no dialog turned up within ten seconds; the other results are then empty.
    bool seen = false;
    // Set when the dialog was still open five seconds after the names were confirmed and had to be
    // cancelled.
    bool stuck = false;
    std::wstring title;
    std::vector<std::wstring> filters;

private:
    // Puts the text straight into the file name box and posts the OK click, so this thread does
    // not wait for the dialog to handle it. The pause lets a typed folder be opened before the
    // next text replaces it.
    static void Confirm(HWND dlg, const std::wstring& text)
    {
        SetDlgItemTextW(dlg, kFileNameCombo, text.c_str());
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
        Sleep(400);
    }
    // Runs on the driver's thread while the test's thread sits in the dialog's modal loop. Title
    // and filters are read before any answer, because the controls are gone once the dialog
    // closes.
    void Run()
    {
        qytest::WindowQuery query;
        // This is the system's window class for dialogs, shared by every program, so the process
        // id is needed to keep to our own.
        query.className = L"#32770";
        query.processId = GetCurrentProcessId();
        HWND dlg = qytest::WaitForWindow(query, 10000);
        if (!dlg)
            return;
        seen = true;
        Sleep(200); // the dialog fills its controls a moment after it shows
        title = qytest::WindowText(dlg);
        HWND filterBox = GetDlgItem(dlg, kFilterCombo);
        // A dialog without a filter box gives a count of 0 and leaves the list empty.
        const int count = filterBox ? static_cast<int>(SendMessageW(filterBox, CB_GETCOUNT, 0, 0)) : 0;
        for (int i = 0; i < count; ++i) {
            wchar_t item[256] = {};
            // The length does not include the terminator, so below 255 the text fits the 256
            // characters. A longer entry is kept as an empty string, which leaves the positions of
            // the others unchanged.
            if (SendMessageW(filterBox, CB_GETLBTEXTLEN, i, 0) < 255)
                SendMessageW(filterBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            filters.push_back(item);
        }
        // Only the names decide: a plan with a folder but no names is cancelled too.
        if (m_plan.names.empty()) {
            PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        if (!m_plan.folder.empty())
            Confirm(dlg, m_plan.folder);
        Confirm(dlg, m_plan.names);
        // A dialog that did not take the names is cancelled, so that a failing test ends.
        if (!qytest::WaitForWindowGone(dlg, 5000)) {
            stuck = true;
            PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }

    DialogPlan m_plan;
    std::thread m_thread;
};

// Answers every message box of this process with OK, keeping their texts, until stopped.
class BoxCollector {
public:
    BoxCollector()
    {
        // Polls until stopped, so any number of boxes can follow one another. A box already found
        // when the flag is set is still recorded and answered before the thread ends.
        m_thread = std::thread([this] {
            while (!m_stop) {
                if (HWND box = FindProcessMessageBox()) {
                    wchar_t text[2048] = {};
                    // The box can be found before its text is set. The text is asked for up to 50
                    // times, 20 ms apart, and after about a second it is recorded as it is, even
                    // if empty.
                    for (int i = 0; i < 50 && !text[0]; ++i) {
                        Sleep(20);
                        GetDlgItemTextW(box, 0xFFFF, text, 2048);
                    }
                    texts.push_back(text);
                    // The pause after the answer gives the box time to disappear, so that the next
                    // round does not find it again and record it twice.
                    SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    Sleep(100);
                }
                Sleep(30);
            }
        });
    }
    ~BoxCollector() { Stop(); }
    // The flag has to be set before the join, or the loop would never end. Boxes that open later
    // stay unanswered, which is why tests pump for a while first.
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // In the order the boxes appeared. The thread appends without a lock, so read this only after
    // Stop.
    std::vector<std::wstring> texts;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Builds only the ID3v2.3 tag, with title and artist as UTF-16. Callers append MP3 frames to it to
// get a media file.
std::string Id3Song(const std::wstring& title, const std::wstring& artist)
{
    return Id3v2(3, Id3Frame(3, "TIT2", TextBody(kUtf16Bom, title)) + Id3Frame(3, "TPE1", TextBody(kUtf16Bom, artist)), 0,
                 64);
}

class TrackViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The index is the step number: the editor at index 1 is what GetStep(1) returns below and
        // what Enter expects as the current step.
        static const CRuntimeClass* const views[kWizardStepCount] = {
            RUNTIME_CLASS(CChooseKindStepView), CEditTrackView::GetThisClass(), RUNTIME_CLASS(CLayoutStepView),
            RUNTIME_CLASS(CPrintStepView)};
        harness = std::make_unique<FrameHarness>(views);
        ASSERT_TRUE(harness->Ok());
        frame = harness->Frame();
        doc = harness->Doc();
        ASSERT_NE(doc, nullptr);
        // Gives null if the step holds another kind of view, and the check below then stops the
        // test.
        view = dynamic_cast<CEditTrackView*>(frame->GetStep(1)->GetView());
        ASSERT_NE(view, nullptr);
        // The files of each test go into a fresh folder, removed again after the test.
        CreateDirectoryW(TestFolder().c_str(), nullptr);
    }
    void TearDown() override
    {
        // The frame goes before the folder its view read files from. The raw pointers to frame,
        // document and view are invalid from here on.
        harness.reset();
        RemoveTestFolder();
    }

    // Next from the first step, as its bottom bar sends it.
    void Enter()
    {
        frame->SendMessage(WM_COMMAND, 1006, 0);
        rltest::Pump(50);
        ASSERT_EQ(1, frame->GetCurrentStep());
    }
    // Next from the track step: the view passes it on to the main window.
    void Leave()
    {
        view->PostMessage(WM_COMMAND, 1006, 0);
        ASSERT_TRUE(rltest::PumpUntil([&] { return frame->GetCurrentStep() == 2; }));
    }
    // Replaces the document's tracks with numbered ones. The remainder keeps the length text at
    // one width: track 3 gets 00:03:00, track 10 gets 00:00:00 and track 13 gets 00:03:00 again.
    void SetDocTracks(int count)
    {
        doc->m_Tracks.clear();
        for (int i = 1; i <= count; ++i) {
            TrackInfo track = {};
            swprintf(track.title, kTrackTextChars, L"Song %d", i);
            swprintf(track.artist, kTrackTextChars, L"Artist %d", i);
            swprintf(track.length, kTrackTextChars, L"00:0%d:00", i % 10);
            doc->m_Tracks.push_back(track);
        }
    }
    CReportCtrl& List() { return view->GetList(); }
    // Includes the empty rows at the end, so tests that care only about the first few shorten the
    // result before comparing.
    std::vector<std::wstring> Column(int column)
    {
        std::vector<std::wstring> texts;
        for (int row = 0; row < List().GetItemCount(); ++row)
            texts.push_back(List().GetItemText(row, column));
        return texts;
    }
    // The expected number column, "1" up to the count, which must hold again after every
    // insertion, removal and move.
    std::vector<std::wstring> Numbers(int count)
    {
        std::vector<std::wstring> numbers;
        for (int i = 1; i <= count; ++i)
            numbers.push_back(std::to_wstring(i));
        return numbers;
    }
    // The user's selection of one row (or none), with the list holding the focus.
    void Select(int row)
    {
        LVITEMW item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Row -1 addresses all rows. With both bits in the mask and none in the state, this clears
        // the old selection, so exactly one row or none is selected afterwards.
        List().SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
        if (row >= 0) {
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            List().SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        }
        // Setting the focus to a window that already has it sends no notification. Going through
        // the view first makes the list gain the focus anew, and the editor's buttons depend on
        // that focus.
        SetFocus(view->m_hWnd);
        SetFocus(List().m_hWnd);
        rltest::Pump(20);
    }
    // The click is sent, not posted, so the call returns only when the button's handler is done.
    // For import that means after the file dialog has closed.
    void Press(UINT id)
    {
        view->GetButton(id).SendMessage(BM_CLICK);
        rltest::Pump(30);
    }
    bool Enabled(UINT id) { return !view->GetButton(id).IsDisabled(); }
    // The result is in the list's client coordinates, as ClickWindow is given them.
    POINT CellCentre(int row, int column)
    {
        // A row scrolled out of view would yield a point outside the visible list, and the click
        // would miss it.
        List().EnsureVisible(row);
        RECT rc = {};
        // The message takes its input through the rectangle it fills: top carries the column and
        // left the part wanted. Both are overwritten by the answer.
        rc.top = column;
        rc.left = LVIR_LABEL;
        List().SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // In an editable column the first click selects the row and a second, separate click on the
    // same cell opens the editor.
    void ClickCell(int row, int column)
    {
        const POINT pt = CellCentre(row, column);
        ASSERT_TRUE(ClickWindow(List(), pt.x, pt.y));
        rltest::Pump(600); // apart by more than the double-click time
    }
    // Each key as the keyboard gives it to the focused window: the key press, then its character
    // (sent, so that the pump's translation makes no second one).
    void TypeInto(HWND wnd, const std::wstring& text)
    {
        for (wchar_t c : text) {
            // The high byte of the result holds the shift state and is dropped here; upper or
            // lower case comes from the WM_CHAR message alone.
            const SHORT key = VkKeyScanW(c);
            SendMessageW(wnd, WM_KEYDOWN, LOBYTE(key), 1);
            SendMessageW(wnd, WM_CHAR, c, 1);
            // The top two bits say that the key was down and is now released, as a real key-up
            // message does.
            SendMessageW(wnd, WM_KEYUP, LOBYTE(key), 0xC0000001);
        }
        rltest::Pump(50);
    }
    void Import(const DialogPlan& plan)
    {
        // The driver has to be running before the press, because the press does not return until
        // somebody has answered the dialog.
        FileDialogDriver driver(plan);
        Press(IDC_TRACK_IMPORT);
        // Joins the driver's thread, so the fields read below are complete.
        driver.Finish();
        EXPECT_TRUE(driver.seen);
        EXPECT_FALSE(driver.stuck) << "the dialog did not take the names";
        lastTitle = driver.title;
        lastFilters = driver.filters;
    }

    // Owns the frame; the three pointers below are borrowed from it and valid until TearDown.
    std::unique_ptr<FrameHarness> harness;
    CQuilloryMainFrm* frame = nullptr;
    CQuilloryDoc* doc = nullptr;
    CEditTrackView* view = nullptr;
    std::wstring lastTitle;
    std::vector<std::wstring> lastFilters;
};

} // namespace

TEST_F(TrackViewTest, ShowsTheDocumentsTracksInFifteenNumberedRowsAndStoresOnlyFilledOnes)
{
    wcscpy(doc->m_szTitle, L"Kind of Blue");
    wcscpy(doc->m_szAuthor, L"Miles Davis");
    SetDocTracks(3);
    Enter();

    ASSERT_EQ(15, List().GetItemCount());
    EXPECT_EQ(Numbers(15), Column(1));
    EXPECT_EQ(L"Song 1", List().GetItemText(0, 2));
    EXPECT_EQ(L"Artist 3", List().GetItemText(2, 3));
    EXPECT_EQ(L"00:03:00", List().GetItemText(2, 4));
    for (int row = 3; row < 15; ++row)
        EXPECT_TRUE(List().GetItemText(row, 2).empty() && List().GetItemText(row, 4).empty()) << row;
    // Column 0 has no width and holds a text the user does not see. The visible columns are
    // therefore 1 for the number, 2 for the title, 3 for the artist and 4 for the length.
    EXPECT_EQ(L"Orz", List().GetItemText(14, 0));
    EXPECT_EQ(0, List().GetColumnWidth(0));
    EXPECT_EQ(6, List().GetColumnCount());
    // Whatever stands before the first T of the heading is ignored. A heading without a T would
    // make substr throw and fail the test.
    EXPECT_EQ(L"Title", List().GetColumnText(2).substr(List().GetColumnText(2).find(L'T')));
    EXPECT_EQ(L"Kind of Blue", qytest::WindowText(view->GetDlgItem(IDC_TRACK_ALBUM_TITLE)));
    EXPECT_EQ(L"Miles Davis", qytest::WindowText(view->GetDlgItem(IDC_TRACK_ALBUM_ARTIST)));
    // Nothing is selected yet, so there is no row to add above, remove or move.
    for (UINT id : {IDC_TRACK_ADD, IDC_TRACK_REMOVE, IDC_TRACK_UP, IDC_TRACK_DOWN})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(IDC_TRACK_IMPORT));
    EXPECT_TRUE(Enabled(IDC_TRACK_CLEAR));

    // A row with a length alone is a track; a row with its number alone is not.
    List().SetItemText(6, 4, L"00:04:33");
    // Cleared here so that the flag found set below can only come from leaving the step.
    doc->m_Layout.SetTrackListDirty(0);
    Leave();
    // Rows 3 to 5 hold only their numbers and are skipped, so row 6 becomes the fourth track, at
    // index 3.
    ASSERT_EQ(4u, doc->m_Tracks.size());
    EXPECT_STREQ(L"Song 2", doc->m_Tracks[1].title);
    EXPECT_STREQ(L"", doc->m_Tracks[3].title);
    EXPECT_STREQ(L"00:04:33", doc->m_Tracks[3].length);
    EXPECT_STREQ(L"Kind of Blue", doc->m_szTitle);
    EXPECT_EQ(1, doc->m_Layout.IsTrackListDirty()) << "the layout lays its track lists out again";
}

TEST_F(TrackViewTest, MoreTracksThanRowsAppendNumberedRows)
{
    SetDocTracks(20);
    Enter();
    // Fifteen is the smallest number of rows on entry, not a limit: 20 tracks give 20 rows, with
    // no spare one below.
    ASSERT_EQ(20, List().GetItemCount());
    EXPECT_EQ(Numbers(20), Column(1));
    EXPECT_EQ(L"Song 16", List().GetItemText(15, 2));
    EXPECT_EQ(L"Song 20", List().GetItemText(19, 2));
    Leave();
    ASSERT_EQ(20u, doc->m_Tracks.size());
    EXPECT_STREQ(L"Artist 20", doc->m_Tracks[19].artist);

    // Entering again rebuilds the list from the document, not from what was shown.
    doc->m_Tracks.resize(2);
    // Leave ended on step 2, so going back from there enters the track step a second time.
    frame->SendMessage(WM_COMMAND, 1002, 0);
    rltest::Pump(50);
    ASSERT_EQ(1, frame->GetCurrentStep());
    EXPECT_EQ(15, List().GetItemCount());
    EXPECT_TRUE(List().GetItemText(2, 2).empty());
}

TEST_F(TrackViewTest, TypedAlbumFieldsMarkTheDocumentAndAreStoredWhenLeaving)
{
    Enter();
    // Entering fills the fields too, so the mark is cleared afterwards and only the typing can set
    // it.
    doc->ClearModified();
    HWND title = view->GetDlgItem(IDC_TRACK_ALBUM_TITLE);
    HWND artist = view->GetDlgItem(IDC_TRACK_ALBUM_ARTIST);
    SetFocus(title);
    TypeInto(title, L"Blue Train");
    EXPECT_TRUE(doc->IsModified());
    SetFocus(artist);
    TypeInto(artist, L"John Coltrane");
    EXPECT_STREQ(L"", doc->m_szTitle) << "the document changes only when the step is left";

    // A date picked with the keyboard: the picker says so, and the document is marked.
    HWND picker = view->GetDlgItem(IDC_TRACK_DATE);
    SYSTEMTIME start = {1999, 12, 0, 31, 0, 0, 0, 0};
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start));
    // The date was set by the program just above; clearing the mark here leaves the keys as the
    // only cause of a new one.
    doc->ClearModified();
    SetFocus(picker);
    // Right moves to the next part of the date and Up changes it. Which part that is depends on
    // the user's date format, so the test reads the result back instead of naming a date.
    for (WPARAM key : {VK_RIGHT, VK_UP}) {
        SendMessageW(picker, WM_KEYDOWN, key, 1);
        SendMessageW(picker, WM_KEYUP, key, 0xC0000001);
    }
    rltest::Pump(50);
    EXPECT_TRUE(doc->IsModified());
    SYSTEMTIME shown = {};
    SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_FALSE(qytest::WindowText(picker).empty()) << "the picker's text is what is stored";

    // More than the document holds cannot be typed.
    SetFocus(artist);
    SendMessageW(artist, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    TypeInto(artist, std::wstring(300, L'a'));
    // Of the 300 characters typed, 259 are taken and the rest are refused.
    EXPECT_EQ(259u, qytest::WindowText(artist).size());
    // Puts the name back, as the document is checked for it after leaving.
    SendMessageW(artist, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"John Coltrane"));

    Leave();
    EXPECT_STREQ(L"Blue Train", doc->m_szTitle);
    EXPECT_STREQ(L"John Coltrane", doc->m_szAuthor);
    EXPECT_EQ(shown.wYear, doc->m_DateParts.wYear);
    EXPECT_EQ(shown.wMonth, doc->m_DateParts.wMonth);
    EXPECT_EQ(shown.wDay, doc->m_DateParts.wDay);
    // One key changes one part: a day going from 31 to 1 gives -30, a year going to 2000 gives 1.
    EXPECT_NE(0, shown.wYear - 1999 + shown.wMonth - 12 + shown.wDay - 31) << "the key changed the date";
    wchar_t text[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &shown, nullptr, text, 64);
    // The document keeps the date twice, as parts and as text in the user's short format.
    EXPECT_STREQ(text, doc->m_szDate);
}

TEST_F(TrackViewTest, StoredDatesOutOfRangeAreReportedAndLeaveThePicker)
{
    struct Case {
        SYSTEMTIME date;
        // Whether a box is expected; the next field tells whether the picker should take the
        // stored date. The members of each date are year, month, day of the week and day, so the
        // third value is unused here.
        bool message;
        bool set;
    } cases[] = {
        {{2003, 7, 0, 14, 0, 0, 0, 0}, false, true},
        {{2003, 13, 0, 14, 0, 0, 0, 0}, true, false},
        {{2003, 7, 0, 32, 0, 0, 0, 0}, true, false},
        {{1850, 7, 0, 14, 0, 0, 0, 0}, true, false},
        {{2003, 0, 0, 14, 0, 0, 0, 0}, false, false}, // a part missing: nothing to show
    };
    HWND picker = view->GetDlgItem(IDC_TRACK_DATE);
    for (const Case& c : cases) {
        // Every case enters the step afresh. The stored date is set only after this switch, since
        // leaving the track step can write the picker's date into the document.
        frame->SwitchToStep(0);
        // A known date that differs from all the cases, so a picker left alone can be told from
        // one that was set.
        const SYSTEMTIME before = {2011, 3, 0, 9, 0, 0, 0, 0};
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&before));
        doc->m_DateParts = c.date;
        // Started before Enter, because the box opens while the step is being entered. Where no
        // box is expected it waits only 600 ms, which keeps those cases short.
        BoxAnswerer answer(IDOK, c.message ? 8000 : 600);
        Enter();
        EXPECT_EQ(c.message, answer.Finish()) << c.date.wYear << "-" << c.date.wMonth << "-" << c.date.wDay;
        if (c.message) {
            EXPECT_EQ(L"DataTime Error!", answer.Text());
        }
        SYSTEMTIME shown = {};
        SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
        const SYSTEMTIME& expected = c.set ? c.date : before;
        EXPECT_EQ(expected.wYear, shown.wYear);
        EXPECT_EQ(expected.wMonth, shown.wMonth);
        EXPECT_EQ(expected.wDay, shown.wDay);
    }
}

TEST_F(TrackViewTest, RemoveDeletesTheSelectedRowsButNeverTheLastOne)
{
    SetDocTracks(5);
    Enter();
    Select(2);
    EXPECT_TRUE(Enabled(IDC_TRACK_REMOVE));
    EXPECT_TRUE(Enabled(IDC_TRACK_ADD));
    doc->ClearModified();
    // Song 3 at row 2 goes, the rows below move up and are renumbered, and 15 rows become 14.
    Press(IDC_TRACK_REMOVE);
    ASSERT_EQ(14, List().GetItemCount());
    EXPECT_EQ(Numbers(14), Column(1));
    EXPECT_EQ(L"Song 4", List().GetItemText(2, 2));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(GetFocus(), view->GetButton(IDC_TRACK_IMPORT).m_hWnd);

    // The Delete key does the same.
    Select(0);
    PostMessageW(List(), WM_KEYDOWN, VK_DELETE, 1);
    rltest::Pump(50);
    ASSERT_EQ(13, List().GetItemCount());
    EXPECT_EQ(L"Song 2", List().GetItemText(0, 2));

    // All rows but one, then that one: it stays.
    for (int row = 1; row < 13; ++row) {
        LVITEMW item = {};
        item.stateMask = item.state = LVIS_SELECTED;
        List().SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // Remove is usable only while the list has the focus.
    SetFocus(List().m_hWnd);
    Press(IDC_TRACK_REMOVE);
    ASSERT_EQ(1, List().GetItemCount());
    Select(0);
    Press(IDC_TRACK_REMOVE);
    ASSERT_EQ(1, List().GetItemCount());
    EXPECT_EQ(L"1", List().GetItemText(0, 1));
    Leave();
    ASSERT_EQ(1u, doc->m_Tracks.size());
    EXPECT_STREQ(L"Song 2", doc->m_Tracks[0].title);
}

TEST_F(TrackViewTest, UpAndDownMoveTheSelectedRowAndStopAtTheEnds)
{
    SetDocTracks(3);
    Enter();
    // Three rows only, so that the last one is a track.
    for (int i = 0; i < 12; ++i) {
        // Row 3 is the first empty row each time, since the next one moves up into its place;
        // twelve removals take 15 rows down to 3.
        Select(3);
        Press(IDC_TRACK_REMOVE);
    }
    ASSERT_EQ(3, List().GetItemCount());

    Select(1);
    EXPECT_TRUE(Enabled(IDC_TRACK_UP));
    EXPECT_TRUE(Enabled(IDC_TRACK_DOWN));
    Press(IDC_TRACK_UP);
    EXPECT_EQ((std::vector<std::wstring>{L"Song 2", L"Song 1", L"Song 3"}), Column(2));
    EXPECT_EQ(Numbers(3), Column(1));
    // The selection travels with the row. Song 2 is now at row 0, where it can only move down.
    EXPECT_EQ(0, List().GetNextItemByState(RC_ITEM_SELECTED));
    EXPECT_EQ(GetFocus(), List().m_hWnd);
    EXPECT_FALSE(Enabled(IDC_TRACK_UP));
    EXPECT_TRUE(Enabled(IDC_TRACK_DOWN));
    Press(IDC_TRACK_UP); // not pressable at the top
    EXPECT_EQ(L"Song 2", List().GetItemText(0, 2));

    // As the selection follows, two presses carry Song 2 from row 0 over row 1 to row 2, the last.
    Press(IDC_TRACK_DOWN);
    Press(IDC_TRACK_DOWN);
    EXPECT_EQ((std::vector<std::wstring>{L"Song 1", L"Song 3", L"Song 2"}), Column(2));
    EXPECT_EQ(2, List().GetNextItemByState(RC_ITEM_SELECTED));
    EXPECT_TRUE(Enabled(IDC_TRACK_UP));
    EXPECT_FALSE(Enabled(IDC_TRACK_DOWN));
    EXPECT_EQ(Numbers(3), Column(1));

    Leave();
    ASSERT_EQ(3u, doc->m_Tracks.size());
    EXPECT_STREQ(L"Song 1", doc->m_Tracks[0].title);
    EXPECT_STREQ(L"Song 3", doc->m_Tracks[1].title);
    // The whole row moves, not just its title.
    EXPECT_STREQ(L"Artist 2", doc->m_Tracks[2].artist);
}

TEST_F(TrackViewTest, AddInsertsAnEmptyRowAboveTheSelectionOrAtTheEnd)
{
    SetDocTracks(2);
    Enter();
    Select(1);
    doc->ClearModified();
    Press(IDC_TRACK_ADD);
    // The new row takes index 1, the selected one, and Song 2 moves to index 2; 15 rows become 16.
    ASSERT_EQ(16, List().GetItemCount());
    EXPECT_EQ(Numbers(16), Column(1));
    EXPECT_EQ(L"Song 1", List().GetItemText(0, 2));
    EXPECT_TRUE(List().GetItemText(1, 2).empty());
    EXPECT_EQ(L"Song 2", List().GetItemText(2, 2));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(GetFocus(), List().m_hWnd);

    Select(-1);
    EXPECT_TRUE(Enabled(IDC_TRACK_ADD)) << "add stays on once the list was used";
    // With nothing selected the row is appended, so the songs above keep their places.
    Press(IDC_TRACK_ADD);
    ASSERT_EQ(17, List().GetItemCount());
    EXPECT_EQ(Numbers(17), Column(1));
    Leave();
    EXPECT_EQ(2u, doc->m_Tracks.size()) << "rows with only a number are not tracks";
}

TEST_F(TrackViewTest, ArrowKeysAndTheFocusSetTheMoveButtons)
{
    SetDocTracks(3);
    Enter();
    // The key is pressed with the given row selected, and the flags describe the row it leads to.
    // From row 13, Down reaches row 14, the last of 15, which can move up but not down.
    struct Case {
        int selected;
        WPARAM key;
        bool up, down;
    } cases[] = {
        {0, VK_DOWN, true, true},
        {13, VK_DOWN, true, false},
        {2, VK_UP, true, true},
        {1, VK_UP, false, true},
    };
    for (const Case& c : cases) {
        Select(c.selected);
        PostMessageW(List(), WM_KEYDOWN, c.key, 1);
        rltest::Pump(50);
        EXPECT_EQ(c.up, Enabled(IDC_TRACK_UP)) << c.selected << " key " << c.key;
        EXPECT_EQ(c.down, Enabled(IDC_TRACK_DOWN)) << c.selected << " key " << c.key;
        EXPECT_TRUE(Enabled(IDC_TRACK_ADD));
    }
    // Leaving the list leaves nothing to move or remove.
    SetFocus(view->GetDlgItem(IDC_TRACK_ALBUM_TITLE));
    rltest::Pump(20);
    for (UINT id : {IDC_TRACK_UP, IDC_TRACK_DOWN, IDC_TRACK_REMOVE})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(IDC_TRACK_ADD));
}

TEST_F(TrackViewTest, ClearGivesFifteenEmptyRowsAndMarksTheDocument)
{
    SetDocTracks(20);
    Enter();
    Select(3);
    doc->ClearModified();
    Press(IDC_TRACK_CLEAR);
    // Clearing goes back to the fifteen rows of a fresh list, even from 20, and drops the
    // selection, so the row buttons go off.
    ASSERT_EQ(15, List().GetItemCount());
    EXPECT_EQ(Numbers(15), Column(1));
    EXPECT_EQ(std::vector<std::wstring>(15, L""), Column(2));
    EXPECT_TRUE(doc->IsModified());
    for (UINT id : {IDC_TRACK_ADD, IDC_TRACK_REMOVE, IDC_TRACK_UP, IDC_TRACK_DOWN})
        EXPECT_FALSE(Enabled(id)) << id;
    Leave();
    EXPECT_TRUE(doc->m_Tracks.empty());
}

TEST_F(TrackViewTest, CellsAreEditedInPlaceAndTheLastRowGrowsTheList)
{
    SetDocTracks(1);
    Enter();
    ASSERT_TRUE(ClickWindow(view->m_hWnd, 3, 3)); // unmanaged windows get the keyboard by a click
    rltest::Pump(100);

    // The number column opens no editor.
    ClickCell(0, 1);
    ClickCell(0, 1);
    EXPECT_FALSE(List().IsEditing());

    // This first click only selects. Row 14 is still the last one here, so Down is off.
    ClickCell(14, 2);
    EXPECT_TRUE(Enabled(IDC_TRACK_UP));
    EXPECT_FALSE(Enabled(IDC_TRACK_DOWN));
    EXPECT_TRUE(Enabled(IDC_TRACK_REMOVE));
    doc->ClearModified();
    ClickCell(14, 2);
    ASSERT_TRUE(rltest::PumpUntil([&] { return List().IsEditing(); }));
    EXPECT_EQ(14, List().GetEditedRow());
    // Opening the editor on the last row adds the new row, before anything is typed. Row 14 is
    // then no longer the last, which is why Down is usable after Return.
    ASSERT_EQ(16, List().GetItemCount()) << "an empty row waits below the edited last one";
    EXPECT_EQ(L"16", List().GetItemText(15, 1));

    ASSERT_TRUE(TypeText("So What"));
    ASSERT_TRUE(PressKeys("Return"));
    rltest::Pump(100);
    EXPECT_FALSE(List().IsEditing());
    EXPECT_EQ(L"So What", List().GetItemText(14, 2));
    EXPECT_TRUE(doc->IsModified());
    // Enter on a row with rows above and below: it can move both ways.
    EXPECT_TRUE(Enabled(IDC_TRACK_UP));
    EXPECT_TRUE(Enabled(IDC_TRACK_DOWN));
    EXPECT_TRUE(Enabled(IDC_TRACK_REMOVE));

    // A cell still open when the project is saved keeps what was typed into it.
    ASSERT_TRUE(List().StartEdit(1, 3));
    SetWindowTextW(List().GetEditControl()->m_hWnd, L"Bill Evans");
    // Called directly, so the step does not change. It takes over the open cell's text before it
    // stores the rows.
    EXPECT_EQ(0, view->OnLeaveStep(0));
    // Row 0 has Song 1, row 1 only an artist and row 14 So What. The empty rows between them are
    // skipped, which leaves three tracks.
    ASSERT_EQ(3u, doc->m_Tracks.size());
    EXPECT_STREQ(L"Bill Evans", doc->m_Tracks[1].artist);
    EXPECT_STREQ(L"So What", doc->m_Tracks[2].title);
}

TEST_F(TrackViewTest, ImportsPlaylistsAndTaggedMediaFiles)
{
    SetDocTracks(1);
    Enter();
    const std::wstring folder = TestFolder();
    // The number after EXTINF is a length in seconds: 3725 is 1 x 3600 + 2 x 60 + 5, shown as
    // 01:02:05. The title comes from the file name in the path, with either kind of slash, and the
    // text after the comma goes into the artist column.
    WriteTestFile(L"live.m3u", "#EXTM3U\r\n#EXTINF:3725,Band - Opening\r\nC:\\Music\\opening.wav\r\n"
                               "#EXTINF:61,Band - Encore\r\nD:/Other/encore.wav\r\n");
    // The tag's title ends in a file extension, which the import takes off. The next file has no
    // tag and gets the "Unknown" texts.
    WriteTestFile(L"tagged.mp3", Id3Song(L"Blue in Green.mp3", L"Bill Evans") + Mp3Frames(260));
    WriteTestFile(L"bare.mp3", Mp3Frames(100));
    doc->ClearModified();
    Import({folder, L"\"live.m3u\" \"tagged.mp3\" \"bare.mp3\""});

    EXPECT_EQ(L"Open Project", lastTitle);
    ASSERT_FALSE(lastFilters.empty());
    EXPECT_EQ(0u, lastFilters[0].find(L"Media files and playlists"));
    std::vector<std::wstring> titles = Column(2);
    titles.resize(5);
    // Imported tracks fill the empty rows after the existing track, in the order the files were
    // named. Four of them fit, so the list stays at 15 rows.
    EXPECT_EQ((std::vector<std::wstring>{L"Song 1", L"opening", L"encore", L"Blue in Green", L"Unknown Title"}), titles);
    EXPECT_EQ(L"Band - Opening", List().GetItemText(1, 3));
    EXPECT_EQ(L"01:02:05", List().GetItemText(1, 4));
    EXPECT_EQ(L"00:01:01", List().GetItemText(2, 4));
    EXPECT_EQ(L"Bill Evans", List().GetItemText(3, 3));
    EXPECT_EQ(L"00:00:06", List().GetItemText(3, 4));
    EXPECT_EQ(L"Unknown Artist", List().GetItemText(4, 3));
    EXPECT_EQ(L"00:00:02", List().GetItemText(4, 4));
    EXPECT_EQ(15, List().GetItemCount());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(IsWindowEnabled(frame->m_hWnd)) << "the main window is enabled again";

    Leave();
    ASSERT_EQ(5u, doc->m_Tracks.size());
    EXPECT_STREQ(L"encore", doc->m_Tracks[2].title);
}

TEST_F(TrackViewTest, FilesThatAreNeitherPlaylistNorMediaAreReportedAndChangeNothing)
{
    SetDocTracks(2);
    Enter();
    const std::wstring folder = TestFolder();
    // No "#EXTM3U" header: not a playlist, and no media file either.
    const std::wstring bad = WriteTestFile(L"plain.m3u", "C:\\Music\\one.mp3\r\nC:\\Music\\two.mp3\r\n");
    // The header is compared with regard to case, so this file is refused as well.
    const std::wstring lower = WriteTestFile(L"lower.m3u", "#extm3u\r\n#EXTINF:10,x\r\na.mp3\r\n");
    WriteTestFile(L"good.m3u", "#EXTM3U\r\n#EXTINF:10,Good - One\r\none.mp3\r\n");
    // Has to run before the import, because each box blocks the import until it is answered.
    BoxCollector boxes;
    // The good playlist stands between two refused ones, to show that a refusal does not end the
    // import.
    Import({folder, L"\"plain.m3u\" \"good.m3u\" \"lower.m3u\""});
    rltest::Pump(200);
    boxes.Stop();

    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_NE(std::wstring::npos, boxes.texts[0].find(L"\"" + bad + L"\""));
    EXPECT_NE(std::wstring::npos, boxes.texts[0].find(L"#EXTM3U"));
    EXPECT_NE(std::wstring::npos, boxes.texts[1].find(L"\"" + lower + L"\""));
    std::vector<std::wstring> titles = Column(2);
    titles.resize(4);
    EXPECT_EQ((std::vector<std::wstring>{L"Song 1", L"Song 2", L"one", L""}), titles);
    EXPECT_EQ(15, List().GetItemCount());
    EXPECT_TRUE(IsWindowEnabled(frame->m_hWnd));
}

TEST_F(TrackViewTest, CancelledImportChangesNothing)
{
    SetDocTracks(2);
    Enter();
    doc->ClearModified();
    BoxCollector boxes;
    Import({L"", L""});
    boxes.Stop();
    // Cancelling is not an error: no box appears and the document stays unmarked.
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(L"Song 2", List().GetItemText(1, 2));
    EXPECT_TRUE(List().GetItemText(2, 2).empty());
    EXPECT_TRUE(IsWindowEnabled(frame->m_hWnd));

    // Back from the bottom bar goes to the main window, which stores the step on the way.
    view->PostMessage(WM_COMMAND, 1002, 0);
    ASSERT_TRUE(rltest::PumpUntil([&] { return frame->GetCurrentStep() == 0; }));
    EXPECT_EQ(2u, doc->m_Tracks.size());
}

TEST_F(TrackViewTest, TooManyFilesForTheDialogAreReported)
{
    Enter();
    std::wstring names;
    for (int i = 0; i < 30; ++i) {
        const std::wstring name = L"track " + std::to_wstring(i) + L" " + std::wstring(90, L'x') + L".mp3";
        WriteTestFile(name, Mp3Frames(10));
        // Each quoted name takes 105 or 106 characters with its space, about 3170 for all 30, more
        // than the dialog's result has room for.
        names += L"\"" + name + L"\" ";
    }
    BoxCollector boxes;
    Import({TestFolder(), names});
    rltest::Pump(200);
    boxes.Stop();
    // One box for the whole selection, not one per file, and no track is added.
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(ResString(IDS_TRACK_TOO_MANY_FILES), boxes.texts[0]);
    EXPECT_TRUE(List().GetItemText(0, 2).empty());
}

TEST_F(TrackViewTest, ATitleTooLongIsCutAndTheUserTold)
{
    Enter();
    const std::wstring path = WriteTestFile(L"long.mp3", Id3Song(std::wstring(300, L'T'), L"A") + Mp3Frames(50));
    BoxCollector boxes;
    // With no folder to go to first, the full path is typed as the name.
    Import({L"", path});
    rltest::Pump(200);
    boxes.Stop();
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::wstring::npos, boxes.texts[0].find(L"\"" + path + L"\""));
    // The first 260 of the 300 characters are kept, and the file is still imported. All 260 reach
    // the document, one more than the album fields accept.
    EXPECT_EQ(std::wstring(260, L'T'), List().GetItemText(0, 2));
    Leave();
    ASSERT_EQ(1u, doc->m_Tracks.size());
    EXPECT_EQ(260u, wcslen(doc->m_Tracks[0].title));
}

TEST_F(TrackViewTest, PaintsTheCaptionTheDarkListAndTheButtons)
{
    SetDocTracks(2);
    Enter();
    view->Invalidate(TRUE);
    view->UpdateWindow();
    rltest::Pump(300);
    RECT rc;
    // The capture starts at the window's corner, so screen positions below have this rectangle's
    // left and top taken off.
    view->GetWindowRect(&rc);
    const qytest::TestImage shot = qytest::CaptureWindow(view->m_hWnd, true);
    ASSERT_FALSE(shot.Empty());
    // Inside the caption, away from its text; the border around it.
    const int width = rc.right - rc.left;
    // The number is a COLORREF with blue in the high byte: red 0x1E, green 0x21, blue 0x28.
    EXPECT_TRUE(shot.IsColor(width - 8, 12, 0x28211E)) << std::hex << shot.Pixel(width - 8, 12);
    EXPECT_TRUE(shot.IsColor(width - 2, 12, 0x88726D)) << std::hex << shot.Pixel(width - 2, 12);
    // The field labels draw their text again over the freshly painted background.
    RECT label;
    GetWindowRect(view->GetDlgItem(IDC_TRACK_TITLE_LABEL), &label);
    OffsetRect(&label, -rc.left, -rc.top);
    // Letters cover only a small part of a label, so a little over 2% of white is enough to show
    // that the text was drawn.
    EXPECT_GT(shot.Coverage(label, RGB(0xFF, 0xFF, 0xFF), 60), 0.02);
    RECT list;
    List().GetWindowRect(&list);
    EXPECT_TRUE(shot.IsColor(list.right - rc.left - 30, list.bottom - rc.top - 10, RGB(0x34, 0x34, 0x34)));
    // The buttons show their pictures: import in its blue frame, add (not usable yet) in the grey one.
    auto centreLeft = [&](UINT id) {
        RECT button;
        view->GetButton(id).GetWindowRect(&button);
        return shot.Pixel(button.left - rc.left + 4, button.top - rc.top + 14);
    };
    const COLORREF import = centreLeft(IDC_TRACK_IMPORT);
    EXPECT_GT(GetBValue(import), GetRValue(import) + 40) << std::hex << import;
    const COLORREF add = centreLeft(IDC_TRACK_ADD);
    // Equal red and blue mean grey; nothing is selected, so Add is drawn in its disabled look.
    EXPECT_EQ(GetRValue(add), GetBValue(add)) << std::hex << add;
    EXPECT_NEAR(0x8C, GetRValue(add), 8);
}
