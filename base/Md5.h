#pragma once
// MD5 digests as 32 lower-case hexadecimal digits. MD5 is kept for the
// checksums and keys the game's peers expect; it is no protection against
// deliberate tampering.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace base {

class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    // The digest of the bytes, or of a text's UTF-8 bytes.
    static std::string HexOf(std::span<const std::uint8_t> bytes);
    static std::string HexOf(std::string_view text);
    static std::string ToHex(const Digest& digest);

    // Incremental use: Update any number of times, then Final. A moved-from
    // hasher may only be assigned to or destroyed.
    Md5();
    ~Md5();
    Md5(Md5&&) noexcept;
    Md5& operator=(Md5&&) noexcept;

    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view text);
    // The digest of everything given; afterwards the hasher starts afresh.
    Digest Final();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace base
