// Page and canvas sizes per label kind; this file also runs with Wine reporting Windows XP.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"

namespace {

bool ExpectingXp()
{
    const char* version = std::getenv("QY_WINVER");
    return version && std::strcmp(version, "winxp") == 0;
}

struct PageCase {
    int kind;
    int width, height, xpWidth, xpHeight, units;
};

const PageCase kPages[] = {
    {0, 2836, 2836, 2364, 2364, 12000}, {1, 2836, 2836, 2364, 2364, 12000}, {2, 2836, 2836, 2364, 2364, 12000},
    {3, 1620, 1620, 1620, 1620, 8000},  {4, 3560, 2836, 2643, 2115, 15000}, {5, 2836, 2836, 2364, 2364, 12000},
    {6, 2836, 2836, 2364, 2364, 12000},
};

} // namespace

TEST(PageSize, ReportedSystemIsTheOneAskedFor)
{
    EXPECT_EQ(IsWindowsXP() != FALSE, ExpectingXp());
}

TEST(PageSize, EveryKindGetsItsPageCanvasAndScale)
{
    const bool xp = IsWindowsXP() != FALSE;
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.kind);
        CLabelLayout layout;
        layout.SetLabelKind(c.kind);
        ASSERT_EQ(layout.InitPageSize(c.kind, 0), S_OK);
        const int w = xp ? c.xpWidth : c.width;
        const int h = xp ? c.xpHeight : c.height;
        EXPECT_EQ(layout.GetPageWidth(), w);
        EXPECT_EQ(layout.GetPageHeight(), h);
        EXPECT_EQ(layout.GetCanvasWidth(), 3600);
        EXPECT_EQ(layout.GetCanvasHeight(), 3600);
        EXPECT_DOUBLE_EQ(layout.GetBaseScale(), static_cast<double>(w) / c.units);
    }
}

TEST(PageSize, InlayHeightInUnitsFollowsFromThePage)
{
    CLabelLayout layout;
    layout.SetLabelKind(4);
    ASSERT_EQ(layout.InitPageSize(), S_OK);
    const double units = layout.GetPageHeight() / layout.GetBaseScale();
    EXPECT_NEAR(units, IsWindowsXP() ? 12003 : 11950, 1.0);
}

TEST(PageSize, UnknownKindFailsAndKeepsTheSizes)
{
    CLabelLayout layout;
    layout.SetLabelKind(2);
    ASSERT_EQ(layout.InitPageSize(), S_OK);
    const int width = layout.GetPageWidth();
    const double scale = layout.GetBaseScale();
    for (int kind : {-1, 7, 100}) {
        layout.SetLabelKind(kind);
        EXPECT_EQ(layout.InitPageSize(kind, 0), E_FAIL);
        EXPECT_EQ(layout.GetPageWidth(), width);
        EXPECT_EQ(layout.GetBaseScale(), scale);
    }
}
