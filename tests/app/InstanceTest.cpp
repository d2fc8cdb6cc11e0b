// The instance mutex, the window share and the file hand-over to a running instance.
#include <gtest/gtest.h>

#include <process.h>

#include "AppTestSupport.h"
#include "shell/InstanceGuard.h"

namespace {

TEST(InstanceMutexTest, SecondCreationReportsARunningInstance)
{
    // The result tells whether the name existed already. The second call comes from the same
    // process and still reports TRUE, because the system looks at the name and not at who created
    // it.
    EXPECT_FALSE(CreateInstanceMutex(TRUE));
    EXPECT_EQ(GetInstanceMutexName(), L"Global\\Vantorel_Quillory");
    EXPECT_TRUE(CreateInstanceMutex(TRUE));
    HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\Vantorel_Quillory");
    EXPECT_NE(other, nullptr);
    // A named mutex lives until its last handle is closed. This handle must go before
    // CloseInstanceMutex(), or the name would still be found afterwards.
    CloseHandle(other);
    CloseInstanceMutex();
    other = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\Vantorel_Quillory");
    EXPECT_EQ(other, nullptr) << "closing releases the name";
    if (other)
        CloseHandle(other);
}

// A receiving main window on its own thread, as the first instance would have it.
class Receiver {
public:
    // Returns once the thread has signalled that its window exists, so Window() can be used at
    // once. The class name is kept as a pointer and has to outlive the object.
    explicit Receiver(const wchar_t* className, DWORD hangMs = 0) : m_className(className), m_hangMs(hangMs)
    {
        m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Receiver::Run, this, 0, nullptr));
        WaitForSingleObject(m_ready, 5000);
    }
    ~Receiver()
    {
        // WM_CLOSE destroys the window, WM_DESTROY posts the quit message, and that ends the loop
        // in Run(). The thread uses this object until then, so it is waited for before the handles
        // are closed; 15 seconds also cover the longest hang used here.
        PostMessageW(m_window, WM_CLOSE, 0, 0);
        WaitForSingleObject(m_thread, 15000);
        CloseHandle(m_thread);
        CloseHandle(m_ready);
    }
    HWND Window() const { return m_window; }
    int Received() const { return m_received; }
    const std::vector<BYTE>& Data() const { return m_data; }
    WPARAM LastWParam() const { return m_wParam; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
    {
        // Null for messages that arrive while the window is being created, since the pointer is
        // stored only afterwards.
        auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (msg == WM_COPYDATA && self) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
            ++self->m_received;
            self->m_wParam = wp;
            const BYTE* bytes = static_cast<const BYTE*>(data->lpData);
            // The sender's data is valid only while the message is being handled, so it is copied.
            self->m_data.assign(bytes, bytes + data->cbData);
            return TRUE;
        }
        if (msg == WM_CLOSE) {
            DestroyWindow(window);
            return 0;
        }
        if (msg == WM_DESTROY) {
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, msg, wp, lp);
    }
    static unsigned __stdcall Run(void* arg)
    {
        auto* self = static_cast<Receiver*>(arg);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = self->m_className;
        RegisterClassW(&wc);
        self->m_window = CreateWindowW(self->m_className, L"receiver", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                       wc.hInstance, nullptr);
        // Stored before the event is set; a WM_COPYDATA that came earlier would find no object and
        // go uncounted.
        SetWindowLongPtrW(self->m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->m_ready);
        // The window exists but its thread handles no messages during this time, as in a hung
        // program. The event is already set, so the constructor does not wait for it.
        if (self->m_hangMs)
            Sleep(self->m_hangMs);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        // Several tests use kMainWindowClass in turn, so the name is given up for the next
        // registration.
        UnregisterClassW(self->m_className, wc.hInstance);
        return 0;
    }

    const wchar_t* m_className;
    DWORD m_hangMs;
    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;
    int m_received = 0;
    // Starts at a value other than the expected 0, so a test can tell that the message set it.
    WPARAM m_wParam = 1;
    std::vector<BYTE> m_data;
};

TEST(WindowShareTest, LaterStartFindsThePublishedWindow)
{
    const std::wstring name = L"QyShareTest" + std::to_wstring(GetCurrentProcessId());
    CInstanceWindowShare first(name.c_str());
    EXPECT_TRUE(first.IsFirstInstance());
    Receiver main(L"QyShareTestWindow");
    // Minimised first, so that the later activation has something to restore.
    ShowWindow(main.Window(), SW_MINIMIZE);
    first.PublishMainWindow(main.Window());

    CInstanceWindowShare later(name.c_str());
    EXPECT_FALSE(later.IsFirstInstance());
    EXPECT_EQ(later.ActivateFirstInstance(), main.Window());
    EXPECT_FALSE(IsIconic(main.Window())) << "a minimised first window is restored";
}

TEST(WindowShareTest, NothingPublishedGivesNoWindow)
{
    CInstanceWindowShare share(L"QyShareTestNone");
    EXPECT_TRUE(share.IsFirstInstance());
    EXPECT_EQ(share.ActivateFirstInstance(), nullptr);
}

TEST(HandOverTest, WholePathWithItsTerminatingZero)
{
    Receiver main(kMainWindowClass);
    std::wstring path = L"C:\\";
    while (path.size() < 196)
        path += L"abcdefghi\\";
    // The loop grows the path from 3 in steps of 10 to 203 characters; cutting it to 196 and
    // adding ".qyp" gives 200. With the terminating zero, 201 characters or 402 bytes must arrive.
    path.resize(196);
    path += L".qyp"; // 200 characters
    ASSERT_TRUE(SendFileToInstance(main.Window(), path));
    ASSERT_EQ(main.Received(), 1);
    ASSERT_EQ(main.Data().size(), (path.size() + 1) * sizeof(wchar_t));
    const auto* text = reinterpret_cast<const wchar_t*>(main.Data().data());
    EXPECT_EQ(text[path.size()], L'\0');
    EXPECT_EQ(std::wstring(text), path);
}

TEST(HandOverTest, LaterStartHandsItsFileToTheFirstInstanceAndEnds)
{
    // A first instance that no longer holds the mutex but still has its window share.
    Receiver main(kMainWindowClass);
    CInstanceWindowShare share(L"QuilloryInstance");
    share.PublishMainWindow(main.Window());
    TempProgramFolder folder;
    std::wstring path = folder.Path();
    while (path.size() < 196)
        path += L"x";
    path += L".qyp";
    ChildProcess later;
    // The quotes keep the path one argument even if the temporary folder's name contains blanks.
    ASSERT_TRUE(later.Start(folder.Exe(), L"\"" + path + L"\""));
    EXPECT_TRUE(later.WaitExit(15000));
    EXPECT_TRUE(ProcessWindows(later.Pid()).empty());
    ASSERT_EQ(main.Received(), 1);
    EXPECT_EQ(main.LastWParam(), 0u);
    ASSERT_EQ(main.Data().size(), (path.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(main.Data().data())), path);
}

TEST(HandOverTest, WindowOfAnotherClassGetsNothing)
{
    Receiver stranger(L"SomeOtherProgramWindow");
    EXPECT_FALSE(SendFileToInstance(stranger.Window(), L"C:\\x.qyp"));
    EXPECT_EQ(stranger.Received(), 0);
    EXPECT_FALSE(SendFileToInstance(nullptr, L"C:\\x.qyp"));
}

TEST(HandOverTest, HungFirstInstanceDoesNotHangTheStart)
{
    Receiver hung(kMainWindowClass, 6000);
    const DWORD start = GetTickCount();
    // A send that simply waited would succeed once the window wakes after 6000 ms, so the false
    // result shows that the sender gave up first.
    EXPECT_FALSE(SendFileToInstance(hung.Window(), L"C:\\x.qyp"));
    EXPECT_LT(GetTickCount() - start, 7000u);
}

} // namespace

#include "shell/CopyDataFile.h"

namespace {

TEST(CopyDataFileTest, OnlyTerminatedPathsOfExistingProjects)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The extension is in capitals on purpose: it must be accepted regardless of case.
    const std::wstring project = std::wstring(temp) + L"qycopydata.QYP";
    const std::wstring other = std::wstring(temp) + L"qycopydata.txt";
    for (const std::wstring& name : {project, other}) {
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
    }
    // The byte count is passed separately from the text, so a case can claim a size that leaves
    // out the terminating zero or splits a character.
    auto accept = [](const std::wstring& text, size_t bytes, std::wstring* out) {
        COPYDATASTRUCT data = {0, static_cast<DWORD>(bytes), const_cast<wchar_t*>(text.c_str())};
        return GetCopyDataProjectPath(&data, out);
    };
    std::wstring path;
    EXPECT_TRUE(accept(project, (project.size() + 1) * 2, &path));
    EXPECT_EQ(path, project);
    EXPECT_FALSE(accept(project, project.size() * 2, &path)) << "no terminating zero within the size";
    EXPECT_FALSE(accept(project, project.size() * 2 + 1, &path));
    EXPECT_FALSE(accept(other, (other.size() + 1) * 2, &path));
    const std::wstring missing = std::wstring(temp) + L"qy-no-such.qyp";
    EXPECT_FALSE(accept(missing, (missing.size() + 1) * 2, &path));
    // Two bytes hold nothing but the terminating zero: correctly terminated, yet an empty path.
    EXPECT_FALSE(accept(L"", 2, &path));
    EXPECT_FALSE(GetCopyDataProjectPath(nullptr, &path));
    DeleteFileW(project.c_str());
    DeleteFileW(other.c_str());
}

} // namespace
