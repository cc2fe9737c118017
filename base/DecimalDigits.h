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

// The `length` digits of `value` (DecimalLength's, or more for leading
// zeros) into first[0, length).
inline void WriteDecimal(char* first, std::uint64_t value, int length) {
    char* p = first + length;
    const auto pair = [&p](std::uint32_t twoDigits) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * twoDigits, 2);
    };
    while (value >= 100000000) {
        const auto low = static_cast<std::uint32_t>(value % 100000000);
        value /= 100000000;
        const std::uint32_t high = low / 10000;
        const std::uint32_t rest = low % 10000;
        pair(rest % 100);
        pair(rest / 100);
        pair(high % 100);
        pair(high / 100);
    }
    auto small = static_cast<std::uint32_t>(value);
    while (small >= 100) {
        pair(small % 100);
        small /= 100;
    }
    if (small >= 10) {
        pair(small);
    } else {
        *--p = static_cast<char>('0' + small);
    }
    while (p > first) *--p = '0';
}

}  // namespace base::detail
