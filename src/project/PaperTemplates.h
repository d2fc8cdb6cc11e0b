// Paper templates (".qyt"): one sheet of label stock with the labels placed on it.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ValueWords.h"
#include "project/TemplateIndex.h"

class CPaperTemplateFile;

constexpr int kMaxPaperLabels = 20;
// Sheets larger than a metre on a side are not label stock; such files are refused.
constexpr int kMaxPaperExtent = 100000;

constexpr HRESULT QY_E_PAPER_LABEL_INDEX = MakeQyResult(0xA0, kCompPaperTemplates, 0x01);   // 0xA0AA0001
constexpr HRESULT QY_E_PAPER_TOO_MANY_LABELS = MakeQyResult(0xA0, kCompPaperTemplates, 0x02); // 0xA0AA0002
constexpr HRESULT QY_E_PAPER_LABEL_KIND = MakeQyResult(0xA0, kCompPaperTemplates, 0x03);   // 0xA0AA0003
constexpr HRESULT QY_E_PAPER_NAME = MakeQyResult(0xA0, kCompPaperTemplates, 0x04);         // 0xA0AA0004
constexpr HRESULT QY_E_PAPER_ARGUMENT = MakeQyResult(0xA0, kCompPaperTemplates, 0x05);     // 0xA0AA0005
constexpr HRESULT QY_E_PAPER_NO_MEMORY = MakeQyResult(0xA0, kCompPaperTemplates, 0x06);    // 0xA0AA0006
constexpr HRESULT QY_E_PAPER_NO_ROOT = MakeQyResult(0xE0, kCompPaperTemplates, 0x07);      // 0xE0AA0007
constexpr HRESULT QY_E_PAPER_LABEL_FORM = MakeQyResult(0xA0, kCompPaperTemplates, 0x08);   // 0xA0AA0008
constexpr HRESULT QY_E_PAPER_SIZE = MakeQyResult(0xA0, kCompPaperTemplates, 0x09);         // 0xA0AA0009

enum PaperSizeType : int { kPaperA4 = 0, kPaperLetter = 1, kPaperB4 = 2, kPaperA3 = 3, kPaperOther = 4 };
enum PaperOrientation : int { kPaperPortrait = 0, kPaperLandscape = 1 };
enum MatrixShape : int { kMatrixEllipse = 0, kMatrixRectangle = 1 };
enum CutRemove : int { kCutLessThan = 0, kCutMoreThan = 1 };

extern const EnumNameEntry g_paperTypeNames[];
extern const EnumNameEntry g_paperOrientationNames[];
extern const EnumNameEntry g_matrixShapeNames[];
extern const EnumNameEntry g_cutRemoveNames[];
extern const EnumNameEntry g_axisNames[];

// Lengths in hundredths of a millimetre. A part (hole, cut, fold) is present exactly when its
// owner link is set; the link points at the outline of the same label.
struct MatrixInfo {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int shape = 0;
    MatrixInfo* owner = nullptr;
};

struct CutInfo {
    int offset = 0;
    int axis = 0;
    int remove = 0;
    MatrixInfo* owner = nullptr;
};

struct FoldInfo {
    int offset = 0;
    int axis = 0;
    MatrixInfo* owner = nullptr;
};

struct LabelInfo {
    LabelInfo() = default;
    // Copies keep their owner links pointing at their own outline.
    LabelInfo(const LabelInfo& other);
    LabelInfo& operator=(const LabelInfo& other);

    BOOL HasHole() const { return hole.owner != nullptr; }
    // Marks the part present (owner link to this label's outline).
    void SetHole(int left, int top, int width, int height, int shape);
    void SetCut(int slot, int offset, int remove);
    void SetFold(int slot, int offset);

    int kind = 0;
    MatrixInfo outline;
    MatrixInfo hole;
    CutInfo cuts[2];
    FoldInfo folds[2];
};

struct PaperInfo {
    wchar_t name[260];
    int type;
    int orientation;
    int width;
    int height;
    LabelInfo* labels[kMaxPaperLabels];
};
// The cleared state: "Paper Company XXX", OTHER, portrait, no size, no labels (links only reset).
void ResetPaperInfo(PaperInfo& paper);

class CPaperTemplateManager : public CTemplateIndex {
public:
    CPaperTemplateManager();
    ~CPaperTemplateManager() override;

    HRESULT ClearPaper();
    // A failure leaves the current paper as it was and hands out nothing.
    HRESULT LoadPaper(const wchar_t* name, const wchar_t* folder, PaperInfo** paper, int* labelCount);
    HRESULT GetPaper(PaperInfo** paper);
    HRESULT GetLabel(int index, LabelInfo** label) const;
    HRESULT GetLabelCount(int* count) const;
    HRESULT CheckLabelKind(int kind) const;

    void SetPlainPaperFlag() { m_plainPaper = 1; }
    HRESULT SetCurrentPaperName(const wchar_t* name);
    void HideLightScribePapers() { m_hideLightScribe = 1; }
    HRESULT GetSelectedIndex(int* index) const;

    // Paper index of a kind (".qyi", kinds 1 to 9), with the hide-LightScribe setting.
    HRESULT BeginReadPapers(const wchar_t* folder, int kind, unsigned* count);
    HRESULT ReadPaperNames(const wchar_t* folder, int kind, std::vector<std::wstring>& names);

    // Makes a copy of the paper (its labels deep-copied, entries in order) the current paper;
    // the same limits as a loaded file apply. The folder is emptied.
    HRESULT SetPaper(const PaperInfo& paper);

    // Writes the current paper scrambled to folder\name.qyt, replacing an older file only once the
    // new one is complete.
    HRESULT SavePaper(const wchar_t* folder);
    // Rewrites the paper index of every kind 1 to 9 from the ".qyt" files of the folder: a paper is
    // listed under each kind one of its labels has, in name order.
    HRESULT RebuildIndexes(const wchar_t* folder);

    const wchar_t* GetFolder() const { return m_folder; }
    BOOL GetPlainPaperFlag() const { return m_plainPaper; }
    const wchar_t* GetPlainPaperName(int which) const { return which == 0 ? m_plainPaperName1 : m_plainPaperName2; }
    BOOL IsHidingLightScribe() const { return m_hideLightScribe; }

private:
    static void FreeLabels(PaperInfo& paper);
    static HRESULT CheckPaperLimits(const PaperInfo& paper);

    std::unique_ptr<CPaperTemplateFile> m_readFile;
    std::unique_ptr<CPaperTemplateFile> m_writeFile;
    wchar_t m_folder[260] = {};
    BOOL m_plainPaper = 0;
    wchar_t m_plainPaperName1[260] = {};
    wchar_t m_plainPaperName2[260] = {};
    PaperInfo m_paper;
    BOOL m_hideLightScribe = 0;
};
