// The options page: radii and level as typed, what the burn takes from them, and the preview.
#include <cmath>

#include "framework/WinApp.h"
#include "lfwizard/WizardFixture.h"
#include "output/BurnPreviewDialog.h"
#include "uikit/DialogScaling.h"

using namespace lfwizard;

namespace {

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The screen's pixels of a rectangle.
HBITMAP ScreenShot(const RECT& r)
{
    // The rectangle is in screen coordinates, so its left and top serve as the source offset of
    // the copy. The caller owns the returned bitmap and must free it with DeleteObject.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP shot = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
    HGDIOBJ old = SelectObject(memory, shot);
    BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

} // namespace

TEST_F(WizardTest, TypedRadiiAndLevelAreKeptInRange)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithLabel(driver, DriveSettings(), 400));
    CBurnWizardDialog wizard(nullptr, &driver);
    // Each row is a typed pair and the pair shown after correction. The outer radius ends at 58.0
    // and the inner starts at 25.0, with at least 0.1 between them: 60 and 20 become 57.9 and
    // 58.0, 40 and 40 become 40.0 and 40.1. Text that is no number gives the lowest values, 25.0
    // and 25.1. Values are rounded to one decimal, so 30.26 shows as 30.3.
    const struct {
        const wchar_t* inner;
        const wchar_t* outer;
        const wchar_t* innerShown;
        const wchar_t* outerShown;
    } radii[] = {
        {L"60", L"20", L"57.9", L"58.0"},
        {L"10", L"30", L"25.0", L"30.0"},
        {L"40", L"40", L"40.0", L"40.1"},
        {L"abc", L"", L"25.0", L"25.1"},
        {L"30.26", L"49.96", L"30.3", L"50.0"},
    };
    // A level out of range is not moved to the nearest limit: 150 and 0 both give 15, as text that
    // is no number does. The last row leaves 42 on the page, which the level checks after the burn
    // rely on.
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } levels[] = {{L"abc", L"15"}, {L"150", L"15"}, {L"0", L"15"}, {L"42", L"42"}};
    RunWizard(wizard, [&](WizardScript& s) {
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(2))
            return;
        for (const auto& r : radii) {
            s.SetPageText(2, IDC_BURN_INNER, r.inner);
            s.SetPageText(2, IDC_BURN_OUTER, r.outer);
            // Both texts are in before the outer field is left, and both are read afterwards, so
            // the one leave has to correct the pair.
            s.LeaveEdit(2, IDC_BURN_OUTER);
            const std::string typed = qytest::ToUtf8(r.inner) + " / " + qytest::ToUtf8(r.outer);
            s.CheckText(s.PageText(2, IDC_BURN_INNER), r.innerShown, "inner of " + typed);
            s.CheckText(s.PageText(2, IDC_BURN_OUTER), r.outerShown, "outer of " + typed);
        }
        for (const auto& l : levels) {
            s.SetPageText(2, IDC_BURN_LEVEL, l.typed);
            s.LeaveEdit(2, IDC_BURN_LEVEL);
            s.CheckText(s.PageText(2, IDC_BURN_LEVEL), l.shown, "level typed as " + qytest::ToUtf8(l.typed));
        }
        // The burn takes what the page shows, and the slowest speed when that is chosen.
        s.SetPageText(2, IDC_BURN_INNER, L"30");
        s.SetPageText(2, IDC_BURN_OUTER, L"50");
        // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the speed has to be read from the
        // box itself. Index 0 is the 1200 that the note must name.
        SendMessageW(s.PageItem(2, IDC_BURN_SPEED), CB_SETCURSEL, 0, 0);
        s.Click(IDC_BURN_NEXT);
        // Page 4 comes only after the whole burn, hence the wait of up to 30 seconds.
        if (!s.WaitForPage(4, 30000))
            return;
        s.Click(IDOK);
    });
    EXPECT_EQ(driver.GetLevel(), 42);
    BurntPicture picture;
    std::wstring note;
    ASSERT_TRUE(LoadBurnt(picture, &note));
    EXPECT_EQ(NoteValue(note, L"InnerRadius"), L"30.00");
    EXPECT_EQ(NoteValue(note, L"OuterRadius"), L"50.00");
    EXPECT_EQ(NoteValue(note, L"Level"), L"42");
    EXPECT_EQ(NoteValue(note, L"Rpm"), L"1200");
    // 400 x 50 / 58 is 344.8, and the fraction is dropped.
    EXPECT_EQ(picture.side, 344); // the label cut for 50 of 58 mm
}

TEST_F(WizardTest, PreviewShowsTheBurntLookOfTheLabel)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithLabel(driver, DriveSettings(), 400));
    CBurnWizardDialog wizard(nullptr, &driver);
    RunWizard(wizard, [&](WizardScript& s) {
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(2))
            return;
        s.SetPageText(2, IDC_BURN_LEVEL, L"100");
        s.Click(IDC_BURN_PREVIEW);
        HWND box = s.WaitForBox();
        if (!box)
            return;
        // Laid out in design pixels, then scaled with the dialog when it is shown.
        auto* preview = dynamic_cast<CBurnPreviewDialog*>(CWnd::FromHandlePermanent(box));
        if (!s.Check(preview != nullptr, "the preview dialog"))
            return;
        double px = 1.0, py = 1.0;
        preview->GetScaleFactors(&px, &py);
        RECT client = {};
        GetClientRect(box, &client);
        HWND pictureWnd = GetDlgItem(box, IDC_BURN_PREVIEW_PICTURE);
        RECT picture = {};
        GetWindowRect(pictureWnd, &picture);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&picture), 2);
        s.Check(picture.left == ScaleCoordinate(12, px) && picture.top == ScaleCoordinate(12, py) &&
                    std::abs(picture.bottom - ScaleCoordinate(382, py)) <= 1,
                "picture placed at 12, 12 with the height 370: " + Describe(picture) + " in " + Describe(client));
        s.Check(!IsWindowVisible(GetDlgItem(box, IDC_BURN_PREVIEW_TEXT)), "the text line is hidden");
        // The sums of left and right are twice the centres, so a difference of 2 below means one
        // pixel off centre. 394 is the picture's end at 382 plus a gap of 12.
        RECT ok = {};
        GetWindowRect(GetDlgItem(box, IDOK), &ok);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&ok), 2);
        // The scaled frame keeps the client's width only (the frame's is not added): the button is
        // centred under the picture.
        s.Check(ok.top == ScaleCoordinate(394, py) && std::abs((ok.left + ok.right) - (picture.left + picture.right)) <= 2,
                "OK centred at 394: " + Describe(ok));
        s.Check(std::abs(client.bottom - ok.bottom - 12 * py) <= 1.5, "the dialog ends 12 below the button");

        auto* shown = dynamic_cast<CPictureStatic*>(CWnd::FromHandlePermanent(pictureWnd));
        HBITMAP bitmap = shown ? shown->GetBitmap() : nullptr;
        if (!s.Check(bitmap != nullptr, "the picture holds the preview")) {
            // The box is still open and has to be closed before the script returns.
            s.Answer(box, IDOK);
            return;
        }
        double fx = 1.0, fy = 1.0;
        wizard.GetPage(2)->GetScaleFactors(&fx, &fy);
        // The side follows the options page's factors, not those of the preview dialog, and the
        // smaller one keeps the picture square: factors of 1.5 and 1.25 give 450.
        const int side = static_cast<int>(std::lround(std::min(fx, fy) * 360));
        BITMAP bm = {};
        GetObjectW(bitmap, sizeof(bm), &bm);
        s.Check(bm.bmWidth == side && bm.bmHeight == side, "preview side " + std::to_string(bm.bmWidth));
        // The ring in grey at level 100: red (76) top left, green (150) top right; white around.
        const double c = side / 2.0;
        // Sample points lie 45 mm from the centre on the diagonals, 0.7071 being the sine of 45
        // degrees. At a side of 360, c is 180 and r about 139.7, so the red sample is at 81, 81
        // and the green one at 278, 81.
        const double r = 45.0 / 58.0 * c;
        const Rgb red = BitmapPixel(bitmap, int(c - r * 0.7071), int(c - r * 0.7071));
        const Rgb green = BitmapPixel(bitmap, int(c + r * 0.7071), int(c - r * 0.7071));
        const Rgb corner = BitmapPixel(bitmap, 1, 1);
        // Pure red and green weigh 0.299 and 0.587 in the grey value: 255 times these is about 76
        // and 150.
        s.Check(std::abs(red.g - 76) <= 3 && red.r == red.g, "red quadrant grey " + std::to_string(red.g));
        s.Check(std::abs(green.g - 150) <= 3 && green.r == green.g, "green quadrant grey " + std::to_string(green.g));
        s.Check(corner.r == 255 && corner.g == 255 && corner.b == 255, "white outside the disc");
        // On the screen: white around the picture, the picture centred in its control.
        RECT onScreen = {};
        GetWindowRect(pictureWnd, &onScreen);
        const int width = onScreen.right - onScreen.left;
        const int height = onScreen.bottom - onScreen.top;
        Rgb edge = {}, ring = {};
        // Painting may come later than the window, so fresh shots are taken until the colours fit
        // or 5 seconds are over. Edge and ring keep the last sample for the message.
        const bool painted = qytest::WaitUntil(
            [&] {
                HBITMAP shot = ScreenShot(onScreen);
                edge = BitmapPixel(shot, 2, 2);
                ring = BitmapPixel(shot, width / 2 - int(r * 0.7071), height / 2 - int(r * 0.7071));
                DeleteObject(shot);
                return edge.r == 255 && edge.g == 255 && edge.b == 255 && std::abs(ring.g - red.g) <= 3;
            },
            5000);
        s.Check(painted, "the preview is painted centred on white: edge " + std::to_string(edge.g) + ", ring " +
                             std::to_string(ring.g) + " at " + Describe(onScreen));
        s.Answer(box, IDOK);
        s.Check(s.CurrentPage() == 2, "back on the options page");
        s.Click(IDOK);
    });
    // No burn was started here, so the level must reach the driver through the preview or OK.
    EXPECT_EQ(driver.GetLevel(), 100);
}

TEST_F(WizardTest, OfEqualFastestSpeedsTheLastIsChosen)
{
    std::string settings = DriveSettings();
    // The length 21 is that of the text searched for. If the fixture's settings no longer hold it,
    // find gives npos and replace throws, so the test cannot pass on other speeds.
    settings.replace(settings.find("Speeds=1200,2000,1600"), 21, "Speeds=2000,1200,2000");
    ASSERT_NO_FATAL_FAILURE(OpenWithLabel(driver, settings, 100));
    CBurnWizardDialog wizard(nullptr, &driver);
    const INT_PTR answer = RunWizard(wizard, [&](WizardScript& s) {
        s.Click(IDC_BURN_NEXT);
        if (!s.WaitForPage(2))
            return;
        // 2000 stands at index 0 and index 2; taking the first maximum would select 0.
        s.Check(SendMessageW(s.PageItem(2, IDC_BURN_SPEED), CB_GETCURSEL, 0, 0) == 2, "the last of the fastest");
        // OK closes the wizard from the options page, and the session with it.
        s.Click(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(driver.BeginSession(), S_OK) << "the wizard's session was ended";
}
