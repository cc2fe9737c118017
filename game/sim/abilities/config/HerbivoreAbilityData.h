#pragma once
// The settings of the herbivore: fruit counts and bonus mass (fractions of the mass); one JSON
// text, its keys the field names.

#include <cstdint>

#include "game/sim/config/ConfigRecordJson.h"

namespace Vornak::Game::Abilities::Config {

struct HerbivoreAbilityData {
    std::int32_t fruitsToActivateFrom = 0;
    std::int32_t fruitsToActivateTo = 0;
    float bonusMassFromPercentage = 0.0f;
    float bonusMassToPercentage = 0.0f;
    std::int32_t maxUnfixedBonusMassThreshold = 0;
    std::int32_t bonusMassFixed = 0;
    float upgradePerLevelBonusMassPercentageIncrement = 0.0f;
};

VORNAK_CONFIG_RECORD(HerbivoreAbilityData, fruitsToActivateFrom, fruitsToActivateTo, bonusMassFromPercentage,
                     bonusMassToPercentage, maxUnfixedBonusMassThreshold, bonusMassFixed,
                     upgradePerLevelBonusMassPercentageIncrement)

}  // namespace Vornak::Game::Abilities::Config
