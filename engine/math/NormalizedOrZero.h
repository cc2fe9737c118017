#pragma once

namespace engine {

// The engine's rule for normalising a vector: divide by the length when it
// is above the type's kEpsilon, else zero. Shared by the vector types.
template <typename V>
V NormalizedOrZero(const V& v) {
    const float mag = v.magnitude();
    return mag > V::kEpsilon ? v / mag : V::zero;
}

}  // namespace engine
