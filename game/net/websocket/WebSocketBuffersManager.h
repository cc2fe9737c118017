#pragma once
// Pools of byte arrays of every exact length in two ranges (ends included),
// lent to the web-socket client for received messages and given back by
// whoever processed them, so that receiving allocates nothing in the common
// case. A length's list starts with its range's amount of arrays and keeps a
// returned array while it holds fewer than that amount; other lengths are
// never pooled.
//
// The lists are filled lazily: an array a list holds but never lent is made
// when it is first taken, so a pool of 25 MB costs nothing until it is used.
// What callers see is the same as with every array made up front.
//
// Any thread: one lock covers the lists (the client's thread takes arrays,
// the program's thread gives them back).

#include "engine/websocket/ReceiveBufferHook.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace DWebSockets {

class WebSocketBuffersManager final : public engine::ReceiveBufferHook {
public:
    // A negative length or amount throws base::ArgumentOutOfRangeException.
    WebSocketBuffersManager(std::int64_t smallBuffersStartSize, std::int64_t smallBuffersEndSize,
                            std::int64_t smallBuffersAmount, std::int64_t largeBuffersStartSize,
                            std::int64_t largeBuffersEndSize, std::int64_t largeBuffersAmount);

    // An array of exactly `size` bytes from its list, or none.
    std::optional<std::vector<std::uint8_t>> GetFreeBuffer(std::size_t size) override;
    // Kept while its length's list has room, else dropped.
    void ReleaseBuffer(std::vector<std::uint8_t> buffer) override;

    // How many arrays the list of `size` holds (0 for lengths outside both ranges).
    std::int64_t FreeBuffersCount(std::size_t size) const;
    // The bytes of every array the lists hold.
    std::int64_t FreeBytes() const;

private:
    struct BufferList {
        std::vector<std::vector<std::uint8_t>> free;
        std::int64_t unmade = 0;  // held, not made yet
        std::int64_t capacity = 0;
        std::int64_t Count() const { return static_cast<std::int64_t>(free.size()) + unmade; }
    };

    void AddRange(std::int64_t start, std::int64_t end, std::int64_t amount, bool setsCapacity);

    std::int64_t _smallBufferStartSize;
    std::int64_t _smallBufferEndSize;
    std::int64_t _smallBuffersAmount;
    std::int64_t _largeBuffersStartSize;
    std::int64_t _largeBuffersEndSize;
    std::int64_t _largeBuffersAmount;

    mutable std::mutex _lock;
    std::map<std::int64_t, BufferList> _buffers;
};

}  // namespace DWebSockets
