#pragma once
// Counts the days of play: once a day at start, when its daily gate lets
// it, it closes the gate for today and adds one to the stored days of
// playing. Initialised by the game-manager component among its children.

#include "engine/object/Ref.h"
#include "framework/ambit/QuellixBehaviour.h"
#include "framework/startup/GameManagerComponent.h"
#include "game/frame/daily/DailyFeatureResetComponent.h"

namespace Vornak {

class AnalyticsGamePlayedToday : public Quellix::Ambit::QuellixBehaviour,
                                 public Quellix::Ambit::IGameManagerInitialisationComponent {
public:
    static constexpr const char* GAMES_PLAYED_TODAY_KEY = "Vornak.GamesPlayedToday";  // not used

    engine::Ref<DailyFeatureResetComponent> _DailyResetComponent;

    engine::Routine InitialiseComponent() override;
};

}  // namespace Vornak
