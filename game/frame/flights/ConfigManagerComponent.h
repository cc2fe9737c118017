#pragma once
// The start-up step that applies the remote configuration ("flights") to the
// game's SharedAppConfig. The scene binds OnFlightsSuccess and OnFlightsFail
// to the flights feature's completion and failure events. A payload that is
// a string-keyed map overwrites the keys it holds (nested sections too; the
// others stay), then the configuration-updated notification goes out.
//
// The overwrite runs on a worker on a copy of the values taken on the main
// thread; the result is assigned on the main thread in the completion, so
// readers there never see a half-applied update.

#include "engine/object/Object.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/startup/GameInitialization.h"

#include <string_view>

namespace Vornak::Config {

class ConfigManagerComponent : public GameInitialization {
public:
    static constexpr std::string_view kFlightsErrorText = "Flights error: ";
    static constexpr std::string_view kFlightsCompleteText = "Flights complete: ";
    static constexpr std::string_view kFlightsFailedText = "Flights failed: ";
    static constexpr const char* kNoConfigurationText = "There is no local application configuration.";

    GameInitializationPriority InitPriority() const override { return GameInitializationPriority::LocalConfig; }
    // Ends at once.
    engine::Routine Initialize() override;

    // arg: the completion event's ObjectVariable; anything else is ignored.
    void OnFlightsSuccess(engine::Object* arg);
    // obj: the failure event's text (a StringVariable).
    void OnFlightsFail(engine::Object* obj);

    // The overwrite itself: the payload's keys applied to a copy of values.
    static SharedAppConfigValues Overwritten(SharedAppConfigValues values, std::string_view payloadJson);
};

}  // namespace Vornak::Config
