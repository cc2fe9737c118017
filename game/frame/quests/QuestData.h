#pragma once
// The back end's quest record: the quest shown on a daily quest card with
// its times, state and settings. Read by the JSON package from the quest
// replies, by member name.

#include "base/DateTime.h"
#include "base/FieldTable.h"
#include "protocol/config/QuestData.h"

#include <cstdint>
#include <string>

namespace Vornak::Quests::Dto {

struct Quest {
    std::int32_t Id = 0;
    std::string Name;
};
VORNAK_FIELDS(Quest, Id, Name)

struct QuestData {
    ::Vornak::Quests::Dto::Quest Quest;
    base::DateTime StartTime;
    base::DateTime EndTime;
    // Seconds to wait for the next quest.
    std::int64_t WaitTimeSeconds = 0;
    bool IsCompleted = false;
    Config::QuestData QuestConfigData;
};
VORNAK_FIELDS(QuestData, Quest, StartTime, EndTime, WaitTimeSeconds, IsCompleted, QuestConfigData)

}  // namespace Vornak::Quests::Dto
