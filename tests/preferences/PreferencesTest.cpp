// The preferences dialog as the user meets it from the Options command: its tabs on a machine
// with and without burners, the values it opens with, and what OK and Cancel leave in the
// document, the LabelFlash driver and the registry.
#include "preferences/PreferencesSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "output/LightScribeManager.h"
#include "uikit/SkinEnvironment.h"

#include "shell/BaseStepView.h"
#include "shell/PreferencesIds.h"
#include "shell/QuilloryMainFrm.h"

namespace {

// Asks the control for its state, so the answer also holds for a button on a page that is hidden
// or for a button that is itself never shown. Radio buttons answer the same message as check
// boxes.
bool IsChecked(HWND page, int id)
{
    return SendMessageW(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Measures the whole window with its border and gives the result in the client coordinates of
// parent, so that rectangles of different windows can be compared once they share the same parent.
RECT ClientRectIn(HWND window, HWND parent)
{
    RECT rc;
    GetWindowRect(window, &rc);
    // A null source window stands for the screen. The count of 2 maps the RECT as its two corner
    // points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Changes a value on each of the first three pages: both offsets, both check boxes and the
// chosen language, then ends the dialog with the button.
void ChangeEverySetting(HWND dialog, const wchar_t* x, const wchar_t* y, int language, int button)
{
    // Pages carry no name of their own here: a page is found by the ID of a control that it holds.
    HWND offset = FindPage(dialog, IDC_PREF_EDIT_X);
    TypeInto(offset, IDC_PREF_EDIT_X, x);
    TypeInto(offset, IDC_PREF_EDIT_Y, y);
    ClickTab(dialog, 1);
    HWND options = FindPage(dialog, IDC_PREF_OUTLINE);
    // The clicks toggle, so the result depends on the stored values. Starting from 0 and 0, as in
    // OkStoresEveryChangedSetting, both boxes end checked; starting from 1 and 1, as in
    // CancelStoresNothing, both end cleared.
    Click(options, IDC_PREF_OUTLINE);
    Click(options, IDC_PREF_HIDE_TRACKS);
    ClickTab(dialog, 2);
    HWND languagePage = FindPage(dialog, IDC_PREF_SYSTEM_LANGUAGE);
    // This has to come before the choice in the list, because the list is disabled while the
    // system language is selected.
    Click(languagePage, IDC_PREF_CHOSEN_LANGUAGE);
    ChooseComboEntry(languagePage, IDC_PREF_LANGUAGES, language);
    Click(dialog, button);
}

} // namespace

TEST_F(PreferencesTest, WithoutBurnersShowsThreeTabsOverTheFirstPage)
{
    StartFrame();
    // No LightScribe server is registered in this Wine, and the driver library lists no drive.
    ASSERT_LT(Doc()->m_LightScribe.GetCurrentDrive(), 0);
    // The number of tabs depends on the drives that were found, so both kinds have to be absent
    // before three tabs can be expected.
    ASSERT_EQ(0, App().m_labelFlashDriver.GetDriveCount());
    // The lambda works on the open dialog and has to end it itself with OK or Cancel. A failed
    // ASSERT inside leaves only the lambda and not the test, so the result is checked again
    // outside.
    const bool ran = RunOptions([&](HWND dialog) {
        EXPECT_EQ(ResString(IDS_PREF_CAPTION), WindowText(dialog));
        EXPECT_EQ((std::vector<std::wstring>{ResString(IDS_PREF_TAB_OFFSET), ResString(IDS_PREF_TAB_OPTIONS),
                                             ResString(IDS_PREF_TAB_LANGUAGE)}),
                  TabTexts(dialog));
        // The three pages are found before any tab was clicked: they exist from the start, and a
        // tab only changes which one is visible.
        HWND offset = FindPage(dialog, IDC_PREF_EDIT_X);
        HWND options = FindPage(dialog, IDC_PREF_OUTLINE);
        HWND language = FindPage(dialog, IDC_PREF_SYSTEM_LANGUAGE);
        ASSERT_TRUE(offset && options && language);
        EXPECT_EQ(nullptr, FindPage(dialog, IDC_PREF_LS_PICTURE));
        EXPECT_EQ(nullptr, FindPage(dialog, IDC_PREF_LF_PICTURE));
        EXPECT_TRUE(IsWindowVisible(offset));
        EXPECT_FALSE(IsWindowVisible(options));
        EXPECT_FALSE(IsWindowVisible(language));
        // With this style the dialog manager walks into child windows when the user presses Tab.
        // The dialog needs it for the tab control's children, and each page needs it below for its
        // own controls.
        EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);

        // Every page lies inside the tab control, below its tabs.
        HWND tab = GetDlgItem(dialog, IDC_PREF_TAB);
        RECT tabRect = ClientRectIn(tab, dialog);
        RECT header = {};
        // The item rectangle is relative to the tab control, while tabRect is relative to the
        // dialog. That is why header.bottom is added to tabRect.top below to get the lower edge of
        // the tabs.
        TabCtrl_GetItemRect(tab, 0, &header);
        for (HWND page : {offset, options, language}) {
            const RECT rc = ClientRectIn(page, dialog);
            EXPECT_GE(rc.left, tabRect.left);
            EXPECT_GE(rc.top, tabRect.top + header.bottom);
            EXPECT_LE(rc.right, tabRect.right);
            EXPECT_LE(rc.bottom, tabRect.bottom);
            EXPECT_TRUE(GetWindowLongPtrW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
        }

        // Each tab shows its own page and hides the one before.
        ClickTab(dialog, 2);
        EXPECT_TRUE(IsWindowVisible(language));
        EXPECT_FALSE(IsWindowVisible(offset));
        ClickTab(dialog, 1);
        EXPECT_TRUE(IsWindowVisible(options));
        EXPECT_FALSE(IsWindowVisible(language));
        EXPECT_FALSE(IsWindowVisible(offset));
        Click(dialog, IDCANCEL);
    });
    EXPECT_TRUE(ran);
}

TEST_F(PreferencesTest, OpensWithTheSettingsOfTheRegistryAndTheDocument)
{
    // Offsets are stored in tenths: -35 is shown as -3.5 and 120 as 12.0. The registry holds only
    // unsigned values, so -35 goes in as 4294967261 and has to come back as a signed number. The
    // values are written before StartFrame because the document takes them over when it starts.
    WriteDword(L"X_Offset", static_cast<DWORD>(-35));
    WriteDword(L"Y_Offset", 120);
    WriteDword(L"Outline", 1);
    WriteDword(L"HideTrack", 0);
    StartFrame();
    // The start language differs from the system language, so the dialog has to open on the chosen
    // language with DEU, entry 1 of the list. The document exists only after StartFrame, so these
    // fields cannot be set earlier.
    lstrcpyW(Doc()->m_szStartLanguage, L"DEU");
    lstrcpyW(Doc()->m_szSystemLanguage, L"ENU");
    const bool ran = RunOptions([&](HWND dialog) {
        HWND offset = FindPage(dialog, IDC_PREF_EDIT_X);
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(L"-3.5", ItemText(offset, IDC_PREF_EDIT_X));
        EXPECT_EQ(L"12.0", ItemText(offset, IDC_PREF_EDIT_Y));
        // The spin control holds the plain integer in tenths, while the edit beside it shows the
        // formatted text. Both have to agree when the dialog opens.
        EXPECT_EQ(-35, SendDlgItemMessageW(offset, IDC_PREF_SPIN_X, UDM_GETPOS32, 0, 0));
        EXPECT_EQ(120, SendDlgItemMessageW(offset, IDC_PREF_SPIN_Y, UDM_GETPOS32, 0, 0));
        EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(offset, IDC_PREF_EDIT_X), GWL_STYLE) & WS_TABSTOP);

        HWND options = FindPage(dialog, IDC_PREF_OUTLINE);
        EXPECT_TRUE(IsChecked(options, IDC_PREF_OUTLINE));
        EXPECT_FALSE(IsChecked(options, IDC_PREF_HIDE_TRACKS));
        // The third option is set by the frame and never shown.
        EXPECT_TRUE(IsChecked(options, IDC_PREF_THIRD_OPTION));
        // The style bit is read instead of calling IsWindowVisible, which also looks at the
        // parents and would be false for every control on this page while the first tab is in
        // front.
        EXPECT_FALSE(GetWindowLongPtrW(GetDlgItem(options, IDC_PREF_THIRD_OPTION), GWL_STYLE) & WS_VISIBLE);

        HWND language = FindPage(dialog, IDC_PREF_SYSTEM_LANGUAGE);
        EXPECT_FALSE(IsChecked(language, IDC_PREF_SYSTEM_LANGUAGE));
        EXPECT_TRUE(IsChecked(language, IDC_PREF_CHOSEN_LANGUAGE));
        EXPECT_EQ((std::vector<std::wstring>{L"English", L"Deutsch", L"Fran\u00e7ais"}),
                  ComboTexts(language, IDC_PREF_LANGUAGES));
        EXPECT_EQ(1, SendDlgItemMessageW(language, IDC_PREF_LANGUAGES, CB_GETCURSEL, 0, 0));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(language, IDC_PREF_LANGUAGES)));
        Click(dialog, IDCANCEL);
    });
    EXPECT_TRUE(ran);
}

TEST_F(PreferencesTest, SystemLanguageSelectsItsEntryInADisabledList)
{
    StartFrame();
    // The code is in lower case on purpose of the check: entry 2 is stored as FRA on OK, yet it
    // has to be found from fra too. The start language is left as StartFrame set it.
    lstrcpyW(Doc()->m_szSystemLanguage, L"fra");
    const bool ran = RunOptions([&](HWND dialog) {
        HWND language = FindPage(dialog, IDC_PREF_SYSTEM_LANGUAGE);
        EXPECT_TRUE(IsChecked(language, IDC_PREF_SYSTEM_LANGUAGE));
        EXPECT_EQ(2, SendDlgItemMessageW(language, IDC_PREF_LANGUAGES, CB_GETCURSEL, 0, 0));
        HWND combo = GetDlgItem(language, IDC_PREF_LANGUAGES);
        EXPECT_FALSE(IsWindowEnabled(combo));
        ClickTab(dialog, 2);
        // The list follows the radio buttons at once in both directions, without waiting for OK.
        Click(language, IDC_PREF_CHOSEN_LANGUAGE);
        EXPECT_TRUE(IsWindowEnabled(combo));
        Click(language, IDC_PREF_SYSTEM_LANGUAGE);
        EXPECT_FALSE(IsWindowEnabled(combo));
        // The program started with the system language: choosing it again says nothing.
        BoxWatcher boxes;
        // The watcher above begins just before this click, so it sees only what OK itself brings
        // up.
        Click(dialog, IDOK);
        EXPECT_TRUE(boxes.Texts().empty());
    });
    EXPECT_TRUE(ran);
    // An empty language code together with the default flag is how the document says that the
    // system language is in use.
    EXPECT_STREQ(L"", Doc()->m_szCurrentLang);
    EXPECT_TRUE(Doc()->m_bIsSystemDefault);
}

TEST_F(PreferencesTest, OkStoresEveryChangedSetting)
{
    // Each stored value differs from the one the dialog will leave, so a setting that was not
    // taken over shows up as its old value.
    WriteDword(L"X_Offset", 10);
    WriteDword(L"Y_Offset", 0);
    WriteDword(L"Outline", 0);
    WriteDword(L"HideTrack", 0);
    StartFrame();
    // OK tells the view of the current step to redraw, so the layout step has to be current before
    // the dialog opens.
    Frame()->SwitchToStep(2);
    BoxWatcher boxes;
    // The typed text is in whole units and the document in tenths: 12.5 becomes 125, and -4, typed
    // without a decimal, becomes -40. Language entry 2 is stored as FRA.
    const bool ran =
        RunOptions([&](HWND dialog) { ChangeEverySetting(dialog, L"12.5", L"-4", 2, IDOK); });
    ASSERT_TRUE(ran);
    // Another language than the one the program started with takes a new start.
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(ResString(IDS_PREF_LANGUAGE_NEXT_START), boxes.Texts()[0]);

    CQuilloryDoc* doc = Doc();
    EXPECT_EQ(125, doc->m_nOffsetX);
    EXPECT_EQ(-40, doc->m_nOffsetY);
    EXPECT_TRUE(doc->m_bOutline);
    EXPECT_TRUE(doc->m_bHideTrackList);
    // The layout keeps an outline setting of its own beside the document's, and OK has to change
    // both.
    EXPECT_EQ(1, doc->m_Layout.GetOutline());
    EXPECT_STREQ(L"FRA", doc->m_szCurrentLang);
    EXPECT_FALSE(doc->m_bIsSystemDefault);
    // The layout step is current: its view is told to redraw.
    HWND layoutView = Frame()->GetStep(2)->GetView()->m_hWnd;
    MSG msg;
    // The update is posted, so it still waits in the queue when the dialog has returned. Using the
    // same message as lower and upper limit ignores whatever else is waiting for that view.
    EXPECT_TRUE(PeekMessageW(&msg, layoutView, WM_STEP_UPDATE, WM_STEP_UPDATE, PM_REMOVE));

    // The document stores its settings when it goes, so the registry is read only after the frame
    // has ended, and the checks on doc have to come before.
    EndFrame();
    DWORD value = 0;
    ASSERT_TRUE(ReadDword(L"X_Offset", &value));
    EXPECT_EQ(125u, value);
    ASSERT_TRUE(ReadDword(L"Y_Offset", &value));
    // A negative offset is kept as its unsigned pattern: -40 reads back as 4294967256.
    EXPECT_EQ(static_cast<DWORD>(-40), value);
    ASSERT_TRUE(ReadDword(L"Outline", &value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(ReadDword(L"HideTrack", &value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(ReadDword(L"IsSystemDefault", &value));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(L"FRA", ReadText(L"CurrentLang"));
}

TEST_F(PreferencesTest, CancelStoresNothing)
{
    WriteDword(L"X_Offset", static_cast<DWORD>(-20));
    WriteDword(L"Y_Offset", 30);
    WriteDword(L"Outline", 1);
    WriteDword(L"HideTrack", 1);
    StartFrame();
    // The print step is made current so that there is a view which an update could reach if Cancel
    // sent one.
    Frame()->SwitchToStep(3);
    BoxWatcher boxes;
    // Had these entries been taken over, the offsets would be 70 and -90, both check boxes would
    // be cleared and the language would be DEU. Each of these differs from what is checked below.
    const bool ran =
        RunOptions([&](HWND dialog) { ChangeEverySetting(dialog, L"7", L"-9", 1, IDCANCEL); });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.Texts().empty());
    CQuilloryDoc* doc = Doc();
    EXPECT_EQ(-20, doc->m_nOffsetX);
    EXPECT_EQ(30, doc->m_nOffsetY);
    EXPECT_TRUE(doc->m_bOutline);
    EXPECT_TRUE(doc->m_bHideTrackList);
    EXPECT_STREQ(L"", doc->m_szCurrentLang);
    EXPECT_TRUE(doc->m_bIsSystemDefault);
    HWND printView = Frame()->GetStep(3)->GetView()->m_hWnd;
    MSG msg;
    // Cancel must not post a redraw either, since nothing on the page has changed.
    EXPECT_FALSE(PeekMessageW(&msg, printView, WM_STEP_UPDATE, WM_STEP_UPDATE, PM_REMOVE));

    // Ending the frame stores the document's settings even after Cancel, so the values below show
    // that the document was left alone, not merely that nothing was written.
    EndFrame();
    DWORD value = 0;
    ASSERT_TRUE(ReadDword(L"X_Offset", &value));
    EXPECT_EQ(static_cast<DWORD>(-20), value);
    ASSERT_TRUE(ReadDword(L"Y_Offset", &value));
    EXPECT_EQ(30u, value);
    ASSERT_TRUE(ReadDword(L"Outline", &value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(ReadDword(L"HideTrack", &value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(ReadDword(L"IsSystemDefault", &value));
    EXPECT_EQ(1u, value);
    EXPECT_EQ(L"", ReadText(L"CurrentLang"));
}

TEST_F(PreferencesTest, LabelFlashDrivesGetTheirOwnTabAndTheChosenDriveIsKeptOnOk)
{
    // The drive list has to be in place before the frame starts, because the driver is asked for
    // its drives right after StartFrame.
    UseDriverSettings(kTwoLabelFlashDrives);
    StartFrame();
    CLabelFlashDriver& driver = App().m_labelFlashDriver;
    ASSERT_EQ(2, driver.GetDriveCount());
    ASSERT_EQ(0, driver.GetCurrentDrive());
    const bool ran = RunOptions([&](HWND dialog) {
        const std::vector<std::wstring> tabs = TabTexts(dialog);
        // Fatal on purpose of the next line, which reads the fourth element.
        ASSERT_EQ(4u, tabs.size());
        EXPECT_EQ(ResString(IDS_PREF_TAB_LABELFLASH), tabs[3]);
        HWND page = FindPage(dialog, IDC_PREF_LF_PICTURE);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(nullptr, FindPage(dialog, IDC_PREF_LS_PICTURE));
        // Shorter names are padded on the left so that the columns line up: ACME has four more
        // blanks before it than VANTOREL, and BURNER 52X four more than LF-DVD RW 2000. The fields
        // below show the same names without the padding.
        EXPECT_EQ((std::vector<std::wstring>{L"E:\\ VANTOREL  LF-DVD RW 2000 1.05",
                                             L"G:\\     ACME      BURNER 52X 2.10"}),
                  ComboTexts(page, IDC_PREF_DRIVES));
        EXPECT_EQ(0, SendDlgItemMessageW(page, IDC_PREF_DRIVES, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(L"VANTOREL", ItemText(page, IDC_PREF_VENDOR));
        EXPECT_EQ(L"LF-DVD RW 2000", ItemText(page, IDC_PREF_PRODUCT));
        EXPECT_EQ(L"1.05", ItemText(page, IDC_PREF_REVISION));

        ClickTab(dialog, 3);
        EXPECT_TRUE(IsWindowVisible(page));
        EXPECT_FALSE(IsWindowVisible(FindPage(dialog, IDC_PREF_EDIT_X)));
        // The picture stands at the top, centred on the page as it was made (the page then
        // grows a little to cover the tab's display area).
        RECT picture = ClientRectIn(GetDlgItem(page, IDC_PREF_LF_PICTURE), page);
        RECT client;
        GetClientRect(page, &client);
        EXPECT_EQ(6, picture.top);
        // A centred picture has equal margins on the left and right. Each pixel the page gains on
        // its right side afterwards adds one to the right margin only, so the tolerance is the
        // growth that is allowed.
        EXPECT_NEAR(client.right - picture.right, picture.left, 8);

        // Choosing an entry refreshes the three fields at once, although the driver still holds
        // the old drive.
        ChooseComboEntry(page, IDC_PREF_DRIVES, 1);
        EXPECT_EQ(L"ACME", ItemText(page, IDC_PREF_VENDOR));
        EXPECT_EQ(L"BURNER 52X", ItemText(page, IDC_PREF_PRODUCT));
        EXPECT_EQ(L"2.10", ItemText(page, IDC_PREF_REVISION));
        // Nothing reaches the driver before the dialog is confirmed.
        EXPECT_EQ(0, driver.GetCurrentDrive());
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(1, driver.GetCurrentDrive());
    // No LightScribe step ran: there is still no LightScribe drive.
    EXPECT_LT(Doc()->m_LightScribe.GetCurrentDrive(), 0);
}

TEST_F(PreferencesTest, CancelKeepsTheLabelFlashDrive)
{
    UseDriverSettings(kTwoLabelFlashDrives);
    StartFrame();
    CLabelFlashDriver& driver = App().m_labelFlashDriver;
    const bool ran = RunOptions([&](HWND dialog) {
        HWND page = FindPage(dialog, IDC_PREF_LF_PICTURE);
        ASSERT_NE(page, nullptr);
        // The same steps as in the test above up to the button, so the drive staying at 0 is due
        // to Cancel alone.
        ClickTab(dialog, 3);
        ChooseComboEntry(page, IDC_PREF_DRIVES, 1);
        Click(dialog, IDCANCEL);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(0, driver.GetCurrentDrive());
}

TEST_F(PreferencesTest, AtALargerInterfaceScaleEveryControlIsScaledOnce)
{
    StartFrame();
    // One set of measurements from one opening of the dialog. The picture is relative to its page
    // and the other rectangles are relative to the dialog.
    struct Sizes {
        SIZE ok, tab, edit, check;
        RECT picture, pageRect, tabRect, display;
        LONG fontHeight;
    };
    // Opens a new dialog for each call, because the scale in force when the windows are made
    // decides their sizes.
    const auto measure = [&](Sizes& sizes) {
        return RunOptions([&](HWND dialog) {
            const auto size = [](HWND w) {
                RECT rc;
                GetWindowRect(w, &rc);
                return SIZE{rc.right - rc.left, rc.bottom - rc.top};
            };
            HWND offset = FindPage(dialog, IDC_PREF_EDIT_X);
            HWND options = FindPage(dialog, IDC_PREF_OUTLINE);
            sizes.ok = size(GetDlgItem(dialog, IDOK));
            sizes.tab = size(GetDlgItem(dialog, IDC_PREF_TAB));
            sizes.edit = size(GetDlgItem(offset, IDC_PREF_EDIT_X));
            sizes.check = size(GetDlgItem(options, IDC_PREF_OUTLINE));
            HWND tab = GetDlgItem(dialog, IDC_PREF_TAB);
            sizes.pageRect = ClientRectIn(offset, dialog);
            sizes.tabRect = ClientRectIn(tab, dialog);
            sizes.display = sizes.tabRect;
            // With FALSE the macro turns the control's rectangle into the area left for pages. It
            // only moves the edges inwards, so the result stays in the dialog's coordinates.
            TabCtrl_AdjustRect(tab, FALSE, &sizes.display);
            sizes.picture = ClientRectIn(GetDlgItem(offset, IDC_PREF_PICTURE), offset);
            LOGFONTW lf = {};
            GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(offset, IDC_PREF_EDIT_X, WM_GETFONT, 0, 0)),
                       sizeof(lf), &lf);
            sizes.fontHeight = lf.lfHeight;
            Click(dialog, IDCANCEL);
        });
    };
    Sizes normal = {}, large = {};
    ASSERT_TRUE(measure(normal));
    // The skinned windows take the scale the application hands to the interface kit.
    App().m_dInterfaceScale = 1.5;
    // Only the scale changes; the display ratio and mode are handed back as they are, so a
    // difference in size can come from nothing else.
    SetUiMetrics(GetUiDisplayRatio(), 1.5, GetUiDisplayMode());
    ASSERT_TRUE(measure(large));
    // The scale is put back for the tests that run after this one in the same process.
    App().m_dInterfaceScale = 1.0;
    SetUiMetrics(GetUiDisplayRatio(), 1.0, GetUiDisplayMode());

    // A few pixels are allowed for rounding, but not a second scaling: a width of 100 has to
    // become about 150, while scaling it twice would give 225.
    const auto expectScaled = [](SIZE small, SIZE big, const char* what) {
        EXPECT_NEAR(small.cx * 1.5, big.cx, 3) << what;
        EXPECT_NEAR(small.cy * 1.5, big.cy, 3) << what;
    };
    expectScaled(normal.ok, large.ok, "OK button");
    expectScaled(normal.tab, large.tab, "tab control");
    expectScaled(normal.edit, large.edit, "offset edit");
    expectScaled(normal.check, large.check, "outline check box");
    // The pages fill the tab's display area below its taller tabs.
    EXPECT_EQ(large.display.left, large.pageRect.left);
    EXPECT_EQ(large.display.top, large.pageRect.top);
    EXPECT_EQ(large.display.right, large.pageRect.right);
    EXPECT_EQ(large.display.bottom, large.pageRect.bottom);
    // The distance from the top of the control to its display area is the height of the tabs,
    // which has to grow with the scale as well.
    EXPECT_GT(large.display.top - large.tabRect.top, normal.display.top - normal.tabRect.top);
    EXPECT_NEAR(normal.fontHeight * 1.5, large.fontHeight, 1);
    // The calibration picture keeps the place the page gave it: 168 x 216 at y 8, scaled.
    EXPECT_EQ(252, large.picture.right - large.picture.left);
    // 216 * 1.5 is 324; a picture scaled a second time would be 486 high.
    EXPECT_EQ(324, large.picture.bottom - large.picture.top);
    EXPECT_EQ(12, large.picture.top);
}
