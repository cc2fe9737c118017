#include "core/json/LeanJsonParser.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "base/NumberChars.h"
#include "base/NumberParse.h"
#include "base/Utf.h"
#include "core/diagnostics/Exceptions.h"
#include "core/json/JsonMakers.h"
#include "core/json/JsonStreams.h"
#include "core/log/Qonsole.h"

namespace Quellix::Ostrel {

namespace {

using TOKEN = LeanJsonParser::TOKEN;

// The text ran out where a character was needed, or nested too deep: the
// parse gives none.
struct PastTheEnd {};

class InvalidDataException : public base::SystemException {
public:
    using base::SystemException::SystemException;
    const char* TypeName() const noexcept override { return "System.IO.InvalidDataException"; }
};

constexpr std::string_view kNotJson =
    "Hey you, here's the most likely case: Somebody provided a string that is not valid JSON.";

// Bytes that end a word (besides white space).
constexpr bool IsWordBreak(unsigned char c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
}

// The length in bytes of the white-space character at p (the runtime's
// char.IsWhiteSpace), or 0.
inline size_t WhiteSpaceAt(const char* p, const char* end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c < 0xC2) return 0;
    const auto n = static_cast<size_t>(end - p);
    const auto b1 = n > 1 ? static_cast<unsigned char>(p[1]) : 0;
    if (c == 0xC2) return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;
    if (n < 3) return 0;
    const auto b2 = static_cast<unsigned char>(p[2]);
    if (c == 0xE1) return b1 == 0x9A && b2 == 0x80 ? 3 : 0;  // U+1680
    if (c == 0xE3) return b1 == 0x80 && b2 == 0x80 ? 3 : 0;  // U+3000
    if (c != 0xE2) return 0;
    if (b1 == 0x80) return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
    return b1 == 0x81 && b2 == 0x9F ? 3 : 0;  // U+205F
}

inline uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The word tests below find the first byte in the lowest one.
static_assert(std::endian::native == std::endian::little);

inline int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at p
// (the ranges of Unicode's table 3-7), or 0 where it is malformed or cut off.
inline size_t WellFormedLength(const char* p, const char* end) {
    const auto lead = static_cast<unsigned char>(p[0]);
    const auto n = static_cast<size_t>(end - p);
    const auto in = [&](size_t i, unsigned char low, unsigned char high) {
        const auto b = static_cast<unsigned char>(p[i]);
        return b >= low && b <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF) return n >= 2 && in(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return n >= 3 && in(1, low, high) && in(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return n >= 4 && in(1, low, high) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// The first byte from p on that a text cannot simply copy: a quote, a
// backslash, or a byte that does not start a well-formed character; end
// when there is none. Eight bytes a step: a word's bytes from 0x80 up, and
// those equal to '"' or '\\' (a zero byte after the XOR; the borrow of the
// zero test marks only bytes above a true zero, so the lowest mark is exact).
inline const char* SkipPlainText(const char* p, const char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    for (;;) {
        while (end - p >= 8) {
            const uint64_t x = Load8(p);
            const uint64_t quote = x ^ (kOnes * '"');
            const uint64_t backslash = x ^ (kOnes * '\\');
            const uint64_t marks = (x | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash)) & kHigh;
            if (marks == 0) {
                p += 8;
                continue;
            }
            p += std::countr_zero(marks) / 8;
            break;
        }
        if (end - p < 8) {
            while (p < end && static_cast<unsigned char>(*p) < 0x80 && *p != '"' && *p != '\\') ++p;
        }
        if (p == end || static_cast<unsigned char>(*p) < 0x80) return p;  // a quote or a backslash
        const size_t length = WellFormedLength(p, end);
        if (length == 0) return p;
        p += length;
    }
}

// The first byte from p on that is not a decimal digit, or end; eight bytes a
// step. A byte is marked where subtracting '0' borrows (below '0') or adding
// 0x46 reaches 0x80 (above '9'); digits neither borrow nor carry, so the
// lowest mark is the first other byte.
inline const char* SkipDigits(const char* p, const char* end) {
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (end - p >= 8) {
        const uint64_t x = Load8(p);
        const uint64_t marks = ((x - 0x3030303030303030ull) | (x + 0x4646464646464646ull)) & kHigh;
        if (marks != 0) return p + std::countr_zero(marks) / 8;
        p += 8;
    }
    while (p < end && static_cast<unsigned>(*p - '0') <= 9) ++p;
    return p;
}

// long.Parse of a word (a sign and digits).
bool ParseInt64(std::string_view word, int64_t& value) {
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) i = 1;
    if (i == word.size()) return false;
    uint64_t magnitude = 0;
    for (; i < word.size(); ++i) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(word[i]) - '0');
        if (d > 9) return false;
        if (magnitude > (UINT64_MAX - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    if (negative) {
        if (magnitude > uint64_t{1} << 63) return false;
        value = static_cast<int64_t>(0 - magnitude);
    } else {
        if (magnitude > static_cast<uint64_t>(INT64_MAX)) return false;
        value = static_cast<int64_t>(magnitude);
    }
    return true;
}

// Whether the word is a number as JSON writes it: -?digits(.digits)?([eE][+-]?digits)?
bool IsPlainNumber(std::string_view w) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
        return i > start;
    };
    if (i < w.size() && w[i] == '-') ++i;
    if (!digits()) return false;
    if (i < w.size() && w[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == w.size();
}

// double.Parse of a word in the invariant culture.
bool ParseDouble(std::string_view word, double& value) {
    if (IsPlainNumber(word)) {
        const auto [ptr, ec] = base::FromChars(word.data(), word.data() + word.size(), value);
        if (ec == std::errc() && ptr == word.data() + word.size()) return true;
    }
    // Everything else (and overflow to infinity) by the runtime's own rules.
    return base::TryParseNumber(word, value);
}

class Reader {
public:
    Reader(std::string_view text, JsonMakers makers)
        : m_Begin(text.data()), m_P(text.data()), m_End(text.data() + text.size()), m_Makers(std::move(makers)) {}

    std::any ParseByToken(TOKEN token) {
        switch (token) {
            case TOKEN::CURLY_OPEN: return ParseObject();
            case TOKEN::SQUARED_OPEN: return ParseArray();
            case TOKEN::STRING: return std::any(ParseString());
            case TOKEN::NUMBER: return ParseNumber();
            case TOKEN::TRUE: return std::any(true);
            case TOKEN::FALSE: return std::any(false);
            default: return {};
        }
    }

    TOKEN NextToken() {
        if (m_P == m_End) throw PastTheEnd{};
        // Compact text: the token follows at once.
        const auto first = static_cast<unsigned char>(*m_P);
        if ((first <= ' ' || first >= 0x80) && !SkipWhiteSpace()) return TOKEN::NONE;
        switch (*m_P) {
            case '"': return TOKEN::STRING;
            case ',': ++m_P; return TOKEN::COMMA;
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9': return TOKEN::NUMBER;
            case ':': return TOKEN::COLON;
            case '[': return TOKEN::SQUARED_OPEN;
            case ']': ++m_P; return TOKEN::SQUARED_CLOSE;
            case '{': return TOKEN::CURLY_OPEN;
            case '}': ++m_P; return TOKEN::CURLY_CLOSE;
            default: break;
        }
        const char* const wordStart = m_P;
        const std::string_view word = NextWord();
        if (word == "false") return TOKEN::FALSE;
        if (word == "true") return TOKEN::TRUE;
        if (word == "null") return TOKEN::NULL_;
        if (word == "NaN" || word == "Infinity") {
            // The words the writer writes for these doubles read back as them
            // (-Infinity already starts a number).
            m_P = wordStart;
            return TOKEN::NUMBER;
        }
        return TOKEN::NONE;
    }

private:
    // Moves past white space; false when the text ends in it.
    bool SkipWhiteSpace() {
        for (;;) {
            // Indented text: a run of spaces in steps of eight, the step that
            // ends it by the number of its leading spaces.
            while (m_End - m_P >= 8) {
                const uint64_t others = Load8(m_P) ^ 0x2020202020202020ull;
                if (others != 0) {
                    m_P += std::countr_zero(others) / 8;
                    break;
                }
                m_P += 8;
            }
            // The run may end exactly at the end of the text, which need not
            // be followed by a NUL (a view into a larger buffer).
            if (m_P == m_End) return false;
            const size_t ws = WhiteSpaceAt(m_P, m_End);
            if (ws == 0) return true;
            m_P += ws;
        }
    }

    void Enter() {
        if (++m_Depth > LeanJsonParser::MaxDepth) throw PastTheEnd{};
    }

    // Members and elements are gathered on the reader's stacks until their
    // container closes (a container's own run starts at `base`). With the
    // default makers the container is made only then, with room for exactly
    // what it holds: the map keeps the 23 buckets of its 16-member capacity,
    // but its keys and values take no room beyond their own, and a list
    // never grows. Other makers are asked at the opening bracket, in text
    // order, as before.
    std::any ParseObject() {
        Enter();
        JsonObjectPtr map = m_Makers.DefaultObjects() ? JsonObjectPtr() : m_Makers.MakeObject(16);
        const size_t base = m_Members.size();
        ++m_P;  // '{'
        for (;;) {
            switch (NextToken()) {
                case TOKEN::COMMA: continue;
                case TOKEN::NONE: return Abandon(m_Members, base);
                case TOKEN::CURLY_CLOSE: return CloseObject(std::move(map), base);
                default: break;
            }
            std::string name = ParseString();
            if (NextToken() != TOKEN::COLON) return Abandon(m_Members, base);
            ++m_P;  // ':'
            std::any value = ParseByToken(NextToken());
            m_Members.emplace_back(std::move(name), std::move(value));
        }
    }

    std::any ParseArray() {
        Enter();
        JsonArrayPtr list = m_Makers.DefaultArrays() ? JsonArrayPtr() : m_Makers.MakeArray(4);
        const size_t base = m_Elements.size();
        ++m_P;  // '['
        for (;;) {
            const TOKEN token = NextToken();
            switch (token) {
                case TOKEN::COMMA: continue;
                case TOKEN::NONE:
                case TOKEN::COLON: return Abandon(m_Elements, base);
                case TOKEN::SQUARED_CLOSE: return CloseArray(std::move(list), base);
                default: break;
            }
            m_Elements.push_back(ParseByToken(token));
        }
    }

    // A container that turns out none: its gathered run is dropped.
    template <class Stack>
    std::any Abandon(Stack& stack, size_t base) {
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
        --m_Depth;
        return {};
    }

    std::any CloseObject(JsonObjectPtr map, size_t base) {
        --m_Depth;
        const auto first = m_Members.begin() + static_cast<std::ptrdiff_t>(base);
        if (m_Makers.DefaultObjects())
            map = JsonMakers::DefaultObject(16, static_cast<int32_t>(m_Members.end() - first));
        if (map) {
            for (auto member = first; member != m_Members.end(); ++member) {
                map->Set(std::move(member->first), std::move(member->second));
            }
            if (m_Makers.DefaultObjects()) map->OrderEntries();  // it is written more than changed
        }
        m_Members.erase(first, m_Members.end());
        return map ? std::any(std::move(map)) : std::any();
    }

    std::any CloseArray(JsonArrayPtr list, size_t base) {
        --m_Depth;
        const auto first = m_Elements.begin() + static_cast<std::ptrdiff_t>(base);
        if (m_Makers.DefaultArrays()) {
            list = JsonArrayPtr::Make(std::make_move_iterator(first), std::make_move_iterator(m_Elements.end()));
        } else if (list) {
            for (auto element = first; element != m_Elements.end(); ++element) list->push_back(std::move(*element));
        }
        m_Elements.erase(first, m_Elements.end());
        return list ? std::any(std::move(list)) : std::any();
    }

    std::string ParseString() {
        if (m_P == m_End) throw PastTheEnd{};
        ++m_P;  // the opening quote, whatever it is
        // Most texts are copied as they stand up to their closing quote: made
        // at their size in one step. The rest go on where the copy stopped.
        const char* const start = m_P;
        m_P = SkipPlainText(m_P, m_End);
        std::string s(start, m_P);
        if (m_P < m_End && *m_P == '"') {
            ++m_P;
            return s;
        }
        ContinueString(s);
        return s;
    }

    // Appends the rest of a text up to and past its closing quote (or the end), decoding escapes.
    void ContinueString(std::string& s) {
        while (m_P < m_End) {
            const char c = *m_P;
            if (c == '"') {
                ++m_P;
                return;
            }
            if (c != '\\') {
                AppendNonAscii(s);  // a malformed character: what the copy stopped at
            } else {
                if (++m_P == m_End) return;  // a backslash at the very end
                switch (*m_P++) {
                    case '"': s += '"'; break;
                    case '/': s += '/'; break;
                    case '\\': s += '\\'; break;
                    case 'b': s += '\b'; break;
                    case 'f': s += '\f'; break;
                    case 'n': s += '\n'; break;
                    case 'r': s += '\r'; break;
                    case 't': s += '\t'; break;
                    case 'u': AppendEscapedUnit(s); break;
                    default: break;  // dropped with its backslash
                }
            }
            const char* const run = m_P;
            m_P = SkipPlainText(m_P, m_End);
            s.append(run, m_P);
        }
    }

    // One character of two to four bytes; malformed bytes become U+FFFD,
    // as decoding the text would have made them.
    void AppendNonAscii(std::string& s) {
        size_t index = static_cast<size_t>(m_P - m_Begin);
        const size_t start = index;
        const char32_t cp = base::DecodeUtf8(std::string_view(m_Begin, static_cast<size_t>(m_End - m_Begin)), index);
        if (cp == base::kReplacementCharacter) {
            base::AppendUtf8(s, cp);
        } else {
            s.append(m_P, index - start);
        }
        m_P = m_Begin + index;
    }

    // The four characters after \u as one UTF-16 code unit.
    char16_t ReadHexUnit() {
        if (m_End - m_P >= 4) {
            int value = 0;
            bool ok = true;
            for (int i = 0; i < 4 && ok; ++i) {
                const int d = HexValue(static_cast<unsigned char>(m_P[i]));
                ok = d >= 0;
                value = value * 16 + d;
            }
            if (ok) {
                m_P += 4;
                return static_cast<char16_t>(value);
            }
        }
        // Four characters must be there (counted in UTF-16 units) before the
        // digits are judged.
        size_t index = static_cast<size_t>(m_P - m_Begin);
        const std::string_view all(m_Begin, static_cast<size_t>(m_End - m_Begin));
        for (int units = 0; units < 4;) {
            if (index >= all.size()) throw PastTheEnd{};
            units += base::DecodeUtf8(all, index) >= 0x10000 ? 2 : 1;
        }
        throw base::FormatException(HexValue(static_cast<unsigned char>(*m_P)) < 0
                                        ? "Could not find any recognizable digits."
                                        : "Additional non-parsable characters are at the end of the string.");
    }

    void AppendEscapedUnit(std::string& s) {
        const char16_t unit = ReadHexUnit();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A pair written as two escapes is one character; a lone half is U+FFFD.
            if (m_End - m_P >= 6 && m_P[0] == '\\' && m_P[1] == 'u') {
                int low = 0;
                for (int i = 2; i < 6 && low >= 0; ++i) {
                    const int d = HexValue(static_cast<unsigned char>(m_P[i]));
                    low = d < 0 ? -1 : low * 16 + d;
                }
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    m_P += 6;
                    base::AppendUtf8(s, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                            (static_cast<char32_t>(low) - 0xDC00));
                    return;
                }
            }
            base::AppendUtf8(s, base::kReplacementCharacter);
            return;
        }
        base::AppendUtf8(s, unit);  // a lone low half also becomes U+FFFD
    }

    std::string_view NextWord() {
        const char* start = m_P;
        while (m_P < m_End && !IsWordBreak(static_cast<unsigned char>(*m_P)) && WhiteSpaceAt(m_P, m_End) == 0) ++m_P;
        return {start, static_cast<size_t>(m_P - start)};
    }

    // A number as JSON writes it, ending where a word ends: read in one pass.
    // Anything else (a longer word, digits beyond 18, a word that may end in
    // a non-ASCII space) takes the general way below.
    std::any ParseNumber() {
        const char* p = m_P;
        const bool negative = p < m_End && *p == '-';
        p += negative ? 1 : 0;
        const char* const digits = p;
        uint64_t magnitude = 0;
        while (p < m_End && static_cast<unsigned>(*p - '0') <= 9)
            magnitude = magnitude * 10 + static_cast<unsigned>(*p++ - '0');
        const auto integerDigits = p - digits;
        bool integer = true;
        if (integerDigits > 0 && p < m_End && *p == '.') {
            integer = false;
            const char* const fraction = ++p;
            p = SkipDigits(p, m_End);
            if (p == fraction) return ParseWord();
        }
        if (integerDigits > 0 && p < m_End && (*p == 'e' || *p == 'E')) {
            integer = false;
            ++p;
            if (p < m_End && (*p == '+' || *p == '-')) ++p;
            const char* const exponent = p;
            while (p < m_End && static_cast<unsigned>(*p - '0') <= 9) ++p;
            if (p == exponent) return ParseWord();
        }
        if (integerDigits == 0 || (p < m_End && !EndsWord(static_cast<unsigned char>(*p)))) return ParseWord();
        if (integer) {
            if (integerDigits > 18) return ParseWord();
            m_P = p;
            const auto value = static_cast<int64_t>(magnitude);
            return std::any(negative ? -value : value);
        }
        double real = 0;
        const auto [end, ec] = base::FromChars(m_P, p, real);
        if (ec != std::errc() || end != p) return ParseWord();
        m_P = p;
        return std::any(real);
    }

    // Where a number's word ends for certain: a break, ASCII white space.
    static bool EndsWord(unsigned char c) { return IsWordBreak(c) || c == ' ' || (c >= '\t' && c <= '\r'); }

    std::any ParseWord() {
        const std::string_view word = NextWord();
        int64_t integer = 0;
        if (word.find('.') == std::string_view::npos) {
            if (ParseInt64(word, integer)) return std::any(integer);
            // Out of range, or an exponent ("1E+20", as the writer writes
            // large doubles): a double, which is what it stands for.
            double real = 0;
            if (ParseDouble(word, real)) return std::any(real);
            return std::any(int64_t{0});
        }
        double real = 0;
        if (!ParseDouble(word, real)) real = 0.0;
        return std::any(real);
    }

    const char* m_Begin;
    const char* m_P;
    const char* m_End;
    JsonMakers m_Makers;
    int32_t m_Depth = 0;
    // The members and elements of the containers still open, innermost last.
    std::vector<std::pair<std::string, std::any>> m_Members;
    std::vector<std::any> m_Elements;
};

}  // namespace

std::any LeanJsonParser::Parse(std::string_view text) {
    if (text.empty()) return {};
    Reader reader(text, JsonMakers::Current());
    try {
        return reader.ParseByToken(reader.NextToken());
    } catch (const PastTheEnd&) {
        const auto cause = std::make_exception_ptr(base::IOException("Unable to read beyond the end of the stream."));
        Qonsole::NFE(Exceptions::Silenced(std::make_exception_ptr(InvalidDataException(std::string(kNotJson), cause))));
        return {};
    }
}

std::any LeanJsonParser::Parse(std::istream& stream) { return Parse(JsonStreams::ReadWhole(stream)); }

}  // namespace Quellix::Ostrel
