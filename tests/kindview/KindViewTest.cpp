// The kind chooser as the user meets it: which kinds it offers, what a click checks, what leaving
// the step writes into the document, and Next going to the main window.
#include "kindview/KindViewFixture.h"

#include "base/ValueWords.h"
#include "output/LightScribeManager.h"
#include "project/ContentManager.h"
#include "shell/Resource.h"
#include "shell/WizardStep.h"

namespace {

// A button and a document kind that belong together. The pairing is not one to one: in the entry
// test two kinds lead to the inlay button.
struct KindCase {
    UINT button;
    int kind;
};
// Just the paper kinds, which show on any machine, so the click test needs no simulated burner.
const KindCase kOfferedKinds[] = {
    {IDC_KIND_DISC_LABEL, kDiscLabel}, {IDC_KIND_MINI_DISC_LABEL, kMiniDiscLabel}, {IDC_KIND_FRONT_COVER, kFrontCover},
    {IDC_KIND_REAR_COVER, kRearCover}, {IDC_KIND_INLAY, kInlay},
};

// The ids in the order in which the view places its visible buttons, so comparing the result
// checks the order as well as the set.
std::vector<UINT> VisibleIds(CChooseObjectView* view)
{
    std::vector<UINT> ids;
    for (int i = 0; i < view->GetVisibleCount(); ++i)
        ids.push_back(static_cast<UINT>(GetDlgCtrlID(view->GetVisibleButton(i)->m_hWnd)));
    return ids;
}

} // namespace

TEST_F(KindViewTest, WithoutBurnersFivePaperKindsShowUnderTheStepCaption)
{
    Make(kDiscLabel);
    EXPECT_FALSE(view->IsLightScribeOffered());
    EXPECT_FALSE(view->IsLabelFlashOffered());
    EXPECT_EQ((std::vector<UINT>{1000, 1001, 1002, 1003, 1004}), VisibleIds(view));
    for (UINT id : kAllKindButtons) {
        // Buttons that are not offered still exist as controls and are only hidden, which is why
        // GetDlgItem can be used for all seven.
        const bool offered = id != IDC_KIND_LIGHTSCRIBE && id != IDC_KIND_LABELFLASH;
        EXPECT_EQ(offered, IsWindowVisible(view->GetDlgItem(static_cast<int>(id))) != FALSE) << id;
        if (offered) {
            // The button takes the size of one frame of its picture strip.
            const RECT rc = ButtonRect(id);
            EXPECT_EQ(176, rc.right - rc.left) << id;
            EXPECT_EQ(150, rc.bottom - rc.top) << id;
        }
    }
    // The caption statics only lend their text.
    for (UINT id : {1020u, 1021u, 1022u, 1023u, 1024u, 1025u, 1142u})
        EXPECT_FALSE(IsWindowVisible(view->GetDlgItem(static_cast<int>(id)))) << id;

    HWND caption = view->GetDlgItem(IDC_KIND_STEP_CAPTION);
    wchar_t text[64] = {};
    GetWindowTextW(caption, text, 64);
    EXPECT_STREQ(L"Choose Label", text);
    const RECT rc = ChildRectInParent(caption);
    // The view is 700 wide and the caption's right edge is at 699. Only that member of the RECT is
    // compared here.
    EXPECT_EQ((RECT{0, 0, 699, 24}).right, rc.right);
    EXPECT_EQ(24, rc.bottom);
    // Face inside a border of its own colour.
    EXPECT_EQ(RGB(0x6D, 0x72, 0x88), ScreenPixel(caption, 0, 0));
    EXPECT_EQ(RGB(0x1E, 0x21, 0x28), ScreenPixel(caption, 3, 3));
}

TEST_F(KindViewTest, EnteringChecksTheDocumentsKind)
{
    // A kind outside the seven shows as an inlay and is stored as one.
    const KindCase cases[] = {{1002, 0}, {1003, 1}, {1000, 2}, {1001, 3}, {1004, 4}, {1005, 5}, {1141, 6}, {1004, 9}};
    for (const KindCase& c : cases) {
        Make(c.kind);
        EXPECT_EQ(std::vector<UINT>{c.button}, CheckedButtons()) << c.kind;
        // The kind at entry stays as the document had it: for kind 9 the inlay button 1004 is
        // checked, but this value is still 9.
        EXPECT_EQ(c.kind, view->GetKindAtEntry());
        // Make creates a new application, document and frame each time, so those of this case have
        // to go first.
        TearDown();
    }
}

TEST_F(KindViewTest, AClickChecksOnlyThatKindAndLeavingStoresIt)
{
    for (const KindCase& c : kOfferedKinds) {
        // The start must differ from the clicked kind, or leaving would have nothing to store. The
        // inlay case starts from the disc label, the four others from the inlay.
        const int start = c.kind == kInlay ? kDiscLabel : kInlay;
        Make(start);
        // Stored styles and an unmodified document are set up by hand, so that the checks further
        // down can tell what the click does from what leaving does.
        doc->m_bStylesStored = TRUE;
        doc->ClearModified();
        Click(c.button);
        EXPECT_EQ(std::vector<UINT>{c.button}, CheckedButtons()) << c.kind;
        EXPECT_EQ(c.kind, view->GetKind());
        // The document records the choice at once; its layout follows when the step is left.
        EXPECT_EQ(c.kind, doc->m_nLabelKind);
        EXPECT_EQ(start, doc->m_Layout.GetLabelKind());
        EXPECT_TRUE(doc->m_bStylesStored);

        EXPECT_EQ(0, view->OnLeaveStep(0));
        EXPECT_EQ(c.kind, doc->m_nLabelKind);
        EXPECT_EQ(c.kind, doc->m_Layout.GetLabelKind());
        // The content manager has its own numbering of kinds, so the expected value goes through
        // the same mapping.
        EXPECT_EQ(CContentManager::MapLabelKind(c.kind), doc->m_ContentManager.GetLabelKind());
        // Styles stored for the old kind no longer hold once the layout has changed.
        EXPECT_FALSE(doc->m_bStylesStored);
        EXPECT_TRUE(doc->IsModified());
        TearDown();
    }
}

TEST_F(KindViewTest, ChangedKindTakesADesignOfTheNewKind)
{
    Make(kDiscLabel);
    // A copy, because the document's own name is replaced when the step is left.
    const std::wstring discDesign = doc->m_szDesignName;
    Click(IDC_KIND_INLAY);
    view->OnLeaveStep(0);
    // Read after leaving, since that is when the content manager turns to the new kind and lists
    // its designs.
    const std::vector<std::wstring>& designs = doc->m_ContentManager.GetDesigns();
    ASSERT_FALSE(designs.empty()) << "the shipped content has inlay designs";
    EXPECT_NE(std::find(designs.begin(), designs.end(), std::wstring(doc->m_szDesignName)), designs.end())
        << "the document's design is one of the inlay's";
    EXPECT_NE(discDesign, doc->m_szDesignName);
    EXPECT_TRUE(doc->m_ContentManager.IsDesignApplied());
}

// What counts is the kind at entry, not the number of clicks. The first click sets the document to
// the disc label and the second back to the inlay; leaving then finds the same kind as at entry
// and touches neither styles nor the modified flag.
TEST_F(KindViewTest, ChoosingBackBeforeLeavingChangesNothing)
{
    Make(kInlay);
    doc->m_bStylesStored = TRUE;
    doc->ClearModified();
    Click(IDC_KIND_DISC_LABEL);
    Click(IDC_KIND_INLAY);
    EXPECT_EQ(std::vector<UINT>{IDC_KIND_INLAY}, CheckedButtons());
    view->OnLeaveStep(0);
    EXPECT_EQ(kInlay, doc->m_nLabelKind);
    EXPECT_TRUE(doc->m_bStylesStored);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(KindViewTest, AChangeStoredTwiceIsAppliedOnce)
{
    // A save stores the step without leaving it; the next leave must not rebuild the layout again.
    Make(kDiscLabel);
    Click(IDC_KIND_FRONT_COVER);
    view->OnLeaveStep(0);
    // Both flags are set back after the first leave. If the second one applied the change again,
    // it would clear the stored styles and mark the document modified, as in the click test above.
    doc->m_bStylesStored = TRUE;
    doc->ClearModified();
    view->OnLeaveStep(0);
    EXPECT_EQ(kFrontCover, doc->m_nLabelKind);
    EXPECT_TRUE(doc->m_bStylesStored);
    EXPECT_FALSE(doc->IsModified());
}

// A document made for LightScribe keeps its kind on a machine without it: the hidden button is
// still the checked one, and leaving does not fall back to a kind that can be seen.
TEST_F(KindViewTest, LightScribeKindWithoutLightScribeStaysAndIsNotShown)
{
    Make(kLightScribeDisc);
    doc->m_bStylesStored = TRUE;
    EXPECT_FALSE(IsWindowVisible(view->GetDlgItem(IDC_KIND_LIGHTSCRIBE)));
    EXPECT_EQ(std::vector<UINT>{IDC_KIND_LIGHTSCRIBE}, CheckedButtons());
    EXPECT_EQ(kLightScribeDisc, view->GetKind());
    view->OnLeaveStep(0);
    EXPECT_EQ(kLightScribeDisc, doc->m_nLabelKind);
    EXPECT_TRUE(doc->m_bStylesStored);
}

TEST_F(KindViewTest, BurnerKindsComeFirstWhenTheMachineHasThem)
{
    struct Case {
        // In the rows below the first flag is the LightScribe drive and the second the LabelFlash
        // drive.
        KindMachine machine;
        std::vector<UINT> visible;
    } cases[] = {
        {{true, false}, {1005, 1000, 1001, 1002, 1003, 1004}},
        {{false, true}, {1141, 1000, 1001, 1002, 1003, 1004}},
        {{true, true}, {1005, 1141, 1000, 1001, 1002, 1003, 1004}},
    };
    for (const Case& c : cases) {
        // Wide enough for all seven: the longest row has four buttons of 176, which take 704 of
        // the 800.
        Make(kDiscLabel, c.machine, 800, 600);
        EXPECT_EQ(c.machine.lightScribeDrive, view->IsLightScribeOffered() != FALSE);
        EXPECT_EQ(c.machine.labelFlashDrive, view->IsLabelFlashOffered() != FALSE);
        EXPECT_EQ(c.visible, VisibleIds(view));
        for (UINT id : c.visible)
            EXPECT_TRUE(IsWindowVisible(view->GetDlgItem(static_cast<int>(id)))) << id;
        // The first visible button is a burner kind in every case. With both burners it is
        // LightScribe, so the third case ends with that kind and only the second with LabelFlash.
        Click(c.visible.front());
        view->OnLeaveStep(0);
        EXPECT_EQ(c.visible.front() == IDC_KIND_LIGHTSCRIBE ? kLightScribeDisc : kLabelFlashDisc, doc->m_nLabelKind);
        TearDown();
    }
}

// Two things are decided at different times. Whether LightScribe is offered is worked out again at
// each entry, while the set of visible buttons is fixed by the first update, so here the flag
// turns true and the count stays 5.
TEST_F(KindViewTest, TheVisibleSetStaysAsAtTheFirstUpdate)
{
    Make(kDiscLabel);
    // A LightScribe drive that appears later is offered by the entry but gets no button.
    doc->m_LightScribe.SetCurrentDrive(0, 'E');
    view->OnEnterStep(1001);
    view->OnInitialUpdate();
    Pump(30);
    EXPECT_TRUE(view->IsLightScribeOffered());
    EXPECT_EQ(5, view->GetVisibleCount());
    EXPECT_FALSE(IsWindowVisible(view->GetDlgItem(IDC_KIND_LIGHTSCRIBE)));
}

TEST_F(KindViewTest, WithoutADocumentTheStepRefusesToEnterAndLeavingDoesNothing)
{
    // The document is made with the inlay kind but not given to the view, so the last check can
    // show that nothing was written to it.
    Make(kInlay, {}, 700, 480, false);
    // Make has already entered the step once without looking at the result; this second entry
    // checks the refusal.
    EXPECT_EQ(E_INVALIDARG, view->OnEnterStep(1001));
    Pump(30);
    EXPECT_TRUE(CheckedButtons().empty());
    Click(IDC_KIND_FRONT_COVER);
    EXPECT_EQ(std::vector<UINT>{IDC_KIND_FRONT_COVER}, CheckedButtons());
    // The click checks the button, but the view's kind keeps its starting value because there is
    // no document to record it in.
    EXPECT_EQ(kDiscLabel, view->GetKind()) << "no document: the choice is not remembered";
    EXPECT_EQ(0, view->OnLeaveStep(0));
    EXPECT_EQ(kInlay, doc->m_nLabelKind);
}

TEST_F(KindViewTest, NextGoesOnToTheMainWindow)
{
    Make(kDiscLabel);
    // Any window handle would do: it only marks the message, so that the test can see lParam
    // arrive unchanged.
    HWND fakeButton = view->GetDlgItem(IDC_KIND_INLAY);
    const WPARAM wp = MAKEWPARAM(ID_WIZARD_NEXT, BN_CLICKED);
    // Posted and then pumped, so the command takes the way through the message loop as a real one
    // does.
    view->PostMessage(WM_COMMAND, wp, reinterpret_cast<LPARAM>(fakeButton));
    Pump(50);
    EXPECT_EQ(1, frame->m_nNextCount);
    EXPECT_EQ(wp, frame->m_lastWp);
    EXPECT_EQ(reinterpret_cast<LPARAM>(fakeButton), frame->m_lastLp);
    // The kind commands stay with the view.
    Click(IDC_KIND_FRONT_COVER);
    EXPECT_EQ(1, frame->m_nNextCount);
}

TEST_F(KindViewTest, ACheckedButtonShowsItsCheckedFrameAndCaptionTextBelow)
{
    Make(kDiscLabel);
    Pump(50);
    HWND disc = view->GetDlgItem(IDC_KIND_DISC_LABEL);
    HWND mini = view->GetDlgItem(IDC_KIND_MINI_DISC_LABEL);
    // The middle of the outline of the disc picture: orange when checked, grey otherwise.
    const COLORREF checked = ScreenPixel(disc, 88, 13);
    const COLORREF plain = ScreenPixel(mini, 88, 31);
    // Orange has much red and little blue, while in a grey the two are equal. Limits are used for
    // the orange, so its exact shade may change.
    EXPECT_GT(GetRValue(checked), 200);
    EXPECT_LT(GetBValue(checked), 90);
    EXPECT_EQ(GetRValue(plain), GetBValue(plain));

    // White caption text under the button, centred on it.
    const RECT rc = ButtonRect(IDC_KIND_DISC_LABEL);
    int white = 0;
    // Starting values beyond any real column, so the first white pixel replaces both. If none is
    // found, the count check below fails.
    int leftmost = 10000;
    int rightmost = -1;
    // The button is 150 high, so these 16 rows, 151 to 166 from its top, lie wholly below it and
    // no white from the picture is counted.
    for (int y = rc.top + 151; y < rc.top + 151 + 16; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            if (ScreenPixel(view->m_hWnd, x, y) == RGB(0xFF, 0xFF, 0xFF)) {
                ++white;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GT(white, 10);
    // Text from column 60 to 115 of the button would give a middle of 87, within 4 of the expected
    // 88. The margin is needed because letters do not fill their cells evenly.
    const int middle = (leftmost + rightmost) / 2;
    EXPECT_NEAR(rc.left + 88, middle, 4);
}

namespace {

// Nonzero for WM_INITDIALOG lets the dialog manager set the first focus; 0 for the rest leaves the
// messages to its default handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

} // namespace

TEST(KindResourcesTest, BothLanguagesCarryTheChooserWithItsControls)
{
    const struct {
        const wchar_t* library;
        const wchar_t* rearCaption;
    } cases[] = {{L"ENUQYRes.dll", L"Rear Cover"}, {L"DEUQYRes.dll", L"R\u00FCckseite"}};
    // Parent for the forms; it is never shown, so the test puts nothing on the screen.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    for (const auto& c : cases) {
        // Loaded as data, the library gives its resources without running any code of its own,
        // which is enough to create a dialog from its template.
        HMODULE module = LoadLibraryExW((qytest::ProgramFolder() + c.library).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << c.library;
        HWND form = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_CHOOSE_OBJECT), parent, PlainDialogProc, 0);
        ASSERT_NE(form, nullptr) << c.library;
        for (UINT id : kAllKindButtons)
            EXPECT_NE(GetDlgItem(form, static_cast<int>(id)), nullptr) << c.library << " " << id;
        // These are the texts that the view draws or shows itself; a translation that dropped one
        // would leave a button without its caption.
        for (UINT id : {1020u, 1021u, 1022u, 1023u, 1024u, 1025u, 1142u, 1172u})
            EXPECT_NE(GetDlgItem(form, static_cast<int>(id)), nullptr) << c.library << " " << id;
        wchar_t text[64] = {};
        GetDlgItemTextW(form, IDC_KIND_REAR_COVER_TEXT, text, 64);
        EXPECT_STREQ(c.rearCaption, text);
        // The form goes before the library whose template it was made from.
        DestroyWindow(form);
        FreeLibrary(module);
    }
    DestroyWindow(parent);
}
