#include "AppTestSupport.h"

#include "base/SystemHelpers.h"

#include <shlwapi.h>

namespace {

bool CopyTree(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((from + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = CopyTree(from + name + L"\\", to + name + L"\\") && ok;
        } else {
            // Test programs are large and not part of the installed program.
            if (name.rfind(L"test_", 0) == 0 || name.rfind(L"bench_", 0) == 0)
                continue;
            ok = CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return ok;
}

void DeleteTree(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path + name + L"\\");
            else
                DeleteFileW((path + name).c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

struct FindContext {
    DWORD pid;
    const wchar_t* className;
    std::vector<HWND>* found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lp)
{
    auto* context = reinterpret_cast<FindContext*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != context->pid || !IsWindowVisible(window))
        return TRUE;
    if (context->className && WindowClass(window) != context->className)
        return TRUE;
    context->found->push_back(window);
    return TRUE;
}

BOOL CALLBACK FindIconStatic(HWND child, LPARAM lp)
{
    if (WindowClass(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HWND*>(lp) = child;
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::wstring TestProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    PathRemoveFileSpecW(path);
    return std::wstring(path) + L"\\";
}

TempProgramFolder::TempProgramFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    m_path = std::wstring(temp) + L"qyapp" + std::to_wstring(GetCurrentProcessId()) + L"_" +
             std::to_wstring(++counter) + L"\\";
    DeleteTree(m_path);
    CopyTree(TestProgramFolder(), m_path);
}

TempProgramFolder::~TempProgramFolder()
{
    // A child may still be letting go of its files.
    for (int i = 0; i < 20; ++i) {
        DeleteTree(m_path);
        if (GetFileAttributesW(m_path.c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
        Sleep(100);
    }
}

bool TempProgramFolder::Remove(const std::wstring& relative) const
{
    return DeleteFileW((m_path + relative).c_str()) != 0;
}

bool TempProgramFolder::Write(const std::wstring& relative, const std::string& content) const
{
    HANDLE file = CreateFileW((m_path + relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size();
    CloseHandle(file);
    return ok;
}

ChildProcess::~ChildProcess()
{
    if (IsRunning()) {
        Kill();
    }
    if (m_info.hProcess)
        CloseHandle(m_info.hProcess);
    if (m_info.hThread)
        CloseHandle(m_info.hThread);
}

bool ChildProcess::Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& currentDir)
{
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    return CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          currentDir.empty() ? nullptr : currentDir.c_str(), &startup, &m_info) != 0;
}

bool ChildProcess::WaitExit(DWORD timeoutMs)
{
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool ChildProcess::IsRunning() const
{
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD ChildProcess::ExitCode() const
{
    DWORD code = STILL_ACTIVE;
    if (m_info.hProcess)
        GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

void ChildProcess::Kill()
{
    if (m_info.hProcess && IsRunning()) {
        TerminateProcess(m_info.hProcess, 99);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
}

std::wstring WindowClass(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

namespace {

struct StepSearch {
    int step;
};

struct DescendantSearch {
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchDescendant(HWND wnd, LPARAM lp)
{
    auto* search = reinterpret_cast<DescendantSearch*>(lp);
    if (IsWindowVisible(wnd) && (*search->match)(wnd)) {
        search->found = wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindStepCaption(HWND wnd, LPARAM lp)
{
    // The step captions of the kind chooser, track editor, layout and print views.
    static const struct {
        int id;
        int step;
    } kCaptions[] = {{1172, 1}, {1171, 2}, {1092, 3}, {1076, 4}};
    if (!IsWindowVisible(wnd))
        return TRUE;
    for (const auto& c : kCaptions)
        if (GetDlgCtrlID(wnd) == c.id) {
            reinterpret_cast<StepSearch*>(lp)->step = c.step;
            return FALSE;
        }
    return TRUE;
}

} // namespace

HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& match)
{
    DescendantSearch search = {&match, nullptr};
    EnumChildWindows(parent, MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDescendant(HWND parent, int id)
{
    return FindDescendant(parent, [id](HWND w) { return GetDlgCtrlID(w) == id; });
}

int VisibleWizardStep(HWND main)
{
    StepSearch search = {0};
    EnumChildWindows(main, FindStepCaption, reinterpret_cast<LPARAM>(&search));
    return search.step;
}

bool WaitForWizardStep(HWND main, int step, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (VisibleWizardStep(main) == step)
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        PumpFor(20);
    }
}

std::vector<HWND> ProcessWindows(DWORD pid, const wchar_t* className)
{
    std::vector<HWND> found;
    FindContext context{pid, className, &found};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&context));
    return found;
}

HWND WaitForWindow(DWORD pid, const std::function<bool(HWND)>& match, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        for (HWND window : ProcessWindows(pid)) {
            if (match(window))
                return window;
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND WaitForClass(DWORD pid, const wchar_t* className, DWORD timeoutMs)
{
    return WaitForWindow(pid, [className](HWND w) { return WindowClass(w) == className; }, timeoutMs);
}

std::wstring MessageBoxText(HWND box)
{
    wchar_t text[2048] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 2048);
    return text;
}

BoxIcon MessageBoxIcon(HWND box)
{
    HWND icon = nullptr;
    EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&icon));
    if (!icon || !IsWindowVisible(icon))
        return BoxIcon::None;
    RECT rect;
    GetWindowRect(icon, &rect);
    // Wine draws the error icon as a red disc and the warning icon as a yellow triangle.
    const int red = CountScreenPixels(rect, [](BYTE r, BYTE g, BYTE b) { return r > 160 && g < 90 && b < 90; });
    const int yellow = CountScreenPixels(rect, [](BYTE r, BYTE g, BYTE b) { return r > 180 && g > 150 && b < 90; });
    if (red > 40 && red > yellow)
        return BoxIcon::Error;
    if (yellow > 40)
        return BoxIcon::Warning;
    return BoxIcon::Other;
}

void CloseMessageBox(HWND box)
{
    HWND button = GetDlgItem(box, IDOK);
    if (!button)
        button = GetDlgItem(box, IDCANCEL);
    if (button)
        SendMessageW(button, BM_CLICK, 0, 0);
    else
        PostMessageW(box, WM_CLOSE, 0, 0);
}

int CountScreenPixels(const RECT& rect, const std::function<bool(BYTE r, BYTE g, BYTE b)>& test)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIB32(screen, width, height, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    int count = 0;
    const auto* pixels = static_cast<const BYTE*>(bits);
    for (int i = 0; pixels && i < width * height; ++i) {
        if (test(pixels[i * 4 + 2], pixels[i * 4 + 1], pixels[i * 4]))
            ++count;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return count;
}

std::wstring EnglishString(UINT id)
{
    HMODULE library = LoadLibraryExW((TestProgramFolder() + L"ENUQYRes.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    wchar_t text[2048] = {};
    if (library) {
        LoadStringW(library, id, text, 2048);
        FreeLibrary(library);
    }
    return text;
}

void PumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}
