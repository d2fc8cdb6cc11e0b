/*
 * Gives the layout tests a running main frame, a user's mouse on its layout view and the places of
 * items in view pixels. SetUp takes the view out of the frame's step, and the other methods go
 * through that pointer. Item places and mouse work are meant for after EnterLayoutStep. Points are
 * in the view's client area, while the layout answers relative to the canvas, so ItemRectInView
 * adds the canvas origin.
 */
#include "LayoutViewSupport.h"

#include "base/ValueWords.h"
#include "engine/LabelLayout.h"
#include "project/QuilloryDoc.h"

void LayoutViewTest::SetUp()
{
    harness = std::make_unique<FrameHarness>(true);
    ASSERT_TRUE(harness->Ok());
    frame = harness->Frame();
    doc = harness->Doc();
    ASSERT_NE(doc, nullptr);
    CWizardStep* step = frame->GetStep(kLayoutStepIndex);
    ASSERT_NE(step, nullptr);
    view = dynamic_cast<CLayoutView*>(step->GetView());
    ASSERT_NE(view, nullptr);
}

void LayoutViewTest::TearDown()
{
    // The view was borrowed from the frame, so the pointer goes before the harness does.
    view = nullptr;
    harness.reset();
}

void LayoutViewTest::EnterLayoutStep()
{
    frame->SwitchToStep(kLayoutStepIndex);
    Pump(50);
    ASSERT_EQ(kLayoutStepIndex, frame->GetCurrentStep());
    ASSERT_TRUE(view->IsEntered());
}

void LayoutViewTest::LeaveLayoutStep()
{
    frame->SwitchToStep(kLayoutStepIndex + 1);
    Pump(20);
}

void LayoutViewTest::Press(POINT p, UINT message, WPARAM keys)
{
    POINT screen = p;
    ClientToScreen(view->m_hWnd, &screen);
    // The real cursor and the message's coordinates name the same spot, whichever of them a
    // handler reads.
    SetCursorPos(screen.x, screen.y);
    view->SendMessage(message, keys, MAKELPARAM(p.x, p.y));
}

void LayoutViewTest::MoveTo(POINT p)
{
    POINT screen = p;
    ClientToScreen(view->m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
}

void LayoutViewTest::Release(POINT p, UINT message)
{
    view->SendMessage(message, 0, MAKELPARAM(p.x, p.y));
}

void LayoutViewTest::Drag(POINT from, POINT to)
{
    Press(from);
    // In steps, as a hand moves.
    for (int i = 1; i <= 4; ++i)
        MoveTo({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    // The fourth move has already reached the end point: from 100 to 130 the moves go to 107, 115,
    // 122 and 130.
    Release(to);
}

RECT LayoutViewTest::ItemRectInView(int id) const
{
    const RECT& canvas = view->GetCanvasRect();
    RECT r = {};
    view->GetLayout()->GetItemRect(&r, canvas.right - canvas.left, canvas.bottom - canvas.top, id, -1, TRUE);
    OffsetRect(&r, canvas.left, canvas.top);
    return r;
}

int LayoutViewTest::FirstStraightText() const
{
    CLabelLayout* layout = view->GetLayout();
    for (int id = 0; id < layout->GetNextId(); ++id) {
        BOOL curved = FALSE;
        BOOL rotated = FALSE;
        if (layout->GetItemType(id, &curved, &rotated) == kItemText && !curved && !rotated) {
            const RECT r = ItemRectInView(id);
            // Leaves at least 15 pixels from the centre to either side, so a press there stays
            // clear of the side edges.
            if (r.right - r.left > 30 && r.bottom - r.top > 12)
                return id;
        }
    }
    return -1;
}

qytest::TestImage LayoutViewTest::CaptureView() const
{
    UpdateWindow(view->m_hWnd);
    return qytest::CaptureWindow(view->m_hWnd, true);
}

RECT CenteredOn(POINT p, int half)
{
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

POINT CentreOf(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
