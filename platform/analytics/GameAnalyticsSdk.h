#pragma once
// The game-analytics SDK: initialise, and its special-events component's
// check of the starting frame rate. Journalled ("game-analytics.jsonl" in
// the persistent folder).

#include "platform/analytics/SdkJournal.h"

namespace platform {

class GameAnalyticsSdk {
public:
    static constexpr const char* kJournalFile = "game-analytics.jsonl";

    GameAnalyticsSdk(engine::FileService& files, const std::filesystem::path& persistentDataPath)
        : journal_(files, persistentDataPath / kJournalFile) {}

    void Initialize();
    void CheckStartingFrameRate(float framesPerSecond);
    bool initialized() const { return initialized_; }
    const SdkJournal& journal() const { return journal_; }

private:
    SdkJournal journal_;
    bool initialized_ = false;
};

}  // namespace platform
