/*
 * Drives the content manager with real paper, design, sheet and layout objects on a small content
 * folder built for each fixture test. Index files name what is offered for a label kind; selecting
 * an entry then loads its file and passes it on to the sheet or the layout. A test must call Init
 * before the lists and selections work, and switching the kind replaces all three lists. The
 * document's choices live in character buffers that the tests and the manager both use. The
 * remaining tests cover the kind mapping and the collecting of JPEG files, with its limits on
 * depth, number and location.
 */
#include "project/ContentManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "project/LayoutTemplates.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"
#include "TemplateFixtures.h"

namespace {

// Builds a round label with a centred hole. Lengths are hundredths of a millimetre, as A4 at 21000
// by 29700 shows. The hole is placed relative to the label's own corner: a width of 11700 and a
// hole of 4100 give an offset of (11700 - 4100) / 2 = 3800.
LabelInfo Disc(int top, int width, int holeWidth)
{
    LabelInfo label;
    label.kind = kPaperKindDisk;
    label.outline = {4650, top, width, width, kMatrixEllipse, nullptr};
    label.SetHole((width - holeWidth) / 2, (width - holeWidth) / 2, holeWidth, holeWidth, kMatrixEllipse);
    return label;
}

// Writes one A4 paper file into the folder. The labels are taken by value because the paper holds
// pointers into that vector, which must live until SavePaper has returned. A manager of its own
// does the writing, so the fixture's manager starts with no paper from here.
void SavePaper(const std::wstring& folder, const wchar_t* name, std::vector<LabelInfo> labels)
{
    PaperInfo paper;
    ResetPaperInfo(paper);
    wcscpy(paper.name, name);
    paper.type = kPaperA4;
    paper.width = 21000;
    paper.height = 29700;
    for (size_t i = 0; i < labels.size(); ++i)
        paper.labels[i] = &labels[i];
    CPaperTemplateManager writer;
    ASSERT_EQ(0, writer.SetPaper(paper));
    ASSERT_EQ(0, writer.SavePaper(folder.c_str()));
}

// A content folder with DISK and COVER content, and INLAY designs without an INLAY paper index.
class ContentFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The data folder is shared by the whole process, so the old one is kept for TearDown. It
        // is switched before the managers are used.
        previousData = GetDataFolder();
        ASSERT_TRUE(SetDataFolder(data.Path().c_str()));
        for (const wchar_t* name : {L"papers", L"designs", L"backgrounds"})
            ASSERT_TRUE(data.MakeFolder(name));
        const std::wstring paperFolder = data.File(L"papers");
        SavePaper(paperFolder, L"AAA-Plain Disc (A4)", {Disc(2140, 11700, 4100)});
        SavePaper(paperFolder, L"Two Discs A4", {Disc(2140, 11800, 3000), Disc(15983, 11800, 3000)});
        LabelInfo cover;
        cover.kind = kPaperKindCoverOrInside;
        cover.outline = {2750, 2200, 12100, 12100, kMatrixRectangle, nullptr};
        SavePaper(paperFolder, L"Cover Sheet", {cover});
        // "Plain Letter" is listed but gets no file. It is offered like the others and fails only
        // when it is loaded.
        ASSERT_TRUE(data.Write(L"papers\\DISK.qyi", "AAA-Plain Disc (A4);\r\nTwo Discs A4;\r\nPlain Letter;\r\n"));
        ASSERT_TRUE(data.Write(L"papers\\COVER_OR_INSIDE.qyi", "Cover Sheet;\r\n"));
        ASSERT_TRUE(data.Write(L"designs\\DISK.qyx", "Disc Classic;\r\nDisc Modern;\r\n"));
        ASSERT_TRUE(data.Write(L"designs\\COVER.qyx", "Cover Classic;\r\n"));
        // INLAY gets design and background lists but no paper list, which lets a test see whether
        // a half-equipped kind offers anything.
        ASSERT_TRUE(data.Write(L"designs\\INLAY.qyx", "Inlay Classic;\r\n"));
        for (const char* name : {"Disc Classic", "Disc Modern", "Cover Classic"}) {
            // The names are plain ASCII, so widening them character by character is enough. Each
            // design holds a single ellipse, which is why later tests count one item after
            // applying it.
            std::string file(name);
            ASSERT_TRUE(data.WriteScrambled(L"designs\\" + std::wstring(file.begin(), file.end()) + L".qyl",
                "<LAYOUT name=\"" + file + "\"><DECORATION shape=\"ELLIPSE\" color=\"0x00ff00\">"
                "<BOUNDBOX left=\"1\" top=\"2\" width=\"3\" height=\"4\" z_order=\"0\" align=\"\" valign=\"\"/>"
                "</DECORATION></LAYOUT>"));
        }
        ASSERT_TRUE(data.Write(L"backgrounds\\DISK.qyb", "Disc_Red.jpg;\r\nDisc_Blue07.jpg;\r\n"));
        ASSERT_TRUE(data.Write(L"backgrounds\\COVER.qyb", "Cover_Blue07.jpg;\r\n"));
        ASSERT_TRUE(data.Write(L"backgrounds\\INLAY.qyb", "Inlay_Blue07.jpg;\r\n"));
        // This file exists, so it can be found as a match, but it cannot be decoded as a picture.
        // The other listed backgrounds are names only.
        ASSERT_TRUE(data.Write(L"backgrounds\\Disc_Blue07.jpg", "not really a picture"));

        layout.SetPaperTemplateManager(&papers);
        layout.SetLayoutTemplateManager(&designs);
        layout.SetLabelKind(kDiscLabel);
        sheet.SetPaperManager(&papers);
        sheet.SetTargetKind(kDiscLabel);
        // The choices point at the fixture's buffers. Tests set a stored choice by writing to a
        // buffer and read the manager's answer from the same place.
        choices.paperName = paperName;
        choices.designName = designName;
        choices.backgroundName = backgroundName;
        content.SetDocumentChoices(choices);
    }
    void TearDown() override { SetDataFolder(previousData.c_str()); }

    std::wstring Background(const wchar_t* name) const { return data.File(L"backgrounds") + L"\\" + name; }

    CTempFolder data;
    std::wstring previousData;
    CPaperTemplateManager papers;
    CLayoutTemplateManager designs;
    CPaperSheet sheet;
    CLabelLayout layout;
    // Declared after the objects that Init links it to, so it is destroyed before them.
    CContentManager content;
    wchar_t paperName[260] = {};
    wchar_t designName[260] = {};
    wchar_t backgroundName[260] = {};
    ContentChoices choices;
};

} // namespace

TEST(ContentKindMap, DocumentKindsToPaperKinds)
{
    // The position is the document's kind and the number the paper's kind. The last two document
    // kinds share 8; anything outside 0 to 6 gives 999.
    const int expected[] = {10, 11, 2, 3, 4, 8, 8};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(expected[kind], CContentManager::MapLabelKind(kind)) << kind;
    EXPECT_EQ(999, CContentManager::MapLabelKind(7));
    EXPECT_EQ(999, CContentManager::MapLabelKind(-1));
}

TEST_F(ContentFixture, KindSwitchOffersOnlyThatKindsContent)
{
    EXPECT_EQ(QY_E_CONTENT, content.Reload()) << "no links yet";
    ASSERT_EQ(0, content.Init(&papers, &designs, &sheet, &layout, nullptr));
    EXPECT_TRUE(content.IsInitialised());
    EXPECT_EQ(kPaperKindDisk, content.GetLabelKind());
    // The count includes the paper without a file: the list follows the index and does not look
    // for the files.
    EXPECT_EQ(3u, content.GetPapers().size());
    EXPECT_EQ((std::vector<std::wstring>{L"Disc Classic", L"Disc Modern"}), content.GetDesigns());
    EXPECT_EQ(2u, content.GetBackgrounds().size());

    ASSERT_EQ(0, content.SetLabelType(kFrontCover));
    EXPECT_EQ(kPaperKindCover, content.GetLabelKind());
    EXPECT_EQ(std::vector<std::wstring>{L"Cover Sheet"}, content.GetPapers()) << "covers print on COVER_OR_INSIDE";
    EXPECT_EQ(std::vector<std::wstring>{L"Cover Classic"}, content.GetDesigns());
    EXPECT_EQ(std::vector<std::wstring>{L"Cover_Blue07.jpg"}, content.GetBackgrounds());

    // No INLAY paper index: the kind offers nothing, not the cover's lists.
    EXPECT_EQ(QY_E_PAPER_INDEX, content.SetLabelType(kInlay));
    EXPECT_EQ(kPaperKindInlay, content.GetLabelKind());
    EXPECT_TRUE(content.GetPapers().empty());
    EXPECT_TRUE(content.GetDesigns().empty());
    EXPECT_TRUE(content.GetBackgrounds().empty());
    // Filled beforehand so the call meets a used vector. The kind offers nothing, so the names and
    // both selections are refused.
    std::vector<std::wstring> names{L"stale"};
    EXPECT_EQ(QY_E_CONTENT, content.GetDesignNames(names));
    EXPECT_EQ(QY_E_CONTENT, content.SelectPaper(-1));
    EXPECT_EQ(QY_E_CONTENT, content.SelectDesign(-1));
    // The failed switch must not leave an index file open.
    EXPECT_FALSE(CTemplateIndex::IsAnyIndexOpen());

    // Unknown kinds are turned down before anything changes, so the inlay kind stays current. This
    // differs from the missing index above, where the kind did change.
    EXPECT_EQ(QY_E_PAPER_LABEL_KIND, content.SetLabelType(9));
    EXPECT_EQ(QY_E_PAPER_LABEL_KIND, content.SetLabelKind(12));
    EXPECT_EQ(kPaperKindInlay, content.GetLabelKind());

    // Returning to a complete kind restores the lists, so a failed switch does no lasting harm.
    ASSERT_EQ(0, content.SetLabelType(kDiscLabel));
    ASSERT_EQ(0, content.GetDesignNames(names));
    EXPECT_EQ(2u, names.size());
}

TEST_F(ContentFixture, SelectingAPaperBuildsTheSheetAndTheDiscGeometry)
{
    ASSERT_EQ(0, content.Init(&papers, &designs, &sheet, &layout, nullptr));
    // -1 means the entry named in the document's buffer; 0 and up are positions in the list.
    wcscpy(paperName, L"Two Discs A4");
    ASSERT_EQ(0, content.SelectPaper(-1));
    PaperInfo* paper = nullptr;
    papers.GetPaper(&paper);
    EXPECT_STREQ(L"Two Discs A4", paper->name);
    EXPECT_EQ(2u, sheet.GetSlots().size());
    RECT outer, hole;
    layout.GetOuterDiscRect(&outer, 2);
    layout.GetHoleRect(&hole, 2);
    // The two disc papers differ in size, 11700 against 11800, so the width tells which one
    // reached the layout.
    EXPECT_EQ(11800, outer.right - outer.left);
    EXPECT_EQ(3000, hole.right - hole.left);
    EXPECT_STREQ(L"Two Discs A4", paperName) << "the view stores the paper name, not the manager";

    // A paper that cannot be loaded keeps the current one and its sheet.
    EXPECT_LT(content.SelectPaper(2), 0) << "Plain Letter has no file";
    papers.GetPaper(&paper);
    EXPECT_STREQ(L"Two Discs A4", paper->name);
    EXPECT_EQ(2u, sheet.GetSlots().size());
    // 3 is one past the last of three papers, and -2 lies below the special -1.
    EXPECT_EQ(QY_E_CONTENT, content.SelectPaper(3));
    EXPECT_EQ(QY_E_CONTENT, content.SelectPaper(-2));

    // The combo box shows plain papers by their display name and falls back to the first paper.
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, combo);
    // Must be gone after filling, or the count below would be 4.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"old entry"));
    wcscpy(paperName, L"Not Offered");
    ASSERT_EQ(0, content.FillPaperCombo(combo));
    ASSERT_EQ(3, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, SendMessageW(combo, CB_GETCURSEL, 0, 0));
    wchar_t text[260];
    // The words for a plain paper come from a string resource, so the expected texts are built
    // from it and hold in any language.
    const std::wstring plain = LoadStringFromResource(31292);
    const std::wstring expected[] = {plain + L" (A4)", L"Two Discs A4", plain + L" (Letter)"};
    for (int i = 0; i < 3; ++i) {
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(expected[i], text) << i;
    }
    // Only the shown text is changed; the loaded paper keeps its stored name. Filling the box also
    // selects, so the layout now has the 11700 disc.
    papers.GetPaper(&paper);
    EXPECT_STREQ(L"AAA-Plain Disc (A4)", paper->name);
    layout.GetOuterDiscRect(&outer, 2);
    EXPECT_EQ(11700, outer.right - outer.left);
    DestroyWindow(combo);
}

TEST_F(ContentFixture, SelectingADesignLoadsItAndNamesIt)
{
    ASSERT_EQ(0, content.Init(&papers, &designs, &sheet, &layout, nullptr));
    // A stored name that is not offered falls back to the first design. Unlike the paper name, the
    // design name is then written back to the buffer.
    wcscpy(designName, L"No Longer Offered");
    HRESULT hr = content.SelectDesign(-1);
    LayoutTemplateInfo* design = nullptr;
    designs.GetLayout(&design);
    EXPECT_STREQ(L"Disc Classic", design->name);
    EXPECT_STREQ(L"Disc Classic", designName);
    EXPECT_EQ(0, content.GetSelectedDesign());
    // The applied flag must agree with the result: set on success, clear on failure.
    EXPECT_EQ(SUCCEEDED(hr), content.IsDesignApplied());

    hr = content.SelectDesign(1);
    designs.GetLayout(&design);
    EXPECT_STREQ(L"Disc Modern", design->name);
    EXPECT_STREQ(L"Disc Modern", designName);
    EXPECT_EQ(1, content.GetSelectedDesign());

    // A design whose file is missing changes nothing.
    ASSERT_TRUE(DeleteFileW(data.File(L"designs\\Disc Classic.qyl").c_str()));
    EXPECT_LT(content.SelectDesign(0), 0);
    EXPECT_STREQ(L"Disc Modern", designName);
    EXPECT_EQ(1, content.GetSelectedDesign());
    designs.GetLayout(&design);
    EXPECT_STREQ(L"Disc Modern", design->name);
    // Only positions 0 and 1 exist in this list.
    EXPECT_EQ(QY_E_CONTENT, content.SelectDesign(2));
}

TEST_F(ContentFixture, BackgroundLists)
{
    ASSERT_EQ(0, content.Init(&papers, &designs, &sheet, &layout, nullptr));
    std::vector<std::wstring> paths;
    int fixed = -1;
    ASSERT_EQ(0, content.GetBackgroundList(paths, &fixed));
    // A lower bound, because pictures already downloaded on this machine may follow the fixed
    // entries.
    ASSERT_GE(paths.size(), 4u);
    // The order for a disc is one fixed picture, the empty path for no background, then the two
    // from the index: 1 + 1 + 2 = 4 fixed entries.
    EXPECT_EQ(Background(L"Scenara_Download.jpg"), paths[0]);
    EXPECT_EQ(L"", paths[1]);
    EXPECT_EQ(Background(L"Disc_Red.jpg"), paths[2]);
    EXPECT_EQ(Background(L"Disc_Blue07.jpg"), paths[3]);
    EXPECT_EQ(4, fixed) << "downloaded pictures are not counted";

    ASSERT_EQ(0, content.SetLabelType(kFrontCover));
    ASSERT_EQ(0, content.GetBackgroundList(paths, &fixed));
    // The cover list has neither the leading picture nor downloads, so it can be compared whole:
    // the empty path and one picture.
    EXPECT_EQ((std::vector<std::wstring>{L"", Background(L"Cover_Blue07.jpg")}), paths);
    EXPECT_EQ(2, fixed);
}

TEST_F(ContentFixture, RefreshMatchesOnlyShippedBackgrounds)
{
    ASSERT_EQ(0, content.Init(&papers, &designs, &sheet, &layout, nullptr));
    // 7 is neither answer, so the check proves that the call stored a result.
    int applied = 7;
    EXPECT_EQ(0, content.RefreshBackground(&applied));
    EXPECT_EQ(0, applied) << "no background";

    // The cover's blue picture becomes the disc's blue one.
    wcscpy(backgroundName, Background(L"Cover_Blue07.jpg").c_str());
    EXPECT_EQ(0, content.RefreshBackground(&applied));
    EXPECT_EQ(Background(L"Disc_Blue07.jpg"), backgroundName);
    EXPECT_EQ(0, applied) << "the file is not a picture the layout can load";

    // A picture of the user's own keeps its path, even with a matching suffix.
    CTempFolder mine;
    ASSERT_TRUE(mine.Write(L"Holiday_Blue07.jpg", "x"));
    // The ending would match the disc's blue picture too, so only the folder tells the two cases
    // apart.
    wcscpy(backgroundName, mine.File(L"Holiday_Blue07.jpg").c_str());
    EXPECT_EQ(0, content.RefreshBackground(&applied));
    EXPECT_EQ(mine.File(L"Holiday_Blue07.jpg"), backgroundName);
    EXPECT_EQ(0, applied);

    // No underscore, or one in front, gives no match.
    for (const wchar_t* name : {L"Blue07.jpg", L"_Blue07.jpg"}) {
        wcscpy(backgroundName, Background(name).c_str());
        EXPECT_EQ(0, content.RefreshBackground(&applied));
        EXPECT_EQ(Background(name), backgroundName);
        EXPECT_EQ(0, applied);
    }
    // Without a linked layout there is nothing to apply to, which is an error. With one, a null
    // path gives 1, which is not a failure code.
    EXPECT_EQ(E_FAIL, CContentManager().ApplyBackground(nullptr)) << "no label layout";
    EXPECT_EQ(1, content.ApplyBackground(nullptr));
}

TEST(ContentPictures, CollectJpegFilesIsBounded)
{
    CContentManager content;
    CTempFolder root;
    ASSERT_TRUE(root.Write(L"a.jpg", "x"));
    ASSERT_TRUE(root.Write(L"B.JPG", "x"));
    ASSERT_TRUE(root.Write(L"c.jpeg", "x"));
    ASSERT_TRUE(root.Write(L"d.png", "x"));
    // Ten folders deep: pictures down to depth 8 are taken.
    std::wstring deep;
    // Builds the nested path 1, 1\2, 1\2\3 and so on, with one picture at each level.
    for (int depth = 1; depth <= 10; ++depth) {
        deep += (deep.empty() ? L"" : L"\\") + std::to_wstring(depth);
        ASSERT_TRUE(root.MakeFolder(deep));
        ASSERT_TRUE(root.Write(deep + L"\\pic" + std::to_wstring(depth) + L".jpg", "x"));
    }
    std::vector<std::wstring> paths{L"kept"};
    ASSERT_EQ(0, content.CollectJpegFiles(root.Path().c_str(), paths));
    EXPECT_EQ(L"kept", paths[0]) << "appends";
    // The entry already there, a.jpg and B.JPG, and pic1 to pic8. The extension is compared
    // without regard to case, and .jpeg and .png are left out.
    EXPECT_EQ(1u + 2u + 8u, paths.size());
    for (const std::wstring& path : paths)
        EXPECT_EQ(std::wstring::npos, path.find(L"pic9")) << path;
    EXPECT_EQ(E_FAIL, content.CollectJpegFiles(nullptr, paths));
    size_t before = paths.size();
    // A missing folder is an empty result, while a null path is an error.
    EXPECT_EQ(0, content.CollectJpegFiles(root.File(L"missing").c_str(), paths));
    EXPECT_EQ(before, paths.size());

    CTempFolder many;
    // More files than the limit allows. Reaching it ends the collecting but still counts as
    // success.
    for (int i = 0; i < 2005; ++i)
        ASSERT_TRUE(many.Write(std::to_wstring(i) + L".jpg", ""));
    paths.clear();
    ASSERT_EQ(0, content.CollectJpegFiles(many.Path().c_str(), paths));
    EXPECT_EQ(kMaxCollectedPictures, paths.size());
}

TEST(ContentPictures, DownloadedPicturesComeOnlyFromTheDownloadFolder)
{
    CContentManager content;
    std::wstring download;
    // When the folder is missing the call fails but still fills in the path, so the test can
    // create the folder and ask again.
    if (FAILED(content.GetDownloadFolder(download))) {
        ASSERT_FALSE(download.empty());
        ASSERT_TRUE(CreateDirectoryW(download.c_str(), nullptr));
    }
    ASSERT_EQ(0, content.GetDownloadFolder(download));
    // Nine characters: the backslash and eight letters.
    EXPECT_EQ(L"\\Vantorel", download.substr(download.size() - 9));
    const std::wstring effects = download + L"\\Downloaded Effects";
    const std::wstring discs = effects + L"\\Disc Backgrounds";
    // The results are not checked because the folders may already be there; creating the file
    // below shows whether they are.
    CreateDirectoryW(effects.c_str(), nullptr);
    CreateDirectoryW(discs.c_str(), nullptr);
    const std::wstring picture = discs + L"\\tpl_test_download.jpg";
    HANDLE file = CreateFileW(picture.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);

    std::vector<std::wstring> paths;
    // The trailing backslash is accepted and must not be doubled in the paths returned, or the
    // search below would miss the picture.
    EXPECT_EQ(0, content.CollectDownloadedPictures((discs + L"\\").c_str(), paths));
    EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), picture));

    CTempFolder outside;
    ASSERT_TRUE(outside.Write(L"x.jpg", "x"));
    paths.clear();
    EXPECT_EQ(E_FAIL, content.CollectDownloadedPictures(outside.Path().c_str(), paths));
    // Three steps up from the disc folder lead past the effects and download folders. The text
    // still begins with the permitted path, so the dots must be resolved before comparing.
    EXPECT_EQ(E_FAIL, content.CollectDownloadedPictures((discs + L"\\..\\..\\..").c_str(), paths));
    // A plain comparison of beginnings would accept this name; the match has to end at a folder
    // boundary.
    EXPECT_EQ(E_FAIL, content.CollectDownloadedPictures((download + L"Other").c_str(), paths)) << "a sibling with the same start";
    EXPECT_EQ(E_FAIL, content.CollectDownloadedPictures(nullptr, paths));
    // Device forms of the same folder are no folders of files.
    EXPECT_EQ(E_FAIL, content.CollectDownloadedPictures((L"\\\\.\\" + discs).c_str(), paths));
    EXPECT_EQ(E_FAIL, content.CollectDownloadedPictures((discs + L"\\CON").c_str(), paths));
    // None of the refused calls may have added anything, not even before failing.
    EXPECT_TRUE(paths.empty());
    DeleteFileW(picture.c_str());
}

TEST_F(ContentFixture, ApplyingADesignRebuildsTheLayoutForTheKind)
{
    ASSERT_EQ(0, content.Init(&papers, &designs, &sheet, &layout, nullptr));
    for (int kind : {kFrontCover, kDiscLabel}) {
        SCOPED_TRACE(kind);
        // The layout and the manager hold the kind separately, so both are set.
        layout.SetLabelKind(kind);
        ASSERT_EQ(0, content.SetLabelType(kind));
        // Clearing the flag makes the next selection rebuild the layout instead of only loading
        // the design.
        content.SetDesignApplied(FALSE);
        // In the second round the buffer still holds "Cover Classic", which the disc does not
        // offer, so the first disc design is taken.
        ASSERT_EQ(0, content.SelectDesign(-1));
        EXPECT_TRUE(content.IsDesignApplied());
        EXPECT_STREQ(kind == kFrontCover ? L"Cover Classic" : L"Disc Classic", designName);
        // A fresh layout set up for the kind supplies the expected page size, so no numbers are
        // repeated here.
        CLabelLayout reference;
        ASSERT_GE(reference.InitPageSize(kind), 0);
        EXPECT_EQ(reference.GetPageWidth(), layout.GetPageWidth());
        EXPECT_EQ(reference.GetPageHeight(), layout.GetPageHeight());
        EXPECT_EQ(1, layout.GetItemCount()) << "the design's shape";
    }
    // Once applied, a further selection loads the design but keeps the user's items.
    RECT box = {100, 100, 2000, 800};
    ASSERT_TRUE(layout.AddTextItem(L"mine", &box, 12));
    ASSERT_EQ(2, layout.GetItemCount());
    ASSERT_GE(content.SelectDesign(1), 0);
    EXPECT_STREQ(L"Disc Modern", designName);
    EXPECT_EQ(2, layout.GetItemCount());
    // With the flag cleared the design is applied again, and the rebuild drops the text item: two
    // items become one.
    content.SetDesignApplied(FALSE);
    ASSERT_EQ(0, content.SelectDesign(1));
    EXPECT_EQ(1, layout.GetItemCount());
}

TEST(ContentPictures, LinkedFoldersAreNotFollowed)
{
    CTempFolder root;
    ASSERT_TRUE(root.Write(L"a.jpg", "x"));
    ASSERT_TRUE(root.MakeFolder(L"sub"));
    ASSERT_TRUE(root.Write(L"sub\\b.jpg", "x"));
    CTempFolder elsewhere;
    ASSERT_TRUE(elsewhere.Write(L"secret.jpg", "x"));
    // A link back to the folder itself and one to a folder outside it.
    const BOOL loop = CreateSymbolicLinkW(root.File(L"sub\\loop").c_str(), root.Path().c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
    const BOOL away = CreateSymbolicLinkW(root.File(L"away").c_str(), elsewhere.Path().c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
    // Creating links may need special rights, and success alone does not prove that a real link
    // was made, so the attribute is checked as well.
    if (!loop || !away || !(GetFileAttributesW(root.File(L"away").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "directory links are not available here";
    CContentManager content;
    std::vector<std::wstring> paths;
    ASSERT_EQ(0, content.CollectJpegFiles(root.Path().c_str(), paths));
    // The order in which a folder is listed is not guaranteed, so the paths are sorted before
    // comparing.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ((std::vector<std::wstring>{root.File(L"a.jpg"), root.File(L"sub\\b.jpg")}), paths);
    paths.clear();
    EXPECT_EQ(0, content.CollectJpegFiles(root.File(L"away").c_str(), paths));
    EXPECT_TRUE(paths.empty()) << "a linked folder handed in is not walked either";
    // RemoveDirectoryW on a directory link removes the link alone and leaves the folder behind it
    // untouched.
    RemoveDirectoryW(root.File(L"sub\\loop").c_str());
    RemoveDirectoryW(root.File(L"away").c_str());
}
