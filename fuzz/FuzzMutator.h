// Mutations of seed inputs for QyFuzz: bit flips, truncation, inserted and repeated chunks,
// extreme numbers, long strings, deep nesting, entity expansion and format words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// No input grows beyond this: the parsers' own size limits are far below it.
constexpr size_t kMaxFuzzInputBytes = 4 * 1024 * 1024;

// xorshift64*: fast, and the same run for the same seed.
class CFuzzRandom {
public:
    explicit CFuzzRandom(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint32_t Next();
    // 0 to n - 1; 0 for n 0.
    size_t Below(size_t n);
    bool OneIn(unsigned n) { return Below(n) == 0; }

private:
    uint64_t m_state;
};

enum class FuzzInputKind {
    kText,   // XML, INI, playlists, lists: also number, word and markup mutations
    kBinary, // pictures and media: also integer fields
};

struct FuzzMutationSource {
    FuzzInputKind kind = FuzzInputKind::kBinary;
    const std::vector<std::string>* corpus = nullptr; // inputs to splice from
    const std::vector<std::string>* words = nullptr;  // words of the format
};

// The input changed by one to four stacked mutations.
std::string MutateInput(const std::string& input, const FuzzMutationSource& source, CFuzzRandom& random);
