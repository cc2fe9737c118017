#pragma once
// UTF-8 and UTF-16 conversions with the runtime's rules. Texts are UTF-8 in
// std::string; a C# char is one UTF-16 code unit (char16_t), and a C# string's
// Length counts those units.
//
// Malformed input is never an error: each maximal subpart of an ill-formed
// UTF-8 sequence (Unicode 3.9, "best practice for U+FFFD substitution") and
// each lone surrogate becomes one U+FFFD, as the runtime's UTF-8 encoding does.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point at `index` and moves `index` past it. Malformed
// bytes give U+FFFD and move past their maximal subpart (at least one byte).
// `index` must be below text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

// Appends the UTF-8 form of a code point; surrogates and values above
// U+10FFFF are appended as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The number of UTF-16 code units the text decodes to: C#'s string Length.
std::size_t Utf16Length(std::string_view text);

bool IsValidUtf8(std::string_view text);

// The text with every malformed sequence replaced as decoding would replace
// it; valid text comes back unchanged.
std::string ToValidUtf8(std::string_view text);

// C#'s ordinal string comparison: by UTF-16 code units, which differs from
// byte order for characters above U+FFFF against U+E000 to U+FFFF.
// Negative, zero or positive.
int CompareOrdinal(std::string_view a, std::string_view b);

}  // namespace base
