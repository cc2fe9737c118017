#pragma once
// A 128-bit globally unique identifier with the runtime's text forms.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The empty GUID, all zero.
    constexpr Guid() = default;
    // The bytes in the order the text shows them.
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    // A random version-4 GUID from the system's cryptographic random source.
    static Guid NewGuid();

    // Reads the "N", "D", "B" and "P" forms, any letter case, surrounding
    // white space allowed; anything else throws FormatException.
    static Guid Parse(std::string_view text);
    static bool TryParse(std::string_view text, Guid& result);

    // "N": 32 lower-case hex digits; "D" (also the empty format):
    // 8-4-4-4-12 digits with hyphens; "B" and "P": "D" in braces or
    // parentheses; "X": the hexadecimal structure form. Upper-case format
    // letters are the same. Any other format throws FormatException.
    std::string ToString(std::string_view format = "D") const;

    constexpr bool IsEmpty() const { return bytes_ == Bytes{}; }
    constexpr const Bytes& ToBytes() const { return bytes_; }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;

private:
    Bytes bytes_{};
};

}  // namespace base
