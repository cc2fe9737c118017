#pragma once
// The once-a-day login reward, available from a local time of day
// ("18:00" unless the shared configuration names another). The last reward
// time is the preference "DailyLogniDateKey" (UTC). A reward is available
// when the local time of day is past the daily time and, once one was
// claimed, only on a later local day; answering true claims it. A time that
// does not parse ("H:mm" or "H:mm:ss", invariant) leaves the reward
// unavailable. Main thread.

#include "base/TimeSpan.h"
#include "framework/config/ConfigUpdatedEvent.h"
#include "framework/observing/GlobalObserver.h"
#include "game/frame/startup/GameInitialization.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vornak {

class DailyLoginManagerComponent : public GameInitialization {
public:
    std::string _dailyLoginStartTime = "18:00";

    engine::Routine Initialize() override;
    bool IsRewardAvailable();

    // The parsed time of day; none when it does not parse.
    const std::optional<base::TimeSpan>& DailyLoginTime() const { return _dailyLoginDateTime; }
    static std::optional<base::TimeSpan> ParseTimeOfDay(std::string_view text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnConfigUpdated(const Quellix::Observing::ConfigUpdatedEvent& event);

    std::optional<base::TimeSpan> _dailyLoginDateTime;
    std::optional<Quellix::Observing::GlobalObserver::Callback<Quellix::Observing::ConfigUpdatedEvent>> configObserver_;
};

class DailyLoginManager {
public:
    DailyLoginManager() = delete;
    static void SetManager(DailyLoginManagerComponent* manager);
    static DailyLoginManagerComponent* Manager();
};

}  // namespace Vornak
