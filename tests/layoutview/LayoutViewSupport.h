// The main frame with the program's layout view at its third step, and a user's mouse on it.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../mainframe/MainFrameSupport.h"
#include "support/TestImage.h"
#include "views/LayoutView.h"

constexpr int kLayoutStepIndex = 2;

class LayoutViewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Enters the layout step from the first one.
    void EnterLayoutStep();
    void LeaveLayoutStep();
    // Mouse messages at a point of the view's client area, the cursor moved there first.
    void Press(POINT p, UINT message = WM_LBUTTONDOWN, WPARAM keys = MK_LBUTTON);
    void MoveTo(POINT p);
    void Release(POINT p, UINT message = WM_LBUTTONUP);
    void Drag(POINT from, POINT to);
    // An item's rectangle in view pixels.
    RECT ItemRectInView(int id) const;
    // The first straight text item, or -1.
    int FirstStraightText() const;
    // The view's client area as it is on the screen.
    qytest::TestImage CaptureView() const;

    std::unique_ptr<FrameHarness> harness;
    CQuilloryMainFrm* frame = nullptr;
    CQuilloryDoc* doc = nullptr;
    CLayoutView* view = nullptr;
};

RECT CenteredOn(POINT p, int half);
POINT CentreOf(const RECT& r);
