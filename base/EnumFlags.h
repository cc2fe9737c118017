#pragma once
// Bitwise operators for flag enumerations, so a set of flags reads like the
// original's [Flags] enumerations. Use at the enumeration's namespace scope:
//
//   enum class Styles : unsigned { None = 0, A = 1, B = 2 };
//   VORNAK_FLAG_OPERATORS(Styles)
//
// HasFlag is the runtime's: true when every bit of `flag` is set.

#include <type_traits>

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
    constexpr bool HasFlag(E value, E flag) { return (value & flag) == flag; }
