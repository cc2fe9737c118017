#pragma once
// The text encodings the library writes bytes with: UTF-8 with or without a
// byte-order mark, and UTF-16 little-endian.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Quellix::Ostrel {

class TextEncoding {
public:
    enum class Kind { Utf8, Utf16LE };

    static const TextEncoding& UTF8();       // writes a byte-order mark as its preamble
    static const TextEncoding& UTF8NoBOM();  // writes none
    static const TextEncoding& Unicode();    // UTF-16 little-endian, with a mark

    // The text's bytes, without the preamble.
    std::vector<uint8_t> GetBytes(std::string_view text) const;
    // The byte-order mark a file in this encoding starts with, or nothing.
    std::vector<uint8_t> GetPreamble() const;

    Kind kind() const { return m_Kind; }
    bool emitsMark() const { return m_Mark; }

private:
    constexpr TextEncoding(Kind kind, bool mark) : m_Kind(kind), m_Mark(mark) {}
    Kind m_Kind;
    bool m_Mark;
};

}  // namespace Quellix::Ostrel
