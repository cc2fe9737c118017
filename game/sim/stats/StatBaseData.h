#pragma once
// How one stat is registered: its base value, fixed floor and cap, the stats
// that scale its floor and cap by the base and the stat whose being set makes
// it immune, and the stat recomputed right after it (set by the engine when
// a stat linked to this one is registered).

#include <optional>

namespace Vornak::Game::SinglePlayer {

template <class T>
struct StatBaseData {
    float baseValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    std::optional<T> minValueStat;
    std::optional<T> maxValueStat;
    std::optional<T> immuneStat;
    std::optional<T> parentStat;

    StatBaseData() = default;
    StatBaseData(float baseValue, float minValue, float maxValue, std::optional<T> minValueStat = std::nullopt,
                 std::optional<T> maxValueStat = std::nullopt, std::optional<T> immuneStat = std::nullopt)
        : baseValue(baseValue),
          minValue(minValue),
          maxValue(maxValue),
          minValueStat(minValueStat),
          maxValueStat(maxValueStat),
          immuneStat(immuneStat) {}

    friend bool operator==(const StatBaseData&, const StatBaseData&) = default;
};

}  // namespace Vornak::Game::SinglePlayer
