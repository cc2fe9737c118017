#pragma once
// Base64 of RFC 4648 (standard alphabet, with padding), as the runtime's
// Convert.ToBase64String and Convert.FromBase64String.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Encodes the text's bytes.
    static std::string Encode(std::string_view bytes);

    // Space, tab, carriage return and line feed anywhere are ignored. Anything
    // else that is not whole groups of four alphabet characters, with at most
    // two '=' closing the last group, throws FormatException.
    static std::vector<std::uint8_t> Decode(std::string_view text);
    // Decode with the bytes in a string.
    static std::string DecodeToString(std::string_view text);
};

}  // namespace base
