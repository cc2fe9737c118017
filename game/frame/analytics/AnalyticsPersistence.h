#pragma once
// The persisted analytics record (JSON in the preference store) and the
// access path through which the hub reads and changes it. The record is in
// memory from its start-up step (109) on; before that the adapter has no
// manager, so reads answer none and changes are dropped. Every change is
// stored at once.

#include "base/FieldTable.h"
#include "game/frame/startup/GameInitialization.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Vornak {

struct AnalyticsPersistenceFile {
    // The last run has not come back to the foreground since its last pause or quit.
    bool IsForceQuitFlagged = false;
    // Kept in the record, not used.
    bool IsFirstLaunchFlagged = false;
    std::int32_t GameCount = 0;
    std::int32_t SessionCount = 0;
    // The session's length (minutes) when the flag was last set.
    float ForceQuitSessionTime = 0;
};
VORNAK_FIELDS(AnalyticsPersistenceFile, IsForceQuitFlagged, IsFirstLaunchFlagged, GameCount, SessionCount,
              ForceQuitSessionTime)

class IAnalyticsPersistenceManager {
public:
    using Change = std::function<void(AnalyticsPersistenceFile& record)>;
    virtual ~IAnalyticsPersistenceManager() = default;
    virtual std::optional<AnalyticsPersistenceFile> GetAnalyticsPersistenceFile() const = 0;
    virtual void SaveAnalyticsPersistenceFile(const Change& change) = 0;
};

class AnalyticsPersistenceManagerAdapterComponent;

class AnalyticsPersistenceManagerAdapter final : public IAnalyticsPersistenceManager {
public:
    // The step registers itself; nothing else needs to.
    static void SetManager(AnalyticsPersistenceManagerAdapterComponent* manager);

    std::optional<AnalyticsPersistenceFile> GetAnalyticsPersistenceFile() const override;
    void SaveAnalyticsPersistenceFile(const Change& change) override;
};

// Step 109: loads the stored record, or stores a new one when none is
// stored or the stored one does not read.
class AnalyticsPersistenceManagerAdapterComponent : public GameInitialization {
public:
    AnalyticsPersistenceFile PersistenceFile;

    GameInitializationPriority InitPriority() const override {
        return GameInitializationPriority::AnalyticsPersistenceAdapter;
    }
    engine::Routine Initialize() override;
};

}  // namespace Vornak
