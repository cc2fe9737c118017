#pragma once
// Hash mixing with which the core library builds hash codes of compound
// values, plus the text hash behind string keys and once-only log keys.

#include <array>
#include <bit>
#include <cstdint>

#include "core/collections/ValueTraits.h"

namespace Quellix::Ostrel {

class Hashing {
public:
    // Offered to callers; nothing in the library reads them.
    static const std::array<int32_t, 27> HASHPRIMES;

    // The value's own hash code; 0 for an absent one.
    template <class T>
    static int32_t SafeGetHashCode(const T& obj) {
        return ValueTraits<T>::IsAbsent(obj) ? 0 : ValueTraits<T>::Hash(obj);
    }

    static constexpr int32_t HashInt64(int64_t value) {
        const auto bits = static_cast<uint64_t>(value);
        return static_cast<int32_t>(Mix(static_cast<uint32_t>(bits)) ^ static_cast<uint32_t>(bits >> 32));
    }
    static constexpr int32_t MixHashes(int32_t h0, int32_t h1) {
        return static_cast<int32_t>(MixHashes(static_cast<uint32_t>(h0), static_cast<uint32_t>(h1)));
    }
    static constexpr uint32_t MixHashes(uint32_t h0, uint32_t h1) { return Mix(h0) ^ h1; }
    static constexpr int32_t MixHashes(int32_t h0, int32_t h1, int32_t h2) {
        return static_cast<int32_t>(
            MixHashes(static_cast<uint32_t>(h0), static_cast<uint32_t>(h1), static_cast<uint32_t>(h2)));
    }
    static constexpr uint32_t MixHashes(uint32_t h0, uint32_t h1, uint32_t h2) { return Mix(MixHashes(h0, h1)) ^ h2; }
    template <class A, class B>
    static int32_t MakeHash(const A& a, const B& b) {
        return MixHashes(SafeGetHashCode(a), SafeGetHashCode(b));
    }

private:
    // rotl5(h) + h: h * 33 plus the top five bits of h.
    static constexpr uint32_t Mix(uint32_t h) { return std::rotl(h, 5) + h; }
};

}  // namespace Quellix::Ostrel
