/*
 * Mixes a text into 64 bits by wide multiplications and folds the halves into 32. Texts above 16
 * bytes first feed blocks into seed, and the end of the text then goes through a and b. The length
 * enters both the seed and the last step.
 */
#include "core/collections/TextHash.h"

#include <cstring>

namespace Quellix::Ostrel {

namespace {

constexpr uint64_t kP0 = 0xa0761d6478bd642fULL;
constexpr uint64_t kP1 = 0xe7037ed1a0b428dbULL;
constexpr uint64_t kP2 = 0x8ebc6af09c88c6e3ULL;

inline uint64_t MulFold(uint64_t a, uint64_t b) {
    const __uint128_t product = static_cast<__uint128_t>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}
inline uint64_t Load64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline uint64_t Load32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

int32_t HashText(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    uint64_t seed = kP0 ^ n;
    uint64_t a = 0;
    uint64_t b = 0;
    if (n <= 16) {
        if (n >= 8) {
            a = Load64(p);
            b = Load64(p + n - 8);
        } else if (n >= 4) {
            a = (Load32(p) << 32) | Load32(p + n - 4);
            b = (Load32(p + ((n >> 3) << 2)) << 32) | Load32(p + n - 4 - ((n >> 3) << 2));
        } else if (n > 0) {
            // These reads cover 1 to 3 bytes, repeating some: "a" and "aaa" give the same a, and
            // only the length separates them.
            a = (uint64_t{p[0]} << 16) | (uint64_t{p[n >> 1]} << 8) | p[n - 1];
        }
    } else {
        size_t i = 0;
        // The strict bound leaves 1 to 16 bytes to the tail reads, which may overlap the last
        // block: 40 bytes take two blocks, then bytes 24 to 39.
        for (; i + 16 < n; i += 16) seed = MulFold(Load64(p + i) ^ kP1, Load64(p + i + 8) ^ seed);
        a = Load64(p + n - 16);
        b = Load64(p + n - 8);
    }
    const uint64_t h = MulFold(kP1 ^ n, MulFold(a ^ kP1, b ^ seed ^ kP2));
    return static_cast<int32_t>(static_cast<uint32_t>(h) ^ static_cast<uint32_t>(h >> 32));
}

}  // namespace Quellix::Ostrel
