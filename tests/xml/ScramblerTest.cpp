/*
 * Pins down the stored form that ScrambleBuffer and UnscrambleBuffer share, both working in place
 * on a buffer. The tests treat the first four bytes as a header, each byte substituted on its own,
 * and the rest as a body whose key stream depends on the header alone. Round trips show the two to
 * be inverse, single-byte changes show which output bytes depend on which input, and fixed samples
 * tie the result to exact bytes. Random input comes from a seeded generator, so a failure repeats
 * on the next run.
 */
#include "base/Scrambler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A linear congruential generator modulo 2^32: the same n and seed give the same bytes. The top
// byte of the state is taken because the low bits of such a generator repeat after short periods.
std::vector<unsigned char> RandomBytes(size_t n, uint32_t seed)
{
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

// Takes its argument by value, so the caller's bytes stay plain and can be compared with the
// result.
std::vector<unsigned char> Scrambled(std::vector<unsigned char> bytes)
{
    ScrambleBuffer(bytes.data(), bytes.size());
    return bytes;
}

const char kTemplateText[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<LAYOUT name=\"Blue\"><CAPTION type=\"TITLE\"><BOUNDBOX left=\"100\" top=\"200\" width=\"300\" height=\"400\" "
    "z_order=\"1\" align=\"CENTER\" valign=\"TOP\"/></CAPTION></LAYOUT>\n"
    "<PAPER name=\"A4 labels\" type=\"A4\" orientation=\"PORTRAIT\" width=\"21000\" height=\"29700\"/>\n";

} // namespace

TEST(Scrambler, UnscrambleUndoesScrambleForEveryLength)
{
    for (size_t n = 0; n <= 4200; ++n) {
        // The seed changes with the length, 1 for n = 0 and 7920 for n = 1, so the lengths are not
        // tried on prefixes of one and the same data.
        const std::vector<unsigned char> plain = RandomBytes(n, static_cast<uint32_t>(n) * 7919u + 1);
        std::vector<unsigned char> bytes = plain;
        ScrambleBuffer(bytes.data(), n);
        UnscrambleBuffer(bytes.data(), n);
        ASSERT_EQ(plain, bytes) << "length " << n;
    }
}

TEST(Scrambler, RoundTripOfUniformBuffers)
{
    // Every byte value, and header bytes that make the registers' seeds extreme.
    for (int value : {0x00, 0xFF, 0x20, 0x3C}) {
        std::vector<unsigned char> plain(3000, static_cast<unsigned char>(value));
        std::vector<unsigned char> bytes = Scrambled(plain);
        // A round trip alone would also pass if both functions did nothing.
        EXPECT_NE(plain, bytes);
        UnscrambleBuffer(bytes.data(), bytes.size());
        EXPECT_EQ(plain, bytes) << value;
    }
}

TEST(Scrambler, ScrambledTemplateHidesItsText)
{
    std::string text(kTemplateText);
    for (int i = 0; i < 20; ++i)
        text += kTemplateText;
    std::vector<unsigned char> bytes(text.begin(), text.end());
    ScrambleBuffer(bytes.data(), bytes.size());
    const std::string scrambled(bytes.begin(), bytes.end());
    for (const char* word : {"<LAYOUT", "<PAPER", "LAYOUT", "PAPER", "CAPTION", "<?xml", "name="})
        EXPECT_EQ(std::string::npos, scrambled.find(word)) << word;
    size_t same = 0;
    for (size_t i = 0; i < text.size(); ++i)
        same += text[i] == scrambled[i];
    // Unrelated bytes agree about once in 256, or 0.4 percent; the limit is 2 percent, which
    // leaves room for chance but not for long stretches left plain.
    EXPECT_LT(same, text.size() / 50);
}

TEST(Scrambler, ShortBuffersGoByteByByteThroughTheNibbleTable)
{
    for (size_t n = 1; n <= 4; ++n) {
        for (int value = 0; value < 256; ++value) {
            std::vector<unsigned char> base(n, 0x41);
            std::vector<unsigned char> changed = base;
            // Only the last byte varies, so the bytes before it must come out as for the unchanged
            // buffer.
            changed[n - 1] = static_cast<unsigned char>(value);
            const auto a = Scrambled(base);
            const auto b = Scrambled(changed);
            for (size_t i = 0; i + 1 < n; ++i)
                ASSERT_EQ(a[i], b[i]) << n << " " << value;
            // One byte alone scrambles as the same byte does in any short buffer.
            ASSERT_EQ(Scrambled({static_cast<unsigned char>(value)})[0], b[n - 1]);
        }
    }
    // The nibble substitution is a permutation of the byte values.
    std::vector<bool> seen(256, false);
    // 256 inputs with no output seen twice means that each output occurs once, which is what makes
    // the substitution reversible.
    for (int value = 0; value < 256; ++value) {
        const unsigned char out = Scrambled({static_cast<unsigned char>(value)})[0];
        EXPECT_FALSE(seen[out]);
        seen[out] = true;
    }
}

TEST(Scrambler, OneBodyByteChangesOneOutputByte)
{
    const std::vector<unsigned char> plain = RandomBytes(2048, 42);
    const std::vector<unsigned char> reference = Scrambled(plain);
    // Offset 4 is the first body byte and 2047 the last; the others lie between. Every other
    // output byte, header included, must stay the same, so body bytes do not feed the key stream.
    for (size_t position : {4u, 5u, 100u, 1023u, 2047u}) {
        for (int delta : {1, 0x80, 0xFF}) {
            std::vector<unsigned char> changed = plain;
            changed[position] = static_cast<unsigned char>(changed[position] ^ delta);
            const auto out = Scrambled(changed);
            for (size_t i = 0; i < out.size(); ++i) {
                if (i == position)
                    ASSERT_NE(reference[i], out[i]) << position;
                else
                    ASSERT_EQ(reference[i], out[i]) << position << " at " << i;
            }
        }
    }
}

TEST(Scrambler, OneHeaderByteChangesTheWholeBody)
{
    const std::vector<unsigned char> plain = RandomBytes(2048, 7);
    const std::vector<unsigned char> reference = Scrambled(plain);
    for (size_t position = 0; position < 4; ++position) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<unsigned char> changed = plain;
            changed[position] = static_cast<unsigned char>(changed[position] ^ (1 << bit));
            const auto out = Scrambled(changed);
            // A header byte changes its own stored byte and none of the other three.
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(i == position, reference[i] != out[i]) << position << " bit " << bit;
            size_t differing = 0;
            for (size_t i = 4; i < out.size(); ++i)
                differing += reference[i] != out[i];
            // Equal key bytes happen by chance only (about 1 in 256).
            EXPECT_GT(differing, (out.size() - 4) * 97 / 100) << position << " bit " << bit;
        }
    }
}

TEST(Scrambler, HeaderDependsOnlyOnTheHeader)
{
    std::vector<unsigned char> a = RandomBytes(600, 1), b = RandomBytes(600, 2);
    for (size_t i = 0; i < 4; ++i)
        b[i] = a[i];
    const auto sa = Scrambled(a), sb = Scrambled(b);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sa[i], sb[i]);
    // The header's stored form is that of a short buffer.
    std::vector<unsigned char> head(a.begin(), a.begin() + 4);
    const auto sh = Scrambled(head);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sh[i], sa[i]);
}

TEST(Scrambler, EmptyAndNullBuffersAreLeftAlone)
{
    unsigned char byte = 0x5A;
    ScrambleBuffer(&byte, 0);
    UnscrambleBuffer(&byte, 0);
    EXPECT_EQ(0x5A, byte);
    ScrambleBuffer(nullptr, 10);
    UnscrambleBuffer(nullptr, 10);
}

// The stored form is fixed: templates scrambled by earlier builds must stay readable, so a
// change to the tables or the key stream has to fail here.
TEST(Scrambler, KnownSamplesBothWays)
{
    const struct {
        const char* name;
        std::string plain, scrambled;
    } samples[] = {
        {"one byte", "A", "\x23"},
        {"a header alone", "Quil", "\x2C\xC5\xD0\x80"},
        {"zero bytes", std::string(16, '\0'), std::string("\xBB\xBB\xBB\xBB\x50\xA7\x20\x90\xA9\x4F\xFC\xE4\xB1\x0A\x0C\x34", 16)},
        {"a template's start", "<?xml version=\"1.0\"?>\n<LAYOUT name=\"Blue\"/>\n",
         "\x8A\x1A\x95\xF0\xC8\x96\x53\x2F\xFE\x0A\xEA\x22\x80\x93\x1B\xC9\x55\xA7\xDF\x6A\x6F\xCC"
         "\xEA\xC4\x38\x9C\xB7\xC5\xB2\x2A\x67\xC4\xBC\xB1\xF1\x6F\xCB\x30\x34\xE4\x0D\xF0\x24\x92"},
    };
    for (const auto& s : samples) {
        ASSERT_EQ(s.plain.size(), s.scrambled.size()) << s.name;
        std::vector<unsigned char> bytes(s.plain.begin(), s.plain.end());
        ScrambleBuffer(bytes.data(), bytes.size());
        EXPECT_EQ(s.scrambled, std::string(bytes.begin(), bytes.end())) << s.name;
        // Unscrambling starts from the stored sample, not from the result above, so each direction
        // is checked by itself.
        bytes.assign(s.scrambled.begin(), s.scrambled.end());
        UnscrambleBuffer(bytes.data(), bytes.size());
        EXPECT_EQ(s.plain, std::string(bytes.begin(), bytes.end())) << s.name;
    }
}
