#pragma once
// A bounded list that drops its front element when an insertion takes it past
// MaxCount. The elements live in a ring of MaxCount + 1 slots, so the append
// and the drop move nothing and allocate nothing; only raising MaxCount past
// the ring's size grows it.

#include "base/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace DravEngine::Network::Collections {

template <class T>
class CircularBuffer {
public:
    explicit CircularBuffer(std::int32_t length)
        : _maxCount(length), _slots(static_cast<std::size_t>(std::max(length, 0)) + 1) {}

    std::int32_t Count() const { return _count; }
    std::int32_t MaxCount() const { return _maxCount; }
    // Lowering it trims nothing now: each later insertion drops at most one element.
    void SetMaxCount(std::int32_t maxCount) { _maxCount = maxCount; }

    void Insert(const T& data) {
        if (static_cast<std::size_t>(_count) == _slots.size()) Grow();
        _slots[Slot(_count)] = data;
        ++_count;
        if (_count > _maxCount) {
            _head = Slot(1);
            --_count;
        }
    }

    void Clear() {
        _count = 0;
        _head = 0;
    }

    // Moves the last element forward to its place, the others being in order
    // by `comparison` (negative, zero or positive as x sorts before, with or
    // after y). An element equal to its predecessor stays behind it.
    template <class Comparison>
    void OptimizedReverseSort(Comparison&& comparison) {
        for (std::int32_t i = _count - 2; i >= 0; --i) {
            T& x = _slots[Slot(i + 1)];
            T& previous = _slots[Slot(i)];
            if (comparison(x, previous) >= 0) return;
            std::swap(x, previous);
        }
    }

    // Copy of the element at `key` (0 = front).
    T operator[](std::int32_t key) const { return At(key); }

    // The element at `key` without a copy.
    const T& At(std::int32_t key) const {
        if (key < 0 || key >= _count) throw base::ArgumentOutOfRangeException("index");
        return _slots[Slot(key)];
    }

private:
    // No division: index is below the ring's size.
    std::size_t Slot(std::int32_t index) const {
        const std::size_t slot = _head + static_cast<std::size_t>(index);
        return slot < _slots.size() ? slot : slot - _slots.size();
    }

    void Grow() {
        std::vector<T> slots(
            std::max<std::size_t>(static_cast<std::size_t>(std::max(_maxCount, 0)) + 1, _slots.size() * 2));
        for (std::int32_t i = 0; i < _count; ++i) slots[static_cast<std::size_t>(i)] = std::move(_slots[Slot(i)]);
        _slots = std::move(slots);
        _head = 0;
    }

    std::int32_t _maxCount;
    std::vector<T> _slots;
    std::size_t _head = 0;
    std::int32_t _count = 0;
};

}  // namespace DravEngine::Network::Collections
