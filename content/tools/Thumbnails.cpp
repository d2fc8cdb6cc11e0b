// Design thumbnails ("designs\<name>.jpg"), rendered by the label engine from the stored designs
// with the sample album on the background each design is made for, so each shows the design as
// the program draws it; and the same at full page size (600 dpi) for review.
#include "Thumbnails.h"

#include "ContentImages.h"
#include "LabelRender.h"
#include "base/SystemHelpers.h"

#include <cstdio>
#include <cwchar>
#include <set>
#include <vector>

namespace {

std::wstring WithBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

// Draws every listed design once (by the first kind listing it) with an album of that many tracks
// and hands its pixels on; size 0 draws the whole page at its own size. Returns the number of
// failures.
template <class Save>
int RenderDesigns(const std::wstring& root, const std::wstring& looksPath, int size, int trackCount, Save save)
{
    const std::wstring folder = WithBackslash(root);
    std::map<std::wstring, labelrender::DesignLook> looks;
    std::wstring fault;
    if (!labelrender::ReadDesignLooks(looksPath, &looks, &fault)) {
        fwprintf(stderr, L"%ls\n", fault.c_str());
        return 1;
    }
    const labelrender::ProgramStrings strings(folder);
    if (!strings.Ok()) {
        fwprintf(stderr, L"%lsENUQYRes.dll: does not load; the designs need its default face\n", folder.c_str());
        return 1;
    }
    CLayoutTemplateManager templates;
    CPaperTemplateManager papers;
    TrackList tracks = labelrender::SampleTracks(trackCount);
    std::set<std::wstring> done;
    int failures = 0;
    for (const labelrender::ThumbnailKind& kind : labelrender::kThumbnailKinds) {
        std::vector<std::wstring> names;
        if (FAILED(templates.ReadDesignNames((folder + L"designs").c_str(), kind.paperKind, names)))
            continue;
        for (size_t index = 0; index < names.size(); ++index) {
            const std::wstring& name = names[index];
            if (!done.insert(name).second)
                continue;
            auto look = looks.find(name);
            if (look == looks.end()) {
                fwprintf(stderr, L"%ls: names no background for the design \"%ls\"\n", looksPath.c_str(), name.c_str());
                ++failures;
                continue;
            }
            CLabelLayout layout;
            HRESULT hr = labelrender::BuildDesign(layout, templates, papers, folder, kind, name, static_cast<int>(index),
                                                  tracks, &look->second);
            if (FAILED(hr)) {
                fwprintf(stderr, L"%lsdesigns\\%ls.qyl: the engine cannot build the design on %ls (0x%08lX)\n",
                         folder.c_str(), name.c_str(), look->second.background.c_str(), static_cast<unsigned long>(hr));
                ++failures;
                continue;
            }
            int width = 0, height = 0;
            const std::vector<DWORD> pixels = labelrender::DrawToPixels(layout, size, &width, &height);
            if (pixels.empty() || FAILED(save(name, pixels.data(), width, height))) {
                fwprintf(stderr, L"%lsdesigns\\%ls: the picture of the design could not be made\n", folder.c_str(),
                         name.c_str());
                ++failures;
            }
        }
    }
    return failures;
}

} // namespace

int MakeDesignThumbnails(const std::wstring& root, const std::wstring& looksPath)
{
    const std::wstring designs = WithBackslash(root) + L"designs\\";
    return RenderDesigns(root, looksPath, labelrender::kThumbSize, 8,
                         [&](const std::wstring& name, const DWORD* pixels, int w, int h) {
                             return SavePixelsAsJpeg(pixels, w, h, 90, (designs + name + L".jpg").c_str());
                         })
               ? 1
               : 0;
}

int MakeDesignRenders(const std::wstring& root, const std::wstring& looksPath, const std::wstring& outFolder)
{
    CreateDirectoryW(outFolder.c_str(), nullptr);
    const std::wstring out = WithBackslash(outFolder);
    return RenderDesigns(root, looksPath, 0, 20,
                         [&](const std::wstring& name, const DWORD* pixels, int w, int h) {
                             return SavePixels(pixels, w, h, L"image/png", 0, (out + name + L".png").c_str());
                         })
               ? 1
               : 0;
}
