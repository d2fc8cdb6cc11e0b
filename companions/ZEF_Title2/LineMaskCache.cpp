#include "LineMaskCache.h"

#include <algorithm>
#include <cstring>

namespace {

static_assert(sizeof(LineMaskKey) == sizeof(TitleFontStyle) + sizeof(Affine) + 9 * 4, "no padding in the key");

// Enough for every line of a label item at page size; a host draws one item.
constexpr size_t kMaxCacheBytes = 8u * 1024 * 1024;
constexpr size_t kMaxCacheEntries = 256;

}  // namespace

size_t CLineMaskCache::Bytes(const Entry& e)
{
    return e.masks.glyph.size() + e.masks.outline.size() + e.masks.shadow.size() + e.text.size() * sizeof(wchar_t) +
           sizeof(Entry);
}

const LineMasks* CLineMaskCache::Find(const std::wstring& text, const LineMaskKey& key)
{
    for (Entry& e : m_entries)
        if (e.text == text && memcmp(&e.key, &key, sizeof key) == 0) {
            e.lastUse = ++m_clock;
            return &e.masks;
        }
    return nullptr;
}

const LineMasks* CLineMaskCache::Add(const std::wstring& text, const LineMaskKey& key, LineMasks&& masks)
{
    Entry added;
    added.text = text;
    added.key = key;
    added.masks = std::move(masks);
    added.lastUse = ++m_clock;
    size_t total = Bytes(added);
    for (const Entry& e : m_entries)
        total += Bytes(e);
    while (!m_entries.empty() && (total > kMaxCacheBytes || m_entries.size() >= kMaxCacheEntries)) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        total -= Bytes(*oldest);
        m_entries.erase(oldest);
    }
    m_entries.push_back(std::move(added));
    return &m_entries.back().masks;
}
