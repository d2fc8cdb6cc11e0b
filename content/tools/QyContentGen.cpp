// Build-time generator and checker of the shipped content:
//   QyContentGen backgrounds <pictures.tsv> <backgrounds folder>
//       draws each listed background picture (gradients, patterns, textures) and saves it as JPEG;
//   QyContentGen thumbnails <program folder> <designs/looks.tsv>
//       renders "<design>.jpg" for every listed design with the label engine, on its background;
//   QyContentGen renders <program folder> <designs/looks.tsv> <folder>
//       the same at the page's full size (600 dpi) as "<design>.png", for review;
//   QyContentGen strips <program folder>
//       writes the background thumbnail strip of every label kind;
//   QyContentGen check <program folder>
//       loads every listed paper, design and background through the program's own readers and
//       fails naming the file and the reason.
// Every failure goes to stderr as "<file>: <reason>" and ends with exit code 1.
#include "engine/LabelLayout.h"
#include "project/LayoutTemplates.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"

#include <windows.h>

#include <gdiplus.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentImages.h"
#include "Strips.h"
#include "Thumbnails.h"

namespace {

// Shared tally behind the exit code of the backgrounds and check commands: Fail raises it, and
// both turn any count above zero into 1. The thumbnails, renders and strips commands return their
// own result and leave it alone.
int g_failures = 0;

// Reports one fault and returns, so callers carry on and a single run lists as many faults as it
// can find. Text from outside has to be passed as an argument for %ls, not as the format, or a
// percent sign in it would be read as a conversion.
void Fail(const std::wstring& file, const wchar_t* format, ...)
{
    wchar_t text[1024];
    va_list args;
    va_start(args, format);
    _vsnwprintf(text, 1023, format, args);
    va_end(args);
    // _vsnwprintf writes no terminator when the text fills all 1023 characters, so the last place
    // is closed by hand; longer messages are cut there.
    text[1023] = L'\0';
    fwprintf(stderr, L"%ls: %ls\n", file.c_str(), text);
    ++g_failures;
}

// A folder of the same name counts as missing, and so does a path whose attributes cannot be read.
bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Widen(const std::string& text)
{
    // With length -1 the count includes the terminating null: "abc" gives 4, so the string is made
    // 3 long. Empty text gives 1 and needs no second call.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    // This call writes n characters again, the last being the null that lands on the string's own
    // terminator.
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], n);
    return out;
}

// Indexed by paper kind, so the order must follow the kPaperKind values, as it must in kPageOfKind
// below. The words only name list files in messages; the readers are given the kind number itself.
const wchar_t* kKindWords[] = {L"NONE", L"BOOKLET", L"DISK", L"MINI_DISK", L"INLAY", L"WALLET_DISK", L"SPINE",
                               L"COVER_OR_INSIDE", L"LIGHTSCRIBE_DISK", L"OTHER", L"COVER", L"INSIDE"};
// The document label kind whose page a paper label kind's backgrounds fill.
const int kPageOfKind[] = {0, 0, 2, 3, 4, 2, 4, 0, 5, 0, 0, 1};

// A bad line or a picture that fails is reported and the next line is tried; only an unreadable
// list ends the run early.
int RunBackgrounds(const wchar_t* listPath, const std::wstring& folder)
{
    std::ifstream list(listPath);
    if (!list) {
        Fail(listPath, L"cannot be read");
        return 1;
    }
    // The result is ignored because the folder already exists on a repeated run. Only the last
    // folder of the path is created, not its parents.
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string line;
    int lineNumber = 0;
    while (std::getline(list, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line an editor shows.
        ++lineNumber;
        // getline splits at the line feed only; the carriage return of a Windows line ending would
        // otherwise stick to the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // A new recipe for each line, so an optional field such as grey cannot carry over from the
        // line before.
        PictureRecipe recipe;
        std::wstring reason;
        if (!ParsePictureRecipe(Widen(line), &recipe, &reason)) {
            Fail(std::wstring(listPath) + L" line " + std::to_wstring(lineNumber), L"%ls", reason.c_str());
            continue;
        }
        std::wstring path = folder + L"\\" + recipe.name;
        HRESULT hr = DrawPictureToJpeg(recipe, path.c_str());
        if (FAILED(hr))
            Fail(path, L"could not be made (0x%08lX)", static_cast<unsigned long>(hr));
    }
    return g_failures ? 1 : 0;
}

// A paper is loaded again for every kind that lists it, since it must hold a label of each of
// those kinds.
void CheckPapers(const std::wstring& root)
{
    std::wstring folder = root + L"\\papers";
    CPaperTemplateManager papers;
    for (int kind = kPaperKindBooklet; kind <= kPaperKindOther; ++kind) {
        std::wstring index = folder + L"\\" + kKindWords[kind] + L".qyi";
        std::vector<std::wstring> names;
        HRESULT hr = papers.ReadPaperNames(folder.c_str(), kind, names);
        // An empty list is a fault too, otherwise a kind with nothing in it would pass unchecked.
        // The code printed may then be a success code.
        if (FAILED(hr) || names.empty()) {
            Fail(index, L"paper list missing or empty (0x%08lX)", static_cast<unsigned long>(hr));
            continue;
        }
        for (const std::wstring& name : names) {
            std::wstring file = folder + L"\\" + name + L".qyt";
            PaperInfo* paper = nullptr;
            int count = 0;
            hr = papers.LoadPaper(name.c_str(), folder.c_str(), &paper, &count);
            if (FAILED(hr) || !paper) {
                Fail(file, L"listed in %ls.qyi but does not load (0x%08lX)", kKindWords[kind],
                     static_cast<unsigned long>(hr));
                continue;
            }
            bool offersKind = false;
            for (int i = 0; i < count; ++i) {
                LabelInfo* label = nullptr;
                if (FAILED(papers.GetLabel(i, &label)) || !label)
                    continue;
                offersKind = offersKind || label->kind == kind;
                const MatrixInfo& o = label->outline;
                // Edges may touch: on a sheet 2000 wide, a label at left 100 may be 1900 wide, but
                // 1901 is reported.
                if (o.width <= 0 || o.height <= 0 || o.left < 0 || o.top < 0 || o.left + o.width > paper->width ||
                    o.top + o.height > paper->height)
                    Fail(file, L"label %d lies outside the %d x %d sheet", i, paper->width, paper->height);
                // hole.left is measured from the disc's own edge, and twice that margin plus the
                // hole must fit the disc, with one unit allowed for rounding. For a disc 1400 wide
                // and a hole 177 wide, left 612 gives 1401 and passes, while 613 gives 1403 and is
                // reported.
                if (label->HasHole() && (label->hole.left < 0 || label->hole.left * 2 + label->hole.width > o.width + 1))
                    Fail(file, L"the hole of label %d is not inside its disc", i);
            }
            if (!offersKind)
                Fail(file, L"listed in %ls.qyi but has no label of that kind", kKindWords[kind]);
        }
    }
}

void CheckDesignsAndBackgrounds(const std::wstring& root)
{
    std::wstring designs = root + L"\\designs";
    std::wstring backgrounds = root + L"\\backgrounds";
    CLayoutTemplateManager layouts;
    for (int kind = kPaperKindBooklet; kind <= kPaperKindInside; ++kind) {
        std::vector<std::wstring> names;
        HRESULT hr = layouts.ReadDesignNames(designs.c_str(), kind, names);
        // No continue here, unlike in CheckPapers: the backgrounds of this kind are still checked
        // when its design list fails.
        if (FAILED(hr) || names.empty())
            Fail(designs + L"\\" + kKindWords[kind] + L".qyx", L"design list missing or empty (0x%08lX)",
                 static_cast<unsigned long>(hr));
        for (const std::wstring& name : names) {
            LayoutTemplateInfo* layout = nullptr;
            hr = layouts.LoadLayout(name.c_str(), designs.c_str(), &layout);
            if (FAILED(hr) || !layout)
                Fail(designs + L"\\" + name + L".qyl", L"listed in %ls.qyx but does not load (0x%08lX)",
                     kKindWords[kind], static_cast<unsigned long>(hr));
            // The thumbnails command writes these pictures, so it has to run before check.
            if (!FileExists(designs + L"\\" + name + L".jpg"))
                Fail(designs + L"\\" + name + L".jpg", L"the thumbnail of the design is missing");
        }
        // The vector is reused; design names left in it could be looked up as background files.
        names.clear();
        // This layout draws nothing and only supplies the page size, with the label kind set
        // before InitPageSize. Paper kind 8, for example, is measured on the page of label kind 5.
        CLabelLayout layout;
        layout.SetLabelKind(kPageOfKind[kind]);
        layout.InitPageSize();
        const SIZE page = {layout.GetPageWidth(), layout.GetPageHeight()};
        hr = layouts.ReadBackgroundNames(backgrounds.c_str(), kind, names);
        if (FAILED(hr) || names.empty())
            Fail(backgrounds + L"\\" + kKindWords[kind] + L".qyb", L"background list missing or empty (0x%08lX)",
                 static_cast<unsigned long>(hr));
        for (const std::wstring& name : names) {
            std::wstring path = backgrounds + L"\\" + name;
            int width = 0, height = 0;
            // One short side is enough to fail: on a 1400 x 1400 page a 3000 x 1399 picture is
            // reported. A picture whose size cannot be read gets the same message.
            if (!FileExists(path))
                Fail(path, L"listed in %ls.qyb but missing", kKindWords[kind]);
            else if (FAILED(ReadPictureSize(path.c_str(), &width, &height)) || width < page.cx || height < page.cy)
                Fail(path, L"smaller (%d x %d) than the %d x %d page of %ls: it would print soft", width, height,
                     page.cx, page.cy, kKindWords[kind]);
        }
    }
}

} // namespace

// The commands build on each other: backgrounds come first, since thumbnails, renders and strips
// read those pictures, and check comes last.
int wmain(int argc, wchar_t** argv)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        fwprintf(stderr, L"QyContentGen: GDI+ could not be started\n");
        return 1;
    }
    // Stays 2 when the command is unknown or has the wrong number of arguments, which tells a
    // usage error from failed content (1).
    int result = 2;
    if (argc == 4 && wcscmp(argv[1], L"backgrounds") == 0) {
        result = RunBackgrounds(argv[2], argv[3]);
    } else if (argc == 4 && wcscmp(argv[1], L"thumbnails") == 0) {
        // COM is open only around the commands that use the label engine or the template managers.
        // Their objects are local to the called functions, so they are gone before CoUninitialize.
        CoInitialize(nullptr);
        result = MakeDesignThumbnails(argv[2], argv[3]);
        CoUninitialize();
    } else if (argc == 5 && wcscmp(argv[1], L"renders") == 0) {
        CoInitialize(nullptr);
        result = MakeDesignRenders(argv[2], argv[3], argv[4]);
        CoUninitialize();
    } else if (argc == 3 && wcscmp(argv[1], L"strips") == 0) {
        CoInitialize(nullptr);
        result = MakeBackgroundStrips(argv[2]);
        CoUninitialize();
    } else if (argc == 3 && wcscmp(argv[1], L"check") == 0) {
        CoInitialize(nullptr);
        CheckPapers(argv[2]);
        // Runs even when the papers had faults, so one check reports both halves.
        CheckDesignsAndBackgrounds(argv[2]);
        CoUninitialize();
        result = g_failures ? 1 : 0;
    } else {
        fwprintf(stderr, L"Usage: QyContentGen backgrounds <pictures.tsv> <folder>\n"
                         L"       QyContentGen thumbnails <program folder> <looks.tsv>\n"
                         L"       QyContentGen renders <program folder> <looks.tsv> <folder>\n"
                         L"       QyContentGen strips <program folder>\n"
                         L"       QyContentGen check <program folder>\n");
    }
    // Reached by every command, the usage message included. GDI+ objects must not outlive this
    // call, so keep them inside the functions called above.
    Gdiplus::GdiplusShutdown(token);
    return result;
}
