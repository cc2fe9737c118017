#pragma once
// The quest settings by quest type, read from the quests JSON text (an
// object keyed by QuestType names) at start; replaced whole by every later
// initialisation. Main thread.
//
// Failures: a missing or unreadable file raises the IO error and changes
// nothing; malformed JSON raises the reader's error, with JsonData already
// holding the new text and Data its previous value.

#include "base/Dictionary.h"
#include "game/frame/quests/QuestType.h"
#include "protocol/config/QuestData.h"

#include <string>
#include <string_view>

namespace Vornak::Quests {

class QuestsConfig {
public:
    using QuestData = Config::QuestData;
    using RewardData = Config::RewardData;
    using Table = base::Dictionary<QuestType, QuestData>;

    static const Table& Data();
    static const std::string& JsonData();

    // Reads the whole file as UTF-8 text, then as InitializeFromData.
    static void Initialize(const std::string& fileName);
    static void InitializeFromData(std::string jsonContent);
};

}  // namespace Vornak::Quests
