/*
 * Builds a complete disc design in a CLabelLayout through the layout's own calls: page and
 * background first, then track data, pictures, texts and a track list in two blocks.
 * BuildBenchLabel runs these steps in order and stops at the first that fails. AddFieldText adds a
 * text and binds it to an album field, and ApplyLook restyles an item that is already in the
 * layout. Ids are stored in the BenchLabel as items are made, and later steps rely on them: the
 * track list takes its base style from the date text. Coordinates are hundredths of a millimetre.
 */
#include "BenchLabel.h"

#include <cwchar>

#include "base/GdiHandles.h"
#include "base/ValueWords.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/TextItem.h"
#include "engine/TrackListItem.h"
#include "interfaces/TitleHost.h"
#include "project/LayoutRecords.h"

namespace {

// A 117 mm label with a 41 mm hole, the most common disc stock.
constexpr int kOuterRadius = 5850;
constexpr int kHoleRadius = 2050;

const wchar_t kAlbumTitle[] = L"Northern Lights";
const wchar_t kArtist[] = L"Aurora Quartet";
const wchar_t kDate[] = L"Recorded live, March 2026";

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kIce = RGB(214, 236, 246);
const COLORREF kNight = RGB(4, 10, 24);

struct TrackRow {
    const wchar_t* title;
    const wchar_t* length;
};

// Titles of every length, a few long enough to wrap in their column.
const TrackRow kTracks[kBenchTrackCount] = {
    {L"Polar Drift", L"4:12"},
    {L"Midnight Sun", L"3:48"},
    {L"Green Veil over the Fjord", L"6:05"},
    {L"Solar Wind", L"4:31"},
    {L"Ice Harbour", L"5:20"},
    {L"Magnetic North", L"3:57"},
    {L"The Long Way Back to Harbour Hall", L"7:44"},
    {L"Snowlight", L"2:58"},
    {L"Corona", L"4:09"},
    {L"Nightwatch", L"5:16"},
    {L"Borealis", L"6:40"},
    {L"Frost Lines", L"3:22"},
    {L"Tromsø Blues", L"4:47"},
    {L"Curtain Call of the Stars", L"5:53"},
    {L"Arctic Pulse", L"3:35"},
    {L"Dawn Chorus", L"4:18"},
    {L"Winter Orbit", L"5:02"},
    {L"Silent Ridge", L"3:44"},
    {L"Lanterns", L"4:26"},
    {L"Homeward (Encore)", L"6:11"},
};

struct TextLook {
    const wchar_t* face;
    float points;
    BOOL bold;
    BOOL italic;
    COLORREF colour;
    BOOL shadow;
    int align; // HostAlignCode; -1 keeps the item's
};

BOOL ApplyLook(CLabelLayout& layout, int id, const TextLook& look)
{
    // The item's present styles are read first, so that whatever is not set below is written back
    // as it was.
    TitleStyleSet set = {};
    if (!layout.GetItemStyles(id, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow))
        return FALSE;
    // Clearing all 32 characters guarantees the terminator: the copy below writes at most 31 and
    // does not touch the last one.
    wmemset(set.font.face, 0, 32);
    wcsncpy(set.font.face, look.face, 31);
    set.font.pointSize = look.points;
    set.font.bold = look.bold;
    set.font.italic = look.italic;
    set.face.enabled = TRUE;
    set.face.colour = look.colour;
    set.border.enabled = FALSE;
    set.shadow.enabled = look.shadow;
    set.shadow.colour = kNight;
    // The curved title passes -1 and keeps its own alignment; the three straight texts pass a
    // centre code.
    if (look.align >= 0)
        set.paragraph.horizontalAlign = look.align;
    return layout.SetItemStyles(id, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow);
}

// A straight text bound to a field of the album (title, artist or date).
int AddFieldText(CLabelLayout& layout, int fieldKind, const wchar_t* text, const RECT& box, const TextLook& look)
{
    // The size goes in cut to a whole number; ApplyLook sets look.points unrounded afterwards.
    if (!layout.AddTextItem(text, &box, static_cast<int>(look.points)))
        return -1;
    // The new item's id is taken to be the one before the next free id, which holds only while
    // nothing else is added in between.
    const int id = layout.GetNextId() - 1;
    CLayoutItem* item = layout.FindItem(id);
    // The type is checked before the static_cast, which would not notice a wrong item itself.
    if (!item || item->GetType() != kItemText)
        return -1;
    static_cast<CTextItem*>(item)->SetFieldKind(fieldKind);
    layout.RememberStyleKindItem(fieldKind, id);
    // If the styling fails the caller gets -1, although the item is already in the layout.
    return ApplyLook(layout, id, look) ? id : -1;
}

// Turns edges into position and size: {450, 3400, 3880, 8550} becomes 3430 wide and 5150 high.
// Alignment starts as left and top, and the caller changes it where needed.
BoundBoxInfo Box(const RECT& r, int zOrder)
{
    BoundBoxInfo box;
    box.left = r.left;
    box.top = r.top;
    box.width = r.right - r.left;
    box.height = r.bottom - r.top;
    box.zOrder = zOrder;
    box.align = 1;  // LEFT
    box.valign = 1; // TOP
    return box;
}

} // namespace

// Tracks and items are appended, so the BenchLabel must be empty. After a failure the layout keeps
// what was added so far, and the ids of steps not reached stay -1.
BOOL BuildBenchLabel(BenchLabel* label, const BenchPictureFiles& files, std::wstring* failure)
{
    auto fail = [failure](const wchar_t* step) {
        if (failure)
            *failure = step;
        return FALSE;
    };
    CLabelLayout& layout = label->layout;
    layout.SetLabelKind(kDiscLabel);
    // Must precede Create, which is given the page width and height read back from the layout.
    if (FAILED(layout.InitPageSize()))
        return fail(L"page size");
    {
        CScreenDC screen;
        if (FAILED(layout.Create(screen.Get(), layout.GetPageWidth(), layout.GetPageHeight(), kDiscLabel)))
            return fail(L"canvas");
        layout.SetDiscRadii(kOuterRadius, kHoleRadius);
        layout.SetFillMode(kFillCrop);
        if (!layout.LoadBackgroundImage(files.background.c_str(), screen.Get()))
            return fail(L"background picture");
    }

    for (int i = 0; i < kBenchTrackCount; ++i) {
        // Zeroed first, and each copy stops one character short, so the texts stay terminated even
        // when cut.
        TrackInfo t = {};
        wcsncpy(t.title, kTracks[i].title, kTrackTextChars - 1);
        wcsncpy(t.artist, kArtist, kTrackTextChars - 1);
        wcsncpy(t.length, kTracks[i].length, kTrackTextChars - 1);
        label->tracks.push_back(t);
    }
    layout.SetTrackData(&label->tracks);

    // Pictures first: the texts lie over them.
    const RECT photoBox = {3650, 8300, 5850, 9767};
    // The photo's box is 2200 by 1467, a 3:2 frame; this one is a square of 1467, 300 to the right
    // of it.
    const RECT logoBox = {6150, 8300, 7617, 9767};
    // Here the id is read before the add, so the field is already filled if the add then fails.
    label->pictureIds[0] = layout.GetNextId();
    if (!layout.AddImageItem(files.photo.c_str(), &photoBox))
        return fail(L"photo picture");
    label->pictureIds[1] = layout.GetNextId();
    if (!layout.AddImageItem(files.logo.c_str(), &logoBox))
        return fail(L"logo picture");

    // The title along the top of the rim, the artist and date below it, the title once more
    // under the pictures.
    if (!layout.AddCurvedTextItem(kAlbumTitle, 900, 5500, 30))
        return fail(L"curved title");
    label->curvedTitleId = layout.GetNextId() - 1;
    if (CLayoutItem* item = layout.FindItem(label->curvedTitleId)) {
        // The straight title added later is bound to the same field, and its RememberStyleKindItem
        // call for that kind comes after this one.
        static_cast<CTextItem*>(item)->SetFieldKind(kCaptionTitle);
        layout.RememberStyleKindItem(kCaptionTitle, label->curvedTitleId);
    }
    if (!ApplyLook(layout, label->curvedTitleId, {L"Arial", 30, TRUE, FALSE, kWhite, TRUE, -1}))
        return fail(L"curved title style");
    label->artistId = AddFieldText(layout, kCaptionArtist, kArtist, {2600, 1900, 9400, 2700},
                                   {L"Times New Roman", 20, FALSE, TRUE, kWhite, TRUE, kHostAlignCentre});
    label->dateId = AddFieldText(layout, kCaptionDate, kDate, {3400, 2700, 8600, 3250},
                                 {L"Verdana", 9, FALSE, FALSE, kIce, FALSE, kHostAlignCentre});
    label->titleId = AddFieldText(layout, kCaptionTitle, kAlbumTitle, {3000, 9850, 9000, 10500},
                                  {L"Arial", 13, TRUE, FALSE, kWhite, TRUE, kHostAlignCentre});
    if (label->artistId < 0 || label->dateId < 0 || label->titleId < 0)
        return fail(L"texts");

    // Twenty tracks in two blocks either side of the hole, each row wrapped to stay inside the
    // rim: wrapped rows start at the rim on the left-aligned block and end at it on the
    // right-aligned one, so the right block must be right-aligned.
    ContentInfo content;
    content.loading = 1;   // BALANCED
    content.breakMode = 1; // BY_ROW
    // The columns need 380 + 60 + 2150 + 80 + 480 = 3150 of the 3430 a box is wide; widen one only
    // within that margin.
    content.fields[0] = {};
    content.fields[0].type = 1; // NUMBER
    content.fields[0].width = 380;
    content.fields[0].rightSpacing = 60;
    content.fields[0].fixedWidth = TRUE;
    content.fields[1].type = 2; // SONG
    content.fields[1].width = 2150;
    content.fields[1].rightSpacing = 80;
    content.fields[2].type = 4; // LENGTH
    content.fields[2].width = 480;
    content.fields[2].fixedWidth = TRUE;
    content.text.curving = kCurveStraight;
    content.margin.lineSpacing = 100;
    content.boundary.hole = kEdgeWrap;
    content.boundary.edge = kEdgeWrap;
    // The two boxes mirror each other about x = 6000: 450 against 11550, and 3880 against 8120.
    // Move one and the other has to follow.
    content.boxes[0] = Box({450, 3400, 3880, 8550}, kTopZOrder);
    content.boxes[1] = Box({8120, 3400, 11550, 8550}, kTopZOrder);
    content.boxes[1].align = 3; // RIGHT
    TitleStyleSet look = {};
    if (!layout.GetItemStyles(label->dateId, &look.border, &look.face, &look.font, &look.paragraph, &look.shadow))
        return fail(L"track-list style");
    // The copy pads with zeros up to 31 characters, so nothing of the date's longer face name is
    // left behind.
    wcsncpy(look.font.face, L"Arial", 31);
    look.font.pointSize = 9;
    look.face.colour = kWhite;
    look.shadow.enabled = TRUE;
    look.shadow.colour = kNight;
    look.paragraph.horizontalAlign = kHostAlignLeft;
    content.fonts[0].styles = look;
    content.fonts[1].styles = look;
    // One template with two boxes has to give two items, so any result other than the old count
    // plus two fails the build.
    const int before = layout.GetItemCount();
    if (layout.AddTrackListFromTemplate(&content) != before + 2)
        return fail(L"track list");
    layout.RenumberZOrder();
    label->trackListIds[0] = layout.FindItemOfStyleKind(kStyleTrackList);
    // The style lookup gives one block; the other is the track-list item with a different id.
    for (int i = 0; i < layout.GetItemCount(); ++i) {
        CLayoutItem* item = layout.GetItemAt(i);
        if (item && item->GetType() == kItemTrackList && item->GetId() != label->trackListIds[0])
            label->trackListIds[1] = item->GetId();
    }
    // Handed over again because the track-list items did not exist at the first call.
    layout.SetTrackData(&label->tracks);
    return TRUE;
}
