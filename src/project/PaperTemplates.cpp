#include "project/PaperTemplates.h"

#include <cwchar>
#include <new>

#if __has_include("project/XmlDocument.h")
#include "project/XmlDocument.h"
#define QY_HAVE_XML 1
#else
// Stand-in until the XML layer is in the tree.
class CPaperTemplateFile {};
#define QY_HAVE_XML 0
#endif

const EnumNameEntry g_paperTypeNames[] = {
    {L"A4", 0}, {L"LETTER", 1}, {L"B4", 2}, {L"A3", 3}, {L"OTHER", 4}, {kEnumTableEndText, kEnumTableEnd}};
const EnumNameEntry g_paperOrientationNames[] = {
    {L"PORTRAIT", 0}, {L"LANDSCAPE", 1}, {kEnumTableEndText, kEnumTableEnd}};
const EnumNameEntry g_matrixShapeNames[] = {
    {L"ELLIPSE", 0}, {L"RECTANGLE", 1}, {kEnumTableEndText, kEnumTableEnd}};
const EnumNameEntry g_cutRemoveNames[] = {
    {L"LESS_THAN", 0}, {L"MORE_THAN", 1}, {kEnumTableEndText, kEnumTableEnd}};
const EnumNameEntry g_axisNames[] = {{L"VERTICAL", 0}, {kEnumTableEndText, kEnumTableEnd}};

LabelInfo::LabelInfo(const LabelInfo& other)
{
    *this = other;
}

LabelInfo& LabelInfo::operator=(const LabelInfo& other)
{
    if (this == &other)
        return *this;
    kind = other.kind;
    outline = other.outline;
    outline.owner = nullptr;
    hole = other.hole;
    hole.owner = other.hole.owner ? &outline : nullptr;
    for (int i = 0; i < 2; ++i) {
        cuts[i] = other.cuts[i];
        cuts[i].owner = other.cuts[i].owner ? &outline : nullptr;
        folds[i] = other.folds[i];
        folds[i].owner = other.folds[i].owner ? &outline : nullptr;
    }
    return *this;
}

void LabelInfo::SetHole(int left, int top, int width, int height, int shape)
{
    hole.left = left;
    hole.top = top;
    hole.width = width;
    hole.height = height;
    hole.shape = shape;
    hole.owner = &outline;
}

void LabelInfo::SetCut(int slot, int offset, int remove)
{
    if (slot < 0 || slot > 1)
        return;
    cuts[slot].offset = offset;
    cuts[slot].axis = 0;
    cuts[slot].remove = remove;
    cuts[slot].owner = &outline;
}

void LabelInfo::SetFold(int slot, int offset)
{
    if (slot < 0 || slot > 1)
        return;
    folds[slot].offset = offset;
    folds[slot].axis = 0;
    folds[slot].owner = &outline;
}

void ResetPaperInfo(PaperInfo& paper)
{
    wmemset(paper.name, 0, 260);
    wcscpy(paper.name, L"Paper Company XXX");
    paper.type = kPaperOther;
    paper.orientation = kPaperPortrait;
    paper.width = 0;
    paper.height = 0;
    for (LabelInfo*& label : paper.labels)
        label = nullptr;
}

CPaperTemplateManager::CPaperTemplateManager()
    : CTemplateIndex(1), m_readFile(new CPaperTemplateFile), m_writeFile(new CPaperTemplateFile)
{
    ResetPaperInfo(m_paper);
}

CPaperTemplateManager::~CPaperTemplateManager()
{
    FreeLabels(m_paper);
}

void CPaperTemplateManager::FreeLabels(PaperInfo& paper)
{
    for (LabelInfo*& label : paper.labels) {
        delete label;
        label = nullptr;
    }
}

HRESULT CPaperTemplateManager::CheckPaperLimits(const PaperInfo& paper)
{
    if (paper.width < 0 || paper.height < 0 || paper.width > kMaxPaperExtent || paper.height > kMaxPaperExtent)
        return QY_E_PAPER_SIZE;
    return 0;
}

HRESULT CPaperTemplateManager::ClearPaper()
{
    FreeLabels(m_paper);
    ResetPaperInfo(m_paper);
    m_folder[0] = L'\0';
    return 0;
}

HRESULT CPaperTemplateManager::GetPaper(PaperInfo** paper)
{
    if (paper)
        *paper = &m_paper;
    return 0;
}

HRESULT CPaperTemplateManager::GetLabel(int index, LabelInfo** label) const
{
    if (label)
        *label = nullptr;
    if (index < 0 || index >= kMaxPaperLabels)
        return QY_E_PAPER_LABEL_INDEX;
    LabelInfo* entry = m_paper.labels[index];
    if (!entry || entry->kind == 0)
        return QY_E_PAPER_LABEL_INDEX;
    if (label)
        *label = entry;
    return 0;
}

HRESULT CPaperTemplateManager::GetLabelCount(int* count) const
{
    int n = 0;
    for (const LabelInfo* label : m_paper.labels) {
        if (label)
            ++n;
    }
    if (count)
        *count = n;
    return n == 0 ? QY_E_PAPER_LABEL_INDEX : 0;
}

HRESULT CPaperTemplateManager::CheckLabelKind(int kind) const
{
    return kind >= 1 && kind <= 11 ? 0 : QY_E_PAPER_LABEL_KIND;
}

HRESULT CPaperTemplateManager::SetCurrentPaperName(const wchar_t* name)
{
    wmemset(m_plainPaperName1, 0, 260);
    if (name)
        wcsncpy(m_plainPaperName1, name, 259);
    return 0;
}

HRESULT CPaperTemplateManager::GetSelectedIndex(int* index) const
{
    int position = GetLightScribePaper();
    if (index)
        *index = position;
    return position >= 0 ? 0 : QY_E_PAPER_INDEX;
}

HRESULT CPaperTemplateManager::BeginReadPapers(const wchar_t* folder, int kind, unsigned* count)
{
    return BeginRead(folder, kind, count, 0, m_hideLightScribe);
}

HRESULT CPaperTemplateManager::ReadPaperNames(const wchar_t* folder, int kind, std::vector<std::wstring>& names)
{
    return ReadAllNames(folder, kind, 0, m_hideLightScribe, names);
}

HRESULT CPaperTemplateManager::SetPaper(const PaperInfo& paper)
{
    HRESULT hr = CheckPaperLimits(paper);
    if (FAILED(hr))
        return hr;
    PaperInfo copy;
    ResetPaperInfo(copy);
    wcsncpy(copy.name, paper.name, 259);
    copy.name[259] = L'\0';
    copy.type = paper.type;
    copy.orientation = paper.orientation;
    copy.width = paper.width;
    copy.height = paper.height;
    for (int i = 0; i < kMaxPaperLabels; ++i) {
        if (!paper.labels[i])
            continue;
        copy.labels[i] = new (std::nothrow) LabelInfo(*paper.labels[i]);
        if (!copy.labels[i]) {
            FreeLabels(copy);
            return QY_E_PAPER_NO_MEMORY;
        }
    }
    FreeLabels(m_paper);
    m_paper = copy;
    m_folder[0] = L'\0';
    return 0;
}

#if !QY_HAVE_XML
HRESULT CPaperTemplateManager::LoadPaper(const wchar_t*, const wchar_t*, PaperInfo** paper, int* labelCount)
{
    if (paper)
        *paper = nullptr;
    if (labelCount)
        *labelCount = 0;
    return E_NOTIMPL;
}

HRESULT CPaperTemplateManager::SavePaper(const wchar_t*)
{
    return E_NOTIMPL;
}

HRESULT CPaperTemplateManager::RebuildIndexes(const wchar_t*)
{
    return E_NOTIMPL;
}
#endif
