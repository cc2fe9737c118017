/*
 * Converts between bytes and Base64 text in both directions. Encoding packs three bytes into a
 * 24-bit group and cuts it into four 6-bit indexes into the alphabet. Decoding runs the other way
 * through a 256-entry table built at compile time, which gives each character its value or a
 * negative class mark. Both decoders share one template that differs only in the container it
 * fills.
 */
#include "base/Base64.h"

#include "base/Exceptions.h"

#include <array>

namespace base {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kPad = -3;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& value : table) value = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    // These entries overwrite kInvalid, so they must come after the fill loop.
    for (unsigned char c : {' ', '\t', '\r', '\n'}) table[c] = kSkip;
    table['='] = kPad;
    return table;
}
constexpr std::array<std::int8_t, 256> kDecodeTable = MakeDecodeTable();

[[noreturn]] void ThrowMalformed() {
    throw FormatException(
        "The input is not a valid Base-64 string as it is not a Base 64 string, contains a "
        "non-base 64 character, more than two padding characters, or an illegal character among "
        "the padding characters.");
}

// Decodes into any byte container with push_back.
template <typename Out>
void DecodeInto(std::string_view text, Out& out) {
    // Valid text needs at least four characters for three bytes, so this is an upper bound;
    // whitespace only makes it looser.
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int inGroup = 0;
    int padding = 0;
    for (const char c : text) {
        const std::int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kSkip) continue;
        if (value == kInvalid) ThrowMalformed();
        if (value == kPad) {
            // Padding only fills the last one or two places of a group.
            if (inGroup < 2) ThrowMalformed();
            ++padding;
            // The second '=' of a group wraps inGroup to 0, so a third one fails the inGroup < 2
            // test above. group is left alone because its bits are still needed after the loop.
            if (++inGroup == 4) inGroup = 0;
            continue;
        }
        if (padding > 0) ThrowMalformed();  // data after padding
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++inGroup == 4) {
            out.push_back(static_cast<typename Out::value_type>(group >> 16));
            out.push_back(static_cast<typename Out::value_type>(group >> 8 & 0xFF));
            out.push_back(static_cast<typename Out::value_type>(group & 0xFF));
            group = 0;
            inGroup = 0;
        }
    }
    if (inGroup != 0 || padding > 2) ThrowMalformed();
    // The padded group's characters were shifted in without the padding.
    if (padding == 2) {
        // Two characters left 12 bits, of which the low 4 are filler: "TQ==" gives 19 << 6 | 16 =
        // 1232, and 1232 >> 4 = 77, 'M'.
        out.push_back(static_cast<typename Out::value_type>(group >> 4));
    } else if (padding == 1) {
        // Three characters left 18 bits, of which the low 2 are filler, so the two bytes start at
        // bits 10 and 2.
        out.push_back(static_cast<typename Out::value_type>(group >> 10));
        out.push_back(static_cast<typename Out::value_type>(group >> 2 & 0xFF));
    }
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Exact output size, with a partial group rounded up to four characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            static_cast<std::uint32_t>(bytes[i]) << 16 | static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        out.push_back(kAlphabet[group >> 18]);
        out.push_back(kAlphabet[group >> 12 & 0x3F]);
        out.push_back(kAlphabet[group >> 6 & 0x3F]);
        out.push_back(kAlphabet[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The one or two leftover bytes sit at the top of the group with zeros below. A lone 'M'
        // (0x4D) yields indexes 19 and 16, so "TQ==".
        const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    (rest == 2 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0);
        out.push_back(kAlphabet[group >> 18]);
        out.push_back(kAlphabet[group >> 12 & 0x3F]);
        out.push_back(rest == 2 ? kAlphabet[group >> 6 & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    DecodeInto(text, out);
    return out;
}

std::string Base64::DecodeToString(std::string_view text) {
    std::string out;
    DecodeInto(text, out);
    return out;
}

}  // namespace base
