#pragma once
// Step 105: starts the game-analytics SDK, has it check the starting frame
// rate, and ends a frame later. The SDK is bound by its owner (BindSdk) and
// must outlive the binding; without one the step only waits its frame.

#include "game/frame/startup/GameInitialization.h"

namespace platform {
class GameAnalyticsSdk;
}

namespace Vornak {

class AnalyticsInitialization : public GameInitialization {
public:
    void BindSdk(platform::GameAnalyticsSdk* sdk) { _SpecialEventGA = sdk; }

    GameInitializationPriority InitPriority() const override { return GameInitializationPriority::GameAnalytics; }
    engine::Routine Initialize() override;

private:
    platform::GameAnalyticsSdk* _SpecialEventGA = nullptr;
};

}  // namespace Vornak
