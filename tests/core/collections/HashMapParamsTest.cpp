/*
 * Checks how table sizes, load limits and probe steps are derived from a capacity or an old size.
 * The sizing record builds on the prime helpers: a capacity is divided by the load factor and
 * raised to a suitable prime, and the load limit is that prime times the load factor. The growth
 * test feeds each size back in to get the next. The remaining tests cover clamping, the calls that
 * overwrite the stored size, and hash mixing.
 */
#include "core/collections/HashMapParams.h"

#include <gtest/gtest.h>

#include "core/collections/Hashing.h"
#include "core/collections/Primes.h"

namespace Quellix::Ostrel {
namespace {

// Independent check for the primes under test. The 64-bit operands keep d * d from overflowing
// when n is near the top of the int32 range.
bool IsPrime(int64_t n) {
    if (n < 2) return false;
    for (int64_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) return false;
    }
    return true;
}

TEST(Primes, NextHashableSizeTable) {
    struct Case {
        int32_t current, hashprime, incr, expected;
    };
    // A size that already qualifies is returned when incr is 0, while incr 1 moves past it: 17
    // stays 17 or becomes 23. With hashprime 5, 11 is passed over because 11 - 1 is a multiple of
    // 5, which leaves 13.
    const Case cases[] = {
        {2, 101, 0, 3},   {3, 101, 0, 5},   {17, 101, 0, 17},
        {17, 101, 1, 23}, {34, 101, 0, 37}, {34, 101, 1, 47},
        {10, 5, 0, 13},   {-7, 101, 0, 3},  {Primes::MaxSize, 101, 0, Primes::MaxSize},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Primes::NextHashableSize(c.current, c.hashprime, c.incr), c.expected)
            << c.current << "," << c.hashprime << "," << c.incr;
    }
}

TEST(Primes, BeyondTheTableSearchesByTrialDivision) {
    const int32_t last = HashMapParams::INTERNALSIZE_MAX;
    const int32_t above = Primes::NextHashableSize(last + 1, 101, 0);
    EXPECT_EQ(Primes::NextHashableSize(last, 101, 1), above);
    EXPECT_GT(above, last);
    EXPECT_TRUE(IsPrime(above));
    EXPECT_NE((above - 1) % 101, 0);
    // No qualifying prime lies between; the even start skips last + 1 and last + 2 only.
    for (int64_t n = last + 3; n < above; ++n) EXPECT_FALSE(IsPrime(n) && (n - 1) % 101 != 0) << n;

    const int32_t far = 100000000;
    const int32_t found = Primes::NextHashableSize(far, 101, 0);
    EXPECT_TRUE(IsPrime(found));
    EXPECT_GE(found, far);
    for (int64_t n = far + 1; n < found; ++n) EXPECT_FALSE(IsPrime(n) && (n - 1) % 101 != 0) << n;
}

TEST(Primes, TableEntriesAvoidBothHashPrimes) {
    for (size_t i = 0; i < Primes::s_115xHash193Sizes.size(); ++i) {
        const int32_t p = Primes::s_115xHash193Sizes[i];
        EXPECT_TRUE(IsPrime(p)) << p;
        // A size whose predecessor is a multiple of the hash prime would leave few distinct jumps,
        // since the jump is taken modulo size - 1.
        EXPECT_NE((p - 1) % 101, 0) << p;
        EXPECT_NE((p - 1) % 193, 0) << p;
        if (i > 0) {
            EXPECT_GT(p, Primes::s_115xHash193Sizes[i - 1]);
        }
    }
    EXPECT_TRUE(IsPrime(Primes::MaxSize));
}

TEST(Primes, NearestTo) {
    // Ties go up: 120 is 7 away from both 113 and 127 and gives 127, while 119 is nearer to 113.
    const std::pair<int32_t, int32_t> cases[] = {{2, 2},     {-5, 2},    {100, 101}, {25, 23}, {119, 113},
                                                 {120, 127}, {101, 101}, {8, 11},    {4, 5}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(Primes::NearestTo(value), expected) << value;
}

TEST(HashMapParams, SizesFromCapacity) {
    // Capacity 10 needs 10 / 0.72 = 13.9 buckets, so 17 are taken, and 17 * 0.72 = 12.24 gives a
    // limit of 12. The limit rounds to nearest: 11 * 0.72 = 7.92 gives 8.
    const std::pair<int32_t, std::pair<int32_t, int32_t>> cases[] = {
        {0, {3, 2}}, {1, {3, 2}}, {5, {11, 8}}, {10, {17, 12}}, {16, {23, 17}}, {100, {149, 107}}, {1000, {1531, 1102}},
    };
    for (const auto& [capacity, expected] : cases) {
        const HashMapParams p = capacity;
        EXPECT_EQ(p.StoredSize, expected.first) << capacity;
        EXPECT_EQ(p.MinSize, expected.first) << capacity;
        EXPECT_EQ(p.CalcLoadLimit(), expected.second) << capacity;
    }
}

TEST(HashMapParams, DefaultGrowthSteps) {
    HashMapParams p = HashMapParams::Default();
    EXPECT_EQ(p.MinSize, 17);
    EXPECT_EQ(p.HashPrime, 101);
    EXPECT_FLOAT_EQ(p.LoadFactor, 0.72f);
    EXPECT_FALSE(p.IsFixedSize());
    const int32_t sizes[] = {17, 47, 127, 347, 853, 2053, 4861, 11369, 26387, 61091};
    const int32_t limits[] = {12, 34, 91, 250, 614, 1478, 3500, 8186, 18999, 43986};
    int32_t size = p.StoredSize;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        EXPECT_EQ(size, sizes[i]);
        EXPECT_EQ(p.CalcLoadLimit(size), limits[i]);
        size = p.CalcNextSize(size, Primes::MaxSize);
    }
}

TEST(HashMapParams, ClampsAndFixedAndZeroed) {
    const HashMapParams high(10, 5.0f, false, 101);
    EXPECT_FLOAT_EQ(high.LoadFactor, 1.0f);
    EXPECT_EQ(high.StoredSize, 11);
    const HashMapParams low(10, 0.01f, false, 101);
    EXPECT_FLOAT_EQ(low.LoadFactor, 0.072f);
    EXPECT_EQ(low.StoredSize, 149);

    const HashMapParams fixed(10, 0.72f, true, 101);
    EXPECT_TRUE(fixed.IsFixedSize());
    EXPECT_EQ(fixed.CalcNextSize(17, Primes::MaxSize), 17);
    EXPECT_TRUE(fixed.Check());

    EXPECT_FALSE(HashMapParams{}.Check());
    // A requested hash prime is moved to the nearest prime, its sign bit cleared.
    EXPECT_EQ(HashMapParams(10, 0.72f, false, 100).HashPrime, 101);
    EXPECT_EQ(HashMapParams(10, 0.72f, false, -2147483647 - 1 + 100).HashPrime, 101);
}

TEST(HashMapParams, StoreOperationsAndJump) {
    HashMapParams p = 10;
    EXPECT_EQ(p.StoreLoadLimit(100), 149);
    EXPECT_EQ(p.StoreLoadLimit(1), 17);  // never below MinSize
    EXPECT_EQ(p.StoreInternalSize(5), 17);
    EXPECT_EQ(p.StoreInternalSize(47), 47);
    EXPECT_EQ(p.ResetStoredSize(), 17);
    for (int32_t hash : {0, 1, 16, 12345, 0x7FFFFFFF}) {
        const int32_t jump = p.CalcJump(hash, 17);
        EXPECT_GE(jump, 1);
        EXPECT_LE(jump, 16);
        // Hash 1 gives 101 % 16 + 1 = 6. A jump from 1 to 16 is coprime with the prime size 17, so
        // repeated steps reach every bucket.
        EXPECT_EQ(jump, static_cast<int32_t>((static_cast<uint32_t>(hash) * 101u & 0x7FFFFFFFu) % 16u) + 1);
    }
}

TEST(Hashing, MixingValues) {
    // Mixing rotates the first value left by 5, adds the value itself and XORs the second: 1
    // becomes 32 + 1 = 33.
    EXPECT_EQ(Hashing::MixHashes(1, 0), 33);
    EXPECT_EQ(Hashing::HashInt64((int64_t{1} << 32) | 2), 67);
    EXPECT_EQ(Hashing::MakeHash(static_cast<const void*>(nullptr), static_cast<const void*>(nullptr)), 0);
    // Signed and unsigned forms give the same bits, and rotation carries the top bits.
    EXPECT_EQ(static_cast<uint32_t>(Hashing::MixHashes(int32_t{-1}, int32_t{5})), Hashing::MixHashes(0xFFFFFFFFu, 5u));
    EXPECT_EQ(Hashing::MixHashes(0x80000000u, 0u), 0x80000010u);
    EXPECT_EQ(Hashing::MixHashes(1, 2, 3), 1152);  // mix(mix(1) ^ 2) ^ 3
    EXPECT_EQ(Hashing::HASHPRIMES.front(), 53);
    EXPECT_EQ(Hashing::HASHPRIMES.back(), 1610612741);
}

}  // namespace
}  // namespace Quellix::Ostrel
