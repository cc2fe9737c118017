/*
 * Keeps the layer strings as compile-time constants, so the views stay valid for the whole run and
 * using them allocates nothing.
 */
#pragma once
// The physics layer names.

#include <string_view>

namespace DravEngine::Config {

struct Layers {
    static constexpr std::string_view PLAYER_LAYER = "Player";
    static constexpr std::string_view PICKUPABLE_LAYER = "Pickupable";
    static constexpr std::string_view TERRAIN_LAYER = "Terrain";
    static constexpr std::string_view DEFAULT_LAYER = "Default";
    static constexpr std::string_view DETECTION_LAYER = "Detection";
};

}  // namespace DravEngine::Config
