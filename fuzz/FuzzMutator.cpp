#include "FuzzMutator.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kExtremeNumbers[] = {
    "0", "-1", "1", "-0", "+5", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
    "4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808", "18446744073709551615",
    "18446744073709551616", "99999999999999999999999999", "1e308", "-1e308", "NaN", "inf", "0x7FFFFFFF",
    "#ffffffff", "#1ffffffff", "0.000001", "65536", "12000", "12001", "-12000", "3600", "-3600", "999999",
};

const std::string kMarkup[] = {
    "<![CDATA[", "]]>", "&amp;", "&lt;", "&#0;", "&#x10FFFF;", "&#xD800;", "&#65;", "&unknown;", "<!--", "-->",
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<?pi x?>",
    "\xEF\xBB\xBF", "\xFF\xFE", std::string("\0", 1), "\"", "'", "<", ">", "/>", "=", "\r", "\n", "\r\n",
    ";\r", ";", "\t", " ", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB5", "\xED\xA0\x80", "\xFF", "\x80",
    "%s%s%n", "\\\\.\\COM1", "\\\\.\\PhysicalDrive0", "CON", "NUL.png", "\\\\?\\GLOBALROOT\\Device\\Null",
    "..\\..\\..\\", "C:\\windows\\win.ini", "\\\\server\\share\\x", "Z:\\", "http://127.0.0.1:9/x",
};

// 32-bit and smaller values that make size fields lie.
const uint32_t kExtremeFields[] = {0,          1,          2,          0x7F,       0x80,       0xFF,
                                   0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF,
                                   0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x0FFFFFFF, 0x00FFFFFF, 65536 * 64};

size_t Position(const std::string& s, CFuzzRandom& random)
{
    return random.Below(s.size() + 1);
}

std::string Chunk(const std::string& s, CFuzzRandom& random, size_t maxLength)
{
    if (s.empty())
        return {};
    const size_t at = random.Below(s.size());
    const size_t length = 1 + random.Below(std::min(maxLength, s.size() - at));
    return s.substr(at, length);
}

std::string RandomBytes(CFuzzRandom& random, size_t length)
{
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = char(random.Next());
    return bytes;
}

void InsertAt(std::string& s, size_t at, const std::string& what)
{
    if (s.size() + what.size() <= kMaxFuzzInputBytes)
        s.insert(at, what);
}

void FlipBits(std::string& s, CFuzzRandom& random)
{
    if (s.empty())
        return;
    for (size_t n = 1 + random.Below(8); n > 0; --n)
        s[random.Below(s.size())] ^= char(1u << random.Below(8));
}

void SetBytes(std::string& s, CFuzzRandom& random)
{
    if (s.empty())
        return;
    static const char kValues[] = {'\0', '\xFF', '\x7F', '\x80', '\x01', ' ', '<', '>', '"', '&', ';', '\r'};
    for (size_t n = 1 + random.Below(4); n > 0; --n)
        s[random.Below(s.size())] = random.OneIn(2) ? char(random.Next()) : kValues[random.Below(sizeof kValues)];
}

void SetField(std::string& s, CFuzzRandom& random)
{
    const size_t width = size_t(1) << random.Below(3); // 1, 2 or 4 bytes
    if (s.size() < width)
        return;
    uint32_t value = kExtremeFields[random.Below(sizeof kExtremeFields / sizeof kExtremeFields[0])];
    if (random.OneIn(4))
        value = uint32_t(s.size() + random.Below(3)) - 1; // about the input's own size
    const size_t at = random.Below(s.size() - width + 1);
    const bool bigEndian = random.OneIn(2);
    for (size_t i = 0; i < width; ++i) {
        const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
        s[at + i] = char(value >> shift);
    }
}

void Truncate(std::string& s, CFuzzRandom& random)
{
    s.resize(random.Below(s.size() + 1));
}

void DeleteChunk(std::string& s, CFuzzRandom& random)
{
    if (s.empty())
        return;
    const size_t at = random.Below(s.size());
    s.erase(at, 1 + random.Below(std::min<size_t>(s.size() - at, 4096)));
}

void InsertRandom(std::string& s, CFuzzRandom& random)
{
    InsertAt(s, Position(s, random), RandomBytes(random, 1 + random.Below(64)));
}

// A piece of the input repeated: deep nesting and repeated elements, frames and objects.
void RepeatChunk(std::string& s, CFuzzRandom& random)
{
    const std::string piece = Chunk(s, random, 256);
    if (piece.empty())
        return;
    size_t times = 1 + random.Below(random.OneIn(4) ? 5000 : 16);
    times = std::min(times, (kMaxFuzzInputBytes - s.size()) / piece.size());
    std::string repeated;
    repeated.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        repeated += piece;
    InsertAt(s, Position(s, random), repeated);
}

void Splice(std::string& s, const FuzzMutationSource& source, CFuzzRandom& random)
{
    if (!source.corpus || source.corpus->empty())
        return;
    const std::string& other = (*source.corpus)[random.Below(source.corpus->size())];
    const size_t at = Position(s, random);
    const size_t from = random.Below(other.size() + 1);
    s = s.substr(0, at) + other.substr(from);
    if (s.size() > kMaxFuzzInputBytes)
        s.resize(kMaxFuzzInputBytes);
}

void LongString(std::string& s, CFuzzRandom& random)
{
    const size_t length = random.OneIn(3) ? 256 + random.Below(300) : 1000 + random.Below(70000);
    const char fill = "A\xFF%0 <&"[random.Below(7)];
    InsertAt(s, Position(s, random), std::string(length, fill));
}

// Text mutations ---------------------------------------------------------------------------

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void ReplaceNumber(std::string& s, CFuzzRandom& random)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size() && starts.size() < 4096; ++i)
        if (IsDigit(s[i]) && (i == 0 || !IsDigit(s[i - 1])))
            starts.push_back(i);
    const std::string number = kExtremeNumbers[random.Below(sizeof kExtremeNumbers / sizeof kExtremeNumbers[0])];
    if (starts.empty()) {
        InsertAt(s, Position(s, random), number);
        return;
    }
    size_t at = starts[random.Below(starts.size())];
    if (at > 0 && (s[at - 1] == '-' || s[at - 1] == '+'))
        --at;
    size_t end = at + 1;
    while (end < s.size() && (IsDigit(s[end]) || s[end] == '.'))
        ++end;
    s.replace(at, end - at, number);
}

// The value of an attribute (the text between a pair of quotes) replaced.
void ReplaceQuoted(std::string& s, const FuzzMutationSource& source, CFuzzRandom& random)
{
    std::vector<size_t> quotes;
    for (size_t i = 0; i < s.size() && quotes.size() < 8192; ++i)
        if (s[i] == '"')
            quotes.push_back(i);
    if (quotes.size() < 2)
        return;
    const size_t pair = random.Below(quotes.size() / 2) * 2;
    const size_t open = quotes[pair], close = quotes[pair + 1];
    std::string value;
    switch (random.Below(5)) {
    case 0: value = std::string(1000 + random.Below(20000), 'W'); break;
    case 1: value.clear(); break;
    case 2: value = kMarkup[random.Below(sizeof kMarkup / sizeof kMarkup[0])]; break;
    case 3:
        if (source.words && !source.words->empty())
            value = (*source.words)[random.Below(source.words->size())];
        break;
    default: value = kExtremeNumbers[random.Below(sizeof kExtremeNumbers / sizeof kExtremeNumbers[0])]; break;
    }
    s.replace(open + 1, close - open - 1, value);
}

void InsertWord(std::string& s, const FuzzMutationSource& source, CFuzzRandom& random)
{
    std::string word;
    if (source.words && !source.words->empty() && random.OneIn(2))
        word = (*source.words)[random.Below(source.words->size())];
    else
        word = kMarkup[random.Below(sizeof kMarkup / sizeof kMarkup[0])];
    InsertAt(s, Position(s, random), word);
}

// Element nesting far deeper than any file of ours, at a place where an element may start.
void DeepNesting(std::string& s, CFuzzRandom& random)
{
    const size_t depth = 10 + random.Below(random.OneIn(3) ? 100000 : 300);
    std::string open, close;
    for (size_t i = 0; i < depth && open.size() < kMaxFuzzInputBytes / 4; ++i) {
        open += "<a>";
        close += "</a>";
    }
    size_t at = s.find('>', Position(s, random));
    at = at == std::string::npos ? s.size() : at + 1;
    InsertAt(s, at, open + (random.OneIn(2) ? close : std::string()));
}

// A document type with entities, and references to them in the document.
void EntityExpansion(std::string& s, CFuzzRandom& random)
{
    std::string declaration;
    if (random.OneIn(2)) {
        declaration = "<!DOCTYPE x [<!ENTITY a \"" + std::string(1 + random.Below(20000), 'x') + "\">]>";
    } else {
        declaration = "<!DOCTYPE x [<!ENTITY a0 \"lol\">";
        for (int level = 1; level < 10; ++level) {
            std::string refs;
            for (int i = 0; i < 10; ++i)
                refs += "&a" + std::to_string(level - 1) + ";";
            declaration += "<!ENTITY a" + std::to_string(level) + " \"" + refs + "\">";
        }
        declaration += "]>";
    }
    if (random.OneIn(4))
        declaration = "<!DOCTYPE x SYSTEM \"file:///C:/windows/win.ini\">";
    // After the XML declaration when there is one.
    size_t at = 0;
    if (s.compare(0, 5, "<?xml") == 0) {
        const size_t end = s.find("?>");
        at = end == std::string::npos ? 0 : end + 2;
    }
    InsertAt(s, at, declaration);
    std::string refs;
    for (size_t i = 1 + random.Below(random.OneIn(3) ? 5000 : 10); i > 0; --i)
        refs += random.OneIn(2) ? "&a;" : "&a9;";
    const size_t quote = s.find('"', at + declaration.size() + Position(s.substr(at + declaration.size()), random));
    InsertAt(s, quote == std::string::npos ? s.size() : quote + 1, refs);
}

void ToUtf16(std::string& s)
{
    std::string wide = "\xFF\xFE";
    for (char c : s) {
        wide += c;
        wide += '\0';
        if (wide.size() >= kMaxFuzzInputBytes)
            break;
    }
    s = wide;
}

void SwapCase(std::string& s, CFuzzRandom& random)
{
    if (s.empty())
        return;
    const size_t at = random.Below(s.size());
    for (size_t i = at; i < s.size() && i < at + 12; ++i) {
        char& c = s[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
}

void MutateOnce(std::string& s, const FuzzMutationSource& source, CFuzzRandom& random)
{
    const bool text = source.kind == FuzzInputKind::kText;
    const size_t choices = text ? 20 : 13;
    switch (random.Below(choices)) {
    case 0:
    case 1: FlipBits(s, random); break;
    case 2: SetBytes(s, random); break;
    case 3:
    case 4: SetField(s, random); break;
    case 5: Truncate(s, random); break;
    case 6: DeleteChunk(s, random); break;
    case 7: InsertRandom(s, random); break;
    case 8: RepeatChunk(s, random); break;
    case 9: Splice(s, source, random); break;
    case 10: LongString(s, random); break;
    case 11:
    case 12: (text ? ReplaceNumber(s, random) : SetField(s, random)); break;
    case 13:
    case 14: ReplaceQuoted(s, source, random); break;
    case 15: InsertWord(s, source, random); break;
    case 16: DeepNesting(s, random); break;
    case 17: EntityExpansion(s, random); break;
    case 18: SwapCase(s, random); break;
    default:
        if (random.OneIn(4))
            ToUtf16(s);
        else
            ReplaceNumber(s, random);
        break;
    }
}

} // namespace

uint32_t CFuzzRandom::Next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return uint32_t((m_state * 0x2545F4914F6CDD1Dull) >> 32);
}

size_t CFuzzRandom::Below(size_t n)
{
    if (n == 0)
        return 0;
    const uint64_t wide = (uint64_t(Next()) << 32) | Next();
    return size_t(wide % n);
}

std::string MutateInput(const std::string& input, const FuzzMutationSource& source, CFuzzRandom& random)
{
    std::string s = input;
    for (size_t n = 1 + random.Below(4); n > 0; --n)
        MutateOnce(s, source, random);
    if (s.size() > kMaxFuzzInputBytes)
        s.resize(kMaxFuzzInputBytes);
    return s;
}
