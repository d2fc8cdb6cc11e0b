/*
 * Maps the words stored in files to numeric values and back through static tables. LookupEnumValue
 * and LookupEnumName scan a table row by row until the row whose value is kEnumTableEnd. The two
 * Layout functions wrap them for the LAYOUT section, where 0 stands for an unknown word and an
 * empty string for an unknown value. The tables are constant, so calls share no changing state.
 */
#include "base/ValueWords.h"

#include <cwchar>

const wchar_t kEnumTableEndText[] = L"This element is the upper value of this map array";

// Rows end with the kEnumTableEndText array itself, not a copy of its text, because
// LayoutValueToWord recognises the end row by address.
#define QY_END_ROW { kEnumTableEndText, kEnumTableEnd }

const EnumNameEntry g_labelKindNames[] = {
    {L"FRONT_COVER", 0}, {L"REAR_COVER", 1}, {L"DISC_LABEL", 2}, {L"MINI_DISC_LABEL", 3},
    {L"INLAY", 4}, {L"LIGHTSCRIBE_DISC", 5}, {L"LABELFLASH_DISC", 6}, QY_END_ROW};
const EnumNameEntry g_fillModeNames[] = {
    {L"STRETCH", 0}, {L"FIT", 1}, {L"CUT", 2}, {L"TILE", 3}, QY_END_ROW};
const EnumNameEntry g_printerKindNames[] = {
    {L"PAPER_PRINTER", 0}, {L"DISC_PRINTER", 1}, {L"LIGHTSCRIBE", 2}, QY_END_ROW};

const EnumNameEntry g_captionTypeNames[] = {
    {L"NONE", 0}, {L"TITLE", 1}, {L"ARTIST", 2}, {L"DATE", 3}, QY_END_ROW};
const EnumNameEntry g_horzAlignNames[] = {{L"LEFT", 1}, {L"CENTER", 2}, {L"RIGHT", 3}, QY_END_ROW};
const EnumNameEntry g_vertAlignNames[] = {{L"TOP", 1}, {L"CENTER", 2}, {L"BOTTOM", 3}, QY_END_ROW};
const EnumNameEntry g_curvingModeNames[] = {
    {L"STRAIGHT", 1}, {L"CURVED", 2}, {L"SPIRAL", 3}, QY_END_ROW};
const EnumNameEntry g_edgeModeNames[] = {{L"WRAP", 1}, {L"IGNORE", 2}, QY_END_ROW};
const EnumNameEntry g_fieldTypeNames[] = {
    {L"NONE", 0}, {L"NUMBER", 1}, {L"SONG", 2}, {L"ARTIST", 3}, {L"LENGTH", 4}, QY_END_ROW};
const EnumNameEntry g_loadingModeNames[] = {{L"BALANCED", 1}, {L"FRONT_LOADED", 2}, QY_END_ROW};
const EnumNameEntry g_breakModeNames[] = {{L"BY_ROW", 1}, {L"BY_NATURE", 2}, QY_END_ROW};
const EnumNameEntry g_shapeKindNames[] = {
    {L"NONE", 0}, {L"ELLIPSE", 1}, {L"RECTANGLE", 2}, QY_END_ROW};

LONG LookupEnumValue(const EnumNameEntry* table, const wchar_t* word, LONG defaultValue)
{
    if (!table || !word)
        return defaultValue;
    for (const EnumNameEntry* row = table; row->value != kEnumTableEnd; ++row) {
        if (wcscmp(row->name, word) == 0)
            return row->value;
    }
    return defaultValue;
}

// The table must not be null here, unlike in LookupEnumValue. An unknown value returns the end
// row's text instead of null: 7 in g_fillModeNames gives kEnumTableEndText.
const wchar_t* LookupEnumName(const EnumNameEntry* table, LONG value)
{
    const EnumNameEntry* row = table;
    for (; row->value != kEnumTableEnd; ++row) {
        if (row->value == value)
            return row->name;
    }
    return row->name;
}

LONG LayoutWordToValue(const EnumNameEntry* table, const wchar_t* word)
{
    return LookupEnumValue(table, word, 0);
}

const wchar_t* LayoutValueToWord(const EnumNameEntry* table, LONG value)
{
    // "NONE" rows belong to the template readers; the LAYOUT writer leaves value 0 empty.
    if (value == 0)
        return L"";
    const wchar_t* name = LookupEnumName(table, value);
    // Pointer comparison is enough, since LookupEnumName returns the name pointer of a row
    // unchanged.
    return name == kEnumTableEndText ? L"" : name;
}
