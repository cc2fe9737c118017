/*
 * Defines one macro that gives an enumeration the bitwise operators and a HasFlag test. Each
 * binary operator casts to the underlying type, works on the integers and casts back, so a
 * combination such as 1 | 4 = 5 can be held without an enumerator of its own.
 */
#pragma once
// Bitwise operators for the change-flag and bit-set enumerations of the
// records, so a flag set reads like the original's [Flags] enumerations.

#include <type_traits>

// Expand it once per enumeration, in the namespace that encloses it, so that argument-dependent
// lookup finds the operators. HasFlag is true when any bit is shared, not only when all are: value
// 1 with flag 3 gives true, and flag 0 gives false. To clear a flag use value &= ~flag: in an
// 8-bit enumeration ~2 is 253, and 7 & 253 = 5. The cast after ~ drops the high bits that integer
// promotion adds.
#define VORNAK_FLAG_OPERATORS(E)                                                      \
    constexpr E operator|(E a, E b) {                                                 \
        using U = std::underlying_type_t<E>;                                          \
        return static_cast<E>(static_cast<U>(static_cast<U>(a) | static_cast<U>(b))); \
    }                                                                                 \
    constexpr E operator&(E a, E b) {                                                 \
        using U = std::underlying_type_t<E>;                                          \
        return static_cast<E>(static_cast<U>(static_cast<U>(a) & static_cast<U>(b))); \
    }                                                                                 \
    constexpr E operator^(E a, E b) {                                                 \
        using U = std::underlying_type_t<E>;                                          \
        return static_cast<E>(static_cast<U>(static_cast<U>(a) ^ static_cast<U>(b))); \
    }                                                                                 \
    constexpr E operator~(E a) {                                                      \
        using U = std::underlying_type_t<E>;                                          \
        return static_cast<E>(static_cast<U>(~static_cast<U>(a)));                    \
    }                                                                                 \
    constexpr E& operator|=(E& a, E b) { return a = a | b; }                          \
    constexpr E& operator&=(E& a, E b) { return a = a & b; }                          \
    constexpr bool HasFlag(E value, E flag) {                                         \
        using U = std::underlying_type_t<E>;                                          \
        return (static_cast<U>(value) & static_cast<U>(flag)) != 0;                   \
    }
