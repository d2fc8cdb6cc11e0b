// The report list as a user meets it: clicks on cells and check boxes, typing into the in-place
// editor, dragging header dividers, header clicks, and what is painted on the screen.
#include "ReportListFixture.h"

#include "support/TestImage.h"
#include "support/TestProcess.h"

using namespace rltest;

namespace {

bool TypeText(const std::string& text)
{
    return OffThread([&] { return qytest::TypeText(text); });
}
bool PressKeys(const std::string& keys)
{
    return OffThread([&] { return qytest::PressKeys(keys); });
}
// The support's click waits (mousemove --sync) for the pointer to move, which takes xdotool 15 s
// when it already stands there: it is first moved away.
bool ClickWindow(HWND wnd, int x, int y)
{
    // The click is sent only if moving the pointer away succeeded.
    return OffThread([&] { return qytest::XdoTool({"mousemove", "0", "0"}) == 0 && qytest::ClickWindow(wnd, x, y); });
}
bool XdoTool(const std::vector<std::string>& args)
{
    return OffThread([&] { return qytest::XdoTool(args) == 0; });
}

class ReportListGuiTest : public ReportListTest {
protected:
    // Clicks the middle of a cell. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void Click(int row, int column)
    {
        const POINT pt = CellCentre(row, column);
        ASSERT_TRUE(ClickWindow(m_list, pt.x, pt.y));
        // Apart by more than the double-click time, so two clicks stay two clicks.
        Pump(600);
    }
    void ClickCheckBox(int row)
    {
        const POINT pt = CheckBoxPoint(row);
        ASSERT_TRUE(ClickWindow(m_list, pt.x, pt.y));
        Pump(600);
    }
    void MakeTrackList()
    {
        // The widths put the column edges at 40, 240, 390 and 450 pixels. The painting tests use
        // these numbers directly, so a change here has to be carried over to them.
        ASSERT_TRUE(m_list.SetColumns(L"No,40;Title,200;Artist,150;Length,60,2"));
        for (int row = 0; row < 3; ++row) {
            wchar_t no[8];
            swprintf(no, 8, L"%d", row + 1);
            m_list.InsertItemTexts(row, no, {L"Title", L"Artist"});
            m_list.SetItemText(row, 3, L"3:00");
        }
        // Tests count notes from zero, so whatever filling the list has reported is dropped.
        m_parent.notes.clear();
    }
    // The point 3,3 lies in the strip the list leaves free, since the list starts at 10,10. The
    // click gives the parent the keyboard without touching a row.
    void SetUp() override
    {
        ReportListTest::SetUp();
        // Unmanaged windows under Xvfb get the keyboard by a click.
        ASSERT_TRUE(ClickWindow(m_parent, 3, 3));
        Pump(100);
    }
};

} // namespace

TEST_F(ReportListGuiTest, SecondClickOnTheSelectedCellOpensTheEditorAndTypingCommits)
{
    MakeTrackList();
    m_list.SetEditable(TRUE);
    Click(1, 1);
    EXPECT_FALSE(m_list.IsEditing()); // the first click only selects
    EXPECT_EQ(1, m_list.GetNextItemByState(RC_ITEM_SELECTED | RC_ITEM_FOCUSED));
    Click(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return m_list.IsEditing(); }));
    EXPECT_EQ(1, m_list.GetEditedRow());
    EXPECT_EQ(1, m_list.GetEditedColumn());
    ASSERT_EQ(1, m_parent.Count(WM_RC_EDIT_OPENED));
    // The editor must own the keyboard, or the text typed next would go to the list.
    EXPECT_EQ(GetFocus(), m_list.GetEditControl()->m_hWnd);

    ASSERT_TRUE(TypeText("New title"));
    // Waits for the whole text before Return is sent. The typed text has replaced the old one;
    // appended, it would read TitleNew title.
    ASSERT_TRUE(PumpUntil([&] { return m_list.GetEditControl()->GetWindowText() == L"New title"; }));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(PumpUntil([&] { return !m_list.IsEditing(); }));
    EXPECT_EQ(L"New title", m_list.GetItemText(1, 1));
    ASSERT_EQ(1, m_parent.Count(WM_RC_CELL_EDITED));
    // The note carries the row in wp and the column in lp. Both are 1 here, so this check would
    // not notice them swapped.
    EXPECT_EQ(1u, m_parent.Last(WM_RC_CELL_EDITED)->wp);
    EXPECT_EQ(1, m_parent.Last(WM_RC_CELL_EDITED)->lp);
    // Enter is reported in addition to the edit, so the parent gets two notes for one key.
    EXPECT_EQ(1, m_parent.Count(WM_RC_KEY_ENTER));
}

TEST_F(ReportListGuiTest, EscapeLeavesTheCellAndEnterWithoutChangeOnlyReportsEnter)
{
    MakeTrackList();
    m_list.SetEditable(TRUE);
    // Opens the editor directly, without the two clicks a user needs.
    ASSERT_TRUE(m_list.StartEdit(0, 2));
    ASSERT_TRUE(TypeText("Other"));
    Pump(200);
    ASSERT_TRUE(PressKeys("Escape"));
    ASSERT_TRUE(PumpUntil([&] { return !m_list.IsEditing(); }));
    EXPECT_EQ(L"Artist", m_list.GetItemText(0, 2));
    EXPECT_EQ(0, m_parent.Count(WM_RC_CELL_EDITED));
    EXPECT_EQ(0, m_parent.Count(WM_RC_KEY_ENTER));

    // The same cell again, with the text left as it is: Return closes the editor and is reported,
    // but an unchanged cell does not count as edited.
    ASSERT_TRUE(m_list.StartEdit(0, 2));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(PumpUntil([&] { return !m_list.IsEditing(); }));
    EXPECT_EQ(0, m_parent.Count(WM_RC_CELL_EDITED));
    EXPECT_EQ(1, m_parent.Count(WM_RC_KEY_ENTER));
}

TEST_F(ReportListGuiTest, ArrowKeysInTheEditorCommitAndReport)
{
    MakeTrackList();
    m_list.SetEditable(TRUE);
    // Row 1 of three has a neighbour below, so Down can leave the editor.
    ASSERT_TRUE(m_list.StartEdit(1, 1));
    ASSERT_TRUE(TypeText("Moved"));
    Pump(200);
    ASSERT_TRUE(PressKeys("Down"));
    ASSERT_TRUE(PumpUntil([&] { return m_parent.Count(WM_RC_KEY_DOWN) == 1; }));
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ(L"Moved", m_list.GetItemText(1, 1));
    // Up at the first row goes on to the editor itself: the edit stays open, nothing reported.
    ASSERT_TRUE(m_list.StartEdit(0, 1));
    ASSERT_TRUE(PressKeys("Up"));
    // Nothing is expected to happen, so there is no condition to wait for; a fixed pause gives a
    // wrong note time to arrive.
    Pump(300);
    EXPECT_TRUE(m_list.IsEditing());
    EXPECT_EQ(0, m_parent.Count(WM_RC_KEY_UP));
    // Closes the editor that Up left open before the windows are destroyed.
    m_list.EndEdit(FALSE);
}

TEST_F(ReportListGuiTest, CheckBoxClicksFollowTheCheckMode)
{
    MakeTrackList();
    m_list.SetCheckMode(RC_CHKBOX_NORMAL);
    ClickCheckBox(2);
    EXPECT_TRUE(m_list.GetCheck(2));
    ASSERT_EQ(1, m_parent.Count(WM_RC_CHECKBOX_CLICKED));
    EXPECT_EQ(2u, m_parent.Last(WM_RC_CHECKBOX_CLICKED)->wp);
    // lp holds the mouse message that caused the change.
    EXPECT_EQ(WM_LBUTTONDOWN, m_parent.Last(WM_RC_CHECKBOX_CLICKED)->lp);
    // Clicking the box selects and focuses the row as well as checking it.
    EXPECT_EQ(1, m_list.GetItemCountByState(RC_ITEM_SELECTED));
    EXPECT_EQ(2, m_list.GetNextItemByState(RC_ITEM_SELECTED | RC_ITEM_FOCUSED));

    // Single check: the clicked row becomes the only checked one.
    m_list.SetCheckMode(RC_CHKBOX_SINGLE);
    ClickCheckBox(0);
    EXPECT_TRUE(m_list.GetCheck(0));
    EXPECT_FALSE(m_list.GetCheck(2));
    // The count runs on from the first click. Row 2 lost its check mark too, but that brings no
    // note of its own: one click, one note.
    EXPECT_EQ(2, m_parent.Count(WM_RC_CHECKBOX_CLICKED));

    // Fixed: a click changes nothing and reports nothing.
    m_list.SetCheckMode(RC_CHKBOX_FIXED);
    // Tries an unchecked row and then a checked one, so that neither setting nor clearing gets
    // through.
    ClickCheckBox(1);
    ClickCheckBox(0);
    EXPECT_FALSE(m_list.GetCheck(1));
    EXPECT_TRUE(m_list.GetCheck(0));
    EXPECT_EQ(2, m_parent.Count(WM_RC_CHECKBOX_CLICKED));
}

TEST_F(ReportListGuiTest, SpaceDoesNotToggleAndKeysAreReported)
{
    MakeTrackList();
    m_list.SetCheckMode(RC_CHKBOX_NORMAL);
    Click(1, 1);
    // Without the focus in the list, Space would go elsewhere and the check below would pass for
    // the wrong reason.
    ASSERT_EQ(GetFocus(), m_list.m_hWnd);
    ASSERT_TRUE(PressKeys("space"));
    Pump(200);
    EXPECT_FALSE(m_list.GetCheck(1));
    ASSERT_TRUE(PressKeys("Delete"));
    ASSERT_TRUE(PumpUntil([&] { return m_parent.Count(WM_RC_KEY_DELETE) == 1; }));
    ASSERT_TRUE(PressKeys("Down"));
    ASSERT_TRUE(PumpUntil([&] { return m_parent.Count(WM_RC_KEY_DOWN) == 1; }));
    // The key went on to the list as well.
    EXPECT_EQ(2, m_list.GetNextItemByState(RC_ITEM_FOCUSED));
}

TEST_F(ReportListGuiTest, HeaderColumnsCannotBeResized)
{
    MakeTrackList();
    RECT item = {};
    m_list.GetHeader().SendMessage(HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT divider = {item.right, (item.top + item.bottom) / 2};
    // The item rectangle is in header coordinates, while xdotool moves the pointer in screen
    // coordinates.
    ClientToScreen(m_list.GetHeader(), &divider);
    const int before = m_list.GetColumnWidth(1);
    // A drag of 60 pixels to the right, sent as one command so that press, move and release follow
    // each other directly.
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(divider.x), std::to_string(divider.y), "mousedown", "1",
                                  "mousemove", std::to_string(divider.x + 60), std::to_string(divider.y), "mouseup",
                                  "1"}));
    Pump(300);
    EXPECT_EQ(before, m_list.GetColumnWidth(1));
    // A double click on a divider normally fits the column to its content, which is a second way
    // to change the width.
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(divider.x), std::to_string(divider.y), "click",
                                  "--repeat", "2", "1"}));
    Pump(300);
    EXPECT_EQ(before, m_list.GetColumnWidth(1));
    // TRUE says the header has dealt with the cursor itself, so default handling does not go on to
    // show the resize arrows.
    EXPECT_EQ(TRUE, m_list.GetHeader().SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_list.GetHeader().m_hWnd),
                                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

TEST_F(ReportListGuiTest, HeaderClickSortsAndClickingAgainReverses)
{
    ASSERT_TRUE(m_list.SetColumns(L"Key,100;Other,100"));
    // The insertion order B, 10, C matches neither sorted order, so both clicks have to move rows.
    for (const wchar_t* text : {L"B", L"10", L"C"})
        m_list.InsertItem(m_list.GetItemCount(), text);
    RECT item = {};
    m_list.GetHeader().SendMessage(HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
    ASSERT_TRUE(ClickWindow(m_list.GetHeader(), x, y));
    ASSERT_TRUE(PumpUntil([&] { return m_parent.Count(WM_RC_SORTED) == 1; }));
    // Ascending order puts 10 after the letters, where a plain character comparison would put it
    // first.
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"C", L"10"}), Column(0));
    // Longer than the double-click time, so the header sees a second single click.
    Pump(600);
    ASSERT_TRUE(ClickWindow(m_list.GetHeader(), x, y));
    ASSERT_TRUE(PumpUntil([&] { return m_parent.Count(WM_RC_SORTED) == 2; }));
    EXPECT_EQ((std::vector<std::wstring>{L"10", L"C", L"B"}), Column(0));
    EXPECT_FALSE(m_list.IsSortAscending());
}

TEST_F(ReportListGuiTest, PaintedWhiteOnDarkGrey)
{
    MakeTrackList();
    m_list.SetFontSize(120);
    m_list.Invalidate();
    m_list.UpdateWindow();
    Pump(300);
    const qytest::TestImage shot = qytest::CaptureWindow(m_list, true);
    ASSERT_FALSE(shot.Empty());
    RECT headerRect;
    ::GetWindowRect(m_list.GetHeader(), &headerRect);
    const int headerHeight = headerRect.bottom - headerRect.top;
    RECT row = {};
    row.left = LVIR_BOUNDS;
    m_list.SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // The row has to start below the header, or the samples from the two would overlap.
    ASSERT_GT(row.top, headerHeight - 1);

    // The rows: mostly the dark face, with white text in the title cell.
    const RECT titleCell = {45, row.top, 235, row.bottom};
    // The cell is sampled 5 pixels inside the edges of the title column, 40 and 240, which keeps
    // the separators out. Text covers little of a cell, hence the low limit for white.
    EXPECT_GT(shot.Coverage(titleCell, kReportBackColor), 0.5);
    EXPECT_GT(shot.Coverage(titleCell, kReportTextColor, 60), 0.02);
    // Below the rows the whole width is the dark face.
    const RECT empty = {0, row.bottom + 2 * (row.bottom - row.top) + 4, shot.Width() - 20, shot.Height() - 20};
    EXPECT_GT(shot.Coverage(empty, kReportBackColor), 0.98);
    // The header: white text and a white separator line at the right edge of column 0 (40 pixels).
    const RECT headerTitle = {45, 0, 235, headerHeight};
    EXPECT_GT(shot.Coverage(headerTitle, kReportTextColor, 60), 0.01);
    // The second separator is at 240, the 40 pixels of column 0 plus the 200 of the title column.
    EXPECT_TRUE(shot.IsColor(40, headerHeight / 2, kReportTextColor, 8));
    EXPECT_TRUE(shot.IsColor(240, headerHeight / 2, kReportTextColor, 8));
}

TEST_F(ReportListGuiTest, RowsAndHeaderStayPaintedWhenOnlyPartOfTheListIsRepainted)
{
    MakeTrackList();
    m_list.Invalidate();
    m_list.UpdateWindow();
    Pump(300);
    RECT headerRect;
    ::GetWindowRect(m_list.GetHeader(), &headerRect);
    const int headerHeight = headerRect.bottom - headerRect.top;
    RECT first = {}, last = {};
    first.left = last.left = LVIR_BOUNDS;
    m_list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    m_list.SendMessage(LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));

    // As after a click or an edit: only the last row is painted again.
    ::InvalidateRect(m_list, &last, TRUE);
    m_list.UpdateWindow();
    Pump(300);
    const qytest::TestImage shot = qytest::CaptureWindow(m_list, true);
    ASSERT_FALSE(shot.Empty());
    const RECT firstTitle = {45, first.top, 235, first.bottom};
    EXPECT_GT(shot.Coverage(firstTitle, kReportTextColor, 60), 0.02) << "the first row keeps its text";
    const RECT headerTitle = {45, 0, 235, headerHeight};
    EXPECT_GT(shot.Coverage(headerTitle, kReportTextColor, 60), 0.01) << "the header keeps its text";
    // Right of the last column (450 pixels) the header stays dark, as its items are.
    const RECT filler = {460, 2, shot.Width() - 4, headerHeight - 2};
    // An empty rectangle could report no white without looking at a single pixel, so the strip
    // must have some width first.
    ASSERT_GT(filler.right, filler.left);
    EXPECT_EQ(0.0, shot.Coverage(filler, RGB(0xFF, 0xFF, 0xFF), 60)) << "no light header face past the columns";
}
