#pragma once
// The shared player configuration ("/player"): mass and scale rules, the
// level thresholds, speed-cursor radii and match timings.

#include <cstdint>
#include <vector>

#include "base/FieldTable.h"
#include "protocol/config/SerializableVector2.h"

namespace Vornak::Common::Config {

struct CommonPlayerData {
    // Mass is rounded down to a multiple of this before scaling.
    int32_t massStep = 0;
    // A creature whose mass falls below this dies.
    int32_t minAliveMass = 0;
    int32_t minScalingMass = 0;
    // Mass at which the scale factor reaches 1.
    int32_t maxScalingMass = 0;
    // Handed to the scale rule, which does not use it.
    Serialization::SerializableVector2 minScale;
    // Body scale at scale factor 1.
    Serialization::SerializableVector2 maxScale;
    int32_t maxChatMessageLength = 0;
    // Seconds of the level-up choice countdown.
    float generalEggedTime = 0.0f;
    float shareEggedTime = 0.0f;
    // Seconds a player must hold first place to get the crown.
    float timeToLeadershipCrown = 0.0f;
    // Speed-cursor bounds at body scale 0 (From) and 1 (To).
    float minSpeedCursorRadiusFrom = 0.0f;
    float minSpeedCursorRadiusTo = 0.0f;
    float maxSpeedCursorRadiusFrom = 0.0f;
    float maxSpeedCursorRadiusTo = 0.0f;
    int32_t ultimateAbilitySlotIndex = 0;
    // Start mass of each level; entry 0 belongs to level 1.
    std::vector<int32_t> levelsMass;

    friend bool operator==(const CommonPlayerData&, const CommonPlayerData&) = default;
};

VORNAK_FIELDS(CommonPlayerData, massStep, minAliveMass, minScalingMass, maxScalingMass, minScale, maxScale,
              maxChatMessageLength, generalEggedTime, shareEggedTime, timeToLeadershipCrown, minSpeedCursorRadiusFrom,
              minSpeedCursorRadiusTo, maxSpeedCursorRadiusFrom, maxSpeedCursorRadiusTo, ultimateAbilitySlotIndex,
              levelsMass)

}  // namespace Vornak::Common::Config
