/*
 * Keeps one current paper with its labels, reads and writes it as a scrambled XML file, and
 * rebuilds the lists that name the papers for each label kind. The manager owns the heap-allocated
 * labels in m_paper, and LoadPaper and SetPaper replace them only after a complete new set has
 * been built. Inside a label, the hole, cuts and folds point back to that label's own outline, and
 * a null pointer there means the part is absent. Saving writes the same element structure that
 * loading expects. RebuildIndexes loads each paper through a second manager, so the current paper
 * stays as it is.
 */
#include "project/PaperTemplates.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "base/SafeFileWriter.h"
#include "base/SystemHelpers.h"
#include "project/TemplateFiles.h"

// The tables serve both directions: reading turns a word into its number and saving turns the
// number back into the word. The numbers have to match the constants used in code, and the end row
// has to stay last because it stops the lookup.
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

// Copies the values but points each present part at this label's own outline. A plain member copy
// would leave the parts pointing into the other label, which may be deleted first.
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

// Setting the owner is what makes the hole exist for copying, saving and the sheet preview; the
// numbers alone do not. SetCut and SetFold work the same way.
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
    // A label has two places for cuts, 0 and 1; any other number is ignored without an error.
    if (slot < 0 || slot > 1)
        return;
    cuts[slot].offset = offset;
    // 0 is VERTICAL, the one axis the name table knows.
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

// Overwrites the label pointers without deleting them, so it suits a new struct as well. For a
// paper that owns labels, call FreeLabels first or they leak.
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

// Loading and saving each have their own document object, so building a file to save does not
// disturb the one used for reading.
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
    // The reference lets the loop null the array entry itself, so a second call finds nothing left
    // to delete.
    for (LabelInfo*& label : paper.labels) {
        delete label;
        label = nullptr;
    }
}

HRESULT CPaperTemplateManager::CheckPaperLimits(const PaperInfo& paper)
{
    // Zero and the maximum itself are both allowed. SetPaper, LoadPaper and SavePaper all apply
    // this test.
    if (paper.width < 0 || paper.height < 0 || paper.width > kMaxPaperExtent || paper.height > kMaxPaperExtent)
        return QY_E_PAPER_SIZE;
    return 0;
}

HRESULT CPaperTemplateManager::ClearPaper()
{
    // The labels have to go before the reset, which would otherwise lose the only pointers to
    // them.
    FreeLabels(m_paper);
    ResetPaperInfo(m_paper);
    m_folder[0] = L'\0';
    return 0;
}

HRESULT CPaperTemplateManager::GetPaper(PaperInfo** paper)
{
    // Hands out the manager's own struct, not a copy. The label pointers in it are dead after the
    // next LoadPaper, SetPaper or ClearPaper that succeeds.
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
    // The index is a position in the array, which may have gaps. An entry whose kind is still 0
    // counts as missing, and the label stays owned by the manager.
    LabelInfo* entry = m_paper.labels[index];
    if (!entry || entry->kind == 0)
        return QY_E_PAPER_LABEL_INDEX;
    if (label)
        *label = entry;
    return 0;
}

HRESULT CPaperTemplateManager::GetLabelCount(int* count) const
{
    // Counts used positions and is no upper bound for GetLabel: labels at positions 0 and 3 give
    // 2. A paper without labels stores 0 and also returns an error.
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
    // Clearing the whole buffer first supplies the terminator, as wcsncpy adds none when it copies
    // all 259 characters. A null name leaves the text empty, and the loaded paper does not change.
    wmemset(m_plainPaperName1, 0, 260);
    if (name)
        wcsncpy(m_plainPaperName1, name, 259);
    return 0;
}

HRESULT CPaperTemplateManager::GetSelectedIndex(int* index) const
{
    // The position is stored even when it is negative, in which case the call also returns an
    // error.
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
    // The copy is completed before the current labels are freed. A failed allocation therefore
    // changes nothing, and the caller may even pass the struct it got from GetPaper.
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
        // The label's copy constructor ties the parts to the new outline, so the caller's labels
        // can be deleted afterwards. Positions are kept, gaps included.
        copy.labels[i] = new (std::nothrow) LabelInfo(*paper.labels[i]);
        if (!copy.labels[i]) {
            FreeLabels(copy);
            return QY_E_PAPER_NO_MEMORY;
        }
    }
    FreeLabels(m_paper);
    // Copies the label pointers, not the labels: ownership passes to m_paper, and the local struct
    // must not free them.
    m_paper = copy;
    // A paper handed in by the caller comes from no folder.
    m_folder[0] = L'\0';
    return 0;
}

namespace {

// Lengths on a sheet stay within the largest sheet, either way from its corner: a label of
// 2^31 hundredths of a millimetre would make every drawing of the sheet allocate for it.
int ClampToSheet(int value, int low)
{
    // Positions are called with a negative low and sizes with 0, so a left of -5 stays -5 while a
    // width of -5 becomes 0.
    return value < low ? low : value > kMaxPaperExtent ? kMaxPaperExtent : value;
}

// Out-of-range numbers are pulled into range rather than refused, so they do not stop the paper
// from loading. The owner is left to the caller, who knows whether this is an outline or a hole.
HRESULT ReadMatrix(CXmlDocument& file, IXMLDOMNode* node, MatrixInfo& matrix)
{
    const HRESULT hr = CTemplateAttributeReader(file, node)
                           .Number(L"top", &matrix.top)
                           .Number(L"left", &matrix.left)
                           .Number(L"width", &matrix.width)
                           .Number(L"height", &matrix.height)
                           .Word(L"shape", g_matrixShapeNames, kMatrixRectangle, &matrix.shape)
                           .Result();
    matrix.top = ClampToSheet(matrix.top, -kMaxPaperExtent);
    matrix.left = ClampToSheet(matrix.left, -kMaxPaperExtent);
    matrix.width = ClampToSheet(matrix.width, 0);
    matrix.height = ClampToSheet(matrix.height, 0);
    return hr;
}

HRESULT ReadCut(CXmlDocument& file, IXMLDOMNode* node, CutInfo& cut)
{
    const HRESULT hr = CTemplateAttributeReader(file, node)
                           .Word(L"axis", g_axisNames, 0, &cut.axis)
                           .Number(L"offset", &cut.offset)
                           .Word(L"remove", g_cutRemoveNames, 0, &cut.remove)
                           .Result();
    cut.offset = ClampToSheet(cut.offset, -kMaxPaperExtent);
    return hr;
}

HRESULT ReadFold(CXmlDocument& file, IXMLDOMNode* node, FoldInfo& fold)
{
    const HRESULT hr = CTemplateAttributeReader(file, node)
                           .Word(L"axis", g_axisNames, 0, &fold.axis)
                           .Number(L"offset", &fold.offset)
                           .Result();
    fold.offset = ClampToSheet(fold.offset, -kMaxPaperExtent);
    return hr;
}

// Expects a LABEL with exactly one child element, the outline MATRIX, whose own children are the
// hole, folds and cuts. A wrong outline fails the label and with it the whole paper, while a bad
// part only ends the list of parts.
HRESULT ReadLabel(CXmlDocument& file, IXMLDOMNode* labelNode, LabelInfo& label)
{
    HRESULT hr = CTemplateAttributeReader(file, labelNode).Word(L"type", g_paperLabelKindNames, 0, &label.kind).Result();
    if (FAILED(hr))
        return hr;
    CTemplateNode outline(TemplateFirstChildElement(labelNode));
    if (!outline || !IsNodeNamed(outline.Get(), L"MATRIX"))
        return QY_E_PAPER_LABEL_FORM;
    hr = ReadMatrix(file, outline.Get(), label.outline);
    if (FAILED(hr))
        return hr;
    label.outline.owner = nullptr;

    // The parts: the walk ends quietly at the first one that does not fit or does not read.
    CTemplateNode part(TemplateFirstChildElement(outline.Get()));
    while (part) {
        IXMLDOMNode* node = part.Get();
        if (IsNodeNamed(node, L"MATRIX")) {
            // A second hole ends the walk; the parts read before it stay and the label still
            // counts as read.
            if (label.hole.owner)
                break;
            // Read into a local first, so a part that fails halfway leaves nothing behind in the
            // label. Folds and cuts do the same.
            MatrixInfo hole;
            if (FAILED(ReadMatrix(file, node, hole)))
                break;
            label.hole = hole;
            label.hole.owner = &label.outline;
        } else if (IsNodeNamed(node, L"FOLD")) {
            // Takes the first free of two places; a third fold finds none and ends the walk. The
            // same goes for cuts.
            FoldInfo* free = !label.folds[0].owner ? &label.folds[0] : !label.folds[1].owner ? &label.folds[1] : nullptr;
            FoldInfo fold;
            if (!free || FAILED(ReadFold(file, node, fold)))
                break;
            *free = fold;
            free->owner = &label.outline;
        } else if (IsNodeNamed(node, L"CUT")) {
            CutInfo* free = !label.cuts[0].owner ? &label.cuts[0] : !label.cuts[1].owner ? &label.cuts[1] : nullptr;
            CutInfo cut;
            if (!free || FAILED(ReadCut(file, node, cut)))
                break;
            *free = cut;
            free->owner = &label.outline;
        } else {
            break;
        }
        part.Reset(TemplateNextSiblingElement(node));
    }

    // Anything after the outline at the same level is an error, even a second MATRIX: a hole has
    // to lie inside the outline element.
    CTemplateNode sibling(TemplateNextSiblingElement(outline.Get()));
    if (sibling)
        return QY_E_PAPER_LABEL_FORM;
    return 0;
}

// Owns the labels of a paper being read until it becomes the current one.
struct CPaperDraft {
    CPaperDraft() { ResetPaperInfo(paper); }
    // Frees the labels on each early return of LoadPaper. On success LoadPaper nulls the pointers
    // first, so nothing is deleted here.
    ~CPaperDraft()
    {
        for (LabelInfo*& label : paper.labels) {
            delete label;
            label = nullptr;
        }
    }
    CPaperDraft(const CPaperDraft&) = delete;
    CPaperDraft& operator=(const CPaperDraft&) = delete;
    PaperInfo paper;
};

HRESULT SetNumber(IXMLDOMElement* element, const wchar_t* name, int value)
{
    // Ten digits are the most a 32-bit unsigned number needs, so 16 characters hold it with its
    // terminator.
    wchar_t text[16];
    swprintf(text, 16, L"%u", static_cast<unsigned>(value));
    return SetElementAttribute(element, name, text);
}

HRESULT SetWord(IXMLDOMElement* element, const wchar_t* name, const EnumNameEntry* table, int value)
{
    return SetElementAttribute(element, name, LookupEnumName(table, value));
}

// Holds one COM reference and releases it at the end of the scope. Out() does not release an
// earlier element, so use each object for one creation only; the loops in WriteLabel declare a new
// one per round for this reason.
class CElementRef {
public:
    CElementRef() = default;
    ~CElementRef()
    {
        if (m_element)
            m_element->Release();
    }
    CElementRef(const CElementRef&) = delete;
    CElementRef& operator=(const CElementRef&) = delete;
    IXMLDOMElement** Out() { return &m_element; }
    IXMLDOMElement* Get() const { return m_element; }

private:
    IXMLDOMElement* m_element = nullptr;
};

// Hands the new element back through the last parameter because WriteLabel hangs the hole, cuts
// and folds under the outline's element.
HRESULT WriteMatrix(CXmlDocument& file, IXMLDOMNode* parent, const MatrixInfo& matrix, CElementRef& element)
{
    HRESULT hr = file.CreateElement(L"MATRIX", element.Out());
    // A call that succeeds without delivering an element is turned into a failure, so the code
    // below can rely on the pointer.
    if (FAILED(hr) || !element.Get())
        return FAILED(hr) ? hr : E_FAIL;
    IXMLDOMElement* e = element.Get();
    if (SUCCEEDED(hr))
        hr = SetNumber(e, L"top", matrix.top);
    if (SUCCEEDED(hr))
        hr = SetNumber(e, L"left", matrix.left);
    if (SUCCEEDED(hr))
        hr = SetNumber(e, L"width", matrix.width);
    if (SUCCEEDED(hr))
        hr = SetNumber(e, L"height", matrix.height);
    if (SUCCEEDED(hr))
        hr = SetWord(e, L"shape", g_matrixShapeNames, matrix.shape);
    if (SUCCEEDED(hr))
        hr = AppendChildNode(parent, e);
    return hr;
}

// Writes the nesting that ReadLabel expects: one MATRIX under LABEL, and the parts under that
// MATRIX. Place numbers are not stored, so a label with a cut only in place 1 has it in place 0
// after loading.
HRESULT WriteLabel(CXmlDocument& file, IXMLDOMNode* paperNode, const LabelInfo& label)
{
    CElementRef labelElement;
    HRESULT hr = file.CreateElement(L"LABEL", labelElement.Out());
    if (FAILED(hr) || !labelElement.Get())
        return FAILED(hr) ? hr : E_FAIL;
    hr = SetWord(labelElement.Get(), L"type", g_paperLabelKindNames, label.kind);
    if (SUCCEEDED(hr))
        hr = AppendChildNode(paperNode, labelElement.Get());
    CElementRef outline;
    if (SUCCEEDED(hr))
        hr = WriteMatrix(file, labelElement.Get(), label.outline, outline);
    if (FAILED(hr))
        return hr;
    if (label.hole.owner) {
        CElementRef hole;
        hr = WriteMatrix(file, outline.Get(), label.hole, hole);
        if (FAILED(hr))
            return hr;
    }
    for (const CutInfo& cut : label.cuts) {
        if (!cut.owner)
            continue;
        CElementRef element;
        hr = file.CreateElement(L"CUT", element.Out());
        if (SUCCEEDED(hr) && !element.Get())
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = SetWord(element.Get(), L"axis", g_axisNames, cut.axis);
        if (SUCCEEDED(hr))
            hr = SetNumber(element.Get(), L"offset", cut.offset);
        if (SUCCEEDED(hr))
            hr = SetWord(element.Get(), L"remove", g_cutRemoveNames, cut.remove);
        if (SUCCEEDED(hr))
            hr = AppendChildNode(outline.Get(), element.Get());
        if (FAILED(hr))
            return hr;
    }
    for (const FoldInfo& fold : label.folds) {
        if (!fold.owner)
            continue;
        CElementRef element;
        hr = file.CreateElement(L"FOLD", element.Out());
        if (SUCCEEDED(hr) && !element.Get())
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = SetWord(element.Get(), L"axis", g_axisNames, fold.axis);
        if (SUCCEEDED(hr))
            hr = SetNumber(element.Get(), L"offset", fold.offset);
        if (SUCCEEDED(hr))
            hr = AppendChildNode(outline.Get(), element.Get());
        if (FAILED(hr))
            return hr;
    }
    return 0;
}

} // namespace

HRESULT CPaperTemplateManager::LoadPaper(const wchar_t* name, const wchar_t* folder, PaperInfo** paper, int* labelCount)
{
    // The outputs are cleared first, so after a failure the caller holds no stale pointer or
    // count.
    if (paper)
        *paper = nullptr;
    if (labelCount)
        *labelCount = 0;
    // The name is joined to the folder: it must stay a plain file name.
    if (!name || !folder || !IsExistingFolder(folder) || !IsSafeTemplateName(name))
        return QY_E_PAPER_ARGUMENT;

    // Read into a draft; the current paper changes only once the whole file has been read.
    CPaperDraft draft;
    wcsncpy(draft.paper.name, name, 259);
    draft.paper.name[259] = L'\0';

    CPaperTemplateFile& file = *m_readFile;
    file.Reset();
    wchar_t path[260];
    if (!file.MakeFilePath(folder, name, path, FALSE))
        return QY_E_PAPER_ARGUMENT;
    HRESULT hr = file.LoadScrambled(path);
    if (FAILED(hr))
        return hr;

    CTemplateNode paperNode(file.SelectNode(L"PAPER"));
    if (!paperNode)
        return QY_E_PAPER_NO_ROOT;
    {
        CTemplateAttributes scope(file, paperNode.Get());
        hr = scope.Result();
        wchar_t stored[260];
        if (SUCCEEDED(hr))
            hr = file.GetAttribute(L"name", stored);
        if (FAILED(hr))
            return hr;
        // The name inside the file has to equal the requested one exactly, case included. File
        // names on Windows normally ignore case, so asking for "plain" can open "Plain.qyt" and
        // still end here.
        if (wcscmp(stored, draft.paper.name) != 0)
            return QY_E_PAPER_NAME;
        hr = ReadTemplateNumber(file, L"width", &draft.paper.width);
        if (SUCCEEDED(hr))
            hr = ReadTemplateNumber(file, L"height", &draft.paper.height);
        if (SUCCEEDED(hr))
            hr = ReadTemplateWord(file, L"orientation", g_paperOrientationNames, 0, &draft.paper.orientation);
        if (SUCCEEDED(hr))
            hr = ReadTemplateWord(file, L"type", g_paperTypeNames, 0, &draft.paper.type);
        if (FAILED(hr))
            return hr;
    }
    // Checked before the labels, so a sheet of impossible size is refused without allocating any.
    hr = CheckPaperLimits(draft.paper);
    if (FAILED(hr))
        return hr;

    int taken = 0;
    // Both results are successes: S_OK for a paper without child elements, S_FALSE once at least
    // one was visited. A normal paper with labels returns S_FALSE, so test with SUCCEEDED or
    // FAILED, not against S_OK.
    HRESULT walk = S_OK;
    CTemplateNode child(TemplateFirstChildElement(paperNode.Get()));
    if (!child)
        walk = 0;
    while (child) {
        // Other elements at this level are skipped, unlike inside a label, where an unknown part
        // ends the walk.
        if (IsNodeNamed(child.Get(), L"LABEL")) {
            // One label too many refuses the whole paper instead of dropping the surplus.
            if (taken >= kMaxPaperLabels)
                return QY_E_PAPER_TOO_MANY_LABELS;
            LabelInfo* label = new (std::nothrow) LabelInfo;
            if (!label)
                return QY_E_PAPER_NO_MEMORY;
            // Stored in the draft before it is read, so the draft deletes it if ReadLabel fails.
            draft.paper.labels[taken++] = label;
            hr = ReadLabel(file, child.Get(), *label);
            if (FAILED(hr))
                return hr;
        }
        child.Reset(TemplateNextSiblingElement(child.Get()));
        walk = S_FALSE;
    }

    // Nothing can fail from here on. The old labels are freed, the pointers move over, and the
    // draft's are nulled, since its destructor would otherwise delete the labels m_paper now owns.
    FreeLabels(m_paper);
    m_paper = draft.paper;
    for (LabelInfo*& label : draft.paper.labels)
        label = nullptr;
    wcsncpy(m_folder, folder, 259);
    m_folder[259] = L'\0';
    if (paper)
        *paper = &m_paper;
    if (labelCount)
        *labelCount = taken;
    return walk;
}

// Builds the whole document in memory and touches the disk only in the last call. The paper's name
// serves as both file name and name attribute, which LoadPaper requires to be equal.
HRESULT CPaperTemplateManager::SavePaper(const wchar_t* folder)
{
    if (!folder || !IsExistingFolder(folder) || !IsSafeTemplateName(m_paper.name))
        return QY_E_PAPER_ARGUMENT;
    HRESULT hr = CheckPaperLimits(m_paper);
    if (FAILED(hr))
        return hr;
    CPaperTemplateFile& file = *m_writeFile;
    hr = file.Reset();
    if (FAILED(hr))
        return hr;
    wchar_t path[260];
    if (!file.MakeFilePath(folder, m_paper.name, path, FALSE))
        return QY_E_PAPER_ARGUMENT;

    CElementRef paperElement;
    hr = file.CreateElement(L"PAPER", paperElement.Out());
    if (SUCCEEDED(hr) && !paperElement.Get())
        hr = E_FAIL;
    // May be null after a failure; each use below is guarded by hr, which is then a failure code.
    IXMLDOMElement* e = paperElement.Get();
    if (SUCCEEDED(hr))
        hr = SetElementAttribute(e, L"name", m_paper.name);
    if (SUCCEEDED(hr))
        hr = SetWord(e, L"type", g_paperTypeNames, m_paper.type);
    if (SUCCEEDED(hr))
        hr = SetWord(e, L"orientation", g_paperOrientationNames, m_paper.orientation);
    if (SUCCEEDED(hr))
        hr = SetNumber(e, L"width", m_paper.width);
    if (SUCCEEDED(hr))
        hr = SetNumber(e, L"height", m_paper.height);
    if (SUCCEEDED(hr))
        hr = file.AppendChild(e);
    for (const LabelInfo* label : m_paper.labels) {
        // The first label that fails makes the loop pass over the rest, and nothing is saved.
        if (SUCCEEDED(hr) && label)
            hr = WriteLabel(file, e, *label);
    }
    if (FAILED(hr))
        return hr;
    return file.SaveScrambled(path);
}

HRESULT CPaperTemplateManager::RebuildIndexes(const wchar_t* folder)
{
    if (!folder || !IsExistingFolder(folder))
        return QY_E_PAPER_ARGUMENT;
    // One list per kind, with the kind as its index; entry 0 stays unused.
    std::vector<std::wstring> byKind[kPaperKindOther + 1];

    std::wstring pattern = std::wstring(folder) + L"\\*.qyt";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // Loading replaces a manager's current paper, so a separate one does the reading.
        CPaperTemplateManager reader;
        do {
            // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on
            // to the next file.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            std::wstring name = found.cFileName;
            // A Windows wildcard can also match short 8.3 names and so let longer extensions
            // through, hence the second test. "A4.QYT" passes and becomes "A4"; a bare ".qyt" has
            // no name and is dropped.
            if (name.size() <= 4 || _wcsicmp(name.c_str() + name.size() - 4, L".qyt") != 0)
                continue;
            name.resize(name.size() - 4);
            // A paper that does not load is left out of the lists without failing the rebuild.
            if (FAILED(reader.LoadPaper(name.c_str(), folder, nullptr, nullptr)))
                continue;
            // A paper with two disc labels and an inlay appears once in the disc list and once in
            // the inlay list.
            BOOL listed[kPaperKindOther + 1] = {};
            for (const LabelInfo* label : reader.m_paper.labels) {
                if (label && label->kind >= 1 && label->kind <= kPaperKindOther && !listed[label->kind]) {
                    listed[label->kind] = TRUE;
                    byKind[label->kind].push_back(name);
                }
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    HRESULT result = 0;
    // Kinds without papers are written too, so an old list does not keep naming papers that are
    // gone.
    for (int kind = 1; kind <= kPaperKindOther; ++kind) {
        std::vector<std::wstring>& names = byKind[kind];
        // The search returns names in the file system's order; sorting without regard to case
        // makes the lists predictable.
        std::sort(names.begin(), names.end(),
            [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
        std::string text;
        for (const std::wstring& name : names) {
            // Index files are 8-bit text: a name the code page cannot hold could not be read back.
            BOOL lossy = FALSE;
            // Without WC_NO_BEST_FIT_CHARS a letter could be replaced by a similar one and the
            // list would name another file. The size includes the terminator: "A4" gives 3, is cut
            // back to 2 characters and adds "A4;" with a line end.
            int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, nullptr, 0, nullptr, &lossy);
            if (size <= 1 || lossy)
                continue;
            std::string ansi(static_cast<size_t>(size), '\0');
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, &ansi[0], size, nullptr, nullptr);
            ansi.resize(static_cast<size_t>(size - 1));
            text += ansi;
            text += ";\r\n";
        }
        wchar_t target[260];
        wchar_t temp[260];
        GetIndexFilePath(kind, folder, target, FALSE, 0);
        GetIndexFilePath(kind, folder, temp, TRUE, 0);
        // The list is written to a second file and then moved over the old one, so a failed write
        // leaves the previous list in place.
        HRESULT hr = WriteFileSafely(temp, text.data(), text.size());
        if (SUCCEEDED(hr) && !MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            hr = HRESULT_FROM_WIN32(GetLastError());
        if (FAILED(hr)) {
            DeleteFileW(temp);
            // Keeps the first error for the caller while the remaining kinds are still written.
            if (SUCCEEDED(result))
                result = hr;
        }
    }
    return result;
}
