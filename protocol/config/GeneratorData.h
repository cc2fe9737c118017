#pragma once
// The single-player world generators' records; the generators text of the
// game frame is a map from GeneratorType to GeneratorData.

#include <cstdint>
#include <vector>

#include "base/FieldTable.h"

namespace Vornak::Common::Generators {

enum class GeneratorType : uint8_t {
    bots = 1,
    fruits = 2,
    spits = 3,
    footprints = 4,
    bushes = 5,
    stones = 6,
    trees = 7,
    flowers = 8,
    bombs = 9,
    lizards = 10,
    birds = 11,
    cats = 12,
    kangaroos = 13,
};

VORNAK_ENUM_NAMES(GeneratorType, bots, fruits, spits, footprints, bushes, stones, trees, flowers, bombs, lizards, birds,
                  cats, kangaroos)

struct AreaData {
    // Bounds as fractions 0..1 of the world's width and height, from its left and bottom edges.
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
    float density = 0.0f;

    friend bool operator==(const AreaData&, const AreaData&) = default;
};

VORNAK_FIELDS(AreaData, xMin, xMax, yMin, yMax, density)

struct GeneratorData {
    std::vector<AreaData> areas;
    // A respawn delay is drawn uniformly between these.
    float respawnTimeFrom = 0.0f;
    float respawnTimeTo = 0.0f;
    bool respawnsOnSamePosition = false;
    bool respawnsWithSameParams = false;
    float gridDelta = 0.0f;
    float border = 0.0f;
    // Placement attempts per generation step.
    int32_t maxGenerationAttempts = 0;
    // Multiplies the attempts when the whole world is filled at once.
    int32_t massiveGenerationAttemptsMultiplier = 0;
    int32_t maxGenerationsPerTick = 0;

    friend bool operator==(const GeneratorData&, const GeneratorData&) = default;
};

VORNAK_FIELDS(GeneratorData, areas, respawnTimeFrom, respawnTimeTo, respawnsOnSamePosition, respawnsWithSameParams,
              gridDelta, border, maxGenerationAttempts, massiveGenerationAttemptsMultiplier, maxGenerationsPerTick)

}  // namespace Vornak::Common::Generators
