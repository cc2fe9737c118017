#pragma once
// The settings of the fly and its dive and bomb upgrades (times in seconds); one JSON text, its
// keys the field names.

#include <cstdint>

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct FlyAbilityData {
    SinglePlayer::CreatureModifierSet statModifier;
    float minActiveTime = 0.0f;
    float upgradePerLevelCooldownIncrement = 0.0f;
    SinglePlayer::CreatureModifierSet diveStatModifier;
    float diveTime = 0.0f;
    float bombSpawnInterval = 0.0f;
    std::int32_t maxBombsAmount = 0;
};

VORNAK_CONFIG_RECORD(FlyAbilityData, statModifier, minActiveTime, upgradePerLevelCooldownIncrement, diveStatModifier,
                     diveTime, bombSpawnInterval, maxBombsAmount)

}  // namespace Vornak::Game::Abilities::Config
