/*
 * Runs the bound SDK's start-up calls in order, then yields one frame whether or not an SDK is
 * bound.
 */
#include "game/frame/analytics/AnalyticsInitialization.h"

#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "platform/analytics/GameAnalyticsSdk.h"

namespace Vornak {

engine::Routine AnalyticsInitialization::Initialize() {
    if (_SpecialEventGA != nullptr) {
        _SpecialEventGA->Initialize();
        const float frameTime = engine::Time::unscaledDeltaTime();
        // Converts seconds per frame to frames per second: 0.02 gives 50. A zero frame time gives
        // 0, avoiding a division by zero.
        _SpecialEventGA->CheckStartingFrameRate(frameTime > 0 ? 1 / frameTime : 0);
    }
    co_await engine::NextFrame{};
}

}  // namespace Vornak
