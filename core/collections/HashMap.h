#pragma once
// The core library's dictionary: open addressing with double hashing over a
// prime number of buckets. Each bucket keeps a 31-bit hash and a passed-through
// mark; a removed entry leaves a marked free bucket (a tombstone), and lookups
// stop after the longest probe chain made since the last rebuild. A one-entry
// cache remembers the last bucket found or filled.
//
// A missing key reads as the default value, never as an error; insertions carry
// an overwrite flag and report whether the map changed; none keys are refused
// without an error; enumeration runs in falling bucket order.
//
// Comparators are not owned: they must outlive the map (the defaults are static).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "core/collections/Comparator.h"
#include "core/collections/HashMapDiagnostics.h"
#include "core/collections/HashMapParams.h"
#include "core/collections/HashMapProbe.h"
#include "core/collections/HashMapSlots.h"
#include "core/collections/Primes.h"
#include "core/diagnostics/UnanticipatedException.h"

namespace Quellix::Ostrel {

namespace detail {
template <class Walk, class End>
class AdvanceIterator;
}  // namespace detail

template <class K, class V>
class HashMap {
public:
    static constexpr int32_t MARK = detail::kBucketMark;
    static constexpr int32_t HASH_BITS = detail::kBucketHashBits;
    static constexpr int32_t NO_LOOKUP = INT32_MIN;

    struct Bucket {
        int32_t DirtyHash = 0;  // bits 0-30: hash31 of the key; bit 31: the mark
        K Key{};
        V Value{};

        bool MightBeEmpty() const { return (DirtyHash & HASH_BITS) == 0; }
        void Smear() {
            Key = K{};
            Value = V{};
            DirtyHash &= MARK;
        }
        Bucket RehashClone(int32_t hash31) const { return Bucket{hash31, Key, Value}; }
    };

    class Enumerator;
    class KeySet;
    class ValueCollection;
    struct Sentinel {};

    // The all-zero record (or any that fails Check) means HashMapParams::Default.
    explicit HashMap(const HashMapParams& parms = HashMapParams{}) : HashMap(parms, EntryRoom{0}) {}
    explicit HashMap(int32_t capacity) : HashMap(HashMapParams(capacity)) {}
    // Room for the keys and values of `count` entries, made with the buckets
    // (for a filler that knows how many will come, as the JSON reader does):
    // filling the map up to count then allocates and moves nothing. The
    // buckets and the sizing are those of parms alone.
    struct EntryRoom {
        int32_t count;
    };
    HashMap(const HashMapParams& parms, EntryRoom room) {
        m_Params = parms.Check() ? parms : HashMapParams::Default();
        SetProbe(m_Params.StoredSize);
        m_Slots = Slots(static_cast<size_t>(m_Size), static_cast<size_t>(room.count > 0 ? room.count : 0));
        m_LoadLimit = m_Params.CalcLoadLimit();
    }

    HashMap(const HashMap& other) = default;
    // A moved-from map is empty, with its parameters and comparators.
    HashMap(HashMap&& other) noexcept
        : m_Count(std::exchange(other.m_Count, 0)),
          m_Size(other.m_Size),
          m_Slots(std::move(other.m_Slots)),
          m_Params(other.m_Params),
          m_KeyComparator(other.m_KeyComparator),
          m_ValueComparator(other.m_ValueComparator),
          m_Collisions(other.m_Collisions),
          m_LoadLimit(other.m_LoadLimit),
          m_LongestChain(other.m_LongestChain),
          m_Version(other.m_Version),
          m_CachedLookup(other.m_CachedLookup),
          m_DefaultKeys(other.m_DefaultKeys),
          m_Probe(other.m_Probe) {
        other.m_Slots = Slots();
        other.m_Size = 0;
        other.m_LoadLimit = 0;
        other.m_LongestChain = 0;
        other.m_CachedLookup = NO_LOOKUP;
    }
    HashMap& operator=(HashMap other) noexcept {
        Swap(other);
        return *this;
    }
    ~HashMap() = default;

    void Swap(HashMap& other) noexcept {
        std::swap(m_Params, other.m_Params);
        std::swap(m_KeyComparator, other.m_KeyComparator);
        std::swap(m_ValueComparator, other.m_ValueComparator);
        std::swap(m_Slots, other.m_Slots);
        std::swap(m_Count, other.m_Count);
        std::swap(m_Collisions, other.m_Collisions);
        std::swap(m_LoadLimit, other.m_LoadLimit);
        std::swap(m_LongestChain, other.m_LongestChain);
        std::swap(m_Version, other.m_Version);
        std::swap(m_CachedLookup, other.m_CachedLookup);
        std::swap(m_DefaultKeys, other.m_DefaultKeys);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Probe, other.m_Probe);
    }

    // Settings. nullptr means Comparator<K>::Default().
    void SetKeyComparator(const IComparator<K>* comparator) {
        if (comparator == nullptr) comparator = &Comparator<K>::Default();
        if (m_Count > 0 && comparator != m_KeyComparator) {
            throw base::InvalidOperationException(
                "Changing the key comparator of a non-empty HashMap will result in undefined "
                "behavior.");
        }
        m_KeyComparator = comparator;
        m_DefaultKeys = comparator == &Comparator<K>::Default();
    }
    void SetValueComparator(const IComparator<V>* comparator) { m_ValueComparator = comparator; }
    const IComparator<K>& KeyComparator() const { return *m_KeyComparator; }
    const IComparator<V>* ValueComparator() const { return m_ValueComparator; }

    int32_t Count() const { return m_Count; }
    bool IsReadOnly() const { return false; }
    const HashMapParams& Params() const { return m_Params; }
    int32_t BucketCount() const { return m_Size; }
    int32_t LoadLimit() const { return m_LoadLimit; }
    int32_t LongestChain() const { return m_LongestChain; }
    int32_t Collisions() const { return m_Collisions; }
    int32_t Version() const { return m_Version; }
    int32_t CachedLookup() const { return m_CachedLookup; }
    // A copy of one bucket, for diagnostics.
    Bucket BucketAt(int32_t index) const {
        const auto i = static_cast<size_t>(index);
        if (m_Slots.IsFree(i)) return Bucket{m_Slots.Dirty(i), K{}, V{}};
        return Bucket{m_Slots.Dirty(i), m_Slots.At(i).Key, m_Slots.At(i).Value};
    }
    bool IsFreeAt(int32_t index) const { return m_Slots.IsFree(static_cast<size_t>(index)); }

    // Lookup ---------------------------------------------------------------

    // The indexer get: the stored value, or the default value when absent.
    const V& operator[](const K& key) const {
        const int32_t i = FindBucket(key);
        return i >= 0 ? m_Slots.At(static_cast<size_t>(i)).Value : DefaultValue();
    }
    // nullptr when absent.
    const V* FindPtr(const K& key) const {
        const int32_t i = FindBucket(key);
        return i >= 0 ? &m_Slots.At(static_cast<size_t>(i)).Value : nullptr;
    }
    bool Find(const K& key, V& value) const {
        const int32_t i = FindBucket(key);
        value = i >= 0 ? m_Slots.At(static_cast<size_t>(i)).Value : V{};
        return i >= 0;
    }
    bool TryGetValue(const K& key, V& value) const { return Find(key, value); }
    bool ContainsKey(const K& key) const { return FindBucket(key) >= 0; }
    bool ContainsValue(const V& value) const { return FindValue(value) >= 0; }
    bool Contains(const std::pair<K, V>& pair) const {
        const int32_t i = FindBucket(pair.first);
        if (i < 0) return false;
        return m_ValueComparator == nullptr ||
               m_ValueComparator->Equals(pair.second, m_Slots.At(static_cast<size_t>(i)).Value);
    }

    // Insertion ------------------------------------------------------------

    // The indexer set: insert or overwrite; the result is dropped.
    template <class KK, class VV>
    void Set(KK&& key, VV&& value) {
        int32_t i;
        TryInsert(std::forward<KK>(key), std::forward<VV>(value), true, i);
    }
    // Insert without overwrite; a present or none key, or no room, is ignored.
    template <class KK, class VV>
    void Add(KK&& key, VV&& value) {
        int32_t i;
        TryInsert(std::forward<KK>(key), std::forward<VV>(value), false, i);
    }
    void Add(const std::pair<K, V>& pair) { Add(pair.first, pair.second); }
    // True when inserted.
    template <class KK, class VV>
    bool Map(KK&& key, VV&& value) {
        int32_t i;
        return TryInsert(std::forward<KK>(key), std::forward<VV>(value), false, i);
    }
    // True when the map changed.
    bool Map(const K& key, const V& value, bool overwrite) {
        int32_t i;
        return TryInsert(key, value, overwrite, i);
    }
    // true: inserted (preexisting = val); false: present (preexisting = the
    // stored value, unchanged); nullopt: refused (preexisting = val).
    std::optional<bool> Map(const K& key, const V& val, V& preexisting) {
        preexisting = val;
        int32_t i;
        if (TryInsert(key, val, false, i)) return true;
        if (i < 0 || m_Slots.IsFree(static_cast<size_t>(i))) {
            return std::nullopt;
        }
        preexisting = m_Slots.At(static_cast<size_t>(i)).Value;
        return false;
    }
    // Insert or overwrite; true when the map changed.
    template <class KK, class VV>
    bool OverMap(KK&& key, VV&& value) {
        int32_t i;
        return TryInsert(std::forward<KK>(key), std::forward<VV>(value), true, i);
    }
    // Replaces the value of a present key only; true when the key was found.
    template <class VV>
    bool Remap(const K& key, VV&& value) {
        const int32_t i = FindBucket(key);
        if (i < 0) return false;
        m_Slots.At(static_cast<size_t>(i)).Value = std::forward<VV>(value);
        BumpVersion();
        return true;
    }
    // The n-th key takes the n-th value, or the default once values run out.
    template <class KeyRange, class ValueRange>
    int32_t MapAll(const KeyRange& keys, const ValueRange& values) {
        return MapAllFrom(keys, std::begin(values), std::end(values));
    }
    template <class KeyRange>
    int32_t MapAll(const KeyRange& keys) {
        const V* none = nullptr;
        return MapAllFrom(keys, none, none);
    }
    // Entries added plus values replaced.
    int32_t Union(const HashMap& other, bool overwrite);

    // Removal --------------------------------------------------------------

    bool Unmap(const K& key) {
        const int32_t i = FindBucket(key);
        if (i < 0) return false;
        SmearAt(static_cast<uint32_t>(i));
        --m_Count;
        BumpVersion();
        return true;
    }
    bool Remove(const K& key) { return Unmap(key); }
    bool Pop(const K& key, V& oldVal) {
        const int32_t i = FindBucket(key);
        if (i < 0) {
            oldVal = V{};
            return false;
        }
        oldVal = std::move(m_Slots.At(static_cast<size_t>(i)).Value);
        SmearAt(static_cast<uint32_t>(i));
        --m_Count;
        BumpVersion();
        return true;
    }
    bool Remove(const std::pair<K, V>& pair) {
        const int32_t i = FindBucket(pair.first);
        if (i < 0) return false;
        if (m_ValueComparator != nullptr &&
            !m_ValueComparator->Equals(pair.second, m_Slots.At(static_cast<size_t>(i)).Value)) {
            return false;
        }
        SmearAt(static_cast<uint32_t>(i));
        --m_Count;
        BumpVersion();
        return true;
    }
    bool ClearNoAlloc();
    bool Clear() { return ClearNoAlloc(); }

    // The pair-array copy of the collection contract is not supported.
    [[noreturn]] void CopyTo(std::vector<std::pair<K, V>>&, int32_t) const { throw base::NotImplementedException(); }

    // Capacity -------------------------------------------------------------

    bool EnsureCapacity(int32_t loadLimit) {
        if (!m_Params.IsFixedSize() && m_LoadLimit < loadLimit) {
            Rehash(m_Params.StoreLoadLimit(loadLimit));
        }
        return m_LoadLimit >= loadLimit;
    }
    void ResetCapacity();
    void TrimExcess() { ResetCapacity(); }

    // Enumeration and views (HashMapEnumerator.h, HashMapViews.h) --------------

    Enumerator GetEnumerator();
    KeySet Keys();
    ValueCollection Values();
    // Removes every entry whose value is none; the number removed.
    int32_t UnmapNulls();
    // Range-for walks in falling bucket order with the enumerator's checks
    // (HashMapEnumerator.h).
    class Iterator;
    Iterator begin();
    Sentinel end() { return {}; }
    // f(key, value) for every entry in the enumeration order, without an
    // enumerator: for readers such as the JSON writer. f must not change the map.
    template <class F>
    void ForEachEntry(F&& f) const {
        if (const Slot* entries = m_Slots.EntriesInBucketOrder()) {
            // Falling bucket order is falling entry order: the buckets need no look.
            for (auto e =
                     static_cast<int64_t>(std::min<uint32_t>(m_Slots.UsedEntries(), static_cast<uint32_t>(m_Count)));
                 e-- > 0;) {
                f(entries[e].Key, entries[e].Value);
            }
            return;
        }
        int32_t left = m_Count;
        for (int32_t i = m_Slots.PrevOccupied(m_Size - 1); i >= 0 && left > 0; i = m_Slots.PrevOccupied(i - 1)) {
            const Slot& slot = m_Slots.At(static_cast<size_t>(i));
            f(slot.Key, slot.Value);
            --left;
        }
    }

    // Internal operations, public for diagnostics and tests ----------------

    template <class KK, class VV>
    bool TryInsert(KK&& key, VV&& val, bool overwrite, int32_t& i) {
        if constexpr (!std::is_same_v<std::decay_t<KK>, K>) {
            return TryInsert(K(std::forward<KK>(key)), std::forward<VV>(val), overwrite, i);
        }
        return m_DefaultKeys ? TryInsertWith(DefaultKeys{}, std::forward<KK>(key), std::forward<VV>(val), overwrite, i)
                             : TryInsertWith(CustomKeys{m_KeyComparator}, std::forward<KK>(key), std::forward<VV>(val),
                                             overwrite, i);
    }
    int32_t FindBucket(const K& key, int32_t hash31 = -1) const {
        return m_DefaultKeys ? FindBucketWith(DefaultKeys{}, key, hash31)
                             : FindBucketWith(CustomKeys{m_KeyComparator}, key, hash31);
    }
    int32_t FindValue(const V& value) const;
    int32_t Grow();
    void Rehash(int32_t newSize);
    // Lays the keys and values out in bucket order, so that ForEachEntry need
    // not look at the buckets; any later insertion or removal ends that
    // order. For a map filled once and then read (a parsed JSON object).
    void OrderEntries() { m_Slots.OrderEntries(); }

private:
    friend class Enumerator;
    friend class Iterator;

    [[noreturn]] static void ThrowModified() {
        throw base::InvalidOperationException("HashMap was modified elsewhere while iterating through it.");
    }

    using Slot = detail::HashMapSlot<K, V>;
    using Slots = detail::HashMapSlots<K, V>;

    // Key rules inlined while the default comparator is in use.
    struct DefaultKeys {
        static bool IsNone(const K& k) { return Comparator<K>::DefaultIsNone(k); }
        static bool Equals(const K& a, const K& b) { return Comparator<K>::DefaultEquals(a, b); }
        static int32_t Hash31(const K& k) { return Comparator<K>::DefaultHash(k) & HASH_BITS; }
    };
    struct CustomKeys {
        const IComparator<K>* c;
        bool IsNone(const K& k) const { return c->IsNone(k); }
        bool Equals(const K& a, const K& b) const { return c->Equals(a, b); }
        int32_t Hash31(const K& k) const { return c->GetHashCode(k) & HASH_BITS; }
    };

    // Buckets whose hash words outgrow a core's second-level cache (256 KiB).
    static constexpr int32_t kPrefetchAbove = 1 << 16;

    static const V& DefaultValue() {
        static const V value{};
        return value;
    }

    void BumpVersion() { m_Version = static_cast<int32_t>(static_cast<uint32_t>(m_Version) + 1u); }

    void Allocate(int32_t size) {
        m_Slots = Slots(static_cast<size_t>(size));
        SetProbe(size);
    }
    void SetProbe(int32_t size) {
        m_Size = size;
        m_Probe = detail::HashProbe(static_cast<uint32_t>(size), m_Params.HashPrime);
    }

    // Smear: the key and value go, the mark stays.
    void SmearAt(uint32_t i) { m_Slots.Vacate(i); }

    template <class Rules, class KK, class VV>
    bool TryInsertWith(const Rules& keys, KK&& key, VV&& val, bool overwrite, int32_t& i);
    template <class Rules>
    int32_t FindBucketWith(const Rules& keys, const K& key, int32_t hash31) const;

    template <class KK, class VV>
    bool StoreAt(uint32_t target, int32_t hash31, KK&& key, VV&& val, int32_t& i) {
        m_Slots.Occupy(target, hash31, std::forward<KK>(key), std::forward<VV>(val));
        ++m_Count;
        BumpVersion();
        m_CachedLookup = i = static_cast<int32_t>(target);
        return true;
    }
    template <class KK, class VV>
    bool OverwriteAt(uint32_t at, KK&& key, VV&& val, bool overwrite) {
        if (!overwrite) return false;
        Slot& b = m_Slots.At(at);
        if (m_ValueComparator != nullptr && m_ValueComparator->Equals(val, b.Value)) return false;
        b.Key = std::forward<KK>(key);
        b.Value = std::forward<VV>(val);
        BumpVersion();
        return true;
    }

    // The free bucket where an entry goes along the probe sequence of the
    // current array, marking the occupied buckets it passes (PlaceIn without
    // the writing). The caller fills the bucket, and adds `marked` to the
    // collisions and `jumps` to the longest chain.
    struct Placement {
        uint32_t at;
        int32_t marked;
        int32_t jumps;
    };
    Placement PlaceIn(int32_t hash31) {
        uint32_t i = m_Probe.Home(hash31);
        uint32_t jump = 0;
        int32_t marked = 0;
        int32_t jumps = 0;
        while (!m_Slots.IsFree(i)) {
            if (m_Slots.Dirty(i) >= 0) {
                m_Slots.Mark(i);
                ++marked;
            }
            if (jump == 0) jump = m_Probe.Jump(hash31);
            i = m_Probe.Next(i, jump);
            ++jumps;
        }
        return {i, marked, jumps};
    }
    void CountPlacement(const Placement& placed) {
        m_Collisions += placed.marked;
        if (placed.jumps > m_LongestChain) m_LongestChain = placed.jumps;
    }

    template <class KeyRange, class ValueIt>
    int32_t MapAllFrom(const KeyRange& keys, ValueIt value, ValueIt valuesEnd) {
        const auto n = static_cast<int32_t>(std::distance(std::begin(keys), std::end(keys)));
        if (!EnsureCapacity(m_Count + n)) return 0;
        int32_t inserted = 0;
        for (const auto& key : keys) {
            int32_t i;
            if (value != valuesEnd) {
                if (TryInsert(key, *value, false, i)) ++inserted;
                ++value;
            } else if (TryInsert(key, V{}, false, i)) {
                ++inserted;
            }
        }
        return inserted;
    }

    // What a walk reads lies first, together: the count, the size and the
    // buckets' hash words, keys and values (HashMapSlots.h).
    int32_t m_Count = 0;
    int32_t m_Size = 0;
    Slots m_Slots;
    HashMapParams m_Params;
    const IComparator<K>* m_KeyComparator = &Comparator<K>::Default();
    const IComparator<V>* m_ValueComparator = nullptr;
    int32_t m_Collisions = 0;
    int32_t m_LoadLimit = 0;
    int32_t m_LongestChain = 0;
    int32_t m_Version = 0;
    mutable int32_t m_CachedLookup = NO_LOOKUP;
    bool m_DefaultKeys = true;
    detail::HashProbe m_Probe;
};

// ---------------------------------------------------------------------------

template <class K, class V>
template <class Rules, class KK, class VV>
inline bool HashMap<K, V>::TryInsertWith(const Rules& keys, KK&& key, VV&& val, bool overwrite, int32_t& i) {
    if (keys.IsNone(key)) {
        i = -1;
        return false;
    }
    if (m_Count >= m_LoadLimit && Grow() <= m_Count) {
        i = -1;
        return false;
    }
    // The cached guess spares the probing when a key is written right after a
    // test for it; its hash bits are compared first, so that a wrong guess
    // costs no key comparison.
    const int32_t hash31 = keys.Hash31(key);
    const int32_t cached = m_CachedLookup;
    if (cached >= 0) {
        const auto at = static_cast<size_t>(cached);
        if (m_Slots.Holds(at, m_Slots.Dirty(at), hash31) && keys.Equals(key, m_Slots.At(at).Key)) {
            i = cached;
            return OverwriteAt(static_cast<uint32_t>(cached), std::forward<KK>(key), std::forward<VV>(val), overwrite);
        }
    }
    uint32_t idx = m_Probe.Home(hash31);
    uint32_t jump = 0;
    int64_t removed = -1;
    int32_t jumps = 0;
    for (;;) {
        const int32_t dirty = m_Slots.Dirty(idx);
        if (m_Slots.IsFree(idx, dirty)) {
            if (dirty == 0) {
                const auto target = removed >= 0 ? static_cast<uint32_t>(removed) : idx;
                return StoreAt(target, hash31, std::forward<KK>(key), std::forward<VV>(val), i);
            }
            if (removed < 0) removed = idx;
        } else if ((dirty & HASH_BITS) == hash31 && keys.Equals(key, m_Slots.At(idx).Key)) {
            m_CachedLookup = i = static_cast<int32_t>(idx);
            return OverwriteAt(idx, std::forward<KK>(key), std::forward<VV>(val), overwrite);
        }
        if (dirty >= 0) {
            m_Slots.Mark(idx);
            ++m_Collisions;
        }
        if (jump == 0) jump = m_Probe.Jump(hash31);
        idx = m_Probe.Next(idx, jump);
        if (++jumps > m_LongestChain) m_LongestChain = jumps;
        if (jumps == m_Size) {
            if (removed >= 0) {
                return StoreAt(static_cast<uint32_t>(removed), hash31, std::forward<KK>(key), std::forward<VV>(val), i);
            }
            throw UnanticipatedException(CollisionMessage(hash31, jumps, TextOf(key)));
        }
    }
}

template <class K, class V>
template <class Rules>
inline int32_t HashMap<K, V>::FindBucketWith(const Rules& keys, const K& key, int32_t hash31) const {
    if (m_Count == 0 || keys.IsNone(key)) {
        m_CachedLookup = NO_LOOKUP;
        return NO_LOOKUP;
    }
    // The cached index is written here but read only by insertion (a test for a
    // key followed by writing it): reading it in every lookup would chain each
    // lookup to the one before, and probing finds the same bucket anyway.
    if (hash31 < 0) hash31 = keys.Hash31(key);
    uint32_t idx = m_Probe.Home(hash31);
    // In a table larger than a core's cache, the step is worked out and the
    // second bucket's hash word fetched while the home bucket's is still on
    // its way: a miss then waits for one cache miss where it would wait for
    // two in turn. In a smaller one that is work a hit at home never needs.
    // Keys are read only where the stored hash matches.
    uint32_t jump = 0;
    if (m_Size > kPrefetchAbove) {
        jump = m_Probe.Jump(hash31);
        m_Slots.Prefetch(m_Probe.Next(idx, jump));
    }
    int32_t examined = 0;
    const int32_t limit = m_LongestChain + 1;
    for (; examined < limit; ++examined) {
        const int32_t dirty = m_Slots.Dirty(idx);
        if (m_Slots.Holds(idx, dirty, hash31)) {
            if (keys.Equals(key, m_Slots.At(idx).Key)) {
                m_CachedLookup = static_cast<int32_t>(idx);
                return static_cast<int32_t>(idx);
            }
        } else if (m_Slots.NeverUsed(idx, dirty)) {
            break;
        }
        if (jump == 0) jump = m_Probe.Jump(hash31);
        idx = m_Probe.Next(idx, jump);
    }
    m_CachedLookup = ~static_cast<int32_t>(idx);
    return ~examined;
}

template <class K, class V>
int32_t HashMap<K, V>::FindValue(const V& value) const {
    const IComparator<V>& comparator = m_ValueComparator != nullptr ? *m_ValueComparator : Comparator<V>::Default();
    int32_t seen = 0;
    for (uint32_t i = 0; seen < m_Count && i < static_cast<uint32_t>(m_Size); ++i) {
        if (m_Slots.IsFree(i)) continue;
        ++seen;
        if (comparator.Equals(m_Slots.At(i).Value, value)) return static_cast<int32_t>(i);
    }
    return -1;
}

template <class K, class V>
int32_t HashMap<K, V>::Grow() {
    if (m_Params.IsFixedSize()) return -1;
    const int32_t newSize = m_Params.StoreInternalSize(m_Params.CalcNextSize(m_Size, Primes::MaxSize));
    if (newSize > m_Size) Rehash(newSize);
    return m_LoadLimit;
}

template <class K, class V>
void HashMap<K, V>::Rehash(int32_t newSize) {
    if (m_Params.IsFixedSize() && newSize != m_Size) {
        ReportFixedResize(m_Size, newSize);
        return;
    }
    // The new array first: if it cannot be had, the map stays as it was.
    Slots fresh = Slots::Rebucketed(m_Slots, static_cast<size_t>(newSize));
    Slots old = std::exchange(m_Slots, std::move(fresh));
    const int32_t oldSize = m_Size;
    SetProbe(newSize);
    m_Collisions = 0;
    m_LongestChain = 0;
    m_CachedLookup = -1;
    m_LoadLimit = m_Params.CalcLoadLimit(newSize);
    int32_t placed = 0;
    for (int32_t i = 0; i < oldSize; ++i) {
        const auto at = static_cast<size_t>(i);
        if (old.IsFree(at)) continue;
        if (placed < m_Count) {
            const int32_t hash31 = old.Dirty(at) & HASH_BITS;
            const Placement place = PlaceIn(hash31);
            m_Slots.TakeOver(place.at, hash31, old, at);
            CountPlacement(place);
            ++placed;
        } else {
            m_Slots.Discard(old, at);
        }
    }
    m_Count = placed;
}

template <class K, class V>
int32_t HashMap<K, V>::Union(const HashMap& other, bool overwrite) {
    if (&other == this || other.m_Count == 0) return 0;
    const int32_t before = m_Version;
    for (int32_t j = other.m_Size - 1; j >= 0; --j) {
        const auto at = static_cast<size_t>(j);
        if (other.m_Slots.IsFree(at)) continue;
        const int32_t theirHash = other.m_Slots.Dirty(at);
        const Slot& theirs = other.m_Slots.At(at);
        if (m_KeyComparator->IsNone(theirs.Key)) continue;  // never store a key this map calls none
        const int32_t hash31 = theirHash & HASH_BITS;
        const int32_t i = FindBucket(theirs.Key, hash31);
        if (i < 0) {
            if (m_Count >= m_LoadLimit && Grow() <= m_Count) continue;
            const Placement place = PlaceIn(hash31);
            m_Slots.Occupy(place.at, hash31, theirs.Key, theirs.Value);
            CountPlacement(place);
            ++m_Count;
            BumpVersion();
        } else if (overwrite) {
            Slot& ours = m_Slots.At(static_cast<size_t>(i));
            if (m_ValueComparator != nullptr && m_ValueComparator->Equals(theirs.Value, ours.Value)) {
                continue;
            }
            ours.Value = theirs.Value;
            BumpVersion();
        }
    }
    return static_cast<int32_t>(static_cast<uint32_t>(m_Version) - static_cast<uint32_t>(before));
}

template <class K, class V>
void HashMap<K, V>::ResetCapacity() {
    m_Params.ResetStoredSize();
    const int32_t limit = m_Params.CalcLoadLimit();
    if (m_Count > 0) {
        Rehash(limit < m_Count ? m_Params.StoreLoadLimit(m_Count) : m_Params.MinSize);
        return;
    }
    m_LoadLimit = limit;
    m_LongestChain = 0;
    m_Collisions = 0;
    m_CachedLookup = -1;
    if (m_Size == m_Params.MinSize) {
        m_Slots.Clear();
    } else {
        Allocate(m_Params.MinSize);
    }
}

template <class K, class V>
bool HashMap<K, V>::ClearNoAlloc() {
    const bool held = m_Count > 0;
    m_Count = 0;
    m_Collisions = 0;
    m_LongestChain = 0;
    m_Slots.Clear();
    if (held) BumpVersion();
    return held;
}

}  // namespace Quellix::Ostrel

#include "core/collections/HashMapEnumerator.h"
#include "core/collections/HashMapViews.h"
