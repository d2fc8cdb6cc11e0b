// The coverage masks of rendered lines, kept between draws: a redraw places the same lines
// with the same font in the same place, and making a line's masks (outline, border, blurred
// shadow) costs far more than laying them over the pixels.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GlyphRaster.h"
#include "interfaces/TitleHost.h"

// Everything a line's masks depend on besides its text. Only four-byte members, so two keys
// compare by their bytes.
struct LineMaskKey {
    TitleFontStyle font;
    BOOL border;
    int borderWidth;
    BOOL shadow;
    int shadowOffsetX;
    int shadowOffsetY;
    int shadowSoftness;
    Affine toBuffer;      // line pixels to buffer pixels
    float pixelFactor;    // reference outline to line pixels
    int bufferWidth;
    int bufferHeight;
};

// The masks of one line over the rectangle of the buffer they cover.
struct LineMasks {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> glyph;
    std::vector<uint8_t> outline;  // empty without a border
    std::vector<uint8_t> shadow;   // empty without a shadow
};

class CLineMaskCache {
public:
    // The masks made for this text and key, or null.
    const LineMasks* Find(const std::wstring& text, const LineMaskKey& key);
    // Keeps the masks, dropping the least recently used when the cache is full.
    const LineMasks* Add(const std::wstring& text, const LineMaskKey& key, LineMasks&& masks);
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        std::wstring text;
        LineMaskKey key;
        LineMasks masks;
        unsigned lastUse = 0;
    };
    static size_t Bytes(const Entry& e);

    std::vector<Entry> m_entries;
    unsigned m_clock = 0;
};
