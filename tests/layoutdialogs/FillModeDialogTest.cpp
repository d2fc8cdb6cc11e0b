// The fill-mode dialog on the screen: the checked picture button, choosing by clicks, its pixel
// layout and background, and a dialog whose pictures are missing.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "LayoutDialogFixture.h"
#include "base/SystemHelpers.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "views/FillModeDialog.h"

using namespace layouttest;

namespace {

// The index is the mode number kept in m_nMode: 0 stretch, 1 fit, 2 crop, 3 tile. Both arrays must
// keep this order.
const int kButtons[kFillModeCount] = {IDC_FILL_STRETCH, IDC_FILL_FIT, IDC_FILL_CROP, IDC_FILL_TILE};
const int kLabels[kFillModeCount] = {IDC_FILL_STRETCH_LABEL, IDC_FILL_FIT_LABEL, IDC_FILL_CROP_LABEL,
                                     IDC_FILL_TILE_LABEL};
// The shipped strips: four frames of 96 x 72; frame 0 (normal) is light grey, frame 2
// (checked) light blue.
constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 72;
const COLORREF kNormalFrame = RGB(0xE8, 0xE8, 0xE8);
const COLORREF kCheckedFrame = RGB(0xBF, 0xD4, 0xEE);

RECT ChildRect(HWND dialog, int id)
{
    RECT rc;
    GetWindowRect(GetDlgItem(dialog, id), &rc);
    // GetWindowRect gives screen coordinates. The rectangle is mapped as two points, its top left
    // and bottom right corners, to compare it with the dialog's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void ClickButton(HWND dialog, int id)
{
    // The point is relative to the button and lies well inside a frame of 96 x 72.
    ClickControl(GetDlgItem(dialog, id), 10, 10);
}

using FillModeDialogTest = LayoutDialogFixture;

} // namespace

TEST_F(FillModeDialogTest, OpenedOnCropThenTileAndOkGivesTile)
{
    CFillModeDialog dlg;
    // Mode 2 is crop, so the third button must be the checked one when the dialog appears.
    dlg.m_nMode = 2;
    bool checkedAtStart[kFillModeCount] = {};
    bool checkedAfter[kFillModeCount] = {};
    int modeAfterClick = -1;
    DialogDriver driver(L"Background Fill Mode");
    driver.Then([&](HWND) {
        for (int i = 0; i < kFillModeCount; ++i)
            checkedAtStart[i] = dlg.m_btnMode[i].IsChecked() != FALSE;
        // The result is read in the next step, a tick later, when messages the click may have
        // posted have been handled.
        ClickButton(dlg, IDC_FILL_TILE);
    }).Then([&](HWND d) {
        modeAfterClick = dlg.m_nMode;
        for (int i = 0; i < kFillModeCount; ++i)
            checkedAfter[i] = dlg.m_btnMode[i].IsChecked() != FALSE;
        EXPECT_TRUE(IsWindowVisible(d)); // a choice does not close the dialog
        SendMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
    });
    driver.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    for (int i = 0; i < kFillModeCount; ++i) {
        EXPECT_EQ(i == 2, checkedAtStart[i]) << i;
        EXPECT_EQ(i == 3, checkedAfter[i]) << i;
    }
    // Read before OK was pressed: the click itself stores the mode, and OK just closes the dialog
    // with it.
    EXPECT_EQ(3, modeAfterClick);
    EXPECT_EQ(3, dlg.m_nMode);
}

TEST_F(FillModeDialogTest, ClickingTheCheckedButtonAgainKeepsItChosen)
{
    CFillModeDialog dlg;
    dlg.m_nMode = 0;
    bool stillChecked = false;
    DialogDriver driver(L"Background Fill Mode");
    // The second click must not switch the button off as it would a check box, because then no
    // mode would be chosen.
    driver.Then([&](HWND) { ClickButton(dlg, IDC_FILL_FIT); })
        .Then([&](HWND) { ClickButton(dlg, IDC_FILL_FIT); })
        .Then([&](HWND d) {
            stillChecked = dlg.m_btnMode[1].IsChecked() != FALSE;
            SendMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
        });
    driver.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(stillChecked);
    // Cancel does not bring back the mode the dialog was opened with, 0 here. A caller has to look
    // at the result of DoModal before using m_nMode.
    EXPECT_EQ(1, dlg.m_nMode);
}

TEST_F(FillModeDialogTest, PicturesLabelsAndButtonsSitWhereTheLayoutPutsThem)
{
    CFillModeDialog dlg;
    dlg.m_nMode = 1;
    RECT window = {}, client = {}, buttons[kFillModeCount] = {}, labels[kFillModeCount] = {}, ok = {}, cancel = {};
    std::wstring texts[kFillModeCount];
    qytest::TestImage shot;
    DialogDriver driver(L"Background Fill Mode");
    driver.Then([&](HWND d) {
        SetForegroundWindow(d);
        // Paints the dialog and its children before returning; the capture waits for the next step
        // so that it shows a finished window.
        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }).Then([&](HWND d) {
        GetWindowRect(d, &window);
        GetClientRect(d, &client);
        // Positions are collected while the windows exist, because DoModal destroys them before it
        // returns. The checks follow below.
        for (int i = 0; i < kFillModeCount; ++i) {
            buttons[i] = ChildRect(d, kButtons[i]);
            labels[i] = ChildRect(d, kLabels[i]);
            texts[i] = qytest::WindowText(GetDlgItem(d, kLabels[i]));
        }
        ok = ChildRect(d, IDOK);
        cancel = ChildRect(d, IDCANCEL);
        shot = qytest::CaptureWindow(d, true);
        SendMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());

    EXPECT_EQ(480, window.right - window.left);
    EXPECT_EQ(450, window.bottom - window.top);
    EXPECT_EQ(kFrameWidth, dlg.m_nFrameWidth);
    EXPECT_EQ(kFrameHeight, dlg.m_nFrameHeight);
    // The right column ends 40 pixels before the client edge, matching the left margin of 40.
    const int w = kFrameWidth, h = kFrameHeight, right = client.right - w - 40;
    // With h = 72 the upper pictures cover rows 20 to 92 and the lower ones 132 to 204. Each label
    // starts directly under its picture, at 92 or 204, and is 24 high, which leaves 16 pixels
    // between an upper label and the lower picture.
    const POINT buttonAt[kFillModeCount] = {{40, 20}, {40, h + 60}, {right, 20}, {right, h + 60}};
    const POINT labelAt[kFillModeCount] = {{40, h + 20}, {40, 2 * h + 60}, {right, h + 20}, {right, 2 * h + 60}};
    const wchar_t* names[kFillModeCount] = {L"Stretch", L"Fit", L"Crop", L"Tile"};
    for (int i = 0; i < kFillModeCount; ++i) {
        EXPECT_EQ(buttonAt[i].x, buttons[i].left) << i;
        EXPECT_EQ(buttonAt[i].y, buttons[i].top) << i;
        EXPECT_EQ(w, buttons[i].right - buttons[i].left) << i;
        EXPECT_EQ(h, buttons[i].bottom - buttons[i].top) << i;
        EXPECT_EQ(labelAt[i].x, labels[i].left) << i;
        EXPECT_EQ(labelAt[i].y, labels[i].top) << i;
        EXPECT_EQ(w, labels[i].right - labels[i].left) << i;
        EXPECT_EQ(24, labels[i].bottom - labels[i].top) << i;
        EXPECT_EQ(names[i], texts[i]) << i;
    }
    const int bw = ok.right - ok.left, bh = ok.bottom - ok.top;
    // The 55 is the gap of 15 between the buttons plus a right margin of 40, so Cancel ends in
    // line with the right column of pictures.
    EXPECT_EQ(client.right - 2 * bw - 55, ok.left);
    EXPECT_EQ(client.bottom - 10, ok.bottom);
    EXPECT_EQ(ok.right + 15, cancel.left);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_EQ(bh, cancel.bottom - cancel.top);

    ASSERT_FALSE(shot.Empty());
    // The dialog's own grey between the pictures, the checked frame on "Fit", the normal one elsewhere.
    EXPECT_TRUE(shot.IsColor(client.right / 2, client.bottom / 2, kFillModeBackground, 2));
    // Sampled five pixels in from the corner, near the frame's edge. The opening mode is 1, so the
    // second button alone shows the checked frame.
    EXPECT_TRUE(shot.IsColor(buttons[1].left + 5, buttons[1].top + 5, kCheckedFrame, 2));
    EXPECT_TRUE(shot.IsColor(buttons[0].left + 5, buttons[0].top + 5, kNormalFrame, 2));
    EXPECT_TRUE(shot.IsColor(labels[2].left + 1, labels[2].top + 1, kFillModeBackground, 2));
}

TEST_F(FillModeDialogTest, MissingPicturesLeaveButtonsWithoutImageThatStillWork)
{
    qytest::TempFolder empty;
    // Has to happen before DoModal, so that the dialog finds an empty folder when it looks for its
    // pictures.
    SetDataFolder(empty.Path().c_str());
    CFillModeDialog dlg;
    dlg.m_nMode = 0;
    std::wstring label;
    DialogDriver driver(L"Background Fill Mode");
    driver.Then([&](HWND d) {
        label = qytest::WindowText(GetDlgItem(d, IDC_FILL_CROP_LABEL));
        // This click lands at 10,10, so it also needs the button to have kept a usable size
        // without a picture.
        ClickButton(d, IDC_FILL_CROP);
    }).Then([&](HWND d) { SendMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); });
    driver.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_GT(dlg.m_nFrameWidth, 0); // the template's size
    // The label has no text here either, yet the click on its button still selects crop, mode 2.
    EXPECT_EQ(L"", label);
    EXPECT_EQ(2, dlg.m_nMode);
}
