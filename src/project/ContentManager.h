// Papers, designs and backgrounds that the content folders offer for the current label kind.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "base/ValueWords.h"

class CPaperTemplateManager;
class CLayoutTemplateManager;
class CPaperSheet;
class CLabelLayout;
class CQuilloryDoc;

constexpr HRESULT QY_E_CONTENT = MakeQyResult(0xE0, kCompContent, 0x01); // 0xE0AE0001
// Walking downloaded pictures stops at this depth below the folder and at this many files.
constexpr int kMaxPictureFolderDepth = 8;
constexpr size_t kMaxCollectedPictures = 2000;

// The document's paper, design and background names (260 characters each) that the content
// manager reads and, for design and background, sets.
struct ContentChoices {
    wchar_t* paperName = nullptr;
    wchar_t* designName = nullptr;
    wchar_t* backgroundName = nullptr;
};

class CContentManager {
public:
    CContentManager();
    CContentManager(const CContentManager&) = delete;
    CContentManager& operator=(const CContentManager&) = delete;
    virtual ~CContentManager();

    HRESULT Init(CPaperTemplateManager* paperManager, CLayoutTemplateManager* layoutManager, CPaperSheet* paperSheet,
        CLabelLayout* labelLayout, CQuilloryDoc* document);
    // Where the names of the choices are kept; Init takes the document's own.
    void SetDocumentChoices(const ContentChoices& choices) { m_choices = choices; }

    // Document label kind, mapped to the paper label kind.
    HRESULT SetLabelType(int labelKind);
    HRESULT SetLabelKind(int kind);
    HRESULT Reload();

    HRESULT GetDesignNames(std::vector<std::wstring>& names) const;
    HRESULT FillPaperCombo(HWND combo);
    HRESULT SelectPaper(int index);
    HRESULT SelectDesign(int index);
    HRESULT GetBackgroundList(std::vector<std::wstring>& paths, int* fixedCount);
    HRESULT ApplyBackground(const wchar_t* path);
    HRESULT RefreshBackground(int* applied);

    // Every ".jpg" under the folder, depth first; reparse points are not followed.
    HRESULT CollectJpegFiles(const wchar_t* folder, std::vector<std::wstring>& paths);
    // Pictures of a folder handed in from outside, taken only when it lies in the download folder.
    HRESULT CollectDownloadedPictures(const wchar_t* folder, std::vector<std::wstring>& paths);
    HRESULT GetDownloadFolder(std::wstring& folder);

    static int MapLabelKind(int labelKind);
    // The content folder ("papers", "designs", "backgrounds") under the data folder.
    static std::wstring GetContentFolder(const wchar_t* name);

    int GetLabelKind() const { return m_labelKind; }
    int GetSelectedDesign() const { return m_selectedDesign; }
    const std::vector<std::wstring>& GetPapers() const { return m_papers; }
    const std::vector<std::wstring>& GetDesigns() const { return m_designs; }
    const std::vector<std::wstring>& GetBackgrounds() const { return m_backgrounds; }
    BOOL IsInitialised() const { return m_initialised; }
    BOOL IsDesignApplied() const { return m_designApplied; }
    void SetDesignApplied(BOOL applied) { m_designApplied = applied; }
    CQuilloryDoc* GetDocument() const { return m_document; }

private:
    BOOL HasLinks() const;
    // Reads one index; the index is ended on every path.
    HRESULT ReadIndex(int which, int kind, std::vector<std::wstring>& names);
    void CollectJpegFilesIn(const std::wstring& folder, int depth, std::vector<std::wstring>& paths, size_t& taken);

    int m_selectedDesign = -1;
    int m_labelKind = 2;
    std::vector<std::wstring> m_papers;
    std::vector<std::wstring> m_designs;
    std::vector<std::wstring> m_backgrounds;
    CPaperTemplateManager* m_paperManager = nullptr;
    CLayoutTemplateManager* m_layoutManager = nullptr;
    CPaperSheet* m_paperSheet = nullptr;
    CLabelLayout* m_labelLayout = nullptr;
    CQuilloryDoc* m_document = nullptr;
    BOOL m_initialised = FALSE;
    BOOL m_designApplied = FALSE;
    HWND m_paperCombo = nullptr;
    ContentChoices m_choices;
};
