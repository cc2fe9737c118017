/*
 * Keeps one list per exact length in a map that the constructor fills once; later calls change
 * only the lists. Taking an array lowers its list's count and giving one back raises it, up to the
 * capacity. A list does not remember which arrays it lent: it judges a returned one by length and
 * room alone.
 */
#include "game/net/websocket/WebSocketBuffersManager.h"

#include "base/Exceptions.h"

#include <utility>

namespace DWebSockets {
namespace {

void CheckNotNegative(std::int64_t value, const char* name) {
    if (value < 0) throw base::ArgumentOutOfRangeException(name, "Lengths and amounts of buffers may not be negative.");
}

}  // namespace

// Only starts and amounts are checked; an end below its start makes an empty range, which adds no
// lists.
WebSocketBuffersManager::WebSocketBuffersManager(std::int64_t smallBuffersStartSize, std::int64_t smallBuffersEndSize,
                                                 std::int64_t smallBuffersAmount, std::int64_t largeBuffersStartSize,
                                                 std::int64_t largeBuffersEndSize, std::int64_t largeBuffersAmount)
    : _smallBufferStartSize(smallBuffersStartSize),
      _smallBufferEndSize(smallBuffersEndSize),
      _smallBuffersAmount(smallBuffersAmount),
      _largeBuffersStartSize(largeBuffersStartSize),
      _largeBuffersEndSize(largeBuffersEndSize),
      _largeBuffersAmount(largeBuffersAmount) {
    CheckNotNegative(smallBuffersStartSize, "smallBuffersStartSize");
    CheckNotNegative(smallBuffersAmount, "smallBuffersAmount");
    CheckNotNegative(largeBuffersStartSize, "largeBuffersStartSize");
    CheckNotNegative(largeBuffersAmount, "largeBuffersAmount");
    AddRange(_smallBufferStartSize, _smallBufferEndSize, _smallBuffersAmount, true);
    AddRange(_largeBuffersStartSize, _largeBuffersEndSize, _largeBuffersAmount, false);
}

// A length in both ranges gets both amounts at first and keeps up to the small range's amount.
void WebSocketBuffersManager::AddRange(std::int64_t start, std::int64_t end, std::int64_t amount, bool setsCapacity) {
    for (std::int64_t length = start; length <= end; ++length) {
        BufferList& list = _buffers[length];
        list.unmade += amount;
        // With small lengths 1 to 10 at 5 arrays and large ones 8 to 20 at 3, length 9 starts with
        // 8 arrays but a capacity of 5, so returns are dropped until its count is below 5; length
        // 15 gets 3 and 3.
        const bool inSmallRange = length >= _smallBufferStartSize && length <= _smallBufferEndSize;
        if (setsCapacity || !inSmallRange) list.capacity = amount;
    }
}

std::optional<std::vector<std::uint8_t>> WebSocketBuffersManager::GetFreeBuffer(std::size_t size) {
    const std::lock_guard lock(_lock);
    const auto it = _buffers.find(static_cast<std::int64_t>(size));
    if (it == _buffers.end()) return std::nullopt;
    BufferList& list = it->second;
    // Returned arrays go out before new ones are made, so memory grows only when none is free. A
    // reused array is not cleared here; a new one is zeroed.
    if (!list.free.empty()) {
        std::vector<std::uint8_t> buffer = std::move(list.free.back());
        list.free.pop_back();
        return buffer;
    }
    if (list.unmade == 0) return std::nullopt;
    --list.unmade;
    return std::vector<std::uint8_t>(size);
}

void WebSocketBuffersManager::ReleaseBuffer(std::vector<std::uint8_t> buffer) {
    const std::lock_guard lock(_lock);
    const auto it = _buffers.find(static_cast<std::int64_t>(buffer.size()));
    if (it == _buffers.end()) return;
    BufferList& list = it->second;
    // Unmade arrays count too: a list of 5 that has lent nothing refuses a sixth, and after one
    // loan it has room for one.
    if (list.Count() < list.capacity) list.free.push_back(std::move(buffer));
}

std::int64_t WebSocketBuffersManager::FreeBuffersCount(std::size_t size) const {
    const std::lock_guard lock(_lock);
    const auto it = _buffers.find(static_cast<std::int64_t>(size));
    return it == _buffers.end() ? 0 : it->second.Count();
}

std::int64_t WebSocketBuffersManager::FreeBytes() const {
    const std::lock_guard lock(_lock);
    std::int64_t bytes = 0;
    // Unmade arrays count at full length: lengths 1 to 3 with 2 arrays each give 12 bytes before
    // any array is allocated.
    for (const auto& [length, list] : _buffers) bytes += length * list.Count();
    return bytes;
}

}  // namespace DWebSockets
