// Dialog scaling: the factors, the font rule, and the rescale pass over a real dialog's windows.
#include "uikit/DialogScaling.h"

#include "framework/Dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the scaling arithmetic on plain numbers first, then a rescale pass over a real dialog.
// The template for that dialog is assembled in memory word by word, and the fixture creates the
// dialog from it. Each window test sets or computes the factors before running the pass, directly
// or through a show notification, and compares rectangles and fonts from before and after.
class CTemplateBuilder {
public:
    // Writes the parts in the order Win32 reads them: header, no menu, the default class, the
    // title and, because of DS_SETFONT, the point size and face name. The item count starts at
    // zero and is raised by Item.
    CTemplateBuilder(DWORD style, short cx, short cy)
    {
        DLGTEMPLATE t = {};
        t.style = DS_SETFONT | style;
        t.cx = cx;
        t.cy = cy;
        Add(&t, sizeof(t));
        Word(0);
        Word(0);
        Text(L"Scaling");
        Word(8);
        Text(L"MS Shell Dlg");
    }
    void Item(WORD atom, const wchar_t* text, DWORD style, short x, short y, short cx, short cy, WORD id)
    {
        // Each item must start on a 32-bit boundary, so an odd number of words gets one word of
        // padding. The header part here has 9 + 2 + 8 + 1 + 13 = 33 words, so the first item
        // starts at word 34.
        if (m_words.size() % 2)
            Word(0);
        DLGITEMTEMPLATE item = {};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = id;
        Add(&item, sizeof(item));
        // This value announces that the class is given as an atom in the next word, not as a name.
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);
        // The header is looked up anew through the vector, because the words added above may have
        // moved its storage.
        ++reinterpret_cast<DLGTEMPLATE*>(m_words.data())->cdit;
    }
    // Points into the vector, so it is valid only until the next Item call.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    // Copies whole 16-bit words; the size must be even.
    void Add(const void* data, size_t bytes)
    {
        const WORD* w = static_cast<const WORD*>(data);
        m_words.insert(m_words.end(), w, w + bytes / 2);
    }
    void Word(WORD w) { m_words.push_back(w); }
    void Text(const wchar_t* s)
    {
        for (; *s; ++s)
            Word(static_cast<WORD>(*s));
        Word(0);
    }
    std::vector<WORD> m_words;
};

// The predefined atoms of the system's edit and button classes, as dialog templates use them.
constexpr WORD kEdit = 0x0081;
constexpr WORD kButton = 0x0080;
constexpr int kEditId = 100;
constexpr int kButtonId = 101;
constexpr int kPlainId = 102;

TEST(DialogScaling, FactorsFromDialogUnits)
{
    struct Case {
        int w, h;
        double s, fx, fy;
    } cases[] = {
        {1500, 1625, 1.0, 1.0, 1.0},
        {1500, 1625, 1.5, 1.5, 1.5},
        {1750, 1750, 1.0, 1500.0 / 1750, 1625.0 / 1750},  // a larger dialog font gives smaller factors
        {1250, 1300, 1.0, 1.2, 1.25},
    };
    for (const Case& c : cases) {
        double fx = 0, fy = 0;
        // The factor is the design size times the scale, divided by the measured size: 1500 / 1250
        // = 1.2 and 1625 / 1300 = 1.25.
        ScaleFactorsFromDialogPixels(c.w, c.h, c.s, &fx, &fy);
        EXPECT_DOUBLE_EQ(c.fx, fx) << c.w;
        EXPECT_DOUBLE_EQ(c.fy, fy) << c.h;
    }
}

TEST(DialogScaling, FontHeightKeepsTheDesignPixelSize)
{
    // The height is divided by r, multiplied by s and rounded down: -13 x 1.5 = -19.5 gives -20,
    // and 11 / 1.25 = 8.8 gives 8.
    struct Case {
        LONG height;
        double r, s;
        LONG expected;
    } cases[] = {
        {-16, 1.0, 1.0, -16}, {-15, 1.25, 1.0, -12}, {20, 1.25, 1.0, 16},
        {-13, 1.0, 1.5, -20}, {14, 1.0, 1.5, 21},    {11, 1.25, 1.0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ScaledFontHeight(c.height, c.r, c.s)) << c.height << " " << c.r << " " << c.s;
}

TEST(DialogScaling, CoordinatesFloorWithoutLastBitErrors)
{
    // In floating point this product can land just below 1500, and a bare floor would then give
    // 1499.
    EXPECT_EQ(1500, ScaleCoordinate(1750, 1500.0 / 1750));
    EXPECT_EQ(15, ScaleCoordinate(10, 1.5));
    EXPECT_EQ(-8, ScaleCoordinate(-5, 1.5));  // floored, not truncated
}

// A modeless dialog with an edit, a button and a window class that has no font.
class ScalingFixture : public testing::Test {
protected:
    void SetUp() override
    {
        CWnd::RegisterWindowClass(L"QyNoFontChild");
        tmpl.Item(kEdit, L"text", WS_BORDER, 10, 10, 100, 14, kEditId);
        tmpl.Item(kButton, L"Push", BS_PUSHBUTTON, 10, 30, 50, 14, kButtonId);
        ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
        // Created outside the template, so its position is in pixels and the dialog gives it no
        // font.
        plain = CreateWindowExW(0, L"QyNoFontChild", L"", WS_CHILD | WS_VISIBLE, 40, 60, 30, 20, dlg.m_hWnd,
                                reinterpret_cast<HMENU>(kPlainId), GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, plain);
        // Away from the origin, so that scaling the window's position has a visible effect.
        SetWindowPos(dlg.m_hWnd, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Relative to the dialog's client area, so moving the dialog itself does not alter the result.
    // Both corners are mapped.
    RECT ChildRect(int id) const
    {
        RECT rc;
        HWND child = GetDlgItem(dlg.m_hWnd, id);
        GetWindowRect(child, &rc);
        MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    // Gives 0 for a window without a font, which tests use as the sign for that.
    LONG FontHeight(HWND wnd) const
    {
        LOGFONTW lf = {};
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
        if (!font || !GetObjectW(font, sizeof(lf), &lf))
            return 0;
        return lf.lfHeight;
    }

    CTemplateBuilder tmpl{WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 100};
    CDialog dlg;
    // A child of the dialog, destroyed along with it.
    HWND plain = nullptr;
    CDialogScaling scaling;
};

TEST_F(ScalingFixture, UnitFactorsChangeNothing)
{
    const RECT edit = ChildRect(kEditId);
    RECT window;
    GetWindowRect(dlg.m_hWnd, &window);
    const LONG height = FontHeight(dlg.GetDlgItem(kEditId));
    scaling.SetFactors(1.0, 1.0);
    scaling.ScaleWindow(dlg.m_hWnd, 1.0, 1.0);
    const RECT editAfter = ChildRect(kEditId);
    EXPECT_TRUE(EqualRect(&edit, &editAfter));
    RECT after;
    GetWindowRect(dlg.m_hWnd, &after);
    // A caption window keeps its non-client width and height.
    EXPECT_EQ(window.left, after.left);
    EXPECT_EQ(window.top, after.top);
    EXPECT_EQ(window.right - window.left, after.right - after.left);
    EXPECT_EQ(window.bottom - window.top, after.bottom - after.top);
    EXPECT_EQ(height, FontHeight(dlg.GetDlgItem(kEditId)));
}

TEST_F(ScalingFixture, PassScalesRectanglesAndFontsOfEveryDescendant)
{
    const RECT edit = ChildRect(kEditId);
    const RECT button = ChildRect(kButtonId);
    const RECT plainBefore = ChildRect(kPlainId);
    RECT window, client;
    GetWindowRect(dlg.m_hWnd, &window);
    GetClientRect(dlg.m_hWnd, &client);
    // The client rectangle starts at 0, so its right and bottom are its size, and the difference
    // is the frame and caption.
    const LONG nonClient = (window.bottom - window.top) - client.bottom;
    const LONG nonClientWidth = (window.right - window.left) - client.right;
    const LONG editFont = FontHeight(dlg.GetDlgItem(kEditId));
    ASSERT_NE(0, editFont);

    // Different factors for the two directions show up any mix of the axes. Fonts do not use them;
    // they follow the two values passed to ScaleWindow.
    scaling.SetFactors(1.5, 2.0);
    scaling.ScaleWindow(dlg.m_hWnd, 1.25, 1.0);

    for (auto [id, before] : {std::pair<int, RECT>{kEditId, edit}, {kButtonId, button}, {kPlainId, plainBefore}}) {
        const RECT now = ChildRect(id);
        // Each edge is scaled by itself, so the new width is the difference of two rounded edges,
        // not a rounded width.
        EXPECT_EQ(ScaleCoordinate(before.left, 1.5), now.left) << id;
        EXPECT_EQ(ScaleCoordinate(before.right, 1.5), now.right) << id;
        EXPECT_EQ(ScaleCoordinate(before.top, 2.0), now.top) << id;
        EXPECT_EQ(ScaleCoordinate(before.bottom, 2.0), now.bottom) << id;
    }
    EXPECT_EQ(ScaledFontHeight(editFont, 1.25, 1.0), FontHeight(dlg.GetDlgItem(kEditId)));
    EXPECT_EQ(0, FontHeight(plain));  // no font: only moved

    RECT after, afterClient;
    GetWindowRect(dlg.m_hWnd, &after);
    GetClientRect(dlg.m_hWnd, &afterClient);
    EXPECT_EQ(ScaleCoordinate(window.left, 1.5), after.left);
    EXPECT_EQ(ScaleCoordinate(window.top, 2.0), after.top);
    // Only the client area grows; the frame and caption keep their size and are added back. The
    // position is scaled as well: 100 x 1.5 = 150 and 80 x 2 = 160.
    EXPECT_EQ(ScaleCoordinate(client.right, 1.5) + nonClientWidth, after.right - after.left);
    EXPECT_EQ(ScaleCoordinate(client.bottom, 2.0) + nonClient, after.bottom - after.top);

    // Edit, button and dialog each got a new font, in the order of the pass: the children from the
    // top of the z-order down, then the dialog itself.
    ASSERT_EQ(3u, scaling.GetFonts().size());
    EXPECT_EQ(scaling.GetFonts()[0].Get(), reinterpret_cast<HFONT>(SendMessageW(dlg.GetDlgItem(kEditId), WM_GETFONT, 0, 0)));
    EXPECT_EQ(scaling.GetFonts()[1].Get(),
              reinterpret_cast<HFONT>(SendMessageW(dlg.GetDlgItem(kButtonId), WM_GETFONT, 0, 0)));
}

TEST_F(ScalingFixture, ShowNotificationsScaleOncePerWindow)
{
    const RECT edit = ChildRect(kEditId);
    scaling.ComputeFactors(dlg.m_hWnd, 1.0);
    // Replaces the computed factors, so that the expected positions are exact doubles.
    scaling.SetFactors(2.0, 2.0);
    EXPECT_TRUE(scaling.OnShowWindow(dlg.m_hWnd, TRUE, 1.0, 1.0));
    const size_t fonts = scaling.GetFonts().size();
    EXPECT_FALSE(scaling.OnShowWindow(dlg.m_hWnd, FALSE, 1.0, 1.0));  // hide
    // A second pass would put the edit at four times its first position and add more fonts; the
    // checks below rule out both.
    EXPECT_FALSE(scaling.OnShowWindow(dlg.m_hWnd, TRUE, 1.0, 1.0));   // shown again
    EXPECT_EQ(edit.left * 2, ChildRect(kEditId).left);
    EXPECT_EQ(fonts, scaling.GetFonts().size());
    // Every font still in use is alive.
    LOGFONTW lf;
    // GetObject returns 0 for a font that has been deleted.
    EXPECT_NE(0, GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dlg.GetDlgItem(kEditId), WM_GETFONT, 0, 0)),
                            sizeof(lf), &lf));
}

TEST_F(ScalingFixture, ANewWindowOfTheObjectGetsItsOwnPass)
{
    scaling.SetFactors(1.0, 1.0);
    EXPECT_TRUE(scaling.OnShowWindow(dlg.m_hWnd, TRUE, 1.0, 1.0));
    dlg.DestroyWindow();
    CDialog second;
    ASSERT_TRUE(second.CreateIndirect(tmpl.Get()));
    // The new window gets its factors before it is first shown, since the pass runs on that
    // notification.
    scaling.ComputeFactors(second.m_hWnd, 1.0);
    EXPECT_TRUE(scaling.OnShowWindow(second.m_hWnd, TRUE, 1.0, 1.0));
    // Edit, button and dialog give three fonts; keeping those of the first window would make six.
    EXPECT_EQ(3u, scaling.GetFonts().size());  // the first window's fonts were released
}

TEST_F(ScalingFixture, ComputedFactorsFollowTheDialogFont)
{
    // Measures 1000 dialog units in pixels with the dialog's actual font; the factors are based on
    // that measure.
    RECT units = {0, 0, 1000, 1000};
    MapDialogRect(dlg.m_hWnd, &units);
    scaling.ComputeFactors(dlg.m_hWnd, 1.5);
    double fx = 0, fy = 0;
    // Either pointer may be null when only the other factor is wanted.
    scaling.GetScaleFactors(&fx, nullptr);
    scaling.GetScaleFactors(nullptr, &fy);
    // Scaling the template's size in pixels gives the design size times S.
    EXPECT_NEAR(1500 * 1.5, units.right * fx, 1e-6);
    EXPECT_NEAR(1625 * 1.5, units.bottom * fy, 1e-6);
}

} // namespace
