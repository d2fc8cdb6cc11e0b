/*
 * Reads a whole playlist file into memory, decodes it to UTF-16, splits it into lines and builds a
 * singly linked list of entries that the playlist object owns. Load runs that path; GetFirstEntry
 * and GetNextEntry then copy entries out through HandOut. They share a cursor, the last entry
 * handed out and its index, which Clear resets along with the list. Load clears first, so a failed
 * load leaves the playlist empty, not with its earlier entries.
 */
#include "project/M3UPlaylist.h"

#include <climits>
#include <new>
#include <string>
#include <vector>

namespace {

// Larger files are no playlists a user would pick; they are refused rather than read whole.
constexpr LONGLONG kMaxPlaylistBytes = 64ll * 1024 * 1024;

std::wstring MultiByteText(UINT codePage, DWORD flags, const char* bytes, size_t size, bool* ok = nullptr)
{
    if (ok)
        *ok = true;
    // MultiByteToWideChar reports a zero length as an error, so empty input is answered here and
    // still counts as valid.
    if (size == 0)
        return {};
    // The first call only measures. The cast to int holds for Load, which refuses files above 64
    // MB.
    const int chars = MultiByteToWideChar(codePage, flags, bytes, int(size), nullptr, 0);
    if (chars <= 0) {
        if (ok)
            *ok = false;
        return {};
    }
    std::wstring text(size_t(chars), L'\0');
    MultiByteToWideChar(codePage, flags, bytes, int(size), &text[0], chars);
    return text;
}

std::wstring Utf16Text(const unsigned char* p, size_t size, bool bigEndian)
{
    std::wstring text;
    text.reserve(size / 2);
    // Takes two bytes per character; an odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < size; i += 2)
        text += bigEndian ? wchar_t((p[i] << 8) | p[i + 1]) : wchar_t(p[i] | (p[i + 1] << 8));
    return text;
}

bool HasExtension(const wchar_t* path, const wchar_t* extension)
{
    const size_t length = wcslen(path), extLength = wcslen(extension);
    // The length test comes first so that the pointer never falls before the start of a short
    // path.
    return length >= extLength && _wcsicmp(path + length - extLength, extension) == 0;
}

bool StartsWith(const std::wstring& line, const wchar_t* prefix)
{
    return line.compare(0, wcslen(prefix), prefix) == 0;
}

bool IsBlank(const std::wstring& line)
{
    return line.find_first_not_of(L" \t") == std::wstring::npos;
}

} // namespace

std::wstring DecodePlaylistText(const char* bytes, size_t size, bool utf8)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    // The mark is cut off here and in the UTF-16 cases below; left in, it would precede "#EXTM3U"
    // and Load would refuse the file.
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return MultiByteText(CP_UTF8, 0, bytes + 3, size - 3);
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return Utf16Text(p + 2, size - 2, false);
    if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return Utf16Text(p + 2, size - 2, true);
    // Without a mark, the '#' that a playlist must begin with shows the byte order by the side its
    // zero byte is on.
    if (size >= 2 && p[0] == '#' && p[1] == 0)
        return Utf16Text(p, size, false);
    if (size >= 2 && p[0] == 0 && p[1] == '#')
        return Utf16Text(p, size, true);
    // Text that is valid UTF-8 is taken as such (plain ASCII reads the same either way); a byte
    // of the ANSI code page above 0x7F almost never forms valid UTF-8 sequences.
    bool valid = false;
    std::wstring text = MultiByteText(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, size, &valid);
    if (valid)
        return text;
    // With no flags, malformed sequences no longer fail the conversion, so a damaged ".m3u8" file
    // still gives text.
    if (utf8)
        return MultiByteText(CP_UTF8, 0, bytes, size);
    return MultiByteText(CP_ACP, 0, bytes, size);
}

std::wstring FormatPlaylistLength(const std::wstring& durationText)
{
    size_t i = 0;
    while (i < durationText.size() && (durationText[i] == L' ' || durationText[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < durationText.size() && (durationText[i] == L'-' || durationText[i] == L'+'))
        negative = durationText[i++] == L'-';
    long long seconds = 0;
    size_t digits = 0;
    // Once the value reaches INT_MAX, further digits are skipped but not added, so a long run of
    // digits cannot overflow the 64-bit sum.
    for (; i < durationText.size() && durationText[i] >= L'0' && durationText[i] <= L'9'; ++i, ++digits)
        if (seconds < INT_MAX)
            seconds = seconds * 10 + (durationText[i] - L'0');
    // "-1" is the common mark of an unknown duration (streams).
    if (digits == 0 || (negative && seconds != 0))
        return {};
    if (seconds > INT_MAX)
        seconds = INT_MAX;
    const int total = int(seconds);
    const int hours = total / 3600;
    // 3725 seconds give 1 hour, (3725 - 3600) / 60 = 2 minutes and 3725 % 60 = 5 seconds:
    // "01:02:05".
    const int minutes = (total - hours * 3600) / 60;
    wchar_t text[40];
    swprintf(text, 40, L"%02d:%02d:%02d", hours, minutes, total % 60);
    return text;
}

CM3UPlaylist::~CM3UPlaylist()
{
    Clear();
}

void CM3UPlaylist::Clear()
{
    while (m_head) {
        CPlaylistEntry* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    // Append writes through m_tail when it is set, so it must not keep pointing at a deleted
    // entry.
    m_tail = nullptr;
    m_current = nullptr;
    m_currentIndex = 0;
}

// Takes ownership of the entry, whose next must be null because it becomes the end of the list.
void CM3UPlaylist::Append(CPlaylistEntry* entry)
{
    if (m_tail)
        m_tail->next = entry;
    else
        m_head = entry;
    m_tail = entry;
}

BOOL CM3UPlaylist::Load(const wchar_t* path)
{
    Clear();
    if (!path)
        return FALSE;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size = {};
    std::string bytes;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kMaxPlaylistBytes;
    try {
        if (read)
            bytes.resize(size_t(size.QuadPart));
        DWORD got = 0;
        if (read && !bytes.empty())
            read = ReadFile(file, &bytes[0], DWORD(bytes.size()), &got, nullptr) && got == bytes.size();
    } catch (const std::bad_alloc&) {
        // Falls through to CloseHandle, so the file is closed on this path too.
        read = false;
    }
    CloseHandle(file);
    if (!read)
        return FALSE;

    try {
        const std::wstring text = DecodePlaylistText(bytes.data(), bytes.size(), HasExtension(path, L".m3u8"));
        bytes.clear();
        bytes.shrink_to_fit();
        if (text.empty())
            return TRUE;

        // Whole lines, ended by CR LF, LF or CR.
        std::vector<std::wstring> lines;
        size_t start = 0;
        // When the text ends in a line break, start equals the size and the loop ends without
        // adding an empty last line.
        while (start <= text.size()) {
            size_t end = text.find_first_of(L"\r\n", start);
            if (end == std::wstring::npos) {
                if (start < text.size())
                    lines.push_back(text.substr(start));
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
            // CR LF is one break: in "a\r\nb" end is 1, start becomes 2 and then 3, the "b".
            if (text[end] == L'\r' && start < text.size() && text[start] == L'\n')
                ++start;
        }
        if (lines.empty() || !StartsWith(lines[0], L"#EXTM3U"))
            return FALSE;

        // A path without an "#EXTINF:" line before it is an entry too, without title and length:
        // playlists often mix both forms.
        std::wstring durationText, title;
        int count = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::wstring& line = lines[i];
            if (StartsWith(line, L"#EXTINF:")) {
                // 8 is the length of "#EXTINF:". For "#EXTINF:215,A, B" the comma is at 11, giving
                // the duration "215" and the title "A, B"; later commas stay in the title.
                const size_t comma = line.find(L',', 8);
                durationText = comma == std::wstring::npos ? line.substr(8) : line.substr(8, comma - 8);
                title = comma == std::wstring::npos ? std::wstring() : line.substr(comma + 1);
                continue;
            }
            // Other directives, comments and blank lines are no paths.
            if (StartsWith(line, L"#") || IsBlank(line))
                continue;
            // The colon counts as a separator so that "C:song.mp3" gives "song.mp3".
            const size_t slash = line.find_last_of(L"\\/:");
            auto* entry = new CPlaylistEntry;
            entry->fileName = slash == std::wstring::npos ? line : line.substr(slash + 1);
            entry->title = title;
            entry->length = FormatPlaylistLength(durationText);
            entry->index = ++count;
            Append(entry);
            // Title and duration belong to one path only; kept, they would pass to a following
            // path that has no "#EXTINF:" line.
            title.clear();
            durationText.clear();
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CM3UPlaylist::HandOut(int index, CPlaylistEntry* entry)
{
    // Entries are kept in file order, so the one after the last handed out is its successor.
    CPlaylistEntry* found = (m_current && m_current->index + 1 == index) ? m_current->next : nullptr;
    // Searches from the head when the cursor does not fit, as for entry 1 or after a load; past
    // the last entry it finds nothing.
    if (!found)
        for (found = m_head; found && found->index != index; found = found->next) {
        }
    // Failure leaves the cursor where it was, so GetNextEntry keeps failing at the end until
    // GetFirstEntry starts over.
    if (!found || !entry)
        return FALSE;
    entry->length = found->length;
    entry->title = found->title;
    entry->fileName = found->fileName;
    m_current = found;
    m_currentIndex = index;
    return TRUE;
}

BOOL CM3UPlaylist::GetFirstEntry(CPlaylistEntry* entry)
{
    return HandOut(1, entry);
}

BOOL CM3UPlaylist::GetNextEntry(CPlaylistEntry* entry)
{
    // After Clear the index is 0, so this asks for entry 1 and works without GetFirstEntry.
    return HandOut(m_currentIndex + 1, entry);
}
