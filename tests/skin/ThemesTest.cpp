// The tool-bar and task-panel themes: button sizes, pictures painted where they belong, and a
// clean result when the skin pictures are missing.
#include "uikit/Themes.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "support/TestImage.h"
#include "support/TestProcess.h"
#include "uikit/DrawHelpers.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test an empty Skin folder and a 200 x 100 bitmap filled with a dark grey that shows
// where nothing was painted. Tests write their pictures first and construct the theme afterwards,
// since the loaded state is checked right after construction. Drawing goes through a DC on the
// bitmap, and At reads the result straight from its memory.
class ThemeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The data folder is global to the process, so the old one is kept for TearDown to put
        // back.
        m_oldData = GetDataFolder();
        SetDataFolder(m_temp.Path().c_str());
        SetUiMetrics(1.0, 1.0, 1);
        CreateDirectoryW(m_temp.File(L"Skin").c_str(), nullptr);
        m_bits = nullptr;
        m_target.Reset(CreateDIB32(nullptr, 200, 100, reinterpret_cast<void**>(&m_bits)));
        for (int i = 0; i < 200 * 100; ++i)
            m_bits[i] = 0x00101010;
    }
    void TearDown() override { SetDataFolder(m_oldData.c_str()); }
    void WritePicture(const wchar_t* name, int w, int h, uint32_t argb)
    {
        qytest::TestImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.At(x, y) = argb;
        ASSERT_TRUE(image.SavePng(m_temp.File(name)));
    }
    COLORREF At(int x, int y) const
    {
        // GDI may still hold batched drawing calls; without the flush the memory could show the
        // state before them.
        GdiFlush();
        const uint32_t p = m_bits[y * 200 + x];
        // The bitmap stores 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so the channels are taken
        // apart and put together again.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    qytest::TempFolder m_temp;
    std::wstring m_oldData;
    CScopedBitmap m_target;
    uint32_t* m_bits = nullptr;
};

} // namespace

TEST_F(ThemeFixture, ButtonSizes)
{
    CCommandBarTheme theme;
    CBitmapDC dc(nullptr, m_target);
    struct Case {
        UINT id;
        const wchar_t* caption;
        SIZE icon;
        int width;
        int minHeight, maxHeight;
    } cases[] = {
        {100, L"", {4, 4}, 20, 21, 21},          // tiny icon without caption: still 21 high
        {100, L"", {32, 32}, 48, 40, 40},        // icon + 16 wide, icon + 8 high
        {100, L"Print", {32, 32}, 48, 45, 70},   // plus the caption's height
        {kIdAboutCommand, L"", {16, 35}, 196, 43, 43},
    };
    // Every case passes the same 60 x 60 rectangle, so the differing results come from the
    // control: a 32 pixel icon gives 32 + 16 = 48 by 32 + 8 = 40. The captioned case allows a
    // range of heights, as the text height depends on the font.
    for (const Case& c : cases) {
        ToolBarControl control;
        control.id = c.id;
        control.caption = c.caption;
        control.iconSize = c.icon;
        const SIZE size = theme.DrawControlToolBarParent(dc, control, RECT{0, 0, 60, 60}, FALSE);
        EXPECT_EQ(c.width, size.cx) << c.id << " " << c.icon.cx;
        EXPECT_GE(size.cy, c.minHeight) << c.id << " " << c.icon.cx;
        EXPECT_LE(size.cy, c.maxHeight) << c.id << " " << c.icon.cx;
    }
    // The about button's expected width of 196 in the table is this 180 plus 16.
    EXPECT_EQ(180, theme.GetAboutWidth());
}

TEST_F(ThemeFixture, MissingPicturesDrawOnlyTheDefault)
{
    CCommandBarTheme theme;
    EXPECT_FALSE(theme.IsToolBarLoaded());
    EXPECT_FALSE(theme.HasButtonPictures());
    CBitmapDC dc(nullptr, m_target);
    theme.FillCommandBar(dc, RECT{0, 0, 200, 100});
    ToolBarControl control;
    // Selected and pressed together would choose the pressed picture if there were one; here the
    // button's centre must keep the fill colour and checked must stay clear.
    control.selected = TRUE;
    control.pressed = TRUE;
    theme.DrawControlToolBarParent(dc, control, RECT{10, 10, 50, 50}, TRUE);
    EXPECT_EQ(RGB(0x10, 0x10, 0x10), At(100, 80));
    EXPECT_EQ(RGB(0x10, 0x10, 0x10), At(30, 30));
    EXPECT_FALSE(control.checked);
}

TEST_F(ThemeFixture, ToolBarPictureAndPressedPictureWhereTheButtonIs)
{
    // Each picture has its own solid colour, so one pixel tells which was drawn. The 8 x 8 button
    // pictures must also reach the centre of a 40 x 40 button, 20 pixels in from its corner.
    WritePicture(L"Skin\\CommandBar.PNG", 200, 100, 0xFF2040C0);
    WritePicture(L"Skin\\BtnMouseOver.PNG", 8, 8, 0xFF00C000);
    WritePicture(L"Skin\\BtnMouseDown.PNG", 8, 8, 0xFFC00000);
    WritePicture(L"Skin\\Btn_About2.png", 8, 8, 0xFFC0C000);
    WritePicture(L"Skin\\Btn_About3.png", 8, 8, 0xFF00C0C0);
    CCommandBarTheme theme;
    ASSERT_TRUE(theme.IsToolBarLoaded());
    ASSERT_TRUE(theme.HasButtonPictures());
    CBitmapDC dc(nullptr, m_target);
    theme.FillCommandBar(dc, RECT{0, 0, 200, 100});
    EXPECT_EQ(RGB(0x20, 0x40, 0xC0), At(150, 80));

    ToolBarControl control;
    control.selected = TRUE;
    control.pressed = TRUE;
    theme.DrawControlToolBarParent(dc, control, RECT{10, 10, 50, 50}, TRUE);
    EXPECT_EQ(RGB(0xC0, 0x00, 0x00), At(30, 30));
    // Drawing also writes to the control: checked is set with the pressed picture and cleared
    // again when the same control is drawn unpressed below.
    EXPECT_TRUE(control.checked);
    control.pressed = FALSE;
    theme.DrawControlToolBarParent(dc, control, RECT{60, 10, 100, 50}, TRUE);
    EXPECT_EQ(RGB(0x00, 0xC0, 0x00), At(80, 30));
    EXPECT_FALSE(control.checked);
    // The about command has pictures of its own: selected but not pressed, it takes Btn_About3
    // rather than the ordinary hover picture.
    ToolBarControl about;
    about.id = kIdAboutCommand;
    about.selected = TRUE;
    theme.DrawControlToolBarParent(dc, about, RECT{110, 10, 150, 50}, TRUE);
    EXPECT_EQ(RGB(0x00, 0xC0, 0xC0), At(130, 30));
    EXPECT_EQ(RGB(0x20, 0x40, 0xC0), At(180, 80)); // the rest of the bar untouched
}

TEST_F(ThemeFixture, TaskPanelCaptionItemAndClientFace)
{
    CSkinTaskPanelTheme theme;
    EXPECT_GE(theme.GetCaptionHeight(), 25);
    EXPECT_FALSE(theme.IsGroupPictureLoaded());
    CBitmapDC dc(nullptr, m_target);
    TaskPanelGroup group;
    group.caption = L"Tasks";
    // An empty rectangle reports no height, while a real one reports the theme's caption height.
    EXPECT_EQ(0, theme.DrawGroupCaption(dc, group, RECT{0, 0, 0, 0}));
    EXPECT_EQ(theme.GetCaptionHeight(), theme.DrawGroupCaption(dc, group, RECT{0, 0, 200, 25}));
    // COLORREF 0x4D4742 at the caption's left, away from the text.
    EXPECT_EQ(COLORREF(0x4D4742), At(2, 2));
    // A hidden caption takes up no height, yet its rectangle is still painted, in a slightly
    // different colour.
    group.captionVisible = FALSE;
    EXPECT_EQ(0, theme.DrawGroupCaption(dc, group, RECT{0, 30, 200, 55}));
    EXPECT_EQ(COLORREF(0x4E4946), At(100, 40));

    TaskPanelGroup expanded;
    // Only a frame is drawn. Right and bottom are exclusive, so for (20, 60)-(120, 90) the last
    // column is 119 and the last row 89; the middle keeps the fill colour.
    theme.DrawGroupClientFace(dc, expanded, RECT{20, 60, 120, 90});
    EXPECT_EQ(COLORREF(0x696969), At(20, 75));
    EXPECT_EQ(COLORREF(0x696969), At(70, 89));
    EXPECT_EQ(COLORREF(0x696969), At(119, 75));
    EXPECT_EQ(RGB(0x10, 0x10, 0x10), At(70, 75));
}
