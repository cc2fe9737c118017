#include "core/json/LeanJsonSerializer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Dictionary.h"
#include "base/Guarded.h"
#include "base/NumberChars.h"
#include "base/NumberFormat.h"
#include "base/UniqueBuffer.h"
#include "base/Utf.h"
#include "core/json/JsonContainers.h"
#include "core/json/JsonStreams.h"
#include "core/text/RecycledStringBuilder.h"
#include "core/time/DateTimes.h"
#include "core/time/SerialVersion.h"

namespace Quellix::Ostrel {

namespace {

constexpr size_t kFlushSize = 16 * 1024;

// 1 for bytes the string rule writes as they are.
constexpr std::array<uint8_t, 256> kPlain = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 32; c <= 126; ++c) table[static_cast<size_t>(c)] = 1;
    table['"'] = 0;
    table['\\'] = 0;
    return table;
}();

// Writes \u and four lower-case hexadecimal digits; returns the end.
char* PutUnitEscape(char* o, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    o[0] = '\\';
    o[1] = 'u';
    o[2] = kHex[(unit >> 12) & 0xF];
    o[3] = kHex[(unit >> 8) & 0xF];
    o[4] = kHex[(unit >> 4) & 0xF];
    o[5] = kHex[unit & 0xF];
    return o + 6;
}

inline uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Copies a run of n bytes: the short ones of keys and words without a call.
inline char* CopyRun(char* o, const char* from, size_t n) {
    if (n >= 8 && n <= 16) {
        const uint64_t head = Load8(from);
        const uint64_t tail = Load8(from + n - 8);
        std::memcpy(o, &head, 8);
        std::memcpy(o + n - 8, &tail, 8);
    } else if (n < 8) {
        for (size_t k = 0; k < n; ++k) o[k] = from[k];
    } else {
        std::memcpy(o, from, n);
    }
    return o + n;
}

inline uint32_t Load4(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store8(char* o, uint64_t v) { std::memcpy(o, &v, sizeof v); }

// The word tricks below put the first character in the lowest byte.
static_assert(std::endian::native == std::endian::little);

// The eight decimal digits of v < 10^8 (leading zeros included) as the bytes
// of a word, the first digit in the lowest byte, each as its value (no '0'
// added yet). All eight at once: halves of four digits in 32-bit lanes, then
// pairs in 16-bit lanes, then digits in bytes, dividing every lane by one
// multiplication (exact below 10^4 and below 10^2 respectively).
constexpr uint64_t EightDigits(uint32_t v) {
    const uint64_t halves = (v / 10000) | (uint64_t{v % 10000} << 32);
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Full;
    const uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;
    return tens | ((pairs - tens * 10) << 8);
}
constexpr uint64_t kZeroDigits = 0x3030303030303030ull;  // '0' in every byte

// The eight digits of v < 10^8, leading zeros included; writes 8 bytes.
inline char* PutEightDigits(char* o, uint32_t v) {
    Store8(o, EightDigits(v) + kZeroDigits);
    return o + 8;
}

// The digits of v < 10^8 without leading zeros; writes 8 bytes whatever
// their number.
inline char* PutLeadingDigits(char* o, uint32_t v) {
    if (v < 10) {
        *o = static_cast<char>('0' + v);
        return o + 1;
    }
    const uint64_t digits = EightDigits(v);
    const auto zeros = static_cast<unsigned>(std::countr_zero(digits)) / 8;  // leading zero digits
    Store8(o, (digits + kZeroDigits) >> (8 * zeros));
    return o + 8 - zeros;
}

// Writes the decimal text of v (up to 24 bytes, of which the digits count);
// returns the end of the digits.
char* PutDecimal(char* o, uint64_t v) {
    constexpr uint64_t k8 = 100000000;
    constexpr uint64_t k16 = k8 * k8;
    if (v < k8) return PutLeadingDigits(o, static_cast<uint32_t>(v));
    if (v <= UINT32_MAX) {
        // Nine or ten digits (identifiers, often), in 32-bit arithmetic.
        const auto v32 = static_cast<uint32_t>(v);
        constexpr uint32_t k8u = 100000000;
        const uint32_t high = v32 / k8u;  // at most 42
        *o = static_cast<char>('0' + high / 10);
        o += high >= 10 ? 1 : 0;
        *o++ = static_cast<char>('0' + high % 10);
        return PutEightDigits(o, v32 % k8u);
    }
    if (v < k16) {
        return PutEightDigits(PutLeadingDigits(o, static_cast<uint32_t>(v / k8)), static_cast<uint32_t>(v % k8));
    }
    const uint64_t low = v % k16;
    o = PutLeadingDigits(o, static_cast<uint32_t>(v / k16));
    return PutEightDigits(PutEightDigits(o, static_cast<uint32_t>(low / k8)), static_cast<uint32_t>(low % k8));
}

// The digits of v < 10^17 (those of a double), as PutDecimal writes them;
// from nine digits on without a branch on their number, which changes from
// one double to the next as often as not (mostly 16 or 17).
char* PutDoubleDigits(char* o, uint64_t v) {
    constexpr uint64_t k8 = 100000000;
    if (v < k8) return PutLeadingDigits(o, static_cast<uint32_t>(v));
    const uint64_t high = v / k8;                       // below 10^9
    const auto top = static_cast<uint32_t>(high / k8);  // the ninth digit from the end, or 0
    *o = static_cast<char>('0' + top);
    o += top != 0 ? 1 : 0;
    const uint64_t digits = EightDigits(static_cast<uint32_t>(high % k8));
    const unsigned zeros = top != 0 ? 0 : static_cast<unsigned>(std::countr_zero(digits)) / 8;  // leading zero digits
    Store8(o, (digits + kZeroDigits) >> (8 * zeros));
    return PutEightDigits(o + 8 - zeros, static_cast<uint32_t>(v % k8));
}

// The escape of the character at text[i] (at most 12 characters: a pair of
// \u units); advances i past it. Returns the end.
char* PutEscape(char* o, std::string_view text, size_t& i) {
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const unsigned char c = data[i];
    char shortForm = 0;
    switch (c) {
        case '\b': shortForm = 'b'; break;
        case '\t': shortForm = 't'; break;
        case '\n': shortForm = 'n'; break;
        case '\f': shortForm = 'f'; break;
        case '\r': shortForm = 'r'; break;
        case '"': shortForm = '"'; break;
        case '\\': shortForm = '\\'; break;
        default: break;
    }
    if (shortForm != 0) {
        o[0] = '\\';
        o[1] = shortForm;
        ++i;
        return o + 2;
    }
    if (c < 0x80) {
        ++i;
        return PutUnitEscape(o, c);
    }
    char32_t cp;
    if (c >= 0xC2 && c < 0xE0 && i + 1 < n && (data[i + 1] & 0xC0) == 0x80) {
        cp = static_cast<char32_t>(((c & 0x1F) << 6) | (data[i + 1] & 0x3F));
        i += 2;
    } else if (c >= 0xE1 && c < 0xF0 && c != 0xED && i + 2 < n && (data[i + 1] & 0xC0) == 0x80 &&
               (data[i + 2] & 0xC0) == 0x80) {
        // Three bytes, not an overlong or surrogate form (E0 and ED are left to the full decoder).
        cp = static_cast<char32_t>(((c & 0x0F) << 12) | ((data[i + 1] & 0x3F) << 6) | (data[i + 2] & 0x3F));
        i += 3;
    } else {
        cp = base::DecodeUtf8(text, i);
    }
    if (cp < 0x10000) return PutUnitEscape(o, cp);
    const char32_t v = cp - 0x10000;
    return PutUnitEscape(PutUnitEscape(o, 0xD800 + (v >> 10)), 0xDC00 + (v & 0x3FF));
}

// Whether eight bytes are all written as they are (32..126, neither '"' nor
// '\\'), tested at once on the word: each term sets a byte's top bit where
// that byte is special. The borrow tricks are exact for "any byte" once the
// first term has ruled out bytes from 0x80 up.
constexpr bool IsPlain8(uint64_t x) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t quote = x ^ (kOnes * '"');
    const uint64_t backslash = x ^ (kOnes * '\\');
    const uint64_t special = x                            // 0x80 and up
                             | (x + kOnes)                // 0x7F
                             | ((x - kOnes * 0x20) & ~x)  // below 0x20
                             | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash);
    return (special & kHigh) == 0;
}

// Texts this long or shorter are tried whole, without the scanning loop.
constexpr size_t kShortText = 16;

// Writes a text of at most kShortText bytes quoted at o (room for two more)
// and returns true, where it needs no escape; returns false otherwise.
bool PutShortPlain(char* o, std::string_view text) {
    const char* const s = text.data();
    const size_t n = text.size();
    // The text's bytes gathered into one word for the test, overlapping
    // where there are fewer than 16; bytes beyond three are plain filler.
    if (n >= 8) {
        const uint64_t head = Load8(s);
        const uint64_t tail = Load8(s + n - 8);
        if (!IsPlain8(head) || !IsPlain8(tail)) return false;
        Store8(o + 1, head);
        Store8(o + 1 + n - 8, tail);
    } else if (n >= 4) {
        const uint32_t head = Load4(s);
        const uint32_t tail = Load4(s + n - 4);
        if (!IsPlain8(head | uint64_t{tail} << 32)) return false;
        std::memcpy(o + 1, &head, 4);
        std::memcpy(o + 1 + n - 4, &tail, 4);
    } else if (n > 0) {
        const auto first = static_cast<unsigned char>(s[0]);
        const auto middle = static_cast<unsigned char>(s[n / 2]);
        const auto last = static_cast<unsigned char>(s[n - 1]);
        if (!IsPlain8(0x6161616161000000ull | first | uint64_t{middle} << 8 | uint64_t{last} << 16)) return false;
        o[1] = s[0];
        o[1 + n / 2] = s[n / 2];
        o[n] = s[n - 1];
    }
    o[0] = '"';
    o[n + 1] = '"';
    return true;
}

// The built-in kinds a std::any may hold, found by the identity of their
// type information first and by its equality only when that fails.
struct AnyKind {
    const std::type_info* type;
    LeanJsonSerializer::AnyWriter write;
};

template <class T>
AnyKind Kind() {
    return {&typeid(T), [](LeanJsonSerializer& s, const std::any& value) { s.WriteValue(*std::any_cast<T>(&value)); }};
}

const std::vector<AnyKind>& BuiltInKinds() {
    // The parsed kinds first: they are the common case.
    static const std::vector<AnyKind> kinds = {
        Kind<std::string>(),
        Kind<int64_t>(),
        Kind<double>(),
        Kind<bool>(),
        Kind<JsonObjectPtr>(),
        Kind<JsonArrayPtr>(),
        Kind<int32_t>(),
        Kind<float>(),
        Kind<base::DateTime>(),
        Kind<const char*>(),
        Kind<std::string_view>(),
        Kind<std::nullptr_t>(),
        Kind<signed char>(),
        Kind<unsigned char>(),
        Kind<short>(),
        Kind<unsigned short>(),
        Kind<unsigned int>(),
        Kind<long>(),
        Kind<unsigned long>(),
        Kind<long long>(),
        Kind<unsigned long long>(),
        Kind<char>(),
        Kind<char16_t>(),
        Kind<long double>(),
        Kind<base::TimeSpan>(),
        Kind<SerialVersion>(),
        Kind<JsonObject>(),
        Kind<JsonArray>(),
        Kind<std::shared_ptr<IWriteJson>>(),
        Kind<std::shared_ptr<const IWriteJson>>(),
        Kind<std::vector<std::string>>(),
        Kind<std::vector<int64_t>>(),
        Kind<std::vector<int32_t>>(),
        Kind<std::vector<double>>(),
        Kind<std::map<std::string, std::any>>(),
        Kind<base::Dictionary<std::string, std::any>>(),
        Kind<HashMap<std::string, std::string>>(),
    };
    return kinds;
}

using Writers = std::unordered_map<std::type_index, LeanJsonSerializer::AnyWriter>;
base::Guarded<Writers>& Registered() {
    static base::Guarded<Writers> writers;
    return writers;
}

}  // namespace

void LeanJsonSerializer::RegisterAnyWriter(const std::type_info& type, AnyWriter writer) {
    Registered().Update([&](Writers& writers) { writers[std::type_index(type)] = writer; });
}

LeanJsonSerializer::LeanJsonSerializer(std::string& out, std::ostream* writer, bool pretty, int32_t indentIncr)
    : m_Out(out),
      m_Writer(writer),
      m_Pretty(pretty),
      m_IndentIncr(indentIncr),
      m_OpenObj(pretty ? "{\n" : "{"),
      m_OpenArr(pretty ? "[\n" : "["),
      m_Comma(pretty ? ",\n" : ","),
      m_Colon(pretty ? ": " : ":") {
    m_Base = m_Pos = m_Chunk.data();
    m_End = m_Base + kChunk;
}

LeanJsonSerializer::~LeanJsonSerializer() {
    // The writer is closed also when an error ends the write.
    if (m_Writer != nullptr) JsonStreams::CloseWriter(*m_Writer);
}

void LeanJsonSerializer::Spill(size_t n) {
    Commit();
    if (n <= kChunk) {
        m_Base = m_Chunk.data();
        m_End = m_Base + kChunk;
    } else {
        m_Large = base::MakeUniqueForOverwrite<char[]>(n);
        m_Base = m_Large.get();
        m_End = m_Base + n;
    }
    m_Pos = m_Base;
}

void LeanJsonSerializer::Commit() {
    m_Out.append(m_Base, static_cast<size_t>(m_Pos - m_Base));
    m_Pos = m_Base;
}

void LeanJsonSerializer::Flush() {
    Commit();
    if (m_Writer == nullptr || m_Out.empty()) return;
    m_Writer->write(m_Out.data(), static_cast<std::streamsize>(m_Out.size()));
    m_Out.clear();
}

LeanJsonSerializer::PooledText::PooledText() : m_Builder(RecycledStringBuilder::Borrow()) {}

LeanJsonSerializer::PooledText::~PooledText() { RecycledStringBuilder::Return(std::move(m_Builder)); }

std::string LeanJsonSerializer::PooledText::Take() {
    // The pool keeps no builder this large: hand it out instead of a copy.
    if (m_Builder.capacity() > RecycledStringBuilder::MAX_IDLE_CAPACITY) return std::move(m_Builder);
    return m_Builder;
}

void LeanJsonSerializer::ThrowTooDeep() {
    throw base::InvalidOperationException("JSON nesting is deeper than " + std::to_string(MaxDepth) +
                                          " levels; does a container hold itself?");
}

void LeanJsonSerializer::CloseLine() {
    Put('\n');
    PutIndent();
}

void LeanJsonSerializer::FlushIfFull() {
    if (m_Out.size() + static_cast<size_t>(m_Pos - m_Base) >= kFlushSize) Flush();
}

void LeanJsonSerializer::PutIndent() {
    const auto n = static_cast<size_t>(std::max(m_Indent, 0));
    std::memset(Room(n), ' ', n);
    m_Pos += n;
}

void LeanJsonSerializer::Member(std::string_view key, bool first) {
    if (!m_Pretty && key.size() <= kShortText) {
        // The comma, the key and the colon under one bounds check.
        char* o = Room(kShortText + 4);
        *o = ',';
        o += first ? 0 : 1;
        if (PutShortPlain(o, key)) {
            o += key.size() + 2;
            *o = ':';
            m_Pos = o + 1;
            return;
        }
    }
    Element(first);
    WriteString(key);
    PutShort(m_Colon);
}

void LeanJsonSerializer::Element(bool first) {
    if (!m_Pretty) {
        if (!first) Put(',');
        return;
    }
    if (!first) PutShort(m_Comma);
    PutIndent();
}

void LeanJsonSerializer::WriteString(std::string_view text) {
    if (text.size() <= kShortText) {
        char* const o = Room(kShortText + 2);
        if (PutShortPlain(o, text)) {
            m_Pos = o + text.size() + 2;
            return;
        }
    }
    Put('"');
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const size_t run = i;
        while (n - i >= 8 && IsPlain8(Load8(text.data() + i))) i += 8;
        // Fewer than eight left: the (overlapping) last word of the text.
        if (i < n && n - i < 8 && n >= 8 && IsPlain8(Load8(text.data() + n - 8))) i = n;
        while (i < n && kPlain[data[i]] != 0) ++i;
        if (i > run) m_Pos = CopyRun(Room(i - run), text.data() + run, i - run);
        // Escapes, as long as they follow one another.
        while (i < n && kPlain[data[i]] == 0) m_Pos = PutEscape(Room(12), text, i);
    }
    Put('"');
}

void LeanJsonSerializer::WriteInteger(int64_t value) {
    char* o = Room(25);
    *o = '-';
    o += value < 0 ? 1 : 0;
    m_Pos = PutDecimal(o, value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
}

void LeanJsonSerializer::WriteUnsigned(uint64_t value) { m_Pos = PutDecimal(Room(24), value); }

void LeanJsonSerializer::WriteDouble(double value) {
    if (!std::isfinite(value)) {
        std::string word;
        base::AppendNumber(word, value, "R");  // NaN, Infinity, -Infinity
        Put(word);
        return;
    }
    // "R": the shortest digits that read back, laid out as the runtime's
    // general format does (an exponent once the integer digits outnumber
    // both those digits and 15, and below 1E-04); a test holds this to
    // base::AppendNumber's "R".
    // The digits are written eight at a time straight to the output, one
    // place on, which gives their number; the layout then moves the digits
    // ahead of the point (or the first digit) one place back, a byte at a
    // time: loading a word over bytes that several wide stores have just
    // written would stall until the stores complete. The room ahead is
    // large enough for the excess.
    char* o = Room(64);
    if (std::signbit(value)) *o++ = '-';
    if (value == 0) {
        *o++ = '0';
        m_Pos = o;
        return;
    }
    const base::ShortestDecimal decimal = base::ShortestDecimalOf(std::fabs(value));
    char* const digits = o + 1;
    // Read a byte at a time (volatile, so that the compiler does not make
    // the loops a call to memmove, which loads words).
    const volatile char* const digit = digits;
    const int count = static_cast<int>(PutDoubleDigits(digits, decimal.digits) - digits);
    const int scale = decimal.exponent + count;  // the value is 0.digits × 10^scale
    if (scale > std::max(count, 15) || scale < -3) {
        o[0] = digit[0];
        if (count > 1) {
            o[1] = '.';
            o += count + 1;
        } else {
            ++o;
        }
        const int e = scale - 1;
        *o++ = 'E';
        *o++ = e < 0 ? '-' : '+';
        const auto magnitude = static_cast<uint32_t>(e < 0 ? -e : e);
        if (magnitude < 10) *o++ = '0';
        o = PutDecimal(o, magnitude);
    } else if (scale <= 0) {
        // "0." and up to three zeros ahead of the digits, which move on by as many.
        const int shift = 2 - scale;
        const uint64_t first = Load8(digits);
        const uint64_t second = Load8(digits + 8);
        const uint64_t third = Load8(digits + 16);
        std::memcpy(o, "0.000000", 8);
        Store8(o + shift, first);
        Store8(o + shift + 8, second);
        Store8(o + shift + 16, third);
        o += shift + count;
    } else if (scale >= count) {
        for (int k = 0; k < count; ++k) o[k] = digit[k];
        std::memcpy(o + count, "0000000000000000", 16);  // at most 14 of them count
        o += scale;
    } else {
        for (int k = 0; k < scale; ++k) o[k] = digit[k];
        o[scale] = '.';
        o += count + 1;
    }
    m_Pos = o;
}

void LeanJsonSerializer::WriteCharacter(char32_t c) {
    std::string text(1, '"');
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else {
        base::AppendUtf8(text, c);
    }
    text.push_back('"');
    Put(text);
}

void LeanJsonSerializer::WriteDateTime(const base::DateTime& value) {
    WriteString(DateTimes::ToISO8601(value.ToUniversalTime()));
}

inline bool LeanJsonSerializer::WriteParsed(const std::any& value) {
    if (!value.has_value()) {
        WriteNull();
        return true;
    }
    // One look at the held type, then plain comparisons for the parsed
    // kinds: a failed any_cast costs a call and a name comparison.
    const std::type_info& type = value.type();
    if (&type == &typeid(int64_t)) {
        WriteInteger(*std::any_cast<int64_t>(&value));
    } else if (&type == &typeid(double)) {
        WriteDouble(*std::any_cast<double>(&value));
    } else if (&type == &typeid(std::string)) {
        WriteString(*std::any_cast<std::string>(&value));
    } else if (&type == &typeid(JsonArrayPtr)) {
        const JsonArrayPtr& list = *std::any_cast<JsonArrayPtr>(&value);
        list ? WriteJsonArray(*list) : WriteNull();
    } else if (&type == &typeid(JsonObjectPtr)) {
        const JsonObjectPtr& map = *std::any_cast<JsonObjectPtr>(&value);
        map ? WriteJsonObject(*map) : WriteNull();
    } else if (&type == &typeid(bool)) {
        WriteBool(*std::any_cast<bool>(&value));
    } else {
        return false;
    }
    return true;
}

void LeanJsonSerializer::WriteAny(const std::any& value) {
    if (!WriteParsed(value)) WriteOtherAny(value);
}

void LeanJsonSerializer::WriteOtherAny(const std::any& value) {
    const std::type_info& type = value.type();
    const auto& kinds = BuiltInKinds();
    for (const AnyKind& kind : kinds) {
        if (kind.type == &type) return kind.write(*this, value);
    }
    for (const AnyKind& kind : kinds) {
        if (*kind.type == type) return kind.write(*this, value);
    }
    const AnyWriter registered = Registered().Read([&](const Writers& writers) -> AnyWriter {
        const auto found = writers.find(std::type_index(type));
        return found != writers.end() ? found->second : nullptr;
    });
    if (registered != nullptr) return registered(*this, value);
    // A kind the writer does not know: its plain text form, the type's name.
    WriteString(TypeMembers::NiceName(type));
}

void LeanJsonSerializer::WriteJsonObject(const JsonObject& map) {
    BeginObject();
    bool first = true;
    map.ForEachEntry([&](const std::string& key, const std::any& value) {
        Member(key, first);
        first = false;
        if (!WriteParsed(value)) WriteOtherAny(value);
    });
    EndObject();
}

void LeanJsonSerializer::WriteJsonArray(const JsonArray& list) {
    BeginArray();
    bool first = true;
    for (const std::any& element : list) {
        Element(first);
        first = false;
        if (!WriteParsed(element)) WriteOtherAny(element);
    }
    EndArray();
}

}  // namespace Quellix::Ostrel
