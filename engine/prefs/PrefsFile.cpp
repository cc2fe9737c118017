/*
 * Converts the entries to lines of tab-separated fields and back. Writing escapes the tabs and
 * line feeds inside keys and texts, so a raw one is always a separator; Read can therefore cut the
 * text into lines and fields first and unescape each field afterwards. Read collects entries until
 * the closing line confirms their number, and the first line that does not fit drops them all and
 * reports its number.
 */
#include "engine/prefs/PrefsFile.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <vector>

#include "base/NumberChars.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "VornakPrefs\t1";
constexpr std::string_view kEnd = "end";
constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        // Plain char may be signed: as a negative number, a UTF-8 byte such as 0xC3 would pass the
        // test for less than 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'x': {
                // The bounds are tested for each digit, so a text ending in \x1 gives -1 for the
                // second and is refused. For \x1B the digits are 1 and 11, giving 1 * 16 + 11 =
                // 27.
                const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                if (high < 0 || low < 0) return std::nullopt;
                out += static_cast<char>(high * 16 + low);
                // Stops on the second digit; the loop's own increment moves past it.
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result result = base::FromChars(text.data(), end, value);
    // The number has to use up the whole text: for 12a parsing stops at the a, short of end, and
    // the value is refused.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

template <class Number>
void AppendNumber(std::string& out, Number value) {
    char buffer[64];
    const std::to_chars_result result = base::ToChars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Gives one field more than there are tabs and keeps empty ones, so an entry with an empty text
// still has three fields. The views point into the line's text and are valid only as long as it
// is.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<PrefValue> ParseValue(std::string_view type, std::string_view text) {
    // These letters have to match the ones Write picks by the variant's index.
    if (type == "i") {
        if (auto number = ParseNumber<std::int32_t>(text)) return PrefValue(*number);
    } else if (type == "f") {
        if (auto number = ParseNumber<float>(text)) return PrefValue(*number);
    } else if (type == "s") {
        if (auto unescaped = Unescaped(text)) return PrefValue(std::move(*unescaped));
    }
    return std::nullopt;
}

}  // namespace

std::string PrefsFile::Write(const PrefEntries& entries) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : entries) {
        out += "ifs"[value.index()];  // the letters of PrefValue's alternatives, in order
        out += '\t';
        AppendEscaped(out, key);
        out += '\t';
        if (const auto* integer = std::get_if<std::int32_t>(&value)) AppendNumber(out, *integer);
        if (const auto* number = std::get_if<float>(&value)) AppendNumber(out, *number);
        if (const auto* text = std::get_if<std::string>(&value)) AppendEscaped(out, *text);
        out += '\n';
    }
    out += kEnd;
    out += '\t';
    AppendNumber(out, entries.size());
    out += '\n';
    return out;
}

std::optional<PrefEntries> PrefsFile::Read(std::string_view text, std::string& error) {
    PrefEntries entries;
    std::size_t lineNumber = 0;
    auto fail = [&](std::string reason) {
        error = "line " + std::to_string(lineNumber) + ": " + std::move(reason);
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        // Catches a cut inside the closing line too: a count of 12 shortened to 1 has lost its
        // line feed, so it is refused whatever number of entries was read.
        if (newline == std::string_view::npos) return fail("cut off");
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (lineNumber == 1) {
            if (line != kHeader) return fail("not a preference file");
            continue;
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() == 2 && fields[0] == kEnd) {
            const auto count = ParseNumber<std::size_t>(fields[1]);
            if (!count || *count != entries.size()) return fail("the entry count does not match");
            if (!text.empty()) return fail("text after the end");
            return entries;
        }
        if (fields.size() != 3) return fail("not an entry");
        std::optional<std::string> key = Unescaped(fields[1]);
        std::optional<PrefValue> value = ParseValue(fields[0], fields[2]);
        if (!key || !value) return fail("unreadable entry");
        // Compared after unescaping, so the keys A and \x41 count as the same.
        if (!entries.emplace(std::move(*key), std::move(*value)).second) return fail("repeated key");
    }
    // Reached when the text runs out before a closing line; the number then names the line that
    // should have followed. With no text at all it becomes 1, hence "empty".
    ++lineNumber;
    return fail(lineNumber == 1 ? "empty" : "cut off");
}

}  // namespace engine
