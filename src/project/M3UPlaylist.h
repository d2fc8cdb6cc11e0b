// Extended M3U playlists: one entry per path line, with the title and length of the "#EXTINF:"
// line before it when there is one.
#pragma once
#include <windows.h>

#include <string>

class CPlaylistEntry {
public:
    std::wstring length;   // "%02d:%02d:%02d"; empty when the playlist gives no duration
    std::wstring title;    // from the "#EXTINF:" line; empty without one
    std::wstring fileName; // the path line's file name, without folder
    int index = 0;         // from 1
    CPlaylistEntry* next = nullptr;
};

class CM3UPlaylist {
public:
    CM3UPlaylist() = default;
    CM3UPlaylist(const CM3UPlaylist&) = delete;
    CM3UPlaylist& operator=(const CM3UPlaylist&) = delete;
    virtual ~CM3UPlaylist();

    // TRUE when the file was read as a playlist (an empty file is one, without entries); FALSE
    // when it cannot be opened, does not start with "#EXTM3U", or memory runs out.
    BOOL Load(const wchar_t* path);
    // Copy length, title and file name of entry 1 / of the entry after the one handed out last.
    BOOL GetFirstEntry(CPlaylistEntry* entry);
    BOOL GetNextEntry(CPlaylistEntry* entry);

private:
    void Clear();
    void Append(CPlaylistEntry* entry);
    BOOL HandOut(int index, CPlaylistEntry* entry);

    CPlaylistEntry* m_head = nullptr;
    CPlaylistEntry* m_tail = nullptr;
    CPlaylistEntry* m_current = nullptr; // the entry handed out last
    int m_currentIndex = 0;
};

// The playlist's bytes as text: UTF-8 (with or without a byte-order mark; always for ".m3u8"),
// UTF-16 (by its mark, or by the zero bytes of the header), otherwise the ANSI code page.
std::wstring DecodePlaylistText(const char* bytes, size_t size, bool utf8);
// "%02d:%02d:%02d" of the leading whole number of seconds; empty when it is missing or negative.
std::wstring FormatPlaylistLength(const std::wstring& durationText);
