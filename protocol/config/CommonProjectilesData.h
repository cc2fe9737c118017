/*
 * Holds the scale ranges of spit projectiles, spit puddles, footprints and bomb projectiles as Min
 * and Max pairs; the interpolation is left to the reader of the record. Pairs missing from the
 * text stay at zero scale.
 */
#pragma once
// Projectile scales ("/projectiles"): each pair is the scale at normalised
// size 0 (Min) and 1 (Max), interpolated linearly.

#include "base/FieldTable.h"
#include "protocol/config/SerializableVector2.h"

namespace Vornak::Common::Config {

struct CommonProjectilesData {
    Serialization::SerializableVector2 spitProjectileMinScale;
    Serialization::SerializableVector2 spitProjectileMaxScale;
    Serialization::SerializableVector2 spitPuddleMinScale;
    Serialization::SerializableVector2 spitPuddleMaxScale;
    Serialization::SerializableVector2 footprintMinScale;
    Serialization::SerializableVector2 footprintMaxScale;
    Serialization::SerializableVector2 bombProjectileMinScale;
    Serialization::SerializableVector2 bombProjectileMaxScale;

    friend bool operator==(const CommonProjectilesData&, const CommonProjectilesData&) = default;
};

// Repeats the struct's members in declaration order; keep the two in step when a member is added
// or renamed.
VORNAK_FIELDS(CommonProjectilesData, spitProjectileMinScale, spitProjectileMaxScale, spitPuddleMinScale,
              spitPuddleMaxScale, footprintMinScale, footprintMaxScale, bombProjectileMinScale, bombProjectileMaxScale)

}  // namespace Vornak::Common::Config
