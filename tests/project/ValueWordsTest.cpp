/*
 * Checks the lookups between words and numbers in both directions, and how result codes are put
 * together. The two pairs of lookups answer a miss differently: the LookupEnum pair gives the
 * caller's default or the closing row's text, the Layout pair gives 0 or an empty word.
 */
#include "base/ValueWords.h"

#include <gtest/gtest.h>

TEST(ValueWords, LookupValueMatchesExactWordsOnly)
{
    struct Case { const wchar_t* word; LONG expected; } cases[] = {
        {L"INLAY", 4}, {L"LABELFLASH_DISC", 6}, {L"FRONT_COVER", 0},
        {L"disc_label", 2},  // through the default, not a match
        {L"", 2}, {kEnumTableEndText, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, LookupEnumValue(g_labelKindNames, c.word, 2)) << c.word;
    // A default no row could give: with 2 alone, a real match on DISC_LABEL would look the same.
    EXPECT_EQ(-7, LookupEnumValue(g_labelKindNames, L"disc_label", -7));
}

TEST(ValueWords, ClosingRowIsNeverMatched)
{
    // A table of nothing but its closing row: the search has to stop before it compares that row's
    // word.
    const EnumNameEntry onlyEnd[] = {{kEnumTableEndText, kEnumTableEnd}};
    EXPECT_EQ(3, LookupEnumValue(onlyEnd, kEnumTableEndText, 3));
    EXPECT_STREQ(kEnumTableEndText, LookupEnumName(onlyEnd, 999));
    EXPECT_STREQ(kEnumTableEndText, LookupEnumName(g_labelKindNames, 999));
}

TEST(ValueWords, LookupNameGivesWordOrClosingText)
{
    EXPECT_STREQ(L"LABELFLASH_DISC", LookupEnumName(g_labelKindNames, 6));
    // 6 is the last kind, so 7 is the first value past it.
    EXPECT_STREQ(kEnumTableEndText, LookupEnumName(g_labelKindNames, 7));
    EXPECT_STREQ(L"CUT", LookupEnumName(g_fillModeNames, 2));
    EXPECT_STREQ(L"LIGHTSCRIBE", LookupEnumName(g_printerKindNames, 2));
}

TEST(ValueWords, LayoutMappingsAreCaseSensitiveAndZeroIsEmpty)
{
    EXPECT_EQ(0, LayoutWordToValue(g_horzAlignNames, L"Center"));
    EXPECT_EQ(2, LayoutWordToValue(g_horzAlignNames, L"CENTER"));
    EXPECT_EQ(3, LayoutWordToValue(g_vertAlignNames, L"BOTTOM"));
    EXPECT_STREQ(L"", LayoutValueToWord(g_horzAlignNames, 0));
    EXPECT_STREQ(L"", LayoutValueToWord(g_horzAlignNames, 9));
    EXPECT_STREQ(L"FRONT_LOADED", LayoutValueToWord(g_loadingModeNames, 2));
    EXPECT_EQ(0, LayoutWordToValue(g_shapeKindNames, L"NONE"));
}

TEST(ResultCodes, ComponentScheme)
{
    EXPECT_EQ(static_cast<HRESULT>(0xE0BA0001), QY_E_TOO_MANY_STYLES);
    // 0xA0 fills the top byte, the component the next one and 6 the low word.
    EXPECT_EQ(static_cast<HRESULT>(0xA0AA0006), MakeQyResult(0xA0, kCompPaperTemplates, 6));
    EXPECT_TRUE(FAILED(MakeQyResult(0xA0, kCompLabelFlashWizard, 1)));
}
