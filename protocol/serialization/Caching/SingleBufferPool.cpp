/*
 * Lends its one buffer by moving the storage out and back in, with out_ marking the loan, so
 * neither direction copies the bytes.
 */
#include "protocol/serialization/Caching/SingleBufferPool.h"

#include <utility>

#include "base/Exceptions.h"

namespace DWebSockets::Serialization::Caching {

std::vector<std::uint8_t> SingleBufferPool::GetFreeBuffer() {
    if (out_) throw base::ArgumentOutOfRangeException("index");
    out_ = true;
    return std::move(buffer_);
}

void SingleBufferPool::ReturnBuffer(std::vector<std::uint8_t> buffer) {
    buffer_ = std::move(buffer);
    out_ = false;
}

}  // namespace DWebSockets::Serialization::Caching
