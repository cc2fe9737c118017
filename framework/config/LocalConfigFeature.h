#pragma once
// The feature that fills the application configuration at start: from the
// cached remote configuration ("baboy") while the application version is the
// one stored last time, else from the default configuration text (a new
// version deletes the cache). Any failure (no cache, an unreadable one) is a
// warning and leaves the default in force. The overwrite takes the members
// the JSON holds, texts read into number and boolean fields as well, and
// leaves the others. Main thread.

#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/TextAsset.h"
#include "framework/app/Feature.h"
#include "framework/config/AppConfig.h"

#include <functional>
#include <string_view>

namespace Quellix {

class LocalConfigFeature : public Feature {
public:
    static constexpr std::string_view APP_VERSION_PLAYER_PREFS_KEY = "QUELLIX.APP_VERSION_PLAYER_PREFS";

    // The configuration asset; with UseNewInstance only its type counts.
    engine::Ref<AppConfig> Config;
    // The default configuration as JSON (none: nothing to apply).
    engine::Ref<engine::TextAsset> DefaultConfigData;
    bool UseNewInstance = true;

    IFeature& Init(IContext& context) override;
    // The configuration filled and published; none before Init.
    const engine::Ref<AppConfig>& Instance() const { return _Instance; }

protected:
    void LoadConfig();
    // Calls back with whether the stored version is this one, storing (and
    // saving) this one when it is not.
    void VerifyVersion(const std::function<void(bool)>& callback);

private:
    engine::Ref<AppConfig> MakeInstance() const;
    void ApplyDefaultConfig();
    void DeleteCache();

    engine::Ref<AppConfig> _Instance;
};
VORNAK_FIELD_TABLE(LocalConfigFeature, VORNAK_BASE(Feature), VORNAK_FIELD(Config), VORNAK_FIELD(DefaultConfigData),
                   VORNAK_FIELD(UseNewInstance))

}  // namespace Quellix
