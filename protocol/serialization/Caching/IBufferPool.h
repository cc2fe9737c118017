#pragma once
// Scratch buffers for writing messages. The caller owns a buffer from
// GetFreeBuffer until it hands it back with ReturnBuffer; the pool decides
// the buffers' size, and nothing is written beyond a buffer's length.

#include <cstdint>
#include <vector>

namespace DWebSockets::Serialization::Caching {

class IBufferPool {
public:
    virtual ~IBufferPool() = default;
    virtual std::vector<std::uint8_t> GetFreeBuffer() = 0;
    virtual void ReturnBuffer(std::vector<std::uint8_t> buffer) = 0;
};

}  // namespace DWebSockets::Serialization::Caching
