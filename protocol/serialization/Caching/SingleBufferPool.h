#pragma once
// A pool of exactly one scratch buffer, without a lock: the form the network
// client uses, where one receive loop writes every frame. Asking for the
// buffer while it is out fails with ArgumentOutOfRangeException.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/serialization/Caching/IBufferPool.h"

namespace DWebSockets::Serialization::Caching {

class SingleBufferPool : public IBufferPool {
public:
    explicit SingleBufferPool(std::size_t bufferSize) : buffer_(bufferSize) {}

    std::vector<std::uint8_t> GetFreeBuffer() override;
    void ReturnBuffer(std::vector<std::uint8_t> buffer) override;
    bool HasFreeBuffer() const { return !out_; }

private:
    std::vector<std::uint8_t> buffer_;
    bool out_ = false;
};

}  // namespace DWebSockets::Serialization::Caching
