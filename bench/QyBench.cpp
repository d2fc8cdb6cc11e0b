// QyBench: speed and memory figures of the label engine on a full disc label, of the paper print
// job and of the program's steps. Not a test: it prints figures (median of several runs, with the
// run count) next to the targets, and saves a PNG of the label it measured.
//   QyBench [--runs N] [--png PATH] [--png-size N] [--print-png PATH]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "BenchLabel.h"
#include "BenchPictures.h"
#include "BenchPrint.h"
#include "BenchSteps.h"
#include "BenchTiming.h"
#include "base/GdiHandles.h"
#include "base/SystemHelpers.h"
#include "engine/LayoutItem.h"
#include "imaging/Picture.h"
#include "interfaces/TitleHost.h"

namespace {

constexpr int kScreenSize = 800;
// The page of a disc label is 2836 pixels for 120 mm, which is 600 dpi; exactly 120 mm at
// 600 dpi is one pixel less, which turns the final copy into a resampling stretch.
constexpr int kPrintDpi = 600;
// Hundredths of a millimetre times dpi, divided by the 2540 hundredths in an inch. The integer
// division drops the fraction: 7200000 / 2540 gives 2834.
constexpr int kExactPrintPixels = 12000 * kPrintDpi / 2540;
constexpr int kLeakRedraws = 100;
constexpr double kScreenTargetMs = 8.0;
constexpr double kPrintTargetMs = 150.0;
constexpr double kBackgroundLoadTargetMs = 300.0;
constexpr double kFirstRedrawTargetMs = 50.0;
// Working-set growth below this over the redraws counts as none: the heap and Wine's own
// caches move by a few pages now and then.
constexpr double kGrowthToleranceMb = 0.5;

// Defaults for a run without arguments. An empty png is replaced by a path beside the program in
// ParseOptions, while an empty printPng means that no print picture is saved.
struct Options {
    int runs = 31;
    std::wstring png;
    int pngSize = kScreenSize;
    std::wstring printPng;
};

struct Memory {
    double workingSetMb = 0, peakWorkingSetMb = 0, privateMb = 0;
    DWORD gdiObjects = 0, userObjects = 0;
};

// Takes one snapshot; growth is judged by subtracting two of them. Sizes are in units of 1048576
// bytes, and they stay 0 when the process query fails.
Memory TakeMemory()
{
    Memory m;
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        m.workingSetMb = counters.WorkingSetSize / 1048576.0;
        m.peakWorkingSetMb = counters.PeakWorkingSetSize / 1048576.0;
        m.privateMb = counters.PagefileUsage / 1048576.0;
    }
    m.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    m.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return m;
}

// Returns the folder without a trailing separator, so callers add their own. A path with no
// separator at all gives the current folder.
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    const size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : folder.substr(0, slash);
}

// GetTempPathW ends its answer with a backslash, so the name is appended directly. A folder left
// by an earlier run is simply used again; one that cannot be made shows when wmain writes the
// pictures into it.
std::wstring WorkFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"QyBench";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

double FileMb(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The size comes in two 32-bit halves, so the high one counts 4294967296 bytes per unit. A
    // file that cannot be queried reports 0 MB.
    return (static_cast<double>(data.nFileSizeHigh) * 4294967296.0 + data.nFileSizeLow) / 1048576.0;
}

// Converts to UTF-8 for the narrow printf calls. With length -1 the count includes the terminating
// null, so L"abc" gives n = 4 and a string of 3 characters; the second call puts its null on the
// string's own terminator. Empty text gives n = 1 and skips that call.
std::string Narrow(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

// Wine's ntdll exports wine_get_version and Windows' own does not, so a null result means real
// Windows. The export is looked up at run time because linking to it would stop the program from
// starting there.
const char* WineVersion()
{
    using Getter = const char*(CDECL*)();
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    Getter get = ntdll ? reinterpret_cast<Getter>(GetProcAddress(ntdll, "wine_get_version")) : nullptr;
    return get ? get() : nullptr;
}

// Fills the options from left to right, a later repeat replacing an earlier one. An unknown word,
// or an option in last place without its value, returns false and makes wmain print the usage.
// Numbers are clamped rather than refused: "--runs abc" reads as 0 and becomes 3, "--png-size
// 5000" becomes 2000.
bool ParseOptions(int argc, wchar_t** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == L"--runs" && hasValue)
            o->runs = std::max(3, _wtoi(argv[++i]));
        else if (a == L"--png" && hasValue)
            o->png = argv[++i];
        else if (a == L"--png-size" && hasValue)
            o->pngSize = std::min(2000, std::max(100, _wtoi(argv[++i])));
        else if (a == L"--print-png" && hasValue)
            o->printPng = argv[++i];
        else
            return false;
    }
    // Done after the loop, so the default path is built just when no --png was given.
    if (o->png.empty())
        o->png = ProgramFolder() + L"\\QyBench-label.png";
    return true;
}

// A bitmap selected into its own memory context for as long as the target lives.
class Target {
public:
    // A failed bitmap creation may be passed straight in as null: callers test Ok() once instead
    // of checking the bitmap first.
    Target(HDC compatible, HBITMAP bitmap) : m_bitmap(bitmap), m_dc(compatible), m_select(m_dc.Get(), bitmap) {}
    HDC Dc() const { return m_dc.Get(); }
    HBITMAP Bitmap() const { return m_bitmap.Get(); }
    bool Ok() const { return m_bitmap && m_dc && m_select.Selected(); }

private:
    // The order of these members matters. They are initialised from top to bottom, and m_select
    // needs a finished m_dc; they are destroyed from bottom to top, so the selection ends before
    // the memory context and the bitmap go.
    CBitmapHandle m_bitmap;
    CMemoryDC m_dc;
    CSelectObject m_select;
};

// The label as the layout view shows it (not stretched, grey round the disc) saved at size.
BOOL SaveLabelPng(CLabelLayout& layout, HDC screen, int size, BOOL whiteOutside, const std::wstring& path)
{
    // Draws into a bitmap of its own, so neither the view target nor the print target is
    // disturbed. FALSE covers a target that cannot be made, a failed Draw and a failed save alike.
    Target target(screen, CreateDIB32(screen, size, size));
    if (!target.Ok())
        return FALSE;
    const RECT r = {0, 0, size, size};
    if (!layout.Draw(target.Dc(), r, FALSE, whiteOutside))
        return FALSE;
    // GDI may still hold batched calls; they must reach the bitmap before its pixels are read for
    // the PNG.
    GdiFlush();
    return SaveBitmapAsPng(target.Bitmap(), path);
}

// Turns an item id into the row name of the breakdown table. The two track-list blocks share one
// name, as do the two pictures, so those names appear once per item.
const char* ItemName(const BenchLabel& label, int id)
{
    if (id == label.curvedTitleId)
        return "curved title";
    if (id == label.titleId)
        return "title text";
    if (id == label.artistId)
        return "artist text";
    if (id == label.dateId)
        return "date text";
    if (id == label.trackListIds[0] || id == label.trackListIds[1])
        return "track-list block (10 tracks)";
    if (id == label.pictureIds[0] || id == label.pictureIds[1])
        return "picture";
    return "item";
}

// Where the time of a rendering goes: each item drawn alone onto the canvas, at the scale of the
// 800 x 800 view and at page scale; what is left of the whole Draw is background, mask and copy.
void PrintBreakdown(BenchLabel& label, HDC screen, int runs, double screenDrawMs, double printDrawMs)
{
    CLabelLayout& layout = label.layout;
    CMemoryDC canvasDc(screen);
    // A bitmap can be selected into one device context at a time. While this selection lives, the
    // layout's canvas is taken, so the items are drawn directly here and the layout's own Draw is
    // not called.
    CSelectObject select(canvasDc.Get(), layout.GetCanvas());
    const double base = layout.GetBaseScale();
    // The base scale belongs to the full page width; the view scale shrinks it by 800 / page
    // width. For a page of 2836 pixels that is about 0.28 of the base.
    const double scales[2] = {kScreenSize * base / layout.GetPageWidth(), base};
    std::printf("\n  %-58s %4s %12s %12s\n", "where the time goes (medians)", "runs", "800 x 800", "page size");
    double sums[2] = {0, 0};
    for (int i = 0; i < layout.GetItemCount(); ++i) {
        CLayoutItem* item = layout.GetItemAt(i);
        double medians[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            layout.SetCurrentScale(scales[k]);
            // This untimed draw keeps the wrapping out of the medians. It has to follow
            // SetCurrentScale, because wrapped rows hold for one scale.
            item->Draw(canvasDc.Get()); // cached rows are wrapped at this scale first
            medians[k] = Measure(runs, [&](int) { item->Draw(canvasDc.Get()); }).median;
            sums[k] += medians[k];
        }
        std::printf("  %-58s %4d %9.2f ms %9.2f ms\n", ItemName(label, item->GetId()), runs, medians[0], medians[1]);
    }
    // The scale is state of the layout itself, so it is put back before the label is drawn again.
    layout.SetCurrentScale(base);
    // The remainder is the median of the whole draw minus the sum of the item medians. These come
    // from separate measurements, so it is an estimate: a whole of 7.0 ms with items adding up to
    // 5.5 leaves 1.5 ms.
    std::printf("  %-58s %4s %9.2f ms %9.2f ms\n", "rest of Draw / DrawForPrint (background, disc mask, copy)", "",
                screenDrawMs - sums[0], printDrawMs - sums[1]);
}

} // namespace

// Returns 2 for bad arguments, 1 when the set-up, a counted call or the label PNG fails, and 0
// otherwise. A missed target or memory growth is printed but does not change the exit code. The
// order of the figures is part of the measurement: the first draw precedes the warm ones, and the
// moves and style changes come after the label has been saved.
int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: QyBench [--runs N] [--png PATH] [--png-size N] [--print-png PATH]\n");
        return 2;
    }
    const int screenRuns = options.runs;
    // Slower work gets fewer runs, but at least 3 so that a median means something. The default of
    // 31 gives 10 print runs and 5 load runs.
    const int printRuns = std::max(3, options.runs / 3);
    const int loadRuns = std::max(3, options.runs / 6);
    if (!AcquireGdiplus()) {
        std::fprintf(stderr, "QyBench: GDI+ does not start\n");
        return 1;
    }

    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    OSVERSIONINFOW version = {};
    // GetVersionExW needs the structure size set beforehand. Newer Windows versions may report 6.2
    // here when the program's manifest does not declare support for them.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(&version);
    const char* wine = WineVersion();
    std::printf("QyBench: label engine figures on a full disc label\n");
    std::printf("  machine: %lu cores; Windows %lu.%lu build %lu%s%s%s\n", system.dwNumberOfProcessors,
                version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber, wine ? " (Wine " : "",
                wine ? wine : "", wine ? ")" : "");

    const std::wstring work = WorkFolder();
    BenchPictureFiles files = {work + L"\\night-sky-3000x2000.jpg", work + L"\\stage-900x600.jpg",
                               work + L"\\badge-480.png"};
    const double madeStart = Now();
    if (!WriteNightSkyPhoto(files.background, 3000, 2000, 20260331) ||
        !WriteStagePhoto(files.photo, 900, 600, 1234) || !WriteBadgeLogo(files.logo, 480)) {
        std::fprintf(stderr, "QyBench: the pictures cannot be made in %s\n", Narrow(work).c_str());
        return 1;
    }
    const double madeMs = Now() - madeStart;

    // Taken after the pictures are made and before the label exists, so the difference to the
    // later peak is not charged with what was already in use by then.
    const Memory atStart = TakeMemory();
    BenchLabel label;
    std::wstring failure;
    const double buildStart = Now();
    if (!BuildBenchLabel(&label, files, &failure)) {
        std::fprintf(stderr, "QyBench: the label cannot be built (%s)\n", Narrow(failure).c_str());
        return 1;
    }
    const double buildMs = Now() - buildStart;
    CLabelLayout& layout = label.layout;
    std::printf("  label: disc 117 mm with a 41 mm hole, page %d x %d px; %d items: background photo 3000 x 2000 "
                "JPEG (%.1f MB) in crop mode, curved title, title, artist and date texts, %d tracks in two blocks, "
                "two pictures\n",
                layout.GetPageWidth(), layout.GetPageHeight(), layout.GetItemCount(), FileMb(files.background),
                kBenchTrackCount);
    std::printf("  set-up: pictures drawn in %.0f ms, label built (background loaded and fitted) in %.0f ms\n\n",
                madeMs, buildMs);
    std::printf("  %-58s %4s %12s %8s %8s   %s\n", "figure", "runs", "median", "min", "max", "target");

    CScreenDC screen;
    // The layout view's back buffer: a bitmap compatible with the screen.
    Target view(screen.Get(), CreateCompatibleBitmap(screen.Get(), kScreenSize, kScreenSize));
    const int pagePixels = layout.GetPageWidth();
    // One square target serves both print figures, so its side is the larger of the page width and
    // the exact print size. Were it smaller, one of the two would be clipped and look cheaper than
    // it is.
    Target print(screen.Get(), CreateDIB32(screen.Get(), std::max(pagePixels, kExactPrintPixels),
                                           std::max(pagePixels, kExactPrintPixels)));
    if (!view.Ok() || !print.Ok()) {
        std::fprintf(stderr, "QyBench: the drawing targets cannot be made\n");
        return 1;
    }
    const RECT viewRect = {0, 0, kScreenSize, kScreenSize};
    const RECT printRect = {0, 0, pagePixels, layout.GetPageHeight()};
    const RECT exactPrintRect = {0, 0, kExactPrintPixels, kExactPrintPixels};
    // Each call that returns FALSE adds one, so a call that fails in every run counts once per
    // run. The sum is printed at the end and decides the exit code.
    int failures = 0;
    auto drawView = [&](int) { failures += !layout.Draw(view.Dc(), viewRect, FALSE, FALSE); };

    // Measured alone and before any other draw, since it pays for work that later draws find done.
    // With a single run, median, minimum and maximum are the same.
    const Figure first = Measure(1, drawView);
    PrintFigure("first Draw 800 x 800 (rows wrapped, background sized)", first);
    const Figure screenDraw = Measure(screenRuns, drawView);
    PrintFigure("Draw into an 800 x 800 screen target", screenDraw, kScreenTargetMs);
    const Figure printDraw = Measure(printRuns, [&](int) {
        failures += !layout.DrawForPrint(print.Dc(), printRect, TRUE, TRUE, TRUE);
    });
    PrintFigure("DrawForPrint at page size into a 600 dpi memory target", printDraw, kPrintTargetMs);
    // Must stay ahead of the next figure, which draws into the same target at another size and
    // would overwrite the page-size picture.
    if (!options.printPng.empty()) {
        GdiFlush();
        if (!SaveBitmapAsPng(print.Bitmap(), options.printPng))
            std::fprintf(stderr, "QyBench: %s cannot be written\n", Narrow(options.printPng).c_str());
    }
    PrintFigure("DrawForPrint into 2835 px (120 mm at 600 dpi: a stretch)", Measure(printRuns, [&](int) {
                    failures += !layout.DrawForPrint(print.Dc(), exactPrintRect, TRUE, TRUE, TRUE);
                }));
    PrintFigure("background load 3000 x 2000 JPEG and crop to page", Measure(loadRuns, [&](int) {
                    // Clearing first forces a real load; without it the picture would count as
                    // already loaded and the figure would show next to nothing.
                    layout.ClearBackground();
                    failures += !layout.LoadBackgroundImage(files.background.c_str(), screen.Get());
                }),
                kBackgroundLoadTargetMs);
    // The preview's background is resampled once after a new background, at the first redraw.
    {
        // The load stays outside the timing: Measure wraps just the one redraw that follows it.
        // The samples are therefore gathered here and made into a Figure by hand.
        std::vector<double> times;
        for (int i = 0; i < loadRuns; ++i) {
            layout.ClearBackground();
            failures += !layout.LoadBackgroundImage(files.background.c_str(), screen.Get());
            times.push_back(Measure(1, drawView).median);
        }
        std::sort(times.begin(), times.end());
        Figure redraw;
        redraw.runs = loadRuns;
        // There are at least 3 samples, so the front, middle and back exist. An even count takes
        // the upper of the two middle times, where Measure would average them.
        redraw.median = times[times.size() / 2];
        redraw.min = times.front();
        redraw.max = times.back();
        PrintFigure("first screen redraw after a background load, 800 x 800", redraw, kFirstRedrawTargetMs);
    }
    // Loading the same picture again (a step entered) neither decodes nor fits it again.
    PrintFigure("background load of the picture already loaded (step entry)", Measure(loadRuns, [&](int) {
                    // Relies on the block above having left this very picture loaded, hence no
                    // ClearBackground here.
                    failures += !layout.LoadBackgroundImage(files.background.c_str(), screen.Get());
                }));

    // The label as designed, before the moves below change it.
    const bool saved = SaveLabelPng(layout, screen.Get(), options.pngSize, TRUE, options.png);

    // A drag step: the item moves by a few view pixels, then the view redraws.
    auto moveAndDraw = [&](int id) {
        // The starting rectangle is read once, when the step is made and before Measure starts its
        // clock. The returned step keeps its own copy of id and rectangle.
        RECT r = {};
        layout.GetItemRect(&r, kScreenSize, kScreenSize, id, 0, FALSE);
        return [&, id, r](int i) {
            // Even runs shift by 12 pixels and odd runs go back, so every run really moves the
            // item and nothing drifts. After an odd number of runs the item stays shifted: with
            // 31, the last index is 30.
            const int dx = i % 2 ? 0 : 12;
            const RECT moved = {r.left + dx, r.top, r.right + dx, r.bottom};
            failures += !layout.SetItemRect(id, &moved, kScreenSize, kScreenSize);
            drawView(i);
        };
    };
    PrintFigure("move the artist text, redraw 800 x 800", Measure(screenRuns, moveAndDraw(label.artistId)),
                kScreenTargetMs);
    PrintFigure("move a picture, redraw 800 x 800", Measure(screenRuns, moveAndDraw(label.pictureIds[1])),
                kScreenTargetMs);
    int angle = 0, radius = 0;
    layout.GetCurvedItemPosition(label.curvedTitleId, 0, &angle, &radius, kScreenSize, 0);
    PrintFigure("turn the curved title by 3 degrees, redraw 800 x 800", Measure(screenRuns, [&](int i) {
                    // Angles are passed in tenths of a degree, so 30 is the 3 degrees of the
                    // printed name. As with the moves, the title alternates between two fixed
                    // positions.
                    const int a = angle + (i % 2 ? 0 : 30);
                    failures += !layout.SetCurvedItemPosition(label.curvedTitleId, 0, a, radius, kScreenSize, 0);
                    drawView(i);
                }),
                kScreenTargetMs);
    // Last: a moved track-list block wraps its rows again and is no longer fitted to the rim.
    PrintFigure("move a track-list block (rows wrapped again), redraw", Measure(screenRuns, moveAndDraw(label.trackListIds[1])),
                kScreenTargetMs);

    // Untimed redraws let caches settle after the last move, so that the baseline below does not
    // count their filling as growth.
    for (int i = 0; i < 10; ++i)
        drawView(i);
    const Memory before = TakeMemory();
    for (int i = 0; i < kLeakRedraws; ++i)
        drawView(i);
    const Memory after = TakeMemory();
    const double growth = after.workingSetMb - before.workingSetMb;
    // All three conditions must hold. Over 100 redraws the 0.5 MB tolerance is about 5 KB per
    // redraw, so a steady loss above that shows. GDI objects have no tolerance, since a single one
    // left behind per redraw would exhaust the process's quota in time. USER objects are printed
    // but not judged.
    const bool noGrowth = growth < kGrowthToleranceMb && after.gdiObjects <= before.gdiObjects &&
                          after.privateMb - before.privateMb < kGrowthToleranceMb;
    std::printf("\n  peak working set: %.1f MB (%.1f MB before the label was built)\n", after.peakWorkingSetMb,
                atStart.workingSetMb);
    std::printf("  over %d redraws: working set %.2f -> %.2f MB (%+.2f), private bytes %.2f -> %.2f MB (%+.2f)",
                kLeakRedraws, before.workingSetMb, after.workingSetMb, growth, before.privateMb, after.privateMb,
                after.privateMb - before.privateMb);
    // Wine answers 0 for both counts.
    if (before.gdiObjects || after.gdiObjects)
        std::printf(", GDI objects %lu -> %lu, USER objects %lu -> %lu", before.gdiObjects, after.gdiObjects,
                    before.userObjects, after.userObjects);
    else
        std::printf(", GDI objects not counted here");
    std::printf("   no growth: %s\n", noGrowth ? "met" : "MISSED");
    PrintBreakdown(label, screen.Get(), printRuns, screenDraw.median, printDraw.median);

    // The soft text shadows are the dearest style: the same label without them.
    for (int i = 0; i < layout.GetItemCount(); ++i) {
        const int id = layout.GetItemAt(i)->GetId();
        TitleStyleSet set = {};
        // The styles are read as a full set and written back as one, so border, face, font and
        // paragraph keep their values while the shadow is switched off. Pictures fail the first
        // test and are left alone.
        if (layout.IsTextLikeItem(id) &&
            layout.GetItemStyles(id, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow)) {
            set.shadow.enabled = FALSE;
            layout.SetItemStyles(id, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow);
        }
    }
    // Restyled rows are wrapped again: once at each scale before the timing.
    drawView(0);
    layout.DrawForPrint(print.Dc(), printRect, TRUE, TRUE, TRUE);
    // Returns to the view's scale after the page-size draw, because the next figure times the 800
    // x 800 view.
    drawView(0);
    std::printf("\n");
    PrintFigure("Draw 800 x 800, text shadows off", Measure(screenRuns, drawView), kScreenTargetMs);
    PrintFigure("DrawForPrint at page size, text shadows off", Measure(printRuns, [&](int) {
                    failures += !layout.DrawForPrint(print.Dc(), printRect, TRUE, TRUE, TRUE);
                }),
                kPrintTargetMs);
    // A whole group of figures counts as one failure here, however many of its steps went wrong.
    if (!RunPrintFigures(files, printRuns))
        ++failures;
    if (!RunStepFigures(files, work, std::max(5, options.runs / 3)))
        ++failures;
    std::printf("\n");
    if (failures)
        std::printf("  %d draw or move calls reported failure\n", failures);
    std::printf("  label PNG (%d x %d): %s%s\n", options.pngSize, options.pngSize, Narrow(options.png).c_str(),
                saved ? "" : " NOT WRITTEN");
    std::fflush(stdout);
    ReleaseGdiplus();
    return failures || !saved ? 1 : 0;
}
