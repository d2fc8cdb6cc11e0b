// Every shipped design loads through the layout template reader and holds what a design of its
// label kind needs; the label engine builds and draws every one of them.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "support/TestProcess.h"
#include "engine/LabelLayout.h"
#include "imaging/Picture.h"
#include "LabelRender.h"
#include "project/LayoutTemplates.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"
#include "project/TrackInfo.h"

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <map>
#include <set>

using content::Folder;

namespace {

// The design kinds the label kind chooser reaches, with the document label kind drawn for them.
struct DesignKind {
    int paperKind;
    int labelKind;
    bool disc;
    int pageUnits; // width of the page in layout units
};
const DesignKind kDesignKinds[] = {
    {kPaperKindCover, 0, false, 12000},   {kPaperKindInside, 1, false, 12000},
    {kPaperKindDisk, 2, true, 12000},     {kPaperKindMiniDisk, 3, true, 8000},
    {kPaperKindInlay, 4, false, 15000},   {kPaperKindLightScribeDisk, 5, true, 12000},
};

std::vector<std::wstring> DesignNames(int kind)
{
    CLayoutTemplateManager layouts;
    std::vector<std::wstring> names;
    EXPECT_EQ(0, layouts.ReadDesignNames(Folder(L"designs").c_str(), kind, names));
    return names;
}

TrackList SampleTracks(int count)
{
    TrackList tracks(count);
    for (int i = 0; i < count; ++i) {
        TrackInfo& t = tracks[i];
        memset(&t, 0, sizeof(t));
        swprintf(t.title, kTrackTextChars, L"Track number %d", i + 1);
        wcscpy(t.artist, L"Some Artist");
        wcscpy(t.length, L"3:30");
    }
    return tracks;
}

// Mean colour step (0 to 255) between two square thumbnails seen in blocks of 4 x 4 pixels, which
// JPEG keeps and a fine pattern of the background does not change.
double MeanStep(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    const int side = labelrender::kThumbSize, block = 4;
    if (a.size() != b.size() || a.size() != static_cast<size_t>(side) * side)
        return 255;
    double sum = 0;
    int blocks = 0;
    for (int y = 0; y + block <= side; y += block) {
        for (int x = 0; x + block <= side; x += block) {
            for (int shift : {0, 8, 16}) {
                int ca = 0, cb = 0;
                for (int dy = 0; dy < block; ++dy)
                    for (int dx = 0; dx < block; ++dx) {
                        ca += (a[(y + dy) * side + x + dx] >> shift) & 0xFF;
                        cb += (b[(y + dy) * side + x + dx] >> shift) & 0xFF;
                    }
                sum += std::abs(ca - cb) / double(block * block);
            }
            ++blocks;
        }
    }
    return sum / (3.0 * blocks);
}

} // namespace

TEST(Designs, EachHasTitleArtistDateTracksAndDecorations)
{
    CLayoutTemplateManager layouts;
    for (const DesignKind& kind : kDesignKinds) {
        bool curved = false, straight = false;
        for (const std::wstring& name : DesignNames(kind.paperKind)) {
            SCOPED_TRACE(qytest::ToUtf8(name));
            LayoutTemplateInfo* layout = nullptr;
            ASSERT_GE(layouts.LoadLayout(name.c_str(), Folder(L"designs").c_str(), &layout), 0);
            ASSERT_NE(nullptr, layout);
            EXPECT_EQ(name, layout->name);
            std::set<int> types, sizes;
            std::set<DWORD> colours;
            int captions = 0;
            for (const CaptionInfo& caption : layout->captions) {
                if (caption.type == 0)
                    break;
                ++captions;
                types.insert(caption.type);
                sizes.insert(caption.font.pointSize);
                colours.insert(caption.text.color);
                curved = curved || caption.text.curving == 2;
                straight = straight || caption.text.curving == 1;
                if (caption.text.curving == 2) {
                    // A curved band: start before end, a radius inside the label.
                    EXPECT_LT(caption.box.left, caption.box.left + caption.box.width);
                    EXPECT_GT(caption.box.top, 1000);
                    EXPECT_LT(caption.box.top, kind.pageUnits / 2);
                } else {
                    EXPECT_GE(caption.box.left, 0);
                    EXPECT_LE(caption.box.left + caption.box.width, kind.pageUnits);
                }
            }
            EXPECT_EQ((std::set<int>{1, 2, 3}), types);
            EXPECT_GE(sizes.size(), 2u) << "the texts all have one size";
            EXPECT_GE(captions, 3);
            // The track list, with columns and at least one box on the page.
            const ContentInfo& tracks = layout->content;
            EXPECT_NE(0, tracks.fields[0].type);
            ASSERT_FALSE(tracks.boxes[0].IsEmpty());
            for (const BoundBoxInfo& box : tracks.boxes) {
                if (box.IsEmpty())
                    break;
                EXPECT_GE(box.left, 0);
                EXPECT_LE(box.left + box.width, kind.pageUnits);
            }
            // On a disc the rows are kept inside the rim and out of the hole; elsewhere no rim.
            EXPECT_EQ(2, tracks.boundary.hole);
            if (!kind.disc) {
                EXPECT_EQ(2, tracks.boundary.edge);
            }
            EXPECT_NE(0, layout->decorations[0].shape);
        }
        EXPECT_TRUE(curved) << content::kKindWords[kind.paperKind] << " offers no curved text";
        EXPECT_TRUE(straight) << content::kKindWords[kind.paperKind] << " offers no straight text";
    }
}

TEST(Designs, TheEngineBuildsAndDrawsEveryDesign)
{
    CLayoutTemplateManager layouts;
    CPaperTemplateManager papers;
    TrackList tracks = SampleTracks(9);
    for (const DesignKind& kind : kDesignKinds) {
        for (const std::wstring& name : DesignNames(kind.paperKind)) {
            SCOPED_TRACE(qytest::ToUtf8(name));
            CLabelLayout layout;
            layout.SetLabelKind(kind.labelKind);
            layout.SetLayoutTemplateManager(&layouts);
            layout.SetPaperTemplateManager(&papers);
            ASSERT_GE(layouts.LoadLayout(name.c_str(), Folder(L"designs").c_str(), nullptr), 0);
            ASSERT_EQ(0, layout.LoadFromTemplate());
            layout.SetTrackData(&tracks);
            // Three texts, the track-list blocks and the shapes.
            EXPECT_GE(layout.GetItemCount(), 5);
            EXPECT_GE(layout.FindItemOfStyleKind(kStyleTitle), 0);
            EXPECT_GE(layout.FindItemOfStyleKind(kStyleArtist), 0);
            EXPECT_GE(layout.FindItemOfStyleKind(kStyleDate), 0);
            EXPECT_GE(layout.FindItemOfStyleKind(kStyleTrackList), 0);
            EXPECT_TRUE(layout.SetFieldText(L"An Album", 1));
            // Drawn, the design marks a fair part of the label and leaves most of it free; the
            // LightScribe ring designs keep to their narrow rings.
            const bool ring = kind.labelKind == 5 && (name.find(L"Disc_Circular") == 0);
            double coverage = content::RenderCoverage(layout, 200);
            EXPECT_GT(coverage, ring ? 0.003 : 0.01);
            EXPECT_LT(coverage, 0.8);
        }
    }
}

TEST(Designs, ThumbnailsShowTheDesignOnItsBackgroundAsTheEngineDrawsIt)
{
    // Drawn with the program's strings, as the program reads its designs.
    const labelrender::ProgramStrings strings(qytest::ProgramFolder());
    ASSERT_TRUE(strings.Ok());
    std::map<std::wstring, labelrender::DesignLook> looks;
    std::wstring fault;
    ASSERT_TRUE(labelrender::ReadDesignLooks(content::SourceFile("designs/looks.tsv"), &looks, &fault))
        << qytest::ToUtf8(fault);
    CLayoutTemplateManager layouts;
    CPaperTemplateManager papers;
    TrackList tracks = labelrender::SampleTracks();
    std::map<std::wstring, std::vector<DWORD>> shown;
    for (const labelrender::ThumbnailKind& kind : labelrender::kThumbnailKinds) {
        const std::vector<std::wstring> names = DesignNames(kind.paperKind);
        for (size_t i = 0; i < names.size(); ++i) {
            const std::wstring& name = names[i];
            if (shown.count(name))
                continue;
            SCOPED_TRACE(qytest::ToUtf8(name));
            CPicture thumbnail;
            ASSERT_TRUE(thumbnail.Load((Folder(L"designs") + name + L".jpg").c_str()));
            ASSERT_EQ(labelrender::kThumbSize, thumbnail.Width());
            ASSERT_EQ(labelrender::kThumbSize, thumbnail.Height());
            const DWORD* jpeg = thumbnail.Bits();
            shown[name].assign(jpeg, jpeg + thumbnail.Width() * thumbnail.Height());

            ASSERT_TRUE(looks.count(name));
            CLabelLayout layout;
            ASSERT_EQ(S_OK, labelrender::BuildDesign(layout, layouts, papers, qytest::ProgramFolder(), kind, name,
                                                     static_cast<int>(i), tracks, &looks[name]));
            int w = 0, h = 0;
            const std::vector<DWORD> drawn = labelrender::DrawToPixels(layout, labelrender::kThumbSize, &w, &h);
            ASSERT_EQ(shown[name].size(), drawn.size());
            // The same picture, give or take what JPEG changes.
            EXPECT_LT(MeanStep(drawn, shown[name]), 2.5);
        }
    }
    // Every design looks different from the others.
    for (auto a = shown.begin(); a != shown.end(); ++a)
        for (auto b = std::next(a); b != shown.end(); ++b) {
            EXPECT_GT(MeanStep(a->second, b->second), 4.0) << qytest::ToUtf8(a->first) << " looks like "
                                                           << qytest::ToUtf8(b->first);
        }
}
