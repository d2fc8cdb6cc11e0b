// The title host as the label layout loads it from the program folder, and the layout without it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>

#include "engine/LabelLayout.h"
#include "engine/TextItem.h"
#include "interfaces/TitleHost.h"
#include "textitems/LabelCanvas.h"

namespace {

// Checks text items from end to end: AddText puts an item in the layout of a LabelCanvas, the item
// draws into the canvas's device context, and the tests then examine the pixels left there or ask
// the item's host for measurements. The last test has two roles: the parent run copies the program
// to a folder of its own and starts it there, and an environment variable sends that child run
// into CheckWithoutTitleHost.
const COLORREF kWhite = RGB(255, 255, 255);

// The id returned is the last one the canvas knows, even when adding failed, because EXPECT_TRUE
// does not stop the function.
int AddText(LabelCanvas& c, const wchar_t* text, int points, RECT box = {1000, 5000, 11000, 7000})
{
    EXPECT_TRUE(c.layout.AddTextItem(text, &box, points));
    return c.LastId();
}

TEST(LayoutHost, LayoutLoadsTheLibraryBesideTheProgram)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    ASSERT_NE(c.layout.GetTitleHostLibrary(), nullptr);
    CTextItem* item = c.Text(AddText(c, L"Title", 24));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetHost(), nullptr);
    // The item's blocks came from the host: its font block names a face and a size.
    TitleStyleSet set = {};
    ASSERT_TRUE(c.layout.GetItemStyles(item->GetId(), &set.border, &set.face, &set.font, &set.paragraph, &set.shadow));
    EXPECT_FLOAT_EQ(set.font.pointSize, 24.0f);
    EXPECT_NE(set.font.face[0], 0);
    EXPECT_EQ(set.paragraph.horizontalAlign, kHostAlignCentre);
}

TEST(LayoutHost, WideLettersDrawWiderThanNarrowOnes)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    const int ww = AddText(c, L"WW", 24), ii = AddText(c, L"ii", 24);
    c.Text(ww)->Draw(c.Dc());
    // The ink of the first word must be taken before Fill wipes it; otherwise the second rectangle
    // would span both words.
    const RECT a = c.Ink(kWhite);
    c.Fill(kWhite);
    c.Text(ii)->Draw(c.Dc());
    const RECT b = c.Ink(kWhite);
    ASSERT_FALSE(IsRectEmpty(&a));
    ASSERT_FALSE(IsRectEmpty(&b));
    EXPECT_GT(a.right - a.left, 2 * (b.right - b.left));
}

TEST(LayoutHost, TwelvePointLineIsFourPointTwoThreeMillimetres)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    CTextItem* item = c.Text(AddText(c, L"Album", 12));
    item->Draw(c.Dc());  // gives the host the item's styles and the page scale
    ITitleHost* host = item->GetHost();
    const int line = host->AddLine();
    host->InsertText(line, 0, L"Album");
    TitleMetrics m = {};
    ASSERT_EQ(host->GetMetrics(line, &m), 0);
    host->Clear();
    // 12 pt is 12/72 inch, and 25.4 mm times that is 4.233 mm, or 423.3 units of 0.01 mm. The
    // tolerance is a tenth, so 381.0 to 465.6 passes.
    EXPECT_NEAR(m.height / c.Scale(), 423.3, 42.3);
    // And the drawn capitals are about 70 % of that.
    const RECT ink = c.Ink(kWhite);
    EXPECT_NEAR((ink.bottom - ink.top) / c.Scale(), 0.72 * 423.3, 0.2 * 423.3);
}

TEST(LayoutHost, OutlineQuadTurnsWithThePlacementRotation)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    CTextItem* item = c.Text(AddText(c, L"Quad", 20));
    item->Draw(c.Dc());
    ITitleHost* host = item->GetHost();
    host->AddLine();
    host->InsertText(0, 0, L"Quad");
    TitleMetrics m = {};
    host->GetMetrics(0, &m);
    double previous = -1000;
    // All four angles stay below 180, where atan2 would jump to negative values and break the
    // growth check.
    for (float degrees : {0.0f, 45.0f, 90.0f, 135.0f}) {
        TitlePlacement p;
        host->GetPlacement(0, &p);
        p.rotation = degrees;
        host->SetPlacement(&p);
        host->Update(0);
        TitleQuad q;
        ASSERT_EQ(host->GetOutline(0, &q), 0);
        // y grows downwards, so a clockwise turn gives a positive angle: at 90 degrees pt[1] lies
        // straight below pt[0].
        const double angle = std::atan2(q.pt[1].y - q.pt[0].y, q.pt[1].x - q.pt[0].x) * 180.0 / 3.14159265358979;
        EXPECT_NEAR(angle, degrees, 0.1);
        EXPECT_GT(angle, previous);
        previous = angle;
        EXPECT_NEAR(std::hypot(q.pt[1].x - q.pt[0].x, q.pt[1].y - q.pt[0].y), m.width, 0.5);
    }
    host->Clear();
}

TEST(LayoutHost, DrawnTextHasTheFaceAndBorderColours)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    const COLORREF face = RGB(0, 120, 0), border = RGB(250, 200, 0);
    const int id = AddText(c, L"LABEL", 30);
    ASSERT_TRUE(c.SetColours(id, face, TRUE, border));
    c.Text(id)->Draw(c.Dc());
    EXPECT_GT(c.Count(face, 10), 3000);
    EXPECT_GT(c.Count(border, 10), 1000);
    // Nothing but white, the two colours and their blends.
    const RECT ink = c.Ink(kWhite);
    for (int y = ink.top; y < ink.bottom; y += 3)
        for (int x = ink.left; x < ink.right; x += 3) {
            const COLORREF p = c.At(x, y);
            // Green is 120 in the face, 200 in the border and 255 in white, so no blend of them
            // falls below 100. A black pixel, with 0 in both channels tested, would fail.
            ASSERT_FALSE(GetRValue(p) < 200 && GetGValue(p) < 100) << x << "," << y;  // no dark, no red
        }
}

TEST(LayoutHost, TextOverAColouredCanvasKeepsTheColourBetweenGlyphs)
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    const COLORREF sky = RGB(90, 150, 230);
    c.Fill(sky);
    const int id = AddText(c, L"I         I", 24);
    c.Text(id)->Draw(c.Dc());
    const RECT ink = c.Ink(sky);
    ASSERT_FALSE(IsRectEmpty(&ink));
    EXPECT_GT(c.Count(RGB(0, 0, 0), 10), 500);
    const int midY = (ink.top + ink.bottom) / 2, midX = (ink.left + ink.right) / 2;
    // These 81 neighbouring pixels fall in the gap left by the spaces, and each must equal the
    // fill exactly.
    for (int dx = -40; dx <= 40; ++dx)
        EXPECT_EQ(c.At(midX + dx, midY), sky);
    // The whole box was copied through the host: its corners are untouched too.
    RECT bounds;
    c.Text(id)->GetBounds(&bounds, TRUE);
    EXPECT_EQ(c.At(bounds.left, bounds.top), sky);
    EXPECT_EQ(c.At(bounds.right - 1, bounds.bottom - 1), sky);
}

// Run in a copy of this program in a folder without ZEF_Title2.dll.
void CheckWithoutTitleHost()
{
    LabelCanvas c;
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.layout.GetTitleHostLibrary(), nullptr);
    RECT box = {1000, 5000, 11000, 7000};
    ASSERT_TRUE(c.layout.AddTextItem(L"No host", &box, 24));
    const int straight = c.LastId();
    ASSERT_TRUE(c.layout.AddCurvedTextItem(L"No host either", 900, 3650, 12));
    const int curved = c.LastId();
    for (int id : {straight, curved}) {
        CTextItem* item = c.Text(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetHost(), nullptr);
        EXPECT_EQ(item->Draw(c.Dc()), 0);
        EXPECT_EQ(c.layout.GetItemText(id, nullptr), item->GetText());
    }
    const RECT ink = c.Ink(kWhite);
    EXPECT_TRUE(IsRectEmpty(&ink));
    // The straight text can still be hit and moved; the curved one, never drawn, is not hit.
    const double s = c.Scale();
    // (6000, 6000) is the centre of the straight item's box, halfway between 1000 and 11000 and
    // between 5000 and 7000. The scale turns it into pixels.
    EXPECT_EQ(c.layout.HitTestFromView(static_cast<int>(6000 * s), static_cast<int>(6000 * s), c.layout.GetPageWidth(),
                                       c.layout.GetPageHeight(), FALSE, nullptr),
              straight);
    EXPECT_EQ(c.Text(curved)->HitTest(static_cast<int>(6000 * s), static_cast<int>(2500 * s)), -1);
    TitleStyleSet set = {};
    EXPECT_TRUE(c.layout.SetItemStyles(straight, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow));
    EXPECT_TRUE(c.layout.RemoveItem(straight));
}

TEST(LayoutHost, WithoutTheLibraryTextItemsExistAndDrawNothing)
{
    wchar_t flag[8] = {};
    // The call returns the length of the value, which is 1 in the child, and 0 when the variable
    // is not set, as in the parent.
    if (GetEnvironmentVariableW(L"QY_TITLEHOST_ABSENT", flag, 8)) {
        CheckWithoutTitleHost();
        return;
    }
    wchar_t self[MAX_PATH] = {}, temp[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"qy_nohost_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"\\test_titlehost.exe";
    ASSERT_TRUE(CopyFileW(self, exe.c_str(), FALSE));
    ASSERT_EQ(GetFileAttributesW((folder + L"\\ZEF_Title2.dll").c_str()), INVALID_FILE_ATTRIBUTES);

    std::wstring command = L"\"" + exe + L"\" --gtest_filter=LayoutHost.WithoutTheLibraryTextItemsExistAndDrawNothing";
    // The child inherits this variable because CreateProcessW gets a null environment block. It is
    // removed right after the start, before the assertion on started can leave the test.
    SetEnvironmentVariableW(L"QY_TITLEHOST_ABSENT", L"1");
    STARTUPINFOW si = {sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write to the command line, so it gets the string's own buffer. Handle
    // inheritance has to be TRUE for the standard handles in si to reach the child.
    const BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &si, &pi);
    SetEnvironmentVariableW(L"QY_TITLEHOST_ABSENT", nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    // Starts as a failure, so a failed query does not look like a pass. A child still running
    // after the 60 seconds would give 259, STILL_ACTIVE, which fails below too.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The copy can be deleted only once the child has ended, and the folder only once it is empty.
    DeleteFileW(exe.c_str());
    RemoveDirectoryW(folder.c_str());
    EXPECT_EQ(code, 0u) << "the run without the title host failed or crashed";
}

}  // namespace
