#pragma once
// A dictionary that remembers the order in which keys were added and is read
// by position. There is no removal and no read by key: the skins screen adds
// its entries once, replaces them by key in place, and reads a page slot by
// position.
//
// A failed call changes nothing: a present key on Add, a missing key on Set,
// a position outside the entries on GetAt.

#include "base/Dictionary.h"
#include "base/Exceptions.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <utility>

namespace DravEngine::Collections {

template <class TKey, class TValue, class Hash = std::hash<TKey>>
class OrderedDictionary {
    using List = std::list<std::pair<TKey, TValue>>;

public:
    using value_type = std::pair<TKey, TValue>;
    using const_iterator = typename List::const_iterator;

    OrderedDictionary() = default;
    // The nodes are referred to by the index; a copy would have to rebuild it.
    OrderedDictionary(const OrderedDictionary&) = delete;
    OrderedDictionary& operator=(const OrderedDictionary&) = delete;
    OrderedDictionary(OrderedDictionary&&) noexcept = default;
    OrderedDictionary& operator=(OrderedDictionary&&) noexcept = default;

    int Count() const { return static_cast<int>(_list.size()); }

    // At the end of the order; a present key raises the duplicate-key error.
    void Add(TKey key, TValue value) {
        // The node is made first and joined to the list only once the index took the key.
        List node;
        node.emplace_back(key, value);
        _dict.Add(std::move(key), ValueData{std::move(value), node.begin()});
        _list.splice(_list.end(), node);
    }

    // The pair at `index` of the insertion order (0 = first added); the walk
    // takes time in proportion to the index.
    const value_type& GetAt(int index) const {
        if (index < 0) throw base::ArgumentOutOfRangeException("index");
        auto node = _list.begin();
        for (int i = 0; i < index && node != _list.end(); ++i) ++node;
        if (node == _list.end()) throw base::KeyNotFoundException();
        return *node;
    }

    // Replaces the value of a present key in its place; a missing key raises
    // the key-not-found error (C#'s indexer assignment without the insert).
    void Set(const TKey& key, TValue value) {
        ValueData& entry = _dict.At(key);
        entry.listNode->second = value;
        entry.value = std::move(value);
    }

    const_iterator begin() const { return _list.begin(); }
    const_iterator end() const { return _list.end(); }

private:
    struct ValueData {
        TValue value;
        typename List::iterator listNode;
    };

    base::Dictionary<TKey, ValueData, Hash> _dict;
    List _list;
};

}  // namespace DravEngine::Collections
