#pragma once
// The quest configuration record of the quests library ("/quests"). The
// shared configuration registry only stores it; the quests library's
// QuestsConfig names these records as QuestsConfig::QuestData and
// QuestsConfig::RewardData.

#include <cstdint>
#include <string>

#include "base/FieldTable.h"

namespace Vornak::Quests::Config {

struct RewardData {
    int32_t fuds = 0;
    int32_t randomGenes = 0;

    friend bool operator==(const RewardData&, const RewardData&) = default;
};

VORNAK_FIELDS(RewardData, fuds, randomGenes)

struct QuestData {
    RewardData reward;
    bool hasCondition = false;
    std::string conditionText;
    double updateTimeHours = 0.0;

    friend bool operator==(const QuestData&, const QuestData&) = default;
};

VORNAK_FIELDS(QuestData, reward, hasCondition, conditionText, updateTimeHours)

}  // namespace Vornak::Quests::Config
