#pragma once
// Bucket storage for keys and values that are not trivial (strings, std::any,
// handles): each bucket holds its hash word and the number of its entry, and
// the keys and values lie in a dense array of entries apart from the buckets.
//
// Why: the map's sizing rule keeps most buckets free (a parsed JSON object has
// 23 buckets for two or three members), and a string with a std::any is 48
// bytes. Here a free bucket costs 8 bytes, the entries take room only for
// what is held, and a rehash re-places the 8-byte buckets without moving any
// key or value.
//
// One block holds (when the room is known at construction, as for a parsed
// JSON object) the entries, then a bitmap of the occupied buckets, then the
// buckets: one allocation for all. The bitmap lets enumeration skip free
// buckets 64 at a time. A bucket is one 64-bit word: the hash word in its low
// half, the entry's number in its high half (numbered from 1; 0 marks a free
// bucket, so zeroed words are all never used).
//
// Entries laid out in bucket order (OrderEntries, and any compaction) can be
// walked without the buckets: the JSON writer then reads a parsed object's
// entries and nothing else, which halves the lines it touches per object.
// Any insertion or removal ends that order.
//
// A removed entry's storage joins a free list and is reused before the entry
// array grows. The array grows by doubling (at most to the bucket count, which
// no number of entries can exceed) into storage of its own, and is compacted
// when it does. Entries do not move on removal, so references to other
// entries stay valid then. Included by HashMapSlots.h.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quellix::Ostrel::detail {

template <class K, class V>
class HashMapIndexedSlots {
public:
    using Slot = HashMapSlot<K, V>;

    HashMapIndexedSlots() = default;
    // n never-used buckets, and room for entryRoom entries in the same block.
    explicit HashMapIndexedSlots(size_t n, size_t entryRoom = 0) : m_Size(n) {
        if (n == 0) return;
        const bool inlineEntries = entryRoom > 0 && alignof(Slot) <= alignof(uint64_t);
        const size_t entryWords = inlineEntries ? (entryRoom * sizeof(Slot) + 7) / 8 : 0;
        m_BlockWords = entryWords + BitmapWords(n) + n;
        m_Block = WordAlloc().allocate(m_BlockWords);
        m_Bitmap = m_Block + entryWords;
        m_Buckets = m_Bitmap + BitmapWords(n);
        std::memset(m_Bitmap, 0, (BitmapWords(n) + n) * sizeof(uint64_t));
        if (inlineEntries) {
            m_Entries = reinterpret_cast<Slot*>(m_Block);
            m_Capacity = static_cast<uint32_t>(entryRoom);
            m_InlineEntries = true;
        } else if (entryRoom > 0) {
            Regrow(static_cast<uint32_t>(entryRoom));
        }
    }
    // Rehashing: n new buckets that take over the old ones' entries; the old
    // buckets still tell where each entry was until TakeOver or Discard.
    static HashMapIndexedSlots Rebucketed(HashMapIndexedSlots& old, size_t n) {
        HashMapIndexedSlots slots(n);
        if (old.m_InlineEntries) old.Regrow(old.m_Capacity);  // out of the block that goes
        slots.m_Entries = std::exchange(old.m_Entries, nullptr);
        slots.m_Capacity = std::exchange(old.m_Capacity, 0);
        slots.m_Used = std::exchange(old.m_Used, 0);
        slots.m_FreeHead = std::exchange(old.m_FreeHead, 0);
        slots.m_Ordered = false;
        return slots;
    }

    // A copy holds copies of the entries, compacted, in its own block.
    HashMapIndexedSlots(const HashMapIndexedSlots& other) : HashMapIndexedSlots(other.m_Size, other.LiveEntries()) {
        if (m_Block == nullptr) return;
        std::memcpy(m_Bitmap, other.m_Bitmap, (BitmapWords(m_Size) + m_Size) * sizeof(uint64_t));
        if (m_Capacity > 0) CopyEntriesFrom(other);
    }
    HashMapIndexedSlots(HashMapIndexedSlots&& other) noexcept { Swap(other); }
    HashMapIndexedSlots& operator=(HashMapIndexedSlots other) noexcept {
        Swap(other);
        return *this;
    }
    ~HashMapIndexedSlots() {
        if (m_Entries != nullptr) {
            DestroyEntries();
            if (!m_InlineEntries) SlotAlloc().deallocate(m_Entries, m_Capacity);
        }
        if (m_Block != nullptr) WordAlloc().deallocate(m_Block, m_BlockWords);
    }

    size_t size() const { return m_Size; }
    int32_t Dirty(size_t i) const { return static_cast<int32_t>(static_cast<uint32_t>(m_Buckets[i])); }
    void Mark(size_t i) { m_Buckets[i] |= static_cast<uint32_t>(kBucketMark); }

    bool IsFree(size_t i, int32_t) const { return Entry(i) == 0; }
    bool IsFree(size_t i) const { return Entry(i) == 0; }
    // Occupied by a key of this hash31 (dirty is the bucket's hash word).
    bool Holds(size_t i, int32_t dirty, int32_t hash31) const {
        return (dirty & kBucketHashBits) == hash31 && Entry(i) != 0;
    }
    bool NeverUsed(size_t i, int32_t dirty) const { return dirty == 0 && Entry(i) == 0; }
    // The occupancy bits of buckets 64 * w to 64 * w + 63 (HashMapSlots.h).
    uint64_t OccupiedWord(size_t w) const { return m_Bitmap[w]; }
    // The highest occupied bucket at or below pos, or -1.
    int32_t PrevOccupied(int32_t pos) const { return PrevOccupiedIn(m_Bitmap, pos); }

    // Brings bucket i's word towards the cache ahead of its use.
    void Prefetch(size_t i) const { __builtin_prefetch(m_Buckets + i); }

    Slot& At(size_t i) { return m_Entries[Entry(i) - 1]; }
    const Slot& At(size_t i) const { return m_Entries[Entry(i) - 1]; }

    // The entries in bucket order, when they are laid out so (else nullptr);
    // there are UsedEntries() of them.
    const Slot* EntriesInBucketOrder() const { return m_Ordered ? m_Entries : nullptr; }
    uint32_t UsedEntries() const { return m_Used; }
    // Lays the entries out in bucket order: the entry of the k-th occupied
    // bucket becomes entry k. In place, following the permutation's cycles,
    // when no entry is free and moves cannot fail; by compaction otherwise.
    void OrderEntries() {
        if (m_Ordered) return;
        if constexpr (!std::is_nothrow_move_assignable_v<Slot> || !std::is_nothrow_move_constructible_v<Slot>) {
            Regrow(m_Capacity);
        } else if (m_FreeHead != 0) {
            Regrow(m_Capacity);
        } else {
            Permute();
        }
    }

    // Fills free bucket i; its mark stays.
    template <class KK, class VV>
    void Occupy(size_t i, int32_t hash31, KK&& key, VV&& value) {
        const uint32_t e = AcquireEntry();
        try {
            std::construct_at(m_Entries + e, std::forward<KK>(key), std::forward<VV>(value));
        } catch (...) {
            ReleaseEntry(e);
            throw;
        }
        Fill(i, hash31 | (Dirty(i) & kBucketMark), e + 1);
        m_Ordered = false;
    }
    // Frees occupied bucket i; its mark stays.
    void Vacate(size_t i) {
        const uint32_t e = Entry(i) - 1;
        std::destroy_at(m_Entries + e);
        ReleaseEntry(e);
        Set(i, Dirty(i) & kBucketMark, 0);
        m_Bitmap[i / 64] &= ~OccupancyBit(i);
        m_Ordered = false;
    }
    // Every bucket never used; the entries' storage is kept for refilling.
    void Clear() {
        if (m_Entries != nullptr) DestroyEntries();
        if (m_Bitmap != nullptr) std::memset(m_Bitmap, 0, (BitmapWords(m_Size) + m_Size) * sizeof(uint64_t));
        m_Used = 0;
        m_FreeHead = 0;
        m_Ordered = true;
    }
    // Rehashing (after Rebucketed): the entry of old bucket `from` goes to
    // free bucket `to`, or is dropped.
    void TakeOver(size_t to, int32_t hash31, HashMapIndexedSlots& old, size_t from) {
        Fill(to, hash31 | (Dirty(to) & kBucketMark), old.Entry(from));
    }
    void Discard(HashMapIndexedSlots& old, size_t from) {
        const uint32_t e = old.Entry(from) - 1;
        std::destroy_at(m_Entries + e);
        ReleaseEntry(e);
    }

private:
    using WordAlloc = std::allocator<uint64_t>;
    using SlotAlloc = std::allocator<Slot>;

    static size_t BitmapWords(size_t n) { return (n + 63) / 64; }
    uint32_t Entry(size_t i) const { return static_cast<uint32_t>(m_Buckets[i] >> 32); }
    void Set(size_t i, int32_t dirty, uint32_t entry) {
        m_Buckets[i] = static_cast<uint32_t>(dirty) | (uint64_t{entry} << 32);
    }
    // Occupies bucket i with entry number `entry`.
    void Fill(size_t i, int32_t dirty, uint32_t entry) {
        Set(i, dirty, entry);
        m_Bitmap[i / 64] |= OccupancyBit(i);
    }

    // OrderEntries in place (every entry below m_Used is held).
    void Permute() {
        // from[k]: the entry that belongs at k; the buckets take their new numbers now.
        uint32_t local[64];
        std::unique_ptr<uint32_t[]> heap;
        uint32_t* const from = m_Used <= 64 ? local : (heap = std::make_unique<uint32_t[]>(m_Used)).get();
        uint32_t k = 0;
        for (size_t i = 0; i < m_Size; ++i) {
            if (Entry(i) == 0) continue;
            from[k] = Entry(i) - 1;
            Set(i, Dirty(i), ++k);
        }
        for (uint32_t start = 0; start < k; ++start) {
            if (from[start] == start) continue;
            Slot held = std::move(m_Entries[start]);
            uint32_t at = start;
            while (from[at] != start) {
                const uint32_t next = from[at];
                m_Entries[at] = std::move(m_Entries[next]);
                from[at] = at;
                at = next;
            }
            m_Entries[at] = std::move(held);
            from[at] = at;
        }
        m_Ordered = true;
    }
    size_t LiveEntries() const {
        size_t live = 0;
        for (size_t i = 0; i < m_Size; ++i) live += Entry(i) != 0 ? 1 : 0;
        return live;
    }

    void Swap(HashMapIndexedSlots& other) noexcept {
        std::swap(m_Block, other.m_Block);
        std::swap(m_Bitmap, other.m_Bitmap);
        std::swap(m_Buckets, other.m_Buckets);
        std::swap(m_Ordered, other.m_Ordered);
        std::swap(m_Entries, other.m_Entries);
        std::swap(m_Size, other.m_Size);
        std::swap(m_BlockWords, other.m_BlockWords);
        std::swap(m_Capacity, other.m_Capacity);
        std::swap(m_Used, other.m_Used);
        std::swap(m_FreeHead, other.m_FreeHead);
        std::swap(m_InlineEntries, other.m_InlineEntries);
    }

    void DestroyEntries() {
        for (size_t i = 0; i < m_Size; ++i) {
            if (Entry(i) != 0) std::destroy_at(m_Entries + (Entry(i) - 1));
        }
    }

    // A free entry's storage holds the number of the next free one (0: none),
    // so that the free list needs no memory of its own.
    uint32_t AcquireEntry() {
        if (m_FreeHead != 0) {
            const uint32_t e = m_FreeHead - 1;
            std::memcpy(&m_FreeHead, static_cast<const void*>(m_Entries + e), sizeof m_FreeHead);
            return e;
        }
        if (m_Used == m_Capacity) {
            const uint32_t doubled = m_Capacity < 2 ? 4 : 2 * m_Capacity;
            Regrow(doubled < m_Size ? doubled : static_cast<uint32_t>(m_Size));
        }
        return m_Used++;
    }
    void ReleaseEntry(uint32_t e) {
        std::memcpy(static_cast<void*>(m_Entries + e), &m_FreeHead, sizeof m_FreeHead);
        m_FreeHead = e + 1;
    }

    // Entries of the occupied buckets into this (empty, large enough) array,
    // in bucket order; renumbers the buckets.
    void CopyEntriesFrom(const HashMapIndexedSlots& other) {
        uint32_t n = 0;
        try {
            for (size_t i = 0; i < m_Size; ++i) {
                if (Entry(i) == 0) continue;
                std::construct_at(m_Entries + n, other.m_Entries[Entry(i) - 1]);
                Set(i, Dirty(i), ++n);
            }
        } catch (...) {
            std::destroy(m_Entries, m_Entries + n);
            for (size_t i = 0; i < m_Size; ++i) Set(i, Dirty(i), 0);  // nothing left to destroy
            throw;
        }
        m_Used = n;
        m_Ordered = true;
    }

    // A new array of `capacity` entries in storage of its own, compacted in
    // bucket order.
    void Regrow(uint32_t capacity) {
        Slot* const fresh = SlotAlloc().allocate(capacity);
        uint32_t n = 0;
        if (m_Entries != nullptr) {
            if constexpr (std::is_nothrow_move_constructible_v<Slot>) {
                for (size_t i = 0; i < m_Size; ++i) {
                    if (Entry(i) == 0) continue;
                    Slot& from = m_Entries[Entry(i) - 1];
                    std::construct_at(fresh + n, std::move(from));
                    std::destroy_at(&from);
                    Set(i, Dirty(i), ++n);
                }
            } else {
                // Copies first, so that an error leaves the map as it was.
                try {
                    for (size_t i = 0; i < m_Size; ++i) {
                        if (Entry(i) != 0) std::construct_at(fresh + n++, m_Entries[Entry(i) - 1]);
                    }
                } catch (...) {
                    std::destroy(fresh, fresh + n);
                    SlotAlloc().deallocate(fresh, capacity);
                    throw;
                }
                DestroyEntries();
                n = 0;
                for (size_t i = 0; i < m_Size; ++i) {
                    if (Entry(i) != 0) Set(i, Dirty(i), ++n);
                }
            }
            if (!m_InlineEntries) SlotAlloc().deallocate(m_Entries, m_Capacity);
        }
        m_Entries = fresh;
        m_Capacity = capacity;
        m_Used = n;
        m_FreeHead = 0;
        m_InlineEntries = false;
        m_Ordered = true;
    }

    // The fields a walk reads come first.
    Slot* m_Entries = nullptr;      // m_Capacity entries' storage; those of occupied buckets constructed
    uint32_t m_Used = 0;            // entries handed out since the last compaction
    bool m_Ordered = true;          // entry k belongs to the k-th occupied bucket, none is free
    bool m_InlineEntries = false;   // m_Entries lies in the block
    uint64_t* m_Bitmap = nullptr;   // inside the block
    uint64_t* m_Buckets = nullptr;  // m_Size words inside the block, after the bitmap
    uint64_t* m_Block = nullptr;    // maybe the entries, the bitmap, the buckets
    size_t m_Size = 0;
    size_t m_BlockWords = 0;
    uint32_t m_Capacity = 0;
    uint32_t m_FreeHead = 0;  // 1 + the first free entry below m_Used; 0: none
};

}  // namespace Quellix::Ostrel::detail
