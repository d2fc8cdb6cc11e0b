// The whole label (background, items, disc mask) drawn by the label engine into a target
// rectangle; the sample album, the label kinds and the background each design is shown with.
#pragma once
#include <windows.h>

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/TrackListItem.h"
#include "project/LayoutTemplates.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"
#include "project/TrackInfo.h"

#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace labelrender {

inline bool Draw(CLabelLayout& layout, HDC dc, const RECT& target)
{
    return layout.Draw(dc, target, TRUE, TRUE) != FALSE;
}

// The whole label as the thumbnails show it: size x size pixels on white, a wide page letterboxed
// in the middle; size 0 draws the page at its own size. With ownScale the label is drawn at the
// size itself (as the layout view draws it) into a picture of the page's proportions. Top-down
// 32-bit pixels, empty on failure.
inline std::vector<DWORD> DrawToPixels(CLabelLayout& layout, int size, int* width, int* height, bool ownScale = false)
{
    const int pw = layout.GetPageWidth(), ph = layout.GetPageHeight();
    std::vector<DWORD> pixels;
    if (pw <= 0 || ph <= 0)
        return pixels;
    *width = size ? size : pw;
    *height = !size ? ph : ownScale && pw > ph ? MulDiv(size, ph, pw) : size;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIB32(screen, *width, *height, &bits);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (bitmap && dc) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, *width, *height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT target = all;
        if (size && !ownScale && pw > ph) {
            const int h = MulDiv(size, ph, pw);
            target.top = (size - h) / 2;
            target.bottom = target.top + h;
        }
        if (layout.Draw(dc, target, ownScale ? FALSE : TRUE, TRUE)) {
            GdiFlush();
            const DWORD* p = static_cast<const DWORD*>(bits);
            pixels.assign(p, p + static_cast<size_t>(*width) * *height);
        }
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    if (bitmap)
        DeleteObject(bitmap);
    return pixels;
}

// The program's English resource library as the source of strings while it lives, so that the
// design reader takes the face the program takes.
class ProgramStrings {
public:
    explicit ProgramStrings(const std::wstring& programFolder)
        : m_old(GetResourceModule()),
          m_module(LoadLibraryExW(LibraryPath(programFolder).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
        if (m_module)
            SetResourceModule(m_module);
    }
    ~ProgramStrings()
    {
        SetResourceModule(m_old);
        if (m_module)
            FreeLibrary(m_module);
    }
    ProgramStrings(const ProgramStrings&) = delete;
    ProgramStrings& operator=(const ProgramStrings&) = delete;
    bool Ok() const { return m_module != nullptr; }

private:
    static std::wstring LibraryPath(std::wstring folder)
    {
        if (!folder.empty() && folder.back() != L'\\')
            folder += L'\\';
        return folder + L"ENUQYRes.dll";
    }
    HMODULE m_old;
    HMODULE m_module;
};

// Design thumbnails: their size, and for each design kind the label kind drawn and the paper
// giving the disc its size (none for rectangular labels).
constexpr int kThumbSize = 220;
struct ThumbnailKind {
    int paperKind;
    int labelKind;
    const wchar_t* paper;
};
const ThumbnailKind kThumbnailKinds[] = {
    {kPaperKindDisk, 2, L"Plain Paper A4 (Disc)"},
    {kPaperKindMiniDisk, 3, L"Plain Paper A4 (Mini Disc)"},
    {kPaperKindLightScribeDisk, 5, L"Disc Surface 116 mm, LightScribe and LabelFlash"},
    {kPaperKindInlay, 4, nullptr},
    {kPaperKindCover, 0, nullptr},
    {kPaperKindInside, 1, nullptr},
};

// The LightScribe disc's printable ring follows the design's place in its list, as the layout
// and print views set it: the first two designs are for the title and the content ring.
inline int LightScribeRadiiPreset(int designIndex) { return designIndex == 0 ? 1 : designIndex == 1 ? 2 : 0; }

// The album the thumbnails show; a longer one fills every track row a design offers.
inline TrackList SampleTracks(int count = 8)
{
    const wchar_t* rows[][2] = {
        {L"Morning Tide", L"3:42"},    {L"Paper Boats", L"4:05"},      {L"Lanterns", L"3:18"},
        {L"Slow Rivers", L"5:11"},     {L"Northern Lights", L"4:27"},  {L"Harbour Walls", L"3:56"},
        {L"Salt and Glass", L"4:40"},  {L"Night Ferry", L"6:02"},      {L"Copper Sky", L"3:33"},
        {L"Little Hours", L"4:12"},    {L"Weathervane", L"3:49"},      {L"Tin Roof Rain", L"4:58"},
        {L"Lowlands", L"3:27"},        {L"The Long Field", L"5:36"},   {L"Quiet Engine", L"4:01"},
        {L"Glasshouse", L"3:14"},      {L"Evening Trains", L"4:44"},   {L"Winter Orchard", L"5:05"},
        {L"Breakwater", L"3:58"},      {L"Last Light Home", L"6:21"},
    };
    TrackList tracks;
    for (int i = 0; i < count; ++i) {
        TrackInfo track = {};
        wcsncpy(track.title, rows[i % 20][0], kTrackTextChars - 1);
        wcsncpy(track.artist, L"The Quiet Hours", kTrackTextChars - 1);
        wcsncpy(track.length, rows[i % 20][1], kTrackTextChars - 1);
        tracks.push_back(track);
    }
    return tracks;
}

inline void SetSampleAlbum(CLabelLayout& layout, const TrackList& tracks)
{
    layout.SetFieldText(L"Northern Lights", 1);
    layout.SetFieldText(L"The Quiet Hours", 2);
    layout.SetFieldText(L"2026", 3);
    layout.SetTrackData(&tracks);
}

// The shipped background each design is made for and shown with (designs/looks.tsv): the
// picture and its fill mode (STRETCH, FIT, CUT, TILE).
struct DesignLook {
    std::wstring background;
    int fillMode = 0;
};

inline bool ReadDesignLooks(const std::wstring& path, std::map<std::wstring, DesignLook>* looks, std::wstring* fault)
{
    std::ifstream file(path.c_str());
    if (!file) {
        *fault = path + L": cannot be read";
        return false;
    }
    const wchar_t* const modes[] = {L"STRETCH", L"FIT", L"CUT", L"TILE"};
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::wstring text(line.begin(), line.end());
        std::wstringstream fields(text);
        std::wstring design, background, mode;
        std::getline(fields, design, L'\t');
        std::getline(fields, background, L'\t');
        std::getline(fields, mode, L'\t');
        DesignLook look;
        look.background = background;
        look.fillMode = -1;
        for (int i = 0; i < 4; ++i)
            if (mode == modes[i])
                look.fillMode = i;
        if (design.empty() || background.empty() || look.fillMode < 0) {
            *fault = path + L" line " + std::to_wstring(number) + L": expected design, picture and fill mode";
            return false;
        }
        (*looks)[design] = look;
    }
    return true;
}

// A design built for a label kind as the layout view shows it: its items, the disc of the paper
// (or the LightScribe ring of the design's place), the sample album and, when given, its
// background.
inline HRESULT BuildDesign(CLabelLayout& layout, CLayoutTemplateManager& templates, CPaperTemplateManager& papers,
                           const std::wstring& programFolder, const ThumbnailKind& kind, const std::wstring& name,
                           int designIndex, const TrackList& tracks, const DesignLook* look)
{
    layout.SetLabelKind(kind.labelKind);
    layout.SetLayoutTemplateManager(&templates);
    if (kind.paper) {
        HRESULT hr = papers.LoadPaper(kind.paper, (programFolder + L"papers").c_str(), nullptr, nullptr);
        if (FAILED(hr))
            return hr;
        layout.SetPaperTemplateManager(&papers);
    }
    HRESULT hr = templates.LoadLayout(name.c_str(), (programFolder + L"designs").c_str(), nullptr);
    if (SUCCEEDED(hr))
        hr = layout.LoadFromTemplate();
    if (FAILED(hr))
        return hr;
    if (kind.labelKind == 5)
        layout.SetDiscRadiiPreset(LightScribeRadiiPreset(designIndex));
    SetSampleAlbum(layout, tracks);
    if (look) {
        layout.SetFillMode(look->fillMode);
        if (!layout.LoadBackgroundImage((programFolder + L"backgrounds\\" + look->background).c_str(), nullptr))
            return E_FAIL;
    }
    return S_OK;
}

} // namespace labelrender
