#pragma once
// Prime bucket counts of the hash map: a table of primes about 1.15 times
// apart, and trial-division searches for sizes beyond it.

#include <array>
#include <cstdint>

namespace Quellix::Ostrel {

class Primes {
public:
    // Ascending; for none of them is p - 1 divisible by 101 or 193.
    static const std::array<int32_t, 92> s_115xHash193Sizes;
    // The largest size any search returns (itself a prime).
    static constexpr int32_t MaxSize = 2146435069;

    static int32_t NearestTo(int32_t value);
    static bool IsPrimeNoLookup(int32_t value, int32_t sqrt);
    static int32_t NextHashableSize(int32_t current, int32_t hashprime, int32_t incr);
    static int32_t NextNoLookup(int32_t current, int32_t hashprime);
};

}  // namespace Quellix::Ostrel
