// The paged dialog walked by its commands: which page is active, which buttons show, the page
// protocol's answers, and how Finish and Cancel end the dialog.
#include "uikit/PageDialog.h"

#include "SkinTestIds.h"
#include "SkinTestSupport.h"
#include "uikit/SkinEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skintest;

namespace {

std::vector<std::string> g_log;

class CTestPage : public CScaledDialog {
public:
    CTestPage(UINT id, const char* name) : CScaledDialog(id), m_name(name) {}
    BOOL OnKillActive() override
    {
        g_log.push_back(m_name + ":kill");
        return allowLeave;
    }
    void OnSetActive() override { g_log.push_back(m_name + ":set"); }
    BOOL OnQueryCancel() override
    {
        g_log.push_back(m_name + ":cancel?");
        return allowCancel;
    }
    LRESULT OnWizardNext() override { return nextAnswer; }
    LRESULT OnWizardBack() override { return backAnswer; }
    BOOL OnWizardFinish() override
    {
        g_log.push_back(m_name + ":finish?");
        if (refuseFinishes > 0) {
            --refuseFinishes;
            return FALSE;
        }
        return TRUE;
    }

    BOOL allowLeave = TRUE;
    BOOL allowCancel = TRUE;
    int refuseFinishes = 0;
    LRESULT nextAnswer = 0;
    LRESULT backAnswer = 0;

private:
    std::string m_name;
};

class CTestWizard : public CPageDialog {
public:
    CTestWizard() : CPageDialog(static_cast<UINT>(IDD_TEST_WIZARD))
    {
        AddPage(&page1, IDD_TEST_PAGE1);
        AddPage(&page2, IDD_TEST_PAGE2);
        AddPage(&page3, IDD_TEST_PAGE3);
    }
    ~CTestWizard() override
    {
        if (IsWindow())
            DestroyWindow();
    }
    BOOL OnInitDialog() override
    {
        CPageDialog::OnInitDialog();
        for (UINT id : posted)
            PostMessage(WM_COMMAND, id, 0);
        return TRUE;
    }
    void Send(UINT id) { SendMessage(WM_COMMAND, id, 0); }
    bool Shown(UINT id) const { return ::IsWindowVisible(GetDlgItem(static_cast<int>(id))) != FALSE; }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(GetDlgItem(static_cast<int>(id))) != FALSE; }
    std::wstring Text(UINT id) const
    {
        wchar_t text[64] = {};
        ::GetWindowTextW(GetDlgItem(static_cast<int>(id)), text, 64);
        return text;
    }

    CTestPage page1{0, "p1"};
    CTestPage page2{0, "p2"};
    CTestPage page3{0, "p3"};
    std::vector<UINT> posted;
};

class PageDialogFixture : public testing::Test {
protected:
    void SetUp() override
    {
        SetSkinFrameEnabled(FALSE);
        SetUiMetrics(1.0, 1.0, 1);
        g_log.clear();
    }
    void Open()
    {
        ASSERT_TRUE(wiz.Create(IDD_TEST_WIZARD));
        wiz.ShowWindow(SW_SHOW);
        Pump(50);
    }
    // The active page is a visible child of the dialog at the page rectangle (the first page
    // also went through the dialog's own pass when it was shown); strict: no other page has a
    // window.
    void ExpectActive(int index, bool firstShown = false, bool strict = true)
    {
        ASSERT_EQ(index, wiz.GetActiveIndex());
        for (int i = 0; strict && i < wiz.GetPageCount(); ++i) {
            CScaledDialog* page = wiz.GetPage(i);
            EXPECT_EQ(i == index, page->IsCreated() != FALSE) << "page " << i;
            EXPECT_EQ(i == index, page->IsWindow() != FALSE) << "page " << i;
        }
        CScaledDialog* active = wiz.GetActivePage();
        EXPECT_EQ(static_cast<HWND>(wiz), ::GetParent(*active));
        EXPECT_TRUE(active->IsWindowVisible());
        RECT rc;
        GetWindowRect(*active, &rc);
        MapWindowPoints(nullptr, wiz, reinterpret_cast<POINT*>(&rc), 2);
        RECT want = wiz.GetPageRect();
        if (firstShown) {
            double fx = 1, fy = 1;
            wiz.GetScaleFactors(&fx, &fy);
            want = {ScaleCoordinate(want.left, fx), ScaleCoordinate(want.top, fy), ScaleCoordinate(want.right, fx),
                    ScaleCoordinate(want.bottom, fy)};
        }
        EXPECT_TRUE(EqualRect(&rc, &want)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom
                                           << " want " << want.left << "," << want.top << "," << want.right << ","
                                           << want.bottom;
    }

    CTestWizard wiz;
};

} // namespace

TEST_F(PageDialogFixture, WalksThreePagesWithTheButtonLayoutOfEach)
{
    Open();
    ExpectActive(0, true);
    // First page: Back, Next and Cancel shown and enabled, with the first page's texts.
    EXPECT_TRUE(wiz.Shown(kIdWizardBack) && wiz.Shown(kIdWizardNext) && wiz.Shown(IDCANCEL));
    EXPECT_FALSE(wiz.Shown(kIdWizardFinish));
    EXPECT_TRUE(wiz.Enabled(kIdWizardBack) && wiz.Enabled(kIdWizardNext) && wiz.Enabled(IDCANCEL));
    EXPECT_EQ(L"Start", wiz.Text(kIdWizardNext));
    EXPECT_EQ(L"Go back", wiz.Text(kIdWizardBack));

    wiz.Send(kIdWizardNext);
    ExpectActive(1);
    EXPECT_TRUE(wiz.Shown(IDCANCEL));
    EXPECT_FALSE(wiz.Shown(kIdWizardBack) || wiz.Shown(kIdWizardNext) || wiz.Shown(kIdWizardFinish));
    EXPECT_TRUE(wiz.Enabled(kIdWizardNext) && wiz.Enabled(IDCANCEL));
    EXPECT_FALSE(wiz.Enabled(kIdWizardBack) || wiz.Enabled(kIdWizardFinish));

    // The third of three pages is the last page: Next and Cancel shown, only Cancel enabled.
    wiz.Send(kIdWizardNext);
    ExpectActive(2);
    EXPECT_TRUE(wiz.Shown(kIdWizardNext) && wiz.Shown(IDCANCEL));
    EXPECT_FALSE(wiz.Shown(kIdWizardBack) || wiz.Shown(kIdWizardFinish));
    EXPECT_TRUE(wiz.Enabled(IDCANCEL));
    EXPECT_FALSE(wiz.Enabled(kIdWizardNext));

    wiz.Send(kIdWizardNext); // nothing after the last page
    ExpectActive(2);
    wiz.Send(kIdWizardBack);
    ExpectActive(1);
    wiz.Send(kIdWizardBack);
    ExpectActive(0);
    wiz.Send(kIdWizardBack); // nothing before the first
    ExpectActive(0);

    const std::vector<std::string> expected = {"p1:set", "p1:kill", "p2:set", "p2:kill", "p3:set",
                                               "p3:kill", "p2:set", "p2:kill", "p1:set"};
    EXPECT_EQ(expected, g_log);
}

TEST_F(PageDialogFixture, PageRectangleLiesAboveFinish)
{
    Open();
    RECT client, finish;
    GetClientRect(wiz, &client);
    GetWindowRect(wiz.GetDlgItem(kIdWizardFinish), &finish);
    MapWindowPoints(nullptr, wiz, reinterpret_cast<POINT*>(&finish), 2);
    double fx = 0, fy = 0;
    wiz.GetScaleFactors(&fx, &fy);
    // Computed from the scaled client and Finish rectangles, it matches the dialog as shown: inset
    // by one pixel and ending ten pixels above Finish (the shown width leaves the non-client width
    // out, so the right edge is only bounded).
    const RECT& page = wiz.GetPageRect();
    EXPECT_EQ(1, page.left);
    EXPECT_EQ(1, page.top);
    EXPECT_EQ(finish.top - 10, page.bottom);
    EXPECT_GT(page.right, finish.right);
    EXPECT_GT(fx, 0.0);
    EXPECT_GT(fy, 0.0);
    EXPECT_LT(wiz.GetPageRect().bottom, finish.top);
    EXPECT_TRUE(wiz.GetExStyle() & WS_EX_CONTROLPARENT);
}

TEST_F(PageDialogFixture, PageProtocolAnswersDecide)
{
    Open();
    // A page that refuses to be left stays; the target page is made but stays hidden.
    wiz.page1.allowLeave = FALSE;
    wiz.Send(kIdWizardNext);
    EXPECT_EQ(0, wiz.GetActiveIndex());
    EXPECT_TRUE(wiz.page2.IsCreated());
    EXPECT_FALSE(wiz.page2.IsWindowVisible());
    wiz.page1.allowLeave = TRUE;

    // -1 stays, a page id jumps there, an unknown page id changes nothing.
    wiz.page1.nextAnswer = -1;
    wiz.Send(kIdWizardNext);
    EXPECT_EQ(0, wiz.GetActiveIndex());
    wiz.page1.nextAnswer = 4242;
    wiz.Send(kIdWizardNext);
    EXPECT_EQ(0, wiz.GetActiveIndex());
    wiz.page1.nextAnswer = IDD_TEST_PAGE3;
    wiz.Send(kIdWizardNext);
    ExpectActive(2, false, false);
    EXPECT_FALSE(wiz.page1.IsCreated());
    wiz.page3.backAnswer = IDD_TEST_PAGE1;
    wiz.Send(kIdWizardBack);
    ExpectActive(0, false, false);
    EXPECT_FALSE(wiz.page3.IsCreated());

    EXPECT_EQ(wiz.GetPage(2), wiz.FindPage(IDD_TEST_PAGE3));
    EXPECT_EQ(nullptr, wiz.FindPage(1));
    EXPECT_EQ(nullptr, wiz.GetPage(3));
    EXPECT_EQ(-1, wiz.GetPageIndex(nullptr));
    EXPECT_FALSE(wiz.SetActivePage(3));
    EXPECT_EQ(nullptr, wiz.GetPrevPage());
    EXPECT_EQ(wiz.GetPage(1), wiz.GetNextPage());
    EXPECT_EQ(wiz.GetPage(2), wiz.GetLastPage());
}

TEST_F(PageDialogFixture, EnterAndEscapeInsideAPageDoNotEndIt)
{
    Open();
    CScaledDialog* page = wiz.GetActivePage();
    page->SendMessage(WM_COMMAND, IDOK, 0);
    page->SendMessage(WM_COMMAND, IDCANCEL, 0);
    ExpectActive(0, true);
    EXPECT_TRUE(wiz.IsWindow());
}

TEST_F(PageDialogFixture, FinishAsksTheCreatedPagesAndEndsWithItsId)
{
    // The first Finish is refused by the third page, a Cancel too; the second Finish ends it.
    wiz.page3.refuseFinishes = 1;
    wiz.page3.allowCancel = FALSE;
    wiz.posted = {kIdWizardNext, kIdWizardNext, kIdWizardFinish, IDCANCEL, kIdWizardFinish};
    EXPECT_EQ(static_cast<INT_PTR>(kIdWizardFinish), wiz.DoModal());
    const std::vector<std::string> expected = {"p1:set",    "p1:kill",     "p2:set",    "p2:kill",
                                               "p3:set",    "p3:kill",     "p3:finish?", "p3:cancel?",
                                               "p3:kill",   "p3:finish?"};
    EXPECT_EQ(expected, g_log);
    EXPECT_FALSE(wiz.page3.IsCreated());
}

TEST_F(PageDialogFixture, FinishStopsWhenTheActivePageCannotBeLeft)
{
    wiz.page1.allowLeave = FALSE;
    wiz.posted = {kIdWizardFinish, IDCANCEL};
    EXPECT_EQ(IDCANCEL, wiz.DoModal());
    EXPECT_EQ(std::vector<std::string>({"p1:set", "p1:kill", "p1:cancel?"}), g_log);
}

TEST_F(PageDialogFixture, CancelAsksEveryCreatedPage)
{
    wiz.posted = {IDCANCEL};
    EXPECT_EQ(IDCANCEL, wiz.DoModal());
    EXPECT_EQ(std::vector<std::string>({"p1:set", "p1:cancel?"}), g_log);
    EXPECT_FALSE(wiz.page1.IsCreated());
}

TEST(PageDialogSkinTest, SkinnedPageDialogPlacesPagesAboveFinish)
{
    // With the skin on (no skin pictures needed) the page area follows the skinned client area.
    SetSkinFrameEnabled(TRUE);
    SetUiMetrics(1.0, 1.0, 1);
    g_log.clear();
    CTestWizard wiz;
    SetSkinFrameEnabled(FALSE);
    ASSERT_TRUE(wiz.IsSkinOn());
    ASSERT_TRUE(wiz.Create(IDD_TEST_WIZARD));
    wiz.ShowWindow(SW_SHOW);
    Pump(50);
    wiz.Send(kIdWizardNext);
    ASSERT_EQ(1, wiz.GetActiveIndex());
    RECT finish, page;
    GetWindowRect(wiz.GetDlgItem(kIdWizardFinish), &finish);
    MapWindowPoints(nullptr, wiz, reinterpret_cast<POINT*>(&finish), 2);
    GetWindowRect(*wiz.GetActivePage(), &page);
    MapWindowPoints(nullptr, wiz, reinterpret_cast<POINT*>(&page), 2);
    EXPECT_EQ(1, page.left);
    EXPECT_EQ(1, page.top);
    EXPECT_EQ(finish.top - 10, page.bottom);
    // The caption is the skin's: the client starts 25 pixels below the window's top.
    RECT rc;
    GetWindowRect(wiz, &rc);
    POINT origin = {0, 0};
    ClientToScreen(wiz, &origin);
    EXPECT_EQ(25, origin.y - rc.top);
    wiz.DestroyWindow();
    EXPECT_FALSE(wiz.page2.IsCreated());
}
