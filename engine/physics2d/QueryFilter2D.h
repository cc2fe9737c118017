#pragma once
// What a query may report: colliders on the layers of the mask, and
// triggers only if hitTriggers (by default the world's queriesHitTriggers).
// A bare layer mask converts to a filter.

#include <optional>

namespace engine {

struct QueryFilter2D {
    // Every layer but "Ignore Raycast" (2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = -1;

    int layerMask = kDefaultRaycastLayers;
    std::optional<bool> hitTriggers;

    constexpr QueryFilter2D() = default;
    constexpr QueryFilter2D(int mask) : layerMask(mask) {}  // NOLINT: a mask is a filter
    constexpr QueryFilter2D(int mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
};

}  // namespace engine
