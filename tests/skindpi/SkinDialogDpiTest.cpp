// A skinned dialog on screens of 120 and 144 dots per inch (the latter in the large interface of
// display mode 2), with the program's own skin: it keeps its whole template area, its bottom
// controls stay inside it, and its texts keep their design pixel size.
#include "../skin/SkinTestSupport.h"
#include "base/SystemHelpers.h"
#include "support/ScreenDpi.h"
#include "uikit/DialogScaling.h"
#include "uikit/KWTDialog.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace skintest;

namespace {

constexpr wchar_t kDpiVariable[] = L"QY_SCREEN_DPI";
constexpr WORD kEditAtom = 0x0081;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kEditId = 100;
constexpr short kWidth = 200;
constexpr short kHeight = 120;

class CTestDialog : public CKWTDialog {
public:
    CTestDialog() : CKWTDialog(static_cast<UINT>(0)) {}
};

LONG FontHeight(HWND wnd)
{
    LOGFONTW lf = {};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
    return font && GetObjectW(font, sizeof(lf), &lf) ? lf.lfHeight : 0;
}

RECT ScreenRectOf(HWND wnd)
{
    RECT rc = {};
    GetWindowRect(wnd, &rc);
    return rc;
}

} // namespace

TEST(SkinDialogDpi, KeepsItsBottomControlsAt120And144Dpi)
{
    for (int dpi : {120, 144}) {
        qytest::ScopedScreenDpi screen(dpi);
        ASSERT_TRUE(screen.Ok());
        SetEnvironmentVariableW(kDpiVariable, std::to_wstring(dpi).c_str());
        EXPECT_EQ(0, qytest::RunThisProgram({L"--gtest_filter=SkinDialogDpi.DISABLED_*", L"--gtest_also_run_disabled_tests"},
                                            120000))
            << dpi << " dpi";
        SetEnvironmentVariableW(kDpiVariable, nullptr);
    }
}

// Run by the test above, on the screen it set.
TEST(SkinDialogDpi, DISABLED_InTheRunOfOneResolution)
{
    wchar_t wanted[16] = {};
    ASSERT_GT(GetEnvironmentVariableW(kDpiVariable, wanted, 16), 0u) << "started by the test of both resolutions";
    const int dpi = qytest::ScreenDpi();
    ASSERT_EQ(_wtoi(wanted), dpi) << "Wine took the resolution when the program started";
    // As the program chooses: the large interface from 144 dpi on.
    const double ratio = dpi / 96.0;
    const bool large = ratio >= 1.5;
    SetUiMetrics(ratio, large ? 1.5 : 1.0, large ? 2 : 1);
    SetDataFolder(qytest::ProgramFolder().c_str());
    SetSkinFrameEnabled(TRUE);

    // The buttons stand 6 dialog units above the bottom edge, as in the program's templates.
    TemplateBuilder tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kWidth, kHeight, L"Resolution");
    tmpl.Item(kStaticAtom, L"A line of text", SS_LEFT, 7, 7, 150, 10, 101);
    tmpl.Item(kEditAtom, L"", WS_BORDER, 7, 24, 186, 14, kEditId);
    tmpl.Item(kButtonAtom, L"OK", BS_DEFPUSHBUTTON, 89, 100, 50, 14, kOkId);
    tmpl.Item(kButtonAtom, L"Cancel", BS_PUSHBUTTON, 143, 100, 50, 14, kCancelId);
    CTestDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
    ASSERT_TRUE(dlg.IsSkinOn());
    RECT units = {0, 0, kWidth, kHeight};
    MapDialogRect(dlg.m_hWnd, &units);
    RECT margin = {0, 0, 0, kHeight - 114};
    MapDialogRect(dlg.m_hWnd, &margin);
    const LONG buttonFont = FontHeight(GetDlgItem(dlg.m_hWnd, kOkId));
    dlg.ShowWindow(SW_SHOW);
    Pump(100);

    double fx = 0, fy = 0;
    dlg.GetScaleFactors(&fx, &fy);
    RECT client;
    GetClientRect(dlg.m_hWnd, &client);
    // The template's area, scaled: the skin's caption takes nothing from it.
    EXPECT_EQ(ScaleCoordinate(units.bottom, fy), client.bottom) << dpi << " dpi";
    EXPECT_EQ(ScaledFontHeight(buttonFont, ratio, GetUiInterfaceScale()), FontHeight(GetDlgItem(dlg.m_hWnd, kOkId)));

    RECT inside = client;
    MapWindowPoints(dlg.m_hWnd, nullptr, reinterpret_cast<POINT*>(&inside), 2);
    for (int id : {101, kEditId, kOkId, kCancelId}) {
        const RECT rc = ScreenRectOf(GetDlgItem(dlg.m_hWnd, id));
        RECT common;
        IntersectRect(&common, &rc, &inside);
        EXPECT_TRUE(EqualRect(&common, &rc)) << "control " << id << " is cut off at " << dpi << " dpi: bottom "
                                             << rc.bottom << ", client bottom " << inside.bottom;
    }
    // The bottom margin is the template's, scaled.
    const RECT ok = ScreenRectOf(GetDlgItem(dlg.m_hWnd, kOkId));
    EXPECT_NEAR(margin.bottom * fy, inside.bottom - ok.bottom, 2.0);
    dlg.DestroyWindow();
    SetSkinFrameEnabled(FALSE);
}
