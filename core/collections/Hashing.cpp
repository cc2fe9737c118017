/*
 * Holds an ascending table of primes that roughly double from one to the next, apart from the
 * close pair 97 and 101.
 */
#include "core/collections/Hashing.h"

namespace Quellix::Ostrel {

const std::array<int32_t, 27> Hashing::HASHPRIMES = {
    53,      97,       101,      193,      389,       769,       1543,      3079,      6151,
    12289,   24593,    49157,    98317,    196613,    393241,    786433,    1572869,   3145739,
    6291469, 12582917, 25165843, 50331653, 100663319, 201326611, 402653189, 805306457, 1610612741};

}  // namespace Quellix::Ostrel
