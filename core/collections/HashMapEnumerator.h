#pragma once
// HashMap<K,V>::Enumerator: walks the bucket array from its end, can remove or
// replace the current entry, and detects every other change through the map's
// version. Removals stay pending until Dispose or Reset applies them to the
// map's count. Included by HashMap.h.

namespace Quellix::Ostrel {

template <class K, class V>
class HashMap<K, V>::Enumerator {
public:
    explicit Enumerator(HashMap& parent) { Start(parent); }
    Enumerator(Enumerator&& other) noexcept { MoveFrom(other); }
    Enumerator& operator=(Enumerator&& other) noexcept {
        if (this != &other) {
            Dispose();
            MoveFrom(other);
        }
        return *this;
    }
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;
    ~Enumerator() { Dispose(); }

    bool Advance() {
        if (--m_Count < 0) return false;  // every counted entry handed out
        m_Holds = false;
        if (m_Parent == nullptr || --m_Pos < 0) return false;
        CheckModified();
        const HashMap& map = *m_Parent;
        // Positions past a shrunken array read as free buckets.
        m_Pos = map.m_Slots.PrevOccupied(m_Pos < map.m_Size ? m_Pos : map.m_Size - 1);
        return m_Pos >= 0;
    }

    // The current entry; after UnmapCurrent or RemapCurrent it still shows the
    // entry as it was.
    std::pair<const K&, const V&> Current() const {
        if (const Slot* live = LiveSlot()) return {live->Key, live->Value};
        return {m_Bucket.Key, m_Bucket.Value};
    }
    const K& Key() const { return Current().first; }
    const V& Value() const { return Current().second; }
    const V& CurrentValue() const { return Current().second; }

    void UnmapCurrent() {
        if (m_Count < 0 || m_Pos < 0 || m_Parent == nullptr) return;
        CheckModified();
        HashMap& map = *m_Parent;
        if (m_Pos >= map.m_Size) return;
        const auto pos = static_cast<uint32_t>(m_Pos);
        if (map.m_Slots.IsFree(pos)) return;  // already removed here
        Slot& b = map.m_Slots.At(pos);
        m_Bucket = Bucket{map.m_Slots.Dirty(pos), std::move(b.Key), std::move(b.Value)};
        m_Holds = true;
        map.SmearAt(pos);
        map.BumpVersion();
        m_Version = map.m_Version;
        ++m_Unmapped;
    }

    template <class VV>
    void RemapCurrent(VV&& value) {
        if (m_Count < 0 || m_Pos < 0 || m_Parent == nullptr || m_Pos >= m_Parent->m_Size) {
            throw base::InvalidOperationException(
                "HashMap.Enumerator.RemapCurrent(V) cannot be called after disposal.");
        }
        CheckModified();
        HashMap& map = *m_Parent;
        const auto pos = static_cast<size_t>(m_Pos);
        const bool free = map.m_Slots.IsFree(pos);
        if (!m_Holds) {
            m_Bucket =
                free ? Bucket{} : Bucket{map.m_Slots.Dirty(pos), map.m_Slots.At(pos).Key, map.m_Slots.At(pos).Value};
            m_Holds = true;
        }
        if (!free) map.m_Slots.At(pos).Value = std::forward<VV>(value);  // a removed entry takes no value
        map.BumpVersion();
        m_Version = map.m_Version;
    }

    void Reset() {
        if (m_Parent == nullptr) {
            throw base::InvalidOperationException("HashMap.Enumerator.Reset() cannot be called after disposal.");
        }
        ProcessChangedBuckets();
        Start(*m_Parent);
    }

    void Dispose() {
        ProcessChangedBuckets();
        m_Parent = nullptr;
        m_Bucket = Bucket{};
        m_Holds = false;
    }

    void CheckModified() const {
        if (m_Parent != nullptr && m_Parent->m_Version != m_Version) ThrowModified();
    }

    void ProcessChangedBuckets() {
        if (m_Parent == nullptr) return;
        if (m_Unmapped == m_Parent->m_Count) {
            m_Parent->Clear();
        } else if (m_Unmapped > 0) {
            m_Parent->m_Count -= m_Unmapped;
        }
        m_Unmapped = 0;
    }

private:
    const Slot* LiveSlot() const {
        if (m_Holds || m_Parent == nullptr || m_Pos < 0 || m_Pos >= m_Parent->m_Size) return nullptr;
        const auto pos = static_cast<size_t>(m_Pos);
        if (m_Parent->m_Slots.IsFree(pos)) return nullptr;
        return &m_Parent->m_Slots.At(pos);
    }

    void Start(HashMap& parent) {
        m_Parent = &parent;
        m_Bucket = Bucket{};
        m_Holds = false;
        m_Pos = parent.m_Size;
        m_Count = parent.m_Count;
        m_Version = parent.m_Version;
        m_Unmapped = 0;
    }
    void MoveFrom(Enumerator& other) {
        m_Parent = std::exchange(other.m_Parent, nullptr);
        m_Bucket = std::move(other.m_Bucket);
        m_Holds = other.m_Holds;
        m_Pos = other.m_Pos;
        m_Count = other.m_Count;
        m_Version = other.m_Version;
        m_Unmapped = std::exchange(other.m_Unmapped, 0);
    }

    HashMap* m_Parent = nullptr;
    Bucket m_Bucket{};
    bool m_Holds = false;  // m_Bucket, not the map, shows the current entry
    int32_t m_Pos = 0;
    int32_t m_Count = 0;
    int32_t m_Version = 0;
    int32_t m_Unmapped = 0;
};

namespace detail {

// Range-for over a walk with Advance and Current: the map's enumerator, or a
// view's projection of it, with all their checks.
template <class Walk, class End>
class AdvanceIterator {
public:
    explicit AdvanceIterator(Walk walk) : m_Walk(std::move(walk)) { m_Valid = m_Walk.Advance(); }
    decltype(auto) operator*() const { return m_Walk.Current(); }
    AdvanceIterator& operator++() {
        m_Valid = m_Walk.Advance();
        return *this;
    }
    bool operator!=(End) const { return m_Valid; }
    bool operator==(End) const { return !m_Valid; }

private:
    Walk m_Walk;
    bool m_Valid = false;
};

}  // namespace detail

template <class K, class V>
typename HashMap<K, V>::Enumerator HashMap<K, V>::GetEnumerator() {
    return Enumerator(*this);
}

// The enumerator's walk for range-for, which cannot remove or replace
// entries: the same order, the same end once every counted entry is handed
// out, the same check of the map's version before each step, and nothing of
// the enumerator's bookkeeping for removals. The occupied buckets left in
// the current bitmap word stay in a register, so that a step waits only for
// the bit arithmetic of the one before. A rebuild keeps the version: the
// register is masked with the live word at each step (a load that waits for
// nothing), so that only buckets occupied now are handed out.
template <class K, class V>
class HashMap<K, V>::Iterator {
public:
    explicit Iterator(const HashMap& map)
        : m_Map(&map), m_Left(map.m_Count), m_Pos(map.m_Size), m_Version(map.m_Version) {
        Step();
    }
    std::pair<const K&, const V&> operator*() const {
        const Slot& slot = m_Map->m_Slots.At(static_cast<size_t>(m_Pos));
        return {slot.Key, slot.Value};
    }
    Iterator& operator++() {
        Step();
        return *this;
    }
    bool operator!=(Sentinel) const { return m_Pos >= 0; }
    bool operator==(Sentinel) const { return m_Pos < 0; }

private:
    void Step() {
        if (--m_Left < 0) {
            m_Pos = -1;
            return;
        }
        const HashMap& map = *m_Map;
        if (map.m_Version != m_Version) ThrowModified();
        if (m_Base < map.m_Size) [[likely]] {
            m_Bits &= map.m_Slots.OccupiedWord(static_cast<size_t>(m_Base) / 64);  // what a rebuild freed drops out
            if (m_Bits != 0) [[likely]] {
                m_Pos = m_Base + 63 - std::countr_zero(m_Bits);
                m_Bits &= m_Bits - 1;
                return;
            }
        }
        NextWord(map);
    }
    // The next occupied bucket below m_Pos from the live bitmap.
    void NextWord(const HashMap& map) {
        if (--m_Pos < 0) return;
        // Positions past a shrunken array read as free buckets.
        m_Pos = map.m_Slots.PrevOccupied(m_Pos < map.m_Size ? m_Pos : map.m_Size - 1);
        if (m_Pos < 0) return;
        m_Base = m_Pos & ~63;
        m_Bits = detail::OccupiedBelow(map.m_Slots.OccupiedWord(static_cast<size_t>(m_Pos) / 64),
                                       static_cast<size_t>(m_Pos));
    }

    const HashMap* m_Map;
    uint64_t m_Bits = 0;         // occupied buckets below m_Pos in its bitmap word
    int32_t m_Base = INT32_MAX;  // the first bucket of that word
    int32_t m_Left;
    int32_t m_Pos;
    int32_t m_Version;
};

template <class K, class V>
typename HashMap<K, V>::Iterator HashMap<K, V>::begin() {
    return Iterator(*this);
}

template <class K, class V>
int32_t HashMap<K, V>::UnmapNulls() {
    if (m_Count == 0) return 0;
    const IComparator<V>& comparator = m_ValueComparator != nullptr ? *m_ValueComparator : Comparator<V>::Default();
    const int32_t before = m_Count;
    {
        Enumerator walk(*this);  // disposed also when an error passes
        while (walk.Advance()) {
            if (comparator.IsNone(walk.CurrentValue())) walk.UnmapCurrent();
        }
    }
    return before - m_Count;
}

}  // namespace Quellix::Ostrel
