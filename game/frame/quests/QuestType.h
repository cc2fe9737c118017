#pragma once
// The kinds of daily quest (one byte on the wire in the quest-completed call).

#include "base/FieldTable.h"

#include <cstdint>

namespace Vornak::Quests {

enum class QuestType : std::int32_t {
    dailyReward = 1,
    dailyLeaderboardMedium = 2,
};
VORNAK_ENUM_NAMES(QuestType, dailyReward, dailyLeaderboardMedium)

}  // namespace Vornak::Quests
