#pragma once
// Bucket storage with the slots inline: the hash words in one dense array,
// the slots in another of the same length, so a lookup finds a bucket's key
// without a further indirection. Trivial slots stay constructed (zeroed
// memory costs nothing to make); other slots are constructed only in
// occupied buckets, so a larger array constructs and destroys nothing for
// its free buckets. A bitmap of the occupied buckets lets enumeration skip
// free buckets 64 at a time, and tells occupied buckets whose hash bits are
// 0 from free ones (C++ keys have no null to mark a free slot). Included by
// HashMapSlots.h.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quellix::Ostrel::detail {

template <class K, class V>
class HashMapInlineSlots {
public:
    using Slot = HashMapSlot<K, V>;

    HashMapInlineSlots() = default;
    // n never-used buckets (the room for entries is theirs already).
    explicit HashMapInlineSlots(size_t n, size_t = 0) : m_Hashes(n, 0), m_Storage(n), m_Occupied((n + 63) / 64, 0) {}
    HashMapInlineSlots(const HashMapInlineSlots& other)
        : m_Hashes(other.m_Hashes),
          m_Storage(other.m_Hashes.size()),
          m_Occupied(other.m_Occupied),
          m_ZeroCount(other.m_ZeroCount) {
        if constexpr (kTrivial) {
            std::copy(other.m_Storage.Data(), other.m_Storage.Data() + size(), m_Storage.Data());
        } else {
            size_t i = 0;
            try {
                for (; i < size(); ++i) {
                    if (!IsFree(i)) std::construct_at(m_Storage.Data() + i, other.At(i));
                }
            } catch (...) {
                while (i-- > 0) {
                    if (!IsFree(i)) std::destroy_at(m_Storage.Data() + i);
                }
                m_Hashes.clear();  // nothing left for the destructor
                throw;
            }
        }
    }
    HashMapInlineSlots(HashMapInlineSlots&& other) noexcept { Swap(other); }
    HashMapInlineSlots& operator=(HashMapInlineSlots other) noexcept {
        Swap(other);
        return *this;
    }
    ~HashMapInlineSlots() { DestroyOccupied(); }
    // Rehashing: a new array of n buckets (the old one keeps its entries until
    // TakeOver moves them).
    static HashMapInlineSlots Rebucketed(HashMapInlineSlots&, size_t n) { return HashMapInlineSlots(n); }

    size_t size() const { return m_Hashes.size(); }
    int32_t Dirty(size_t i) const { return m_Hashes[i]; }
    void Mark(size_t i) { m_Hashes[i] |= kBucketMark; }

    bool IsFree(size_t i, int32_t dirty) const {
        return (dirty & kBucketHashBits) == 0 && (m_ZeroCount == 0 || !OccupiedBit(i));
    }
    bool IsFree(size_t i) const { return IsFree(i, m_Hashes[i]); }
    // Occupied by a key of this hash31 (dirty is the bucket's hash word).
    bool Holds(size_t i, int32_t dirty, int32_t hash31) const {
        return (dirty & kBucketHashBits) == hash31 && (hash31 != 0 || OccupiedBit(i));
    }
    bool NeverUsed(size_t i, int32_t dirty) const { return dirty == 0 && (m_ZeroCount == 0 || !OccupiedBit(i)); }
    // The occupancy bits of buckets 64 * w to 64 * w + 63 (HashMapSlots.h).
    uint64_t OccupiedWord(size_t w) const { return m_Occupied[w]; }
    // The highest occupied bucket at or below pos, or -1.
    int32_t PrevOccupied(int32_t pos) const { return PrevOccupiedIn(m_Occupied.data(), pos); }
    // Brings bucket i's hash word towards the cache ahead of its use.
    void Prefetch(size_t i) const { __builtin_prefetch(m_Hashes.data() + i); }

    Slot& At(size_t i) { return m_Storage.Data()[i]; }
    const Slot& At(size_t i) const { return m_Storage.Data()[i]; }
    // Slots lie by bucket already, free ones between them.
    const Slot* EntriesInBucketOrder() const { return nullptr; }
    uint32_t UsedEntries() const { return 0; }
    void OrderEntries() {}

    // Fills free bucket i; its mark stays.
    template <class KK, class VV>
    void Occupy(size_t i, int32_t hash31, KK&& key, VV&& value) {
        if constexpr (kTrivial) {
            At(i).Key = std::forward<KK>(key);
            At(i).Value = std::forward<VV>(value);
        } else {
            std::construct_at(m_Storage.Data() + i, std::forward<KK>(key), std::forward<VV>(value));
        }
        m_Hashes[i] = hash31 | (m_Hashes[i] & kBucketMark);
        m_Occupied[i / 64] |= OccupancyBit(i);
        if (hash31 == 0) ++m_ZeroCount;
    }
    // Frees occupied bucket i; its mark stays and its slot reads as defaults.
    void Vacate(size_t i) {
        if ((m_Hashes[i] & kBucketHashBits) == 0) --m_ZeroCount;
        m_Occupied[i / 64] &= ~OccupancyBit(i);
        m_Hashes[i] &= kBucketMark;
        if constexpr (kTrivial) {
            At(i) = Slot{};
        } else {
            std::destroy_at(m_Storage.Data() + i);
        }
    }
    // Every bucket never used, in the same arrays.
    void Clear() {
        DestroyOccupied();
        std::fill(m_Hashes.begin(), m_Hashes.end(), 0);
        std::fill(m_Occupied.begin(), m_Occupied.end(), 0);
        m_ZeroCount = 0;
    }
    // Rehashing: the entry of old bucket `from` goes to free bucket `to`, or is dropped.
    // The old array destroys what it moved from when it goes.
    void TakeOver(size_t to, int32_t hash31, HashMapInlineSlots& old, size_t from) {
        Occupy(to, hash31, std::move(old.At(from).Key), std::move(old.At(from).Value));
    }
    void Discard(HashMapInlineSlots&, size_t) {}

private:
    static constexpr bool kTrivial = kTrivialSlot<K, V>;

    // Zeroed, constructed slots when trivial; uninitialized storage otherwise.
    class Storage {
    public:
        Storage() = default;
        explicit Storage(size_t n) : m_Size(n) {
            if constexpr (kTrivial) {
                m_Trivial.assign(n, Slot{});
            } else if (n > 0) {
                m_Raw = std::allocator<Slot>().allocate(n);
            }
        }
        Storage(Storage&& other) noexcept
            : m_Trivial(std::move(other.m_Trivial)),
              m_Raw(std::exchange(other.m_Raw, nullptr)),
              m_Size(std::exchange(other.m_Size, 0)) {}
        Storage& operator=(Storage&& other) noexcept {
            std::swap(m_Trivial, other.m_Trivial);
            std::swap(m_Raw, other.m_Raw);
            std::swap(m_Size, other.m_Size);
            return *this;
        }
        ~Storage() {
            if (m_Raw != nullptr) std::allocator<Slot>().deallocate(m_Raw, m_Size);
        }
        Slot* Data() {
            if constexpr (kTrivial) {
                return m_Trivial.data();
            } else {
                return m_Raw;
            }
        }
        const Slot* Data() const { return const_cast<Storage*>(this)->Data(); }

    private:
        std::vector<Slot> m_Trivial;
        Slot* m_Raw = nullptr;
        size_t m_Size = 0;
    };

    void Swap(HashMapInlineSlots& other) noexcept {
        std::swap(m_Hashes, other.m_Hashes);
        std::swap(m_Storage, other.m_Storage);
        std::swap(m_Occupied, other.m_Occupied);
        std::swap(m_ZeroCount, other.m_ZeroCount);
    }
    void DestroyOccupied() {
        if constexpr (!kTrivial) {
            for (size_t i = 0; i < size(); ++i) {
                if (!IsFree(i)) std::destroy_at(m_Storage.Data() + i);
            }
        }
    }

    bool OccupiedBit(size_t i) const { return (m_Occupied[i / 64] & OccupancyBit(i)) != 0; }

    std::vector<int32_t> m_Hashes;
    Storage m_Storage;
    std::vector<uint64_t> m_Occupied;  // the occupied buckets (HashMapSlots.h)
    int32_t m_ZeroCount = 0;           // occupied buckets whose hash bits are 0
};

}  // namespace Quellix::Ostrel::detail
