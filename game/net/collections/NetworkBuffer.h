#pragma once
// The time-ordered buffer of one replica's server states, with the lookup of
// the pair around a render time. Stamps are server milliseconds on a 32-bit
// clock that wraps, so both the ordering and the lookup compare them by the
// sign of their wrapping difference (the same as plain integers away from
// the wrap; buffered states span far less than 2^31 ms).
//
// Ids count insertions for the life of the buffer, through Clear, so an id
// names one insertion. Main thread only.

#include "game/net/collections/CircularBuffer.h"
#include "game/net/collections/NBData.h"
#include "game/net/websocket/TickCount.h"

#include <cstdint>

namespace DravEngine::Network::Collections {

// Negative, zero or positive as stamp `a` is earlier than, equal to or later than `b`.
inline std::int32_t CompareStamps(std::int32_t a, std::int32_t b) { return DWebSockets::TicksBetween(b, a); }

// The stamp `milliseconds` before `stamp`, wrapping.
inline std::int32_t StampBefore(std::int32_t stamp, std::int32_t milliseconds) {
    return DWebSockets::TicksBetween(milliseconds, stamp);
}

template <class T>
class NetworkBuffer {
public:
    explicit NetworkBuffer(std::int32_t length) : _buffer(length) {}

    std::int32_t Count() const { return _buffer.Count(); }

    // Stores a state; when full, the earliest state held before this one
    // leaves, so a late state older than all others still enters at the front.
    void Insert(const T& data, std::int32_t stateTime, bool isImmediately, bool isLast) {
        _buffer.Insert(NBData<T>{data, stateTime, _prevID + 1, isImmediately, isLast});
        _buffer.OptimizedReverseSort(&ByTime);
        ++_prevID;
    }

    // Keeps the id count.
    void Clear() { _buffer.Clear(); }

    // The pair for render time `currTime`: the latest started state and the
    // one after it; the newest alone when it has started and is not
    // `lastID`, the state used last; (second newest, newest) when it is.
    // Nothing (empty states, out of states) when the buffer is empty, every
    // state is later, or its only started state is `lastID`.
    void GetCurrentInterpolationStates(std::int32_t currTime, std::int32_t lastID, NBData<T>& fromState,
                                       NBData<T>& toState, bool& isOutOfStates) const {
        fromState = Empty();
        toState = Empty();
        isOutOfStates = true;
        const std::int32_t newest = Count() - 1;
        for (std::int32_t k = newest; k >= 0; --k) {
            const NBData<T>& state = _buffer.At(k);
            if (!state.time || CompareStamps(*state.time, currTime) > 0) continue;
            if (k < newest) {
                fromState = state;
                toState = _buffer.At(k + 1);
                isOutOfStates = false;
                return;
            }
            if (state.id != lastID) {
                fromState = state;
                toState = state;
                isOutOfStates = false;
                return;
            }
        }
    }

    // Copy of the state at `key` (0 = earliest stamp, Count() - 1 = newest).
    NBData<T> operator[](std::int32_t key) const { return _buffer[key]; }
    // The state at `key` without a copy.
    const NBData<T>& At(std::int32_t key) const { return _buffer.At(key); }

private:
    // Made once: some records' default constructors are not trivial.
    static const NBData<T>& Empty() {
        static const NBData<T> empty{};
        return empty;
    }

    static std::int32_t ByTime(const NBData<T>& x, const NBData<T>& y) { return CompareStamps(*x.time, *y.time); }

    CircularBuffer<NBData<T>> _buffer;
    std::int32_t _prevID = -1;
};

}  // namespace DravEngine::Network::Collections
