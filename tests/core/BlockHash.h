#pragma once
// Keys whose hash is their value shifted right by 8: keys of one 256-block
// share one home bucket and one step, and keys below 256 hash to 0.
#include <cstdint>

#include "core/collections/Comparator.h"

namespace Quellix::Ostrel::CoreTests {

class BlockHash : public IComparator<int64_t> {
public:
    bool IsNone(const int64_t& k) const override { return k == 0; }
    bool Equals(const int64_t& a, const int64_t& b) const override { return a == b; }
    int32_t GetHashCode(const int64_t& k) const override { return static_cast<int32_t>(k >> 8); }
};
inline const BlockHash kBlockHash;

}  // namespace Quellix::Ostrel::CoreTests
