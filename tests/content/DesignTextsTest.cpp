// Every shipped design shows the document's title, artist, date and tracks on every label kind it
// is offered for, chosen as the layout view chooses it (content manager, the kind's first paper,
// the LightScribe ring of the design's place), on the background it is made for and on none; and
// its track list holds an album of 20 tracks.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "LabelRender.h"
#include "engine/LabelLayout.h"
#include "project/ContentManager.h"
#include "project/LayoutTemplates.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"
#include "support/TestProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>

namespace {

constexpr int kRenderSize = 600; // 5 pixels to the millimetre of a 120 mm label
const wchar_t* const kLabelKindNames[7] = {L"front cover", L"rear cover", L"disc label", L"mini disc label",
                                           L"inlay", L"LightScribe disc", L"LabelFlash disc"};

// How a change to the document shows on the label: the pixels it changes and how far they move.
struct Change {
    int pixels = 0;
    double strongStep = 0; // the colour step (0 to 255) a quarter of the changed pixels reach: the
                           // core of the letters, apart from their smoothed edges
};

Change Compare(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    Change change;
    std::vector<double> steps;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const int step = std::abs(int(a[i] & 0xFF) - int(b[i] & 0xFF)) +
                         std::abs(int((a[i] >> 8) & 0xFF) - int((b[i] >> 8) & 0xFF)) +
                         std::abs(int((a[i] >> 16) & 0xFF) - int((b[i] >> 16) & 0xFF));
        steps.push_back(step / 3.0);
    }
    change.pixels = static_cast<int>(steps.size());
    if (!steps.empty()) {
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 3 / 4, steps.end());
        change.strongStep = steps[steps.size() * 3 / 4];
    }
    return change;
}

class DesignTexts : public content::ContentManagerTest {
protected:
    void SetUp() override
    {
        content::ContentManagerTest::SetUp();
        ASSERT_TRUE(strings.Ok());
        std::wstring fault;
        ASSERT_TRUE(labelrender::ReadDesignLooks(content::SourceFile("designs/looks.tsv"), &looks, &fault))
            << qytest::ToUtf8(fault);
    }

    std::vector<DWORD> Render() { return content::RenderPixels(layout, kRenderSize); }

    // The label with the sample album; a change of one field or track and back.
    void ShowAlbum()
    {
        layout.SetFieldText(L"Northern Lights", 1);
        layout.SetFieldText(L"The Quiet Hours", 2);
        layout.SetFieldText(L"2026", 3);
        layout.SetTrackData(&tracks);
    }
    Change WithoutField(int field, const std::vector<DWORD>& shown)
    {
        layout.SetFieldText(L"", field);
        const Change change = Compare(shown, Render());
        ShowAlbum();
        return change;
    }
    Change WithOtherTrackTitle(size_t track, const std::vector<DWORD>& shown)
    {
        TrackInfo kept = tracks[track];
        wcscpy(tracks[track].title, L"Wxyzq Wxyzq");
        layout.SetTrackData(&tracks);
        const Change change = Compare(shown, Render());
        tracks[track] = kept;
        layout.SetTrackData(&tracks);
        return change;
    }

    const labelrender::ProgramStrings strings{qytest::ProgramFolder()};
    std::map<std::wstring, labelrender::DesignLook> looks;
    TrackList tracks = labelrender::SampleTracks(20);
};

} // namespace

TEST_F(DesignTexts, EveryDesignShowsTheAlbumOnEveryKindItIsOfferedFor)
{
    int checked = 0;
    for (int kind = 0; kind < 7; ++kind) {
        ASSERT_EQ(0, ChooseKind(kind));
        ASSERT_GE(manager.SelectPaper(-1), 0);
        const std::vector<std::wstring> names = manager.GetDesigns();
        ASSERT_GE(names.size(), 5u) << qytest::ToUtf8(kLabelKindNames[kind]);
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(qytest::ToUtf8(names[i]) + " as " + qytest::ToUtf8(kLabelKindNames[kind]));
            manager.SetDesignApplied(FALSE);
            ASSERT_GE(manager.SelectDesign(static_cast<int>(i)), 0);
            if (kind == 5)
                layout.SetDiscRadiiPreset(labelrender::LightScribeRadiiPreset(static_cast<int>(i)));
            ShowAlbum();
            auto look = looks.find(names[i]);
            ASSERT_NE(looks.end(), look) << "no background named for the design";
            const std::wstring picture = content::Folder(L"backgrounds") + look->second.background;
            // The design's own background is one the kind offers.
            bool offered = false;
            for (const std::wstring& name : manager.GetBackgrounds())
                offered = offered || name == look->second.background;
            EXPECT_TRUE(offered) << qytest::ToUtf8(look->second.background);
            for (bool onPicture : {false, true}) {
                SCOPED_TRACE(onPicture ? "on its background" : "without a background");
                if (onPicture) {
                    layout.SetFillMode(look->second.fillMode);
                    ASSERT_EQ(0, manager.ApplyBackground(picture.c_str()));
                } else {
                    manager.ApplyBackground(nullptr);
                }
                const std::vector<DWORD> shown = Render();
                const char* const fields[4] = {"", "title", "artist", "date"};
                for (int field = 1; field <= 3; ++field) {
                    // Enough of it to read, standing out from what lies beneath.
                    const Change change = WithoutField(field, shown);
                    EXPECT_GT(change.pixels, 60) << fields[field] << " does not show";
                    EXPECT_GT(change.strongStep, 40.0) << fields[field] << " does not stand out";
                }
                const Change first = WithOtherTrackTitle(0, shown);
                EXPECT_GT(first.pixels, 20) << "the first track does not show";
                EXPECT_GT(first.strongStep, 40.0) << "the first track does not stand out";
                // The LightScribe title ring holds only the first tracks of an album.
                const bool titleRing = (kind == 5 || kind == 6) && i == 0;
                if (!titleRing) {
                    EXPECT_GT(WithOtherTrackTitle(19, shown).pixels, 20) << "the 20th track does not show";
                }
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 2 * 37);
}
