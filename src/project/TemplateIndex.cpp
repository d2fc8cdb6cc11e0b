#include "project/TemplateIndex.h"

#include "base/SystemHelpers.h"
#include "base/XmlDocument.h"

#include <cwchar>
#include <new>
#include <string>

const EnumNameEntry g_paperLabelKindNames[] = {
    {L"NONE", 0}, {L"BOOKLET", 1}, {L"DISK", 2}, {L"MINI_DISK", 3}, {L"INLAY", 4},
    {L"WALLET_DISK", 5}, {L"SPINE", 6}, {L"COVER_OR_INSIDE", 7}, {L"LIGHTSCRIBE_DISK", 8},
    {L"OTHER", 9}, {L"COVER", 10}, {L"INSIDE", 11}, {kEnumTableEndText, kEnumTableEnd}};

namespace {

// Shared by every index reader of the process: reads must not interleave.
BOOL g_indexOpen = FALSE;

BOOL ReadWholeFile(const wchar_t* path, std::string& text)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL ok = FALSE;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF) {
        try {
            text.assign(static_cast<size_t>(size.QuadPart), '\0');
            DWORD read = 0;
            ok = text.empty() || (ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr)
                                     && read == text.size());
        } catch (const std::bad_alloc&) {
            ok = FALSE;
        }
    }
    CloseHandle(file);
    return ok;
}

std::wstring AnsiToWide(const char* text, int length)
{
    if (length <= 0)
        return std::wstring();
    int wideLength = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (wideLength <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, &wide[0], wideLength);
    return wide;
}

std::wstring Trim(const std::wstring& text)
{
    const wchar_t* blanks = L" \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring::npos)
        return std::wstring();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

CTemplateIndex::CTemplateIndex(int templateType) : m_templateType(templateType) {}

CTemplateIndex::~CTemplateIndex()
{
    // A manager that goes away with its index open must not block every later read.
    if (IsOpen())
        EndRead();
}

BOOL CTemplateIndex::IsAnyIndexOpen()
{
    return g_indexOpen;
}

BOOL CTemplateIndex::IsSafeTemplateName(const wchar_t* name)
{
    if (!name || !*name)
        return FALSE;
    if (wcspbrk(name, L"\\/"))
        return FALSE;
    return wcsstr(name, L"..") == nullptr;
}

HRESULT CTemplateIndex::GetIndexFilePath(int kind, const wchar_t* folder, wchar_t* buffer, BOOL temp, int sub) const
{
    if (!folder || !buffer)
        return GetFailureCode();
    const wchar_t* extension = temp ? L"_TEMP.txt" : m_templateType == 1 ? L".qyi" : sub == kIndexSubBackgrounds ? L".qyb" : L".qyx";
    std::wstring path = folder;
    path += L"\\";
    path += LookupEnumName(g_paperLabelKindNames, kind);
    path += extension;
    wmemset(buffer, 0, 260);
    // A cut path would name another file.
    if (path.size() > 259)
        return GetFailureCode();
    wcsncpy(buffer, path.c_str(), 259);
    return 0;
}

HRESULT CTemplateIndex::BeginRead(const wchar_t* folder, int kind, unsigned* count, int sub, BOOL hideLightScribe)
{
    const HRESULT failure = GetFailureCode();
    if (g_indexOpen)
        return failure;
    if (count)
        *count = 0;
    int lastKind = m_templateType == 1 ? kPaperKindOther : kPaperKindInside;
    if (kind < 1 || kind > lastKind || !IsExistingFolder(folder))
        return failure;

    wchar_t path[260];
    if (FAILED(GetIndexFilePath(kind, folder, path, FALSE, sub)))
        return failure;
    std::string text;
    if (!ReadWholeFile(path, text))
        return failure;

    // Every entry is ended by ";\r"; no more names are taken than there are such ends.
    unsigned capacity = 0;
    for (size_t at = text.find(";\r"); at != std::string::npos; at = text.find(";\r", at + 2))
        ++capacity;

    std::vector<std::wstring> names;
    size_t pos = 0;
    while (names.size() < capacity && pos < text.size()) {
        size_t start = text.find_first_not_of(";\r", pos);
        if (start == std::string::npos)
            break;
        size_t end = text.find_first_of(";\r", start);
        if (end == std::string::npos)
            end = text.size();
        pos = end;
        // A short token is the end of the list (the line feed after the last entry).
        if (end - start <= 2)
            break;
        std::wstring name = Trim(AnsiToWide(text.data() + start, static_cast<int>(end - start)));
        // Only names that are plain file names in the content folder count.
        if (!IsSafeTemplateName(name.c_str()))
            continue;
        names.push_back(name);
    }

    m_lightScribePaper = -1;
    if (m_templateType == 1 && kind == kPaperKindDisk) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == L"LightScribe") {
                if (hideLightScribe == 1)
                    names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    m_lightScribePaper = static_cast<int>(i);
                break;
            }
        }
    }

    m_names.swap(names);
    m_count = static_cast<unsigned>(m_names.size());
    m_next = 0;
    g_indexOpen = TRUE;
    if (count)
        *count = m_count;
    return 0;
}

HRESULT CTemplateIndex::ReadNext(wchar_t* buffer)
{
    if (!buffer || !IsOpen() || m_count == 0 || static_cast<unsigned>(m_next) >= m_count)
        return GetFailureCode();
    wmemset(buffer, 0, 260);
    wcsncpy(buffer, m_names[static_cast<size_t>(m_next)].c_str(), 259);
    ++m_next;
    return 0;
}

HRESULT CTemplateIndex::EndRead()
{
    if (!IsOpen())
        return GetFailureCode();
    g_indexOpen = FALSE;
    m_names.clear();
    m_count = 0;
    m_next = -1;
    return 0;
}

HRESULT CTemplateIndex::ReadAllNames(const wchar_t* folder, int kind, int sub, BOOL hideLightScribe,
    std::vector<std::wstring>& names)
{
    names.clear();
    unsigned count = 0;
    HRESULT hr = BeginRead(folder, kind, &count, sub, hideLightScribe);
    if (FAILED(hr))
        return hr;
    CTemplateIndexReadScope scope(*this);
    wchar_t name[260];
    for (unsigned i = 0; i < count; ++i) {
        hr = ReadNext(name);
        if (FAILED(hr))
            return hr;
        names.push_back(name);
    }
    return EndRead();
}

void CTemplateNode::Reset(IXMLDOMNode* node)
{
    if (m_node)
        m_node->Release();
    m_node = node;
}

namespace {

IXMLDOMNode* SkipToElement(IXMLDOMNode* node)
{
    while (node) {
        DOMNodeType type = NODE_INVALID;
        if (SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT)
            return node;
        IXMLDOMNode* next = GetNextSiblingNode(node);
        node->Release();
        node = next;
    }
    return nullptr;
}

} // namespace

IXMLDOMNode* TemplateFirstChildElement(IXMLDOMNode* node)
{
    return node ? SkipToElement(GetFirstChildNode(node)) : nullptr;
}

IXMLDOMNode* TemplateNextSiblingElement(IXMLDOMNode* node)
{
    return node ? SkipToElement(GetNextSiblingNode(node)) : nullptr;
}

CTemplateAttributes::CTemplateAttributes(CXmlDocument& file, IXMLDOMNode* node)
    : m_file(file), m_result(file.AttachAttributes(node))
{
}

CTemplateAttributes::~CTemplateAttributes()
{
    m_file.ReleaseAttributes();
}

CTemplateAttributeReader& CTemplateAttributeReader::Number(const wchar_t* name, int* value)
{
    return Then([&] { return ReadTemplateNumber(m_file, name, value); });
}

CTemplateAttributeReader& CTemplateAttributeReader::Word(const wchar_t* name, const EnumNameEntry* table,
                                                         LONG defaultValue, int* value)
{
    return Then([&] { return ReadTemplateWord(m_file, name, table, defaultValue, value); });
}

CTemplateAttributeReader& CTemplateAttributeReader::Bool(const wchar_t* name, BOOL* value)
{
    return Then([&] { return m_file.GetAttributeBool(name, value); });
}

HRESULT ReadTemplateNumber(CXmlDocument& file, const wchar_t* name, int* value)
{
    LONGLONG wide = 0;
    HRESULT hr = file.GetAttributeInt64(name, &wide);
    *value = static_cast<int>(static_cast<ULONG>(static_cast<ULONGLONG>(wide) & 0xFFFFFFFFu));
    return hr;
}

HRESULT ReadTemplateWord(CXmlDocument& file, const wchar_t* name, const EnumNameEntry* table, LONG defaultValue, int* value)
{
    wchar_t word[256];
    HRESULT hr = file.GetAttribute(name, word);
    *value = FAILED(hr) ? 0 : LookupEnumValue(table, word, defaultValue);
    return hr;
}
