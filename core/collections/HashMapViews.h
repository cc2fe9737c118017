#pragma once
// Live read-only views of a HashMap: Keys (KeySet) and Values
// (ValueCollection). Every read goes to the map at that moment. Included by
// HashMap.h.

#include <any>
#include <span>
#include <type_traits>

namespace Quellix::Ostrel {

namespace detail {

// A view's walk: the key or the value of each entry of a fresh enumerator.
template <class Map, class Item, bool Keys>
class HashMapProjection {
public:
    explicit HashMapProjection(Map& map) : m_Inner(map.GetEnumerator()) {}
    bool Advance() {
        if (m_Inner.Advance()) return true;
        m_Inner.Dispose();
        return false;
    }
    const Item& Current() const {
        if constexpr (Keys) {
            return m_Inner.Key();
        } else {
            return m_Inner.Value();
        }
    }
    [[noreturn]] void Reset() { throw base::NotSupportedException(); }
    void Dispose() { m_Inner.Dispose(); }

private:
    typename Map::Enumerator m_Inner;
};

template <class Map, class Item, bool Keys>
class HashMapView {
public:
    using Enumerator = HashMapProjection<Map, Item, Keys>;

    explicit HashMapView(Map& map) : m_Parent(&map) {}

    int32_t Count() const { return m_Parent->Count(); }
    bool IsReadOnly() const { return true; }
    bool Contains(const Item& item) const {
        if constexpr (Keys) {
            return m_Parent->ContainsKey(item);
        } else {
            return m_Parent->ContainsValue(item);
        }
    }
    // Stores the items from startIndex on, as far as the array reaches.
    void CopyTo(std::span<Item> array, int32_t startIndex) const { CopyInto(array, startIndex); }
    // (A view of boxed values has only the one above.)
    void CopyTo(std::span<std::any> array, int32_t startIndex) const requires(!std::is_same_v<Item, std::any>) {
        CopyInto(array, startIndex);
    }

    Enumerator GetEnumerator() const { return Enumerator(*m_Parent); }

    [[noreturn]] void Add(const Item&) const { ThrowReadOnly(); }
    [[noreturn]] void Clear() const { ThrowReadOnly(); }
    [[noreturn]] bool Remove(const Item&) const { ThrowReadOnly(); }

    // The key view answers for its map; the value view for itself.
    const void* SyncRoot() const {
        if constexpr (Keys) {
            return m_Parent;
        } else {
            return this;
        }
    }
    bool IsSynchronized() const { return false; }

    using Iterator = AdvanceIterator<Enumerator, typename Map::Sentinel>;
    Iterator begin() const { return Iterator(Enumerator(*m_Parent)); }
    typename Map::Sentinel end() const { return {}; }

private:
    [[noreturn]] static void ThrowReadOnly() {
        throw base::NotSupportedException(Keys ? "KeySet is read only." : "ValueCollection is read only.");
    }
    template <class Target>
    void CopyInto(std::span<Target> array, int32_t startIndex) const {
        if (startIndex < 0) throw base::ArgumentOutOfRangeException("startIndex");
        auto at = static_cast<size_t>(startIndex);
        Enumerator walk(*m_Parent);
        while (at < array.size() && walk.Advance()) array[at++] = walk.Current();
        walk.Dispose();
    }

    Map* m_Parent;
};

}  // namespace detail

template <class K, class V>
class HashMap<K, V>::KeySet : public detail::HashMapView<HashMap<K, V>, K, true> {
public:
    using detail::HashMapView<HashMap<K, V>, K, true>::HashMapView;
};

template <class K, class V>
class HashMap<K, V>::ValueCollection : public detail::HashMapView<HashMap<K, V>, V, false> {
public:
    using detail::HashMapView<HashMap<K, V>, V, false>::HashMapView;
};

template <class K, class V>
typename HashMap<K, V>::KeySet HashMap<K, V>::Keys() {
    return KeySet(*this);
}

template <class K, class V>
typename HashMap<K, V>::ValueCollection HashMap<K, V>::Values() {
    return ValueCollection(*this);
}

}  // namespace Quellix::Ostrel
