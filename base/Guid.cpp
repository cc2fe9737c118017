/*
 * Creates, parses and prints 16-byte identifiers, keeping the bytes in the order their digits have
 * in the text. Parsing and printing share one table of group lengths, so they agree on where the
 * hyphens stand. TryParse chooses a layout by length and leaves the digits to ParseDigits; Parse
 * wraps it and turns failure into an exception. ToString writes lower-case digits, while parsing
 * takes either case.
 */
#include "base/Guid.h"

#include "base/Exceptions.h"

#include <sys/random.h>

#include <cstddef>

namespace base {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// The digit count of each hyphen-separated group of the "D" form.
constexpr std::size_t kGroups[] = {8, 4, 4, 4, 12};

// Returns -1 for anything but a hex digit, a value no digit can have.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Reads 32 hex digits, with a hyphen between groups when `hyphens` is set.
bool ParseDigits(std::string_view text, bool hyphens, Guid::Bytes& bytes) {
    // pos walks the characters, hyphens included, while digit counts hex digits only, so digit / 2
    // is always the byte being filled.
    std::size_t pos = 0;
    std::size_t digit = 0;
    for (std::size_t group = 0; group < std::size(kGroups); ++group) {
        if (hyphens && group > 0) {
            if (pos >= text.size() || text[pos] != '-') return false;
            ++pos;
        }
        for (std::size_t k = 0; k < kGroups[group]; ++k, ++pos, ++digit) {
            // Running out of text counts as a bad digit, so short input fails without being read
            // past its end.
            const int value = pos < text.size() ? HexValue(text[pos]) : -1;
            if (value < 0) return false;
            // The first digit of a pair enters low and the second pushes it up: "a7" gives 0x0a,
            // then 0xa7.
            bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] << 4 | value);
        }
    }
    // Characters left over after the last group make the text invalid.
    return pos == text.size();
}

void AppendHex(std::string& out, std::uint8_t byte) {
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0xF]);
}

}  // namespace

Guid Guid::NewGuid() {
    Bytes bytes{};
    // The kernel's (or the browser's) cryptographic source, on both builds.
    if (getentropy(bytes.data(), bytes.size()) != 0) {
        throw InvalidOperationException("The system's random number generator failed.");
    }
    // The low four bits stay random: 0xab becomes 0x4b, so the third group of the text always
    // starts with 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The low six bits stay random: 0xff becomes 0xbf, so the fourth group starts with 8, 9, a or
    // b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

// Bytes are collected in a local and copied out only on success, so result keeps its old value
// when the text is rejected.
bool Guid::TryParse(std::string_view text, Guid& result) {
    text = Trim(text);
    Bytes bytes{};
    bool ok = false;
    // After trimming, the length alone tells the forms apart: 32 bare digits, 36 with four
    // hyphens, 38 with a matching pair of braces or parentheses around those. Any other length
    // fails.
    if (text.size() == 32) {
        ok = ParseDigits(text, false, bytes);
    } else if (text.size() == 36) {
        ok = ParseDigits(text, true, bytes);
    } else if (text.size() == 38 &&
               ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        ok = ParseDigits(text.substr(1, 36), true, bytes);
    }
    if (ok) result = Guid(bytes);
    return ok;
}

Guid Guid::Parse(std::string_view text) {
    Guid result;
    if (!TryParse(text, result)) throw FormatException("Unrecognized Guid format.");
    return result;
}

std::string Guid::ToString(std::string_view format) const {
    // A format of several characters becomes '?', which ends in the exception below.
    const char kind = format.empty() ? 'D' : format.size() == 1 ? format[0] : '?';
    std::string out;
    switch (kind) {
        case 'N':
        case 'n':
            for (std::uint8_t byte : bytes_) AppendHex(out, byte);
            return out;
        case 'D':
        case 'd':
        case 'B':
        case 'b':
        case 'P':
        case 'p': {
            const bool braces = kind == 'B' || kind == 'b';
            const bool parentheses = kind == 'P' || kind == 'p';
            if (braces) out.push_back('{');
            if (parentheses) out.push_back('(');
            // Runs on across the groups, so each one continues where the last stopped.
            std::size_t byte = 0;
            for (std::size_t group = 0; group < std::size(kGroups); ++group) {
                if (group > 0) out.push_back('-');
                // Every group length is even, so a group is a whole number of bytes: 4, 2, 2, 2
                // and 6, which make 16.
                for (std::size_t k = 0; k < kGroups[group] / 2; ++k) AppendHex(out, bytes_[byte++]);
            }
            if (braces) out.push_back('}');
            if (parentheses) out.push_back(')');
            return out;
        }
        case 'X':
        case 'x': {
            // {0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}
            out = "{0x";
            for (std::size_t i = 0; i < 4; ++i) AppendHex(out, bytes_[i]);
            out += ",0x";
            AppendHex(out, bytes_[4]);
            AppendHex(out, bytes_[5]);
            out += ",0x";
            AppendHex(out, bytes_[6]);
            AppendHex(out, bytes_[7]);
            out += ",{";
            // The last eight bytes are printed one by one inside their own braces, with commas
            // only between them.
            for (std::size_t i = 8; i < 16; ++i) {
                if (i > 8) out.push_back(',');
                out += "0x";
                AppendHex(out, bytes_[i]);
            }
            out += "}}";
            return out;
        }
        default:
            throw FormatException(
                "Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", "
                "\"X\" or \"x\".");
    }
}

}  // namespace base
