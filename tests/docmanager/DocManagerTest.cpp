// The document manager's prompt with the real system file dialog, driven from a second thread as a
// user would: find the dialog, type the name into it, press its button.
#include "shell/DocManagerEx.h"
#include "shell/FileDialogEx.h"
#include "shell/SingleDocTemplateEx.h"

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int kFileNameCombo = 0x47c;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFilterCombo = 0x470;    // cmb1

// What the user does in one dialog, and what was seen there.
struct DialogStep {
    // typed and cancel are the instructions; with cancel set, typed is not used. The fields after
    // them are filled in by the driver.
    std::wstring typed;
    bool cancel = false;
    bool found = false;
    std::wstring title;
    std::vector<std::wstring> filters;
};

// Passed through EnumWindows as its LPARAM: pid goes in, found comes out and stays null without a
// match.
struct FindContext {
    DWORD pid;
    HWND found;
};

// Accepts only a visible window of the system dialog class in the wanted process, so dialogs of
// other programs are not touched. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindDialog(HWND wnd, LPARAM lp)
{
    auto* ctx = reinterpret_cast<FindContext*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (pid == ctx->pid && wcscmp(cls, L"#32770") == 0 && IsWindowVisible(wnd)) {
        ctx->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// Polls every 50 ms and returns null on timeout. Enumeration yields one window per pass; if that
// is still notThis, the dialog just answered, the loop sleeps and looks again.
HWND WaitForDialog(HWND notThis, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    while (GetTickCount() - start < timeoutMs) {
        FindContext ctx = {GetCurrentProcessId(), nullptr};
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&ctx));
        if (ctx.found && ctx.found != notThis)
            return ctx.found;
        Sleep(50);
    }
    return nullptr;
}

// EnumChildWindows also visits children of children, so the edit is found even when it sits in a
// combo box nested inside another.
BOOL CALLBACK FindEdit(HWND wnd, LPARAM lp)
{
    wchar_t cls[16] = {};
    GetClassNameW(wnd, cls, 16);
    if (_wcsicmp(cls, L"Edit") == 0) {
        *reinterpret_cast<HWND*>(lp) = wnd;
        return FALSE;
    }
    return TRUE;
}

// The edit the user types the name into (inside the name combo box of the explorer style).
HWND FileNameEdit(HWND dlg)
{
    if (HWND combo = GetDlgItem(dlg, kFileNameCombo)) {
        HWND edit = nullptr;
        EnumChildWindows(combo, FindEdit, reinterpret_cast<LPARAM>(&edit));
        // A combo without an inner edit takes the text itself; a dialog without the combo uses the
        // plain edit below.
        return edit ? edit : combo;
    }
    return GetDlgItem(dlg, kFileNameEdit);
}

// Drives the dialogs that the thread under test opens, one step per dialog.
class CDialogDriver {
public:
    // The thread has to run before the dialog opens, because the modal call then blocks the
    // caller. All members are initialised before this body, so Run finds them ready.
    explicit CDialogDriver(std::deque<DialogStep> steps) : m_steps(std::move(steps))
    {
        m_thread = CreateThread(nullptr, 0, &CDialogDriver::Run, this, 0, nullptr);
    }
    ~CDialogDriver() { Finish(); }
    // Joins the driver thread. A second call does nothing because the handle is cleared, so the
    // destructor may follow an explicit call.
    void Finish()
    {
        if (m_thread) {
            WaitForSingleObject(m_thread, 20000);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
    }
    // Filled by the driver thread without a lock, so read it only after Finish.
    std::vector<DialogStep> done;

private:
    // Handles one dialog per step: wait for it, note its title and filters, answer it, wait until
    // it is gone, then record the step.
    static DWORD WINAPI Run(void* p)
    {
        auto* self = static_cast<CDialogDriver*>(p);
        HWND previous = nullptr;
        while (!self->m_steps.empty()) {
            DialogStep step = self->m_steps.front();
            self->m_steps.pop_front();
            HWND dlg = WaitForDialog(previous, 10000);
            if (!dlg) {
                // If no dialog appears within 10 seconds, the step is recorded with found still
                // false and the remaining steps are dropped.
                self->done.push_back(step);
                break;
            }
            step.found = true;
            Sleep(100);  // visible comes a moment before the dialog has filled its controls
            wchar_t text[256] = {};
            GetWindowTextW(dlg, text, 256);
            step.title = text;
            if (HWND filters = GetDlgItem(dlg, kFilterCombo)) {
                const int count = static_cast<int>(SendMessageW(filters, CB_GETCOUNT, 0, 0));
                for (int i = 0; i < count; ++i) {
                    wchar_t item[256] = {};
                    // The buffer holds 255 characters and the terminator. A longer entry is not
                    // fetched and is recorded as an empty string, so the number of filters stays
                    // right.
                    if (SendMessageW(filters, CB_GETLBTEXTLEN, i, 0) < 255)
                        SendMessageW(filters, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                    step.filters.push_back(item);
                }
            }
            if (step.cancel) {
                // Posted and not sent: a sent command would hold this thread until the dialog had
                // handled it, which can include showing another window.
                PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
            } else {
                HWND edit = FileNameEdit(dlg);
                // Clears the proposed name first. This call is sent and so has finished before the
                // first character is posted.
                SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
                // The characters and the OK command go to the same thread's queue, which keeps
                // their order, so the name is complete when the button is handled.
                for (wchar_t c : step.typed)
                    PostMessageW(edit, WM_CHAR, c, 1);
                PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
            }
            // The next step must not start while this dialog is still up, but a dialog that
            // refuses the input must not block the driver for ever.
            const DWORD start = GetTickCount();
            while (IsWindow(dlg) && GetTickCount() - start < 10000)
                Sleep(20);
            if (IsWindow(dlg))  // never leave the test hanging in a dialog
                PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
            previous = dlg;
            self->done.push_back(step);
        }
        return 0;
    }
    std::deque<DialogStep> m_steps;
    HANDLE m_thread = nullptr;
};

// Opening and saving succeed without touching the file, so the empty files made by Touch serve as
// projects.
class CProjectDoc : public CDocument {
    DECLARE_DYNCREATE(CProjectDoc)
public:
    BOOL OnOpenDocument(const wchar_t*) override { return TRUE; }
    BOOL OnSaveDocument(const wchar_t*) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CProjectDoc, CDocument)

// A fresh folder for the files of one test, removed with what it holds.
class DocManagerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps test runs at the same time out of each other's folder. The path
        // ends in a backslash so that names can simply be appended.
        folder = std::wstring(temp) + L"qydm" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        // The manager and the template are handed to app. The fixture keeps the pointers for its
        // calls and does not delete them.
        manager = new CDocManagerEx;
        app.m_pDocManager = manager;
        tmpl = new CSingleDocTemplateEx(128, RUNTIME_CLASS(CProjectDoc), RUNTIME_CLASS(CFrameWnd), nullptr);
        app.AddDocTemplate(tmpl);
    }
    void TearDown() override
    {
        // Only a test that really opens a project gets a main window; after the others this is
        // null.
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                // The search also returns "." and "..", for which DeleteFileW just fails. The
                // folder must be empty before RemoveDirectoryW can remove it.
                DeleteFileW((folder + data.cFileName).c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
        MSG msg;
        // The tests share one thread and its queue, so leftover messages, a WM_QUIT among them,
        // are thrown away before the next test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    std::wstring Touch(const wchar_t* name)
    {
        const std::wstring path = folder + name;
        // CREATE_ALWAYS leaves an empty file. The handle is opened without sharing, so it must be
        // closed before the dialog or the clean-up can use the file.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
        return path;
    }
    // name is both the proposed name and the result. The driver starts first, DoPromptFileName
    // then blocks until its dialogs are answered, and done is copied only after the thread has
    // been joined.
    BOOL Prompt(std::wstring& name, BOOL open, std::deque<DialogStep> steps, std::vector<DialogStep>* seen)
    {
        CDialogDriver driver(std::move(steps));
        const BOOL ok = manager->DoPromptFileName(name, 0, open ? OFN_FILEMUSTEXIST : 0, open, nullptr);
        driver.Finish();
        if (seen)
            *seen = driver.done;
        return ok;
    }

    CWinApp app{L"DocManagerTest"};
    CDocManagerEx* manager = nullptr;
    CSingleDocTemplateEx* tmpl = nullptr;
    std::wstring folder;
};

TEST_F(DocManagerFixture, SaveAppendsTheProjectExtensionWhereNeeded)
{
    // Any extension other than the project's counts as part of the name, so foo.txt becomes
    // foo.txt.qyp. Letter case does not matter, so Mixed.QYP stays as typed.
    struct Case {
        const wchar_t* typed;
        const wchar_t* expected;
    } cases[] = {
        {L"foo", L"foo.qyp"},
        {L"foo.txt", L"foo.txt.qyp"},
        {L"Mixed.QYP", L"Mixed.QYP"},
    };
    for (const Case& c : cases) {
        std::wstring name;
        std::vector<DialogStep> seen;
        DialogStep step;
        // A full path makes the result independent of the folder in which the dialog happens to
        // open.
        step.typed = folder + c.typed;
        ASSERT_TRUE(Prompt(name, FALSE, {step}, &seen)) << c.typed;
        ASSERT_EQ(1u, seen.size());
        EXPECT_TRUE(seen[0].found);
        EXPECT_EQ(0, _wcsicmp((folder + c.expected).c_str(), name.c_str())) << name;
    }
}

TEST_F(DocManagerFixture, DialogOffersOnlyProjectFilesWithDefaultTitles)
{
    std::wstring name;
    std::vector<DialogStep> seen;
    DialogStep cancel;
    cancel.cancel = true;
    EXPECT_FALSE(Prompt(name, TRUE, {cancel}, &seen));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(L"Open Project", seen[0].title);
    // Comparing the whole list also proves that there is no second entry, such as one for all
    // files.
    EXPECT_EQ(std::vector<std::wstring>{L"Quillory Projects (*.qyp)"}, seen[0].filters);

    EXPECT_FALSE(Prompt(name, FALSE, {cancel}, &seen));
    EXPECT_EQ(L"Save Project As", seen[0].title);
}

TEST_F(DocManagerFixture, OneShotTitleThenDefaultAgain)
{
    // A name that SetValue does not know gives a non-zero result and leaves the next title empty;
    // success is 0.
    EXPECT_NE(0, manager->SetValue(L"Caption", L"ignored"));
    EXPECT_TRUE(manager->GetNextTitle().empty());
    EXPECT_EQ(0, manager->SetValue(L"Title", L"Save Project"));
    std::wstring name;
    std::vector<DialogStep> seen;
    DialogStep cancel;
    cancel.cancel = true;
    Prompt(name, FALSE, {cancel}, &seen);
    EXPECT_EQ(L"Save Project", seen[0].title);
    // The prompt used up the title although the user cancelled, so the second prompt falls back to
    // the default.
    EXPECT_TRUE(manager->GetNextTitle().empty());
    Prompt(name, FALSE, {cancel}, &seen);
    EXPECT_EQ(L"Save Project As", seen[0].title);
}

TEST_F(DocManagerFixture, OpenRefusesOtherExtensions)
{
    // The file exists, so OFN_FILEMUSTEXIST is satisfied and the refusal rests on the extension
    // alone.
    const std::wstring text = Touch(L"notes.txt");
    const std::wstring project = Touch(L"album.qyp");
    std::wstring name;
    DialogStep step;
    step.typed = text;
    EXPECT_FALSE(Prompt(name, TRUE, {step}, nullptr));
    step.typed = project;
    EXPECT_TRUE(Prompt(name, TRUE, {step}, nullptr));
    EXPECT_EQ(0, _wcsicmp(project.c_str(), name.c_str()));
}

TEST_F(DocManagerFixture, StarsAreRemovedFromTheProposedName)
{
    std::wstring name = L"*.qyp";
    DialogStep cancel;
    cancel.cancel = true;
    // The star is taken out of the caller's own string, and cancelling does not bring it back.
    Prompt(name, FALSE, {cancel}, nullptr);
    EXPECT_EQ(L".qyp", name);
}

TEST_F(DocManagerFixture, AppendedNameOfAnExistingFileIsShownAgain)
{
    const std::wstring existing = Touch(L"keep.txt.qyp");
    std::wstring name;
    std::vector<DialogStep> seen;
    DialogStep type;
    // No file called keep.txt exists, so the clash appears only once .qyp has been appended. The
    // second step cancels the repeated dialog and so ends the prompt.
    type.typed = folder + L"keep.txt";
    DialogStep cancel;
    cancel.cancel = true;
    EXPECT_FALSE(Prompt(name, FALSE, {type, cancel}, &seen));
    ASSERT_EQ(2u, seen.size());
    EXPECT_TRUE(seen[1].found);  // asked again instead of silently replacing keep.txt.qyp
}

TEST_F(DocManagerFixture, FileOpenCommandOpensTheChosenProject)
{
    const std::wstring project = Touch(L"chosen.qyp");
    std::vector<DialogStep> seen;
    {
        DialogStep step;
        step.typed = project;
        CDialogDriver driver({step});
        // OnFileOpen returns no result, so success is read from the template's first document
        // below.
        manager->OnFileOpen();
        driver.Finish();
        seen = driver.done;
    }
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(L"Open Project", seen[0].title);
    ASSERT_NE(nullptr, tmpl->GetFirstDocument());
    EXPECT_EQ(0, _wcsicmp(project.c_str(), tmpl->GetFirstDocument()->GetPathName().c_str()));
}

TEST(SingleDocTemplateEx, ProjectFilesMatchByExtensionOnly)
{
    CSingleDocTemplateEx tmpl(128, RUNTIME_CLASS(CProjectDoc), RUNTIME_CLASS(CFrameWnd), nullptr);
    // This template is not added to an application, so the test loads it itself.
    tmpl.LoadTemplate();
    // Only the end of the file name counts: in the last path .qyp belongs to a folder, so the file
    // is foreign.
    struct Case {
        const wchar_t* path;
        CDocTemplate::Confidence expected;
    } cases[] = {
        {L"C:\\Jobs\\album.qyp", CDocTemplate::yesAttemptNative},
        {L"C:\\Jobs\\ALBUM.QYP", CDocTemplate::yesAttemptNative},
        {L"C:\\Jobs\\album.qyl", CDocTemplate::yesAttemptForeign},
        {L"C:\\Jobs\\album", CDocTemplate::yesAttemptForeign},
        {L"C:\\Jobs.qyp\\album", CDocTemplate::yesAttemptForeign},
    };
    for (const Case& c : cases) {
        // Starts as a non-null dummy to prove that MatchDocType itself writes null. It must never
        // be dereferenced.
        CDocument* match = reinterpret_cast<CDocument*>(1);
        EXPECT_EQ(c.expected, tmpl.MatchDocType(c.path, match)) << c.path;
        EXPECT_EQ(nullptr, match);
    }
    // The open document is never reported, so its file can be read again.
    CProjectDoc* doc = new CProjectDoc;
    tmpl.AddDocument(doc);
    doc->SetPathName(L"C:\\Jobs\\album.qyp", FALSE);
    CDocument* match = nullptr;
    // The path is that of the open document, yet the answer is the same as for a file that is not
    // open.
    EXPECT_EQ(CDocTemplate::yesAttemptNative, tmpl.MatchDocType(L"C:\\Jobs\\album.qyp", match));
    EXPECT_EQ(nullptr, match);
}

TEST(FileDialogEx, StructureSizeFollowsTheSystem)
{
    // From version 5 on the NT family gets the larger size. Version 4 gets the smaller one in both
    // families.
    EXPECT_EQ(88u, CFileDialogEx::StructSizeFor(VER_PLATFORM_WIN32_NT, 5));
    EXPECT_EQ(88u, CFileDialogEx::StructSizeFor(VER_PLATFORM_WIN32_NT, 6));
    EXPECT_EQ(76u, CFileDialogEx::StructSizeFor(VER_PLATFORM_WIN32_NT, 4));
    EXPECT_EQ(76u, CFileDialogEx::StructSizeFor(VER_PLATFORM_WIN32_WINDOWS, 4));
    EXPECT_EQ(88u, CFileDialogEx::CurrentStructSize());  // Wine reports the NT family
}

TEST(FileDialogEx, ChoiceOfSeveralFilesIsMeasuredAsTheBufferReceivesIt)
{
    // The sum is the folder's 10 characters, a separator, each name with its terminator, and a
    // final terminator. Quotes are not counted: a.mp3 and bb.mp3 take 6 and 7, 25 in all. Empty
    // input still counts one empty name, giving 13.
    struct Case {
        const wchar_t* typed;
        size_t chars;
    } cases[] = {
        {L"\"a.mp3\" \"bb.mp3\"", 10 + 1 + 6 + 7 + 1},
        {L"song.mp3", 10 + 1 + 9 + 1},
        {L"\"one.m3u\"", 10 + 1 + 8 + 1},
        {L"\"open", 10 + 1 + 5 + 1}, // an unclosed quote runs to the end
        {L"", 10 + 1 + 1 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chars, CFileDialogEx::ChoiceChars(10, c.typed)) << c.typed;
}

} // namespace
