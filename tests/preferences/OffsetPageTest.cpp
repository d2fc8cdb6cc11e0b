// The print offset page: what typing, the spins and the mouse on the calibration picture do to
// the two offsets, and the marker drawn on the picture.
#include "preferences/PreferencesSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "shell/PreferencesIds.h"
#include "shell/PreferencesPages.h"

namespace {

struct TextCase {
    const wchar_t* text;
    int expected; // range -200..200
};

// GetWindowRect answers in screen coordinates, while the mouse messages sent to the page carry
// client ones. The null source window stands for the screen, and both corners are converted in one
// call.
RECT RectIn(HWND window, HWND parent)
{
    RECT rc;
    GetWindowRect(window, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

LPARAM PointParam(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Allows for shades near pure red. A pixel GetPixel cannot read comes back as CLR_INVALID, with
// green and blue at 255, and so counts as not red.
bool IsRed(COLORREF c)
{
    return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
}

} // namespace

// The whole text must be a plain decimal number, blanks around it allowed; an exponent, a comma or
// a second number makes it 0, not its leading part. Digits past the tenth go to the lower tenth:
// 2.55 gives 25, but -2.55 gives -26. The limits come last, so 25 means 250 tenths and stops at
// 200.
TEST(OffsetText, ReadsMillimetresAsTenthsWithinTheRange)
{
    const TextCase cases[] = {
        {L"0", 0},      {L"1.7", 17},    {L"-1.7", -17},  {L"2.55", 25},   {L"-2.55", -26}, {L" 3.5 ", 35},
        {L"+4", 40},    {L".5", 5},      {L"5.", 50},     {L"25", 200},    {L"-30", -200},  {L"20.09", 200},
        {L"abc", 0},    {L"", 0},        {L"-", 0},       {L".", 0},       {L"1e1", 0},     {L"0x10", 0},
        {L"1.2.3", 0},  {L"1,5", 0},     {L"inf", 0},     {L"12 3", 0},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, OffsetFromText(c.text, -200, 200)) << "text \"" << qytest::ToUtf8(c.text) << "\"";
    // The flag tells unreadable text from a true 0, as both return 0. A number beyond the range,
    // like 99, still counts as numeric.
    BOOL numeric = TRUE;
    OffsetFromText(L"abc", -200, 200, &numeric);
    EXPECT_FALSE(numeric);
    OffsetFromText(L"99", -200, 200, &numeric);
    EXPECT_TRUE(numeric);
}

// Covers the wider range, that of the Y offset. An offset is read from the field's text, so a
// value that came back a tenth off would change without any typing.
TEST(OffsetText, EveryShownValueReadsBackAsItself)
{
    for (int tenths = -250; tenths <= 250; ++tenths)
        ASSERT_EQ(tenths, OffsetFromText(OffsetText(tenths).c_str(), -250, 250)) << qytest::ToUtf8(OffsetText(tenths));
    EXPECT_EQ(L"-2.5", OffsetText(-25));
    EXPECT_EQ(L"0.0", OffsetText(0));
}

TEST(OffsetMarker, MapsThePictureToMarkerUnitsAndBack)
{
    // Marker units count from the picture's centre, 84 to either side and 108 up or down, with y
    // growing downwards. At this size a unit is one pixel: 178 - 94 = 84.
    const RECT picture = {10, 20, 178, 236}; // 168 x 216, centre 94, 128
    EXPECT_EQ(84, MarkerFromPoint({178, 128}, picture).x);
    EXPECT_EQ(0, MarkerFromPoint({178, 128}, picture).y);
    EXPECT_EQ(-84, MarkerFromPoint({10, 20}, picture).x);
    EXPECT_EQ(-108, MarkerFromPoint({10, 20}, picture).y);
    // Beyond the picture the units stop at its edges.
    EXPECT_EQ(84, MarkerFromPoint({400, 128}, picture).x);
    EXPECT_EQ(108, MarkerFromPoint({94, 900}, picture).y);
    // The right edge maps to 280 tenths, which the edit limits to 200.
    EXPECT_EQ(280, OffsetFromMarker(MarkerFromPoint({178, 128}, picture).x));
    EXPECT_EQ(200, OffsetFromText(OffsetText(280).c_str(), -200, 200));

    // Three units make a millimetre, so 31 units are 103.3 tenths and give 103. The way back drops
    // the fraction towards zero: -35 * 3 / 10 is -10.5 and gives -10, so a trip through the marker
    // can lose a little.
    EXPECT_EQ(200, OffsetFromMarker(60));
    EXPECT_EQ(-200, OffsetFromMarker(-60));
    EXPECT_EQ(103, OffsetFromMarker(31));
    EXPECT_EQ(60, MarkerFromOffset(200));
    EXPECT_EQ(-10, MarkerFromOffset(-35));

    const POINT centre = PointFromMarker({0, 0}, picture);
    EXPECT_EQ(94, centre.x);
    EXPECT_EQ(128, centre.y);
    // 84 units right of the centre is x 178, already outside, because the right and bottom edges
    // of a RECT are exclusive. The left and top edges belong to the picture and need no such step.
    const POINT last = PointFromMarker({84, 108}, picture);
    EXPECT_EQ(177, last.x); // one pixel inside the right and bottom edges
    EXPECT_EQ(235, last.y);
    const POINT first = PointFromMarker({-84, -108}, picture);
    EXPECT_EQ(10, first.x);
    EXPECT_EQ(20, first.y);

    // A picture scaled by 1.5 keeps the units.
    const RECT large = {0, 0, 252, 324};
    EXPECT_EQ(84, MarkerFromPoint({252, 162}, large).x);
    // 189 lies 63 pixels right of the centre at 126; divided by the scale of 1.5 that makes 42
    // units.
    EXPECT_EQ(42, MarkerFromPoint({189, 162}, large).x);
}

// X is limited to 20.0 mm either way and Y to 25.0. A number beyond the limit is replaced while it
// is typed; one within it keeps its typed form until the field loses the focus. The rows build on
// one another, and the last X row leaves the 170 that OK stores.
TEST_F(PreferencesTest, TypedOffsetsAreCorrectedToTheirRanges)
{
    StartFrame();
    struct Typed {
        int edit;
        const wchar_t* typed;
        const wchar_t* whileTyping; // null: not checked
        const wchar_t* shown;       // once the field is left
        int value;
    };
    const Typed cases[] = {
        {IDC_PREF_EDIT_X, L"25", L"20.0", L"20.0", 200},  {IDC_PREF_EDIT_Y, L"-30", L"-25.0", L"-25.0", -250},
        {IDC_PREF_EDIT_X, L"abc", nullptr, L"0.0", 0},    {IDC_PREF_EDIT_X, L"-1.5", L"-1.5", L"-1.5", -15},
        {IDC_PREF_EDIT_Y, L"2.55", L"2.55", L"2.5", 25},  {IDC_PREF_EDIT_Y, L"-2.55", nullptr, L"-2.6", -26},
        {IDC_PREF_EDIT_X, L" 3.5 ", nullptr, L"3.5", 35}, {IDC_PREF_EDIT_X, L"", nullptr, L"0.0", 0},
        {IDC_PREF_EDIT_X, L"1e1", nullptr, L"0.0", 0},    {IDC_PREF_EDIT_X, L"17", L"17", L"17.0", 170},
        {IDC_PREF_EDIT_Y, L"0.7", nullptr, L"0.7", 7},
    };
    const bool ran = RunOptions([&](HWND dialog) {
        HWND page = FindPage(dialog, IDC_PREF_EDIT_X);
        ASSERT_NE(page, nullptr);
        for (const Typed& c : cases) {
            const std::string label = "typed \"" + qytest::ToUtf8(c.typed) + "\"";
            TypeInto(page, c.edit, c.typed);
            if (c.whileTyping) {
                EXPECT_EQ(c.whileTyping, ItemText(page, c.edit)) << label;
            }
            // Going to the other edit takes the focus away, which puts the text into its final
            // form.
            LeaveField(page, c.edit == IDC_PREF_EDIT_X ? IDC_PREF_EDIT_Y : IDC_PREF_EDIT_X);
            EXPECT_EQ(c.shown, ItemText(page, c.edit)) << label;
            const int spin = c.edit == IDC_PREF_EDIT_X ? IDC_PREF_SPIN_X : IDC_PREF_SPIN_Y;
            EXPECT_EQ(c.value, SendDlgItemMessageW(page, spin, UDM_GETPOS32, 0, 0)) << label;
        }
        // OK reads a text still being typed as the field would show it.
        TypeInto(page, IDC_PREF_EDIT_Y, L"-x");
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(170, Doc()->m_nOffsetX);
    EXPECT_EQ(0, Doc()->m_nOffsetY);
}

TEST_F(PreferencesTest, SpinsStepTheOffsetByATenthOfAMillimetre)
{
    // Both values are in tenths and have to be written before StartFrame for the frame to start
    // with them. 249 leaves Y one step below its limit, so the second click up finds no further
    // step.
    WriteDword(L"X_Offset", 10);
    WriteDword(L"Y_Offset", 249);
    StartFrame();
    const bool ran = RunOptions([&](HWND dialog) {
        HWND page = FindPage(dialog, IDC_PREF_EDIT_X);
        ASSERT_NE(page, nullptr);
        // The up arrow is the upper half of the spin and the down arrow the lower, so the click
        // lands at a quarter or three quarters of the height. Without the button-up the spin would
        // keep the mouse and go on stepping.
        const auto clickArrow = [&](int id, bool up) {
            HWND spin = GetDlgItem(page, id);
            RECT rc;
            GetClientRect(spin, &rc);
            const LPARAM point = PointParam(rc.right / 2, up ? rc.bottom / 4 : rc.bottom * 3 / 4);
            SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, point);
            SendMessageW(spin, WM_LBUTTONUP, 0, point);
        };
        clickArrow(IDC_PREF_SPIN_X, true);
        EXPECT_EQ(L"1.1", ItemText(page, IDC_PREF_EDIT_X));
        clickArrow(IDC_PREF_SPIN_X, false);
        clickArrow(IDC_PREF_SPIN_X, false);
        EXPECT_EQ(L"0.9", ItemText(page, IDC_PREF_EDIT_X));
        clickArrow(IDC_PREF_SPIN_Y, true);
        clickArrow(IDC_PREF_SPIN_Y, true);
        EXPECT_EQ(L"25.0", ItemText(page, IDC_PREF_EDIT_Y));
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(9, Doc()->m_nOffsetX);
    EXPECT_EQ(250, Doc()->m_nOffsetY);
}

TEST_F(PreferencesTest, TheMouseOnThePictureMovesTheMarkerAndTheOffsets)
{
    WriteDword(L"X_Offset", static_cast<DWORD>(-35));
    WriteDword(L"Y_Offset", 120);
    StartFrame();
    const bool ran = RunOptions([&](HWND dialog) {
        HWND page = FindPage(dialog, IDC_PREF_EDIT_X);
        ASSERT_NE(page, nullptr);
        HWND pictureWindow = GetDlgItem(page, IDC_PREF_PICTURE);
        const RECT picture = RectIn(pictureWindow, page);
        EXPECT_EQ(168, picture.right - picture.left);
        EXPECT_EQ(216, picture.bottom - picture.top);
        EXPECT_EQ(8, picture.top);
        const int cx = picture.left + 84;
        const int cy = picture.top + 108;

        // Outside the active part of the picture a press does nothing.
        SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(picture.left + 5, cy));
        SendMessageW(page, WM_LBUTTONUP, 0, PointParam(picture.left + 5, cy));
        EXPECT_EQ(L"-3.5", ItemText(page, IDC_PREF_EDIT_X));
        EXPECT_EQ(L"12.0", ItemText(page, IDC_PREF_EDIT_Y));

        // 30 units to the right make 30 * 10 / 3 = 100 tenths, and 45 units up make -150.
        SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(cx + 30, cy - 45));
        EXPECT_EQ(L"10.0", ItemText(page, IDC_PREF_EDIT_X));
        EXPECT_EQ(L"-15.0", ItemText(page, IDC_PREF_EDIT_Y));
        EXPECT_EQ(GetCapture(), page);
        // Dragged to the right edge of the active part: the mapped 206 stops at 200.
        SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, PointParam(picture.left + 22 + 124, cy - 45));
        // x 146 lies 62 units right of the centre at 84, and 62 * 10 / 3 gives the 206.
        EXPECT_EQ(L"20.0", ItemText(page, IDC_PREF_EDIT_X));
        EXPECT_EQ(L"-15.0", ItemText(page, IDC_PREF_EDIT_Y));
        SendMessageW(page, WM_LBUTTONUP, 0, PointParam(picture.left + 22 + 124, cy - 45));
        EXPECT_NE(GetCapture(), page);
        // Moving without the button changes nothing.
        SendMessageW(page, WM_MOUSEMOVE, 0, PointParam(cx, cy));
        EXPECT_EQ(L"20.0", ItemText(page, IDC_PREF_EDIT_X));

        // The red cross stands at the marker of 200 and -150: 60 and -45 units from the centre.
        UpdateWindow(pictureWindow);
        RECT screen;
        GetWindowRect(pictureWindow, &screen);
        HDC dc = GetDC(nullptr);
        const int mx = screen.left + 84 + 60 - 1;
        const int my = screen.top + 108 - 45;
        EXPECT_TRUE(IsRed(GetPixel(dc, mx, my)));
        EXPECT_TRUE(IsRed(GetPixel(dc, mx, my - 7)));     // vertical bar, 16 high
        EXPECT_TRUE(IsRed(GetPixel(dc, mx - 7, my)));     // horizontal bar, 16 wide
        EXPECT_FALSE(IsRed(GetPixel(dc, mx - 7, my - 7))); // between the bars
        EXPECT_FALSE(IsRed(GetPixel(dc, mx, my - 10)));
        // The last move, made without the button, went to this centre; a cross here would mean
        // that it was followed.
        EXPECT_FALSE(IsRed(GetPixel(dc, screen.left + 84, screen.top + 108)));
        ReleaseDC(nullptr, dc);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(200, Doc()->m_nOffsetX);
    EXPECT_EQ(-150, Doc()->m_nOffsetY);
}

TEST_F(PreferencesTest, EnterConfirmsWhatIsTyped)
{
    StartFrame();
    const auto typeAndPress = [&](const wchar_t* text, WPARAM key) {
        // The script's end would cancel: only the key can store the offset.
        return RunOptions([&](HWND dialog) {
            HWND page = FindPage(dialog, IDC_PREF_EDIT_X);
            ASSERT_NE(page, nullptr);
            TypeInto(page, IDC_PREF_EDIT_X, text);
            // Through the dialog's own loop, as the keyboard would.
            HWND edit = GetDlgItem(page, IDC_PREF_EDIT_X);
            // Posted, not sent, because only a message taken from the queue passes the dialog's
            // keyboard handling, which turns Enter into OK. It is queued ahead of the cancel that
            // OnScriptTimer posts once the script returns.
            PostMessageW(edit, WM_KEYDOWN, key, 1);
            PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
        });
    };
    ASSERT_TRUE(typeAndPress(L"-7.5", VK_RETURN));
    EXPECT_EQ(-75, Doc()->m_nOffsetX);
}
