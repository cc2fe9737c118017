#pragma once
// The decimal digits of an unsigned integer, written fast: the number texts
// spend much of their time here. Eight digits at a time go through 32-bit
// arithmetic, two at a time through a table.

#include <bit>
#include <cstdint>
#include <cstring>

namespace base::detail {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr std::uint64_t kPowersOf10[] = {1ull,
                                                10ull,
                                                100ull,
                                                1000ull,
                                                10000ull,
                                                100000ull,
                                                1000000ull,
                                                10000000ull,
                                                100000000ull,
                                                1000000000ull,
                                                10000000000ull,
                                                100000000000ull,
                                                1000000000000ull,
                                                10000000000000ull,
                                                100000000000000ull,
                                                1000000000000000ull,
                                                10000000000000000ull,
                                                100000000000000000ull,
                                                1000000000000000000ull,
                                                10000000000000000000ull};

// How many digits `value` has (1 for zero).
inline int DecimalLength(std::uint64_t value) {
    // floor(log10(2^bits)) is the length or one less. Setting the lowest
    // bit makes zero one digit long and crosses no power of ten.
    const std::uint64_t odd = value | 1;
    const int guess = ((64 - std::countl_zero(odd)) * 1233) >> 12;
    return guess + (odd >= kPowersOf10[guess] ? 1 : 0);
}

// The eight digits of value < 10^8 (leading zeros kept) as the bytes of a
// little-endian word, first digit lowest: the number is split 4+4, 2+2
// and 1+1 in parallel lanes by multiplications that divide exactly in
// these ranges (by 100 for below 10^4, by 10 for below 179).
inline std::uint64_t EightDigits(std::uint32_t value) {
    static_assert(std::endian::native == std::endian::little);
    const std::uint64_t high = value / 10000;
    std::uint64_t lanes = high | ((value - high * 10000) << 32);
    std::uint64_t quotients = ((lanes * 10486) >> 20) & 0x0000007F0000007Full;
    lanes = quotients | ((lanes - quotients * 100) << 16);
    quotients = ((lanes * 103) >> 10) & 0x000F000F000F000Full;
    lanes = quotients | ((lanes - quotients * 10) << 8);
    return lanes + 0x3030303030303030ull;
}

// The `length` digits of `value` (DecimalLength's, or more for leading
// zeros) into first[0, length).
inline void WriteDecimal(char* first, std::uint64_t value, int length) {
    char* p = first + length;
    while (p - first >= 8) {
        const std::uint64_t digits = EightDigits(static_cast<std::uint32_t>(value % 100000000));
        value /= 100000000;
        p -= 8;
        std::memcpy(p, &digits, 8);
    }
    // Fewer than eight left: two at a time.
    auto small = static_cast<std::uint32_t>(value);
    while (p - first >= 2) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (small % 100), 2);
        small /= 100;
    }
    if (p > first) *--p = static_cast<char>('0' + small);
}

}  // namespace base::detail
