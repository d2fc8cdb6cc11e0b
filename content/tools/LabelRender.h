// The whole label (background, items, disc mask) drawn by the label engine into a target
// rectangle, and the sample album and label kinds of the design thumbnails.
#pragma once
#include <windows.h>

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/TrackListItem.h"
#include "project/TemplateIndex.h"
#include "project/TrackInfo.h"

#include <cwchar>
#include <string>

namespace labelrender {

inline bool Draw(CLabelLayout& layout, HDC dc, const RECT& target)
{
    return layout.Draw(dc, target, TRUE, TRUE) != FALSE;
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

// The album the thumbnails show.
inline TrackList SampleTracks()
{
    const wchar_t* rows[][2] = {
        {L"Morning Tide", L"3:42"}, {L"Paper Boats", L"4:05"},     {L"Lanterns", L"3:18"},
        {L"Slow Rivers", L"5:11"},  {L"Northern Lights", L"4:27"}, {L"Harbour Walls", L"3:56"},
        {L"Salt and Glass", L"4:40"}, {L"Night Ferry", L"6:02"},
    };
    TrackList tracks;
    for (auto& row : rows) {
        TrackInfo track = {};
        wcsncpy(track.title, row[0], kTrackTextChars - 1);
        wcsncpy(track.artist, L"The Quiet Hours", kTrackTextChars - 1);
        wcsncpy(track.length, row[1], kTrackTextChars - 1);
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

} // namespace labelrender
