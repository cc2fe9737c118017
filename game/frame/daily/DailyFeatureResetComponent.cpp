/*
 * Opens a feature once per daily period by comparing two period ends: the one saved at the last
 * use and the one the clock gives now. Awake loads the saved end before anything is compared with
 * it. The server time event and the return from a pause then lead to Refresh, which may record a
 * use by itself. Recording saves the current period's end, which closes the gate until the next
 * period.
 */
#include "game/frame/daily/DailyFeatureResetComponent.h"

#include "base/Exceptions.h"
#include "base/Format.h"
#include "framework/ambit/DateTimeUtil.h"
#include "game/frame/daily/ServerClock.h"
#include "game/frame/global/SavesController.h"

namespace Vornak {
namespace {

using Global::SavesController;
using Quellix::Observing::GlobalObserver;
using Quellix::Observing::OnServerTimeRequestCompleteEvent;

}  // namespace

void DailyFeatureResetComponent::Awake() {
    if (_DailyFeatureDataKey.empty()) throw base::Exception(kMissingKeyText);
    // A saved 0 stands for no use yet and leaves _LastLoginDate at its default.
    if (const std::int64_t seconds = SavesController::LastLoginDateEpochSeconds(); seconds != 0) {
        try {
            _LastLoginDate = ServerClock::ConvertEpochSecondsToSystemDateTime(seconds);
        } catch (const base::ArgumentOutOfRangeException&) {
            _LastLoginDate = base::DateTime();  // no date: never used
        }
    }
    // The local clock can be read at once; with the server's clock the refresh waits for the
    // event.
    if (_UseLocalTime) Refresh();
}

void DailyFeatureResetComponent::OnEnable() {
    serverTimeObserver_.emplace(
        [this](const OnServerTimeRequestCompleteEvent& event) { OnServerTimeRequestComplete(event); });
    GlobalObserver::AddObserver<OnServerTimeRequestCompleteEvent>(*serverTimeObserver_);
}

void DailyFeatureResetComponent::OnDisable() {
    if (serverTimeObserver_) GlobalObserver::RemoveObserver<OnServerTimeRequestCompleteEvent>(*serverTimeObserver_);
    serverTimeObserver_.reset();
}

void DailyFeatureResetComponent::OnServerTimeRequestComplete(const OnServerTimeRequestCompleteEvent&) {
    // With nothing saved, the event moves no date, even if _AutoCollectReward is set.
    if (!_UseLocalTime && ServerClock::IsServerTimeAvailable() && SavesController::LastLoginDateEpochSeconds() != 0) {
        Refresh();
    }
}

void DailyFeatureResetComponent::OnApplicationPause(bool paused) {
    if (!paused && _IsInitialized && IsDateNowAvailable()) Refresh();
}

base::DateTime DailyFeatureResetComponent::EndOfCurrentPeriod() const {
    return Quellix::Ambit::TimerUtils::DailyResetEndDate(DateNow(), _ResetHourUTC);
}

bool DailyFeatureResetComponent::ANewDayHasCome() const {
    // Both dates are period ends, so the hour of use does not matter. With a reset hour of 5, a
    // use on the 1st at 23:00 stores the 2nd at 05:00; at 04:59 that day the difference is 0 days,
    // at 05:01 it is 1.0.
    return (EndOfCurrentPeriod() - _LastLoginDate).TotalDays() >= 1.0;
}

void DailyFeatureResetComponent::Refresh() {
    if (_AutoCollectReward && ANewDayHasCome()) UpdateDailyFeatureLoginDate();
}

void DailyFeatureResetComponent::UpdateDailyFeatureLoginDate() {
    if (!IsDateNowAvailable()) return;
    _LastLoginDate = EndOfCurrentPeriod();
    SavesController::SetLastLoginDateEpochSeconds(ServerClock::ConvertToEpochSeconds(_LastLoginDate));
}

bool DailyFeatureResetComponent::IsDailyFeatureAvailable() const {
    if (!IsDateNowAvailable()) return false;
    return ANewDayHasCome();
}

base::TimeSpan DailyFeatureResetComponent::TimeLeftBeforeReset() const {
    const base::TimeSpan left = EndOfCurrentPeriod() - DateNow();
    // Fractions of a second are cut off: 5 h 7 min 9.8 s gives 5, 7 and 9.
    return base::TimeSpan(left.Hours(), left.Minutes(), left.Seconds());
}

std::string DailyFeatureResetComponent::TimeLeftBeforeResetInString() const {
    const base::TimeSpan left = TimeLeftBeforeReset();
    return base::Format("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
}

}  // namespace Vornak
