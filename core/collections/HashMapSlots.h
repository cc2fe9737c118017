#pragma once
// The keys and values of a hash map's buckets. Trivial slots stay constructed
// (zeroed memory costs nothing to make); other slots are constructed only in
// occupied buckets, so that building a larger array constructs and destroys
// nothing for its free buckets. Which buckets are occupied is the map's
// knowledge: it constructs, destroys and copies slots through this class.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quellix::Ostrel::detail {

template <class K, class V>
struct HashMapSlot {
    K Key{};
    V Value{};
};

template <class K, class V>
class HashMapSlots {
public:
    using Slot = HashMapSlot<K, V>;
    static constexpr bool kTrivial = std::is_trivially_copyable_v<Slot> && std::is_trivially_destructible_v<Slot>;

    HashMapSlots() = default;
    explicit HashMapSlots(size_t n) : m_Size(n) {
        if constexpr (kTrivial) {
            m_Trivial.assign(n, Slot{});
        } else {
            m_Raw = Alloc().allocate(n);
        }
    }
    HashMapSlots(HashMapSlots&& other) noexcept
        : m_Trivial(std::move(other.m_Trivial)), m_Raw(std::exchange(other.m_Raw, nullptr)),
          m_Size(std::exchange(other.m_Size, 0)) {}
    HashMapSlots& operator=(HashMapSlots&& other) noexcept {
        if (this != &other) {
            Release();
            m_Trivial = std::move(other.m_Trivial);
            m_Raw = std::exchange(other.m_Raw, nullptr);
            m_Size = std::exchange(other.m_Size, 0);
        }
        return *this;
    }
    HashMapSlots(const HashMapSlots&) = delete;
    HashMapSlots& operator=(const HashMapSlots&) = delete;
    // Frees the storage; constructed slots must have been destroyed before.
    ~HashMapSlots() { Release(); }

    size_t size() const { return m_Size; }
    Slot* data() {
        if constexpr (kTrivial) {
            return m_Trivial.data();
        } else {
            return m_Raw;
        }
    }
    const Slot* data() const { return const_cast<HashMapSlots*>(this)->data(); }
    Slot& operator[](size_t i) { return data()[i]; }
    const Slot& operator[](size_t i) const { return data()[i]; }

    // Makes the slot of a free bucket hold key and value.
    template <class KK, class VV>
    void Construct(size_t i, KK&& key, VV&& value) {
        if constexpr (kTrivial) {
            m_Trivial[i].Key = std::forward<KK>(key);
            m_Trivial[i].Value = std::forward<VV>(value);
        } else {
            std::construct_at(m_Raw + i, std::forward<KK>(key), std::forward<VV>(value));
        }
    }
    // Frees the slot of a bucket that becomes free; a trivial one reads as defaults.
    void Destroy(size_t i) {
        if constexpr (kTrivial) {
            m_Trivial[i] = Slot{};
        } else {
            std::destroy_at(m_Raw + i);
        }
    }

private:
    using Alloc = std::allocator<Slot>;
    void Release() {
        if (m_Raw != nullptr) Alloc().deallocate(m_Raw, m_Size);
        m_Raw = nullptr;
    }

    std::vector<Slot> m_Trivial;
    Slot* m_Raw = nullptr;
    size_t m_Size = 0;
};

}  // namespace Quellix::Ostrel::detail
