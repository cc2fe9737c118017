#pragma once
// Which layers collide with which: 32 masks, symmetric, all layers collide
// at first. Authored as a resource (JSON) naming layer pairs that do not:
//
//   { "ignore": [ ["Player", "Terrain"], ["UI", "Default"] ] }
//
// Every name must be a layer of the running engine; a missing layer or a
// malformed file fails at load with base::ArgumentException naming it.

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

class LayerNames;

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix();

    bool Collides(int layerA, int layerB) const {
        return (masks_[static_cast<std::size_t>(layerA)] >> layerB & 1u) != 0;
    }
    // Throws base::ArgumentOutOfRangeException outside 0..31.
    void SetIgnore(int layerA, int layerB, bool ignore);
    std::uint32_t MaskOf(int layer) const;
    void SetMask(int layer, std::uint32_t mask);

    // Replaces the matrix by the one the text describes.
    void Load(std::string_view json, const LayerNames& layers);

private:
    std::array<std::uint32_t, 32> masks_;
};

}  // namespace engine
