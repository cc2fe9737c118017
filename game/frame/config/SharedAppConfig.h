#pragma once
// The game's application configuration: a few switches and numbers the
// remote configuration may adjust, with their defaults here. The field
// names are the keys of the remote overwrite. Readers take it through
// TryGetLocalConfig and use their own fallback when there is none.
//
// The values sit in a plain record (SharedAppConfigValues) so that an
// overwrite can be applied to a copy off the main thread and the result
// assigned on the main thread, where the configuration is read.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "framework/config/AppConfig.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class DataAssetTypes;
class LoadTimeHooks;
}  // namespace engine

namespace Vornak::Config {

struct GameplayConfig {
    std::int32_t TestValue = 0;
    // The daily login's reset time, "HH:mm".
    std::string DailyLoginTime = "18:00";
};
VORNAK_FIELDS(GameplayConfig, TestValue, DailyLoginTime)

struct QxInternalConfig {
    // Seconds; the throttle of the flights requests.
    std::int32_t FlightsRequestInterval = 1800;
    // Seconds.
    std::int32_t MultitaskMinTimeForLogin = 30;
};
VORNAK_FIELDS(QxInternalConfig, FlightsRequestInterval, MultitaskMinTimeForLogin)

struct UIConfig {
    bool DoPopupShowLogging = true;
    bool DoMenuShowLogging = true;
    bool DisplayLoginUI = true;
    bool DisplayRankedToggle = false;
    bool DisplayStartLevel3 = false;
    bool DisplayQuestButton = true;
};
VORNAK_FIELDS(UIConfig, DoPopupShowLogging, DoMenuShowLogging, DisplayLoginUI, DisplayRankedToggle, DisplayStartLevel3,
              DisplayQuestButton)

struct SharedAppConfigValues {
    std::int32_t FlightVersion = 0;
    std::string LastUpdate;
    Config::GameplayConfig GameplayConfig;
    Config::QxInternalConfig QxInternalConfig;
    Config::UIConfig UIConfig;
};
VORNAK_FIELDS(SharedAppConfigValues, FlightVersion, LastUpdate, GameplayConfig, QxInternalConfig, UIConfig)

class SharedAppConfig : public Quellix::AppConfig, public SharedAppConfigValues {
public:
    static constexpr const char* TypeName = "SharedAppConfig";

    // The framework's local configuration when it is a SharedAppConfig, else
    // none; true when there is one.
    static bool TryGetLocalConfig(engine::Ref<SharedAppConfig>& config);

    // The daily login's reset time of the local configuration; none without
    // one (the reader then keeps its own time).
    static std::optional<std::string> LocalDailyLoginTime();
    // The same of a configuration that was updated; none unless it is a SharedAppConfig.
    static std::optional<std::string> DailyLoginTimeOf(const Quellix::AppConfig& config);

    // The data asset type, so that the configuration asset and the local
    // configuration's fresh instance are of this type.
    static void Register(engine::DataAssetTypes& types);
    static void RegisterLoadHooks(engine::LoadTimeHooks& hooks);

    const SharedAppConfigValues& Values() const { return *this; }
    void SetValues(const SharedAppConfigValues& values) { static_cast<SharedAppConfigValues&>(*this) = values; }
};
VORNAK_FIELD_TABLE(SharedAppConfig, VORNAK_BASE(Quellix::AppConfig), VORNAK_BASE(SharedAppConfigValues))

}  // namespace Vornak::Config
