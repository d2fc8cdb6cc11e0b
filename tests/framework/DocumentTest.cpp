// Documents, the single-document template, the frame's command routing and the recent-file list.
#include "framework/DocManager.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include "TestIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_events;

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

void WriteTextFile(const std::wstring& path, const char* text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    CloseHandle(file);
}

// The first byte of a file, or -1 when it cannot be read.
int FirstByte(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    char c = 0;
    DWORD got = 0;
    const BOOL ok = ReadFile(file, &c, 1, &got, nullptr);
    CloseHandle(file);
    return ok && got == 1 ? c : -1;
}

// A document that "reads" files whose first byte is 'G' and counts what happened to it.
class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    std::wstring content = L"fresh";
    std::wstring savedTo;
    BOOL saveResult = TRUE;

    BOOL OnNewDocument() override
    {
        g_events.push_back(L"new");
        if (!CDocument::OnNewDocument())
            return FALSE;
        content = L"fresh";
        return TRUE;
    }
    BOOL OnOpenDocument(const wchar_t* path) override
    {
        g_events.push_back(L"open");
        const int first = FirstByte(path);
        if (first < 0)
            return FALSE;  // nothing touched
        if (first != 'G') {
            content = L"fresh";  // a broken file leaves a fresh job behind
            return FALSE;
        }
        content = L"loaded";
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    BOOL OnSaveDocument(const wchar_t* path) override
    {
        savedTo = path;
        if (saveResult)
            SetModifiedFlag(FALSE);
        return saveResult;
    }
    ~CTestDoc() override { g_events.push_back(L"doc-deleted"); }

protected:
    void OnDocCommand() { g_events.push_back(L"doc-command"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(41001, &CTestDoc::OnDocCommand)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
protected:
    void OnFrameCommand() { g_events.push_back(L"frame-command"); }
    void OnUpdateUpdated(CCmdUI* ui) { ui->SetCheck(1); }
    bool OnDestroyMsg(WPARAM, LPARAM, LRESULT&)
    {
        // A frame hands state back to its document while it goes.
        g_events.push_back(GetActiveDocument() ? L"frame-destroyed-with-doc" : L"frame-destroyed-alone");
        return false;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(41002, &CTestFrame::OnFrameCommand)
    ON_COMMAND(41001, &CTestFrame::OnFrameCommand)  // the document comes first
    ON_COMMAND(ID_TEST_MENU_HANDLED, &CTestFrame::OnFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_TEST_MENU_UPDATED, &CTestFrame::OnUpdateUpdated)
    ON_MESSAGE(WM_DESTROY, &CTestFrame::OnDestroyMsg)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnInitialUpdate() override { g_events.push_back(L"view-initial-update"); }

protected:
    void OnViewCommand() { g_events.push_back(L"view-command"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(41004, &CTestView::OnViewCommand)
    ON_COMMAND(41001, &CTestView::OnViewCommand)  // before the document
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(L"FrameworkTest") {}

protected:
    void OnAppCommand() { g_events.push_back(L"app-command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(41003, &CTestApp::OnAppCommand)
    ON_COMMAND(41002, &CTestApp::OnAppCommand)  // the frame comes first
END_MESSAGE_MAP()

// A private registry key for the application, removed afterwards.
class AppFixture : public testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        key = L"QyFrameworkTest" + std::to_wstring(GetCurrentProcessId());
        app.SetRegistryKey(key.c_str());
        app.LoadStdProfileSettings(4);
        tmpl = new CSingleDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), nullptr);
        app.AddDocTemplate(tmpl);
    }
    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        delete app.m_pDocManager;
        app.m_pDocManager = nullptr;
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + key).c_str());
        for (const std::wstring& f : files)
            DeleteFileW(f.c_str());
        MSG msg;  // the main frame's WM_QUIT
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    std::wstring MakeFile(const wchar_t* name, const char* text)
    {
        std::wstring path = TempPath(name);
        WriteTextFile(path, text);
        files.push_back(path);
        return path;
    }
    CTestDoc* Doc() { return static_cast<CTestDoc*>(tmpl->GetFirstDocument()); }

    CTestApp app;
    std::wstring key;
    CSingleDocTemplate* tmpl = nullptr;
    std::vector<std::wstring> files;
};

TEST(Document, ModifiedFlagAndPathGiveTheTitle)
{
    CTestDoc doc;
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc.IsModified());

    doc.SetPathName(L"C:\\Jobs\\Summer.Mix.tpj", FALSE);
    EXPECT_EQ(L"C:\\Jobs\\Summer.Mix.tpj", doc.GetPathName());
    EXPECT_EQ(L"Summer.Mix", doc.GetTitle());
    doc.SetPathName(L"C:\\Jobs\\noext", FALSE);
    EXPECT_EQ(L"noext", doc.GetTitle());
}

TEST(Document, UnmodifiedDocumentNeedsNoQuestion)
{
    CTestDoc doc;
    EXPECT_TRUE(doc.SaveModified());
}

TEST(Document, BaseOpensAndSavesNothing)
{
    CDocument doc;
    EXPECT_FALSE(doc.OnOpenDocument(L"C:\\any.tpj"));
    EXPECT_FALSE(doc.OnSaveDocument(L"C:\\any.tpj"));
}

TEST_F(AppFixture, NewDocumentCreatesFrameAndBecomesMainWindow)
{
    app.OnFileNew();
    ASSERT_NE(nullptr, Doc());
    ASSERT_NE(nullptr, app.m_pMainWnd);
    EXPECT_TRUE(app.m_pMainWnd->IsKindOf(RUNTIME_CLASS(CTestFrame)));
    EXPECT_EQ(L"Project", Doc()->GetTitle());  // the template's new-file name
    EXPECT_EQ(L"Project - Test Program", app.m_pMainWnd->GetWindowText());
    EXPECT_EQ(std::vector<std::wstring>{L"new"}, g_events);
    CDocument* first = Doc();
    app.OnFileNew();  // the single document is reused
    EXPECT_EQ(first, Doc());
}

TEST_F(AppFixture, OpenSetsPathTitleAndRecentFile)
{
    const std::wstring path = MakeFile(L"qyfw_good.tpj", "GOOD");
    ASSERT_NE(nullptr, app.OpenDocumentFile(path.c_str()));
    EXPECT_EQ(L"loaded", Doc()->content);
    EXPECT_EQ(_wcsicmp(path.c_str(), Doc()->GetPathName().c_str()), 0);
    EXPECT_EQ(L"qyfw_good", Doc()->GetTitle());
    ASSERT_EQ(1, app.GetRecentFileList()->GetCount());
    EXPECT_EQ(0, _wcsicmp(path.c_str(), (*app.GetRecentFileList())[0].c_str()));
}

TEST_F(AppFixture, FailedOpenOfBrokenFileDropsTheOldPath)
{
    const std::wstring good = MakeFile(L"qyfw_good2.tpj", "GOOD");
    const std::wstring bad = MakeFile(L"qyfw_bad.tpj", "BROKEN");
    ASSERT_NE(nullptr, app.OpenDocumentFile(good.c_str()));
    EXPECT_EQ(nullptr, app.OpenDocumentFile(bad.c_str()));
    // The job was reset by the failed read: saving must not go to the good project's file.
    EXPECT_EQ(L"fresh", Doc()->content);
    EXPECT_TRUE(Doc()->GetPathName().empty());
    EXPECT_EQ(L"Project", Doc()->GetTitle());
}

// The program's first open (a project on its command line) fails: the frame made for it goes,
// but the program goes on to a fresh job, so that frame must not end the message loop.
TEST_F(AppFixture, FirstOpenThatFailsLeavesNoMainWindowAndNoQuit)
{
    const std::wstring bad = MakeFile(L"qyfw_bad_first.tpj", "BROKEN");
    EXPECT_EQ(nullptr, app.OpenDocumentFile(bad.c_str()));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the failed open posted a quit";
    app.OnFileNew();
    ASSERT_NE(nullptr, app.m_pMainWnd);
    EXPECT_TRUE(app.m_pMainWnd->IsWindow());
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(AppFixture, FailedOpenOfMissingFileKeepsTheDocument)
{
    const std::wstring good = MakeFile(L"qyfw_good3.tpj", "GOOD");
    ASSERT_NE(nullptr, app.OpenDocumentFile(good.c_str()));
    EXPECT_EQ(nullptr, app.OpenDocumentFile(TempPath(L"qyfw_missing.tpj").c_str()));
    EXPECT_EQ(L"loaded", Doc()->content);
    EXPECT_EQ(0, _wcsicmp(good.c_str(), Doc()->GetPathName().c_str()));
}

TEST_F(AppFixture, SaveUnderKnownPathAndFailedSaveKeepsPath)
{
    const std::wstring path = MakeFile(L"qyfw_save.tpj", "GOOD");
    ASSERT_NE(nullptr, app.OpenDocumentFile(path.c_str()));
    Doc()->SetModifiedFlag();
    EXPECT_TRUE(Doc()->DoFileSave());
    EXPECT_EQ(0, _wcsicmp(path.c_str(), Doc()->savedTo.c_str()));
    EXPECT_FALSE(Doc()->IsModified());

    Doc()->saveResult = FALSE;
    const std::wstring other = TempPath(L"qyfw_other.tpj");
    EXPECT_FALSE(Doc()->DoSave(other.c_str()));
    EXPECT_EQ(0, _wcsicmp(path.c_str(), Doc()->GetPathName().c_str()));
}

TEST_F(AppFixture, CommandsRouteDocumentFrameApplication)
{
    app.OnFileNew();
    HWND frame = app.m_pMainWnd->m_hWnd;
    struct Case {
        UINT id;
        const wchar_t* handler;
    } cases[] = {{41001, L"doc-command"}, {41002, L"frame-command"}, {41003, L"app-command"}};
    for (const Case& c : cases) {
        g_events.clear();
        SendMessageW(frame, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        EXPECT_EQ(std::vector<std::wstring>{c.handler}, g_events) << c.id;
    }
}

TEST_F(AppFixture, FrameMakesTheTemplatesViewAndRoutesThroughIt)
{
    delete app.m_pDocManager;
    app.m_pDocManager = nullptr;
    tmpl = new CSingleDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                  RUNTIME_CLASS(CTestView));
    app.AddDocTemplate(tmpl);
    app.OnFileNew();
    ASSERT_NE(nullptr, app.m_pMainWnd);
    auto* frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
    CView* view = frame->GetActiveView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(Doc(), view->GetDocument());
    EXPECT_EQ(view->m_hWnd, frame->GetDlgItem(IDW_PANE_FIRST));
    EXPECT_EQ((std::vector<std::wstring>{L"new", L"view-initial-update"}), g_events);
    struct Case {
        UINT id;
        const wchar_t* handler;
    } cases[] = {{41004, L"view-command"}, {41001, L"view-command"}, {41002, L"frame-command"}};
    for (const Case& c : cases) {
        g_events.clear();
        SendMessageW(frame->m_hWnd, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        EXPECT_EQ(std::vector<std::wstring>{c.handler}, g_events) << c.id;
    }
    // The view goes with the frame's window; the frame no longer points at it.
    frame->DestroyWindow();
    EXPECT_EQ(nullptr, app.m_pMainWnd);
}

TEST_F(AppFixture, MenuUpdateDisablesCommandsWithoutHandlers)
{
    app.OnFileNew();
    HWND frame = app.m_pMainWnd->m_hWnd;
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    ASSERT_NE(nullptr, file);
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    auto state = [&](UINT id) { return GetMenuState(file, id, MF_BYCOMMAND); };
    EXPECT_FALSE(state(ID_TEST_MENU_HANDLED) & MF_GRAYED);
    EXPECT_TRUE(state(ID_TEST_MENU_UNHANDLED) & MF_GRAYED);
    EXPECT_TRUE(state(ID_TEST_MENU_UPDATED) & MF_CHECKED);
}

TEST_F(AppFixture, RecentFileMenuListsTheFiles)
{
    const std::wstring path = MakeFile(L"qyfw_menu.tpj", "GOOD");
    ASSERT_NE(nullptr, app.OpenDocumentFile(path.c_str()));
    HWND frame = app.m_pMainWnd->m_hWnd;
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    wchar_t text[128] = {};
    GetMenuStringW(file, ID_FILE_MRU_FILE1, text, 128, MF_BYCOMMAND);
    EXPECT_STREQ(L"&1 qyfw_menu.tpj", text);
    EXPECT_FALSE(GetMenuState(file, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(AppFixture, ClosingTheMainFrameClosesTheDocumentAndQuits)
{
    app.OnFileNew();
    HWND frame = app.m_pMainWnd->m_hWnd;
    g_events.clear();
    SendMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(nullptr, tmpl->GetFirstDocument());
    EXPECT_EQ((std::vector<std::wstring>{L"frame-destroyed-with-doc", L"doc-deleted"}), g_events);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(AppFixture, IdleTimeUpdatesTheFrameTitle)
{
    app.OnFileNew();
    HWND frame = app.m_pMainWnd->m_hWnd;
    SetWindowTextW(frame, L"stale");
    app.OnIdle(0);
    EXPECT_EQ(L"Project - Test Program", app.m_pMainWnd->GetWindowText());
}

TEST_F(AppFixture, RunLoopsWithIdleUntilQuit)
{
    struct CountingApp : CTestApp {
        int idleCalls = 0;
        BOOL OnIdle(LONG count) override
        {
            if (count == 0 && ++idleCalls == 3)
                PostQuitMessage(7);
            else if (count == 0)
                PostMessageW(nullptr, WM_NULL, 0, 0);  // an input-like message starts a new idle round
            return CWinApp::OnIdle(count);
        }
    } counting;
    EXPECT_EQ(7, counting.Run());
    EXPECT_EQ(3, counting.idleCalls);
}

TEST_F(AppFixture, RecentFileListKeepsFourNewestOnceEach)
{
    std::vector<std::wstring> names;
    for (int i = 1; i <= 5; ++i)
        names.push_back(L"C:\\Jobs\\job" + std::to_wstring(i) + L".tpj");
    for (const std::wstring& n : names)
        app.AddToRecentFileList(n.c_str());
    app.AddToRecentFileList(L"c:\\JOBS\\JOB3.TPJ");  // the same file in other letter case
    CRecentFileList* list = app.GetRecentFileList();
    ASSERT_EQ(4, list->GetCount());
    EXPECT_EQ(L"c:\\JOBS\\JOB3.TPJ", (*list)[0]);
    EXPECT_EQ(names[4], (*list)[1]);
    EXPECT_EQ(names[3], (*list)[2]);
    EXPECT_EQ(names[1], (*list)[3]);

    // Stored under "Recent File List" as File1..File4 and read back by the next start.
    EXPECT_EQ(names[4], app.GetProfileString(L"Recent File List", L"File2"));
    EXPECT_EQ(L"", app.GetProfileString(L"Recent File List", L"File5"));
    CRecentFileList again(app.GetRegistryPath(), L"Recent File List", L"File%d", 4);
    again.ReadList();
    ASSERT_EQ(4, again.GetCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*list)[i], again[i]);
}

TEST_F(AppFixture, ProfileValuesLiveUnderTheApplicationKey)
{
    EXPECT_EQ(L"Software\\" + key + L"\\FrameworkTest", app.GetRegistryPath());
    EXPECT_EQ(5u, app.GetProfileInt(L"Settings", L"Missing", 5));
    EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Count", 12));
    EXPECT_EQ(12u, app.GetProfileInt(L"Settings", L"Count", 0));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Name", L"value"));
    EXPECT_EQ(L"value", app.GetProfileString(L"Settings", L"Name"));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Name", nullptr));
    EXPECT_EQ(L"gone", app.GetProfileString(L"Settings", L"Name", L"gone"));
}

} // namespace
