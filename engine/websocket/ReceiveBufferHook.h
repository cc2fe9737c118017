#pragma once
// Lends the web-socket client byte arrays of an exact length for received
// messages, so that a program with pools of such arrays receives without
// allocating. The client asks for an array as long as the message; when the
// hook has none it allocates one itself. The array then belongs to whoever
// receives the message, who gives it back with ReleaseBuffer once done.
// Both calls may come from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class ReceiveBufferHook {
public:
    virtual ~ReceiveBufferHook() = default;
    // An array of exactly `size` bytes, or none.
    virtual std::optional<std::vector<std::uint8_t>> GetFreeBuffer(std::size_t size) = 0;
    virtual void ReleaseBuffer(std::vector<std::uint8_t> buffer) = 0;
};

// The array a client copies a received message of `size` bytes into: the
// hook's when it lends one that long (one of another length goes back to
// it), else a new one.
inline std::vector<std::uint8_t> ArrayForMessage(ReceiveBufferHook* hook, std::size_t size) {
    std::optional<std::vector<std::uint8_t>> array;
    if (hook != nullptr) array = hook->GetFreeBuffer(size);
    if (array && array->size() == size) return std::move(*array);
    if (array) hook->ReleaseBuffer(std::move(*array));
    return std::vector<std::uint8_t>(size);
}

}  // namespace engine
