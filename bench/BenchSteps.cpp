/*
 * Times the program's own steps from inside the process: it makes the application object, main
 * frame and document, then switches steps directly and pumps messages by hand. RunStepFigures
 * measures the first and repeated entries of the layout and print steps, their CPU use at rest,
 * playlist imports, and the track step with a full document. Meanwhile a BoxCloser thread answers
 * message boxes, except while the resting CPU time is taken. At the end the document is reset and
 * the windows and any quit message are cleared away.
 */
#include "BenchSteps.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "base/SystemHelpers.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/QuilloryMainFrm.h"
#include "shell/Resource.h"
#include "shell/SingleDocTemplateEx.h"
#include "shell/WizardStep.h"
#include "views/EditTrackView.h"

namespace {

constexpr double kStepEntryTargetMs = 300.0;
constexpr double kImport10000TargetMs = 2000.0;
constexpr double kImport1000TargetMs = 300.0;
// A step at rest: the CPU time it takes in one second of waiting for messages.
constexpr double kIdleTargetMsPerSecond = 10.0;
constexpr int kTrackStep = 1, kLayoutStep = 2, kPrintStep = 3;

// Keeps the trailing separator, so a file name can be appended directly: "C:\Bench\QyBench.exe"
// gives "C:\Bench\". Without a separator, npos + 1 wraps to 0 and the result is empty.
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Messages handled for the time given, waiting for them as the program's own loop does.
int Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    int handled = 0;
    for (;;) {
        MSG msg;
        // The queue is emptied before the clock is looked at, so waiting messages are handled even
        // if the time is already up.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++handled;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction stays right when the tick count wraps round to 0.
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms)
            return handled;
        // spent is below ms here, so the difference cannot wrap. MWMO_INPUTAVAILABLE also wakes
        // for messages already in the queue, which the plain wait would sleep through once they
        // had been seen.
        MsgWaitForMultipleObjectsEx(0, nullptr, ms - spent, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

double ProcessCpuMs()
{
    FILETIME created, exited, kernel, user;
    // Covers all threads of the process, the BoxCloser's included. FILETIME counts units of 100
    // ns, so 50,000 of them are 5 ms.
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

// Message boxes would wait for a user: each one is answered and counted.
class BoxCloser {
public:
    BoxCloser()
        : m_thread([this] {
              while (!m_stop) {
                  // While paused the thread does no window search, which keeps its own CPU time
                  // out of the resting figure.
                  if (paused) {
                      Sleep(50);
                      continue;
                  }
                  HWND box = FindWindowW(L"#32770", nullptr);
                  DWORD pid = 0;
                  if (box)
                      GetWindowThreadProcessId(box, &pid);
                  // Dialogs of other programs have the same window class, so the process is
                  // compared too. The box must also be visible and hold a control with the id
                  // 0xFFFF.
                  if (box && pid == GetCurrentProcessId() && GetDlgItem(box, 0xFFFF) && IsWindowVisible(box)) {
                      ++count;
                      // Posted rather than sent, so this thread does not wait on the one showing
                      // the box. The pause after it gives the box time to close before it could be
                      // found and counted again.
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                      Sleep(200);
                  }
                  Sleep(20);
              }
          })
    {
    }
    // The flag has to be set before the join, or the loop would not end. The wait is at most about
    // one of the loop's pauses, and the early returns of RunStepFigures pass through here as well.
    ~BoxCloser()
    {
        m_stop = true;
        m_thread.join();
    }
    std::atomic<int> count{0};
    std::atomic<bool> paused{false};

private:
    std::atomic<bool> m_stop{false};
    // Has to stay the last member: members are initialised in order of declaration, so the counter
    // and both flags are ready before the thread reads them.
    std::thread m_thread;
};

// The playlist of n entries in the work folder.
std::wstring WritePlaylist(const std::wstring& folder, int n)
{
    const std::wstring path = folder + L"\\tracks-" + std::to_wstring(n) + L".m3u";
    std::string text = "#EXTM3U\r\n";
    // Lengths run from 120 to 419 seconds and then repeat: entry 1 has 121, entry 299 has 419 and
    // entry 300 has 120.
    for (int i = 1; i <= n; ++i)
        text += "#EXTINF:" + std::to_string(120 + i % 300) + ",Aurora Quartet - Track " + std::to_string(i) +
                "\r\nC:\\Music\\Aurora Quartet\\Track " + std::to_string(i) + ".mp3\r\n";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    // A partial write counts as a failure too, and the caller then gets an empty path.
    const bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) &&
                    written == text.size();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return ok ? path : std::wstring();
}

} // namespace

// FALSE means that the program could not be set up; a figure over its target does not change the
// result.
BOOL RunStepFigures(const BenchPictureFiles& files, const std::wstring& workFolder, int runs)
{
    const std::wstring folder = ProgramFolder();
    HMODULE resources = LoadLibraryW((folder + L"ENUQYRes.dll").c_str());
    if (!resources) {
        std::printf("\n  the program's steps: not measured (no ENUQYRes.dll beside QyBench)\n");
        return FALSE;
    }
    // Set before the application and its frame are made, since the template names a resource,
    // IDR_MAINFRAME.
    SetResourceHandle(resources);
    SetResourceModule(resources);
    SetDataFolder(folder.c_str());
    // Declared before app and so destroyed after it: boxes that come up while the application is
    // torn down are still answered.
    BoxCloser boxes;
    auto app = std::make_unique<CQuilloryApp>();
    auto* docTemplate = new CSingleDocTemplateEx(IDR_MAINFRAME, RUNTIME_CLASS(CQuilloryDoc),
                                                 RUNTIME_CLASS(CQuilloryMainFrm), RUNTIME_CLASS(CView));
    app->AddDocTemplate(docTemplate);
    docTemplate->OpenDocumentFile(nullptr);
    auto* frame = dynamic_cast<CQuilloryMainFrm*>(app->m_pMainWnd);
    auto* doc = frame ? dynamic_cast<CQuilloryDoc*>(frame->GetActiveDocument()) : nullptr;
    if (!frame || !doc) {
        std::printf("\n  the program's steps: not measured (the main frame cannot be made)\n");
        return FALSE;
    }
    frame->SetInitialPlacement(SW_SHOWNORMAL);
    Pump(200);
    // Written straight into the document before any step is entered, so the first entry already
    // has the kind and background.
    doc->m_nLabelKind = kDiscLabel;
    lstrcpynW(doc->m_szBackgroundName, files.background.c_str(), kDocTextChars);
    doc->m_nFillMode = kFillCrop;

    // A step is entered when its view has been drawn on the screen.
    auto enter = [&](int step) {
        frame->SwitchToStep(step);
        // Without RDW_INVALIDATE only what the switch left invalid is painted, but at once and in
        // child windows too, so the drawing falls inside the measured time.
        RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    std::printf("\n  the program's main frame, a disc label with the photo background (crop)\n");
    // First entries are taken once and apart from the loop below, so that their one-time work does
    // not enter the medians.
    PrintFigure("first entry of the layout step (designs, thumbnails)", Measure(1, [&](int) { enter(kLayoutStep); }));
    PrintFigure("first entry of the print step", Measure(1, [&](int) { enter(kPrintStep); }));
    Figure layout, print;
    {
        std::vector<double> layoutTimes, printTimes;
        for (int i = 0; i < runs; ++i) {
            // The two steps alternate, so each entry is a real switch. The messages left over are
            // pumped outside the timed spans.
            double start = Now();
            enter(kLayoutStep);
            layoutTimes.push_back(Now() - start);
            Pump(20);
            start = Now();
            enter(kPrintStep);
            printTimes.push_back(Now() - start);
            Pump(20);
        }
        // Takes a copy, because it sorts. For an even number of times the median is the upper of
        // the middle two: 1, 2, 3, 4 gives 3. There must be at least one time.
        auto figureOf = [](std::vector<double> times) {
            std::sort(times.begin(), times.end());
            Figure f;
            f.runs = static_cast<int>(times.size());
            f.median = times[times.size() / 2];
            f.min = times.front();
            f.max = times.back();
            return f;
        };
        layout = figureOf(layoutTimes);
        print = figureOf(printTimes);
    }
    PrintFigure("step entry: layout step, photo background", layout, kStepEntryTargetMs);
    PrintFigure("step entry: print step, photo background", print, kStepEntryTargetMs);

    // At rest in each step: no timer or repaint loop may run while nothing changes.
    for (int step : {kLayoutStep, kPrintStep}) {
        enter(step);
        Pump(2500); // the layout step's tip goes after 2 s
        boxes.paused = true;
        const double cpu = ProcessCpuMs();
        const double start = Now();
        const int messages = Pump(3000);
        // Divided by the time that really passed, not by the 3000 asked for: 24 ms of CPU in 3000
        // ms are 8 ms per second.
        const double perSecond = (ProcessCpuMs() - cpu) * 1000.0 / (Now() - start);
        boxes.paused = false;
        const std::string name = std::string(step == kLayoutStep ? "idle layout step" : "idle print step") +
                                 ": CPU time per second (" + std::to_string(messages) + " messages in 3 s)";
        PrintValue(name.c_str(), perSecond, "ms", kIdleTargetMsPerSecond);
    }

    // Playlists into the track editor, as the import command adds them.
    enter(kTrackStep);
    // Null if the step's view is of another class; the imports and the 999-track entry are then
    // skipped.
    auto* tracks = dynamic_cast<CEditTrackView*>(frame->GetStep(kTrackStep)->GetView());
    for (int n : {1000, 10000}) {
        const std::wstring playlist = WritePlaylist(workFolder, n);
        if (!tracks || playlist.empty())
            break;
        const std::string name = (n == 1000 ? std::string("1,000") : std::string("10,000")) +
                                 "-track import into the track editor's list";
        PrintFigure(name.c_str(), Measure(std::max(3, runs / 3), [&](int) {
                        // Each run starts from an empty list; otherwise the second would time a
                        // list already holding n tracks.
                        tracks->ClearList();
                        tracks->ImportFile(playlist);
                        RedrawWindow(tracks->GetList().m_hWnd, nullptr, nullptr, RDW_UPDATENOW);
                    }),
                    n == 1000 ? kImport1000TargetMs : kImport10000TargetMs);
    }
    // The document's tracks shown again when the step is entered.
    if (tracks) {
        // Left first: leaving the track step stores its list into the document.
        enter(kLayoutStep);
        doc->m_Tracks.assign(999, TrackInfo());
        for (size_t i = 0; i < doc->m_Tracks.size(); ++i)
            swprintf(doc->m_Tracks[i].title, kTrackTextChars, L"Track %u", unsigned(i + 1));
        PrintFigure("track step entry with 999 tracks", Measure(1, [&](int) { enter(kTrackStep); }),
                    kImport1000TargetMs);
    }
    if (boxes.count)
        std::printf("  %d message boxes were answered\n", boxes.count.load());

    doc->m_nOffsetX = doc->m_nOffsetY = 0;
    doc->m_nCopies = 1;
    // The tracks and settings written above must not count as unsaved work when the document
    // closes.
    doc->ClearModified();
    app->CloseAllDocuments(TRUE);
    // Closing the documents may already have taken the main window away, hence both tests.
    if (app->m_pMainWnd && app->m_pMainWnd->IsWindow())
        app->m_pMainWnd->DestroyWindow();
    Pump(50);
    MSG msg;
    // Destroying a main window can post WM_QUIT. It is removed here, or the next message loop on
    // this thread would end at once.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    return TRUE;
}
