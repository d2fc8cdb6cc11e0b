// The whole label (background, items, disc mask) drawn into a target rectangle by the label
// engine. Until the layout offers its own label rendering, the items draw themselves one by one
// onto the layout's canvas and the area outside a disc is masked white, as the label prints.
#pragma once
#include <windows.h>

#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/TrackListItem.h"
#include "project/TemplateIndex.h"
#include "project/TrackInfo.h"

#include <cwchar>

namespace labelrender {

template <class Layout>
auto Draw(Layout* layout, HDC dc, RECT target, int) -> decltype(layout->Draw(dc, target, TRUE, TRUE), bool())
{
    layout->Draw(dc, target, TRUE, TRUE);
    return true;
}

template <class Layout>
bool Draw(Layout* layout, HDC dc, RECT target, long)
{
    HDC canvasDc = CreateCompatibleDC(dc);
    if (!canvasDc)
        return false;
    if (!layout->GetCanvas()) {
        DeleteDC(canvasDc);
        return false;
    }
    HGDIOBJ old = SelectObject(canvasDc, layout->GetCanvas());
    RECT page = {0, 0, layout->GetPageWidth(), layout->GetPageHeight()};
    FillRect(canvasDc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    layout->SetCurrentScale(layout->GetBaseScale());
    for (int i = 0; i < layout->GetItemCount(); ++i) {
        if (CLayoutItem* item = layout->GetItemAt(i))
            item->Draw(canvasDc);
    }
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, canvasDc, 0, 0,
               page.right, page.bottom, SRCCOPY);
    SelectObject(canvasDc, old);
    DeleteDC(canvasDc);
    if (layout->IsDiscLabel()) {
        RECT outer = {}, hole = {};
        layout->GetOuterDiscRect(&outer, 2);
        layout->GetHoleRect(&hole, 2);
        const double s = double(target.right - target.left) * layout->GetBaseScale() / layout->GetPageWidth();
        auto x = [&](LONG v) { return static_cast<int>(target.left + v * s); };
        auto y = [&](LONG v) { return static_cast<int>(target.top + v * s); };
        HRGN outside = CreateRectRgn(target.left, target.top, target.right, target.bottom);
        HRGN disc = CreateEllipticRgn(x(outer.left), y(outer.top), x(outer.right), y(outer.bottom));
        HRGN centre = CreateEllipticRgn(x(hole.left), y(hole.top), x(hole.right), y(hole.bottom));
        CombineRgn(outside, outside, disc, RGN_DIFF);
        CombineRgn(outside, outside, centre, RGN_OR);
        FillRgn(dc, outside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteObject(outside);
        DeleteObject(disc);
        DeleteObject(centre);
    }
    return true;
}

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
