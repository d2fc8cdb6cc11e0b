#include "uikit/ErrorCatalogue.h"

#include <cwchar>
#include <cwctype>

#include "base/Scoped.h"
#include "base/XmlDocument.h"

std::wstring CErrorCatalogue::EntryName(HRESULT code)
{
    wchar_t name[16];
    swprintf(name, 16, L"%s%.8X", L"e", static_cast<unsigned>(code));
    return name;
}

std::wstring CErrorCatalogue::CleanDescription(const std::wstring& raw)
{
    std::wstring text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == L'\\' && i + 1 < raw.size() && (raw[i + 1] == L'r' || raw[i + 1] == L'n')) {
            text += raw[i + 1] == L'r' ? L'\r' : L'\n';
            ++i;
        } else {
            text += raw[i];
        }
    }
    std::wstring joined;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        end = end == std::wstring::npos ? text.size() : end + 2;
        size_t first = start;
        while (first < end && iswspace(text[first]))
            ++first;
        joined.append(text, first, end - first);
        start = end;
    }
    return joined;
}

namespace {

bool ReadChildText(IXMLDOMNode* entry, const wchar_t* name, size_t chars, std::wstring& out)
{
    CComPtr<IXMLDOMNode> node;
    node.Attach(SelectChildNode(entry, name));
    if (!node)
        return false;
    std::wstring buffer(chars, L'\0');
    if (FAILED(GetNodeText(node, &buffer[0], chars)))
        return false;
    buffer.resize(wcslen(buffer.c_str()));
    out = buffer;
    return true;
}

} // namespace

CErrorCatalogue::Result CErrorCatalogue::Lookup(const wchar_t* path, HRESULT code, std::wstring& title,
                                                std::wstring& description)
{
    if (!path || !*path)
        return kNoFile;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kNoFile;
    CXmlDocument document;
    if (document.Load(path) != S_OK)
        return kNotLoaded;
    CComPtr<IXMLDOMNode> root;
    root.Attach(document.SelectNode(L"root"));
    if (!root)
        return kNoEntry;
    CComPtr<IXMLDOMNode> entry;
    entry.Attach(SelectChildNode(root, EntryName(code).c_str()));
    if (!entry)
        return kNoEntry;
    bool any = ReadChildText(entry, L"title", kErrorTitleChars, title);
    std::wstring raw;
    if (ReadChildText(entry, L"description", kErrorDescriptionChars, raw)) {
        description = CleanDescription(raw);
        any = true;
    }
    return any ? kFound : kNoEntry;
}
