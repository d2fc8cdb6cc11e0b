// One track of the album as the document keeps it.
#pragma once

constexpr int kTrackTextChars = 262;

struct TrackInfo {
    wchar_t title[kTrackTextChars];
    wchar_t artist[kTrackTextChars];
    wchar_t length[kTrackTextChars];
};
