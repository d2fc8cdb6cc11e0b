// Design thumbnails ("designs\<name>.jpg"), rendered by the label engine from the stored designs
// with sample album data, so each shows the design as the program draws it.
#include "Thumbnails.h"

#include "ContentImages.h"
#include "LabelRender.h"
#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "engine/TrackListItem.h"
#include "project/LayoutTemplates.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"
#include "project/TrackInfo.h"

#include <cstdio>
#include <cwchar>
#include <set>
#include <vector>

using labelrender::kThumbSize;

int MakeDesignThumbnails(const std::wstring& root)
{
    std::wstring designs = root + L"\\designs";
    std::wstring papers = root + L"\\papers";
    CLayoutTemplateManager templates;
    CPaperTemplateManager paperManager;
    TrackList tracks = labelrender::SampleTracks();
    std::set<std::wstring> done;
    int failures = 0;
    const labelrender::ProgramStrings strings(root);
    if (!strings.Ok()) {
        fwprintf(stderr, L"%ls\\ENUQYRes.dll: does not load; the thumbnails need its default face\n", root.c_str());
        return 1;
    }
    HDC screen = GetDC(nullptr);
    std::vector<DWORD> pixels(kThumbSize * kThumbSize);
    for (const labelrender::ThumbnailKind& kind : labelrender::kThumbnailKinds) {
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
                hr = layout.LoadFromTemplate();
            if (FAILED(hr)) {
                fwprintf(stderr, L"%ls\\%ls.qyl: the engine cannot build the design (0x%08lX)\n", designs.c_str(),
                         name.c_str(), static_cast<unsigned long>(hr));
                ++failures;
                continue;
            }
            labelrender::SetSampleAlbum(layout, tracks);

            void* bits = nullptr;
            HBITMAP bitmap = CreateDIB32(screen, kThumbSize, kThumbSize, &bits);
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
            bool drawn = pw > 0 && ph > 0 && labelrender::Draw(layout, dc, target);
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
