#include "ListFile.h"

#include <windows.h>

namespace {

std::wstring ReadTextFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    LARGE_INTEGER size = {};
    // The lists are small; anything large is not one of them.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (1 << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
            read = 0;
        bytes.resize(read);
    }
    CloseHandle(file);

    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    }
    size_t start = 0;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    if (bytes.size() <= start)
        return {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, static_cast<int>(bytes.size() - start),
                                          nullptr, 0);
    std::wstring text(count, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, static_cast<int>(bytes.size() - start), &text[0], count);
    return text;
}

std::wstring DecodeEntities(const std::wstring& raw)
{
    static const struct {
        const wchar_t* name;
        wchar_t ch;
    } kEntities[] = {{L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''}};
    std::wstring out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != L'&') {
            out += raw[i];
            continue;
        }
        bool done = false;
        for (const auto& e : kEntities) {
            const size_t len = wcslen(e.name);
            if (raw.compare(i + 1, len, e.name) == 0) {
                out += e.ch;
                i += len;
                done = true;
                break;
            }
        }
        if (!done)
            out += raw[i];
    }
    return out;
}

bool IsNameChar(wchar_t c)
{
    return iswalnum(c) || c == L'_' || c == L'-' || c == L':' || c == L'.';
}

} // namespace

std::vector<ListAttributes> ParseListElements(const std::wstring& text, const wchar_t* elementName)
{
    std::vector<ListAttributes> result;
    size_t pos = 0;
    while ((pos = text.find(L'<', pos)) != std::wstring::npos) {
        if (text.compare(pos, 4, L"<!--") == 0) {
            const size_t end = text.find(L"-->", pos + 4);
            if (end == std::wstring::npos)
                break;
            pos = end + 3;
            continue;
        }
        if (pos + 1 < text.size() && (text[pos + 1] == L'?' || text[pos + 1] == L'/' || text[pos + 1] == L'!')) {
            pos = text.find(L'>', pos);
            if (pos == std::wstring::npos)
                break;
            continue;
        }
        size_t i = pos + 1;
        const size_t nameStart = i;
        while (i < text.size() && IsNameChar(text[i]))
            ++i;
        const std::wstring name = text.substr(nameStart, i - nameStart);
        ListAttributes attributes;
        bool closed = false;
        bool broken = false;
        while (i < text.size()) {
            while (i < text.size() && iswspace(text[i]))
                ++i;
            if (i >= text.size())
                break;
            if (text[i] == L'>' || text.compare(i, 2, L"/>") == 0) {
                closed = true;
                break;
            }
            const size_t attrStart = i;
            while (i < text.size() && IsNameChar(text[i]))
                ++i;
            const std::wstring attr = text.substr(attrStart, i - attrStart);
            while (i < text.size() && iswspace(text[i]))
                ++i;
            if (attr.empty() || i >= text.size() || text[i] != L'=') {
                broken = true;
                break;
            }
            ++i;
            while (i < text.size() && iswspace(text[i]))
                ++i;
            if (i >= text.size() || (text[i] != L'"' && text[i] != L'\'')) {
                broken = true;
                break;
            }
            const wchar_t quote = text[i++];
            const size_t end = text.find(quote, i);
            if (end == std::wstring::npos) {
                broken = true;
                break;
            }
            attributes[attr] = DecodeEntities(text.substr(i, end - i));
            i = end + 1;
        }
        if (broken || !closed)
            break;
        if (name == elementName)
            result.push_back(std::move(attributes));
        pos = i;
    }
    return result;
}

std::vector<ListAttributes> ReadListElements(const std::wstring& path, const wchar_t* elementName)
{
    return ParseListElements(ReadTextFile(path), elementName);
}
