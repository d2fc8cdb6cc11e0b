// The combo box whose drop-down list widens to its longest item, at its left or right edge.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Wnd.h"
#include "support/TestProcess.h"
#include "uikit/ShiftAwareControls.h"

namespace {

// The rectangles are in screen coordinates and are taken while the list is open, so they can be
// compared after the windows are gone.
struct DropDown {
    RECT combo;
    RECT list;
    int measured;
};

// A 120-pixel combo holding the items, dropped down once.
DropDown Open(const wchar_t* align, const std::vector<const wchar_t*>& items)
{
    CWnd parent;
    parent.CreateEx(0, CWnd::DefaultClassName(), L"Combo", WS_POPUP | WS_VISIBLE, 200, 200, 400, 300, nullptr, nullptr);
    // The combo starts 340 pixels from the left of the screen (200 + 140), which leaves a
    // right-aligned list room to grow leftwards. For a combo box the height of 200 includes the
    // dropped list.
    HWND window = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 140, 20,
                                  120, 200, parent, reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
    CAutoWidthComboBox combo;
    // The window is subclassed before the items are added, so the class can take part in adding
    // them.
    combo.SubclassWindow(window);
    // A null align leaves the property unset, which must behave like the left edge.
    if (align)
        combo.SetProperty(L"Align", align);
    combo.ResetContent();
    for (const wchar_t* item : items)
        combo.AddString(item);
    SendMessageW(window, CB_SHOWDROPDOWN, TRUE, 0);
    // Lets the messages of the opening list be handled before its rectangle is read.
    qytest::PumpMessages(150);
    COMBOBOXINFO info = {};
    // GetComboBoxInfo fails unless the size is set. It supplies the handle of the list, which is a
    // window separate from the combo.
    info.cbSize = sizeof(info);
    GetComboBoxInfo(window, &info);
    DropDown result = {};
    GetWindowRect(window, &result.combo);
    GetWindowRect(info.hwndList, &result.list);
    result.measured = combo.GetListWidth();
    SendMessageW(window, CB_SHOWDROPDOWN, FALSE, 0);
    // The object lets go of the window first, because destroying the parent destroys the combo
    // too.
    combo.UnsubclassWindow();
    parent.DestroyWindow();
    return result;
}

const wchar_t kLong[] = L"F:\\ A LightScribe drive with a long and descriptive display name";

} // namespace

TEST(AutoWidthCombo, ListGrowsToTheLongestItemAtTheChosenEdge)
{
    const DropDown left = Open(nullptr, {L"E:\\ Short", kLong});
    EXPECT_GT(left.list.right - left.list.left, left.combo.right - left.combo.left);
    EXPECT_EQ(left.list.right - left.list.left, left.measured);
    EXPECT_EQ(left.list.left, left.combo.left);

    const DropDown right = Open(L"Right", {L"E:\\ Short", kLong});
    EXPECT_EQ(right.list.right - right.list.left, right.measured);
    EXPECT_EQ(right.list.right, right.combo.right);
}

TEST(AutoWidthCombo, ShortItemsKeepTheCombosWidth)
{
    // The combo's own width is the lower limit: short items do not shrink the list.
    const DropDown shortItems = Open(L"Left", {L"A", L"B"});
    EXPECT_EQ(shortItems.measured, shortItems.combo.right - shortItems.combo.left);
    EXPECT_EQ(shortItems.list.left, shortItems.combo.left);
}

TEST(AutoWidthCombo, AListWiderThanTheScreenRoomKeepsItsStartOnTheScreen)
{
    // A paper named by a long list of product codes, in a combo near the screen's left edge.
    const std::wstring longest = L"Herma 4093 (also " + std::wstring(400, L'8') + L") - CD-DVD 116 mm, 2 per A4";
    const DropDown right = Open(L"Right", {L"Plain Paper A4 (Disc)", longest.c_str()});
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&right.combo, MONITOR_DEFAULTTONEAREST), &monitor));
    // Confirms the premise: the measured width is not cut to the screen, whereas the list shown
    // must fit the work area. Its left edge then takes precedence over lining up with the combo's
    // right edge.
    EXPECT_GT(right.measured, monitor.rcWork.right - monitor.rcWork.left);
    EXPECT_EQ(monitor.rcWork.left, right.list.left);
    EXPECT_LE(right.list.right, monitor.rcWork.right);
}
