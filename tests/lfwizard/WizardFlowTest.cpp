// Whole runs of the wizard: the burn, a cancelled burn, and the disc and drive failures, each
// with the texts the user sees.
#include <windows.h>

#include <commctrl.h>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "lfwizard/WizardFixture.h"

using namespace lfwizard;

namespace {

// Gives the eight digits without a prefix, so 0x80070015 becomes "80070015". The cast matches the
// unsigned argument that %X expects.
std::wstring Code(HRESULT code)
{
    wchar_t text[16];
    swprintf(text, 16, L"%08X", static_cast<unsigned>(code));
    return text;
}

// The burnt ring shows the label's quadrants in grey at level 100.
void ExpectQuadrantsBurnt(const BurntPicture& picture)
{
    // The expected greys are the usual luminance weights times 255: 0.299 gives 76 for red, 0.587
    // gives 150 for green and 0.114 gives 29 for blue. Radius 45 lies inside the burnt ring from
    // 25 to 58; radius 20 lies inside the hub, which stays white.
    ExpectGrey(picture.AtRadius(45, 135, 58), 76, "red, top left");
    ExpectGrey(picture.AtRadius(45, 45, 58), 150, "green, top right");
    ExpectGrey(picture.AtRadius(45, 225, 58), 29, "blue, bottom left");
    ExpectGrey(picture.AtRadius(45, 315, 58), 0, "black, bottom right");
    ExpectGrey(picture.AtRadius(20, 135, 58), 255, "hub");
}

// The tooltip control finds a tool by its owner window and id together, and here the id is the
// button's handle. The 80 passed with the message is the size of the buffer, which stays empty if
// no such tool is registered.
std::wstring ToolTipText(HWND tip, HWND button)
{
    wchar_t text[80] = {};
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = GetParent(button);
    info.uId = reinterpret_cast<UINT_PTR>(button);
    info.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
    return text;
}

} // namespace

TEST_F(WizardTest, BurnsTheLabelThroughAllFourPages)
{
    // The burn is given 4 seconds so that it is still running while the checks on page 3 are made.
    // The macro ends the test if the helper hit a fatal failure, which by itself would only leave
    // the helper.
    ASSERT_NO_FATAL_FAILURE(OpenWithLabel(driver, DriveSettings("", 4000), 400));
    // Switched on beforehand, so that both the switching off during the burn and the return
    // afterwards can be seen.
    SetScreenSaverActive(TRUE);
    CBurnWizardDialog wizard(nullptr, &driver);
    // Both flags start with the value that fails the checks below, so a script that gives up early
    // cannot pass them by accident.
    BOOL saverWhileBurning = TRUE;
    BOOL sessionAtEnd = TRUE;
    const INT_PTR answer = RunWizard(wizard, [&](WizardScript& s) {
        s.CheckText(s.PageText(1, IDC_BURN_PAGE_TEXT), LoadResString(IDS_BURN_INFO), "information text");
        s.CheckText(s.Text(IDC_BURN_DRIVE), L"E:\\ VANTOREL  LF-DVD RW 2000 1.05", "drive line");
        s.Check(!s.IsShown(IDC_BURN_PREVIEW) && s.IsShown(IDC_BURN_NEXT), "page 1: Next without Preview");
        s.CheckText(s.Text(IDC_BURN_NEXT), LoadResString(IDS_BURN_NEXT_BUTTON), "page 1 Next");
        s.CheckText(s.Text(IDOK), L"Cancel", "page 1 OK");
        s.CheckText(ToolTipText(wizard.GetToolTip(IDC_BURN_NEXT), GetDlgItem(s.Wizard(), IDC_BURN_NEXT)), LoadResString(IDS_BURN_NEXT_BUTTON),
                    "Next tip");
        s.CheckText(ToolTipText(wizard.GetToolTip(IDC_BURN_PREVIEW), GetDlgItem(s.Wizard(), IDC_BURN_PREVIEW)),
                    L"Preview", "Preview tip");

        s.Click(IDC_BURN_NEXT);
        // Leaving the script early is enough here: the wait has already noted the failure, and the
        // wizard is closed afterwards by Finish.
        if (!s.WaitForPage(2))
            return;
        s.Check(s.IsShown(IDC_BURN_PREVIEW) && s.IsShown(IDC_BURN_NEXT), "page 2: Preview and Next");
        s.CheckText(s.PageText(2, IDC_BURN_PAGE_TEXT), LoadResString(IDS_BURN_OPTIONS), "options text");
        HWND speeds = s.PageItem(2, IDC_BURN_SPEED);
        s.Check(SendMessageW(speeds, CB_GETCOUNT, 0, 0) == 3, "three speeds");
        wchar_t item[32] = {};
        SendMessageW(speeds, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item));
        s.CheckText(item, L"1600 rpm", "third speed");
        // The list keeps the drive's order 1200, 2000, 1600, so the fastest speed is entry 1,
        // neither the first nor the last.
        s.Check(SendMessageW(speeds, CB_GETCURSEL, 0, 0) == 1, "the fastest speed is chosen");
        s.CheckText(s.PageText(2, IDC_BURN_INNER), L"25.0", "inner radius");
        s.CheckText(s.PageText(2, IDC_BURN_OUTER), L"58.0", "outer radius");
        s.CheckText(s.PageText(2, IDC_BURN_LEVEL), L"15", "level");
        // Raised from 15 because the grey values expected of the burnt picture hold for level 100.
        // The note written with the burn must show the same number.
        s.SetPageText(2, IDC_BURN_LEVEL, L"100");

        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(3))
            return;
        s.Check(!s.IsShown(IDC_BURN_PREVIEW) && !s.IsShown(IDC_BURN_NEXT), "page 3: neither Preview nor Next");
        saverWhileBurning = GetScreenSaverActive();
        auto* progress = static_cast<CBurnProgressPage*>(wizard.GetPage(3));
        s.Check(progress->IsRunning(), "the burn runs");
        s.Check(s.Send(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND) == BROADCAST_QUERY_DENY, "suspend refused");
        s.Check(s.Send(WM_POWERBROADCAST, PBT_APMSUSPEND) == 0, "other power events answered with 0");
        // Sent rather than posted: the command has been handled when the call returns, so the
        // check after it sees its effect.
        s.Send(WM_COMMAND, IDCANCEL);
        s.Check(IsWindow(s.Wizard()) && s.CurrentPage() == 3, "Cancel does nothing while burning");
        // The hidden Next (the default button, reached by the Enter key) neither.
        s.Check(!IsWindowEnabled(GetDlgItem(s.Wizard(), IDC_BURN_NEXT)), "Next disabled while burning");
        s.Send(WM_COMMAND, IDC_BURN_NEXT);
        s.Check(s.CurrentPage() == 3 && progress->IsRunning(), "Next does nothing while burning");

        if (!s.WaitForPage(4, 30000))
            return;
        s.CheckText(s.PageText(4, IDC_BURN_PAGE_TEXT), LoadResString(IDS_BURN_SUCCEEDED), "result text");
        // Page 3 keeps its controls after the wizard has moved on, so its last percentage can
        // still be read from page 4.
        s.CheckText(s.PageText(3, IDC_BURN_PERCENT), L"100 %", "final percentage");
        s.Check(SendMessageW(s.PageItem(3, IDC_BURN_PROGRESS), PBM_GETPOS, 0, 0) == 100, "progress bar full");
        s.CheckText(s.Text(IDOK), L"Close", "page 4 OK");
        s.CheckText(s.Text(IDC_BURN_NEXT), LoadResString(IDS_BURN_AGAIN_BUTTON), "page 4 Next");
        s.CheckText(ToolTipText(wizard.GetToolTip(IDC_BURN_NEXT), GetDlgItem(s.Wizard(), IDC_BURN_NEXT)),
                    LoadResString(IDS_BURN_AGAIN_BUTTON), "page 4 Next tip");
        s.Check(wizard.GetBurnResult() == S_OK, "burn result");
        // Taken while the result page is still open, which shows that the session ends with the
        // burn and not only when the dialog closes.
        sessionAtEnd = wizard.HasSession();
        s.Click(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(saverWhileBurning);
    EXPECT_TRUE(GetScreenSaverActive()) << "the screen saver is switched back on";
    EXPECT_FALSE(sessionAtEnd);

    BurntPicture picture;
    std::wstring note;
    ASSERT_TRUE(LoadBurnt(picture, &note));
    EXPECT_EQ(picture.side, 400);
    ExpectQuadrantsBurnt(picture);
    EXPECT_EQ(NoteValue(note, L"Result"), L"0x00000000");
    EXPECT_EQ(NoteValue(note, L"Level"), L"100");
    // The script never touched the speed list, so 2000 shows that the preselected entry was the
    // one used.
    EXPECT_EQ(NoteValue(note, L"Rpm"), L"2000");
}

TEST_F(WizardTest, OkStopsTheBurnAndTheResultShowsTheCancel)
{
    // Eight seconds leave time to see progress and cancel before the burn would end by itself.
    ASSERT_NO_FATAL_FAILURE(OpenWithLabel(driver, DriveSettings("", 8000), 400));
    CBurnWizardDialog wizard(nullptr, &driver);
    const INT_PTR answer = RunWizard(wizard, [&](WizardScript& s) {
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(2))
            return;
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(3))
            return;
        HWND bar = s.PageItem(3, IDC_BURN_PROGRESS);
        // Cancelling only after the bar has moved makes sure that a burn already under way is
        // stopped, not one that is just starting.
        s.Check(qytest::WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) > 0; }, 10000), "progress shows");
        s.Send(WM_COMMAND, IDOK);
        s.Check(!IsWindowEnabled(GetDlgItem(s.Wizard(), IDOK)), "OK disables itself after cancelling");
        if (!s.WaitForPage(4))
            return;
        // 0x80004004 is E_ABORT, so a cancelled burn is shown with the general failure text and
        // that code.
        s.CheckText(s.PageText(4, IDC_BURN_PAGE_TEXT), LoadResString(IDS_BURN_FAILED) + L"\n\nErrorCode = 0x80004004",
                    "result text");
        s.Check(IsWindowEnabled(GetDlgItem(s.Wizard(), IDOK)) != FALSE, "OK usable again");
        // Next starts over at the information page.
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(1))
            return;
        s.Check(!wizard.HasSession(), "session closed");
        s.Click(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    BurntPicture picture;
    std::wstring note;
    ASSERT_TRUE(LoadBurnt(picture, &note));
    EXPECT_EQ(NoteValue(note, L"Result"), L"0x80004004");
    // The label is 400 pixels high, so fewer than 400 rows show that the burn stopped before its
    // end.
    EXPECT_LT(_wtoi(NoteValue(note, L"Rows").c_str()), 400);
}

TEST_F(WizardTest, DiscAndDriveFailuresGiveTheirMessages)
{
    const std::wstring failed = LoadResString(IDS_BURN_FAILED);
    const std::wstring noDisc = failed + L"\n\n" + LoadResString(IDS_BURN_NO_DISC);
    // Each row gives the extra drive settings and how far the wizard should get. A missing disc
    // leads to the same result text in two ways: found before the burn and burnt anyway, or
    // reported with its own code halfway through.
    struct Case {
        const char* name;
        const char* settings;
        int mediaAnswer;     // 0: no question about the disc
        HRESULT shownError;  // 0: no error dialog
        std::wstring result; // empty: the wizard stays on the first page
    } cases[] = {
        {"no disc, kept", "Media=0\r\n", IDCANCEL, 0, L""},
        {"no disc, burnt anyway", "Media=0\r\n", IDOK, 0, noDisc},
        {"labelled disc, kept", "Media=2\r\n", IDCANCEL, 0, L""},
        {"labelled disc, burnt anyway", "Media=2\r\n", IDOK, 0, LoadResString(IDS_BURN_SUCCEEDED)},
        {"session refused", "FailSession=0x80070015\r\n", 0, static_cast<HRESULT>(0x80070015), L""},
        {"speeds unreadable", "FailSpeeds=0x8007001F\r\n", 0, static_cast<HRESULT>(0x8007001F), L""},
        {"radius range unreadable", "FailRange=0x80070057\r\n", 0, static_cast<HRESULT>(0x80070057), L""},
        {"burn does not start", "FailStart=0x80070015\r\n", 0, 0, failed + L"\n\nErrorCode = 0x80070015"},
        {"burn fails halfway", "FailResult=0x80004005\r\nFailAtPercent=50\r\n", 0, 0,
         failed + L"\n\nErrorCode = 0x80004005"},
        {"disc gone halfway", "FailResult=0xEB020B8E\r\nFailAtPercent=50\r\n", 0, 0, noDisc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver of its own for each case, in place of the fixture's, keeps the settings and the
        // open drive of one case out of the next.
        CLabelFlashDriver local;
        ASSERT_NO_FATAL_FAILURE(OpenWithLabel(local, DriveSettings(c.settings, 600), 100));

        CBurnWizardDialog wizard(nullptr, &local);
        RunWizard(wizard, [&](WizardScript& s) {
            s.Click(IDC_BURN_NEXT);
            // The disc question comes before any error dialog, so it is answered first. Both waits
            // leave the script if no box opens.
            if (c.mediaAnswer) {
                HWND box = s.WaitForBox();
                if (!box)
                    return;
                s.CheckText(WizardScript::BoxText(box), LoadResString(IDS_BURN_MEDIA_QUESTION), "media question");
                s.Answer(box, c.mediaAnswer);
            }
            if (c.shownError) {
                HWND box = s.WaitForBox();
                if (!box)
                    return;
                const std::wstring caption = qytest::WindowText(box);
                s.Check(caption.find(L"#0x" + Code(c.shownError)) != std::wstring::npos,
                        "error dialog caption " + qytest::ToUtf8(caption));
                s.Answer(box, IDOK);
            }
            // Each case without a result text has opened a box, so the posted Next was already
            // being handled when that box closed. The message sent next is answered only once the
            // wizard's thread takes messages again, after which the page and the session can be
            // checked.
            if (c.result.empty()) {
                s.Send(WM_NULL); // the Next command has run to its end
                s.Check(s.CurrentPage() == 1, "stays on page 1");
                s.Check(!wizard.HasSession(), "no session left open");
                s.Click(IDOK);
                return;
            }
            if (!s.WaitForPage(2))
                return;
            // Page 3 is not waited for, because a burn that fails to start may leave it again
            // before a poll sees it.
            s.Click(IDC_BURN_NEXT);
            if (!s.WaitForPage(4, 30000))
                return;
            s.CheckText(s.PageText(4, IDC_BURN_PAGE_TEXT), c.result, "result text");
            s.Click(IDOK);
        });
        // Only after RunWizard has returned, since the wizard works with this driver and its label
        // until then.
        local.FreeLabelBitmap();
        local.CloseDrive();
    }
}
