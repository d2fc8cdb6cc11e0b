// Styled and bitmap statics on a real dialog: colours, gradient, flashing, alignment, and links
// that open their target or notify the parent instead.
#include "ControlsTestIds.h"
#include "ControlsTestSupport.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "uikit/BitmapStatic.h"
#include "uikit/StyledStatic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <fstream>

using namespace controlstest;

namespace {

constexpr WORD kStaticId = 1401;
// The tests find text and background by colour, so these two must differ from each other and from
// the dialog's own background.
constexpr COLORREF kText = RGB(250, 250, 0);
constexpr COLORREF kBack = RGB(0, 90, 0);

// Open builds a one-control dialog and hooks m_static to it; the paint tests then read the control
// back as pixels. Painting comes later than the call that causes it, so those tests poll instead
// of looking once. m_static is declared after m_dialog and is therefore destroyed before it.
class StyledStaticTest : public testing::Test {
protected:
    // cx and cy are dialog units, not pixels. A test that needs the pixel size asks Client() once
    // the dialog is open.
    void Open(const wchar_t* text, DWORD style, short cx = 120, short cy = 40,
              const std::function<void(CStyledStatic&)>& init = nullptr)
    {
        TemplateBuilder t(L"Styled Static Test", 200, 100);
        t.Item(kStaticAtom, text, style, 10, 10, cx, cy, kStaticId);
        ASSERT_TRUE(m_dialog.Open(t, [&](TestDialog& dlg) {
            // An ASSERT in this lambda leaves only the lambda: if subclassing fails, init is
            // skipped and the failure is recorded.
            ASSERT_TRUE(m_static.SubclassDlgItem(kStaticId, &dlg));
            if (init)
                init(m_static);
        }));
        Pump(100);
    }
    qytest::TestImage Shot() const { return qytest::CaptureWindow(m_static.m_hWnd, true); }
    RECT Client() const
    {
        RECT rc;
        GetClientRect(m_static.m_hWnd, &rc);
        return rc;
    }
    // Takes a new shot on every poll and gives up after 2500 ms. An empty shot counts as "not
    // yet", so check never has to handle one.
    bool Eventually(const std::function<bool(const qytest::TestImage&)>& check) const
    {
        return PumpUntil([&] {
            qytest::TestImage shot = Shot();
            return !shot.Empty() && check(shot);
        }, 2500);
    }

    TestDialog m_dialog;
    CStyledStatic m_static;
};

TEST_F(StyledStaticTest, PaintsItsOwnBackgroundAndTextColours)
{
    Open(L"WWWW", SS_LEFT, 120, 40, [](CStyledStatic& s) {
        s.SetBackgroundColor(kBack).SetTextColor(kText).SetFontSize(140);
    });
    // Letter strokes are thin, so half a percent of text colour is enough, while the background
    // must fill more than half of the control.
    EXPECT_TRUE(Eventually([&](const qytest::TestImage& shot) {
        return shot.Coverage(Client(), kBack) > 0.5 && shot.Coverage(Client(), kText) > 0.005;
    }));
    // Disabled text is grey.
    EnableWindow(m_static.m_hWnd, FALSE);
    // The colour is set again after disabling to show that an explicit text colour does not win
    // over the grey.
    m_static.SetTextColor(kText);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    EXPECT_TRUE(Eventually([&](const qytest::TestImage& shot) {
        return shot.Coverage(Client(), kText) == 0.0 && shot.Coverage(Client(), grey, 2) > 0.005;
    }));
}

TEST_F(StyledStaticTest, TransparentControlShowsTheParent)
{
    // A background colour is set as well, so seeing the dialog's colour proves that transparency
    // takes precedence over it. The empty text leaves nothing else to cover the parent.
    Open(L"", SS_LEFT, 60, 20, [](CStyledStatic& s) { s.SetBackgroundColor(kBack).SetTransparent(TRUE); });
    EXPECT_TRUE(m_static.GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_TRUE(Eventually([&](const qytest::TestImage& shot) {
        return shot.Coverage(Client(), m_dialog.background) > 0.95;
    }));
}

TEST_F(StyledStaticTest, GradientOnANarrowControlHasABandPerPixel)
{
    // Fewer pixels than bands: one band per pixel, red rising by a fixed 8.8 step.
    Open(L"", SS_LEFT, 30, 20, [](CStyledStatic& s) { s.SetBackgroundColor(RGB(0, 0, 0), RGB(255, 0, 0), 1); });
    const RECT rc = Client();
    const int width = rc.right;
    // The pixel width follows from the dialog font. The formula below holds only while there are
    // fewer pixels than bands, so a wider control stops the test here.
    ASSERT_LT(width, 100);
    // Colour steps carry 8 fraction bits. With a width of 60 the step is 65280 / 60 = 1088, so
    // column 30 has red 32640 >> 8 = 127 and the last column 250, not 255.
    const int step = 255 * 256 / width;
    EXPECT_TRUE(Eventually([&](const qytest::TestImage& shot) {
        for (int x = 0; x < width; ++x)
            if (!shot.IsColor(x, rc.bottom / 2, RGB((x * step) >> 8, 0, 0), 0))
                return false;
        // The loop reads the middle row only; this pixel shows that the fill also reaches the
        // bottom edge.
        return shot.IsColor(0, rc.bottom - 1, RGB(0, 0, 0), 0);
    }));
}

TEST(StyledStaticGradient, BandsOfAWideRectangle)
{
    // 250 pixels in 100 bands of 2, the last band running to the right edge.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 250;
    // A negative height makes the bitmap top-down, so row 0 is the top one. At 32 bits a row has
    // no padding, and pixel (x, y) is px[y * 250 + x].
    bi.bmiHeader.biHeight = -10;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    const RECT rc = {0, 0, 250, 10};
    CStyledStatic::FillGradient(dc, rc, RGB(0, 200, 100), RGB(200, 0, 100), 100);
    const auto* px = static_cast<const uint32_t*>(bits);
    // The steps are 512 and -512 in 8.8 fixed point. For x = 101 the band is 50: red is 25600 >> 8
    // = 100, green is (51200 - 25600) >> 8 = 100, and blue stays 100 throughout.
    const int stepR = 200 * 256 / 100;
    const int stepG = -200 * 256 / 100;
    // The columns are picked at band edges: 0 and 1 share band 0, 2 and 3 share band 1, 197 is in
    // band 98, and 198 starts band 99.
    for (int x : {0, 1, 2, 3, 101, 197, 198, 199, 249}) {
        // Column 249 would fall into band 124; the cap puts it in band 99, which fills the
        // remaining width.
        const int band = std::min(x / 2, 99);
        // A 32-bit DIB pixel holds red in the high colour byte and blue in the low one, the
        // reverse of a COLORREF, so RGB() cannot be used for the expected value.
        const uint32_t want = (uint32_t((band * stepR) >> 8) << 16) | (uint32_t((200 * 256 + band * stepG) >> 8) << 8) | 100u;
        // The mask drops the fourth byte, which carries no colour. The bottom and top rows are
        // compared to show that the bands run the full height.
        EXPECT_EQ(want, px[9 * 250 + x] & 0xFFFFFFu) << "x " << x;
        EXPECT_EQ(want, px[x] & 0xFFFFFFu) << "x " << x;
    }
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST_F(StyledStaticTest, FlashTextOffShowsTheTextWhateverThePhase)
{
    Open(L"WWWW", SS_LEFT, 120, 40, [](CStyledStatic& s) {
        s.SetBackgroundColor(kBack).SetTextColor(kText).SetFontSize(140);
    });
    m_static.FlashText(TRUE);
    EXPECT_EQ(1, m_static.GetFlashMode());
    // Phase 0 hides the text in the background colour, the next phase shows it.
    EXPECT_TRUE(Eventually([&](const qytest::TestImage& shot) { return shot.Coverage(Client(), kText) == 0.0; }));
    // The hidden phase has been seen by now, so text found here proves a real change of phase and
    // not just the picture from before flashing began.
    EXPECT_TRUE(Eventually([&](const qytest::TestImage& shot) { return shot.Coverage(Client(), kText) > 0.005; }));
    m_static.FlashText(FALSE);
    EXPECT_EQ(0, m_static.GetFlashMode());
    // A single look could not tell a stopped flash from one in its visible phase, so the text is
    // checked six times over 1.2 seconds.
    for (int i = 0; i < 6; ++i) {
        Pump(200);
        EXPECT_GT(Shot().Coverage(Client(), kText), 0.005) << "after " << (i + 1) * 200 << " ms";
    }
}

TEST(StyledStaticLayout, CentredImageStyleCentresOnlySingleLines)
{
    struct Case {
        const wchar_t* text;
        bool centred;
    };
    for (const Case& c : {Case{L"WWW", true}, Case{L"WWW\r\nWWW", false}}) {
        TestDialog dialog;
        CStyledStatic styled;
        TemplateBuilder t(L"Centred Static Test", 200, 100);
        t.Item(kStaticAtom, c.text, SS_LEFT | SS_CENTERIMAGE, 10, 10, 120, 60, kStaticId);
        ASSERT_TRUE(dialog.Open(t, [&](TestDialog& dlg) {
            ASSERT_TRUE(styled.SubclassDlgItem(kStaticId, &dlg));
            styled.SetBackgroundColor(kBack).SetTextColor(kText);
        }));
        RECT client;
        GetClientRect(styled.m_hWnd, &client);
        RECT text = {};
        // The rectangle stays empty until a pixel of the text colour is found, so the loop also
        // waits for the first paint.
        ASSERT_TRUE(PumpUntil([&] {
            text = qytest::CaptureWindow(styled.m_hWnd, true).BoundsOf(kText);
            return text.right > text.left;
        }));
        // One line must have its middle within 3 pixels of the control's middle. Two lines ignore
        // the centring style and start within 4 pixels of the top.
        if (c.centred)
            EXPECT_NEAR(client.bottom / 2, (text.top + text.bottom) / 2, 3);
        else
            EXPECT_LT(text.top, 4);
    }
}

TEST_F(StyledStaticTest, Text3DCopyIsOffsetByOnePixel)
{
    Open(L"I", SS_LEFT, 60, 40, [](CStyledStatic& s) {
        s.SetBackgroundColor(kBack).SetTextColor(kText).SetFontSize(200).SetText3D(TRUE, 1).Set3DColor(RGB(255, 0, 255));
    });
    RECT copy = {};
    ASSERT_TRUE(Eventually([&](const qytest::TestImage& shot) {
        copy = shot.BoundsOf(RGB(255, 0, 255));
        return copy.right > copy.left;
    }));
    qytest::TestImage shot = Shot();
    const RECT text = shot.BoundsOf(kText);
    // The copy lies over the text one pixel down and right: what is left of the text is its top-left rim.
    EXPECT_EQ(text.left + 1, copy.left);
    EXPECT_EQ(text.top + 1, copy.top);
}

TEST_F(StyledStaticTest, FontOperationsChangeTheLogFont)
{
    Open(L"x", SS_LEFT);
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    m_static.SetFontSize(90).SetFontBold(TRUE).SetFontItalic(TRUE).SetFontUnderline(TRUE).SetRotation(30, FALSE);
    const LOGFONTW& lf = m_static.GetLogFont();
    // Sizes are given in tenths of a point, hence 720 per inch: at 96 dpi, 90 becomes 96 * 90 /
    // 720 = 12. The minus sign asks for character height instead of cell height.
    EXPECT_EQ(-MulDiv(dpi, 90, 720), lf.lfHeight);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(lf.lfUnderline);
    // SetRotation takes degrees and LOGFONT tenths of a degree. Both angles are set alike, so the
    // letters turn with their line.
    EXPECT_EQ(300, lf.lfEscapement);
    EXPECT_EQ(300, lf.lfOrientation);
    // The face field holds 31 characters.
    m_static.SetFontName(L"A face name that is much longer than thirty-one characters", ANSI_CHARSET);
    EXPECT_EQ(31u, wcslen(m_static.GetLogFont().lfFaceName));
    EXPECT_EQ(ANSI_CHARSET, m_static.GetLogFont().lfCharSet);
}

TEST_F(StyledStaticTest, LinkStyleFollowsLinkMode)
{
    Open(L"x", SS_LEFT);
    m_static.SetLink(TRUE, FALSE);
    EXPECT_EQ(1, m_static.GetLinkMode());
    // Without SS_NOTIFY a static lets mouse clicks fall through to its parent, so the style has to
    // come and go with the link mode.
    EXPECT_TRUE(m_static.GetStyle() & SS_NOTIFY);
    m_static.SetMailLink(TRUE, FALSE);
    EXPECT_EQ(2, m_static.GetLinkMode());
    m_static.SetLink(FALSE, FALSE);
    EXPECT_EQ(0, m_static.GetLinkMode());
    EXPECT_FALSE(m_static.GetStyle() & SS_NOTIFY);
}

// A batch file as the link's target: opening it leaves a marker file.
class LinkTest : public StyledStaticTest {
protected:
    // The marker does not exist yet when a test starts. The stream closes at the end of SetUp, so
    // the batch file is complete before anything can open it.
    void SetUp() override
    {
        m_marker = m_folder.File(L"opened.txt");
        m_batch = m_folder.File(L"open.bat");
        std::ofstream bat(qytest::ToUnixPath(m_batch));
        bat << "@echo opened> \"" << qytest::ToUtf8(m_marker) << "\"\r\n";
    }
    // The batch file runs in another process some time after the click, so its marker is polled
    // for. Only the file's existence counts, not its content.
    bool Opened(DWORD waitMs) const
    {
        return qytest::WaitUntil([&] { return GetFileAttributesW(m_marker.c_str()) != INVALID_FILE_ATTRIBUTES; },
                                 waitMs);
    }
    void ClickLink()
    {
        qytest::ClickWindow(m_static.m_hWnd, 5, 5);
        Pump(300);
    }
    qytest::TempFolder m_folder;
    std::wstring m_marker;
    std::wstring m_batch;
};

TEST_F(LinkTest, LinkWithNotifyOnSendsNotificationInsteadOfOpening)
{
    Open(m_batch.c_str(), SS_LEFT, 120, 20, [](CStyledStatic& s) { s.SetLink(TRUE, TRUE); });
    ClickLink();
    ASSERT_EQ(1u, m_dialog.Count(WM_NOTIFY, kStyledStaticLinkClicked));
    // WM_NOTIFY carries the control's id in wParam, so the parent can tell which static was
    // clicked.
    for (const Received& r : m_dialog.received) {
        if (r.message == WM_NOTIFY) {
            EXPECT_EQ(static_cast<WPARAM>(kStaticId), r.wp);
            EXPECT_EQ(m_static.m_hWnd, r.from);
        }
    }
    // That nothing was opened can only be shown by waiting, so a passing run spends the full time
    // here.
    EXPECT_FALSE(Opened(1500));
}

TEST_F(LinkTest, LinkWithEmptyTargetOpensItsText)
{
    Open(m_batch.c_str(), SS_LEFT, 120, 20, [](CStyledStatic& s) { s.SetLink(TRUE, FALSE); });
    ClickLink();
    EXPECT_TRUE(Opened(8000));
    EXPECT_EQ(0u, m_dialog.Count(WM_NOTIFY, kStyledStaticLinkClicked));
}

TEST_F(LinkTest, LinkTargetIsOpenedInsteadOfTheText)
{
    // The text names no file, so the marker can only come from the link target.
    Open(L"Not a file at all", SS_LEFT, 120, 20, [&](CStyledStatic& s) {
        s.SetLink(TRUE, FALSE).SetLinkTarget(m_batch.c_str());
    });
    ClickLink();
    EXPECT_TRUE(Opened(8000));
}

TEST(BitmapStaticTest, PaintsTheResourceBitmapWithItsAlpha)
{
    TestDialog dialog;
    CBitmapStatic bitmapStatic;
    TemplateBuilder t(L"Bitmap Static Test", 120, 60);
    t.Item(kStaticAtom, L"", SS_LEFT, 10, 10, 40, 20, kStaticId);
    ASSERT_TRUE(dialog.Open(t, [&](TestDialog& dlg) {
        ASSERT_TRUE(bitmapStatic.SubclassDlgItem(kStaticId, &dlg));
        // A resource that does not exist changes nothing.
        EXPECT_FALSE(bitmapStatic.SetBitmap(IDB_TEST_MISSING));
        EXPECT_EQ(nullptr, bitmapStatic.GetOwnBitmap());
        ASSERT_TRUE(bitmapStatic.SetBitmap(IDB_TEST_ALPHA));
    }));
    HBITMAP own = bitmapStatic.GetOwnBitmap();
    // This time a bitmap is already loaded: a failed load must keep it and must not leave the
    // control empty.
    EXPECT_FALSE(bitmapStatic.SetBitmap(IDB_TEST_MISSING));
    EXPECT_EQ(own, bitmapStatic.GetOwnBitmap());
    // Opaque left half red; the transparent right half shows the dialog.
    EXPECT_TRUE(PumpUntil([&] {
        return ScreenPixel(bitmapStatic.m_hWnd, 4, 4) == RGB(255, 0, 0) &&
               ScreenPixel(bitmapStatic.m_hWnd, 15, 4) == dialog.background;
    })) << std::hex << ScreenPixel(bitmapStatic.m_hWnd, 4, 4) << " " << ScreenPixel(bitmapStatic.m_hWnd, 15, 4);
    // Premultiplied once: a second paint looks the same.
    InvalidateRect(bitmapStatic.m_hWnd, nullptr, TRUE);
    // Polling would prove nothing here, because the first paint already left the right colours on
    // the screen. The pause gives the repaint time to happen.
    Pump(200);
    EXPECT_EQ(RGB(255, 0, 0), ScreenPixel(bitmapStatic.m_hWnd, 4, 4));
    EXPECT_EQ(dialog.background, ScreenPixel(bitmapStatic.m_hWnd, 15, 4));
}

TEST_F(StyledStaticTest, RotatedTextIsWrittenFromTheCentre)
{
    Open(L"WWWWWW", SS_LEFT, 100, 100, [](CStyledStatic& s) {
        // This LOGFONT has zero angles, so the rotation is set after it. Arial is an outline font,
        // which GDI can turn; bitmap fonts cannot be rotated freely.
        s.SetBackgroundColor(kBack).SetTextColor(kText).SetLogFont([] {
            LOGFONTW lf = {};
            lf.lfHeight = -16;
            wcscpy(lf.lfFaceName, L"Arial");
            return lf;
        }()).SetRotation(90, TRUE);
    });
    RECT text = {};
    ASSERT_TRUE(Eventually([&](const qytest::TestImage& shot) {
        text = shot.BoundsOf(kText);
        return text.bottom > text.top;
    }));
    const RECT client = Client();
    // Upwards from the baseline at the centre: a tall, narrow run ending at the middle.
    EXPECT_GT(text.bottom - text.top, 2 * (text.right - text.left));
    EXPECT_NEAR(client.bottom / 2, text.bottom, 3);
    // Turned by 90 degrees, the letters rise to the left of their baseline, so nothing may reach
    // past the horizontal middle by more than a pixel.
    EXPECT_LE(text.right, client.right / 2 + 1);
}

TEST_F(StyledStaticTest, ControlLinkedByDataExchangeTakesItsFontAtTheFirstOperation)
{
    TemplateBuilder t(L"Styled Static Link", 200, 100);
    t.Item(kStaticAtom, L"x", SS_LEFT, 10, 10, 60, 20, kStaticId);
    ASSERT_TRUE(m_dialog.Open(t, [&](TestDialog& dlg) {
        // FALSE means the exchange runs towards the controls, the direction in which DDX_Control
        // attaches m_static to its window.
        CDataExchange dx(&dlg, FALSE);
        DDX_Control(&dx, kStaticId, m_static);
        m_static.SetFontBold(TRUE);
    }));
    // The expected face and height are read from the dialog itself, so the test does not depend on
    // which font the system gives it. Only the weight may differ.
    LOGFONTW dialogFont = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(m_dialog.m_hWnd, WM_GETFONT, 0, 0)), sizeof(dialogFont),
               &dialogFont);
    EXPECT_STREQ(dialogFont.lfFaceName, m_static.GetLogFont().lfFaceName);
    EXPECT_EQ(dialogFont.lfHeight, m_static.GetLogFont().lfHeight);
    EXPECT_EQ(FW_BOLD, m_static.GetLogFont().lfWeight);
}

} // namespace
