#pragma once
// A daily gate: a feature available again once a new daily period (ending
// each day at _ResetHourUTC:00 UTC) has begun since it was last used. The
// date of that use is the end of its period, kept in the preference
// "LastLoginDateEpochSeconds", which every daily gate shares. Without a
// clock (the server's not fetched and _UseLocalTime off) a gate answers not
// available and never moves its date.
//
// It refreshes (moves the date on its own when _AutoCollectReward is set and
// a new day has come) at creation with the local clock, when the server
// time arrives (OnServerTimeRequestCompleteEvent, while enabled) and when
// the application returns from a pause. A stored value that is no date
// counts as never used.

#include "base/DateTime.h"
#include "base/TimeSpan.h"
#include "framework/observing/GlobalObserver.h"
#include "framework/observing/ObserverEvents.h"
#include "game/frame/daily/TimeFeatureResetComponent.h"

#include <optional>
#include <string>

namespace Vornak {

class DailyFeatureResetComponent : public TimeFeatureResetComponent {
public:
    static constexpr const char* kMissingKeyText = "The key for saving the user's daily feature data is not set!";

    std::string _Name;
    int _ResetHourUTC = 0;
    // Must be set (an empty key fails at creation).
    std::string _DailyFeatureDataKey;
    bool _ShouldResetStreakOnMissedDay = true;
    bool _AutoCollectReward = false;

    const std::string& Name() const { return _Name; }
    bool IsDailyFeatureAvailable() const;
    void UpdateDailyFeatureLoginDate();
    // From now to the end of the current period, as hours, minutes and seconds.
    base::TimeSpan TimeLeftBeforeReset() const;
    // "hh:mm:ss".
    std::string TimeLeftBeforeResetInString() const;

    base::DateTime LastLoginDate() const { return _LastLoginDate; }
    bool IsInitialized() const { return _IsInitialized; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { _IsInitialized = true; }
    void OnApplicationPause(bool paused) override;

private:
    base::DateTime EndOfCurrentPeriod() const;
    bool ANewDayHasCome() const;
    void Refresh();
    void OnServerTimeRequestComplete(const Quellix::Observing::OnServerTimeRequestCompleteEvent&);

    base::DateTime _LastLoginDate;
    bool _IsInitialized = false;
    std::optional<Quellix::Observing::GlobalObserver::Callback<Quellix::Observing::OnServerTimeRequestCompleteEvent>>
        serverTimeObserver_;
};

}  // namespace Vornak
