#pragma once
// The settings of the bite shield: fruit to recharge for a small and a large creature; one JSON
// text, its keys the field names.

#include <cstdint>
#include <vector>

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct BiteShieldAbilityData {
    SinglePlayer::CreatureModifierSet statModifier;
    std::vector<std::int32_t> fruitsToRecharge;
};

VORNAK_CONFIG_RECORD(BiteShieldAbilityData, statModifier, fruitsToRecharge)

}  // namespace Vornak::Game::Abilities::Config
