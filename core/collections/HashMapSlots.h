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

template <class K, class V>
inline constexpr bool kTrivialSlot =
    std::is_trivially_copyable_v<HashMapSlot<K, V>> && std::is_trivially_destructible_v<HashMapSlot<K, V>>;

}  // namespace Quellix::Ostrel::detail

#include "core/collections/HashMapIndexedSlots.h"
#include "core/collections/HashMapInlineSlots.h"

namespace Quellix::Ostrel::detail {

template <class K, class V>
using HashMapSlots =
    std::conditional_t<std::is_same_v<V, std::any>, HashMapIndexedSlots<K, V>, HashMapInlineSlots<K, V>>;

}  // namespace Quellix::Ostrel::detail
