// Words that files store for enumeration values, and the program's result codes.
#pragma once
#include <windows.h>

struct EnumNameEntry {
    const wchar_t* name;
    LONG value;
};

// Every table ends with this row; it is never matched.
constexpr LONG kEnumTableEnd = 999;
extern const wchar_t kEnumTableEndText[];

LONG LookupEnumValue(const EnumNameEntry* table, const wchar_t* word, LONG defaultValue);
const wchar_t* LookupEnumName(const EnumNameEntry* table, LONG value);

// Project and hand-over file tables.
extern const EnumNameEntry g_labelKindNames[];   // "printout" / "Printout"
extern const EnumNameEntry g_fillModeNames[];    // "stretch"
extern const EnumNameEntry g_printerKindNames[]; // "Printer"

// Layout template tables (same words and values as the LAYOUT section).
extern const EnumNameEntry g_captionTypeNames[];
extern const EnumNameEntry g_horzAlignNames[];
extern const EnumNameEntry g_vertAlignNames[];
extern const EnumNameEntry g_curvingModeNames[];
extern const EnumNameEntry g_edgeModeNames[];
extern const EnumNameEntry g_fieldTypeNames[];
extern const EnumNameEntry g_loadingModeNames[];
extern const EnumNameEntry g_breakModeNames[];
extern const EnumNameEntry g_shapeKindNames[];

// The LAYOUT section's fixed mappings: exact words, 0 for an unknown word, "" for an unknown value.
LONG LayoutWordToValue(const EnumNameEntry* table, const wchar_t* word);
const wchar_t* LayoutValueToWord(const EnumNameEntry* table, LONG value);

enum LabelKind : int {
    kFrontCover = 0,
    kRearCover = 1,
    kDiscLabel = 2,
    kMiniDiscLabel = 3,
    kInlay = 4,
    kLightScribeDisc = 5,
    kLabelFlashDisc = 6,
};
inline bool IsDiscShapedKind(int kind)
{
    return kind == kDiscLabel || kind == kMiniDiscLabel || kind == kLightScribeDisc || kind == kLabelFlashDisc;
}

enum PrinterKind : int { kPaperPrinter = 0, kDiscPrinter = 1, kLightScribePrinter = 2 };
enum FillMode : int { kFillStretch = 0, kFillFit = 1, kFillCrop = 2, kFillTile = 3 };
enum ItemType : int { kItemText = 1, kItemShape = 2, kItemPicture = 3, kItemTrackList = 4 };

// Result codes: bits 31..24 0xA0 or 0xE0, 23..16 the component, 15..0 the case from 1.
constexpr HRESULT MakeQyResult(unsigned high, unsigned component, unsigned number)
{
    return static_cast<HRESULT>((high << 24) | (component << 16) | (number & 0xFFFF));
}
enum ResultComponent : unsigned {
    kCompLabelFlashWizard = 0x00,
    kCompPaperTemplates = 0xAA,
    kCompXml = 0xAB,
    kCompLayoutTemplates = 0xAC,
    kCompContent = 0xAE,
    kCompUpdate = 0xAF,
    kCompDocument = 0xBA,
};
constexpr HRESULT QY_E_TOO_MANY_STYLES = MakeQyResult(0xE0, kCompDocument, 1); // 0xE0BA0001
