/*
 * Parses version texts into numeric parts and an optional tag, and compares, hashes, prints and
 * stores them. Deserialize fills the text, the parts and the tag position together, and the
 * reading methods depend on those three agreeing. Length hides the extra slot kept for a tag, and
 * Item answers 0 beyond the parts, which lets versions of different lengths be compared.
 * ExtractOSVersion picks the useful piece out of a system description and hands it to the same
 * parser.
 */
#include "core/time/SerialVersion.h"

#include <algorithm>

#include "base/Utf.h"
#include "core/collections/Hashing.h"
#include "core/collections/Lists.h"
#include "core/json/JsonContainers.h"
#include "core/json/LeanJson.h"
#include "core/text/Parsing.h"
#include "core/text/Strings.h"

namespace Quellix::Ostrel {

namespace {

// The caller keeps count within parts.size(); it is passed separately so that the tag's slot can
// be left out.
std::string JoinParts(const std::vector<int32_t>& parts, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += SerialVersion::SEPARATOR;
        text += std::to_string(parts[i]);
    }
    return text;
}

std::string_view Trim(std::string_view text, std::string_view chars) {
    const size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

}  // namespace

const SerialVersion& SerialVersion::None() {
    static const SerialVersion none(std::vector<int32_t>{0});
    return none;
}

// An empty list gives the empty version, which is not valid, unlike None with its single part 0.
SerialVersion::SerialVersion(const std::vector<int32_t>& versionParts) {
    if (versionParts.empty()) return;
    m_Vers = versionParts;
    m_String = JoinParts(m_Vers, m_Vers.size());
}

void SerialVersion::Clear() {
    m_String.clear();
    m_Vers.clear();
    m_TagIndex = -1;
}

void SerialVersion::Deserialize(std::string_view str) {
    // This empties m_String, so str must not view it; OnAfterDeserialize passes a copy for that
    // reason.
    Clear();
    const std::string_view trimmed = Trim(str, TRIM_CHARS);
    if (trimmed.empty()) return;
    m_String = std::string(trimmed);
    const size_t digit = m_String.find_first_of(Strings::DIGITS);
    if (digit == std::string::npos) {
        m_Vers = {1};  // a text without digits counts as version 1
        return;
    }
    size_t numericEnd = m_String.size();
    // The search begins at the first digit, so delimiters in a leading word are passed over: in
    // "Windows 10.0" neither the space nor any letter starts a tag. For "1.2.3-beta" the delimiter
    // is at 5, the tag begins at 6 and the numeric text is "1.2.3". A delimiter in last place has
    // no tag after it.
    const size_t delim = m_String.find_first_of(TAG_DELIMS, digit);
    if (delim != std::string::npos && delim + 1 < m_String.size()) {
        m_TagIndex = static_cast<int32_t>(delim + 1);
        numericEnd = delim;
    }
    const std::string_view numeric = std::string_view(m_String).substr(digit, numericEnd - digit);
    size_t start = 0;
    for (;;) {
        const size_t dot = numeric.find(SEPARATOR, start);
        const std::string_view piece =
            numeric.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        int32_t part = 0;
        // "1.x.2" gives 1, -1, 2. Since a missing part counts as 0, an unreadable one sorts below
        // it.
        m_Vers.push_back(Parsing::TryParseInt32(piece, part) ? part : -1);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (m_TagIndex >= 0) m_Vers.push_back(0);  // the tag's slot
}

int32_t SerialVersion::Length() const {
    const auto stored = static_cast<int32_t>(m_Vers.size());
    return m_TagIndex >= 0 ? stored - 1 : stored;
}

// The bound is Length, not the vector's size, so the tag's slot also reads as 0.
int32_t SerialVersion::Item(int32_t i) const { return i >= 0 && i < Length() ? m_Vers[static_cast<size_t>(i)] : 0; }

std::string SerialVersion::ToString(bool stripExtras) const {
    // "Windows 10.0" gives "10.0". Without parts the stored text is returned, which is then empty.
    if (stripExtras && Length() > 0) return JoinParts(m_Vers, static_cast<size_t>(Length()));
    return m_String;
}

std::string SerialVersion::ToSemverString(bool stripExtras) const {
    std::string text = std::to_string(Item(0)) + "." + std::to_string(Item(1)) + "." + std::to_string(Item(2));
    // One position before the tag is its delimiter, so "1.2b3" becomes "1.2.0b3".
    if (!stripExtras && HasTag()) text += m_String.substr(static_cast<size_t>(m_TagIndex - 1));
    return text;
}

int32_t SerialVersion::DeepCompareTo(const SerialVersion& other, bool ignoreTag) const {
    if (&other == this) return 0;
    const int32_t n = std::max(Length(), other.Length());
    // Runs to the longer length, with Item filling in zeros: "1.2" against "1.2.1" is decided at
    // the third part, 0 against 1, and gives -1.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a = Item(i);
        const int32_t b = other.Item(i);
        if (a != b) return a < b ? -1 : 1;
    }
    if (ignoreTag) return 0;
    return base::CompareOrdinal(Tag(), other.Tag());
}

// Must agree with DeepCompareTo on what is equal, and GetHashCode must follow both.
bool SerialVersion::DeepEquals(const SerialVersion& other, bool ignoreTag) const {
    if (&other == this) return true;
    const int32_t n = std::max(Length(), other.Length());
    for (int32_t i = 0; i < n; ++i) {
        if (Item(i) != other.Item(i)) return false;
    }
    return ignoreTag || Tag() == other.Tag();
}

// The tag takes no part, so "1.2" and "1.2-beta" share a hash although they are not equal. With
// three parts the low 16 bits are 0: "1.2.3" gives 0x01230000.
int32_t SerialVersion::GetHashCode() const {
    const auto a = static_cast<uint32_t>(Item(0));
    const auto b = static_cast<uint32_t>(Item(1));
    const auto c = static_cast<uint32_t>(Item(2));
    // Trailing zero parts (and the tag's empty slot) are left out of the mix,
    // so that versions that are equal ("1.2" and "1.2.0.0") hash alike.
    int32_t end = static_cast<int32_t>(m_Vers.size());
    while (end > 3 && Item(end - 1) == 0) --end;
    int32_t h = 0x650000;
    for (int32_t i = 3; i < end; ++i) h = Hashing::MixHashes(h, Item(i));
    return static_cast<int32_t>((a & 0xFFu) << 24 | (b & 0xFu) << 20 | (c & 0xFu) << 16 |
                                (static_cast<uint32_t>(h) & 0xFFFFu));
}

bool SerialVersion::ReadJson(const std::any& json) {
    if (const auto* text = std::any_cast<std::string>(&json)) {
        Deserialize(*text);
        // Fails when a non-empty text is trimmed away completely, such as "v"; an empty text is
        // accepted as the empty version.
        return m_String.empty() == text->empty();
    }
    if (const JsonObjectPtr* map = AsJsonObject(json)) {
        // An object without the key is refused before anything changes, so the version keeps its
        // value.
        if (!(*map)->ContainsKey("m_String")) return false;
        std::string text;
        if (Lists::Find((*map).get(), std::string("m_String"), text)) {
            Deserialize(text);
            return m_String.empty() == text.empty();
        }
        Clear();
        return true;  // an absent text: the empty version
    }
    if (const auto* integer = std::any_cast<int64_t>(&json)) {
        Clear();
        m_String = std::to_string(*integer);
        m_Vers = {static_cast<int32_t>(*integer)};
        return true;
    }
    return false;
}

// Only the text is written; ReadJson parses the parts and the tag from it again.
std::string SerialVersion::WriteJson(bool /*pretty*/) const { return LeanJson::Serialize(m_String, false); }

SerialVersion SerialVersion::ExtractOSVersion(std::string_view from) {
    std::vector<std::string_view> pieces;
    for (size_t i = 0; i < from.size();) {
        const size_t start = from.find_first_not_of(Strings::WHITESPACES, i);
        if (start == std::string_view::npos) break;
        // Without further white space the search gives npos, which min turns into the end of the
        // text.
        const size_t end = std::min(from.find_first_of(Strings::WHITESPACES, start), from.size());
        pieces.push_back(from.substr(start, end - start));
        i = end;
    }
    const SerialVersion one(std::vector<int32_t>{1});
    if (pieces.empty()) return one;
    enum class Family { Windows, Mac, Other };
    const Family family = pieces[0].starts_with("Win")   ? Family::Windows
                          : pieces[0].starts_with("Mac") ? Family::Mac
                                                         : Family::Other;
    // Goes from the last piece to the first, as the wanted number tends to follow the system's
    // name. "Windows 10 (10.0.19041) 64bit" passes over "64bit" and returns at the bracketed
    // piece, before "10" is seen.
    for (size_t k = pieces.size(); k-- > 0;) {
        const std::string_view piece = pieces[k];
        if (piece.size() > 20) continue;
        if (piece.starts_with("(")) {
            if (family == Family::Windows) {
                // Cuts the first and last characters, the brackets; the size test keeps a lone "("
                // from wrapping the unsigned length.
                return SerialVersion("Windows " +
                                     std::string(piece.substr(1, piece.size() >= 2 ? piece.size() - 2 : 0)));
            }
            continue;
        }
        if (family == Family::Other && piece.starts_with("API-")) {
            // True when exactly one piece follows, which is then kept as the tag: "API-28 (PKQ1)"
            // becomes "Android API-28 (PKQ1)" with the part 28.
            if (k + 2 == pieces.size()) {
                return SerialVersion("Android " + std::string(piece) + " " + std::string(pieces.back()));
            }
            return SerialVersion(piece);
        }
        if (Strings::ContainsOnly(piece, BASIC_CHARSET)) {
            return family == Family::Mac ? SerialVersion("MacOSX " + std::string(piece)) : SerialVersion(piece);
        }
    }
    return one;
}

}  // namespace Quellix::Ostrel
