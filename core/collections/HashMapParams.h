#pragma once
// The sizing record of HashMap: bucket counts, load limit, growth and the
// probe step. Copied by value into each map.

#include <cstdint>

namespace Quellix::Ostrel {

struct HashMapParams {
    static constexpr int32_t USERCAPACITY_DEFAULT = 10;
    static constexpr int32_t HASHPRIME_DEFAULT = 101;
    static constexpr int32_t INTERNALSIZE_MIN = 3;
    static constexpr int32_t INTERNALSIZE_MAX = 12389291;
    static constexpr float LOADFACTOR_DEFAULT = 0.72f;
    static constexpr float LOADFACTOR_MIN = 0.072f;
    static constexpr float LOADFACTOR_MAX = 1.0f;
    static constexpr float GROWFACTOR_MIN = 1.05f;
    static constexpr float GROWFACTOR_DEFAULT = 2.0f;
    static constexpr bool UNMAP_NULLS_DEFAULT = false;

    int32_t MinSize = 0;
    int32_t StoredSize = 0;
    float LoadFactor = 0.0f;
    int32_t HashPrime = 0;
    float GrowFactor = 0.0f;

    // The all-zero record: "no parameters"; it fails Check and maps use Default.
    constexpr HashMapParams() = default;
    HashMapParams(int32_t initialCapacity, float loadFactor, bool isFixed, int32_t hashPrime);
    // The capacity conversion: (capacity, 0.72, growable, 101).
    HashMapParams(int32_t capacity);  // NOLINT: implicit on purpose, as callers size maps by capacity

    // Built on first use: 17 buckets, 0.72, hash prime 101, growable.
    static const HashMapParams& Default();

    bool IsFixedSize() const { return GrowFactor < GROWFACTOR_MIN; }
    bool Check() const { return MinSize > 0 && HashPrime >= 4 && GrowFactor >= 1.0f; }

    int32_t CalcLoadLimit(int32_t internalSize) const;
    int32_t CalcLoadLimit() const { return CalcLoadLimit(StoredSize); }
    int32_t CalcInternalSize(int32_t loadLimit) const;

    int32_t StoreLoadLimit(int32_t loadLimit);
    int32_t StoreInternalSize(int32_t internalSize);
    int32_t ResetStoredSize();

    int32_t CalcJump(int32_t hash31, int32_t size) const;
    int32_t CalcNextSize(int32_t prevSize, int32_t maxSize) const;

    friend bool operator==(const HashMapParams&, const HashMapParams&) = default;
};

}  // namespace Quellix::Ostrel
