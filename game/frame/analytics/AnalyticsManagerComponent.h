#pragma once
// Initialised by the game-manager component among its children: settles
// the "Localytics_Flag" preference once (true when the country lookup has
// completed, else false), then switches on the hub's scene object.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "framework/ambit/QuellixBehaviour.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "framework/startup/GameManagerComponent.h"

#include <string>

namespace Vornak {

class AnalyticsManagerComponent : public Quellix::Ambit::QuellixBehaviour,
                                  public Quellix::Ambit::IGameManagerInitialisationComponent {
public:
    static constexpr const char* LOCALYTICS_FEATURE_KEY = "Localytics";
    static constexpr const char* LOCALYTICS_FEATURE_FLAG_KEY = "Localytics_Flag";

    engine::Ref<Quellix::Analytics::AnalyticsFeature> _AnalyticsFeature;  // not read
    engine::Ref<engine::GameObject> _LogManager;

    static bool LocalyticsFeatureEnabledFlag();
    static void SetLocalyticsFeatureEnabledFlag(bool enabled);

    engine::Routine InitialiseComponent() override;
    // Called by nothing.
    bool TryToEnableLocalytics();
    bool ShouldDisableLocalytics() const { return false; }
    void ToggleFeature(const std::string& key, bool value);

    bool ShouldOverrideLocalyticsFeatureFlag() const { return _ShouldOverrideLocalyticsFeatureFlag; }

private:
    bool _ShouldOverrideLocalyticsFeatureFlag = false;
};

}  // namespace Vornak
