// The report list through its operations: columns, rows and records, states, check modes, sorting,
// moves and colours, on a real list view.
#include "ReportListFixture.h"

#include <memory>
#include <string>

using namespace rltest;

namespace {

// Drives the report list control through its public operations on a real window and checks what it
// then reports. The tests share a pattern: SetColumns builds the columns, FillRows adds rows whose
// item data is their starting index, one or more operations run, and texts, states, colours and
// data are read back. That item data is how a test tells that a record travelled with its row
// after a sort, move or deletion. Messages the list sends to its parent are looked up in m_parent,
// by count or by the last one received. Columns have to exist before cells can be addressed, so
// the tests set them first.
struct ColumnCase {
    const wchar_t* definition;
    BOOL made;
    std::vector<std::wstring> names;
    std::vector<int> widths;
    std::vector<int> formats;
};

} // namespace

// Semicolons part the columns and commas part text, width and format. A missing width becomes 100
// and a missing format 0; a format of 7 also ends as 0. Empty pieces are skipped, not kept as
// blanks: ";;" makes no column and returns FALSE, and in ",50" the 50 becomes the title, with the
// default width.
TEST_F(ReportListTest, ColumnsComeFromTheDefinitionString)
{
    const ColumnCase cases[] = {
        {L"a;b,50;c,80,1;d,0,2", TRUE, {L"a", L"b", L"c", L"d"}, {100, 50, 80, 0}, {0, 0, 1, 2}},
        {L";;", FALSE, {}, {}, {}},
        {L",50", TRUE, {L"50"}, {100}, {0}},
        {L"Title,200,7;Len,60,1", TRUE, {L"Title", L"Len"}, {200, 60}, {0, 1}},
    };
    for (const ColumnCase& c : cases) {
        // The narrowing copies character by character, which is enough because the definitions are
        // plain ASCII.
        SCOPED_TRACE(testing::Message() << "definition " << std::string(c.definition, c.definition + wcslen(c.definition)));
        // A row goes in before the definition is applied, so that the count of 0 afterwards is the
        // work of SetColumns and not of a list that was empty anyway.
        FillRows({L"old"});
        EXPECT_EQ(c.made, m_list.SetColumns(c.definition));
        EXPECT_EQ(0, m_list.GetItemCount()); // the old rows went with the old columns
        // A wrong count ends the test here, before the loop below asks for columns that do not
        // exist.
        ASSERT_EQ(static_cast<int>(c.names.size()), m_list.GetColumnCount());
        for (size_t i = 0; i < c.names.size(); ++i) {
            const int column = static_cast<int>(i);
            EXPECT_EQ(c.names[i], m_list.GetColumnText(column));
            EXPECT_EQ(c.widths[i], m_list.GetColumnWidth(column));
            EXPECT_EQ(c.formats[i], m_list.GetColumnFormat(column));
            HDITEMW hi = {};
            hi.mask = HDI_FORMAT;
            // The header is asked directly, since the owner-draw flag has to be set on the real
            // header item. The mask requests the format alone, so no text buffer is needed.
            m_list.GetHeader().SendMessage(HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&hi));
            EXPECT_TRUE(hi.fmt & HDF_OWNERDRAW);
        }
    }
}

// Tips are kept for column indexes 1 to 4. The six columns put one title on either side of that
// range, at 0 and at 5, and both must give an empty tip.
TEST_F(ReportListTest, HeaderTextsBecomeTipsOfColumnsOneToFour)
{
    ASSERT_TRUE(m_list.SetColumns(L"No;Title;Artist;Length;Genre;Extra"));
    EXPECT_EQ(L"", m_list.GetHeader().GetTipText(0));
    EXPECT_EQ(L"Title", m_list.GetHeader().GetTipText(1));
    EXPECT_EQ(L"Genre", m_list.GetHeader().GetTipText(4));
    EXPECT_EQ(L"", m_list.GetHeader().GetTipText(5));
}

TEST_F(ReportListTest, StylesStayForced)
{
    EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), m_list.GetStyle() & LVS_TYPEMASK);
    EXPECT_TRUE(m_list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    // The first argument is removed and the second added. Taking LVS_REPORT away would leave the
    // type bits at 0, the icon view, so the list has to put report view back, keep itself visible
    // and refuse the two added styles.
    m_list.ModifyStyle(LVS_REPORT | WS_VISIBLE, LVS_EDITLABELS | LVS_NOSCROLL);
    EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), m_list.GetStyle() & LVS_TYPEMASK);
    EXPECT_TRUE(m_list.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(m_list.GetStyle() & (LVS_EDITLABELS | LVS_NOSCROLL));
    // The call names grid lines alone. Full-row selection must survive although it is not among
    // the styles passed.
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES);
    EXPECT_TRUE(m_list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    m_list.SetGridLines(FALSE);
    EXPECT_FALSE(m_list.GetExtendedStyle() & LVS_EX_GRIDLINES);
    EXPECT_TRUE(m_list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
}

// With four columns, cells 0 to 2 are filled and cell 3 stays empty, although a text for it is
// given. The surplus fifth text is ignored as well, and a null pointer leaves its cell empty
// without shifting the texts after it.
TEST_F(ReportListTest, InsertItemTextsFillsAllButTheLastColumn)
{
    ASSERT_TRUE(m_list.SetColumns(L"a;b;c;d"));
    ASSERT_EQ(0, m_list.InsertItemTexts(0, L"1", {L"2", nullptr, L"4", L"5"}));
    EXPECT_EQ((std::vector<std::wstring>{L"1"}), Column(0));
    EXPECT_EQ(L"2", m_list.GetItemText(0, 1));
    EXPECT_EQ(L"", m_list.GetItemText(0, 2));
    EXPECT_EQ(L"", m_list.GetItemText(0, 3));
    EXPECT_EQ(0u, m_list.GetItemData(0));
}

TEST_F(ReportListTest, TypedTexts)
{
    ASSERT_TRUE(m_list.SetColumns(L"a;b"));
    FillRows({L"x"});
    m_list.SetItemTextInt(0, 1, -12);
    EXPECT_EQ(L"-12", m_list.GetItemText(0, 1));
    // 4000000000 is above the largest signed 32-bit value, 2147483647. Formatted as signed it
    // would read -294967296.
    m_list.SetItemTextUInt(0, 1, 4000000000u);
    EXPECT_EQ(L"4000000000", m_list.GetItemText(0, 1));
    // A digit count pads with zeros, so 2.5 with 3 digits gives 2.500. Without the count, as in
    // the next calls, no needless zeros or decimal point appear.
    m_list.SetItemTextDouble(0, 1, 2.5, 3);
    EXPECT_EQ(L"2.500", m_list.GetItemText(0, 1));
    m_list.SetItemTextDouble(0, 1, 2.5);
    EXPECT_EQ(L"2.5", m_list.GetItemText(0, 1));
    m_list.SetItemTextDouble(0, 1, 3.0);
    EXPECT_EQ(L"3", m_list.GetItemText(0, 1));
    m_list.SetItemTextChar(0, 1, L'Q');
    EXPECT_EQ(L"Q", m_list.GetItemText(0, 1));
    // The list has one row and two columns, so row 1 and column 2 are each the first index past
    // the end. A failed write is reported by the return value.
    EXPECT_FALSE(m_list.SetItemText(1, 0, L"no row"));
    EXPECT_FALSE(m_list.SetItemText(0, 2, L"no column"));
}

// Colours are stored by cell. When setting, -1 as row or column stands for all of them, and -1 as
// colour restores the system default. When reading, -1 comes back for a cell that does not exist;
// it cannot be mistaken for a colour, because RGB leaves the top byte zero.
TEST_F(ReportListTest, RecordsAndColoursPerCell)
{
    ASSERT_TRUE(m_list.SetColumns(L"a;b;c"));
    FillRows({L"r0", L"r1"});
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), m_list.GetItemTextColor(1, 2));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), m_list.GetItemBkColor(1, 2));
    EXPECT_EQ(static_cast<COLORREF>(-1), m_list.GetItemTextColor(2, 0));
    EXPECT_EQ(static_cast<COLORREF>(-1), m_list.GetItemTextColor(0, 3));

    m_list.SetItemTextColor(0, 1, RGB(1, 2, 3));      // one cell
    m_list.SetItemTextColor(1, -1, RGB(4, 5, 6));     // a whole row
    m_list.SetItemBkColor(-1, 2, RGB(7, 8, 9));       // a column of every row
    // The three settings overlap on purpose: the cell colour must not spread to its neighbour, the
    // row colour must reach the first and last cell, and the background of column 2 must leave
    // column 1 alone.
    EXPECT_EQ(RGB(1, 2, 3), m_list.GetItemTextColor(0, 1));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), m_list.GetItemTextColor(0, 0));
    EXPECT_EQ(RGB(4, 5, 6), m_list.GetItemTextColor(1, 0));
    EXPECT_EQ(RGB(4, 5, 6), m_list.GetItemTextColor(1, 2));
    EXPECT_EQ(RGB(7, 8, 9), m_list.GetItemBkColor(0, 2));
    EXPECT_EQ(RGB(7, 8, 9), m_list.GetItemBkColor(1, 2));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), m_list.GetItemBkColor(1, 1));
    m_list.SetItemBkColor(-1, -1, static_cast<COLORREF>(-1)); // every cell back to the default
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), m_list.GetItemBkColor(0, 2));

    // A new column gets default colours in every row, at its own place.
    ASSERT_EQ(1, m_list.InsertColumn(1, L"new"));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), m_list.GetItemTextColor(0, 1));
    // The coloured cell was in column 1 and is pushed to column 2 by the insertion. Deleting the
    // new column brings it back to 1.
    EXPECT_EQ(RGB(1, 2, 3), m_list.GetItemTextColor(0, 2));
    ASSERT_TRUE(m_list.DeleteColumn(1));
    EXPECT_EQ(RGB(1, 2, 3), m_list.GetItemTextColor(0, 1));
    EXPECT_EQ(static_cast<COLORREF>(-1), m_list.GetItemTextColor(0, 3));

    // The user value lives in the record; the list view's own item data is not it.
    m_list.SetItemData(1, 0xCAFE);
    // Reading and writing through the item structure must lead to the same user value as
    // GetItemData and SetItemData, so both directions are tried: 0xCAFE is read through the
    // structure, and 77 is written through it.
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = 1;
    ASSERT_TRUE(m_list.GetItem(&item));
    EXPECT_EQ(0xCAFE, item.lParam);
    item.lParam = 77;
    ASSERT_TRUE(m_list.SetItem(&item));
    EXPECT_EQ(77u, m_list.GetItemData(1));
}

// A mask matches a row that has all its bits. Rows 1 and 3 are checked and selected but only row 1
// has the focus, so checked with focused counts 1, where matching any bit would count 2. A mask of
// 0 matches no row and RC_ITEM_ALL matches every row.
TEST_F(ReportListTest, StatesSelectCountAndDelete)
{
    ASSERT_TRUE(m_list.SetColumns(L"a"));
    m_list.SetCheckMode(RC_CHKBOX_NORMAL);
    FillRows({L"0", L"1", L"2", L"3", L"4"});
    // The negative states have bits of their own, so an untouched row does not report 0. That is
    // what lets later calls search for unchecked rows.
    EXPECT_EQ(static_cast<UINT>(RC_ITEM_UNSELECTED | RC_ITEM_UNCHECKED | RC_ITEM_UNFOCUSED), m_list.GetItemStates(2));
    EXPECT_TRUE(m_list.SetItemStates(1, RC_ITEM_SELECTED | RC_ITEM_CHECKED | RC_ITEM_FOCUSED));
    EXPECT_TRUE(m_list.SetItemStates(3, RC_ITEM_SELECTED | RC_ITEM_CHECKED));
    EXPECT_EQ(static_cast<UINT>(RC_ITEM_SELECTED | RC_ITEM_CHECKED | RC_ITEM_FOCUSED), m_list.GetItemStates(1));
    EXPECT_EQ(5, m_list.GetItemCountByState(RC_ITEM_ALL));
    EXPECT_EQ(0, m_list.GetItemCountByState(0));
    EXPECT_EQ(2, m_list.GetItemCountByState(RC_ITEM_CHECKED | RC_ITEM_SELECTED));
    EXPECT_EQ(1, m_list.GetItemCountByState(RC_ITEM_CHECKED | RC_ITEM_FOCUSED));
    // The search starts after the given row, so a start of 1 finds row 3 and a start of 3 finds
    // nothing. A start below the first row begins at the top. Backwards, -1 begins at the end, and
    // 99 is brought back to the last row, 4.
    EXPECT_EQ(1, m_list.GetNextItemByState(RC_ITEM_CHECKED, -5));
    EXPECT_EQ(3, m_list.GetNextItemByState(RC_ITEM_CHECKED, 1));
    EXPECT_EQ(-1, m_list.GetNextItemByState(RC_ITEM_CHECKED, 3));
    EXPECT_EQ(-1, m_list.GetNextItemByState(0, -1));
    EXPECT_EQ(3, m_list.GetPrevItemByState(RC_ITEM_CHECKED, -1));
    EXPECT_EQ(1, m_list.GetPrevItemByState(RC_ITEM_CHECKED, 3));
    EXPECT_EQ(4, m_list.GetPrevItemByState(RC_ITEM_ALL, 99));

    // Rows 1 and 3 were checked, so inverting leaves rows 0, 2 and 4 checked: three checked rows,
    // and two unchecked ones for the next call to match.
    m_list.InvertStates(1);
    EXPECT_EQ(3, m_list.GetItemCountByState(RC_ITEM_CHECKED));
    EXPECT_EQ(2, m_list.SetStatesByState(RC_ITEM_UNCHECKED, RC_ITEM_SELECTED));
    EXPECT_EQ(0, m_list.SetStatesByState(0, RC_ITEM_SELECTED));

    EXPECT_EQ(0, m_list.DeleteItemsByState(0));
    // Rows 1 and 3 go in one call. Removing row 1 shifts the later rows up, so the deletion must
    // still hit the row that began as 3.
    EXPECT_EQ(2, m_list.DeleteItemsByState(RC_ITEM_UNCHECKED));
    EXPECT_EQ((std::vector<std::wstring>{L"0", L"2", L"4"}), Column(0));
    EXPECT_EQ(2u, m_list.GetItemData(1)); // records stay with their rows
    EXPECT_EQ(3, m_list.DeleteItemsByState(RC_ITEM_ALL));
    EXPECT_EQ(0, m_list.GetItemCount());
}

TEST_F(ReportListTest, CheckModes)
{
    ASSERT_TRUE(m_list.SetColumns(L"a"));
    FillRows({L"0", L"1", L"2", L"3"});
    m_list.SetCheckMode(RC_CHKBOX_NONE);
    EXPECT_FALSE(m_list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    m_list.SetCheckMode(RC_CHKBOX_NORMAL);
    EXPECT_TRUE(m_list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    m_list.SetCheck(0, TRUE);
    m_list.SetCheck(2, TRUE);
    EXPECT_EQ(2, m_list.GetItemCountByState(RC_ITEM_CHECKED));

    // Single check: checking a row unchecks the rows after it, never those before it.
    m_list.SetCheckMode(RC_CHKBOX_SINGLE);
    EXPECT_EQ(RC_CHKBOX_SINGLE, m_list.GetCheckMode());
    // Rows 0 and 2 are checked at this point. Checking row 1 clears row 2 and leaves row 0, so two
    // checks remain in single mode.
    m_list.SetCheck(1, TRUE);
    EXPECT_TRUE(m_list.GetCheck(0));
    EXPECT_TRUE(m_list.GetCheck(1));
    EXPECT_FALSE(m_list.GetCheck(2));
    // Row 0 is checked already, yet setting it again still clears row 1 after it, and the count
    // drops from 2 to 1.
    m_list.SetCheck(0, TRUE);
    EXPECT_EQ(1, m_list.GetItemCountByState(RC_ITEM_CHECKED));
    EXPECT_EQ(0, m_list.GetNextItemByState(RC_ITEM_CHECKED));
    // Checking every row leaves only the first checked.
    m_list.SetStatesByState(RC_ITEM_ALL, RC_ITEM_CHECKED);
    // Checking rows 0 to 3 in that order would keep all four, because no row clears those before
    // it. One remaining check needs the effect of going from the last row up.
    EXPECT_EQ(1, m_list.GetItemCountByState(RC_ITEM_CHECKED));
    EXPECT_TRUE(m_list.GetCheck(0));
}

namespace {

// One sort of a single column: the texts in the order they are inserted and the order expected
// after an ascending sort. The texts are read again by item data, so their indexes must match the
// rows FillRows makes.
struct SortCase {
    const char* name;
    std::vector<const wchar_t*> texts;
    std::vector<std::wstring> ascending;
};

} // namespace

// The cases are chosen so that plain text order would mostly be wrong. "10" is 16 in hexadecimal
// and follows "A"; FFFFFFFF must count as unsigned or it would sort first as -1; "12:00" would
// precede "1:30" as text; dates read month, day, year. Where the texts do not share a number form,
// character codes decide, which puts "Zed" before "x1".
TEST_F(ReportListTest, SortComparesHexDecimalPercentDateAndText)
{
    const SortCase cases[] = {
        {"hexadecimal", {L"10", L"9", L"A"}, {L"9", L"A", L"10"}},
        {"hexadecimal large", {L"FFFFFFFF", L"ff", L"100"}, {L"ff", L"100", L"FFFFFFFF"}},
        {"percent", {L"20%", L"5%", L"12.5%"}, {L"5%", L"12.5%", L"20%"}},
        {"decimal", {L"2.5", L"-1", L"10.25"}, {L"-1", L"2.5", L"10.25"}},
        {"times", {L"1:30", L"0:45", L"12:00"}, {L"0:45", L"1:30", L"12:00"}},
        {"dates", {L"12/24/2020", L"1/5/2021", L"3/1/2019"}, {L"3/1/2019", L"12/24/2020", L"1/5/2021"}},
        {"text, case-sensitive", {L"beta", L"alpha", L"Alpha"}, {L"Alpha", L"alpha", L"beta"}},
        {"mixed falls back to text", {L"x1", L"10", L"Zed"}, {L"10", L"Zed", L"x1"}},
    };
    ASSERT_TRUE(m_list.SetColumns(L"key;other"));
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.DeleteAllItems();
        FillRows(c.texts);
        // Earlier notes are dropped so that the count below covers this one sort.
        m_parent.notes.clear();
        m_list.SortItems(0, TRUE);
        EXPECT_EQ(c.ascending, Column(0));
        // Records move with their rows.
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            EXPECT_EQ(m_list.GetItemText(row, 0), c.texts[m_list.GetItemData(row)]);
        // One sort gives one message, with the column in wp and the direction in lp. The assertion
        // also guards the next lines, which use the last note without a null check.
        ASSERT_EQ(1, m_parent.Count(WM_RC_SORTED));
        EXPECT_EQ(0u, m_parent.Last(WM_RC_SORTED)->wp);
        EXPECT_EQ(TRUE, m_parent.Last(WM_RC_SORTED)->lp);
        m_list.SortItems(0, FALSE);
        // Descending order can be the plain reverse because no case holds two equal keys.
        std::vector<std::wstring> descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(descending, Column(0));
        EXPECT_EQ(0, m_list.GetSortColumn());
        EXPECT_FALSE(m_list.IsSortAscending());
    }
}

// The separators in rows 2 and 5 cut the list into three groups, (3, 1), (2, 0) and (b, a). Each
// group is sorted within its own rows, so 0 stays below the first separator although it is the
// smallest key.
TEST_F(ReportListTest, SortKeepsSeparatorRowsInPlace)
{
    ASSERT_TRUE(m_list.SetColumns(L"key;other"));
    FillRows({L"3", L"1", L"--", L"2", L"0", L"--", L"b", L"a"});
    m_list.SetCheckMode(RC_CHKBOX_NORMAL);
    m_list.SetCheck(0, TRUE);
    m_list.SetItemText(0, 1, L"three");
    m_list.SetSortSeparator(L"--");
    m_list.SortItems(0, TRUE);
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"3", L"--", L"0", L"2", L"--", L"a", L"b"}), Column(0));
    // The whole row moved: other cells, check box.
    EXPECT_EQ(L"three", m_list.GetItemText(1, 1));
    // The check was set on "3" in row 0 and has to be found in row 1, where that row went.
    EXPECT_TRUE(m_list.GetCheck(1));
    EXPECT_FALSE(m_list.GetCheck(0));
}

TEST_F(ReportListTest, SortRefusesBadColumnsAndUnsortableLists)
{
    ASSERT_TRUE(m_list.SetColumns(L"key"));
    FillRows({L"b", L"a"});
    // With one column, -1 and 1 lie just outside the valid range on either side. Both calls must
    // return without telling the parent of a sort.
    m_list.SortItems(-1, TRUE);
    m_list.SortItems(1, TRUE);
    EXPECT_EQ(0, m_parent.Count(WM_RC_SORTED));
    m_list.SetSortable(FALSE);
    EXPECT_FALSE(m_list.IsSortable());
    m_list.SortItems(0, TRUE);
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"a"}), Column(0));
    m_list.SetSortable(TRUE);
    m_list.SortItems(0, TRUE);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), Column(0));
    // Changing a text forgets the sort.
    m_list.SetItemText(0, 0, L"z");
    // After the change the rows read "z", "b", which is no longer ascending, so a remembered sort
    // column would be untrue.
    EXPECT_EQ(-1, m_list.GetSortColumn());
}

// Text of another cell, check box, cell colour and item data are each set or known for row "A",
// then looked for wherever that row goes. The move calls return the row's new index and stop at
// the ends of the list; -1 means the source row does not exist.
TEST_F(ReportListTest, MoveAndSwapCarryTheWholeRow)
{
    ASSERT_TRUE(m_list.SetColumns(L"a;b"));
    FillRows({L"A", L"B", L"C", L"D", L"E"});
    m_list.SetCheckMode(RC_CHKBOX_NORMAL);
    for (int row = 0; row < 5; ++row)
        m_list.SetItemText(row, 1, std::wstring(1, static_cast<wchar_t>(L'a' + row)).c_str());
    m_list.SetCheck(0, TRUE);
    m_list.SetItemTextColor(0, 1, RGB(10, 20, 30));

    EXPECT_EQ(4, m_list.MoveDown(4, 5)); // the last row stays last
    // The target is the index the row has afterwards: A leaves row 0, B and C close up, and A
    // stands at 2.
    EXPECT_EQ(2, m_list.MoveItem(0, 2));
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"C", L"A", L"D", L"E"}), Column(0));
    EXPECT_EQ(L"a", m_list.GetItemText(2, 1));
    EXPECT_EQ(0u, m_list.GetItemData(2));
    EXPECT_TRUE(m_list.GetCheck(2));
    EXPECT_EQ(RGB(10, 20, 30), m_list.GetItemTextColor(2, 1));
    // Ten steps up from row 2 end at row 0, which restores the order A to E before the move to the
    // bottom.
    EXPECT_EQ(0, m_list.MoveUp(2, 10));
    EXPECT_EQ(4, m_list.MoveToBottom(0));
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"C", L"D", L"E", L"A"}), Column(0));
    EXPECT_EQ(-1, m_list.MoveItem(5, 0));

    EXPECT_TRUE(m_list.SwapItems(0, 4));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C", L"D", L"E", L"B"}), Column(0));
    EXPECT_EQ(L"a", m_list.GetItemText(0, 1));
    EXPECT_EQ(L"b", m_list.GetItemText(4, 1));
    EXPECT_TRUE(m_list.GetCheck(0));
    EXPECT_FALSE(m_list.GetCheck(4));
    EXPECT_EQ(0u, m_list.GetItemData(0));
    EXPECT_EQ(1u, m_list.GetItemData(4));
    // Swapping a row with itself succeeds and changes nothing, while a row outside the list makes
    // the swap fail.
    EXPECT_TRUE(m_list.SwapItems(2, 2));
    EXPECT_FALSE(m_list.SwapItems(0, 9));
}

TEST_F(ReportListTest, EditStartsOnlyWhenAllowedAndEndsByCommitOrNot)
{
    ASSERT_TRUE(m_list.SetColumns(L"a;b,100,2"));
    FillRows({L"one", L"two"});
    m_list.SetItemText(1, 1, L"cell");
    EXPECT_FALSE(m_list.StartEdit(1, 1)); // not editable yet
    m_list.SetEditable(TRUE);
    // Editing is allowed now, so these two refusals come from the indexes: row 2 and column 2 are
    // each one past the end.
    EXPECT_FALSE(m_list.StartEdit(2, 0));
    EXPECT_FALSE(m_list.StartEdit(0, 2));
    ASSERT_TRUE(m_list.StartEdit(1, 1));
    ASSERT_NE(nullptr, m_parent.Last(WM_RC_EDIT_OPENED));
    EXPECT_EQ(1u, m_parent.Last(WM_RC_EDIT_OPENED)->wp);
    EXPECT_EQ(1, m_parent.Last(WM_RC_EDIT_OPENED)->lp);
    EXPECT_TRUE(m_list.IsEditing());
    CReportCellEdit* edit = m_list.GetEditControl();
    EXPECT_TRUE(edit->IsWindowVisible());
    EXPECT_EQ(L"cell", edit->GetWindowText());
    // Column b has format 2 in its definition, and the editor takes its right alignment from
    // there.
    EXPECT_TRUE(edit->GetStyle() & ES_RIGHT);
    // Starting an edit also selects and focuses the row. The result is masked because
    // GetItemStates reports check bits as well.
    EXPECT_EQ(static_cast<UINT>(RC_ITEM_SELECTED | RC_ITEM_FOCUSED),
              m_list.GetItemStates(1) & (RC_ITEM_SELECTED | RC_ITEM_FOCUSED));

    // Ending without commit must throw the typed text away, keep the cell, and send no edited
    // message.
    edit->SetWindowText(L"changed");
    EXPECT_FALSE(m_list.EndEdit(FALSE));
    EXPECT_EQ(L"cell", m_list.GetItemText(1, 1));
    EXPECT_EQ(0, m_parent.Count(WM_RC_CELL_EDITED));
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_FALSE(edit->IsWindowVisible());

    // The editor pointer taken earlier is used again here: ending an edit hides the control and
    // does not destroy it.
    ASSERT_TRUE(m_list.StartEdit(1, 1));
    edit->SetWindowText(L"changed");
    EXPECT_TRUE(m_list.EndEdit(TRUE));
    EXPECT_EQ(L"changed", m_list.GetItemText(1, 1));
    EXPECT_EQ(1, m_parent.Count(WM_RC_CELL_EDITED));
    EXPECT_FALSE(m_list.EndEdit(TRUE)); // nothing edited any more

    // The editor opens again at the remembered cell on request.
    m_list.SendMessage(WM_RC_REOPEN_EDIT);
    EXPECT_TRUE(m_list.IsEditing());
    EXPECT_EQ(1, m_list.GetEditedRow());
    // Turning editing off ends the edit, committing.
    edit->SetWindowText(L"last");
    m_list.SetEditable(FALSE);
    EXPECT_EQ(L"last", m_list.GetItemText(1, 1));
    EXPECT_FALSE(m_list.IsEditing());
}

// The comparison can be called without a list and, as for any comparison function, the sign alone
// matters. An empty text equals another empty one and comes before "a".
TEST_F(ReportListTest, ComparisonTable)
{
    EXPECT_LT(CReportCtrl::CompareCellTexts(L"9", L"A"), 0);
    EXPECT_GT(CReportCtrl::CompareCellTexts(L"10", L"A"), 0);
    EXPECT_LT(CReportCtrl::CompareCellTexts(L"5%", L"20%"), 0);
    EXPECT_GT(CReportCtrl::CompareCellTexts(L"1:30", L"0:45"), 0);
    EXPECT_EQ(0, CReportCtrl::CompareCellTexts(L"", L""));
    EXPECT_LT(CReportCtrl::CompareCellTexts(L"", L"a"), 0);
}

TEST_F(ReportListTest, EditorCommitsWhenItLosesTheFocusOrTheListScrolls)
{
    ASSERT_TRUE(m_list.SetColumns(L"a;b"));
    FillRows({L"one", L"two"});
    m_list.SetEditable(TRUE);
    ASSERT_TRUE(m_list.StartEdit(0, 1));
    m_list.GetEditControl()->SetWindowText(L"typed");
    ::SetFocus(m_parent);
    // The edit may end after SetFocus has returned, so messages are pumped until the list says it
    // is no longer editing.
    ASSERT_TRUE(PumpUntil([&] { return !m_list.IsEditing(); }));
    EXPECT_EQ(L"typed", m_list.GetItemText(0, 1));
    EXPECT_EQ(1, m_parent.Count(WM_RC_CELL_EDITED));

    for (UINT message : {static_cast<UINT>(WM_VSCROLL), static_cast<UINT>(WM_MOUSEWHEEL), static_cast<UINT>(WM_SIZE)}) {
        ASSERT_TRUE(m_list.StartEdit(1, 0));
        m_list.GetEditControl()->SetWindowText(L"x");
        // SB_ENDSCROLL is passed for WM_VSCROLL because 0 would be SB_LINEUP, a real scroll by one
        // line.
        m_list.SendMessage(message, message == WM_VSCROLL ? SB_ENDSCROLL : 0, 0);
        EXPECT_FALSE(m_list.IsEditing());
        EXPECT_EQ(L"x", m_list.GetItemText(1, 0));
        // The old text is put back so that the next round's check for "x" cannot pass on what this
        // round left.
        m_list.SetItemText(1, 0, L"two");
    }
}

TEST_F(ReportListTest, HeaderTipFollowsThePointer)
{
    ASSERT_TRUE(m_list.SetColumns(L"No,40;Title,100;Artist,100;Length,60;Genre,60;More,60"));
    CReportHeaderCtrl& header = m_list.GetHeader();
    RECT item = {};
    header.SendMessage(HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(1, header.HitTestColumn({item.left + 3, item.top + 3}));
    // The pointer position travels in the message, in the header's client coordinates, so the test
    // does not move the real mouse.
    header.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 3, item.top + 3));
    EXPECT_EQ(1, header.GetCurrentTip());
    TTTOOLINFOW ti = {};
    wchar_t text[256] = {};
    // The tip window finds its tool by the owner window and id together. The structure has no
    // field for the buffer's size, so 256 goes in the message's wParam and must match the array.
    ti.cbSize = sizeof(ti);
    ti.hwnd = header.m_hWnd;
    ti.uId = 0;
    ti.lpszText = text;
    ::SendMessageW(header.GetTipWindow(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(L"Title", text);
    // Column 5 has no tip text, but it is still recorded as the column under the pointer.
    header.SendMessage(HDM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item));
    header.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 3, item.top + 3));
    EXPECT_EQ(5, header.GetCurrentTip());
    EXPECT_EQ(-1, header.HitTestColumn({item.right + 300, item.top + 3}));
}

TEST_F(ReportListTest, AListGoingWithItsObjectLeavesTheParentWorking)
{
    auto list = std::make_unique<CReportCtrl>();
    RECT rc = {0, 0, 200, 100};
    ASSERT_TRUE(list->Create(&m_parent, 1002, &rc, 0));
    ASSERT_TRUE(list->SetColumns(L"a;b"));
    list->InsertItem(0, L"row");
    // The handle is kept aside because the object it is read from is gone after the reset.
    HWND wnd = list->m_hWnd;
    list.reset();
    EXPECT_FALSE(IsWindow(wnd));
    // The parent's notifications no longer pass through the list.
    NMHDR hdr = {m_list.m_hWnd, 1001, NM_CUSTOMDRAW};
    // The message names the fixture's own list, which still exists, and goes through the parent
    // after the second list is destroyed. Were that list still in the path, the call would run
    // into a dead object.
    m_parent.SendMessage(WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&hdr));
    Pump(20);
}
