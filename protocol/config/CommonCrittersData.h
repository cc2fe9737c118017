/*
 * Holds the body scale and collider geometry of four critters as plain values, with no logic
 * beyond equality. Each collider is an offset paired with a radius, and every member starts at
 * zero until a configuration text fills it.
 */
#pragma once
// Critter bodies ("/critters"): a body scale and circular colliders given by
// offset and radius; the lizard has two colliders.

#include "base/FieldTable.h"
#include "protocol/config/SerializableVector2.h"

namespace Vornak::Common::Config {

struct CommonCrittersData {
    Serialization::SerializableVector2 lizardScale;
    Serialization::SerializableVector2 lizardFirstColliderOffset;
    // Stays 0 when the text omits it, so a forgotten radius gives a zero-sized collider rather
    // than a parse error.
    float lizardFirstColliderRadius = 0.0f;
    Serialization::SerializableVector2 lizardSecondColliderOffset;
    float lizardSecondColliderRadius = 0.0f;
    Serialization::SerializableVector2 birdScale;
    Serialization::SerializableVector2 birdColliderOffset;
    float birdColliderRadius = 0.0f;
    Serialization::SerializableVector2 catScale;
    Serialization::SerializableVector2 catColliderOffset;
    float catColliderRadius = 0.0f;
    Serialization::SerializableVector2 kangarooScale;
    Serialization::SerializableVector2 kangarooColliderOffset;
    float kangarooColliderRadius = 0.0f;

    // Compares the floats exactly, with no tolerance.
    friend bool operator==(const CommonCrittersData&, const CommonCrittersData&) = default;
};

VORNAK_FIELDS(CommonCrittersData, lizardScale, lizardFirstColliderOffset, lizardFirstColliderRadius,
              lizardSecondColliderOffset, lizardSecondColliderRadius, birdScale, birdColliderOffset, birdColliderRadius,
              catScale, catColliderOffset, catColliderRadius, kangarooScale, kangarooColliderOffset,
              kangarooColliderRadius)

}  // namespace Vornak::Common::Config
