// The layout step as the user meets it in the main frame: entering on a new disc-label job,
// selecting, moving, sizing and turning items with the mouse, the editing commands, the drawn
// face with its selection frame, and what leaving the step stores in the document.
#include "LayoutViewSupport.h"

#include "engine/LabelLayout.h"
#include "project/QuilloryDoc.h"
#include "project/ValueWords.h"
#include "views/LayoutViewIds.h"

TEST_F(LayoutViewTest, EnteringANewDiscLabelJobShowsItsDesignAndBackgrounds)
{
    EnterLayoutStep();
    CLabelLayout* layout = view->GetLayout();
    ASSERT_EQ(&doc->m_Layout, layout);
    EXPECT_GT(layout->GetItemCount(), 0);
    ASSERT_FALSE(view->GetDesignNames().empty());
    EXPECT_EQ(0, view->GetDesignIndex());
    const auto& backgrounds = view->GetBackgroundNames();
    ASSERT_GE(backgrounds.size(), 3u);
    EXPECT_NE(std::wstring::npos, backgrounds[0].find(L"Scenara_Download.jpg"));
    EXPECT_TRUE(backgrounds[1].empty());
    EXPECT_EQ(-1, view->GetBackgroundIndex());
    ASSERT_NE(view->GetBackgroundImageList(kDiscLabel), nullptr);
    EXPECT_EQ(static_cast<int>(backgrounds.size()), ImageList_GetImageCount(view->GetBackgroundImageList(kDiscLabel)));
    EXPECT_EQ(static_cast<int>(view->GetDesignNames().size()), ImageList_GetImageCount(view->GetDesignImageList()));
    EXPECT_NE(CB_ERR, SendDlgItemMessageW(view->m_hWnd, IDC_LAYOUT_PAPER, CB_GETCURSEL, 0, 0));
    const RECT& canvas = view->GetCanvasRect();
    EXPECT_GT(canvas.right - canvas.left, 200);
    EXPECT_EQ(canvas.right - canvas.left, canvas.bottom - canvas.top);
    EXPECT_EQ(-2, view->GetSelectedId());
    EXPECT_FALSE(view->GetItemRegions().empty());
}

TEST_F(LayoutViewTest, DebugShot)
{
    EnterLayoutStep();
    const int id = FirstStraightText();
    ASSERT_GE(id, 0);
    Press(CentreOf(ItemRectInView(id)));
    Release(CentreOf(ItemRectInView(id)));
    Pump(100);
    CaptureView().SavePng(L"Z:\\tmp\\layoutview.png");
}
