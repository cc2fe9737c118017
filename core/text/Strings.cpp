/*
 * Implements the longer text helpers: identifier creation, language-code lookup, character-set
 * checks and markup removal. They share no state, and both scanning methods work byte by byte on
 * the UTF-8 text.
 */
#include "core/text/Strings.h"

#include <array>

#include "base/Guid.h"

namespace Quellix::Ostrel {

std::string Strings::MakeGUID() { return base::Guid::NewGuid().ToString("N"); }

std::string Strings::MakeISO6391(int32_t lang) {
    // The platform's system languages: alphabetical from Afrikaans (0) to
    // Vietnamese (39), then simplified (40) and traditional Chinese (41).
    static constexpr std::array<std::string_view, 42> kCodes = {
        "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO",    "FI",
        "FR", "DE", "EL", "HE", "HU", "IS", "ID", "IT", "JA", "KO", "LV", "LT", "NB",    "PL",
        "PT", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI", "ZH-CN", "ZH-TW"};
    if (lang < 0 || lang >= static_cast<int32_t>(kCodes.size())) return {};
    return std::string(kCodes[static_cast<size_t>(lang)]);
}

bool Strings::ContainsOnly(std::string_view str, std::optional<std::string_view> presortedChars) {
    if (!presortedChars) return str.empty();
    const std::string_view set = *presortedChars;
    // An empty text matches only an empty set here, so "" against DIGITS is false.
    if (str.empty() || set.empty()) return str.empty() && set.empty();
    for (const char ch : str) {
        // Compared as unsigned so that bytes above 127 sort after ASCII where char is signed.
        const auto c = static_cast<unsigned char>(ch);
        bool present = false;
        for (const char member : set) {
            const auto m = static_cast<unsigned char>(member);
            // The ascending order allows an early stop: looking for "b" in "ac", the scan passes
            // "a" and gives up at "c".
            if (m > c) return false;
            if (m == c) {
                present = true;
                break;
            }
        }
        if (!present) return false;
    }
    return true;
}

// Copies text around each tag pair once its closing tag is found. For "<b>x</b>", the opening tag
// sets contentStart to 3, the closing one at 4 appends "x", and copyStart becomes 8. Tag names are
// not compared.
std::string Strings::RemoveHypertextTags(std::string_view text) {
    // Two characters are too few for an opening and a closing tag.
    if (text.size() <= 2) return std::string(text);
    std::string out;
    out.reserve(text.size() / 2);
    size_t copyStart = 0;
    bool tagOpen = false;
    size_t tagLt = 0;
    size_t contentStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (i + 1 == text.size()) break;  // a final "<" opens nothing
        const bool closing = text[i + 1] == '/';
        if (!tagOpen && closing) {  // a stray closing tag stays as text
            ++i;
            continue;
        }
        if (tagOpen && !closing) {  // a nested opening tag is part of the content
            ++i;
            continue;
        }
        const size_t gt = text.find('>', i + 1);
        // Without a ">" no further tag can be completed, so the remainder is copied by the final
        // append.
        if (gt == std::string_view::npos) break;
        if (!tagOpen) {
            tagOpen = true;
            tagLt = i;
            contentStart = gt + 1;
        } else {
            // Output is written only here, when a pair completes: first the text before the
            // opening tag, then the content. Until then copyStart stays put, which is what lets an
            // unclosed tag survive whole.
            out.append(text.substr(copyStart, tagLt - copyStart));
            out.append(text.substr(contentStart, i - contentStart));
            copyStart = gt + 1;
            tagOpen = false;
        }
        i = gt + 1;
    }
    // A tag left open keeps the rest as it stands rather than losing it.
    out.append(text.substr(copyStart));
    return out;
}

}  // namespace Quellix::Ostrel
