#pragma once
// How the hash map looks at its keys and values: whether a value is none (the
// mark of a free slot, and a key that cannot be stored), equality, and hash.

#include <cstdint>

namespace Quellix::Ostrel {

template <class T>
class IComparator {
public:
    virtual ~IComparator() = default;
    virtual bool IsNone(const T& obj) const = 0;
    virtual bool Equals(const T& a, const T& b) const = 0;
    // Values equal by Equals have equal hashes; maps keep the low 31 bits.
    virtual int32_t GetHashCode(const T& obj) const = 0;
};

}  // namespace Quellix::Ostrel
