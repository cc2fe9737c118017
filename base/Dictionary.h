#pragma once
// C#'s Dictionary<TKey,TValue>: an open hash over a dense array of entries.
//
// Enumeration order is the order of the entry array, which is insertion order
// until something is removed: a removed entry's slot goes on a free list and
// the next insertion takes the most recently freed slot, so it enumerates
// where the removed one stood. Clear() empties the array. The order depends
// only on the sequence of additions and removals, never on hashes or capacity.
//
// Changing the dictionary (adding, setting, removing, clearing) while
// enumerating makes the enumerator's next step, or reading it, throw
// InvalidOperationException, as the runtime the game was built on does
// (removal and overwriting included, unlike .NET Core 3.0 and later).
// Changing a value through a reference does not count as a change.
//
// Lookups: `d[key]` and At() read an existing entry and throw
// KeyNotFoundException when the key is missing; they never insert, so
// `d[key] = v` does not add a key: use Set() (C#'s indexer assignment).
//
// Hash and KeyEqual as for std::unordered_map.

#include "base/DisplayString.h"
#include "base/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace base {

namespace detail {

// A key's text for error messages; a type without one gives its type name.
template <typename T>
std::string KeyDisplayText(const T& key) {
    using base::ToDisplayString;
    if constexpr (requires { ToDisplayString(key); }) {
        return ToDisplayString(key);
    } else {
        return typeid(T).name();
    }
}

inline constexpr const char* kCollectionModified = "Collection was modified; enumeration operation may not execute.";

}  // namespace detail

template <typename K, typename V, typename Hash = std::hash<K>, typename KeyEqual = std::equal_to<K>>
class Dictionary {
    struct Entry;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using hasher = Hash;
    using key_equal = KeyEqual;

    template <bool Const>
    class BasicIterator {
        using Owner = std::conditional_t<Const, const Dictionary, Dictionary>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Dictionary::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        BasicIterator() = default;
        // A mutable iterator converts to a const one.
        template <bool OtherConst>
        requires(Const && !OtherConst)
            BasicIterator(const BasicIterator<OtherConst>& other)  // NOLINT: implicit like std iterators
            : owner_(other.owner_), index_(other.index_), version_(other.version_) {}

        reference operator*() const {
            CheckVersion();
            return *owner_->entries_[index_].item;
        }
        pointer operator->() const { return &**this; }

        BasicIterator& operator++() {
            CheckVersion();
            ++index_;
            SkipFree();
            return *this;
        }
        BasicIterator operator++(int) {
            BasicIterator before = *this;
            ++*this;
            return before;
        }

        friend bool operator==(const BasicIterator& a, const BasicIterator& b) {
            return a.owner_ == b.owner_ && a.index_ == b.index_;
        }

    private:
        friend class Dictionary;
        template <bool>
        friend class BasicIterator;

        BasicIterator(Owner* owner, std::size_t index) : owner_(owner), index_(index), version_(owner->version_) {
            SkipFree();
        }

        void CheckVersion() const {
            if (owner_->version_ != version_) {
                throw InvalidOperationException(detail::kCollectionModified);
            }
        }
        void SkipFree() {
            while (index_ < owner_->entries_.size() && !owner_->entries_[index_].item) ++index_;
        }

        Owner* owner_ = nullptr;
        std::size_t index_ = 0;
        std::uint64_t version_ = 0;
    };
    using iterator = BasicIterator<false>;
    using const_iterator = BasicIterator<true>;

    // Iterates one member of the pairs: the keys, or the values.
    template <typename BaseIterator, bool Keys>
    class MemberIterator : public BaseIterator {
    public:
        using reference = std::conditional_t<
            Keys, const K&,
            std::conditional_t<std::is_const_v<std::remove_reference_t<typename BaseIterator::reference>>, const V&,
                               V&>>;
        using value_type = std::conditional_t<Keys, K, V>;
        using pointer = std::remove_reference_t<reference>*;

        MemberIterator() = default;
        explicit MemberIterator(BaseIterator it) : BaseIterator(it) {}
        reference operator*() const {
            if constexpr (Keys) {
                return BaseIterator::operator*().first;
            } else {
                return BaseIterator::operator*().second;
            }
        }
        pointer operator->() const { return &**this; }
        MemberIterator& operator++() {
            BaseIterator::operator++();
            return *this;
        }
        MemberIterator operator++(int) {
            MemberIterator before = *this;
            ++*this;
            return before;
        }
    };

    // A live view of the keys or values (C#'s KeyCollection and ValueCollection).
    template <typename Owner, typename Iterator>
    class View {
    public:
        explicit View(Owner& owner) : owner_(&owner) {}
        Iterator begin() const { return Iterator(owner_->begin()); }
        Iterator end() const { return Iterator(owner_->end()); }
        std::size_t Count() const { return owner_->Count(); }

    private:
        Owner* owner_;
    };
    using KeyCollection = View<const Dictionary, MemberIterator<const_iterator, true>>;
    using ValueCollection = View<Dictionary, MemberIterator<iterator, false>>;
    using ConstValueCollection = View<const Dictionary, MemberIterator<const_iterator, false>>;

    Dictionary() = default;
    explicit Dictionary(std::size_t capacity, const Hash& hash = Hash(), const KeyEqual& equal = KeyEqual())
        : hash_(hash), equal_(equal) {
        if (capacity > 0) {
            entries_.reserve(capacity);
            Rehash(BucketBitsFor(capacity));
        }
    }
    // Each pair is added with Add: a repeated key throws, as in a C# collection initializer.
    Dictionary(std::initializer_list<value_type> items) : Dictionary(items.size()) {
        for (const value_type& item : items) Add(item.first, item.second);
    }

    // A copy has the same entries in the same slots (free ones included), so
    // it goes on to enumerate exactly as the original would.
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) *this = Dictionary(other);  // the move bumps the version
        return *this;
    }
    Dictionary(Dictionary&& other) noexcept
        : buckets_(std::move(other.buckets_)),
          entries_(std::move(other.entries_)),
          freeList_(std::exchange(other.freeList_, -1)),
          freeCount_(std::exchange(other.freeCount_, 0)),
          bucketBits_(std::exchange(other.bucketBits_, 0)),
          version_(other.version_++),
          hash_(std::move(other.hash_)),
          equal_(std::move(other.equal_)) {
        other.buckets_.clear();
        other.entries_.clear();
    }
    Dictionary& operator=(Dictionary&& other) noexcept {
        if (this != &other) {
            buckets_ = std::move(other.buckets_);
            entries_ = std::move(other.entries_);
            freeList_ = std::exchange(other.freeList_, -1);
            freeCount_ = std::exchange(other.freeCount_, 0);
            bucketBits_ = std::exchange(other.bucketBits_, 0);
            hash_ = std::move(other.hash_);
            equal_ = std::move(other.equal_);
            other.buckets_.clear();
            other.entries_.clear();
            ++version_;
            ++other.version_;
        }
        return *this;
    }

    // Adds a new key; an existing key throws DuplicateKeyException.
    void Add(K key, V value) {
        const std::size_t hash = hash_(key);
        if (FindIndex(key, hash) >= 0) throw DuplicateKeyException(detail::KeyDisplayText(key));
        Insert(hash, std::move(key), std::move(value));
    }

    // Adds a new key; false (and nothing changed) when it is present.
    bool TryAdd(K key, V value) {
        const std::size_t hash = hash_(key);
        if (FindIndex(key, hash) >= 0) return false;
        Insert(hash, std::move(key), std::move(value));
        return true;
    }

    // Adds the key or replaces its value (C#'s indexer assignment).
    void Set(K key, V value) {
        const std::size_t hash = hash_(key);
        const std::int32_t index = FindIndex(key, hash);
        if (index >= 0) {
            entries_[static_cast<std::size_t>(index)].item->second = std::move(value);
            ++version_;
        } else {
            Insert(hash, std::move(key), std::move(value));
        }
    }

    // The value of an existing key; a missing key throws KeyNotFoundException.
    V& At(const K& key) { return const_cast<V&>(std::as_const(*this).At(key)); }
    const V& At(const K& key) const {
        if (const V* value = Find(key)) return *value;
        throw KeyNotFoundException("The given key '" + detail::KeyDisplayText(key) +
                                   "' was not present in the dictionary.");
    }
    V& operator[](const K& key) { return At(key); }
    const V& operator[](const K& key) const { return At(key); }

    // The value of the key, or nullptr when it is missing.
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(const K& key) const {
        const std::int32_t index = FindIndex(key, hash_(key));
        return index >= 0 ? &entries_[static_cast<std::size_t>(index)].item->second : nullptr;
    }

    // Copies the value into `value` when the key is present; otherwise leaves it alone.
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    bool ContainsValue(const V& value) const {
        for (const Entry& entry : entries_) {
            if (entry.item && entry.item->second == value) return true;
        }
        return false;
    }

    // Removes the key; false when it is missing.
    bool Remove(const K& key) { return RemoveImpl(key, nullptr); }
    // Removes the key and moves its value into `value`; false (value untouched) when missing.
    bool Remove(const K& key, V& value) { return RemoveImpl(key, &value); }

    void Clear() {
        if (entries_.empty()) return;
        entries_.clear();
        std::fill(buckets_.begin(), buckets_.end(), -1);
        freeList_ = -1;
        freeCount_ = 0;
        ++version_;
    }

    std::size_t Count() const { return entries_.size() - freeCount_; }
    // Moves on with every change of the entries (adding, setting, removing,
    // clearing, assigning) but not with a value changed through a reference:
    // what a cache of the keys compares to know it is stale.
    std::uint64_t Version() const { return version_; }

    KeyCollection Keys() const { return KeyCollection(*this); }
    ValueCollection Values() { return ValueCollection(*this); }
    ConstValueCollection Values() const { return ConstValueCollection(*this); }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, entries_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, entries_.size()); }

    const Hash& HashFunction() const { return hash_; }
    const KeyEqual& KeyComparer() const { return equal_; }

private:
    struct Entry {
        std::size_t hash = 0;
        // The next entry in the bucket's chain, or, for a free slot, the next
        // free slot; -1 ends either list.
        std::int32_t next = -1;
        // Empty for a free slot.
        std::optional<value_type> item;
    };

    static constexpr unsigned kMinBucketBits = 3;

    static unsigned BucketBitsFor(std::size_t count) {
        unsigned bits = kMinBucketBits;
        while ((std::size_t{1} << bits) < count) ++bits;
        return bits;
    }

    // Fibonacci hashing: spreads weak hashes (std::hash of an integer is the
    // integer itself) over a power-of-two table.
    std::size_t BucketOf(std::size_t hash) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >>
                                        (64 - bucketBits_));
    }

    std::int32_t FindIndex(const K& key, std::size_t hash) const {
        if (buckets_.empty()) return -1;
        for (std::int32_t i = buckets_[BucketOf(hash)]; i >= 0;) {
            const Entry& entry = entries_[static_cast<std::size_t>(i)];
            if (entry.hash == hash && equal_(entry.item->first, key)) return i;
            i = entry.next;
        }
        return -1;
    }

    void Insert(std::size_t hash, K&& key, V&& value) {
        std::size_t index = 0;
        if (freeCount_ > 0) {
            index = static_cast<std::size_t>(freeList_);
            Entry& entry = entries_[index];
            entry.item.emplace(std::move(key), std::move(value));
            freeList_ = entry.next;
            --freeCount_;
        } else {
            if (entries_.size() >= static_cast<std::size_t>(INT32_MAX)) {
                throw InvalidOperationException("Dictionary capacity exceeded.");
            }
            if (entries_.size() >= buckets_.size()) Rehash(BucketBitsFor(entries_.size() + 1));
            index = entries_.size();
            entries_.emplace_back();
            try {
                entries_.back().item.emplace(std::move(key), std::move(value));
            } catch (...) {
                entries_.pop_back();
                throw;
            }
        }
        Entry& entry = entries_[index];
        entry.hash = hash;
        std::int32_t& head = buckets_[BucketOf(hash)];
        entry.next = head;
        head = static_cast<std::int32_t>(index);
        ++version_;
    }

    // Rebuilds the chains over 2^bits buckets; entries keep their slots.
    void Rehash(unsigned bits) {
        std::vector<std::int32_t> buckets(std::size_t{1} << bits, -1);
        buckets_.swap(buckets);
        bucketBits_ = bits;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = entries_[i];
            if (!entry.item) continue;
            std::int32_t& head = buckets_[BucketOf(entry.hash)];
            entry.next = head;
            head = static_cast<std::int32_t>(i);
        }
    }

    bool RemoveImpl(const K& key, V* removedValue) {
        if (buckets_.empty()) return false;
        const std::size_t hash = hash_(key);
        std::int32_t* link = &buckets_[BucketOf(hash)];
        while (*link >= 0) {
            const std::int32_t index = *link;
            Entry& entry = entries_[static_cast<std::size_t>(index)];
            if (entry.hash == hash && equal_(entry.item->first, key)) {
                if (removedValue) *removedValue = std::move(entry.item->second);
                *link = entry.next;
                entry.item.reset();
                entry.next = freeList_;
                freeList_ = index;
                ++freeCount_;
                ++version_;
                return true;
            }
            link = &entry.next;
        }
        return false;
    }

    std::vector<std::int32_t> buckets_;
    std::vector<Entry> entries_;
    std::int32_t freeList_ = -1;
    std::size_t freeCount_ = 0;
    unsigned bucketBits_ = 0;
    std::uint64_t version_ = 0;
    [[no_unique_address]] Hash hash_;
    [[no_unique_address]] KeyEqual equal_;
};

}  // namespace base
