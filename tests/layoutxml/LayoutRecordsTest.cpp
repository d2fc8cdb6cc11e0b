/*
 * Checks that a content record starts and clears to zero, that record alignments map to host codes
 * and back, and that red and blue trade places in a colour.
 */
#include "project/LayoutRecords.h"

#include <gtest/gtest.h>

TEST(LayoutRecords, StartZeroedAndClearAgain)
{
    ContentInfo content;
    EXPECT_TRUE(content.boxes[3].IsEmpty());
    EXPECT_EQ(0, content.fonts[2].styles.font.face[0]);
    content.boxes[1].width = 5;
    content.text.text[0] = L'x';
    content.fonts[0].styles.shadow.enabled = TRUE;
    EXPECT_FALSE(content.boxes[1].IsEmpty());
    EXPECT_EQ(0, content.Clear());
    EXPECT_TRUE(content.boxes[1].IsEmpty());
    EXPECT_EQ(0, content.text.text[0]);
    EXPECT_FALSE(content.fonts[0].styles.shadow.enabled);
}

TEST(LayoutRecords, AlignmentConversions)
{
    // Records outside 1 to 3 give -1 on both axes, which must replace the 99 set beforehand.
    struct Case { int record; int horz; int vert; } cases[] = {{1, 0, 0}, {2, 6, 6}, {3, 2, 8}, {0, -1, -1}, {4, -1, -1}};
    for (const auto& c : cases) {
        int h = 99, v = 99;
        ToHostAlign(c.record, c.record, &h, &v);
        EXPECT_EQ(c.horz, h) << c.record;
        EXPECT_EQ(c.vert, v) << c.record;
        if (c.horz >= 0) {
            EXPECT_EQ(c.record, FromHostHorzAlign(h));
            EXPECT_EQ(c.record, FromHostVertAlign(v));
        }
    }
    // The axes use different codes: 8 exists only vertically and 2 only horizontally, so the wrong
    // axis yields 0.
    EXPECT_EQ(0, FromHostHorzAlign(8));
    EXPECT_EQ(0, FromHostVertAlign(2));
}

TEST(LayoutRecords, SwapRedBlue)
{
    EXPECT_EQ(0xFF0000u, SwapRedBlue(0x0000FF));
    EXPECT_EQ(0x0000FFu, SwapRedBlue(0xFF0000));
    EXPECT_EQ(0x00FF00u, SwapRedBlue(0x00FF00));
    // Three different bytes show that 12 and 56 swap while 34 stays.
    EXPECT_EQ(0x563412u, SwapRedBlue(0x123456));
}
