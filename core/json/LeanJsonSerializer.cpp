#include "core/json/LeanJsonSerializer.h"

#include <array>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Dictionary.h"
#include "base/NumberFormat.h"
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

void AppendUnitEscape(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                            kHex[unit & 0xF]};
    out.append(escape, sizeof escape);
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

struct Registry {
    std::mutex lock;
    std::unordered_map<std::type_index, LeanJsonSerializer::AnyWriter> writers;
};
Registry& Registered() {
    static Registry registry;
    return registry;
}

}  // namespace

void LeanJsonSerializer::RegisterAnyWriter(const std::type_info& type, AnyWriter writer) {
    auto& registry = Registered();
    const std::lock_guard guard(registry.lock);
    registry.writers[std::type_index(type)] = writer;
}

LeanJsonSerializer::LeanJsonSerializer(std::string& out, std::ostream* writer, bool pretty, int32_t indentIncr)
    : m_Out(out), m_Writer(writer), m_Pretty(pretty), m_IndentIncr(indentIncr),
      m_OpenObj(pretty ? "{\n" : "{"), m_OpenArr(pretty ? "[\n" : "["), m_Comma(pretty ? ",\n" : ","),
      m_Colon(pretty ? ": " : ":") {}

LeanJsonSerializer::~LeanJsonSerializer() {
    // The writer is closed also when an error ends the write.
    if (m_Writer != nullptr) JsonStreams::CloseWriter(*m_Writer);
}

void LeanJsonSerializer::Flush() {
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

void LeanJsonSerializer::Open(std::string_view opener) {
    if (++m_Depth > MaxDepth) {
        throw base::InvalidOperationException("JSON nesting is deeper than " + std::to_string(MaxDepth) +
                                              " levels; does a container hold itself?");
    }
    m_Indent += m_IndentIncr;
    m_Out.append(opener);
}

void LeanJsonSerializer::Close(char closer) {
    --m_Depth;
    m_Indent -= m_IndentIncr;
    if (m_Pretty) {
        m_Out.push_back('\n');
        m_Out.append(static_cast<size_t>(std::max(m_Indent, 0)), ' ');
    }
    m_Out.push_back(closer);
    if (m_Writer != nullptr && m_Out.size() >= kFlushSize) Flush();
}

void LeanJsonSerializer::Member(std::string_view key, bool first) {
    Element(first);
    WriteString(key);
    m_Out.append(m_Colon);
}

void LeanJsonSerializer::Element(bool first) {
    if (!first) m_Out.append(m_Comma);
    if (m_Pretty) m_Out.append(static_cast<size_t>(std::max(m_Indent, 0)), ' ');
}

void LeanJsonSerializer::WriteString(std::string_view text) {
    m_Out.push_back('"');
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const size_t run = i;
        while (i < n && kPlain[data[i]] != 0) ++i;
        m_Out.append(text.data() + run, i - run);
        if (i == n) break;
        const unsigned char c = data[i];
        switch (c) {
            case '\b': m_Out.append("\\b"); ++i; continue;
            case '\t': m_Out.append("\\t"); ++i; continue;
            case '\n': m_Out.append("\\n"); ++i; continue;
            case '\f': m_Out.append("\\f"); ++i; continue;
            case '\r': m_Out.append("\\r"); ++i; continue;
            case '"': m_Out.append("\\\""); ++i; continue;
            case '\\': m_Out.append("\\\\"); ++i; continue;
            default: break;
        }
        if (c < 0x80) {
            AppendUnitEscape(m_Out, c);
            ++i;
            continue;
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
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendUnitEscape(m_Out, 0xD800 + (v >> 10));
            AppendUnitEscape(m_Out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnitEscape(m_Out, cp);
        }
    }
    m_Out.push_back('"');
}

void LeanJsonSerializer::WriteInteger(int64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_Out.append(buffer, end);
}

void LeanJsonSerializer::WriteUnsigned(uint64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_Out.append(buffer, end);
}

void LeanJsonSerializer::WriteDouble(double value) {
    if (!std::isfinite(value)) {
        base::AppendNumber(m_Out, value, "R");  // NaN, Infinity, -Infinity
        return;
    }
    // "R": the shortest digits that read back, laid out as the runtime's
    // general format does (an exponent once the integer digits outnumber
    // both those digits and 15, and below 1E-04): the text of
    // base::AppendNumber's "R" without its general machinery (a test holds
    // the two together).
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
        // Here the runtime lays out every value without an exponent; where
        // the shortest form has none either, the two agree.
        char plain[32];
        const char* const end = std::to_chars(plain, plain + sizeof plain, value).ptr;
        if (std::find(static_cast<const char*>(plain), end, 'e') == end) {
            m_Out.append(plain, static_cast<size_t>(end - plain));
            return;
        }
    }
    char sci[32];
    const char* const sciEnd = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[20];
    int count = 0;
    for (; p < sciEnd && *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), sciEnd, exponent);
    if (count == 1 && digits[0] == '0') count = 0;  // zero has no significant digits
    const int scale = count == 0 ? 0 : exponent + 1;
    const int maxDigits = std::max(count, 15);
    char out[48];
    char* o = out;
    if (negative) *o++ = '-';
    if (scale > maxDigits || scale < -3) {
        *o++ = count > 0 ? digits[0] : '0';
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i) *o++ = digits[i];
        }
        const int e = scale - 1;
        *o++ = 'E';
        *o++ = e < 0 ? '-' : '+';
        const int digitsOfE = e < 0 ? -e : e;
        if (digitsOfE < 10) *o++ = '0';
        o = std::to_chars(o, out + sizeof out, digitsOfE).ptr;
    } else if (scale <= 0) {
        *o++ = '0';
        if (count > 0) {
            *o++ = '.';
            for (int i = scale; i < 0; ++i) *o++ = '0';
            for (int i = 0; i < count; ++i) *o++ = digits[i];
        }
    } else {
        int i = 0;
        for (; i < scale; ++i) *o++ = i < count ? digits[i] : '0';
        if (i < count) {
            *o++ = '.';
            for (; i < count; ++i) *o++ = digits[i];
        }
    }
    m_Out.append(out, static_cast<size_t>(o - out));
}

void LeanJsonSerializer::WriteCharacter(char32_t c) {
    m_Out.push_back('"');
    if (c < 0x80) {
        m_Out.push_back(static_cast<char>(c));
    } else {
        base::AppendUtf8(m_Out, c);
    }
    m_Out.push_back('"');
}

void LeanJsonSerializer::WriteDateTime(const base::DateTime& value) {
    WriteString(DateTimes::ToISO8601(value.ToUniversalTime()));
}

void LeanJsonSerializer::WriteAny(const std::any& value) {
    if (!value.has_value()) {
        WriteNull();
        return;
    }
    // One look at the held type, then plain comparisons for the parsed
    // kinds: a failed any_cast costs a call and a name comparison.
    const std::type_info& type = value.type();
    if (&type == &typeid(std::string)) return WriteString(*std::any_cast<std::string>(&value));
    if (&type == &typeid(int64_t)) return WriteInteger(*std::any_cast<int64_t>(&value));
    if (&type == &typeid(JsonObjectPtr)) return WriteValue(*std::any_cast<JsonObjectPtr>(&value));
    if (&type == &typeid(JsonArrayPtr)) return WriteValue(*std::any_cast<JsonArrayPtr>(&value));
    if (&type == &typeid(double)) return WriteDouble(*std::any_cast<double>(&value));
    if (&type == &typeid(bool)) return WriteBool(*std::any_cast<bool>(&value));
    const auto& kinds = BuiltInKinds();
    for (const AnyKind& kind : kinds) {
        if (kind.type == &type) return kind.write(*this, value);
    }
    for (const AnyKind& kind : kinds) {
        if (*kind.type == type) return kind.write(*this, value);
    }
    AnyWriter registered = nullptr;
    {
        auto& registry = Registered();
        const std::lock_guard guard(registry.lock);
        const auto found = registry.writers.find(std::type_index(type));
        if (found != registry.writers.end()) registered = found->second;
    }
    if (registered != nullptr) return registered(*this, value);
    // A kind the writer does not know: its plain text form, the type's name.
    WriteString(TypeMembers::NiceName(type));
}

}  // namespace Quellix::Ostrel
