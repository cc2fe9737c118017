// The probe's remainders are multiplications by precomputed reciprocals;
// they must equal the plain `%` for every 32-bit dividend and every bucket
// count a map can have, and the step must equal HashMapParams::CalcJump.
#include "core/collections/HashMapProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/collections/HashMapParams.h"
#include "core/collections/Primes.h"

namespace Quellix::Ostrel {
namespace {

using detail::HashProbe;
using detail::Remainder32;

constexpr uint32_t kMaxDividend = 0xFFFFFFFFu;
constexpr int32_t kMaxHash = 0x7FFFFFFF;

// Divisors where a reciprocal's rounding is tightest: powers of two and
// their neighbours, the table's primes and their even neighbours (the step
// divides by size - 1), and the largest sizes.
std::vector<uint32_t> Divisors() {
    std::vector<uint32_t> divisors = {2,
                                      3,
                                      5,
                                      6,
                                      7,
                                      10,
                                      641,
                                      6700417,
                                      0x7FFFFFFEu,
                                      0x7FFFFFFFu,
                                      0xFFFFFFFEu,
                                      kMaxDividend,
                                      static_cast<uint32_t>(Primes::MaxSize),
                                      static_cast<uint32_t>(Primes::MaxSize) - 1};
    for (int bit = 2; bit < 32; ++bit) {
        const uint32_t power = uint32_t{1} << bit;
        divisors.insert(divisors.end(), {power - 1, power, power + 1});
    }
    for (const int32_t prime : Primes::s_115xHash193Sizes) {
        divisors.push_back(static_cast<uint32_t>(prime));
        divisors.push_back(static_cast<uint32_t>(prime) - 1);
    }
    return divisors;
}

// Dividends around the multiples of d and the ends of the range.
std::vector<uint32_t> EdgeDividends(uint32_t d) {
    std::vector<uint32_t> dividends = {0, 1, kMaxDividend, kMaxDividend - 1};
    const uint64_t top = kMaxDividend / d * uint64_t{d};
    for (const uint64_t multiple : {uint64_t{d}, 2 * uint64_t{d}, top, top - d}) {
        for (const int64_t offset : {-1, 0, 1}) {
            const auto n = static_cast<int64_t>(multiple) + offset;
            if (n >= 0 && n <= kMaxDividend) dividends.push_back(static_cast<uint32_t>(n));
        }
    }
    return dividends;
}

TEST(HashProbe, RemainderEqualsPlainModulo) {
    std::mt19937 random(19);
    std::uniform_int_distribution<uint32_t> anyDividend(0, kMaxDividend);
    std::uniform_int_distribution<uint32_t> anyDivisor(2, kMaxDividend);
    std::vector<uint32_t> divisors = Divisors();
    for (int i = 0; i < 2000; ++i) divisors.push_back(anyDivisor(random));
    for (const uint32_t d : divisors) {
        const Remainder32 remainder(d);
        std::vector<uint32_t> dividends = EdgeDividends(d);
        for (int i = 0; i < 200; ++i) dividends.push_back(anyDividend(random));
        for (const uint32_t n : dividends) {
            ASSERT_EQ(remainder.Of(n), n % d) << n << " mod " << d;
        }
    }
}

TEST(HashProbe, EveryDividendForSmallDivisors) {
    // Exhaustive over the low dividends, where a small map's hashes fall
    // when keys are small integers.
    for (const uint32_t d : {2u, 3u, 7u, 347u, 1000u}) {
        const Remainder32 remainder(d);
        for (uint32_t n = 0; n < (1u << 20); ++n) ASSERT_EQ(remainder.Of(n), n % d) << n << " mod " << d;
    }
}

TEST(HashProbe, HomeAndStepFollowTheSizingRecord) {
    const HashMapParams& params = HashMapParams::Default();
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> anyHash(0, kMaxHash);
    for (const int32_t size : {3, 347, 26387, 1750871, Primes::MaxSize}) {
        const HashProbe probe(static_cast<uint32_t>(size), params.HashPrime);
        std::vector<int32_t> hashes = {0, 1, size - 1, size, kMaxHash};
        for (int i = 0; i < 1000; ++i) hashes.push_back(anyHash(random));
        for (const int32_t hash : hashes) {
            ASSERT_EQ(probe.Home(hash), static_cast<uint32_t>(hash % size)) << hash << " in " << size;
            ASSERT_EQ(probe.Jump(hash), static_cast<uint32_t>(params.CalcJump(hash, size))) << hash << " in " << size;
        }
        // Stepping wraps within the array.
        EXPECT_EQ(probe.Next(static_cast<uint32_t>(size - 1), 1), 0u);
        EXPECT_EQ(probe.Next(0, static_cast<uint32_t>(size - 1)), static_cast<uint32_t>(size - 1));
    }
}

}  // namespace
}  // namespace Quellix::Ostrel
