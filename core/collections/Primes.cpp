/*
 * Supplies prime bucket counts, from the table as far as it reaches and by trial division beyond
 * it. A prime p is passed over when p - 1 is a multiple of the hash prime, because the map's probe
 * step is a product with that prime taken modulo p - 1 and would then have few distinct values.
 * Searches that run out end at MaxSize.
 */
#include "core/collections/Primes.h"

#include <algorithm>
#include <cmath>

namespace Quellix::Ostrel {

const std::array<int32_t, 92> Primes::s_115xHash193Sizes = {
    5,       11,      17,      23,      29,      37,      47,       59,      71,      89,      107,     127,
    149,     173,     211,     251,     293,     347,     401,      463,     541,     631,     733,     853,
    983,     1151,    1327,    1531,    1777,    2053,    2371,     2729,    3163,    3643,    4201,    4861,
    5623,    6469,    7451,    8573,    9871,    11369,   13093,    15061,   17327,   19937,   22937,   26387,
    30347,   34913,   40153,   46181,   53113,   61091,   70271,    80819,   92951,   106903,  122953,  141403,
    162623,  187027,  215087,  247363,  284477,  327163,  376241,   432713,  497633,  572281,  658127,  756853,
    870391,  1000969, 1151141, 1323851, 1522447, 1750871, 2013511,  2315567, 2662921, 3062377, 3521747, 4050019,
    4657537, 5356187, 6159617, 7083581, 8146133, 9368059, 10773289, 12389291};

namespace {

int32_t IntegerSqrt(int64_t value) {
    // The floating-point root can be off by rounding, so the loops move it to the exact floor. A
    // root too low would let the square of a prime pass as prime.
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value) --root;
    while ((root + 1) * (root + 1) <= value) ++root;
    return static_cast<int32_t>(root);
}

bool Disqualified(int64_t candidate, int32_t hashprime) { return hashprime != 0 && (candidate - 1) % hashprime == 0; }

}  // namespace

// The value must be odd, since 2 is never tried: 4 with root 2 would return true.
bool Primes::IsPrimeNoLookup(int32_t value, int32_t sqrt) {
    if (sqrt < 3) return true;
    for (int32_t d = 3; d <= sqrt; d += 2) {
        if (value % d == 0) return false;
    }
    return true;
}

int32_t Primes::NearestTo(int32_t value) {
    if (value < 3) return 2;
    int64_t v = value | 1;
    // Searches outward from v with the upper side first, so 15 gives 17 rather than 13.
    for (int64_t step = 0;; step += 2) {
        for (const int64_t candidate : {v + step, v - step}) {
            if (candidate >= MaxSize) return MaxSize;
            if (candidate < 3) continue;
            if (candidate < 9 || IsPrimeNoLookup(static_cast<int32_t>(candidate), IntegerSqrt(candidate))) {
                return static_cast<int32_t>(candidate);
            }
            if (step == 0) break;
        }
    }
}

int32_t Primes::NextNoLookup(int32_t current, int32_t hashprime) {
    if (current < 3) return 3;
    if (current >= MaxSize) return MaxSize;
    for (int64_t candidate = static_cast<int64_t>(current | 1) + 2; candidate < MaxSize; candidate += 2) {
        if (!Disqualified(candidate, hashprime) &&
            IsPrimeNoLookup(static_cast<int32_t>(candidate), IntegerSqrt(candidate))) {
            return static_cast<int32_t>(candidate);
        }
    }
    return MaxSize;
}

int32_t Primes::NextHashableSize(int32_t current, int32_t hashprime, int32_t incr) {
    if (current < 3) return 3;
    if (current >= MaxSize) return MaxSize;
    const auto& table = s_115xHash193Sizes;
    // Finds the first entry not below current, then moves incr entries on: 13 with 0 gives 17.
    const auto index = (std::lower_bound(table.begin(), table.end(), current) - table.begin()) + incr;
    if (index < static_cast<std::ptrdiff_t>(table.size())) {
        const int32_t p = table[static_cast<size_t>(index)];
        // With hash prime 5 the entry 11 is refused, as 10 is a multiple of 5, and the search
        // returns 13.
        return Disqualified(p, hashprime) ? NextNoLookup(p, hashprime) : p;
    }
    return NextNoLookup(static_cast<int32_t>(std::min<int64_t>(int64_t{current} + incr, MaxSize)), hashprime);
}

}  // namespace Quellix::Ostrel
