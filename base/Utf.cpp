/*
 * Converts between UTF-8 and UTF-16, and measures, validates, repairs and compares UTF-8 texts.
 * Reading UTF-8 rests on one decoding step that advances an index and reports malformed input
 * through a flag; validation reads that flag, while the other readers take the replacement
 * character it returns. Since each step consumes at least one byte, the loops over a text come to
 * an end. Comparison walks both texts as UTF-16 units without building converted strings.
 */
#include "base/Utf.h"

namespace base {

namespace {

// One step of decoding; `malformed` tells a replaced sequence from a real U+FFFD.
char32_t DecodeStep(std::string_view text, std::size_t& index, bool& malformed) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(index);
    malformed = false;
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    // The well-formed ranges of Unicode's table 3-7: the second byte's range
    // depends on the lead byte; every later byte is 80..BF.
    int trailing = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        codePoint = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        codePoint = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        ++index;  // C0, C1, F5..FF, or a continuation byte without a lead
        malformed = true;
        return kReplacementCharacter;
    }
    std::size_t i = index + 1;
    for (int k = 0; k < trailing; ++k, ++i) {
        // A text that ends inside a sequence is handled like a wrong byte. For E2 82 41 the first
        // two bytes give one replacement and the next call starts at 41.
        if (i >= text.size() || byteAt(i) < low || byteAt(i) > high) {
            // The maximal subpart ends before the offending byte, which starts
            // the next sequence.
            index = i;
            malformed = true;
            return kReplacementCharacter;
        }
        // Each later byte adds six bits: E2 82 AC starts with 0x2, grows to 0x82 and ends as
        // 0x20AC.
        codePoint = (codePoint << 6) | (byteAt(i) & 0x3Fu);
        // A narrowed range applies to the second byte alone, so the full range returns for the
        // rest.
        low = 0x80;
        high = 0xBF;
    }
    index = i;
    return codePoint;
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The UTF-16 form of a code point (no surrogate, at most U+10FFFF): one or two units.
int ToUtf16(char32_t codePoint, char16_t (&units)[2]) {
    if (codePoint < 0x10000) {
        units[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    // For U+1F600 this leaves 0xF600; the upper ten bits, 0x3D, give D83D and the lower ten,
    // 0x200, give DE00.
    codePoint -= 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

// Yields the UTF-16 code units of a UTF-8 text one at a time.
class Utf16Units {
public:
    // Holds a view, so the text must outlive this object.
    explicit Utf16Units(std::string_view text) : text_(text) {}

    bool Next(char16_t& unit) {
        // Zero can mark "nothing pending" because a stored second unit is at least 0xDC00. A real
        // U+0000 comes out as a first unit and is never stored here.
        if (pending_ != 0) {
            unit = pending_;
            pending_ = 0;
            return true;
        }
        if (index_ >= text_.size()) return false;
        char16_t units[2] = {};
        if (ToUtf16(DecodeUtf8(text_, index_), units) == 2) pending_ = units[1];
        unit = units[0];
        return true;
    }

private:
    std::string_view text_;
    std::size_t index_ = 0;
    char16_t pending_ = 0;
};

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    bool malformed = false;
    return DecodeStep(text, index, malformed);
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // Replacing first means the branches below see only encodable values; U+FFFD itself takes the
    // three-byte branch.
    if (IsSurrogate(codePoint) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a sequence of one to three bytes yields one unit, and four bytes yield
    // two.
    out.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++index;
        } else {
            char16_t units[2] = {};
            out.append(units, static_cast<std::size_t>(ToUtf16(DecodeUtf8(text, index), units)));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // A starting size only, since one unit can need three bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The bounds check
        // comes before the read of the next unit.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half is already used; without this step it would be appended again as
            // U+FFFD.
            ++i;
        } else {
            AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        if (static_cast<unsigned char>(text[index]) < 0x80) {
            ++index;
            ++units;
        } else {
            // A malformed sequence counts as one unit, matching the single U+FFFD that conversion
            // writes.
            units += DecodeUtf8(text, index) >= 0x10000 ? 2 : 1;
        }
    }
    return units;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t index = 0;
    bool malformed = false;
    while (index < text.size()) {
        DecodeStep(text, index, malformed);
        // The flag decides, not the decoded value, because a U+FFFD properly encoded in the text
        // is valid.
        if (malformed) return false;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    // A single bad byte grows to the three bytes of U+FFFD, so the extra room covers a few and the
    // string grows beyond that.
    out.reserve(text.size() + 8);
    std::size_t index = 0;
    while (index < text.size()) AppendUtf8(out, DecodeUtf8(text, index));
    return out;
}

// U+FF61 against U+1F600 compares FF61 with D83D and is positive, although its UTF-8 bytes sort
// lower.
int CompareOrdinal(std::string_view a, std::string_view b) {
    Utf16Units left(a);
    Utf16Units right(b);
    for (;;) {
        char16_t l = 0;
        char16_t r = 0;
        const bool hasLeft = left.Next(l);
        const bool hasRight = right.Next(r);
        // If one text is a prefix of the other, the shorter sorts first; if both end together, the
        // result is 0.
        if (!hasLeft || !hasRight) return static_cast<int>(hasLeft) - static_cast<int>(hasRight);
        // Both units fit in int, so the difference cannot overflow; its sign carries the order.
        if (l != r) return static_cast<int>(l) - static_cast<int>(r);
    }
}

}  // namespace base
