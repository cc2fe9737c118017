/*
 * Keeps the level start masses in one process-wide table and answers lookups on it. Initialize
 * copies them from the player configuration through SetLevelsMass; the queries go through
 * LevelsMass, so they fail until the table is set.
 */
#include "protocol/config/LevelsInfo.h"

#include "base/Exceptions.h"
#include "protocol/config/CommonPlayerData.h"
#include "protocol/config/IConfigsManager.h"

namespace Vornak::Common::Config {

namespace {

std::optional<std::vector<int32_t>>& Table() {
    static std::optional<std::vector<int32_t>> table;
    return table;
}

}  // namespace

const std::vector<int32_t>& LevelsInfo::LevelsMass() {
    if (!Table()) throw base::NullReferenceException();
    return *Table();
}

void LevelsInfo::SetLevelsMass(std::vector<int32_t> levelsMass) { Table() = std::move(levelsMass); }

void LevelsInfo::Initialize(const IConfigsManager& configsManager) {
    SetLevelsMass(configsManager.GetConfig<CommonPlayerData>().levelsMass);
}

std::optional<int32_t> LevelsInfo::GetNextLevelMass(int32_t currLevel) {
    const std::vector<int32_t>& levels = LevelsMass();
    if (currLevel < 0) throw base::IndexOutOfRangeException();
    // The 1-based level doubles as the 0-based index of the next one: with {10, 25, 60}, level 1
    // gives 25 and level 3 gives none. Level 0 gives 10.
    if (static_cast<size_t>(currLevel) >= levels.size()) return std::nullopt;
    return levels[static_cast<size_t>(currLevel)];
}

int32_t LevelsInfo::GetMassRemains(int32_t currLevel, int32_t currMass) {
    // With a next threshold of 25, mass 18 leaves 7 and mass 30 gives -5.
    const std::optional<int32_t> next = GetNextLevelMass(currLevel);
    if (!next) return 0;
    // Wraps like the 32-bit original instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(*next) - static_cast<uint32_t>(currMass));
}

void LevelsInfo::GetLevelMassBorders(int32_t currLevel, int32_t& fromMass, int32_t& toMass) {
    const std::vector<int32_t>& levels = LevelsMass();
    if (currLevel < 1 || static_cast<size_t>(currLevel) > levels.size()) throw base::IndexOutOfRangeException();
    fromMass = levels[static_cast<size_t>(currLevel - 1)];
    // With {10, 25, 60}, level 3 yields 60 and 60.
    toMass = GetNextLevelMass(currLevel).value_or(fromMass);
}

}  // namespace Vornak::Common::Config
