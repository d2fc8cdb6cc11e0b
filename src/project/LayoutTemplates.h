// Layout templates (".qyl"): the designs of the "designs" content folder.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ValueWords.h"
#include "project/LayoutRecords.h"
#include "project/TemplateIndex.h"

class CLayoutTemplateFile;

constexpr int kMaxTemplateCaptions = 9;
constexpr int kMaxTemplateDecorations = 6;
// Default face name of the language library, given to every design font.
constexpr UINT kDefaultFaceStringId = 31322;

constexpr HRESULT QY_E_LAYOUT_ARGUMENT = MakeQyResult(0xA0, kCompLayoutTemplates, 0x01);    // 0xA0AC0001
constexpr HRESULT QY_E_LAYOUT_NO_ROOT = MakeQyResult(0xE0, kCompLayoutTemplates, 0x02);     // 0xE0AC0002
constexpr HRESULT QY_E_LAYOUT_FORM = MakeQyResult(0xA0, kCompLayoutTemplates, 0x03);        // 0xA0AC0003
constexpr HRESULT QY_E_LAYOUT_CHILD = MakeQyResult(0xA0, kCompLayoutTemplates, 0x04);     // 0xA0AC0004
constexpr HRESULT QY_E_LAYOUT_CONTENT = MakeQyResult(0xA0, kCompLayoutTemplates, 0x05);     // 0xA0AC0005
constexpr HRESULT QY_E_LAYOUT_DECORATION = MakeQyResult(0xA0, kCompLayoutTemplates, 0x06);  // 0xA0AC0006
constexpr HRESULT QY_E_LAYOUT_BOUNDBOX = MakeQyResult(0xA0, kCompLayoutTemplates, 0x07);    // 0xA0AC0007
constexpr HRESULT QY_E_LAYOUT_FONT = MakeQyResult(0xA0, kCompLayoutTemplates, 0x08);        // 0xA0AC0008
constexpr HRESULT QY_E_LAYOUT_TEXT = MakeQyResult(0xA0, kCompLayoutTemplates, 0x09);        // 0xA0AC0009
constexpr HRESULT QY_E_LAYOUT_MARGIN = MakeQyResult(0xA0, kCompLayoutTemplates, 0x0A);      // 0xA0AC000A
constexpr HRESULT QY_E_LAYOUT_BOUNDARY = MakeQyResult(0xA0, kCompLayoutTemplates, 0x0B);    // 0xA0AC000B
constexpr HRESULT QY_E_LAYOUT_FIELD = MakeQyResult(0xA0, kCompLayoutTemplates, 0x0C);       // 0xA0AC000C

// One design in memory.
struct LayoutTemplateInfo {
    LayoutTemplateInfo() { Clear(); }
    // "Layout XXX", every record zeroed.
    int Clear();

    wchar_t name[260];
    CaptionInfo captions[kMaxTemplateCaptions];
    ContentInfo content;
    DecorationInfo decorations[kMaxTemplateDecorations];
};

class CLayoutTemplateManager : public CTemplateIndex {
public:
    CLayoutTemplateManager();
    ~CLayoutTemplateManager() override;

    // A failure leaves the current template as it was and hands out nothing.
    HRESULT LoadLayout(const wchar_t* name, const wchar_t* folder, LayoutTemplateInfo** layout);
    HRESULT GetLayout(LayoutTemplateInfo** layout);
    // Makes a copy of the record the current template (the folder is emptied).
    HRESULT SetLayout(const LayoutTemplateInfo& layout);

    // Design (".qyx") and background (".qyb") indexes of a kind (1 to 11).
    HRESULT BeginReadDesigns(const wchar_t* folder, int kind, unsigned* count);
    HRESULT BeginReadBackgrounds(const wchar_t* folder, int kind, unsigned* count);
    HRESULT ReadDesignNames(const wchar_t* folder, int kind, std::vector<std::wstring>& names);
    HRESULT ReadBackgroundNames(const wchar_t* folder, int kind, std::vector<std::wstring>& names);

    const wchar_t* GetFolder() const { return m_folder; }

private:
    wchar_t m_folder[260] = {};
    std::unique_ptr<LayoutTemplateInfo> m_layout;
    std::unique_ptr<CLayoutTemplateFile> m_file;
};
