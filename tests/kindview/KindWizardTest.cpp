// The kind chooser as the wizard's first step in the main frame: the new job's kind checked, a
// choice carried into the document by Next, and shown again on the way back.
#include "mainframe/MainFrameSupport.h"

#include "base/ValueWords.h"
#include "project/ContentManager.h"
#include "shell/WizardStep.h"
#include "support/PlaceholderStepViews.h"
#include "views/ChooseObjectView.h"
#include "views/KindViewIds.h"

#include <gtest/gtest.h>

namespace {

class KindWizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const CRuntimeClass* const views[kWizardStepCount] = {
            RUNTIME_CLASS(CChooseObjectView), RUNTIME_CLASS(CTrackStepView), RUNTIME_CLASS(CLayoutStepView),
            RUNTIME_CLASS(CPrintStepView)};
        harness = std::make_unique<FrameHarness>(views);
        ASSERT_TRUE(harness->Ok());
        frame = harness->Frame();
        doc = harness->Doc();
        ASSERT_NE(doc, nullptr);
        view = dynamic_cast<CChooseObjectView*>(frame->GetStep(0)->GetView());
        ASSERT_NE(view, nullptr);
        Pump(50);
    }
    void TearDown() override { harness.reset(); }

    // Next as the step's bottom bar sends it: posted to the view.
    void PressNext()
    {
        view->PostMessage(WM_COMMAND, MAKEWPARAM(ID_WIZARD_NEXT, BN_CLICKED), 0);
        Pump(80);
    }
    UINT CheckedButton()
    {
        UINT found = 0;
        for (UINT id : {1000u, 1001u, 1002u, 1003u, 1004u, 1005u, 1141u})
            if (view->GetButton(id)->IsChecked())
                found = found ? 1 : id;  // 1: more than one
        return found;
    }

    std::unique_ptr<FrameHarness> harness;
    CQuilloryMainFrm* frame = nullptr;
    CQuilloryDoc* doc = nullptr;
    CChooseObjectView* view = nullptr;
};

} // namespace

TEST_F(KindWizardTest, NewJobShowsItsKindAndNextCarriesTheChoiceIntoTheDocument)
{
    EXPECT_EQ(0, frame->GetCurrentStep());
    EXPECT_TRUE(IsWindowVisible(view->m_hWnd));
    EXPECT_EQ(5, view->GetVisibleCount());
    EXPECT_EQ(CChooseObjectView::CommandOfKind(doc->m_nLabelKind), CheckedButton());

    ::SendMessageW(view->GetDlgItem(IDC_KIND_REAR_COVER), BM_CLICK, 0, 0);
    Pump(30);
    EXPECT_EQ(UINT(IDC_KIND_REAR_COVER), CheckedButton());
    PressNext();
    EXPECT_EQ(1, frame->GetCurrentStep());
    EXPECT_EQ(2, doc->m_nStep);
    EXPECT_EQ(kRearCover, doc->m_nLabelKind);
    EXPECT_EQ(kRearCover, doc->m_Layout.GetLabelKind());
    EXPECT_EQ(CContentManager::MapLabelKind(kRearCover), doc->m_ContentManager.GetLabelKind());

    // Back on the first step the stored kind is checked again.
    frame->SendMessage(WM_COMMAND, ID_WIZARD_BACK, 0);
    Pump(80);
    EXPECT_EQ(0, frame->GetCurrentStep());
    EXPECT_EQ(UINT(IDC_KIND_REAR_COVER), CheckedButton());
}

TEST_F(KindWizardTest, StoringForASaveKeepsTheStepAndTheChoice)
{
    ::SendMessageW(view->GetDlgItem(IDC_KIND_MINI_DISC_LABEL), BM_CLICK, 0, 0);
    Pump(30);
    frame->SyncCurrentStep(1);
    EXPECT_EQ(0, frame->GetCurrentStep());
    EXPECT_EQ(kMiniDiscLabel, doc->m_nLabelKind);
    EXPECT_EQ(kMiniDiscLabel, doc->m_Layout.GetLabelKind());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(UINT(IDC_KIND_MINI_DISC_LABEL), CheckedButton());
}
