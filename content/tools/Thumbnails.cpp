// Design thumbnails ("designs\<name>.jpg"), rendered by the label engine from the stored designs
// with sample album data, so each shows the design as the program draws it.
#include "Thumbnails.h"

#include "ContentImages.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/LayoutRecordsExchange.h"
#include "engine/TrackListItem.h"
#include "project/LayoutTemplates.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"
#include "project/TrackInfo.h"

#include <cstdio>
#include <cwchar>
#include <set>
#include <vector>

namespace {

constexpr int kThumbSize = 220;

// The label rendering of the engine: the whole label (background, items, disc mask) into a
// target rectangle. Until the layout has it, the items are drawn one by one onto its canvas.
template <class Layout>
auto DrawLabel(Layout* layout, HDC dc, RECT target, int) -> decltype(layout->Draw(dc, target, TRUE, TRUE), bool())
{
    layout->Draw(dc, target, TRUE, TRUE);
    return true;
}
template <class Layout>
bool DrawLabel(Layout* layout, HDC dc, RECT target, long)
{
    HDC canvasDc = CreateCompatibleDC(dc);
    if (!canvasDc || !layout->GetCanvas())
        return false;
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
        // White outside the rim and in the hole, as the label prints.
        RECT outer = {}, hole = {};
        layout->GetOuterDiscRect(&outer, 2);
        layout->GetHoleRect(&hole, 2);
        double s = double(target.right - target.left) / (layout->GetPageWidth() / layout->GetBaseScale());
        auto px = [&](LONG v, LONG origin) { return static_cast<int>(origin + v * s); };
        HRGN all = CreateRectRgn(target.left, target.top, target.right, target.bottom);
        HRGN disc = CreateEllipticRgn(px(outer.left, target.left), px(outer.top, target.top),
                                      px(outer.right, target.left), px(outer.bottom, target.top));
        HRGN centre = CreateEllipticRgn(px(hole.left, target.left), px(hole.top, target.top),
                                        px(hole.right, target.left), px(hole.bottom, target.top));
        CombineRgn(all, all, disc, RGN_DIFF);
        CombineRgn(all, all, centre, RGN_OR);
        FillRgn(dc, all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteObject(all);
        DeleteObject(disc);
        DeleteObject(centre);
    }
    return true;
}

// Label kind of the layout (and the paper giving its disc size) for a design kind.
struct KindChoice {
    int paperKind;
    int labelKind;
    const wchar_t* paper;
};
const KindChoice kKinds[] = {
    {kPaperKindDisk, 2, L"Plain Paper A4 (Disc)"},
    {kPaperKindMiniDisk, 3, L"Plain Paper A4 (Mini Disc)"},
    {kPaperKindLightScribeDisk, 5, L"Disc Surface 116 mm, LightScribe and LabelFlash"},
    {kPaperKindInlay, 4, nullptr},
    {kPaperKindCover, 0, nullptr},
    {kPaperKindInside, 1, nullptr},
};

TrackList SampleTracks()
{
    const wchar_t* rows[][3] = {
        {L"Morning Tide", L"The Quiet Hours", L"3:42"}, {L"Paper Boats", L"The Quiet Hours", L"4:05"},
        {L"Lanterns", L"The Quiet Hours", L"3:18"},     {L"Slow Rivers", L"The Quiet Hours", L"5:11"},
        {L"Northern Lights", L"The Quiet Hours", L"4:27"}, {L"Harbour Walls", L"The Quiet Hours", L"3:56"},
        {L"Salt and Glass", L"The Quiet Hours", L"4:40"},  {L"Night Ferry", L"The Quiet Hours", L"6:02"},
    };
    TrackList tracks;
    for (auto& row : rows) {
        TrackInfo track = {};
        wcsncpy(track.title, row[0], kTrackTextChars - 1);
        wcsncpy(track.artist, row[1], kTrackTextChars - 1);
        wcsncpy(track.length, row[2], kTrackTextChars - 1);
        tracks.push_back(track);
    }
    return tracks;
}

} // namespace

int MakeDesignThumbnails(const std::wstring& root)
{
    std::wstring designs = root + L"\\designs";
    std::wstring papers = root + L"\\papers";
    CLayoutTemplateManager templates;
    CPaperTemplateManager paperManager;
    TrackList tracks = SampleTracks();
    std::set<std::wstring> done;
    int failures = 0;
    HDC screen = GetDC(nullptr);
    std::vector<DWORD> pixels(kThumbSize * kThumbSize);
    for (const KindChoice& kind : kKinds) {
        std::vector<std::wstring> names;
        if (FAILED(templates.ReadDesignNames(designs.c_str(), kind.paperKind, names)))
            continue;
        for (const std::wstring& name : names) {
            if (!done.insert(name).second)
                continue;
            std::wstring path = designs + L"\\" + name + L".jpg";
            CLabelLayout layout;
            layout.SetLabelKind(kind.labelKind);
            layout.SetLayoutTemplateManager(&templates);
            if (kind.paper) {
                if (FAILED(paperManager.LoadPaper(kind.paper, papers.c_str(), nullptr, nullptr)))
                    fwprintf(stderr, L"%ls\\%ls.qyt: does not load; thumbnails use the default disc\n", papers.c_str(),
                             kind.paper);
                layout.SetPaperTemplateManager(&paperManager);
            }
            HRESULT hr = templates.LoadLayout(name.c_str(), designs.c_str(), nullptr);
            if (SUCCEEDED(hr))
                hr = LoadFromTemplate(&layout, &templates);
            if (FAILED(hr)) {
                fwprintf(stderr, L"%ls\\%ls.qyl: the engine cannot build the design (0x%08lX)\n", designs.c_str(),
                         name.c_str(), static_cast<unsigned long>(hr));
                ++failures;
                continue;
            }
            layout.SetFieldText(L"Northern Lights", 1);
            layout.SetFieldText(L"The Quiet Hours", 2);
            layout.SetFieldText(L"2026", 3);
            layout.SetTrackData(&tracks);

            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = kThumbSize;
            info.bmiHeader.biHeight = -kThumbSize;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            HDC dc = CreateCompatibleDC(screen);
            if (!bitmap || !dc) {
                ++failures;
                if (bitmap)
                    DeleteObject(bitmap);
                if (dc)
                    DeleteDC(dc);
                continue;
            }
            HGDIOBJ old = SelectObject(dc, bitmap);
            RECT all = {0, 0, kThumbSize, kThumbSize};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // The whole page keeps its proportions inside the square thumbnail.
            int pw = layout.GetPageWidth(), ph = layout.GetPageHeight();
            RECT target = all;
            if (pw > ph) {
                int h = MulDiv(kThumbSize, ph, pw);
                target.top = (kThumbSize - h) / 2;
                target.bottom = target.top + h;
            }
            bool drawn = pw > 0 && ph > 0 && DrawLabel(&layout, dc, target, 0);
            GdiFlush();
            if (drawn)
                memcpy(pixels.data(), bits, pixels.size() * 4);
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(bitmap);
            if (!drawn || FAILED(SavePixelsAsJpeg(pixels.data(), kThumbSize, kThumbSize, 90, path.c_str()))) {
                fwprintf(stderr, L"%ls: the thumbnail could not be made\n", path.c_str());
                ++failures;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return failures ? 1 : 0;
}
