#pragma once
// Where a hash map keeps its buckets' hashes, keys and values. Two layouts
// with one interface, chosen by the slot type:
// - slots lie inline, one per bucket, beside a dense hash array
//   (HashMapInlineSlots.h): a lookup reaches the key at once;
// - for std::any values, the JSON object's, slots lie in a dense array of
//   entries, and each bucket holds its hash and the number of its entry
//   (HashMapIndexedSlots.h). A parsed document holds thousands of such small
//   maps, mostly free by the sizing rule, filled once and then walked: a free
//   bucket then costs 8 bytes instead of 52, for one indirection per lookup.
// Which buckets are free, how a probe walks and what is marked is the map's
// business; the layouts only store.

#include <any>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Quellix::Ostrel::detail {

// Bit 31 of a bucket's hash word: the passed-through mark; bits 0-30: hash31.
inline constexpr int32_t kBucketMark = INT32_MIN;
inline constexpr int32_t kBucketHashBits = 0x7FFFFFFF;

template <class K, class V>
struct HashMapSlot {
    K Key{};
    V Value{};

    HashMapSlot() = default;
    template <class KK, class VV>
    HashMapSlot(KK&& key, VV&& value) : Key(std::forward<KK>(key)), Value(std::forward<VV>(value)) {}
};

// Bitmaps of the occupied buckets, which enumeration scans 64 buckets at a
// time: bucket i is bit 63 - i % 64 of word i / 64, so that falling bucket
// order is rising bit order (take the lowest set bit, then clear it: a
// one-cycle step that waits for no count of leading zeros).
inline constexpr uint64_t OccupancyBit(size_t i) { return uint64_t{1} << (63 - i % 64); }
// The bucket of the lowest set bit of word w.
inline int32_t LowestOccupied(size_t w, uint64_t bits) {
    return static_cast<int32_t>(w * 64 + 63 - static_cast<size_t>(std::countr_zero(bits)));
}
// The set bits of word w for buckets below `bucket` (which lies in it).
inline uint64_t OccupiedBelow(uint64_t word, size_t bucket) {
    const size_t bit = 63 - bucket % 64;
    return bit == 63 ? 0 : word & (~uint64_t{0} << (bit + 1));
}
// The highest occupied bucket at or below pos, or -1.
inline int32_t PrevOccupiedIn(const uint64_t* words, int32_t pos) {
    if (pos < 0) return -1;
    auto w = static_cast<size_t>(pos) / 64;
    uint64_t bits = words[w] & (~uint64_t{0} << (63 - static_cast<size_t>(pos) % 64));
    while (bits == 0) {
        if (w == 0) return -1;
        bits = words[--w];
    }
    return LowestOccupied(w, bits);
}

template <class K, class V>
inline constexpr bool kTrivialSlot =
    std::is_trivially_copyable_v<HashMapSlot<K, V>>&& std::is_trivially_destructible_v<HashMapSlot<K, V>>;

}  // namespace Quellix::Ostrel::detail

#include "core/collections/HashMapIndexedSlots.h"
#include "core/collections/HashMapInlineSlots.h"

namespace Quellix::Ostrel::detail {

template <class K, class V>
using HashMapSlots =
    std::conditional_t<std::is_same_v<V, std::any>, HashMapIndexedSlots<K, V>, HashMapInlineSlots<K, V>>;

}  // namespace Quellix::Ostrel::detail
