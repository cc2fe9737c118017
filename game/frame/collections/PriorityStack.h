#pragma once
// Values pushed under string ids, the most recently pushed one still present
// being the one in force (the top). Any value can be taken out by its id;
// values with a finite lifetime leave once it has run out, checked by an
// Update the owner calls once a frame.
//
// Listeners run inside Push, Pop, Clear and Update, after the stack has
// changed (so Count is current): every push raises OnItemPushed and then
// OnHighestPriorityChanged; every departure, by id, expiry or Clear, raises
// exactly one OnItemPopped, followed by OnHighestPriorityChanged (the new
// top, or the default T when empty) only when the top left.
//
// Lifetimes are measured on the signed 32-bit millisecond tick count, taken
// as wrapping differences. Main thread only.

#include "base/Dictionary.h"
#include "base/Event.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace DravEngine::Collections {

template <class T>
class PriorityStack {
public:
    static constexpr int INITIAL_CAPACITY = 256;
    using TickSource = std::function<std::int32_t()>;

    base::Event<const T&> OnHighestPriorityChanged;
    base::Event<const T&> OnItemPushed;
    base::Event<const T&> OnItemPopped;

    // `tickCount` reads the millisecond tick count; the engine's by default.
    explicit PriorityStack(TickSource tickCount = &engine::Time::tickCount)
        : _itemsDictionary(INITIAL_CAPACITY), _tickCount(std::move(tickCount)) {
        _items.reserve(INITIAL_CAPACITY);
    }

    int Count() const { return static_cast<int>(_items.size()); }

    // Pushes `item` under `id` for `duration` seconds (infinite: no expiry). A
    // present id is left as it is, with its own start and lifetime.
    void Push(const std::string& id, T item, float duration) {
        if (_itemsDictionary.ContainsKey(id)) return;
        ItemData data{++_prevId, id, _tickCount(), duration, std::move(item)};
        _items.push_back(data);
        _itemsDictionary.Add(id, std::move(data));
        const T& pushed = _items.back().data;
        OnItemPushed.Invoke(pushed);
        OnHighestPriorityChanged.Invoke(pushed);
    }

    // Removes the item with this id and returns its value; a missing id
    // raises the key-not-found error and changes nothing.
    T Pop(const std::string& id) {
        ItemData removed = _itemsDictionary.At(id);
        const bool wasTop = _items.back().id == removed.id;
        _items.erase(
            std::find_if(_items.begin(), _items.end(), [&](const ItemData& item) { return item.id == removed.id; }));
        _itemsDictionary.Remove(id);
        OnItemPopped.Invoke(removed.data);
        if (wasTop) OnHighestPriorityChanged.Invoke(_items.empty() ? T() : T(_items.back().data));
        return std::move(removed.data);
    }

    // Pop when the id is present; otherwise false, the default T and no event.
    bool TryPop(const std::string& id, T& result) {
        if (!_itemsDictionary.ContainsKey(id)) {
            result = T();
            return false;
        }
        result = Pop(id);
        return true;
    }

    // Pops every item, newest first.
    void Clear() {
        while (!_items.empty()) Pop(std::string(_items.back().stringId));
    }

    // Pops, oldest first, every item whose lifetime has run out. A lifetime of
    // zero or less ends here at once; one that is not a number never ends.
    void Update() {
        const std::int32_t now = _tickCount();
        std::vector<std::string> expired;
        for (const ItemData& item : _items) {
            if (std::isinf(item.duration)) continue;
            const auto elapsed =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(item.startTime));
            if (static_cast<float>(elapsed) / 1000.0f >= item.duration) expired.push_back(item.stringId);
        }
        // A listener may already have taken out a later one.
        T ignored;
        for (const std::string& id : expired) TryPop(id, ignored);
    }

private:
    struct ItemData {
        int id;
        std::string stringId;
        std::int32_t startTime;
        float duration;
        T data;
    };

    std::vector<ItemData> _items;
    base::Dictionary<std::string, ItemData> _itemsDictionary;
    int _prevId = 0;
    TickSource _tickCount;
};

}  // namespace DravEngine::Collections
