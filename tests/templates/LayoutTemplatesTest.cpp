/*
 * Builds design XML from small string helpers, scrambles it into .qyl files in a temporary folder
 * and checks what CLayoutTemplateManager makes of them. Tests go through LoadLayout and read the
 * resulting LayoutTemplateInfo, whose lists are fixed arrays in which type or shape 0 marks an
 * unused entry. One test reads the design and background name indexes instead, and the last one
 * passes a loaded design on to CLabelLayout and counts the items it creates. A load that succeeds
 * replaces the manager's current design, and a refused one must leave it and its folder as they
 * were.
 */
#include "base/Scrambler.h"
#include "base/SystemHelpers.h"
#include "base/XmlDocument.h"
#include "project/LayoutTemplates.h"

#include <gtest/gtest.h>

#include "TemplateFixtures.h"

namespace {

// Only left and the alignments vary, so a test tells boxes apart by their left value. The default
// alignments CENTER and TOP read back as 2 and 1.
std::string Box(const char* left, const char* align = "CENTER", const char* valign = "TOP")
{
    return std::string("<BOUNDBOX left=\"") + left + "\" top=\"200\" width=\"3000\" height=\"800\" z_order=\"3\" align=\"" +
        align + "\" valign=\"" + valign + "\"/>";
}

// The flags mix TRUE, false, yes and 1 to pin down how booleans are read: bold becomes true, while
// underline="yes" and strikeout="1" stay false.
const std::string kFont =
    "<FONT point_size=\"14\" bold=\"TRUE\" italic=\"false\" underline=\"yes\" strikeout=\"1\" shadow=\"false\" face=\"Fancy Face\"/>";

// The visible text goes into the attribute named default, and the colour is written as 0xRRGGBB.
// The font later receives that colour with red and blue swapped.
std::string Text(const char* text, const char* curving = "STRAIGHT", const char* colour = "0x0000FF", const char* angle = "0")
{
    return std::string("<TEXT angle=\"") + angle + "\" color=\"" + colour + "\" default=\"" + text + "\" curving=\"" + curving + "\"/>";
}

const std::string kMargin = "<MARGIN left=\"10\" top=\"20\" right=\"30\" bottom=\"40\" line_spacing=\"5\"/>";
const std::string kBoundary = "<BOUNDARY hole=\"WRAP\" edge=\"IGNORE\"/>";

// The parts are kept in the caller's order, which lets a test put TEXT before FONT or repeat a
// part.
std::string Caption(const char* type, const std::string& parts)
{
    return std::string("<CAPTION type=\"") + type + "\">" + parts + "</CAPTION>";
}

std::string Field(const char* type, const char* width = "1000")
{
    return std::string("<FIELD type=\"") + type + "\" width=\"" + width + "\" right_spacing=\"50\" fixed_width=\"TRUE\"/>";
}

// Holds three fields and two boxes, each box followed by its font. What is passed as extra lands
// last inside the CONTENT, so a case can push a count too far: two more fields make five, three
// more boxes make five.
std::string TwoBlockContent(const std::string& extra = "")
{
    return "<CONTENT loading=\"FRONT_LOADED\" break=\"BY_NATURE\" row_spacing=\"0\">" + Field("NUMBER", "400") + Field("SONG") +
        Field("LENGTH", "600") + Text("", "CURVED", "0x00FF00", "900") + kMargin + kBoundary + Box("1000") + kFont +
        Box("7000", "LEFT", "BOTTOM") + kFont + extra + "</CONTENT>";
}

// The children are free text, so that a case can also place an element that a shape does not
// accept, such as a FONT.
std::string Decoration(const char* shape, const char* colour, const std::string& children)
{
    return std::string("<DECORATION shape=\"") + shape + "\" color=\"" + colour + "\">" + children + "</DECORATION>";
}

// The name has to equal the file name the design is stored under, or LoadLayout refuses it; the
// "Other Name" case relies on this.
std::string Layout(const std::string& name, const std::string& children)
{
    return "<LAYOUT name=\"" + name + "\">" + children + "</LAYOUT>";
}

std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// A design with title, artist and date, the title again curved, a two-block track list and a shape.
std::string FullDesign(const std::string& name)
{
    // Captions fill the array in document order: title 0, artist 1, date 2, curved title 3. The
    // XML comment between them must not take an entry or count as an unknown element, and the
    // second box in DATE is there to overwrite the first.
    return Layout(name,
        Caption("TITLE", Box("100") + kFont + Text("Title") + kMargin + kBoundary) +
        Caption("ARTIST", Text("Artist", "STRAIGHT", "0xFF0000") + Box("200", "RIGHT", "CENTER") + kFont) +
        "<!-- the date below the artist -->" +
        Caption("DATE", Box("300", "LEFT", "BOTTOM") + Text("2026") + kFont + Box("350")) +
        Caption("TITLE", Box("400") + kFont + Text("Round and round", "CURVED", "0x123456", "2700")) +
        TwoBlockContent() +
        Decoration("ELLIPSE", "0x0000ff", Box("-150")));
}

struct DesignFolder {
    CTempFolder folder;
    // ScrambleBuffer works in place, hence the copy. The name is widened character by character,
    // which is enough for the plain ASCII names used here. A failed ASSERT_TRUE returns from Put
    // only, so the calling test runs on and fails later at its load.
    void Put(const std::string& name, const std::string& plain)
    {
        std::string bytes = plain;
        ScrambleBuffer(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
        ASSERT_TRUE(folder.Write(std::wstring(name.begin(), name.end()) + L".qyl", bytes));
    }
};

} // namespace

// Before any load the manager still hands out a record: a placeholder name, and type 0 in the
// first caption and field.
TEST(LayoutTemplates, ClearedTemplate)
{
    CLayoutTemplateManager designs;
    LayoutTemplateInfo* layout = nullptr;
    ASSERT_EQ(0, designs.GetLayout(&layout));
    ASSERT_NE(nullptr, layout);
    EXPECT_STREQ(L"Layout XXX", layout->name);
    EXPECT_EQ(0, layout->captions[0].type);
    EXPECT_EQ(0, layout->content.fields[0].type);
}

TEST(LayoutTemplates, FullDesignLoads)
{
    DesignFolder f;
    f.Put("Disc Classic", FullDesign("Disc Classic"));
    CLayoutTemplateManager designs;
    LayoutTemplateInfo* layout = nullptr;
    // S_FALSE is a success code with the value 1 and is what a design with children returns; a
    // design without any returns 0. Callers therefore have to test for a negative result, not for
    // a non-zero one.
    ASSERT_EQ(S_FALSE, designs.LoadLayout(L"Disc Classic", f.folder.Path().c_str(), &layout));
    ASSERT_NE(nullptr, layout);
    EXPECT_STREQ(L"Disc Classic", layout->name);
    EXPECT_STREQ(f.folder.Path().c_str(), designs.GetFolder());

    const CaptionInfo& title = layout->captions[0];
    EXPECT_EQ(1, title.type);
    EXPECT_EQ(100, title.box.left);
    EXPECT_EQ(3, title.box.zOrder);
    // Horizontal values run LEFT 1, CENTER 2, RIGHT 3, and vertical ones TOP 1, CENTER 2, BOTTOM
    // 3, as the artist, date and content checks below confirm.
    EXPECT_EQ(2, title.box.align);
    EXPECT_EQ(1, title.box.valign);
    EXPECT_EQ(14, title.font.pointSize);
    EXPECT_TRUE(title.font.styles.font.bold);
    EXPECT_FALSE(title.font.styles.font.italic);
    EXPECT_FALSE(title.font.styles.font.underline) << "only \"true\" is true";
    EXPECT_FALSE(title.font.styles.font.strikeout);
    // The size 14 goes into the record's own pointSize, while the float of the same name inside
    // the styles stays 0.
    EXPECT_EQ(0.0f, title.font.styles.font.pointSize);
    EXPECT_EQ(6, title.font.styles.paragraph.horizontalAlign);
    EXPECT_TRUE(title.font.styles.face.enabled);
    EXPECT_FALSE(title.font.styles.border.enabled);
    EXPECT_EQ(0xFF0000u, title.font.styles.face.colour) << "0x0000FF blue as COLORREF";
    EXPECT_EQ(0x0000FFu, title.text.color);
    EXPECT_STREQ(L"Title", title.text.text);
    EXPECT_EQ(1, title.text.curving);
    EXPECT_EQ(10, title.margin.left);
    EXPECT_EQ(5, title.margin.lineSpacing);
    EXPECT_EQ(1, title.boundary.hole);
    EXPECT_EQ(2, title.boundary.edge);
    // Without the language library the file's face stays; with it, its default face replaces it.
    std::wstring defaultFace = LoadStringFromResource(kDefaultFaceStringId);
    EXPECT_STREQ(defaultFace.empty() ? L"Fancy Face" : defaultFace.c_str(), title.font.styles.font.face);

    const CaptionInfo& artist = layout->captions[1];
    EXPECT_EQ(2, artist.type);
    EXPECT_EQ(3, artist.box.align);
    EXPECT_EQ(2, artist.box.valign);
    // This caption has its TEXT before its FONT, so a colour copied over as soon as TEXT was read
    // could be lost again when FONT is read. 0xFF0000 arrives as 0x0000FF.
    EXPECT_EQ(0x0000FFu, artist.font.styles.face.colour) << "colour applied after all parts";

    const CaptionInfo& date = layout->captions[2];
    EXPECT_EQ(3, date.type);
    // The first box said left 300, LEFT and BOTTOM, the second 350 with the defaults CENTER and
    // TOP. Reading 350, 2 and 1 shows that the whole box is replaced and not merged.
    EXPECT_EQ(350, date.box.left) << "a repeated part overwrites";
    EXPECT_EQ(2, date.box.align);
    EXPECT_EQ(1, date.box.valign);
    EXPECT_STREQ(L"2026", date.text.text);

    const CaptionInfo& curved = layout->captions[3];
    EXPECT_EQ(1, curved.type);
    EXPECT_EQ(2, curved.text.curving);
    EXPECT_EQ(2700, curved.text.angle);
    EXPECT_EQ(SwapRedBlue(0x123456), curved.font.styles.face.colour);
    // Four captions were given, so entry 4 is the first unused one.
    EXPECT_EQ(0, layout->captions[4].type);

    const ContentInfo& content = layout->content;
    EXPECT_EQ(2, content.loading);
    EXPECT_EQ(2, content.breakMode);
    // NUMBER, SONG and LENGTH map to 1, 2 and 4, so the values are not simply consecutive
    // positions. Entry 3 stays 0 and ends the list.
    EXPECT_EQ(1, content.fields[0].type);
    EXPECT_EQ(400, content.fields[0].width);
    EXPECT_EQ(2, content.fields[1].type);
    EXPECT_EQ(4, content.fields[2].type);
    EXPECT_EQ(50, content.fields[2].rightSpacing);
    EXPECT_TRUE(content.fields[2].fixedWidth);
    EXPECT_EQ(0, content.fields[3].type);
    EXPECT_EQ(1000, content.boxes[0].left);
    EXPECT_EQ(7000, content.boxes[1].left);
    EXPECT_EQ(1, content.boxes[1].align);
    EXPECT_EQ(3, content.boxes[1].valign);
    EXPECT_TRUE(content.boxes[2].IsEmpty());
    EXPECT_EQ(900, content.text.angle);
    EXPECT_EQ(2, content.text.curving);
    // The design has two FONT elements only, yet all four font records must carry the text colour.
    // Green reads the same with red and blue swapped, so this loop checks the spread and not the
    // swap.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0x00FF00u, content.fonts[i].styles.face.colour) << "every font takes the colour, " << i;
    EXPECT_EQ(14, content.fonts[1].pointSize);

    const DecorationInfo& shape = layout->decorations[0];
    EXPECT_EQ(1, shape.shape);
    // Unlike font colours, a shape's colour is not swapped. The lower-case hex digits and the
    // negative left of the box are accepted too.
    EXPECT_EQ(0x0000FFu, shape.color) << "kept as the record's 0xRRGGBB";
    EXPECT_EQ(-150, shape.box.left);
    EXPECT_EQ(0, layout->decorations[1].shape);
}

// Unknown words do not make a load fail. They end up as a value such as 0, whereas a missing
// attribute is refused in the next test.
TEST(LayoutTemplates, WordsAndAlignments)
{
    DesignFolder f;
    f.Put("Words", Layout("Words",
        Caption("Title", Box("1", "", "") + Text("x", "curved")) +
        Caption("ARTIST", Box("2", "Center", "BOTTOM") + Text("y", "SPIRAL", "##FF0000"))));
    f.Put("Empty", Layout("Empty", ""));
    CLayoutTemplateManager designs;
    LayoutTemplateInfo* layout = nullptr;
    ASSERT_EQ(S_FALSE, designs.LoadLayout(L"Words", f.folder.Path().c_str(), &layout));
    // "Title" is not "TITLE", so the type is 0, but the caption still takes its entry: the ARTIST
    // caption comes out at index 1. Code that stops at the first type 0 would miss it.
    EXPECT_EQ(0, layout->captions[0].type) << "words are exact";
    EXPECT_EQ(0, layout->captions[0].box.align) << "an empty alignment leaves 0";
    EXPECT_EQ(0, layout->captions[0].box.valign);
    EXPECT_EQ(0, layout->captions[0].text.curving);
    EXPECT_EQ(0, layout->captions[1].box.align) << "Center in mixed case";
    EXPECT_EQ(3, layout->captions[1].box.valign);
    // A curving word such as SPIRAL yields 3, while the lower-case "curved" above yields 0.
    EXPECT_EQ(3, layout->captions[1].text.curving);
    EXPECT_EQ(0xFF0000u, layout->captions[1].text.color) << "the first two characters are not looked at";
    // The empty design also replaces the captions left from "Words", which the last check
    // confirms.
    ASSERT_EQ(0, designs.LoadLayout(L"Empty", f.folder.Path().c_str(), &layout)) << "no children: 0";
    EXPECT_STREQ(L"Empty", layout->name);
    EXPECT_EQ(0, layout->captions[0].type);
}

TEST(LayoutTemplates, RefusedDesignsKeepTheCurrentOne)
{
    DesignFolder f;
    f.Put("Good", FullDesign("Good"));
    const std::string caption = Caption("TITLE", Box("1") + kFont + Text("t"));
    const std::string shape = Decoration("RECTANGLE", "0x000000", Box("1"));
    // Each plain text breaks one rule, and the name is both the file's and, apart from "Other
    // Name" and the design without a LAYOUT root, the layout's. The insert offset is the length of
    // the opening tag, which makes IMAGE the first child. E_FAIL in the last column stands for any
    // failure code, as those rows do not pin the exact one.
    struct Case { const char* name; std::string plain; HRESULT expected; } cases[] = {
        {"With Image", FullDesign("With Image").insert(std::string("<LAYOUT name=\"With Image\">").size(),
             "<IMAGE background=\"C:\\x.jpg\">" + Box("1") + "</IMAGE>"), QY_E_LAYOUT_FORM},
        {"Unknown Element", Layout("Unknown Element", caption + "<STICKER/>"), QY_E_LAYOUT_FORM},
        {"Other Name", FullDesign("Another Name"), QY_E_LAYOUT_FORM},
        {"Ten Captions", Layout("Ten Captions", Repeat(caption, 10)), QY_E_LAYOUT_FORM},
        {"Seven Shapes", Layout("Seven Shapes", Repeat(shape, 7)), QY_E_LAYOUT_FORM},
        {"Caption Child", Layout("Caption Child", Caption("TITLE", Box("1") + "<FIELD/>")), QY_E_LAYOUT_CHILD},
        {"Content Child", Layout("Content Child", TwoBlockContent("<CAPTION type=\"TITLE\"/>")), QY_E_LAYOUT_CHILD},
        {"Five Fields", Layout("Five Fields", TwoBlockContent(Repeat(Field("SONG"), 2))), QY_E_LAYOUT_CONTENT},
        {"Five Boxes", Layout("Five Boxes", TwoBlockContent(Repeat(Box("5"), 3))), QY_E_LAYOUT_CONTENT},
        {"Shape Child", Layout("Shape Child", Decoration("ELLIPSE", "0x0", kFont + Box("1"))), QY_E_LAYOUT_DECORATION},
        {"No Root", "<PAPER name=\"No Root\"/>", QY_E_LAYOUT_NO_ROOT},
        {"No Type", Layout("No Type", "<CAPTION>" + Box("1") + "</CAPTION>"), E_FAIL},
        {"Box Without Width", Layout("Box Without Width",
             Caption("TITLE", "<BOUNDBOX left=\"1\" top=\"2\" height=\"3\" z_order=\"0\" align=\"\" valign=\"\"/>")), E_FAIL},
        {"No Row Spacing", Layout("No Row Spacing", "<CONTENT loading=\"BALANCED\" break=\"BY_ROW\"/>"), E_FAIL},
        {"Font Without Face", Layout("Font Without Face", Caption("TITLE",
             "<FONT point_size=\"1\" bold=\"true\" italic=\"true\" underline=\"true\" strikeout=\"true\" shadow=\"true\"/>")), E_FAIL},
    };
    for (const Case& c : cases)
        f.Put(c.name, c.plain);
    // Nine captions and six shapes are fine.
    f.Put("Nine Captions", Layout("Nine Captions", Repeat(caption, 9) + Repeat(shape, 6)));

    CLayoutTemplateManager designs;
    // A good design has to be current before the refusals start, otherwise there would be nothing
    // to preserve. The null out pointer shows that the caller need not ask for the record.
    ASSERT_EQ(S_FALSE, designs.LoadLayout(L"Good", f.folder.Path().c_str(), nullptr));
    // Fetches the record afresh through GetLayout instead of keeping a pointer. Caption 4 must be
    // unused, which would expose leftovers from a refused design with more captions, such as the
    // one with ten.
    auto expectGood = [&](const char* what) {
        SCOPED_TRACE(what);
        LayoutTemplateInfo* layout = nullptr;
        designs.GetLayout(&layout);
        EXPECT_STREQ(L"Good", layout->name);
        EXPECT_EQ(1, layout->captions[0].type);
        EXPECT_EQ(4, layout->content.fields[2].type);
        EXPECT_EQ(0, layout->captions[4].type);
        EXPECT_STREQ(f.folder.Path().c_str(), designs.GetFolder());
    };
    for (const Case& c : cases) {
        std::wstring name(c.name, c.name + strlen(c.name));
        // The pointer starts out as a non-null dummy, so the check below proves that a refused
        // load writes null to it.
        LayoutTemplateInfo* layout = reinterpret_cast<LayoutTemplateInfo*>(1);
        HRESULT hr = designs.LoadLayout(name.c_str(), f.folder.Path().c_str(), &layout);
        // HRESULT failures are negative, so "less than 0" accepts any of them.
        if (c.expected == E_FAIL)
            EXPECT_LT(hr, 0) << c.name;
        else
            EXPECT_EQ(c.expected, hr) << c.name;
        EXPECT_EQ(nullptr, layout);
        expectGood(c.name);
    }
    // A well-formed name without a file is reported as a file error. Null arguments, an unusable
    // folder and a name with path parts are argument errors, and none of the five may touch the
    // current design.
    EXPECT_EQ(QY_E_XML_FILE, designs.LoadLayout(L"Missing", f.folder.Path().c_str(), nullptr));
    EXPECT_EQ(QY_E_LAYOUT_ARGUMENT, designs.LoadLayout(nullptr, f.folder.Path().c_str(), nullptr));
    EXPECT_EQ(QY_E_LAYOUT_ARGUMENT, designs.LoadLayout(L"Good", nullptr, nullptr));
    EXPECT_EQ(QY_E_LAYOUT_ARGUMENT, designs.LoadLayout(L"Good", f.folder.File(L"none").c_str(), nullptr));
    EXPECT_EQ(QY_E_LAYOUT_ARGUMENT, designs.LoadLayout(L"..\\Good", f.folder.Path().c_str(), nullptr));
    expectGood("arguments");

    LayoutTemplateInfo* layout = nullptr;
    ASSERT_EQ(S_FALSE, designs.LoadLayout(L"Nine Captions", f.folder.Path().c_str(), &layout));
    // Index 8 is the ninth caption and index 5 the sixth shape, the last ones that still fit; a
    // RECTANGLE reads as 2.
    EXPECT_EQ(1, layout->captions[8].type);
    EXPECT_EQ(2, layout->decorations[5].shape);
    EXPECT_EQ(0, layout->content.fields[0].type) << "the previous design left nothing behind";
}

TEST(LayoutTemplates, DesignAndBackgroundIndexes)
{
    CTempFolder folder;
    // An index holds one name per line, each ended by a semicolon, and is named after the paper
    // kind: .qyx for designs, .qyb for backgrounds.
    ASSERT_TRUE(folder.Write(L"COVER.qyx", "Cover Classic;\r\nCover Modern;\r\n"));
    // The second entry leads out of the folder. It is left out of the result without failing the
    // read, so the count further down is 1 and not 2.
    ASSERT_TRUE(folder.Write(L"COVER.qyb", "Cover_Blue07.jpg;\r\n..\\..\\secret.jpg;\r\n"));
    CLayoutTemplateManager designs;
    std::vector<std::wstring> names;
    ASSERT_EQ(0, designs.ReadDesignNames(folder.Path().c_str(), kPaperKindCover, names));
    EXPECT_EQ((std::vector<std::wstring>{L"Cover Classic", L"Cover Modern"}), names);
    // The vector still holds the two design names, so this also checks that a read replaces the
    // contents and does not append.
    ASSERT_EQ(0, designs.ReadBackgroundNames(folder.Path().c_str(), kPaperKindCover, names));
    EXPECT_EQ(std::vector<std::wstring>{L"Cover_Blue07.jpg"}, names);
    unsigned count = 0;
    ASSERT_EQ(0, designs.BeginReadBackgrounds(folder.Path().c_str(), kPaperKindCover, &count));
    EXPECT_EQ(1u, count);
    // The same design index was read without trouble above. It is refused here because the
    // backgrounds read is still open, until EndRead closes it.
    EXPECT_EQ(QY_E_LAYOUT_INDEX, designs.BeginReadDesigns(folder.Path().c_str(), kPaperKindCover, &count));
    EXPECT_EQ(0, designs.EndRead());
    // There is no index for this kind; the failed read must also empty the vector of the earlier
    // names.
    EXPECT_EQ(QY_E_LAYOUT_INDEX, designs.ReadDesignNames(folder.Path().c_str(), kPaperKindInside, names));
    EXPECT_TRUE(names.empty());
}

#include "engine/LabelLayout.h"
#include "engine/TextItem.h"

TEST(LayoutTemplates, DesignBuildsALayoutThatShowsTheDocumentsTexts)
{
    DesignFolder f;
    f.Put("Disc Classic", FullDesign("Disc Classic"));
    CLayoutTemplateManager designs;
    ASSERT_GE(designs.LoadLayout(L"Disc Classic", f.folder.Path().c_str(), nullptr), 0);
    // layout is handed the address of designs, which is declared earlier and so destroyed later.
    // The label kind and the manager are set before LoadFromTemplate.
    CLabelLayout layout;
    layout.SetLabelKind(kDiscLabel);
    layout.SetLayoutTemplateManager(&designs);
    ASSERT_EQ(0, layout.LoadFromTemplate());

    ASSERT_TRUE(layout.SetFieldText(L"Night Drive", 1));
    ASSERT_TRUE(layout.SetFieldText(L"The Quill Band", 2));
    ASSERT_TRUE(layout.SetFieldText(L"31/12/2026", 3));
    int texts = 0, curved = 0, trackLists = 0, shapes = 0;
    // Indexed directly by field kind 1 to 3, the same numbers as the caption types for title,
    // artist and date; entry 0 is unused. If two items share a kind, the later one is kept.
    std::wstring shown[4];
    for (int i = 0; i < layout.GetItemCount(); ++i) {
        BOOL isCurved = FALSE;
        const int type = layout.GetItemTypeAt(i, &isCurved);
        if (type == kItemText) {
            ++texts;
            // The cast is valid only because the item type was just checked to be kItemText.
            auto* text = static_cast<CTextItem*>(layout.GetItemAt(i));
            if (text->GetFieldKind() >= 1 && text->GetFieldKind() <= 3)
                shown[text->GetFieldKind()] = text->GetText();
            if (text->GetPathMode() == 2)
                ++curved;
        } else if (type == kItemTrackList) {
            ++trackLists;
        } else if (type == kItemShape) {
            ++shapes;
        }
    }
    // Two titles, one artist and one date make four, of which one title is curved.
    EXPECT_EQ(4, texts);
    EXPECT_EQ(1, curved);
    EXPECT_EQ(2, trackLists) << "one item per block of the CONTENT";
    EXPECT_EQ(1, shapes);
    EXPECT_EQ(L"Night Drive", shown[1]);
    EXPECT_EQ(L"The Quill Band", shown[2]);
    EXPECT_EQ(L"31/12/2026", shown[3]);
    EXPECT_EQ(2, layout.GetTrackListBlockCount());
}
