// A walk over every label kind the user can choose, through the program's content manager with
// its real paper and layout template managers, paper sheet and label layout.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "imaging/Picture.h"
#include "project/ContentManager.h"
#include "project/LayoutTemplates.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"
#include "project/TrackInfo.h"
#include "support/TestProcess.h"

#include <cwchar>

using content::FileExists;

namespace {

std::wstring Theme(const std::wstring& path)
{
    size_t underscore = path.find_last_of(L'_');
    return underscore == std::wstring::npos ? std::wstring() : path.substr(underscore + 1);
}

class ContentWalk : public content::ContentManagerTest {};

const wchar_t* const kLabelKindNames[7] = {L"front cover", L"rear cover", L"disc label", L"mini disc label",
                                           L"inlay", L"LightScribe disc", L"LabelFlash disc"};

} // namespace

TEST_F(ContentWalk, EveryKindOffersPapersDesignsAndBackgrounds)
{
    TrackList tracks(6);
    for (size_t i = 0; i < tracks.size(); ++i) {
        memset(&tracks[i], 0, sizeof(TrackInfo));
        swprintf(tracks[i].title, kTrackTextChars, L"Song %d", static_cast<int>(i + 1));
        wcscpy(tracks[i].length, L"4:01");
    }
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(qytest::ToUtf8(kLabelKindNames[kind]));
        ASSERT_EQ(0, ChooseKind(kind));
        const bool disc = kind >= 2 && kind != 4;
        ASSERT_FALSE(manager.GetPapers().empty());
        ASSERT_FALSE(manager.GetDesigns().empty());
        ASSERT_FALSE(manager.GetBackgrounds().empty());

        // Every paper loads and builds slots, one of them for this kind.
        for (size_t i = 0; i < manager.GetPapers().size(); ++i) {
            SCOPED_TRACE(qytest::ToUtf8(manager.GetPapers()[i]));
            EXPECT_GE(manager.SelectPaper(static_cast<int>(i)), 0);
            EXPECT_FALSE(sheet.GetSlots().empty());
            EXPECT_GE(sheet.GetCurrentSlot(), 0);
            if (disc) {
                RECT outer = {}, hole = {};
                layout.GetOuterDiscRect(&outer, 2);
                layout.GetHoleRect(&hole, 2);
                EXPECT_GT(outer.right - outer.left, hole.right - hole.left);
                EXPECT_GT(hole.right - hole.left, 0);
            }
        }
        // The document's paper no longer offered: the first one is taken.
        wcscpy(paper, L"A paper that is not shipped");
        EXPECT_GE(manager.SelectPaper(-1), 0);
        paper[0] = L'\0';

        // Every design loads, builds its items and draws.
        for (size_t i = 0; i < manager.GetDesigns().size(); ++i) {
            SCOPED_TRACE(qytest::ToUtf8(manager.GetDesigns()[i]));
            manager.SetDesignApplied(FALSE);
            ASSERT_GE(manager.SelectDesign(static_cast<int>(i)), 0);
            EXPECT_TRUE(manager.IsDesignApplied());
            EXPECT_EQ(manager.GetDesigns()[i], design);
            layout.SetTrackData(&tracks);
            EXPECT_GE(layout.GetItemCount(), 5);
            EXPECT_GT(content::RenderCoverage(layout, 160), 0.01);
        }

        // The background list: the online entry on disc kinds, the empty entry, the pictures.
        std::vector<std::wstring> paths;
        int fixed = 0;
        ASSERT_EQ(0, manager.GetBackgroundList(paths, &fixed));
        size_t first = 0;
        if (disc) {
            ASSERT_GE(paths.size(), 2u);
            EXPECT_NE(std::wstring::npos, paths[0].find(L"\\Scenara_Download.jpg"));
            EXPECT_TRUE(FileExists(paths[0]));
            first = 1;
        }
        ASSERT_LT(first, paths.size());
        EXPECT_TRUE(paths[first].empty());
        EXPECT_EQ(static_cast<int>(first + 1 + manager.GetBackgrounds().size()), fixed);
        EXPECT_GE(fixed - first - 1, disc && kind != 5 && kind != 6 ? 5u : 3u);
        // The shipped thumbnail strip of the kind fits this list, so the gallery uses it.
        wchar_t strip[64];
        swprintf(strip, 64, L"Cache%d.jpg", kind);
        CPicture cache;
        ASSERT_TRUE(cache.Load((content::Folder(L"backgrounds") + strip).c_str()));
        if (paths.size() == static_cast<size_t>(fixed)) {
            EXPECT_EQ(110 * fixed, cache.Width());
            EXPECT_EQ(110, cache.Height());
        }
        auto cellMiddle = [&](int i) { return cache.Bits()[55 * cache.Width() + 110 * i + 55]; };
        for (int i = 0; i <= static_cast<int>(first) && 110 * i < cache.Width(); ++i)
            EXPECT_FALSE(content::IsMarked(cellMiddle(i))) << "strip cell " << i << " is the view's own tile";
        for (int i = static_cast<int>(first) + 1; i < fixed; ++i) {
            SCOPED_TRACE(qytest::ToUtf8(paths[i]));
            CPicture picture;
            ASSERT_TRUE(picture.Load(paths[i].c_str(), 300, 300));
            // Printed pixel for pixel: at least the page of the kind, which is 600 dpi.
            EXPECT_GE(picture.SourceWidth(), layout.GetPageWidth());
            EXPECT_GE(picture.SourceHeight(), layout.GetPageHeight());
            // The strip's cell shows this picture.
            if (110 * i < cache.Width()) {
                const DWORD want = picture.Bits()[(picture.Height() / 2) * picture.Width() + picture.Width() / 2];
                const DWORD got = cellMiddle(i);
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(int((want >> shift) & 0xFF), int((got >> shift) & 0xFF), 24) << "strip cell " << i;
            }
            EXPECT_EQ(0, manager.ApplyBackground(paths[i].c_str()));
        }
    }
}

TEST_F(ContentWalk, BackgroundChoiceCarriesAcrossKinds)
{
    // A shipped background of one kind becomes the same theme of the next kind chosen.
    ASSERT_EQ(0, ChooseKind(0));
    std::vector<std::wstring> covers;
    int fixed = 0;
    ASSERT_EQ(0, manager.GetBackgroundList(covers, &fixed));
    for (int to = 1; to < 7; ++to) {
        for (int i = 1; i < fixed; ++i) {
            ASSERT_EQ(0, ChooseKind(0));
            wcsncpy(background, covers[i].c_str(), 259);
            ASSERT_EQ(0, ChooseKind(to));
            int applied = 0;
            ASSERT_EQ(0, manager.RefreshBackground(&applied));
            std::wstring own;
            for (const std::wstring& name : manager.GetBackgrounds())
                if (own.empty() && Theme(name) == Theme(covers[i]))
                    own = name;
            SCOPED_TRACE(qytest::ToUtf8(covers[i]) + " to " + qytest::ToUtf8(kLabelKindNames[to]));
            if (own.empty()) {
                EXPECT_EQ(covers[i], background);
            } else {
                std::wstring now = background;
                ASSERT_GT(now.size(), own.size());
                EXPECT_EQ(L"\\" + own, now.substr(now.size() - own.size() - 1));
                EXPECT_TRUE(FileExists(now));
            }
        }
    }
}
