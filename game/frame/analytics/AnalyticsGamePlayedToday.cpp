/*
 * Advances the stored day count when the daily gate is open; without a gate nothing is counted.
 */
#include "game/frame/analytics/AnalyticsGamePlayedToday.h"

#include "game/frame/global/SavesController.h"

namespace Vornak {

engine::Routine AnalyticsGamePlayedToday::InitialiseComponent() {
    DailyFeatureResetComponent* gate = _DailyResetComponent.get();
    if (gate != nullptr && gate->IsDailyFeatureAvailable()) {
        gate->UpdateDailyFeatureLoginDate();
        Global::SavesController::SetDaysOfPlaying(Global::SavesController::DaysOfPlaying() + 1);
    }
    // No step waits, yet this statement is needed to make the function a coroutine.
    co_return;
}

}  // namespace Vornak
