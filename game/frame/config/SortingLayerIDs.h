#pragma once
// The sorting layers of the game's world (GameConfig::SortingLayerIDs):
// each name is the name of the drawing layer it stands for. Declared at
// namespace scope so that the render effects build before the
// configuration object, which names it as its own. The values reach scene
// data.

#include <cstdint>

#include "base/FieldTable.h"

namespace Vornak::Nested::GameConfig {

enum class SortingLayerIDs : std::int32_t {
    Default = 0,
    Background = 1,
    Puddle = 4,
    Pickupable = 7,
    Player = 10,
    Projectile = 15,
};
VORNAK_ENUM_NAMES(SortingLayerIDs, Default, Background, Puddle, Pickupable, Player, Projectile)

}  // namespace Vornak::Nested::GameConfig
