#pragma once
// The level thresholds (the player configuration's levelsMass). Levels
// count from 1; LevelsMass()[i] is the start mass of level i + 1. Filled once
// at start-up and only read afterwards, so it takes no lock.

#include <cstdint>
#include <optional>
#include <vector>

namespace Vornak::Common::Config {

class IConfigsManager;

class LevelsInfo {
public:
    LevelsInfo() = delete;

    // Before Initialize or SetLevelsMass: base::NullReferenceException.
    static const std::vector<int32_t>& LevelsMass();
    static void SetLevelsMass(std::vector<int32_t> levelsMass);

    static void Initialize(const IConfigsManager& configsManager);

    // The start mass of the next level; none above the last level. A
    // negative level is out of range.
    static std::optional<int32_t> GetNextLevelMass(int32_t currLevel);
    // Mass still needed for the next level (negative when already past it);
    // 0 at the top level.
    static int32_t GetMassRemains(int32_t currLevel, int32_t currMass);
    // The start masses of this level and the next; both the same at the top
    // level. A level outside 1 to the number of levels is out of range.
    static void GetLevelMassBorders(int32_t currLevel, int32_t& fromMass, int32_t& toMass);
};

}  // namespace Vornak::Common::Config
