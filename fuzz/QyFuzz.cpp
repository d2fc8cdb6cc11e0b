// QyFuzz: mutated inputs against every parser of files that come from outside, run in-process
// through the program's own entry points. Not a test: it prints per parser the inputs tried, the
// crashes, the inputs that took longer than 5 s and the peak working set, and saves every input
// that crashed or hung into the findings folder for a fixture.
//   QyFuzz [--minutes N | --seconds N] [--seed N] [--out FOLDER] [--list] [--self-test] [PARSER...]
//   QyFuzz --replay FILE [--times N] PARSER   (one saved input, unmutated, N times)
//   QyFuzz --seeds FOLDER                     (writes the seeds, to replay or to read)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzMutator.h"
#include "FuzzTargets.h"
#include "base/SystemHelpers.h"
#include "imaging/Picture.h"

namespace {

constexpr DWORD kHangMs = 5000;    // an input slower than this counts as a hang
constexpr DWORD kGiveUpMs = 60000; // a worker still busy after this is left behind
constexpr int kMaxWorkersLost = 3; // a parser that loses more stops being tried
constexpr int kBatch = 20;         // inputs per turn of one parser
constexpr size_t kRecentMutants = 64;
constexpr size_t kMaxRecentMutantBytes = 256 * 1024;
constexpr unsigned kMaxSlowSaved = 20; // inputs over 2 s (or needing much memory) saved per parser
constexpr SIZE_T kLargeInputBytes = 96u << 20;

struct Options {
    double seconds = 60;
    unsigned long long seed = 0;
    std::wstring out;
    std::vector<std::string> parsers;
    bool list = false;
    bool selfTest = false;
    std::wstring replay;
    int times = 1;
    std::wstring seeds;
};

struct Stats {
    unsigned long long inputs = 0;
    unsigned crashes = 0;
    unsigned hangs = 0;
    unsigned slow = 0; // inputs over 2 s
    unsigned large = 0; // inputs that needed much memory
    unsigned lost = 0; // workers given up on
    unsigned boxes = 0;
    SIZE_T peakWorkingSet = 0;
    DWORD slowestMs = 0;
    double busyMs = 0;
    bool stopped = false;
};

// One worker thread: takes an input, runs it, signals done. A crash ends the thread from the
// exception filter; a hang leaves it behind. Workers are never freed: one left behind may still
// touch its fields.
struct Worker {
    HANDLE start = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    DWORD safeStack = 0; // near the top of the thread's stack: where a crashed input ends
    DWORD sehHead = 0;   // the thread's first exception registration
    std::wstring folder;
    FuzzWorkerState* state = nullptr; // made by the thread; freed by the main thread once it crashed
    // The input, set by the main thread before start is signalled.
    const FuzzTarget* target = nullptr;
    const FuzzSeed* seed = nullptr;
    std::string bytes;
    // The outcome.
    volatile LONG crashed = 0;
    volatile LONG ended = 0; // the thread ended with its input
    DWORD crashCode = 0;
    void* crashAddress = nullptr;
    char crashWhat[160] = {}; // no allocation where a crash may have left the heap locked
};

Worker* volatile g_worker = nullptr; // the one the main thread waits for
DWORD g_mainThread = 0;
thread_local bool t_reaper = false; // frees what a crashed input left; may fault on it in turn
volatile LONG g_boxes = 0;
volatile LONG g_foreignCrashes = 0;  // crashes on threads that are not the worker's
volatile DWORD g_foreignCode = 0;

// Milliseconds; the inputs are timed against limits of seconds.
double Now()
{
    return double(GetTickCount64());
}

SIZE_T WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

SIZE_T PeakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? char(c) : '?';
    return out;
}

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Where a crashed input ends: on the worker's own stack, with its exception chain as it started.
__attribute__((noreturn)) void __stdcall CrashLanding()
{
    Worker* worker = g_worker;
    __asm__ volatile("movl %0, %%fs:0" : : "r"(worker->sehHead) : "memory");
    InterlockedExchange(&worker->ended, 1);
    InterlockedExchange(&worker->crashed, 1);
    SetEvent(worker->done);
    ExitThread(1);
}

__attribute__((noreturn)) void __stdcall ForeignLanding()
{
    ExitThread(1);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception)
{
    Worker* worker = g_worker;
    CONTEXT* context = exception->ContextRecord;
    if (worker && worker->threadId == GetCurrentThreadId()) {
        worker->crashCode = exception->ExceptionRecord->ExceptionCode;
        worker->crashAddress = exception->ExceptionRecord->ExceptionAddress;
        lstrcpynA(worker->crashWhat, "exception", sizeof worker->crashWhat);
        context->Esp = worker->safeStack - 4; // as if called
        context->Eip = reinterpret_cast<DWORD>(&CrashLanding);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (GetCurrentThreadId() == g_mainThread) {
        // The harness itself: nothing sensible can go on.
        char text[128];
        const int length = std::snprintf(text, sizeof text, "QyFuzz: the harness failed (exception 0x%08lX at %p)\n",
                                         static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
                                         exception->ExceptionRecord->ExceptionAddress);
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, DWORD(length), &written, nullptr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    // Another thread (the system's media stack, say): counted for the parser that runs, and the
    // thread ends. A reaper that faults on a crashed input's leftovers is not counted again.
    if (!t_reaper) {
        g_foreignCode = exception->ExceptionRecord->ExceptionCode;
        InterlockedIncrement(&g_foreignCrashes);
    }
    context->Esp = (context->Esp - 256) & ~DWORD(15);
    context->Eip = reinterpret_cast<DWORD>(&ForeignLanding);
    return EXCEPTION_CONTINUE_EXECUTION;
}

// std::terminate and abort() on the worker end its input as a crash.
void EndWorkerInput(const char* what)
{
    Worker* worker = g_worker;
    if (GetCurrentThreadId() == g_mainThread) {
        // The harness itself: ending only this thread would leave the process without its table.
        char text[128];
        const int length = std::snprintf(text, sizeof text, "QyFuzz: the harness failed (%s)\n", what);
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, DWORD(length), &written, nullptr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    if (!worker || worker->threadId != GetCurrentThreadId()) {
        InterlockedIncrement(&g_foreignCrashes);
        ExitThread(1);
    }
    worker->crashCode = 0;
    lstrcpynA(worker->crashWhat, what, sizeof worker->crashWhat);
    InterlockedExchange(&worker->ended, 1);
    InterlockedExchange(&worker->crashed, 1);
    SetEvent(worker->done);
    ExitThread(1);
}

void OnTerminate()
{
    EndWorkerInput("std::terminate");
}

void OnAbort(int)
{
    EndWorkerInput("abort");
}

// Message boxes and dialogs of the parsers are answered at once, as a user dismissing them would.
LRESULT CALLBACK CloseDialogs(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wp);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (wcscmp(name, L"#32770") == 0) {
            InterlockedIncrement(&g_boxes);
            bool pressed = false;
            for (int id : {IDCANCEL, IDNO, IDOK, IDYES}) {
                if (HWND button = GetDlgItem(window, id)) {
                    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
                    pressed = true;
                    break;
                }
            }
            if (!pressed)
                PostMessageW(window, WM_CLOSE, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

DWORD WINAPI WorkerMain(void* parameter)
{
    auto* worker = static_cast<Worker*>(parameter);
    volatile char top[64];
    top[0] = 0;
    worker->safeStack = (reinterpret_cast<DWORD>(&top[0]) - 1024) & ~DWORD(15);
    DWORD seh = 0;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(seh));
    worker->sehHead = seh;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetWindowsHookExW(WH_CBT, CloseDialogs, nullptr, GetCurrentThreadId());
    signal(SIGABRT, OnAbort);
    worker->state = new FuzzWorkerState(worker->folder);
    FuzzWorkerState& state = *worker->state;
    for (;;) {
        WaitForSingleObject(worker->start, INFINITE);
        state.BeginInput();
        try {
            worker->target->run(worker->bytes, *worker->seed, state);
        } catch (const std::exception& e) {
            std::snprintf(worker->crashWhat, sizeof worker->crashWhat, "C++ exception escaped: %s", e.what());
            InterlockedExchange(&worker->crashed, 1);
        } catch (...) {
            lstrcpynA(worker->crashWhat, "C++ exception escaped", sizeof worker->crashWhat);
            InterlockedExchange(&worker->crashed, 1);
        }
        state.EndInput();
        SetEvent(worker->done);
    }
}

DWORD WINAPI FreeWorkerState(void* parameter)
{
    t_reaper = true;
    auto* worker = static_cast<Worker*>(parameter);
    try {
        delete worker->state;
    } catch (...) {
    }
    worker->state = nullptr;
    return 0;
}

Worker* StartWorker(const std::wstring& work, int number)
{
    auto* worker = new Worker;
    worker->folder = work + L"\\w" + std::to_wstring(number);
    worker->thread = CreateThread(nullptr, 0, WorkerMain, worker, 0, &worker->threadId);
    if (!worker->thread || !worker->start || !worker->done)
        return nullptr;
    return worker;
}

class CFindings {
public:
    explicit CFindings(std::wstring folder) : m_folder(std::move(folder)) {}
    const std::wstring& Folder() const { return m_folder; }
    void Save(const char* parser, const char* kind, const FuzzSeed& seed, const std::string& bytes, const std::string& note)
    {
        CreateDirectoryW(m_folder.c_str(), nullptr);
        const std::wstring name = Widen(parser) + L"-" + Widen(kind) + L"-" + std::to_wstring(++m_count) +
                                  (seed.name.empty() ? L"" : L"-" + seed.name) + seed.extension;
        WriteWholeFileBytes(m_folder + L"\\" + name, bytes);
        const std::string line = Narrow(name) + ": " + note + "\r\n";
        HANDLE log = CreateFileW((m_folder + L"\\findings.txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                 OPEN_ALWAYS, 0, nullptr);
        if (log != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(log, line.data(), DWORD(line.size()), &written, nullptr);
            CloseHandle(log);
        }
        std::fprintf(stderr, "  finding: %s\n", line.c_str());
    }

private:
    std::wstring m_folder;
    unsigned m_count = 0;
};

struct TargetRun {
    const FuzzTarget* target;
    Stats stats;
    std::vector<std::string> corpus; // the seeds' bytes, to splice from
    std::vector<std::string> recent; // mutants to build on
    size_t nextRecent = 0;
};

class CFuzzer {
public:
    CFuzzer(std::wstring work, CFindings& findings, unsigned long long seed)
        : m_work(std::move(work)), m_findings(findings), m_random(seed)
    {
    }

    // One input through the current worker (the given one, or a mutant); false when no worker
    // can be started.
    bool RunOne(TargetRun& run, const std::string* given = nullptr)
    {
        if (!m_worker) {
            m_worker = StartWorker(m_work, ++m_workers);
            if (!m_worker)
                return false;
        }
        const FuzzTarget& target = *run.target;
        const FuzzSeed& seed = target.seeds[m_random.Below(target.seeds.size())];
        const std::string& base =
            !run.recent.empty() && m_random.OneIn(3) ? run.recent[m_random.Below(run.recent.size())] : seed.bytes;
        FuzzMutationSource source;
        source.kind = target.kind;
        source.corpus = &run.corpus;
        source.words = &target.words;
        Worker* worker = m_worker;
        worker->target = &target;
        worker->seed = &seed;
        worker->bytes = given ? *given : MutateInput(base, source, m_random);
        worker->crashed = 0;
        worker->crashCode = 0;
        worker->crashWhat[0] = '\0';
        const LONG boxesBefore = g_boxes;
        const LONG foreignBefore = g_foreignCrashes;
        const SIZE_T before = WorkingSet();
        SIZE_T during = before;
        g_worker = worker;
        const double start = Now();
        SetEvent(worker->start);
        bool hung = false, done = false;
        Stats& stats = run.stats;
        for (;;) {
            done = WaitForSingleObject(worker->done, 20) == WAIT_OBJECT_0;
            during = std::max(during, WorkingSet());
            stats.peakWorkingSet = std::max(stats.peakWorkingSet, during);
            if (done)
                break;
            const double elapsed = Now() - start;
            if (!hung && elapsed > kHangMs) {
                hung = true;
                ++stats.hangs;
                m_findings.Save(target.name, "hang", seed, worker->bytes, "still running after 5 s");
            }
            if (elapsed > kGiveUpMs)
                break;
        }
        const double elapsed = Now() - start;
        ++stats.inputs;
        stats.busyMs += elapsed;
        stats.slowestMs = std::max(stats.slowestMs, DWORD(elapsed));
        // An input that needs far more memory than the program holds anyway.
        if (during > before + kLargeInputBytes && ++stats.large <= kMaxSlowSaved)
            m_findings.Save(target.name, "memory", seed, worker->bytes,
                            std::to_string((during - before) >> 20) + " MB more while it ran");
        if (elapsed > 2000 && !hung && ++stats.slow <= kMaxSlowSaved)
            m_findings.Save(target.name, "slow", seed, worker->bytes, std::to_string(int(elapsed)) + " ms");
        stats.boxes += unsigned(g_boxes - boxesBefore);
        if (!done) {
            ++stats.lost;
            g_worker = nullptr;
            m_worker = nullptr; // left behind; the next input gets a fresh worker
            if (stats.lost >= kMaxWorkersLost)
                stats.stopped = true;
            return true;
        }
        const LONG foreign = g_foreignCrashes - foreignBefore;
        if (worker->crashed || foreign > 0) {
            ++stats.crashes;
            char note[256];
            if (worker->crashed)
                std::snprintf(note, sizeof note, "%s 0x%08lX at %p", worker->crashWhat,
                              static_cast<unsigned long>(worker->crashCode), worker->crashAddress);
            else
                std::snprintf(note, sizeof note, "exception 0x%08lX on another thread", static_cast<unsigned long>(g_foreignCode));
            m_findings.Save(target.name, "crash", seed, worker->bytes, note);
            if (worker->ended) {
                // That thread has ended: its objects (two label canvases among them) are freed,
                // or every crash would add their memory to the figures. On a thread of their
                // own: what the crash left may fault or block, and the harness must go on.
                WaitForSingleObject(worker->thread, 5000);
                g_worker = nullptr;
                m_worker = nullptr;
                if (HANDLE reaper = CreateThread(nullptr, 0, FreeWorkerState, worker, 0, nullptr)) {
                    WaitForSingleObject(reaper, 5000);
                    CloseHandle(reaper);
                }
            }
        }
        // Mutants to build on are kept small: eleven parsers' worth of large ones would make the
        // harness's own memory the figure.
        if (worker->bytes.size() > kMaxRecentMutantBytes)
            return true;
        if (run.recent.size() < kRecentMutants)
            run.recent.push_back(worker->bytes);
        else
            run.recent[run.nextRecent++ % kRecentMutants] = worker->bytes;
        return true;
    }

private:
    std::wstring m_work;
    CFindings& m_findings;
    CFuzzRandom m_random;
    Worker* m_worker = nullptr;
    int m_workers = 0;
};

bool ParseOptions(int argc, wchar_t** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == L"--minutes" && hasValue)
            options->seconds = 60.0 * _wtof(argv[++i]);
        else if (arg == L"--seconds" && hasValue)
            options->seconds = _wtof(argv[++i]);
        else if (arg == L"--seed" && hasValue)
            options->seed = wcstoull(argv[++i], nullptr, 10);
        else if (arg == L"--out" && hasValue)
            options->out = argv[++i];
        else if (arg == L"--list")
            options->list = true;
        else if (arg == L"--self-test")
            options->selfTest = true;
        else if (arg == L"--replay" && hasValue)
            options->replay = argv[++i];
        else if (arg == L"--times" && hasValue)
            options->times = _wtoi(argv[++i]);
        else if (arg == L"--seeds" && hasValue)
            options->seeds = argv[++i];
        else if (!arg.empty() && arg[0] != L'-')
            options->parsers.push_back(Narrow(arg));
        else
            return false;
    }
    return options->seconds > 0;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

void PrintTable(const std::vector<TargetRun>& runs, double seconds)
{
    std::printf("\n  %-10s %9s %8s %9s %8s %8s %10s %9s %7s\n", "parser", "inputs", "crashes", "hangs>5s", "over 2s",
                "peak MB", "slowest ms", "inputs/s", "boxes");
    unsigned long long inputs = 0;
    unsigned crashes = 0, hangs = 0;
    for (const TargetRun& run : runs) {
        const Stats& s = run.stats;
        std::printf("  %-10s %9llu %8u %9u %8u %8.1f %10lu %9.1f %7u%s\n", run.target->name, s.inputs, s.crashes,
                    s.hangs, s.slow, double(s.peakWorkingSet) / (1024.0 * 1024.0), static_cast<unsigned long>(s.slowestMs),
                    s.busyMs > 0 ? double(s.inputs) * 1000.0 / s.busyMs : 0.0, s.boxes,
                    s.stopped ? "  (stopped: workers lost)" : "");
        inputs += s.inputs;
        crashes += s.crashes;
        hangs += s.hangs;
    }
    std::printf("  %-10s %9llu %8u %9u %8s %8.1f   (process peak working set; %.0f s)\n", "all", inputs, crashes, hangs, "",
                double(PeakWorkingSet()) / (1024.0 * 1024.0), seconds);
}

// The harness's own check: a crash, a C++ exception, a hang and a stack overflow are each caught
// and counted for their input, and inputs after them still run.
void SelfTestRun(const std::string& bytes, const FuzzSeed&, FuzzWorkerState&)
{
    if (bytes == "crash")
        *static_cast<volatile int*>(nullptr) = 1;
    if (bytes == "throw")
        throw std::runtime_error("escaped");
    if (bytes == "hang")
        Sleep(kHangMs + 1000);
    if (bytes == "stack") {
        struct Recurse {
            static int Down(int n, volatile const int* limit)
            {
                volatile char pad[4096];
                pad[0] = char(n);
                return n < *limit ? Down(n + 1, limit) + pad[0] : 0;
            }
        };
        static volatile const int kDeeperThanAnyStack = 0x7FFFFFFF;
        Recurse::Down(0, &kDeeperThanAnyStack);
    }
}

void SelfTestSeedRun(const std::string&, const FuzzSeed& seed, FuzzWorkerState& state)
{
    SelfTestRun(seed.bytes, seed, state); // the seed as it is: a mutation would change the case
}

int SelfTest(const std::wstring& work, CFindings& findings)
{
    std::vector<FuzzTarget> targets;
    const char* const kinds[] = {"fine", "crash", "fine", "throw", "fine", "hang", "stack", "fine"};
    for (const char* kind : kinds)
        targets.push_back({kind, "self test", FuzzInputKind::kBinary, SelfTestSeedRun, {FuzzSeed{kind, L"", L".txt", L""}}, {}});
    CFuzzer fuzzer(work, findings, 1);
    std::vector<TargetRun> runs;
    for (const FuzzTarget& target : targets)
        runs.push_back(TargetRun{&target, Stats{}, {}, {}, 0});
    for (TargetRun& run : runs)
        fuzzer.RunOne(run);
    PrintTable(runs, 0);
    int failures = 0;
    for (const TargetRun& run : runs) {
        const std::string kind = run.target->name;
        const bool expectCrash = kind == "crash" || kind == "throw" || kind == "stack";
        const bool expectHang = kind == "hang";
        if (run.stats.inputs != 1 || (run.stats.crashes == 1) != expectCrash || (run.stats.hangs == 1) != expectHang) {
            std::printf("  self test: %s was not counted as expected\n", kind.c_str());
            ++failures;
        }
    }
    std::printf("  self test %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: QyFuzz [--minutes N | --seconds N] [--seed N] [--out FOLDER] [--list] [--self-test] [PARSER...]\n");
        return 2;
    }
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    g_mainThread = GetCurrentThreadId();
    SetUnhandledExceptionFilter(OnUnhandledException);
    std::set_terminate(OnTerminate);
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    const std::wstring program = ProgramFolder();
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring work = std::wstring(temp) + L"QyFuzz-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(work.c_str(), nullptr);
    CFindings findings(options.out.empty() ? program + L"fuzz-findings" : options.out);
    if (options.selfTest) {
        const int result = SelfTest(work, findings);
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), UINT(result)); // workers left behind must not hold the exit up
    }

    if (!AcquireGdiplus()) {
        std::fprintf(stderr, "QyFuzz: GDI+ does not start\n");
        return 1;
    }
    // Messages come from the real resource library; designs and papers from the shipped content.
    if (HMODULE resources = LoadLibraryExW((program + L"ENUQYRes.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
        SetResourceModule(resources);
    SetDataFolder(program.c_str());
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    std::vector<FuzzTarget> targets;
    std::wstring failure;
    if (!MakeFuzzTargets(program, work, targets, failure)) {
        std::fprintf(stderr, "QyFuzz: the seeds cannot be made (%s)\n", Narrow(failure).c_str());
        return 1;
    }
    if (options.list) {
        for (const FuzzTarget& target : targets)
            std::printf("  %-10s %2zu seeds  %s\n", target.name, target.seeds.size(), target.what);
        return 0;
    }
    if (!options.seeds.empty()) {
        // A folder per parser; templates keep their own names, the others are numbered.
        CreateDirectoryW(options.seeds.c_str(), nullptr);
        for (const FuzzTarget& target : targets) {
            const std::wstring folder = options.seeds + L"\\" + Widen(target.name);
            CreateDirectoryW(folder.c_str(), nullptr);
            for (size_t i = 0; i < target.seeds.size(); ++i) {
                const FuzzSeed& seed = target.seeds[i];
                std::wstring name = seed.name.empty() ? std::to_wstring(i + 1) : seed.name;
                if (name.size() < seed.extension.size() ||
                    _wcsicmp(name.c_str() + name.size() - seed.extension.size(), seed.extension.c_str()) != 0)
                    name += seed.extension;
                WriteWholeFileBytes(folder + L"\\" + name, seed.bytes);
            }
        }
        return 0;
    }
    std::vector<TargetRun> runs;
    for (const FuzzTarget& target : targets) {
        if (!options.parsers.empty() &&
            std::find(options.parsers.begin(), options.parsers.end(), target.name) == options.parsers.end())
            continue;
        TargetRun run{&target, Stats{}, {}, {}, 0};
        for (const FuzzSeed& seed : target.seeds)
            run.corpus.push_back(seed.bytes);
        runs.push_back(std::move(run));
    }
    if (runs.empty()) {
        std::fprintf(stderr, "QyFuzz: no such parser (see --list)\n");
        return 2;
    }
    if (!options.replay.empty()) {
        // The saved input under the parser's first seed of the same extension.
        const std::string bytes = ReadWholeFileBytes(options.replay);
        TargetRun& run = runs.front();
        const size_t dot = options.replay.find_last_of(L'.');
        const std::wstring extension = dot == std::wstring::npos ? L"" : options.replay.substr(dot);
        FuzzTarget& target = const_cast<FuzzTarget&>(*run.target);
        std::stable_partition(target.seeds.begin(), target.seeds.end(),
                              [&](const FuzzSeed& seed) { return _wcsicmp(seed.extension.c_str(), extension.c_str()) == 0; });
        target.seeds.resize(1);
        // Templates are named by their file: the replayed file's own name (without a findings
        // prefix) stands for the seed's.
        if (!target.seeds[0].name.empty()) {
            const size_t slash = options.replay.find_last_of(L"\\/");
            target.seeds[0].name = options.replay.substr(slash == std::wstring::npos ? 0 : slash + 1,
                                                         dot - (slash == std::wstring::npos ? 0 : slash + 1));
        }
        CFuzzer replayer(work, findings, 1);
        const double start = Now();
        for (int i = 0; i < std::max(1, options.times); ++i)
            replayer.RunOne(run, &bytes);
        PrintTable(runs, (Now() - start) / 1000);
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), run.stats.crashes + run.stats.hangs ? 1 : 0);
    }
    if (options.seed == 0)
        options.seed = (static_cast<unsigned long long>(GetTickCount()) << 20) ^ GetCurrentProcessId();
    std::printf("QyFuzz: %zu parsers for %.0f s, seed %llu; findings go to %s\n", runs.size(), options.seconds,
                options.seed, Narrow(findings.Folder()).c_str());

    CFuzzer fuzzer(work, findings, options.seed);
    const double start = Now();
    double nextReport = start + 60000;
    int reports = 0;
    for (;;) {
        const double now = Now();
        if (now - start >= options.seconds * 1000)
            break;
        // The parser with the fewest inputs goes next, so slow ones get the time they need.
        TargetRun* next = nullptr;
        for (TargetRun& run : runs)
            if (!run.stats.stopped && (!next || run.stats.inputs < next->stats.inputs))
                next = &run;
        if (!next)
            break;
        for (int i = 0; i < kBatch && !next->stats.stopped; ++i)
            if (!fuzzer.RunOne(*next)) {
                std::fprintf(stderr, "QyFuzz: no worker thread can be started\n");
                next->stats.stopped = true;
            }
        if (Now() >= nextReport) {
            nextReport += 60000;
            unsigned long long fewest = ~0ull;
            for (const TargetRun& run : runs)
                fewest = std::min(fewest, run.stats.inputs);
            std::fprintf(stderr, "  %.0f min: at least %llu inputs per parser, working set %.0f MB\n",
                         (Now() - start) / 60000, fewest, double(WorkingSet()) / (1024.0 * 1024.0));
            // The table so far every ten minutes: a long run that ends early still leaves its figures.
            if (++reports % 10 == 0)
                PrintTable(runs, (Now() - start) / 1000);
        }
    }
    PrintTable(runs, (Now() - start) / 1000);
    unsigned problems = 0;
    for (const TargetRun& run : runs)
        problems += run.stats.crashes + run.stats.hangs;
    std::fflush(stdout);
    std::fflush(stderr);
    RemoveFolderTree(work);
    // Workers left behind, and the objects of the ones still alive, are not waited for.
    TerminateProcess(GetCurrentProcess(), problems ? 1 : 0);
    return 0;
}
